// Resolution of a file name given with Windows conventions: each part of the path is
// looked up in its folder, first exactly, then ignoring letter case (in name order, so the
// result does not depend on the order the directory lists its entries).
#include "platform/WindowsPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

bool Exists(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `part` ignoring case; empty when there is none.
std::string EntryIgnoringCase(const std::string& folder, const std::string& part) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return {};
    std::vector<std::string> matches;
    while (dirent* entry = readdir(dir))
        if (strcasecmp(entry->d_name, part.c_str()) == 0) matches.push_back(entry->d_name);
    closedir(dir);
    if (matches.empty()) return {};
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string ResolveWindowsPath(const char* name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (Exists(path)) return path;
    std::string resolved;
    size_t start = 0;
    if (!path.empty() && path[0] == '/') {
        resolved = "/";
        start = 1;
    }
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == "." || part == "..") {
            if (!part.empty()) resolved += part + "/";
            continue;
        }
        std::string candidate = resolved + part;
        if (!Exists(candidate)) {
            const std::string entry = EntryIgnoringCase(resolved, part);
            if (entry.empty()) return path;
            candidate = resolved + entry;
        }
        resolved = candidate + (end < path.size() ? "/" : "");
    }
    return resolved;
}
