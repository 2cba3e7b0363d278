// The menu sound: slot 2 plays once on an accepted action, and only when sound is available;
// the menu screens silence the car sounds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameFixtures.h"
#include "MakeAnew.h"
#include "SlotVoices.h"
#include "app/Shell.h"
#include "device/SoundBank.h"
#include "game/MenuConventions.h"
#include "storage/SavedFiles.h"

namespace {

// Slot 2 holds the select sound. The voice is looked up anew on each call, so no reference to it
// outlives a change of the bank.
bool SelectSoundPlaying() { return VoiceOfSlot(2).playing; }

// The unavailable case runs first, while slot 2 has not been played yet. The other way round, a
// voice still playing from the first call would hide whether the second one was ignored.
TEST(MenuSound, PlaysOnlyWhenSoundIsAvailable) {
    ASSERT_EQ(soundBank.Init(nullptr), 1);
    TempFolder folder;
    ASSERT_EQ(LoadSlotWave(soundBank, folder, 2), 1);
    soundAvailable = 0;
    PlayMenuSound();
    EXPECT_FALSE(SelectSoundPlaying());
    soundAvailable = 1;
    PlayMenuSound();
    EXPECT_TRUE(SelectSoundPlaying());
    // The bank and the flag are globals shared with other tests, so the flag goes back to 0 before
    // the bank is made new.
    soundAvailable = 0;
    MakeAnew(soundBank);
}

// The game in its run folder with sound: the engine, ground and select loops loaded, and one
// saved replay in the list.
class MenuScreenSound : public ::testing::Test {
protected:
    // The game values and startup data are in place before the sounds load. An ASSERT that fails
    // here makes googletest skip the test body but still run TearDown, so TearDown must cope with
    // a setup that stopped halfway.
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        LoadStartupData();
        ASSERT_EQ(soundBank.Init(nullptr), 1);
        for (uint16_t slot : {0, 1, 2}) ASSERT_EQ(LoadSlotWave(soundBank, waves, slot), 1);
        soundAvailable = 1;
        // A time-trial replay of car 0 on course 1, ticks 0..2.
        std::ofstream(folder.root / "replay" / "20260101000000.rep") << "1\n0\n60000\n2\n0\n1\n20000\n20000\n20000\n4\n4\n4\n";
    }
    // Undoes the global state in the order flag, bank, clock. The clock has to be put back because
    // the virtual one would otherwise stay in force for the tests that follow.
    void TearDown() override {
        soundAvailable = 0;
        MakeAnew(soundBank);
        UseRealClock();
    }
    // The screen of a state as it is entered: the pause menu over its run, the course
    // select on the loaded course, the replay list listed; held is the accept latch as
    // the screen before left it.
    static void Enter(GameState state, u32 cursor, u32 held) {
        // State, cursor and latch are set directly instead of being reached by playing through the
        // menus, so a case does not depend on which screen the one before it ended on.
        gameState = state;
        menuCursor = cursor;
        acceptHeld = held;
        // A state that is not a pause menu also ends up with VersusReplay here; the value matters
        // to the four pause states.
        pausedFrom = state == PauseTimeTrial         ? TimeTrialRace
                     : state == PauseTimeTrialReplay ? TimeTrialReplay
                     : state == PauseVersus          ? VersusRace
                                                     : VersusReplay;
        courseChoice = currentCourse;
        replayIndex = 0;
        // The list is read again for each case, since an earlier action may have changed the
        // replay folder.
        ListReplays();
        resetPlayerCar = resetGhostCar = resetCpuCar = 1;
    }

    // The folders are members, so they exist before SetUp writes into them and are removed after
    // TearDown has renewed the bank.
    RunFolder folder;
    TempFolder waves;
};

