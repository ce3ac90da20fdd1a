/*
 * Carries a training camp from booking to reward, with its state kept in sim_state().own. A
 * booking fills a free record, sim_camp_start_snapshot stores the squad's ratings on the start
 * date, and sim_camp_countdown takes off steps until sim_camp_apply pays out the gains. The
 * snapshot has to come before the payout, which writes the experience added into the snapshot row
 * of the same slot. Whether a camp is on offer is answered in two independent ways: open_bits,
 * refreshed from the camp master rows, and sim_camp_is_open, which works out its conditions at
 * each call and does not read those bits.
 */
#include "standard/sim/sim_camp.h"

#include <algorithm>
#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_state.h"

namespace {

const uint8_t* campRow(int camp_id) {
    return reinterpret_cast<const uint8_t*>(sim_camp_master(camp_id));
}

// Squad spirit is stored in condition_offset; returning a reference lets sim_camp_apply write it
// as well as read it.
int& spirit() {
    return sim_state().own.condition_offset;
}

// The season counters that open camps 14, 20 and 21: title counts of competitions.
int titles(int competition) {
    return sim_season_stats().competition_history[sim_clamped_index(competition, 24)][0];
}

int anyTitles() {
    int n = 0;
    for (int c = 0; c < 24; ++c) {
        n += titles(c);
    }
    return n;
}

}  // namespace

// Camp n owns bit n of open_bits, so camp 14 sets 0x4000. A number outside the 22 camps is
// ignored, which also keeps the shift within the word.
void sim_camp_open_set(int n) {
    if (sim_is_index(n, 22)) {
        sim_state().own.camp.open_bits |= 1u << n;
    }
}

void sim_camp_open_clear(int n) {
    if (sim_is_index(n, 22)) {
        sim_state().own.camp.open_bits &= ~(1u << n);
    }
}

bool sim_camp_open_test(int n) {
    return sim_is_index(n, 22) && (sim_state().own.camp.open_bits & (1u << n)) != 0;
}

// Only camps 8 to 21 can pass. Five of them have a condition of their own; the others depend on
// relations with the camp's country.
bool sim_camp_is_open(int n) {
    if (n < 8 || n > 21) {
        return false;
    }
    switch (n) {
        case 14:
            return anyTitles() != 0;
        case 15:
            // Positions count from 0, so this admits the first 101 places. An own club absent from
            // the table gets 238 and fails.
            return sim_club_order_own() <= 100;
        case 19: {
            const SquadRecord& squad = sim_state().own.squad;
            int count = 0;
            for (int s = 0; s < kSimSquadSlots; ++s) {
                if (!sim_member_can_play(squad, s)) {
                    continue;
                }
                const PlayerMaster* p = sim_player_master(squad.members[s].player_id);
                // Either value may be 77, and a player who matches on both still counts once.
                if (p->country_id == 77 || LeI32(p->reserved8) == 77) {
                    ++count;
                }
            }
            return count >= 3;
        }
        case 20:
            return titles(1) != 0;
        case 21:
            return titles(2) != 0;
        default: {
            const int country = LeI32(campRow(n) + 4);
            return sim_country_relation_level(sim_country_master(country)->group_id) >= 3;
        }
    }
}

// Takes the first record whose camp_id is 0. With no free record the call changes nothing and
// reports nothing, and an equal booking is not looked for.
void sim_camp_book(int camp_id, int start_week, int start_half, int steps) {
    for (CampBooking& b : sim_state().own.camp.bookings) {
        if (b.camp_id == 0) {
            // Clearing the whole record also resets started, without which the new booking would
            // never get its snapshot.
            b = {};
            b.camp_id = camp_id;
            b.steps_left = static_cast<uint8_t>(std::clamp(steps, 0, 255));
            b.start_week = start_week;
            b.start_half = start_half;
            return;
        }
    }
}

// Camp, week and half together identify a booking. Zeroing the record frees it, because
// sim_camp_book takes camp_id 0 as empty.
void sim_camp_unbook(int camp_id, int start_week, int start_half) {
    for (CampBooking& b : sim_state().own.camp.bookings) {
        if (b.camp_id == camp_id && b.start_week == start_week && b.start_half == start_half) {
            b = {};
            return;
        }
    }
}

bool sim_camp_is_booked(int camp_id, int start_week, int start_half) {
    for (const CampBooking& b : sim_state().own.camp.bookings) {
        if (b.camp_id == camp_id && b.start_week == start_week && b.start_half == start_half) {
            return true;
        }
    }
    return false;
}

// The calendar must show a camp at today's date and a booking must carry the same id. The
// booking's start is not compared, so the answer holds on later steps of the camp too.
int sim_current_camp() {
    const SeasonDate& d = sim_state().date;
    const int camp = sim_calendar_camp_id(d.month, d.week, d.half);
    if (camp == 0) {
        return 0;
    }
    for (const CampBooking& b : sim_state().own.camp.bookings) {
        if (b.camp_id == camp) {
            return camp;
        }
    }
    return 0;
}

void sim_camp_bookings_clear() {
    CampRecord& c = sim_state().own.camp;
    std::memset(c.bookings, 0, sizeof c.bookings);
    c.cleared_word = 0;
}

int sim_squad_spirit() {
    return spirit();
}

