// The season missions on the running application with recording stand-in screens: the month
// start and end, the week hub's entries and calendars, the year end and start, and the rule
// that the main thread only polls while the personnel thread runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/sdk/Md5.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuCtrlStandIn.h"
#include "standard/app/MissionFirstYearStart.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionMonthStart.h"
#include "standard/app/MissionWeek.h"
#include "standard/app/MissionYearEnd.h"
#include "standard/app/MissionYearStart.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/CHeap.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/EventHumanVariants.h"
#include "standard/sim/sim_competition_start.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_jinji.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_topic.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/sys/sound.h"

namespace {

// What the recording screens saw: one class name per opened screen, and an action per class
// run when it closes (the real screen's effect on the season data).
std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
}

std::map<std::string, std::function<void()>>& Actions() {
    static std::map<std::string, std::function<void()>> actions;
    return actions;
}

constexpr const char* kRecorded[] = {
    "MenuCtrl_MonthTitle",
    "MenuCtrl_JinjiFa",
    "MenuCtrl_EvNyudan",
    "MenuCtrl_SebangoSetting",
    "MenuCtrl_Schedule",
    "MenuCtrl_EvFumanBakuhatsu",
    "MenuCtrl_Monthend",
    "MenuCtrl_MainMenu",
    "MenuCtrl_MatchResult",
    "MenuCtrl_EvIntro",
    "MenuCtrl_Sponsor",
    "MenuCtrl_PromoPlan",
    "MenuCtrl_YearendAwardBefore",
    "MenuCtrl_YearendDendou",
    "MenuCtrl_LoanHoukoku",
    "MenuCtrl_NenkanHoukoku",
    "MenuCtrl_HishoSelect",
    "MenuCtrl_HisyoHello",
    "MenuCtrl_ChangeManager",
    "MenuCtrl_ChangeScout",
    "MenuCtrl_SpConference",
    "MenuCtrl_EvSp",
    "MenuCtrl_EvTransfer",
    "MenuCtrl_RookieKakutoku",
    "MenuCtrl_RookieKakutokuResult",
};
constexpr int kRecordedCount = sizeof kRecorded / sizeof kRecorded[0];

template <int N>
class Recorder : public MenuCtrlStandIn {
  public:
    Recorder(TaskBase* owner, CHeap* heap) : MenuCtrlStandIn(owner, heap, kRecorded[N]) {
        Shown().push_back(ShortName(kRecorded[N]));
    }
    int32_t Update() override {
        auto it = Actions().find(ShortName(kRecorded[N]));
        if (it != Actions().end() && !acted_) {
            acted_ = true;
            it->second();
        }
        return MenuCtrlStandIn::Update();
    }
    static std::string ShortName(const char* name) { return std::string(name + 9); }

  private:
    bool acted_ = false;
};

template <int... N>
void RegisterAll(std::integer_sequence<int, N...>) {
    (RegisterMenuController<Recorder<N>>(kRecorded[N]), ...);
}

void RegisterRecorders() {
    Shown().clear();
    Actions().clear();
    RegisterAll(std::make_integer_sequence<int, kRecordedCount>{});
}

MissionBase* Current() {
    return gMissionManager != nullptr ? gMissionManager->GetCurrent() : nullptr;
}

// Runs frames until the running mission issues a request (left pending); returns the frames
// run, or -1 when none came within `frames`.
int RunUntilRequest(AppSystem& app, int frames, const std::function<void()>& perFrame = {}) {
    for (int i = 0; i < frames; ++i) {
        app.Frame();
        if (perFrame) {
            perFrame();
        }
        if (gGameFlowRequest->pending != -1) {
            return i + 1;
        }
    }
    return -1;
}

// Starts request `request` and runs until the mission issues its successor.
int32_t RunMission(AppSystem& app, int32_t request, const std::function<void()>& perFrame = {}) {
    gGameFlowRequest->Request(request);
    app.Frame();
    if (RunUntilRequest(app, 3000, perFrame) < 0) {
        return -1;
    }
    const int32_t next = gGameFlowRequest->pending;
    gGameFlowRequest->pending = -1;
    gGameFlowRequest->Request(4);  // the idle mission between cases
    app.Frame();
    return next;
}

