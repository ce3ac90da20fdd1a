// The award announcement and the award ceremony on the real menu task, with a season award
// record held by a year-end mission: the narration by league kind, the honours' closing talk,
// the second best eleven, the announcement's topics, bonuses and second pass, and the comment
// variant that is read only inside the master table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/MissionManager.h"
#include "standard/app/MissionYearEnd.h"
#include "standard/menu/event/MenuCtrl_EvGrowthTeam.h"
#include "standard/menu/event/MenuCtrl_YearendAward.h"
#include "standard/menu/event/MenuCtrl_YearendAwardBefore.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kYearEndKind = 11;
constexpr int32_t kOwn = 226;  // the own club's alias

// A year end that only holds the award record.
class AwardHolder : public MissionYearEnd {
  public:
    void Init() override {}
    void Update() override {}
    void Term() override {}
};

std::vector<int32_t> Shown(const MenuCtrl_YearendAward& c, int32_t table) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < c.ShownCount(); ++i) {
        if (c.Shown(i) / 1000 == table) {
            out.push_back(c.Shown(i) % 1000);
        }
    }
    return out;
}

std::vector<int32_t> Shown(const MenuCtrl_YearendAwardBefore& c) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < c.ShownCount(); ++i) {
        out.push_back(c.Shown(i));
    }
    return out;
}

// The controller on top of the menu stack.
template <class C>
C* Top(TaskMenu* menu) {
    const MenuStackEntry* e = menu->Entry(menu->Top());
    return e != nullptr ? dynamic_cast<C*>(e->controller) : nullptr;
}

