#include <gtest/gtest.h>

#include "standard/matchui/TeamBadgeControl.h"
#include "standard/matchui/tests/MatchGridTestSupport.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"

namespace {

int32_t Draws(const DrawObjectQlvBase* o) {
    return o != nullptr ? o->SubmitCount() : -1;
}

float Picture(const DrawObjectQlvBase* o, int32_t part) {
    const QlvPart* p = o != nullptr ? o->FindPartById(part) : nullptr;
    return p != nullptr ? p->GetPicture() : -1.0f;
}

// Each side's badge shows its own active tactic at its picture part (178 side 0, 183 side 1),
// also once both are drawn; priority 58 in match state 3, else 14, on layer 0; drawn only
// while the head-up display mode is 0.
TEST(TeamBadges, EachSideShowsItsTacticWhileTheHudIsOn) {
    RunWithLayoutsAndMatch([](AppSystem&, PkbMatchCore& core) {
        CHeap* heap = PkbResourceManager::Get().GetHeap(0);
        TeamBadgeControl badges(nullptr, 7, heap);
        badges.Create();
        badges.Tick();
        badges.Bind(&core, nullptr);
        ASSERT_NE(badges.Badge(0), nullptr);
        ASSERT_NE(badges.Badge(1), nullptr);
        EXPECT_EQ(badges.Badge(2), nullptr);
        ASSERT_TRUE(core.GetTeam(0)->SetActiveTactic(2));
        ASSERT_TRUE(core.GetTeam(1)->SetActiveTactic(1));
        struct Case {
            int32_t state;
            int32_t hudMode;
            int32_t priority;
            int32_t drawn;
        };
        for (const Case& k : {Case{3, 0, 58, 1}, Case{0, 0, 14, 1}, Case{1, 1, 14, 0}}) {
            SCOPED_TRACE(k.state);
            core.matchState = k.state;
            core.hudMode = k.hudMode;
            badges.Step();
            const int32_t before[2] = {Draws(badges.Badge(0)), Draws(badges.Badge(1))};
            badges.Draw(0);
            for (int32_t side = 0; side < 2; ++side) {
                EXPECT_EQ(Draws(badges.Badge(side)) - before[side], k.drawn) << side;
                EXPECT_EQ(badges.Badge(side)->Root()->GetSortByte(3), 0) << side;
                EXPECT_EQ(badges.Badge(side)->Root()->GetSortByte(2), k.priority) << side;
            }
            EXPECT_EQ(Picture(badges.Badge(0), 178), 2.0f);
            EXPECT_EQ(Picture(badges.Badge(1), 183), 1.0f);
        }
        MatchRequest request{};
        int32_t next = -1;
        EXPECT_EQ(badges.Poll(request, next), 0);
        EXPECT_EQ(next, -1);
    });
}

}  // namespace
