#include "platform/io/Io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/base/HostOptions.h"
#include "platform/base/Log.h"
#include "platform/base/SettingKeys.h"
#include "platform/io/IoPath.h"
#include "platform/io/IoSplitRead.h"
#include "platform/io/IoWriteBehind.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"

namespace {

// ---- Media ----

enum class Medium { Disc = 0, Stick = 1, Host = 2, Flash = 3 };
constexpr int kMediumCount = 4;
// The system's flash, where its fonts live: the host's font folder stands in for it.
constexpr const char* kFlashFolder = "/usr/share/fonts";

bool readOnly(Medium m) {
    return m == Medium::Disc || m == Medium::Flash;
}

struct MediumState {
    host::HostString root;    // canonical host folder, "" when unmapped
    bool ready = false;       // files reachable (disc: drive ready; stick: inserted)
    uint32_t generation = 0;  // bumped whenever the medium goes away
    // Asynchronous requests: one runs at a time, the others wait in priority order.
    int running = -1;  // handle slot
    host::TimerId timer = 0;
    host::HostVector<int> queue;
};

struct Timing {
    uint64_t latencyUs;
    uint64_t bytesPerSecond;
};
// Access time and transfer rate of each medium (virtual time, deterministic).
constexpr std::array<Timing, kMediumCount> kTiming = {{
    {500, 16u << 20},  // disc
    {200, 16u << 20},  // memory stick
    {100, 64u << 20},  // host folder
    {50, 32u << 20},   // flash
}};

bool mediumOf(std::string_view device, Medium& out) {
    if (device == "disc0:" || device == "umd0:") {
        out = Medium::Disc;
    } else if (device == "ms0:" || device == "fatms0:") {
        out = Medium::Stick;
    } else if (device == "host0:") {
        out = Medium::Host;
    } else if (device == "flash0:") {
        out = Medium::Flash;
    } else {
        return false;
    }
    return true;
}

// ---- Handles ----

constexpr int kFirstFd = 3;
constexpr int kMaxHandles = 64;

enum class AsyncState { None, Queued, Running, Done };

struct Request {
    enum Kind { Open, Close, Read, Write, Seek } kind = Open;
    void* data = nullptr;
    SceSize size = 0;
    SceOff offset = 0;
    int whence = 0;
    host::HostString path;  // open
    int flags = 0;          // open
};

struct DirEntry {
    host::HostString name;
    SceIoStat stat;
};

struct Handle {
    bool used = false;
    bool isDir = false;
    bool opened = false;  // a file is open on the host (false while an async open runs)
    Medium medium = Medium::Host;
    uint32_t generation = 0;
    int hostFd = -1;
    int flags = 0;
    SceOff pos = 0;
    int openError = 0;    // result of a failed asynchronous open
    SceUID callback = 0;  // notified when a request finishes
    uint32_t callbackArg = 0;
    host::HostVector<DirEntry> entries;
    size_t nextEntry = 0;
    // Asynchronous request.
    AsyncState state = AsyncState::None;
    Request request;
    int64_t result = 0;
    int priority = 32;
    uint64_t seq = 0;
    bool freeWhenCollected = false;
    bool readBegun = false;  // the running read's bytes are being read beside the game
    std::unique_ptr<host::WaitQueue> waiters;
    // Writes queued beside the game: only a handle that made its file, while no other open can
    // have reached that file since (`madeAt` is IoState::sharedOpens then), queues its writes.
    uint64_t madeAt = 0;
    host::HostString madePath;
    host::writebehind::File* behind = nullptr;
};

// A file the writer is still to make: its host path, with letters in lower case in `folded`,
// and the number of its make among the writer's jobs.
struct PendingMake {
    host::HostString folded;
    host::HostString path;
    uint64_t job = 0;
};

// Room on a medium's host disk for writes queued to files not made yet, whose blocks cannot be
// reserved before the bytes are queued: what the disk had free when last read, less a margin and
// the writes still queued then, is granted until what was written or queued since uses it up.
struct Room {
    bool known = false;
    uint64_t granted = 0;  // bytes
    uint64_t taken = 0;
    uint64_t files = 0;  // files still to be made
};

struct IoState {
    bool initialised = false;
    uint64_t epoch = 0;  // guards timers across resets
    uint64_t nextSeq = 0;
    std::array<MediumState, kMediumCount> media;
    std::array<Handle, kMaxHandles> handles;
    bool stickInserted = false;
    bool stickWriteProtected = false;
    host::HostVector<SceUID> stickCallbacks;
    host::HostVector<unsigned> loggedIoctls;  // commands already reported as unserved
    host::HostString currentFolder;           // "device:/names" of sceIoChdir, "" for none
    // Opens of existing files on writable media so far: a file made before one of them may be
    // open on more than one handle.
    uint64_t sharedOpens = 1;
    host::HostVector<PendingMake> makes;
    host::HostVector<host::HostString> makeRoots;  // the roots of the media `makes` are on
    std::array<Room, kMediumCount> room;
};

IoState& state();

MediumState& medium(Medium m) {
    return state().media[static_cast<int>(m)];
}

// Closes the handle's host file; with queued writes, the writer closes it after them. Returns
// the error (errno) of a queued write known now, 0 when none.
int closeHostFd(Handle& h) {
    int err = 0;
    if (h.behind != nullptr) {
        err = host::writebehind::close(h.behind);
        h.behind = nullptr;
    } else if (h.hostFd >= 0) {
        ::close(h.hostFd);
    }
    h.hostFd = -1;
    return err;
}

int freeHandle(Handle& h) {
    if (h.readBegun)
        host::splitread::finish();  // its bytes are read before the descriptor goes
    const int err = closeHostFd(h);
    h = Handle{};
    return err;
}

std::string canonicalFolder(const std::string& dir) {
    if (dir.empty())
        return {};
    char resolved[PATH_MAX];
    if (realpath(dir.c_str(), resolved) == nullptr)
        return {};
    struct stat st {};
    if (stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return resolved;
}

void mapFromOptions(IoState& s) {
    const host::HostOptions& o = host::options();
    s.media[0].root = canonicalFolder(o.discDir);
    s.media[1].root = canonicalFolder(o.msDir);
    s.media[2].root = canonicalFolder(o.hostDir);
    s.media[0].ready = false;  // the disc drive makes it ready
    s.stickInserted = !s.media[1].root.empty();
    s.media[1].ready = s.stickInserted;
    s.media[2].ready = !s.media[2].root.empty();
    s.media[3].root = canonicalFolder(kFlashFolder);
    s.media[3].ready = !s.media[3].root.empty();
}

IoState& state() {
    static IoState s;
    if (!s.initialised) {
        s.initialised = true;
        mapFromOptions(s);
    }
    return s;
}

Handle* handleOf(SceUID fd) {
    if (fd < kFirstFd || fd >= kFirstFd + kMaxHandles)
        return nullptr;
    Handle& h = state().handles[fd - kFirstFd];
    return h.used ? &h : nullptr;
}

int slotOf(const Handle& h) {
    return static_cast<int>(&h - state().handles.data());
}

int allocHandle() {
    IoState& s = state();
    for (int i = 0; i < kMaxHandles; ++i) {
        if (!s.handles[i].used) {
            s.handles[i] = Handle{};
            s.handles[i].used = true;
            return i;
        }
    }
    return -1;
}

bool stale(const Handle& h) {
    const MediumState& m = medium(h.medium);
    return h.generation != m.generation || !m.ready;
}

// ---- Paths ----

struct Target {
    Medium medium = Medium::Host;
    host::HostString device;
    host::iopath::Names parts;
    host::HostString hostPath;
};

// Parses a console path; one without a device is taken from the current folder (from the root
// of its device when it starts with a separator).
int parsePath(const char* path, host::iopath::ParsedPath& out) {
    const host::HostString& cwd = state().currentFolder;
    if (path == nullptr || cwd.empty() || std::strchr(path, ':') != nullptr)
        return host::iopath::parse(path, out);
    host::iopath::ParsedPath folder;
    if (const int r = host::iopath::parse(cwd.c_str(), folder))
        return r;
    return host::iopath::parseFrom(folder, path, out);
}

// "device:/a/b" of a device and the names below its root.
host::HostString canonicalPath(std::string_view device, const host::iopath::Names& parts) {
    host::HostString out(device);
    out += '/';
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i != 0)
            out += '/';
        out += parts[i];
    }
    return out;
}

host::HostString canonicalPath(const host::iopath::ParsedPath& p) {
    return canonicalPath(p.device, p.parts);
}

// Parses a console path and checks that its medium is there; `out` takes all but the host path.
int locateMedium(const char* path, Target& out) {
    host::iopath::ParsedPath parsed;
    if (const int r = parsePath(path, parsed))
        return r;
    if (!mediumOf(parsed.device, out.medium))
        return kErrorIoNoDevice;
    const MediumState& m = medium(out.medium);
    if (m.root.empty() || !m.ready)
        return kErrorIoNoDevice;
    out.device = parsed.device;
    out.parts = std::move(parsed.parts);
    return 0;
}

// The folder of a host path.
host::HostString folderOfPath(const host::HostString& path) {
    return host::HostString(std::string_view(path).substr(0, path.rfind('/')));
}

