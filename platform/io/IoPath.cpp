#include "platform/io/IoPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/io/Io.h"

namespace host::iopath {

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// Name of the entry of `folder` that equals `name` ignoring case, the smallest in byte order
// when several do; empty when none.
std::string findIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return {};
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (equalsIgnoringCase(name, entry->d_name) && (best.empty() || best > entry->d_name))
            best = entry->d_name;
    }
    closedir(dir);
    return best;
}

}  // namespace

bool isWithin(const std::string& path, const std::string& root) {
    if (path == root)
        return true;
    if (root == "/")
        return !path.empty() && path[0] == '/';
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           path[root.size()] == '/';
}

namespace {

// Appends the names of `p` (up to its end) to `parts`. With `parentSteps`, ".." takes the last
// name off, and a step above the device root is refused; without, ".." is refused.
int appendNames(const char* p, std::vector<std::string>& parts, bool parentSteps) {
    std::string name;
    auto flush = [&]() -> int {
        if (name.empty() || name == ".") {
            name.clear();
            return 0;
        }
        if (name == "..") {
            if (!parentSteps || parts.empty())
                return kErrorIoBadPath;
            parts.pop_back();
            name.clear();
            return 0;
        }
        if (name.size() > kMaxNameLength)
            return kErrorIoNameTooLong;
        parts.push_back(name);
        name.clear();
        return 0;
    };
    for (; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') {
            if (const int r = flush())
                return r;
        } else if (*p == ':') {
            return kErrorIoBadPath;
        } else {
            name.push_back(*p);
        }
    }
    return flush();
}

int checkLength(const char* path) {
    if (path == nullptr)
        return kErrorIoBadPath;
    const size_t length = std::strlen(path);
    if (length == 0 || length > kMaxPathLength)
        return length == 0 ? kErrorIoBadPath : kErrorIoNameTooLong;
    return 0;
}

}  // namespace

int parse(const char* path, ParsedPath& out) {
    out = ParsedPath{};
    if (const int r = checkLength(path))
        return r;
    const char* colon = std::strchr(path, ':');
    if (colon == nullptr || colon == path)
        return kErrorIoBadPath;
    for (const char* p = path; p < colon; ++p) {
        if (*p == '/' || *p == '\\')
            return kErrorIoBadPath;  // a separator before the colon: a host path, not a device
    }
    out.device.assign(path, static_cast<size_t>(colon - path) + 1);
    return appendNames(colon + 1, out.parts, false);
}

int parseFrom(const ParsedPath& folder, const char* path, ParsedPath& out) {
    out = ParsedPath{};
    if (const int r = checkLength(path))
        return r;
    if (std::strchr(path, ':') != nullptr)
        return kErrorIoBadPath;
    out.device = folder.device;
    if (path[0] != '/' && path[0] != '\\')
        out.parts = folder.parts;
    const int r = appendNames(path, out.parts, true);
    if (r != 0)
        out = ParsedPath{};
    return r;
}

int resolve(const std::string& root, const std::vector<std::string>& parts, std::string& hostPath) {
    std::string current = root;
    size_t i = 0;
    for (; i < parts.size(); ++i) {
        std::string next = current + "/" + parts[i];
        struct stat st {};
        if (lstat(next.c_str(), &st) != 0) {
            const std::string match = findIgnoringCase(current, parts[i]);
            if (match.empty())
                break;  // the rest does not exist yet (a file or folder being created)
            next = current + "/" + match;
            if (lstat(next.c_str(), &st) != 0)
                break;
        }
        if (S_ISLNK(st.st_mode)) {
            char resolved[PATH_MAX];
            if (realpath(next.c_str(), resolved) == nullptr)
                return kErrorIoBadPath;  // a dangling link
            if (!isWithin(resolved, root))
                return kErrorIoBadPath;
            next = resolved;
        }
        if (i + 1 < parts.size() && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode))
            return kErrorIoNotDirectory;
        current = next;
    }
    for (; i < parts.size(); ++i)
        current += "/" + parts[i];
    hostPath = current;
    return 0;
}

int errnoToCode(int err) {
    int n = 5;  // EIO
    switch (err) {
        case EPERM:
            n = 1;
            break;
        case ENOENT:
            n = 2;
            break;
        case EBADF:
            n = 9;
            break;
        case EACCES:
            n = 13;
            break;
        case EEXIST:
            n = 17;
            break;
        case EXDEV:
            n = 18;
            break;
        case ENOTDIR:
            n = 20;
            break;
        case EISDIR:
            n = 21;
            break;
        case EINVAL:
            n = 22;
            break;
        case EMFILE:
        case ENFILE:
            return kErrorIoTooManyOpenFiles;
        case ENOSPC:
        case EDQUOT:
            n = 28;
            break;
        case EROFS:
            n = 13;
            break;
        case ENOTEMPTY:
            n = 90;
            break;
        case ENAMETOOLONG:
            n = 91;
            break;
        case ELOOP:
            return kErrorIoBadPath;
        default:
            break;
    }
    return static_cast<int>(0x80010000u | static_cast<unsigned>(n));
}

}  // namespace host::iopath
