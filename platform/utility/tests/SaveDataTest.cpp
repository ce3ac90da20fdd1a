/*
 * Exercises the save data dialog from start to shutdown and checks both the guest's blocks and the
 * files left under the memory stick's folder. The fixture keeps one parameter block and its
 * buffers in guest memory; block() resets that block for a mode, run() takes it through the
 * dialog, and save() and load() wrap the two for MAIN00.DAT. The tests cover a full round trip,
 * refusals, damaged files, interrupted writes, space figures and the list modes. Since one block
 * is shared, a later block() call overwrites what earlier references see.
 */
#include <cstring>
#include <fstream>

#include "platform/utility/SaveData.h"
#include "platform/utility/tests/UtilityTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Used by block(), save() and load() unless a test passes another key; a secure save must be read
// with the key it was made with.
constexpr uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

class SaveData : public utiltest::UtilityTest {
  protected:
    // The base class goes first, because allocBlocks() needs the guest memory it sets up.
    void SetUp() override {
        UtilityTest::SetUp();
        allocBlocks();
    }
    // Guest memory for the blocks (again after each fresh machine).
    void allocBlocks() {
        p_ = guestAlloc<SceUtilitySavedataParam>(sizeof(SceUtilitySavedataParam));
        data_ = guestAlloc(1 << 16);
        icon_ = guestAlloc(32768);
        pic_ = guestAlloc(1024);
        files_ = guestAlloc<SceUtilitySavedataFileListInfo>(sizeof(SceUtilitySavedataFileListInfo));
        // Three groups of eight entries at 80 bytes each; the listing test places the secure group
        // at entry 0, the normal one at 8 and the system one at 16.
        entries_ = guestAlloc<SceUtilitySavedataFileListEntry>(3 * 8 * 80);
        size_ = guestAlloc<SceUtilitySavedataSizeInfo>(sizeof(SceUtilitySavedataSizeInfo));
        sizeEntries_ = guestAlloc<SceUtilitySavedataSizeEntry>(3 * 24);
        msFree_ = guestAlloc<SceUtilitySavedataMsFreeInfo>(sizeof(SceUtilitySavedataMsFreeInfo));
        msData_ = guestAlloc<SceUtilitySavedataMsDataInfo>(sizeof(SceUtilitySavedataMsDataInfo));
        // Four slots of 20 bytes: up to three save names and the empty name that ends the list.
        names_ = guestAlloc<char>(20 * 4);
    }
    // A fresh block of the mode for "XKTS40217" / "<>" / `file`.
    SceUtilitySavedataParam& block(int mode, const char* file = "MAIN00.DAT",
                                   const uint8_t* key = kKey) {
        SceUtilitySavedataParam& p = *p_;
        // Clearing comes first so that no result, size or pointer from an earlier call survives.
        // The returned reference is to the same guest block each time, so anything a test needs
        // from the last run must be read before the next block() call.
        std::memset(static_cast<void*>(&p), 0, sizeof p);
        p.base.size = 1536;
        p.base.graphicsThread = 17;
        p.base.accessThread = 19;
        p.base.fontThread = 18;
        p.base.soundThread = 16;
        p.mode = mode;
        p.overwrite = 1;
        std::strcpy(p.gameName, "XKTS40217");
        std::strcpy(p.saveName, "<>");
        std::strcpy(p.fileName, file);
        p.dataBuf = guest::GuestPtr<void>(data_);
        p.dataBufSize = 1 << 16;
        std::strcpy(p.sfoParam.title, "Club Manager");
        std::strcpy(p.sfoParam.savedataTitle, "Game Data");
        std::strcpy(p.sfoParam.detail, "Club Managerのゲームデータです。");
        p.sfoParam.parentalLevel = 1;
        // A null key leaves the field at the zeros written by the memset above.
        if (key != nullptr)
            std::memcpy(p.key, key, 16);
        p.multiStatus = 2;
        return p;
    }
    // Returns an error from either stage: the code of a refused start, for which the dialog is
    // never pumped, or the result the finished dialog stored in the block. Tests can therefore
    // compare one number without knowing which stage refused.
    int run(SceUtilitySavedataParam& p) {
        const int r = sceUtilitySavedataInitStart(&p);
        if (r != 0)
            return r;
        const std::vector<int> seen = pump({sceUtilitySavedataGetStatus, sceUtilitySavedataUpdate,
                                            sceUtilitySavedataShutdownStart});
        // The last status must be 0, the dialog fully shut down, or the next start would not begin
        // from rest.
        EXPECT_EQ(seen.back(), 0);
        return p.base.result;
    }
    int save(const std::string& text, int mode = PSP_UTILITY_SAVEDATA_MAKEDATASECURE,
             const uint8_t* key = kKey) {
        SceUtilitySavedataParam& p = block(mode, "MAIN00.DAT", key);
        std::memcpy(data_, text.data(), text.size());
        // Set after block(), which zeroes dataSize. The text must fit the 64 KB of data_.
        p.dataSize = static_cast<SceSize>(text.size());
        return run(p);
    }
    // Reads MAIN00.DAT; the text on success.
    int load(std::string& text, const uint8_t* key = kKey,
             int mode = PSP_UTILITY_SAVEDATA_READDATASECURE) {
        // Wiping the buffer ensures that text found in it afterwards came from the file and not
        // from the preceding save().
        std::memset(data_, 0, 1 << 16);
        SceUtilitySavedataParam& p = block(mode, "MAIN00.DAT", key);
        const int r = run(p);
        // block() left dataSize at 0, so the length used here is the one the dialog wrote back. On
        // failure the text becomes empty, which keeps an earlier result from being mistaken for a
        // new one.
        text.assign(reinterpret_cast<const char*>(data_), r == 0 ? p.dataSize : 0);
        return r;
    }
    fs::path folder() const { return ms_ / "PSP/SAVEDATA/XKTS40217"; }

