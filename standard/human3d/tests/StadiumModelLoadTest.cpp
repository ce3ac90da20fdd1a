#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/ModelFile.h"
#include "standard/human3d/StadiumModel.h"
#include "standard/human3d/tests/StadiumArchives.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/wq/wqMotion.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace {

class StadiumModelLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        MemPushHeap(heap_);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        StartStadiumServices();
        archives_ = StadiumArchives();
        record_ = static_cast<StadiumRecord*>(MemAllocAligned(sizeof(StadiumRecord), 16));
        std::memset(record_, 0, sizeof(StadiumRecord));
    }
    void TearDown() override {
        delete model_;
        StopStadiumServices();
        gFileManager->ReleaseAll();
        delete gFileManager;
        delete gTextureManager;
        gFileManager = nullptr;
        gTextureManager = nullptr;
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // Gives each queued member load the bytes at its offset, counting the members by file.
    void DeliverQueued() {
        while (FileBase* f = gFileManager->QueueHead()) {
            f->queueLink.Unlink();
            if (f->state == FileBase::kLoaded) {
                continue;
            }
            int32_t id = -1;
            for (const auto& [fileId, a] : archives_) {
                char path[kFileIdPathSize];
                FilePathById(path, fileId);
                id = std::strcmp(path, f->GetPath()) == 0 ? fileId : id;
            }
            auto* member = dynamic_cast<FileFromArchive*>(f);
            if (id < 0 || member == nullptr) {
                ADD_FAILURE() << "unexpected load of " << f->GetPath();
                continue;
            }
            const stdfix::AppearanceArchive& a = archives_[id];
            size_t k = 0;
            while (k < a.offsets.size() && a.offsets[k] != member->memberOffset) {
                ++k;
            }
            ASSERT_LT(k, a.offsets.size());
            const size_t end = k + 1 < a.offsets.size() ? a.offsets[k + 1] : a.file.size();
            loaded_[id].push_back(static_cast<int32_t>(k));
            auto* into = static_cast<uint8_t*>(f->buffer);
            if (into == nullptr) {
                into = static_cast<uint8_t*>(MemAllocAligned(end - a.offsets[k] + 16, 16));
            }
            std::memcpy(into, a.file.data() + a.offsets[k], end - a.offsets[k]);
            f->SetData(into, static_cast<int32_t>(end - a.offsets[k]));
        }
    }
    // Steps the model to ready, delivering the loads; the steps taken (0: never ready).
    int Load(int32_t homeClub = 0) {
        model_ = new StadiumModel(heap_);
        StadiumDescription d;
        d.record = record_;
        d.homeClub = homeClub;
        model_->Setup(&d);
        for (int step = 1; step <= 200; ++step) {
            if (model_->Step() == 1) {
                return step;
            }
            DeliverQueued();
        }
        return 0;
    }
    uint32_t Colour(int32_t slot, int32_t colour) const {
        uint32_t c = 0;
        std::memcpy(&c, gPaletteSlots->GetLarge(slot) + 4 * colour, 4);
        return c;
    }
    static uint32_t EntryColour(int member, int entry, int32_t colour) {
        const stdfix::Bytes e = stdfix::stadiumColourEntry(member, entry);
        uint32_t c = 0;
        std::memcpy(&c, e.data() + 16 + 4 * colour, 4);
        return c;
    }

    CHeap* heap_ = nullptr;
    StadiumRecord* record_ = nullptr;
    StadiumModel* model_ = nullptr;
    std::map<int32_t, stdfix::AppearanceArchive> archives_;
    std::map<int32_t, std::vector<int32_t>> loaded_;
};

TEST_F(StadiumModelLoadTest, LoadsTheLayoutsMembersAndBuildsEveryTable) {
    record_->facility =
        5;  // row 15: STADIUM_DATA entry 12, T0-T8 37, 38, 25, 29, 36, 10, 11, 12, 4
    ASSERT_GT(Load(), 0) << "state " << model_->State();
    EXPECT_EQ(loaded_[28], std::vector<int32_t>({12}));
    EXPECT_EQ(loaded_[60], std::vector<int32_t>({1}));  // 5 x roof kind 0 + pattern 1
    EXPECT_EQ(loaded_[50], std::vector<int32_t>({0, 1, 2, 3}));
    EXPECT_EQ(loaded_[18].size(), 2u);  // both emblems
    const StadiumModel::Sets& s = model_->Built();
    for (int i = 0; i < 31; ++i) {
        EXPECT_NE(s.parts[i].object, nullptr) << i;
        ASSERT_NE(s.parts[i].table, nullptr) << i;
        EXPECT_EQ(s.parts[i].table->entries[0].minCode, 5) << i;
        EXPECT_EQ(s.parts[i].table->entries[0].magCode, 1) << i;
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(s.motions[i], nullptr) << i;
        EXPECT_FLOAT_EQ(s.motions[i]->end, 10.0f + static_cast<float>(i)) << i;
    }
    for (int p = 0; p < 2; ++p) {
        EXPECT_NE(s.pitch[p].object, nullptr) << p;
        EXPECT_NE(s.pitch[p].table, nullptr) << p;
    }
    // Crowd tables 0-9 show T0 (texture 37, filled 12 + 37), 10-13 T1; entries take large
    // palettes 16 + 3k .. 18 + 3k.
    for (int k = 0; k < 14; ++k) {
        ASSERT_NE(s.crowd[k], nullptr) << k;
        ASSERT_EQ(s.crowd[k]->count, 3u) << k;
        const uint8_t fill = k < 10 ? 12 + 37 : 12 + 38;
        const auto* pixels =
            static_cast<const uint8_t*>(guest::toHost(s.crowd[k]->entries[0].pixels));
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels[0], fill) << k;
        for (uint32_t e = 0; e < 3; ++e) {
            EXPECT_NE(s.crowd[k]->entries[e].palette, 0u) << k << " " << e;
            EXPECT_EQ(s.crowd[k]->entries[e].palette,
                      guest::toGuest(gPaletteSlots->GetLarge(16 + 3 * k + static_cast<int>(e))))
                << k << " " << e;
        }
    }
    for (int side = 0; side < 2; ++side) {
        for (int v = 0; v < 3; ++v) {
            ASSERT_NE(s.emblem[side][v], nullptr);
            EXPECT_EQ(s.emblem[side][v]->count, 2u);
        }
        ASSERT_NE(s.sideA[side], nullptr);
        ASSERT_NE(s.sideB[side], nullptr);
    }
    ASSERT_NE(s.ground, nullptr);
    ASSERT_NE(s.board, nullptr);
    EXPECT_EQ(s.board->count, 4u);
    // The draw description reads what the load built.
    StadiumDrawDescription w;
    model_->FillDrawDescription(&w);
    EXPECT_EQ(w.word[3], guest::toGuest(s.parts[8].object));  // part 7 is model-set part 8
    EXPECT_EQ(w.word[15], guest::toGuest(s.ground));
    EXPECT_EQ(w.word[53], guest::toGuest(s.motions[4]));  // M0 is motion 4

    model_->Release();
    EXPECT_EQ(model_->State(), 0);
    EXPECT_EQ(gTextureManager->Count(), 0);
    EXPECT_EQ(model_->Built().crowd[0], nullptr);
}

