#pragma once
// Path handling of the file devices: splitting "device:path", normalising the path, and
// mapping it under the device's host folder so that it can never lead out of it.
// Part of platform/io; it uses platform/base and the C++ standard library.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/HostAllocator.h"

namespace host::iopath {

constexpr size_t kMaxPathLength = 1024;
constexpr size_t kMaxNameLength = 255;

// Folder and file names, in host memory (kept past the game's heaps, and never from them).
using Names = HostVector<HostString>;

struct ParsedPath {
    HostString device;  // with its colon, as "ms0:"
    Names parts;        // folder and file names below the device root
};

// Splits a console path into device and names. Separators are "/" and "\"; empty and "."
// names are dropped. A path without a device, or with a ".." name, is refused with the
// bad-path code; a name longer than 255 characters with the name-too-long code. Returns 0.
int parse(const char* path, ParsedPath& out);

// Names of a path without a device, taken from `folder` (from its device root when the path
// starts with a separator). Here ".." steps to the parent folder; a step above the device root
// is refused with the bad-path code, as is a device name. Returns 0.
int parseFrom(const ParsedPath& folder, const char* path, ParsedPath& out);

// A host folder's identity and last change (`valid` false when it is no folder). What was read
// of a folder stays true while its stamp stays the same.
struct FolderStamp {
    bool valid = false;
    uint64_t device = 0, inode = 0;
    int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const FolderStamp&) const = default;
};

// Maps names under `root` (a canonical host folder) to a host path. Existing names are matched
// without regard to case when there is no exact match (the console's media ignore case); the
// first match in byte order wins. The folders searched so are listed once and kept while their
// stamp stays the same; the file layer tells of the names it makes, removes and renames. A link is
// followed only when its target lies inside the root; any other link is refused with the bad-path
// code. Returns 0. With `found`, tells what is at the host path when its lookups showed it.
struct Found {
    bool known = false;   // false: the caller has to look
    bool exists = false;  // something is there (not through a link), with status `st`
    struct stat st {};
    // When the last name is missing by any case: the stamp of its folder that the search went
    // by (what a name made there next is told against, see noteCreated).
    FolderStamp folder;
};
int resolve(std::string_view root, const Names& parts, HostString& hostPath,
            Found* found = nullptr);

// Opens the host path of `parts` under `root` with host `flags` (O_NOFOLLOW and O_CLOEXEC
// added) when every name is there exactly as given and none is a link: resolve() would then map
// it to that path. Returns the descriptor, with `hostPath` and the status `st` of what it opened;
// -1 otherwise, when the caller takes resolve()'s way. Never creates anything unless `flags` do.
int openPlain(std::string_view root, const Names& parts, int flags, HostString& hostPath,
              struct stat& st);

// Makes the file of `parts` under `root` with host `flags` (O_CREAT, O_EXCL, O_NOFOLLOW and
// O_CLOEXEC added, mode 0644) when every name of its folder is there exactly as given, none a
// link, and no name in that folder matches its last name in any case: resolve() would then map
// it to that path, where nothing is yet. The kept listing of the folder takes the name. Returns
// the descriptor, with `hostPath`; -1 otherwise, with nothing made, when the caller takes
// resolve()'s way.
int createPlain(std::string_view root, const Names& parts, int flags, HostString& hostPath);

// A descriptor of a folder, shared by the lookups and the makes to be done in it.
struct KeptDescriptor;

// A file to be made later, on another thread (see deferCreate).
struct DeferredCreate {
    KeptDescriptor* folder = nullptr;  // its folder's, held until makeDeferred() lets it go
    HostString folderPath;             // kept past the call that defers it: host memory
    HostString name;
};

// As createPlain, with the file not made yet: when createPlain would make it, its folder can be
// written by this process and its name is one any host file system takes, the kept listing of
// the folder takes the name now and `out` tells makeDeferred() what to make. False, with nothing
// changed, otherwise. Until it is made, the folder's changes are taken as those makes.
bool deferCreate(std::string_view root, const Names& parts, HostString& hostPath,
                 DeferredCreate& out);

// Makes the file of `d` (from deferCreate) with host `flags`, through `make` (openat's
// arguments: the folder, the name, the flags with O_CREAT, O_EXCL, O_NOFOLLOW and O_CLOEXEC;
// mode 0644), telling the kept listing and folder. Returns the descriptor, -1 with errno set.
using MakeFunction = int (*)(int folder, const char* name, int flags);
int makeDeferred(DeferredCreate& d, int flags, MakeFunction make);

// `root` with the names of `parts` below it, as given.
HostString hostPathOf(std::string_view root, const Names& parts);

// A host folder's stamp now.
FolderStamp folderStamp(std::string_view folder);

// Tells the searches without case that `name` was just made in `folder`, which had the stamp
// `before` right before (read for the make, or by the search that found the name missing) and
// has `after` now (read again when not given): their kept listing of the folder takes the name,
// instead of being read again on the next search.
void noteCreated(std::string_view folder, std::string_view name, const FolderStamp& before,
                 const FolderStamp* after = nullptr);

// Tells the searches without case and the folders kept open that the name `from` of
// `fromFolder`, no folder, was just renamed to `to` in `toFolder`: the folders had the stamps
// `...Before` right before (the same folder has the same ones) and have `...After` now. What is
// kept of a folder changed otherwise too is read again.
void noteRenamed(std::string_view fromFolder, std::string_view from, std::string_view toFolder,
                 std::string_view to, const FolderStamp& fromBefore, const FolderStamp& fromAfter,
                 const FolderStamp& toBefore, const FolderStamp& toAfter);

// As noteRenamed, for the name `name` of `folder`, no folder, just removed.
void noteRemoved(std::string_view folder, std::string_view name, const FolderStamp& before,
                 const FolderStamp& after);

// Drops every kept listing and every folder kept open (after a folder was removed or renamed).
void forgetListings();

// True when `path` is `root` or lies below it (both canonical).
bool isWithin(std::string_view path, std::string_view root);

// The console's code for a host errno value.
int errnoToCode(int err);

}  // namespace host::iopath
