// The music player: the listing, the music thread's steps on wake-ups (none lost), its
// end at close, and silence without files. The command strings are recorded instead of
// played.
#include "storage/Music.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "WaveFixtures.h"
#include "app/Shell.h"
#include "platform/MciHook.h"
#include "platform/TestHooks.h"

namespace {
HWND const kWindow = reinterpret_cast<HWND>(0x5150);

// Each test works in a temporary folder with its own bgm directory. The music thread can send
// commands while the test body runs, so Record and WaitForCommands share the recorded list under
// lock, and changed wakes a waiting test whenever an entry is added.
class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // On success getcwd returns the buffer it was given, hence the comparison with startDir.
        ASSERT_EQ(getcwd(startDir, sizeof startDir), startDir);
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
        std::filesystem::create_directory("bgm");
        mainWindow = kWindow;
        musicFileCount = 0;
        currentMusic = 0;
        SetMciCommandHandler([this](const char* command, HWND callback) { return Record(command, callback); });
        SetMessageBoxObserver([this](const char* caption, const char* text) {
            std::lock_guard<std::mutex> guard(lock);
            boxes.push_back(std::string(caption) + ": " + text);
        });
    }
    void TearDown() override {
        {
            // A test's reaction refers to its own locals: none may run once its body has
            // ended, as the close below still sends commands.
            std::lock_guard<std::mutex> guard(lock);
            onCommand = nullptr;
        }
        // The music has to be closed while the handler is still set: the handler captures this
        // fixture, and the close itself sends commands.
        CloseMusic();
        SetMciCommandHandler({});
        SetMessageBoxObserver({});
        mainWindow = nullptr;
        // The working directory is restored before the folder member is destroyed and its
        // directory removed.
        EXPECT_EQ(chdir(startDir), 0);
    }

    // Answers every command with 0, so the player sees only successes. The reaction is copied
    // under the lock but run after it is released, because it may sleep or start another thread
    // whose commands need the same lock.
    MCIERROR Record(const char* command, HWND callback) {
        std::function<void(const std::string&)> react;
        {
            std::lock_guard<std::mutex> guard(lock);
            std::string entry = command;
            // The window becomes part of the entry: a play for kWindow is recorded as "play music
            // NOTIFY -> window", and a wrong window shows as "-> ?" and fails the comparison.
            if (callback != nullptr) entry += callback == kWindow ? " -> window" : " -> ?";
            commands.push_back(entry);
            react = onCommand;
            changed.notify_all();
        }
        if (react) react(command);
        return 0;
    }
    // Waits (with a generous guard against a hang) until `count` commands were sent.
    std::vector<std::string> WaitForCommands(size_t count) {
        // On a timeout this returns whatever has arrived, so the caller's comparison fails instead
        // of the test hanging. The result is a copy of the whole list and may hold more than count
        // entries.
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, std::chrono::seconds(20), [&] { return commands.size() >= count; });
        return commands;
    }
    void Touch(const std::string& name) { folder.Write("bgm/" + name, ""); }

    // A step replaces music that is already open, so it stops and closes first; Starts leaves
    // those two out because nothing is open yet.
    static std::vector<std::string> Step(const std::string& next) {
        return {"stop music", "close music", "open " + next + " alias music", "play music NOTIFY -> window"};
    }
    static std::vector<std::string> Starts(const std::string& first) {
        return {"open " + first + " alias music", "play music NOTIFY -> window"};
    }
    static void Append(std::vector<std::string>& a, const std::vector<std::string>& b) { a.insert(a.end(), b.begin(), b.end()); }

    char startDir[4096];
    TempFolder folder;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> commands;
    std::vector<std::string> boxes;
    // Receives the bare command without the " -> window" suffix, so a reaction compares with "play
    // music NOTIFY".
    std::function<void(const std::string&)> onCommand;
};
}  // namespace

TEST_F(MusicPlayerTest, ListsWaveThenMidiThenMp3Files) {
    // The files are created out of order to show the sorting within a kind; the .ogg and .txt
    // files must not be counted.
    for (const char* name : {"b.wav", "a.wav", "c.mid", "d.mp3", "e.ogg", "f.txt"}) Touch(name);
    EXPECT_EQ(ListMusicFiles(), 4);
    EXPECT_EQ(musicFileCount, 4);
    std::vector<std::string> names;
    for (int i = 0; i < musicFileCount; i++) names.push_back(musicFiles[i].cFileName);
    EXPECT_EQ(names, (std::vector<std::string>{"a.wav", "b.wav", "c.mid", "d.mp3"}));
}

TEST_F(MusicPlayerTest, SixHundredFilesListFiveHundred) {
    // The names run from t1000.wav to t1599.wav. The four-digit numbers sort alike as text and as
    // numbers, so entry 499 is t1499.wav, and z.mid finds no room after the wave files.
    for (int i = 0; i < 600; i++) Touch("t" + std::to_string(1000 + i) + ".wav");
    Touch("z.mid");
    EXPECT_EQ(ListMusicFiles(), 500);
    EXPECT_STREQ(musicFiles[499].cFileName, "t1499.wav");
}

