#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "platform/host/PlatformReset.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/match/DigitPart.h"
#include "standard/menu/match/GameAfterIncomeScreen.h"
#include "standard/menu/match/GameAfterSupporterScreen.h"
#include "standard/menu/match/MatchMenuControllers.h"
#include "standard/menu/match/MenuCtrl_MatchResult.h"
#include "standard/menu/match/MenuCtrl_MatchSupporter.h"
#include "standard/menu/match/MenuCtrl_MatchSyushi.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimTestSupport.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/sys/tests/QlvImageTestSupport.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/TopBar.h"
#include "tools/stdfixtures/MatchPackFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

constexpr int kOwn = 226;  // the own club's id in the season data
constexpr int kOther = 1;

// The match result block of the season work area.
MatchResultBlock& Result() {
    return *reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
}

// A played match: the own club on `ownSide`, goals of each side by half.
void SetMatch(int ownSide, const int ownGoals[2], const int otherGoals[2]) {
    MatchResultBlock& r = Result();
    std::memset(&r, 0, sizeof r);
    r.sides[ownSide].clubId = kOwn;
    r.sides[1 - ownSide].clubId = kOther;
    for (int h = 0; h < 2; ++h) {
        r.sides[ownSide].periodGoals[h] = static_cast<uint8_t>(ownGoals[h]);
        r.sides[1 - ownSide].periodGoals[h] = static_cast<uint8_t>(otherGoals[h]);
    }
}

// Own member k with a player id and a rating, a keeper without goals.
void Rated(int k, int playerId, int rating) {
    MatchResultPlayer& p = Result().sides[0].players[k];
    p = MatchResultPlayer{};
    p.playerId = playerId;
    p.rating = static_cast<uint8_t>(rating);
}

// The season over the default world with table 38's entries 3 and 5 of kind 4 (the special
// matches the supporters talk about) and the work area.
class SupporterComments : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        simtables::World w = simtables::defaultWorld();
        simtables::RawTable t;
        t.row_size = 56;
        t.rows.assign(static_cast<size_t>(std::max(simtables::tableMinRows(38), 10)),
                      std::vector<uint8_t>(56, 0));
        t.rows[3][4] = 4;
        t.rows[5][4] = 4;
        t.rows[6][4] = 2;
        w.raw[38] = t;
        archive_ = std::make_unique<LoadedArchive>(w);
        ASSERT_EQ(archive_->status, 0);
        sim_work_alloc();
    }
    void TearDown() override {
        sim_work_free();
        archive_.reset();
        GetMemoryManager().Term();
    }
    static void SetLevels(int own, int other) {
        sim_state().own.squad.club_level = static_cast<uint8_t>(own);
        sim_state().rosters[kOther].club_level = static_cast<uint8_t>(other);
    }
    std::unique_ptr<LoadedArchive> archive_;
};

TEST_F(SupporterComments, ResultComments) {
    const struct {
        int ownSide;
        int own[2];
        int other[2];
        int ownLevel, otherLevel;
        int expected;
    } kCases[] = {
        {0, {0, 0}, {0, 0}, 10, 12, 1106},  // goalless draw, levels two apart
        {0, {0, 0}, {0, 0}, 12, 10, 1106},
        {1, {2, 2}, {0, 0}, 10, 13, 1001},  // 4-0 against a club three levels above
        {0, {1, 0}, {0, 0}, 10, 13, 1000},
        {0, {0, 5}, {3, 0}, 10, 10, 1105},  // won after trailing by three at half time
        {0, {0, 2}, {1, 0}, 10, 10, 1104},  // ... by one
        {0, {5, 0}, {1, 0}, 10, 10, 1103},  // won by four with a goal against
        {0, {2, 0}, {0, 2}, 10, 10, 1110},  // 2-2 after leading by two
        {0, {0, 3}, {3, 0}, 10, 10, 1114},  // 3-3 after trailing by three
        {0, {1, 2}, {1, 2}, 10, 10, 1107},  // 3-3, level at half time
        {1, {0, 0}, {2, 2}, 13, 10, 1216},  // 0-4 against a club three levels below
        {0, {3, 0}, {0, 5}, 10, 10, 1120},  // lost after leading by three
    };
    for (const auto& c : kCases) {
        SetMatch(c.ownSide, c.own, c.other);
        SetLevels(c.ownLevel, c.otherLevel);
        EXPECT_EQ(MenuCtrl_MatchSupporter::ResultCommentId(), c.expected)
            << c.own[0] << c.own[1] << "-" << c.other[0] << c.other[1];
    }
}

