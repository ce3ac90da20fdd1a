/*
 * Runs the stronghold AI, which brings a reinforcement unit into the battle, against a fake world
 * that records the calls made to it. The fixture sets up one stronghold, owned by side 1, and
 * makes force 1 active; a test then creates an AI for that map object, starts it and runs frames
 * until it is idle. The checks cover who may start, the order of the steps, the id and packet of
 * the new unit, and the score that depends on the units in the area.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tarn/slg/ai/AIForce.h"
#include "tarn/slg/ai/AIStronghold.h"
#include "tarn/slg/ai/tests/AiWorld.h"

using namespace aitest;

namespace {

class AIStrongholdTest : public AiWorldTest {
  protected:
    // The base SetUp comes first, since the lines after it use the battle data, world and AI
    // system it provides. The record and the map object are in place before the forces are
    // created.
    void SetUp() override {
        AiWorldTest::SetUp();
        // Stronghold number 7 of the battle information; map object 50 in area 2.
        std::memset(record_, 0, sizeof record_);
        const int32_t number = 7;
        // Copied byte by byte, because record_ is a plain byte array with no alignment promised
        // for an int32_t. The 7 is repeated in the map object below, which ties the two together.
        std::memcpy(record_ + 112, &number, 4);
        slg_->battleInfo.strongholds[0].record = record_;
        slg_->battleInfo.strongholdCount = 1;
        world_.forts[50] = {50, 4, 2, 1, 7, 30.0f, 0.0f, 40.0f, {}};
        ai_->CreateForces();
        ai_->SetActiveForce(1);
    }
    // Runs a started stronghold AI to its end (at most `n` frames).
    void finish(AIStronghold* s, int n = 10) {
        testing::internal::CaptureStdout();
        for (int i = 0; i < n && !s->IsIdle(); ++i)
            frames(1);
        testing::internal::GetCapturedStdout();
    }
    std::vector<std::vector<uint8_t>> reinforcementPackets() const {
        std::vector<std::vector<uint8_t>> out;
        // The size is tested first, so that bytes 4 and 5 are not read from a shorter packet.
        for (const auto& p : scouttest::g_sent)
            if (p.size() >= 8 && p[4] == 2 && p[5] == 32)
                out.push_back(p);
        return out;
    }
    // The battle information points at these bytes, so they are a member and not a local of SetUp.
    uint8_t record_[128];
};

// Reads a value at any byte offset, aligned or not. The offset is not checked, so the caller first
// makes sure that the packet is long enough.
template <typename T>
T at(const std::vector<uint8_t>& b, size_t offset) {
    T v;
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

}  // namespace

TEST_F(AIStrongholdTest, AStrongholdOfTheOtherSideNeverStarts) {
    world_.forts[50].ownerSide = 0;
    auto* s = new AIStronghold(root_, 50);
    EXPECT_EQ(s->CanReinforce(), 0);
    EXPECT_EQ(s->Start(), 0);
    EXPECT_TRUE(world_.calls.empty());
    // A map object that is no stronghold gives an AI that never starts.
    world_.forts[51] = {51, 2, 2, 1, 7, 0.0f, 0.0f, 0.0f, {}};
    EXPECT_EQ((new AIStronghold(root_, 51))->Start(), 0);
}

TEST_F(AIStrongholdTest, TheAreaIsShownBeforeTheUnitIsPlaced) {
    auto* s = new AIStronghold(root_, 50);
    ASSERT_EQ(s->Start(), 1);
    EXPECT_EQ(s->GetStep(), 1);
    finish(s);
    // Showing the area comes after the creation of the unit and before its appearance, so the unit
    // does not appear in an area that is out of view.
    const std::vector<std::string> order = {"create", "area 2", "appear", "play", "post 30 18"};
    EXPECT_EQ(world_.calls, order);
    EXPECT_EQ(s->GetStep(), 0);
    FakeUnit* made = fake(s->GetCreatedUnit());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->area, 2);
    EXPECT_EQ(made->x, 30.0f);
    EXPECT_EQ(made->z, 40.0f);
    EXPECT_EQ(s->acted, 0);
}

TEST_F(AIStrongholdTest, ReinforcementIdsAndThePacketTheyAreSentWith) {
    // The next serial is 254, so three units cover the last two values and the wrap to 0.
    world_.serial = 253;
    world_.shownArea = 2;
    std::vector<int32_t> ids;
    for (int kind : {0, 1}) {
        world_.nextKind = kind;
        auto* s = new AIStronghold(root_, 50);
        ASSERT_EQ(s->Start(), 1);
        finish(s);
        ids.push_back(s->GetCreatedUnit());
    }
    ASSERT_EQ(ids.size(), 2u);
    // Player 1 of influence 1, serials 254 and 255, member type 0x123.
    EXPECT_EQ(uint32_t(ids[0]), 0x11FE0123u);
    // The serial fills bits 16 to 23 and the member type the low 16 bits: 0xFF is 255 and 0x0123
    // is the type.
    EXPECT_EQ(uint32_t(ids[1]), 0x11FF0123u);
    auto* third = new AIStronghold(root_, 50);
    ASSERT_EQ(third->Start(), 1);
    finish(third);
    EXPECT_EQ(uint32_t(third->GetCreatedUnit()), 0x11000123u);  // wrapped after 255

    const auto packets = reinforcementPackets();
    ASSERT_EQ(packets.size(), 3u);
    const std::vector<uint8_t>& p = packets[0];
    ASSERT_EQ(p.size(), 80u);
    EXPECT_EQ(at<float>(p, 16), 30.0f);
    EXPECT_EQ(at<float>(p, 24), 40.0f);
    EXPECT_EQ(at<float>(p, 32), 0.0f);
    EXPECT_EQ(at<int32_t>(p, 48), 0x123);
    EXPECT_EQ(p[52], 1);
    EXPECT_EQ(p[53], 2);
    EXPECT_EQ(p[54], 0xE);  // bits 16 to 19 of the unit id
    EXPECT_EQ(p[55], 255);
    EXPECT_EQ(at<int32_t>(p, 56), 1);
    EXPECT_EQ(at<int32_t>(p, 60), 0);   // the reserve character
    EXPECT_EQ(at<int32_t>(p, 64), -1);  // no vehicle beside a character
    // The second unit was made with kind 1, so the two fields swap: no character, and vehicle 0 of
    // the reserve.
    EXPECT_EQ(at<int32_t>(packets[1], 60), -1);
    EXPECT_EQ(at<int32_t>(packets[1], 64), 0);
}

TEST_F(AIStrongholdTest, ScoresByTheUnitsAround) {
    auto* s = new AIStronghold(root_, 50);
    const struct {
        // The four cases fit 15 for each hostile above two, plus 5 for the own unit: one own and
        // four hostile give 2 * 15 + 5 = 35.
        int own, hostile, score;
    } cases[] = {{1, 4, 35}, {1, 3, 20}, {0, 2, 0}, {0, 3, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << "/" << c.hostile);
        // The same AI is asked again after the units change, so the score has to be worked out on
        // each call.
        world_.units.clear();
        int32_t id = 100;
        for (int i = 0; i < c.own; ++i)
            unit(id++, 1, 0.0f, 0.0f).area = 2;
        for (int i = 0; i < c.hostile; ++i)
            unit(id++, 0, 0.0f, 0.0f).area = 2;
        EXPECT_EQ(s->GetScore(), c.score);
    }
}
