#include "standard/menu/club/MenuCtrl_Training.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/SmallTaskRows.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/menu/club/AnalysisScreens.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/PracticeWindowScreen.h"
#include "standard/menu/club/RestScheduleScreen.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/menu/match/tactics/TacticsScreens.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/sim_training_slots.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/sys/TutorialTrigger.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

class TrainingTest : public ClubMenuTest {
  protected:
    void SetUp() override {
        RegisterClubMenuControllers();
        InstallTacticsScreens();
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
    void TearDown() override { TaskMenuTactics::SetScreenMaker(nullptr, nullptr); }
    void Run(const std::function<void()>& body) {
        RunHeld([&] {
            BuildSeasonStartState();
            sim_state().date.month = 3;
            // Base durations in weeks: individual kinds 1 and 2 take 3 and 5 (byte 12 of the
            // master row), special kind 2 takes 4 (word 1).
            SetByte(sim_table57_row(1) + 12, 3);
            SetByte(sim_table57_row(2) + 12, 5);
            for (int32_t b = 0; b < 4; ++b) {
                SetByte(sim_table64_row(2) + 4 + b, b == 0 ? 4 : 0);
            }
            body();
        });
    }
    static void SetByte(const uint8_t* at, uint8_t v) { *const_cast<uint8_t*>(at) = v; }
    // "TRAINING" pushed as the main menu does; the controller once it waits on its top menu.
    MenuCtrl_Training* Open() {
        const int32_t slot = menu_->OpenMenuSlot("TRAINING", 2816 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_Training", menu_, nullptr, 0, &s->heap);
        auto* training = dynamic_cast<MenuCtrl_Training*>(ctrl);
        EXPECT_NE(training, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 6, TaskMenu::kCoverRelease, slot));
        menu_->CommitTransition();
        EXPECT_TRUE(Until([&] { return training->GetState() == 1; }, 600));
        return training;
    }
    bool AtState(MenuCtrl_Training* c, int32_t state) {
        return Until([&] { return c->GetState() == state; });
    }
};

// The own squad's member slot at starter position i.
int32_t StarterSlot(int32_t i) {
    const SquadRecord& squad = sim_state().own.squad;
    return squad.lineups[squad.active_lineup & 1].starters[i];
}

TEST_F(TrainingTest, TheAnalysisPopupOpensTheSquadsAnalysisAndTheMemberPick) {
    Run([&] {
        MenuCtrl_Training* c = Open();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GuideId(), 10);
        ASSERT_NE(c->Pitch(), nullptr);
        EXPECT_EQ(c->Pitch()->GetMode(), 0);
        // Row 4, then entry 0: the squad's analysis with its advice message.
        Press({"DOWN", "DOWN", "DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 8));
        EXPECT_EQ(c->GuideId(), 140);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 42));
        TeamAnalysisScreen* team = c->TeamAnalysis();
        ASSERT_NE(team, nullptr);
        EXPECT_EQ(team->Record().valid, 1);
        EXPECT_EQ(c->ShownMessage().messageId, team->AdviceId());
        const char16_t* advice =
            MessageTable::GetText(c->ShownMessage().table, team->AdviceId(), nullptr);
        ASSERT_NE(advice, nullptr);
        EXPECT_EQ(std::u16string(advice),
                  stdfix::u16(stdfix::messageLabel(414, 4, team->AdviceId())));
        // Leaving it: back to the popup, message 10 and then 140 + the popup's cursor.
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 8));
        EXPECT_EQ(c->GuideId(), 140);
        EXPECT_EQ(c->ShownMessage().messageId, 140);
        // Entry 1: the member pick on the pitch in mode 10.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 44));
        EXPECT_EQ(c->Pitch()->GetMode(), 10);
        // The board's first frame puts its cursor on the keeper: his comment is shown.
        ASSERT_NE(c->PlayerAnalysis(), nullptr);
        EXPECT_TRUE(Until([&] {
            return c->PlayerAnalysis()->MemberSlot() == StarterSlot(0) &&
                   c->ShownMessage().messageId == c->PlayerAnalysis()->CommentId();
        }));
        // Leaving the pick: the popup again, the pitch back to mode 0.
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 8));
        EXPECT_EQ(c->Pitch()->GetMode(), 0);
        EXPECT_EQ(c->ShownMessage().messageId, 141);
    });
}