TEST_F(SupporterComments, StarPlayerFacilitiesAndEvents) {
    const int none[2] = {0, 0};
    const int three[2] = {3, 0};
    const struct {
        int rating;
        int position;  // 0 keeper, 2 defence, 5 midfield, 12 attack
        int goals, conceded, assists;
        bool cleanSheet;
        int expected;
    } kCases[] = {
        {100, 12, 3, 0, 0, true, 2103},  // a forward's hat-trick
        {55, 12, 3, 0, 0, true, 2550},   // whatever the position
        {60, 0, 0, 0, 0, true, 2450},
        {80, 0, 0, 0, 0, true, 2240},  // a keeper without a goal against
        {80, 2, 2, 0, 0, false, 2201},
        {85, 2, 1, 0, 0, false, 2121},
        {70, 5, 0, 0, 3, false, 2332},
        {70, 2, 0, 0, 0, true, 2341},  // a defender of a clean sheet
        {70, 5, 0, 0, 0, true, 2352},
        {101, 12, 3, 0, 0, true, 2650},  // above the table
    };
    for (const auto& c : kCases) {
        SetMatch(0, three, c.cleanSheet ? none : three);
        MatchResultPlayer& p = Result().sides[0].players[4];
        p.playerId = 100;
        p.rating = static_cast<uint8_t>(c.rating);
        p.mainPosition = c.position;
        p.goals = static_cast<uint8_t>(c.goals);
        p.conceded = static_cast<uint8_t>(c.conceded);
        p.assists = static_cast<uint8_t>(c.assists);
        // A lower rating before him and an equal one after him do not win.
        Rated(2, 101, c.rating / 2);
        Rated(6, 102, c.rating);
        EXPECT_EQ(MenuCtrl_MatchSupporter::StarPlayerCommentId(), c.expected) << c.rating;
    }
    // Every rating 0: nobody is the star.
    SetMatch(0, none, none);
    Result().sides[0].players[0].playerId = 100;
    EXPECT_EQ(MenuCtrl_MatchSupporter::StarPlayerCommentId(), 2650);
    // A rating without a valid player id does not count.
    Rated(1, 0, 100);
    EXPECT_EQ(MenuCtrl_MatchSupporter::StarPlayerCommentId(), 2650);

    for (int r = 1; r <= 6; ++r) {
        sim_match_day_supporter_record().facility_class = r;
        EXPECT_EQ(MenuCtrl_MatchSupporter::FacilitiesCommentId(), 3000 + r);
    }

    // The step's two special matches: entries of table 38 of kind 4 with an outcome count.
    const struct {
        int items[2];
        int outcomes[2];
        int expected;
    } kEvents[] = {
        {{3, 5}, {2, 1}, 4321},  {{0, 0}, {0, 0}, 4100},  {{3, 6}, {2, 1}, 4202},
        {{3, 5}, {-1, 1}, 4201}, {{65, 5}, {2, 0}, 4200}, {{5, 3}, {0, 2}, 4302},
    };
    sim_state().date.step = 7;
    for (const auto& e : kEvents) {
        CalendarStep* step = sim_calendar_step_at(7);
        for (int i = 0; i < 2; ++i) {
            step->schedule[i] = {e.items[i], e.outcomes[i], 0};
        }
        EXPECT_EQ(MenuCtrl_MatchSupporter::EventCommentId(), e.expected) << e.items[0];
    }
}