void SetDate(int month, int week, int half) {
    SeasonDate& d = sim_state().date;
    d.month = static_cast<uint8_t>(month);
    d.week = static_cast<uint8_t>(week);
    d.half = static_cast<uint8_t>(half);
    d.step = static_cast<uint8_t>(month * 8 + week * 2 + half);
}

// An arrival entry: player id and kind (2 a free agent, 16 another club's player).
void SetArrival(int slot, int32_t player, uint8_t kind) {
    uint8_t* e = sim_state().own.personnel_list + slot * 44;
    std::memcpy(e, &player, 4);
    e[4] = kind;
}

void FreshSeason() {
    std::memset(&sim_state().own.personnel_list, 0, sizeof sim_state().own.personnel_list);
    // Every facility's opening is old news: its notice would bring a screen of its own.
    for (int n = 0; n < kSimStadiumFacilities; ++n) {
        sim_stadium_facility_reported_mark(n);
    }
    for (int n = 0; n < kSimClubhouseFacilities; ++n) {
        sim_clubhouse_facility_reported_mark(n);
    }
    sim_option_set(3, 2);
    sim_option_set(7, 0);
}

using Digest = std::array<uint8_t, 16>;

Digest StateDigest() {
    Digest d{};
    const std::vector<uint8_t> bytes = SeasonSnapshot();
    sceMd5Digest(bytes.data(), static_cast<uint32_t>(bytes.size()), d.data());
    return d;
}

// The body hook's view of the run: slot 5 and the "MODE" heap while the thread ran, and
// whether the season data stayed as the body found it while the main thread ran its frames.
struct ThreadView {
    int runs = 0;
    bool slotHeld = false;
    uint32_t modeFreeDuring = 0;
    bool untouched = true;
    volatile bool inBody = false;
};
ThreadView gView;

void SlowBody(int32_t) {
    ++gView.runs;
    gView.inBody = true;
    gView.slotHeld = sim_archive_slot(kSimMissionSlot) != nullptr;
    gView.modeFreeDuring = MemRootHeap(kHeapMode)->FreeTotal();
    const Digest before = StateDigest();
    // A few frames of the main thread pass while the body waits.
    sceKernelDelayThread(200000);
    gView.untouched = StateDigest() == before;
    gView.inBody = false;
}

// The step of a mission that runs the personnel thread.
int32_t ThreadMissionStep() {
    MissionBase* m = Current();
    if (auto* a = dynamic_cast<MissionMonthStart*>(m)) {
        return a->step;
    }
    if (auto* b = dynamic_cast<MissionYearStart*>(m)) {
        return b->step;
    }
    if (auto* c = dynamic_cast<MissionFirstYearStart*>(m)) {
        return c->step;
    }
    return -1;
}

}  // namespace