TEST_F(TrainingTest, TheRestScheduleRestsTheSquadAndRefusesAFixedHalfWeek) {
    Run([&] {
        // The current half-week is taken by a camp; the next one is free.
        reinterpret_cast<CalendarStep*>(sim_calendar_step(3, 0, 0))->camp = 2;
        sim_state().date.week = 0;
        sim_state().date.half = 0;
        MenuCtrl_Training* c = Open();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->RowEnabled(3));  // month 3
        Press({"DOWN", "DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 6));
        EXPECT_EQ(c->Pitch()->GetMode(), 8);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 40));
        RestScheduleScreen* rest = c->Rest();
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(rest->Mode(), 0);
        EXPECT_EQ(rest->CellLock(0), 2);
        Press({"CIRCLE"});
        EXPECT_TRUE(Until([&] { return c->LastNotice() == 10102; }));
        EXPECT_EQ(sim_training_record().member_rest[0][0], 0);
        // The next half-week rests the whole squad.
        Press({"RIGHT", "CIRCLE"});
        EXPECT_TRUE(Until([&] { return rest->CellMarked(1); }));
        EXPECT_NE(sim_training_record().member_rest[0][1], 0);
        // Leaving the schedule returns to the rest popup.
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 6));
    });
}

// Once the small emblem and logo archives have loaded, each half-week with a fixture shows the
// opponent's emblem in the home (107) or away (108) frame and the competition's logo; the
// others show neither.
TEST_F(TrainingTest, TheRestScheduleShowsEachFixturesOpponentAndCompetition) {
    Run([&] {
        sim_state().date.week = 2;
        sim_state().date.half = 0;
        // Booked matches: at home in week 2's second half, away in the next month's first
        // half-week (competition 30 reads logo 0).
        const int32_t own = sim_state().own.squad.club_id;
        const struct {
            int32_t month, week, half, competition, home, away;
        } booked[] = {{3, 2, 1, 23, own, 5}, {4, 0, 0, 30, 7, own}};
        for (const auto& b : booked) {
            auto* step =
                reinterpret_cast<CalendarStep*>(sim_calendar_step(b.month, b.week, b.half));
            step->competition = b.competition;
            step->match.home = b.home;
            step->match.away = b.away;
        }
        MenuCtrl_Training* c = Open();
        ASSERT_NE(c, nullptr);
        Press({"DOWN", "DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 6));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 40));
        RestScheduleScreen* rest = c->Rest();
        ASSERT_NE(rest, nullptr);
        ASSERT_TRUE(Until([&] { return rest->PicturesFilled(); }));
        int32_t competitions[2][8] = {};
        const FixtureRecord* fixtures[2][8] = {};
        sim_month_fixtures(competitions[0], fixtures[0], 3);
        sim_month_fixtures(competitions[1], fixtures[1], 4);
        int32_t shown = 0;
        int32_t sides[2] = {};
        for (int32_t cell = 0; cell < 8; ++cell) {
            SCOPED_TRACE(cell);
            // Week 2 + the cell's week offset: weeks 4 and 5 are weeks 0 and 1 of month 4.
            const int32_t week = 2 + cell / 2;
            const int32_t slot = (week % 4) * 2 + cell % 2;
            const FixtureRecord* f = fixtures[week / 4][slot];
            const int32_t competition = competitions[week / 4][slot];
            if (f == nullptr) {
                EXPECT_EQ(rest->CellFormAnimation(cell), 0);
                EXPECT_EQ(rest->CellEmblemClub(cell), -1);
                EXPECT_EQ(rest->CellLogo(cell), -1);
                continue;
            }
            const bool away = sim_is_own_club(f->away);
            ++shown;
            ++sides[away ? 1 : 0];
            EXPECT_EQ(rest->CellFormAnimation(cell), away ? 108 : 107);
            EXPECT_EQ(rest->CellEmblemClub(cell), away ? f->home : f->away);
            EXPECT_EQ(rest->CellLogo(cell), competition < 24 ? competition : 0);
            EXPECT_NE(std::u16string(rest->CellText(cell, 0)), u"");
        }
        EXPECT_GT(shown, 0);
        EXPECT_GT(sides[0], 0);
        EXPECT_GT(sides[1], 0);
    });
}

// While the office's tutorial runs the schedule loads no emblems or logos; once it has ended
// they load.
TEST_F(TrainingTest, TheRestScheduleLoadsNoPicturesDuringTheTutorial) {
    Run([&] {
        ASSERT_NE(gTutorialTrigger, nullptr);
        // Tutorial 0 is armed on its date, the first half of the first season's third week.
        TutorialTrigger::SetShownMask(0);
        gTutorialTrigger->UpdateByDate(0, 0, 2, 0);
        ASSERT_TRUE(gTutorialTrigger->IsDue(0, 0));
        MenuCtrl_Training* c = Open();
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->RowEnabled(3));
        RestScheduleScreen* rest = c->Rest();
        ASSERT_NE(rest, nullptr);
        for (int n = 0; n < 60; ++n) {
            app_->Frame();
        }
        EXPECT_FALSE(rest->PicturesFilled());
        // The tutorial over, as the controller reports it.
        rest->SetTutorial(false);
        EXPECT_TRUE(Until([&] { return rest->PicturesFilled(); }));
        gTutorialTrigger->MarkShown(0);
    });
}

// The member rest pick is the board's mode 8: members resting in the current half-week are
// marked in orange, and a rest set on the schedule marks its member. L switches the board's pair
// lines.
TEST_F(TrainingTest, TheBoardMarksTheMembersRestingInTheCurrentHalfWeek) {
    Run([&] {
        sim_state().date.week = 0;
        sim_state().date.half = 1;
        const int32_t keeper = StarterSlot(0);
        const int32_t second = StarterSlot(1);
        sim_training_record().member_rest[second][1] = 1;
        sim_training_record().member_rest[keeper][0] = 1;  // another half-week
        MenuCtrl_Training* c = Open();
        ASSERT_NE(c, nullptr);
        TopWindowFormationScreen* board = c->Pitch();
        ASSERT_NE(board, nullptr);
        EXPECT_FALSE(board->PairLinesOn());
        Press({"L"});
        EXPECT_TRUE(Until([&] { return board->PairLinesOn(); }));
        Press({"DOWN", "DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 6));
        EXPECT_EQ(board->GetMode(), 8);
        EXPECT_EQ(board->MarkedSlots(), 1u << second);
        EXPECT_EQ(board->NameTint(1), 0xffc08000u);
        EXPECT_EQ(board->NameTint(0), 0xffffffffu);
        // Entry 1: one member's schedule, from the keeper under the board's cursor; circle on
        // the current half-week's cell rests him there.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 38));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 40));
        ASSERT_NE(c->Rest(), nullptr);
        EXPECT_EQ(c->Rest()->Mode(), 1);
        Press({"RIGHT", "CIRCLE"});
        EXPECT_TRUE(Until([&] { return board->MarkedSlots() == (1u << second | 1u << keeper); }));
        EXPECT_EQ(board->NameTint(0), 0xffc08000u);
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 38));
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 6));
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 1));
        EXPECT_EQ(board->GetMode(), 0);
    });
}

