// The rookie candidates as the acquisition builds them: school value, reveal level, best and
// worst parameter, the position and special comments, and the records of a second season's ten
// candidates with their display names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "standard/app/SceneManager.h"
#include "standard/menu/player/MenuCtrl_RookieDetail.h"
#include "standard/menu/player/MenuCtrl_RookieKakutoku.h"
#include "standard/menu/player/MenuCtrl_RookieKakutokuResult.h"
#include "standard/menu/player/PlayerCardCtrl.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/RookiePages.h"
#include "standard/menu/player/RookieRecord.h"
#include "standard/menu/player/RookieScreens.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/YesNoPrompt.h"
#include "tools/stdfixtures/RookieFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

// The texts of file 431 as message tables of their own.
struct TextTables {
    stdfix::Bytes names, characters, positions, specials;
    rookie::Texts Texts() const {
        return {MessageTable(names.data(), static_cast<uint32_t>(names.size())),
                MessageTable(characters.data(), static_cast<uint32_t>(characters.size())),
                MessageTable(positions.data(), static_cast<uint32_t>(positions.size())),
                MessageTable(specials.data(), static_cast<uint32_t>(specials.size()))};
    }
};

TextTables Tables() {
    TextTables t;
    t.names = stdfix::messageTable({{20, u"Ada Stone", {}, {}},
                                    {90, u"Bo Reed", {}, {}},
                                    {91, u"Cy Reed", {}, {}},
                                    {220, u"Di Vale", {}, {}}});
    t.characters = stdfix::messageTable({{0, u"Q", {}, {}}, {1, u"Z", {}, {}}});
    std::vector<int32_t> positions;
    for (int32_t id = 1; id <= 15; ++id) {
        positions.push_back(id);
    }
    std::vector<int32_t> specials;
    for (int32_t id = 1; id <= 22; ++id) {
        specials.push_back(id);
    }
    t.positions = stdfix::labelMessageTable(431, 5, positions);
    t.specials = stdfix::labelMessageTable(431, 6, specials);
    return t;
}

SquadMember Member(int32_t position, std::initializer_list<std::pair<int32_t, int32_t>> params) {
    SquadMember m;
    std::memset(static_cast<void*>(&m), 0, sizeof m);
    m.position = position;
    for (const auto& [i, v] : params) {
        m.params[i] = static_cast<uint8_t>(v);
    }
    return m;
}

TEST(RookieRecord, SchoolValueAndRevealLevel) {
    for (const auto& [age, school] :
         std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {18, 1}, {22, 2}, {19, 0}}) {
        EXPECT_EQ(rookie::SchoolValue(age), school) << age;
    }
    const struct {
        int32_t taken, counter, week;
        bool skilled;
        int32_t level;
    } cases[] = {
        {0, 0, 0, false, 0},                      // an ordinary scout in week 0
        {0, 0, 0, true, 1},                       // skill 28 adds one
        {0, 1, 1, false, 2}, {0, 1, 3, true, 3},  // capped at 3
        {1, 0, 0, false, 3},                      // the chosen one is shown in full
    };
    for (const auto& c : cases) {
        TrialEntry t{};
        t.taken = c.taken;
        EXPECT_EQ(rookie::RevealLevel(t, c.counter, c.week, c.skilled), c.level)
            << c.taken << c.counter << c.week << c.skilled;
    }
}

TEST(RookieRecord, BestWorstAndPositionComment) {
    const struct {
        SquadMember m;
        int32_t best, worst, comment;
    } cases[] = {
        {Member(0, {}), 15, 15, 11},                        // a keeper
        {Member(0, {{17, 35}}), 17, 15, 12},                // a keeper with 35 in p17
        {Member(1, {{3, 60}, {4, 60}, {1, 10}}), 3, 0, 3},  // first of a tie; {3, 4}
        {Member(1, {}), 1, 1, 1},                           // all equal: the row's first
        {Member(3, {{22, 70}, {3, 9}}), 22, 4, 13},         // no pair: a defender
        {Member(6, {{9, 70}}), 9, 2, 5},                    // {9, 55}
        {Member(12, {{23, 80}}), 23, 1, 15},                // no pair: an attacker
        {Member(7, {{20, 80}}), 20, 1, 8},                  // {20, 6}
    };
    for (const auto& c : cases) {
        int32_t best = -1;
        int32_t worst = -1;
        rookie::BestAndWorst(c.m, &best, &worst);
        EXPECT_EQ(best, c.best) << c.m.position;
        EXPECT_EQ(worst, c.worst) << c.m.position;
        EXPECT_EQ(rookie::PositionComment(c.m, best), c.comment) << c.m.position;
    }
}

