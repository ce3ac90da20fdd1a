/*
 * Keeps the own club's schedule items: what is available and in stock under the chosen plan, which
 * items a calendar step holds, and what they do on a match day. Choosing a plan fills the stock
 * from master table 92; items are then written into a step's two entries and a player can be
 * attached to them. The effects pass turns the entries that have an outcome into match-day
 * modifiers and, outside a preview, books the lasting gains into the club and the year record.
 * Item states and plan words lie directly in the season state, so writes here change it at once.
 */
#include "standard/sim/sim_schedule.h"

#include <cstring>
#include <initializer_list>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_record.h"

namespace {

// The item states are a typed view of raw storage in the season state. Size and alignment must
// match exactly, or states() would read past the block or at a misaligned address.
static_assert(sizeof(ScheduleItemState) * kSimScheduleItems ==
              sizeof(OwnClubBlock::schedule_items));
static_assert(offsetof(SeasonState, own.schedule_items) % alignof(ScheduleItemState) == 0);

// Plan and variant, then the item-30 player and the item-33 count: bytes 140..155 of the
// state's extra section, after the year record. The running season record keeps the plan too.
constexpr int kPlanWords = 140;
static_assert(kPlanWords + 16 <= kSimStateExtraBytes);
constexpr int kSeasonPlan = 1004;  // int32 of the history record

int32_t* planWords() {
    return reinterpret_cast<int32_t*>(sim_state_extra().words + kPlanWords);
}

// Copies the bytes because a table row need not be aligned for a 32-bit read.
int32_t rowWord(const uint8_t* row, int at) {
    int32_t v;
    std::memcpy(&v, row + at, 4);
    return v;
}

CalendarStep* stepAt(int month, int week, int half) {
    return reinterpret_cast<CalendarStep*>(sim_calendar_step(
        sim_clamped_index(month, 12), sim_clamped_index(week, 4), sim_clamped_index(half, 2)));
}

// The sum is formed in 64 bits, so it cannot wrap before the limits apply: 65000 + 1365 gives
// 65535, and 10 - 20 gives 0.
uint16_t addCapped(uint16_t a, int64_t b) {
    const int64_t v = a + b;
    return static_cast<uint16_t>(v >= 65536 ? 65535 : v < 0 ? 0 : v);
}

// The target has 32 bits but is held to the same 0..65535 range, so a total that would go negative
// ends at 0.
void addCapped32(int32_t& a, int64_t b) {
    const int64_t v = a + b;
    a = static_cast<int32_t>(v >= 65536 ? 65535 : v < 0 ? 0 : v);
}

// One effect code: its change of the modifiers, and the popularity and player bonus it gives.
void applyCode(MatchDayModifiers& m, int code, int* player_bonus) {
    static constexpr int kP5[5] = {2, 6, 10, 14, 20};
    int& popularity = m.words4[2];
    *player_bonus = 0;
    // Codes run from 1 to 63; anything else changes nothing and leaves the player bonus at 0.
    if (code <= 0 || code >= 64) {
        return;
    }
    // Odd codes set spending_a, even ones spending_b. The value is assigned, not added, so a later
    // code replaces it while popularity still adds up: code 3 gives spending_a 10000 and
    // popularity +14.
    if (code <= 4) {
        (code % 2 == 1 ? m.spending_a : m.spending_b) = code <= 2 ? 8000 : 10000;
        popularity += code <= 2 ? 6 : 14;
    } else if (code <= 9) {
        static constexpr int kAdd[5] = {10, 30, 50, 100, 150};
        m.crowd_spending_percent += kAdd[code - 5];
        popularity += kP5[code - 5];
    } else if (code <= 14) {
        static constexpr int kAdd[5] = {10, 10, 30, 100, 150};
        m.facility39_percent += kAdd[code - 10];
        popularity += kP5[code - 10];
    } else if (code <= 19) {
        static constexpr int kAdd[5] = {10, 30, 50, 100, 150};
        m.facility6_percent += kAdd[code - 15];
        popularity += kP5[code - 15];
    } else if (code <= 29) {
        static constexpr int kP[10] = {2, 2, 6, 6, 10, 10, 14, 14, 20, 20};
        // Code 25, for example, adds 4 + 2 * 5 = 14 here and 10 to popularity.
        m.interest_bonus += 4 + 2 * (code - 20);
        popularity += kP[code - 20];
    } else if (code <= 34) {
        static constexpr int kAdd[5] = {40, 204, 409, 819, 1365};
        m.words4[0] += kAdd[code - 30];
        popularity += kP5[code - 30];
    } else if (code <= 39) {
        static constexpr int kAdd[5] = {10, 25, 40, 60, 80};
        m.broadcast_percent += kAdd[code - 35];
        popularity += kP5[code - 35];
    } else if (code <= 44) {
        static constexpr int kAdd[5] = {10, 25, 40, 65, 80};
        static constexpr int kP[5] = {2, 2, 10, 14, 20};
        m.supporter_gain_percent += kAdd[code - 40];
        popularity += kP[code - 40];
    } else if (code <= 49) {
        static constexpr int kP[5] = {4, 12, 20, 28, 40};
        popularity += kP[code - 45];
    } else if (code <= 54) {
        static constexpr int kAdd[5] = {409, 819, 1365, 2048, 4095};
        m.words4[1] += kAdd[code - 50];
        *player_bonus = kAdd[code - 50];
        popularity += kP5[code - 50];
    } else if (code <= 59) {
        // Each use of these codes takes a number from stream 1, so two runs over the same step can
        // differ. A draw of 13 with code 56 gives 10 + 13 % 5 = 13.
        const uint32_t draw = RandomStreams::Next(1) & 0xffffu;
        static constexpr int kP[5] = {2, 6, 10, 14, 20};
        const int add = code == 55   ? 6 + static_cast<int>(draw & 3u)
                        : code == 56 ? 10 + static_cast<int>(draw % 5)
                        : code == 57 ? 15 + static_cast<int>(draw % 5)
                        : code == 58 ? 200 + static_cast<int>(draw % 10)
                                     : 300 + static_cast<int>(draw % 10);
        m.supporter_gain_bonus += add;
        popularity += kP[code - 55];
    } else if (code <= 61) {
        m.public_percent += code == 60 ? 20 : 40;
        popularity += code == 60 ? 6 : 14;
    } else if (code == 62) {
        m.other_supporters_percent = 60;
        popularity += 2;
    } else {
        m.own_supporters_percent = 100;
        popularity += 2;
    }
}

int ownSlotOf(int player) {
    if (!sim_is_valid_player_id(player)) {
        return -1;
    }
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        if (sim_state().own.squad.members[slot].player_id == player) {
            return slot;
        }
    }
    return -1;
}

