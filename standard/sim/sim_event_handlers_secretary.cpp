// Secretaries: the six lines of one-shot events that make a secretary known to the club, and the
// events of the current secretary (income, schedule help, a cured meter, scouting, a fee share).
#include <cstring>

#include "standard/sim/sim_camp.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"

namespace {

SquadRecord& squad() {
    return sim_event_own_squad();
}

int secretary() {
    return sim_state().own.secretary_index;
}

SimWaitCounter& counter(int n) {
    return sim_state().event_state.wait_counters[n];
}

// The id starts at byte 2 of the counter's data, so it is copied out with memcpy; reading it
// through an int32_t pointer could be misaligned. set_counter_player must keep the same offset.
int32_t counter_player(int n) {
    int32_t id = 0;
    std::memcpy(&id, counter(n).data + 2, sizeof id);
    return id;
}

void set_counter_player(int n, int32_t id) {
    std::memcpy(counter(n).data + 2, &id, sizeof id);
}

bool plays() {
    return sim_event_match_day();
}

bool fresh(int type) {
    return sim_event_flag_test(type) == 0;
}

// Keeps a line in order and each step single: fire sets a step's flag, which closes that step and
// opens the next. With 408 set and 409 not, after(408, 409) passes while after(409, 410) still
// fails.
bool after(int before, int type) {
    return sim_event_flag_test(before) != 0 && fresh(type);
}

int camp() {
    return sim_current_camp();
}

// Returns 0 when there is no fixture, so a caller has to rule out 0 before it looks up a club
// record.
int other_club() {
    const FixtureRecord* f = sim_event_fixture();
    if (f == nullptr) {
        return 0;
    }
    return sim_fixture_other_side(f) == 0 ? f->home : f->away;
}

bool home_league_match() {
    const FixtureRecord* f = sim_event_fixture();
    return f != nullptr &&
           sim_is_league_home_side(sim_own_club_division(), f, sim_fixture_own_side(f));
}

// Handed out by reference because schedule_help writes outcomes into the entries; on a copy those
// changes would be lost.
CalendarStep& step_entries() {
    return *sim_calendar_step_at(sim_state().date.step);
}

int item_kind(int item) {
    const uint8_t* row = sim_master38_entry(item);
    int32_t kind = 0;
    std::memcpy(&kind, row + 4, sizeof kind);
    return kind;
}

// Looks at the first two schedule entries and no further, unlike the loops in line3 and
// schedule_help, which run over the whole schedule.
bool has_item(int item) {
    const CalendarStep& s = step_entries();
    return s.schedule[0].item == item || s.schedule[1].item == item;
}

// Post the type, set its flag.
int32_t fire(int type, int subject = 0) {
    sim_event_post(type, subject);
    sim_event_flag_set(type);
    // Handlers answer 1 for a posted event and 0 for none, so this result can be returned
    // directly.
    return 1;
}

// Line 0: a camp and two matches abroad.
int32_t line0(const EventTypeMaster* record) {
    const int t = record->type_id;
    bool ok = false;
    switch (t) {
        case 398:
            // Counter 0 must stand at 2 or more here, while the two steps after it accept any
            // value but 0.
            ok = fresh(t) && secretary() != 0 && camp() >= 17 && camp() <= 20 &&
                 counter(0).seasons > 1 && plays();
            break;
        case 399:
        case 400: {
            const int club = other_club();
            // The tests run from left to right, so the club id is known to be non-zero and in
            // range before its record and country are looked up. The t - 1 makes 399 wait for 398
            // and 400 wait for 399.
            ok = after(t - 1, t) && counter(0).seasons != 0 && plays() && club != 0 &&
                 sim_is_index(club, 238) &&
                 sim_country_master(sim_club_record(club)->country_id)->continent == 2;
            break;
        }
        case 401:
            ok = after(400, t) && sim_event_date_is(11, 3, 1);
            break;
        default:
            break;
    }
    if (!ok) {
        return 0;
    }
    fire(t);
    if (t == 401) {
        sim_secretary_add(0);
    } else {
        // Back to 0, so that 399 and 400 cannot pass until the counter has been raised again. Step
        // 401 leaves it alone, as it tests the date and not the counter.
        counter(0).seasons = 0;
    }
    return 1;
}

bool second_division_club(int club) {
    if (club == 37 || club == 38 || club == 39) {
        return true;
    }
    for (const int32_t id : sim_state().div2) {
        // Without the test for 0, an empty entry in the list would match the 0 that other_club
        // gives when there is no fixture.
        if (id == club && club != 0) {
            return true;
        }
    }
    return false;
}

// Line 5: the rivalry grows.
int32_t line5(const EventTypeMaster* record) {
    const int t = record->type_id;
    bool ok = false;
    switch (t) {
        case 408:
            ok = fresh(t) && sim_game_flag_test(19);
            break;
        case 409:
            ok = after(408, t) && counter(1).seasons != 0 && sim_event_date_is(6, 3, 1);
            break;
        case 410:
            ok = after(409, t) && counter(1).seasons != 0 && sim_event_date_is(11, 3, 1);
            break;
        case 411:
            // The fixture is tested before other_club is asked, and the camp must be one of 1 to
            // 7. The non-zero counter keeps this step apart from 410, which has just reset it.
            ok = after(410, t) && camp() >= 1 && camp() <= 7 && counter(1).seasons != 0 &&
                 plays() && sim_event_fixture() != nullptr && second_division_club(other_club());
            break;
        case 412:
            ok = after(411, t) && counter(1).seasons != 0 && sim_step_notice_test(4);
            break;
        default:
            break;
    }
    if (!ok) {
        return 0;
    }
    fire(t);
    // Every step of this line resets the counter, and each step after 408 needs it non-zero, so no
    // two of them can follow each other at once.
    counter(1).seasons = 0;
    if (t == 410) {
        sim_state().rival_story_stage = 10;
        sim_rival_boost_main_on();
    } else if (t == 412) {
        sim_secretary_add(5);
    }
    return 1;
}

// Line 4: the home crowd.
int32_t line4(const EventTypeMaster* record) {
    const int t = record->type_id;
    const SeasonDate& d = sim_state().date;
    bool ok = false;
    switch (t) {
        case 430:
            // Counts months from the start of year_index 0: month 3 of that year gives 3 and
            // passes, month 2 does not. From year_index 1 on the sum is at least 12, so this part
            // holds.
            ok = fresh(t) && d.year_index * 12 + d.month > 2 && plays() && has_item(58);
            break;
        case 431:
            // Needs nothing but 430 behind it, and fires without touching counter 5.
            ok = after(430, t);
            break;
        case 432:
            ok = after(431, t) && plays() && home_league_match();
            break;
        case 433:
            ok = after(432, t) && counter(5).seasons != 0 && plays() && home_league_match();
            break;
        case 434: {
            int32_t last = 0;
            std::memcpy(&last, sim_history_record_ago(1)->further + 24, sizeof last);
            // The division drops the remainder: with a supporter_figure of 80007 the limit is
            // 10000, and a value of exactly 10000 is enough.
            ok = after(433, t) && counter(5).seasons != 0 && plays() && home_league_match() &&
                 last >= sim_state().own.supporter_figure / 8;
            break;
        }
        default:
            break;
    }
    if (!ok) {
        return 0;
    }
    fire(t);
    if (t == 430) {
        sim_squad_event_bit_set(3);
    } else if (t >= 432) {
        // Steps 432, 433 and 434 restart the counter. 432 does not test it, so this reset is what
        // makes 433 wait, and the reset by 433 makes 434 wait.
        counter(5).seasons = 0;
        if (t == 434) {
            sim_secretary_add(4);
        }
    }
    return 1;
}

// Line 3: the local sponsor at the club's home matches.
int32_t line3(const EventTypeMaster* record) {
    const int t = record->type_id;
    const SeasonDate& d = sim_state().date;
    const int competition = sim_event_match_competition();
    // The null test has to come first, as the side is worked out from the fixture. Side 0 is the
    // home side, as in other_club.
    const bool home_top = sim_event_fixture() != nullptr &&
                          sim_fixture_own_side(sim_event_fixture()) == 0 &&
                          (competition == 1 || competition == 2);
    bool ok = false;
    switch (t) {
        case 447:
            // This line does not open with fresh: it waits for the flag of 484, which lies outside
            // the range of types given to this handler. The month sum must be 6 or more, so month
            // 6 of year_index 0 is the earliest.
            ok = after(484, t) && plays() && d.year_index * 12 + d.month > 5 &&
                 sim_local_sponsor(nullptr) != 0 && home_top;
            break;
        case 448:
            ok = after(447, t) && plays() && home_top && counter(8).months != 0 &&
                 sim_local_sponsor(nullptr) != 0;
            break;
        case 449: {
            if (!after(448, t)) {
                return 0;
            }
            for (const auto& e : step_entries().schedule) {
                // The item is checked for 0 before item_kind reads its master row. Outcome 2 is
                // the value schedule_help writes, but there on entries of kind 5 and not 1.
                if (e.item != 0 && e.outcome == 2 && item_kind(e.item) == 1) {
                    ok = true;
                }
            }
            break;
        }
        case 450:
            ok = after(449, t) && plays() && home_league_match() &&
                 sim_local_sponsor(nullptr) != 0 && sim_sponsor_record().series_step > 0;
            break;
        default:
            break;
    }
    if (!ok) {
        return 0;
    }
    fire(t);
    if (t == 447) {
        counter(8).months = 0;
        sim_squad_event_bit_set(5);
    } else if (t == 450) {
        sim_secretary_add(3);
    }
    return 1;
}

// Line 2: a young player who earns a distinction.
int32_t line2(const EventTypeMaster* record) {
    const int t = record->type_id;
    switch (t) {
        case 436:
            // The year must be exactly 1. From year_index 2 on this step can no longer fire, and
            // the rest of the line waits for its flag.
            if (!fresh(t) || sim_state().date.year_index != 1 || !sim_event_date_is(1, 0, 0)) {
                return 0;
            }
            fire(t);
            sim_squad_event_bit_set(4);
            return 1;
        case 437:
            // The conditional operator binds more loosely than &&, so all three tests together
            // decide whether fire is called.
            return after(436, t) && plays() && home_league_match() ? fire(t) : 0;
        case 438: {
            if (!after(437, t) || sim_secretary_known(2) || !sim_event_date_is(4, 3, 0)) {
                return 0;
            }
            int32_t ids[kSimSquadSlots];
            int n = 0;
            for (int s = 0; s < kSimSquadSlots; ++s) {
                const SquadMember& m = squad().members[s];
                // Players who already have distinction 1 are left out, because 439 later takes
                // that distinction as the sign that the chosen player has earned it.
                if (sim_member_can_play(squad(), s) && m.age <= 20 &&
                    !sim_member_has_distinction(m.player_id, 1)) {
                    ids[n++] = m.player_id;
                }
            }
            if (n == 0) {
                return 0;
            }
            const int id = ids[sim_event_draw(n)];
            fire(t, id);
            // The choice is kept in counter 2 so that 439 follows this same player, and the
            // seasons start from 0 to measure how long he takes.
            set_counter_player(2, id);
            counter(2).seasons = 0;
            return 1;
        }
        case 439: {
            const int id = counter_player(2);
            const int s = sim_squad_slot_of_player(squad(), id);
            // The player has to succeed while the counter shows 0 or 1; at 2 it is too late, and
            // 438 cannot choose another while its flag is set. A negative slot is turned away
            // before it is used as an index.
            if (!after(438, t) || !sim_is_valid_player_id(id) || counter(2).seasons >= 2 || s < 0 ||
                !sim_member_can_play(squad(), s) || !sim_member_has_distinction(id, 1)) {
                return 0;
            }
            fire(t, id);
            set_counter_player(2, 0);
            counter(2).seasons = 0;
            sim_secretary_add(2);
            return 1;
        }
        default:
            return 0;
    }
}

// The last personnel-list player of trait 4, 0 when none.
int trait4_listed() {
    int found = 0;
    for (int i = 0; i < 8; ++i) {
        const int id = sim_personnel_list_player(i);
        if (sim_is_valid_player_id(id) && sim_player_has_trait(sim_player_master(id), 4)) {
            // The loop goes on after a hit, so with matches at entries 2 and 5 the player at 5 is
            // returned.
            found = id;
        }
    }
    return found;
}

// Line 1: camps abroad and a player of trait 4.
int32_t line1(const EventTypeMaster* record) {
    const int t = record->type_id;
    switch (t) {
        case 441:
        case 442:
            // The two steps share the match day and camps 8 to 13 but differ in their start: 441
            // only has to be new, while 442 needs 441 done and a month count that 441 has set to
            // 0.
            if ((t == 441 ? !fresh(t) : !after(441, t)) || (t == 442 && counter(3).months == 0) ||
                !plays() || camp() < 8 || camp() > 13) {
                return 0;
            }
            fire(t);
            counter(3).months = 0;
            if (t == 441) {
                sim_squad_event_bit_set(6);
            }
            return 1;
        case 443:
            if (!after(442, t) || counter(3).months < 3 || !plays() || sim_event_own_side() != 0) {
                return 0;
            }
            fire(t);
            counter(3).months = 0;
            return 1;
        case 444:
        case 445: {
            if (!after(t - 1, t)) {
                return 0;
            }
            if (t == 445) {
                bool own = false;
                for (int s = 0; s < kSimSquadSlots && !own; ++s) {
                    own = sim_member_can_play(squad(), s) &&
                          sim_player_has_trait(sim_player_master(squad().members[s].player_id), 4);
                }
                // Beyond the listed player that both steps need, 445 asks for a squad member with
                // trait 4 who can play, and for a season count that 444 has reset.
                if (counter(3).seasons == 0 || !own) {
                    return 0;
                }
            }
            const int id = trait4_listed();
            if (id == 0) {
                return 0;
            }
            fire(t, id);
            // Only the seasons are reset here; steps 441 to 443 work with the months of the same
            // counter.
            counter(3).seasons = 0;
            if (t == 445) {
                sim_secretary_add(1);
            }
            return 1;
        }
        default:
            return 0;
    }
}

// Events of the current secretary.
int32_t changed_to_first(const EventTypeMaster* record) {
    // From here down the handlers do not test their own event flag, so unlike the steps of the six
    // lines they can fire again whenever their conditions hold.
    if (!sim_history_flag_test(0x20000u) || secretary() != 0) {
        return 0;
    }
    return fire(record->type_id);
}

int32_t first_cheers(const EventTypeMaster* record) {
    if (sim_event_flag_test(401) == 0 || secretary() != 0) {
        return 0;
    }
    int cheerful = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const int mood = squad().members[s].mood;
        if (!sim_squad_slot_empty(squad(), s) && (mood == 3 || mood == 4)) {
            ++cheerful;
        }
    }
    // The draw is made only when fewer than three players are in mood 3 or 4, and only the values
    // 0 to 4 let the event through.
    if (cheerful >= 3 || sim_event_draw(100) >= 5) {
        return 0;
    }
    const int p = sim_lineup_order_pick_player(squad(), 0, false);
    if (!sim_player_can_play(squad(), p)) {
        return 0;
    }
    fire(record->type_id, p);
    sim_own_squad_add_mood(3, 4);
    return 1;
}

