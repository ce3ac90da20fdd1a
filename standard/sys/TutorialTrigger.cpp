/*
 * Decides from the season date which tutorials are eligible and which are armed, then counts
 * reports until a tutorial is marked as shown. UpdateByDate rebuilds both per-object arrays, Count
 * advances a counter and hands over to MarkShown at the threshold, and MarkShown disarms the
 * tutorial and sets its bit. The bit mask is shared by all objects and survives Reset, so it is
 * what keeps a shown tutorial from being armed by a later update.
 */
#include "standard/sys/TutorialTrigger.h"

#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"

namespace {

uint32_t gShownMask = 0;

struct Date {
    int32_t year, month, week, half;
    int32_t Value() const { return TutorialTrigger::DateValue(year, month, week, half); }
};

const Date kStartDates[TutorialTrigger::kTutorials] = {
    {0, 0, 2, 1}, {0, 1, 0, 1}, {0, 1, 0, 0}, {0, 1, 2, 0}, {0, 2, 0, 0}};

struct Trigger {
    Date date;
    int32_t startCount;
    int32_t threshold;
};

const Trigger kTriggers[TutorialTrigger::kTutorials] = {{{0, 0, 2, 0}, 0, 7},
                                                        {{0, 0, 2, 1}, 0, 1},
                                                        {{0, 1, 0, 1}, 0, 1},
                                                        {{0, 2, 0, 0}, 0, 1},
                                                        {{0, 0, 0, 0}, 0, 1}};

constexpr int kTutorialFlag = 35;

}  // namespace

uint32_t TutorialTrigger::ShownMask() {
    return gShownMask;
}

void TutorialTrigger::SetShownMask(uint32_t mask) {
    gShownMask = mask;
}

void TutorialTrigger::Reset() {
    for (int32_t i = 0; i < kTutorials; ++i) {
        eligible_[i] = 0;
        counters_[i] = -1;
    }
}

void TutorialTrigger::SetAllEligible() {
    for (int32_t i = 0; i < kTutorials; ++i) {
        eligible_[i] = 1;
        counters_[i] = -1;
    }
}

int32_t TutorialTrigger::IsEligible(int32_t i) const {
    return Valid(i) ? eligible_[i] : 0;
}

bool TutorialTrigger::IsDue(int32_t i, int32_t value) const {
    if (!Valid(i)) {
        return false;
    }
    return value == -1 ? counters_[i] >= 0 : counters_[i] == value;
}

void TutorialTrigger::Count(int32_t i) {
    if (!Valid(i)) {
        return;
    }
    ++counters_[i];
    // Armed at 0 with threshold 7, tutorial 0 is marked as shown by the seventh call; with
    // threshold 1 the first call does it.
    if (counters_[i] >= kTriggers[i].threshold) {
        MarkShown(i);
    }
}

void TutorialTrigger::MarkShown(int32_t i) {
    if (!Valid(i)) {
        return;
    }
    counters_[i] = -1;
    gShownMask |= 1u << i;
}

int32_t TutorialTrigger::UpdateByDate(int32_t year, int32_t month, int32_t week, int32_t half) {
    Reset();
    const int32_t d = DateValue(year, month, week, half);
    for (int32_t i = 0; i < kTutorials; ++i) {
        // Set before the option check below, so eligibility is updated even when the option stops
        // the arming.
        eligible_[i] = d >= kStartDates[i].Value() ? 1 : 0;
    }
    const int32_t option = sim_option_get(0);
    if (option != 0) {
        return option;
    }
    for (int32_t j = 0; j < kTutorials; ++j) {
        // Arming needs the exact half week, not a later one; tutorial 4 skips the date test and
        // depends on the game flag instead.
        const bool onDate = d == kTriggers[j].date.Value() || j == 4;
        const bool notShown = (gShownMask >> j & 1u) == 0;
        const bool allowed = j != 4 || sim_game_flag_test(kTutorialFlag);
        if (onDate && notShown && allowed) {
            counters_[j] = kTriggers[j].startCount;
        }
    }
    return 0;
}
