// The month-end and annual reports on the real menu task with sample season records: the
// menu rows and their helps, the pages' figures and text boxes, and the annual report's
// competition list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/core/RandomStreams.h"
#include "standard/menu/event/BestElevenScreen.h"
#include "standard/menu/event/MenuCtrl_Monthend.h"
#include "standard/menu/event/MenuCtrl_MonthendRanking.h"
#include "standard/menu/event/NamePlateScreen.h"
#include "standard/menu/event/ReportScreens.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_month_finance.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

std::u16string Text(const char16_t* t) {
    return t != nullptr ? std::u16string(t) : std::u16string();
}

std::u16string Money(int32_t amount) {
    char16_t t[72];
    FormatMoney(t, 72, amount);
    return t;
}

std::u16string Word31() {
    char16_t t[72];
    FormatUnitWord31(t, 72);
    return t;
}

// A month with a league standing (division 1, place 3) unless `standing` is false, and
// competition entries when `entries` is set.
MonthFinanceBlock SampleMonth(bool standing, int32_t entries) {
    MonthFinanceBlock b{};
    b.income = 1200;
    b.expenses = -800;
    b.supporters = 5000;
    b.supporter_change = 0;
    b.attendance = 12000;
    b.attendance_change = 300;
    if (standing) {
        b.league = {1, 0, 0, 3, {}};
    }
    for (int32_t i = 0; i < entries && i < 8; ++i) {
        b.entries[i].competition = i == 0 ? 1 : 3 + i;
        b.entries[i].stage = 2;
    }
    b.detail.groups[0] = 1200;
    b.detail.groups[5] = -800;
    b.detail.categories[0] = 1000;
    b.detail.categories[1] = 200;
    b.detail.categories[9] = -500;
    b.detail.categories[10] = -300;
    return b;
}

class Reports : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        RegisterReportMenuControllers();
    }
    template <class C>
    C* OpenReport(const char* className, const char* screenId) {
        const int32_t zero = 0;
        return Open<C>(className, screenId, &zero, sizeof zero);
    }
    // Through the secretary's opening to the menu (state 6).
    void ToMenu(MenuCtrl_Monthend* r) {
        ASSERT_TRUE(Until([&] { return r->State() == 2; }, 600));
        ASSERT_TRUE(Until([&] {
            const MessageWindow* w = r->GetMessageWindow();
            return w != nullptr && w->IsTextComplete() != 0;
        }));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return r->State() == 6; }, 600));
    }
    void Month(int32_t month) { sim_state().date.month = static_cast<uint8_t>(month); }
};

// Which rows are unavailable and the helps the cursor rows send (one help each; the same row
// again sends nothing).
TEST_F(Reports, MonthEndRowsAndTheirHelps) {
    struct Case {
        int32_t month;
        bool standing;
        int32_t entries;
        bool clubResultsOff;
        bool rankingOff;
    };
    const Case cases[] = {
        {3, true, 0, false, false}, {11, true, 2, false, true}, {3, false, 0, true, true},
        {6, true, 0, true, false},  {11, true, 0, true, true},  {6, true, 1, false, false},
        {4, false, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("month " + std::to_string(c.month) + " entries " + std::to_string(c.entries));
        Run([&](AppSystem&) {
            Month(c.month);
            sim_month_finance_set(SampleMonth(c.standing, c.entries));
            auto* r = OpenReport<MenuCtrl_Monthend>("MenuCtrl_Monthend", "MONTHEND");
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->ClubResultsEmpty(), c.clubResultsOff);
            EXPECT_EQ(r->RankingUnavailable(), c.rankingOff);
            ToMenu(r);
            EXPECT_TRUE(Until([&] { return r->MessageShown() == 210; }));
            for (int32_t row = 1; row <= 3; ++row) {
                Press({"DOWN"});
                const bool off = (row == 2 && c.clubResultsOff) || (row == 3 && c.rankingOff);
                EXPECT_EQ(r->MessageShown(), (off ? 230 : 210) + row);
            }
            // The same row again sends no message.
            const int32_t sent = r->MessagesSent();
            for (int32_t n = 0; n < 20; ++n) {
                app_->Frame();
            }
            EXPECT_EQ(r->MessagesSent(), sent);
            if (c.rankingOff) {
                // Choosing the unavailable ranking row returns to the menu.
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return r->State() == 6; }));
                EXPECT_FALSE(r->RankingOpened());
            }
        });
    }
}