TEST(RookieRecord, SpecialComments) {
    const TextTables t = Tables();
    const SquadMember strong = Member(4, {{0, 50}, {1, 50}, {2, 50}, {23, 50}, {19, 60}});
    const struct {
        const char16_t* name;
        SquadMember m;
        int32_t school, year, comment;
    } cases[] = {
        {u"Bo Reed", strong, 0, 3, 8},  // a special name wins over the group tests
        {u"Cy Reed", Member(4, {}), 0, 0, 8},
        {u"Di Vale", Member(4, {}), 0, 0, 21},
        {u"Ada Ston", Member(4, {}), 0, 0, 0},          // not equal: no test holds
        {u"Eli Hart", strong, 0, 3, 13},                // group 1 holds 2 and 13: 3 mod 2 = 1
        {u"Eli Hart", strong, 0, 2, 2},                 // 2 mod 2 = 0
        {u"Eli Quay", Member(4, {}), 0, 5, 1},          // the name holds "Q" of entry 4
        {u"Eli Hart", Member(4, {{19, 50}}), 0, 0, 5},  // group 2
        {u"Eli Hart", Member(4, {{19, 50}, {9, 50}}), 0, 1, 21},  // 5 and 21: 1 mod 2
        {u"Eli Hart", Member(4, {{50, 50}}), 0, 0, 20},           // any of p47..p54
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rookie::SpecialComment(c.name, c.m, c.school, c.year, t.Texts()), c.comment)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) << " year "
            << c.year;
    }
}

class RookieBuild : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override { playertest::WritePlayerMenuDisc(); }
    void InApp(const std::function<void()>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            body();
        });
    }
};

std::u16string Str(const uint16_t* units) {
    std::u16string s;
    for (; *units != 0; ++units) {
        s.push_back(static_cast<char16_t>(*units));
    }
    return s;
}

// A second season with ten candidates (one of them without a valid id): the chosen one shows
// his full name, the others at reveal level 0 the origin, the separator and the comment.
TEST_F(RookieBuild, SecondSeasonsTenCandidates) {
    InApp([&] {
        sim_state().date.year_index = 1;
        sim_state().date.month = 0;
        sim_state().date.week = 0;
        sim_rookie_search_counter() = 0;
        ASSERT_FALSE(sim_own_scout_has_code(rookie::kScoutSkill));
        const std::vector<int32_t>& ids = playertest::PlayerIds();
        for (int32_t i = 0; i < rookie::kMaxCandidates; ++i) {
            TrialEntry& t = sim_trial_entry(i);
            t = {};
            t.player_id = i == 4 ? 0 : ids[static_cast<size_t>(30 + i)];
            t.age = static_cast<uint8_t>(i % 2 == 0 ? 18 : 22);
            t.taken = i == 2 ? 1 : 0;
        }
        const TextTables tables = Tables();
        RookieRecord records[rookie::kMaxCandidates];
        ASSERT_EQ(rookie::BuildRookies(records, tables.Texts()), 9);
        for (int32_t i = 0; i < 9; ++i) {
            const RookieRecord& r = records[i];
            const int32_t slot = i < 4 ? i : i + 1;
            SCOPED_TRACE(slot);
            EXPECT_EQ(r.candidate.player_id, ids[static_cast<size_t>(30 + slot)]);
            EXPECT_EQ(r.member.player_id, r.candidate.player_id);
            EXPECT_EQ(r.member.age, slot % 2 == 0 ? 18 : 22);
            EXPECT_EQ(r.school, slot % 2 == 0 ? 1 : 2);
            // With no own member of his position, appeal factor 14 holds strongly for a trial
            // player, and no factor after it applies to these candidates.
            EXPECT_EQ(r.evaluation, 14);
            const int32_t level = slot == 2 ? 3 : 0;
            for (int32_t v : r.reveal) {
                EXPECT_EQ(v, level);
            }
            std::u16string name = PersonName(r.candidate.player_id);
            if (level < 3) {
                const PlayerMaster* m = sim_player_master(r.candidate.player_id);
                int32_t origin = 0;
                std::memcpy(&origin, reinterpret_cast<const uint8_t*>(m) + 12, 4);
                name =
                    std::u16string(origin == 0 ? SysMsgTable4Text(41) : SysMsgTable22Text(origin)) +
                    SysMsgTable4Text(40) +
                    stdfix::u16(r.special_comment != 0
                                    ? "F431.T6." + std::to_string(r.special_comment)
                                    : "F431.T5." + std::to_string(r.position_comment));
            }
            EXPECT_EQ(Str(r.name), name.substr(0, 17));
        }
        // A hidden candidate's name is not his own.
        EXPECT_NE(Str(records[0].name), std::u16string(PersonName(records[0].candidate.player_id)));
    });
}

}  // namespace