TEST(GameAfterRatingScreen, PatternOfEachRating) {
    const int kPatterns[][2] = {{6, 0}, {5, 1}, {4, 2}, {3, 3},  {2, 4},
                                {1, 5}, {0, 5}, {7, 0}, {-1, 0}, {-100, 0}};
    for (const auto& [value, pattern] : kPatterns) {
        EXPECT_EQ(GameAfterRatingScreen::PatternOf(value), pattern) << value;
    }
}

// A digit of a number entry: the frame with its change animations (1 and 2) and the hook part
// 7 that shows the digit, the digit item with its colour parts 3 and 4.
TEST(DigitPart, ChangesPlayOnlyAwayFromTheReference) {
    host::resetPlatform();
    GetMemoryManager().Init();
    CHeap* heap = MemRootHeap(kHeapMode);
    {
        HeapScope scope(heap);
        stdfix::QlvItemDesc frame{"frame", {}, 0, {}};
        frame.parts.push_back({1, 0, 0xFFFF, 1});
        frame.parts.push_back({0, 0, 0xFFFF, 7, 4, 4});
        for (int id : {1, 2, 0x10001}) {
            frame.anims.push_back({{}, "", id, 10});
        }
        stdfix::QlvItemDesc digit{"digit", {}, 0, {}};
        digit.parts.push_back({1, 0, 0xFFFF, 2});
        digit.parts.push_back({0, 2, 0xFFFF, 3});
        digit.parts.push_back({0, 0, 0xFFFF, 4});
        uint8_t* frameData = nullptr;
        uint8_t* digitData = nullptr;
        const uint8_t* frameItem = LoadQlvImage(stdfix::qlvLayout({frame}, {}), &frameData);
        const uint8_t* digitItem = LoadQlvImage(stdfix::qlvLayout({digit}, {}), &digitData);
        ASSERT_NE(frameItem, nullptr);
        ASSERT_NE(digitItem, nullptr);
        auto* parts = new DigitPart[2];
        for (int i = 0; i < 2; ++i) {
            parts[i].SetHeap(heap);
            ASSERT_TRUE(parts[i].Create(
                nullptr, nullptr, nullptr,
                {digitItem, nullptr, frameItem, nullptr, 7, {1, 2, 3, 4}, {3, i == 0 ? 4 : -1}}));
        }
        DigitPart& d = parts[0];
        EXPECT_EQ(d.Frame()->GetAnimationId(), 0x10001);
        EXPECT_EQ(d.Digit()->FindPartById(3)->GetModifier(), &d.ColourModifier(0));
        EXPECT_EQ(d.Digit()->FindPartById(4)->GetModifier(), &d.ColourModifier(1));
        EXPECT_EQ(parts[1].Digit()->FindPartById(4)->GetModifier(), nullptr);
        d.Reset(4);
        d.SetReferenceDigit(4);
        d.SetDigitUp(4);
        EXPECT_EQ(d.Changed(), 0);
        EXPECT_EQ(d.Frame()->GetAnimationId(), 0x10001);
        d.SetDigitUp(5);
        EXPECT_EQ(d.Changed(), 1);
        EXPECT_EQ(d.Target(), 5);
        EXPECT_EQ(d.Frame()->GetAnimationId(), 1);
        d.Reset(5);
        EXPECT_EQ(d.Changed(), 0);
        d.SetDigitDown(3);
        EXPECT_EQ(d.Frame()->GetAnimationId(), 2);
        // As the hook part's modifier it shows the shown digit as the part's picture.
        d.SetShownDigit(8);
        d.Update();
        EXPECT_EQ(d.Frame()->FindPartById(7)->GetPicture(), 8.0f);
        delete[] parts;
        MemFree(frameData);
        MemFree(digitData);
    }
    GetMemoryManager().Term();
}

}  // namespace

