#include "standard/human3d/EventHuman.h"

#include <gtest/gtest.h>

#include "platform/host/PlatformReset.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/CHeap.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/tests/FigureShot.h"
#include "standard/human3d/tests/PreviewFixture.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/Camera3D.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/wq/wqMath.h"
#include "tools/stdfixtures/EventPeopleFixtures.h"
#include "tools/stdfixtures/FigureFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

class EventHumanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        sim_state_clear();
    }
    void TearDown() override {
        EventHumanSetToggle(0);
        sim_state_clear();
        GetMemoryManager().Term();
    }
};

TEST_F(EventHumanTest, TheBodySetFollowsKindIdVariantAndSeason) {
    // The edit player's extension code 4 adds 2.
    sim_state().own.edit_player.extension.player_kind = 4;
    struct Case {
        EventHumanDescriptor person;
        int32_t month, year, toggle;
        int32_t member, flags;
    };
    const Case cases[] = {
        {{1, 0xFFFF, 0, 0}, 5, 1, 0, 17, 0},
        {{1, 0xFFFF, 1, 0}, 5, 1, 0, 23, 0},
        {{1, 0xFFFF, 9, 0}, 5, 1, 0, 20, 0},
        {{1, 14282, 0, 0}, 5, 1, 0, 33, 0},
        {{1, 5, 4, 0}, 5, 1, 0, 24, EventHuman::kTrophy},
        {{1, 5, 12, 0}, 5, 1, 0, 15, 0},
        {{0, 1, 0, 0}, 5, 1, 0, 4, 0},
        {{0, 1, 0, 0}, 11, 1, 0, 5, 0},
        {{0, 0, 0, 0}, 11, 1, 0, 1, 0},
        {{0, 0, 0, 0}, 1, 0, 0, 0, 0},  // the opening months are not cold
        {{0, 0, 0, 0}, 11, 1, 1, 3, 0},
        {{0, 0, 0, 0}, 5, 1, 1, 2, 0},
        {{0, 4, 1, 0}, 5, 1, 0, 12, EventHuman::kClubColours},
        {{0, 5, 0, 0}, 11, 1, 0, 14, 0},
        {{0, 9, 0, 0}, 5, 1, 0, 0, 0},
        {{2, 621, 0, 0}, 5, 1, 0, 32, 0},
        {{7, 0, 0, 0}, 5, 1, 0, 13, 0},
        {{7, 0, 0, 0}, 11, 1, 0, 14, 0},
        {{8, 0, 0, 0}, 5, 1, 0, 27, EventHuman::kClubColours},
        {{15, 0, 0, 0}, 5, 1, 0, 30, 0},
        {{3, 0, 0, 0}, 5, 1, 0, 15, 0},
    };
    for (const Case& c : cases) {
        sim_state().date.month = static_cast<uint8_t>(c.month);
        sim_state().date.year_index = static_cast<uint16_t>(c.year);
        EventHumanSetToggle(c.toggle);
        int32_t flags = -1;
        EXPECT_EQ(EventHuman::BodySetMember(c.person, &flags), c.member)
            << c.person.kind << "/" << c.person.id << "/" << c.person.variant << " month "
            << c.month;
        EXPECT_EQ(flags, c.flags) << c.person.kind << "/" << c.person.id;
    }
    const int32_t trophies[][2] = {{2, 6}, {3, 1}, {4, 0}, {5, 2}, {6, 5}, {7, 4}, {8, 3}, {9, 0}};
    for (const auto& t : trophies) {
        EXPECT_EQ(EventHuman::TrophyMember(t[0]), t[1]) << t[0];
    }
}

TEST(EventHumanStrips, BlendingTakesHalfOfEachChannelTruncated) {
    struct Case {
        uint16_t a, b, out;
    };
    // 5-6-5 colours: white with black gives (15, 31, 15); a colour with itself is kept;
    // red 1 with red 2 gives red 1.
    const Case cases[] = {{0xFFFF, 0x0000, 0x7BEF},
                          {0xFFFF, 0xFFFF, 0xFFFF},
                          {0x0001, 0x0002, 0x0001},
                          {0x07E0, 0x0000, 0x03E0}};
    for (const Case& c : cases) {
        uint8_t a[16 + 64] = {};
        uint8_t b[16 + 64] = {};
        for (int i = 0; i < 32; ++i) {
            std::memcpy(a + 16 + 2 * i, &c.a, 2);
            std::memcpy(b + 16 + 2 * i, &c.b, 2);
        }
        uint8_t out[64] = {};
        EventHuman::BlendColorStrips(out, a, b);
        for (int i = 0; i < 32; ++i) {
            uint16_t v = 0;
            std::memcpy(&v, out + 2 * i, 2);
            EXPECT_EQ(v, c.out) << std::hex << c.a << " " << c.b << " colour " << i;
        }
    }
}

