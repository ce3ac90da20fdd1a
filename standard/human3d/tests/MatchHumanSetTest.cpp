#include "standard/human3d/MatchHumanSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/HumanPartSet.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/bench/BenchModels.h"
#include "standard/human3d/tests/FigureShot.h"
#include "standard/human3d/tests/SampleLineups.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/wq/tests/PixelCheck.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/NenpyouFixtures.h"

namespace {

class MatchHumanSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        RandomStreams::Reset();
        RandomStreams::SeedAll();
        heap_ = MemRootHeap(kHeapMode);
        MemPushHeap(heap_);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        gImageArchiveHeaders = new ImageArchiveHeaders;
        gImageArchiveHeaders->Init();
        files_[58] = stdfix::playerModelData();
        files_[59] = stdfix::numberArchive().file;
        files_[18] = stdfix::imageArchive(64, 64, 238).file;
        for (int32_t id : {39, 44, 45, 52, 53, 54, 56}) {
            archives_[id] = stdfix::appearanceArchive(id);
            files_[id] = archives_[id].file;
        }
        sample_.Make();
        work_ = static_cast<uint8_t*>(MemAllocAligned(MatchHumanSet::kWorkBytes, 64));
        ASSERT_NE(work_, nullptr);
    }
    void TearDown() override {
        delete set_;
        gFileManager->ReleaseAll();
        delete gFileManager;
        delete gTextureManager;
        delete gImageArchiveHeaders;
        gFileManager = nullptr;
        gTextureManager = nullptr;
        gImageArchiveHeaders = nullptr;
        MemFree(work_);
        sample_.Free();
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // Gives each queued load the bytes the disc would: a whole file, or an archive member.
    void DeliverQueued() {
        while (FileBase* f = gFileManager->QueueHead()) {
            f->queueLink.Unlink();
            if (f->state == FileBase::kLoaded) {
                continue;
            }
            int32_t id = -1;
            for (const auto& [fileId, bytes] : files_) {
                char path[kFileIdPathSize];
                FilePathById(path, fileId);
                if (std::strcmp(path, f->GetPath()) == 0) {
                    id = fileId;
                }
            }
            if (id < 0) {
                ADD_FAILURE() << "unexpected load of " << f->GetPath();
                continue;
            }
            const stdfix::Bytes& file = files_[id];
            uint32_t at = 0;
            uint32_t size = static_cast<uint32_t>(file.size());
            if (auto* member = dynamic_cast<FileFromArchive*>(f)) {
                at = member->memberOffset;
                size = MemberSize(id, at);
            }
            ++delivered_[id];
            auto* into = static_cast<uint8_t*>(f->buffer);
            if (into == nullptr) {
                into = static_cast<uint8_t*>(MemAllocAligned(size + 16, 16));
            }
            std::memcpy(into, file.data() + at, size);
            f->SetData(into, static_cast<int32_t>(size));
        }
    }
    uint32_t MemberSize(int32_t id, uint32_t at) const {
        std::vector<uint32_t> offsets;
        if (id == 59) {
            offsets = stdfix::numberArchive().offsets;
        } else if (id == 18) {
            offsets = stdfix::imageArchive(64, 64, 238).offsets;
        } else {
            offsets = archives_.at(id).offsets;
        }
        const size_t total = files_.at(id).size();
        for (size_t i = 0; i < offsets.size(); ++i) {
            if (offsets[i] == at) {
                return static_cast<uint32_t>((i + 1 < offsets.size() ? offsets[i + 1] : total) -
                                             at);
            }
        }
        return 0;
    }
    void Make(int32_t noReferee, const TeamAppearance* kits = nullptr) {
        set_ = new MatchHumanSet(heap_);
        MatchHumanSetDescription d;
        d.lineup[0] = &sample_.lineups[0];
        d.lineup[1] = &sample_.lineups[1];
        d.appearance[0] = kits;
        d.appearance[1] = kits != nullptr ? kits + 1 : nullptr;
        d.refereeKind = &refereeKind_;
        d.noReferee = noReferee;
        set_->Setup(&d);
    }
    // Steps the set, delivering loads and giving the work buffer once the model waits for the
    // numbers, until `until` holds or the steps run out.
    template <typename F>
    int32_t RunUntil(F until, int32_t steps = 400) {
        for (int32_t n = 0; n < steps; ++n) {
            if (until()) {
                return n;
            }
            const int32_t done = set_->Step();
            (void)done;
            if (set_->State() == 2) {
                set_->GiveWorkBuffer(work_);
            }
            DeliverQueued();
        }
        return -1;
    }
    CHeap* heap_ = nullptr;
    MatchHumanSet* set_ = nullptr;
    uint8_t* work_ = nullptr;
    SampleLineups sample_;
    int32_t refereeKind_ = 9;
    std::map<int32_t, stdfix::Bytes> files_;
    std::map<int32_t, stdfix::AppearanceArchive> archives_;
    std::map<int32_t, int32_t> delivered_;
};

