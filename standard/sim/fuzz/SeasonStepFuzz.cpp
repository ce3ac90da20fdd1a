// Overwrites one record of a started season (event state, training, away list, camps, youth,
// the own members, the date or the calendar) with the input, validates the state as a load
// does, then runs the season step and its companions over it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "standard/app/GameFlowRequest.h"
#include "standard/sim/sim_zone.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

// The first input byte chooses a region of the season state and the remaining bytes replace its
// contents. Every run first restores the snapshot held by Start, so results do not depend on
// earlier inputs. The changed state is validated before any season function runs on it, and the
// input's size also steers some of their arguments.
struct Region {
    size_t offset;
    size_t size;
};

// Offsets count from the start of SeasonState, so nested records add up the offsets of each level.
// The position in this table is the value of an input's first byte: reordering entries changes
// what stored inputs mean.
const Region kRegions[] = {
    {offsetof(SeasonState, event_state), sizeof(SimEventState)},
    {offsetof(SeasonState, own) + offsetof(OwnClubBlock, training), sizeof(TrainingRecord)},
    {offsetof(SeasonState, own) + offsetof(OwnClubBlock, away_record), sizeof(AwayRecord)},
    {offsetof(SeasonState, own) + offsetof(OwnClubBlock, camp), sizeof(CampRecord)},
    {offsetof(SeasonState, own) + offsetof(OwnClubBlock, youth_record), sizeof(YouthRecord)},
    {offsetof(SeasonState, own) + offsetof(OwnClubBlock, squad) + offsetof(SquadRecord, members),
     sizeof(SquadMember) * kSimSquadSlots},
    {offsetof(SeasonState, date), sizeof(SeasonDate)},
    {offsetof(SeasonState, calendar), sizeof SeasonState::calendar},
};
constexpr size_t kRegionCount = sizeof kRegions / sizeof kRegions[0];

struct Start {
    ArchiveBlock block;
    std::unique_ptr<SeasonState> state = std::make_unique<SeasonState>();
    SeasonStateExtra extra{};
    Start() {
        flow_notice_reset();  // reports go to the frame's notice table
        sim_state_clear();
        const std::vector<uint8_t>& gz = DefaultArchive();
        sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity, gz.data(),
                         static_cast<uint32_t>(gz.size()));
        BuildSeasonStartState();
        std::memcpy(state.get(), &sim_state(), sizeof(SeasonState));
        // The extra block lives outside SeasonState, so the copy above does not cover it and each
        // run has to restore it separately.
        extra = sim_state_extra();
    }
};

Start& start() {
    static Start s;
    return s;
}

// The seed is the region's index followed by its unchanged bytes, so replaying it leaves the start
// state as it was and mutations begin from valid data.
std::vector<uint8_t> seedOf(size_t region) {
    const Region& r = kRegions[region];
    std::vector<uint8_t> bytes(1 + r.size);
    bytes[0] = static_cast<uint8_t>(region);
    std::memcpy(bytes.data() + 1, reinterpret_cast<const uint8_t*>(start().state.get()) + r.offset,
                r.size);
    return bytes;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (size_t r = 0; r < kRegionCount; ++r) {
        seeds.push_back(seedOf(r));
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    Start& s = start();
    std::memcpy(&sim_state(), s.state.get(), sizeof(SeasonState));
    sim_state_extra() = s.extra;
    // With eight regions, a first byte of 10 selects index 2, the away record.
    const Region& r = kRegions[data[0] % kRegionCount];
    // A short input replaces only the head of the region and leaves the rest at its start values;
    // bytes beyond the region are ignored.
    std::memcpy(reinterpret_cast<uint8_t*>(&sim_state()) + r.offset, data + 1,
                size - 1 < r.size ? size - 1 : r.size);
    sim_state_validate(sim_state());
    if (sim_event_state_validate(sim_state().event_state) != 0) {
        __builtin_trap();  // a validated queue needs no further change
    }
    sim_state_load_streams();

    SeasonState& state = sim_state();
    sim_camp_start_snapshot();
    // Set to 1 just for the blocked check; the season step below gets 0 or 1 from the parity of
    // the size.
    state.own_club_plays = 1;
    volatile bool cannot = sim_match_day_blocked(size % 9);
    (void)cannot;
    state.own_club_plays = static_cast<uint8_t>(size & 1);
    sim_season_step();
    sim_week_rollover();
    // The size stands in for further input: 47 bytes give an own_club_plays of 1 and an argument
    // of 47 % 23 = 1 here.
    sim_zone_step(true, static_cast<int>(size % 23));
    sim_youth_month_update();
    sim_story_month_tick();
    static SimEvent buffer[kSimEventSlots];
    // All ten values of c share one buffer, each call starting from a count of zero.
    for (int c = 0; c <= 9; ++c) {
        int32_t count = 0;
        sim_collect_events(&count, buffer, c);
    }
    sim_step_end_events();
    return 0;
}
