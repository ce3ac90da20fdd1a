/*
 * Answers questions about one month of the season calendar, in which a month has eight steps and
 * step equals month times 8 plus slot. The fixture query walks the league, cup group and knockout
 * blocks and then the calendar, and the first match found keeps its slot. The span and camp
 * queries scan the calendar from the season's first step, because what they look for may have
 * begun in an earlier month. Results go to the caller's arrays, and the season data is only read.
 */
#include "standard/sim/sim_month_view.h"

#include <cstring>

#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int kOpeningCode = 2;
constexpr int kClosingCode = 3;

// Wraps the caller's two arrays; as a filled slot is never replaced, the order of the offers is
// the order of precedence.
struct MonthSlots {
    int32_t* competitions;
    const FixtureRecord** fixtures;
    int month;

    void offer(int competition, const FixtureRecord& f) {
        if (!sim_fixture_has_two_clubs(&f) || !sim_fixture_has_own_club(&f) ||
            !sim_is_index(f.step, kSimStepsPerSeason) || f.step / 8 != month) {
            return;
        }
        // Step 43 belongs to month 5 (43 / 8) and slot 3 (43 % 8).
        const int slot = f.step % 8;
        if (fixtures[slot] == nullptr) {
            fixtures[slot] = &f;
            competitions[slot] = competition;
        }
    }
};

void markSpan(int32_t out[8], int id, int month) {
    if (id <= 0 || id >= kSimCompetitions) {
        return;
    }
    int open = -1;
    int close = -1;
    for (int step = 0; step < kSimStepsPerSeason; ++step) {
        const int code = sim_calendar_code(id, step);
        // The first opening and the last closing count, so repeated codes in between do not
        // shorten the span.
        if (code == kOpeningCode && open < 0) {
            open = step;
        } else if (code == kClosingCode) {
            close = step;
        }
    }
    if (open < 0 && close < 0) {
        return;
    }
    if (open < 0) {
        open = 0;  // only the close is known: from the season's start
    }
    if (close < 0) {
        close = kSimStepsPerSeason - 1;
    }
    for (int slot = 0; slot < 8; ++slot) {
        const int step = month * 8 + slot;
        // When the span wraps, either side is enough: with open 90 and close 5, steps 92 and 3 are
        // inside and step 40 is not.
        const bool inside =
            open <= close ? step >= open && step <= close : step >= open || step <= close;
        if (inside) {
            out[slot] = id;
        }
    }
}

}  // namespace

void sim_month_fixtures(int32_t competitions[8], const FixtureRecord* fixtures[8], int month) {
    std::memset(competitions, 0, 8 * sizeof(int32_t));
    for (int i = 0; i < 8; ++i) {
        fixtures[i] = nullptr;
    }
    MonthSlots slots{competitions, fixtures, sim_clamped_index(month, 12)};
    for (int b = 0; b < kSimLeagueBlocks; ++b) {
        const LeagueBlock* l = sim_league_block_at(b);
        for (const FixtureRecord& f : l->fixtures) {
            slots.offer(l->competition, f);
        }
    }
    for (int b = 0; b < kSimCupGroupBlocks; ++b) {
        const CupGroupBlock* g = sim_cup_group_block_at(b);
        for (const auto& group : g->fixtures) {
            for (const FixtureRecord& f : group) {
                slots.offer(g->competition, f);
            }
        }
    }
    for (int b = 0; b < kSimKnockoutBlocks; ++b) {
        const KnockoutBlock* k = sim_knockout_block_at(b);
        for (const FixtureRecord& f : k->fixtures) {
            slots.offer(k->competition, f);
        }
    }
    for (int slot = 0; slot < 8; ++slot) {
        const CalendarStep* c = sim_calendar_step_at(slots.month * 8 + slot);
        if (c->competition != 0 && fixtures[slot] == nullptr) {
            // The result points at the calendar's own record, not at a copy.
            fixtures[slot] = &c->match;
            competitions[slot] = c->competition;
        }
    }
}

void sim_competition_month_steps(int32_t out[8], int id, int month) {
    std::memset(out, 0, 8 * sizeof(int32_t));
    month = sim_clamped_index(month, 12);
    markSpan(out, id, month);
    if (sim_is_index(id, kSimCompetitions)) {
        // Marked second, so the linked competition's id replaces the first one in slots that both
        // spans cover.
        markSpan(out, sim_competition_master(id)->linked_competition, month);
    }
}

int sim_month_camps(MonthCamp out[2], int month) {
    std::memset(out, 0, 2 * sizeof(MonthCamp));
    month = sim_clamped_index(month, 12);
    int count = 0;
    int lastEnd = -1;
    // From the season's start, so a camp running on from the month before begins there.
    for (int step = 0; step < month * 8 + 8 && count < 2; ++step) {
        const int camp = sim_calendar_step_at(step)->camp;
        // Steps covered by the camp before are skipped, so one camp is not counted twice: a
        // domestic camp from step 6 ends on step 9, and steps 8 and 9 start nothing new.
        if (camp == 0 || step <= lastEnd) {
            continue;
        }
        const int length = sim_camp_master(camp)->domestic == 1 ? 4 : 6;
        const int end = sim_clamped_index(step + length - 1, kSimStepsPerSeason);
        // Set before the month test, so that camps of earlier months still cover their remaining
        // steps.
        lastEnd = end;
        if (step / 8 != month) {
            continue;
        }
        MonthCamp& e = out[count++];
        e.camp_id = camp;
        // Step 21 gives week 2 ((21 >> 1) & 3) and half 1, both counted from 0.
        e.start_week = static_cast<uint8_t>((step >> 1) & 3);
        e.start_half = static_cast<uint8_t>(step & 1);
        e.length = static_cast<uint8_t>(length);
        e.end_week = static_cast<uint8_t>((end >> 1) & 3);
        e.end_half = static_cast<uint8_t>(end & 1);
        std::memcpy(e.end_match, reinterpret_cast<const uint8_t*>(sim_calendar_step_at(end)) + 28,
                    sizeof e.end_match);
    }
    return count;
}