TEST_F(MusicPlayerTest, AnUnreadableDirectoryListsNothing) {
    Touch("a.wav");
    FailNextGetcwd();
    EXPECT_EQ(ListMusicFiles(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error: GetDir Error"});
}

TEST_F(MusicPlayerTest, EachWakeUpPlaysTheNextFileWrappingAround) {
    for (const char* name : {"a.wav", "b.wav", "c.mid", "d.mp3"}) Touch(name);
    ASSERT_EQ(ListMusicFiles(), 4);
    StartMusic();
    std::vector<std::string> expected = Starts("a.wav");
    EXPECT_EQ(WaitForCommands(expected.size()), expected);
    // Five wake-ups over four files visit the indexes 1, 2, 3, 0 and 1, which is why currentMusic
    // ends at 1.
    for (const char* next : {"b.wav", "c.mid", "d.mp3", "a.wav", "b.wav"}) {
        WakeMusicThread();
        Append(expected, Step(next));
        ASSERT_EQ(WaitForCommands(expected.size()), expected) << next;
    }
    EXPECT_EQ(currentMusic, 1u);
    CloseMusic();
    Append(expected, {"stop music", "close music"});
    EXPECT_EQ(WaitForCommands(expected.size()), expected);
}

TEST_F(MusicPlayerTest, ANotificationBeforeTheThreadWaitsAgainIsNotLost) {
    Touch("a.wav");
    Touch("b.wav");
    ASSERT_EQ(ListMusicFiles(), 2);
    StartMusic();
    WaitForCommands(2);
    // The file the thread starts ends at once, while the thread is still in its step.
    int early = 1;
    // Setting the reaction without the lock relies on the wait above: Record copies onCommand in
    // the same locked section that adds the entry, so after the second command the thread does not
    // read it again until it is woken.
    onCommand = [&](const std::string& command) {
        // Only the first play wakes the thread again: early goes from 1 to 0, and the next play
        // finds it used up. Without the count each play would trigger another step without end.
        if (command == "play music NOTIFY" && early-- > 0) WakeMusicThread();
    };
    WakeMusicThread();
    std::vector<std::string> expected = Starts("a.wav");
    Append(expected, Step("b.wav"));
    // The wake-up sent from inside the b.wav step must yield this second step, although the test
    // body woke the thread only once.
    Append(expected, Step("a.wav"));
    EXPECT_EQ(WaitForCommands(expected.size()), expected);
}

TEST_F(MusicPlayerTest, ClosingEndsTheThreadOnlyAfterItsStep) {
    Touch("a.wav");
    Touch("b.wav");
    ASSERT_EQ(ListMusicFiles(), 2);
    StartMusic();
    WaitForCommands(2);
    // Close comes while the thread is in the middle of its step: the step still ends
    // whole before the window thread stops and closes the music.
    std::thread closer;
    onCommand = [&](const std::string& command) {
        // The joinable check lets only the first close start the closer. CloseMusic sends a "close
        // music" of its own, and assigning to a std::thread that is still joinable would terminate
        // the program.
        if (command != "close music" || closer.joinable()) return;
        closer = std::thread(CloseMusic);
        // Holds the step between its close and its open, to give CloseMusic time to begin
        // meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    WakeMusicThread();
    std::vector<std::string> expected = Starts("a.wav");
    Append(expected, Step("b.wav"));
    Append(expected, {"stop music", "close music"});
    EXPECT_EQ(WaitForCommands(expected.size()), expected);
    // The closer must finish before musicThread is examined, since CloseMusic works on it, and
    // before the local thread object is destroyed.
    closer.join();
    EXPECT_FALSE(musicThread.joinable());
}

TEST_F(MusicPlayerTest, ClosingWhileItWaitsAndLaterNotificationsWakeNothing) {
    Touch("a.wav");
    ASSERT_EQ(ListMusicFiles(), 1);
    StartMusic();
    WaitForCommands(2);
    CloseMusic();
    EXPECT_FALSE(musicThread.joinable());
    // With the thread gone this wake-up has nobody to act on it, so the list must stay at the four
    // commands already sent.
    WakeMusicThread();
    std::vector<std::string> expected = Starts("a.wav");
    Append(expected, {"stop music", "close music"});
    EXPECT_EQ(WaitForCommands(expected.size()), expected);
}

TEST_F(MusicPlayerTest, NoFilesMeansNoThreadAndNoCommand) {
    EXPECT_EQ(ListMusicFiles(), 0);
    WakeMusicThread();
    CloseMusic();
    EXPECT_FALSE(musicThread.joinable());
    // Read without the lock, as no music thread was started that could add entries.
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MusicPlayerTest, AThreadThatCannotReadTheDirectoryEnds) {
    Touch("a.wav");
    ASSERT_EQ(ListMusicFiles(), 1);
    StartMusic();
    WaitForCommands(2);
    FailNextGetcwd();
    WakeMusicThread();
    // The thread leaves by itself after the failed read, so the test joins it directly. After the
    // join, boxes can be read without the lock.
    musicThread.join();
    EXPECT_EQ(boxes, std::vector<std::string>{"Error: GetDir Error"});
    // The wait returns at once with the full list, so equality shows that the failed step sent
    // nothing, not even a stop.
    EXPECT_EQ(WaitForCommands(2), Starts("a.wav"));
}