// In month 0 after the first season the plan row is off (guide 21); the rest row is off in
// month 0 of every season (22); a disabled row's decision opens the top menu again.
TEST_F(TrainingTest, DisabledRowsShowTheirGuidesAndOpenNothing) {
    Run([&] {
        sim_state().date.month = 0;
        sim_state().date.year_index = 1;
        MenuCtrl_Training* c = Open();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->RowEnabled(0));
        EXPECT_FALSE(c->RowEnabled(1));
        EXPECT_TRUE(c->RowEnabled(2));
        EXPECT_FALSE(c->RowEnabled(3));
        EXPECT_TRUE(c->RowEnabled(4));
        Press({"DOWN"});
        EXPECT_TRUE(Until([&] { return c->GuideId() == 21; }));
        Press({"CIRCLE"});
        EXPECT_TRUE(AtState(c, 1));
        Press({"DOWN"});
        EXPECT_TRUE(Until([&] { return c->GuideId() == 12; }));
        Press({"DOWN"});
        EXPECT_TRUE(Until([&] { return c->GuideId() == 22; }));
        Press({"CIRCLE"});
        EXPECT_TRUE(AtState(c, 1));
        if (!c->RowEnabled(5)) {
            Press({"DOWN", "DOWN"});
            EXPECT_TRUE(Until([&] { return c->GuideId() == 23; }));
        }
    });
}

