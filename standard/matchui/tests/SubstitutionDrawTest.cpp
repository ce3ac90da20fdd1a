#include <gtest/gtest.h>

#include "standard/matchui/SubstitutionList.h"
#include "standard/matchui/SubstitutionPanel.h"
#include "standard/matchui/SubstitutionState.h"
#include "standard/matchui/tests/MatchGridTestSupport.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"

namespace {

void Start(MatchControl& c, PkbMatchCore& core, const SubstitutionState* s) {
    c.Create();
    c.Tick();
    c.Bind(&core, nullptr);
    c.BindSubstitution(s);
    c.Step();
}

int32_t Draws(const DrawObjectQlvBase* o) {
    return o != nullptr ? o->SubmitCount() : -1;
}

// The lists and the panel draw on layer 6 only while the match state is 6: the list's panel,
// its row cursors at the panel's row parts and a pick marker at each row it has picked; the
// panel with its two buttons.
TEST(SubstitutionDraw, ListsAndPanelInMatchState6) {
    RunWithLayoutsAndMatch([](AppSystem&, PkbMatchCore& core) {
        CHeap* heap = PkbResourceManager::Get().GetHeap(0);
        SubstitutionState s;
        s.maxCount = 3;
        s.outCount = 2;
        s.outSlots[0] = 3;
        s.outSlots[1] = 7;
        s.inCount = 1;
        s.inSlots[0] = 5;
        StarterList starters(nullptr, 4, heap);
        BenchList bench(nullptr, 3, heap);
        SubstitutionPanel panel(nullptr, 2, heap);
        for (MatchControl* c :
             {static_cast<MatchControl*>(&starters), static_cast<MatchControl*>(&bench),
              static_cast<MatchControl*>(&panel)}) {
            Start(*c, core, &s);
        }
        ASSERT_NE(starters.Panel(), nullptr);
        ASSERT_NE(bench.Panel(), nullptr);
        ASSERT_NE(panel.Panel(), nullptr);
        for (int32_t state : {0, 7, 6}) {
            SCOPED_TRACE(state);
            core.requestWord = state;
            const int32_t before[3] = {Draws(starters.Panel()), Draws(bench.Panel()),
                                       Draws(panel.Panel())};
            starters.Draw(6);
            bench.Draw(6);
            panel.Draw(6);
            const int32_t drawn = state == 6 ? 1 : 0;
            EXPECT_EQ(Draws(starters.Panel()) - before[0], drawn);
            EXPECT_EQ(Draws(bench.Panel()) - before[1], drawn);
            EXPECT_EQ(Draws(panel.Panel()) - before[2], drawn);
        }
        // Two outgoing picks marked on the starters list, one incoming on the bench list.
        EXPECT_EQ(Draws(starters.PickMarker(0)), 1);
        EXPECT_EQ(Draws(starters.PickMarker(1)), 1);
        EXPECT_EQ(Draws(starters.PickMarker(2)), 0);
        EXPECT_EQ(Draws(bench.PickMarker(0)), 1);
        EXPECT_EQ(Draws(bench.PickMarker(1)), 0);
        // The second outgoing pick sits at the starters panel's part for row 7.
        float x = 0, y = 0, px = 0, py = 0;
        starters.PickMarker(1)->Root()->GetPosition(&x, &y);
        ASSERT_NE(starters.Panel()->FindPartById(369 + 7), nullptr);
        starters.Panel()->FindPartById(369 + 7)->GetPosition(&px, &py);
        EXPECT_FLOAT_EQ(x, px);
        EXPECT_FLOAT_EQ(y, py);
        EXPECT_EQ(starters.Panel()->Root()->GetSortByte(3), 3);
        EXPECT_EQ(starters.Panel()->Root()->GetSortByte(2), 71);
    });
}

}  // namespace
