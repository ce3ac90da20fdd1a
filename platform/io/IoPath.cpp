#include "platform/io/IoPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/base/HostAllocator.h"
#include "platform/io/Io.h"

namespace host::iopath {

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

HostString folded(const char* name) {
    HostString out(name);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

// Listings of the folders searched without case, each under the stamp the folder had when it
// was read: creating many new names in a large folder (each a search that finds nothing) reads
// the folder once, not once per name.
struct Listing {
    FolderStamp stamp;
    HostMap<HostString, HostString> byFolded;  // folded name -> smallest name in byte order
};

struct Listings {
    std::mutex lock;
    HostUnorderedMap<HostString, Listing> folders;
};

Listings& listings() {
    static Listings* const kept = new (hostAlloc(sizeof(Listings))) Listings();
    return *kept;
}

constexpr size_t kMaxListings = 64;

void addName(Listing& l, const char* name) {
    auto [it, added] = l.byFolded.emplace(folded(name), HostString(name));
    if (!added && std::strcmp(it->second.c_str(), name) > 0)
        it->second = name;
}

// Name of the entry of `folder` that equals `name` ignoring case, the smallest in byte order
// when several do; empty when none. `seen` takes the folder's stamp the search went by; `known`,
// when valid, is that stamp as just read.
std::string findIgnoringCase(const std::string& folder, const std::string& name,
                             FolderStamp* seen = nullptr, const FolderStamp& known = {}) {
    const FolderStamp stamp = known.valid ? known : folderStamp(folder);
    if (seen)
        *seen = stamp;
    if (!stamp.valid)
        return {};
    Listings& all = listings();
    std::lock_guard<std::mutex> guard(all.lock);
    const HostString key(folder);
    auto it = all.folders.find(key);
    if (it == all.folders.end() || !(it->second.stamp == stamp)) {
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr)
            return {};
        Listing l;
        l.stamp = stamp;
        while (const dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            addName(l, entry->d_name);
        }
        closedir(dir);
        if (all.folders.size() >= kMaxListings && it == all.folders.end())
            all.folders.clear();
        it = all.folders.insert_or_assign(key, std::move(l)).first;
    }
    const auto match = it->second.byFolded.find(folded(name.c_str()));
    return match == it->second.byFolded.end() ? std::string() : std::string(match->second);
}

// True when the listing of `folder` kept under `stamp` (its stamp as just read) holds no name
// equal to `name` ignoring case: nothing is there by that name. False when none is kept under it.
bool listedMissing(const std::string& folder, const std::string& name, const FolderStamp& stamp) {
    Listings& all = listings();
    std::lock_guard<std::mutex> guard(all.lock);
    const auto it = all.folders.find(HostString(folder));
    return it != all.folders.end() && it->second.stamp == stamp &&
           it->second.byFolded.find(folded(name.c_str())) == it->second.byFolded.end();
}

}  // namespace

namespace {

FolderStamp stampOf(const struct stat& st) {
    FolderStamp f;
    if (!S_ISDIR(st.st_mode))
        return f;
    f.valid = true;
    f.device = uint64_t(st.st_dev);
    f.inode = uint64_t(st.st_ino);
    f.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    f.changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return f;
}

}  // namespace

FolderStamp folderStamp(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0)
        return {};
    return stampOf(st);
}

void noteCreated(const std::string& folder, const std::string& name, const FolderStamp& before,
                 const FolderStamp* after) {
    Listings& all = listings();
    std::lock_guard<std::mutex> guard(all.lock);
    auto it = all.folders.find(HostString(folder));
    if (it == all.folders.end())
        return;
    const FolderStamp now = after ? *after : folderStamp(folder);
    if (!before.valid || !(it->second.stamp == before) || !now.valid) {
        all.folders.erase(it);  // changed by someone else too: read again when next searched
        return;
    }
    addName(it->second, name.c_str());
    it->second.stamp = now;
}