// ---- "ROOKIE_KAKUTOKU" ----

namespace {

constexpr uint32_t kRookieSlot = 4194304u;

class RookieAcquisition : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override {
        playertest::WritePlayerMenuDisc();
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::rookieMenuFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
    }
    // `n` candidates from the 30th sample player on, in a second season's month 0.
    static void Candidates(int32_t n, int32_t week) {
        sim_state().date.year_index = 1;
        sim_state().date.month = 0;
        sim_state().date.week = static_cast<uint8_t>(week);
        for (int32_t i = 0; i < rookie::kMaxCandidates; ++i) {
            TrialEntry& t = sim_trial_entry(i);
            t = {};
            if (i < n) {
                t.player_id = playertest::PlayerIds()[static_cast<size_t>(30 + i)];
                t.age = 18;
            }
        }
    }
    void RunRookies(const std::function<void()>& before,
                    const std::function<void(MenuCtrl_RookieKakutoku&)>& body) {
        Run<MenuCtrl_RookieKakutoku>("MenuCtrl_RookieKakutoku", "ROOKIE_KAKUTOKU", kRookieSlot,
                                     nullptr, 0, body, before);
    }
    // Past the secretary's and the scout's lines to the menu; the lines said.
    std::vector<int32_t> ToMenu(MenuCtrl_RookieKakutoku& c) {
        std::vector<int32_t> said;
        auto note = [&] {
            const int32_t id = c.ShownMessage();
            if (c.GetState() < 9 && id >= 0 && (said.empty() || said.back() != id)) {
                said.push_back(id);
            }
            return c.GetState() == 10;
        };
        for (int32_t n = 0; n < 40 && !note(); ++n) {
            Press({"CIRCLE"}, note);
        }
        EXPECT_TRUE(
            Until([&] { return c.IsScreenStatus(c.Handle(MenuCtrl_RookieKakutoku::kMenu), 3); }));
        return said;
    }
    int32_t Cursor(MenuCtrl_RookieKakutoku& c, MenuCtrl_RookieKakutoku::Slot h) {
        return c.GetScreenCursor(c.Handle(h));
    }
    bool Gone() { return gTaskManager->GetTask(1) == nullptr; }
    RookieListScreen* List(MenuCtrl_RookieKakutoku& c) {
        return static_cast<RookieListScreen*>(
            c.GetScreen(c.Handle(MenuCtrl_RookieKakutoku::kList)));
    }
    // From the menu into the list, its rows shown.
    void ToList(MenuCtrl_RookieKakutoku& c) {
        ToMenu(c);
        Press({"CIRCLE"}, [&] { return c.GetState() == 14; });
        ASSERT_TRUE(Until([&] { return c.GetState() == 14; }));
        ASSERT_TRUE(Until([&] { return List(c)->GetStatus() == 3; }));
    }
    // The detail card (child 0) run by the list's help hint, showing its pages.
    void OpenDetail(MenuCtrl_RookieDetail* detail) {
        ASSERT_NE(detail, nullptr);
        Press({"TRIANGLE"}, [&] { return detail->GetState() == 1; });
        ASSERT_TRUE(Until([&] { return detail->GetState() == 1; }));
    }
    // From the menu into the list, then onto row `row` and decided.
    void Pick(MenuCtrl_RookieKakutoku& c, int32_t row) {
        Press({"CIRCLE"}, [&] { return c.GetState() == 14; });
        ASSERT_TRUE(Until([&] { return c.GetState() == 14; }));
        ASSERT_TRUE(
            Until([&] { return c.IsScreenStatus(c.Handle(MenuCtrl_RookieKakutoku::kList), 3); }));
        std::vector<std::string> keys(static_cast<size_t>(row), "DOWN");
        Press(keys);
        ASSERT_EQ(Cursor(c, MenuCtrl_RookieKakutoku::kList), row);
        Press({"CIRCLE"}, [&] { return c.GetState() != 14; });
    }
};