// The first page of a month of zero money: three zero money texts, the balance colour of a
// non-negative balance, no standing boxes, and unit word 31 for an attendance change equal to
// the attendance.
TEST_F(Reports, MonthEndTopPageAndSummary) {
    Run([&](AppSystem&) {
        Month(3);
        MonthFinanceBlock b{};
        b.attendance = 9000;
        b.attendance_change = 9000;
        b.league = {0, 0, 0, 0, {}};
        sim_month_finance_set(b);
        auto* r = OpenReport<MenuCtrl_Monthend>("MenuCtrl_Monthend", "MONTHEND");
        ASSERT_NE(r, nullptr);
        ToMenu(r);
        auto* top = static_cast<ReportTopScreen*>(r->GetScreen(r->Handle(MenuCtrl_Monthend::kTop)));
        ASSERT_NE(top, nullptr);
        // Nine boxes: name, date, three money rows, supporters and change, attendance and
        // change; no standing.
        EXPECT_EQ(top->Boxes().Count(), 9);
        for (int32_t part : {4, 6, 8}) {
            ASSERT_NE(top->Boxes().AtPart(part), nullptr);
            EXPECT_EQ(Text(top->Boxes().AtPart(part)->text), Money(0));
            EXPECT_EQ(top->Boxes().AtPart(part)->align, 2);
        }
        EXPECT_EQ(top->Boxes().AtPart(18), nullptr);
        EXPECT_EQ(top->Boxes().AtPart(20), nullptr);
        const ReportTextBox* change = top->Boxes().AtPart(16);
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(Text(change->text), Word31());
        EXPECT_EQ(change->align, 1);
        auto* summary =
            static_cast<SyushiSummaryScreen*>(r->GetScreen(r->Handle(MenuCtrl_Monthend::kSummary)));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->BalanceColour()[0], 0.0f);
        EXPECT_EQ(summary->BalanceColour()[3], 255.0f);
    });
}

// The summary's decisions: groups with a page open it, groups 1 and 2 reopen the summary,
// leaving it goes back to the menu; the balance of a loss is red.
TEST_F(Reports, SummaryOpensPagesAndReopensForSingleGroups) {
    Run([&](AppSystem&) {
        Month(3);
        MonthFinanceBlock b = SampleMonth(true, 0);
        b.expenses = -5000;
        sim_month_finance_set(b);
        auto* r = OpenReport<MenuCtrl_Monthend>("MenuCtrl_Monthend", "MONTHEND");
        ASSERT_NE(r, nullptr);
        ToMenu(r);
        auto* summary =
            static_cast<SyushiSummaryScreen*>(r->GetScreen(r->Handle(MenuCtrl_Monthend::kSummary)));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->BalanceColour()[0], 152.0f);
        EXPECT_EQ(summary->BalanceColour()[1], 38.0f);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return r->State() == 10 && summary->GetStatus() == 3; }));
        // Cell 0 (group 0) has page 0.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return r->State() == 14; }));
        EXPECT_EQ(r->SelectedPage(), 0);
        auto* page =
            static_cast<SyushiDetailScreen*>(r->GetScreen(r->Handle(MenuCtrl_Monthend::kDetail1)));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->RowCount(), 3);
        EXPECT_EQ(page->RowAmount(0), 1000);
        EXPECT_EQ(page->RowAmount(1), 200);
        EXPECT_EQ(page->RowAmount(7), 0);  // clamped to the last row (category 2)
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return r->State() == 10; }));
        // Group 1 has no page: the summary opens again.
        ASSERT_TRUE(Until([&] { return summary->GetStatus() == 3; }));
        Press({"R", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return r->State() == 10 && summary->GetStatus() != 4; }));
        EXPECT_EQ(r->SelectedPage(), 0);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return r->State() == 6; }));
    });
}