class YearEndAward : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        RegisterReportMenuControllers();
        MissionManager::BindKind(kYearEndKind, &CreateMission<AwardHolder>);
    }
    void TearDown() override {
        MissionManager::BindKind(kYearEndKind, nullptr);
        EventTest::TearDown();
    }

    // The own players: the first valid members of the own squad.
    std::vector<int32_t> OwnPlayers() {
        std::vector<int32_t> ids;
        for (const SquadMember& m : sim_state().own.squad.members) {
            if (sim_is_valid_player_id(m.player_id)) {
                ids.push_back(m.player_id);
            }
        }
        return ids;
    }
    // The own club in the division (1 or 2) and in lower league 7-9 (0 none).
    // A new game's season start first.
    static void PlaceOwnClub(int32_t division, int32_t lower) {
        BuildSeasonStartState();
        SeasonState& s = sim_state();
        auto clear = [](int32_t* list, int n) {
            for (int i = 0; i < n; ++i) {
                if (sim_is_own_club(list[i])) {
                    list[i] = 0;
                }
            }
        };
        clear(s.div1, 18);
        clear(s.div2, 20);
        clear(s.regional_a, 12);
        clear(s.regional_b, 12);
        clear(s.regional_c, 12);
        (division == 1 ? s.div1 : s.div2)[0] = kOwn;
        if (lower != 0) {
            (lower == 7 ? s.regional_a : lower == 8 ? s.regional_b : s.regional_c)[0] = kOwn;
        }
    }
    // Another club with a full roster and its players.
    std::vector<int32_t> OtherPlayers(int32_t* club) {
        size_t best = 0;
        std::vector<int32_t> out;
        for (int32_t id = 1; id < 226; ++id) {
            std::vector<int32_t> ids;
            for (const RosterEntry& e : sim_state().rosters[id].entries) {
                if (sim_is_valid_player_id(e.player_id) && sim_club_roster_entry(id, e.player_id)) {
                    ids.push_back(e.player_id);
                }
            }
            if (!sim_is_own_club(id) && ids.size() > best) {
                best = ids.size();
                *club = id;
                out = ids;
            }
        }
        return out;
    }
    // An award record whose winners and best eleven are another club's players (picked from
    // `base` on); `own` best-eleven entries of every league belong to the own club.
    AwardRecord Record(int32_t base, int32_t own) {
        AwardRecord r;
        std::memset(&r, 0, sizeof r);
        const std::vector<int32_t> mine = OwnPlayers();
        int32_t other = 0;
        const std::vector<int32_t> others = OtherPlayers(&other);
        EXPECT_FALSE(others.empty());
        auto pick = [&](int32_t n) {
            return others.empty() ? 0 : others[static_cast<size_t>(n) % others.size()];
        };
        auto eleven = [&](BestEleven& e, int32_t b) {
            e.template_id = 0;
            for (int32_t i = 0; i < 11; ++i) {
                BestElevenEntry& x = e.entries[i];
                const bool ownEntry = i < own && i < static_cast<int32_t>(mine.size());
                x.club = static_cast<int16_t>(ownEntry ? kOwn : other);
                x.player = ownEntry ? mine[static_cast<size_t>(i)] : pick(b + 3 + i);
                x.rating = static_cast<uint8_t>(60 + i);
            }
            e.most_valuable = 10;
        };
        auto winner = [&](AwardWinner& w, int32_t n) {
            const int32_t player = pick(n);
            w.club = other;
            w.player = player;
            w.record = PlayerCompetitionRecord{30, 12, 8, 71, 0};
        };
        AwardBlock* blocks[4] = {&r.second, &r.regional[0], &r.regional[1], &r.regional[2]};
        for (int32_t k = 0; k < 4; ++k) {
            winner(blocks[k]->scorer, base + k);
            winner(blocks[k]->assists, base + k + 1);
            eleven(blocks[k]->eleven, base + k);
        }
        winner(r.first.scorer, base + 4);
        winner(r.first.assists, base + 5);
        winner(r.first.young, base + 6);
        eleven(r.first.eleven, base + 4);
        return r;
    }
    // Makes the award holder the running mission with the record.
    void Hold(const AwardRecord& r) {
        gMissionManager->Request(kYearEndKind);
        app_->Frame();
        auto* m = dynamic_cast<MissionYearEnd*>(gMissionManager->GetCurrent());
        ASSERT_NE(m, nullptr);
        std::memcpy(m->awardRecord, &r, sizeof r);
        // The mission switch may have ended the event people.
        people_ = dynamic_cast<TaskEventHuman*>(gTaskManager->GetTask(4));
        if (people_ == nullptr) {
            people_ = dynamic_cast<TaskEventHuman*>(gTaskManager->CreateTask(4, 0, nullptr));
        }
        ASSERT_NE(people_, nullptr);
    }
    // Frames until `done`, answering each finished message of the controller on top with
    // circle, the self-running best eleven after its last player too, and the announcement's
    // prompt with `answer`.
    bool Drive(const std::function<bool()>& done, const char* answer = "CIRCLE") {
        for (int n = 0; n < 9000; ++n) {
            if (done()) {
                return true;
            }
            const MenuStackEntry* e = menu_->Entry(menu_->Top());
            MenuCtrl* c = e != nullptr ? e->controller : nullptr;
            auto* before = dynamic_cast<MenuCtrl_YearendAwardBefore*>(c);
            if (before != nullptr && before->State() == 6) {
                Press({answer}, done);
                continue;
            }
            auto* award = dynamic_cast<MenuCtrl_YearendAward*>(c);
            const MessageWindow* w = c != nullptr ? c->GetMessageWindow() : nullptr;
            if ((award != nullptr && award->State() == 37) ||
                (w != nullptr && w->IsTextComplete() != 0 && c->IsMessageWindowOpen() &&
                 !c->IsMessageAcknowledged())) {
                Press({"CIRCLE"}, done);
            } else {
                app_->Frame();
            }
        }
        return done();
    }
    MenuCtrl_YearendAward* Ceremony(int32_t kind) {
        return Open<MenuCtrl_YearendAward>("MenuCtrl_YearendAward", "YEAREND_AWARD", &kind,
                                           sizeof kind);
    }
    // Person 0's motion commands (set motion pair values) in order.
    std::vector<int32_t> MotionPairs() const {
        std::vector<int32_t> out;
        for (const EventHuman::Command& c : people_->Person(0).Commands()) {
            if (c.op == EventHuman::kSetMotionPair) {
                out.push_back(c.value);
            }
        }
        return out;
    }
};

