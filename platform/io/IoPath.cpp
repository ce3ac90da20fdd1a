#include "platform/io/IoPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>

#include "platform/base/HostAllocator.h"
#include "platform/io/Io.h"

namespace host::iopath {

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

HostString folded(std::string_view name) {
    HostString out(name);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

// A name in lower case, kept on the stack when it is no longer than a name may be.
class FoldedName {
  public:
    explicit FoldedName(std::string_view name) {
        if (name.size() > kMaxNameLength) {
            long_ = folded(name);
            view_ = long_;
            return;
        }
        for (size_t i = 0; i < name.size(); ++i)
            short_[i] = lowerAscii(name[i]);
        view_ = std::string_view(short_, name.size());
    }
    std::string_view view() const { return view_; }

  private:
    char short_[kMaxNameLength];
    HostString long_;
    std::string_view view_;
};

// Host strings looked up by any text, with no copy made for the look.
struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>()(s);
    }
};
struct ViewEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};
struct ViewLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a < b; }
};

// The names of a folder that are equal ignoring case: the smallest in byte order, and the rest.
struct SameNames {
    HostString first;
    HostVector<HostString> others;
};

// Listings of the folders searched without case, each under the stamp the folder had when it
// was read: creating many new names in a large folder (each a search that finds nothing) reads
// the folder once, not once per name.
struct Listing {
    FolderStamp stamp;
    HostMap<HostString, SameNames, ViewLess> byFolded;  // by the names in lower case
};

struct Listings {
    std::mutex lock;
    HostUnorderedMap<HostString, Listing, ViewHash, ViewEqual> folders;
};

Listings& listings() {
    static Listings* const kept = new (hostAlloc(sizeof(Listings))) Listings();
    return *kept;
}

constexpr size_t kMaxListings = 64;

void addName(Listing& l, std::string_view name) {
    const FoldedName key(name);
    const auto it = l.byFolded.find(key.view());
    if (it == l.byFolded.end()) {
        l.byFolded.emplace(HostString(key.view()), SameNames{HostString(name), {}});
        return;
    }
    SameNames& same = it->second;
    if (same.first == name ||
        std::find(same.others.begin(), same.others.end(), name) != same.others.end())
        return;
    if (name < std::string_view(same.first))
        same.first.swap(same.others.emplace_back(name));
    else
        same.others.emplace_back(name);
}

void removeName(Listing& l, std::string_view name) {
    const auto it = l.byFolded.find(FoldedName(name).view());
    if (it == l.byFolded.end())
        return;
    SameNames& same = it->second;
    if (same.first == name) {
        if (same.others.empty()) {
            l.byFolded.erase(it);
            return;
        }
        const auto next = std::min_element(same.others.begin(), same.others.end());
        same.first.swap(*next);
        same.others.erase(next);
        return;
    }
    const auto at = std::find(same.others.begin(), same.others.end(), name);
    if (at != same.others.end())
        same.others.erase(at);
}

FolderStamp stampAt(const char* folder);

// Name of the entry of `folder` that equals `name` ignoring case, the smallest in byte order
// when several do; empty when none. `seen` takes the folder's stamp the search went by; `known`,
// when valid, is that stamp as just read.
HostString findIgnoringCase(std::string_view folder, std::string_view name,
                            FolderStamp* seen = nullptr, const FolderStamp& known = {}) {
    HostString path;  // only made when the folder has to be looked at by name
    const auto pathOf = [&]() -> const char* {
        if (path.empty())
            path = folder;
        return path.c_str();
    };
    const FolderStamp stamp = known.valid ? known : stampAt(pathOf());
    if (seen)
        *seen = stamp;
    if (!stamp.valid)
        return {};
    Listings& all = listings();
    std::lock_guard<std::mutex> guard(all.lock);
    auto it = all.folders.find(folder);
    if (it == all.folders.end() || !(it->second.stamp == stamp)) {
        DIR* dir = opendir(pathOf());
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
        it = all.folders.insert_or_assign(HostString(folder), std::move(l)).first;
    }
    const auto match = it->second.byFolded.find(FoldedName(name).view());
    return match == it->second.byFolded.end() ? HostString() : match->second.first;
}

