/*
 * Writes and removes the own club's bookings in the calendar steps, where a step has separate
 * fields for a match, a camp and a tournament. A booking first checks every step it needs and
 * reports the first conflict, and only then writes, so a refusal leaves the calendar as it was.
 * Tournaments are also kept in the entry list and camps in the camp bookings, so booking and
 * cancelling must update both places. The opponent draws reseed random stream 5 before use, which
 * makes them repeatable.
 */
#include "standard/sim/sim_booking.h"

#include <algorithm>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_camp.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_state.h"

namespace {

// Bounds the draws below, which might otherwise never end when too few valid clubs are left to
// take.
constexpr int kMaxPasses = 1000;

CalendarStep& stepAt(int month, int week, int half) {
    return *reinterpret_cast<CalendarStep*>(sim_calendar_step(month, week, half));
}

// Numbers the month's eight half-week steps 0 to 7: k = 5 is week 2, half 1.
CalendarStep& stepOfMonth(int month, int k) {
    return stepAt(month, k / 2, k % 2);
}

// Competition codes are indexed over the whole year, eight steps a month, so month 3 with k = 5
// reads step 29.
int code(int id, int month, int k) {
    return sim_calendar_code(id, sim_clamped_index(month, 12) * 8 + k);
}

bool won(int competition) {
    return sim_season_stats().competition_history[sim_clamped_index(competition, 24)][0] != 0;
}

void setMatch(CalendarStep& s, int month, int k, int competition, int home, int away) {
    s.competition = competition;
    s.home = home;
    s.away = away;
    // Clears whatever an earlier match left before the step number and the clubs are filled in.
    // The two ids are stored both in the step and in its match and must agree.
    std::memset(&s.match, 0, sizeof s.match);
    s.match.step = static_cast<uint8_t>(sim_clamped_index(month, 12) * 8 + k);
    s.match.home = home;
    s.match.away = away;
    // The relation change goes to the opponent, whichever side he plays on.
    sim_club_relation_add(sim_is_own_club(home) ? away : home, 21);
}

void clearMatch(CalendarStep& s) {
    // An empty step must leave here, or the relation below would be lowered for a match that was
    // never booked.
    if (s.competition == 0 && s.home == 0 && s.away == 0) {
        return;
    }
    // Has to run before home and away are zeroed, since it finds the opponent from them.
    sim_club_relation_add(sim_is_own_club(s.home) ? s.away : s.home, -10);
    s.competition = 0;
    s.home = 0;
    s.away = 0;
    std::memset(&s.match, 0, sizeof s.match);
}

bool hasMatch(const CalendarStep& s) {
    return s.competition != 0 || s.home != 0 || s.away != 0;
}

// A competition's span in the month: its opening step to its closing step.
void span(int id, int month, int* first, int* last) {
    *first = -1;
    *last = -1;
    // Code 2 opens a competition and code 3 closes it. The first opening and the last closing
    // count, so a 2 at step 2 and a 3 at step 4 give the span 2..4.
    for (int k = 0; k < 8; ++k) {
        if (*first < 0 && code(id, month, k) == 2) {
            *first = k;
        }
        if (code(id, month, k) == 3) {
            *last = k;
        }
    }
    // Without an opening step both results must not be used as indexes: first stays -1, and the
    // callers' loops then run no step.
    if (*first < 0) {
        return;
    }
    // A closing step that is absent or lies before the opening leaves a span of one step.
    if (*last < *first) {
        *last = *first;
    }
}

// Seeds from the step and the month, so a draw repeated in the same step starts from the same
// random sequence.
void seedStream5() {
    RandomStreams::Seed(5, static_cast<uint32_t>(sim_step_index()) + sim_month_seed());
}

}  // namespace

// Tournaments open as a ladder. 21 is free, winning it opens 19 and 20, which lead through 17 and
// 15 on one side and 18 and 16 on the other, and 13 needs both 15 and 16 won.
bool sim_tournament_unlocked(int id) {
    switch (id) {
        case 13:
            return won(15) && won(16);
        case 15:
            return won(17);
        case 16:
            return won(18);
        case 17:
            return won(19);
        case 18:
            return won(20);
        case 19:
        case 20:
            return won(21);
        case 21:
            return true;
        default:
            return false;
    }
}

int sim_month_tournament_offers(int32_t* out13, int month) {
    std::fill(out13, out13 + 13, 0);
    int n = 0;
    for (int id = 0; id < 24 && n < 13; ++id) {
        if (sim_competition_master(id)->category != 2 || !sim_tournament_unlocked(id)) {
            continue;
        }
        for (int k = 0; k < 8; ++k) {
            if (code(id, month, k) == 2) {
                out13[n++] = id;
                // One opening step is enough; going on could list the same tournament twice.
                break;
            }
        }
    }
    return n;
}

