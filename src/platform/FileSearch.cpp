// Directory search: FindFirstFileA lists the folder of the pattern once, keeps the names
// that match its last part (shell wildcards, letters of either case as on Windows) in name
// order, and FindNextFileA hands them out one by one.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/KernelObject.h"

#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_NORMAL 0x80

namespace {

struct FoundFile {
    std::string name;
    bool directory;
    uint64_t size;
};

class FileSearch : public KernelObject {
public:
    std::vector<FoundFile> files;
    size_t next = 0;
};

std::vector<FoundFile> ListMatches(const std::string& folder, const std::string& pattern) {
    std::vector<FoundFile> files;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return files;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // WIN32_FIND_DATAA holds a name in MAX_PATH characters with the ending zero, so a name of
        // MAX_PATH or more is passed over here; Describe then copies without checking the length
        // again.
        if (name.size() >= MAX_PATH || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        struct stat info{};
        // A failing stat, as on a link whose target is gone, keeps the name in the list as an
        // ordinary file of size 0.
        bool known = stat((folder + "/" + name).c_str(), &info) == 0;
        files.push_back({name, known && S_ISDIR(info.st_mode), known ? static_cast<uint64_t>(info.st_size) : 0});
    }
    closedir(dir);
    // readdir promises no order. The comparison is by bytes, so "Zoo" comes before "apple".
    std::sort(files.begin(), files.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    return files;
}

void Describe(const FoundFile& file, WIN32_FIND_DATAA* findData) {
    *findData = WIN32_FIND_DATAA{};
    findData->dwFileAttributes = file.directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // The size goes out in two halves: 5 GiB, 0x140000000, gives high 1 and low 0x40000000.
    findData->nFileSizeHigh = static_cast<DWORD>(file.size >> 32);
    findData->nFileSizeLow = static_cast<DWORD>(file.size);
    std::memcpy(findData->cFileName, file.name.c_str(), file.name.size() + 1);
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* findData) {
    std::string path = pattern != nullptr ? pattern : "";
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    auto* search = new FileSearch;
    search->files = ListMatches(folder, path.substr(slash == std::string::npos ? 0 : slash + 1));
    // A folder that cannot be opened and one without a match both end here, with the same error
    // code.
    if (search->files.empty()) {
        delete search;
        SetLastErrorCode(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    Describe(search->files[0], findData);
    search->next = 1;
    SetLastErrorCode(ERROR_SUCCESS);
    return search;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* findData) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
    auto* search = static_cast<FileSearch*>(static_cast<KernelObject*>(handle));
    // `next` counts the files handed out. After a single match it is 1 already, so the first call
    // here reports the end.
    if (search->next >= search->files.size()) {
        SetLastErrorCode(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    Describe(search->files[search->next++], findData);
    return TRUE;
}

BOOL FindClose(HANDLE handle) { return CloseHandle(handle); }
