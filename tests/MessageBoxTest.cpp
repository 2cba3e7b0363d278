// Message boxes: observed by tests, printed where no display can show them, answered OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TestHooks.h"
#include "platform/win32.h"

namespace {

TEST(MessageBox, IsObservedPrintedAndAnsweredOk) {
    std::vector<std::string> seen;
    // MessageBoxA takes the text before the caption, while the observer gets the caption first.
    // The lambda refers to the local list, so it is removed before the test ends.
    SetMessageBoxObserver([&](const char* caption, const char* text) { seen.push_back(std::string(caption) + "|" + text); });
    testing::internal::CaptureStderr();
    int answer = MessageBoxA(nullptr, "GetDir Error", "Error", MB_OK);
    std::string printed = testing::internal::GetCapturedStderr();
    SetMessageBoxObserver(nullptr);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"Error|GetDir Error"}));
    EXPECT_EQ(printed, "Error: GetDir Error\n");
}

// Reading the captured text ends the capture; the text itself is dropped because the answer is
// what counts here.
TEST(MessageBox, WithoutObserverStillAnswers) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Cannot use font", "Error", MB_OK), IDOK);
    testing::internal::GetCapturedStderr();
}

}  // namespace
