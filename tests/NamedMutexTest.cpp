// Named mutexes: a second opener of a name that is held sees ERROR_ALREADY_EXISTS.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "TempFolder.h"
#include "platform/win32.h"

namespace {

// The process id keeps test runs that go on at the same time from meeting on the same name.
std::string UniqueName(const char* what) { return std::string("vmq test ") + what + " " + std::to_string(getpid()); }

// The lock files of the names lie in a folder of the test's own, removed with it.
class NamedMutex : public ::testing::Test {
protected:
    void SetUp() override {
        const char* runtime = getenv("XDG_RUNTIME_DIR");
        // The value is copied before setenv, which may invalidate the pointer from getenv. If the
        // variable was not set, previous stays empty and TearDown removes the variable again.
        if (runtime != nullptr) previous = runtime;
        setenv("XDG_RUNTIME_DIR", lockFolder.path.c_str(), 1);
    }
    void TearDown() override {
        if (previous.empty()) unsetenv("XDG_RUNTIME_DIR");
        else setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    }
    TempFolder lockFolder;
    std::string previous;
};

TEST_F(NamedMutex, SecondOpenerSeesItExists) {
    std::string name = UniqueName("second");
    HANDLE first = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Both calls return a usable handle, so only GetLastError tells an opener from the creator,
    // and it has to be read before another call changes it. TRUE asks for ownership, but an
    // existing mutex does not grant it.
    HANDLE second = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(ReleaseMutex(second)) << "the second opener does not own it";
    EXPECT_TRUE(CloseHandle(second));
    // Closing the second handle must not have taken the ownership from the first.
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_TRUE(CloseHandle(first));
}

TEST_F(NamedMutex, IsFreeAgainAfterReleaseAndClose) {
    std::string name = UniqueName("again");
    HANDLE first = CreateMutexA(nullptr, TRUE, name.c_str());
    ReleaseMutex(first);
    CloseHandle(first);
    HANDLE next = CreateMutexA(nullptr, TRUE, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(next);
}

TEST_F(NamedMutex, ClosingWithoutReleaseFreesIt) {
    std::string name = UniqueName("close");
    // The only handle is closed while its mutex is still owned, and the name must not stay taken.
    CloseHandle(CreateMutexA(nullptr, TRUE, name.c_str()));
    HANDLE next = CreateMutexA(nullptr, TRUE, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(next);
}

TEST_F(NamedMutex, DifferentNamesDoNotMeet) {
    HANDLE a = CreateMutexA(nullptr, TRUE, UniqueName("a").c_str());
    HANDLE b = CreateMutexA(nullptr, TRUE, UniqueName("b").c_str());
    // Checked while a is still open and owned; the error read here is the one left by creating b.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(a);
    CloseHandle(b);
}

}  // namespace
