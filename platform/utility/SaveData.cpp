/*
 * Serves save data requests described by a guest parameter block, using SaveFolder for the files
 * and ParamRecord for what a save contains. Starting checks the block and its mode, keeps a
 * pointer to it in one static SaveData and, for the modes with a choice, builds the list of saves.
 * The work itself is done in the updates: a request without a choice runs whole in one of them,
 * while a list follows the pad until an entry is run or left. Faults from the folder layer are
 * turned by codeOf into the result code of the mode's family, and finish() stores the result and
 * ends the dialog.
 */
#include "platform/utility/SaveData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/utility/DialogOverlay.h"
#include "platform/utility/SaveFolder.h"
#include "platform/utility/UtilityFrame.h"

using host::savedata::Fault;
using host::savedata::FileEntry;
using host::savedata::FileWrite;
using host::savedata::ParamRecord;
using host::savedata::SaveFolder;
using host::utility::Kind;

namespace {

// The family picks the set of result codes for a fault and, in the list modes, the action run on
// the chosen save.
enum class Family { Load, Save, Delete, Sizes, Rw };

Family familyOf(int mode) {
    switch (mode) {
        case PSP_UTILITY_SAVEDATA_AUTOLOAD:
        case PSP_UTILITY_SAVEDATA_LOAD:
        case PSP_UTILITY_SAVEDATA_LISTLOAD:
        // LIST only fills an array and takes no pad input, but it reports with the Load codes, as
        // doList does.
        case PSP_UTILITY_SAVEDATA_LIST:
            return Family::Load;
        case PSP_UTILITY_SAVEDATA_AUTOSAVE:
        case PSP_UTILITY_SAVEDATA_SAVE:
        case PSP_UTILITY_SAVEDATA_LISTSAVE:
            return Family::Save;
        case PSP_UTILITY_SAVEDATA_LISTDELETE:
        case PSP_UTILITY_SAVEDATA_LISTALLDELETE:
        case PSP_UTILITY_SAVEDATA_AUTODELETE:
        case PSP_UTILITY_SAVEDATA_DELETE:
            return Family::Delete;
        case PSP_UTILITY_SAVEDATA_SIZES:
            return Family::Sizes;
        // Everything else works on single files or their sizes and shares the Rw codes. That
        // includes DELETEDATA, although it removes a whole folder.
        default:
            return Family::Rw;
    }
}

int codeOf(Family family, Fault fault) {
    // None becomes 0, so callers can pass the outcome of a folder operation straight through.
    if (fault == Fault::None)
        return 0;
    switch (family) {
        case Family::Load:
            switch (fault) {
                case Fault::NoStick:
                    return kSavedataLoadNoMs;
                case Fault::Removed:
                    return kSavedataLoadEjectMs;
                case Fault::Broken:
                    return kSavedataLoadDataBroken;
                case Fault::NoData:
                case Fault::NoFile:
                    return kSavedataLoadNoData;
                case Fault::BadParams:
                    return kSavedataLoadBadParams;
                // A fault without a code of its own in a family becomes that family's access
                // error: NoSpace during a load ends here.
                default:
                    return kSavedataLoadAccessError;
            }
        case Family::Save:
            switch (fault) {
                case Fault::NoStick:
                    return kSavedataSaveNoMs;
                case Fault::Removed:
                    return kSavedataSaveEjectMs;
                case Fault::NoSpace:
                    return kSavedataSaveMsNoSpace;
                case Fault::Protected:
                    return kSavedataSaveMsProtected;
                case Fault::BadParams:
                    return kSavedataSaveBadParams;
                default:
                    return kSavedataSaveAccessError;
            }
        case Family::Delete:
            switch (fault) {
                case Fault::NoStick:
                    return kSavedataDeleteNoMs;
                case Fault::Removed:
                    return kSavedataDeleteEjectMs;
                case Fault::Protected:
                    return kSavedataDeleteMsProtected;
                case Fault::NoData:
                case Fault::NoFile:
                    return kSavedataDeleteNoData;
                case Fault::BadParams:
                    return kSavedataDeleteBadParams;
                default:
                    return kSavedataDeleteAccessError;
            }
        // This family has no code for bad parameters, so BadParams becomes its access error.
        case Family::Sizes:
            switch (fault) {
                case Fault::NoStick:
                    return kSavedataSizesNoMs;
                case Fault::Removed:
                    return kSavedataSizesEjectMs;
                case Fault::NoData:
                case Fault::NoFile:
                    return kSavedataSizesNoData;
                default:
                    return kSavedataSizesAccessError;
            }
        case Family::Rw:
            switch (fault) {
                case Fault::NoStick:
                    return kSavedataRwNoMs;
                case Fault::Removed:
                    return kSavedataRwEjectMs;
                case Fault::NoSpace:
                    return kSavedataRwMsFull;
                case Fault::Protected:
                    return kSavedataRwMsProtected;
                case Fault::Broken:
                    return kSavedataRwDataBroken;
                // Only this family tells a missing save from a missing file inside a save; the
                // others give both the same code.
                case Fault::NoData:
                    return kSavedataRwNoData;
                case Fault::NoFile:
                    return kSavedataRwFileNotFound;
                case Fault::BadParams:
                    return kSavedataRwBadParams;
                default:
                    return kSavedataRwAccessError;
            }
    }
    return kSavedataRwAccessError;
}

// State of the one running dialog. p is borrowed from the caller and is used again on each update,
// so the block must stay in place until the dialog ends. choices and present run in parallel:
// index i of both describes the same entry.
struct SaveData {
    SceUtilitySavedataParam* p = nullptr;
    bool list = false;                           // answered with the pad
    host::HostVector<host::HostString> choices;  // save names (after the game name)
    host::HostVector<bool> present;              // the choice has a save
    int cursor = 0;
    bool deletedAny = false;
};

SaveData& state() {
    static SaveData s;
    return s;
}

std::string gameNameOf(const SceUtilitySavedataParam& p) {
    return host::utility::fieldString(p.gameName, sizeof p.gameName);
}

std::string saveNameOf(const SceUtilitySavedataParam& p) {
    return host::utility::fieldString(p.saveName, sizeof p.saveName);
}

// The folder of a game name and a save name ("<>" and "" add nothing); "" when unsafe.
std::string folderOf(const std::string& game, const std::string& save) {
    // The name limits are checked before the parts are joined, and the joined name is checked
    // again below. The 19 characters match what runChoice copies back into the block. Callers take
    // an empty result as a bad parameter.
    if (game.empty() || game.size() > 12 || save.size() > 19)
        return "";
    // Game "GAME01" with save "SLOT2" gives "GAME01SLOT2".
    const std::string name = save == "<>" ? game : game + save;
    return host::savedata::validFolderName(name) ? name : "";
}

// The folder of a choice of a list mode: the delete list without a game name lists every save.
std::string choiceFolder(const SceUtilitySavedataParam& p, const std::string& save) {
    const std::string game = gameNameOf(p);
    // With no game name, buildChoices strips no prefix, so the choice is already the full folder
    // name and must not be joined to anything.
    if (p.mode == PSP_UTILITY_SAVEDATA_LISTALLDELETE && game.empty())
        return host::savedata::validFolderName(save) ? save : "";
    return folderOf(game, save);
}

// A key counts as given when at least one of its 16 bytes is not zero.
bool keyGiven(const uint8_t key[16]) {
    return std::any_of(key, key + 16, [](uint8_t b) { return b != 0; });
}

// Rounds up to whole clusters, and clusterSize must not be 0. With 32768-byte clusters, 1 byte
// takes one cluster, 32769 bytes take two and an empty file takes none.
uint64_t clusters(uint64_t bytes, uint32_t clusterSize) {
    return (bytes + clusterSize - 1) / clusterSize;
}

// The text must fit 8 bytes with its zero. "9999 KB" fills them exactly, so from 10000 KB on the
// value is shown in MB, rounded up (10000 KB gives "10 MB") and capped at 9999.
void sizeText(char out[8], uint64_t kb) {
    if (kb < 10000)
        std::snprintf(out, 8, "%u KB", static_cast<unsigned>(kb));
    else
        std::snprintf(out, 8, "%u MB",
                      static_cast<unsigned>(std::min<uint64_t>((kb + 1023) / 1024, 9999)));
}

// False means there is nothing to write, whether no image was given or it was refused; the caller
// leaves the image out and goes on.
bool guestBytes(const PspUtilitySavedataFileData& f, host::savedata::Bytes& out) {
    if (f.size == 0)
        return false;
    if (!host::utility::validGuest(f.buf, f.size) || f.size > f.bufSize) {
        host::utility::logOnce(
            "[host] save data: an image outside guest memory or its buffer is "
            "not written");
        return false;
    }
    const auto* b = static_cast<const uint8_t*>(f.buf.get());
    // Copies the image to host memory, so the write no longer depends on the guest buffer.
    out.assign(b, b + f.size);
    return true;
}

void loadImage(const SaveFolder& folder, const char* file, PspUtilitySavedataFileData& f) {
    // Images are optional: without a buffer the request goes on and the size field is not touched.
    if (!f.buf || f.bufSize == 0)
        return;
    host::savedata::Bytes bytes;
    // Cleared before the read, so a missing or oversized image leaves 0 and not the size the
    // caller passed in.
    f.size = 0;
    if (!folder.readSystemFile(file, bytes))
        return;
    // An image is delivered whole or not at all. The whole buffer is checked, not just the part
    // the image fills.
    if (bytes.size() > f.bufSize || !host::utility::validGuest(f.buf, f.bufSize)) {
        host::utility::logOnce(std::string("[host] save data: ") + file +
                               " does not fit the caller's buffer");
        return;
    }
    std::memcpy(f.buf.get(), bytes.data(), bytes.size());
    f.size = static_cast<SceSize>(bytes.size());
}

// ---- The requests ----

int doRead(SceUtilitySavedataParam& p, Family family, const std::string& folderName) {
    // All the steps that can fail come before the first write to the block, so a failed read
    // leaves the caller's data, size and titles as they were.
    const std::string file = host::utility::fieldString(p.fileName, sizeof p.fileName);
    if (folderName.empty() || !host::savedata::validFileName(file))
        return codeOf(family, Fault::BadParams);
    SaveFolder folder(folderName);
    ParamRecord rec;
    if (const Fault f = folder.open(rec); f != Fault::None)
        return codeOf(family, f);
    // The parameter record decides which files exist: a file that lies in the folder but is not
    // recorded is reported as missing.
    const FileEntry* entry = rec.find(file);
    if (entry == nullptr)
        return codeOf(family, Fault::NoFile);
    // The entry itself says whether a key is needed, so the secure and the plain read mode behave
    // alike. The hash is built from the folder name and the key, and must match the one stored by
    // doWrite.
    if (entry->secure) {
        uint8_t hash[32];
        host::savedata::keyHash(folderName, p.key, hash);
        if (std::memcmp(hash, entry->keyHash, 32) != 0)
            return codeOf(family, Fault::Broken);  // another key: the data does not decode
    }
    // The size is compared with the buffer first, so the narrowing to 32 bits cannot lose
    // anything. At least one byte is checked, so even an empty file needs a valid buffer address.
    if (entry->size > p.dataBufSize ||
        !host::utility::validGuest(p.dataBuf,
                                   static_cast<uint32_t>(std::max<uint64_t>(entry->size, 1)))) {
        host::utility::logOnce("[host] save data: " + file + " does not fit the read buffer");
        return codeOf(family, Fault::BadParams);
    }
    host::savedata::Bytes bytes;
    if (const Fault f = folder.readFile(*entry, bytes); f != Fault::None)
        return codeOf(family, f);
    if (!bytes.empty())
        std::memcpy(p.dataBuf.get(), bytes.data(), bytes.size());
    p.dataSize = static_cast<SceSize>(bytes.size());
    // Clearing first provides the zero after each text, since at most 127 bytes (1023 for the
    // detail) are copied over it. A 200-byte title arrives as its first 127 bytes.
    std::memset(&p.sfoParam, 0, sizeof p.sfoParam);
    std::memcpy(p.sfoParam.title, rec.title.data(), std::min<size_t>(rec.title.size(), 127));
    std::memcpy(p.sfoParam.savedataTitle, rec.savedataTitle.data(),
                std::min<size_t>(rec.savedataTitle.size(), 127));
    std::memcpy(p.sfoParam.detail, rec.detail.data(), std::min<size_t>(rec.detail.size(), 1023));
    p.sfoParam.parentalLevel = rec.parentalLevel;
    // The pictures come last and cannot fail the request: the data is already delivered, and a
    // picture that is not loaded just has size 0.
    loadImage(folder, "ICON0.PNG", p.icon0FileData);
    loadImage(folder, "PIC1.PNG", p.pic1FileData);
    return 0;
}

int doWrite(SceUtilitySavedataParam& p, Family family, const std::string& folderName, bool make,
            bool secure) {
    // make lets a missing or broken save be built anew; without it only a save that opens cleanly
    // can be changed. secure asks for the file to be tied to the key. A data size of 0 is valid
    // and needs no buffer.
    const std::string file = host::utility::fieldString(p.fileName, sizeof p.fileName);
    if (folderName.empty() || !host::savedata::validFileName(file) || p.dataSize > p.dataBufSize ||
        (p.dataSize > 0 && !host::utility::validGuest(p.dataBuf, p.dataSize)))
        return codeOf(family, Fault::BadParams);
    SaveFolder folder(folderName);
    ParamRecord rec;
    // Taken once, before anything is written, because the space check below also needs to know
    // whether the folder is new.
    const bool existed = folder.exists();
    if (!existed && !make)
        return codeOf(family, Fault::NoData);
    if (existed) {
        const Fault f = folder.open(rec);
        if (f == Fault::Broken && make)
            rec = ParamRecord{};  // a broken save is made again
        else if (f != Fault::None)
            return codeOf(family, f);
    }
    const PspUtilitySavedataSFOParam& sfo = p.sfoParam;
    // When a save is only updated, an empty title means the stored titles, detail and parental
    // level stay. Making a save replaces them in either case.
    if (make || sfo.title[0] != 0) {
        rec.title = host::utility::fieldString(sfo.title, sizeof sfo.title);
        rec.savedataTitle = host::utility::fieldString(sfo.savedataTitle, sizeof sfo.savedataTitle);
        rec.detail = host::utility::fieldString(sfo.detail, sizeof sfo.detail);
        rec.parentalLevel = sfo.parentalLevel;
    }
    FileEntry entry;
    entry.name = file;
    entry.size = p.dataSize;
    const auto* data = p.dataSize > 0 ? static_cast<const uint8_t*>(p.dataBuf.get()) : nullptr;
    // The data is copied out of guest memory once, and the hash is taken from that copy, so the
    // recorded hash belongs to the very bytes that are written.
    std::vector<FileWrite> writes{{file, host::savedata::Bytes(data, data + p.dataSize)}};
    host::savedata::sha256(writes[0].bytes.data(), writes[0].bytes.size(), entry.sha256);
    // A secure request without a key is recorded as a plain file, which doRead then returns
    // without comparing keys.
    entry.secure = secure && keyGiven(p.key);
    if (entry.secure)
        host::savedata::keyHash(folderName, p.key, entry.keyHash);
    const struct {
        const PspUtilitySavedataFileData* data;
        const char* name;
    } images[] = {{&p.icon0FileData, "ICON0.PNG"},
                  {&p.icon1FileData, "ICON1.PMF"},
                  {&p.pic1FileData, "PIC1.PNG"},
                  {&p.snd0FileData, "SND0.AT3"}};
    // Only images with usable data join the writes; for the others this request carries nothing to
    // the folder.
    for (const auto& im : images) {
        host::savedata::Bytes bytes;
        if (guestBytes(*im.data, bytes))
            writes.push_back({im.name, std::move(bytes)});
    }
    // An entry with the same name is replaced in place, so a file is listed once. A new name is
    // refused when the record is full, and nothing has been written at that point.
    auto it = std::find_if(rec.files.begin(), rec.files.end(),
                           [&](const FileEntry& e) { return e.name == file; });
    if (it != rec.files.end())
        *it = entry;
    else if (rec.files.size() < host::savedata::kMaxFiles)
        rec.files.push_back(entry);
    else
        return codeOf(family, Fault::BadParams);

    // Room for the new files, less what they replace.
    uint32_t clusterSize = 0, freeClusters = 0;
    // If the free space cannot be read, the check is skipped and the outcome is left to commit().
    if (host::savedata::stickFreeSpace(clusterSize, freeClusters)) {
        // The parameter file counts as one cluster, and so does a new folder. With 32768-byte
        // clusters, a new save with 100000 bytes of data and a 5000-byte icon needs 2 + 4 + 1 = 7.
        uint64_t need = (existed ? 0 : 1) + 1;  // the folder, the parameter file
        uint64_t freed = 0;
        for (const FileWrite& w : writes) {
            need += clusters(w.bytes.size(), clusterSize);
            SceIoStat st{};
            // A file already in the folder gives its clusters back: replacing a file of four
            // clusters with one of five needs a single extra cluster.
            if (sceIoGetstat(folder.filePath(w.name).c_str(), &st) == 0)
                freed +=
                    clusters(static_cast<uint64_t>(std::max<SceOff>(0, st.st_size)), clusterSize);
        }
        if (need > freeClusters + freed)
            return codeOf(family, Fault::NoSpace);
    }
    // The record and the files go to commit() together, with no names to remove.
    return codeOf(family, folder.commit(rec, writes, {}));
}

int doErase(SceUtilitySavedataParam& p, const std::string& folderName) {
    const std::string file = host::utility::fieldString(p.fileName, sizeof p.fileName);
    if (folderName.empty() || !host::savedata::validFileName(file))
        return codeOf(Family::Rw, Fault::BadParams);
    SaveFolder folder(folderName);
    ParamRecord rec;
    if (const Fault f = folder.open(rec); f != Fault::None)
        return codeOf(Family::Rw, f);
    // The lookup goes by name alone, so both erase modes, plain and secure, act alike.
    auto it = std::find_if(rec.files.begin(), rec.files.end(),
                           [&](const FileEntry& e) { return e.name == file; });
    if (it == rec.files.end())
        return codeOf(Family::Rw, Fault::NoFile);
    rec.files.erase(it);
    // The shortened record and the name to remove go into one commit, so the record does not keep
    // listing a file that is gone.
    return codeOf(Family::Rw, folder.commit(rec, {}, {file}));
}

int doDeleteFolder(Family family, const std::string& folderName) {
    if (folderName.empty())
        return codeOf(family, Fault::BadParams);
    SaveFolder folder(folderName);
    // Deleting a save that is not there is reported as missing data, not as success.
    if (!folder.exists())
        return codeOf(family, Fault::NoData);
    return codeOf(family, folder.removeAll());
}

// The entry is cleared first, so no earlier guest bytes remain in it, and a name of 15 or more
// bytes still ends with a zero.
void fillListEntry(SceUtilitySavedataFileListEntry& e, const SaveFolder& folder,
                   const std::string& name) {
    std::memset(&e, 0, sizeof e);
    SceIoStat st{};
    sceIoGetstat(folder.filePath(name).c_str(), &st);
    e.st_mode = static_cast<uint32_t>(st.st_mode);
    e.st_attr = st.st_attr;
    e.st_size = static_cast<uint64_t>(std::max<SceOff>(0, st.st_size));
    e.st_ctime = st.sce_st_ctime;
    e.st_atime = st.sce_st_atime;
    e.st_mtime = st.sce_st_mtime;
    std::memcpy(e.name, name.data(), std::min<size_t>(name.size(), 15));
}

int doFiles(SceUtilitySavedataParam& p, const std::string& folderName) {
    if (folderName.empty() ||
        !host::utility::validGuest(p.fileList, sizeof(SceUtilitySavedataFileListInfo)))
        return kSavedataRwBadParams;
    SceUtilitySavedataFileListInfo& list = *p.fileList;
    // The limits and array pointers are copied here, so the filling below uses the values that
    // were checked. The order (secure, normal, system) is the one counts and add() index by.
    const struct {
        uint32_t max;
        guest::GuestPtr<SceUtilitySavedataFileListEntry> entries;
    } kinds[3] = {{list.maxSecureEntries, list.secureEntries},
                  {list.maxNormalEntries, list.normalEntries},
                  {list.maxSystemEntries, list.systemEntries}};
    for (const auto& k : kinds) {
        // Each entry takes 80 bytes, and the cap of 1000 keeps the product small. A list with room
        // for no entries may have any pointer.
        if (k.max > 0 && (k.max > 1000 || !host::utility::validGuest(k.entries, k.max * 80)))
            return kSavedataRwBadParams;
    }
    // Cleared only after all the checks have passed, and before the folder is opened, so a missing
    // folder reads as three empty lists.
    list.resultNumSecureEntries = list.resultNumNormalEntries = list.resultNumSystemEntries = 0;
    SaveFolder folder(folderName);
    ParamRecord rec;
    const Fault f = folder.open(rec);
    if (f == Fault::NoData)
        return 0;  // no folder yet: nothing listed
    if (f != Fault::None)
        return codeOf(Family::Rw, f);
    uint32_t* counts[3] = {&list.resultNumSecureEntries, &list.resultNumNormalEntries,
                           &list.resultNumSystemEntries};
    auto add = [&](int kind, const std::string& name) {
        // A full list drops further names without an error: with room for two, a third plain file
        // is left out and the count stays 2.
        if (*counts[kind] >= kinds[kind].max)
            return;
        fillListEntry(kinds[kind].entries.get()[*counts[kind]], folder, name);
        ++*counts[kind];
    };
    // Data files are taken from the record, whose secure flag picks the list.
    for (const FileEntry& e : rec.files)
        add(e.secure ? 0 : 1, e.name);
    // The system files are not in that list of data files, so each is looked up on the stick and
    // listed only if it is there.
    for (const char* sys :
         {host::savedata::kParamFile, "ICON0.PNG", "ICON1.PMF", "PIC1.PNG", "SND0.AT3"}) {
        SceIoStat st{};
        if (sceIoGetstat(folder.filePath(sys).c_str(), &st) == 0)
            add(2, sys);
    }
    return 0;
}

int doGetSize(SceUtilitySavedataParam& p, const std::string& folderName) {
    if (folderName.empty() ||
        !host::utility::validGuest(p.sizeInfo, sizeof(SceUtilitySavedataSizeInfo)))
        return kSavedataRwBadParams;
    SceUtilitySavedataSizeInfo& info = *p.sizeInfo;
    // The counts come from the caller, so they are bounded before they size the address checks;
    // each entry takes 24 bytes. A count of 0 needs no array.
    if (info.numSecureEntries < 0 || info.numNormalEntries < 0 || info.numSecureEntries > 1000 ||
        info.numNormalEntries > 1000 ||
        (info.numSecureEntries > 0 &&
         !host::utility::validGuest(info.secureEntries, info.numSecureEntries * 24)) ||
        (info.numNormalEntries > 0 &&
         !host::utility::validGuest(info.normalEntries, info.numNormalEntries * 24)))
        return kSavedataRwBadParams;
    uint32_t clusterSize = 0, freeClusters = 0;
    if (!host::savedata::stickFreeSpace(clusterSize, freeClusters))
        return kSavedataRwNoMs;
    // Folder, parameter file, images, then every file named.
    uint64_t need = 2;
    // Only the size fields are used here, so the image buffers need not be valid.
    for (const PspUtilitySavedataFileData* f :
         {&p.icon0FileData, &p.icon1FileData, &p.pic1FileData, &p.snd0FileData})
        need += clusters(f->size, clusterSize);
    for (int i = 0; i < info.numSecureEntries; ++i)
        need += clusters(info.secureEntries.get()[i].size, clusterSize);
    for (int i = 0; i < info.numNormalEntries; ++i)
        need += clusters(info.normalEntries.get()[i].size, clusterSize);
    SaveFolder folder(folderName);
    const bool existed = folder.exists();
    // What the present save occupies, which overwriting would give back; 0 when there is none.
    const uint64_t used = existed ? clusters(folder.usedBytes(clusterSize), clusterSize) : 0;
    const uint64_t kbPerCluster = clusterSize / 1024;
    info.sectorSize = static_cast<int32_t>(clusterSize);
    info.freeSectors = static_cast<int32_t>(freeClusters);
    // Capped so that a large stick does not turn negative in the 32-bit field.
    info.freeKB =
        static_cast<int32_t>(std::min<uint64_t>(uint64_t(freeClusters) * kbPerCluster, 0x7FFFFFFF));
    sizeText(info.freeString, static_cast<uint64_t>(info.freeKB));
    // Two shortfalls: for a save beside the present one and for one that replaces it. With need
    // 10, free 6 and used 3 they are 4 and 1 clusters, or 128 KB and 32 KB at 32 KB per cluster.
    // The comparisons come first because the unsigned subtraction would wrap when there is room
    // enough.
    const uint64_t shortNew = need > freeClusters ? need - freeClusters : 0;
    const uint64_t shortOver = need > freeClusters + used ? need - freeClusters - used : 0;
    info.neededKB = static_cast<int32_t>(shortNew * kbPerCluster);
    sizeText(info.neededString, shortNew * kbPerCluster);
    info.overwriteKB = static_cast<int32_t>(shortOver * kbPerCluster);
    sizeText(info.overwriteString, shortOver * kbPerCluster);
    // The block is fully filled in both cases; the code only tells the caller that no save exists
    // yet.
    return existed ? 0 : kSavedataRwNoData;
}

// Gives the same amount in two measures, the stick's clusters and fixed 32 KB blocks. With
// 4096-byte clusters, 40000 bytes are 10 clusters or 40 KB, but two blocks or 64 KB.
void usedInfo(SceUtilitySavedataUsedDataInfo& u, uint64_t bytes, uint32_t clusterSize) {
    const uint64_t c = clusters(bytes, clusterSize);
    u.usedClusters = static_cast<int32_t>(c);
    u.usedSpaceKB = static_cast<int32_t>(c * clusterSize / 1024);
    sizeText(u.usedSpaceStr, static_cast<uint64_t>(u.usedSpaceKB));
    const uint64_t c32 = (bytes + 32767) / 32768;
    u.usedSpace32KB = static_cast<int32_t>(c32 * 32);
    sizeText(u.usedSpace32Str, static_cast<uint64_t>(u.usedSpace32KB));
}

int doSizes(SceUtilitySavedataParam& p) {
    uint32_t clusterSize = 0, freeClusters = 0;
    if (!host::savedata::stickFreeSpace(clusterSize, freeClusters))
        return kSavedataSizesNoMs;
    // The three parts below are independent, and each is answered only if its pointer is set. A
    // missing save is remembered here while the later part is still filled; a bad pointer ends the
    // request at once.
    int result = 0;
    if (p.msFree) {
        if (!host::utility::validGuest(p.msFree, sizeof(SceUtilitySavedataMsFreeInfo)))
            return kSavedataSizesAccessError;
        SceUtilitySavedataMsFreeInfo& f = *p.msFree;
        f.clusterSize = static_cast<int32_t>(clusterSize);
        f.freeClusters = static_cast<int32_t>(freeClusters);
        f.freeSpaceKB = static_cast<int32_t>(
            std::min<uint64_t>(uint64_t(freeClusters) * (clusterSize / 1024), 0x7FFFFFFF));
        sizeText(f.freeSpaceStr, static_cast<uint64_t>(f.freeSpaceKB));
    }
    if (p.msData) {
        if (!host::utility::validGuest(p.msData, sizeof(SceUtilitySavedataMsDataInfo)))
            return kSavedataSizesAccessError;
        SceUtilitySavedataMsDataInfo& d = *p.msData;
        // The save measured is named by this block's own fields, not by the names in the main
        // parameters.
        const std::string name =
            folderOf(host::utility::fieldString(d.gameName, sizeof d.gameName),
                     host::utility::fieldString(d.saveName, sizeof d.saveName));
        SaveFolder folder(name);
        // Cleared first, so a missing save reads as zero space used.
        std::memset(&d.info, 0, sizeof d.info);
        if (name.empty() || !folder.exists())
            result = kSavedataSizesNoData;
        else
            usedInfo(d.info, folder.usedBytes(clusterSize), clusterSize);
    }
    if (p.utilityData) {
        if (!host::utility::validGuest(p.utilityData, sizeof(SceUtilitySavedataUsedDataInfo)))
            return kSavedataSizesAccessError;
        // Two clusters for the folder and the parameter file, then each file rounded up on its
        // own. With 4096-byte clusters, 5000 bytes of data and no images this gives 16384 bytes:
        // 16 KB, or 32 KB in blocks.
        uint64_t bytes = 2ull * clusterSize + clusters(p.dataSize, clusterSize) * clusterSize;
        for (const PspUtilitySavedataFileData* f :
             {&p.icon0FileData, &p.icon1FileData, &p.pic1FileData, &p.snd0FileData})
            bytes += clusters(f->size, clusterSize) * clusterSize;
        usedInfo(*p.utilityData, bytes, clusterSize);
    }
    return result;
}

int doList(SceUtilitySavedataParam& p) {
    const std::string game = gameNameOf(p);
    if (game.empty() || !host::utility::validGuest(p.idList, sizeof(SceUtilitySavedataIdListInfo)))
        return kSavedataLoadBadParams;
    SceUtilitySavedataIdListInfo& list = *p.idList;
    // Entries are 76 bytes each; with a maxCount of 0 the array is not looked at.
    if (list.maxCount < 0 || list.maxCount > 1000 ||
        (list.maxCount > 0 && !host::utility::validGuest(list.entries, list.maxCount * 76)))
        return kSavedataLoadBadParams;
    list.resultCount = 0;
    for (const std::string& name : host::savedata::listFolders(game)) {
        // Saves beyond the caller's room are left out without an error.
        if (list.resultCount >= list.maxCount)
            break;
        SceUtilitySavedataIdListEntry& e = list.entries.get()[list.resultCount++];
        std::memset(&e, 0, sizeof e);
        SceIoStat st{};
        sceIoGetstat(SaveFolder(name).path().c_str(), &st);
        e.st_mode = st.st_mode;
        e.st_attr = st.st_attr;
        e.st_ctime = st.sce_st_ctime;
        e.st_atime = st.sce_st_atime;
        e.st_mtime = st.sce_st_mtime;
        // Relies on listFolders returning names that start with the game name: folder
        // "GAME01SLOT2" is listed as "SLOT2".
        const std::string save = name.substr(game.size());
        std::memcpy(e.name, save.data(), std::min<size_t>(save.size(), 19));
    }
    return 0;
}

// ---- The modes answered with the pad ----

bool isListMode(int mode) {
    // LOAD, SAVE and DELETE have a single choice but still wait for the confirm button. The AUTO
    // modes are not here, so they run without asking.
    return mode == PSP_UTILITY_SAVEDATA_LOAD || mode == PSP_UTILITY_SAVEDATA_SAVE ||
           mode == PSP_UTILITY_SAVEDATA_LISTLOAD || mode == PSP_UTILITY_SAVEDATA_LISTSAVE ||
           mode == PSP_UTILITY_SAVEDATA_LISTDELETE || mode == PSP_UTILITY_SAVEDATA_LISTALLDELETE ||
           mode == PSP_UTILITY_SAVEDATA_DELETE;
}

// The names the player chooses from: the block's list, or its one save name.
bool buildChoices(SaveData& s) {
    SceUtilitySavedataParam& p = *s.p;
    const std::string game = gameNameOf(p);
    std::vector<std::string> names;
    // This mode takes its names from the stick and not from the block.
    if (p.mode == PSP_UTILITY_SAVEDATA_LISTALLDELETE) {
        for (const std::string& f : host::savedata::listFolders(game))
            names.push_back(f.substr(game.size()));
    } else if (p.mode == PSP_UTILITY_SAVEDATA_LISTLOAD || p.mode == PSP_UTILITY_SAVEDATA_LISTSAVE ||
               p.mode == PSP_UTILITY_SAVEDATA_LISTDELETE) {
        // The list has no count: it ends at the first empty name or after 100 names of 20 bytes.
        // Each name's address is checked before it is read, and an address outside guest memory is
        // the only way this function fails.
        for (uint32_t i = 0; i < 100; ++i) {
            const uint32_t addr = p.saveNameList.address() + i * 20;
            if (!host::utility::validGuest(addr, 20))
                return false;
            const std::string n = host::utility::fieldString(guest::toHost<char>(addr), 20);
            if (n.empty())
                break;
            names.push_back(n);
        }
    } else {
        names.push_back(saveNameOf(p));
    }
    s.choices.clear();
    s.present.clear();
    for (const std::string& n : names) {
        const std::string folder = choiceFolder(p, n);
        // Names that give no valid folder are skipped. A save that does not exist is kept only for
        // saving, where it is a free place; loading or deleting it would have nothing to work on.
        if (folder.empty())
            continue;
        const bool present = SaveFolder(folder).exists();
        if (!present && familyOf(p.mode) != Family::Save)
            continue;
        s.choices.push_back(n);
        s.present.push_back(present);
    }
    // The cursor is clamped and not reset, because the list is rebuilt after a delete. With three
    // entries and the last one deleted, it moves from 2 to 1; an empty list gives 0.
    s.cursor = std::min<int>(s.cursor, std::max<int>(0, static_cast<int>(s.choices.size()) - 1));
    return true;
}

void finish(int result) {
    // The result is stored before the status moves to QUIT, so it is in the block when the caller
    // is told the dialog is over.
    state().p->base.result = result;
    host::utility::setStatus(Kind::SaveData, PSP_UTILITY_DIALOG_QUIT);
}

// Runs the chosen entry; returns the result.
int runChoice(SaveData& s) {
    SceUtilitySavedataParam& p = *s.p;
    // The caller must make sure that there is at least one choice.
    const std::string save = s.choices[s.cursor];
    // The chosen name goes back into the block, so the caller can tell which save was picked. This
    // happens before the action and stays even if the action fails.
    std::memset(p.saveName, 0, sizeof p.saveName);
    std::memcpy(p.saveName, save.data(), std::min<size_t>(save.size(), 19));
    const std::string folder = choiceFolder(p, save);
    switch (familyOf(p.mode)) {
        case Family::Load:
            return doRead(p, Family::Load, folder);
        case Family::Save:
            return doWrite(p, Family::Save, folder, true, true);
        // Only delete modes get here, since isListMode lets in nothing but the load, save and
        // delete families.
        default:
            return doDeleteFolder(Family::Delete, folder);
    }
}

void stepList(SaveData& s) {
    const host::utility::Pad pad = host::utility::readPad();
    const int n = static_cast<int>(s.choices.size());
    if (pad.pressed & PSP_CTRL_UP)
        s.cursor = std::max(0, s.cursor - 1);
    if (pad.pressed & PSP_CTRL_DOWN)
        s.cursor = std::min(n - 1, s.cursor + 1);
    // The list can be empty while the delete list is open; then the confirm button does nothing.
    if ((pad.pressed & host::utility::confirmButton()) && n > 0) {
        const int r = runChoice(s);
        // A finished action ends the dialog, except for a successful delete in the delete list.
        if (s.p->mode != PSP_UTILITY_SAVEDATA_LISTALLDELETE || r != 0) {
            finish(r);
            return;
        }
        s.deletedAny = true;  // the delete list stays open for more
        // The deleted save must leave the choices before the overlay below is drawn from them.
        buildChoices(s);
    } else if (pad.pressed & host::utility::backButton()) {
        // Going back is the normal way out of the delete list, so it gives 0; in the other modes
        // it means that nothing was done.
        finish(s.p->mode == PSP_UTILITY_SAVEDATA_LISTALLDELETE ? 0 : kSavedataCancelled);
        return;
    }
    host::utility::OverlayContent c;
    const Family f = familyOf(s.p->mode);
    c.title = f == Family::Load ? "Load" : f == Family::Save ? "Save" : "Delete";
    // Shows a window of five rows with the cursor in the middle where possible. With ten entries,
    // cursor 4 shows rows 2 to 6 and cursor 7 shows rows 5 to 9; with fewer than five the window
    // starts at 0.
    const int first = std::max(0, std::min(s.cursor - 2, static_cast<int>(s.choices.size()) - 5));
    for (int i = first; i < std::min(first + 5, static_cast<int>(s.choices.size())); ++i) {
        std::string line = i == s.cursor ? "\u25B6 " : "   ";
        if (!s.present[i]) {
            line += "New Data";
        } else {
            // The record is read again on each draw, for the visible rows only. A save that cannot
            // be opened is still listed and can be chosen; running it then reports the actual
            // fault.
            ParamRecord rec;
            SaveFolder folder(choiceFolder(*s.p, s.choices[i]));
            line += folder.open(rec) == Fault::None ? rec.title + "  " + rec.savedataTitle
                                                    : std::string("Corrupted Data");
        }
        c.lines.push_back(line);
    }
    if (s.choices.empty())
        c.lines.push_back("There is no save data.");
    c.buttons = {"Back"};
    host::utility::drawOverlay(c);
}

int runRequest(SceUtilitySavedataParam& p) {
    // This may be empty. The requests that take a folder refuse an empty one, while the sizes and
    // the list do not use it.
    const std::string folder = folderOf(gameNameOf(p), saveNameOf(p));
    switch (p.mode) {
        case PSP_UTILITY_SAVEDATA_AUTOLOAD:
            return doRead(p, Family::Load, folder);
        case PSP_UTILITY_SAVEDATA_AUTOSAVE:
            return doWrite(p, Family::Save, folder, true, true);
        case PSP_UTILITY_SAVEDATA_AUTODELETE:
            return doDeleteFolder(Family::Delete, folder);
        case PSP_UTILITY_SAVEDATA_SIZES:
            return doSizes(p);
        case PSP_UTILITY_SAVEDATA_LIST:
            return doList(p);
        case PSP_UTILITY_SAVEDATA_FILES:
            return doFiles(p, folder);
        case PSP_UTILITY_SAVEDATA_MAKEDATASECURE:
        case PSP_UTILITY_SAVEDATA_MAKEDATA:
            // The MAKE modes may create the save, and the WRITE modes below require it to exist.
            return doWrite(p, Family::Rw, folder, true,
                           p.mode == PSP_UTILITY_SAVEDATA_MAKEDATASECURE);
        case PSP_UTILITY_SAVEDATA_READDATASECURE:
        case PSP_UTILITY_SAVEDATA_READDATA:
            return doRead(p, Family::Rw, folder);
        case PSP_UTILITY_SAVEDATA_WRITEDATASECURE:
        case PSP_UTILITY_SAVEDATA_WRITEDATA:
            return doWrite(p, Family::Rw, folder, false,
                           p.mode == PSP_UTILITY_SAVEDATA_WRITEDATASECURE);
        case PSP_UTILITY_SAVEDATA_ERASESECURE:
        case PSP_UTILITY_SAVEDATA_ERASE:
            return doErase(p, folder);
        case PSP_UTILITY_SAVEDATA_DELETEDATA:
            // Does the same as the automatic delete but answers with the Rw codes.
            return doDeleteFolder(Family::Rw, folder);
        case PSP_UTILITY_SAVEDATA_GETSIZE:
            return doGetSize(p, folder);
        default:
            return kSavedataRwBadParams;
    }
}

}  // namespace

