// The music player. The music thread waits on a counting semaphore: each notification the
// window procedure passes on is one count, so a file that ends while the thread is still
// busy with the previous step still moves the music on. At close the thread is told to end
// and woken; it ends at its next wait, never inside a step, and the window thread then
// stops and closes the music. Both threads change the working directory only inside a
// FolderFrame, which serialises them.
#include "storage/Music.h"

#include <atomic>
#include <cstdio>
#include <semaphore>
#include <thread>

#include "game/ShellState.h"
#include "platform/FolderFrame.h"
#include "platform/mmsystem.h"

WIN32_FIND_DATAA musicFiles[kMaxMusicFiles];
int32_t musicFileCount;
uint32_t currentMusic;
std::thread musicThread;

namespace {
const char kMusicFolder[] = "./bgm/";
const char* const kMusicPatterns[] = {"*.wav", "*.mid", "*.mp3"};

std::counting_semaphore<> musicWakeUps{0};
std::atomic<bool> musicEnding{false};

void SendOpenAndPlay(uint32_t index) {
    char command[MAX_PATH + 32];
    std::snprintf(command, sizeof command, "open %s alias music", musicFiles[index].cFileName);
    mciSendStringA(command, nullptr, 0, nullptr);
    mciSendStringA("play music NOTIFY", nullptr, 0, mainWindow);
}

void SendStopAndClose() {
    mciSendStringA("stop music", nullptr, 0, nullptr);
    mciSendStringA("close music", nullptr, 0, nullptr);
}

// Lists one pattern into the free records; false once all records are filled.
bool ListPattern(const char* pattern) {
    HANDLE search = FindFirstFileA(pattern, &musicFiles[musicFileCount]);
    if (search == INVALID_HANDLE_VALUE) return true;
    do {
        musicFileCount++;
    } while (musicFileCount < kMaxMusicFiles && FindNextFileA(search, &musicFiles[musicFileCount]));
    FindClose(search);
    return musicFileCount < kMaxMusicFiles;
}

// One step of the music thread: the next file in list order, wrapping around.
bool PlayNextMusic() {
    FolderFrame frame(kMusicFolder);
    if (!frame.Entered()) {
        MessageBoxA(mainWindow, "GetDir Error", "Error", MB_OK);
        return false;
    }
    SendStopAndClose();
    currentMusic++;
    if (currentMusic == (uint32_t)musicFileCount) currentMusic = 0;
    SendOpenAndPlay(currentMusic);
    return true;
}
}  // namespace

int ListMusicFiles() {
    FolderFrame frame(kMusicFolder);
    if (!frame.Entered()) {
        MessageBoxA(mainWindow, "GetDir Error", "Error", MB_OK);
        return 0;
    }
    musicFileCount = 0;
    for (const char* pattern : kMusicPatterns)
        if (!ListPattern(pattern)) break;
    return musicFileCount;
}

void StartMusic() {
    musicEnding = false;
    while (musicWakeUps.try_acquire()) {
    }
    musicThread = std::thread(MusicThread, nullptr);
    FolderFrame frame(kMusicFolder);
    SendOpenAndPlay(0);
}

int MusicThread(void*) {
    for (;;) {
        musicWakeUps.acquire();
        if (musicEnding) return 1;
        if (!PlayNextMusic()) return 0;
    }
}

void WakeMusicThread() {
    if (musicThread.joinable()) musicWakeUps.release();
}

void CloseMusic() {
    if (musicFileCount <= 0) return;
    if (musicThread.joinable()) {
        musicEnding = true;
        musicWakeUps.release();
        musicThread.join();
    }
    SendStopAndClose();
}
