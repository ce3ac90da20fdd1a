/*
 * Reads promotion data out of master tables 38 and 92 and turns it into proposals. The field
 * readers clamp their id through one row helper, while stock and usability come from the schedule
 * items and reject ids out of range. A match proposal runs the crowd estimate, builds both squads
 * in the shared match squads, asks for home or away advice and then clears those squads. An
 * off-day proposal draws a pair first and derives its message from the categories of that pair.
 */
#include "standard/sim/sim_promotion.h"

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_schedule_advice.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_work.h"

namespace {

// Master-38 row: category +4, needs a player +13, venue kind +16.
constexpr int kCategory = 4;
constexpr int kNeedsPlayer = 13;
constexpr int kVenue = 16;
constexpr int kHomeGame = 2;

// An id out of range reads the nearest end row, so 65 gives row 64 and -1 gives row 0.
const uint8_t* rowOf(int promotion) {
    return sim_master38_entry(sim_clamped_index(promotion, kSimPromotions));
}

// The plan's {cost, 65 stock bytes} at the row's offset for the level (from the table start),
// null when it leaves the table.
const uint8_t* planEntry(int plan, int level) {
    // The row holds one little-endian 32-bit offset per level; level 2 is read at byte 8.
    const uint8_t* row = sim_table92_row(sim_clamped_index(plan, 6));
    const int32_t offset = LeI32(row, 4 * sim_clamped_index(level, 3));
    // An entry spans 66 bytes, one for cost and 65 for stock. The sum is done in 64 bits so that a
    // huge offset cannot wrap past the size test.
    const int64_t end = static_cast<int64_t>(offset) + 1 + kSimPromotions;
    if (offset < 0 || end > static_cast<int64_t>(sim_master_table_size(92))) {
        return nullptr;
    }
    return sim_master_table(92) + offset;
}

}  // namespace

int sim_promotion_plan_cost(int plan, int level) {
    const uint8_t* e = planEntry(plan, level);
    return e != nullptr ? e[0] : 0;
}

int sim_promotion_plan_stock(int plan, int level, int promotion) {
    const uint8_t* e = planEntry(plan, level);
    // Plan and level are clamped, but a promotion out of range yields 0 because clamping would
    // return another item's stock.
    return e != nullptr && sim_is_index(promotion, kSimPromotions) ? e[1 + promotion] : 0;
}

int sim_promotion_category(int promotion) {
    return LeI32(rowOf(promotion), kCategory);
}

int sim_promotion_venue(int promotion) {
    return LeI32(rowOf(promotion), kVenue);
}

bool sim_promotion_needs_player(int promotion) {
    return rowOf(promotion)[kNeedsPlayer] != 0;
}

int sim_promotion_stock(int promotion) {
    // The open range leaves out 0, the id that stands for no promotion.
    return sim_in_open_range(promotion, 0, kSimPromotions)
               ? sim_schedule_item_state(promotion).stock
               : 0;
}

bool sim_promotion_usable(int promotion) {
    return sim_in_open_range(promotion, 0, kSimPromotions) && sim_schedule_item_usable(promotion);
}

void sim_promotion_propose_match(PromotionProposal* out, int competition, const FixtureRecord* f) {
    *out = {{0, 0}, 0, kSimProposalAway};
    FixtureCrowd estimate{};
    sim_fixture_crowd_estimate(&estimate, competition, f, 1);
    const int side = sim_fixture_own_side(f);
    sim_match_squads_mark();
    SquadRecord* home = sim_match_squad(0);
    SquadRecord* away = sim_match_squad(1);
    sim_build_squad_ex(*home, f->home, nullptr);
    sim_build_squad_ex(*away, f->away, nullptr);
    // Both are references into the shared match squads, so they may be used only until the clear
    // below.
    const SquadRecord& own = side == 0 ? *home : *away;
    const SquadRecord& other = side == 0 ? *away : *home;
    // The advice reads the day's broadcast class.
    const int broadcast = sim_broadcast_income(competition, f->step, home->club_id, away->club_id,
                                               home->club_level, away->club_level);
    if (side == 0 && estimate.venue_kind == kHomeGame) {
        out->table = kSimProposalHome;
        out->message = sim_schedule_advice_home(out->ids, broadcast, own, other, f);
    } else {
        out->message = sim_schedule_advice_away(out->ids, broadcast, own, other);
    }
    sim_match_squads_clear();
}

int sim_promotion_offday_message(int first, int second) {
    // Rows by the first pick's category (3, 5, other), columns by the second's.
    static constexpr int kMessages[3][3] = {{2, 5, 1}, {5, 4, 3}, {1, 3, 0}};
    // Categories 3 then 5 give row 0, column 1, hence message 5; categories 1 then 3 give row 2,
    // column 0, hence message 1.
    auto index = [](int promotion) {
        const int c = sim_promotion_category(promotion);
        return c == 3 ? 0 : c == 5 ? 1 : 2;
    };
    return kMessages[index(first)][index(second)];
}

void sim_promotion_propose_offday(PromotionProposal* out) {
    *out = {{0, 0}, 0, kSimProposalOff};
    sim_schedule_random_pair(out->ids);
    out->message = sim_promotion_offday_message(out->ids[0], out->ids[1]);
}