// Month start and end as a table: the screens the arrivals and the month give, the month
// music, and the month end's report behind game option 7.
TEST(SeasonMissions, MonthStartAndEndShowTheirScreens) {
    struct Case {
        const char* name;
        int request;
        int month;
        int arrivals;  // of which `offers` are free agents
        int offers;
        int option7;
        std::vector<std::string> shown;
        int32_t next;
    };
    const Case cases[] = {
        {"no arrivals", 14, 3, 0, 0, 0, {"MonthTitle", "Schedule"}, 15},
        {"no arrivals, month 0", 14, 0, 0, 0, 0, {"MonthTitle", "SebangoSetting", "Schedule"}, 15},
        {"three offers",
         14,
         5,
         3,
         3,
         0,
         {"MonthTitle", "JinjiFa", "JinjiFa", "JinjiFa", "EvNyudan", "SebangoSetting", "Schedule"},
         15},
        {"two offers the screen leaves open",
         14,
         5,
         2,
         2,
         0,
         {"MonthTitle", "JinjiFa", "JinjiFa", "EvNyudan", "SebangoSetting", "Schedule"},
         15},
        {"one signing",
         14,
         7,
         1,
         0,
         0,
         {"MonthTitle", "EvNyudan", "SebangoSetting", "Schedule"},
         15},
        {"month end", 16, 4, 0, 0, 0, {"Monthend"}, 14},
        {"month end, option 7", 16, 4, 0, 0, 1, {}, 14},
    };
    FreshPlatform("4");
    RunInApp([&](AppSystem& app) {
        RegisterRecorders();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            FreshSeason();
            SetDate(c.month, 0, 0);
            sim_option_set(7, c.option7);
            for (int i = 0; i < c.arrivals; ++i) {
                SetArrival(i, 100 + i, i < c.offers ? 2 : 16);
            }
            // The free-agent screen settles one offer each time it closes (but for one case).
            const bool settles = std::string(c.name).find("open") == std::string::npos;
            Actions()["JinjiFa"] = [settles] {
                if (!settles) {
                    return;
                }
                for (int i = 0; i < 8; ++i) {
                    uint8_t* e = sim_state().own.personnel_list + i * 44;
                    if (e[4] == 2) {
                        e[4] = 16;
                        return;
                    }
                }
            };
            Shown().clear();
            EXPECT_EQ(RunMission(app, c.request), c.next);
            EXPECT_EQ(Shown(), c.shown);
            if (c.request == 16) {
                EXPECT_EQ(sim_state().date.month, c.month);  // the month end ends the month
                EXPECT_EQ(sim_state().date.step, c.month * 8 + 1);
            }
        }
    });
}

TEST(SeasonMissions, MonthMusicByMonth) {
    const int32_t expected[12] = {33, 33, 30, 30, 30, 31, 31, 31, 32, 32, 32, 33};
    for (int month = 0; month < 12; ++month) {
        EXPECT_EQ(MissionMonthStart::MonthMusic(month), expected[month]) << month;
    }
}

// Slot 5 holds 2 MB of "MODE" from before the thread to after its join, and while the thread
// runs the main thread only polls: the mission stays in its poll step and the season data
// stays as the body found it. A slot filled before the mission is used and kept.
TEST(SeasonMissions, MonthArchiveLivesAroundThePersonnelThread) {
    FreshPlatform("4");
    RunInApp([&](AppSystem& app) {
        RegisterRecorders();
        sim_jinji_set_body_hook(SlowBody);
        for (int request : {14, 12, 11}) {
            SCOPED_TRACE(request);
            FreshSeason();
            SetDate(request == 12 ? 11 : 2, 3, 1);
            gView = ThreadView{};
            const uint32_t freeBefore = MemRootHeap(kHeapMode)->FreeTotal();
            std::vector<int32_t> pollSteps;
            RunMission(app, request, [&] {
                // The frames in which the thread is still running: the mission polls.
                if (gView.inBody) {
                    pollSteps.push_back(ThreadMissionStep());
                }
            });
            EXPECT_EQ(gView.runs, 1);
            ASSERT_GE(pollSteps.size(), 3u);
            const int32_t pollStep = request == 14 ? 11 : 1;
            for (int32_t step : pollSteps) {
                EXPECT_EQ(step, pollStep);
            }
            EXPECT_TRUE(gView.slotHeld);
            EXPECT_GE(freeBefore - gView.modeFreeDuring, 2097152u);
            EXPECT_TRUE(gView.untouched);
            EXPECT_EQ(sim_archive_slot(kSimMissionSlot), nullptr);
            EXPECT_EQ(MemRootHeap(kHeapMode)->FreeTotal(), freeBefore);
            EXPECT_EQ(sim_work_taken(), 0);
        }
        // A filled slot is used without a second unpack and kept after the join.
        void* block = nullptr;
        {
            HeapScope scope(MemRootHeap(kHeapMode));
            block = MemAlloc(kSimArchiveCapacity, "test", 0);
        }
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(sim_archive_load_file(kSimMissionSlot, block, kSimArchiveCapacity),
                  kSimArchiveOk);
        const uint32_t freeBefore = MemRootHeap(kHeapMode)->FreeTotal();
        gView = ThreadView{};
        FreshSeason();
        SetDate(2, 3, 1);
        EXPECT_EQ(RunMission(app, 14), 15);
        EXPECT_EQ(gView.runs, 1);
        EXPECT_LT(freeBefore - gView.modeFreeDuring, 2097152u);  // no second copy
        EXPECT_EQ(sim_archive_slot(kSimMissionSlot), block);
        sim_archive_release(kSimMissionSlot);
        MemFree(block);
        sim_jinji_set_body_hook(nullptr);
    });
}