int sceUtilitySavedataInitStart(SceUtilitySavedataParam* params) {
    if (const int r = host::utility::checkBlock(params, sizeof(SceUtilitySavedataParam)))
        return r;
    // Only the range is checked here; a value inside it that runRequest does not know is answered
    // there as bad parameters.
    if (params->mode < PSP_UTILITY_SAVEDATA_AUTOLOAD || params->mode > PSP_UTILITY_SAVEDATA_GETSIZE)
        return kErrorUtilityWrongType;
    if (const int r = host::utility::begin(Kind::SaveData))
        return r;
    SaveData& s = state();
    // Starts from a fresh state, so the cursor of an earlier dialog does not reach buildChoices,
    // which keeps the position it finds.
    s = SaveData{};
    s.p = params;
    s.list = isListMode(params->mode);
    // Must be 0 before the list is built, since the update takes any other value as a refusal.
    params->base.result = 0;
    // The dialog has already begun, so a bad list does not fail this call. Its code waits in the
    // block, and the first update ends the dialog with it.
    if (s.list && !buildChoices(s)) {
        host::utility::logOnce("[host] save data: the save name list lies outside guest memory");
        s.list = false;
        params->base.result = codeOf(familyOf(params->mode), Fault::BadParams);
    }
    return 0;
}