TEST_F(MatchHumanSetTest, QueuesTheStartersByDescendingIdAndLoadsEveryHead) {
    Make(0);
    EXPECT_EQ(set_->State(), 1);
    ASSERT_GE(RunUntil([this] { return set_->State() >= 3; }), 0);
    // 11 starters a side and the referee; side B's ids (60..50) and side A's (20..10) sorted
    // down, the referee's key 1,000,000 first of all.
    ASSERT_EQ(set_->QueueCount(), 23);
    EXPECT_EQ(set_->QueueSide(0), 2);
    EXPECT_EQ(set_->QueueSide(1), 1);
    EXPECT_EQ(set_->QueueSlot(1), 0);    // id 60
    EXPECT_EQ(set_->QueueSlot(11), 10);  // id 50
    EXPECT_EQ(set_->QueueSide(12), 0);
    EXPECT_EQ(set_->QueueSlot(12), 10);  // id 20
    EXPECT_EQ(set_->QueueSlot(22), 0);   // id 10
    ASSERT_GE(RunUntil([this] { return set_->QueueCount() == 0 && set_->State() == 6; }), 0);
    EXPECT_EQ(delivered_[44], 22);
    EXPECT_EQ(delivered_[52], 1);
    EXPECT_EQ(set_->RefereeIndex(), 0);
    EXPECT_EQ(set_->HeadMap(1, 0), 1);
    EXPECT_EQ(set_->HeadMap(0, 0), 22);
    EXPECT_EQ(set_->HeadMap(0, 11), MatchHumanSet::kNoHead);  // the bench has none
    // The file-load buffer is back.
    void* b = GetMemoryManager().TakeFileLoadBuffer();
    EXPECT_NE(b, nullptr);
    GetMemoryManager().ReturnFileLoadBuffer(b);

    // A starter's part set: the model's words and the head of its own appearance.
    HumanPartSet ps;
    ASSERT_EQ(set_->FillPartSet(0, 9, &ps), 1);
    const PersonAppearance& person = set_->Person(set_->HeadMap(0, 9));
    const uint32_t* w = reinterpret_cast<const uint32_t*>(&ps);
    EXPECT_EQ(w[3], guest::toGuest(person.FaceModel()));
    EXPECT_EQ(w[6], guest::toGuest(person.FaceTextures()));
    EXPECT_EQ(w[10], guest::toGuest(person.HairTextures()));
    EXPECT_NE(w[6], 0u);  // the sample heads' models are empty; their textures are there
    EXPECT_FLOAT_EQ(ps.headWidth, person.HeadWidth());
    ASSERT_EQ(set_->FillPartSet(2, 0, &ps), 1);
    EXPECT_EQ(ps.height, 180);
    EXPECT_EQ(ps.bodyType, 0);
    // A bench slot has a member, so a person (with another's head).
    EXPECT_EQ(set_->FillPartSet(1, 15, &ps), 1);
    sample_.lineups[1].member[15] = -1;
    EXPECT_EQ(set_->FillPartSet(1, 15, &ps), 0);
}

TEST_F(MatchHumanSetTest, APersonWithoutItsHeadShowsTheFirstLoadedOne) {
    Make(0);
    ASSERT_GE(RunUntil([this] { return set_->State() >= 5; }), 0);
    EXPECT_EQ(set_->HeadOf(0, 3), -1);  // nothing loaded yet
    // The referee's head loads first (highest key): everyone shows it.
    ASSERT_GE(RunUntil([this] { return set_->Person(0).IsBuilt() != 0; }), 0);
    EXPECT_EQ(set_->HeadOf(0, 3), 0);
    EXPECT_EQ(set_->HeadOf(1, 3), 0);
    // Then side B's slot 0 (index 1): side A's people take side B's first loaded head.
    ASSERT_GE(RunUntil([this] { return set_->Person(1).IsBuilt() != 0; }), 0);
    EXPECT_EQ(set_->HeadOf(0, 3), 1);
    EXPECT_EQ(set_->HeadOf(2, 0), 0);  // the referee keeps its own
    EXPECT_EQ(set_->HeadOf(1, 0), 1);
    ASSERT_GE(RunUntil([this] { return set_->QueueCount() == 0; }), 0);
    // Every head in: side A's first loaded slot is its own.
    EXPECT_EQ(set_->HeadOf(0, 3), set_->HeadMap(0, 3));
    EXPECT_EQ(set_->HeadOf(0, 15), set_->HeadMap(0, 0));  // bench: side A's first
}