void sim_camp_start_snapshot() {
    const SeasonDate& d = sim_state().date;
    const int camp = sim_calendar_camp_id(d.month, d.week, d.half);
    if (camp == 0) {
        return;
    }
    for (CampBooking& b : sim_state().own.camp.bookings) {
        if (b.camp_id != camp || b.start_week != d.week || b.start_half != d.half) {
            continue;
        }
        // A repeated call on the start date must not overwrite the ratings already stored.
        if (b.started != 0) {
            return;
        }
        CampSnapshot* snapshots = sim_state().own.camp_snapshot;
        // Slots skipped below keep player_id 0 instead of a player from an earlier camp, whom
        // sim_camp_apply could otherwise match.
        std::memset(snapshots, 0, sizeof(sim_state().own.camp_snapshot));
        const SquadRecord& squad = sim_state().own.squad;
        for (int s = 0; s < kSimSquadSlots; ++s) {
            if (!sim_member_can_play(squad, s)) {
                continue;
            }
            const SquadMember& m = squad.members[s];
            CampSnapshot& snap = snapshots[s];
            snap.player_id = m.player_id;
            sim_member_ratings(snap.ratings, m, &squad);
            snap.home_x = m.home_x;
            snap.home_y = m.home_y;
            snap.camp_id = camp;
        }
        b.started = 1;
        return;
    }
}

void sim_camp_availability_refresh() {
    for (int n = 0; n < 22; ++n) {
        if (campRow(n)[0] != 0) {
            sim_camp_open_set(n);
        } else {
            sim_camp_open_clear(n);
        }
    }
}

// Advances at most one booking of this camp per call. A finished booking keeps its record with
// steps_left at 0, which stops the count from wrapping and the gains from being paid twice.
void sim_camp_countdown(int camp_id) {
    const SeasonDate& d = sim_state().date;
    for (CampBooking& b : sim_state().own.camp.bookings) {
        // Week and half fold into one number for the comparison: a start in week 2, half 1 gives
        // 5, so a date in week 2, half 0, giving 4, is still too early.
        if (b.camp_id != camp_id || b.steps_left == 0 ||
            b.start_week * 2 + b.start_half > d.week * 2 + d.half) {
            continue;
        }
        --b.steps_left;
        if (b.steps_left == 0) {
            // The gains are applied first, so whatever handles event 34 finds the squad already
            // changed.
            sim_camp_apply(camp_id);
            sim_event_dispatch(34);
        }
        return;
    }
}

void sim_camp_apply(int camp_id) {
    const uint8_t* r = campRow(camp_id);
    const int country = LeI32(r + 4);
    // A camp in country 1 yields half the parameter gains and half the experience; fatigue and
    // spirit are not divided.
    const int e = country == 1 ? 2 : 1;
    const uint8_t* gain = sim_weights75(LeI32(r + 12));
    const float quality = static_cast<float>(r[17]) / 10.0f;
    // The byte holds tenths: 25 becomes 2.5 and then 250 fatigue.
    const int fatigue = static_cast<int>(static_cast<float>(r[19]) / 10.0f * 100.0f);
    const int factor = LeU16(r + 20);
    SquadRecord& squad = sim_state().own.squad;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        SquadMember& m = squad.members[s];
        if (!sim_is_valid_player_id(m.player_id) || !sim_member_is_available(m)) {
            continue;
        }
        sim_member_fatigue_add(m, fatigue);
        for (int j = 0; j < kSimParams; ++j) {
            // Aptitude parameters at 39 or below gain nothing from a camp.
            if (sim_is_aptitude_param(j) && m.params[j] <= 39) {
                continue;
            }
            const int g = gain[j];
            // Gain 12 at quality 1.5 gives 180 + 120 = 300, or 150 when e is 2.
            const int add = (static_cast<int>(static_cast<float>(g * 10) * quality) + g * 10) / e;
            m.param_values[j] = std::min(m.param_values[j] + add, 65535);
        }
        const float x = sim_member_growth_factor(m);
        // Factor 2 with a growth factor of 1.0 gives 600 * 1.5 = 900 points, or 450 when e is 2.
        const int points = static_cast<int>(static_cast<float>(factor * 300) * (x + 0.5f)) / e;
        const int added = sim_member_add_experience(m, points, false);
        CampSnapshot& snap = sim_state().own.camp_snapshot[s];
        // The slot may hold another player than at the start of the camp; his experience must not
        // land in the old player's row.
        if (snap.player_id == m.player_id) {
            snap.exp_added = static_cast<uint16_t>(std::clamp(added, 0, 0xffff));
        }
    }
    spirit() = std::clamp(spirit() + r[18], 0, 99);
    sim_region_knowledge_add(sim_country_master(country)->group_id, 16);
    sim_game_event_bit_set(25);
}

// Works on the state passed in, not on sim_state(), and returns the sum of what the single clamps
// report.
int sim_camp_validate(SeasonState& s) {
    int changed = 0;
    for (CampBooking& b : s.own.camp.bookings) {
        changed += sim_clamp_field(b.camp_id, 0, 22);
        changed += sim_clamp_field(b.start_week, 0, 4);
        changed += sim_clamp_field(b.start_half, 0, 2);
    }
    for (int k = 0; k < 96; ++k) {
        CalendarStep* step = reinterpret_cast<CalendarStep*>(s.calendar + k * kSimCalendarStepSize);
        changed += sim_clamp_field(step->camp, 0, 22);
    }
    for (CampSnapshot& snap : s.own.camp_snapshot) {
        changed += sim_clamp_field(snap.camp_id, 0, 22);
    }
    changed += sim_clamp_field(s.own.condition_offset, 0, 100);
    return changed;
}
