// The process-wide random generator gives the runtime's sequence for a seed.
#include <gtest/gtest.h>

#include "platform/Random.h"

// Seeds the shared generator and compares what it then returns, first with eight fixed values and
// then with its own earlier output, so each test seeds before it draws.
TEST(Random, SeedOneGivesTheRuntimeSequence) {
    crt::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) EXPECT_EQ(crt::rand(), value);
}

TEST(Random, ReseedingRepeatsTheSequenceAndValuesStayInRange) {
    crt::srand(0xDEADBEEF);
    int first[64];
    for (int& value : first) {
        value = crt::rand();
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 32767);
    }
    crt::srand(0xDEADBEEF);
    for (int value : first) EXPECT_EQ(crt::rand(), value);
}