    SceUtilitySavedataParam* p_ = nullptr;
    uint8_t* data_ = nullptr;
    uint8_t* icon_ = nullptr;
    uint8_t* pic_ = nullptr;
    SceUtilitySavedataFileListInfo* files_ = nullptr;
    SceUtilitySavedataFileListEntry* entries_ = nullptr;
    SceUtilitySavedataSizeInfo* size_ = nullptr;
    SceUtilitySavedataSizeEntry* sizeEntries_ = nullptr;
    SceUtilitySavedataMsFreeInfo* msFree_ = nullptr;
    SceUtilitySavedataMsDataInfo* msData_ = nullptr;
    char* names_ = nullptr;
};

// Make a save with its icon, picture and key; list the folder; read everything back.
TEST_F(SaveData, SaveListReadBack) {
    SceUtilitySavedataParam& p = block(PSP_UTILITY_SAVEDATA_MAKEDATASECURE);
    const std::string text = "season 2026, club 226";
    std::memcpy(data_, text.data(), text.size());
    p.dataSize = static_cast<SceSize>(text.size());
    // The bytes wrap at 256, so the last one, at index 299, is 2093 modulo 256 = 45. Checking it
    // after the read shows that the icon came back to its end.
    for (int i = 0; i < 300; ++i)
        icon_[i] = static_cast<uint8_t>(i * 7);
    std::memcpy(pic_, "PICTURE", 7);
    // The two sizes are the buffer's capacity and the bytes in use: 300 of 32768 here, and the
    // file on the stick must have the smaller one.
    p.icon0FileData = {guest::GuestPtr<void>(icon_), 32768, 300, 0};
    p.pic1FileData = {guest::GuestPtr<void>(pic_), 1024, 7, 0};
    ASSERT_EQ(run(p), 0);
    // The folder is the game name alone for the save name "<>".
    EXPECT_TRUE(fs::is_regular_file(folder() / "MAIN00.DAT"));
    EXPECT_EQ(fs::file_size(folder() / "MAIN00.DAT"), text.size());
    EXPECT_EQ(fs::file_size(folder() / "ICON0.PNG"), 300u);
    EXPECT_TRUE(fs::is_regular_file(folder() / "PARAM.BIN"));
    // The key is not kept in the clear.
    std::ifstream in(folder() / "PARAM.BIN", std::ios::binary);
    const std::string param((std::istreambuf_iterator<char>(in)), {});
    // Looks for the 16 key bytes in a row anywhere in the parameter file.
    EXPECT_EQ(param.find(std::string(reinterpret_cast<const char*>(kKey), 16)), std::string::npos);

    // From here p and list are the same block, now reset for the listing; the save itself is
    // already on the stick.
    SceUtilitySavedataParam& list = block(PSP_UTILITY_SAVEDATA_FILES);
    files_->maxSecureEntries = files_->maxNormalEntries = files_->maxSystemEntries = 8;
    files_->secureEntries = guest::GuestPtr<SceUtilitySavedataFileListEntry>(entries_);
    files_->normalEntries = guest::GuestPtr<SceUtilitySavedataFileListEntry>(entries_ + 8);
    files_->systemEntries = guest::GuestPtr<SceUtilitySavedataFileListEntry>(entries_ + 16);
    list.fileList = guest::GuestPtr<SceUtilitySavedataFileListInfo>(files_);
    ASSERT_EQ(run(list), 0);
    // Made by a secure mode, MAIN00.DAT is listed as secure. The parameter file, icon and picture
    // are the system entries, and the normal group stays empty.
    ASSERT_EQ(files_->resultNumSecureEntries, 1u);
    EXPECT_STREQ(entries_[0].name, "MAIN00.DAT");
    EXPECT_EQ(entries_[0].st_size, text.size());
    EXPECT_EQ(files_->resultNumNormalEntries, 0u);
    ASSERT_EQ(files_->resultNumSystemEntries, 3u);
    EXPECT_STREQ(entries_[16].name, "PARAM.BIN");
    EXPECT_STREQ(entries_[17].name, "ICON0.PNG");
    EXPECT_STREQ(entries_[18].name, "PIC1.PNG");

    // The buffers and the title are cleared before reading, so the matches below can only come
    // from the stick.
    std::memset(data_, 0, 64);
    std::memset(icon_, 0, 300);
    SceUtilitySavedataParam& read = block(PSP_UTILITY_SAVEDATA_READDATASECURE);
    std::memset(read.sfoParam.title, 0, sizeof read.sfoParam.title);
    // The size goes in as 0 and must come back as 300, while 32768 tells the dialog how much room
    // there is.
    read.icon0FileData = {guest::GuestPtr<void>(icon_), 32768, 0, 0};
    ASSERT_EQ(run(read), 0);
    EXPECT_EQ(read.dataSize, text.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data_), read.dataSize), text);
    EXPECT_EQ(read.icon0FileData.size, 300u);
    EXPECT_EQ(icon_[299], static_cast<uint8_t>(299 * 7));
    EXPECT_STREQ(read.sfoParam.title, "Club Manager");
    EXPECT_EQ(read.sfoParam.parentalLevel, 1);

    // A save name other than "<>" joins the game name.
    SceUtilitySavedataParam& other = block(PSP_UTILITY_SAVEDATA_AUTOSAVE, "DATA.BIN");
    std::strcpy(other.saveName, "DAT");
    other.dataSize = 16;
    ASSERT_EQ(run(other), 0);
    EXPECT_TRUE(fs::is_regular_file(ms_ / "PSP/SAVEDATA/XKTS40217DAT/DATA.BIN"));
}

