// Directory search: matching names in name order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/win32.h"

namespace {

std::vector<std::string> Search(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled in the first match, so it is stored before FindNextFileA
    // overwrites the record.
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    // FindNextFileA returns false both at the end and on failure; the error code tells them apart,
    // and is read before FindClose can change it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    FindClose(search);
    return names;
}

class FileSearch : public testing::Test {
protected:
    void SetUp() override {
        // x.rep.old has .rep in mid-name, so a search that ignored the end of the name would list
        // it.
        for (const char* name : {"b.rep", "a.rep", "c.wav", "C2.WAV", "notes.txt", "x.rep.old"}) folder.Write(name, "1");
    }
    TempFolder folder;
};

TEST_F(FileSearch, ListsMatchesInNameOrder) {
    EXPECT_EQ(Search(folder.path + "/*.rep"), (std::vector<std::string>{"a.rep", "b.rep"}));
}

TEST_F(FileSearch, MatchesLettersOfEitherCase) {
    // The order goes by character code: 'C' (67) comes before 'c' (99). With case ignored c.wav
    // would lead, as '.' (46) is below '2' (50).
    EXPECT_EQ(Search(folder.path + "/*.wav"), (std::vector<std::string>{"C2.WAV", "c.wav"}));
}

TEST_F(FileSearch, NoMatchIsFileNotFound) {
    WIN32_FIND_DATAA found;
    EXPECT_EQ(FindFirstFileA((folder.path + "/*.mp3").c_str(), &found), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Windows itself reports ERROR_PATH_NOT_FOUND for a missing folder; here it must look the same as
// no match.
TEST_F(FileSearch, MissingFolderIsFileNotFound) {
    WIN32_FIND_DATAA found;
    EXPECT_EQ(FindFirstFileA((folder.path + "/absent/*.rep").c_str(), &found), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileSearch, GivesTheFileSize) {
    folder.Write("sized.dat", "12345");
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder.path + "/sized.dat").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(found.nFileSizeLow, 5u);
    FindClose(search);
}

}  // namespace