// The event people's files served from the sample archives, with the appearance archives and
// the palette slots.
class EventPeopleTest : public PreviewFixture {
  protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        gPaletteSlots = new PaletteSlots;
        gPaletteSlots->LoadResidentFrom(nullptr, 0);
        for (int32_t id : stdfix::eventArchiveIds()) {
            const stdfix::AppearanceArchive a = stdfix::eventArchive(id);
            loads_.Add(id, a.file, a.offsets);
        }
        sim_state_clear();
        person_ = new EventHuman;
    }
    void TearDown() override {
        delete person_;
        delete gPaletteSlots;
        gPaletteSlots = nullptr;
        sim_state_clear();
        PreviewFixture::TearDown();
    }
    bool LoadPerson(EventHumanDescriptor d) {
        person_->Load(heap_, &d);
        return Until(
            [this] {
                person_->Step();
                return person_->IsLoaded();
            },
            80);
    }
    // The member offset the last load of file `id` read.
    uint32_t LastMember(int32_t id) { return loads_.at[id].empty() ? ~0u : loads_.at[id].back(); }
    static uint32_t MemberAt(int32_t id, int32_t member) {
        return stdfix::eventArchive(id).offsets[static_cast<size_t>(member)];
    }
    EventHuman* person_ = nullptr;
};

TEST_F(EventPeopleTest, APlayerLoadsHisBodySetAndHeadAndIsSetUp) {
    ASSERT_TRUE(LoadPerson({1, 123, 0, 0}));
    EXPECT_EQ(person_->BodySet(), 15);
    EXPECT_EQ(LastMember(34), MemberAt(34, 15));
    EXPECT_EQ(loads_.at.count(31), 0u);
    ASSERT_NE(person_->BodyTextures(), nullptr);
    EXPECT_EQ(person_->BodyTextures()->count, 2u);  // body and skin
    EventCharacter& c = person_->Character();
    ASSERT_TRUE(c.IsSetUp());
    EXPECT_NE(c.BodyMotion(), nullptr);
    EXPECT_NE(c.HeadMotion(), nullptr);
    EXPECT_EQ(person_->Person().IsBuilt(), 1);
    person_->Draw();
    EXPECT_EQ(c.DrawCount(), 1);
    // Released, the person loads again from idle.
    person_->Release();
    EXPECT_EQ(person_->GetState(), 0);
    EXPECT_FALSE(c.IsSetUp());
    ASSERT_TRUE(LoadPerson({1, 123, 1, 0}));
    EXPECT_EQ(LastMember(34), MemberAt(34, 21));
}

TEST_F(EventPeopleTest, AwardVariantsHoldTheirTrophyAndClubKindsWearTheClubColours) {
    ASSERT_TRUE(LoadPerson({1, 123, 2, 0}));
    EXPECT_EQ(person_->BodySet(), 24);
    EXPECT_EQ(person_->TrophyFileMember(), 6);
    EXPECT_EQ(LastMember(31), MemberAt(31, 6));
    ASSERT_NE(person_->TrophyTextures(), nullptr);
    EXPECT_EQ(person_->TrophyTextures()->count, 4u);
    person_->Step();
    person_->Draw();
    // The trophy rides on body node 10 under the placement, not on the placement itself.
    const WqMatrix& t = person_->Character().TrophyMatrix();
    const WqMatrix& m = person_->Character().Placement();
    EXPECT_NE(std::memcmp(&t, &m, sizeof t), 0);
    person_->Release();

    // Staff kind 0 id 4 variant 1 dresses in the own club's shirt colours 5 and 9.
    int32_t colours[2] = {5, 9};
    std::memcpy(sim_state().own.club_data + 108, colours, 8);
    ASSERT_TRUE(LoadPerson({0, 4, 1, 0}));
    EXPECT_EQ(person_->BodySet(), 12);
    EXPECT_EQ(std::count(loads_.at[34].begin(), loads_.at[34].end(), MemberAt(34, 12)), 1);
    EXPECT_EQ(std::count(loads_.at[34].begin(), loads_.at[34].end(), MemberAt(34, 35)), 1);
    const uint8_t* palette = person_->ClothingPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(person_->BodyTextures()->count, 1u);
    for (int i = 0; i < 32; ++i) {
        uint16_t first = 0;
        uint16_t second = 0;
        std::memcpy(&first, palette + 16 + 2 * (8 + i), 2);
        std::memcpy(&second, palette + 16 + 2 * (72 + i), 2);
        EXPECT_EQ(first, stdfix::eventStripColour(5, i)) << i;
        EXPECT_EQ(second, stdfix::eventStripColour(9, i)) << i;
    }
    // Entries outside the two strips keep the base palette (entry 86 is kind 7's and 8's).
    const stdfix::Bytes base = stdfix::colourPalette(0, 256, 40);
    EXPECT_EQ(std::memcmp(palette + 16, base.data() + 16, 16), 0);
    // Slot 74 takes the palette (each colour's top bit stays the slot's).
    for (int i = 0; i < 256; ++i) {
        uint16_t slot = 0;
        uint16_t built = 0;
        std::memcpy(&slot, gPaletteSlots->GetLarge(74) + 2 * i, 2);
        std::memcpy(&built, palette + 16 + 2 * i, 2);
        EXPECT_EQ(slot & 0x7FFF, built & 0x7FFF) << i;
    }
}

