/*
 * Runs IfUtility::CreateAreaMarkers over a hand-built battle and checks the parts it attaches,
 * then checks the two motion tables by themselves. The battle information points to records owned
 * by the test, while each stronghold's area, side and objective come from a fake query that SetUp
 * installs. That query needs g_first and g_facts set before the markers are made.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfUtility.h"
#include "tarn/if/tests/IfTestSupport.h"

using namespace iftest;

namespace {

// Stronghold facts by the entry's index in the battle information: {area, side, objective}.
const IfUtility::StrongholdFacts* g_facts = nullptr;
const BmStrongholdEntry* g_first = nullptr;

// The pointer difference gives the index: the third stronghold reads g_facts[2], {2, 0, 1}.
// Nothing checks the bound, so a facts table needs at least strongholdCount rows.
int fakeQuery(const BmStrongholdEntry* e, IfUtility::StrongholdFacts* out) {
    *out = g_facts[e - g_first];
    return 1;
}

class IfAreaMarkersTest : public IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it is checked
        // again here.
        if (HasFatalFailure())
            return;
        ASSERT_NE(BmGameInfo::Create(), nullptr);
        info_ = BmGetBattleInfo();
        ASSERT_NE(info_, nullptr);
        g_first = info_->strongholds;
        IfUtility::SetStrongholdQuery(&fakeQuery);
        parent_ = new IfParts(0, nullptr, 13);
    }
    void TearDown() override {
        delete parent_;
        IfUtility::SetStrongholdQuery(nullptr);
        BmGameInfoDestroy();
        IfTest::TearDown();
    }
    // The cast gives null for a child of another type, so the callers' null check also proves the
    // type.
    IfPartsModelSprite* marker(int i) {
        return dynamic_cast<IfPartsModelSprite*>(parent_->GetChildren().GetAt(i)->AsParts());
    }
    BmBattleInfo* info_ = nullptr;
    IfParts* parent_ = nullptr;
};

TEST_F(IfAreaMarkersTest, MarkersShowTheSidesOfTheirAreasStrongholds) {
    static const uint8_t bound[4] = {1, 0, 0, 0};
    for (int a : {0, 1, 2, 3})
        info_->areas[a].record = bound;  // area 4 is missing
    uint8_t records[6][116] = {};
    // Areas count from 1 here but from 0 in info_->areas. Sides combine as bits, 1 for side 0 and
    // 2 for side 1: area 0 has both, 1 | 2 = 3, hence motion 3.
    static const IfUtility::StrongholdFacts facts[] = {
        {1, 0, 0}, {1, 1, 0},  // area 0: both sides
        {2, 0, 1},             // area 1: side 0, its objective
        {3, 1, 0},             // area 2: another side
        {9, 0, 0},             // outside the areas: ignored
        {5, 0, 0},             // area 4, which is missing
    };
    for (int i = 0; i < 6; ++i)
        info_->strongholds[i].record = records[i];
    info_->strongholdCount = 6;
    g_facts = facts;
    uint8_t reinforcement[116] = {};
    const int32_t id = 1207;
    std::memcpy(reinforcement + 112, &id, 4);
    info_->reinforcements[0].reinforcement = reinforcement;
    info_->reinforcements[0].record = reinforcement;
    info_->reinforcementCount = 2;  // the second entry is absent

    const int32_t made =
        IfUtility::CreateAreaMarkers(40, parent_, 0, nullptr, nullptr, nullptr, nullptr, 7, 0.5f);
    // Five area markers, one objective (left unattached: its node is not there), one
    // reinforcement.
    EXPECT_EQ(made, 7);
    ASSERT_EQ(parent_->GetChildren().GetCount(), 6);
    const struct {
        int motion;
        bool drawn;
    } want[] = {{3, true}, {0, true}, {1, true}, {2, true}, {0, false}};
    for (int a = 0; a < 5; ++a) {
        SCOPED_TRACE(a);
        IfPartsModelSprite* m = marker(a);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetId(), 40 + a);
        EXPECT_EQ(m->GetState(), 0);
        EXPECT_EQ(m->HasFlag(kIfNoDraw), !want[a].drawn);
        if (want[a].drawn) {
            EXPECT_EQ(m->GetStateMotion(0), want[a].motion);
        }
        EXPECT_FLOAT_EQ(m->GetScale().x, 0.5f);
        EXPECT_FLOAT_EQ(m->GetScale().z, 1.0f);
    }
    IfPartsModelSprite* r = marker(5);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetId(), 46);  // after the objective part (45)
    EXPECT_EQ(r->GetStateMotion(0), 2);
}

// An objective shows motion 2 both for no side and for both sides, where an area tells the two
// apart as 2 and 3.
TEST(IfUtility, MarkerMotions) {
    const struct {
        uint32_t sides;
        int32_t area, objective;
    } cases[] = {{3, 3, 2}, {1, 0, 0}, {2, 1, 1}, {0, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sides);
        EXPECT_EQ(IfUtility::AreaMarkerMotion(c.sides), c.area);
        EXPECT_EQ(IfUtility::ObjectiveMarkerMotion(c.sides), c.objective);
    }
}

}  // namespace
