#include "standard/human3d/EventHuman.h"

#include <gtest/gtest.h>

#include "platform/host/PlatformReset.h"
#include "standard/core/CHeap.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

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

TEST_F(EventHumanTest, FadesLayoutsAndHeadTurns) {
    CHeap* heap = MemRootHeap(kHeapMode);
    HeapScope scope(heap);
    auto* person = new EventHuman;
    const EventHumanDescriptor d = {1, 0xFFFF, 0, 0};
    person->Load(heap, &d);
    for (int i = 0; i < 8 && !person->IsLoaded(); ++i) {
        person->Step();
    }
    ASSERT_TRUE(person->IsLoaded());
    EXPECT_EQ(person->BodySet(), 15);
    // A mode-1 fade-in reaches 1.0 after five shown frames and stays.
    person->FadeIn(1);
    EXPECT_EQ(person->GetAlpha(), 0.0f);
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_FALSE(person->IsFadeDone()) << frame;
        person->Step();
    }
    EXPECT_TRUE(person->IsFadeDone());
    EXPECT_GE(person->GetAlpha(), 1.0f);
    const float alpha = person->GetAlpha();
    person->Step();
    EXPECT_EQ(person->GetAlpha(), alpha);
    // Layout 0 ignores head turns; layout 3 turns the head to -20 over the turn.
    person->SetPlacement(0);
    person->FacePartner();
    for (int i = 0; i < 20; ++i) {
        person->Step();
    }
    EXPECT_EQ(person->HeadYaw(), 0.0f);
    person->SetPlacement(3);
    EXPECT_FLOAT_EQ(person->Yaw(), 40.0f);
    EXPECT_FLOAT_EQ(person->Scale(), 1.9f);
    person->FacePartner();
    person->Step();
    EXPECT_LT(person->HeadYaw(), 0.0f);
    EXPECT_GT(person->HeadYaw(), -20.0f);
    for (int i = 0; i < 20; ++i) {
        person->Step();
    }
    EXPECT_NEAR(person->HeadYaw(), -20.0f, 0.01f);
    person->FaceFront();
    for (int i = 0; i < 20; ++i) {
        person->Step();
    }
    EXPECT_NEAR(person->HeadYaw(), 0.0f, 0.01f);
    // Layout 5 switches the scissor on; layouts past 6 only store the number.
    EXPECT_EQ(EventHumanLayoutOf(5)->scissorOn, 1);
    EXPECT_EQ(EventHumanLayoutOf(5)->scissor[1], 110);
    EXPECT_EQ(EventHumanLayoutOf(7), nullptr);
    person->SetPlacement(9);
    EXPECT_EQ(person->Layout(), 9);
    EXPECT_FLOAT_EQ(person->Yaw(), 40.0f);
    delete person;
}

}  // namespace
