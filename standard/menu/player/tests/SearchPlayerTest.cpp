// The player search on the menu task: its condition screen, the popups and the keyword list,
// the search over the sample world's other clubs and the list of the hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "standard/menu/player/MenuCtrl_NationSelect.h"
#include "standard/menu/player/MenuCtrl_PlayerListOtr.h"
#include "standard/menu/player/MenuCtrl_SearchPlayer.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/SearchScreens.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kLine[3] = {10, 12, 11};
constexpr int32_t kLineMask = 1 << 10 | 1 << 11 | 1 << 12;

class SearchPlayer : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override {
        playertest::WritePlayerMenuDisc();
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
    }
    static bool Waits(const MenuCtrl& c, int32_t handle) {
        return playertest::WaitsForInput(c, handle);
    }
    static bool OnConditions(const MenuCtrl_SearchPlayer& c) {
        return c.GetState() == 2 && Waits(c, c.ConditionHandle());
    }
    static bool MenuGone() { return gTaskManager->GetTask(1) == nullptr; }
    // Each club's roster from the players the master table starts there, as a new game has.
    static void FillRosters() {
        for (int32_t club = 1; club < 238; ++club) {
            ClubRoster& roster = sim_state().rosters[club];
            std::memset(&roster, 0, sizeof roster);
            roster.club_id = club;
            roster.club_kind = 3;
            roster.club_level = sim_club_record(club)->level;
            int32_t k = 0;
            for (int32_t id = 1; id < 14320 && k < 23; ++id) {
                const PlayerMaster* p = sim_player_master(id);
                if (p->player_id == id && p->start_club_id == club) {
                    sim_make_roster_entry(roster.entries[k++], p);
                }
            }
        }
    }
    // Every roster player outside clubs 2 and 3 listed (flag 0x80), so a search lists fewer
    // than 50.
    static void OnlyTwoClubs() {
        for (int32_t club = 1; club < 238; ++club) {
            for (RosterEntry& e : sim_state().rosters[club].entries) {
                if (club != 2 && club != 3) {
                    e.flags |= 0x80;
                }
            }
        }
    }
    void RunSearch(const std::function<void(MenuCtrl_SearchPlayer&)>& body,
                   const std::function<void()>& before = {}) {
        block_[0] = &done_;
        Run<MenuCtrl_SearchPlayer>(
            "MenuCtrl_SearchPlayer", "SEARCH_PLAYER", 2097152u, block_, sizeof block_,
            [&](MenuCtrl_SearchPlayer& c) {
                ASSERT_TRUE(Until([&] { return OnConditions(c); }));
                body(c);
            },
            [&] {
                FillRosters();
                if (before) {
                    before();
                }
            });
    }
    // The condition screen's cursor on `cell`, decided.
    void Decide(MenuCtrl_SearchPlayer& c, int32_t cell) {
        ASSERT_TRUE(Until([&] { return OnConditions(c); }));
        c.GetScreen(c.ConditionHandle())->SetCursor(cell);
        app_->Frame();
        Press({"CIRCLE"});
    }
    // Opens row's popup and decides its cell `cell`; back on the condition screen.
    void InPopup(MenuCtrl_SearchPlayer& c, int32_t row, const std::vector<int32_t>& cells) {
        Decide(c, row);
        const int32_t h = c.PopupHandle(row);
        for (int32_t cell : cells) {
            ASSERT_TRUE(Until([&] { return c.GetState() == 5 && Waits(c, h); }));
            c.GetScreen(h)->SetCursor(cell);
            app_->Frame();
            Press({"CIRCLE"});
        }
    }
    SearchPositionPopup* Positions(const MenuCtrl_SearchPlayer& c) const {
        return dynamic_cast<SearchPositionPopup*>(c.GetScreen(c.PopupHandle(1)));
    }
    MenuCtrl_PlayerListOtrEx* FoundList() const {
        return menu_->Current() != nullptr
                   ? dynamic_cast<MenuCtrl_PlayerListOtrEx*>(menu_->Current()->controller)
                   : nullptr;
    }
    int32_t done_ = 0;
    int32_t* block_[1] = {};
};

