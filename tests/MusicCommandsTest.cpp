// The music command strings on the real music device (the dummy audio driver in tests):
// the four commands, their failures, and the notification at the end of a play.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "WaveFixtures.h"
#include "platform/mmsystem.h"

namespace {
HWND const kWindow = reinterpret_cast<HWND>(0x77);

// No return buffer is passed, so a test sees a command only through its error code, where 0 means
// success.
MCIERROR Send(const std::string& command, HWND callback = nullptr) {
    return mciSendStringA(command.c_str(), nullptr, 0, callback);
}

// The next MM_MCINOTIFY posted to kWindow; waits up to ten seconds for it.
bool NextNotification(WPARAM* code) {
    for (int i = 0; i < 1000; i++) {
        MSG msg;
        // The queue is emptied before each sleep. PM_REMOVE takes every message out, so one that
        // does not match is dropped for good, and on a timeout *code keeps the caller's value.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != MM_MCINOTIFY || msg.hwnd != kWindow) continue;
            *code = msg.wParam;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A frame takes four bytes, so 2205 frames make 8820 zero bytes of samples.
std::string SilentWave(uint32_t frames) { return PcmWave(std::string(4 * frames, '\0')); }
}  // namespace

TEST(MusicCommands, APlayWithNotifyPostsTheNotificationWhenTheFileEnds) {
    TempFolder folder;
    std::string file = folder.Write("short.wav", SilentWave(2205));
    ASSERT_EQ(Send("open " + file + " alias music"), 0u);
    ASSERT_EQ(Send("play music NOTIFY", kWindow), 0u);
    WPARAM code = 0;
    // The wait has to come before the stop, which would otherwise cut the play off and change the
    // code.
    ASSERT_TRUE(NextNotification(&code));
    EXPECT_EQ(code, (WPARAM)MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(Send("stop music"), 0u);
    EXPECT_EQ(Send("close music"), 0u);
}

TEST(MusicCommands, StopCutsOffAPlayAndItsNotificationSaysSo) {
    TempFolder folder;
    std::string file = folder.Write("long.wav", SilentWave(22050 * 30));
    ASSERT_EQ(Send("open " + file + " alias music"), 0u);
    ASSERT_EQ(Send("play music notify", kWindow), 0u);
    // The file has 661500 frames, 300 times the short one, so it is still playing when the stop
    // arrives.
    EXPECT_EQ(Send("stop music"), 0u);
    WPARAM code = 0;
    ASSERT_TRUE(NextNotification(&code));
    EXPECT_NE(code, (WPARAM)MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(Send("close music"), 0u);
}

TEST(MusicCommands, BadCommandsFailWithoutEffect) {
    TempFolder folder;
    // The blank in the name matters: the path goes into the command unquoted, so the open below
    // must fail although the file exists.
    std::string file = folder.Write("a b.wav", SilentWave(100));
    // Nothing has been opened as music yet, so play, stop and close have no device to act on.
    EXPECT_NE(Send("play music NOTIFY", kWindow), 0u);
    EXPECT_NE(Send("stop music"), 0u);
    EXPECT_NE(Send("close music"), 0u);
    EXPECT_NE(Send("open " + file + " alias music"), 0u);
    EXPECT_NE(Send("open " + folder.path + "/missing.wav alias music"), 0u);
    EXPECT_NE(Send("open " + folder.Write("bad.wav", "not music") + " alias music"), 0u);
    EXPECT_NE(Send("rewind music"), 0u);

    std::string good = folder.Write("good.wav", SilentWave(100));
    // This open succeeds only if the failed ones above did not leave the alias taken. The next one
    // fails because the alias is now in use.
    ASSERT_EQ(Send("open " + good + " alias music"), 0u);
    EXPECT_NE(Send("open " + good + " alias music"), 0u);
    EXPECT_NE(Send("play other"), 0u);
    EXPECT_NE(Send("play music later"), 0u);
    EXPECT_EQ(Send("close music"), 0u);
}
