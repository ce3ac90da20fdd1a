// Feeds the season archive reader gzip streams and unpacked containers, then reads through
// every kind of accessor with ids taken from the input.
#include <cstdint>
#include <cstring>
#include <vector>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_work.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/simtables/SimTables.h"

namespace {

// Each input is turned into an archive in one static block, either unpacked from gzip or adopted
// as raw container bytes, and the accessors are then called with ids drawn from the same input.
// The archive is released at the end of every run, so the next input starts with the slot given
// back. The block itself is not cleared: after a short raw input, bytes of an earlier run can
// remain behind it.
uint32_t* block() {
    static std::vector<uint32_t> words(kSimArchiveCapacity / 4);
    return words.data();
}

// The offset wraps so that four bytes always fit: with size 10 and at 131 the read starts at 131 %
// 7 = 5 and ends at byte 8. Inputs under four bytes give 0. The result can be negative or huge.
int pick(const uint8_t* data, size_t size, size_t at) {
    int32_t v = 0;
    if (size >= 4) {
        std::memcpy(&v, data + (at % (size - 3)), 4);
    }
    return v;
}

// A volatile store has to be kept, so the compiler cannot drop the reads that feed the sum.
volatile uint32_t gSink;

void readEverything(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (int k = 0; k < 8; ++k) {
        // The id goes to most accessors unclamped, so each has to cope with values outside its
        // table.
        const int id = pick(data, size, static_cast<size_t>(k) * 131);
        sum += sim_club_record(id)->club_id;
        sum += sim_club_extra_record(id)[319];
        const PlayerMaster* p = sim_player_master(id);
        sum += static_cast<uint32_t>(p->player_id) + sim_player_extension(p)->base_params[54];
        sum += sim_town_master(id)->map_point_id + sim_country_master(id)->group_id;
        sum += sim_competition_master(id)->format + sim_event_type_master(id)->phase;
        sum += sim_schedule_pair(id & 31, id & 1, id >> 8)[1];
        sum += sim_growth_curve(id, id >> 4)[45] + sim_weights58(id)[54];
        sum += sim_table65_row(id)[2] + sim_param_table63(id) + sim_exp_grade_value(id);
        sum += sim_club_start_record(id)[611] + sim_town_distance_class(id, id >> 3);
        int32_t counts[13];
        SimFormationEntry entries[11];
        sim_formation_template(counts, entries, id, 8 + (id & 3));
        float w[13];
        sim_cell_position_weights(w, id & 31, (id >> 5) & 31);
        sum += static_cast<uint32_t>(counts[0] + entries[10].row);
    }
    SimPositionArea areas[13];
    sim_position_areas(areas);
    gSink = sum + areas[12].width + static_cast<uint32_t>(sim_master_count(110));
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const std::vector<uint8_t> container =
        simtables::packContainer(simtables::buildTables(simtables::defaultWorld()));
    // One seed for each branch of the entry point: the raw container and the same bytes gzipped.
    return {container, simtables::gzip(container)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool cleared = false;
    if (!cleared) {
        sim_state_clear();
        cleared = true;
    }
    int status;
    if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) {
        status = sim_archive_load(kSimResidentSlot, block(), kSimArchiveCapacity, data,
                                  static_cast<uint32_t>(size));
    } else {
        // A raw input is copied straight into the block, so it is cut to the capacity first; the
        // gzip branch passes the capacity to the loader instead.
        if (size > kSimArchiveCapacity) {
            size = kSimArchiveCapacity;
        }
        std::memcpy(block(), data, size);
        status = sim_archive_adopt(kSimResidentSlot, block(), static_cast<uint32_t>(size));
    }
    // Readers must stay inside the block whether or not it was accepted.
    readEverything(data, size);
    if (status == kSimArchiveOk && !sim_master_archive_ready()) {
        __builtin_trap();
    }
    sim_archive_release(kSimResidentSlot);
    return 0;
}