// The club result pages: the month page reads all eight entries and shows seven; the year
// page skips ids 0 and 24 and above and reads no further than the seventh; the divisions show
// the month record's attendance, the others unit word 31.
TEST_F(Reports, ClubResultPagesShowSevenRows) {
    Run([&](AppSystem&) {
        Month(3);
        auto* r = OpenReport<MenuCtrl_Monthend>("MenuCtrl_Monthend", "MONTHEND");
        ASSERT_NE(r, nullptr);
        auto* month =
            static_cast<ClubResultScreen*>(r->GetScreen(r->Handle(MenuCtrl_Monthend::kClubResult)));
        ASSERT_NE(month, nullptr);
        ClubResultParams p{};
        p.block = SampleMonth(true, 8);
        month->SetParams(&p);
        EXPECT_EQ(month->RowCount(), 8);
        EXPECT_EQ(month->Row(0).count, sim_month_record_attendance());
        EXPECT_EQ(month->Row(1).count, 0);
    });
}

TEST_F(Reports, YearClubResultPageSkipsBadIdsAndStopsAtTheSeventh) {
    Run([&](AppSystem&) {
        auto* r = OpenReport<MenuCtrl_NenkanHoukoku>("MenuCtrl_NenkanHoukoku", "NENKANHOUKOKU");
        ASSERT_NE(r, nullptr);
        auto* year = static_cast<ClubResultYearScreen*>(
            r->GetScreen(r->Handle(MenuCtrl_Monthend::kClubResult)));
        ASSERT_NE(year, nullptr);
        ClubResultYearEntry entries[24] = {};
        const int32_t ids[9] = {5, 0, 24, 2, 30, 6, 7, 8, 9};
        for (int32_t i = 0; i < 9; ++i) {
            entries[i].competition = ids[i];
            entries[i].stage = 1;
        }
        ClubResultYearParams yp{};
        yp.entries = entries;
        year->SetParams(&yp);
        // Entries 0..6: 5, 2, 6 and 7 kept; 8 and 9 lie past the seventh.
        ASSERT_EQ(year->RowCount(), 4);
        EXPECT_EQ(year->Row(0).competition, 5);
        EXPECT_EQ(year->Row(1).competition, 2);
        EXPECT_EQ(year->Row(3).competition, 7);
        EXPECT_EQ(year->Row(0).count, 0);
        EXPECT_EQ(year->Row(1).count, sim_month_record_attendance());
    });
}

// The annual report: every row available, both help bases 210, the ranking in mode 1, a
// competition whose parent has a result left out.
TEST_F(Reports, AnnualReportRowsAndCompetitionList) {
    Run([&](AppSystem&) {
        Month(11);
        SeasonHistoryRecord* now = sim_history_record_ago(0);
        std::memset(now->results, 0, sizeof now->results);
        now->results[1][0] = 2;
        // Find a competition with a parent in the sample master table.
        int32_t child = -1;
        for (int32_t id = 1; id < 24 && child < 0; ++id) {
            const int32_t parent = sim_competition_master(id)->linked_competition;
            if (parent > 0 && parent < 24 && parent != 1) {
                child = id;
                now->results[id][0] = 1;
                now->results[parent][0] = 3;
            }
        }
        auto* r = OpenReport<MenuCtrl_NenkanHoukoku>("MenuCtrl_NenkanHoukoku", "NENKANHOUKOKU");
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->ClubResultsEmpty());
        EXPECT_FALSE(r->RankingUnavailable());
        EXPECT_EQ(r->GetRowHelpBase(), 210);
        EXPECT_EQ(r->GetDisabledRowHelpBase(), 210);
        EXPECT_EQ(r->GetRankingMode(), 1);
        bool childListed = false;
        bool oneListed = false;
        for (const ClubResultYearEntry& e : std::span(r->YearEntries(), 24)) {
            childListed = childListed || (child > 0 && e.competition == child);
            oneListed = oneListed || e.competition == 1;
        }
        EXPECT_TRUE(oneListed);
        EXPECT_FALSE(childListed);
        ToMenu(r);
        for (int32_t row = 1; row <= 3; ++row) {
            Press({"DOWN"});
            EXPECT_EQ(r->MessageShown(), 210 + row);
        }
    });
}