// True when the listing of `folder` kept under `stamp` (its stamp as just read) holds no name
// equal to `name` ignoring case: nothing is there by that name. False when none is kept under it.
bool listedMissing(std::string_view folder, std::string_view name, const FolderStamp& stamp) {
    Listings& all = listings();
    std::lock_guard<std::mutex> guard(all.lock);
    const auto it = all.folders.find(folder);
    return it != all.folders.end() && it->second.stamp == stamp &&
           it->second.byFolded.find(FoldedName(name).view()) == it->second.byFolded.end();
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

FolderStamp stampAt(const char* folder) {
    struct stat st {};
    if (stat(folder, &st) != 0)
        return {};
    return stampOf(st);
}

}  // namespace

FolderStamp folderStamp(std::string_view folder) {
    return stampAt(HostString(folder).c_str());
}

namespace {

void noteCreatedIn(std::string_view folder, std::string_view name, const FolderStamp& before,
                   const FolderStamp* after) {
    Listings& all = listings();
    std::lock_guard<std::mutex> guard(all.lock);
    auto it = all.folders.find(folder);
    if (it == all.folders.end())
        return;
    const FolderStamp now = after ? *after : stampAt(HostString(folder).c_str());
    if (!before.valid || !(it->second.stamp == before) || !now.valid) {
        all.folders.erase(it);  // changed by someone else too: read again when next searched
        return;
    }
    addName(it->second, name);
    it->second.stamp = now;
}

}  // namespace

void noteCreated(std::string_view folder, std::string_view name, const FolderStamp& before,
                 const FolderStamp* after) {
    noteCreatedIn(folder, name, before, after);
}

// A descriptor kept open on a folder, shared by its kept slot and the makes deferred in it:
// closed by the last of them to let it go.
struct KeptDescriptor {
    std::atomic<unsigned> holders{1};
    int fd = -1;
};