// The two lines, then cancel on the menu puts the cursor on "finish" without leaving; finishing
// closes the acquisition for the month.
TEST_F(RookieAcquisition, CancelMovesToFinishAndFinishClosesTheMonth) {
    RunRookies([] { Candidates(3, 0); },
               [&](MenuCtrl_RookieKakutoku& c) {
                   EXPECT_EQ(ToMenu(c), (std::vector<int32_t>{10, 11}));
                   EXPECT_EQ(c.RookieCount(), 3);
                   EXPECT_TRUE(Until([&] { return c.ShownMessage() == 100; }));
                   Press({"CROSS"});
                   EXPECT_EQ(c.GetState(), 10);
                   EXPECT_EQ(Cursor(c, MenuCtrl_RookieKakutoku::kMenu), 2);
                   EXPECT_EQ(c.ShownMessage(), 102);
                   Press({"CIRCLE"}, [&] { return c.GetState() == 18; });
                   ASSERT_TRUE(Until([&] { return c.GetState() == 18; }));
                   auto* p = static_cast<YesNoPrompt*>(
                       c.GetScreen(c.Handle(MenuCtrl_RookieKakutoku::kPrompt)));
                   EXPECT_EQ(p->GetMessageId(), 26);
                   EXPECT_FALSE(sim_month_flag_test(512));
                   ASSERT_TRUE(Until([&] { return p->GetStatus() == 3; }));
                   Press({"CIRCLE"}, [&] { return Gone(); });
                   EXPECT_TRUE(Until([&] { return Gone(); }));
                   EXPECT_TRUE(sim_month_flag_test(512));
               });
}

// No candidate: the month is closed and the screen ends at once.
TEST_F(RookieAcquisition, NoCandidateEndsAtOnce) {
    RunRookies([] { Candidates(0, 0); },
               [&](MenuCtrl_RookieKakutoku&) {
                   EXPECT_TRUE(Until([&] { return Gone(); }));
                   EXPECT_TRUE(sim_month_flag_test(512));
               });
}

// In week 3 the closer look is disabled (message 1001); deciding on it opens the menu again.
TEST_F(RookieAcquisition, CloserLookDisabledInWeekThree) {
    RunRookies([] { Candidates(2, 3); },
               [&](MenuCtrl_RookieKakutoku& c) {
                   ToMenu(c);
                   Press({"DOWN"});
                   EXPECT_EQ(c.ShownMessage(), 1001);
                   Press({"CIRCLE"}, [&] { return c.GetState() == 11; });
                   EXPECT_TRUE(Until([&] { return c.GetState() == 10; }));
                   EXPECT_EQ(c.GetAction(), MenuCtrl_RookieKakutoku::kFinish);
                   EXPECT_EQ(sim_rookie_search_counter(), 0);
               });
}

