#include "standard/app/MissionMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/gmsc/gmsc_engine.h"
#include "standard/matchui/MatchControlProtocol.h"
#include "standard/matchui/MatchHudView.h"
#include "standard/matchui/MatchInterface.h"
#include "standard/matchui/MatchPresentationView.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/TaskMatch.h"
#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/ScreenFade.h"
#include "tools/stdfixtures/MatchPackFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

MissionMatch* CurrentMatch() {
    return gMissionManager != nullptr ? dynamic_cast<MissionMatch*>(gMissionManager->GetCurrent())
                                      : nullptr;
}

// Held back by the test: the groups of the 3D presentation (scene, scene set, models, effects).
bool gHoldSceneGroups = false;
// Set by a test: the disc carries the match layout pack (file 167) and every stadium pack with
// the wipe.
bool gMatchPacks = false;
// Set by a test: the value of the host setting "standard.quick_match" (none when empty).
std::string gQuickMatch;

bool TestLoader(int32_t group) {
    return !(gHoldSceneGroups && group < 4);
}

// The team files of a match with the match packs: the 2D files of venue 12 requested once the
// match heaps exist, and loaded once they are (the match layouts are made after them).
bool MatchPacksLoader(int32_t group) {
    static bool requested = false;
    PkbResourceManager& m = PkbResourceManager::Get();
    if (group != PkbResourceManager::kGroupTeamFiles) {
        return true;
    }
    if (!m.HasHeap(PkbResourceManager::MT_2D)) {
        requested = false;
        return false;
    }
    if (!requested) {
        requested = true;
        const int32_t set[3] = {12, 3, 7};
        m.Request2D(set);
    }
    return m.Is2DLoaded() != 0;
}

// The own club (club 1 of the sample world) with its squad, at home to club 5 in the first
// division's league at step 17 (month 2, week 0, half 1); the day's own match list filled.
void PrepareLeagueMatchDay() {
    SeasonState& s = sim_state();
    s.own.club_record = *sim_club_record(1);
    sim_build_squad_ex(s.own.squad, 1, nullptr);

    s.own.squad.club_id = kSimOwnClubAlias;
    s.date.month = 2;
    s.date.week = 0;
    s.date.half = 1;
    s.date.step = 17;
    LeagueBlock* league = sim_league_block_at(0);
    league->competition = 1;
    FixtureRecord f{};
    f.step = 17;
    f.home = kSimOwnClubAlias;
    f.away = 5;
    league->fixtures[0] = f;
    ASSERT_EQ(sim_own_match_day_begin(17), 1);
}

struct MatchRun {
    std::vector<int32_t> steps;       // each step the mission passed, in order
    std::vector<int32_t> taskStates;  // each state of the match task the mission saw
    int32_t stepWhenSceneHeld = -1;   // the step reached while the scene groups were held
    int32_t request = -1;             // the successor request
    int32_t hubEntry = -1;
    int32_t outcome = 0;  // of the played fixture
    std::string err;
};

