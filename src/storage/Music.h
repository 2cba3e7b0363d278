// The background music: every file of the music folder played in turn, for as long as the
// game runs, through the command strings of the device "music". A music thread of its own
// moves on to the next file each time the window procedure wakes it.
#pragma once

#include <cstdint>
#include <thread>

#include "platform/win32.h"

constexpr int32_t kMaxMusicFiles = 500;

extern WIN32_FIND_DATAA musicFiles[kMaxMusicFiles];
extern int32_t musicFileCount;
extern uint32_t currentMusic;
extern std::thread musicThread;

// Lists "*.wav", then "*.mid", then "*.mp3" of the music folder, at most 500 in all;
// sets and returns musicFileCount (0 when the folder cannot be listed).
int ListMusicFiles();

// Start-up, when ListMusicFiles found files: creates the waiting music thread and starts
// the first file with notification to mainWindow.
void StartMusic();

// The music thread's procedure: one step (stop, close, open and play the next file) per
// wake-up. Returns 0 only when the working directory cannot be read.
int MusicThread(void* unused);

// The window procedure, on MM_MCINOTIFY: wakes the music thread. A wake-up that comes
// while the thread is still busy is kept, not lost. Does nothing without a thread.
void WakeMusicThread();

// The window procedure, on WM_CLOSE: when music files were listed, ends the music thread
// while it waits, then stops and closes the music; otherwise does nothing.
void CloseMusic();
