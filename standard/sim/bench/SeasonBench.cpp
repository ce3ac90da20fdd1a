// The inner loops of a season on the sample world: one full match day (squads, line-ups, text
// matches and recording), one dispatch pass over the 614 event types and one training step. The
// match day is reported against a frame. The season through the missions is measured with the
// application's frame (standard/app/bench).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "standard/app/GameFlowRequest.h"
#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_season_close.h"
#include "standard/sim/sim_training_programme.h"
#include "standard/sim/sim_turnover.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

struct Season {
    ArchiveBlock block;
    std::unique_ptr<SeasonState> start = std::make_unique<SeasonState>();
    Season() {
        flow_notice_reset();  // the reports go to the frame's notice table
        sim_state_clear();
        const std::vector<uint8_t>& gz = DefaultArchive();
        sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity, gz.data(),
                         static_cast<uint32_t>(gz.size()));
        BuildSeasonStartState();
        std::memcpy(start.get(), &sim_state(), sizeof(SeasonState));
    }
    void Restart() {
        sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity,
                         DefaultArchive().data(), static_cast<uint32_t>(DefaultArchive().size()));
        std::memcpy(&sim_state(), start.get(), sizeof(SeasonState));
    }
};

Season& season() {
    static Season s;
    return s;
}

// Step 3 of the sample season: the second division and the three regional leagues play.
void BM_FullMatchDay(benchmark::State& state) {
    Season& s = season();
    s.Restart();
    // The month's competitions as the month start opens them, at step 3.
    sim_start_month_competitions(0, 0);
    sim_start_month_competitions(0, 1);
    for (int step = 0; step < 3; ++step) {
        sim_date_step();
    }
    std::unique_ptr<SeasonState> before = std::make_unique<SeasonState>();
    std::memcpy(before.get(), &sim_state(), sizeof(SeasonState));
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(&sim_state(), before.get(), sizeof(SeasonState));
        state.ResumeTiming();
        sim_own_match_day_begin(3);
        sim_own_match_step(3);
        sim_own_matches_play_text();
        sim_competitions_step_end();
    }
    // The match day's time as a share of a 1/30 s frame.
    state.counters["frame_share"] = benchmark::Counter(
        1.0 / 30.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullMatchDay)->Unit(benchmark::kMillisecond);

void BM_DispatchPass(benchmark::State& state) {
    season().Restart();
    for (auto _ : state) {
        sim_event_dispatch(18);
    }
}
BENCHMARK(BM_DispatchPass)->Unit(benchmark::kMicrosecond);

// The dispatch passes of a match-day step, in the hub's order, with the program's handlers.
void BM_StepDispatchPasses(benchmark::State& state) {
    static const int kPhases[] = {30, 17, 32, 6,  10, 26, 7,  27, 25, 31,
                                  12, 7,  28, 21, 29, 3,  13, 23, 18, 33};
    season().Restart();
    sim_state().own_club_plays = 1;
    std::unique_ptr<SeasonState> before = std::make_unique<SeasonState>();
    std::memcpy(before.get(), &sim_state(), sizeof(SeasonState));
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(&sim_state(), before.get(), sizeof(SeasonState));
        state.ResumeTiming();
        for (int phase : kPhases) {
            sim_event_dispatch(phase);
        }
    }
    state.counters["frame_share"] = benchmark::Counter(
        1.0 / 30.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepDispatchPasses)->Unit(benchmark::kMicrosecond);

void BM_TrainingStep(benchmark::State& state) {
    season().Restart();
    for (auto _ : state) {
        sim_training_step(false);
    }
}
BENCHMARK(BM_TrainingStep)->Unit(benchmark::kMicrosecond);

// The season end on the sample world after its competitions have been played out: the club
// order, the turnover with the year-end awards (each league's lists and best eleven), the
// season close with the club level and the history ring's advance.
void BM_YearEnd(benchmark::State& state) {
    Season& s = season();
    s.Restart();
    PlaySeasonSteps(kSimStepsPerSeason);
    std::unique_ptr<SeasonState> before = std::make_unique<SeasonState>();
    std::memcpy(before.get(), &sim_state(), sizeof(SeasonState));
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(&sim_state(), before.get(), sizeof(SeasonState));
        state.ResumeTiming();
        sim_club_order_update();
        sim_season_turnover();
        sim_season_close();
        sim_history_record_rollover();
    }
    state.counters["frame_share"] = benchmark::Counter(
        1.0 / 30.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_YearEnd)->Unit(benchmark::kMillisecond);

}  // namespace

// A new under-23 squad: candidate tables over the 238 rosters, scoring, and lists A, B and C.
// It must stay within one frame.
void BM_NationalSelection(benchmark::State& state) {
    season().Restart();
    for (int c = 0; c < 238; ++c) {
        if (!sim_is_own_club(c)) {
            FillRosterFromMaster(c);
        }
    }
    for (auto _ : state) {
        sim_national_select_new(22);
    }
    state.counters["frame_share"] = benchmark::Counter(
        1.0 / 30.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NationalSelection)->Unit(benchmark::kMillisecond);

// One step of three running special-training programmes.
void BM_SpecialTrainingStep(benchmark::State& state) {
    season().Restart();
    const SquadRecord& squad = sim_state().own.squad;
    for (int s = 0; s < 3; ++s) {
        sim_special_training_start(s, squad.members[s].player_id, 1 + s % 2);
    }
    for (auto _ : state) {
        for (SpecialTrainingSlot& slot : sim_state().own.training.special) {
            slot.steps_left = 10;
        }
        sim_special_training_step();
    }
}
BENCHMARK(BM_SpecialTrainingStep)->Unit(benchmark::kMicrosecond);
