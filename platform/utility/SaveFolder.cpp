/*
 * Stores each save as a folder under one root on the stick and changes it in steps that an
 * interruption leaves recoverable. commit writes temporaries, swaps in the parameter file, then
 * moves the data files to their names. open must run before a record is used, because it finishes
 * or discards what an interrupted commit left behind. Data files are then read against the size
 * and SHA-256 held in that record. I/O error codes become Fault values through faultOf, and two
 * file-level counters let tests fail a chosen step of a commit.
 */
#include "platform/utility/SaveFolder.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Digest.h"
#include "platform/base/Log.h"
#include "platform/io/Io.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"

namespace host::savedata {

namespace {

constexpr const char* kRoot = "ms0:/PSP/SAVEDATA";
constexpr const char* kNewSuffix = ".NEW";
constexpr uint32_t kMagic = 0x46505348;  // "HSPF"
// decodeParam refuses any other number rather than converting it, so changing this value or the
// layouts below makes existing saves open as Broken.
constexpr uint16_t kVersion = 1;

// Copied byte for byte to the start of the file. The hash covers the body alone; the header's own
// fields are checked one by one in decodeParam.
struct ParamHeader {
    uint32_t magic;
    uint16_t version;
    uint16_t reserved;
    uint32_t bodySize;
    uint32_t fileCount;
    uint8_t bodySha256[32];
};
static_assert(sizeof(ParamHeader) == 48);

struct ParamBody {
    char title[128];
    char savedataTitle[128];
    char detail[1024];
    uint8_t parentalLevel;
    uint8_t pad[3];
};
static_assert(sizeof(ParamBody) == 1284);

// The named fields add up to 92 bytes and the 8-byte alignment of size asks for 96, so reserved
// fills what would otherwise be unnamed padding. That keeps every stored byte under the control of
// encodeParam, which zeroes the struct first.
struct ParamFileEntry {
    char name[16];
    uint64_t size;
    uint8_t sha256[32];
    uint32_t flags;  // bit 0: written with a key
    uint8_t keyHash[32];
    uint32_t reserved;
};
static_assert(sizeof(ParamFileEntry) == 96);

// Which operation of a commit fails. Zero or less means no fault, and it returns to zero once it
// has fired, so a single arming spoils a single operation.
int gCommitFaultStep = 0;
// The free space the stick reports, in KB, set by tests; negative: the device's own figure.
int64_t gReportedFreeKB = -1;
int gCommitStep = 0;

// One file operation of a commit; the test hook fails the chosen one.
bool injectedFault() {
    if (gCommitFaultStep <= 0)
        return false;
    // Counts only while a fault is armed. With the folders in place, an existing save and one data
    // file, step 1 is the data temporary, 2 the parameter temporary, 3 the removal of the old
    // parameter file and 4 its rename.
    if (++gCommitStep == gCommitFaultStep) {
        gCommitFaultStep = 0;
        return true;
    }
    return false;
}

// Zeroes the field, then cuts the text to n - 1 bytes, so a terminator remains even for a title
// that is too long. n must be at least 1.
void copyField(char* field, size_t n, const std::string& s) {
    std::memset(field, 0, n);
    std::memcpy(field, s.data(), std::min(s.size(), n - 1));
}

// Bounded by n, so a field that was stored without a terminator cannot run into the next one.
std::string readField(const char* field, size_t n) {
    return std::string(field, strnlen(field, n));
}

// Creates or truncates the file, so a temporary left by an earlier attempt is simply overwritten.
// Zero bytes of data still produce an empty file.
int writeWhole(const std::string& path, const uint8_t* data, size_t size) {
    if (injectedFault())
        return kErrorIoNoMedium;
    const SceUID fd = sceIoOpen(path.c_str(), PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777);
    if (fd < 0)
        return fd;
    size_t done = 0;
    int r = 0;
    while (done < size) {
        // At most 1 MiB is passed per call: 2.5 MiB goes out as 1, 1 and 0.5 MiB, fewer bytes per
        // call if the write comes back short.
        const SceSize chunk = static_cast<SceSize>(std::min<size_t>(size - done, 1u << 20));
        const int n = sceIoWrite(fd, data + done, chunk);
        if (n < 0) {
            r = n;
            break;
        }
        // A write that accepts nothing would keep this loop running for good, so it is reported as
        // a full stick.
        if (n == 0) {
            r = kErrorIoNoSpace;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The file is closed on failure too. A close error counts only when the writes succeeded, so
    // the first cause is the one reported.
    const int c = sceIoClose(fd);
    return r != 0 ? r : c;
}

// Reads a regular file of at most limit bytes. Too long and cut short both give kErrorIoInvalid,
// which readFile relies on to report a broken save. After a failed read, out may hold partial
// data.
int readWhole(const std::string& path, Bytes& out, uint64_t limit) {
    SceIoStat st{};
    if (const int r = sceIoGetstat(path.c_str(), &st))
        return r;
    if ((st.st_mode & FIO_S_IFMT) != FIO_S_IFREG)
        return kErrorIoNotFound;
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > limit)
        return kErrorIoInvalid;
    const SceUID fd = sceIoOpen(path.c_str(), PSP_O_RDONLY, 0);
    if (fd < 0)
        return fd;
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    int r = 0;
    while (done < out.size()) {
        const SceSize chunk = static_cast<SceSize>(std::min<size_t>(out.size() - done, 1u << 20));
        const int n = sceIoRead(fd, out.data() + done, chunk);
        if (n <= 0) {
            r = n < 0 ? n : kErrorIoInvalid;  // shorter than its status said
            break;
        }
        done += static_cast<size_t>(n);
    }
    sceIoClose(fd);
    return r;
}

bool isFile(const std::string& path) {
    SceIoStat st{};
    return sceIoGetstat(path.c_str(), &st) == 0 && (st.st_mode & FIO_S_IFMT) == FIO_S_IFREG;
}

int ensureDir(const std::string& path) {
    SceIoStat st{};
    // An existing folder returns before the fault hook, so it uses up no test step; only a real
    // mkdir counts.
    if (sceIoGetstat(path.c_str(), &st) == 0)
        return (st.st_mode & FIO_S_IFMT) == FIO_S_IFDIR ? 0 : kErrorIoNotDirectory;
    if (injectedFault())
        return kErrorIoNoMedium;
    return sceIoMkdir(path.c_str(), 0777);
}

// Replaces `to` by `from` (the platform's rename keeps an existing target).
int replaceFile(const std::string& from, const std::string& to) {
    // Not atomic: between the remove and the rename only the file named by `from` exists. open
    // recovers from exactly that state, so the source must be complete before this is called.
    if (isFile(to)) {
        if (injectedFault())
            return kErrorIoNoMedium;
        if (const int r = sceIoRemove(to.c_str()))
            return r;
    }
    if (injectedFault())
        return kErrorIoNoMedium;
    return sceIoRename(from.c_str(), to.c_str());
}

// A failed device call counts as no stick, the same as a state other than 1.
bool stickPresent() {
    int state = 0;
    return sceIoDevctl("fatms0:", kDevctlStickInserted, nullptr, 0, &state, sizeof state) == 0 &&
           state == 1;
}

bool sameHash(const uint8_t a[32], const uint8_t b[32]) {
    return std::memcmp(a, b, 32) == 0;
}

}  // namespace

// The pointer refers into files and goes stale when that vector grows or is replaced.
const FileEntry* ParamRecord::find(const std::string& name) const {
    for (const FileEntry& f : files) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

// The host:: qualifier matters: an unqualified call here would find this same function and
// recurse.
void sha256(const uint8_t* data, size_t size, uint8_t out[32]) {
    host::sha256(data, size, out);
}

// Hashes tag, folder name, a zero byte and the key, so one key gives different hashes in different
// folders. Folder "ABC" makes a message of 9 + 3 + 1 + 16 = 29 bytes. Changing any part of this
// makes stored key hashes stop matching.
void keyHash(const std::string& folder, const uint8_t key[16], uint8_t out[32]) {
    Bytes m;
    const char tag[] = "save-key:";
    m.insert(m.end(), tag, tag + sizeof tag - 1);
    m.insert(m.end(), folder.begin(), folder.end());
    m.push_back(0);
    m.insert(m.end(), key, key + 16);
    sha256(m.data(), m.size(), out);
}

bool validFolderName(const std::string& name) {
    if (name.empty() || name.size() > 32 || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Bytes above 0x7F fail whether char is signed or not: they are either negative or greater
        // than 0x7E. Excluding slashes and the colon keeps a name from reaching outside the save
        // root.
        if (c < 0x20 || c > 0x7E || std::strchr("/\\:*?\"<>|", c) != nullptr)
            return false;
    }
    return true;
}

// Keeps data files apart from the parameter file, images and sound that share the folder. The
// limit of 12 characters also fits the 16-byte name field of an entry with its terminator.
bool validFileName(const std::string& name) {
    if (!validFolderName(name) || name.size() > 12 || name == kParamFile || name == "ICON0.PNG" ||
        name == "ICON1.PMF" || name == "PIC1.PNG" || name == "SND0.AT3")
        return false;
    // A data file called "A.NEW" would collide with the temporary of a file called "A".
    return name.size() < 4 || name.substr(name.size() - 4) != kNewSuffix;
}

Bytes encodeParam(const ParamRecord& record) {
    // Held to the same limit that decodeParam enforces, so the count written is one it accepts.
    // Entries beyond the limit are left out.
    const size_t count = std::min(record.files.size(), kMaxFiles);
    Bytes body(sizeof(ParamBody) + count * sizeof(ParamFileEntry), 0);
    ParamBody b{};
    copyField(b.title, sizeof b.title, record.title);
    copyField(b.savedataTitle, sizeof b.savedataTitle, record.savedataTitle);
    copyField(b.detail, sizeof b.detail, record.detail);
    b.parentalLevel = record.parentalLevel;
    std::memcpy(body.data(), &b, sizeof b);
    for (size_t i = 0; i < count; ++i) {
        const FileEntry& f = record.files[i];
        ParamFileEntry e{};
        copyField(e.name, sizeof e.name, f.name);
        e.size = f.size;
        std::memcpy(e.sha256, f.sha256, 32);
        e.flags = f.secure ? 1 : 0;
        std::memcpy(e.keyHash, f.keyHash, 32);
        // Entries start at 48 + 1284 = 1332 bytes into the file, which is not a multiple of 8, so
        // they are copied with memcpy here and in decodeParam instead of being accessed through a
        // struct pointer.
        std::memcpy(body.data() + sizeof b + i * sizeof e, &e, sizeof e);
    }
    ParamHeader h{};
    h.magic = kMagic;
    h.version = kVersion;
    h.bodySize = static_cast<uint32_t>(body.size());
    h.fileCount = static_cast<uint32_t>(count);
    sha256(body.data(), body.size(), h.bodySha256);
    Bytes out(sizeof h + body.size());
    std::memcpy(out.data(), &h, sizeof h);
    std::memcpy(out.data() + sizeof h, body.data(), body.size());
    return out;
}

// Builds the result in a local record and moves it to out at the end, so a failure leaves out
// unchanged and sets error.
bool decodeParam(const uint8_t* data, size_t size, ParamRecord& out, std::string& error) {
    ParamHeader h{};
    if (size < sizeof h) {
        error = "parameter file shorter than its header";
        return false;
    }
    std::memcpy(&h, data, sizeof h);
    if (h.magic != kMagic || h.version != kVersion) {
        error = "not a parameter file of this version";
        return false;
    }
    // The count is bounded before it is used to compute the length, and the length must match
    // exactly: two files need a body of 1284 + 2 * 96 = 1476 bytes and a file of 1524. Trailing
    // bytes are refused, and the copies below stay inside data.
    if (h.fileCount > kMaxFiles ||
        h.bodySize != sizeof(ParamBody) + h.fileCount * sizeof(ParamFileEntry) ||
        h.bodySize != size - sizeof h) {
        error = "parameter file length does not match its header";
        return false;
    }
    uint8_t digest[32];
    sha256(data + sizeof h, h.bodySize, digest);
    if (!sameHash(digest, h.bodySha256)) {
        error = "parameter file checksum does not match";
        return false;
    }
    ParamBody b{};
    std::memcpy(&b, data + sizeof h, sizeof b);
    ParamRecord r;
    r.title = readField(b.title, sizeof b.title);
    r.savedataTitle = readField(b.savedataTitle, sizeof b.savedataTitle);
    r.detail = readField(b.detail, sizeof b.detail);
    r.parentalLevel = b.parentalLevel;
    for (uint32_t i = 0; i < h.fileCount; ++i) {
        ParamFileEntry e{};
        std::memcpy(&e, data + sizeof h + sizeof b + i * sizeof e, sizeof e);
        FileEntry f;
        f.name = readField(e.name, sizeof e.name);
        // A matching checksum does not make the names usable as paths, so each is checked again.
        // Duplicates are refused because find would only ever return the first, and unknown flag
        // bits because their meaning could not be honoured.
        if (!validFileName(f.name) || r.find(f.name) != nullptr || (e.flags & ~1u) != 0) {
            error = "bad file entry in the parameter file";
            return false;
        }
        f.size = e.size;
        std::memcpy(f.sha256, e.sha256, 32);
        f.secure = (e.flags & 1) != 0;
        std::memcpy(f.keyHash, e.keyHash, 32);
        r.files.push_back(std::move(f));
    }
    out = std::move(r);
    return true;
}

// Codes not listed become Access. Callers for whom a missing file means something else, such as a
// broken or absent save, test kErrorIoNotFound before coming here.
Fault faultOf(int r) {
    switch (r) {
        case 0:
            return Fault::None;
        case kErrorIoNoDevice:
            return Fault::NoStick;
        case kErrorIoNoMedium:
            return Fault::Removed;
        case kErrorIoNoSpace:
            return Fault::NoSpace;
        case kErrorIoAccessDenied:
            return Fault::Protected;
        case kErrorIoNotFound:
            return Fault::NoFile;
        default:
            return Fault::Access;
    }
}

SaveFolder::SaveFolder(std::string name) : name_(std::move(name)) {}

std::string SaveFolder::path() const {
    return std::string(kRoot) + "/" + name_;
}

std::string SaveFolder::filePath(const std::string& file) const {
    return path() + "/" + file;
}

bool SaveFolder::exists() const {
    SceIoStat st{};
    return sceIoGetstat(path().c_str(), &st) == 0 && (st.st_mode & FIO_S_IFMT) == FIO_S_IFDIR;
}

// Despite its name this may rename and delete files, so it needs a writable view of the folder to
// complete a recovery. record is filled only once the parameter file has decoded.
Fault SaveFolder::open(ParamRecord& record) {
    if (!stickPresent())
        return Fault::NoStick;
    if (!exists())
        return Fault::NoData;
    const std::string param = filePath(kParamFile);
    const std::string pending = param + kNewSuffix;
    std::string error;
    Bytes bytes;
    // A committed change whose parameter file had not reached its name yet.
    if (!isFile(param) && isFile(pending)) {
        ParamRecord r;
        // Only a pending file that decodes in full is adopted. If it was cut off, the parameter
        // name stays empty and the read below ends in Broken.
        if (readWhole(pending, bytes, 1u << 20) == 0 &&
            decodeParam(bytes.data(), bytes.size(), r, error))
            sceIoRename(pending.c_str(), param.c_str());
    } else if (isFile(pending)) {
        sceIoRemove(pending.c_str());  // a change that never committed
    }
    if (const int r = readWhole(param, bytes, 1u << 20))
        return r == kErrorIoNotFound ? Fault::Broken : faultOf(r);
    if (!decodeParam(bytes.data(), bytes.size(), record, error)) {
        log(LogLevel::Warning, "save %s: %s", name_.c_str(), error.c_str());
        return Fault::Broken;
    }
    // Data files of the committed change still under their temporary names.
    for (const FileEntry& f : record.files) {
        const std::string tmp = filePath(f.name + kNewSuffix);
        if (!isFile(tmp))
            continue;
        Bytes data;
        uint8_t digest[32];
        // The committed record decides whether a temporary is kept. If a commit stopped before its
        // parameter file was swapped, the record still lists, say, 100 bytes; a 120-byte temporary
        // exceeds that limit and is deleted, leaving the old file in use. A matching one is moved
        // into place.
        if (readWhole(tmp, data, f.size) == 0 && data.size() == f.size &&
            (sha256(data.data(), data.size(), digest), sameHash(digest, f.sha256))) {
            if (isFile(filePath(f.name)))
                sceIoRemove(filePath(f.name).c_str());
            sceIoRename(tmp.c_str(), filePath(f.name).c_str());
        } else {
            sceIoRemove(tmp.c_str());
        }
    }
    return Fault::None;
}

// Checks content against the entry but not the key; entry.secure and entry.keyHash are left to the
// caller. A file shorter than listed passes readWhole and is caught by the size comparison.
Fault SaveFolder::readFile(const FileEntry& entry, Bytes& bytes) const {
    const int r = readWhole(filePath(entry.name), bytes, entry.size);
    if (r == kErrorIoNotFound)
        return Fault::Broken;  // listed but gone
    if (r == kErrorIoInvalid)
        return Fault::Broken;  // longer than listed
    if (r != 0)
        return faultOf(r);
    uint8_t digest[32];
    sha256(bytes.data(), bytes.size(), digest);
    if (bytes.size() != entry.size || !sameHash(digest, entry.sha256))
        return Fault::Broken;
    return Fault::None;
}

// No checksum is compared, because validFileName keeps the system names out of the record's
// entries. The limit is 16 MiB, and every failure looks the same to the caller.
bool SaveFolder::readSystemFile(const std::string& file, Bytes& bytes) const {
    return readWhole(filePath(file), bytes, 16u << 20) == 0;
}

// record must describe the whole save as it will be afterwards, including data files that are not
// rewritten, since it replaces the parameter file entirely.
Fault SaveFolder::commit(const ParamRecord& record, const std::vector<FileWrite>& writes,
                         const std::vector<std::string>& remove) {
    // Restarts the count so an armed step is measured from the start of this commit.
    gCommitStep = 0;
    if (!stickPresent())
        return Fault::NoStick;
    for (const char* dir : {"ms0:/PSP", kRoot}) {
        if (const int r = ensureDir(dir))
            return faultOf(r);
    }
    if (const int r = ensureDir(path()))
        return faultOf(r);
    // 1. Every new file under its temporary name.
    for (const FileWrite& w : writes) {
        if (const int r = writeWhole(filePath(w.name + kNewSuffix), w.bytes.data(), w.bytes.size()))
            return faultOf(r);
    }
    // 2. The new parameter file, then the commit: it takes the parameter file's name.
    const Bytes param = encodeParam(record);
    const std::string paramPath = filePath(kParamFile);
    if (const int r = writeWhole(paramPath + kNewSuffix, param.data(), param.size()))
        return faultOf(r);
    // Once the old parameter file is removed, open takes the pending one as committed even if the
    // rename never happened. Before that, it deletes the pending file and the old save stands. The
    // data temporaries must therefore be complete by now.
    if (const int r = replaceFile(paramPath + kNewSuffix, paramPath))
        return faultOf(r);
    // 3. The files take their names; a failure here is finished by the next open.
    for (const FileWrite& w : writes) {
        if (const int r = replaceFile(filePath(w.name + kNewSuffix), filePath(w.name)))
            return faultOf(r);
    }
    // Old files go last, so a change that is undone before the commit still has them.
    for (const std::string& name : remove) {
        if (isFile(filePath(name))) {
            if (injectedFault())
                return Fault::Removed;
            sceIoRemove(filePath(name).c_str());
        }
    }
    return Fault::None;
}

Fault SaveFolder::removeAll() {
    if (!stickPresent())
        return Fault::NoStick;
    const SceUID d = sceIoDopen(path().c_str());
    if (d < 0)
        return d == kErrorIoNotFound ? Fault::NoData : faultOf(d);
    // Names are gathered and the directory closed before anything is deleted, so the listing is
    // not disturbed by its own removals.
    std::vector<std::string> names;
    SceIoDirent e{};
    while (sceIoDread(d, &e) > 0) {
        const std::string n = readField(e.d_name, sizeof e.d_name);
        if (n != "." && n != "..")
            names.push_back(n);
    }
    sceIoDclose(d);
    // The parameter file first: a folder without it no longer reads as a save.
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& n) { return n == kParamFile; });
    for (const std::string& n : names) {
        if (const int r = sceIoRemove(filePath(n).c_str()))
            return faultOf(r);
    }
    // Needs an empty folder, so it comes after every listed entry has been removed.
    if (const int r = sceIoRmdir(path().c_str()))
        return faultOf(r);
    return Fault::None;
}

// Space taken on the stick, with each file rounded up to whole clusters. With 32768-byte clusters,
// files of 1 and 40000 bytes give 32768 + 32768 + 65536 = 131072, the first term being the folder.
// clusterSize must not be zero, as the rounding divides by it.
uint64_t SaveFolder::usedBytes(uint32_t clusterSize) const {
    const SceUID d = sceIoDopen(path().c_str());
    if (d < 0)
        return 0;
    uint64_t used = clusterSize;  // the folder itself
    SceIoDirent e{};
    while (sceIoDread(d, &e) > 0) {
        if ((e.d_stat.st_mode & FIO_S_IFMT) != FIO_S_IFREG)
            continue;
        const uint64_t size = static_cast<uint64_t>(std::max<SceOff>(0, e.d_stat.st_size));
        used += (size + clusterSize - 1) / clusterSize * clusterSize;
    }
    sceIoDclose(d);
    return used;
}

// An empty prefix matches every folder. Results come in directory order, unsorted, and an
// unreadable root gives an empty list, the same as having no saves.
std::vector<std::string> listFolders(const std::string& prefix) {
    std::vector<std::string> out;
    const SceUID d = sceIoDopen(kRoot);
    if (d < 0)
        return out;
    SceIoDirent e{};
    while (sceIoDread(d, &e) > 0) {
        const std::string n = readField(e.d_name, sizeof e.d_name);
        if (n == "." || n == ".." || (e.d_stat.st_mode & FIO_S_IFMT) != FIO_S_IFDIR)
            continue;
        if (n.compare(0, prefix.size(), prefix) == 0 && isFile(SaveFolder(n).filePath(kParamFile)))
            out.push_back(n);
    }
    sceIoDclose(d);
    return out;
}

bool stickFreeSpace(uint32_t& clusterSize, uint32_t& freeClusters) {
    if (gReportedFreeKB >= 0) {
        if (!host::memoryStickInserted())
            return false;
        clusterSize = 32768;
        // One cluster here is 32 KB, so the figure is rounded down: 100 KB becomes 3 clusters. The
        // cap keeps a huge test value from wrapping in 32 bits.
        freeClusters = static_cast<uint32_t>(std::min<int64_t>(gReportedFreeKB / 32, 0xFFFFFFFF));
        return true;
    }
    // The device control fills a record in guest memory given by its address.
    const SceUID block = host::allocSystemBlock("SceSavedataSize", PSP_SMEM_High, 256);
    if (block < 0)
        return false;
    void* record = sceKernelGetBlockHeadAddr(block);
    uint32_t addr = guest::toGuest(record);
    const int r = sceIoDevctl("fatms0:", kDevctlStickFreeSpace, &addr, sizeof addr, nullptr, 0);
    SceIoDevctlFreeSpace fs{};
    // Copied out before the block is freed, and freed before the result is checked, so the failure
    // return does not leak it.
    std::memcpy(&fs, record, sizeof fs);
    sceKernelFreePartitionMemory(block);
    // A zero in either factor would give a cluster size of 0, which usedBytes cannot divide by.
    if (r != 0 || fs.sectorSize == 0 || fs.sectorsPerCluster == 0)
        return false;
    clusterSize = fs.sectorSize * fs.sectorsPerCluster;
    freeClusters = fs.freeClusters;
    return true;
}

void setReportedFreeKB(int64_t kb) {
    gReportedFreeKB = kb;
}

void setCommitFault(int step) {
    gCommitFaultStep = step;
    gCommitStep = 0;
}

}  // namespace host::savedata