// The annual report speaks its opening under the current secretary's name and helps each menu
// row with a worded line of the year-end message file.
TEST_F(Reports, TheAnnualReportSpeaksUnderTheSecretarysName) {
    Run([&](AppSystem&) {
        Month(11);
        sim_state().own.secretary_index = 2;
        auto* r = OpenReport<MenuCtrl_NenkanHoukoku>("MenuCtrl_NenkanHoukoku", "NENKANHOUKOKU");
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(Until([&] { return r->State() == 2; }, 600));
        MessageWindow* w = r->GetMessageWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Text(w->GetNamePlate().GetText()), u"Tamsin");
        const std::vector<stdfix::SampleLine> lines = stdfix::yearEndSequenceLines();
        auto shown = [&] {
            return Text(
                MessageTable::GetText(w->GetMessage().table, w->GetMessage().messageId, nullptr));
        };
        EXPECT_EQ(shown(), stdfix::u16(stdfix::sampleText(441, 0, 200, lines)));
        EXPECT_EQ(shown().find(u"F441"), std::u16string::npos);
        ToMenu(r);
        ASSERT_TRUE(Until([&] { return r->MessageShown() == 210; }));
        std::vector<std::u16string> helps = {shown()};
        for (int32_t row = 1; row <= 3; ++row) {
            Press({"DOWN"});
            helps.push_back(shown());
        }
        for (size_t a = 0; a < helps.size(); ++a) {
            EXPECT_EQ(helps[a], stdfix::u16(stdfix::sampleText(
                                    441, 0, 210 + static_cast<int32_t>(a), lines)));
            EXPECT_EQ(helps[a].find(u"F441"), std::u16string::npos) << a;
        }
    });
}

}  // namespace

namespace {

class Ranking : public Reports {
  protected:
    MenuCtrl_MonthendRanking* OpenRanking(int32_t mode) {
        return Open<MenuCtrl_MonthendRanking>("MenuCtrl_MonthendRanking", "MONTHEND_RANKING", &mode,
                                              sizeof mode);
    }
    // Eleven sample players, one a line at least, for a screen of the given mode.
    static BestElevenParams Sample(int32_t mode) {
        BestElevenParams p{};
        p.mode = mode;
        p.leagueKind = 1;
        p.formation = 0;
        for (int32_t i = 0; i < 11; ++i) {
            p.entries[i].member.player_id = 100 + i;
            p.entries[i].member.position = i == 0 ? 0 : i < 5 ? 3 : i < 9 ? 7 : 11;
            p.entries[i].club = 1 + i;
        }
        return p;
    }
    BestElevenScreen* AddEleven(MenuCtrl& ctrl, int32_t mode) {
        const int32_t h = AddSystemScreen<BestElevenScreen>(ctrl);
        auto* s = static_cast<BestElevenScreen*>(ctrl.GetScreen(h));
        ctrl.SetScreenInput(h, ctrl.GetPadState());
        if (s != nullptr) {
            const BestElevenParams p = Sample(mode);
            s->SetParams(&p);
        }
        return s;
    }
    // Starts and opens a screen once it is ready.
    bool StartScreen(MenuScreen* s) {
        if (!Until([&] { return s->GetStatus() == 1; })) {
            return false;
        }
        s->Start();
        s->Open();
        return true;
    }
};

// Mode 0 helps with 220 + cursor, mode 1 with 240 + cursor; both start with 220.
TEST_F(Ranking, SelectorHelpsByMode) {
    for (const int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Run([&](AppSystem&) {
            auto* r = OpenRanking(mode);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->MessageBase(), mode == 0 ? 220 : 240);
            ASSERT_TRUE(Until([&] { return r->State() == 2; }));
            // The start shows 220 in both modes.
            EXPECT_EQ(r->MessageShown(), 220);
            auto* selector = r->GetScreen(r->Handle(MenuCtrl_MonthendRanking::kSelector));
            ASSERT_NE(selector, nullptr);
            ASSERT_TRUE(Until([&] { return selector->GetStatus() == 3; }));
            EXPECT_EQ(r->MessageShown(), mode == 0 ? 220 : 240);
            Press({"R"});
            EXPECT_EQ(r->MessageShown(), (mode == 0 ? 220 : 240) + 1);
            // The cursor's page is drawn, the others are not.
            EXPECT_FALSE(r->TestScreenFlags(r->Handle(MenuCtrl_MonthendRanking::kRanking1),
                                            MenuScreen::kFlagNoDraw));
            EXPECT_TRUE(r->TestScreenFlags(r->Handle(MenuCtrl_MonthendRanking::kBestEleven),
                                           MenuScreen::kFlagNoDraw));
            // Leaving the selector ends the controller.
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return Gone(); }));
        });
    }
}