namespace {

MissionWeek* Hub() {
    return dynamic_cast<MissionWeek*>(Current());
}

// Starts the hub with an entry (RequestWeek's variant) and runs it until it issues a request or
// the date moves; the hub's step after each frame and the frames run.
struct HubRun {
    std::vector<int32_t> steps;
    int frames = 0;
    int32_t request = -1;
};

HubRun RunHub(AppSystem& app, int32_t variant, const std::function<void()>& perFrame = {}) {
    HubRun run;
    gGameFlowRequest->RequestWeek(variant);
    const int start = sim_state().date.step;
    for (int frame = 0; frame < 2000; ++frame) {
        app.Frame();
        ++run.frames;
        if (Hub() != nullptr) {
            run.steps.push_back(Hub()->step);
        }
        if (perFrame) {
            perFrame();
        }
        if (gGameFlowRequest->pending != -1) {
            run.request = gGameFlowRequest->pending;
            gGameFlowRequest->pending = -1;
            break;
        }
        if (sim_state().date.step != start) {
            break;
        }
    }
    gGameFlowRequest->Request(4);
    app.Frame();
    return run;
}

}  // namespace

// The week hub by entry and calendar: a pass with no news, the returns after a match, a load
// and the web page, and the requests of a month's and the season's last step.
TEST(SeasonMissions, WeekHubEntriesAndCalendar) {
    struct Case {
        const char* name;
        int month, week, half;
        int32_t variant;  // RequestWeek: 0 entry 1, 1 entry 63, 2 entry 81, 3 entry 82
        int32_t option3;
        std::vector<std::string> shown;
        int32_t request;    // -1: the date moved on
        int32_t firstStep;  // the lowest step the pass runs
    };
    const Case cases[] = {
        {"no news", 2, 1, 0, 0, 2, {}, -1, 1},
        {"no news, the main menu", 2, 1, 0, 0, 0, {"MainMenu"}, -1, 1},
        {"after a match", 2, 1, 0, 1, 0, {"MatchResult"}, -1, 63},
        {"after a load", 2, 1, 0, 2, 0, {"MainMenu"}, -1, 36},
        {"after the web page", 2, 1, 0, 3, 0, {"MainMenu"}, -1, 36},
        {"a month's last step", 4, 3, 1, 0, 2, {}, 16, 1},
        {"the season's last step", 11, 3, 1, 0, 2, {}, 17, 1},
    };
    FreshPlatform("4");
    RunInApp([&](AppSystem& app) {
        RegisterRecorders();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            FreshSeason();
            sim_option_set(3, c.option3);
            SetDate(c.month, c.week, c.half);
            Shown().clear();
            const HubRun run = RunHub(app, c.variant);
            EXPECT_EQ(Shown(), c.shown);
            EXPECT_EQ(run.request, c.request);
            // The steps before the entry's are not run again (the last frame's step belongs to
            // the next pass when the date moved).
            const size_t pass = run.steps.size() - (c.request == -1 ? 1 : 0);
            for (size_t i = 0; i < pass; ++i) {
                if (run.steps[i] != 0) {
                    EXPECT_GE(run.steps[i], c.firstStep) << "frame " << i;
                }
            }
            if (c.request == -1) {
                EXPECT_EQ(sim_state().date.step, c.month * 8 + c.week * 2 + c.half + 1);
            } else {
                EXPECT_EQ(run.steps.back(), 80);  // the step stays while the request waits
            }
            if (c.option3 == 2 && c.variant == 0) {
                EXPECT_LE(run.frames, 8);  // every skipped screen goes on in the same frame
            }
        }
    });
}

