#pragma once
// TutorialTrigger: when each of the five tutorials is due. A tutorial becomes eligible from a
// date of the season calendar, is armed on its trigger date, counts the occasions the screens
// report and is due when the count reaches its threshold; once shown it never comes again.
// Module of the system services; it uses the season data (game option 0, game flag 35).
#include <cstdint>

#include "standard/core/MemoryManager.h"

class TutorialTrigger {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kTutorials = 5;

    TutorialTrigger() { Reset(); }
    virtual ~TutorialTrigger() = default;
    void Reset();
    void SetAllEligible();
    int32_t IsEligible(int32_t i) const;
    // With value -1: armed; otherwise the count equals the value.
    bool IsDue(int32_t i, int32_t value) const;
    void Count(int32_t i);
    void MarkShown(int32_t i);
    // Eligibility and arming for the date (year index, month 0..11, week 0..3, half 0..1).
    // Returns game option 0 when it is set (nothing armed then), else 0.
    int32_t UpdateByDate(int32_t year, int32_t month, int32_t week, int32_t half);
    int32_t Counter(int32_t i) const { return Valid(i) ? counters_[i] : -1; }

    // The season date value that dates are compared by.
    static int32_t DateValue(int32_t year, int32_t month, int32_t week, int32_t half) {
        return year * 96 + month * 8 + week * 2 + half - 192768;
    }
    // Bit i set once tutorial i has been shown.
    static uint32_t ShownMask();
    static void SetShownMask(uint32_t mask);

  private:
    static bool Valid(int32_t i) { return i >= 0 && i < kTutorials; }
    int32_t eligible_[kTutorials];
    int32_t counters_[kTutorials];
};