namespace {

// Folders found to be there exactly as given with no link on the way, each with a descriptor
// kept open on it and the stamp it had when last seen: a folder that files are made in one
// after another is looked up by name once, then told by one status call on its descriptor. A
// folder whose stamp changed otherwise than through this layer, or that was removed, is looked
// up again; removes and renames drop them all.
struct PlainFolder {
    HostString path;
    int fd = -1;
    FolderStamp stamp;
    uint64_t used = 0;  // when last taken, by `PlainFolders::uses`
    // Files the writer is still to make in it: until they are made its stamp moves under us,
    // and the one kept is that of the folder with them made so far; it is taken as unchanged
    // meanwhile, with the status last read.
    unsigned makes = 0;
    struct stat status {};
};

struct PlainFolders {
    std::mutex lock;  // taken before the listings' lock, never after
    PlainFolder kept[8];
    uint64_t uses = 0;
};

PlainFolders& plainFolders() {
    static PlainFolders* const kept = new (hostAlloc(sizeof(PlainFolders))) PlainFolders();
    return *kept;
}

void drop(PlainFolder& f) {
    if (f.fd >= 0)
        ::close(f.fd);
    f = PlainFolder{};
}

// The kept descriptor of `folder` (held: the caller has the lock and must not close it), with
// `st` its status now and `stamp` the stamp its kept listing goes by; -1 when `folder` is no
// folder there exactly as given, none of its names a link. Looks the folder up by name when it
// is not kept or has changed since.
int keptFolder(PlainFolders& all, const std::string& folder, struct stat& st, FolderStamp& stamp);

}  // namespace

void forgetListings() {
    PlainFolders& plain = plainFolders();
    std::lock_guard<std::mutex> plainGuard(plain.lock);
    for (PlainFolder& f : plain.kept)
        drop(f);
    Listings& all = listings();
    std::lock_guard<std::mutex> guard(all.lock);
    all.folders.clear();
}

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

namespace {

// Opens `path` with host `flags` when every name of it is there exactly as given, none of them
// a link: one lookup of the kernel's instead of a look at each name in turn. -1 when not so,
// with `errorOut` the host error, or 0 when it cannot be told.
int openAsGiven(const char* path, int flags, int& errorOut) {
    static std::atomic<bool> unsupported{false};
    errorOut = 0;
    if (unsupported.load(std::memory_order_relaxed))
        return -1;
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = syscall(SYS_openat2, AT_FDCWD, path, &how, sizeof how);
    if (fd < 0) {
        if (errno == ENOSYS || errno == EPERM)  // no such call, or one a filter refuses
            unsupported.store(true, std::memory_order_relaxed);
        else
            errorOut = errno;
        return -1;
    }
    return static_cast<int>(fd);
}

// The kept descriptor of `folder` when it is kept and unchanged since last seen (not removed
// either), with `st` its status now and `stamp` the stamp its listing goes by; -1 otherwise (a
// changed one is dropped).
int keptOnly(PlainFolders& all, const std::string& folder, struct stat& st, FolderStamp& stamp) {
    for (PlainFolder& f : all.kept) {
        if (f.fd >= 0 && f.path == folder.c_str()) {
            if (f.makes > 0 || (fstat(f.fd, &f.status) == 0 && f.status.st_nlink > 0 &&
                                stampOf(f.status) == f.stamp)) {
                f.used = ++all.uses;
                st = f.status;
                stamp = f.stamp;
                return f.fd;
            }
            drop(f);
            return -1;
        }
    }
    return -1;
}

int keptFolder(PlainFolders& all, const std::string& folder, struct stat& st, FolderStamp& stamp) {
    if (const int fd = keptOnly(all, folder, st, stamp); fd >= 0)
        return fd;
    PlainFolder* slot = &all.kept[0];  // a free one, else the one taken longest ago
    for (PlainFolder& f : all.kept) {
        if (f.fd < 0 || f.used < slot->used)
            slot = &f;
        if (f.fd < 0)
            break;
    }
    drop(*slot);
    int error = 0;
    const int fd = openAsGiven(folder.c_str(), O_PATH | O_DIRECTORY, error);
    if (fd < 0)
        return -1;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    slot->path = folder.c_str();
    slot->fd = fd;
    slot->status = st;
    slot->stamp = stampOf(st);
    slot->used = ++all.uses;
    stamp = slot->stamp;
    return fd;
}

// Takes `after` as the stamp of the kept folder `fd` (changed by a name made in it here).
void keptFolderChanged(PlainFolders& all, int fd, const FolderStamp& after) {
    for (PlainFolder& f : all.kept) {
        if (f.fd == fd) {
            if (after.valid)
                f.stamp = after;
            else
                drop(f);
            return;
        }
    }
}

// Whether `path` names something whose every name is there exactly as given, none of them a
// link (and, with `folder`, that is a folder). `errorOut` takes the host error when it is not
// so; `false` with error 0 when it cannot be told. With `found`, the status of what is there.
bool plainPath(const std::string& path, bool folder, int& errorOut, Found* found = nullptr) {
    const int fd = openAsGiven(path.c_str(), O_PATH | (folder ? O_DIRECTORY : 0), errorOut);
    if (fd < 0)
        return false;
    if (found) {
        found->known = fstat(fd, &found->st) == 0;
        found->exists = found->known;
    }
    ::close(fd);
    return true;
}

std::string joined(const std::string& root, const std::vector<std::string>& parts, size_t n) {
    std::string out = root;
    for (size_t i = 0; i < n; ++i)
        out += "/" + parts[i];
    return out;
}

}  // namespace

