// Palette animation: frame moves of the three modes, the blend of each colour format, the
// writes into the two CLUT sets, and the failures of the load.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/slg/map/SlgMapPalletAnimation.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"

namespace {

// Runs palette animations over CLUT surfaces made in memory, with no resource files. SetUp builds
// a heap in guest memory and the object manager and CLUT system on top of it, and build() hands
// frames straight to an animation, bypassing its load. From there SetParameters and SetPosition
// fix the starting point, Update moves the frames and Apply writes the blended colours into one of
// two CLUT sets, changing sets each time. The last test instead drives Build and Step to see how a
// load fails.
class SlgMapPalletAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        guest::clearArena();
        KdSystemInitSettings();
        // With one tick per update, speed 60 moves exactly one frame, so the phases can be
        // compared with whole values.
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        area_ = std::make_unique<tarnfix::GuestBuffer>(size_t(256 * 1024));
        // The heap is constructed inside the fixture's own storage and manages the memory of
        // area_, which must outlive it.
        heap_ = new (heapStorage_) YqHeap(area_->data(), uint32_t(area_->size()), 16);
        YqSetDefaultHeap(heap_);
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        SvClutSystem::ClearInstance();
        ASSERT_EQ(SvClutSystem::Create(heap_), 1);
        ErrorDialogClear();
    }
    void TearDown() override {
        // The animation goes first, since it was made from the surfaces in cluts_ and works with
        // the systems destroyed below.
        anim_.reset();
        cluts_.clear();
        SvObjectManager::Destroy();
        // If an ASSERT ends SetUp early, TearDown still runs and there may be no CLUT system yet.
        if (SvClutSystem::GetInstance())
            SvClutSystem::Destroy();
        YqSetDefaultHeap(nullptr);
        // Placement new needs an explicit destructor call; by now the heap is no longer the
        // default one.
        heap_->~YqHeap();
    }
    // An animation of one palette over `frames` CLUTs of format 7 whose colour 0 is the frame's
    // number (and colour 1 0xF800 in frame 0).
    void build(int frames) {
        std::vector<const SvClutSurface*> list;
        for (int f = 0; f < frames; ++f) {
            uint16_t colours[16] = {};
            colours[0] = uint16_t(f);
            colours[1] = f ? 0x0000 : 0xF800;
            // cluts_ owns the surfaces and list only borrows them. Repeated calls append, so
            // surfaces of an earlier animation stay alive while it is replaced.
            cluts_.push_back(std::make_unique<SvClutSurface>(7u, 16u, colours));
            list.push_back(cluts_.back().get());
        }
        const uint64_t ids[6] = {};
        anim_ = std::make_unique<SlgMapPalletAnimationSimple>(ids);
        ASSERT_TRUE(anim_->MakeFrames(list.data(), frames));
        anim_->MakeClutSets(1);
    }
    std::vector<const SvClutSurface*> list() const {
        std::vector<const SvClutSurface*> out;
        for (const auto& c : cluts_)
            out.push_back(c.get());
        return out;
    }

    std::unique_ptr<tarnfix::GuestBuffer> area_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    YqHeap* heap_ = nullptr;
    std::vector<std::unique_ptr<SvClutSurface>> cluts_;
    std::unique_ptr<SlgMapPalletAnimationSimple> anim_;
};

