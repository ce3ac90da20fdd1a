#include "standard/matchui/MatchMenu.h"

#include <gtest/gtest.h>

#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/tests/MatchGridTestSupport.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "tools/pkbfixtures/PkbFixtures.h"
#include "tools/stdfixtures/MatchPackFixtures.h"

namespace {

// Built when started, hidden until activated; opening shows it with the pad taken.
void StartMenu(MatchMenu& menu, PkbMatchCore& core) {
    menu.Create();
    menu.Tick();
    menu.Bind(&core, nullptr);
    menu.Step();
    ASSERT_NE(menu.MainInstance(), nullptr);
    EXPECT_TRUE(menu.TestFlags(1));
    EXPECT_EQ(menu.drawLayer, 6);
}

// Both menus on the 2D heap, started: built, hidden until activated.
struct BothMenus {
    explicit BothMenus(PkbMatchCore& core)
        : seven(nullptr, 10, PkbResourceManager::Get().GetHeap(0)),
          five(nullptr, 1, PkbResourceManager::Get().GetHeap(0)) {
        StartMenu(seven, core);
        StartMenu(five, core);
    }
    MatchMenu7 seven;
    MatchMenu5 five;
};

// The grey and disabled entries by the core's flags: the tactics entry (2 of the seven, 1 of
// the five) needs the tactics flag; the versus flag disables three entries of each menu. A
// decided versus-disabled entry closes the menu to play with the resume code.
TEST(MatchMenu, EntriesGreyByFlags) {
    RunWithLayoutsAndMatch([](AppSystem&, PkbMatchCore& core) {
        BothMenus menus(core);
        MatchMenu7& seven = menus.seven;
        MatchMenu5& five = menus.five;
        struct Menu {
            MatchMenu* menu;
            int32_t tacticsEntry, tacticsLabel;
            std::vector<int32_t> versusEntries, versusLabels;
            int32_t resume;
        };
        const Menu table[] = {{&seven, 2, 268, {3, 5, 6}, {270, 274, 276}, 18},
                              {&five, 1, 244, {2, 3, 4}, {246, 248, 250}, 5}};
        for (const Menu& k : table) {
            for (uint8_t tactics : {0, 1}) {
                for (uint8_t versus : {0, 1}) {
                    SCOPED_TRACE(testing::Message()
                                 << "menu of " << k.menu->control.CellCount() << " tactics "
                                 << int(tactics) << " versus " << int(versus));
                    core.tacticsByte = tactics;
                    core.versus = versus;
                    k.menu->Activate();
                    EXPECT_FALSE(k.menu->TestFlags(1));
                    EXPECT_TRUE(k.menu->HoldsPad());
                    EXPECT_EQ(k.menu->control.IsCellDisabled(k.tacticsEntry), tactics == 0);
                    QlvPart* label = k.menu->MainInstance()->FindPartById(k.tacticsLabel);
                    ASSERT_NE(label, nullptr);
                    EXPECT_EQ(label->GetModifier(), &k.menu->TacticsModifier());
                    for (size_t i = 0; i < k.versusEntries.size(); ++i) {
                        EXPECT_EQ(k.menu->control.IsCellDisabled(k.versusEntries[i]),
                                  versus != 0 ? 1 : 0);
                        if (versus != 0) {
                            QlvPart* v = k.menu->MainInstance()->FindPartById(k.versusLabels[i]);
                            ASSERT_NE(v, nullptr);
                            EXPECT_EQ(v->GetModifier(), &k.menu->VersusModifier());
                        }
                    }
                    if (versus != 0) {
                        // A disabled entry decided all the same closes the menu to play.
                        k.menu->decided = k.versusEntries[0];
                        k.menu->phase = 2;
                        MatchRequest r{};
                        int32_t next = -1;
                        EXPECT_EQ(k.menu->Poll(r, next), 1);
                        EXPECT_EQ(r.kind, 0);
                        EXPECT_EQ(r.code, k.resume);
                        EXPECT_EQ(next, 0);
                        EXPECT_TRUE(k.menu->TestFlags(1));
                        EXPECT_FALSE(k.menu->HoldsPad());
                    }
                }
            }
        }
    });
}

// The decisions of both menus: request and next focus by entry (-1: the match task's), the
// prompt entry opening the presentation's panel; the forced close; a poll before a decision
// asks for nothing.
TEST(MatchMenu, Decisions) {
    RunWithLayoutsAndMatch([](AppSystem&, PkbMatchCore& core) {
        BothMenus menus(core);
        MatchMenu7& seven = menus.seven;
        MatchMenu5& five = menus.five;
        struct Case {
            MatchMenu* menu;
            int32_t entry;
            int32_t kind, code, focus;
        };
        const Case cases[] = {
            {&seven, 0, 0, 18, 0}, {&seven, 1, 1, -5, -1}, {&seven, 2, 0, 13, -1},
            {&seven, 3, 0, 23, 0}, {&seven, 4, 0, 19, 12}, {&seven, 5, 0, 15, 8},
            {&seven, 6, 0, 16, 9}, {&seven, 9, 0, 18, 0},  {&five, 0, 1, -5, -1},
            {&five, 1, 0, 13, -1}, {&five, 2, 0, 23, 0},   {&five, 3, 0, 15, 8},
            {&five, 4, 0, 16, 9},  {&five, 7, 0, 5, 0},
        };
        core.tacticsByte = 1;
        auto* presenter =
            dynamic_cast<PkbMatchPresenter*>(core.GetComponent(PkbMatchPresenter::kId));
        ASSERT_NE(presenter, nullptr);
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.menu->control.CellCount() << " entry " << k.entry);
            k.menu->Activate();
            MatchRequest r{};
            r.code = -5;
            int32_t next = -1;
            EXPECT_EQ(k.menu->Poll(r, next), 0);  // opening, nothing decided
            k.menu->decided = k.entry;
            k.menu->phase = 2;
            EXPECT_EQ(presenter->GetPanelState(), k.code == 19 ? 0 : presenter->GetPanelState());
            EXPECT_EQ(k.menu->Poll(r, next), 1);
            EXPECT_EQ(r.side, core.GetUserSide());
            EXPECT_EQ(r.kind, k.kind);
            EXPECT_EQ(r.code, k.code);
            EXPECT_EQ(next, k.focus);
            if (k.code == 19) {
                EXPECT_EQ(presenter->GetPanelState(), 2);
            }
            EXPECT_TRUE(k.menu->TestFlags(1));
            EXPECT_EQ(k.menu->GetDecidedIndex(), -1);
            EXPECT_EQ(k.menu->Poll(r, next), 0);  // closed: asks nothing more
        }
        for (MatchMenu* menu : {static_cast<MatchMenu*>(&seven), static_cast<MatchMenu*>(&five)}) {
            menu->Activate();
            MatchRequest r{};
            int32_t next = -1;
            EXPECT_EQ(menu->Finish(r, next), 1);
            EXPECT_EQ(r.code, menu == &seven ? 18 : 5);
            EXPECT_EQ(next, 0);
            EXPECT_TRUE(menu->TestFlags(1));
            EXPECT_FALSE(menu->HoldsPad());
        }
    });
}

