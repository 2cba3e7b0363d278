// Named mutexes: a second opener of a name that is held sees ERROR_ALREADY_EXISTS.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/win32.h"

namespace {

std::string UniqueName(const char* what) { return std::string("vmq test ") + what + " " + std::to_string(getpid()); }

TEST(NamedMutex, SecondOpenerSeesItExists) {
    std::string name = UniqueName("second");
    HANDLE first = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(ReleaseMutex(second)) << "the second opener does not own it";
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_TRUE(CloseHandle(first));
}

TEST(NamedMutex, IsFreeAgainAfterReleaseAndClose) {
    std::string name = UniqueName("again");
    HANDLE first = CreateMutexA(nullptr, TRUE, name.c_str());
    ReleaseMutex(first);
    CloseHandle(first);
    HANDLE next = CreateMutexA(nullptr, TRUE, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(next);
}

TEST(NamedMutex, ClosingWithoutReleaseFreesIt) {
    std::string name = UniqueName("close");
    CloseHandle(CreateMutexA(nullptr, TRUE, name.c_str()));
    HANDLE next = CreateMutexA(nullptr, TRUE, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(next);
}

TEST(NamedMutex, DifferentNamesDoNotMeet) {
    HANDLE a = CreateMutexA(nullptr, TRUE, UniqueName("a").c_str());
    HANDLE b = CreateMutexA(nullptr, TRUE, UniqueName("b").c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(a);
    CloseHandle(b);
}

}  // namespace
