#pragma once
// GrowthBlend: the growth card's animation from the old to the new values: the six
// sub-ratings, the gauge progress and the marker position. Each step counts up to 21 and shows
// old + trunc((new - old) x counter / 20), so the twenty-first step overshoots the rise by 5 %
// (a rating is held to 0..255 there); once the counter is 21 the exact new values show. The
// owner waits until the counter has reached 20.
// Beside it, the message variant of a member's growth talk.
// Module of the event menus.
#include <cstdint>

class GrowthBlend {
  public:
    static constexpr int32_t kSteps = 21;
    static constexpr int32_t kWaitSteps = 20;

    struct Values {
        uint8_t ratings[6] = {};
        int32_t progress = 0;
        int32_t marker[2] = {};
    };

    void SetOld(const Values& v) {
        old_ = v;
        Reset();
    }
    void SetNew(const Values& v) { new_ = v; }
    // Counter and start flag back to 0; the old values show.
    void Reset();
    void Start() { started_ = 1; }
    // One frame: nothing until started.
    void Step();

    const Values& Shown() const { return shown_; }
    const Values& Old() const { return old_; }
    const Values& New() const { return new_; }
    int32_t Counter() const { return counter_; }
    int32_t Started() const { return started_; }
    bool Done() const { return counter_ >= kWaitSteps; }

  private:
    Values old_;
    Values new_;
    Values shown_;
    int32_t counter_ = 0;
    int32_t started_ = 0;
};

// Script variable 13 of a growth talk. The base part, for a member below his base ratings, by
// the own club's level class against the record club's: lower 0 (1 from an amount of 31),
// equal 2, higher 3; else 4. Then 0, 5, 10, 15 or 20 for amounts below 30, 50, 70, 90 and
// above.
int32_t GrowthTalkVariant(int32_t amount, int32_t ownClass, int32_t recordClass, bool belowBase);
