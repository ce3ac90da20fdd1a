#include <gtest/gtest.h>

#include <string>

#include "standard/matchui/SubstitutionList.h"
#include "standard/matchui/SubstitutionPanel.h"
#include "standard/matchui/SubstitutionState.h"
#include "standard/matchui/tests/MatchGridTestSupport.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/sys/Font.h"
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

// The rows of both lists in match state 6: each row with a player shows his name (set by the
// batch's reset) on its base object at the list's row part, its frame and position picture,
// and the cannot-leave sign only for a starter who may not go off or a substitute who may not
// come on; a row without a player draws none of them.
TEST(SubstitutionDraw, RowsShowTheirPlayersNamesAndSigns) {
    RunWithLayoutsAndMatch([](AppSystem&, PkbMatchCore& core) {
        CHeap* heap = PkbResourceManager::Get().GetHeap(0);
        PkbTeam& team = *core.GetTeam(0);
        SubstitutionState s;
        StarterList starters(nullptr, 4, heap);
        BenchList bench(nullptr, 3, heap);
        Start(starters, core, &s);
        Start(bench, core, &s);
        team.GetPlayerBySlot(2)->SetCounter(4);  // may not go off now
        team.GetBenchPlayer(1)->SetCounter(4);   // may not come on now
        starters.ResetBatch();
        bench.ResetBatch();
        core.requestWord = 6;
        starters.Draw(6);
        bench.Draw(6);
        struct Case {
            SubstitutionList* list;
            int32_t row;
            int32_t rowPart;
            bool cannotLeave;
        };
        const Case cases[] = {{&starters, 0, 369, false},
                              {&starters, 2, 371, true},
                              {&starters, 10, 379, false},
                              {&bench, 0, 360, false},
                              {&bench, 1, 361, true}};
        for (const Case& k : cases) {
            SCOPED_TRACE(k.rowPart);
            const PkbPlayer* p =
                k.list == &starters ? team.GetPlayerBySlot(k.row) : team.GetBenchPlayer(k.row);
            ASSERT_NE(p, nullptr);
            ASSERT_NE(k.list->RowName(k.row), nullptr);
            EXPECT_EQ(std::u16string(k.list->RowName(k.row)->GetText()),
                      std::u16string(p->GetName()));
            DrawObjectQlvBase* base = k.list->RowObject(k.row, 384);
            ASSERT_NE(base, nullptr);
            EXPECT_EQ(Draws(base), 1);
            EXPECT_EQ(Draws(k.list->RowObject(k.row, 392)), 1);
            EXPECT_EQ(Draws(k.list->RowObject(k.row, 406)), 1);
            EXPECT_EQ(Draws(k.list->RowObject(k.row, 424)), k.cannotLeave ? 1 : 0);
            float x = 0, y = 0, px = 0, py = 0;
            base->Root()->GetPosition(&x, &y);
            k.list->Panel()->FindPartById(k.rowPart)->GetPosition(&px, &py);
            EXPECT_FLOAT_EQ(x, px);
            EXPECT_FLOAT_EQ(y, py);
        }
        // A bench entry without a player: no name, nothing drawn.
        for (int32_t row = 0; row < 7; ++row) {
            if (team.GetBenchPlayer(row) == nullptr) {
                EXPECT_EQ(std::u16string(bench.RowName(row)->GetText()), u"") << row;
                EXPECT_EQ(Draws(bench.RowObject(row, 384)), 0) << row;
            }
        }
        // Outside match state 6 the rows are not drawn.
        core.requestWord = 7;
        starters.Draw(6);
        EXPECT_EQ(Draws(starters.RowObject(0, 384)), 1);
    });
}

}  // namespace