// The rookie menus: menu 71 in month 0 of a season after the first, in a first half-week,
// until bit 512 of the month record closes it; menu 72 in week 3's second half.
TEST(SeasonMissions, WeekHubRookieMenus) {
    struct Case {
        const char* name;
        int year, month, week, half;
        bool closed;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"second season, week 0", 1, 0, 0, 0, false, {"RookieKakutoku"}},
        {"second season, week 2", 1, 0, 2, 0, false, {"RookieKakutoku"}},
        {"first season", 0, 0, 0, 0, false, {}},
        {"closed for the month", 1, 0, 1, 0, true, {}},
        {"second half", 1, 0, 1, 1, false, {}},
        {"another month", 1, 1, 0, 0, false, {}},
        {"the result", 1, 0, 3, 1, false, {"RookieKakutokuResult"}},
        {"the result, closed or not", 2, 0, 3, 1, true, {"RookieKakutokuResult"}},
        {"no result in the first season", 0, 0, 3, 1, false, {}},
    };
    FreshPlatform("4");
    RunInApp([&](AppSystem& app) {
        RegisterRecorders();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            FreshSeason();
            sim_state().date.year_index = static_cast<uint16_t>(c.year);
            SetDate(c.month, c.week, c.half);
            if (c.closed) {
                sim_history_flag_set(512);
            }
            Shown().clear();
            RunHub(app, 0);
            EXPECT_EQ(Shown(), c.shown);
        }
    });
}

// The topic step asks the topic menu's query when one is installed, else any pending topic.
TEST(SeasonMissions, WeekHubTopicStepAsksTheQuery) {
    static bool answer = false;
    struct Case {
        const char* name;
        bool posted, query, answer;
        bool shown;
    };
    const Case cases[] = {
        {"empty board", false, false, false, false},
        {"a pending topic", true, false, false, true},
        {"the query says no", true, true, false, false},
        {"the query says yes", false, true, true, true},
    };
    FreshPlatform("4");
    RunInApp([&](AppSystem& app) {
        RegisterRecorders();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            FreshSeason();
            sim_option_set(3, 2);
            SetDate(2, 1, 0);
            if (c.posted) {
                TopicRecord t{};
                t.type = 2;
                TopicPost(t);
            }
            answer = c.answer;
            SetTopicsToShowQuery(c.query ? +[] { return answer; } : nullptr);
            MenuCtrlStandIn::ResetReports();
            RunHub(app, 0);
            // The topic menu is opened as its stand-in here, which reports itself.
            EXPECT_EQ(MenuCtrlStandIn::WasReported("MenuCtrl_Topic"), c.shown);
        }
        SetTopicsToShowQuery(nullptr);
    });
}

// A match day: the match mission is requested (step 63), or the game-over mission when the own
// club cannot field its side; an own entry without a match record goes on at step 67 in the
// next frame.
TEST(SeasonMissions, WeekHubMatchDay) {
    FreshPlatform("4");
    RunInApp([&](AppSystem& app) {
        RegisterRecorders();
        sim_option_set(3, 2);
        BuildSeasonStartState();
        sim_start_month_competitions(0, 0);
        sim_start_month_competitions(0, 1);
        const std::vector<uint8_t> start = SeasonSnapshot();
        // A first-division match day.
        SetDate(2, 1, 0);
        HubRun match = RunHub(app, 0);
        EXPECT_EQ(match.request, 19);
        EXPECT_EQ(match.steps.back(), 63);

        // After a load (entry 81) the day's matches are found again: with the main menu only on
        // match days, it shows, although the loaded flag and table said no match.
        SeasonRestore(start);
        SetDate(2, 1, 0);
        sim_option_set(3, 1);
        sim_state().own_club_plays = 0;
        std::memset(sim_own_match_list(), 0, sizeof(OwnMatchEntry) * kSimOwnMatchEntries);
        sim_own_match_set_current(-1);
        Shown().clear();
        HubRun loaded = RunHub(app, 2);
        EXPECT_EQ(Shown(), (std::vector<std::string>{"MainMenu"}));
        EXPECT_EQ(loaded.request, 19);
        sim_option_set(3, 2);

        SeasonRestore(start);
        SetDate(2, 1, 0);
        for (SquadMember& m : sim_state().own.squad.members) {
            m.player_id = 0;
        }
        HubRun blocked = RunHub(app, 0);
        EXPECT_EQ(blocked.request, 25);
        EXPECT_EQ(blocked.steps.back(), 62);

        SeasonRestore(start);
        SetDate(2, 1, 0);
        bool cleared = false;
        HubRun none = RunHub(app, 0, [&cleared] {
            // After step 49 has found the day's matches, the own entry loses its record.
            if (!cleared && Hub() != nullptr && Hub()->step == 50) {
                ASSERT_NE(sim_own_match_current(), nullptr);
                sim_own_match_current()->fixture = nullptr;
                cleared = true;
            }
        });
        EXPECT_TRUE(cleared);
        EXPECT_EQ(none.request, -1);
        const auto at62 = std::find(none.steps.begin(), none.steps.end(), 67);
        ASSERT_NE(at62, none.steps.end());
        ASSERT_NE(at62 + 1, none.steps.end());
        EXPECT_EQ(*(at62 + 1), 68);  // step 67 ran alone in the next frame
    });
}