namespace {

// The entry below the match result: it stays until the reports pop back to it.
class BelowResult : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    int32_t Update() override { return started_ ? 2 : 1; }
    void Start() override { started_ = true; }
    void Open() override { ++opens; }
    int32_t opens = 0;

  private:
    bool started_ = false;
};

class MatchReportsProgram : public MatchProgramTest {
  protected:
    // A 2-1 home win with 12,000 of the public and 3,000 + 500 supporters and 800 + 100
    // members in the ground; ratings 5, 4, 3, 2 and 6; the day's income.
    static void SetMatchDay() {
        const int own[2] = {1, 1};
        const int other[2] = {1, 0};
        SetMatch(0, own, other);
        AttendanceRecord& a = sim_match_day_attendance_record();
        a = AttendanceRecord{};
        a.host = 1;
        a.public_count = 12000;
        a.supporters[0] = 3000;
        a.supporters[1] = 500;
        a.members[0] = 800;
        a.members[1] = 100;
        SupporterChangeRecord& s = sim_match_day_supporter_record();
        s = SupporterChangeRecord{120, 5, 4, 0, 3, 2, 6, 0};
        sim_state().own.supporter_figure = 45120;
        sim_match_day_income_record() = MatchIncomeRecord{2500, 12345, 0, -30, 100, 5};
        sim_state().own.squad.club_level = 10;
        sim_state().rosters[kOther].club_level = 10;
    }

    // The reports over a staying entry: the supporter report pushed over it as the match
    // result leaves it (the result itself has its own tests).
    MenuCtrl_MatchSupporter* Open() {
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        EXPECT_NE(menu_, nullptr);
        const int32_t belowSlot = menu_->OpenMenuSlot("BELOW", 65536, 16);
        below_ = MenuCtrl::Create<BelowResult>(menu_, &menu_->GetMenuSlot(belowSlot)->heap);
        EXPECT_TRUE(menu_->PushScreen(below_, 2, 0, belowSlot));
        menu_->CommitTransition();
        app_->Frame();
        const int32_t slot = menu_->OpenMenuSlot("MATCHSUPPORTER", 1048576, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_MatchSupporter", menu_, nullptr, 0, &s->heap);
        auto* supporter = dynamic_cast<MenuCtrl_MatchSupporter*>(ctrl);
        EXPECT_NE(supporter, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, TaskMenu::kKeepImage, TaskMenu::kCoverRelease, slot));
        menu_->CommitTransition();
        return supporter;
    }

    static std::string Utf8(const char16_t* t) {
        std::string out;
        for (; t != nullptr && *t != 0; ++t) {
            out.push_back(*t < 0x80 ? static_cast<char>(*t) : '?');
        }
        return out;
    }

    BelowResult* below_ = nullptr;
};

