// The music command strings on SDL2_mixer: "open FILE alias NAME", "play NAME [notify]",
// "stop NAME", "close NAME". One device is open at a time. The end of a file played with
// notify, or a stop that cuts it off, posts MM_MCINOTIFY to the window given with play.
#include <SDL_mixer.h>
#include <strings.h>

#include <atomic>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/MciHook.h"
#include "platform/ProcessMemory.h"
#include "platform/mmsystem.h"

namespace {
constexpr MCIERROR kUnrecognizedCommand = 261;
constexpr MCIERROR kInvalidDeviceName = 263;
constexpr MCIERROR kDeviceOpen = 265;
constexpr MCIERROR kCannotLoadFile = 275;
constexpr MCIERROR kPlayFailed = 262;
constexpr UINT kNotifyAborted = 0x0004;
constexpr LPARAM kDeviceId = 1;

std::mutex commandLock;
MciCommandHandler testHandler;

struct OpenDevice {
    std::string alias;
    Mix_Music* music = nullptr;
};
OpenDevice device;

// Read by the audio thread when a play ends; only atomics, because SDL2_mixer calls the
// hook with its own lock held.
std::atomic<HWND> notifyWindow{nullptr};
std::atomic<UINT> notifyCode{MCI_NOTIFY_SUCCESSFUL};

void PlayEnded() {
    HWND window = notifyWindow.exchange(nullptr);
    if (window != nullptr) PostMessageA(window, MM_MCINOTIFY, notifyCode.load(), kDeviceId);
}

std::vector<std::string> Words(const char* command) {
    std::istringstream in(command);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Cuts off a play; its notification, if it asked for one, reports the abort.
void HaltPlay() {
    notifyCode = kNotifyAborted;
    Mix_HaltMusic();
    notifyWindow = nullptr;
}

MCIERROR Open(const std::string& file, const std::string& alias) {
    if (device.music != nullptr) return kDeviceOpen;
    if (!AcquireAudioDevice()) return kCannotLoadFile;
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (music == nullptr) {
        ReleaseAudioDevice();
        return kCannotLoadFile;
    }
    Mix_HookMusicFinished(PlayEnded);
    device.alias = alias;
    device.music = music;
    return 0;
}

MCIERROR Play(bool notify, HWND callback) {
    HaltPlay();
    notifyCode = MCI_NOTIFY_SUCCESSFUL;
    notifyWindow = notify ? callback : nullptr;
    if (Mix_PlayMusic(device.music, 0) == 0) return 0;
    notifyWindow = nullptr;
    return kPlayFailed;
}

// A file's decoder goes with it: for a MIDI file, the synthesiser and its instruments, some
// 14 MB, which the heap would otherwise keep resident.
void Close() {
    HaltPlay();
    Mix_FreeMusic(device.music);
    device = OpenDevice{};
    ReleaseAudioDevice();
    ReturnFreedMemory();
}

MCIERROR Execute(const std::vector<std::string>& w, HWND callback) {
    if (w.size() == 4 && Same(w[0], "open") && Same(w[2], "alias")) return Open(w[1], w[3]);
    if (w.empty() || !(Same(w[0], "play") || Same(w[0], "stop") || Same(w[0], "close")))
        return kUnrecognizedCommand;
    if (w.size() < 2 || device.music == nullptr || !Same(w[1], device.alias.c_str())) return kInvalidDeviceName;
    if (Same(w[0], "play") && w.size() == 2) return Play(false, callback);
    if (Same(w[0], "play") && w.size() == 3 && Same(w[2], "notify")) return Play(true, callback);
    if (Same(w[0], "play") || w.size() != 2) return kUnrecognizedCommand;
    if (Same(w[0], "stop"))
        HaltPlay();
    else
        Close();
    return 0;
}
}  // namespace

void SetMciCommandHandler(MciCommandHandler handler) {
    std::lock_guard<std::mutex> guard(commandLock);
    testHandler = std::move(handler);
}

MCIERROR mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback) {
    if (returnString != nullptr && returnLength > 0) returnString[0] = '\0';
    if (command == nullptr) return kUnrecognizedCommand;
    MciCommandHandler handler;
    {
        std::lock_guard<std::mutex> guard(commandLock);
        handler = testHandler;
    }
    if (handler) return handler(command, callback);
    std::lock_guard<std::mutex> guard(commandLock);
    return Execute(Words(command), callback);
}