TEST_F(TrainingTest, ThePracticePopupShowsTheProgrammeAndComesBack) {
    Run([&] {
        MenuCtrl_Training* c = Open();
        ASSERT_NE(c, nullptr);
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 4));
        EXPECT_EQ(c->GuideId(), 120);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 10));
        ASSERT_NE(c->Practice(), nullptr);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 4));
        // Entry 1: the members' styles on the pitch (mode 9); cross leaves it.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 12));
        EXPECT_EQ(c->Pitch()->GetMode(), 9);
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 4));
        EXPECT_EQ(c->Pitch()->GetMode(), 0);
    });
}

TEST_F(TrainingTest, AnIndividualCourseIsPickedOnSlotPitchAndKindListAndACombinationIsShown) {
    Run([&] {
        sim_state().own.training.combination_id = 0;
        MenuCtrl_Training* c = Open();
        ASSERT_NE(c, nullptr);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 2));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 14));
        EXPECT_EQ(c->Pitch()->GetMode(), 4);
        // Slot 0, the first starter on the pitch, the second kind.
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 24));
        EXPECT_EQ(c->SlotCursor(), 0);
        EXPECT_EQ(c->Pitch()->MarkAValue(), 0);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 19));
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 14));
        const SquadRecord& squad = sim_state().own.squad;
        const int32_t member = StarterSlot(0);
        const TrainingEntryView e = sim_training_entry(0);
        EXPECT_EQ(e.player_id, squad.members[member].player_id);
        EXPECT_EQ(e.kind, 2);
        EXPECT_EQ(e.remaining, 10);
        EXPECT_EQ(c->Copy(0).member, member);
        EXPECT_EQ(c->Copy(0).kind, 2);
        EXPECT_TRUE(c->IndividualChanged());
        EXPECT_EQ(c->Pitch()->MarkAValue(), -1);
        // The season finds a combination: leaving the slots shows it, then the plan popup.
        sim_state().own.training.combination_id = 3;
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 25));
        ASSERT_TRUE(AtState(c, 2));
        EXPECT_TRUE(OnTop(c));
        EXPECT_EQ(c->Pitch()->GetMode(), 0);
        // A visit that writes nothing does not show it again.
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 14));
        EXPECT_FALSE(c->IndividualChanged());
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 2));
    });
}