// The panel follows the cursor: valid clubs only, closed up, the bar at level / 100; the row
// message counts the clubs (303 for two or more, 304 for none, 300 once another club signed).
TEST_F(RookieAcquisition, PanelAndRowMessagesFollowTheCursor) {
    RunRookies(
        [] {
            Candidates(3, 0);
            TrialEntry& t = sim_trial_entry(0);
            const int32_t clubs[6] = {5, 0, 238, 7, 0, 0};
            const uint8_t levels[6] = {100, 0, 80, 50, 0, 0};
            for (int32_t i = 0; i < 6; ++i) {
                t.clubs[i] = clubs[i];
                t.interest[i] = levels[i];
            }
            t.club_count = 3;
            sim_trial_entry(2).winner = 9;
            sim_trial_entry(2).clubs[0] = 9;
        },
        [&](MenuCtrl_RookieKakutoku& c) {
            ToMenu(c);
            Press({"CIRCLE"}, [&] { return c.GetState() == 14; });
            ASSERT_TRUE(Until([&] { return c.GetState() == 14; }));
            auto* panel = static_cast<RookiePanelScreen*>(
                c.GetScreen(c.Handle(MenuCtrl_RookieKakutoku::kPanel)));
            ASSERT_TRUE(Until([&] { return panel->ClubCount() == 2; }));
            EXPECT_EQ(panel->GetClub(0).club, 5);
            EXPECT_EQ(panel->GetClub(1).club, 7);
            EXPECT_FLOAT_EQ(panel->BarScale(0), 1.0f);
            EXPECT_FLOAT_EQ(panel->BarScale(1), 0.5f);
            EXPECT_EQ(c.ShownMessage(), 303);
            ASSERT_TRUE(Until([&] { return List(c)->GetStatus() == 3; }));
            Press({"DOWN"});
            EXPECT_EQ(c.ShownMessage(), 304);
            EXPECT_EQ(panel->ClubCount(), 0);
            Press({"DOWN"});
            EXPECT_EQ(c.ShownMessage(), 300);
            EXPECT_EQ(panel->ClubCount(), 0);  // none for a signed candidate
            EXPECT_EQ(List(c)->GetRow(2).unavailable, 1);
            EXPECT_TRUE(List(c)->HasScrollBar());
            EXPECT_EQ(List(c)->FooterAt(), 86 + 3);
        });
}

// The help hint on the list runs the detail card for the row under the cursor; it follows the
// cursor and closes on cancel, back to the list.
TEST_F(RookieAcquisition, TheDetailCardFollowsTheCursor) {
    RunRookies([] { Candidates(3, 0); },
               [&](MenuCtrl_RookieKakutoku& c) {
                   ToList(c);
                   auto* detail = dynamic_cast<MenuCtrl_RookieDetail*>(c.GetChild(0));
                   OpenDetail(detail);
                   EXPECT_EQ(&detail->Shown(), &c.Rookie(0));
                   ASSERT_TRUE(Until([&] {
                       return detail->CommentPage()->GetInfo().playerId ==
                              c.Rookie(0).member.player_id;
                   }));
                   Press({"DOWN"});
                   EXPECT_EQ(&detail->Shown(), &c.Rookie(1));
                   Press({"CROSS"}, [&] { return detail->GetState() == 5; });
                   ASSERT_TRUE(Until([&] { return c.GetState() == 14; }));
                   EXPECT_EQ(detail->IsIdle(), 1);
                   // Reopened, it shows the last candidate again.
                   OpenDetail(detail);
                   EXPECT_EQ(&detail->Shown(), &c.Rookie(1));
               });
}

// Comment 1 of the first page: a step by school value (clamped to 0..2) and, for the first
// origin, by the member's class byte (clamped to 0..3).
TEST(RookiePages, FirstCommentSteps) {
    const struct {
        int32_t origin, kind, school, classByte, id;
    } cases[] = {
        {3, 1, 0, 2, 1003}, {3, 1, 1, 0, 1003},   {3, 1, 2, 0, 2003},
        {3, 0, 0, 0, 1003}, {3, 0, 1, 2, 1203},   {3, 0, 2, 1, 2103},
        {3, 0, 2, 9, 2303}, {3, 0, -1, -4, 1003}, {7, 1, 5, 0, 2007},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(rookiepage::FirstComment(k.origin, k.kind, k.school, k.classByte), k.id)
            << k.origin << " " << k.kind << " " << k.school << " " << k.classByte;
    }
    RookieRecord r = {};
    r.position_comment = 4;
    int32_t id = 0;
    int32_t kind = 0;
    rookiepage::OriginOf(r, &id, &kind);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(kind, 0);
    r.special_comment = 9;
    rookiepage::OriginOf(r, &id, &kind);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(kind, 1);
}

