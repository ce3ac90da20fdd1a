// The hall-of-fame entry and the manager's year-end talk on the real menu task with a new
// game's season: the hall of fame's pages, free places taken at once, a full hall of fame
// asking row by row, the first free place chosen on the list, "register nobody more",
// declining, and the talk's sorted candidates.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/menu/event/DendouScreens.h"
#include "standard/menu/event/HallOfFameRules.h"
#include "standard/menu/event/MenuCtrl_YearendTalks.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_end_candidates.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "tools/simtables/SimTables.h"

namespace {

constexpr uint32_t kRetire = 0x8000;

// The hall-of-fame place's player id (0 free).
int32_t Place(int32_t i) {
    uint8_t e[24];
    int32_t id = 0;
    if (sim_player_history_read(e, i)) {
        std::memcpy(&id, e, sizeof id);
    }
    return id;
}

class YearEndTalks : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        RegisterReportMenuControllers();
    }
    // Own slots 0..n-1 leave and meet a hall-of-fame condition (five seasons, criterion 40).
    std::vector<int32_t> Candidates(int32_t n) {
        std::vector<int32_t> ids;
        SquadMember* m = sim_state().own.squad.members;
        for (int32_t s = 0; s < n; ++s) {
            m[s].flags |= kRetire;
            uint8_t* stats = sim_own_member_stats(s);
            stats[kSimSeasonClubSeasons] = 5;
            const uint16_t count = 50;
            std::memcpy(stats + kSimSeasonCountB, &count, sizeof count);
            EXPECT_TRUE(sim_hall_of_fame_candidate(m[s], nullptr)) << s;
            ids.push_back(m[s].player_id);
        }
        return ids;
    }
    // The first `taken` places hold other players of the own squad (slots 5 on).
    void FillHall(int32_t taken) {
        std::vector<int32_t> others;
        for (int32_t s = 5; s < 23; ++s) {
            const int32_t id = sim_state().own.squad.members[s].player_id;
            if (sim_is_valid_player_id(id)) {
                others.push_back(id);
            }
        }
        ASSERT_FALSE(others.empty());
        for (int32_t i = 0; i < taken; ++i) {
            sim_player_history_write(others[static_cast<size_t>(i) % others.size()], 1, i);
        }
        ASSERT_EQ(sim_hall_of_fame_free_places(), 50 - taken);
    }
    MenuCtrl_YearendDendou* Dendou() {
        return Open<MenuCtrl_YearendDendou>("MenuCtrl_YearendDendou", "YEAREND_DENDOU", nullptr, 0);
    }
    // Frames until `done`; each finished message of the controller is answered with circle.
    bool Talk(MenuCtrl_YearendTalk* c, const std::function<bool()>& done) {
        for (int n = 0; n < 3000; ++n) {
            if (done()) {
                return true;
            }
            const MessageWindow* w = c->GetMessageWindow();
            if (w != nullptr && w->IsTextComplete() != 0 && c->IsMessageWindowOpen() &&
                !c->IsMessageAcknowledged() &&
                (c->State() == 2 || c->State() == 3 || c->State() == 5 || c->State() == 13)) {
                Press({"CIRCLE"}, done);
            } else {
                app_->Frame();
            }
        }
        return done();
    }
    // A season start with `taken` places held and `n` candidates, talked up to the list
    // (state 6); null when it does not get there.
    MenuCtrl_YearendDendou* OnTheList(int32_t taken, int32_t n, std::vector<int32_t>* ids) {
        BuildSeasonStartState();
        FillHall(taken);
        *ids = Candidates(n);
        auto* c = Dendou();
        return c != nullptr && Talk(c, [&] { return c->State() == 6; }) ? c : nullptr;
    }
    DendouListScreen* List(MenuCtrl_YearendDendou* c) {
        return dynamic_cast<DendouListScreen*>(c->GetScreen(c->ListHandle()));
    }
    // Answers the prompt: yes (circle) or no (right, circle), until state 11 is left.
    void Answer(MenuCtrl_YearendDendou* c, bool yes) {
        Press(
            yes ? std::vector<std::string>{"CIRCLE"} : std::vector<std::string>{"RIGHT", "CIRCLE"},
            [&] { return c->State() == 11; });
        ASSERT_TRUE(Until([&] { return c->State() != 11 && c->State() != 10; }, 600));
    }
    // Waits for the list (state 6) and decides `buttons` on it.
    void Pick(MenuCtrl_YearendDendou* c, const std::vector<std::string>& buttons) {
        ASSERT_TRUE(
            Until([&] { return c->State() == 6 && c->IsScreenStatus(c->ListHandle(), 3); }, 600));
        Press(buttons, [&] { return c->State() != 6; });
        ASSERT_TRUE(Until([&] { return c->State() == 10; }, 600));
        ASSERT_TRUE(Until([&] { return c->IsScreenStatus(c->PromptHandle(), 3); }, 600));
    }
};