// Without a condition every eligible player of the other clubs is a hit: 50 or more give the
// timed 11700 and no list; with fewer the hits are listed, and leaving the list without a
// target reopens the same conditions; cancel writes 0 into the done word.
TEST_F(SearchPlayer, TheSearchListsItsHitsOrRefusesFiftyOrMore) {
    RunSearch([&](MenuCtrl_SearchPlayer& c) {
        EXPECT_EQ(playertest::Shown(c), "F337.T0.700");
        Decide(c, SearchConditionScreen::kSearch);
        ASSERT_TRUE(Until([&] { return OnConditions(c); }));
        EXPECT_EQ(c.LastTimedMessage(), 11700);
        EXPECT_EQ(FoundList(), nullptr);
        EXPECT_TRUE(Top(&c));

        OnlyTwoClubs();
        std::vector<int32_t> eligible;
        for (int32_t club : {2, 3}) {
            for (const RosterEntry& e : sim_state().rosters[club].entries) {
                if (sim_is_valid_player_id(e.player_id) && (e.flags & 0x3ff80u) == 0 &&
                    e.age < 43) {
                    eligible.push_back(e.player_id);
                }
            }
        }
        ASSERT_FALSE(eligible.empty());
        // An age class narrows nothing out of the record; only its flag is kept.
        InPopup(c, 2, {1});
        ASSERT_TRUE(Until([&] { return OnConditions(c); }));
        const SearchConditions kept = c.Conditions();
        EXPECT_EQ(kept.flags, 0x04u);
        EXPECT_EQ(kept.ageClass, 1);
        InPopup(c, 2, {3});  // clear
        ASSERT_TRUE(Until([&] { return OnConditions(c); }));
        EXPECT_EQ(c.Conditions().flags, 0u);
        EXPECT_EQ(c.Conditions().ageClass, 1);

        Decide(c, SearchConditionScreen::kSearch);
        ASSERT_TRUE(Until([&] { return FoundList() != nullptr && FoundList()->GetState() != 0; }));
        MenuCtrl_PlayerListOtrEx* list = FoundList();
        ASSERT_EQ(list->EntryCount(), static_cast<int32_t>(eligible.size()));
        // The list groups its rows by line; the hits are the eligible players, each with its
        // club and offer state 3.
        std::vector<int32_t> listed;
        for (int32_t i = 0; i < list->EntryCount(); ++i) {
            const PlayerListEntry& e = list->Entry(i);
            listed.push_back(static_cast<int32_t>(e.member.player_id));
            EXPECT_EQ(e.offer_state, 3);
            EXPECT_TRUE(e.club_id == 2 || e.club_id == 3) << e.club_id;
            EXPECT_EQ(e.unavailable, 0);
        }
        std::sort(listed.begin(), listed.end());
        std::sort(eligible.begin(), eligible.end());
        EXPECT_EQ(listed, eligible);
        Press({"CROSS"}, [&] { return Top(&c); });
        ASSERT_TRUE(Until([&] { return OnConditions(c); }));
        EXPECT_EQ(c.Conditions().flags, 0u);
        EXPECT_EQ(c.Conditions().ageClass, 1);
        EXPECT_EQ(done_, 0);
        done_ = 7;  // read only when a pushed menu returns
        Press({"CROSS"}, MenuGone);
        EXPECT_TRUE(Until(MenuGone));
        EXPECT_EQ(done_, 0);
    });
}

// The position popup: a line header switches its three positions on, then off; OK with none on
// leaves the condition off; OK with some sets it and the row shows them; clear all zeroes the
// conditions while the popup keeps its toggles.
TEST_F(SearchPlayer, ThePositionPopupTogglesLinesAndKeepsItsToggles) {
    RunSearch([&](MenuCtrl_SearchPlayer& c) {
        InPopup(c, 1, {SearchPositionPopup::kOk});
        ASSERT_TRUE(Until([&] { return OnConditions(c); }));
        EXPECT_EQ(c.Conditions().flags & 0x02u, 0u);
        ASSERT_NE(Positions(c), nullptr);
        EXPECT_EQ(Positions(c)->GetMask(), 0);

        InPopup(c, 1, {0});
        ASSERT_TRUE(Until([&] { return c.GetState() == 5; }));
        EXPECT_EQ(Positions(c)->GetMask(), kLineMask);
        c.GetScreen(c.PopupHandle(1))->SetCursor(0);
        Press({"CIRCLE"});
        EXPECT_EQ(Positions(c)->GetMask(), 0);
        // A single position flips; the header then switches the whole line on.
        c.GetScreen(c.PopupHandle(1))->SetCursor(2);
        Press({"CIRCLE"});
        EXPECT_EQ(Positions(c)->GetMask(), 1 << 12);
        c.GetScreen(c.PopupHandle(1))->SetCursor(0);
        Press({"CIRCLE"});
        EXPECT_EQ(Positions(c)->GetMask(), kLineMask);
        EXPECT_EQ(c.GetState(), 5);  // toggles are no decision
        c.GetScreen(c.PopupHandle(1))->SetCursor(SearchPositionPopup::kOk);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return OnConditions(c); }));
        EXPECT_EQ(c.Conditions().flags, 0x02u);
        EXPECT_EQ(c.Conditions().positions, kLineMask);
        auto* screen = dynamic_cast<SearchConditionScreen*>(c.GetScreen(c.ConditionHandle()));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->RowAnimation(1), 187);
        for (int32_t p : kLine) {
            EXPECT_EQ(screen->PositionAnimation(p), 228);
        }
        EXPECT_EQ(screen->PositionAnimation(0), 229);

        Decide(c, SearchConditionScreen::kClearAll);
        ASSERT_TRUE(Until([&] { return OnConditions(c); }));
        EXPECT_EQ(c.Conditions().flags, 0u);
        EXPECT_EQ(c.Conditions().positions, 0);
        EXPECT_EQ(screen->RowAnimation(1), 188);
        EXPECT_EQ(Positions(c)->GetMask(), kLineMask);
    });
}

