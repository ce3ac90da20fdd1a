/*
 * Creates one save folder on the memory stick, fills it with file chunks and removes it again if
 * something fails. Calls run in order: SaveFolderInit stores the game code (phase 1),
 * SaveFolderOpen builds the path, creates the directories and starts watching the stick (phase 2),
 * SaveFolderWriteAt stores chunks, and SaveFolderClose or SaveFolderAbort returns to phase 1. The
 * steps share gWriter, so the folder in use is the path built last and calls cannot overlap.
 * Refused changes pass through MapProtect, which separates a write-protected stick from other
 * access errors.
 */
#include "standard/sys/SaveFolderWriter.h"

#include <cstring>

#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"

namespace {

constexpr uint32_t kPathMax = 1024;
constexpr const char* kSaveRoot = "ms0:/PSP/SAVEDATA";
constexpr int32_t kIoNotFound = static_cast<int32_t>(0x80010002);
constexpr int32_t kIoAccessDenied = static_cast<int32_t>(0x8001000D);
constexpr int32_t kIoNotDirectory = static_cast<int32_t>(0x80010014);

struct WriterState {
    // 0 without a game code, 1 with a code and no open folder, 2 while a folder is open for
    // writing.
    int32_t phase = 0;
    // Nine characters and the terminator. An empty string means no code, and closing or aborting
    // then falls back to phase 0.
    char code[10] = {};
    char path[kPathMax] = {};
    volatile int32_t removal = 0;  // 0 none, 1 removed, 2 inserted
    SceUID callback = -1;
    SceIoDirent entry{};
    char pending[kPathMax] = {};  // a folder an abort could not remove: the stick was out
    // Working path of SaveFolderRemoveTree, kept apart from `path` and `pending` because those are
    // what it is asked to remove.
    char scratch[kPathMax] = {};
};
WriterState gWriter;

bool IsCodeChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsForbidden(char c) {
    // strchr also finds the terminator of the set, so '\0' has to be excluded explicitly or it
    // would count as forbidden.
    return std::strchr("*/:?\\\"<>|", c) != nullptr && c != '\0';
}

// A removal stays noted until the folder is closed: a stick put back does not bring back the
// writes that were cut off.
int StickCallback(int /*count*/, int arg, void* /*common*/) {
    // Removal is tested first, so an argument with both bits set (3) counts as removed. Removal
    // followed by insertion leaves 1, and SaveFolderOpen sets it back to 0.
    if ((arg & 2) != 0) {
        gWriter.removal = 1;
    } else if ((arg & 1) != 0 && gWriter.removal != 1) {
        gWriter.removal = 2;
    }
    return 0;
}

// Write protection, asked of the stick after a refused change.
int32_t MapProtect(int32_t r) {
    // Descriptors, byte counts and other errors pass through unchanged, so this can wrap the
    // result of a call directly. The stick is queried only after an access-denied code.
    if (r != kIoAccessDenied) {
        return r;
    }
    int protectedFlag = 0;
    if (sceIoDevctl("ms0:", kDevctlStickWriteProtected, nullptr, 0, &protectedFlag,
                    sizeof protectedFlag) == 0 &&
        protectedFlag == 1) {
        return kSaveFolderWriteProtected;
    }
    return r;
}

bool OnStick(const char* path) {
    return path != nullptr && path[0] != '\0' && std::strncmp(path, "ms0:", 4) == 0;
}

// Unregisters before deleting, so the driver does not hold a deleted callback. The id then becomes
// -1, which makes a second call do nothing.
void DropCallback() {
    if (gWriter.callback >= 0) {
        SceUID cb = gWriter.callback;
        sceIoDevctl("fatms0:", kDevctlUnregisterStickCallback, &cb, sizeof cb, nullptr, 0);
        sceKernelDeleteCallback(cb);
        gWriter.callback = -1;
    }
}

int32_t ClearAttributes(const char* path) {
    // SCE_CST_ATTR limits the change to the attribute field, so the zero passed as mode is not
    // applied.
    return MsChstat(path, 0, 0, SCE_CST_ATTR);
}

int32_t RemoveWithRetry(const char* path) {
    int32_t r = SaveFolderRemoveTree(path);
    // Only the not-a-directory code gets a second attempt, made after clearing the attributes.
    // Whatever that attempt returns is the final result.
    if (r == kIoNotDirectory) {
        ClearAttributes(path);
        r = SaveFolderRemoveTree(path);
    }
    return r;
}

// A file name: 1..12 characters, at most 8 before its one dot, "A"-"Z" and "0"-"9" only,
// and not a system file of the folder.
int32_t CheckFileName(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return kSaveFolderBadFileName;
    }
    // The scan stops at 64, enough to tell that a name exceeds 12 without reading an unterminated
    // string to its end.
    const uint32_t length = SaveStrLen(name, 64);
    if (length > 12) {
        return kSaveFolderFileNameTooLong;
    }
    const char* dot = std::strchr(name, '.');
    const uint32_t stem = dot != nullptr ? static_cast<uint32_t>(dot - name) : length;
    if (stem > 8) {
        return kSaveFolderBadArgument;
    }
    // The first three tests compare prefixes, so any name starting with ICON, PIC or SND is
    // refused, not just the exact system names. They run before the character check, so such names
    // report the reserved code.
    if (SaveStrCompare(name, "ICON", 4) == 0 || SaveStrCompare(name, "PIC", 3) == 0 ||
        SaveStrCompare(name, "SND", 3) == 0 ||
        (length >= 4 && SaveStrCompare(name + length - 4, ".SFO", 4) == 0)) {
        return kSaveFolderReservedName;
    }
    int dots = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (name[i] == '.') {
            ++dots;
            // A dot needs a valid character right after it, which rejects "SAVE." and "A..B".
            // "SYSTEM.DAT" passes with length 10, stem 6 and one dot.
            if (i + 1 >= length || !IsCodeChar(name[i + 1])) {
                return kSaveFolderBadFileName;
            }
        } else if (!IsCodeChar(name[i])) {
            return kSaveFolderBadFileName;
        }
    }
    return (dots > 1 || stem == 0) ? kSaveFolderBadFileName : 0;
}