int32_t match_bonus(const EventTypeMaster* record) {
    if (secretary() != 5 || !plays()) {
        return 0;
    }
    // Drawn before the competition is looked at, so a number is used up even on match days that
    // cannot pay. Moving it below the test would change how many draws are made.
    const int draw = sim_event_draw(100);
    const int c = sim_event_match_competition();
    if (!sim_competition_kind_is_1(c) || draw >= 20) {
        return 0;
    }
    // Competitions not named here fall through to 5000; competition 8, for example, pays 30000.
    const int amount = c == 1 || c == 5             ? 8000
                       : c == 7 || c == 8 || c == 9 ? 30000
                       : c == 10 || c == 11         ? 10000
                       : c == 12                    ? 20000
                                                    : 5000;
    SimEvent e = sim_event_make(record->type_id, 0);
    // The amount travels in word 3, which fire cannot fill, so the event is built, posted and
    // flagged by hand. The sum shown and the sum booked must stay the same.
    sim_event_word(e, 3) = amount;
    sim_post_event(e);
    sim_money_add(2, amount);
    sim_event_flag_set(record->type_id);
    return 1;
}

int32_t schedule_help(const EventTypeMaster* record) {
    if (secretary() != 4 || sim_event_draw(100) >= 20) {
        return 0;
    }
    bool any = false;
    for (CalendarScheduleEntry& e : step_entries().schedule) {
        if (e.item != 0 && item_kind(e.item) == 5) {
            e.outcome = 2;
            any = true;
        }
    }
    if (!any) {
        return 0;
    }
    return fire(record->type_id);
}