// Every refusal has its code, and nothing is lost by it.
TEST_F(SaveData, FailuresGiveTheirCodes) {
    std::string text;
    EXPECT_EQ(load(text), static_cast<int>(0x80110327));  // no folder yet
    // WRITEDATASECURE wants an existing folder, while MAKEDATASECURE, the default of save(),
    // creates it. Both steps are needed in this order to see the difference.
    EXPECT_EQ(save("new", PSP_UTILITY_SAVEDATA_WRITEDATASECURE),
              static_cast<int>(0x80110327));  // write needs the folder made
    ASSERT_EQ(save("old save"), 0);

    const uint8_t otherKey[16] = {9};
    // A wrong key gives the same code as broken data, 0x80110326. The autoload mode reports the
    // same failure with a code of its own, 0x80110306.
    EXPECT_EQ(load(text, otherKey), static_cast<int>(0x80110326));
    EXPECT_EQ(load(text, otherKey, PSP_UTILITY_SAVEDATA_AUTOLOAD), static_cast<int>(0x80110306));
    // The folder exists by now, so the missing file has its own code, 0x80110329, for reading and
    // erasing alike.
    SceUtilitySavedataParam& missing = block(PSP_UTILITY_SAVEDATA_READDATASECURE, "VSPL.DAT");
    EXPECT_EQ(run(missing), static_cast<int>(0x80110329));
    EXPECT_EQ(run(block(PSP_UTILITY_SAVEDATA_ERASESECURE, "VSPL.DAT")),
              static_cast<int>(0x80110329));

    // Altered or truncated on the stick: broken data, never a crash.
    struct Damage {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> apply;
    };
    // The data file holds the 8 bytes of "old save", so the cases leave it at 8 bytes with one
    // changed, at 3 and at 9. Damage to the parameter file has to be noticed as well, even though
    // the data itself is intact.
    const Damage damages[] = {
        {"data byte changed", "MAIN00.DAT",
         [](const fs::path& f) {
             // Opening for input as well as output keeps the contents; output alone would empty
             // the file, and the case would no longer test a single changed byte.
             std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
             s.seekp(2);
             s.put('X');
         }},
        {"data truncated", "MAIN00.DAT", [](const fs::path& f) { fs::resize_file(f, 3); }},
        {"data longer", "MAIN00.DAT",
         [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "+"; }},
        {"parameter file truncated", "PARAM.BIN",
         [](const fs::path& f) { fs::resize_file(f, 40); }},
        {"parameter file byte changed", "PARAM.BIN",
         [](const fs::path& f) {
             std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
             s.seekp(100);
             s.put('X');
         }},
        {"parameter file gone", "PARAM.BIN", [](const fs::path& f) { fs::remove(f); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Every kind of damage starts from a newly made save, so that one case cannot hide behind
        // the harm done by the one before.
        fs::remove_all(folder());
        ASSERT_EQ(save("old save"), 0);
        d.apply(folder() / d.file);
        EXPECT_EQ(load(text), static_cast<int>(0x80110326));
    }

    // No stick.
    fs::remove_all(folder());
    ASSERT_EQ(save("old save"), 0);
    // Without the stick, loading and saving give the same code. Once it is back the old text must
    // still be there, so the refused save of "x" changed nothing.
    host::removeMemoryStick();
    EXPECT_EQ(load(text), static_cast<int>(0x80110321));
    EXPECT_EQ(save("x"), static_cast<int>(0x80110321));
    ASSERT_TRUE(host::insertMemoryStick());
    EXPECT_EQ(load(text), 0);
    EXPECT_EQ(text, "old save");
}

TEST_F(SaveData, BadBlocksAndNamesAreRefused) {
    EXPECT_EQ(sceUtilitySavedataInitStart(nullptr), static_cast<int>(0x80110003));
    SceUtilitySavedataParam& p = block(PSP_UTILITY_SAVEDATA_READDATASECURE);
    // Size and mode are checked one at a time: 1532 instead of 1536 gives the size code, and with
    // the size restored, mode 23 gives the mode code.
    p.base.size = 1532;
    EXPECT_EQ(sceUtilitySavedataInitStart(&p), static_cast<int>(0x80110004));
    p.base.size = 1536;
    p.mode = 23;
    EXPECT_EQ(sceUtilitySavedataInitStart(&p), static_cast<int>(0x80110005));

    // A single change to an otherwise good block, and the code it must lead to.
    struct Case {
        const char* name;
        int mode;
        std::function<void(SceUtilitySavedataParam&)> change;
        int result;
    };
    // All these give 0x80110328, whether a name, a pointer or a size is wrong. Thirteen letters
    // leave the game name without its closing zero, and 100 bytes of data cannot lie in a buffer
    // of 50.
    const Case cases[] = {
        {"game name leaves the folder", 13, [](auto& q) { std::strcpy(q.gameName, "../../x"); },
         static_cast<int>(0x80110328)},
        {"save name with a slash", 13, [](auto& q) { std::strcpy(q.saveName, "a/b"); },
         static_cast<int>(0x80110328)},
        {"file name leaves the folder", 13, [](auto& q) { std::strcpy(q.fileName, "../A.BIN"); },
         static_cast<int>(0x80110328)},
        {"empty game name", 15, [](auto& q) { q.gameName[0] = 0; }, static_cast<int>(0x80110328)},
        {"unterminated game name", 13, [](auto& q) { std::memset(q.gameName, 'A', 13); },
         static_cast<int>(0x80110328)},
        {"data outside guest memory", 13,
         [](auto& q) {
             q.dataBuf = guest::GuestPtr<void>::fromAddress(0x00001000);
             q.dataSize = 16;
         },
         static_cast<int>(0x80110328)},
        {"data larger than its buffer", 13,
         [](auto& q) {
             q.dataSize = 100;
             q.dataBufSize = 50;
         },
         static_cast<int>(0x80110328)},
        {"file list outside guest memory", 12,
         [](auto& q) {
             q.fileList = guest::GuestPtr<SceUtilitySavedataFileListInfo>::fromAddress(0x10);
         },
         static_cast<int>(0x80110328)},
        {"size info missing", 22, [](auto&) {}, static_cast<int>(0x80110328)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // block() undoes the previous case's change, so each case differs from a good block in one
        // respect.
        SceUtilitySavedataParam& q = block(c.mode);
        c.change(q);
        EXPECT_EQ(run(q), c.result);
    }
    // No refused request may have created the save folder, nor an "x" beside the stick's own
    // folder.
    EXPECT_FALSE(fs::exists(ms_ / "PSP/SAVEDATA"));
    EXPECT_FALSE(fs::exists(ms_.parent_path() / "x"));
}

// A write that stops at any of its file operations leaves a readable save: the old one until
// the parameter file is replaced, the new one after.
TEST_F(SaveData, InterruptedWriteLeavesTheOldSaveReadable) {
    std::vector<std::string> seen;
    // Makes the file operation with this number fail, one number per round, and records which text
    // can be read afterwards. Early steps must leave the old save; by step 12 the write must have
    // got through.
    for (int step = 1; step <= 12; ++step) {
        SCOPED_TRACE(step);
        fs::remove_all(folder());
        ASSERT_EQ(save("the old season"), 0);
        host::failSaveWriteAt(step);
        const int r = save("the new season, longer", PSP_UTILITY_SAVEDATA_WRITEDATASECURE);
        // A failed operation is reported as 0x80110322. Success is allowed too, for steps that the
        // write never reaches or can do without.
        EXPECT_TRUE(r == 0 || r == static_cast<int>(0x80110322)) << std::hex << r;
        // Switched off before loading, so that the failure hits the write only.
        host::failSaveWriteAt(0);
        std::string text;
        ASSERT_EQ(load(text), 0);
        EXPECT_TRUE(text == "the old season" || text == "the new season, longer") << text;
        // Success promises the new text. After a failure either text will do, because the
        // operation may have failed once the parameter file was already replaced.
        if (r == 0) {
            EXPECT_EQ(text, "the new season, longer");
        }
        seen.push_back(text);
        // Nothing is left under a temporary name once the folder has been read.
        for (const auto& e : fs::directory_iterator(folder()))
            EXPECT_EQ(e.path().extension(),
                      e.path().extension() == ".NEW" ? "" : e.path().extension());
    }
    EXPECT_EQ(seen.front(), "the old season");
    EXPECT_EQ(seen.back(), "the new season, longer");
}

TEST_F(SaveData, FreeSpaceAndSizeCheck) {
    // Asks for the free space through the dialog itself. It resets the shared block, so it has to
    // be called before a block is filled in or after it has been run.
    auto freeKb = [&] {
        SceUtilitySavedataParam& p = block(PSP_UTILITY_SAVEDATA_SIZES);
        p.msFree = guest::GuestPtr<SceUtilitySavedataMsFreeInfo>(msFree_);
        EXPECT_EQ(run(p), 0);
        EXPECT_EQ(msFree_->clusterSize, 32768);
        return static_cast<int64_t>(msFree_->freeSpaceKB);
    };
    // The stick's free space counts its own files only: on a fresh stick the save takes the
    // folders PSP/ and PSP/SAVEDATA/, its own folder, its parameter file and 128 data clusters.
    constexpr int64_t kSaveKb = 4 * 1024;
    fs::remove_all(folder());
    const int64_t before = freeKb();
    SceUtilitySavedataParam& p = block(PSP_UTILITY_SAVEDATA_MAKEDATA);
    std::vector<uint8_t> big(kSaveKb * 1024, 0x5A);
    // The 4 MB save does not fit the fixture's 64 KB buffer, so it gets guest memory of its own.
    uint8_t* buf = guestAlloc(big.size());
    std::memcpy(buf, big.data(), big.size());
    p.dataBuf = guest::GuestPtr<void>(buf);
    p.dataBufSize = p.dataSize = static_cast<SceSize>(big.size());
    ASSERT_EQ(run(p), 0);
    // Three folders, one parameter file and 128 data clusters make 132 clusters of 32 KB, or 4224
    // KB.
    EXPECT_EQ(before - freeKb(), 132 * 32);

    // What the save takes, cluster by cluster: folder, parameter file, the data.
    SceUtilitySavedataParam& sizes = block(PSP_UTILITY_SAVEDATA_SIZES);
    std::strcpy(msData_->gameName, "XKTS40217");
    std::strcpy(msData_->saveName, "<>");
    sizes.msData = guest::GuestPtr<SceUtilitySavedataMsDataInfo>(msData_);
    ASSERT_EQ(run(sizes), 0);
    // Two clusters fewer than the drop in free space, since PSP/ and PSP/SAVEDATA/ do not belong
    // to the save: 130 * 32 = 4160 KB.
    EXPECT_EQ(msData_->info.usedClusters, 1 + 1 + 128);
    EXPECT_EQ(msData_->info.usedSpaceKB, 130 * 32);
    EXPECT_STREQ(msData_->info.usedSpaceStr, "4160 KB");
    // Only the name changes; the parameter block still points to this structure, so it can be run
    // again as it stands.
    std::strcpy(msData_->saveName, "NONE");
    EXPECT_EQ(run(sizes), static_cast<int>(0x801103C7));

    // The size check: a file larger than the free space needs the difference.
    SceUtilitySavedataParam& check = block(PSP_UTILITY_SAVEDATA_GETSIZE);
    std::strcpy(check.saveName, "NEW");
    sizeEntries_[0] = {1024, "DATA.BIN"};
    size_->numSecureEntries = 1;
    size_->secureEntries = guest::GuestPtr<SceUtilitySavedataSizeEntry>(sizeEntries_);
    check.sizeInfo = guest::GuestPtr<SceUtilitySavedataSizeInfo>(size_);
    // The size answer is filled in despite this code, so the checks after it are meaningful. A 1
    // KB file fits, hence nothing is needed.
    EXPECT_EQ(run(check), static_cast<int>(0x80110327));  // no such folder yet
    EXPECT_EQ(size_->neededKB, 0);
    EXPECT_STREQ(size_->neededString, "0 KB");
    // Builds on the freeKB that the previous run stored, so the two runs must stay in this order.
    // Widening to 64 bits keeps the multiplication by 1024 from overflowing when the free space is
    // large.
    sizeEntries_[0].size = (static_cast<uint64_t>(size_->freeKB) + 100) * 1024;
    EXPECT_EQ(run(check), static_cast<int>(0x80110327));
    // Folder and parameter file (2 clusters of 32 KB) and the 100 KB over the free space
    // (4 clusters): 6 clusters short.
    EXPECT_EQ(size_->neededKB, 192);
    EXPECT_STREQ(size_->neededString, "192 KB");
}

// The list modes are answered with the pad: up, down, confirm, back.
TEST_F(SaveData, ListModesFollowThePad) {
    for (const char* save : {"A01", "A03"}) {
        SceUtilitySavedataParam& p = block(PSP_UTILITY_SAVEDATA_AUTOSAVE);
        std::strcpy(p.saveName, save);
        p.dataSize = 4;
        // Four bytes take in the closing zero, so each save contains its own name as a string and
        // the loaded data shows which save was picked.
        std::memcpy(data_, save, 4);
        ASSERT_EQ(run(p), 0);
    }
    auto names = [&] {
        std::strcpy(names_, "A01");
        std::strcpy(names_ + 20, "A02");  // no such save: not offered for loading
        std::strcpy(names_ + 40, "A03");
        // An empty name in the fourth slot ends the list.
        names_[60] = 0;
    };
    struct Case {
        const char* script;
        int result;
        const char* chosen;
    };
    // One DOWN goes from A01 straight to A03, because A02 has no save. The "-" lines stand between
    // two presses so that they count as separate ones. Back gives result 1.
    const Case cases[] = {
        {"5 CIRCLE\n", 0, "A01"},
        {"3 DOWN\n4 -\n6 CIRCLE\n", 0, "A03"},
        {"5 CROSS\n", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A fresh machine needs its blocks allocated anew before names() and block() write to
        // them. The saves made above stay on the stick.
        fresh();
        allocBlocks();
        names();
        pad(c.script);
        SceUtilitySavedataParam& p = block(PSP_UTILITY_SAVEDATA_LISTLOAD);
        // Left empty so that a name found here afterwards is the one the dialog chose.
        p.saveName[0] = 0;
        p.saveNameList = guest::GuestPtr<char>(names_);
        std::memset(data_, 0, 8);
        EXPECT_EQ(run(p), c.result);
        if (c.result == 0) {
            EXPECT_STREQ(p.saveName, c.chosen);
            EXPECT_STREQ(reinterpret_cast<char*>(data_), c.chosen);
        }
    }
    // The delete list stays open until back, deleting what is confirmed.
    fresh();
    allocBlocks();
    // Two separate confirms delete the two saves, then CROSS closes the list. Here leaving by back
    // gives 0, not the 1 of the load list.
    pad("5 CIRCLE\n6 -\n8 CIRCLE\n9 -\n12 CROSS\n");
    SceUtilitySavedataParam& del = block(PSP_UTILITY_SAVEDATA_LISTALLDELETE);
    del.gameName[0] = 0;
    EXPECT_EQ(run(del), 0);
    EXPECT_FALSE(fs::exists(ms_ / "PSP/SAVEDATA/XKTS40217A01"));
    EXPECT_FALSE(fs::exists(ms_ / "PSP/SAVEDATA/XKTS40217A03"));
}

}  // namespace