// Failure exit of open and write: cleans up through SaveFolderAbort but returns the original code.
// The phase is 1 again afterwards, so a caller must reopen before writing more.
int32_t Fail(int32_t r) {
    SaveFolderAbort();
    return r;
}

}  // namespace

uint32_t SaveStrLen(const char* s, uint32_t limit) {
    uint32_t n = 0;
    // Null counts as length 0. A result equal to `limit` means no terminator was found in that
    // range.
    while (s != nullptr && n < limit && s[n] != '\0') {
        ++n;
    }
    return n;
}

bool SaveStrCopy(char* to, const char* from, uint32_t capacity) {
    if (to == nullptr || capacity == 0) {
        return false;
    }
    const uint32_t n = SaveStrLen(from, capacity);
    // Equality already counts as cut, because the terminator needs a byte: with capacity 4, "ABCD"
    // has n = 4, is stored as "ABC" and returns false.
    const bool whole = n < capacity;
    const uint32_t copy = whole ? n : capacity - 1;
    std::memcpy(to, from, copy);
    to[copy] = '\0';
    return whole;
}

bool SaveStrAppend(char* to, const char* from, uint32_t capacity) {
    const uint32_t used = SaveStrLen(to, capacity);
    // No terminator within the capacity means there is no known end to append to, so the
    // destination stays untouched.
    if (used >= capacity) {
        return false;
    }
    return SaveStrCopy(to + used, from, capacity - used);
}

int SaveStrCompare(const char* a, const char* b, uint32_t n) {
    // Reports only equal or different. The 1 carries no ordering, so this cannot be used for
    // sorting.
    return std::strncmp(a, b, n) == 0 ? 0 : 1;
}

int32_t MsOpen(const char* path, int flags, int mode) {
    if (!OnStick(path)) {
        return kSaveFolderNotOnStick;
    }
    return MapProtect(sceIoOpen(path, flags, static_cast<SceMode>(mode)));
}

int32_t MsRemove(const char* path) {
    if (!OnStick(path)) {
        return kSaveFolderNotOnStick;
    }
    return MapProtect(sceIoRemove(path));
}

int32_t MsRmdir(const char* path) {
    if (!OnStick(path)) {
        return kSaveFolderNotOnStick;
    }
    return MapProtect(sceIoRmdir(path));
}

int32_t MsMkdir(const char* path, int mode) {
    if (!OnStick(path)) {
        return kSaveFolderNotOnStick;
    }
    return MapProtect(sceIoMkdir(path, static_cast<SceMode>(mode)));
}

int32_t MsChstat(const char* path, uint32_t attr, uint32_t mode, int bits) {
    if (!OnStick(path)) {
        return kSaveFolderNotOnStick;
    }
    SceIoStat st{};
    st.st_attr = attr;
    st.st_mode = mode;
    // `bits` selects which of the two filled fields are applied.
    return MapProtect(sceIoChstat(path, &st, bits));
}