host::HostString foldedPath(std::string_view path) {
    host::HostString out(path);
    for (char& c : out)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

// Whether `a` is `b` or lies below it.
bool atOrBelow(const host::HostString& a, const host::HostString& b) {
    return a.size() >= b.size() && std::memcmp(a.data(), b.data(), b.size()) == 0 &&
           (a.size() == b.size() || a[b.size()] == '/');
}

// Waits until the writer has made the files still to be made at or above `hostPath` (by any
// case), and with `contents` those below it, so that whatever looks there finds what it will
// find. True when it waited.
bool settleMakes(std::string_view hostPath, bool contents) {
    auto& makes = state().makes;
    const uint64_t done = host::writebehind::doneSoFar();
    makes.erase(std::remove_if(makes.begin(), makes.end(),
                               [done](const PendingMake& p) { return p.job <= done; }),
                makes.end());
    if (makes.empty()) {
        state().makeRoots.clear();
        return false;
    }
    const host::HostString at = foldedPath(hostPath);
    uint64_t last = 0;
    for (const PendingMake& p : makes) {
        if (atOrBelow(at, p.folded) || (contents && atOrBelow(p.folded, at)))
            last = std::max(last, p.job);
    }
    if (last == 0)
        return false;
    host::writebehind::waitMade(last);
    return true;
}

// Whether the host folders `a` and `b` (canonical) lie apart by any case: neither is at or
// below the other, so no path at or below the one is at, above or below one below the other.
bool apart(const host::HostString& a, const host::HostString& b) {
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (lower(a[i]) != lower(b[i]))
            return true;
    }
    const host::HostString& longer = a.size() > b.size() ? a : b;
    return n > 1 && a.size() != b.size() && longer[n] != '/';
}

// Whether files still to be made may lie at, above or below paths of medium `m`.
bool makesNear(Medium m) {
    for (const host::HostString& root : state().makeRoots) {
        if (!apart(root, medium(m).root))
            return true;
    }
    return false;
}

// Maps `t`'s names to its host path, once the files to be made there (with `contents`, in its
// folder too) are made.
int resolveTarget(Target& t, host::iopath::Found* found, bool contents = false) {
    const host::HostString& root = medium(t.medium).root;
    int r = host::iopath::resolve(root, t.parts, t.hostPath, found);
    if (r == 0 && !state().makes.empty() && makesNear(t.medium) &&
        settleMakes(t.hostPath, contents))
        r = host::iopath::resolve(root, t.parts, t.hostPath, found);
    return r;
}

void fillStat(const struct stat& st, Medium m, SceIoStat& out);
void copyStat(const SceIoStat& from, SceIoStat& to);

// The status of paths found on a disc: a disc does not change while it is in the drive, so
// what a path was found to be holds until the disc goes (a new generation) or another folder
// stands for the drive. The first path found in a folder has a host thread read the status of
// every other name there, so that the next ones asked are known already.
struct DiscStatus {
    HOST_ALLOCATED
    std::mutex lock;
    std::condition_variable work;
    uint32_t generation = 0;
    host::HostString root;
    host::HostUnorderedMap<host::HostString, SceIoStat> byPath;  // "device:/names" as given
    host::HostUnorderedSet<host::HostString> listed;  // folders ("device:/names") read or to be
    struct Folder {
        uint32_t generation = 0;
        host::HostString key, root;
        host::iopath::Names parts;  // of the folder, below the root
    };
    host::HostDeque<Folder> toList;
    bool started = false;
};
constexpr size_t kDiscStatusMax = 8192;  // paths kept at most; then it starts again

DiscStatus& discStatuses() {
    static DiscStatus* d = new DiscStatus;
    return *d;
}

// Keeps `st` for `key` when the disc is still of `generation` (the lock held).
void keepHeld(DiscStatus& d, uint32_t generation, host::HostString key, const SceIoStat& st) {
    if (d.generation != generation)
        return;
    if (d.byPath.size() >= kDiscStatusMax) {
        d.byPath.clear();
        d.listed.clear();
    }
    d.byPath.emplace(std::move(key), st);
}