// The age, area and keyword rows: a table of popup cells and what they set; the area map
// lights the cursor area; the keyword list holds the 11 keywords, explains the one under its
// cursor and marks the chosen one.
TEST_F(SearchPlayer, TheRowsPopupsSetTheirConditions) {
    struct Case {
        int32_t row, cell;
        uint32_t flags;
        int32_t SearchConditions::*field;
        int32_t value;
    };
    const Case cases[] = {
        {2, 0, 0x04, &SearchConditions::ageClass, 0}, {2, 2, 0x04, &SearchConditions::ageClass, 2},
        {2, 3, 0x00, &SearchConditions::ageClass, 2}, {3, 4, 0x10, &SearchConditions::area, 4},
        {3, 1, 0x10, &SearchConditions::area, 1},     {3, 5, 0x00, &SearchConditions::area, 1},
        {5, 1, 0x00, &SearchConditions::keyword, 0},  {4, 1, 0x00, &SearchConditions::nation, 0},
    };
    RunSearch([&](MenuCtrl_SearchPlayer& c) {
        for (const Case& k : cases) {
            InPopup(c, k.row, {k.cell});
            ASSERT_TRUE(Until([&] { return OnConditions(c); }));
            EXPECT_EQ(c.Conditions().flags, k.flags) << k.row << " " << k.cell;
            EXPECT_EQ(c.Conditions().*k.field, k.value) << k.row << " " << k.cell;
        }
        // The map follows a preset cursor.
        auto* area = dynamic_cast<SearchAreaPopup*>(c.GetScreen(c.PopupHandle(3)));
        ASSERT_NE(area, nullptr);
        area->SetCursor(2);
        for (int32_t m = 0; m < 25; ++m) {
            const bool lit =
                m == 0 || m == 5 || m == 6 || m == 10 || m == 11 || m == 15 || m == 16 || m == 20;
            EXPECT_EQ(area->MapAnimation(m), lit ? 234 : 235) << m;
        }
        area->SetCursor(5);
        EXPECT_EQ(area->MapAnimation(12), 235);

        // The keyword list: 11 rows, row 3 is keyword 4.
        InPopup(c, 5, {0});
        ASSERT_TRUE(Until([&] { return c.GetState() == 16 && Waits(c, c.KeywordListHandle()); }));
        auto* list = dynamic_cast<KeywordListScreen*>(c.GetScreen(c.KeywordListHandle()));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->EntryCount(), 11);
        EXPECT_EQ(KeywordListScreen::KeywordAt(-1), 0);
        list->SetCursor(3);
        app_->Frame();
        EXPECT_EQ(c.ShownKeywordText(), 4);
        EXPECT_EQ(playertest::Shown(c), "F427.T1.4");
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return OnConditions(c); }));
        EXPECT_EQ(c.Conditions().flags, 0x20u);
        EXPECT_EQ(c.Conditions().keyword, 4);
        EXPECT_EQ(list->RowMark(3), 27);
        EXPECT_EQ(list->RowMark(0), 28);
        EXPECT_TRUE(c.TestScreenFlags(c.KeywordListHandle(), MenuScreen::kFlagHidden));
    });
}

// The name row opens the text input and the nationality row the nation select; coming back
// without a text or a nation leaves those conditions off.
TEST_F(SearchPlayer, NameAndNationalityComeFromTheirMenus) {
    RunSearch([&](MenuCtrl_SearchPlayer& c) {
        InPopup(c, 4, {0});
        MenuCtrl_NationSelect* nations = nullptr;
        ASSERT_TRUE(Until([&] {
            nations = menu_->Current() != nullptr
                          ? dynamic_cast<MenuCtrl_NationSelect*>(menu_->Current()->controller)
                          : nullptr;
            return nations != nullptr && nations->GetState() == 2 &&
                   Waits(*nations, nations->ListHandle());
        }));
        Press({"CROSS"}, [&] { return Top(&c); });
        ASSERT_TRUE(Until([&] { return OnConditions(c); }));
        EXPECT_EQ(c.Conditions().flags & 0x08u, 0u);
        // The text input is a menu of another folder; without it the factory's stand-in
        // closes at once, as a cancelled input does.
        InPopup(c, 0, {0});
        ASSERT_TRUE(Until([&] { return OnConditions(c); }, 600));
        EXPECT_EQ(c.Conditions().flags & 0x01u, 0u);
        EXPECT_TRUE(Top(&c));
    });
}

}  // namespace
