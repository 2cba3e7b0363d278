// The start-up seed: a script's "seed S" fixes it, so that a versus race (its computer car
// and the scenery drawn from the generator) comes out the same from run to run; without
// the driver the game seeds from the wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "ContentImageHelpers.h"
#include "RunGame.h"
#include "platform/ImageDecode.h"
#include "platform/Random.h"

namespace {

// From the main menu into a versus race on course 1 with the first car, the throttle held
// after the countdown until the computer car shows ahead; `before` comes first.
std::string VersusRace(const std::string& before, const std::string& picture) {
    return before +
           "key 30 down 45\nkey 33 up 45\n"  // versus
           "key 42 down 45\nkey 45 up 45\n"  // the first car
           "key 54 down 45\nkey 57 up 45\n"  // course 1
           "key 250 down 45\nkey 420 up 45\n"
           "shot 420 " + picture + "\nquit 422\n";
}

// The picture's bytes, once the run has ended well and the picture holds a scene.
std::vector<uint8_t> RaceWith(const TempFolder& folder, const std::string& name, const std::string& before) {
    const std::string picture = folder.path + "/" + name + ".png";
    GameProcess game(folder, name, VersusRace(before, picture));
    EXPECT_EQ(game.Wait(), 0) << game.Errors();
    std::vector<uint8_t> bytes = ReadWholeFile(picture);
    DecodedImage decoded;
    EXPECT_TRUE(!bytes.empty() && DecodeImage(bytes.data(), bytes.size(), decoded)) << name;
    std::sort(decoded.argb.begin(), decoded.argb.end());
    EXPECT_GE(std::unique(decoded.argb.begin(), decoded.argb.end()) - decoded.argb.begin(), 200) << name;
    return bytes;
}

TEST(EndToEndSeed, SameSeedRepeatsTheVersusRaceAndAnotherSeedChangesIt) {
    TempFolder folder;
    // The first run lasts over a second of real time, so that a wall-clock seed would differ.
    const std::vector<uint8_t> first = RaceWith(folder, "first", "seed 7\nsleep 1 1100\n");
    const std::vector<uint8_t> again = RaceWith(folder, "again", "seed 7\n");
    const std::vector<uint8_t> other = RaceWith(folder, "other", "seed 8\n");
    EXPECT_TRUE(first == again) << "the same seed gave another race";
    EXPECT_FALSE(first == other) << "another seed gave the same race";
}

TEST(EndToEndSeed, ScriptSeedsOutsideTheirRangeOrTwiceEndTheRun) {
    const struct {
        const char* script;
        int exitCode;
        const char* message;
    } cases[] = {
        {"seed 4294967295\nquit 1\n", 0, "test driver: 1 frame steps"},
        {"seed 0\nquit 1\n", 0, "test driver: 1 frame steps"},
        {"quit 1\nseed 4294967296\n", 2, "VMQ_TEST_SCRIPT: line 2: cannot read 'seed 4294967296'"},
        {"seed -1\n", 2, "VMQ_TEST_SCRIPT: line 1: cannot read 'seed -1'"},
        {"seed 5 6\n", 2, "VMQ_TEST_SCRIPT: line 1: cannot read 'seed 5 6'"},
        {"seed\n", 2, "VMQ_TEST_SCRIPT: line 1: cannot read 'seed'"},
        {"seed 5\nseed 5\n", 2, "VMQ_TEST_SCRIPT: line 2: a second seed"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        GameProcess game(folder, "game", c.script);
        EXPECT_EQ(game.Wait(), c.exitCode) << c.script;
        EXPECT_NE(game.Errors().find(c.message), std::string::npos) << c.script << game.Errors();
    }
}

// This process runs without a script: the seed is the wall clock's seconds.
TEST(EndToEndSeed, WithoutTheDriverTheSeedIsTheWallClock) {
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t seed = crt::time();
    const uint32_t after = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_GE(seed, before);
    EXPECT_LE(seed, after);
}

}  // namespace