// Reads the status of every file and folder in the queued folders (links aside: what a path
// through one is, only its lookup tells).
void* listDiscFolders(void*) {
    DiscStatus& d = discStatuses();
    std::unique_lock<std::mutex> held(d.lock);
    for (;;) {
        while (d.toList.empty())
            d.work.wait(held);
        const DiscStatus::Folder f = d.toList.front();
        d.toList.pop_front();
        held.unlock();
        // The root is canonical; a folder below it is opened only through no link.
        host::HostString path;
        struct stat folderStatus {};
        const int fd = f.parts.empty()
                           ? ::open(f.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                           : host::iopath::openPlain(f.root, f.parts, O_RDONLY | O_DIRECTORY, path,
                                                     folderStatus);
        DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
        if (dir == nullptr && fd >= 0)
            ::close(fd);
        host::HostVector<std::pair<host::HostString, SceIoStat>> found;
        while (dir != nullptr) {
            const dirent* e = readdir(dir);
            if (e == nullptr)
                break;
            const std::string_view name = e->d_name;
            struct stat st {};
            if (name == "." || name == ".." ||
                fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
                continue;
            SceIoStat out{};
            fillStat(st, Medium::Disc, out);
            host::HostString key = f.key;
            key += '/';
            key += name;
            found.emplace_back(std::move(key), out);
        }
        if (dir != nullptr)
            closedir(dir);
        held.lock();
        for (auto& [key, st] : found)
            keepHeld(d, f.generation, std::move(key), st);
    }
}

// The kept status of `t` on a disc into `out`: true when kept. `key` takes its key when it may
// be kept.
bool discStatus(const Target& t, host::HostString& key, SceIoStat& out) {
    const MediumState& m = medium(t.medium);
    if (t.medium != Medium::Disc || t.parts.empty())
        return false;
    key = canonicalPath(t.device, t.parts);
    DiscStatus& d = discStatuses();
    const std::lock_guard<std::mutex> held(d.lock);
    if (d.generation != m.generation || d.root != m.root) {
        d.byPath.clear();
        d.listed.clear();
        d.generation = m.generation;
        d.root = m.root;
    }
    const auto it = d.byPath.find(key);
    if (it == d.byPath.end())
        return false;
    copyStat(it->second, out);
    return true;
}

// Keeps the status `st` found for `t` (at `key`); the first in its folder has the rest of the
// folder read.
void keepDiscStatus(const Target& t, host::HostString&& key, const SceIoStat& st) {
    if (t.medium != Medium::Disc || key.empty())
        return;
    const uint32_t generation = medium(t.medium).generation;
    DiscStatus& d = discStatuses();
    const std::lock_guard<std::mutex> held(d.lock);
    host::HostString folder(std::string_view(key).substr(0, key.rfind('/')));
    // Only a folder whose names were all there as given: its names are the keys' names.
    const host::HostString& root = medium(t.medium).root;
    if (d.generation == generation && t.hostPath == host::iopath::hostPathOf(root, t.parts) &&
        d.listed.insert(folder).second) {
        if (!d.started)
            d.started = host::writebehind::startThread(&listDiscFolders);
        if (d.started) {
            host::iopath::Names parts(t.parts.begin(), t.parts.end() - 1);
            d.toList.push_back({generation, std::move(folder), root, std::move(parts)});
            d.work.notify_one();
        }
    }
    keepHeld(d, generation, std::move(key), st);
}

// Parses and maps a console path; checks that the medium is there. With `found`, what is at
// the host path when the mapping showed it. With `contents`, for a call that depends on what a
// folder there holds.
int locate(const char* path, Target& out, host::iopath::Found* found = nullptr,
           bool contents = false) {
    if (const int r = locateMedium(path, out))
        return r;
    return resolveTarget(out, found, contents);
}

// The status of `t`'s host path: from `found` when known, else looked up. False (errno set)
// when nothing is there.
bool statusOf(const Target& t, const host::iopath::Found& found, struct stat& st) {
    if (!found.known)
        return ::stat(t.hostPath.c_str(), &st) == 0;
    if (!found.exists) {
        errno = ENOENT;
        return false;
    }
    st = found.st;
    return true;
}

int writableMedium(Medium m) {
    if (readOnly(m))
        return kErrorIoAccessDenied;
    if (m == Medium::Stick && state().stickWriteProtected)
        return kErrorIoAccessDenied;
    return 0;
}

int lastError() {
    return host::iopath::errnoToCode(errno);
}

// ---- Writes queued beside the game ----

// Waits for the queued writes of the host file whose status is `st`, on a medium that can have
// any. True when there were some: its status may have changed since.
bool settle(Medium m, const struct stat& st) {
    if (readOnly(m) || !S_ISREG(st.st_mode) || host::writebehind::pending() == 0)
        return false;
    return host::writebehind::waitFor(st.st_dev, st.st_ino);
}

// Waits for every queued write before the files of `m` are listed or counted.
void settleAll(Medium m) {
    if (!readOnly(m) && host::writebehind::pending() != 0)
        host::writebehind::drain();
}

// The console's code for a queued write's host error (0 for none).
int queuedError(int err) {
    return err != 0 ? host::iopath::errnoToCode(err) : 0;
}

// The error of the handle's queued writes not reported yet; with `wait`, once they are done.
int behindError(Handle& h, bool wait) {
    if (h.behind == nullptr)
        return 0;
    return queuedError(wait ? host::writebehind::wait(*h.behind)
                            : host::writebehind::takeError(*h.behind));
}

// An existing file of `m` is being opened: it may now be open on more than one handle.
void noteSharedOpen(Medium m) {
    if (!readOnly(m))
        ++state().sharedOpens;
}

// Every date is the same fixed value, so runs do not depend on the host clock.
constexpr ScePspDateTime kFixedTime = {2008, 1, 1, 12, 0, 0, 0};

// Fills every field but st_private, which stays as the caller had it.
void fillStat(const struct stat& st, Medium m, SceIoStat& out) {
    const bool dir = S_ISDIR(st.st_mode);
    const bool writable = !readOnly(m) && (st.st_mode & S_IWUSR) != 0;
    const bool readOnlyFile = !dir && !readOnly(m) && (st.st_mode & S_IWUSR) == 0;
    out.st_mode = (dir ? FIO_S_IFDIR : FIO_S_IFREG) | (writable ? 0777 : 0555);
    out.st_attr = dir ? FIO_SO_IFDIR : (FIO_SO_IFREG | (readOnlyFile ? kIoAttrReadOnly : 0u));
    out.st_size = dir ? 0 : static_cast<SceOff>(st.st_size);
    out.sce_st_ctime = kFixedTime;
    out.sce_st_atime = kFixedTime;
    out.sce_st_mtime = kFixedTime;
}

void copyStat(const SceIoStat& from, SceIoStat& to) {
    std::memcpy(&to, &from, offsetof(SceIoStat, st_private));
}

// ---- Operations on a handle (no asynchronous checks) ----

// The host open flags of a console file open's access, create and truncate flags.
int hostAccessFlags(int flags) {
    const int access = flags & PSP_O_RDWR;
    const bool write = (access & PSP_O_WRONLY) != 0;
    int hostFlags = access == PSP_O_RDWR ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
    if (flags & PSP_O_CREAT)
        hostFlags |= O_CREAT;
    if ((flags & PSP_O_TRUNC) && write)
        hostFlags |= O_TRUNC;
    return hostFlags;
}

// `h` as a file of `t`'s medium open on host descriptor `fd` with console `flags`.
void openedAs(Handle& h, const Target& t, int fd, int flags) {
    h.medium = t.medium;
    h.generation = medium(t.medium).generation;
    h.hostFd = fd;
    h.flags = flags;
    h.pos = 0;
    h.opened = true;
    h.openError = 0;
}

// Opens a file for reading whose names are all there as given: one host open, as the general
// way below would end in the same. False when it has to take that way.
bool openPlainForReading(Handle& h, const Target& t, int flags, int& result) {
    if ((flags & (PSP_O_RDWR | PSP_O_CREAT | PSP_O_TRUNC)) != PSP_O_RDONLY)
        return false;
    host::HostString hostPath;
    struct stat st {};
    const int fd = host::iopath::openPlain(medium(t.medium).root, t.parts, O_RDONLY, hostPath, st);
    if (fd < 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        h.medium = t.medium;
        h.generation = medium(t.medium).generation;
        ::close(fd);
        result = kErrorIoIsDirectory;
        return true;
    }
    openedAs(h, t, fd, flags);
    noteSharedOpen(t.medium);
    settle(t.medium, st);
    result = 0;
    return true;
}

// Bytes a write may take on the host disk beyond its own (blocks partly filled, the file
// system's records), and a file made.
constexpr uint64_t kRoomPerCall = 8192;
// Kept free on the host disk beyond every write granted room; read again after this much.
constexpr uint64_t kRoomMargin = uint64_t{64} << 20;
constexpr uint64_t kRoomGrant = uint64_t{16} << 20;
// Files kept free on the host disk; read again after this many made.
constexpr uint64_t kRoomFileMargin = 4096;
constexpr uint64_t kRoomFileGrant = 256;

// Counts `bytes` written or queued on `m` against its room.
void roomTaken(Medium m, uint64_t bytes) {
    state().room[static_cast<int>(m)].taken += bytes + kRoomPerCall;
}

// Whether `bytes` more (and a file, with `file`) can be queued for a file of `m` not made yet:
// the room granted holds them, read again when it does not.
bool roomFor(Medium m, uint64_t bytes, bool file) {
    Room& r = state().room[static_cast<int>(m)];
    const uint64_t need = bytes + kRoomPerCall;
    if (!r.known || r.taken + need > r.granted || (file && r.files == 0)) {
        // Queued bytes first: one written meanwhile is then counted twice, never not at all.
        const uint64_t queued = host::writebehind::bytesNotWritten();
        struct statvfs v {};
        r = Room{};
        r.known = true;
        if (::statvfs(medium(m).root.c_str(), &v) == 0 && (v.f_flag & ST_RDONLY) == 0) {
            const uint64_t unit = v.f_frsize != 0 ? v.f_frsize : v.f_bsize;
            const uint64_t free = static_cast<uint64_t>(v.f_bavail) * unit;
            const uint64_t hold = kRoomMargin + queued;
            r.granted = free > hold ? std::min(free - hold, kRoomGrant) : 0;
            const uint64_t files = static_cast<uint64_t>(v.f_favail);
            r.files =
                files > kRoomFileMargin ? std::min(files - kRoomFileMargin, kRoomFileGrant) : 0;
        }
    }
    if (r.taken + need > r.granted || (file && r.files == 0))
        return false;
    r.taken += need;
    if (file)
        --r.files;
    return true;
}

// Opens a file whose folder's names are all there as given and whose own name is there in no
// case, leaving the host file to be made by the writer before the writes queued for it: what
// createPlainForWriting would make, as that would. False, with nothing made, when it cannot.
bool createLater(Handle& h, const Target& t, int flags) {
    if (!host::writebehind::ready())
        return false;
    const host::HostString& root = medium(t.medium).root;
    host::iopath::DeferredCreate d;
    host::HostString hostPath;
    if (!roomFor(t.medium, 0, true) || !host::iopath::deferCreate(root, t.parts, hostPath, d))
        return false;
    openedAs(h, t, -1, flags);
    h.madeAt = state().sharedOpens;
    h.madePath = hostPath;
    uint64_t job = 0;
    h.behind = host::writebehind::make(std::move(d), hostAccessFlags(flags), hostPath, job);
    state().makes.push_back(PendingMake{foldedPath(hostPath), hostPath, job});
    auto& roots = state().makeRoots;
    if (std::find(roots.begin(), roots.end(), root) == roots.end())
        roots.push_back(root);
    return true;
}

// The handle's host descriptor, once the writer has made its file when it makes it. Returns the
// error of the make (0 when made).
int madeFd(Handle& h) {
    if (h.hostFd >= 0 || h.behind == nullptr)
        return 0;
    int fd = -1;
    if (const int err = host::writebehind::made(*h.behind, fd))
        return host::iopath::errnoToCode(err);
    h.hostFd = fd;
    return 0;
}

// Makes a file whose folder's names are all there as given and whose own name is there in no
// case: one host open beside the folder, as the general way below would end in the same. False,
// with nothing made, when it has to take that way.
bool createPlainForWriting(Handle& h, const Target& t, int flags) {
    if ((flags & PSP_O_CREAT) == 0 || (flags & PSP_O_RDWR) == 0 || writableMedium(t.medium) != 0)
        return false;
    // A file still to be made there is made first: the kept listing may not show it yet.
    if (!state().makes.empty())
        settleMakes(host::iopath::hostPathOf(medium(t.medium).root, t.parts), false);
    if (createLater(h, t, flags))
        return true;
    host::HostString hostPath;
    const int fd =
        host::iopath::createPlain(medium(t.medium).root, t.parts, hostAccessFlags(flags), hostPath);
    if (fd < 0)
        return false;
    openedAs(h, t, fd, flags);
    h.madeAt = state().sharedOpens;
    h.madePath = hostPath;
    return true;
}

// Lets `h`, just opened on an existing file, queue its writes after those still queued from the
// file's earlier handles, all closed, when no other handle has the file open: it is then the one
// handle that can reach it, as one that made its file. False when it cannot (the caller waits for
// those writes instead).
bool queueAfterClosedHandles(Handle& h, const host::HostString& hostPath) {
    struct stat st {};
    if (fstat(h.hostFd, &st) != 0)
        return false;
    for (const Handle& other : state().handles) {
        struct stat o {};
        if (&other != &h && other.used && other.opened && !other.isDir && other.hostFd >= 0 &&
            !readOnly(other.medium) && fstat(other.hostFd, &o) == 0 && o.st_dev == st.st_dev &&
            o.st_ino == st.st_ino)
            return false;
    }
    h.behind = host::writebehind::adopt(h.hostFd, st.st_dev, st.st_ino, hostPath);
    if (h.behind == nullptr)
        return false;
    h.madeAt = state().sharedOpens;
    h.madePath = hostPath;
    return true;
}

int openFile(Handle& h, const char* path, int flags) {
    Target t;
    if (const int r = locateMedium(path, t))
        return r;
    if (int r = 0; openPlainForReading(h, t, flags, r))
        return r;
    if (createPlainForWriting(h, t, flags))
        return 0;
    host::iopath::Found found;
    if (const int r = resolveTarget(t, &found))
        return r;
    h.medium = t.medium;
    h.generation = medium(t.medium).generation;
    const int access = flags & PSP_O_RDWR;
    if (access == 0)
        return kErrorIoInvalid;
    const bool write = (access & PSP_O_WRONLY) != 0;
    struct stat st {};
    const bool exists = statusOf(t, found, st);
    if (exists && S_ISDIR(st.st_mode))
        return kErrorIoIsDirectory;
    // Opened to write without a truncation while writes of its closed handles are queued: its
    // own writes may queue after theirs instead of waiting for them (queueAfterClosedHandles).
    const bool mayQueueAfter = exists && write && (flags & PSP_O_TRUNC) == 0 &&
                               S_ISREG(st.st_mode) && !readOnly(t.medium) &&
                               host::writebehind::pending() != 0;
    if (exists) {
        noteSharedOpen(t.medium);
        if (!mayQueueAfter)
            settle(t.medium, st);  // before a truncation, and before anything reads it
    }
    if (write || (flags & (PSP_O_CREAT | PSP_O_TRUNC)) != 0) {
        if (const int r = writableMedium(t.medium))
            return r;
        if (exists && (st.st_mode & S_IWUSR) == 0 && write)
            return kErrorIoAccessDenied;  // a read-only file
    }
    if (!exists && (flags & PSP_O_CREAT) == 0)
        return kErrorIoNotFound;
    if (exists && (flags & (PSP_O_CREAT | PSP_O_EXCL)) == (PSP_O_CREAT | PSP_O_EXCL))
        return kErrorIoExists;
    const int hostFlags = O_CLOEXEC | O_NOFOLLOW | hostAccessFlags(flags);
    const host::HostString folder = folderOfPath(t.hostPath);
    // The folder's stamp as the lookup that found the name missing went by, when it did.
    const host::iopath::FolderStamp before = exists ? host::iopath::FolderStamp{}
                                             : found.folder.valid
                                                 ? found.folder
                                                 : host::iopath::folderStamp(folder);
    const int fd = ::open(t.hostPath.c_str(), hostFlags, 0644);
    if (fd < 0)
        return lastError();
    if (!exists)
        host::iopath::noteCreated(folder, t.hostPath.substr(folder.size() + 1), before);
    openedAs(h, t, fd, flags);
    if (mayQueueAfter && !queueAfterClosedHandles(h, t.hostPath))
        settle(t.medium, st);
    return 0;
}

int fileCheck(const Handle& h) {
    if (h.isDir)
        return kErrorIoBadHandle;
    if (!h.opened)
        return h.openError != 0 ? h.openError : kErrorIoBadHandle;
    if (stale(h))
        return kErrorIoNoMedium;
    return 0;
}

// Whether `h` can read `size` bytes into `data` now: 0, else the code the read returns.
int readable(Handle& h, const void* data, SceSize size) {
    if (const int r = fileCheck(h))
        return r;
    if ((h.flags & PSP_O_RDONLY) == 0)
        return kErrorIoBadHandle;
    if (data == nullptr && size != 0)
        return kErrorIoInvalid;
    if (const int r = behindError(h, true))
        return r;
    return madeFd(h);
}

// The result of a read of `h` that read `done` bytes (-1: failed, errno set).
int64_t readDone(Handle& h, ssize_t done) {
    if (done < 0)
        return lastError();
    h.pos += static_cast<SceOff>(done);
    return static_cast<int64_t>(done);
}

size_t readSize(SceSize size) {
    return std::min<size_t>(size, INT_MAX);
}

int64_t readFile(Handle& h, void* data, SceSize size) {
    if (const int r = readable(h, data, size))
        return r;
    return readDone(h, host::splitread::readAll(h.hostFd, data, readSize(size), h.pos));
}

// Begins the bytes of the read request `r` of `h`, on a medium nothing writes, beside the game
// while its time runs (host::splitread::begin takes all but small ones). The bytes land in the
// game's buffer before the request ends, as a transfer under way would put them there.
void beginRead(Handle& h, const Request& r) {
    if (!readOnly(h.medium) || readable(h, r.data, r.size) != 0 || !guest::contains(r.data, r.size))
        return;
    h.readBegun = host::splitread::begin(h.hostFd, r.data, readSize(r.size), h.pos);
}

// The result of the read request `r` of `h` when it ends.
int64_t endRead(Handle& h, const Request& r) {
    if (!h.readBegun)
        return readFile(h, r.data, r.size);
    h.readBegun = false;
    const ssize_t done = host::splitread::finish();
    const int err = errno;
    if (const int code = readable(h, r.data, r.size))
        return code;  // the disc went meanwhile
    errno = err;
    return readDone(h, done);
}

// Writes this large have their blocks reserved first, in one step: the file system then takes
// them at once instead of block by block as the bytes come.
constexpr size_t kReserveFrom = 16384;

// Reserves the blocks of `size` bytes at `at` in `fd` without moving its end, so that a write
// cut short leaves the file as long as what it wrote. When the reservation fails (a full disk),
// what it took past the end is given back: the write then ends as it would without. True when
// the blocks are reserved.
bool reserveBlocks(int fd, off_t at, size_t size) {
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, at, static_cast<off_t>(size)) == 0)
        return true;
    if (errno == EOPNOTSUPP || errno == ENOSYS)
        return false;
    struct stat st {};
    if (fstat(fd, &st) == 0 && ftruncate(fd, st.st_size) != 0)
        host::log(host::LogLevel::Warning, "blocks reserved past a file's end stay (%s)",
                  std::strerror(errno));
    return false;
}