// Narration by league kind: the first division has the third award (ids 6-8 and a third
// plate); kinds 7, 8 and 9 jump from id 5 to id 9. Every kind then presents the eleven
// players (12-22) and the MVP (25-28).
TEST_F(YearEndAward, CeremonyNarrationByLeagueKind) {
    for (const int32_t kind : {1, 7, 8, 9}) {
        SCOPED_TRACE(kind);
        Run([&](AppSystem&) {
            PlaceOwnClub(1, 0);
            Hold(Record(0, 0));
            auto* c = Ceremony(kind);
            ASSERT_NE(c, nullptr);
            bool thirdPlate = false;
            std::vector<int32_t> narration, comments;
            ASSERT_TRUE(Drive([&] {
                if (Gone() || Top<MenuCtrl_YearendAward>(menu_) != c) {
                    return true;
                }
                thirdPlate = thirdPlate || c->PlateCtrl(3)->State() != 0;
                narration = Shown(*c, 0);
                comments = Shown(*c, 1);
                return false;
            }));
            std::vector<int32_t> expect;
            for (int32_t id = 0; id <= 28; ++id) {
                if (kind == 1 || id < 6 || id > 8) {
                    expect.push_back(id);
                }
            }
            EXPECT_EQ(narration, expect);
            EXPECT_EQ(thirdPlate, kind == 1);
            // The winners' comments: records 1, 2, (3) and the MVP.
            ASSERT_EQ(comments.size(), kind == 1 ? 4u : 3u);
            EXPECT_EQ(comments.back() / 100, 4);
        });
    }
}

// The closing talk by the own club's honour; no honour sets motion 3 before message 100.
// League kind 7 and a first-division club that also plays in a 12-club league skip the
// second best eleven (160 at once); the others show it with 150 before 160.
TEST_F(YearEndAward, CeremonyClosingTalk) {
    struct Case {
        int32_t kind;
        int32_t lower;
        int32_t honour;  // 0 none, 1..3 the first, second and third award, 4 the MVP
        int32_t talk;
        bool second;
    };
    const Case cases[] = {
        {1, 0, 0, 100, true}, {7, 7, 0, 100, false}, {8, 8, 1, 130, true},  {1, 8, 4, 110, false},
        {9, 9, 0, 100, true}, {1, 0, 3, 120, true},  {7, 7, 2, 140, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.kind) + "/" + std::to_string(k.lower));
        Run([&](AppSystem&) {
            PlaceOwnClub(1, k.lower);
            AwardRecord r = Record(1, 0);
            AwardBlock* block = k.kind == 1 ? nullptr : &r.regional[k.kind - 7];
            AwardWinner* winners[4] = {nullptr, block != nullptr ? &block->scorer : &r.first.scorer,
                                       block != nullptr ? &block->assists : &r.first.assists,
                                       &r.first.young};
            BestEleven& eleven = block != nullptr ? block->eleven : r.first.eleven;
            const int32_t own = OwnPlayers().at(0);
            if (k.honour >= 1 && k.honour <= 3) {
                winners[k.honour]->club = kOwn;
                winners[k.honour]->player = own;
            } else if (k.honour == 4) {
                eleven.entries[10].club = kOwn;
                eleven.entries[10].player = own;
            }
            Hold(r);
            auto* c = Ceremony(k.kind);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->OwnHonour(), k.honour);
            std::vector<int32_t> pairsAtTalk, talk;
            ASSERT_TRUE(Drive([&] {
                if (Gone() || Top<MenuCtrl_YearendAward>(menu_) != c) {
                    return true;
                }
                if (pairsAtTalk.empty() && c->State() == 36) {
                    pairsAtTalk = MotionPairs();
                    pairsAtTalk.push_back(-1);
                }
                talk = Shown(*c, 2);
                return false;
            }));
            const std::vector<int32_t> expect = k.second ? std::vector<int32_t>{k.talk, 150, 160}
                                                         : std::vector<int32_t>{k.talk, 160};
            EXPECT_EQ(talk, expect);
            ASSERT_FALSE(pairsAtTalk.empty());
            const bool motion3 =
                pairsAtTalk.size() >= 2 && pairsAtTalk[pairsAtTalk.size() - 2] == 3;
            EXPECT_EQ(motion3, k.honour == 0);
        });
    }
}