// Requests the match on a prepared match day and runs until the mission asks for its
// successor; `during` runs after every frame with the mission.
MatchRun RunMatch(int32_t option, bool holdScene,
                  const std::function<void(AppSystem&, MissionMatch&)>& during = nullptr,
                  const host::PadScript& pad = host::PadScript{}) {
    MatchRun run;
    FreshPlatform("4");
    host::setPadScript(pad);
    if (!gQuickMatch.empty()) {
        host::HostOptions options = host::options();
        options.settings.push_back("standard.quick_match=" + gQuickMatch);
        host::setOptions(options);
    }
    if (gMatchPacks) {
        const std::string disc = (AppRoot() / "disc").string();
        EXPECT_GT(stdfix::writeSampleDiscFiles(disc), 0);
        EXPECT_TRUE(stdfix::writeDiscFileById(disc, 167, stdfix::matchLayoutPack()));
        for (int32_t id = 176; id <= 193; ++id) {
            EXPECT_TRUE(stdfix::writeDiscFileById(disc, id, stdfix::matchWipePack()));
        }
    }
    testing::internal::CaptureStderr();
    RunInApp([&](AppSystem& app) {
        InstallMatchInterface();
        gmsc_install_engine_hooks();
        PkbResourceManager::SetGroupLoader(gMatchPacks ? &MatchPacksLoader : &TestLoader);
        gHoldSceneGroups = holdScene;
        PrepareLeagueMatchDay();
        sim_state().presentation_flags = option;
        gGameFlowRequest->Request(19);
        for (int i = 0; i < 12000; ++i) {
            app.Frame();
            MissionMatch* m = CurrentMatch();
            if (m == nullptr) {
                continue;
            }
            if (run.steps.empty() || run.steps.back() != m->GetStep()) {
                run.steps.push_back(m->GetStep());
            }
            if (auto* task = static_cast<TaskMatch*>(TaskRow(6))) {
                if (run.taskStates.empty() || run.taskStates.back() != task->GetState()) {
                    run.taskStates.push_back(task->GetState());
                }
            }
            if (during) {
                during(app, *m);
            }
            // Held groups: once the mission has waited long enough at step 5, or passed it.
            if (holdScene && (m->GetStep() >= 6 || i > 600)) {
                run.stepWhenSceneHeld = m->GetStep();
                gHoldSceneGroups = false;
                holdScene = false;
            }
            if (gGameFlowRequest->pending == 15 || gGameFlowRequest->pending == 24) {
                run.request = gGameFlowRequest->pending;
                run.hubEntry = gGameFlowRequest->GetHubEntry();
                break;
            }
        }
        run.outcome = sim_league_block_at(0)->fixtures[0].outcome;
        PkbResourceManager::SetGroupLoader(nullptr);
    });
    run.err = testing::internal::GetCapturedStderr();
    host::setPadScript(host::PadScript{});
    return run;
}

}  // namespace