TEST_F(MatchHumanSetTest, ReplacingAQueuedOrLoadingHead) {
    Make(0);
    ASSERT_GE(RunUntil([this] { return set_->State() >= 5 && set_->InProgress() >= 0; }), 0);
    // The referee is loading; side A's slot 0 (id 10) waits last in the queue.
    ASSERT_EQ(set_->QueueCount(), 23);
    EXPECT_EQ(set_->Replace(0, 14, 0), 1);
    EXPECT_EQ(set_->QueueCount(), 23);  // slot 0 out, slot 14 in
    for (int32_t i = 0; i < set_->QueueCount(); ++i) {
        EXPECT_FALSE(set_->QueueSide(i) == 0 && set_->QueueSlot(i) == 0) << i;
    }
    EXPECT_EQ(set_->QueueSide(22), 0);
    EXPECT_EQ(set_->QueueSlot(22), 14);
    // A slot neither loaded nor queued cannot be replaced.
    EXPECT_EQ(set_->Replace(0, 15, 16), 0);

    // Run to side B's slot 0 loading, then replace it: the load is cancelled.
    ASSERT_GE(RunUntil([this] { return set_->InProgress() == 1; }), 0);
    const int32_t queued = set_->QueueCount();
    EXPECT_EQ(set_->Replace(1, 12, 0), 1);
    EXPECT_EQ(set_->InProgress(), -1);
    EXPECT_EQ(set_->QueueCount(), queued);  // its entry out, the new one in
    EXPECT_EQ(set_->HeadMap(1, 0), MatchHumanSet::kNoHead);
    // Re-sorted, side B's slot 12 (id 48) comes after side B's starters (59..50) and before
    // side A's (20..11).
    set_->Resort();
    int32_t at12 = -1;
    int32_t atA = -1;
    for (int32_t i = 0; i < set_->QueueCount(); ++i) {
        if (set_->QueueSide(i) == 1 && set_->QueueSlot(i) == 12) {
            at12 = i;
        }
        if (set_->QueueSide(i) == 0 && atA < 0) {
            atA = i;
        }
    }
    EXPECT_EQ(at12 + 1, atA);
    ASSERT_GE(RunUntil([this] { return set_->QueueCount() == 0; }), 0);
    EXPECT_NE(set_->HeadMap(1, 12), MatchHumanSet::kNoHead);
    EXPECT_NE(set_->HeadMap(0, 14), MatchHumanSet::kNoHead);
    EXPECT_EQ(set_->HeadMap(0, 0), MatchHumanSet::kNoHead);
}

TEST_F(MatchHumanSetTest, WithoutARefereeNoRefereeHeadOrUniformLoads) {
    Make(1);
    ASSERT_GE(RunUntil([this] { return set_->State() == 6 && set_->QueueCount() == 0; }), 0);
    EXPECT_EQ(delivered_.count(52), 0u);
    EXPECT_EQ(delivered_[44], 22);
    EXPECT_EQ(set_->RefereeIndex(), MatchHumanSet::kNoHead);
    EXPECT_EQ(delivered_.count(56), 0u);  // the referee uniforms
}