// A comment variant whose offset leaves the master table gives no comment: the plate closes
// after its narration without the winner speaking.
TEST_F(YearEndAward, CommentOnlyInsideTheMasterTable) {
    Run([&](AppSystem&) {
        PlaceOwnClub(1, 0);
        const AwardRecord r = Record(2, 0);
        auto* master = const_cast<PlayerMaster*>(sim_player_master(r.regional[0].scorer.player));
        ASSERT_NE(master, nullptr);
        const int32_t good = AwardCommentVariant(r.regional[0].scorer.player);
        ASSERT_GE(good, 0);
        const int32_t saved = master->extension_offset;
        for (const int32_t bad : {0x7ffffff0, -64, 2}) {
            master->extension_offset = bad;
            EXPECT_EQ(AwardCommentVariant(master->player_id), -1) << bad;
        }
        master->extension_offset = 0x7ffffff0;
        Hold(r);
        auto* c = Ceremony(7);
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->Plate(1).comment);
        EXPECT_TRUE(c->Plate(2).comment);
        EXPECT_EQ(c->Plate(2).messageId, 210 + AwardCommentVariant(r.regional[0].assists.player));
        ASSERT_TRUE(Drive([&] { return c->State() >= 13; }));
        master->extension_offset = saved;
        const std::vector<int32_t> comments = Shown(*c, 1);
        ASSERT_EQ(comments.size(), 1u);
        EXPECT_EQ(comments[0], c->Plate(2).messageId);
        EXPECT_EQ(Shown(*c, 0), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    });
}

class YearEndAnnouncement : public YearEndAward {
  protected:
    MenuCtrl_YearendAwardBefore* Announce() {
        return Open<MenuCtrl_YearendAwardBefore>("MenuCtrl_YearendAwardBefore",
                                                 "YEAREND_AWARD_BEFORE", nullptr, 0);
    }
};

// The ceremony drawn through the GE: the first winner's name plate and the best eleven with
// its players revealed, each saved as a PNG.
TEST_F(YearEndAward, CeremonyPlateAndElevenDrawn) {
    Run([&](AppSystem&) {
        PlaceOwnClub(1, 0);
        Hold(Record(6, 2));
        auto* c = Ceremony(1);
        ASSERT_NE(c, nullptr);
        const size_t before = FrameColours(0, 180);
        ASSERT_TRUE(Drive([&] { return c->State() == 5; }));
        for (int n = 0; n < 30; ++n) {
            app_->Frame();
        }
        EXPECT_GT(FrameColours(0, 180), before);
        SaveFramePng((AppRoot() / "award_plate.png").string());
        ASSERT_TRUE(Drive([&] { return c->State() == 24 && c->RevealIndex() == 10; }));
        for (int n = 0; n < 30; ++n) {
            app_->Frame();
        }
        EXPECT_GT(FrameColours(0, 180), before);
        SaveFramePng((AppRoot() / "award_eleven.png").string());
    });
}

// The commentary by league: the second division offers no ceremony, starts at 200 and has no
// third award; the first division asks, and declining gives its commentary, taking it opens
// the ceremony and nothing more. No winner and no best-eleven member: no bonus and no growth
// report; the controller pops.
TEST_F(YearEndAnnouncement, CommentaryByLeague) {
    struct Case {
        int32_t division;
        const char* answer;
        std::vector<int32_t> messages;
        int32_t opened;
    };
    const Case cases[] = {
        {2, "CIRCLE", {10, 200, 210, 220, 250, 260}, 0},
        {1, "CROSS", {11, 201, 211, 221, 231, 251, 260}, 0},
        {1, "CIRCLE", {11}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.division) + k.answer);
        Run([&](AppSystem&) {
            PlaceOwnClub(k.division, 0);
            Hold(Record(3, 0));
            auto* a = Announce();
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->LeagueKind(), k.division);
            bool ceremony = false;
            std::u16string first;
            std::vector<int32_t> messages;
            int32_t opened = -1;
            ASSERT_TRUE(Drive(
                [&] {
                    if (Gone()) {
                        return true;
                    }
                    ceremony = ceremony || Top<MenuCtrl_YearendAward>(menu_) != nullptr;
                    if (Top<MenuCtrl_YearendAwardBefore>(menu_) == a) {
                        messages = Shown(*a);
                        opened = a->Opened();
                    }
                    return false;
                },
                k.answer));
            EXPECT_EQ(messages, k.messages);
            EXPECT_EQ(opened, k.opened);
            EXPECT_EQ(ceremony, k.opened == 1);
        });
    }
}