int32_t SaveFolderInit(const char* gameCode) {
    if (gWriter.phase != 0) {
        return kSaveFolderBadPhase;
    }
    // The limit of 16 is enough to recognise a code that is too long, since any length other than
    // 9 is refused.
    if (gameCode == nullptr || SaveStrLen(gameCode, 16) != 9) {
        return kSaveFolderBadArgument;
    }
    for (int i = 0; i < 9; ++i) {
        // Forbidden characters are tested first to give them their own code: "ABCD:0001" reports a
        // bad folder name, while "abcd00001" reports a bad code.
        if (IsForbidden(gameCode[i])) {
            return kSaveFolderBadFolderName;
        }
        if (!IsCodeChar(gameCode[i])) {
            return kSaveFolderBadCode;
        }
    }
    SaveStrCopy(gWriter.code, gameCode, sizeof gWriter.code);
    gWriter.phase = 1;
    return 0;
}

int32_t SaveFolderTerm() {
    // An open folder (phase 2) must be closed or aborted first.
    if (gWriter.phase != 1) {
        return kSaveFolderBadPhase;
    }
    gWriter.phase = 0;
    gWriter.code[0] = '\0';
    return 0;
}

int32_t SaveFolderBuildPath(const char* suffix) {
    // Phase 2 is refused too, so the path cannot change under an open folder. SaveFolderExists and
    // SaveFolderDelete inherit this restriction.
    if (gWriter.phase != 1) {
        return kSaveFolderBadPhase;
    }
    if (gWriter.code[0] == '\0') {
        return kSaveFolderNoCode;
    }
    const uint32_t n = SaveStrLen(suffix, 64);
    if (n == 0) {
        return kSaveFolderBadArgument;
    }
    // Nine code characters plus 19 of suffix give the 28 allowed for a folder name, which fits
    // `name` with its terminator.
    if (n > 19) {
        return kSaveFolderBadFolderName;
    }
    char name[32] = {};
    SaveStrCopy(name, gWriter.code, sizeof name);
    SaveStrAppend(name, suffix, sizeof name);
    if (SaveStrLen(name, 64) > 28) {
        return kSaveFolderNameTooLong;
    }
    for (uint32_t i = 0; name[i] != '\0'; ++i) {
        // Slashes are among the forbidden characters, so a suffix cannot add a path level.
        // Lower-case letters are accepted in the suffix, since the stricter test covers only the
        // first nine characters.
        if (IsForbidden(name[i])) {
            return kSaveFolderBadFolderName;
        }
        if (i < 9 && !IsCodeChar(name[i])) {
            return kSaveFolderBadCode;
        }
    }
    SaveStrCopy(gWriter.path, kSaveRoot, kPathMax);
    SaveStrAppend(gWriter.path, "/", kPathMax);
    SaveStrAppend(gWriter.path, name, kPathMax);
    return 0;
}

int32_t SaveFolderExists(const char* suffix) {
    const int32_t r = SaveFolderBuildPath(suffix);
    if (r < 0) {
        return r;
    }
    SceIoStat st{};
    const int32_t s = sceIoGetstat(gWriter.path, &st);
    // Zero means that some entry has this name, whether file or directory. A missing one returns
    // the negative code from the file system.
    return s < 0 ? s : 0;
}

int32_t SaveFolderDelete(const char* suffix) {
    const int32_t r = SaveFolderBuildPath(suffix);
    if (r < 0) {
        return r;
    }
    return RemoveWithRetry(gWriter.path);
}

int32_t SaveFolderOpen(const char* suffix) {
    if (gWriter.phase != 1) {
        return kSaveFolderBadPhase;
    }
    // Holds off suspend while directories are being created. The lock is released before the
    // failure exit, because the removal takes its own.
    scePowerLock(0);
    int32_t r = 0;
    // Cleared before registration, so an event from an earlier folder cannot fail this one.
    gWriter.removal = 0;
    gWriter.callback = sceKernelCreateCallback("PREAC_MSCHK", &StickCallback, nullptr);
    if (gWriter.callback < 0) {
        r = gWriter.callback;
        gWriter.callback = -1;
    }
    // From here each step runs only if the previous ones returned 0, so `r` keeps the first error.
    if (r == 0) {
        SceUID cb = gWriter.callback;
        r = sceIoDevctl("fatms0:", kDevctlRegisterStickCallback, &cb, sizeof cb, nullptr, 0);
    }
    if (r == 0) {
        r = SaveFolderBuildPath(suffix);
    }
    // Parents come first because a mkdir call creates a single level, and a fresh stick may lack
    // both.
    if (r == 0) {
        r = SaveFolderEnsureDir("ms0:/PSP");
    }
    if (r == 0) {
        r = SaveFolderEnsureDir(kSaveRoot);
    }
    if (r == 0) {
        r = SaveFolderEnsureDir(gWriter.path);
    }
    scePowerUnlock(0);
    if (r < 0) {
        return Fail(r);
    }
    // Lets pending stick notifications run now, on this thread. An insertion report is then
    // discarded, but a removal stays noted and makes the first write fail.
    sceKernelCheckCallback();
    gWriter.phase = 2;
    if (gWriter.removal == 2) {
        gWriter.removal = 0;
    }
    return 0;
}

