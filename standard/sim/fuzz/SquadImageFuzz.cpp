// Feeds versus side images to their validation, then builds the side's squad and asks it
// every line-up question: queries, edits, the automatic pick and the tactic combination.
#include <cstdint>
#include <cstring>
#include <vector>

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_tactic.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/simtables/SimTables.h"

namespace {

// Counted in words because kSimArchiveCapacity is in bytes; the loader is later handed the
// undivided byte figure. The uint32_t elements also give the buffer four-byte alignment.
std::vector<uint32_t> gArchive(kSimArchiveCapacity / 4);
// setUp points the simulation's versus block here, so what the test writes into a side is what the
// simulation sees.
VersusBlock gBlock{};
// A volatile store has to be carried out, which stops the optimiser from dropping the summed
// answers.
volatile int gSink;

// Both entry points call this, as either may run first; the work is done once per process.
void setUp() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    sim_state_clear();
    const std::vector<uint8_t> gz = simtables::buildArchive(simtables::defaultWorld());
    sim_archive_load(kSimResidentSlot, gArchive.data(), kSimArchiveCapacity, gz.data(),
                     static_cast<uint32_t>(gz.size()));
    sim_archive_versus_block() = &gBlock;
}

// A side image of a club of the sample world.
std::vector<uint8_t> imageOfClub(int club) {
    // The roster is filled in the shared state, not in a local, because sim_build_squad is given
    // only the club number.
    ClubRoster& roster = sim_state().rosters[club];
    std::memset(&roster, 0, sizeof roster);
    roster.club_id = club;
    roster.manager_id = sim_club_record(club)->manager_id;
    int k = 0;
    // Takes the first 23 players by ascending id who start at the club. The id comparison skips
    // records that do not carry the id asked for.
    for (int id = 1; id < 14320 && k < 23; ++id) {
        const PlayerMaster* p = sim_player_master(id);
        if (p->player_id == id && p->start_club_id == club) {
            sim_make_roster_entry(roster.entries[k++], p);
        }
    }
    // Being static, the image still holds the previous club's bytes and is cleared on each call.
    static VersusSideImage image;
    std::memset(&image, 0, sizeof image);
    sim_build_squad(club, &image.squad);
    std::vector<uint8_t> bytes(sizeof image);
    std::memcpy(bytes.data(), &image, sizeof image);
    bytes.resize(offsetof(VersusSideImage, edit_face));  // the face image is not read here
    return bytes;
}

void askEverything(SquadRecord& squad) {
    int sum = 0;
    // Runs one below the first slot and past the eleventh starter, so out-of-range slots are asked
    // as well. At k = -1 the order pick gets 3 and true.
    for (int k = -1; k <= 12; ++k) {
        sum += sim_lineup_starter_member(squad, k).player_id;
        sum += sim_lineup_bench_member(squad, k).player_id;
        sum += sim_starter_position_code(squad, k);
        uint8_t cell[2];
        sim_starter_grid_cell(cell, squad, k);
        sum += cell[0] + cell[1] + sim_lineup_order_pick(squad, k & 3, (k & 1) != 0);
        sum += sim_tactic_setting_allowed(k, squad) ? 1 : 0;
    }
    uint8_t ratings[6];
    sim_lineup_mean_ratings(ratings, squad);
    SimLineupLimits limits;
    sim_lineup_options_init(&limits, squad.active_lineup);
    sum += ratings[5] + sim_lineup_keeper_slot(squad) + sim_tactic_formation_skill(squad);
    sum += sim_lineup_complete(squad, limits) + sim_lineup_within_foreign_limits(squad, limits);
    sum += sim_squad_meets_foreign_rule(squad) + sim_tactic_combination(squad);
    // From here on the line-up is edited in place, so the tactic combination is asked again after
    // the automatic pick.
    sum += sim_lineup_move_entry(squad, 3, -1, 1) + sim_lineup_swap_places(squad, 2, 9);
    sim_lineup_auto_pick(squad, 1 + (squad.club_level % 3), (squad.club_kind & 1) != 0, limits,
                         true);
    sum += sim_tactic_combination(squad) + sim_lineup_first_starter(squad);
    gSink = sum;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    setUp();
    return {imageOfClub(1), imageOfClub(25)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    VersusSideImage& image = gBlock.sides[size % 2];
    // Clearing first means that a short input leaves the rest of the side zero, not filled from
    // the previous run.
    std::memset(&image, 0, sizeof image);
    std::memcpy(&image, data, size < sizeof image ? size : sizeof image);
    sim_versus_image_validate(image);
    if (sim_versus_image_validate(image) != 0) {
        __builtin_trap();  // a validated image needs no further change
    }
    static SquadRecord squad;
    // Follows the side chosen above: even sizes use side 0 and club 230, odd sizes side 1 and club
    // 231.
    sim_build_squad(size % 2 == 0 ? 230 : 231, &squad);
    askEverything(squad);
    askEverything(image.squad);
    return 0;
}