TEST_F(EventPeopleTest, ABodySetWithoutAModelShowsNobodyAndSaysSo) {
    stdfix::AppearanceArchive a = stdfix::eventArchive(34);
    const uint32_t from = a.offsets[15];
    std::fill(a.file.begin() + from, a.file.begin() + a.offsets[16], 0x5A);
    loads_.Add(34, a.file, a.offsets);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(LoadPerson({1, 123, 0, 0}));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the person is not drawn"), std::string::npos) << log;
    EXPECT_FALSE(person_->Character().IsSetUp());
    person_->Draw();
    EXPECT_EQ(person_->Character().DrawCount(), 0);
}

TEST_F(EventPeopleTest, FadesLayoutsAndHeadTurns) {
    ASSERT_TRUE(LoadPerson({1, 123, 0, 0}));
    // A mode-1 fade-in reaches 1.0 after five shown frames and stays.
    person_->FadeIn(1);
    EXPECT_EQ(person_->GetAlpha(), 0.0f);
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_FALSE(person_->IsFadeDone()) << frame;
        person_->Step();
    }
    EXPECT_TRUE(person_->IsFadeDone());
    EXPECT_GE(person_->GetAlpha(), 1.0f);
    const float alpha = person_->GetAlpha();
    person_->Step();
    EXPECT_EQ(person_->GetAlpha(), alpha);
    // Layout 0 ignores head turns; layout 3 turns the head to -20 over the turn.
    person_->SetPlacement(0);
    person_->FacePartner();
    for (int i = 0; i < 20; ++i) {
        person_->Step();
    }
    EXPECT_EQ(person_->HeadYaw(), 0.0f);
    person_->SetPlacement(3);
    EXPECT_FLOAT_EQ(person_->Yaw(), 40.0f);
    EXPECT_FLOAT_EQ(person_->Scale(), 1.9f);
    // M = scale x turn x position: the position is turned and scaled with the person.
    const WqMatrix& m = person_->Character().Placement();
    EXPECT_NEAR(m.m[13], -15.4f * 1.9f, 1e-4f);
    EXPECT_NEAR(m.m[0], 1.9f * std::cos(40.0f * 3.14159265f / 180.0f), 1e-3f);
    person_->FacePartner();
    person_->Step();
    EXPECT_LT(person_->HeadYaw(), 0.0f);
    EXPECT_GT(person_->HeadYaw(), -20.0f);
    for (int i = 0; i < 20; ++i) {
        person_->Step();
    }
    EXPECT_NEAR(person_->HeadYaw(), -20.0f, 0.01f);
    person_->FaceFront();
    for (int i = 0; i < 20; ++i) {
        person_->Step();
    }
    EXPECT_NEAR(person_->HeadYaw(), 0.0f, 0.01f);
    person_->SetGesture1();
    EXPECT_EQ(person_->HeadYaw(), -20.0f);
    person_->SetGesture0();
    EXPECT_EQ(person_->HeadYaw(), 0.0f);
    // Layout 5 switches the scissor on; layouts past 6 only store the number.
    EXPECT_EQ(EventHumanLayoutOf(5)->scissorOn, 1);
    EXPECT_EQ(EventHumanLayoutOf(5)->scissor[1], 110);
    EXPECT_EQ(EventHumanLayoutOf(7), nullptr);
    person_->SetPlacement(9);
    EXPECT_EQ(person_->Layout(), 9);
    EXPECT_FLOAT_EQ(person_->Yaw(), 40.0f);
}