int32_t SaveFolderWriteAt(const char* fileName, int64_t offset, const void* buffer, uint32_t size) {
    if (gWriter.phase != 2) {
        return kSaveFolderBadPhase;
    }
    // Callbacks are delivered only when the thread allows it, so without this call a removal would
    // not show in the test below.
    sceKernelCheckCallback();
    if (gWriter.removal == 1) {
        return Fail(kSaveFolderStickRemoved);
    }
    int32_t r = 0;
    if (gWriter.path[0] == '\0') {
        r = kSaveFolderNoCode;
    } else if (fileName == nullptr || fileName[0] == '\0') {
        r = kSaveFolderBadFileName;
    } else if (buffer == nullptr) {
        r = kSaveFolderNoBuffer;
    } else if (size == 0) {
        r = kSaveFolderNoSize;
    } else if ((reinterpret_cast<uintptr_t>(buffer) & 63) != 0) {
        // Only the address and the offset must be multiples of 64; the size may be any non-zero
        // value.
        r = kSaveFolderBufferAlign;
    } else if ((offset & 63) != 0) {
        // Alignment is tested before the sign: -1 reports bad alignment, while -64 passes this
        // test and reports a negative offset.
        r = kSaveFolderOffsetAlign;
    } else if (offset < 0) {
        r = kSaveFolderNegativeOffset;
    } else {
        r = CheckFileName(fileName);
    }
    if (r < 0) {
        return Fail(r);
    }
    scePowerLock(0);
    char file[kPathMax];
    SaveStrCopy(file, gWriter.path, kPathMax);
    SaveStrAppend(file, "/", kPathMax);
    SaveStrAppend(file, fileName, kPathMax);
    SceIoStat st{};
    r = sceIoGetstat(gWriter.path, &st);
    if (r >= 0) {
        // An existing file may be read-only, which would refuse the open. A missing one is no
        // error, as the open creates it.
        if (sceIoGetstat(file, &st) >= 0) {
            ClearAttributes(file);
        }
        // No truncate flag: each call reopens the file, and chunks written by earlier calls must
        // survive.
        const int32_t fd = MsOpen(file, PSP_O_RDWR | PSP_O_CREAT, 0777);
        r = fd;
        if (fd >= 0) {
            r = 0;
            if (offset != 0) {
                const SceOff at = sceIoLseek(fd, offset, PSP_SEEK_SET);
                if (at != offset) {
                    r = at < 0 ? static_cast<int32_t>(at) : kSaveFolderShortWrite;
                }
            }
            if (r == 0) {
                const int written = sceIoWrite(fd, buffer, size);
                // Fewer bytes than requested counts as a failure, so a successful call returns
                // exactly `size`.
                r = written < 0
                        ? MapProtect(written)
                        : (static_cast<uint32_t>(written) < size ? kSaveFolderShortWrite : written);
            }
            sceIoClose(fd);
        }
    }
    scePowerUnlock(0);
    if (r < 0) {
        return Fail(r);
    }
    return r;
}

// Acts on the path built last without looking at the phase. It returns 0 even if the removal
// fails; a missing stick is remembered in `pending` for SaveFolderRemovePending.
int32_t SaveFolderAbort() {
    // The root is 17 characters and its slash makes 18, so a longer path names something below it.
    // This keeps the save root itself from being removed.
    if (gWriter.code[0] != '\0' && SaveStrLen(gWriter.path, kPathMax) > 18 &&
        SaveStrCompare(gWriter.path, kSaveRoot, 17) == 0) {
        if (RemoveWithRetry(gWriter.path) == kSaveFolderNoStick) {
            SaveStrCopy(gWriter.pending, gWriter.path, kPathMax);
        }
    }
    DropCallback();
    gWriter.phase = gWriter.code[0] != '\0' ? 1 : 0;
    return 0;
}

int32_t SaveFolderClose() {
    // Leaves the written folder in place, which is the difference from SaveFolderAbort.
    DropCallback();
    gWriter.phase = gWriter.code[0] != '\0' ? 1 : 0;
    return 0;
}