// Whether a write of `size` bytes from `data` can be queued for the writer: the handle alone
// can reach its file, and the bytes lie in guest main memory (which stays readable while they
// are copied).
bool queueable(const Handle& h, const uint8_t* data, size_t size) {
    if (h.madeAt != state().sharedOpens || !guest::contains(data, size))
        return false;
    const uint32_t at = guest::toGuest(data);
    return at >= guest::kMainBase && at + uint64_t{size} <= guest::kMainEnd &&
           host::writebehind::ready();
}

// Queues a write of `size` bytes from `data` at the handle's position, its blocks reserved.
// False when the caller has to write them.
bool queueWrite(Handle& h, const uint8_t* data, size_t size) {
    if (h.behind == nullptr) {
        struct stat st {};
        if (fstat(h.hostFd, &st) != 0)
            return false;
        h.behind = host::writebehind::track(h.hostFd, st.st_dev, st.st_ino, h.madePath);
    }
    host::writebehind::write(*h.behind, data, size, static_cast<off_t>(h.pos));
    return true;
}

int64_t writeFile(Handle& h, const void* data, SceSize size) {
    if (const int r = fileCheck(h))
        return r;
    if ((h.flags & PSP_O_WRONLY) == 0)
        return kErrorIoBadHandle;
    if (const int r = writableMedium(h.medium))
        return r;
    if (data == nullptr)
        return kErrorIoInvalid;
    if (const int r = behindError(h, (h.flags & PSP_O_APPEND) != 0))
        return r;
    const size_t want = std::min<size_t>(size, INT_MAX);
    const auto* in = static_cast<const uint8_t*>(data);
    // A file the writer is still to make: queued whatever the size, with room for it on the disk.
    if (h.hostFd < 0 && h.behind != nullptr && (h.flags & PSP_O_APPEND) == 0 &&
        queueable(h, in, want) && roomFor(h.medium, want, false)) {
        host::writebehind::write(*h.behind, in, want, static_cast<off_t>(h.pos));
        h.pos += static_cast<SceOff>(want);
        return static_cast<int64_t>(want);
    }
    if (const int r = madeFd(h))
        return r;
    roomTaken(h.medium, want);
    if (h.flags & PSP_O_APPEND) {
        struct stat st {};
        if (fstat(h.hostFd, &st) != 0)
            return lastError();
        h.pos = st.st_size;
    }
    size_t done = 0;
    if (want >= kReserveFrom) {
        const bool queue = queueable(h, in, want);
        if (reserveBlocks(h.hostFd, static_cast<off_t>(h.pos), want) && queue &&
            queueWrite(h, in, want)) {
            h.pos += static_cast<SceOff>(want);
            return static_cast<int64_t>(want);
        }
    }
    // After the handle's queued writes, which it may overlap.
    if (const int r = behindError(h, true))
        return r;
    while (done < want) {
        const ssize_t n = ::pwrite(h.hostFd, in + done, want - done, h.pos + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (done > 0)
                break;
            return lastError();
        }
        done += static_cast<size_t>(n);
    }
    h.pos += static_cast<SceOff>(done);
    return static_cast<int64_t>(done);
}

int64_t seekFile(Handle& h, SceOff offset, int whence) {
    if (const int r = fileCheck(h))
        return r;
    if (const int r = behindError(h, whence == PSP_SEEK_END))
        return r;
    if (offset >= (SceOff{1} << 32))
        return kErrorIoInvalid;  // beyond what a file of the medium can hold
    SceOff base = 0;
    switch (whence) {
        case PSP_SEEK_SET:
            base = 0;
            break;
        case PSP_SEEK_CUR:
            base = h.pos;
            break;
        case PSP_SEEK_END: {
            if (const int r = madeFd(h))
                return r;
            struct stat st {};
            if (fstat(h.hostFd, &st) != 0)
                return lastError();
            base = st.st_size;
            break;
        }
        default:
            return kErrorIoBadArgument;
    }
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
        return kErrorIoInvalid;
    h.pos = base + offset;
    return h.pos;
}