// A figure of the sample model data is posed and drawn; a skeleton record that leaves its image
// is refused when the model data is read, and its figure draws nothing (it once stopped the
// program with a guest address outside guest memory).
TEST_F(MatchHumanSetTest, TheSampleFigureDrawsAndABrokenSkeletonDrawsNothing) {
    GeFrameHarness ge;
    StartFigureFrames(ge);
    const stdfix::Bytes sample = files_[58];
    for (const bool broken : {false, true}) {
        if (broken) {
            // Entry 0 of the model pack (the first skeleton): its node count, word 0x28 of the
            // object, far past the image.
            stdfix::Bytes& data = files_[58];
            const uint32_t models = 32 + stdfix::getU32(data, 16);
            const uint32_t start = models + (16 + 4 * stdfix::getU32(data, models) + 15) / 16 * 16;
            const uint32_t image = start + stdfix::getU32(data, models + 16);
            const uint32_t region = image + 32;
            ASSERT_EQ(std::memcmp(&data[region], "WUNT", 4), 0);
            stdfix::putU32(data, region + stdfix::getU32(data, region + 8) + 0x28, 0x100000);
            delete set_;
            set_ = nullptr;
            gFileManager->ReleaseAll();
        }
        Make(0);
        ASSERT_GE(RunUntil([this] { return set_->QueueCount() == 0 && set_->State() == 6; }), 0)
            << broken;
        HumanPartSet ps;
        ASSERT_EQ(set_->FillPartSet(0, 3, &ps), 1);
        EXPECT_EQ(ps.skeleton[0] == 0, broken);
        auto* figure = static_cast<HumanFigure*>(MemAllocAligned(sizeof(HumanFigure), 16));
        new (figure) HumanFigure;
        figure->Setup(&ps);
        WqMatrix place;
        figure->SetMotion(benchmodels::Motion(benchmodels::kMotions, 0.0f));
        wqMatTranslation(&place, 0.0f, -1.8f, -4.0f);
        figure->SetPlacementMatrix(&place);
        const int lit = ShootFigure(ge, figure, 0).lit;
        if (broken) {
            EXPECT_EQ(lit, 0);
        } else {
            EXPECT_GT(lit, 500);
        }
        figure->Release();
        figure->~HumanFigure();
        MemFree(figure);
    }
    files_[58] = sample;
    StopFigureFrames(ge);
}

// Both kits of the sample match: the goalkeeper and an outfield player of each side and the
// referee, side by side through the software GE. The two sides wear the sample's edited kits,
// stripes of their first and second colour, the goalkeepers and the referee the sample
// uniforms.
TEST_F(MatchHumanSetTest, BothSidesKitsAndTheReferee) {
    gPaletteSlots = new PaletteSlots;
    gPaletteSlots->Init();
    GeFrameHarness ge;
    StartFigureFrames(ge);
    Make(0, sample_.kits);
    ASSERT_GE(RunUntil([this] { return set_->QueueCount() == 0 && set_->State() == 6; }), 0);
    // {side, place}: place 0 is the goalkeeper.
    const int32_t people[5][2] = {{0, 0}, {0, 3}, {2, 0}, {1, 3}, {1, 0}};
    HumanFigure* figures[5];
    WqMatrix places[5];
    for (int k = 0; k < 5; ++k) {
        HumanPartSet ps;
        ASSERT_EQ(set_->FillPartSet(people[k][0], people[k][1], &ps), 1) << k;
        figures[k] = static_cast<HumanFigure*>(MemAllocAligned(sizeof(HumanFigure), 16));
        new (figures[k]) HumanFigure;
        figures[k]->Setup(&ps);
        figures[k]->SetMotion(benchmodels::Motion(benchmodels::kMotions, 0.0f));
        // The figures are of the game's size (a unit 10 cm): drawn at a tenth.
        wqMatScaling(&places[k], 0.1f, 0.1f, 0.1f);
        places[k].m[12] = -2.4f + 1.2f * static_cast<float>(k);
        places[k].m[13] = -0.9f;
        places[k].m[14] = -4.5f;
        figures[k]->SetPlacementMatrix(&places[k]);
        figures[k]->forceLod = 1;
        figures[k]->forcedLod = 0;
        figures[k]->StepMotionAndPose();
        figures[k]->UpdateLod();
    }
    ge.BeginFrame(0x203040);
    LoadFigureCamera();
    for (HumanFigure* f : figures) {
        f->PrepareDraw();
    }
    GeFrameHarness::DrawLinked();
    wqtest::Picture p;
    p.width = GeFrameHarness::kWidth;
    p.height = GeFrameHarness::kHeight;
    p.rgba = ge.EndFrame();
    wqtest::ExpectGolden("sample_players_kits", p);
    for (HumanFigure* f : figures) {
        f->Release();
        f->~HumanFigure();
        MemFree(f);
    }
    delete set_;
    set_ = nullptr;
    delete gPaletteSlots;
    gPaletteSlots = nullptr;
    StopFigureFrames(ge);
}

TEST(MatchHumanSetTable, RefereeHeads) {
    struct Case {
        int32_t kind;
        uint32_t bit;
        int32_t head;
    };
    for (const Case& k :
         {Case{0, 0, 1}, Case{6, 1, 1}, Case{7, 0, 0}, Case{7, 1, 2}, Case{16, 0, 0},
          Case{16, 1, 0}, Case{23, 1, 1}, Case{30, 0, 1}, Case{-4, 1, 1}}) {
        EXPECT_EQ(MatchHumanSet::RefereeHead(k.kind, k.bit), k.head) << k.kind;
    }
}

}  // namespace