// Speed 60 moves one frame per update at the default frame step of one tick.
TEST_F(SlgMapPalletAnimationTest, EachModeMovesItsFrames) {
    // In each move the old to-frame becomes the from-frame. With three frames, looping from 2 to 0
    // gives 0 to 1, while ping-pong from 1 to 2 reaches the last frame and gives 2 to 1, now
    // backward. A wanted to-frame of -1 means it is random and not compared.
    const struct {
        const char* what;
        int mode;
        int from, to;
        bool backward;
        int wantFrom, wantTo;
        bool wantBackward;
    } kCases[] = {
        {"loop wraps", 1, 2, 0, false, 0, 1, false},
        {"loop steps", 1, 0, 1, false, 1, 2, false},
        {"ping-pong turns at the end", 2, 1, 2, false, 2, 1, true},
        {"ping-pong turns at the start", 2, 1, 0, true, 0, 1, false},
        {"random takes the old to", 3, 0, 2, false, 2, -1, false},
        {"other modes stay", 4, 1, 2, false, 1, 2, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        build(3);
        ASSERT_EQ(anim_->GetFrameCount(), 3);
        ASSERT_EQ(anim_->GetPaletteCount(), 1);
        anim_->SetParameters(c.mode, 60.0f);
        // Set after the parameters, so that each case starts from its own frames.
        anim_->SetPosition(0, 0.0f, c.from, c.to, c.backward);
        anim_->Update();
        EXPECT_EQ(anim_->GetFrom(0), c.wantFrom);
        if (c.wantTo >= 0) {
            EXPECT_EQ(anim_->GetTo(0), c.wantTo);
        }
        EXPECT_EQ(anim_->IsBackward(0), c.wantBackward);
        // A whole frame of movement leaves no remainder, and mode 4, which keeps its frames, also
        // ends at phase 0.
        EXPECT_FLOAT_EQ(anim_->GetPhase(0), 0.0f);
    }
    // In mode 3 the to-frame never equals the from-frame, from the random start on.
    build(3);
    anim_->SetParameters(3, 60.0f);
    // The picks are random, so many rounds are run; each must also continue from the to-frame of
    // the round before.
    for (int i = 0; i < 50; ++i) {
        const int to = anim_->GetTo(0);
        ASSERT_NE(anim_->GetFrom(0), to);
        anim_->Update();
        ASSERT_EQ(anim_->GetFrom(0), to);
    }
}

TEST_F(SlgMapPalletAnimationTest, SpeedZeroHoldsTheFramesButEachUpdateIsWrittenOnce) {
    build(2);
    anim_->SetParameters(1, 0.0f);
    anim_->SetPosition(0, 0.5f, 0, 1, false);
    // The flag names the set that the next Apply writes. It starts clear, so the three rounds
    // write sets 0, 1 and 0.
    EXPECT_EQ(anim_->GetFlags() & SlgMapPalletAnimationBase::kSetFlag, 0u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        anim_->Update();
        const uint32_t set = anim_->GetFlags() & SlgMapPalletAnimationBase::kSetFlag;
        // Fetched before Apply, which flips the flag and would make this the other set.
        SvClutSurface* target = anim_->GetClut(set ? 1 : 0, 0);
        ASSERT_NE(target, nullptr);
        anim_->Apply();
        EXPECT_EQ(anim_->GetFrom(0), 0);
        EXPECT_NE(anim_->GetFlags() & SlgMapPalletAnimationBase::kSetFlag, set);
        EXPECT_EQ(anim_->GetFlags() & SlgMapPalletAnimationBase::kWaiting, 0u);
        // Colour 1 blends 0xF800 with 0 at 0.5.
        EXPECT_EQ(static_cast<const uint16_t*>(target->unit->colours)[1], 0x7800);
        // Without a new update nothing more is written.
        anim_->Apply();
        // A second write would have flipped the flag back to its old value.
        EXPECT_NE(anim_->GetFlags() & SlgMapPalletAnimationBase::kSetFlag, set);
    }
}

TEST_F(SlgMapPalletAnimationTest, BlendsEveryFormatByItsChannels) {
    // Each channel is blended by itself and the fraction is dropped: 31 at 0.5 gives 15.5, stored
    // as 15. In format 2 at 0.25, 255 falls to 191 (0xBF) and 0 rises to 63 (0x3F).
    const struct {
        uint32_t format;
        uint32_t a, b;
        float t;
        uint32_t want;
    } kCases[] = {
        {7, 0xF800, 0x0000, 0.5f, 0x7800},  // blue 31 -> 15
        {7, 0x07E0, 0x0000, 0.5f, 0x03E0},  // green 63 -> 31
        {1, 0x801F, 0x0000, 0.5f, 0x800F},  // frame a's alpha bit stays
        {1, 0x0000, 0x801F, 1.0f, 0x001F},  // b's alpha bit does not come
        {9, 0xF0F0, 0x0F0F, 0.5f, 0x7777},  // four 4-bit channels
        {2, 0xFF00FF00u, 0x00FF00FFu, 0.25f, 0xBF3FBF3Fu},
        {7, 0xF800, 0x0000, 2.0f, 0x0000},   // t clamped to 1
        {7, 0xF800, 0x0000, -1.0f, 0xF800},  // t clamped to 0
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.want);
        uint32_t out = 0;
        SlgMapPalletAnimationBase::Blend(c.format, &c.a, &c.b, c.t, 1, &out);
        // Formats other than 2 here use 16-bit colours, so only the low half of the word is
        // compared.
        const uint32_t mask = c.format == 2 ? 0xFFFFFFFFu : 0xFFFFu;
        EXPECT_EQ(out & mask, c.want);
    }
    // A format that has no blend reports a size of zero.
    EXPECT_EQ(SlgMapPalletAnimationBase::BytesPerColour(3), 0u);
}