// ---- Asynchronous requests ----

void startNext(Medium m);

void completeRequest(Medium m, int slot, uint64_t epoch) {
    IoState& s = state();
    if (epoch != s.epoch)
        return;
    MediumState& ms = medium(m);
    if (ms.running != slot)
        return;
    ms.running = -1;
    Handle& h = s.handles[slot];
    const Request& r = h.request;
    int64_t result = 0;
    switch (r.kind) {
        case Request::Open: {
            const bool sameMedium = h.generation == ms.generation;
            const int rc = sameMedium ? openFile(h, r.path.c_str(), r.flags) : kErrorIoNoMedium;
            if (rc < 0) {
                h.openError = rc;
                h.freeWhenCollected = true;  // the handle ends with its result
                result = rc;
            } else {
                result = kFirstFd + slot;
            }
            break;
        }
        case Request::Close:
            result = queuedError(closeHostFd(h));
            h.opened = false;
            h.freeWhenCollected = true;
            break;
        case Request::Read:
            result = endRead(h, r);
            break;
        case Request::Write:
            result = writeFile(h, r.data, r.size);
            break;
        case Request::Seek:
            result = seekFile(h, r.offset, r.whence);
            break;
    }
    h.result = result;
    h.state = AsyncState::Done;
    if (h.waiters)
        h.waiters->wakeAll();
    // A close ends the handle with no word to its callback.
    if (h.callback != 0 && r.kind != Request::Close)
        sceKernelNotifyCallback(h.callback, static_cast<int>(h.callbackArg));
    startNext(m);
}

uint64_t requestBytes(const Request& r) {
    return (r.kind == Request::Read || r.kind == Request::Write) ? r.size : 0;
}

uint64_t requestDuration(Medium m, const Request& r) {
    const Timing& t = kTiming[static_cast<int>(m)];
    switch (r.kind) {
        case Request::Close:
        case Request::Seek:
            return t.latencyUs / 4;
        default:
            return t.latencyUs + requestBytes(r) * 1000000 / t.bytesPerSecond;
    }
}

void startNext(Medium m) {
    IoState& s = state();
    MediumState& ms = medium(m);
    if (ms.running >= 0 || ms.queue.empty())
        return;
    auto best = ms.queue.begin();
    for (auto it = ms.queue.begin(); it != ms.queue.end(); ++it) {
        const Handle& a = s.handles[*it];
        const Handle& b = s.handles[*best];
        if (a.priority < b.priority || (a.priority == b.priority && a.seq < b.seq))
            best = it;
    }
    const int slot = *best;
    ms.queue.erase(best);
    Handle& h = s.handles[slot];
    h.state = AsyncState::Running;
    ms.running = slot;
    if (h.request.kind == Request::Read)
        beginRead(h, h.request);
    const uint64_t epoch = s.epoch;
    ms.timer = host::scheduleAt(host::nowUs() + requestDuration(m, h.request),
                                [m, slot, epoch] { completeRequest(m, slot, epoch); });
}

int submit(Handle& h, Request request) {
    IoState& s = state();
    h.request = std::move(request);
    h.state = AsyncState::Queued;
    h.seq = s.nextSeq++;
    h.freeWhenCollected = false;
    medium(h.medium).queue.push_back(slotOf(h));
    startNext(h.medium);
    return 0;
}

bool busy(const Handle& h) {
    return h.state == AsyncState::Queued || h.state == AsyncState::Running;
}

// A request runs, or its result has not been collected yet.
bool holdsRequest(const Handle& h) {
    return h.state != AsyncState::None;
}

int currentPriority() {
    if (!host::onGuestThread())
        return 32;
    host::FreeKernelCalls free;
    const int p = sceKernelGetThreadCurrentPriority();
    return p > 0 ? p : 32;
}

int collect(Handle& h, SceInt64* res) {
    if (res != nullptr)
        *res = h.result;
    h.state = AsyncState::None;
    if (h.freeWhenCollected)
        freeHandle(h);
    return 0;
}

int waitFor(SceUID fd, SceInt64* res, bool callbacks) {
    Handle* h = handleOf(fd);
    if (h == nullptr)
        return kErrorIoBadHandle;
    if (res == nullptr)
        return kErrorIoIllegalAddress;
    if (h->state == AsyncState::None)
        return kErrorIoNoAsyncOp;
    while (busy(*h)) {
        if (!host::onGuestThread())
            return kErrorIllegalContext;
        if (!h->waiters)
            h->waiters = std::make_unique<host::WaitQueue>();
        const int r = h->waiters->wait(std::nullopt, callbacks);
        h = handleOf(fd);
        if (r < 0)
            return r;
        if (h == nullptr)
            return kErrorIoBadHandle;
        if (h->state == AsyncState::None)
            return kErrorIoNoAsyncOp;  // collected by another thread meanwhile
    }
    return collect(*h, res);
}

// ---- Directory listing ----

int listFolder(const Target& t, host::HostVector<DirEntry>& out) {
    settleAll(t.medium);
    struct stat st {};
    if (stat(t.hostPath.c_str(), &st) != 0)
        return lastError();
    if (!S_ISDIR(st.st_mode))
        return kErrorIoNotDirectory;
    if (!t.parts.empty()) {
        for (const char* dot : {".", ".."}) {
            DirEntry e;
            e.name = dot;
            fillStat(st, t.medium, e.stat);
            out.push_back(e);
        }
    }
    DIR* dir = opendir(t.hostPath.c_str());
    if (dir == nullptr)
        return lastError();
    std::vector<DirEntry> found;
    const std::string root = medium(t.medium).root;
    while (const dirent* d = readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == ".." || name.size() > host::iopath::kMaxNameLength)
            continue;
        host::HostString full = t.hostPath;
        full += '/';
        full += name;
        struct stat est {};
        if (lstat(full.c_str(), &est) != 0)
            continue;
        if (S_ISLNK(est.st_mode)) {
            char resolved[PATH_MAX];
            if (realpath(full.c_str(), resolved) == nullptr ||
                !host::iopath::isWithin(resolved, root) || stat(resolved, &est) != 0)
                continue;  // links out of the root are not shown
        }
        if (!S_ISDIR(est.st_mode) && !S_ISREG(est.st_mode))
            continue;
        DirEntry e;
        e.name = name;
        fillStat(est, t.medium, e.stat);
        found.push_back(std::move(e));
    }
    closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    for (auto& e : found)
        out.push_back(std::move(e));
    return 0;
}

void notifyStick(int arg) {
    host::FreeKernelCalls free;
    for (const SceUID cb : state().stickCallbacks)
        sceKernelNotifyCallback(cb, arg);
}

// Runs `f` on the handle of `fd` when it holds no asynchronous request.
template <class F>
auto onIdleHandle(SceUID fd, F f) -> decltype(f(std::declval<Handle&>())) {
    Handle* h = handleOf(fd);
    if (h == nullptr)
        return kErrorIoBadHandle;
    if (holdsRequest(*h))
        return kErrorIoAsyncBusy;
    return f(*h);
}

// Maps a path `t` located on its medium and stats it (`contents` as for locate).
int existingAt(Target& t, struct stat& st, bool contents = false) {
    host::iopath::Found found;
    if (const int r = resolveTarget(t, &found, contents))
        return r;
    if (!statusOf(t, found, st))
        return lastError();
    return 0;
}

// Resolves `path` and stats it (`contents` as for locate).
int locateExisting(const char* path, Target& t, struct stat& st, bool contents = false) {
    if (const int r = locateMedium(path, t))
        return r;
    return existingAt(t, st, contents);
}

// Resolves `path` on a medium that may be written (`contents` as for locate).
int locateWritable(const char* path, Target& t, bool contents = false) {
    if (const int r = locate(path, t, nullptr, contents))
        return r;
    return writableMedium(t.medium);
}

}  // namespace

// ---- Synchronous calls ----

SceUID sceIoOpen(const char* path, int flags, SceMode /*mode*/) {
    const int slot = allocHandle();
    if (slot < 0)
        return kErrorIoTooManyOpenFiles;
    Handle& h = state().handles[slot];
    const int r = openFile(h, path, flags);
    if (r < 0) {
        freeHandle(h);
        return r;
    }
    h.priority = currentPriority();
    return kFirstFd + slot;
}

int sceIoClose(SceUID fd) {
    return onIdleHandle(fd, [](Handle& h) { return queuedError(freeHandle(h)); });
}

int sceIoRead(SceUID fd, void* data, SceSize size) {
    return onIdleHandle(fd, [&](Handle& h) { return static_cast<int>(readFile(h, data, size)); });
}

int sceIoWrite(SceUID fd, const void* data, SceSize size) {
    return onIdleHandle(fd, [&](Handle& h) { return static_cast<int>(writeFile(h, data, size)); });
}

SceOff sceIoLseek(SceUID fd, SceOff offset, int whence) {
    return onIdleHandle(fd, [&](Handle& h) -> SceOff { return seekFile(h, offset, whence); });
}

int sceIoLseek32(SceUID fd, int offset, int whence) {
    const SceOff r = sceIoLseek(fd, offset, whence);
    if (r < 0)
        return static_cast<int>(r);
    return r > INT_MAX ? kErrorIoInvalid : static_cast<int>(r);
}