int32_t meter_cure(const EventTypeMaster* record) {
    const int m = sim_state().date.month;
    // The date is asked for with the current month, so that call only decides on the other two
    // arguments; the months 2, 5 and 9 are picked by the tests before it.
    if (secretary() != 2 || (m != 2 && m != 5 && m != 9) || !sim_event_date_is(m, 0, 0) ||
        sim_event_draw(100) >= 20) {
        return 0;
    }
    int slots[kSimSquadSlots];
    int n = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (sim_member_can_play(squad(), s) &&
            (squad().members[s].flags & (1u << 27 | 1u << 18)) != 0) {
            slots[n++] = s;
        }
    }
    if (n == 0) {
        return 0;
    }
    const int s = slots[sim_event_draw(n)];
    // Posted without fire, so no event flag is set for this type.
    sim_event_post(record->type_id, squad().members[s].player_id);
    // Either of the two flag bits makes a player a candidate and the code does not keep which one
    // it was, so both meters are lowered.
    sim_member_peak_meter_add(s, -100);
    sim_member_slump_meter_add(s, -100);
    return 1;
}

int32_t scouting_report(const EventTypeMaster* record) {
    if (secretary() != 1 || !sim_event_date_is(7, 0, 0) || sim_event_draw(100) >= 20) {
        return 0;
    }
    int slots = 0;
    ScoutListEntry* list = sim_scout_list(3, &slots);
    for (int i = 0; i < slots; ++i) {
        if (!sim_is_valid_player_id(list[i].player_id)) {
            // Only the first free entry is tried: if no player is found for it the event is
            // dropped, and a full list gives no event either.
            if (sim_scout_find_player(&list[i], 0) == 0) {
                return 0;
            }
            return fire(record->type_id);
        }
    }
    return 0;
}

