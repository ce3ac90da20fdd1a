#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/app/tests/AppRun.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/tests/SimMissionRun.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

struct Row {
    int32_t type;
    int32_t phase;
};

simtables::World WorldWithRows(const std::vector<Row>& rows) {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t;
    t.row_size = 20;
    for (const Row& r : rows) {
        std::vector<uint8_t> bytes(20, 0);
        const int32_t words[5] = {r.type, 0, r.phase, 1, 0};
        std::memcpy(bytes.data(), words, 20);
        t.rows.push_back(bytes);
    }
    w.raw[90] = t;
    return w;
}

// A handler table whose every entry notes the row it ran for.
std::vector<std::pair<int, int>> gRuns;  // {type word, phase word}
int32_t Record(const EventTypeMaster* row) {
    gRuns.emplace_back(row->type_id, row->phase);
    return 1;
}

struct RecordingHandlers {
    SimEventHandler table[kSimEventTypes];
    RecordingHandlers() {
        for (SimEventHandler& h : table) {
            h = Record;
        }
        gRuns.clear();
        sim_set_event_handlers(table);
    }
    ~RecordingHandlers() { sim_set_event_handlers(nullptr); }
};

}  // namespace

TEST(SimDispatch, RowsSelectHandlersByTheirTypeWord) {
    // Row 0 names type 5; rows with types -1 and 614 are skipped; type 7 appears twice;
    // row 5 is of another phase.
    std::vector<Row> rows = {{5, 3}, {-1, 3}, {614, 3}, {7, 3}, {7, 3}, {2, 4}};
    for (int i = static_cast<int>(rows.size()); i < 614; ++i) {
        rows.push_back({i, 0});
    }
    LoadedArchive archive(WorldWithRows(rows));
    ASSERT_EQ(archive.status, kSimArchiveOk);
    RecordingHandlers handlers;
    sim_event_dispatch(3);
    const std::vector<std::pair<int, int>> expected = {{5, 3}, {7, 3}, {7, 3}};
    EXPECT_EQ(gRuns, expected);
    gRuns.clear();
    sim_event_dispatch(38);  // no row of that phase
    EXPECT_TRUE(gRuns.empty());
}

TEST(SimDispatch, ShortTableStopsAtItsOwnRows) {
    // Three rows only: the last one must not stand in for the 611 missing ones.
    LoadedArchive archive(WorldWithRows({{0, 9}, {1, 9}, {2, 9}}));
    ASSERT_EQ(archive.status, kSimArchiveOk);
    RecordingHandlers handlers;
    sim_event_dispatch(9);
    EXPECT_EQ(gRuns.size(), 3u);
}

TEST(SimDispatch, ProgramHandlersAnswerZero) {
    LoadedArchive archive;
    for (int t : {0, 1, 330, 613}) {
        EXPECT_EQ(sim_event_handler(t)(sim_event_type_master(t)), 0) << t;
    }
}

// One row per phase 0..38 (type = phase): the phases recorded while the missions run one
// half-week (and at a month's or the season's end the missions up to the next hub pass) are
// the order of a step.
TEST(SimDispatch, HubStepRunsThePhasesInOrder) {
    std::vector<Row> rows;
    for (int p = 0; p <= 38; ++p) {
        rows.push_back({p, p});
    }
    struct Case {
        int month, week, half;
        int32_t request;  // 14: from the month start, 15: the hub
        std::vector<int> phases;
    };
    // The first season's steps: the national team's phases 20 and 19 run only at its
    // cycle's points, none of which lies in the first season before month 8.
    const Case cases[] = {
        // First step of a month in a rest month (month 0: no phase 7), from the month start
        // (phase 37, then the personnel thread's arrivals: 16 and 38); the own club, fourth of
        // the new game's fictitious last season, plays no super cup (phase 11).
        {0, 0, 0, 14, {37, 16, 38, 30, 17, 8, 32, 6,  11, 26,
                       31, 12, 28, 21, 29, 3, 13, 23, 18, 33}},
        // A first-half training step on a first-division match day.
        {2, 1, 0, 15, {30, 17, 32, 6, 10, 26, 7, 27, 25, 31, 12, 7, 28, 21, 29, 3, 13, 23, 18, 33}},
        // A second half in mid-month: the week roll-over.
        {2, 1, 1, 15, {30, 17, 32, 6, 11, 26, 31, 12, 7, 28, 21, 29, 3, 13, 23, 36, 18, 33}},
        // A month's last step: phase 9, the month end's personnel step (5) and concerns review
        // (25), then the month start's 37 with the thread's 16 and 38.
        {4, 3, 1, 15, {30, 17, 32, 6,  11, 26, 31, 12, 7,  28, 21, 29,
                       3,  13, 23, 36, 9,  18, 33, 5,  25, 37, 16, 38}},
        // Step 95: phase 22 and no 9, the season end's personnel step (5), the sponsors' year
        // end (15) and turnover (25), then the year start's 37 and the month start's with the
        // thread's 16 and 38.
        {11, 3, 1, 15, {30, 17, 32, 6,  11, 26, 31, 12, 7,  28, 21, 29, 3,
                        13, 23, 36, 22, 18, 33, 5,  15, 25, 37, 37, 16, 38}},
    };
    FreshPlatform("4", simtables::buildArchive(WorldWithRows(rows)));
    RunInApp([&](AppSystem& app) {
        MissionManager::BindKind(12, &CreateMission<MatchStandIn>);
        sim_option_set(3, 2);
        BuildSeasonStartState();
        RecordingHandlers handlers;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.month << "/" << c.week << "/" << c.half);
            SeasonDate& d = sim_state().date;
            d.month = static_cast<uint8_t>(c.month);
            d.week = static_cast<uint8_t>(c.week);
            d.half = static_cast<uint8_t>(c.half);
            d.step = static_cast<uint8_t>(c.month * 8 + c.week * 2 + c.half);
            std::memset(sim_training_record().squad_rest, 0, 8);
            gRuns.clear();
            if (c.request == 15) {
                gGameFlowRequest->RequestWeek(0);
            } else {
                gGameFlowRequest->Request(c.request);
            }
            // Until the hub runs the first step of a pass after the one recorded: the date has
            // moved and the hub is the running mission again.
            const int start = d.year_index * 96 + d.step;
            const bool leavesHub = c.request == 15 && c.week == 3 && c.half == 1;
            bool left = false;
            for (int frame = 0; frame < 3000; ++frame) {
                app.Frame();
                const bool hub = CurrentMissionKind() == 9;
                left = left || !hub;
                const bool moved = d.year_index * 96 + d.step != start;
                if (moved && hub && (left || !leavesHub) && (c.request == 15 || left)) {
                    break;
                }
            }
            std::vector<int> phases;
            for (const auto& run : gRuns) {
                phases.push_back(run.second);
                EXPECT_NE(run.second, 0);
                EXPECT_NE(run.second, 1);
                EXPECT_NE(run.second, 2);
                EXPECT_NE(run.second, 35);
            }
            EXPECT_EQ(phases, c.phases);
            gGameFlowRequest->Request(4);
            app.Frame();
        }
        MissionManager::BindKind(12, nullptr);
    });
}