TEST_F(SlgMapPalletAnimationTest, FailedLoadsEndReadyAndFailed) {
    // One CLUT makes no frames; a missing texture is reported before it.
    build(2);
    const SvClutSurface* one[1] = {cluts_[0].get()};
    const uint64_t none[6] = {};
    anim_ = std::make_unique<SlgMapPalletAnimationSimple>(none);
    anim_->Build(nullptr, one, 1);
    // Build goes on after the missing texture and reports the CLUTs too, so the last code and text
    // belong to the second report.
    EXPECT_EQ(ErrorDialogReportCount(), 2);
    EXPECT_EQ(ErrorDialogLastCode(), 6041);
    EXPECT_STREQ(ErrorDialogLastText(), "PA clut");
    // Ready means only that loading has ended, so a user must test the failed flag as well.
    const uint32_t both = SlgMapPalletAnimationBase::kReady | SlgMapPalletAnimationBase::kFailed;
    EXPECT_EQ(anim_->GetFlags() & both, both);
    EXPECT_EQ(anim_->GetState(), 10);
    // A failed animation still takes its next step to state 100 and becomes live.
    anim_->Step();
    EXPECT_EQ(anim_->GetState(), 100);
    EXPECT_FALSE(anim_->GetFlags() & SlgMapPalletAnimationBase::kNotLive);

    // CLUTs of different formats make no frames either.
    uint16_t colours[16] = {};
    SvClutSurface other(1u, 16u, colours);
    const SvClutSurface* mixed[2] = {cluts_[0].get(), &other};
    EXPECT_FALSE(anim_->MakeFrames(mixed, 2));
    // A refused list does not spoil the animation: two CLUTs of format 7 are accepted right after.
    EXPECT_TRUE(anim_->MakeFrames(list().data(), 2));

    // Without loaded resources the check fails with 6040.
    ErrorDialogClear();
    const uint64_t ids[6] = {5, 0, 6, 0, 7, 1};
    anim_ = std::make_unique<SlgMapPalletAnimationSimple>(ids);
    EXPECT_TRUE(anim_->GetFlags() & SlgMapPalletAnimationBase::kOwnCopy);
    EXPECT_TRUE(anim_->GetFlags() & SlgMapPalletAnimationBase::kNotLive);
    // One step is enough to fail, as nothing is loaded under these ids; the check ends in state 10
    // at once and does not wait.
    anim_->Step();
    EXPECT_EQ(ErrorDialogLastCode(), 6040);
    EXPECT_EQ(anim_->GetFlags() & both, both);
    EXPECT_EQ(anim_->GetState(), 10);
}

}  // namespace