int sceUtilitySavedataGetStatus() {
    return host::utility::readStatus(Kind::SaveData);
}

int sceUtilitySavedataUpdate(int /*frames*/) {
    // Calls outside the running phase do nothing, and only a call with no dialog at all is an
    // error.
    if (!host::utility::stepping(Kind::SaveData))
        return host::utility::status(Kind::SaveData) == PSP_UTILITY_DIALOG_NONE
                   ? kErrorUtilityInvalidStatus
                   : 0;
    SaveData& s = state();
    if (s.p->base.result != 0) {
        finish(s.p->base.result);  // refused at the start
    } else if (s.list) {
        // With nothing to choose from, the dialog ends at once without waiting for the pad. The
        // delete list opens even so, to show that there is no save data.
        if (s.choices.empty() && s.p->mode != PSP_UTILITY_SAVEDATA_LISTALLDELETE)
            finish(codeOf(familyOf(s.p->mode), Fault::NoData));
        else
            stepList(s);
    } else {
        // The whole request runs within this one call, and the dialog ends with it.
        finish(runRequest(*s.p));
    }
    return 0;
}

int sceUtilitySavedataShutdownStart() {
    const int r = host::utility::shutdown(Kind::SaveData);
    // A refused shutdown leaves the overlay as it is.
    if (r == 0)
        host::utility::releaseOverlay();
    return r;
}

namespace host {

void failSaveWriteAt(int step) {
    savedata::setCommitFault(step);
}

void setSavedataFreeSpaceKB(int64_t kb) {
    savedata::setReportedFreeKB(kb);
}

}  // namespace host