// The home club's row of the club ground table picks the pitch member, 5 x roof kind + its
// pattern, and its flag asks the stadium for the second pitch set (description word 75).
TEST_F(StadiumModelLoadTest, TheHomeClubsGroundPicksThePitchMember) {
    const struct {
        int32_t clubNumber, roof1, member, flag;
    } cases[] = {{19, 0, 2, 0}, {31, 0, 0, 1}, {5, 0, 1, 0}, {58, 1, 9, 1}, {12, 0, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clubNumber);
        sim_state().own.club_record.club_id = c.clubNumber;
        record_->roof1 = c.roof1;
        loaded_.clear();
        ASSERT_GT(Load(kSimOwnClubAlias), 0) << "state " << model_->State();
        EXPECT_EQ(loaded_[60], std::vector<int32_t>({c.member}));
        StadiumDrawDescription w;
        model_->FillDrawDescription(&w);
        EXPECT_EQ(w.word[75], static_cast<uint32_t>(c.flag));
        model_->Release();
        delete model_;
        model_ = nullptr;
    }
    sim_state().own.club_record.club_id = 0;
}

TEST_F(StadiumModelLoadTest, SponsorBoardsComeFromTheSponsorArchive) {
    record_->advertising = 1;
    record_->sponsor = 7;
    record_->sponsors[2] = 300;  // clamped to 291
    ASSERT_GT(Load(), 0);
    EXPECT_EQ(loaded_[51], std::vector<int32_t>({7, 291, 7, 291}));
    EXPECT_TRUE(loaded_[50].empty());
}

TEST_F(StadiumModelLoadTest, TheCrowdIsColouredByBlocksAndTheNeutralShare) {
    // No capacity: either side's supporters reach a sixth of it, so each side marks its first
    // block (home 0, away 9); the three blocks after block 0 stay empty, and with no neutral
    // attendance the empty blocks take A2 (first of a group) and A3 (the others).
    ASSERT_GT(Load(), 0);
    const int expected[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(model_->Block(k), expected[k]) << k;
    }
    const int member = 0;  // row 0
    // Block 3 (group 1's first): its A slots 25 and 37 and group 1's B slots 53, 56.
    for (int c : {0, 100, 255}) {
        EXPECT_EQ(Colour(25, c), EntryColour(member, 2, c)) << c;
        EXPECT_EQ(Colour(37, c), EntryColour(member, 2, c)) << c;
        EXPECT_EQ(Colour(53, c), EntryColour(member, 6, c)) << c;
        EXPECT_EQ(Colour(26, c), EntryColour(member, 3, c)) << c;  // block 4
    }
    // Home block 0 gives band 0 of the home colour image to group 0's six A slots after the
    // empty blocks 1 and 2 took A3: colours 0-31 take the image's, keeping their own top bit;
    // band 1 (128) keeps the slot's palette (A0 for block 0's own slots).
    const uint32_t kTop = 0x80000000u;
    for (int slot : {22, 23, 24, 34, 35, 36}) {
        const int before = slot == 22 || slot == 34 ? 0 : 3;
        int image = 0;
        for (int e = 8; e < 22 && image == 0; ++e) {
            // The club's colour class picks the image; find it by its colour 1.
            image = (Colour(slot, 1) & ~kTop) == (EntryColour(member, e, 1) & ~kTop) ? e : 0;
        }
        ASSERT_NE(image, 0) << slot;
        EXPECT_EQ(Colour(slot, 5),
                  (EntryColour(member, image, 5) & ~kTop) | (EntryColour(member, before, 5) & kTop))
            << slot;
        EXPECT_EQ(Colour(slot, 128), EntryColour(member, before, 128)) << slot;
    }
}

}  // namespace