// Enough free places: every candidate enters the first free ones at once and the list shows
// the newest member's page.
TEST_F(YearEndTalks, FreePlacesAreTakenAtOnce) {
    Run([&](AppSystem&) {
        BuildSeasonStartState();
        FillHall(12);
        const std::vector<int32_t> ids = Candidates(2);
        auto* c = Dendou();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->CandidateCount(), 2);
        ASSERT_TRUE(Talk(c, [&] { return c->State() == 14 && c->LastShown() == 330; }));
        ASSERT_TRUE(Until([&] { return List(c)->GetCursor() == 3; }, 120));
        EXPECT_EQ(List(c)->Page(), 1);
        EXPECT_EQ(List(c)->Count(), 14);
        EXPECT_EQ(std::u16string(List(c)->Counter()), u"2/2");
        EXPECT_EQ(Place(12), ids[0]);
        EXPECT_EQ(Place(13), ids[1]);
        EXPECT_EQ(Place(14), 0);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Gone(); }, 600));
    });
}

// A full hall of fame: each candidate asks for a row, and row r on page p replaces place
// r + 10 p; declining the prompt returns to the list for the same candidate.
TEST_F(YearEndTalks, AFullHallAsksEachCandidateForARow) {
    Run([&](AppSystem&) {
        std::vector<int32_t> ids;
        auto* c = OnTheList(50, 2, &ids);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->LastShown(), 350);
        // Row 7 (second line, third face) of page 1; then no: the same candidate is asked
        // again, on that page.
        const int32_t filler = Place(17);
        Pick(c, {"R", "DOWN", "RIGHT", "RIGHT", "CIRCLE"});
        EXPECT_EQ(c->Current(), 0);
        Answer(c, false);
        ASSERT_TRUE(Until([&] { return c->State() == 6; }, 600));
        EXPECT_EQ(c->Current(), 0);
        EXPECT_EQ(Place(17), filler);
        EXPECT_EQ(List(c)->Page(), 1);
        // Now row 7 again and yes: place 17 takes the first candidate.
        Pick(c, {"DOWN", "RIGHT", "RIGHT", "CIRCLE"});
        Answer(c, true);
        ASSERT_TRUE(Until([&] { return c->State() == 6; }, 600));
        EXPECT_EQ(c->Current(), 1);
        EXPECT_EQ(Place(17), ids[0]);
        // The second candidate: the first row of the remembered page, place 10.
        Pick(c, {"CIRCLE"});
        Answer(c, true);
        ASSERT_TRUE(Until([&] { return c->State() == 14; }, 600));
        EXPECT_EQ(Place(10), ids[1]);
        EXPECT_EQ(Place(17), ids[0]);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Gone(); }, 600));
    });
}

// "Register nobody more" (cancel on the list) and yes end the registration for every
// remaining candidate.
TEST_F(YearEndTalks, RegisterNobodyMoreEndsForAll) {
    Run([&](AppSystem&) {
        std::vector<int32_t> ids;
        auto* c = OnTheList(50, 2, &ids);
        ASSERT_NE(c, nullptr);
        const int32_t before = Place(0);
        Pick(c, {"CROSS"});
        Answer(c, true);
        ASSERT_TRUE(Until([&] { return c->State() == 14; }, 600));
        EXPECT_EQ(c->Current(), 2);
        for (int32_t i = 0; i < 50; ++i) {
            EXPECT_NE(Place(i), c->Candidate(0)) << i;
            EXPECT_NE(Place(i), c->Candidate(1)) << i;
        }
        EXPECT_EQ(Place(0), before);
    });
}

// Members count up to the first free entry, in pages of ten (at least one).
TEST_F(YearEndTalks, HallOfFamePagesOfTen) {
    Run([&](AppSystem&) {
        BuildSeasonStartState();
        EXPECT_EQ(HallOfFameCount(), 0);
        EXPECT_EQ(HallOfFamePages(0), 1);
        EXPECT_EQ(HallOfFameRowsOn(0, 0), 0);
        FillHall(50);
        EXPECT_EQ(HallOfFameCount(), 50);
        EXPECT_EQ(HallOfFamePages(50), 5);
        EXPECT_EQ(HallOfFameRowsOn(50, 4), 10);
        // The list ends at the first entry without a player.
        std::memset(sim_season_stats().player_history[23], 0, 24);
        EXPECT_EQ(HallOfFameCount(), 23);
        EXPECT_EQ(HallOfFamePages(23), 3);
        EXPECT_EQ(HallOfFameRowsOn(23, 2), 3);
    });
}

