/*
 * Checks that one entry of an image archive can be loaded by number, from the disc or from an
 * installed copy, with its bytes exact. Each test writes the archive as disc file 4, puts its
 * program table in guest memory, requests entries and then pumps the requests inside RunGuest. The
 * results are compared with slices cut from the archive the fixture built.
 */
#include "standard/sys/LoadArchiveEntryFile.h"

#include <cstring>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "standard/sys/tests/FileTestSupport.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"

namespace {

using stdfix::Bytes;

// The program table of an archive in guest memory, with the header's offset-table word set.
struct GuestTable {
    explicit GuestTable(const stdfix::ImageArchive& a) {
        std::vector<uint32_t> words = stdfix::imageArchiveTable(a);
        count = static_cast<uint32_t>(a.offsets.size());
        block = static_cast<uint32_t*>(
            MemRootHeap(kHeapMode)->Alloc(static_cast<uint32_t>(words.size() * 4), 16));
        std::memcpy(block, words.data(), words.size() * 4);
        // The header refers to the offsets by guest address, known only once the block is
        // allocated. The block holds the offsets first, then the seven-word header, then the
        // checksums.
        block[count + 4] = guest::toGuest(block);
    }
    ~GuestTable() { MemRootHeap(kHeapMode)->Free(block); }
    const void* Header() const { return block + count; }
    const uint32_t* Adler() const { return block + count + 7; }
    uint32_t* block;
    uint32_t count;
};

Bytes Entry(const stdfix::ImageArchive& a, uint32_t n) {
    return Bytes(a.file.begin() + a.offsets[n], a.file.begin() + a.offsets[n] + a.stride);
}

Bytes Data(const FileBase* f) {
    const auto* p = static_cast<const uint8_t*>(f->GetData());
    return Bytes(p, p + f->GetSize());
}

TEST_F(FileLayerTest, ArchiveEntryReadsExactlyItsStride) {
    // 5 x 3 pixels: stride 16, one byte of padding in each entry.
    const stdfix::ImageArchive a = stdfix::imageArchive(5, 3, 4);
    ASSERT_EQ(a.stride, 16u);
    ASSERT_EQ(a.file.size(), 64u);
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 4, a.file));
    GuestTable table(a);
    struct Case {
        uint16_t asked;
        uint32_t read;
    } const cases[] = {{2, 2}, {3, 3}, {0, 0}, {4, 0}, {9, 0}};
    std::vector<FileFromArchive*> files;
    for (const Case& c : cases) {
        files.push_back(
            LoadArchiveEntryFile(nullptr, 4, table.Header(), c.asked, table.Adler(), Heap(), 0));
        ASSERT_NE(files.back(), nullptr);
    }
    RunGuest([&] {
        for (FileFromArchive* f : files) {
            EXPECT_GE(PumpUntilLoaded(f), 0);
        }
    });
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(cases[i].asked);
        ASSERT_EQ(files[i]->GetSize(), 16);
        EXPECT_EQ(Data(files[i]), Entry(a, cases[i].read));
    }
    // Entry 2 must start with 1 + 26 = 27, a check that does not rely on the offsets Entry uses.
    EXPECT_EQ(static_cast<const uint8_t*>(files[0]->GetData())[0], 1 + (2 * 13) % 255);
    EXPECT_EQ(LoadArchiveEntryFile(nullptr, 4, nullptr, 0, nullptr, Heap(), 0), nullptr);
}

TEST_F(FileLayerTest, InstalledArchiveEntryFailingItsChecksumIsReadFromTheDisc) {
    const stdfix::ImageArchive a = stdfix::imageArchive(5, 3, 4);
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 4, a.file));
    Bytes copy = a.file;
    // Entry 1 fills bytes 16 to 31, so byte 20 is its fifth pixel and entry 2 stays intact.
    copy[16 + 4] ^= 0x55;  // a pixel of entry 1
    // The copy passes its size and head checks; only the entry checksum tells it apart.
    ASSERT_TRUE(WriteInstalledCopy(ms_, 4, copy));
    // The mode must be on before the requests are made: the installed flag is checked below before
    // any pumping.
    FileSetInstalledDataMode(1);
    GuestTable table(a);
    FileFromArchive* good =
        LoadArchiveEntryFile(nullptr, 4, table.Header(), 2, table.Adler(), Heap(), 0);
    FileFromArchive* bad =
        LoadArchiveEntryFile(nullptr, 4, table.Header(), 1, table.Adler(), Heap(), 0);
    ASSERT_NE(bad->GetFlags() & FileBase::kFlagInstalled, 0u);
    // A failed copy turns the installed-data mode off: the good entry is read first.
    RunGuest([&] {
        EXPECT_GE(PumpUntilLoaded(good), 0);
        EXPECT_GE(PumpUntilLoaded(bad), 0);
    });
    EXPECT_NE(bad->GetFlags() & FileBase::kFlagInstallFailed, 0u);
    EXPECT_EQ(Data(bad), Entry(a, 1));
    EXPECT_EQ(good->GetFlags() & FileBase::kFlagInstallFailed, 0u);
    // Entry 2 is the same in both places, so the flags, not the bytes, show that it came from the
    // copy.
    EXPECT_NE(good->GetFlags() & FileBase::kFlagInstalled, 0u);
    EXPECT_EQ(Data(good), Entry(a, 2));
}

}  // namespace
