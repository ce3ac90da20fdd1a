#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/sdk/Md5.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/gmsc/gmsc_engine.h"
#include "standard/matchui/MatchInterface.h"
#include "standard/matchui/TaskMatch.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimMissionRun.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

using Digest = std::array<uint8_t, 16>;

constexpr int kHalfWeeks = 24;

enum class Play { kWatched, kQuick, kStandIn };

struct SeasonRun {
    std::vector<Digest> digests;  // the season state after each half-week
    int matches = 0;              // match missions that ran
    int finishedTasks = 0;        // match tasks seen finished
    int engineMatches = 0;        // of them, played to their end by the match engine
    int64_t fewestSteps = -1;     // the fewest engine steps of a finished match
    int32_t fewestPlayed = -1;    // the fewest players with minutes in a match's result block
    std::vector<int32_t> entriesAfterMatch;
};

// The season from its first month start for kHalfWeeks half-weeks, the own club's matches
// played by the match mission and its match task (or by the text-match stand-in).
SeasonRun RunSeason(Play play) {
    SeasonRun run;
    FreshPlatform("4");
    if (play == Play::kQuick) {
        host::HostOptions options = host::options();
        options.settings.push_back("standard.quick_match=1");
        host::setOptions(options);
    }
    RunInApp([&](AppSystem& app) {
        InstallMatchInterface();
        gmsc_install_engine_hooks();
        if (play == Play::kStandIn) {
            MissionManager::BindKind(12, &CreateMission<MatchStandIn>);
        }
        sim_option_set(3, 2);  // the main menu only when a tutorial is due
        BuildSeasonStartState();
        app.Frame();
        gGameFlowRequest->Request(14);
        int last = sim_state().date.step;
        int32_t kind = -1;
        bool finishedSeen = false;
        for (int frame = 0; frame < 100000 && static_cast<int>(run.digests.size()) < kHalfWeeks;
             ++frame) {
            app.Frame();
            const int32_t now = CurrentMissionKind();
            if (now != kind) {
                if (kind == 12) {
                    run.entriesAfterMatch.push_back(gGameFlowRequest->GetHubEntry());
                }
                kind = now;
                run.matches += kind == 12 ? 1 : 0;
                finishedSeen = false;
            }
            if (auto* task = static_cast<TaskMatch*>(TaskRow(6))) {
                if (task->GetState() == 8 && !finishedSeen) {
                    finishedSeen = true;
                    ++run.finishedTasks;
                    if (task->IsEngineMatch()) {
                        ++run.engineMatches;
                        const int64_t steps = task->GetEngineSteps();
                        run.fewestSteps =
                            run.fewestSteps < 0 ? steps : std::min(run.fewestSteps, steps);
                        const auto* block =
                            reinterpret_cast<const MatchResultBlock*>(sim_match_result_block());
                        int32_t played = 0;
                        for (const MatchResultSide& side : block->sides) {
                            for (const MatchResultPlayer& p : side.players) {
                                played += p.minutes > 0 && p.playerId > 0 ? 1 : 0;
                            }
                        }
                        run.fewestPlayed =
                            run.fewestPlayed < 0 ? played : std::min(run.fewestPlayed, played);
                    }
                }
            }
            if (sim_state().date.step != last) {
                last = sim_state().date.step;
                Digest d{};
                const std::vector<uint8_t> bytes = SeasonSnapshot();
                sceMd5Digest(bytes.data(), static_cast<uint32_t>(bytes.size()), d.data());
                run.digests.push_back(d);
            }
        }
        gGameFlowRequest->Request(4);
        app.Frame();
        MissionManager::BindKind(12, nullptr);
    });
    return run;
}

}  // namespace

// The week hub hands each match day to the match mission, whose match task plays the own
// fixture on the match engine, step by step over the frames with its presentation or, as a
// quick match, in one update without it: both give a season of the engine's, not the text
// match's, and the mission returns to the hub with entry 63 after each.
TEST(SeasonMatchDay, TheMatchMissionPlaysTheHubsMatchDaysOnTheMatchEngine) {
    const SeasonRun watched = RunSeason(Play::kWatched);
    const SeasonRun quick = RunSeason(Play::kQuick);
    const SeasonRun standIn = RunSeason(Play::kStandIn);
    ASSERT_EQ(watched.digests.size(), static_cast<size_t>(kHalfWeeks));
    EXPECT_GT(watched.matches, 3);
    EXPECT_EQ(watched.finishedTasks, watched.matches);
    EXPECT_EQ(watched.engineMatches, watched.matches);
    // A whole match of normal time takes the engine hundreds of steps.
    EXPECT_GT(watched.fewestSteps, 500);
    // Each result block names both sides' starters with their minutes.
    EXPECT_GE(watched.fewestPlayed, 22);
    EXPECT_EQ(watched.entriesAfterMatch, std::vector<int32_t>(watched.matches, 63));
    EXPECT_EQ(quick.engineMatches, watched.matches);
    EXPECT_EQ(quick.digests.size(), static_cast<size_t>(kHalfWeeks));
    EXPECT_EQ(standIn.matches, watched.matches);
    EXPECT_NE(standIn.digests, watched.digests);
    EXPECT_NE(standIn.digests, quick.digests);
}