TEST_F(EventPeopleTest, MotionsBlendCommitAndLoop) {
    ASSERT_TRUE(LoadPerson({1, 123, 0, 0}));
    EventCharacter& c = person_->Character();
    for (int i = 0; i < 25; ++i) {
        person_->Step();  // the first head blend settles
    }
    const WqMotion* head0 = c.HeadMotion();
    // A head motion set while a head blend runs first commits the running one.
    person_->SetMotionB(1);
    for (int i = 0; i < 3; ++i) {
        person_->Step();
    }
    EXPECT_EQ(c.HeadMotion(), head0);
    EXPECT_EQ(c.HeadBlending(), 1);
    person_->SetMotionB(9);  // clamped to slot 4
    EXPECT_EQ(c.HeadSlot(), 4);
    EXPECT_NE(c.HeadMotion(), head0);
    const WqMotion* head1 = c.HeadMotion();
    EXPECT_EQ(c.HeadBlending(), 1);
    EXPECT_EQ(c.HeadBlendTime(), 0.0f);
    // The body blends into slot 3 over 21 frames, then takes it.
    const WqMotion* body0 = c.BodyMotion();
    person_->SetMotionA(3);
    EXPECT_EQ(c.BodyBlending(), 1);
    for (int i = 0; i < 21; ++i) {
        person_->Step();
    }
    EXPECT_EQ(c.BodyBlending(), 1);
    person_->Step();
    EXPECT_EQ(c.BodyBlending(), 0);
    EXPECT_NE(c.BodyMotion(), body0);
    EXPECT_NE(c.HeadMotion(), head1);
    // While the gesture plays the head loops from 45 up to its end (90); stopped, below 45.
    person_->PlayMotion();
    float lowest = 1000.0f;
    for (int i = 0; i < 200; ++i) {
        person_->Step();
        if (i > 120) {
            lowest = std::min(lowest, c.HeadFrame());
        }
        EXPECT_LT(c.HeadFrame(), 90.0f + 1.0f);
    }
    EXPECT_GE(lowest, 45.0f);
    person_->StopMotion();
    for (int i = 0; i < 200; ++i) {
        person_->Step();
        if (i > 30) {
            EXPECT_LT(c.HeadFrame(), 45.0f + 1.0f) << i;
        }
    }
}

// People drawn through the GE under the event camera of scene slot 4 (eye (0, 0, 23.9), field of
// view 30 degrees, looking down -z: the view keeps the world's axes).
class EventPeopleShotTest : public EventPeopleTest {
  protected:
    static constexpr uint32_t kClear = 0x302010;
    void SetUp() override {
        EventPeopleTest::SetUp();
        StartFigureFrames(ge_);
        wqMatStackInit(&stack_, stackMemory_, 8);
        LightSet::SetWorldStack(&stack_);
        Camera3D camera;
        camera.SetEye(0.0f, 0.0f, 23.9f);
        camera.SetTarget(0.0f, 0.0f, 0.3715f);
        camera.SetFov(5461);
        gCameraSet->SetCamera(4, camera);
        LightSet lights;
        lights.records[0].enabled = 1;
        for (int k = 0; k < 3; ++k) {
            lights.records[0].direction[k] = -1.0f;
        }
        gLightSetTable->SetLights(4, &lights);
    }
    void TearDown() override {
        LightSet::SetWorldStack(nullptr);
        StopFigureFrames(ge_);
        EventPeopleTest::TearDown();
    }
    // Draws the person in scene slot 4; counts the passes it linked and the pixels it lit.
    std::vector<uint8_t> Shoot() {
        ge_.BeginFrame(0x102030);
        gCameraSet->ActivateSlot(4);
        wqMatStackPush(&stack_, nullptr);
        wqMatStackLoad(&stack_, &gCameraSet->View());
        gLightSetTable->Apply(4);
        person_->Draw();
        linked_ = static_cast<int>(GeFrameHarness::Linked().Count());
        GeFrameHarness::DrawLinked();
        wqMatStackPop(&stack_);
        const std::vector<uint8_t> rgba = ge_.EndFrame();
        lit_ = 0;
        for (int y = 0; y < GeFrameHarness::kHeight; ++y) {
            for (int x = 0; x < GeFrameHarness::kWidth; ++x) {
                lit_ += GeFrameHarness::Pixel(rgba, x, y) != kClear ? 1 : 0;
            }
        }
        return rgba;
    }
    GeFrameHarness ge_;
    WqMatrix stackMemory_[9];
    wqMatrixStack stack_;
    int lit_ = 0;
    int linked_ = 0;
};

