/*
 * Checks that the program's archive directories agree with the sample stadium archives, and that
 * the members found through them have the expected contents. A test asks the stadium model to
 * queue a member load; the fixture then plays the disc, turning the queued offset back into a
 * member index and copying that member's bytes into the buffer. The bytes are then opened as data
 * packs and resource sets, or searched for pixel values. Loads depend on the global file manager
 * and the pushed heap, which the fixture sets up before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/StadiumModel.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/ResourceSet.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace {

class StadiumArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        // The heap must exist and be current before the file manager is created; TearDown goes the
        // other way, releasing the files first and ending the memory manager last.
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        MemPushHeap(heap_);
        gFileManager = new FileManager;
    }
    void TearDown() override {
        gFileManager->ReleaseAll();
        delete gFileManager;
        gFileManager = nullptr;
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // Loads one member through the program's directory, handing the queued read the bytes the
    // disc holds at the member's offset; the member's bytes (in guest memory, as the file
    // layer leaves them), empty when nothing was queued.
    struct Member {
        uint8_t* data = nullptr;
        uint32_t size = 0;
        bool empty() const { return size == 0; }
    };
    Member Load(int32_t fileId, int32_t member) {
        const stdfix::AppearanceArchive a = stdfix::stadiumArchive(fileId);
        // Sized for the whole archive, so whichever member is asked for fits.
        auto* buffer = static_cast<uint8_t*>(MemAllocAligned(a.file.size() + 16, 16));
        FileBase* f = StadiumModel::LoadMember(fileId, member, buffer, heap_);
        Member out;
        // A refused load has no file to take the buffer, so it is freed here and the caller gets a
        // Member of size 0.
        if (f == nullptr) {
            MemFree(buffer);
            return out;
        }
        char path[kFileIdPathSize];
        FilePathById(path, fileId);
        EXPECT_STREQ(f->GetPath(), path);
        // The cast relies on LoadMember handing back an archive member file, whose offset is the
        // one value that tells which member the directory chose.
        const uint32_t at = static_cast<FileFromArchive*>(f)->memberOffset;
        const auto it = std::find(a.offsets.begin(), a.offsets.end(), at);
        EXPECT_NE(it, a.offsets.end()) << "member " << member << " at " << at;
        if (it == a.offsets.end()) {
            return out;
        }
        // The offset came from the program's directory and the index from the sample archive, so
        // equality here means that both place the member at the same start.
        EXPECT_EQ(it - a.offsets.begin(), member);
        // The archive lists only where members start, so a member runs to the next start, or to
        // the end of the file for the last one.
        const size_t end = it + 1 != a.offsets.end() ? *(it + 1) : a.file.size();
        std::memcpy(buffer, a.file.data() + at, end - at);
        f->SetData(buffer, static_cast<int32_t>(end - at));
        // The bytes have been delivered by hand, so the requests are taken off the queue;
        // otherwise they would still be waiting at the next Load.
        while (FileBase* q = gFileManager->QueueHead()) {
            q->queueLink.Unlink();
        }
        out.data = static_cast<uint8_t*>(f->GetData());
        out.size = static_cast<uint32_t>(f->GetSize());
        return out;
    }
    CHeap* heap_ = nullptr;
};

TEST_F(StadiumArchiveTest, TheDirectoriesCountTheMembersOfEachArchive) {
    // Archive 29 is the case without a directory: it counts 0 members and has no header, while the
    // other four have both.
    const int32_t ids[] = {28, 60, 50, 51, 29};
    const uint32_t members[] = {24, 15, 4, 292, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StadiumArchiveMembers(ids[i]), members[i]) << ids[i];
        EXPECT_EQ(StadiumArchiveHeader(ids[i]) != nullptr, members[i] != 0) << ids[i];
    }
    // No member past a directory, none of an archive without one.
    EXPECT_EQ(StadiumModel::LoadMember(51, 292, nullptr, heap_), nullptr);
    // The index is bounded on both sides: -1 is refused as well as 292, one past the last member
    // (291) of archive 51. A null buffer will do in these calls because nothing gets queued.
    EXPECT_EQ(StadiumModel::LoadMember(28, -1, nullptr, heap_), nullptr);
    EXPECT_EQ(StadiumModel::LoadMember(29, 0, nullptr, heap_), nullptr);
    EXPECT_EQ(gFileManager->QueueHead(), nullptr);
}

TEST_F(StadiumArchiveTest, AStadiumDataMemberHoldsTheModelSetAndTheColourPack) {
    // The first and last of the archive's 24 members.
    for (int32_t member : {0, 23}) {
        Member m = Load(28, member);
        ASSERT_FALSE(m.empty());
        ASSERT_TRUE(DataPack::Check(m.data, m.size));
        ASSERT_EQ(DataPack::GetCount(m.data), 2u);
        auto* set = const_cast<uint8_t*>(DataPack::GetEntry(m.data, 0));
        const auto setSize = static_cast<uint32_t>(DataPack::GetEntrySize(m.data, 0));
        ResourceSetHeader* h = OpenResourceSet(set, setSize);
        ASSERT_NE(h, nullptr);
        // These counts match the tables the stadium model fills from the set: 31 parts and 6
        // motions.
        EXPECT_EQ(guest::toHost<ResourceSetTable>(h->models)->count, 31);
        EXPECT_EQ(guest::toHost<ResourceSetTable>(h->textures)->count, 57);
        EXPECT_EQ(guest::toHost<ResourceSetTable>(h->motions)->count, 6);
        // The second entry is itself a data pack, so it is checked with its own size before its
        // entries are counted.
        const uint8_t* colours = DataPack::GetEntry(m.data, 1);
        ASSERT_TRUE(
            DataPack::Check(colours, static_cast<uint32_t>(DataPack::GetEntrySize(m.data, 1))));
        EXPECT_EQ(DataPack::GetCount(colours), 106u);
    }
}

TEST_F(StadiumArchiveTest, PitchMembersHoldTwoSetsAndBoardsTheirOwnImage) {
    Member pitch = Load(60, 14);
    ASSERT_FALSE(pitch.empty());
    ASSERT_TRUE(DataPack::Check(pitch.data, pitch.size));
    ASSERT_EQ(DataPack::GetCount(pitch.data), 2u);
    for (uint32_t s = 0; s < 2; ++s) {
        auto* set = const_cast<uint8_t*>(DataPack::GetEntry(pitch.data, s));
        ResourceSetHeader* h = OpenResourceSet(set, static_cast<uint32_t>(DataPack::GetEntrySize(
                                                        pitch.data, static_cast<uint16_t>(s))));
        ASSERT_NE(h, nullptr) << s;
        EXPECT_EQ(guest::toHost<ResourceSetTable>(h->models)->count, 1) << s;
        EXPECT_EQ(guest::toHost<ResourceSetTable>(h->textures)->count, 3) << s;
    }
    struct Board {
        int32_t file, member;
        uint8_t pixel;
    };
    // Each expected pixel equals member % 251 + 1, which keeps it within a byte: 250 gives 251,
    // and 291 leaves 40 and gives 41.
    for (const Board& b :
         {Board{50, 0, 1}, Board{50, 3, 4}, Board{51, 250, 251}, Board{51, 291, 41}}) {
        Member m = Load(b.file, b.member);
        // The count below runs over the whole 1584 bytes, not just the 32 x 16 = 512 pixels, so
        // bytes outside the image may match too and the test asks for at least 512.
        ASSERT_EQ(m.size, 1584u) << b.file << " " << b.member;
        // The 32 x 16 indexed pixels hold the board's own value.
        EXPECT_GE(std::count(m.data, m.data + m.size, b.pixel), 512) << b.file << " " << b.member;
    }
}

}  // namespace