int sim_book_tournament(int id, int month) {
    const int linked = sim_competition_master(id)->linked_competition;
    const int ids[2] = {id, linked};
    // A linked competition is booked along with this one. A link of 0 or to itself means there is
    // none, and only the first id is used.
    const int count = linked != 0 && linked != id ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        int first = 0;
        int last = 0;
        span(ids[i], month, &first, &last);
        // This first pass only reads. Both competitions must be clear before the second pass
        // writes, or a conflict in the linked one would leave half a booking.
        for (int k = first; k >= 0 && k <= last; ++k) {
            const CalendarStep& s = stepOfMonth(month, k);
            if (s.camp != 0) {
                return kSimBookingCampInWay;
            }
            if (hasMatch(s)) {
                return kSimBookingMatchInWay;
            }
            if (s.tournament != 0) {
                return kSimBookingTournamentInWay;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        int first = 0;
        int last = 0;
        span(ids[i], month, &first, &last);
        for (int k = first; k >= 0 && k <= last; ++k) {
            stepOfMonth(month, k).tournament = ids[i];
        }
        sim_entry_list_add(ids[i]);
    }
    return kSimBooked;
}

void sim_cancel_tournament(int id, int month) {
    const int linked = sim_competition_master(id)->linked_competition;
    const int ids[2] = {id, linked};
    const int count = linked != 0 && linked != id ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        // Searches the whole month by id instead of working out the span again, so steps of other
        // tournaments stay untouched.
        for (int k = 0; k < 8; ++k) {
            CalendarStep& s = stepOfMonth(month, k);
            if (s.tournament == ids[i]) {
                s.tournament = 0;
            }
        }
        sim_entry_list_remove(ids[i]);
    }
}

int sim_book_calendar_match(int month, int week, int half, int competition, int home, int away) {
    CalendarStep& s = stepAt(month, week, half);
    if (s.camp != 0) {
        return kSimBookingCampInWay;
    }
    if (s.tournament != 0) {
        return kSimBookingTournamentInWay;
    }
    if (hasMatch(s)) {
        return kSimBookingMatchInWay;
    }
    // The match stores its step as month * 8 + week * 2 + half, so week and half are folded into
    // 0..7 here.
    setMatch(s, month, sim_clamped_index(week, 4) * 2 + sim_clamped_index(half, 2), competition,
             home, away);
    return kSimBooked;
}

void sim_cancel_calendar_match(int month, int week, int half) {
    clearMatch(stepAt(month, week, half));
}

bool sim_camp_bookable(int camp) {
    return sim_camp_open_test(camp) || sim_camp_is_open(camp);
}

int sim_available_camps(int32_t* out22, int domestic) {
    std::fill(out22, out22 + 22, 0);
    int n = 0;
    for (int camp = 0; camp < 22; ++camp) {
        const int flag = sim_camp_master(camp)->domestic == 1 ? 1 : 0;
        // The caller's value is compared with 0 or 1, so any other value lists no camp.
        if (flag == domestic && sim_camp_bookable(camp)) {
            out22[n++] = camp;
        }
    }
    return n;
}

int sim_book_camp(int camp, int month, int week, int half, int home, int away) {
    if (!sim_camp_bookable(camp)) {
        return kSimBookingRefused;
    }
    week = sim_clamped_index(week, 4);
    half = sim_clamped_index(half, 2);
    const int length = sim_camp_duration(camp);
    for (int i = 0; i < length; ++i) {
        // Carries the half into the week: a camp of 3 steps from week 1, half 1 covers 1/1, 2/0
        // and 2/1.
        const int w = week + (half + i) / 2;
        // A camp may not run into the next month, so one of 2 steps from week 3, half 1 is
        // refused.
        if (w > 3) {
            return kSimBookingRefused;
        }
        const CalendarStep& s = stepAt(month, w, (half + i) % 2);
        if (s.camp != 0) {
            return kSimBookingCampInWay;
        }
        if (s.tournament != 0) {
            return kSimBookingTournamentInWay;
        }
        if (hasMatch(s)) {
            return kSimBookingMatchInWay;
        }
    }
    TrainingRecord& t = sim_state().own.training;
    const bool current = sim_clamped_index(month, 12) == sim_state().date.month;
    for (int i = 0; i < length; ++i) {
        const int w = week + (half + i) / 2;
        const int h = (half + i) % 2;
        CalendarStep& s = stepAt(month, w, h);
        s.camp = camp;
        // Rest plans exist for the current month only in this code's view, so the squad's and each
        // member's rest is cleared on the camp's steps just when the camp falls in that month.
        if (current) {
            t.squad_rest[w * 2 + h] = 0;
            for (auto& member : t.member_rest) {
                member[w * 2 + h] = 0;
            }
        }
        // The closing match shares the last step with the camp, so cancelling the camp has to
        // clear both.
        if (i == length - 1) {
            setMatch(s, month, w * 2 + h, kSimCampMatchCompetition, home, away);
        }
    }
    sim_camp_book(camp, week, half, length);
    return 0;
}