namespace {

KeptDescriptor* keepDescriptor(int fd) {
    auto* d = new (hostAlloc(sizeof(KeptDescriptor))) KeptDescriptor();
    d->fd = fd;
    return d;
}

void letGo(KeptDescriptor* d) {
    if (d == nullptr || d->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    ::close(d->fd);
    d->~KeptDescriptor();
    hostFree(d);
}

// Folders found to be there exactly as given with no link on the way, each with a descriptor
// kept open on it and the stamp it had when last seen: a folder that files are made in one
// after another is looked up by name once, then told by one status call on its descriptor. A
// folder whose stamp changed otherwise than through this layer, or that was removed, is looked
// up again; removes and renames drop them all.
struct PlainFolder {
    HostString path;
    KeptDescriptor* dir = nullptr;
    FolderStamp stamp;
    uint64_t used = 0;  // when last taken, by `PlainFolders::uses`
    // Files the writer is still to make in it: until they are made its stamp moves under us,
    // and the one kept is that of the folder with them made so far; it is taken as unchanged
    // meanwhile, with the status last read.
    unsigned makes = 0;
    struct stat status {};
    int fd() const { return dir != nullptr ? dir->fd : -1; }
};

// A deferred make done (see makeDeferred): what the kept folders and listings take of it, told
// by the thread that made it and taken in by the lookups before they look.
struct MadeInFolder {
    HostString folder, name;
    FolderStamp before, after;  // the folder's, around the make
    bool made = false;
};

// Enough for every folder a game's files lie in: one dropped for another is looked up again.
constexpr size_t kKeptFolders = 32;

struct PlainFolders {
    std::mutex lock;  // taken before the listings' lock, never after
    PlainFolder kept[kKeptFolders];
    uint64_t uses = 0;
    // Makes done and not taken in yet, under their own lock: their thread never waits for the
    // lookups'.
    std::mutex madeLock;
    std::atomic<bool> anyMade{false};
    HostVector<MadeInFolder> made, taking;
};

PlainFolders& plainFolders() {
    static PlainFolders* const kept = new (hostAlloc(sizeof(PlainFolders))) PlainFolders();
    return *kept;
}

void drop(PlainFolder& f) {
    letGo(f.dir);
    f = PlainFolder{};
}

// With `all` held: takes in the makes done since last taken, as their thread would have under
// the lock.
void takeMade(PlainFolders& all) {
    if (!all.anyMade.load(std::memory_order_acquire))
        return;
    {
        std::lock_guard<std::mutex> guard(all.madeLock);
        all.taking.swap(all.made);
        all.anyMade.store(false, std::memory_order_relaxed);
    }
    Listings& lists = listings();
    std::lock_guard<std::mutex> guard(lists.lock);
    for (const MadeInFolder& m : all.taking) {
        // What the lookups keep of the folder moves on with it; a change of someone else's (or
        // a name not made) has it read again.
        const bool both = m.before.valid && m.after.valid;
        for (PlainFolder& f : all.kept) {
            if (f.dir != nullptr && f.path == m.folder) {
                if (f.makes > 0)
                    --f.makes;
                if (both && f.stamp == m.before)
                    f.stamp = m.after;
                else
                    drop(f);
                break;
            }
        }
        const auto it = lists.folders.find(std::string_view(m.folder));
        if (it != lists.folders.end()) {
            if (m.made && both && it->second.stamp == m.before) {
                addName(it->second, m.name);  // a listing read meanwhile may lack it
                it->second.stamp = m.after;
            } else {
                lists.folders.erase(it);
            }
        }
    }
    all.taking.clear();
}

// The kept descriptor of `folder` (held: the caller has the lock and must not close it), with
// `st` its status now and `stamp` the stamp its kept listing goes by; -1 when `folder` is no
// folder there exactly as given, none of its names a link. Looks the folder up by name when it
// is not kept or has changed since.
int keptFolder(PlainFolders& all, std::string_view folder, struct stat& st, FolderStamp& stamp);

}  // namespace

void forgetListings() {
    PlainFolders& plain = plainFolders();
    std::lock_guard<std::mutex> plainGuard(plain.lock);
    takeMade(plain);
    for (PlainFolder& f : plain.kept)
        drop(f);
    Listings& all = listings();
    std::lock_guard<std::mutex> guard(all.lock);
    all.folders.clear();
}

namespace {

// With both locks held: `folder`, with the stamp `before`, has `after` now that `gone` left it
// and `added` came (either may be empty). What is kept of a folder changed otherwise too goes.
void changedIn(PlainFolders& plain, Listings& all, std::string_view folder,
               const FolderStamp& before, const FolderStamp& after, std::string_view gone,
               std::string_view added) {
    const bool followed = before.valid && after.valid;
    for (PlainFolder& f : plain.kept) {
        if (f.dir != nullptr && std::string_view(f.path) == folder) {
            if (followed && f.stamp == before)
                f.stamp = after;
            else
                drop(f);
            break;
        }
    }
    const auto it = all.folders.find(folder);
    if (it == all.folders.end())
        return;
    if (!followed || !(it->second.stamp == before)) {
        all.folders.erase(it);
        return;
    }
    if (!gone.empty())
        removeName(it->second, gone);
    if (!added.empty())
        addName(it->second, added);
    it->second.stamp = after;
}

}  // namespace

void noteRenamed(std::string_view fromFolder, std::string_view from, std::string_view toFolder,
                 std::string_view to, const FolderStamp& fromBefore, const FolderStamp& fromAfter,
                 const FolderStamp& toBefore, const FolderStamp& toAfter) {
    PlainFolders& plain = plainFolders();
    std::lock_guard<std::mutex> plainGuard(plain.lock);
    takeMade(plain);
    Listings& all = listings();
    std::lock_guard<std::mutex> guard(all.lock);
    if (fromFolder == toFolder) {
        changedIn(plain, all, fromFolder, fromBefore, fromAfter, from, to);
        return;
    }
    changedIn(plain, all, fromFolder, fromBefore, fromAfter, from, {});
    if (!to.empty())
        changedIn(plain, all, toFolder, toBefore, toAfter, {}, to);
}

void noteRemoved(std::string_view folder, std::string_view name, const FolderStamp& before,
                 const FolderStamp& after) {
    noteRenamed(folder, name, folder, {}, before, after, before, after);
}

bool isWithin(std::string_view path, std::string_view root) {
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
int appendNames(const char* p, Names& parts, bool parentSteps) {
    const char* start = p;  // of the name being read
    auto flush = [&]() -> int {
        const std::string_view name(start, static_cast<size_t>(p - start));
        start = p + 1;
        if (name.empty() || name == ".")
            return 0;
        if (name == "..") {
            if (!parentSteps || parts.empty())
                return kErrorIoBadPath;
            parts.pop_back();
            return 0;
        }
        if (name.size() > kMaxNameLength)
            return kErrorIoNameTooLong;
        parts.emplace_back(name);
        return 0;
    };
    for (; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') {
            if (const int r = flush())
                return r;
        } else if (*p == ':') {
            return kErrorIoBadPath;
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
    out.parts.reserve(8);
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
int keptOnly(PlainFolders& all, std::string_view folder, struct stat& st, FolderStamp& stamp) {
    for (PlainFolder& f : all.kept) {
        if (f.dir != nullptr && std::string_view(f.path) == folder) {
            if (f.makes > 0 || (fstat(f.fd(), &f.status) == 0 && f.status.st_nlink > 0 &&
                                stampOf(f.status) == f.stamp)) {
                f.used = ++all.uses;
                st = f.status;
                stamp = f.stamp;
                return f.fd();
            }
            drop(f);
            return -1;
        }
    }
    return -1;
}

int keptFolder(PlainFolders& all, std::string_view folder, struct stat& st, FolderStamp& stamp) {
    if (const int fd = keptOnly(all, folder, st, stamp); fd >= 0)
        return fd;
    // A free slot, else the one taken longest ago of those with no make under way in them.
    PlainFolder* slot = &all.kept[0];
    for (PlainFolder& f : all.kept) {
        if (f.dir == nullptr) {
            slot = &f;
            break;
        }
        const bool idle = f.makes == 0, slotIdle = slot->makes == 0;
        if (idle != slotIdle ? idle : f.used < slot->used)
            slot = &f;
    }
    drop(*slot);
    const HostString path(folder);
    int error = 0;
    const int fd = openAsGiven(path.c_str(), O_PATH | O_DIRECTORY, error);
    if (fd < 0)
        return -1;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    slot->path = path;
    slot->dir = keepDescriptor(fd);
    slot->status = st;
    slot->stamp = stampOf(st);
    slot->used = ++all.uses;
    stamp = slot->stamp;
    return fd;
}

// Takes `after` as the stamp of the kept folder `fd` (changed by a name made in it here).
void keptFolderChanged(PlainFolders& all, int fd, const FolderStamp& after) {
    for (PlainFolder& f : all.kept) {
        if (f.dir != nullptr && f.fd() == fd) {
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
bool plainPath(const char* path, bool folder, int& errorOut, Found* found = nullptr) {
    const int fd = openAsGiven(path, O_PATH | (folder ? O_DIRECTORY : 0), errorOut);
    if (fd < 0)
        return false;
    if (found) {
        found->known = fstat(fd, &found->st) == 0;
        found->exists = found->known;
    }
    ::close(fd);
    return true;
}

// `root` with the first `n` names of `parts` below it, in host memory.
HostString joined(std::string_view root, const Names& parts, size_t n) {
    size_t size = root.size();
    for (size_t i = 0; i < n; ++i)
        size += 1 + parts[i].size();
    HostString out;
    out.reserve(size);
    out.append(root);
    for (size_t i = 0; i < n; ++i) {
        out += '/';
        out.append(parts[i]);
    }
    return out;
}

// The folder of `whole`, the host path of `parts` (at least one) under its root.
std::string_view folderOf(const HostString& whole, const Names& parts) {
    return std::string_view(whole).substr(0, whole.size() - parts.back().size() - 1);
}

}  // namespace

namespace {

// Whether every name of `parts` (at least one) names itself: not empty, ".", ".." or with a
// "/", which the kernel would take as steps.
bool plainNames(const Names& parts) {
    if (parts.empty())
        return false;
    for (const HostString& name : parts) {
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            return false;
    }
    return true;
}

}  // namespace

int resolve(std::string_view root, const Names& parts, HostString& hostPath, Found* found) {
    if (found)
        *found = Found{};
    HostString current(root);
    size_t i = 0;
    // The common cases: the whole path there as given, or its folder (a name being made in it).
    // What the walk below would find name by name is then the names as given.
    bool lastMissing = false;  // the last name is known not to be there as given
    bool listed = false;       // nor by any case, from the kept listing
    FolderStamp folderNow;     // the stamp of its folder, when read on the way
    if (!parts.empty()) {
        const HostString whole = joined(root, parts, parts.size());
        const std::string_view folder = folderOf(whole, parts);
        PlainFolders& plain = plainFolders();
        bool folderPlain = parts.size() == 1;  // the root is taken as it is
        {
            std::lock_guard<std::mutex> guard(plain.lock);
            takeMade(plain);
            struct stat st {};
            FolderStamp stamp;
            if (keptOnly(plain, whole, st, stamp) >= 0) {
                if (found) {
                    found->known = found->exists = true;
                    found->st = st;
                }
                hostPath.assign(whole.data(), whole.size());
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
                        hostPath.assign(whole.data(), whole.size());
                        return 0;
                    }
                } else if (errno == ENOENT) {
                    lastMissing = true;
                }
            }
        }
        int wholeError = ENOENT;
        if (!lastMissing && folderPlain && plainPath(whole.c_str(), false, wholeError, found)) {
            hostPath.assign(whole.data(), whole.size());
            return 0;
        }
        if (folderPlain && wholeError != 0) {
            current.assign(folder.data(), folder.size());
            i = parts.size() - 1;
            lastMissing = wholeError == ENOENT;
        }
    }
    for (; i < parts.size(); ++i) {
        HostString next = current;
        next += '/';
        next += parts[i];
        struct stat st {};
        const bool missing = lastMissing && i + 1 == parts.size();
        if (missing || lstat(next.c_str(), &st) != 0) {
            FolderStamp seen = folderNow;
            const HostString match = missing && listed
                                         ? HostString()
                                         : findIgnoringCase(current, parts[i], &seen,
                                                            missing ? folderNow : FolderStamp{});
            if (match.empty()) {
                if (missing && found) {
                    found->known = true;  // nothing there by any case
                    found->folder = seen;
                }
                break;  // the rest does not exist yet (a file or folder being created)
            }
            next = current;
            next += '/';
            next += match;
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

int openPlain(std::string_view root, const Names& parts, int flags, HostString& hostPath,
              struct stat& st) {
    if (!plainNames(parts))
        return -1;
    const HostString whole = joined(root, parts, parts.size());
    int error = 0;
    // Without O_PATH, as O_PATH with O_NOFOLLOW would open a last name that is a link.
    const int fd = openAsGiven(whole.c_str(), (flags & ~O_PATH) | O_NOFOLLOW, error);
    if (fd < 0)
        return -1;
    if (fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    hostPath.assign(whole.data(), whole.size());
    return fd;
}

namespace {

// With `plain` held: the kept descriptor of the folder of `parts` under `root` (`whole` the host
// path of `parts`, `st` and `stamp` as keptFolder() tells them) when every name of it is there
// as given, none a link, and no name in it matches the last name of `parts` in any case; -1
// otherwise.
int folderForNewName(PlainFolders& plain, std::string_view root, const Names& parts,
                     HostString& whole, struct stat& st, FolderStamp& stamp) {
    if (!plainNames(parts))
        return -1;
    takeMade(plain);
    whole = joined(root, parts, parts.size());
    const std::string_view folder = folderOf(whole, parts);
    const int dir = keptFolder(plain, folder, st, stamp);
    if (dir < 0 || !findIgnoringCase(folder, parts.back(), nullptr, stamp).empty())
        return -1;
    return dir;
}

}  // namespace

int createPlain(std::string_view root, const Names& parts, int flags, HostString& hostPath) {
    PlainFolders& plain = plainFolders();
    std::lock_guard<std::mutex> guard(plain.lock);
    HostString whole;
    struct stat st {};
    FolderStamp before;
    const int dir = folderForNewName(plain, root, parts, whole, st, before);
    if (dir < 0)
        return -1;
    // Made beside the folder just checked, never through a link; an existing name (made
    // meanwhile) is left to the caller.
    const HostString& name = parts.back();
    const int fd = openat(dir, name.c_str(),
                          (flags & ~O_PATH) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat now {};
    const FolderStamp after = fstat(dir, &now) == 0 ? stampOf(now) : FolderStamp{};
    noteCreatedIn(folderOf(whole, parts), name, before, &after);
    keptFolderChanged(plain, dir, after);
    hostPath.assign(whole.data(), whole.size());
    return fd;
}

namespace {

// Whether the host's file systems all take `name` as it is: letters, digits, '.', '_' and '-',
// not ending in a dot.
bool portableName(std::string_view name) {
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

bool deferCreate(std::string_view root, const Names& parts, HostString& hostPath,
                 DeferredCreate& out) {
    if (parts.empty() || !portableName(parts.back()))
        return false;
    PlainFolders& plain = plainFolders();
    std::lock_guard<std::mutex> guard(plain.lock);
    HostString whole;
    struct stat st {};
    FolderStamp stamp;
    const int dir = folderForNewName(plain, root, parts, whole, st, stamp);
    if (dir < 0 || !mayMakeIn(st))
        return false;
    PlainFolder* kept = nullptr;
    for (PlainFolder& f : plain.kept) {
        if (f.dir != nullptr && f.fd() == dir)
            kept = &f;
    }
    if (kept == nullptr)
        return false;
    ++kept->makes;
    kept->dir->holders.fetch_add(1, std::memory_order_relaxed);  // the make's, until made
    out.folder = kept->dir;
    const HostString& name = parts.back();
    const std::string_view folder = folderOf(whole, parts);
    noteCreatedIn(folder, name, stamp, &stamp);  // listed from now on, made or not
    out.name = name.c_str();
    out.folderPath = folder;
    hostPath.assign(whole.data(), whole.size());
    return true;
}

int makeDeferred(DeferredCreate& d, int flags, MakeFunction make) {
    const int folder = d.folder->fd;
    struct stat st {};
    MadeInFolder m;
    m.before = fstat(folder, &st) == 0 ? stampOf(st) : FolderStamp{};
    const int fd =
        make(folder, d.name.c_str(), (flags & ~O_PATH) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC);
    const int err = fd < 0 ? errno : 0;
    m.after = fstat(folder, &st) == 0 ? stampOf(st) : FolderStamp{};
    letGo(d.folder);
    d.folder = nullptr;
    m.made = fd >= 0;
    m.folder = d.folderPath;
    m.name = d.name;
    PlainFolders& plain = plainFolders();
    {
        std::lock_guard<std::mutex> guard(plain.madeLock);
        plain.made.push_back(std::move(m));
        plain.anyMade.store(true, std::memory_order_release);
    }
    errno = err;
    return fd;
}

HostString hostPathOf(std::string_view root, const Names& parts) {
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