// Silence is checked as strictly as sound. Accel in the versus car select is accepted with held 0
// and must be silent with held 1, so a button carried over from the screen before cannot trigger a
// second action. The cases run on the same game globals, and what Enter does not set carries over
// from one to the next.
TEST_F(MenuScreenSound, EveryAcceptedActionOfEveryScreenPlaysTheSelectSoundAndNothingElseDoes) {
    struct Case {
        const char* action;
        GameState state;
        u32 cursor, held;
        ControlBits input;
        bool sound;
    };
    const Case cases[] = {
        {"time-trial car select: Accel", TimeTrialCarSelect, 0, 0, ControlAccel, true},
        {"time-trial car select: Brake", TimeTrialCarSelect, 0, 0, ControlBrake, true},
        {"versus car select: Accel", VersusCarSelect, 0, 0, ControlAccel, true},
        {"versus car select: Brake", VersusCarSelect, 0, 0, ControlBrake, true},
        {"main menu: versus", MainMenu, 0, 0, ControlAccel, true},
        {"main menu: time trial", MainMenu, 1, 0, ControlAccel, true},
        {"main menu: replays", MainMenu, 2, 0, ControlAccel, true},
        {"main menu: settings", MainMenu, 3, 0, ControlAccel, true},
        {"time-trial save prompt: yes", TimeTrialSavePrompt, 0, 0, ControlAccel, true},
        {"time-trial save prompt: no", TimeTrialSavePrompt, 1, 0, ControlAccel, true},
        {"versus save prompt: yes", VersusSavePrompt, 0, 0, ControlAccel, true},
        {"versus save prompt: no", VersusSavePrompt, 1, 0, ControlAccel, true},
        {"replay list: Brake", ReplayList, 0, 0, ControlBrake, true},
        {"replay list: Accel", ReplayList, 0, 0, ControlAccel, true},
        {"pause: Brake resumes", PauseTimeTrial, 0, 0, ControlBrake, true},
        {"pause: Menu resumes", PauseVersus, 0, 0, ControlMenu, true},
        {"pause: resume", PauseTimeTrialReplay, 0, 0, ControlAccel, true},
        {"pause: restart", PauseVersusReplay, 1, 0, ControlAccel, true},
        {"pause: quit", PauseTimeTrial, 2, 0, ControlAccel, true},
        {"settings: Brake", Settings, 0, 0, ControlBrake, true},
        {"time-trial course select: Accel", TimeTrialCourseSelect, 0, 0, ControlAccel, true},
        {"time-trial course select: Brake", TimeTrialCourseSelect, 0, 0, ControlBrake, true},
        {"versus course select: Accel", VersusCourseSelect, 0, 0, ControlAccel, true},
        {"versus course select: Brake", VersusCourseSelect, 0, 0, ControlBrake, true},
        {"time trial: Menu pauses", TimeTrialRace, 0, 0, ControlMenu, true},
        {"versus race: Menu pauses", VersusRace, 0, 0, ControlMenu, true},
        // Cursor and value steps, and controls still held from the screen before, are silent.
        {"main menu: cursor step", MainMenu, 0, 0, ControlDown, false},
        {"car select: car step", TimeTrialCarSelect, 0, 0, ControlRight, false},
        {"car select: Accel still held", VersusCarSelect, 0, 1, ControlAccel, false},
        {"car select: Brake still held", TimeTrialCarSelect, 0, 1, ControlBrake, false},
        {"pause: cursor step", PauseVersus, 0, 0, ControlDown, false},
        {"pause: Menu still held", PauseTimeTrial, 0, 1, ControlMenu, false},
        {"settings: strength step", Settings, 1, 0, ControlRight, false},
        {"replay list: Accel still held", ReplayList, 0, 1, ControlAccel, false},
    };
    for (const Case& c : cases) {
        Enter(c.state, c.cursor, c.held);
        // Without the stop, a sound started by the previous case could still be playing and make a
        // silent case fail, or make a case that should sound pass for the wrong reason.
        soundBank.Stop(2);
        Tick(c.input);
        // EXPECT rather than ASSERT lets the rest of the table run after a failure, with the
        // action text naming the case.
        EXPECT_EQ(SelectSoundPlaying(), c.sound) << c.action;
    }
}

// DirectSound volumes are hundredths of a decibel below full, so -500 is 5 dB down and -10000 is
// the silent minimum. The two slots get different values, so a mix-up between them would show in
// the course selects, where both must survive.
TEST_F(MenuScreenSound, TheMenuScreensSilenceTheCarSoundsButTheCourseSelectsLeaveThem) {
    struct Case {
        GameState state;
        bool mutes;
    };
    const Case cases[] = {
        {TimeTrialCarSelect, true}, {MainMenu, true},         {TimeTrialSavePrompt, true},
        {ReplayList, true},         {PauseTimeTrial, true},   {PauseTimeTrialReplay, true},
        {Settings, true},           {VersusCarSelect, true},  {PauseVersus, true},
        {VersusSavePrompt, true},   {PauseVersusReplay, true}, {TimeTrialCourseSelect, false},
        {VersusCourseSelect, false},
    };
    for (const Case& c : cases) {
        Enter(c.state, 0, 0);
        // Both volumes are set again for each case because a muting screen leaves them at -10000.
        // A following course select would then fail, and a following menu would pass without
        // having done anything.
        soundBank.SetVolume(0, -500);
        soundBank.SetVolume(1, -700);
        // The tick carries no input, so the silence comes from being on the screen and not from an
        // accepted action.
        Tick(0);
        EXPECT_EQ(VoiceOfSlot(0).volume, c.mutes ? -10000 : -500) << "state " << c.state;
        EXPECT_EQ(VoiceOfSlot(1).volume, c.mutes ? -10000 : -700) << "state " << c.state;
    }
}

}  // namespace