// The sample body (about 17 high) in layout 0 draws in the middle of the picture; placed beside
// the view it is culled before any pass is linked.
TEST_F(EventPeopleShotTest, APersonInTheViewDrawsAndOneOutsideIsCulled) {
    ASSERT_TRUE(LoadPerson({1, 123, 0, 0}));
    person_->SetPlacement(0);
    person_->Step();
    EventCharacter& c = person_->Character();
    // Layout 0 stands the body 38.75 below the camera's line at scale 2.5 (M applies the
    // position first): the camera shows it from the chest up, the head in the middle.
    const std::vector<uint8_t> shown = Shoot();
    GeFrameHarness::Write(shown, "event_person.png");
    EXPECT_EQ(c.CulledCount(), 0);
    EXPECT_GT(linked_, 0);
    EXPECT_GT(lit_, 1000);
    EXPECT_NE(GeFrameHarness::Pixel(shown, 240, 100), kClear);
    EXPECT_EQ(GeFrameHarness::Pixel(shown, 5, 5), kClear);

    // 250 to the side (x 100 under scale 2.5) the sphere of radius 22.5 lies outside the side
    // plane.
    c.SetPosition(100.0f, -15.5f, -3.0f);
    Shoot();
    EXPECT_EQ(c.CulledCount(), 1);
    EXPECT_EQ(linked_, 0);
    EXPECT_EQ(lit_, 0);
}

// The appearance's head rides on the body's chest matrix (palette slot 0) through the body's neck
// chain (nodes 4-6): it sits just above the top of the neck, its face the way the body faces,
// in every layout's turn.
TEST_F(EventPeopleShotTest, TheHeadSitsOnTheNeckAndFacesTheWayTheBodyFaces) {
    ASSERT_TRUE(LoadPerson({1, 123, 0, 0}));
    EventCharacter& c = person_->Character();
    for (const int32_t layout : {0, 3, 4, 5}) {
        SCOPED_TRACE(layout);
        person_->SetPlacement(layout);
        person_->Step();
        const int32_t drawn = c.DrawCount();
        Shoot();
        ASSERT_EQ(c.DrawCount(), drawn + 1);
        const float scale = EventHumanLayoutOf(layout)->scale;
        const WqMatrix& chest = c.NodeMatrix(stdfix::eventBodyPaletteSlot(2));
        const WqMatrix& neckTop =
            c.NodeMatrix(stdfix::eventBodyPaletteSlot(stdfix::kEventNeckTopNode));
        const WqMatrix& head = c.Head().HeadPalette(0);
        // The head's joint lies 0.1 above the neck's top (0.9 at the game's size, times the
        // layout's scale), straight above it.
        const float rise = 0.1f * stdfix::kSamplePlayerScale * scale;
        EXPECT_NEAR(head.m[12], neckTop.m[12], 0.01f * rise);
        EXPECT_NEAR(head.m[13] - neckTop.m[13], rise, 0.01f * rise);
        EXPECT_NEAR(head.m[14], neckTop.m[14], 0.01f * rise);
        // The face (the head's +z) points the way the chest faces: the body's turn.
        float face[3] = {head.m[8], head.m[9], head.m[10]};
        float body[3] = {chest.m[8], chest.m[9], chest.m[10]};
        for (float* v : {face, body}) {
            const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            ASSERT_GT(n, 0.0f);
            for (int k = 0; k < 3; ++k) {
                v[k] /= n;
            }
        }
        const float yaw = (EventHumanLayoutOf(layout)->yaw + EventHumanLayoutOf(layout)->headYaw) *
                          3.14159265f / 180.0f;
        EXPECT_NEAR(face[0], std::sin(yaw), 0.02f);
        EXPECT_NEAR(face[2], std::cos(yaw), 0.02f);
        const float bodyYaw = EventHumanLayoutOf(layout)->yaw * 3.14159265f / 180.0f;
        EXPECT_NEAR(body[0], std::sin(bodyYaw), 0.02f);
        EXPECT_NEAR(body[2], std::cos(bodyYaw), 0.02f);
    }
}

}  // namespace