// Removing or replacing a course that runs asks twice (the second time for the running
// course); a no at either prompt keeps the slot. A course that has not started asks once.
TEST_F(TrainingTest, ARunningCourseAsksBeforeItIsRemovedOrReplaced) {
    Run([&] {
        const SquadRecord& squad = sim_state().own.squad;
        for (int32_t i = 0; i < 2; ++i) {
            sim_training_assign(i, squad.members[StarterSlot(i)].player_id, 1);
            sim_special_training_slot(i).steps_left = 1;
        }
        MenuCtrl_Training* c = Open();
        ASSERT_NE(c, nullptr);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 2));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 14));
        EXPECT_EQ(c->Copy(0).member, StarterSlot(0));
        EXPECT_EQ(c->Copy(1).kind, 1);
        // Square (help 12) on slot 0: the remove prompt; no keeps the course.
        Press({"SQUARE"});
        ASSERT_TRUE(AtState(c, 15));
        EXPECT_EQ(c->PromptText(), 20100);
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 14));
        EXPECT_TRUE(sim_training_entry_valid(0));
        // Yes, then yes to the running course: the slot is empty.
        Press({"SQUARE"});
        ASSERT_TRUE(AtState(c, 15));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 16));
        EXPECT_EQ(c->PromptText(), 20102);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 14));
        EXPECT_FALSE(sim_training_entry_valid(0));
        EXPECT_EQ(c->Copy(0).member, -1);
        // Slot 1 runs: a new kind asks first; a no returns to the list.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 24));
        // The pitch cursor starts on the slot's member.
        EXPECT_EQ(c->Pitch()->cursor.starter, 1);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 19));
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 20));
        EXPECT_EQ(c->PromptText(), 20102);
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 19));
        EXPECT_EQ(sim_training_entry(1).kind, 1);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 20));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 14));
        EXPECT_EQ(sim_training_entry(1).kind, 2);
        EXPECT_EQ(sim_training_entry(1).remaining, 10);
        // The course that has just started is replaced without a question (the list keeps
        // its cursor on the second kind).
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 24));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 19));
        Press({"UP", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 14));
        EXPECT_EQ(sim_training_entry(1).kind, 1);
    });
}

TEST_F(TrainingTest, TheSpecialCourseNeedsAnEligibleMemberAndTakesItsKind) {
    Run([&] {
        SquadRecord& squad = sim_state().own.squad;
        for (SquadMember& m : squad.members) {
            m.flags &= ~(1u << 20);
        }
        MenuCtrl_Training* c = Open();
        ASSERT_NE(c, nullptr);
        // Nobody may take a special course: notice 10101, the popup stays.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 2));
        Press({"DOWN", "CIRCLE"});
        EXPECT_TRUE(Until([&] { return c->LastNotice() == 10101; }));
        EXPECT_EQ(c->GetState(), 2);
    });
    Run([&] {
        SquadRecord& squad = sim_state().own.squad;
        for (SquadMember& m : squad.members) {
            m.flags |= 1u << 20;
        }
        MenuCtrl_Training* c = Open();
        ASSERT_NE(c, nullptr);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 2));
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 27));
        EXPECT_EQ(c->Pitch()->GetMode(), 5);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 37));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 32));
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 27));
        const TrainingEntryView e = sim_special_training_entry(0);
        EXPECT_EQ(e.player_id, squad.members[StarterSlot(0)].player_id);
        EXPECT_EQ(e.kind, 2);
        EXPECT_EQ(e.remaining, 8);
        EXPECT_EQ(c->SpecialCopy().kind, 2);
        // Leaving: no combination step, the plan popup again.
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 2));
    });
}

// Without a tactics task the office cannot serve: it closes with a logged line.
TEST_F(TrainingTest, AMissingTacticsTaskClosesTheOffice) {
    Run([&] {
        TaskManager::BindRow(3, nullptr);
        const int32_t slot = menu_->OpenMenuSlot("TRAINING", 2816 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        ASSERT_NE(s, nullptr);
        MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_Training", menu_, nullptr, 0, &s->heap);
        ASSERT_NE(dynamic_cast<MenuCtrl_Training*>(ctrl), nullptr);
        ASSERT_TRUE(menu_->PushScreen(ctrl, 6, TaskMenu::kCoverRelease, slot));
        menu_->CommitTransition();
        EXPECT_TRUE(Until([&] { return OnTop(hold_); }, 120));
        BindSmallTaskRows();
    });
}

}  // namespace
