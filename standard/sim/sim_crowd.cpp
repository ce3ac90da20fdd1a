/*
 * Estimates how many people a match draws and settles the special matches planned for a calendar
 * step. The club levels give a crowd word, which sim_match_conditions turns into heads at the
 * ground. The estimate runs that twice, with and without the step's items, on a copy of the step
 * and with the shared match squads held between mark and clear. sim_step_special_matches writes to
 * the real step.
 */
#include "standard/sim/sim_crowd.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_schedule_conditions.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

// Master-38 row fields read here: byte 13 names a player, word 4 the venue rule.
constexpr int kNamesPlayer = 13;
constexpr int kVenueRule = 16;

int levelOf(int club) {
    return sim_is_own_club(club) ? sim_club_level(club) : sim_club_record(club)->level;
}

int crowdSum(const int32_t c[9]) {
    return c[3] + c[4] + c[5] + c[6] + c[7];
}

}  // namespace

int sim_match_crowd(int competition, int step, int home, int away, int home_level, int away_level) {
    (void)step;
    // Levels 10 and 12 give 19800, a labelled pairing 25800, and in a knockout competition 29800.
    // The clamp below keeps the word in 16 bits, the scale sim_match_conditions divides by.
    int crowd = (home_level + away_level) * 900;
    if (sim_match_label(home, away, sim_club_record(home), sim_club_record(away)) != 0) {
        crowd += 6000;
    }
    if (sim_competition_format(competition) == kSimFormatKnockout) {
        crowd += 4000;
    }
    return crowd < 0 ? 0 : crowd > 0xffff ? 0xffff : crowd;
}

void sim_match_conditions(int32_t out[9], int town, int capacity, int population, int has_venue,
                          int competition, int step, const void* home_squad, const void* away_squad,
                          const MatchDayModifiers& modifiers, int flag) {
    std::memset(out, 0, 9 * sizeof(int32_t));
    const ClubRecord* home = sim_club_record_of(home_squad);
    const ClubRecord* away = sim_club_record_of(away_squad);
    int crowd = sim_match_crowd(competition, step, home->club_id, away->club_id,
                                levelOf(home->club_id), levelOf(away->club_id));
    // With flag 0 the modifiers have no effect at all. Otherwise a word of 30000 and 20 percent
    // become 36000, clamped again since the raise can leave 16 bits.
    if (flag != 0) {
        crowd = crowd * (100 + modifiers.public_percent) / 100;
        crowd = crowd < 0 ? 0 : crowd > 0xffff ? 0xffff : crowd;
    }
    out[0] = town;
    out[2] = crowd;
    if (has_venue != 0) {
        // The product needs 64 bits. A population of 131070 and a word of 30000 give 60000, cut to
        // 45000 on a ground of that size; without a venue word 3 stays 0.
        const int64_t expected = static_cast<int64_t>(population) * crowd / 0xffff;
        out[3] = static_cast<int32_t>(expected < capacity ? expected : capacity);
    }
    // Schedule items add no crowd of their own: words 4..7 stay 0.
}

int sim_step_has_item(int month, int week, int half, int item) {
    const CalendarStep* s = sim_calendar_step_at(sim_step_code(month, week, half));
    return item != 0 && (s->schedule[0].item == item || s->schedule[1].item == item) ? 1 : 0;
}

void sim_schedule_clear_step(int step) {
    if (!sim_is_index(step, 96)) {
        return;
    }
    int month = 0;
    int week = 0;
    int half = 0;
    sim_step_split(step, &month, &week, &half);
    sim_step_items_return(month, week, half);
}

void sim_fixture_crowd_estimate(FixtureCrowd* out, int competition, const FixtureRecord* f,
                                int flag) {
    std::memset(out, 0, sizeof(*out));
    const int last = sim_is_last_match_day(competition, f) ? 1 : 0;
    sim_match_squads_mark();
    SquadRecord* home = sim_match_squad(0);
    SquadRecord* away = sim_match_squad(1);
    sim_build_squad_ex(*home, f->home, nullptr);
    sim_build_squad_ex(*away, f->away, nullptr);
    MatchVenue venue;
    sim_match_venue(&venue, competition, last, home, away);
    CalendarStep copy = *sim_calendar_step_at(f->step);
    const SquadRecord* own = sim_fixture_own_side(f) == 0 ? home : away;
    for (CalendarScheduleEntry& e : copy.schedule) {
        // An item that names a player gets the first filled slot of the own side and outcome 1, an
        // assumed choice, as its condition is not tested here.
        if (e.item != 0 && sim_master38_entry(e.item)[kNamesPlayer] != 0) {
            for (const SquadMember& m : own->members) {
                if (m.player_id != 0) {
                    e.player_id = m.player_id;
                    break;
                }
            }
            e.outcome = 1;
        }
    }
    MatchDayModifiers modifiers;
    sim_schedule_item_effects(&modifiers, &copy, 1);
    int32_t conditions[9];
    sim_match_conditions(conditions, venue.town, venue.capacity, venue.population,
                         venue.kind != 0 ? 1 : 0, competition, f->step, home, away, modifiers,
                         flag);
    const int a = crowdSum(conditions);
    // The second run uses default modifiers; what the first has above it is the extra crowd, never
    // below 0. With flag 0 both runs agree and it is 0. The conditions word handed back is this
    // run's, without the items.
    modifiers = MatchDayModifiers{};
    sim_match_conditions(conditions, venue.town, venue.capacity, venue.population,
                         venue.kind != 0 ? 1 : 0, competition, f->step, home, away, modifiers,
                         flag);
    const int b = crowdSum(conditions);
    sim_match_squads_clear();
    const int crowdA = a > 0 ? a : 0;
    const int crowdB = b > 0 ? b : 0;
    *out = {venue.kind,        venue.capacity, crowdA, crowdA - crowdB > 0 ? crowdA - crowdB : 0,
            copy.income_value, conditions[2]};
}

FixtureCrowd* sim_match_day_crowd() {
    return reinterpret_cast<FixtureCrowd*>(sim_match_day_setup());
}

int sim_step_special_matches() {
    const SeasonDate& d = sim_state().date;
    CalendarStep* step = sim_calendar_step_at(d.step);
    const int kind = sim_match_day_crowd()->venue_kind;
    for (CalendarScheduleEntry& e : step->schedule) {
        // An outcome of -1 is undecided; one already set is left alone.
        if (e.item == 0 || e.outcome != -1) {
            continue;
        }
        // Rules 0 and 2 need exactly their own venue kind, 3 and 4 accept either of 3 and 4, and
        // an item whose rule does not fit stays at -1.
        const int rule = LeI32(sim_master38_entry(e.item) + kVenueRule);
        const bool fits = (rule == 0 && kind == 0) || (rule == 2 && kind == 2) ||
                          ((rule == 3 || rule == 4) && (kind == 3 || kind == 4));
        if (fits) {
            e.outcome = sim_schedule_item_condition(e.item, 0);
        }
    }
    // Runs after the outcomes are set, since it is given the step that carries them; the modifiers
    // are dropped here.
    MatchDayModifiers carried;
    sim_schedule_item_effects(&carried, step, 0);
    sim_event_dispatch(26);
    return 0;
}