// What the pages show of a candidate by his reveal levels; a record without a player leaves
// the pages as they were.
TEST_F(RookieAcquisition, ThePagesHideWhatScoutingHasNotRevealed) {
    RunRookies(
        [] { Candidates(1, 0); },
        [&](MenuCtrl_RookieKakutoku& c) {
            auto* detail = dynamic_cast<MenuCtrl_RookieDetail*>(c.GetChild(0));
            ToList(c);
            OpenDetail(detail);
            const struct {
                int32_t level;
                bool silhouette, bodyAHidden, aptitudes, traits, plotHidden, styles;
            } cases[] = {
                {0, true, true, false, false, true, false},
                {1, true, true, true, false, true, false},
                {2, true, false, true, true, true, true},
                {3, false, false, true, true, false, true},
            };
            RookieRecord r = c.Rookie(0);
            r.school = 2;
            r.member.play_styles[0] = 5;
            r.member.play_style_index = 0;
            for (int32_t p = 0; p < 13; ++p) {
                r.member.param_values[p] = 80;
            }
            for (const auto& k : cases) {
                SCOPED_TRACE(k.level);
                for (int32_t& v : r.reveal) {
                    v = k.level;
                }
                auto* comment = detail->CommentPage();
                const int32_t before = comment->RefreshCount();
                detail->SetRookie(&r, 0);
                ASSERT_TRUE(Until([&] { return comment->RefreshCount() > before; }));
                EXPECT_EQ(comment->SilhouetteShown(), k.silhouette);
                EXPECT_EQ(comment->SlotAnimation(CardPageScreen::kPhotoSlot) == -1, k.silhouette);
                EXPECT_EQ(
                    std::u16string(comment->HeaderText(4)) == std::u16string(SysMsgTable4Text(34)),
                    k.bodyAHidden);
                EXPECT_EQ(
                    std::u16string(comment->HeaderText(5)) == std::u16string(SysMsgTable4Text(34)),
                    k.level == 0);
                EXPECT_EQ(std::u16string(comment->HeaderText(2)), u"F431.T1.2");
                EXPECT_EQ(std::u16string(comment->HeaderText(0)), Str(r.name));
                bool anyAptitude = false;
                for (int32_t p = 0; p < 13; ++p) {
                    anyAptitude = anyAptitude || comment->Aptitude(p) != 0;
                    if (k.level == 0) {
                        EXPECT_EQ(comment->SlotAnimation(CardPageScreen::kHeaderSlots + p), -1);
                    }
                }
                if (k.level == 0) {
                    EXPECT_FALSE(anyAptitude);
                }
                EXPECT_EQ(comment->Comment(1) >= 0, k.level >= 1);
                EXPECT_EQ(comment->Comment(2) >= 0, k.level >= 2);
                EXPECT_EQ(comment->Comment(3) >= 0, k.level >= 3);
                auto* trait = detail->TraitPage();
                ASSERT_TRUE(Until([&] { return trait->RefreshCount() > before; }));
                EXPECT_EQ(trait->PlotHidden(), k.plotHidden);
                if (!k.traits) {
                    for (int32_t t = 0; t < 5; ++t) {
                        EXPECT_EQ(trait->ShownTrait(t), 0);
                    }
                }
                auto* style = detail->StylePage();
                ASSERT_TRUE(Until([&] { return style->RefreshCount() > before; }));
                EXPECT_EQ(style->ShownStyle(0) != 0, k.styles);
                auto* record = detail->RecordPage();
                ASSERT_TRUE(Until([&] { return record->RefreshCount() > before; }));
                for (int32_t v = 0; v < 6; ++v) {
                    EXPECT_EQ(std::u16string(record->ValueText(v)),
                              std::u16string(SysMsgTable4Text(31)));
                }
                EXPECT_EQ(record->StarsShown(), 0);
            }
            // An all-zero record changes nothing.
            const RookieRecord none = {};
            EXPECT_EQ(detail->CommentPage()->SetRookie(none), 0);
            EXPECT_EQ(detail->CommentPage()->GetInfo().playerId, r.member.player_id);
        });
}