int sceIoGetstat(const char* path, SceIoStat* stat) {
    if (stat == nullptr)
        return kErrorIoInvalid;
    Target t;
    if (const int r = locateMedium(path, t))
        return r;
    host::HostString key;
    if (discStatus(t, key, *stat))
        return 0;
    struct stat st {};
    const uint64_t since = host::writebehind::doneSoFar();
    if (const int r = existingAt(t, st))
        return r;
    if (t.parts.empty())
        return kErrorIoInvalid;  // a volume root has no status
    // A file with queued writes: its status once they are done, without waiting for them (they
    // only write, so its size is then its size now or the end of the furthest, if larger).
    uint64_t end = 0;
    if (!readOnly(t.medium) && S_ISREG(st.st_mode) &&
        (host::writebehind::pending() != 0 || host::writebehind::doneSoFar() != since) &&
        host::writebehind::queuedEnd(since, st.st_dev, st.st_ino, end)) {
        if (::stat(t.hostPath.c_str(), &st) != 0)
            return lastError();
        st.st_size = std::max<off_t>(st.st_size, static_cast<off_t>(end));
    }
    fillStat(st, t.medium, *stat);
    keepDiscStatus(t, std::move(key), *stat);
    return 0;
}

int sceIoChstat(const char* path, SceIoStat* stat, int bits) {
    if (stat == nullptr)
        return kErrorIoInvalid;
    Target t;
    struct stat st {};
    if (const int r = locateExisting(path, t, st, true))  // a folder made read-only
        return r;
    if (const int r = writableMedium(t.medium))
        return r;
    if (bits & SCE_CST_SIZE)
        settle(t.medium, st);  // queued writes are cut too (a change of mode leaves them be)
    if (bits & SCE_CST_MODE) {
        // Only the read-only state is kept: the write bits of the mode.
        const mode_t keep = st.st_mode & 07555;
        const mode_t mode = (stat->st_mode & FIO_S_IWUGO) != 0 ? (keep | S_IWUSR) : keep;
        if (::chmod(t.hostPath.c_str(), mode & ~static_cast<mode_t>(S_IWGRP | S_IWOTH)) != 0)
            return lastError();
    }
    if (bits & SCE_CST_SIZE) {
        if (S_ISDIR(st.st_mode))
            return kErrorIoIsDirectory;
        if (stat->st_size < 0)
            return kErrorIoInvalid;
        if (::truncate(t.hostPath.c_str(), stat->st_size) != 0)
            return lastError();
    }
    // Attributes and times are reported, not stored.
    return 0;
}

int sceIoRemove(const char* path) {
    Target t;
    if (const int r = locateWritable(path, t))
        return r;
    struct stat st {};
    if (::lstat(t.hostPath.c_str(), &st) != 0)
        return lastError();
    if (S_ISDIR(st.st_mode))
        return kErrorIoAccessDenied;
    if ((st.st_mode & S_IWUSR) == 0)
        return kErrorIoAccessDenied;
    settle(t.medium, st);
    // An open file goes too: its handles keep the host file they opened, which no other path
    // reaches any more, and work on it until they are closed.
    const host::HostString folder = folderOfPath(t.hostPath);
    const host::iopath::FolderStamp before = host::iopath::folderStamp(folder);
    if (::unlink(t.hostPath.c_str()) != 0)
        return lastError();
    host::iopath::noteRemoved(folder, t.hostPath.substr(folder.size() + 1), before,
                              host::iopath::folderStamp(folder));
    return 0;
}

int sceIoMkdir(const char* path, SceMode /*mode*/) {
    Target t;
    if (const int r = locateWritable(path, t))
        return r;
    if (t.parts.empty())
        return kErrorIoInvalid;  // a volume root
    const host::HostString folder = folderOfPath(t.hostPath);
    const host::iopath::FolderStamp before = host::iopath::folderStamp(folder);
    if (::mkdir(t.hostPath.c_str(), 0755) != 0)
        return lastError();
    host::iopath::noteCreated(folder, t.hostPath.substr(folder.size() + 1), before);
    return 0;
}

int sceIoRmdir(const char* path) {
    Target t;
    if (const int r = locateWritable(path, t, true))
        return r;
    if (t.parts.empty())
        return kErrorIoAccessDenied;  // the device root
    struct stat st {};
    if (::lstat(t.hostPath.c_str(), &st) != 0)
        return lastError();
    if (!S_ISDIR(st.st_mode))
        return kErrorIoAccessDenied;
    if ((st.st_mode & S_IWUSR) == 0)
        return kErrorIoAccessDenied;
    host::iopath::forgetListings();
    if (::rmdir(t.hostPath.c_str()) != 0)
        return (errno == ENOTEMPTY || errno == EEXIST) ? kErrorIoAccessDenied : lastError();
    return 0;
}