int32_t fee_share(const EventTypeMaster* record) {
    if (secretary() != 3) {
        return 0;
    }
    int best = 0;
    int player = 0;
    for (int i = 0; i < 8; ++i) {
        const int id = sim_personnel_list_player(i);
        int32_t amount = 0;
        // Each list entry is 44 bytes long with the amount at byte 40, so entry 2 is read at 128.
        std::memcpy(&amount, sim_state().own.personnel_list + i * 44 + 40, sizeof amount);
        // Strictly greater, so the first of two equal amounts keeps its place and an amount of 0
        // or less is never chosen.
        if (sim_is_valid_player_id(id) && amount > best) {
            best = amount;
            player = id;
        }
    }
    // With funds of 90000 the amount must reach 30000, and the club then receives 10000. When
    // funds are low, the fixed floor of 10000 decides instead.
    if (best <= 10000 || best < sim_state().own.funds / 3) {
        return 0;
    }
    SimEvent e = sim_event_make(record->type_id, player);
    sim_event_word(e, 3) = best / 3;
    sim_post_event(e);
    sim_money_add(2, best / 3);
    sim_event_flag_set(record->type_id);
    return 1;
}

}  // namespace

void sim_event_handlers_fill_secretaries(SimEventHandler* table) {
    for (int t = 398; t <= 401; ++t) {
        table[t] = line0;
    }
    for (int t = 408; t <= 412; ++t) {
        table[t] = line5;
    }
    for (int t = 430; t <= 434; ++t) {
        table[t] = line4;
    }
    for (int t = 436; t <= 439; ++t) {
        table[t] = line2;
    }
    for (int t = 441; t <= 445; ++t) {
        table[t] = line1;
    }
    for (int t = 447; t <= 450; ++t) {
        table[t] = line3;
    }
    table[402] = changed_to_first;
    table[403] = first_cheers;
    table[413] = match_bonus;
    table[435] = schedule_help;
    table[440] = meter_cure;
    table[446] = scouting_report;
    table[451] = fee_share;
}