// The candidate list and the detail card drawn through the GE at reveal levels 0 and 3 (written
// as PNGs): the silhouette stands in for the face photo at level 0 and is gone at level 3.
TEST_F(RookieAcquisition, TheListAndTheCardAreDrawn) {
    RunRookies(
        [] {
            Candidates(3, 0);
            // The menus draw in the scenes of slots 0 and 6, as the menu missions make them.
            gSceneManager->CreateScene(0);
            gSceneManager->CreateScene(6);
        },
        [&](MenuCtrl_RookieKakutoku& c) {
            auto* detail = dynamic_cast<MenuCtrl_RookieDetail*>(c.GetChild(0));
            ASSERT_NE(detail, nullptr);
            ToList(c);
            auto capture = [&](const std::string& name) {
                for (int n = 0; n < 4; ++n) {
                    app_->Frame();
                }
                std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
                std::string error;
                EXPECT_TRUE(host::writePng((AppRoot() / (name + ".png")).string(), rgba.data(), 480,
                                           272, &error))
                    << error;
                return rgba;
            };
            // The silhouette item's colour, in either channel order.
            auto silhouettePixels = [](const std::vector<uint8_t>& rgba) {
                int32_t n = 0;
                for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
                    const uint32_t rgb =
                        uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
                    n += rgb == 0x605850u || rgb == 0x505860u ? 1 : 0;
                }
                return n;
            };
            const std::vector<uint8_t> list = capture("rookie_list");
            EXPECT_EQ(silhouettePixels(list), 0);
            OpenDetail(detail);
            RookieRecord r = c.Rookie(0);
            int32_t shown[2] = {};
            for (int32_t level : {0, 3}) {
                for (int32_t& v : r.reveal) {
                    v = level;
                }
                auto* page = detail->CommentPage();
                const int32_t before = page->RefreshCount();
                detail->SetRookie(&r, 0);
                ASSERT_TRUE(Until([&] { return page->RefreshCount() > before; }));
                shown[level == 0 ? 0 : 1] =
                    silhouettePixels(capture("rookie_card_level" + std::to_string(level)));
            }
            EXPECT_GT(shown[0], 400);  // most of the 64 x 64 item
            EXPECT_EQ(shown[1], 0);
        });
}

// Candidate 0 was made the contract target in week 0; in week 1 he shows in full and is
// unavailable (deciding on him opens the list again), and a yes on candidate 2 replaces him:
// his chosen mark goes, the new target is candidate 2.
TEST_F(RookieAcquisition, ASecondSigningReplacesTheFirst) {
    const std::vector<int32_t>& ids = playertest::PlayerIds();
    RunRookies(
        [&] {
            playertest::FillOwnSquad(20);  // room for one more
            Candidates(4, 1);
            const PersonnelRequest first{ids[30], 0, 128, 18, 2, {0, 0}};
            ASSERT_TRUE(sim_set_negotiation_b(first, 0));
            ASSERT_EQ(sim_trial_entry(0).taken, 1);
        },
        [&](MenuCtrl_RookieKakutoku& c) {
            ToMenu(c);
            EXPECT_EQ(c.Rookie(0).reveal[kRevealPhoto], 3);
            EXPECT_EQ(c.Rookie(1).reveal[kRevealPhoto], 1);  // week 1, counter 0
            EXPECT_EQ(Str(c.Rookie(0).name), std::u16string(PersonName(ids[30])).substr(0, 17));
            Pick(c, 0);
            EXPECT_TRUE(Until([&] { return c.GetState() == 14; }));
            EXPECT_EQ(List(c)->GetRow(0).unavailable, 1);
            EXPECT_EQ(List(c)->GetRow(2).unavailable, 0);
            EXPECT_EQ(c.ShownMessage(), 301);
            Press({"DOWN", "DOWN"});
            ASSERT_EQ(Cursor(c, MenuCtrl_RookieKakutoku::kList), 2);
            Press({"CIRCLE"}, [&] { return c.GetState() != 14; });
            ASSERT_TRUE(Until([&] { return c.GetState() == 18; }));
            EXPECT_EQ(c.ChosenRow(), 2);
            auto* p =
                static_cast<YesNoPrompt*>(c.GetScreen(c.Handle(MenuCtrl_RookieKakutoku::kPrompt)));
            EXPECT_EQ(p->GetMessageId(), 2);
            ASSERT_TRUE(Until([&] { return p->GetStatus() == 3; }));
            Press({"CIRCLE"}, [&] { return Gone(); });
            EXPECT_TRUE(Until([&] { return Gone(); }));
            EXPECT_TRUE(sim_negotiation_b_is_set());
            EXPECT_EQ(sim_request(1).player_id, ids[32]);
            EXPECT_EQ(sim_request(1).source, 128);
            EXPECT_EQ(sim_trial_entry(0).taken, 0);
            EXPECT_EQ(sim_trial_entry(2).taken, 1);
        });
}

// ---- "ROOKIE_KAKUTOKU_RESULT" ----

