/*
 * Keeps the two promotion slots of a half-week and the promotion stock in step. Slots are written
 * as a pair, so Assign and Clear first read both with Get, change one entry and write the pair
 * back, moving stock for the changed entry alone. The camp and competition operations pick
 * half-weeks, numbered week * 2 + half within the month, and pass them to ClearStep. The display
 * tests instead look at the step of the current date and the show option.
 */
#include "standard/menu/player/PromoCalendar.h"

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_promotion.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int32_t kShortCamp = 1;

CalendarStep* StepOf(int32_t month, int32_t week, int32_t half) {
    return sim_calendar_step_at(sim_step_code(
        sim_clamped_index(month, 12), sim_clamped_index(week, 4), sim_clamped_index(half, 2)));
}

// Promotion 0 means an empty slot and has no stock to return. The stock is one byte, so it stops
// at 255 instead of wrapping to 0.
void GiveBack(int32_t promotion) {
    if (promotion == 0) {
        return;
    }
    uint8_t& stock = sim_schedule_item_state(promotion).stock;
    stock = static_cast<uint8_t>(stock < 255 ? stock + 1 : 255);
}

// The counterpart of GiveBack: a stock of 0 stays 0 instead of wrapping to 255.
void Take(int32_t promotion) {
    if (promotion == 0) {
        return;
    }
    uint8_t& stock = sim_schedule_item_state(promotion).stock;
    stock = static_cast<uint8_t>(stock > 0 ? stock - 1 : 0);
}

const CalendarStep* CurrentStep() {
    const SeasonDate& d = sim_state().date;
    return StepOf(d.month, d.week, d.half);
}

// Any shown slot of the current half-week whose venue kind is (or is not) the off day.
bool HasShown(bool offDay) {
    const CalendarStep* s = CurrentStep();
    for (int32_t slot = 0; slot < PromoCalendar::kSlots; ++slot) {
        // Venue kind 0 is the off day. Comparing that test with offDay lets one loop serve both
        // questions.
        if (PromoCalendar::IsSlotShown(slot) &&
            (sim_promotion_venue(s->schedule[slot].item) == 0) == offDay) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Asking for promotion 0 is true when either slot is empty.
bool PromoCalendar::Contains(int32_t month, int32_t week, int32_t half, int32_t promotion) {
    const CalendarStep* s = StepOf(month, week, half);
    return s->schedule[0].item == promotion || s->schedule[1].item == promotion;
}

void PromoCalendar::Assign(int32_t month, int32_t week, int32_t half, int32_t slot,
                           int32_t promotion) {
    const int32_t k = sim_clamped_index(slot, kSlots);
    int32_t ids[2] = {};
    Get(ids, month, week, half);
    // The old promotion goes back before the new one is taken, so assigning the same one again
    // leaves its stock as it was: 3 becomes 4, then 3. Assigning 0 empties the slot, as Take
    // ignores 0.
    GiveBack(ids[k]);
    ids[k] = sim_clamped_index(promotion, kSimPromotions);
    sim_step_items_set(month, week, half, ids);
    Take(ids[k]);
}

void PromoCalendar::Clear(int32_t month, int32_t week, int32_t half, int32_t slot) {
    const int32_t k = sim_clamped_index(slot, kSlots);
    int32_t ids[2] = {};
    Get(ids, month, week, half);
    // Leaving early matters: the write below would also reset the result and player of the other
    // slot.
    if (ids[k] == 0) {
        return;
    }
    GiveBack(ids[k]);
    ids[k] = 0;
    sim_step_items_set(month, week, half, ids);
}

void PromoCalendar::ClearStep(int32_t month, int32_t week, int32_t half) {
    int32_t ids[2] = {};
    Get(ids, month, week, half);
    GiveBack(ids[0]);
    GiveBack(ids[1]);
    const int32_t none[2] = {0, 0};
    sim_step_items_set(month, week, half, none);
}

void PromoCalendar::ClearForCamp(int32_t month, int32_t week, int32_t half, int32_t camp) {
    const int32_t length = sim_camp_master(camp)->domestic == kShortCamp ? 4 : 6;
    // Week 2, half 1 gives first = 5. A length of 4 would reach 8, so the loop clears 5, 6 and 7
    // and stops at the end of the month.
    const int32_t first = sim_clamped_index(week, 4) * 2 + sim_clamped_index(half, 2);
    for (int32_t s = first; s < first + length && s < kHalfWeeks; ++s) {
        ClearStep(month, s / 2, s % 2);
    }
}

void PromoCalendar::MonthCompetitionDays(int32_t out[8], int32_t month) {
    for (int32_t s = 0; s < kHalfWeeks; ++s) {
        out[s] = 0;
    }
    int32_t ids[4] = {};
    const int32_t n = sim_entry_list_get(ids);
    for (int32_t c = 0; c < n; ++c) {
        int32_t marks[8] = {};
        sim_competition_month_steps(marks, ids[c], sim_clamped_index(month, 12));
        for (int32_t s = 0; s < kHalfWeeks; ++s) {
            // Copying nonzero marks alone lets a later competition overwrite its own half-weeks
            // without wiping those of earlier ones.
            if (marks[s] != 0) {
                out[s] = marks[s];
            }
        }
    }
}

void PromoCalendar::ClearCompetitionDays(int32_t month, int32_t competition) {
    int32_t days[8] = {};
    MonthCompetitionDays(days, month);
    int32_t competitions[8] = {};
    const FixtureRecord* fixtures[8] = {};
    sim_month_fixtures(competitions, fixtures, sim_clamped_index(month, 12));
    for (int32_t s = 0; s < kHalfWeeks; ++s) {
        const bool ownFixture = fixtures[s] != nullptr && sim_fixture_has_own_club(fixtures[s]);
        // A half-week on which the club plays keeps its promotions even when it is marked for this
        // competition.
        if (days[s] == competition && !ownFixture) {
            ClearStep(month, s / 2, s % 2);
        }
    }
}

void PromoCalendar::Get(int32_t out[2], int32_t month, int32_t week, int32_t half) {
    const CalendarStep* s = StepOf(month, week, half);
    out[0] = s->schedule[0].item;
    out[1] = s->schedule[1].item;
}

// An id of 0 leaves its slot as it is, so the exact pair comes back only if the half-week was
// empty before. Going through Assign takes the stock again.
void PromoCalendar::Restore(int32_t month, int32_t week, int32_t half, const int32_t ids[2]) {
    for (int32_t k = 0; k < kSlots; ++k) {
        if (ids[k] != 0) {
            Assign(month, week, half, k, ids[k]);
        }
    }
}

bool PromoCalendar::IsSlotShown(int32_t slot) {
    const CalendarScheduleEntry& e = CurrentStep()->schedule[sim_clamped_index(slot, kSlots)];
    if (e.item == 0) {
        return false;
    }
    switch (sim_option_get(kShowOption)) {
        case 1:
            return false;
        case 2:
            return e.outcome == 2;
        default:
            return true;
    }
}

bool PromoCalendar::HasOffDayPromotion() {
    return HasShown(true);
}

bool PromoCalendar::HasMatchDayPromotion() {
    return HasShown(false);
}

int32_t PromoCalendar::Result(int32_t month, int32_t week, int32_t half, int32_t slot) {
    return StepOf(month, week, half)->schedule[sim_clamped_index(slot, kSlots)].outcome;
}

int32_t PromoCalendar::Player(int32_t month, int32_t week, int32_t half, int32_t slot) {
    return StepOf(month, week, half)->schedule[sim_clamped_index(slot, kSlots)].player_id;
}
