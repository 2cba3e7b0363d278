// Names of any content in the replay and music folders (one name per input line): the
// replay list holds only "*.rep" names that end inside their records and each listed file
// is read or refused; the music list is played through the command strings and closed.
#include <stdlib.h>
#include <strings.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "course/Course.h"
#include "platform/AudioDevice.h"
#include "storage/Music.h"
#include "storage/SavedFiles.h"

namespace {

// The input's lines as file names: a name holds no '/' and no NUL, and is not "." or "..".
std::vector<std::string> NamesOf(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    std::string name;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            if (!name.empty() && name != "." && name != ".." && name.size() < 200 && names.size() < 40)
                names.push_back(name);
            name.clear();
        } else if (data[i] != '/' && data[i] != '\0') {
            name += char(data[i]);
        }
    }
    return names;
}

void CheckListedName(const char* name, const char* suffix) {
    const char* end = static_cast<const char*>(std::memchr(name, '\0', MAX_PATH));
    if (end == nullptr || end - name < 4 || strcasecmp(end - 4, suffix) != 0) std::abort();
}

// The music files are empty, so no synthesiser can play them, yet the one a MIDI name starts
// would first load its whole sound font, for every input: it is offered none. The audio
// device stays open between inputs, as it does while the game runs.
bool Prepare() {
    setenv("SDL_SOUNDFONTS", "absent.sf2", 1);
    setenv("SDL_FORCE_SOUNDFONTS", "1", 1);
    return AcquireAudioDevice();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzFolder();
    static const bool prepared = Prepare();
    (void)prepared;
    const std::vector<std::string> names = NamesOf(data, size);
    for (const std::string& name : names) {
        WriteFuzzFile(("replay/" + name).c_str(), data, 0);
        WriteFuzzFile(("bgm/" + name).c_str(), data, 0);
    }
    currentCourse = 1;
    const int32_t count = ListReplays();
    if (count < 0 || count > kReplayListCapacity + 1) std::abort();
    for (int32_t i = 0; i + 1 < count; ++i) {
        CheckListedName(replayFiles[i].cFileName, ".rep");
        if (LoadReplay(i) != 0) std::abort();  // every file is empty
    }
    if (ListMusicFiles() > 0) {
        StartMusic();
        CloseMusic();
    }
    for (const char* folder : {"replay", "bgm"})
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
    return 0;
}