// The supporter report reveals its five ratings one after the other, each with the effect of
// bank 8; a confirmation replaces it with the income report, whose confirmation lets the top bar
// count the funds up and then pops back to the entry below. Nothing is written to the season.
TEST_F(MatchReportsProgram, SupporterThenIncomeThenBackBelow) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        MissionResidentCreate(0, true);
        ASSERT_TRUE(Until([] { return MissionResidentReady(); }));
        SetMatchDay();
        SoundRequestLog sounds;
        const auto before = SeasonDigest();
        MenuCtrl_MatchSupporter* supporter = Open();
        ASSERT_NE(supporter, nullptr);
        ASSERT_TRUE(Until([&] { return supporter->AllRevealed() == 1; }));
        EXPECT_EQ(sounds.Effects(8), (std::vector<int32_t>{0, 0, 0, 0, 0}));
        auto* report = dynamic_cast<GameAfterSupporterScreen*>(
            supporter->GetScreen(supporter->ReportHandle()));
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->Attendance(), 16400);
        EXPECT_EQ(report->PublicCount(), 12000);
        EXPECT_EQ(report->Change(), 120);
        EXPECT_EQ(report->Supporters(), 45120);
        // 2-1 at home against an equal club after a 1-1 half time; nobody rated; facilities 3;
        // no special match.
        EXPECT_EQ(report->Comment(0), 1102);
        EXPECT_EQ(report->Comment(1), 2650);
        EXPECT_EQ(report->Comment(2), 3003);
        EXPECT_EQ(report->Comment(3), 4100);
        const int32_t patterns[5] = {1, 2, 3, 4, 0};
        for (int k = 0; k < 5; ++k) {
            auto* r = dynamic_cast<GameAfterRatingScreen*>(
                supporter->GetScreen(supporter->RatingHandle(k)));
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->Kind(), k);
            EXPECT_EQ(r->Pattern(), patterns[k]) << k;
        }
        TextLayerRecorder texts;
        for (int n = 0; n < 20; ++n) {
            texts.Clear();
            app.Frame();
        }
        // The four figures are drawn.
        for (const char* figure : {"16400", "12000", "120", "45120"}) {
            EXPECT_TRUE(texts.Shows(figure)) << figure;
        }
        SavePng("match_supporter.png");
        // The figures show over the report's panel (at (20, 16)): right-aligned in their boxes
        // from x 240 to 430, the first from y 10.
        const uint32_t panel = stdfix::kGameAfterReportColour & 0xFFFFFFu;
        EXPECT_GT(CountPixelsOtherThan(260, 26, 450, 44, panel), 0);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return dynamic_cast<MenuCtrl_MatchSyushi*>(Top()) != nullptr; }));
        auto* income = static_cast<MenuCtrl_MatchSyushi*>(Top());
        auto* screen =
            dynamic_cast<GameAfterIncomeScreen*>(income->GetScreen(income->IncomeHandle()));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(Until([&] { return income->State() == 3 && screen->GetStatus() == 3; }));
        for (int n = 0; n < 20; ++n) {
            app.Frame();
        }
        SavePng("match_income.png");
        // The ticket price shows over the income panel, in its box from x 220 to 430 (y 10).
        EXPECT_GT(CountPixelsOtherThan(240, 26, 450, 44, panel), 0);
        // Text boxes 4.. are the seven values: the ticket price in currency units, the crowd,
        // then amounts of ten thousand with the large unit word only from ten thousand up.
        const std::string w3 = Utf8(SysMsgTable4Text(3));
        const std::string w4 = Utf8(SysMsgTable4Text(4));
        const std::string w5 = Utf8(SysMsgTable4Text(5));
        const std::string w12 = Utf8(SysMsgTable4Text(12));
        const std::string expected[7] = {
            "2500" + w3,   "16400" + w12,   "1" + w5 + "2345" + w4 + w3, "100" + w4 + w3,
            "5" + w4 + w3, "-30" + w4 + w3, "1" + w5 + "2420" + w4 + w3};
        for (int i = 0; i < 7; ++i) {
            const Font* f = screen->control.TextBoxFont(4 + i);
            ASSERT_NE(f, nullptr) << i;
            EXPECT_EQ(Utf8(f->GetText()), expected[i]) << i;
        }
        EXPECT_EQ(screen->Figure(GameAfterIncomeScreen::kTotal), 12420);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return income->State() == 1 || Top() == below_; }));
        ASSERT_TRUE(Until([&] { return Top() == below_; }, 600));
        EXPECT_EQ(GetMenuResidentTask()->GetTopBarStatus(), 4);
        EXPECT_GE(below_->opens, 1);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// With every menu slot taken the supporter report cannot open the income report: it creates
// nothing and pops, back to the entry below.
TEST_F(MatchReportsProgram, NoSlotForTheIncomeReportPopsBelow) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        SetMatchDay();
        MenuCtrl_MatchSupporter* supporter = Open();
        ASSERT_NE(supporter, nullptr);
        ASSERT_TRUE(Until([&] { return supporter->AllRevealed() == 1; }));
        while (menu_->OpenMenuSlot("FILLER", 1024, 16) >= 0) {
        }
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Top() == below_; }));
        EXPECT_EQ(dynamic_cast<MenuCtrl_MatchSyushi*>(Top()), nullptr);
    });
}

}  // namespace