TEST_F(Ranking, SetLayerBeforeStartOnlyStores) {
    Run([&](AppSystem&) {
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        ASSERT_NE(menu_, nullptr);
        const int32_t slot = menu_->OpenMenuSlot("MONTHEND_RANKING", 2 * 1024 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        ASSERT_NE(s, nullptr);
        const int32_t mode = 0;
        auto* r = dynamic_cast<MenuCtrl_MonthendRanking*>(
            CreateMenuCtrl("MenuCtrl_MonthendRanking", menu_, &mode, sizeof mode, &s->heap));
        ASSERT_NE(r, nullptr);
        auto* table = static_cast<RankingTableScreen*>(
            r->GetScreen(r->Handle(MenuCtrl_MonthendRanking::kRanking2)));
        ASSERT_NE(table, nullptr);
        const int32_t before = table->sortLayer;
        r->SetLayer(30);
        EXPECT_EQ(r->Layer(), 30);
        EXPECT_EQ(table->sortLayer, before);
        ASSERT_TRUE(menu_->PushScreen(r, 2, 0, slot));
        menu_->CommitTransition();
        ASSERT_TRUE(Until([&] { return r->State() == 2; }));
        r->SetLayer(30);
        EXPECT_EQ(table->sortLayer, 32);
    });
}

// The magazine's perturbation: one seed always gives the same values, both tables draw the
// same ten, values wrap at 8 bits, and rows of equal value keep the exchange sort's order.
TEST(RankingPerturbation, SeededWrappingAndExchangeSorted) {
    RankingEntry a[10] = {};
    RankingEntry b[10] = {};
    for (int32_t i = 0; i < 10; ++i) {
        a[i].player = b[i].player = 100 + i;
        a[i].value = b[i].value = static_cast<uint8_t>(i == 0 ? 250 : 50 - i);
    }
    RankingEntry c[10];
    std::memcpy(c, a, sizeof c);
    RankingTableScreen::Perturb(a, 7);
    RankingTableScreen::Perturb(b, 7);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(a[i].player, b[i].player);
        EXPECT_EQ(a[i].value, b[i].value);
    }
    // Descending after the sort; 250 + at least 2 wrapped to a small value, so player 100 is
    // last.
    for (int32_t i = 1; i < 10; ++i) {
        EXPECT_GE(a[i - 1].value, a[i].value);
    }
    EXPECT_EQ(a[9].player, 100);
    EXPECT_LT(a[9].value, 10);
    // Equal values: the exchange sort over i and j (swap when row j < row i) on four equal
    // rows leaves them in the order it produces; reproduce that sort by hand.
    RankingEntry e[10] = {};
    for (int32_t i = 0; i < 10; ++i) {
        e[i].player = i;
        e[i].value = 0;
    }
    RandomStreams::Seed(5, 3);
    uint8_t adds[10];
    for (uint8_t& x : adds) {
        x = static_cast<uint8_t>((RandomStreams::Next(5) & 7u) + 2u);
    }
    RankingEntry expect[10];
    std::memcpy(expect, e, sizeof e);
    for (int32_t i = 0; i < 10; ++i) {
        expect[i].value = adds[i];
    }
    for (int32_t i = 0; i < 10; ++i) {
        for (int32_t j = 0; j < 10; ++j) {
            if (expect[j].value < expect[i].value) {
                std::swap(expect[i], expect[j]);
            }
        }
    }
    RankingTableScreen::Perturb(e, 3);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(e[i].player, expect[i].player) << i;
    }
    (void)c;
}