// Two places free for three candidates: on the last page the first free place can be chosen
// but not the one after it; the next candidate finds the next free place in its row.
TEST_F(YearEndTalks, TheFirstFreePlaceCanBeChosen) {
    Run([&](AppSystem&) {
        std::vector<int32_t> ids;
        auto* c = OnTheList(48, 3, &ids);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Until([&] { return c->IsScreenStatus(c->ListHandle(), 3); }, 600));
        // Page 5 of 5: members on rows 0..7, place 48 on row 8; row 9 is refused.
        Press({"R", "R", "R", "R"});
        ASSERT_EQ(List(c)->Page(), 4);
        EXPECT_EQ(std::u16string(List(c)->Counter()), u"5/5");
        Press({"DOWN", "RIGHT", "RIGHT", "RIGHT", "RIGHT", "CIRCLE"});
        for (int n = 0; n < 30; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(c->State(), 6);
        Pick(c, {"LEFT", "CIRCLE"});
        Answer(c, true);
        EXPECT_EQ(Place(48), ids[0]);
        EXPECT_EQ(c->Current(), 1);
        // The second candidate, on the remembered page: place 49 is now the first free one.
        ASSERT_EQ(c->State(), 5);
        ASSERT_TRUE(Until([&] { return c->State() == 6; }, 600));
        EXPECT_EQ(List(c)->Page(), 4);
        Pick(c, {"DOWN", "RIGHT", "RIGHT", "RIGHT", "RIGHT", "CIRCLE"});
        Answer(c, true);
        EXPECT_EQ(Place(49), ids[1]);
        // The third: the hall is full, so cancel and yes register nobody more.
        Pick(c, {"CROSS"});
        Answer(c, true);
        ASSERT_TRUE(Until([&] { return c->State() == 14; }, 600));
        for (int32_t i = 0; i < 50; ++i) {
            EXPECT_NE(Place(i), ids[2]) << i;
        }
        // The final list: the last page, the cursor on the newest member.
        ASSERT_TRUE(Until([&] { return List(c)->GetCursor() == 9; }, 120));
        EXPECT_EQ(List(c)->Page(), 4);
        EXPECT_EQ(List(c)->Count(), 50);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Gone(); }, 600));
    });
}

// The first two players of club 1, named by the staff-candidate table (rows {player,
// manager}) of the world this test boots with.
std::vector<int32_t> ClubOnePlayers() {
    std::vector<int32_t> ids;
    for (const simtables::Player& p : simtables::defaultWorld().players) {
        if (p.club == 1 && ids.size() < 2) {
            ids.push_back(p.id);
        }
    }
    return ids;
}

class YearEndTalkWorld : public YearEndTalks {
  protected:
    void SetUp() override {
        YearEndTalks::SetUp();
        simtables::World w = simtables::defaultWorld();
        simtables::RawTable rows{8, {}};
        for (const int32_t id : ClubOnePlayers()) {
            const int32_t manager = 5;
            std::vector<uint8_t> row(8);
            std::memcpy(row.data(), &id, 4);
            std::memcpy(row.data() + 4, &manager, 4);
            rows.rows.push_back(row);
        }
        while (rows.rows.size() < 54) {
            rows.rows.push_back(std::vector<uint8_t>(8, 0));
        }
        w.raw[94] = rows;
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 298, simtables::buildArchive(w)));
    }
};

// The manager's talk lists the leaving members who can become staff candidates, sorted by
// position line; a member who stays and one too old are left out.
TEST_F(YearEndTalkWorld, ManagerTalkListsItsCandidates) {
    Run([&](AppSystem&) {
        BuildSeasonStartState();
        const std::vector<int32_t> named = ClubOnePlayers();
        ASSERT_EQ(named.size(), 2u);
        SquadRecord& squad = sim_state().own.squad;
        SquadMember& a = squad.members[sim_squad_slot_of_player(squad, named[0])];
        SquadMember& b = squad.members[sim_squad_slot_of_player(squad, named[1])];
        ASSERT_EQ(a.player_id, named[0]);
        ASSERT_EQ(b.player_id, named[1]);
        a.position = 11;  // attack
        a.age = 34;
        b.position = 0;  // keeper
        b.age = 33;
        EXPECT_FALSE(sim_year_end_talk_candidate(a));  // not leaving
        a.flags |= kRetire;
        b.flags |= kRetire;
        ASSERT_TRUE(sim_year_end_talk_candidate(a));
        b.age = 43;  // too old
        EXPECT_FALSE(sim_year_end_talk_candidate(b));
        b.age = 33;
        auto* c =
            Open<MenuCtrl_YearendMgrConv>("MenuCtrl_YearendMgrConv", "YEAREND_MGRCONV", nullptr, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->CandidateCount(), 2);
        EXPECT_EQ(c->Sorted(0), named[1]);
        EXPECT_EQ(c->Sorted(1), named[0]);
        ASSERT_TRUE(Talk(c, [&] { return c->State() == 6 && c->LastShown() == 410; }));
        ASSERT_TRUE(Until([&] { return c->IsScreenStatus(c->ListHandle(), 3); }, 600));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Gone(); }, 600));
    });
}

}  // namespace