// The whole match: the steps 0 to 11 once (0 in the frame the mission starts), the match task seen
// playing (2) and then finished (8), the fixture played and recorded, the heaps gone, and the week
// hub asked for with entry
// 63. The pre-match menus are stand-ins that close at once, so the loads start without the
// tactics screens.
TEST(MissionMatch, PlaysTheFixtureAndReturnsToTheWeekWithEntry63) {
    const MatchRun run = RunMatch(0, false);
    EXPECT_EQ(run.steps, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    ASSERT_GE(run.taskStates.size(), 2u);
    EXPECT_NE(std::find(run.taskStates.begin(), run.taskStates.end(), 2), run.taskStates.end());
    EXPECT_EQ(run.taskStates.back(), 8);
    EXPECT_EQ(run.request, 15);
    EXPECT_EQ(run.hubEntry, 63);
    EXPECT_NE(run.err.find("MissionMatch: the pre-match menus ended without the tactics screens"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.outcome, 0);
    for (int32_t type = 0; type < 9; ++type) {
        EXPECT_FALSE(PkbResourceManager::Get().HasHeap(type)) << type;
    }
}

// The match task plays the fixture on the match engine, one engine step each update: control 0
// holds the focus (and the only pad state) from the first update of play, and the fixture
// records the score of the engine's result block.
TEST(MissionMatch, TheMatchEnginePlaysTheFixtureOneStepAnUpdate) {
    int64_t lastSteps = -1;
    int32_t playingUpdates = 0;
    bool stepPerUpdate = true;
    bool focusOnZero = true;
    int32_t padsHeld = -1;
    bool finished = false;
    MatchResultBlock block{};
    const MatchRun run = RunMatch(0, false, [&](AppSystem&, MissionMatch&) {
        auto* task = static_cast<TaskMatch*>(TaskRow(6));
        if (task != nullptr && task->GetState() == 8 && !finished) {
            finished = true;
            std::memcpy(&block, sim_match_result_block(), sizeof block);
        }
        if (task == nullptr || task->GetState() != 2) {
            return;
        }
        ASSERT_TRUE(task->IsEngineMatch());
        if (lastSteps >= 0 && task->GetEngineSteps() != lastSteps &&
            task->GetEngineSteps() != lastSteps + 1) {
            stepPerUpdate = false;
        }
        lastSteps = task->GetEngineSteps();
        ++playingUpdates;
        focusOnZero = focusOnZero && task->Controls().Roster().GetFocus() == 0;
        int32_t held = 0;
        for (int32_t n = 0; n < 13; ++n) {
            const MatchControlProtocol* c = task->Controls().Roster().Get(n);
            held += c != nullptr && c->HoldsPad() ? 1 : 0;
        }
        if (padsHeld < 0) {
            padsHeld = held;
        }
        EXPECT_EQ(held, 1);
        ASSERT_NE(task->Controls().Roster().Get(0), nullptr);
        EXPECT_TRUE(task->Controls().Roster().Get(0)->HoldsPad());
    });
    EXPECT_EQ(run.request, 15);
    EXPECT_TRUE(stepPerUpdate);
    EXPECT_TRUE(focusOnZero);
    EXPECT_EQ(padsHeld, 1);
    // A whole match of normal time: hundreds of engine steps, one each update of play.
    EXPECT_GT(lastSteps, 500);
    EXPECT_GE(playingUpdates, lastSteps);
    ASSERT_TRUE(finished);
    const FixtureRecord& f = sim_league_block_at(0)->fixtures[0];
    EXPECT_EQ(std::memcmp(f.home_goals, block.sides[0].periodGoals, 4), 0);
    EXPECT_EQ(std::memcmp(f.away_goals, block.sides[1].periodGoals, 4), 0);
    EXPECT_EQ(run.err.find("TaskMatch:"), std::string::npos) << run.err;
}

// A button of the scripted pad during play reaches the engine through control 0: square asks
// for the match state of command 10 (the core's request word 1); without it the word never is.
TEST(MissionMatch, ASquarePressDuringPlayReachesTheEngineThroughControl0) {
    auto requested = [](bool press) {
        std::string pad;
        for (int v = 0; press && v < 20000; v += 30) {
            pad += std::to_string(v) + "-" + std::to_string(v + 2) + " SQUARE\n";
        }
        host::PadScript script;
        std::string error;
        EXPECT_TRUE(script.parse(pad, error)) << error;
        bool seen = false;
        const MatchRun run = RunMatch(
            0, false,
            [&](AppSystem&, MissionMatch&) {
                auto* task = static_cast<TaskMatch*>(TaskRow(6));
                PkbMatchCore* core = task != nullptr ? task->Engine().GetMatchCore() : nullptr;
                seen = seen || (core != nullptr && task->GetState() == 2 && core->requestWord == 1);
            },
            script);
        EXPECT_EQ(run.request, 15);
        return seen;
    };
    EXPECT_TRUE(requested(true));
    EXPECT_FALSE(requested(false));
}

// A menu's request reaches the engine and moves the focus: code 15 to the game option panel
// (control 8), which holds it while the core is in match state 12 and the panel waits for its
// keys; code 22 to the role choice (control 11), which without the match layouts' role grid on
// this disc cancels the batch at once (said once): the focus is back on control 0, and the
// cancel's command 6 asks for match state 5, so control 0 hands it on to the five-entry menu.
TEST(MissionMatch, AMenuRequestMovesTheFocusToItsControl) {
    struct Case {
        int32_t code;
        int32_t focus;
        int32_t word;                    // the core's request word the code asks for
        std::vector<int32_t> focusSeen;  // in the frame queued and the two after
    };
    const Case cases[] = {{15, 8, 12, {8, 8, 8}}, {22, 11, 8, {11, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        int32_t playing = 0;
        int32_t queuedAt = -1;
        std::vector<int32_t> focus;
        std::vector<int32_t> words;
        const MatchRun run = RunMatch(0, false, [&](AppSystem&, MissionMatch&) {
            auto* task = static_cast<TaskMatch*>(TaskRow(6));
            if (task == nullptr || task->GetState() != 2) {
                return;
            }
            PkbMatchCore* core = task->Engine().GetMatchCore();
            ++playing;
            if (queuedAt >= 0 && playing <= queuedAt + 3) {
                focus.push_back(task->Controls().Roster().GetFocus());
                words.push_back(core->requestWord);
            }
            if (playing == 100) {
                MatchRequest r{};
                r.side = core->GetUserSide();
                r.code = c.code;
                task->Controls().Queue(r, c.focus);
                queuedAt = playing;
            }
        });
        EXPECT_EQ(run.request, 15);
        EXPECT_EQ(focus, c.focusSeen);
        ASSERT_EQ(words.size(), 3u);
        EXPECT_EQ(words[0], c.word);
        const std::string said = "PositionAssignControl: no role grid; the batch is cancelled";
        if (c.focus == 11) {
            // The cancel's resume replaces the request word.
            EXPECT_NE(words[1], c.word);
            EXPECT_NE(run.err.find(said), std::string::npos);
        } else {
            EXPECT_EQ(run.err.find(said), std::string::npos);
        }
    }
}

// Over a watched match with the match layouts loaded (the disc carries them and the test loads
// the 2D files, which no match mission requests yet) the task draws the opening wipe to
// its end once the fade has uncovered the match, the scoreboard every frame, the players'
// markers and the head-up display's panel.
TEST(MissionMatch, TheOverlaysAreDrawnOverTheEnginesMatch) {
    gMatchPacks = true;
    int32_t playing = 0;
    int32_t wipeFrames = 0;
    int32_t wipeUnderFade = 0;
    int32_t boardDraws = 0;
    int32_t panelDraws = 0;
    int32_t markersDrawn = 0;
    const MatchRun run = RunMatch(0, false, [&](AppSystem&, MissionMatch&) {
        auto* task = static_cast<TaskMatch*>(TaskRow(6));
        if (task == nullptr || task->GetState() != 2) {
            return;
        }
        ++playing;
        const MatchPresentationView& view = task->PresentationView();
        wipeFrames += view.IsWipeActive() ? 1 : 0;
        // The test squads fill no line-up slot: from here on every slot counts as filled.
        if (playing >= 290) {
            for (auto& end : task->Engine().GetMatchCore()->GetPositionSnapshot()->entries) {
                for (PkbPositionSnapshot::Entry& e : end) {
                    e.active = 1;
                }
            }
        }
        wipeUnderFade +=
            view.IsWipeActive() && gScreenFade != nullptr && !gScreenFade->IsClear() ? 1 : 0;
        if (playing == 300) {
            ASSERT_NE(view.BoardObject(), nullptr);
            boardDraws = view.BoardObject()->SubmitCount();
            ASSERT_NE(task->HudView().Panel(), nullptr);
            panelDraws = task->HudView().Panel()->SubmitCount();
            for (int32_t i = 0; i < 22; ++i) {
                markersDrawn += view.Marker(i) != nullptr && view.Marker(i)->SubmitCount() > 0;
            }
        }
    });
    gMatchPacks = false;
    EXPECT_EQ(run.request, 15);
    EXPECT_GT(playing, 300);
    // The wipe's four frames, the last of which draws nothing.
    EXPECT_GT(wipeFrames, 0);
    EXPECT_LT(wipeFrames, 10);
    EXPECT_EQ(wipeUnderFade, 0);
    EXPECT_GT(boardDraws, 200);
    EXPECT_GT(panelDraws, 0);
    // Every filled slot of both sides has had its player's marker by then.
    EXPECT_EQ(markersDrawn, 22);
}

// The quick-match setting: 1 plays the whole match in the first update of play; any value but
// 0 and 1 is said once and the match is watched.
TEST(MissionMatch, TheQuickMatchSettingPlaysTheMatchInOneUpdate) {
    struct Case {
        const char* value;
        bool quick;
        bool said;
    };
    const Case cases[] = {{"1", true, false}, {"0", false, false}, {"fast", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        gQuickMatch = c.value;
        int32_t playingUpdates = 0;
        int64_t steps = 0;
        const MatchRun run = RunMatch(0, false, [&](AppSystem&, MissionMatch&) {
            auto* task = static_cast<TaskMatch*>(TaskRow(6));
            if (task != nullptr && task->IsEngineMatch()) {
                playingUpdates += task->GetState() == 2 ? 1 : 0;
                steps = task->GetEngineSteps();
            }
        });
        gQuickMatch.clear();
        EXPECT_EQ(run.request, 15);
        EXPECT_GT(steps, 500);
        if (c.quick) {
            EXPECT_EQ(playingUpdates, 1);  // one update of play runs the whole match
        } else {
            EXPECT_GE(playingUpdates, steps - 1);
        }
        EXPECT_EQ(run.err.find("standard.quick_match takes 0 or 1") != std::string::npos, c.said);
    }
}

// A non-zero match option lets step 5 go on while the scene, the scene set, the models and the
// effects are still loading: it waits only for the layouts and sound-effect banks 2 and 3.
TEST(MissionMatch, ANonZeroMatchOptionWaitsOnlyForTheLayoutsAndBanks) {
    struct Case {
        int32_t option;
        int32_t stepWhileHeld;
    };
    const Case cases[] = {{0, 5}, {1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const MatchRun run = RunMatch(c.option, true);
        EXPECT_EQ(run.stepWhenSceneHeld, c.stepWhileHeld);
        // Once the groups have loaded the match goes on to its end either way.
        EXPECT_EQ(run.request, 15);
        EXPECT_EQ(run.steps.back(), 11);
    }
}

// The successor test of step 10: the ending (request 24) only for a won match that completes
// the game; otherwise the week hub with entry 63.
TEST(MissionMatch, TheEndingTestAsATable) {
    struct Case {
        int32_t resultFlag;
        int32_t competition;
        int32_t club;  // the own club's real id
        bool flag19, flag20, flag21;
        int32_t noticeWord;  // the game flag word after the 192 flags
        bool ending;
    };
    const int32_t div1 = kSimDefaultDiv1[3];
    const int32_t div2 = kSimDefaultDiv2[4];
    const Case cases[] = {
        {0, 12, div1, true, true, false, 0, false},  // no title
        {1, 12, div1, true, true, false, 0, true},
        {1, 12, div1, true, true, false, 4, true},   // other bits of the word do not count
        {1, 12, div1, true, true, false, 2, false},  // bit 2 of the word set
        {1, 12, div1, true, true, true, 0, false},   // flag 21 set
        {1, 12, div1, false, true, false, 0, false},
        {1, 12, div1, true, false, false, 0, false},
        {1, 12, div2, true, true, false, 0, false},  // competition 12 needs the first division
        {1, 11, div2, true, true, false, 0, true},
        {1, 11, div1, true, true, false, 0, true},  // the own club counts in competition 11
        {1, 5, div1, true, true, false, 0, false},
    };
    FreshPlatform("4");
    RunInApp([&](AppSystem& app) {
        InstallMatchInterface();
        app.Frame();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.resultFlag << " " << c.competition << " " << c.club
                                            << " " << c.noticeWord);
            SeasonState& s = sim_state();
            s.own.club_record.club_id = c.club;
            std::memset(s.own.game_flags, 0, sizeof s.own.game_flags);
            if (c.flag19) {
                sim_game_flag_set(19);
            }
            if (c.flag20) {
                sim_game_flag_set(20);
            }
            if (c.flag21) {
                sim_game_flag_set(21);
            }
            s.own.step_notice = c.noticeWord;
            gGameFlowRequest->pending = -1;
            gGameFlowRequest->hubEntry = 1;
            MissionMatch mission;
            mission.Init();
            mission.step = 10;
            mission.resultFlag = c.resultFlag;
            mission.competition = c.competition;
            mission.Update();
            mission.Update();
            if (c.ending) {
                EXPECT_EQ(mission.GetStep(), 10);
                EXPECT_EQ(gGameFlowRequest->pending, 24);
            } else {
                EXPECT_EQ(mission.GetStep(), 11);
                EXPECT_EQ(gGameFlowRequest->pending, 15);
                EXPECT_EQ(gGameFlowRequest->GetHubEntry(), 63);
            }
            mission.Term();
        }
        gGameFlowRequest->pending = -1;
    });
}

namespace {

// A tactics request takes the trip to the in-match tactics menu and back: the task covers the
// screen (3), opens the menu once the core has lent it the user's squad (4, the controls
// hidden, the engine not stepped), waits for the menu to close (5) and takes the squad back
// (6) before play goes on (2); without a line-up change play resumes with command 6.
TEST(MissionMatch, TheTacticsTripAndBack) {
    int32_t playing = 0;
    bool asked = false;
    std::vector<int32_t> states;
    int64_t stepsAtAsk = -1, stepsInMenu = -1;
    bool hiddenInMenu = false;
    bool lentInMenu = false;
    bool menuSeen = false;
    int32_t lastCommand = -1;
    int32_t pendingAfter = -1;
    const MatchRun run = RunMatch(0, false, [&](AppSystem&, MissionMatch&) {
        auto* task = static_cast<TaskMatch*>(TaskRow(6));
        PkbMatchCore* core = task != nullptr ? task->Engine().GetMatchCore() : nullptr;
        if (core == nullptr || !task->IsEngineMatch()) {
            return;
        }
        const int32_t state = task->GetState();
        if (asked && (states.empty() || states.back() != state)) {
            states.push_back(state);
        }
        if (state == TaskMatch::Playing && !asked && ++playing == 100) {
            MatchRequest r{};
            r.side = core->GetUserSide();
            r.code = 13;
            task->Controls().Queue(r);
            asked = true;
            stepsAtAsk = task->GetEngineSteps();
        }
        if (state == TaskMatch::InTactics) {
            stepsInMenu = task->GetEngineSteps();
            MatchControlProtocol* c = task->Controls().Roster().Get(1);
            hiddenInMenu = c != nullptr && c->Screen().TestFlags(1) != 0;
            lentInMenu =
                core->tacticsPending != 0 && PkbResourceManager::Get().GetSharedWork(1) != nullptr;
            menuSeen = menuSeen || TaskRow(1) != nullptr;
        }
        const bool back = std::find(states.begin(), states.end(), 6) != states.end();
        if (back && state == TaskMatch::Playing && pendingAfter < 0) {
            pendingAfter = core->tacticsPending;
            auto* queue = dynamic_cast<PkbInstructionQueue*>(
                task->Engine().GetComponent(PkbInstructionQueue::kId));
            if (queue != nullptr && queue->GetLastPosted().kind == 0) {
                lastCommand = queue->GetLastPosted().value;
            }
        }
    });
    EXPECT_EQ(run.request, 15);
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(std::vector<int32_t>(states.begin(), states.begin() + 5),
              (std::vector<int32_t>{3, 4, 5, 6, 2}));
    EXPECT_TRUE(menuSeen);
    EXPECT_TRUE(lentInMenu);
    EXPECT_TRUE(hiddenInMenu);
    EXPECT_GE(stepsAtAsk, 0);
    EXPECT_LE(stepsInMenu, stepsAtAsk + 1);
    EXPECT_EQ(pendingAfter, 0);
    EXPECT_EQ(lastCommand, 6);
    EXPECT_EQ(PkbResourceManager::Get().GetSharedWork(1), nullptr);
    EXPECT_EQ(run.err.find("the in-match tactics menu did not open"), std::string::npos) << run.err;
}

}  // namespace

namespace {

// The versus mission's part of an exchange, played by the test: the task's data taken, the
// send acknowledged, the peer's data handed over and the task let go on.
struct VersusPeer {
    int32_t lineupExchanges = 0;
    std::vector<int64_t> exchangeSteps;  // the engine steps at each in-match exchange
    int32_t heldFrames = 0;
    bool heldStill = true;  // the engine did not step while held
    bool circleWhileHeld = false;
    int32_t sentCount = -1;       // the instruction count of the exchange after the local command
    int32_t sentCountAfter = -1;  // of the exchange after that
    bool valueIsSerial = true;

    void Step(TaskMatch& task) {
        if (task.GetState() != TaskMatch::AwaitingPeer) {
            return;
        }
        if (!task.IsEngineMatch()) {
            // Before the engine starts: the peer's line-up is its copy of the other squad.
            ASSERT_TRUE(task.WantsExchange());
            LineupSet peer = sim_match_squads()[1].lineups[sim_match_squads()[1].active_lineup];
            uint8_t data[1856] = {};
            std::memcpy(data, &peer, sizeof peer);
            task.AckExchange();
            task.SetPeerExchangeData(data);
            task.SetPaused(0);
            ++lineupExchanges;
            return;
        }
        PkbSystem& engine = task.Engine();
        if (task.WantsExchange()) {
            exchangeSteps.push_back(task.GetEngineSteps());
            valueIsSerial =
                valueIsSerial && task.GetExchangeValue() == engine.GetNewestPlaySerial();
            PkbInstructionBlock sent;
            std::memcpy(&sent, task.GetExchangeData(), sizeof sent);
            const size_t n = exchangeSteps.size();
            if (n == 3) {
                sentCount = sent.count;
            } else if (n == 4) {
                sentCountAfter = sent.count;
            }
            task.AckExchange();
            // The second exchange is held for five frames.
            heldFrames = n == 2 ? 5 : 0;
            PkbInstructionBlock peer{};
            if (n == 5 || n == 6) {
                // The peer's slower speed (command 2), put on the peer's own side whatever it
                // says; at the fifth exchange in a bad block (11 records), dropped whole.
                peer.count = n == 5 ? 11 : 1;
                peer.instructions[0].side = 0;
                peer.instructions[0].kind = 0;
                peer.instructions[0].value = 2;
            }
            task.SetPeerExchangeData(reinterpret_cast<const uint8_t*>(&peer));
            heldAt = task.GetEngineSteps();
        }
        if (heldFrames > 0) {
            --heldFrames;
            heldStill = heldStill && task.GetEngineSteps() == heldAt;
            circleWhileHeld = task.PresentationView().GetWaitingState() != 0;
            return;
        }
        task.SetPaused(0);
    }
    int64_t heldAt = 0;
};

// A versus match plays on the engine: the line-ups are exchanged before it starts, and a
// watched one then exchanges the engine's instruction blocks after its first step and every 30
// steps, held meanwhile (the engine does not step) under the waiting circle. The outgoing block
// carries the local instructions to send and is cleared once sent; the peer's block is carried
// out on the peer's side, and a bad one is dropped whole with one line. Its scenes play, the
// engine held while they load.
TEST(MissionMatch, AVersusMatchExchangesInstructionBlocksEveryThirtySteps) {
    gMatchPacks = true;
    VersusPeer peer;
    int32_t levelAfter[2] = {-1, -1};
    bool presentationOn = true;
    // Updates that began with the scene controller loading, and whether the engine stepped
    // in one of them.
    int32_t loadingUpdates = 0;
    bool steppedWhileLoading = false;
    bool wasLoading = false;
    int64_t stepsBefore = 0;
    int32_t userSide = -1;
    int32_t startLevel = -1;
    bool bothPlayed = true;
    const MatchRun run = RunMatch(0, false, [&](AppSystem&, MissionMatch&) {
        if (sim_vsmatch_block() == nullptr) {
            sim_vsmatch_create();
        }
        auto* task = static_cast<TaskMatch*>(TaskRow(6));
        MatchDayHeader* setup = const_cast<MatchDayHeader*>(PkbResourceManager::Get().GetSetup());
        if (setup != nullptr && (task == nullptr || !task->IsEngineMatch())) {
            setup->entry_words[0] = 2;  // the versus set-up's match speed
        }
        if (task == nullptr) {
            return;
        }
        PkbMatchCore* core = task->IsEngineMatch() ? task->Engine().GetMatchCore() : nullptr;
        if (core != nullptr) {
            if (startLevel < 0 && core->GetSituation()->GetRecord() != nullptr) {
                startLevel = core->GetSituation()->GetRecord()->level;
            }
            userSide = core->GetUserSide();
            bothPlayed = bothPlayed && core->versus == 1 && core->IsComputerMatch() == false;
            // A local command to send (a faster speed: the level stays 2), posted before the third
            // exchange.
            if (peer.exchangeSteps.size() == 2 && task->GetState() == TaskMatch::Playing &&
                peer.sentCount < 0 && task->GetEngineSteps() == peer.exchangeSteps[1] + 10) {
                PkbInstruction faster{};
                faster.side = userSide;
                faster.kind = 0;
                faster.send = 1;
                faster.value = 1;
                task->Engine().PostInstruction(faster);
            }
            // The speed level after the fifth exchange (a bad block) and the sixth (the peer's
            // command).
            for (size_t n : {size_t{5}, size_t{6}}) {
                if (peer.exchangeSteps.size() == n && task->GetState() == TaskMatch::Playing &&
                    levelAfter[n - 5] < 0) {
                    levelAfter[n - 5] = core->GetLevel();
                }
            }
            presentationOn = presentationOn && core->presentationOff == 0;
            if (wasLoading && task->GetState() == TaskMatch::Playing) {
                ++loadingUpdates;
                steppedWhileLoading = steppedWhileLoading || task->GetEngineSteps() != stepsBefore;
            }
            wasLoading = core->IsSceneLoading();
            stepsBefore = task->GetEngineSteps();
        }
        peer.Step(*task);
    });
    sim_vsmatch_destroy();
    gMatchPacks = false;
    EXPECT_EQ(run.request, 15);
    EXPECT_EQ(peer.lineupExchanges, 1);
    EXPECT_EQ(userSide, 0);
    EXPECT_EQ(startLevel, 2);  // the match speed is the situation level
    EXPECT_TRUE(bothPlayed);
    ASSERT_GT(peer.exchangeSteps.size(), 10u);
    for (size_t i = 0; i < peer.exchangeSteps.size(); ++i) {
        EXPECT_EQ(peer.exchangeSteps[i], 1 + 30 * static_cast<int64_t>(i)) << i;
    }
    EXPECT_TRUE(peer.heldStill);
    EXPECT_TRUE(peer.circleWhileHeld);
    EXPECT_TRUE(peer.valueIsSerial);
    EXPECT_EQ(peer.sentCount, 1);
    EXPECT_EQ(peer.sentCountAfter, 0);
    EXPECT_EQ(levelAfter[0], 2);  // the bad block's command was not carried out
    EXPECT_EQ(levelAfter[1], 1);  // the peer's was
    // The match plays its scenes, and the engine does not step while they load, so that both
    // handhelds' engines take the same steps whatever each one's loading time.
    EXPECT_TRUE(presentationOn);
    EXPECT_GT(loadingUpdates, 10);
    EXPECT_FALSE(steppedWhileLoading);
}

// The in-match tactics stand-in of a versus test: it opens the tactics task and stays until
// the task is asked to leave.
class TimedTacticsEntry : public MenuCtrl {
  public:
    TimedTacticsEntry(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    void Start() override {
        started_ = true;
        gTaskManager->CreateTask(3, 0, nullptr);
    }
    int32_t Update() override {
        if (!started_) {
            return 1;
        }
        auto* tactics = static_cast<TaskMenuTactics*>(gTaskManager->GetTask(3));
        if (tactics != nullptr && !tactics->IsExitRequested()) {
            return 2;
        }
        exitSeen = tactics != nullptr;
        gTaskManager->DeleteTask(3, 0);
        PopAndCloseScreens();
        return 3;
    }
    static bool exitSeen;

  private:
    bool started_ = false;
};
bool TimedTacticsEntry::exitSeen = false;

// A versus match's tactics trip runs under the tactics time: 2,700 updates after the menu was
// asked for, command 27 goes to the engine for no side, the tactics task is asked to leave,
// and the resume after the trip posts no command 6. The countdown is drawn meanwhile.
TEST(MissionMatch, TheVersusTacticsTimeClosesTheMenu) {
    gMatchPacks = true;
    VersusPeer peer;
    int32_t playing = 0;
    bool asked = false;
    int32_t closing = 0;
    int32_t countdownDraws = 0;
    std::vector<int32_t> states;
    PkbInstruction afterTrip{};
    afterTrip.kind = -1;
    TimedTacticsEntry::exitSeen = false;
    const MatchRun run = RunMatch(0, false, [&](AppSystem&, MissionMatch&) {
        if (sim_vsmatch_block() == nullptr) {
            sim_vsmatch_create();
            RegisterMenuController<TimedTacticsEntry>("MenuCtrl_TacticsInMatch");
        }
        auto* task = static_cast<TaskMatch*>(TaskRow(6));
        if (task == nullptr) {
            return;
        }
        PkbMatchCore* core = task->IsEngineMatch() ? task->Engine().GetMatchCore() : nullptr;
        const int32_t state = task->GetState();
        if (asked && (states.empty() || states.back() != state)) {
            states.push_back(state);
        }
        if (core != nullptr && state == TaskMatch::Playing && !asked && ++playing == 100) {
            MatchRequest r{};
            r.side = core->GetUserSide();
            r.code = 13;
            task->Controls().Queue(r);
            asked = true;
        }
        closing += state == TaskMatch::ClosingTactics ? 1 : 0;
        auto* presenter = core != nullptr ? dynamic_cast<PkbMatchPresenter*>(
                                                task->Engine().GetComponent(PkbMatchPresenter::kId))
                                          : nullptr;
        if (presenter != nullptr) {
            countdownDraws = presenter->GetCountdownDraws();
        }
        const bool back = std::find(states.begin(), states.end(), 6) != states.end();
        if (back && state == TaskMatch::Playing && afterTrip.kind < 0) {
            auto* queue = dynamic_cast<PkbInstructionQueue*>(
                task->Engine().GetComponent(PkbInstructionQueue::kId));
            if (queue != nullptr) {
                afterTrip = queue->GetLastPosted();
            }
        }
        peer.Step(*task);
    });
    sim_vsmatch_destroy();
    gMatchPacks = false;
    EXPECT_EQ(run.request, 15);
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(std::vector<int32_t>(states.begin(), states.begin() + 5),
              (std::vector<int32_t>{3, 4, 5, 6, 2}));
    EXPECT_TRUE(TimedTacticsEntry::exitSeen);
    // The countdown ran out in the trip's 2,700th counted update.
    EXPECT_GE(closing, 2690);
    EXPECT_LE(closing, 2710);
    EXPECT_GT(countdownDraws, 2000);
    EXPECT_EQ(afterTrip.kind, 0);
    EXPECT_EQ(afterTrip.value, 27);
    EXPECT_EQ(afterTrip.side, -1);
}

}  // namespace