// The match shows every control outside HUD mode 1, so a menu draws by its grid alone: nothing
// before its first opening, its panel while open, nothing once its grid has closed after a
// decision or a forced close.
TEST(MatchMenu, DrawnOnlyWhileOpen) {
    RunWithLayoutsAndMatch([](AppSystem&, PkbMatchCore& core) {
        BothMenus menus(core);
        for (MatchMenu* menu :
             {static_cast<MatchMenu*>(&menus.seven), static_cast<MatchMenu*>(&menus.five)}) {
            SCOPED_TRACE(testing::Message() << "menu of " << menu->control.CellCount());
            // One frame as the match task runs it: shown, ticked, drawn on its layer.
            auto frame = [menu] {
                menu->ClearFlags(1);
                menu->Tick();
                const int32_t before = menu->MainInstance()->SubmitCount();
                menu->Draw(6);
                return menu->MainInstance()->SubmitCount() - before;
            };
            auto closes = [&frame] {
                int32_t frames = 0;
                while (frame() != 0 && frames < 60) {
                    ++frames;
                }
                return frames < 60;
            };
            for (int32_t i = 0; i < 3; ++i) {
                EXPECT_EQ(frame(), 0);
            }
            for (bool forced : {false, true}) {
                menu->Activate();
                EXPECT_EQ(frame(), 1);
                EXPECT_EQ(frame(), 1);
                MatchRequest r{};
                int32_t next = -1;
                if (forced) {
                    EXPECT_EQ(menu->Finish(r, next), 1);
                } else {
                    menu->decided = 0;
                    menu->phase = 2;
                    EXPECT_EQ(menu->Poll(r, next), 1);
                }
                EXPECT_TRUE(closes());
                for (int32_t i = 0; i < 3; ++i) {
                    EXPECT_EQ(frame(), 0);
                }
            }
        }
    });
}

}  // namespace