ScheduleItemState* states() {
    return reinterpret_cast<ScheduleItemState*>(sim_state().own.schedule_items);
}

}  // namespace

ScheduleItemState& sim_schedule_item_state(int item) {
    return states()[sim_clamped_index(item, kSimScheduleItems)];
}

void sim_schedule_item_availability_set(int item, int available) {
    if (sim_is_index(item, kSimScheduleItems)) {
        states()[item].available = static_cast<uint8_t>(available != 0 ? 1 : 0);
    }
}

// Both conditions are needed because they are set separately: stock comes from the plan,
// availability from its own setter.
bool sim_schedule_item_usable(int item) {
    return sim_is_index(item, kSimScheduleItems) && states()[item].available != 0 &&
           states()[item].stock != 0;
}

// Works on the state passed in, not on the running one, and returns the number of corrections.
// Player id 0 means no player and is left alone.
int sim_schedule_validate(SeasonState& state) {
    auto* list = reinterpret_cast<ScheduleItemState*>(state.own.schedule_items);
    int changed = 0;
    for (int i = 0; i < kSimScheduleItems; ++i) {
        ScheduleItemState& e = list[i];
        changed += sim_clamp_field(e.available, 0, 2);
        changed += sim_clamp_field(e.same_player, 0, 2);
        if (e.player_id != 0 && !sim_is_valid_player_id(e.player_id)) {
            e.player_id = 0;
            ++changed;
        }
    }
    return changed;
}

int32_t& sim_schedule_item30_player() {
    return planWords()[2];
}

int32_t& sim_schedule_item33_count() {
    return planWords()[3];
}

int sim_schedule_plan() {
    return planWords()[0];
}

int sim_schedule_variant() {
    return planWords()[1];
}

// Plan 0 wipes all item states. Another plan replaces the stock but keeps availability and the
// last player of an item.
void sim_schedule_plan_set(int plan, int variant) {
    plan = sim_clamped_range(plan, 0, 6);
    variant = sim_clamped_range(variant, 0, 3);
    planWords()[0] = plan;
    planWords()[1] = variant;
    std::memcpy(sim_current_history_record() + kSeasonPlan, &plan, 4);
    if (plan == 0) {
        for (int i = 0; i < kSimScheduleItems; ++i) {
            ScheduleItemState& e = states()[i];
            e.available = 0;
            e.stock = 0;
            e.byte1 = 0;
            e.same_player = 0;
            e.player_id = 0;
        }
        return;
    }
    // The variant's list: 65 counts at offset + 1 inside table 92.
    const int32_t offset = rowWord(sim_table92_row(plan), 4 * variant);
    const uint32_t size = sim_master_table_size(92);
    // The whole list must fit in the table, with the sum in 64 bits against overflow. With a table
    // of 1000 bytes, 934 is the last accepted offset, as 934 + 1 + 65 = 1000.
    const bool inside = offset >= 0 && static_cast<int64_t>(offset) + 1 + kSimScheduleItems <=
                                           static_cast<int64_t>(size);
    // A list that does not fit leaves every stock at 0; the table start then merely serves as a
    // harmless pointer.
    const uint8_t* list = sim_master_table(92) + (inside ? offset : 0);
    for (int i = 0; i < kSimScheduleItems; ++i) {
        ScheduleItemState& e = states()[i];
        e.stock = inside ? list[1 + i] : 0;
        if (e.stock == 0) {
            e.byte1 = 0;
        }
    }
}