int sceIoRename(const char* oldPath, const char* newPath) {
    Target from;
    if (const int r = locate(oldPath, from, nullptr, true))
        return r;
    if (newPath == nullptr)
        return kErrorIoBadPath;
    std::string target = newPath;
    if (target.find(':') == std::string::npos) {
        // A name relative to the folder of the old path.
        if (from.parts.empty() || target.empty() || target[0] == '/' || target[0] == '\\')
            return kErrorIoBadPath;
        std::string folder = from.device;
        for (size_t i = 0; i + 1 < from.parts.size(); ++i)
            folder += "/" + from.parts[i];
        target = folder + "/" + target;
    }
    Target to;
    if (const int r = locate(target.c_str(), to))
        return r;
    if (to.medium != from.medium)
        return kErrorIoCrossDevice;
    if (const int r = writableMedium(from.medium))
        return r;
    struct stat st {};
    if (::lstat(from.hostPath.c_str(), &st) != 0)
        return lastError();
    settle(from.medium, st);
    if (from.parts.empty() || to.parts.empty())
        return kErrorIoAccessDenied;
    const bool folder = S_ISDIR(st.st_mode);
    if (::lstat(to.hostPath.c_str(), &st) == 0)
        return kErrorIoExists;  // also the entry itself
    const host::HostString toFolder = folderOfPath(to.hostPath);
    if (::stat(toFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return kErrorIoExists;  // the console's answer for a missing target folder
    if (folder) {
        // The paths of all below it change: nothing kept of them stays.
        host::iopath::forgetListings();
        return ::rename(from.hostPath.c_str(), to.hostPath.c_str()) != 0 ? lastError() : 0;
    }
    const host::HostString fromFolder = folderOfPath(from.hostPath);
    const host::iopath::FolderStamp fromBefore = host::iopath::folderStamp(fromFolder);
    const host::iopath::FolderStamp toBefore =
        toFolder == fromFolder ? fromBefore : host::iopath::folderStamp(toFolder);
    if (::rename(from.hostPath.c_str(), to.hostPath.c_str()) != 0)
        return lastError();
    const host::iopath::FolderStamp fromAfter = host::iopath::folderStamp(fromFolder);
    host::iopath::noteRenamed(
        fromFolder, from.hostPath.substr(fromFolder.size() + 1), toFolder,
        to.hostPath.substr(toFolder.size() + 1), fromBefore, fromAfter, toBefore,
        toFolder == fromFolder ? fromAfter : host::iopath::folderStamp(toFolder));
    return 0;
}

SceUID sceIoDopen(const char* path) {
    Target t;
    if (const int r = locate(path, t))
        return r;
    host::HostVector<DirEntry> entries;
    if (const int r = listFolder(t, entries))
        return r;
    const int slot = allocHandle();
    if (slot < 0)
        return kErrorIoTooManyOpenFiles;
    Handle& h = state().handles[slot];
    h.isDir = true;
    h.opened = true;
    h.medium = t.medium;
    h.generation = medium(t.medium).generation;
    h.entries = std::move(entries);
    return kFirstFd + slot;
}

int sceIoDread(SceUID fd, SceIoDirent* entry) {
    Handle* h = handleOf(fd);
    if (h == nullptr || !h->isDir)
        return kErrorIoBadHandle;
    if (entry == nullptr)
        return kErrorIoInvalid;
    if (stale(*h))
        return kErrorIoNoMedium;
    if (h->nextEntry >= h->entries.size())
        return 0;
    const DirEntry& e = h->entries[h->nextEntry++];
    copyStat(e.stat, entry->d_stat);
    std::memset(entry->d_name, 0, sizeof(entry->d_name));
    std::memcpy(entry->d_name, e.name.data(), std::min(e.name.size(), sizeof(entry->d_name) - 1));
    return 1;
}

int sceIoDclose(SceUID fd) {
    Handle* h = handleOf(fd);
    if (h == nullptr || !h->isDir)
        return kErrorIoBadHandle;
    freeHandle(*h);
    return 0;
}

int sceIoChdir(const char* path) {
    host::iopath::ParsedPath parsed;
    if (const int r = parsePath(path, parsed))
        return r;
    const host::HostString folder = canonicalPath(parsed);
    Target t;
    struct stat st {};
    if (const int r = locateExisting(folder.c_str(), t, st))
        return r;
    if (!S_ISDIR(st.st_mode))
        return kErrorIoNotDirectory;
    state().currentFolder = folder;
    return 0;
}

namespace {

constexpr const char* kStickSizeKey = "ms_size_mb";
constexpr uint64_t kDefaultStickMb = 1024;
constexpr uint64_t kStickClusterBytes = 32768;

[[maybe_unused]] const bool g_stickKeyDeclared = [] {
    host::acceptSettingKey(kStickSizeKey);
    return true;
}();

// --set ms_size_mb=N (1..2,097,151), 1024 by default; a bad value is logged once.
uint64_t stickCapacityBytes() {
    const std::string text = host::setting(kStickSizeKey);
    uint64_t mb = kDefaultStickMb;
    if (!text.empty()) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
        if (errno == 0 && end != nullptr && *end == '\0' && text[0] != '-' && v >= 1 &&
            v <= 2097151) {
            mb = v;
        } else {
            static bool logged = false;
            if (!logged) {
                logged = true;
                host::log(host::LogLevel::Warning, "bad setting %s=%s, using %llu", kStickSizeKey,
                          text.c_str(), static_cast<unsigned long long>(kDefaultStickMb));
            }
        }
    }
    return mb << 20;
}

// Bytes a file of `size` bytes takes on the stick: whole clusters.
uint64_t stickFileBytes(uint64_t size) {
    return (size + kStickClusterBytes - 1) / kStickClusterBytes * kStickClusterBytes;
}

// The stick's folder as a walk found it while the writer may still make and write files there:
// each regular file's status, with how many of the writer's jobs were done before it was read,
// and which of the files still to be made it saw.
struct StickWalk {
    struct File {
        uint64_t dev = 0, ino = 0, size = 0;
        uint64_t since = 0;   // writebehind::doneSoFar() before its status was read
        uint32_t folder = 0;  // in `folders`
        uint32_t name = 0;    // offset in `names`
    };
    struct Making {
        std::string_view folder, name;  // of a PendingMake's host path
        bool seen = false;
    };
    host::HostVector<host::HostString> folders;  // host paths, the root first
    host::HostString names;                      // of the files, each ended by '\0'
    host::HostVector<File> files;
    host::HostVector<Making> making;  // by folder and name
    uint64_t folderBytes = 0;         // a cluster for each folder below the root
};

void walkStickFolder(StickWalk& walk, const host::HostString& path);

// Adds the entry `name` of the folder `folder` (open on `fd`) to `walk`, with all below it.
void addStickEntry(StickWalk& walk, uint32_t folder, int fd, const char* name) {
    const std::string_view n = name;
    if (n == "." || n == "..")
        return;
    StickWalk::File f;
    f.since = host::writebehind::doneSoFar();
    struct stat st {};
    if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        walk.folderBytes += kStickClusterBytes;
        host::HostString path = walk.folders[folder];
        path += '/';
        path += n;
        walkStickFolder(walk, path);
    } else if (S_ISREG(st.st_mode)) {
        f.dev = st.st_dev;
        f.ino = st.st_ino;
        f.size = static_cast<uint64_t>(st.st_size);
        f.folder = folder;
        f.name = static_cast<uint32_t>(walk.names.size());
        walk.names.append(n);
        walk.names += '\0';
        walk.files.push_back(f);
    }
}

void walkStickFolder(StickWalk& walk, const host::HostString& path) {
    DIR* d = ::opendir(path.c_str());
    if (d == nullptr)
        return;
    const auto folder = static_cast<uint32_t>(walk.folders.size());
    walk.folders.push_back(path);
    // The files still to be made here, by name.
    const auto first = std::lower_bound(
        walk.making.begin(), walk.making.end(), std::string_view(path),
        [](const StickWalk::Making& m, std::string_view f) { return m.folder < f; });
    auto last = first;
    while (last != walk.making.end() && last->folder == std::string_view(path))
        ++last;
    while (const dirent* e = ::readdir(d)) {
        if (first != last) {
            const std::string_view name = e->d_name;
            for (auto m = std::lower_bound(
                     first, last, name,
                     [](const StickWalk::Making&x, std::string_view n) { return x.name < n; });
                 m != last && m->name == name; ++m)
                m->seen = true;
        }
        addStickEntry(walk, folder, ::dirfd(d), e->d_name);
    }
    ::closedir(d);
}

// Bytes the stick's folder takes in whole clusters once every queued write is done: each file
// its clusters, each folder one. The folder is walked while the writer works; what it made or
// wrote meanwhile is read again after.
uint64_t stickUsedBytes(const host::HostString& root) {
    StickWalk walk;
    const uint64_t done = host::writebehind::doneSoFar();
    const host::HostString foldedRoot = foldedPath(root);
    for (const PendingMake& p : state().makes) {
        if (p.job > done && atOrBelow(p.folded, foldedRoot)) {
            const std::string_view path = p.path;
            const size_t slash = path.rfind('/');
            walk.making.push_back({path.substr(0, slash), path.substr(slash + 1)});
        }
    }
    std::sort(walk.making.begin(), walk.making.end(),
              [](const StickWalk::Making& a, const StickWalk::Making& b) {
                  return a.folder != b.folder ? a.folder < b.folder : a.name < b.name;
              });
    walkStickFolder(walk, root);
    settleAll(Medium::Stick);
    // Files made after the walk passed their names; a name the host had already is seen.
    const auto walked = walk.files.size();
    for (const StickWalk::Making& m : walk.making) {
        if (m.seen)
            continue;
        host::HostString path(m.folder);
        path += '/';
        path += m.name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            std::any_of(walk.files.begin(), walk.files.end(), [&st](const StickWalk::File& f) {
                return f.dev == st.st_dev && f.ino == st.st_ino;
            }))
            continue;
        StickWalk::File f;
        f.dev = st.st_dev;
        f.ino = st.st_ino;
        f.size = static_cast<uint64_t>(st.st_size);
        f.since = host::writebehind::doneSoFar();
        walk.files.push_back(f);
    }
    const uint64_t now = host::writebehind::doneSoFar();
    uint64_t used = walk.folderBytes;
    for (size_t i = 0; i < walk.files.size(); ++i) {
        const StickWalk::File& f = walk.files[i];
        uint64_t size = f.size;
        uint64_t end = 0;
        if (i < walked && f.since != now &&
            host::writebehind::queuedEnd(f.since, f.dev, f.ino, end)) {
            host::HostString path = walk.folders[f.folder];
            path += '/';
            path += walk.names.c_str() + f.name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            size = static_cast<uint64_t>(st.st_size);
        }
        used += stickFileBytes(size);
    }
    return used;
}

}  // namespace

int sceIoDevctl(const char* device, unsigned cmd, void* indata, int inlen, void* outdata,
                int outlen) {
    if (device == nullptr)
        return kErrorIoNoDevice;
    Medium m;
    if (!mediumOf(device, m))
        return kErrorIoNoDevice;
    if (m != Medium::Stick)
        return kErrorIoUnsupported;
    IoState& s = state();
    switch (cmd) {
        case kDevctlRegisterStickCallback:
        case kDevctlUnregisterStickCallback: {
            if (indata == nullptr || inlen < 4)
                return kErrorIoBadArgument;
            SceUID cb;
            std::memcpy(&cb, indata, sizeof(cb));
            auto it = std::find(s.stickCallbacks.begin(), s.stickCallbacks.end(), cb);
            if (cmd == kDevctlUnregisterStickCallback) {
                if (it == s.stickCallbacks.end())
                    return kErrorIoBadArgument;
                s.stickCallbacks.erase(it);
                return 0;
            }
            host::FreeKernelCalls free;
            const int count = sceKernelGetCallbackCount(cb);
            if (count < 0)
                return count;
            if (it == s.stickCallbacks.end())
                s.stickCallbacks.push_back(cb);
            // A new registration hears of the stick that is already in.
            if (s.stickInserted)
                sceKernelNotifyCallback(cb, kStickCallbackInserted);
            return 0;
        }
        case kDevctlStickFreeSpace: {
            uint32_t recordAddr = 0;
            if (indata == nullptr || inlen < 4)
                return kErrorIoBadArgument;
            std::memcpy(&recordAddr, indata, sizeof(recordAddr));
            if (!guest::isValid(recordAddr, sizeof(SceIoDevctlFreeSpace)))
                return kErrorIoBadArgument;
            const MediumState& ms = medium(Medium::Stick);
            if (!s.stickInserted || ms.root.empty())
                return kErrorIoNoDevice;
            struct statvfs vfs {};
            if (::statvfs(ms.root.c_str(), &vfs) != 0)
                return lastError();
            // The stick's own capacity less what its folder holds, so that runs repeat
            // whatever else the host disk holds; a host disk with less room caps it.
            const uint64_t capacity = stickCapacityBytes();
            const uint64_t used = stickUsedBytes(ms.root);
            const uint64_t unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
            const uint64_t hostFree = static_cast<uint64_t>(vfs.f_bavail) * unit;
            const SceIoDevctlFreeSpace record = host::stickFreeSpace(
                capacity, std::min(capacity > used ? capacity - used : 0, hostFree));
            std::memcpy(guest::toHost(recordAddr), &record, sizeof(record));
            return 0;
        }
        case kDevctlStickInserted:
        case kDevctlStickWriteProtected: {
            if (outdata == nullptr || outlen < 4)
                return kErrorIoBadArgument;
            int value = 0;
            if (cmd == kDevctlStickInserted)
                value = s.stickInserted ? 1 : 2;
            else
                value = s.stickWriteProtected ? 1 : 0;
            std::memcpy(outdata, &value, sizeof(value));
            return 0;
        }
        default:
            return kErrorIoUnsupported;
    }
}