namespace {

class MatchResultProgram : public MatchReportsProgram {
  protected:
    // Menu `number` (41 or 80) opened on a new menu task as the hub and the versus mission do.
    MenuCtrl_MatchResult* OpenResult(int32_t number) {
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        EXPECT_NE(menu_, nullptr);
        menu_->OpenMenu(number);
        return dynamic_cast<MenuCtrl_MatchResult*>(Top());
    }
};

// A home league match: the details pages and back, then leaving goes on to the supporter
// report in the result's place; nothing is written to the season.
TEST_F(MatchResultProgram, HomeMatchDetailsThenSupporterReport) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        SetMatchDay();
        Result().competition = 1;
        Result().outcome = 2;
        const auto before = SeasonDigest();
        MenuCtrl_MatchResult* result = OpenResult(41);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Mode(), 0);
        EXPECT_EQ(result->musicId, 14);
        EXPECT_EQ(result->OwnSide(), 0);
        EXPECT_EQ(result->RowUnavailable(2), 0);
        EXPECT_EQ(result->RowUnavailable(3), 0);
        ASSERT_TRUE(Until([&] { return result->State() == 2; }));
        for (int n = 0; n < 20; ++n) {
            app.Frame();
        }
        SavePng("match_result.png");
        // Row 1: the four detail pages under the selector, the score sheet drawn first.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return result->State() == 6; }));
        EXPECT_FALSE(result->TestScreenFlags(result->Handle(MenuCtrl_MatchResult::kScore),
                                             MenuScreen::kFlagNoDraw));
        EXPECT_TRUE(result->TestScreenFlags(result->Handle(MenuCtrl_MatchResult::kStats),
                                            MenuScreen::kFlagNoDraw));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return result->State() == 2; }));
        EXPECT_EQ(result->GetScreenCursor(result->Handle(MenuCtrl_MatchResult::kPageSelect)), 0);
        // Row 3: the rankings; R takes the selector to the second ranking, which alone is drawn,
        // and a decision there closes them all.
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return result->State() == 14; }));
        Press({"R"});
        ASSERT_TRUE(Until([&] {
            return result->GetScreenCursor(result->Handle(MenuCtrl_MatchResult::kRankingSelect)) ==
                   1;
        }));
        EXPECT_FALSE(result->TestScreenFlags(result->Handle(MenuCtrl_MatchResult::kRanking2),
                                             MenuScreen::kFlagNoDraw));
        EXPECT_TRUE(result->TestScreenFlags(result->Handle(MenuCtrl_MatchResult::kRanking1),
                                            MenuScreen::kFlagNoDraw));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return result->State() == 2; }));
        Press({"UP", "UP", "UP", "CIRCLE"});
        ASSERT_TRUE(
            Until([&] { return dynamic_cast<MenuCtrl_MatchSupporter*>(Top()) != nullptr; }));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// A versus match (menu 80) refuses the competition information and the rankings and leaves by
// popping, even after a home match; an away season match pops as well.
TEST_F(MatchResultProgram, VersusAndAwayMatchesPop) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        SetMatchDay();
        Result().competition = 1;
        const auto before = SeasonDigest();
        MenuCtrl_MatchResult* result = OpenResult(80);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Mode(), 1);
        EXPECT_EQ(result->RowUnavailable(2), 1);
        EXPECT_EQ(result->RowUnavailable(3), 1);
        ASSERT_TRUE(Until([&] { return result->State() == 2; }));
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return result->State() == 2; }));
        EXPECT_EQ(result->GetActiveChild(), nullptr);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return result->State() == 2; }));
        Press({"UP", "UP", "UP", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return MenuEnded(); }));
        EXPECT_EQ(SeasonDigest(), before);

        sim_match_day_attendance_record().host = 0;
        result = OpenResult(41);
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(Until([&] { return result->State() == 2; }));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return MenuEnded(); }));
    });
}

}  // namespace
