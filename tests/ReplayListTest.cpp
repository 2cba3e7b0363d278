// The replay list: the count is files plus one, at most 500 names in name order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GameFolderFixture.h"
#include "storage/SavedFiles.h"

namespace {

class ReplayList : public GameFolderTest {
protected:
    void WriteReplays(int count) {
        // Written from the highest number down, so a list in order of creation would come out
        // reversed.
        for (int i = count - 1; i >= 0; --i) {
            char name[64];
            // The zero padding gives fourteen digits and makes name order equal number order.
            std::snprintf(name, sizeof name, "replay/2026%010d.rep", i);
            Write(name, "1\n");
        }
    }
};

TEST_F(ReplayList, NoReplayGivesZero) {
    // Another kind of file in the same folder must not count. An empty list gives 0, not files
    // plus one.
    Write("replay/ghost1.dat", "1\n");
    EXPECT_EQ(ListReplays(), 0);
    EXPECT_EQ(replayCount, 0);
}

TEST_F(ReplayList, OneReplayGivesTwo) {
    WriteReplays(1);
    EXPECT_EQ(ListReplays(), 2);
    EXPECT_EQ(replayCount, 2);
    EXPECT_STREQ(replayFiles[0].cFileName, "20260000000000.rep");
}

TEST_F(ReplayList, ListsInNameOrder) {
    WriteReplays(3);
    // Written last but first by name.
    Write("replay/19991231235959.rep", "1\n");
    ASSERT_EQ(ListReplays(), 5);
    EXPECT_STREQ(replayFiles[0].cFileName, "19991231235959.rep");
    EXPECT_STREQ(replayFiles[1].cFileName, "20260000000000.rep");
    EXPECT_STREQ(replayFiles[3].cFileName, "20260000000002.rep");
}

TEST_F(ReplayList, FiveHundredOrMoreGiveTheFirst500) {
    // The second pass adds numbers 500 to 502, written before the rest. Entry 499 shows that the
    // cut is made by name, not by the first 500 files found.
    for (int count : {500, 503}) {
        WriteReplays(count);
        EXPECT_EQ(ListReplays(), 501) << count;
        EXPECT_STREQ(replayFiles[0].cFileName, "20260000000000.rep");
        EXPECT_STREQ(replayFiles[499].cFileName, "20260000000499.rep");
    }
}

}  // namespace