void sim_cancel_camp(int month, const MonthCamp& entry) {
    const int camp = entry.camp_id;
    const int week = sim_clamped_index(entry.start_week, 4);
    const int half = sim_clamped_index(entry.start_half, 2);
    // The end step is included, numbered like the start as week * 2 + half.
    const int end = sim_clamped_index(entry.end_week, 4) * 2 + sim_clamped_index(entry.end_half, 2);
    int cleared = 0;
    for (int i = 0; week * 2 + half + i <= end; ++i) {
        const int w = week + (half + i) / 2;
        CalendarStep& s = stepAt(month, w, (half + i) % 2);
        // Steps that no longer carry this camp are passed over, which keeps other bookings there
        // intact.
        if (s.camp != camp) {
            continue;
        }
        // Does nothing on camp steps without a match, so the relation drops once, for the closing
        // match.
        clearMatch(s);
        s.camp = 0;
        ++cleared;
    }
    if (cleared > 0) {
        sim_camp_unbook(camp, week, half);
    }
}

int sim_draw_camp_opponents(int32_t* out6, int camp) {
    std::fill(out6, out6 + 6, 0);
    seedStream5();
    int32_t candidates[12];
    // Works on a copy of the twelve ids, because the draw zeroes entries as it takes them and the
    // master row must not change.
    std::memcpy(candidates, reinterpret_cast<const uint8_t*>(sim_camp_master(camp)) + 24,
                sizeof candidates);
    if (sim_state().extra_club_flag == 0) {
        for (int32_t& c : candidates) {
            if (c == 228) {
                c = 0;
            }
        }
    }
    int n = 0;
    for (int pass = 0; pass < kMaxPasses && n < 6; ++pass) {
        for (int32_t& c : candidates) {
            if (n == 6) {
                break;
            }
            // The random bit is drawn before the id is tested, even for entries already taken.
            // Moving the tests ahead of it would change the sequence and so the opponents drawn.
            if ((RandomStreams::Next(5) & 1u) == 0 && c >= 1 && c <= 237 && !sim_is_own_club(c)) {
                out6[n++] = c;
                // Zero fails the range test, so this entry cannot be drawn again in a later pass.
                c = 0;
            }
        }
    }
    return n;
}

int sim_draw_division_opponents(int32_t* out8) {
    std::fill(out8, out8 + 8, 0);
    seedStream5();
    const int division = sim_own_club_division();
    if (division != 1 && division != 2) {
        return 0;
    }
    const SeasonState& s = sim_state();
    const int32_t* list = division == 1 ? s.div1 : s.div2;
    const int size = division == 1 ? 18 : 20;
    int32_t pool[20];
    int count = 0;
    for (int i = 0; i < size; ++i) {
        if (!sim_is_own_club(list[i])) {
            pool[count++] = list[i];
        }
    }
    // Sorting makes the draw depend on which clubs are in the division and not on the order of its
    // list.
    std::sort(pool, pool + count);
    int n = 0;
    // A damaged list may hold fewer than eight valid clubs: the passes are bounded.
    for (int pass = 0; pass < kMaxPasses && n < 8; ++pass) {
        for (int i = 0; i < count && n < 8; ++i) {
            if ((RandomStreams::Next(5) & 1u) == 0 && pool[i] >= 1 && pool[i] <= 237) {
                out8[n++] = pool[i];
                pool[i] = 0;
            }
        }
    }
    return n;
}

// Clears the fields directly and not through clearMatch(), so dropping last year's matches costs
// no relation with the opponents.
void sim_bookings_year_start() {
    for (int k = 0; k < kSimStepsPerSeason; ++k) {
        CalendarStep& s =
            *reinterpret_cast<CalendarStep*>(sim_state().calendar + k * kSimCalendarStepSize);
        s.competition = 0;
        s.home = 0;
        s.away = 0;
        std::memset(&s.match, 0, sizeof s.match);
        s.camp = 0;
        s.tournament = 0;
    }
    sim_camp_bookings_clear();
}
