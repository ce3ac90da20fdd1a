#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/sdk/Md5.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/matchui/MatchInterface.h"
#include "standard/matchui/TaskMatch.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/tests/SimMissionRun.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

using Digest = std::array<uint8_t, 16>;

constexpr int kHalfWeeks = 24;

struct SeasonRun {
    std::vector<Digest> digests;  // the season state after each half-week
    int matches = 0;              // match missions that ran
    int finishedTasks = 0;        // match tasks seen finished
    std::vector<int32_t> entriesAfterMatch;
};

// The season from its first month start for kHalfWeeks half-weeks, the own club's matches
// played by the match mission and its match task (or by the text-match stand-in).
SeasonRun RunSeason(bool standIn) {
    SeasonRun run;
    FreshPlatform("4");
    RunInApp([&](AppSystem& app) {
        InstallMatchInterface();
        if (standIn) {
            MissionManager::BindKind(12, &CreateMission<MatchStandIn>);
        }
        sim_option_set(3, 2);  // the main menu only when a tutorial is due
        BuildSeasonStartState();
        app.Frame();
        gGameFlowRequest->Request(14);
        int last = sim_state().date.step;
        int32_t kind = -1;
        bool finishedSeen = false;
        for (int frame = 0; frame < 20000 && static_cast<int>(run.digests.size()) < kHalfWeeks;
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
                }
            }
            if (sim_state().date.step != last) {
                last = sim_state().date.step;
                Digest d{};
                sceMd5Digest(&sim_state(), sizeof(SeasonState), d.data());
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
// fixture and which returns to the hub with entry 63: the season comes out exactly as with the
// fixtures played by the text match in place of the mission.
TEST(SeasonMatchDay, TheMatchMissionPlaysTheHubsMatchDaysAsTheTextMatchDoes) {
    const SeasonRun real = RunSeason(false);
    const SeasonRun standIn = RunSeason(true);
    ASSERT_EQ(real.digests.size(), static_cast<size_t>(kHalfWeeks));
    EXPECT_GT(real.matches, 3);
    EXPECT_EQ(real.finishedTasks, real.matches);
    EXPECT_EQ(real.entriesAfterMatch, std::vector<int32_t>(real.matches, 63));
    EXPECT_EQ(real.matches, standIn.matches);
    EXPECT_EQ(real.digests, standIn.digests);
}
