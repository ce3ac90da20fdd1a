// The personnel thread's month-start and season-start bodies over a sample world at full size
// (simtables' full-size world: every computer club with a 23-player roster, a full 500-slot
// pool, 14,319 players), the worst case of the commitment draw (every kind offered, 1,000 passes)
// and the talk hints of the appeal factors, and the player search. The month body must finish
// within 10 frames of 1/30 s, each draw loop within one, the search within half of one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_commitment.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_negotiation.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_personnel_steps.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_search.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "tools/simtables/SimTables.h"

namespace {

struct Sample {
    std::vector<uint32_t> block = std::vector<uint32_t>(kSimArchiveCapacity / 4);
    std::vector<uint8_t> start;
    uint32_t missionWord = 0;
    Sample() {
        GetMemoryManager().Init();
        sim_state_clear();
        const std::vector<uint8_t> gz = simtables::buildArchive(simtables::fullSizeWorld());
        if (sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity, gz.data(),
                             static_cast<uint32_t>(gz.size())) != kSimArchiveOk) {
            std::fprintf(stderr, "PersonnelBench: the sample archive does not load\n");
            std::abort();
        }
        SeasonState& s = sim_state();
        s.own.club_record = *sim_club_record(1);
        s.own.squad.club_id = kSimOwnClubAlias;
        s.own.squad.club_level = s.own.club_record.level;
        sim_make_manager_entry(s.own.squad.manager, s.own.club_record.manager_id);
        sim_make_scout_entry(s.own.scout_staff, 1);
        std::memset(s.own.club_bytes, 64, sizeof s.own.club_bytes);
        std::memset(s.own.step_bytes, 64, sizeof s.own.step_bytes);
        std::vector<int> filled(kSimClubIds, 0);
        for (int club = 2; club < 226; ++club) {
            ClubRoster& r = s.rosters[club];
            r.club_id = club;
            r.club_kind = 3;
            r.club_level = sim_club_record(club)->level;
            r.manager_id = sim_club_record(club)->manager_id;
        }
        int own = 0;
        for (int id = 1; id < kSimPlayerRows; ++id) {
            const PlayerMaster* p = sim_player_master(id);
            const int club = p->start_club_id;
            if (p->player_id != id) {
                continue;
            }
            if (club == 1 && own < 23) {
                sim_build_member_from_master(s.own.squad.members[own++], p);
            } else if (club > 1 && club < 226 && filled[club] < 23) {
                sim_make_roster_entry(s.rosters[club].entries[filled[club]++], p);
            } else if (club == 0) {
                sim_pool_put(id, p->start_age, 2, 0);
            }
        }
        // Short rosters, so that the filling signs players.
        for (int club = 2; club < 226; club += 3) {
            for (int k = 17; k < 23; ++k) {
                s.rosters[club].entries[k] = {};
            }
        }
        int players = 0;
        for (const ClubRoster& r : s.rosters) {
            for (const RosterEntry& e : r.entries) {
                players += e.player_id > 0 ? 1 : 0;
            }
        }
        std::fprintf(stderr, "PersonnelBench: %d roster players, pool of %d\n", players,
                     sim_pool_compact());
        s.date.month = 4;
        s.date.year_index = 1;
        sim_work_alloc();
        sim_set_archive_slot(5, &missionWord);
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&s);
        start.assign(p, p + sizeof s);
    }
    void reset() { std::memcpy(&sim_state(), start.data(), start.size()); }
};

Sample& sample() {
    static Sample s;
    return s;
}

void BM_MonthBody(benchmark::State& state) {
    Sample& s = sample();
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        sim_personnel_month_body();
    }
}
BENCHMARK(BM_MonthBody)->Unit(benchmark::kMillisecond);

void BM_SeasonBody(benchmark::State& state) {
    Sample& s = sample();
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        sim_personnel_season_body();
    }
}
BENCHMARK(BM_SeasonBody)->Unit(benchmark::kMillisecond);

// No kind offered: 139 offers, then 1,000 empty passes.
void BM_CommitmentDrawWorstCase(benchmark::State& state) {
    sample();
    sim_set_commitment_kinds([](CommitmentCandidate*, int) { return 0; }, nullptr);
    CommitmentCandidate out[5];
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim_commitment_draw(out));
    }
    sim_set_commitment_kinds(nullptr, nullptr);
}
BENCHMARK(BM_CommitmentDrawWorstCase)->Unit(benchmark::kMicrosecond);

// The built-in kinds over the sample world (kind 41 builds the division's squads) and the
// running commitment's check at the season end.
void BM_CommitmentDrawAndCheck(benchmark::State& state) {
    sample();
    CommitmentCandidate out[5];
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim_commitment_draw(out));
        sim_commitment_set(out[0]);
        sim_commitment_check(0);
    }
}
BENCHMARK(BM_CommitmentDrawAndCheck)->Unit(benchmark::kMicrosecond);

// The 1,000 rounds of the staff market's draws and the random new player pick.
void BM_StaffAndPickDraws(benchmark::State& state) {
    Sample& s = sample();
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        sim_personnel_month_end();
        PersonnelCandidate c;
        benchmark::DoNotOptimize(sim_pick_available_player(&c, 99, 1));
    }
}
BENCHMARK(BM_StaffAndPickDraws)->Unit(benchmark::kMicrosecond);

// The contract talk's hints: the appeal factors 0..15 of a young computer-club player (factor 12
// builds the leagues' best elevens), as the talk screen asks them when it opens.
void BM_AppealTalkHints(benchmark::State& state) {
    sample();
    int club = 0;
    int player = 0;
    for (int id = 1; id < kSimClubIds && player == 0; ++id) {
        for (const RosterEntry& e : sim_state().rosters[id].entries) {
            if (sim_is_ai_club(id) && sim_is_valid_player_id(e.player_id) && e.age < 24) {
                club = id;
                player = e.player_id;
                break;
            }
        }
    }
    int32_t ids[16];
    for (int i = 0; i < 16; ++i) {
        ids[i] = i;
    }
    uint8_t marks[16];
    for (auto _ : state) {
        sim_mark_talk_hints(marks, ids, 16, club, player);
        benchmark::DoNotOptimize(marks);
    }
}
BENCHMARK(BM_AppealTalkHints)->Unit(benchmark::kMillisecond);

// The player search over every roster of the sample (the search screen runs it within one
// frame: it must take at most half of 1/30 s): without a condition (refused, 50 hits or more)
// and with keywords 4 and 5, which build each candidate as a member.
void BM_SearchPlayers(benchmark::State& state) {
    sample().reset();
    SearchConditions c{};
    if (state.range(0) != 0) {
        c.flags = kSearchKeyword;
        c.keyword = static_cast<int32_t>(state.range(0));
    }
    PlayerSearchResults out{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim_search_players(&out, c));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SearchPlayers)->Arg(0)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