int32_t SaveFolderEnsureDir(const char* path) {
    SceIoStat st{};
    const int32_t s = sceIoGetstat(path, &st);
    if (s == kIoNotFound) {
        return MsMkdir(path, 0777);
    }
    if (s < 0) {
        return s;
    }
    // A plain file occupying the name is deleted and replaced by a directory.
    if ((st.st_mode & FIO_S_IFMT) != FIO_S_IFDIR) {
        const int32_t r = MsRemove(path);
        return r < 0 ? r : MsMkdir(path, 0777);
    }
    if ((st.st_attr & kIoAttrReadOnly) != 0) {
        // Any failure to clear the read-only attribute is reported as write protection, whatever
        // the underlying code.
        return ClearAttributes(path) < 0 ? kSaveFolderWriteProtected : 0;
    }
    return 0;
}

// Depth-first removal without recursion, holding one directory open at a time. For A containing
// file X and folder B, it deletes X, descends into B, empties and removes B, returns to A, reads
// it again from the start and removes it. Removed entries no longer show up, so rereading makes
// progress.
int32_t SaveFolderRemoveTree(const char* path) {
    int inserted = 0;
    // Checked before anything is touched. SaveFolderAbort relies on this exact code to know that
    // the folder must be removed later.
    if (sceIoDevctl("fatms0:", kDevctlStickInserted, nullptr, 0, &inserted, sizeof inserted) != 0 ||
        inserted != 1) {
        return kSaveFolderNoStick;
    }
    if (!OnStick(path)) {
        return kSaveFolderNotOnStick;
    }
    scePowerLock(0);
    char* current = gWriter.scratch;
    SaveStrCopy(current, path, kPathMax);
    int depth = 0;
    int32_t result = 0;
    for (;;) {
        const SceUID dir = sceIoDopen(current);
        if (dir < 0) {
            result = dir;
            break;
        }
        bool descended = false;
        while (sceIoDread(dir, &gWriter.entry) > 0) {
            const char* name = gWriter.entry.d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
                continue;
            }
            char child[kPathMax];
            SaveStrCopy(child, current, kPathMax);
            // A cut path could name a different entry, so the removal stops instead of deleting
            // it.
            if (!SaveStrAppend(child, "/", kPathMax) || !SaveStrAppend(child, name, kPathMax)) {
                result = kSaveFolderBadArgument;
                break;
            }
            // A read-only entry would refuse deletion, so its attributes are cleared first.
            ClearAttributes(child);
            if ((gWriter.entry.d_stat.st_mode & FIO_S_IFDIR) != 0) {
                SaveStrCopy(current, child, kPathMax);
                ++depth;
                descended = true;
                break;
            }
            const int32_t r = MsRemove(child);
            if (r < 0) {
                // An entry that cannot go would be found again and again: stop here.
                result = r;
                break;
            }
        }
        // Closed before descending or removing, since the directory must not be in use when it is
        // deleted.
        sceIoDclose(dir);
        if (result < 0) {
            break;
        }
        if (descended) {
            continue;
        }
        const int32_t r = MsRmdir(current);
        if (r < 0) {
            result = r;
            break;
        }
        // Depth 0 is the folder the caller named; stopping here keeps the climb from reaching its
        // parent.
        if (depth == 0) {
            break;
        }
        // Cutting the last component gives the parent, which the next pass opens again.
        char* slash = std::strrchr(current, '/');
        if (slash == nullptr) {
            result = -2;
            break;
        }
        *slash = '\0';
        --depth;
    }
    scePowerUnlock(0);
    return MapProtect(result);
}

int32_t SaveFolderRemovePending() {
    if (gWriter.pending[0] == '\0') {
        return 0;
    }
    const int32_t r = RemoveWithRetry(gWriter.pending);
    // A folder that is already gone counts as done. Other errors keep the path, so a later call
    // can try again.
    if (r == 0 || r == kIoNotFound) {
        gWriter.pending[0] = '\0';
        return 0;
    }
    return r;
}

const char* SaveFolderPath() {
    // Points into the shared state, so the text changes when another path is built. Closing or
    // terminating does not clear it.
    return gWriter.path;
}

int32_t SaveFolderPhase() {
    return gWriter.phase;
}

// Resets memory only: a folder on the stick stays there, and a pending removal is forgotten.
void SaveFolderReset() {
    DropCallback();
    gWriter.phase = 0;
    gWriter.code[0] = '\0';
    gWriter.path[0] = '\0';
    gWriter.pending[0] = '\0';
    gWriter.removal = 0;
}