// Own best-eleven members: one gives 240, two 241 with the other's name in the second slot,
// three 242 without it. Each member gets 655 growth points and the growth report opens, its
// counters kept from before the bonus.
TEST_F(YearEndAnnouncement, OwnMembersInTheBestEleven) {
    for (const int32_t own : {1, 2, 3}) {
        SCOPED_TRACE(own);
        Run([&](AppSystem&) {
            PlaceOwnClub(2, 0);
            Hold(Record(4, own));
            const std::vector<int32_t> mine = OwnPlayers();
            std::vector<int32_t> before;
            for (int32_t i = 0; i < own; ++i) {
                before.push_back(
                    sim_own_member_by_player(mine[static_cast<size_t>(i)])->exp_points);
            }
            MessageArgSlots::Reset();
            auto* a = Announce();
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->OwnMembers(), own);
            EXPECT_EQ(a->Topic(4).player, mine[static_cast<size_t>(own - 1)]);
            std::vector<int32_t> messages;
            int32_t opened = -1;
            std::u16string second;
            bool growth = false;
            ASSERT_TRUE(Drive([&] {
                if (Gone()) {
                    return true;
                }
                growth = growth || Top<MenuCtrl_EvGrowthTeam>(menu_) != nullptr;
                if (Top<MenuCtrl_YearendAwardBefore>(menu_) == a) {
                    messages = Shown(*a);
                    opened = a->Opened();
                    second = MessageArgSlots::Get(4);
                }
                return false;
            }));
            const int32_t topic4 = own == 1 ? 240 : own == 2 ? 241 : 242;
            EXPECT_EQ(messages, (std::vector<int32_t>{10, 200, 210, 220, topic4, 250, 260}));
            EXPECT_EQ(second, own == 2 ? std::u16string(PersonName(mine[0])) : u" ");
            EXPECT_EQ(opened, 2);
            EXPECT_TRUE(growth);
            for (int32_t i = 0; i < own; ++i) {
                const int32_t slot =
                    sim_squad_slot_of_player(sim_state().own.squad, mine[static_cast<size_t>(i)]);
                EXPECT_EQ(sim_personal(slot).start_points, before[static_cast<size_t>(i)]);
                EXPECT_EQ(sim_own_member_by_player(mine[static_cast<size_t>(i)])->exp_points,
                          std::min(before[static_cast<size_t>(i)] + 655, 65535))
                    << i;
            }
        });
    }
}

// A first-division club that also plays in league 8 sees a second announcement for league 8,
// which replaces the first on the stack.
TEST_F(YearEndAnnouncement, SecondPassForTheTwelveClubLeague) {
    Run([&](AppSystem&) {
        PlaceOwnClub(1, 8);
        Hold(Record(5, 0));
        auto* a = Announce();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Pass(), 0);
        EXPECT_EQ(a->LeagueKind(), 1);
        EXPECT_TRUE(a->SecondPassDue());
        MenuCtrl_YearendAwardBefore* second = nullptr;
        std::vector<int32_t> messages;
        ASSERT_TRUE(Drive(
            [&] {
                if (Gone()) {
                    return true;
                }
                auto* top = Top<MenuCtrl_YearendAwardBefore>(menu_);
                if (top != nullptr && top != a) {
                    second = top;
                }
                return second != nullptr;
            },
            "CROSS"));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->Pass(), 1);
        EXPECT_EQ(second->LeagueKind(), 8);
        EXPECT_FALSE(second->SecondPassDue());
        ASSERT_TRUE(Drive(
            [&] {
                if (Gone()) {
                    return true;
                }
                if (Top<MenuCtrl_YearendAwardBefore>(menu_) == second) {
                    messages = Shown(*second);
                }
                return false;
            },
            "CROSS"));
        EXPECT_EQ(messages, (std::vector<int32_t>{11, 203, 213, 223, 253, 260}));
    });
}

}  // namespace