constexpr uint32_t kResultSlot = 4718592u;

class RookieResult : public RookieAcquisition {
  protected:
    void RunResult(const std::function<void()>& before,
                   const std::function<void(MenuCtrl_RookieKakutokuResult&)>& body) {
        Run<MenuCtrl_RookieKakutokuResult>("MenuCtrl_RookieKakutokuResult",
                                           "ROOKIE_KAKUTOKU_RESULT", kResultSlot, nullptr, 0, body,
                                           before);
    }
    // Past the two lines; the lines said.
    std::vector<int32_t> ToMenu(MenuCtrl_RookieKakutokuResult& c) {
        std::vector<int32_t> said;
        auto note = [&] {
            const int32_t id = c.ShownMessage();
            if (c.GetState() < 9 && id >= 0 && (said.empty() || said.back() != id)) {
                said.push_back(id);
            }
            return c.GetState() == 10;
        };
        for (int32_t n = 0; n < 40 && !note(); ++n) {
            Press({"CIRCLE"}, note);
        }
        return said;
    }
};

// Two of three candidates signed: the lines 20 and 21, the menu's 110; the one nobody signed
// has no club text in his row and shows club 0 on the card; opening the card twice on his row
// sends him once.
TEST_F(RookieResult, UnsignedCandidateAndTheCardSentOnce) {
    RunResult(
        [] {
            Candidates(3, 3);
            sim_state().date.half = 1;
            sim_trial_entry(0).winner = 12;
            sim_trial_entry(2).winner = 40;
        },
        [&](MenuCtrl_RookieKakutokuResult& c) {
            EXPECT_EQ(ToMenu(c), (std::vector<int32_t>{20, 21}));
            EXPECT_TRUE(Until([&] { return c.ShownMessage() == 110; }));
            ASSERT_EQ(c.RookieCount(), 3);
            auto* list = static_cast<RookieResultListScreen*>(
                c.GetScreen(c.Handle(MenuCtrl_RookieKakutokuResult::kList)));
            EXPECT_EQ(list->GetRow(0).club, 12);
            EXPECT_EQ(list->GetRow(1).club, 0);
            Press({"CIRCLE"}, [&] { return c.GetState() == 14; });
            ASSERT_TRUE(Until([&] { return c.GetState() == 14; }));
            EXPECT_NE(list->RowPart(0).TextBoxFont(2), nullptr);
            EXPECT_EQ(list->RowPart(1).TextBoxFont(2), nullptr);  // nobody signed him
            EXPECT_TRUE(list->HasScrollBar());
            ASSERT_TRUE(Until([&] { return list->GetStatus() == 3; }));
            Press({"DOWN"});
            auto* card = dynamic_cast<PlayerCardCtrl*>(c.GetChild(0));
            ASSERT_NE(card, nullptr);
            for (int32_t open = 0; open < 2; ++open) {
                SCOPED_TRACE(open);
                Press({"TRIANGLE"}, [&] { return c.GetState() == 18; });
                ASSERT_TRUE(Until([&] { return c.GetState() == 18; }));
                EXPECT_EQ(c.CardSends(), 1);
                EXPECT_EQ(card->ShownClub(), 0);
                ASSERT_TRUE(Until([&] { return card->GetState() == 2; }));
                Press({"CROSS"}, [&] { return c.GetState() == 14; });
                ASSERT_TRUE(Until([&] { return c.GetState() == 14; }));
            }
            ASSERT_TRUE(Until([&] { return list->GetStatus() == 3; }));
            Press({"CROSS"}, [&] { return c.GetState() == 10; });
            ASSERT_TRUE(Until([&] { return c.GetState() == 10; }));
            Press({"CROSS"}, [&] { return Gone(); });  // cancel: the cursor to "end"
            EXPECT_EQ(c.GetScreenCursor(c.Handle(MenuCtrl_RookieKakutokuResult::kMenu)), 1);
            Press({"CIRCLE"}, [&] { return Gone(); });
            EXPECT_TRUE(Until([&] { return Gone(); }));
        });
}

TEST_F(RookieResult, NoCandidateEndsAtOnce) {
    RunResult([] { Candidates(0, 3); },
              [&](MenuCtrl_RookieKakutokuResult&) { EXPECT_TRUE(Until([&] { return Gone(); })); });
}

}  // namespace