namespace {

// Whether every name of `parts` (at least one) names itself: not empty, ".", ".." or with a
// "/", which the kernel would take as steps.
bool plainNames(const std::vector<std::string>& parts) {
    if (parts.empty())
        return false;
    for (const std::string& name : parts) {
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            return false;
    }
    return true;
}

}  // namespace

int resolve(const std::string& root, const std::vector<std::string>& parts, std::string& hostPath,
            Found* found) {
    if (found)
        *found = Found{};
    std::string current = root;
    size_t i = 0;
    // The common cases: the whole path there as given, or its folder (a name being made in it).
    // What the walk below would find name by name is then the names as given.
    bool lastMissing = false;  // the last name is known not to be there as given
    bool listed = false;       // nor by any case, from the kept listing
    FolderStamp folderNow;     // the stamp of its folder, when read on the way
    if (!parts.empty()) {
        std::string whole = joined(root, parts, parts.size());
        std::string folder = joined(root, parts, parts.size() - 1);
        PlainFolders& plain = plainFolders();
        bool folderPlain = parts.size() == 1;  // the root is taken as it is
        {
            std::lock_guard<std::mutex> guard(plain.lock);
            struct stat st {};
            FolderStamp stamp;
            if (keptOnly(plain, whole, st, stamp) >= 0) {
                if (found) {
                    found->known = found->exists = true;
                    found->st = st;
                }
                hostPath = std::move(whole);
                return 0;
            }
            // In a folder there as given: its last name looked at beside it, not followed.
            const int dir =
                folderPlain || !plainNames(parts) ? -1 : keptFolder(plain, folder, st, stamp);
            if (dir >= 0) {
                folderPlain = true;
                folderNow = stamp;
                if (listedMissing(folder, parts.back(), folderNow)) {
                    lastMissing = listed = true;
                } else if (fstatat(dir, parts.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                    if (!S_ISLNK(st.st_mode)) {
                        if (found) {
                            found->known = found->exists = true;
                            found->st = st;
                        }
                        hostPath = std::move(whole);
                        return 0;
                    }
                } else if (errno == ENOENT) {
                    lastMissing = true;
                }
            }
        }
        int wholeError = ENOENT;
        if (!lastMissing && folderPlain && plainPath(whole, false, wholeError, found)) {
            hostPath = std::move(whole);
            return 0;
        }
        if (folderPlain && wholeError != 0) {
            current = std::move(folder);
            i = parts.size() - 1;
            lastMissing = wholeError == ENOENT;
        }
    }
    for (; i < parts.size(); ++i) {
        std::string next = current + "/" + parts[i];
        struct stat st {};
        const bool missing = lastMissing && i + 1 == parts.size();
        if (missing || lstat(next.c_str(), &st) != 0) {
            FolderStamp seen = folderNow;
            const std::string match = missing && listed
                                          ? std::string()
                                          : findIgnoringCase(current, parts[i], &seen,
                                                             missing ? folderNow : FolderStamp{});
            if (match.empty()) {
                if (missing && found) {
                    found->known = true;  // nothing there by any case
                    found->folder = seen;
                }
                break;  // the rest does not exist yet (a file or folder being created)
            }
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

int openPlain(const std::string& root, const std::vector<std::string>& parts, int flags,
              std::string& hostPath, struct stat& st) {
    if (!plainNames(parts))
        return -1;
    std::string whole = joined(root, parts, parts.size());
    int error = 0;
    // Without O_PATH, as O_PATH with O_NOFOLLOW would open a last name that is a link.
    const int fd = openAsGiven(whole.c_str(), (flags & ~O_PATH) | O_NOFOLLOW, error);
    if (fd < 0)
        return -1;
    if (fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    hostPath = std::move(whole);
    return fd;
}

namespace {

// With `plain` held: the kept descriptor of the folder of `parts` under `root` (`folder` its host
// path, `st` and `stamp` as keptFolder() tells them) when every name of it is there as given,
// none a link, and no name in it matches the last name of `parts` in any case; -1 otherwise.
int folderForNewName(PlainFolders& plain, const std::string& root,
                     const std::vector<std::string>& parts, std::string& folder, struct stat& st,
                     FolderStamp& stamp) {
    if (!plainNames(parts))
        return -1;
    folder = joined(root, parts, parts.size() - 1);
    const int dir = keptFolder(plain, folder, st, stamp);
    if (dir < 0 || !findIgnoringCase(folder, parts.back(), nullptr, stamp).empty())
        return -1;
    return dir;
}

}  // namespace

int createPlain(const std::string& root, const std::vector<std::string>& parts, int flags,
                std::string& hostPath) {
    PlainFolders& plain = plainFolders();
    std::lock_guard<std::mutex> guard(plain.lock);
    std::string folder;
    struct stat st {};
    FolderStamp before;
    const int dir = folderForNewName(plain, root, parts, folder, st, before);
    if (dir < 0)
        return -1;
    // Made beside the folder just checked, never through a link; an existing name (made
    // meanwhile) is left to the caller.
    const std::string& name = parts.back();
    const int fd = openat(dir, name.c_str(),
                          (flags & ~O_PATH) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat now {};
    const FolderStamp after = fstat(dir, &now) == 0 ? stampOf(now) : FolderStamp{};
    noteCreated(folder, name, before, &after);
    keptFolderChanged(plain, dir, after);
    hostPath = std::move(folder) + "/" + name;
    return fd;
}

namespace {

// Whether the host's file systems all take `name` as it is: letters, digits, '.', '_' and '-',
// not ending in a dot.
bool portableName(const std::string& name) {
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return !name.empty() && name.back() != '.';
}

// Whether this process may make names in the folder whose status is `st`.
bool mayMakeIn(const struct stat& st) {
    static const uid_t uid = geteuid();
    return uid == 0 ||
           (st.st_uid == uid && (st.st_mode & (S_IWUSR | S_IXUSR)) == (S_IWUSR | S_IXUSR));
}

}  // namespace

bool deferCreate(const std::string& root, const std::vector<std::string>& parts,
                 std::string& hostPath, DeferredCreate& out) {
    if (parts.empty() || !portableName(parts.back()))
        return false;
    PlainFolders& plain = plainFolders();
    std::lock_guard<std::mutex> guard(plain.lock);
    std::string folder;
    struct stat st {};
    FolderStamp stamp;
    const int dir = folderForNewName(plain, root, parts, folder, st, stamp);
    if (dir < 0 || !mayMakeIn(st))
        return false;
    const std::string& name = parts.back();
    const int copy = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    noteCreated(folder, name, stamp, &stamp);  // listed from now on, made or not
    for (PlainFolder& f : plain.kept) {
        if (f.fd == dir)
            ++f.makes;
    }
    out.folder = copy;
    out.name = name.c_str();
    hostPath = folder + "/" + name;
    out.folderPath = folder.c_str();
    return true;
}

int makeDeferred(DeferredCreate& d, int flags, MakeFunction make) {
    struct stat st {};
    const FolderStamp before = fstat(d.folder, &st) == 0 ? stampOf(st) : FolderStamp{};
    const int fd = make(d.folder, d.name.c_str(),
                        (flags & ~O_PATH) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC);
    const int err = fd < 0 ? errno : 0;
    const FolderStamp after = fstat(d.folder, &st) == 0 ? stampOf(st) : FolderStamp{};
    ::close(d.folder);
    d.folder = -1;
    // What the lookups keep of the folder moves on with it; a change of someone else's (or a
    // name not made) has it read again.
    const bool followed = fd >= 0 && before.valid && after.valid;
    PlainFolders& plain = plainFolders();
    std::lock_guard<std::mutex> plainGuard(plain.lock);
    for (PlainFolder& f : plain.kept) {
        if (f.fd >= 0 && f.path == d.folderPath.c_str()) {
            if (f.makes > 0)
                --f.makes;
            if (before.valid && after.valid && f.stamp == before)
                f.stamp = after;
            else
                drop(f);
            break;
        }
    }
    Listings& all = listings();
    std::lock_guard<std::mutex> guard(all.lock);
    const auto it = all.folders.find(d.folderPath);
    if (it != all.folders.end()) {
        if (followed && it->second.stamp == before) {
            addName(it->second, d.name.c_str());  // a listing read meanwhile may lack it
            it->second.stamp = after;
        } else
            all.folders.erase(it);
    }
    errno = err;
    return fd;
}

std::string hostPathOf(const std::string& root, const std::vector<std::string>& parts) {
    return joined(root, parts, parts.size());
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