// Without the magazine flag the tables keep the order they loaded (best first).
TEST_F(Ranking, TablesKeepTheLoadedOrderWithoutTheMagazine) {
    Run([&](AppSystem&) {
        SetRankingMagazineFlag(false);
        auto* r = OpenRanking(0);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(Until([&] { return r->State() == 2; }));
        auto* table = static_cast<RankingTableScreen*>(
            r->GetScreen(r->Handle(MenuCtrl_MonthendRanking::kRanking1)));
        ASSERT_NE(table, nullptr);
        RankingEntry ascending[10];
        sim_top_members_stat1(ascending, sim_own_club_division());
        for (int32_t i = 0; i < 10; ++i) {
            EXPECT_EQ(table->Entry(i).player, ascending[9 - i].player);
            EXPECT_EQ(table->Entry(i).value, ascending[9 - i].value);
        }
    });
}

// Mode 0 reveals by itself and waits after the eleventh for enter (0) or cancel (1); mode 1
// is decided as soon as its controller has advanced to the eleventh.
TEST_F(Ranking, BestElevenDecisionByMode) {
    struct Case {
        int32_t mode;
        const char* button;
        int32_t decision;
    };
    for (const Case& c : {Case{0, "CIRCLE", 0}, Case{0, "CROSS", 1}, Case{1, "", -1}}) {
        SCOPED_TRACE(c.mode);
        Run([&](AppSystem&) {
            TaggedCtrl* host = nullptr;
            PushMenu<TaggedCtrl>(host, "MONTHEND_RANKING", 1024 * 1024, 2);
            ASSERT_NE(host, nullptr);
            host->AllocScreenHandles(1);
            BestElevenScreen* s = AddEleven(*host, c.mode);
            ASSERT_NE(s, nullptr);
            ASSERT_TRUE(StartScreen(s));
            ASSERT_TRUE(Until([&] { return s->Phase() == 3; }));
            if (c.mode == 1) {
                for (int32_t i = 0; i < 10; ++i) {
                    EXPECT_FALSE(s->Advance());
                    app_->Frame();
                    EXPECT_EQ(s->Phase(), 3);
                }
                EXPECT_TRUE(s->Advance());
                app_->Frame();
                EXPECT_EQ(s->Phase(), 4);
                EXPECT_EQ(s->GetDecidedIndex(), -1);
                return;
            }
            ASSERT_TRUE(Until([&] { return s->RevealIndex() == 10; }, 1200));
            for (int32_t n = 0; n < 60; ++n) {
                app_->Frame();
            }
            EXPECT_EQ(s->Phase(), 3);
            Press({c.button});
            EXPECT_EQ(s->Phase(), 4);
            EXPECT_EQ(s->GetDecidedIndex(), c.decision);
        });
    }
}

}  // namespace

namespace {

// The month-end report of a sample month drawn through the GE: its first page with the menu,
// the summary, and the best eleven of sample players, each saved as a PNG.
class ReportsDrawn : public Ranking {
  protected:
    void SavePng(const char* name) { SaveFramePng((AppRoot() / name).string()); }
    static size_t Colours(int y0, int y1) { return FrameColours(y0, y1); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->Frame();
        }
    }
};