// Overwrites both entries without touching the stock, so items already there must be given back
// first with sim_step_items_return.
void sim_step_items_set(int month, int week, int half, const int32_t items[2]) {
    CalendarStep* step = stepAt(month, week, half);
    for (int e = 0; e < 2; ++e) {
        step->schedule[e] = {sim_clamped_range(items[e], 0, kSimScheduleItems), -1, 0};
    }
}

void sim_step_items_return(int month, int week, int half) {
    CalendarStep* step = stepAt(month, week, half);
    for (CalendarScheduleEntry& e : step->schedule) {
        if (e.item != 0) {
            uint8_t& stock = sim_schedule_item_state(e.item).stock;
            // Stops at 255, since a wrap to 0 would make the item unusable.
            stock = static_cast<uint8_t>(stock < 255 ? stock + 1 : 255);
        }
        // Clearing the entry keeps a second call from returning the same item twice.
        e = {};
    }
}

void sim_step_item_assign(int month, int week, int half, int item, int player) {
    item = item < 0 ? 1 : item >= kSimScheduleItems ? kSimScheduleItems - 1 : item;
    // An invalid player is replaced by the first valid squad member, or by 0 when there is none.
    if (!sim_is_valid_player_id(player)) {
        player = 0;
        for (const SquadMember& m : sim_state().own.squad.members) {
            if (sim_is_valid_player_id(m.player_id)) {
                player = m.player_id;
                break;
            }
        }
    }
    CalendarStep* step = stepAt(month, week, half);
    for (CalendarScheduleEntry& e : step->schedule) {
        // Item 0 marks an empty entry and must never match.
        if (e.item != item || item == 0) {
            continue;
        }
        ScheduleItemState& st = sim_schedule_item_state(item);
        // Compare before the next line overwrites the previous player.
        st.same_player = st.player_id == player ? 1 : 0;
        st.player_id = player;
        e.player_id = player;
        const int slot = ownSlotOf(player);
        if (slot >= 0) {
            sim_personal(slot).season_marks |= 0x2u;
        }
        // If both entries hold the item, the first one alone gets the player.
        return;
    }
}

void sim_schedule_item_effects(MatchDayModifiers* out, const CalendarStep* step, int preview) {
    std::memset(out, 0, sizeof *out);
    for (const CalendarScheduleEntry& e : step->schedule) {
        if (e.item == 0 || e.outcome == -1) {
            continue;
        }
        const uint8_t* row = sim_master38_entry(e.item);
        // A row holds three codes per level: outcome 2 reads bytes 44, 48 and 52, any other
        // outcome reads 32, 36 and 40.
        const int level = e.outcome == 2 ? 2 : 1;
        for (int k = 0; k < 3; ++k) {
            int bonus = 0;
            applyCode(*out, rowWord(row, 20 + 12 * level + 4 * k), &bonus);
            // A preview must not change the player, so points are given in a real run alone. The
            // bonus is 0 except for codes 50 to 54.
            if (preview == 0 && row[13] != 0 && sim_is_valid_player_id(e.player_id)) {
                sim_member_add_level_points(e.player_id, bonus);
                if (e.item == 30 && sim_event_flag_test(112) == 0) {
                    sim_schedule_item30_player() = e.player_id;
                }
            }
        }
    }
    // Limits apply after both entries are summed, so their order does not matter: 50 + 100 percent
    // ends at 100.
    out->interest_bonus = out->interest_bonus > 31 ? 31 : out->interest_bonus;
    for (int32_t* f : {&out->supporter_gain_percent, &out->broadcast_percent,
                       &out->facility6_percent, &out->crowd_spending_percent}) {
        *f = *f > 100 ? 100 : *f;
    }
    // These gains are added on every call without preview, so a step must be booked just once.
    if (preview == 0) {
        OwnClubBlock& o = sim_state().own;
        o.fame_points = addCapped(o.fame_points, out->words4[0]);
        sim_popularity_points() = addCapped(sim_popularity_points(), out->words4[2]);
        YearClubRecord& y = sim_year_record();
        addCapped32(y.reputation_gain, out->words4[0]);
        addCapped32(y.popularity_gain, out->words4[2]);
    }
}