// The year end and start as a table: option 7 hides the two reports only; the secretary's
// screens; the squad and funds tests that end the game.
TEST(SeasonMissions, YearEndAndStart) {
    struct Case {
        const char* name;
        int32_t option7;
        int32_t members;
        int32_t funds;
        bool offer;   // event flag 395 with a secretary to engage, the third season
        bool flag18;  // game flag 18 already set
        int32_t yearCounter;
        std::vector<std::string> shown;
        int32_t request;
        bool hallOfFame = false;  // a leaving member of five seasons who meets a condition
        std::vector<InstalmentPlan> plans = {};
        std::vector<int32_t> leftAfter = {};  // the plans' instalments left after the year end
    };
    const std::vector<std::string> plain = {"Monthend", "YearendAwardBefore", "NenkanHoukoku",
                                            "Sponsor",  "ChangeManager",      "ChangeScout"};
    const Case cases[] = {
        {"plain", 0, 23, 1000, false, false, 1, plain, 12},
        {"option 7",
         1,
         23,
         1000,
         false,
         false,
         1,
         {"YearendAwardBefore", "Sponsor", "ChangeManager", "ChangeScout"},
         12},
        {"an offer, then the greeting",
         0,
         23,
         1000,
         true,
         true,
         0,
         {"Monthend", "YearendAwardBefore", "NenkanHoukoku", "HishoSelect", "HisyoHello", "Sponsor",
          "ChangeManager", "ChangeScout"},
         12},
        {"the second offer screen",
         0,
         23,
         1000,
         false,
         true,
         3,
         {"Monthend", "YearendAwardBefore", "NenkanHoukoku", "HishoSelect", "Sponsor",
          "ChangeManager", "ChangeScout"},
         12},
        {"the second offer screen, then the greeting",
         0,
         23,
         1000,
         false,
         true,
         0,
         {"Monthend", "YearendAwardBefore", "NenkanHoukoku", "HishoSelect", "HisyoHello", "Sponsor",
          "ChangeManager", "ChangeScout"},
         12},
        {"eight members", 0, 8, 1000, false, false, 1, plain, 12},
        {"seven members", 0, 7, 1000, false, false, 1, plain, 25},
        // Funds far below 0: a sponsor's money at the season end does not lift them.
        {"negative funds",
         0,
         23,
         -1000000,
         false,
         false,
         1,
         {"Monthend", "YearendAwardBefore", "NenkanHoukoku", "Sponsor"},
         25},
        {"a hall-of-fame candidate",
         0,
         23,
         1000,
         false,
         false,
         1,
         {"Monthend", "YearendAwardBefore", "YearendDendou", "NenkanHoukoku", "Sponsor",
          "ChangeManager", "ChangeScout"},
         12,
         true},
        // The report of the sum due comes before the year's accounts pay it; a plan taken
        // this season pays from the next.
        {"instalments due",
         0,
         23,
         5000,
         false,
         false,
         1,
         {"Monthend", "YearendAwardBefore", "LoanHoukoku", "NenkanHoukoku", "Sponsor",
          "ChangeManager", "ChangeScout"},
         12,
         false,
         {{2, 1000}, {3, 500}, {1, 250}},
         {1, 2, 0}},
        {"an instalment plan taken this season",
         0,
         23,
         1000,
         false,
         false,
         1,
         plain,
         12,
         false,
         {{3, 500}},
         {2}},
    };
    FreshPlatform("4");
    RunInApp([&](AppSystem& app) {
        RegisterRecorders();
        BuildSeasonStartState();
        const std::vector<uint8_t> start = SeasonSnapshot();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SeasonRestore(start);
            SetDate(11, 3, 1);
            SeasonState& s = sim_state();
            s.date.year_index = 2;
            sim_option_set(7, c.option7);
            for (int i = c.members; i < 23; ++i) {
                s.own.squad.members[i].player_id = 0;
            }
            s.own.funds = c.funds;
            if (c.offer) {
                sim_event_flag_set(395);
                s.secretary_word = 2;
            }
            if (c.flag18) {
                sim_game_flag_set(18);
            }
            s.own.secretary_seasons = static_cast<uint8_t>(c.yearCounter);
            if (c.hallOfFame) {
                s.own.squad.members[0].flags |= 0x8000u;
                uint8_t* stats = sim_own_member_stats(0);
                stats[kSimSeasonClubSeasons] = 5;
                const uint16_t count = 50;  // a condition of the season counts
                std::memcpy(stats + kSimSeasonCountB, &count, sizeof count);
            }
            InstalmentPlan* plans = sim_instalment_plans();
            for (size_t i = 0; i < c.plans.size(); ++i) {
                plans[i] = c.plans[i];
            }
            Shown().clear();
            EXPECT_EQ(RunMission(app, 17), c.request);
            EXPECT_EQ(Shown(), c.shown);
            for (size_t i = 0; i < c.leftAfter.size(); ++i) {
                EXPECT_EQ(plans[i].left, c.leftAfter[i]) << "plan " << i;
            }
            // The roll-over into the next season runs unless the funds ended the game first.
            EXPECT_EQ(sim_state().date.step, c.funds < 0 ? 95 : 0);
            if (c.offer) {
                EXPECT_TRUE(sim_game_flag_test(18));
            }
        }
        // The year start: the season body on the thread, the conference, the special-event
        // screen once for however many queued events of category 9 have a special scene, the
        // promotion plan, then the month start. Types 8, 17 and 26 are of category 9 in the
        // sample master, type 9 of category 1; an event's first argument is its scene here.
        struct Queued {
            int32_t type;
            int32_t scene;
        };
        struct YearStartCase {
            const char* name;
            std::vector<Queued> queued;
            bool special;
        };
        const YearStartCase yearStarts[] = {
            {"nothing queued", {}, false},
            {"one special event", {{17, 5}}, true},
            {"three special events", {{8, 5}, {17, 6}, {26, 7}}, true},
            {"one special among plain ones", {{8, 0}, {26, 4}, {17, 0}}, true},
            {"no scene in category 9, a scene elsewhere", {{8, 0}, {17, 0}, {9, 3}}, false},
        };
        SetEventSceneLookupHook([](const SimEvent* e) { return e->args[0]; });
        for (const YearStartCase& c : yearStarts) {
            SCOPED_TRACE(c.name);
            SeasonRestore(start);
            Shown().clear();
            bool posted = false;
            // Queued after the thread's season body, before the special-event step.
            EXPECT_EQ(RunMission(app, 12,
                                 [&] {
                                     auto* m = dynamic_cast<MissionYearStart*>(Current());
                                     if (posted || m == nullptr || m->step < 5 || m->step > 7) {
                                         return;
                                     }
                                     posted = true;
                                     for (const Queued& q : c.queued) {
                                         SimEvent e{};
                                         e.type = q.type;
                                         e.args[0] = q.scene;
                                         sim_post_event(e);
                                     }
                                 }),
                      14);
            EXPECT_TRUE(posted);
            std::vector<std::string> expected = {"SpConference"};
            if (c.special) {
                expected.push_back("EvSp");
            }
            expected.push_back("PromoPlan");
            EXPECT_EQ(Shown(), expected);
        }
        SetEventSceneLookupHook(nullptr);
    });
}
