#pragma once
// NegotiationMeterState: what the negotiation meter shows and how it moves: the turn (0..4),
// the last-turn flag and three bar segments (the percentage, an empty one, the bonus), each as
// shown and as target. Animating a segment moves its shown value by 1 a frame toward its target
// while the bar is below 100, so the bar never passes 100; 10 frames after it has settled the
// meter decides (0). The screen draws from it: the segments' starts and widths on the bar, the
// marker at the end of the active segment, and the parts' animations.
// Module of the event menus.
#include <cstdint>

// A bar segment's layout: its start on the bar and its scale (width x 0.125).
struct MeterSegment {
    float value = 0.0f;
    float scale = 1.0f;
};

class NegotiationMeterState {
  public:
    static constexpr int32_t kSegments = 3;
    static constexpr int32_t kSettleFrames = 10;
    static constexpr int32_t kAnimRise = 18;
    static constexpr int32_t kAnimFall = 19;
    static constexpr int32_t kAnimHold = 65537;
    static constexpr int32_t kMarkerRise = 30;
    static constexpr int32_t kMarkerFall = 31;

    enum Phase : int32_t { kOpening = 0, kIdle = 1, kAnimating = 2, kClosing = 3, kClosed = 4 };

    // A turn record: {last-turn flag, turn, percentage, 0, bonus}.
    struct Turn {
        int32_t lastTurn = 0;
        int32_t turn = 0;
        int32_t values[kSegments] = {};
    };

    // The targets; with `takeOver` the shown values become the same at once.
    void SetValues(const Turn& turn, bool takeOver);
    // The shown turn and last-turn flag become the targets.
    void TakeOverTurn();
    // Segment 0 or 2 starts moving toward its target; the decision is cleared.
    void AnimateSegment(int32_t segment);
    // One frame; `animationEnded` says whether the meter's own open or close animation is over.
    void Step(bool animationEnded);
    void Close() { phase_ = kClosing; }
    // Opening again after a close; the values stay.
    void Reopen() {
        phase_ = kOpening;
        decision_ = -1;
    }

    // -1 until an animated segment has settled, then 0.
    int32_t DecidedIndex() const { return decision_; }
    // 5 closing, 6 closed, else 3.
    int32_t Status() const;
    int32_t GetPhase() const { return phase_; }
    const Turn& Shown() const { return shown_; }
    const Turn& Target() const { return target_; }
    int32_t ShownSum() const;
    int32_t ActiveSegment() const { return active_; }
    int32_t SegmentAnimation() const { return segmentAnimation_; }
    int32_t MarkerAnimation() const { return markerAnimation_; }
    bool MarkerShown() const { return markerShown_; }
    // 9 + the shown turn; 15 (not last) or 16 (last).
    int32_t TurnAnimation() const { return 9 + shown_.turn; }
    int32_t LastTurnAnimation() const { return shown_.lastTurn != 0 ? 16 : 15; }
    // Lays the segments out on a bar of `width` from `start`; the marker's position is the end
    // of the active segment.
    void Layout(float start, float width, MeterSegment out[kSegments], float* marker) const;

  private:
    Turn shown_;
    Turn target_;
    int32_t phase_ = kOpening;
    int32_t active_ = 0;
    int32_t stepMarker_ = 0;
    int32_t decision_ = -1;
    int32_t segmentAnimation_ = 0;
    int32_t markerAnimation_ = 0;
    bool markerShown_ = false;
};
