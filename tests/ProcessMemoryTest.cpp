// Giving the heap's free pages back: memory freed below a block still in use stays resident
// until then, and leaves with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ProcessMemory.h"

namespace {

volatile char sink;

TEST(ProcessMemory, FreedPagesBelowABlockInUseLeaveTheProcess) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer's allocator holds freed blocks back and gives no pages up here";
#endif
    // 64 MB in blocks of 64 kB (the heap's own, below its size for mapping blocks apart),
    // then a small block above them that stays, so the heap cannot shrink from its top.
    std::vector<char*> blocks;
    for (int k = 0; k < 1024; ++k) {
        blocks.push_back(static_cast<char*>(std::malloc(64 * 1024)));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), k, 64 * 1024);
    }
    char* above = static_cast<char*>(std::malloc(64));
    ASSERT_NE(above, nullptr);
    above[0] = 1;
    for (char* block : blocks) {
        sink = block[100];
        std::free(block);
    }
    const long freed = ResidentKilobytes();
    ReturnFreedMemory();
    const long returned = ResidentKilobytes();
    sink = above[0];
    std::free(above);
    EXPECT_LE(returned, freed - 16 * 1024) << "resident " << freed << " kB before, " << returned << " kB after";
}

}  // namespace