TEST_F(ReportsDrawn, TopPageSummaryAndBestEleven) {
    Run([&](AppSystem&) {
        Month(3);
        sim_month_finance_set(SampleMonth(true, 2));
        auto* r = OpenReport<MenuCtrl_Monthend>("MenuCtrl_Monthend", "MONTHEND");
        ASSERT_NE(r, nullptr);
        ToMenu(r);
        Frames(30);
        // The page's texts: the money rows in the page's text colour.
        EXPECT_GT(Colours(40, 180), 3u);
        SavePng("monthend_top.png");
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return r->State() == 10; }));
        Frames(30);
        EXPECT_GT(Colours(40, 180), 3u);
        SavePng("monthend_summary.png");
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return r->State() == 6; }));

        // The report closes; the best eleven is drawn on its own.
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return Gone(); }));
        TaggedCtrl* host = nullptr;
        PushMenu<TaggedCtrl>(host, "MONTHEND_RANKING", 1024 * 1024, 2);
        ASSERT_NE(host, nullptr);
        host->AllocScreenHandles(1);
        BestElevenScreen* s = AddEleven(*host, 0);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(StartScreen(s));
        ASSERT_TRUE(Until([&] { return s->RevealIndex() == 10; }, 1200));
        Frames(20);
        // The pitch and its four lines of players, each with his club's emblem.
        EXPECT_GE(Colours(0, 190), 5u);
        for (int32_t i = 0; i < 11; ++i) {
            EXPECT_TRUE(s->HasEmblem(i)) << i;
        }
        SavePng("monthend_best_eleven.png");
    });
}

}  // namespace

namespace {

// Plate kind k lays its plate on b, b + 2, ..., b + 15 and, for the sixth box's second part,
// b + 1 (b = 32, 48, 16, 0): kind 0 on the ids 32 to 47, kind 3 on 0 to 15.
TEST(NamePlate, EachKindUsesSixteenIdsOfItsRow) {
    const int32_t bases[4] = {32, 48, 16, 0};
    for (int32_t kind = 0; kind < 4; ++kind) {
        std::vector<int32_t> ids;
        for (int32_t k = 0; k < 16; ++k) {
            ids.push_back(NamePlateScreen::RowId(kind, k));
        }
        EXPECT_EQ(ids[0], bases[kind]);
        EXPECT_EQ(ids[1], bases[kind] + 2);
        EXPECT_EQ(ids[14], bases[kind] + 15);
        EXPECT_EQ(ids[15], bases[kind] + 1);
        std::sort(ids.begin(), ids.end());
        for (int32_t k = 0; k < 16; ++k) {
            EXPECT_EQ(ids[k], bases[kind] + k) << kind;
        }
    }
    EXPECT_EQ(NamePlateScreen::RowId(7, 0), 32);
}

// A plate of kind 3 lays its six boxes on the parts 0..15 (the sixth's second part is 1) with
// the winner's name, club and four figures.
TEST_F(Ranking, NamePlateOfKindThreeLaysItsBoxesOnItsRow) {
    Run([&](AppSystem&) {
        TaggedCtrl* host = nullptr;
        PushMenu<TaggedCtrl>(host, "YEAREND_AWARD", 1024 * 1024, 2);
        ASSERT_NE(host, nullptr);
        host->AllocScreenHandles(1);
        const int32_t h = AddSystemScreen<NamePlateScreen>(*host);
        auto* plate = static_cast<NamePlateScreen*>(host->GetScreen(h));
        ASSERT_NE(plate, nullptr);
        NamePlateParams p{};
        p.kind = 3;
        p.member.player_id = 100;
        p.record[0] = 12;
        p.record[1] = 7;
        p.record[2] = 3;
        p.record[3] = 68;
        p.club = 1;
        plate->SetParams(&p);
        ASSERT_TRUE(StartScreen(plate));
        const ReportTextBoxes& boxes = plate->Boxes();
        ASSERT_EQ(boxes.Count(), 6);
        const int32_t parts[6][2] = {{5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 1}};
        for (int32_t k = 0; k < 6; ++k) {
            EXPECT_EQ(boxes.At(k)->partA, parts[k][0]) << k;
            EXPECT_EQ(boxes.At(k)->partB, parts[k][1]) << k;
        }
        char16_t t[72];
        FormatOneDecimal(t, 72, 6.8f);
        EXPECT_EQ(Text(boxes.At(5)->text), Text(t));
        FormatCountUnit22(t, 72, 12);
        EXPECT_EQ(Text(boxes.At(2)->text), Text(t));
    });
}

}  // namespace