int sceIoIoctl(SceUID fd, unsigned cmd, void* /*indata*/, int /*inlen*/, void* /*outdata*/,
               int /*outlen*/) {
    return onIdleHandle(fd, [cmd](Handle& h) {
        if (h.isDir)
            return kErrorIoBadHandle;
        auto& logged = state().loggedIoctls;
        if (std::find(logged.begin(), logged.end(), cmd) == logged.end()) {
            logged.push_back(cmd);
            host::log(host::LogLevel::Warning, "sceIoIoctl: command 0x%08X is not served", cmd);
        }
        return kErrorIoUnsupported;
    });
}

// ---- Asynchronous calls ----

SceUID sceIoOpenAsync(const char* path, int flags, SceMode /*mode*/) {
    host::iopath::ParsedPath parsed;
    if (const int r = parsePath(path, parsed))
        return r;
    Medium m;
    if (!mediumOf(parsed.device, m))
        return kErrorIoNoDevice;
    const int slot = allocHandle();
    if (slot < 0)
        return kErrorIoTooManyOpenFiles;
    Handle& h = state().handles[slot];
    h.medium = m;
    h.generation = medium(m).generation;
    h.priority = currentPriority();
    Request r;
    r.kind = Request::Open;
    r.path = canonicalPath(parsed);
    r.flags = flags;
    submit(h, std::move(r));
    return kFirstFd + slot;
}

namespace {

int submitTransfer(SceUID fd, Request::Kind kind, void* data, SceSize size, SceOff offset,
                   int whence) {
    Handle* h = handleOf(fd);
    if (h == nullptr || h->isDir)
        return kErrorIoBadHandle;
    if (holdsRequest(*h))
        return kErrorIoAsyncBusy;
    // A wrong access mode is known at once: nothing is queued.
    if (h->opened && ((kind == Request::Read && (h->flags & PSP_O_RDONLY) == 0) ||
                      (kind == Request::Write && (h->flags & PSP_O_WRONLY) == 0)))
        return kErrorIoBadHandle;
    Request r;
    r.kind = kind;
    r.data = data;
    r.size = size;
    r.offset = offset;
    r.whence = whence;
    return submit(*h, std::move(r));
}

}  // namespace

int sceIoCloseAsync(SceUID fd) {
    return submitTransfer(fd, Request::Close, nullptr, 0, 0, 0);
}

int sceIoReadAsync(SceUID fd, void* data, SceSize size) {
    return submitTransfer(fd, Request::Read, data, size, 0, 0);
}

int sceIoWriteAsync(SceUID fd, const void* data, SceSize size) {
    return submitTransfer(fd, Request::Write, const_cast<void*>(data), size, 0, 0);
}

int sceIoLseekAsync(SceUID fd, SceOff offset, int whence) {
    return submitTransfer(fd, Request::Seek, nullptr, 0, offset, whence);
}

int sceIoLseek32Async(SceUID fd, int offset, int whence) {
    return submitTransfer(fd, Request::Seek, nullptr, 0, offset, whence);
}

int sceIoPollAsync(SceUID fd, SceInt64* res) {
    Handle* h = handleOf(fd);
    if (h == nullptr)
        return kErrorIoBadHandle;
    if (res == nullptr)
        return kErrorIoIllegalAddress;
    if (busy(*h))
        return 1;
    if (h->state == AsyncState::None)
        return kErrorIoNoAsyncOp;
    return collect(*h, res);
}

int sceIoWaitAsync(SceUID fd, SceInt64* res) {
    return waitFor(fd, res, false);
}

int sceIoWaitAsyncCB(SceUID fd, SceInt64* res) {
    return waitFor(fd, res, true);
}

int sceIoGetAsyncStat(SceUID fd, int poll, SceInt64* res) {
    return poll != 0 ? sceIoPollAsync(fd, res) : sceIoWaitAsync(fd, res);
}

int sceIoSetAsyncCallback(SceUID fd, SceUID cb, void* argp) {
    Handle* h = handleOf(fd);
    if (h == nullptr || h->isDir)
        return kErrorIoBadHandle;
    const int count = sceKernelGetCallbackCount(cb);
    if (count < 0)
        return kErrorIoIllegalArgument;  // not a callback; the old one stays
    if (argp != nullptr && !guest::contains(argp))
        return kErrorIoIllegalAddress;
    h->callback = cb;
    h->callbackArg = guest::toGuest(argp);
    return 0;
}

int sceIoChangeAsyncPriority(SceUID fd, int priority) {
    Handle* h = handleOf(fd);
    if (h == nullptr)
        return kErrorIoBadHandle;
    if (priority == -1)
        priority = currentPriority();
    if (priority < 8 || priority > 119)
        return kErrorIllegalPriority;
    h->priority = priority;
    return 0;
}

// ---- Host controls ----

namespace host {

void resetIo() {
    IoState& s = state();
    for (MediumState& m : s.media) {
        if (m.running >= 0)
            cancelTimer(m.timer);
    }
    for (Handle& h : s.handles)
        freeHandle(h);
    host::writebehind::drain();
    ++s.epoch;
    for (MediumState& m : s.media) {
        m.running = -1;
        m.queue.clear();
        ++m.generation;
    }
    s.stickCallbacks.clear();
    s.makes.clear();
    s.makeRoots.clear();
    s.room = {};
    s.stickWriteProtected = false;
    s.currentFolder.clear();
    host::iopath::forgetListings();
    mapFromOptions(s);
}

bool mapDevice(const std::string& device, const std::string& hostDir) {
    Medium m;
    if (!mediumOf(device, m))
        return false;
    const std::string root = canonicalFolder(hostDir);
    if (!hostDir.empty() && root.empty())
        return false;
    invalidateDeviceHandles(device);
    MediumState& ms = medium(m);
    ms.root = root;
    if (m == Medium::Stick) {
        state().stickInserted = !root.empty();
        ms.ready = state().stickInserted;
    } else if (m == Medium::Host || m == Medium::Flash) {
        ms.ready = !root.empty();
    }
    return true;
}

std::string deviceRoot(const std::string& device) {
    Medium m;
    return mediumOf(device, m) ? medium(m).root.str() : std::string();
}

void setDeviceReady(const std::string& device, bool ready) {
    Medium m;
    if (!mediumOf(device, m))
        return;
    MediumState& ms = medium(m);
    if (ms.ready && !ready)
        invalidateDeviceHandles(device);
    ms.ready = ready && !ms.root.empty();
}

bool deviceReady(const std::string& device) {
    Medium m;
    return mediumOf(device, m) && medium(m).ready && !medium(m).root.empty();
}

void invalidateDeviceHandles(const std::string& device) {
    Medium m;
    if (mediumOf(device, m))
        ++medium(m).generation;
}

void removeMemoryStick() {
    IoState& s = state();
    if (!s.stickInserted)
        return;
    s.stickInserted = false;
    setDeviceReady("ms0:", false);
    notifyStick(kStickCallbackRemoved);
}

bool insertMemoryStick() {
    IoState& s = state();
    if (s.stickInserted)
        return true;
    if (medium(Medium::Stick).root.empty())
        return false;
    s.stickInserted = true;
    medium(Medium::Stick).ready = true;
    notifyStick(kStickCallbackInserted);
    return true;
}

bool memoryStickInserted() {
    return state().stickInserted;
}

void setMemoryStickWriteProtected(bool on) {
    state().stickWriteProtected = on;
}

bool readHostFile(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    out = text.str();
    return true;
}

bool readHostFile(const std::string& path, HostVector<uint8_t>& out, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    out.clear();
    uint8_t chunk[16384];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

SceIoDevctlFreeSpace stickFreeSpace(uint64_t totalBytes, uint64_t freeBytes) {
    constexpr uint32_t kSectorSize = 512;
    constexpr uint32_t kSectorsPerCluster = 64;
    constexpr uint64_t kClusterBytes = uint64_t{kSectorSize} * kSectorsPerCluster;
    constexpr uint64_t kMaxClusters = UINT32_MAX / kSectorsPerCluster;
    const uint64_t maxClusters = std::min(totalBytes / kClusterBytes, kMaxClusters);
    const uint64_t freeClusters = std::min(freeBytes / kClusterBytes, maxClusters);
    SceIoDevctlFreeSpace r{};
    r.maxClusters = static_cast<uint32_t>(maxClusters);
    r.freeClusters = static_cast<uint32_t>(freeClusters);
    r.maxSectors = static_cast<uint32_t>(maxClusters * kSectorsPerCluster);
    r.sectorSize = kSectorSize;
    r.sectorsPerCluster = kSectorsPerCluster;
    return r;
}

void finishIoWrites() {
    host::writebehind::drain();
}

size_t discStatusesKept() {
    DiscStatus& d = discStatuses();
    const std::lock_guard<std::mutex> held(d.lock);
    return d.byPath.size();
}

uint64_t ioRequestDurationUs(const std::string& device, uint64_t bytes) {
    Medium m;
    if (!mediumOf(device, m))
        return 0;
    const Timing& t = kTiming[static_cast<int>(m)];
    return t.latencyUs + bytes * 1000000 / t.bytesPerSecond;
}

}  // namespace host
