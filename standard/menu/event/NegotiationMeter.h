#pragma once
// NegotiationMeter: the negotiation's meter screen on pack 198. Item 140 of its "parts" is the
// meter: the turn (part 141), the last-turn flag (142), the bar from part 143 to part 144, the
// three segments (145-147: the percentage, an empty one, the bonus) and the marker (148); items
// 150 (the turn's animations 9-13), 151 (15, 16), 152 (a segment: 18 rising, 19 falling,
// 65537 held) and 153 (the marker: 30, 31) are drawn at them. The values and their movement
// are NegotiationMeterState's; each frame the segments are laid out on the bar (start and
// width x 0.125) and the marker follows the active segment's end. Its decision is -1 until an
// animated segment has settled, then 0; its status 3, 5 while closing, 6 once closed.
// Module of the event menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/NegotiationMeterState.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PartModifier.h"

class NegotiationMeter : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 198;
    static constexpr int32_t kMeterItem = 140;
    static constexpr int32_t kTurnPart = 141;
    static constexpr int32_t kLastTurnPart = 142;
    static constexpr int32_t kBarStartPart = 143;
    static constexpr int32_t kBarEndPart = 144;
    static constexpr int32_t kFirstSegmentPart = 145;
    static constexpr int32_t kMarkerPart = 148;
    static constexpr int32_t kTurnItem = 150;
    static constexpr int32_t kLastTurnItem = 151;
    static constexpr int32_t kSegmentItem = 152;
    static constexpr int32_t kMarkerItem = 153;

    // Places a segment's or the marker's part on the bar: x the start, scale its x scale.
    class BarPlace : public PartModifier {
      public:
        void Apply(QlvPart* part) override;
        float x = 0.0f;
        float scale = 1.0f;
        bool scaled = false;
    };

    using MenuViewScreen::MenuViewScreen;
    ~NegotiationMeter() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void Close() override;
    // Shown again once closed: it opens anew.
    void Open() override;
    void ResetDecision() override {}
    // Once started: 5 closing, 6 closed, else 3 (the meter's own phases).
    int32_t GetStatus() override { return state == kStarted ? state_.Status() : KindStatus(0); }
    int32_t GetDecidedIndex() override { return state_.DecidedIndex(); }

    void SetValues(const NegotiationMeterState::Turn& turn, bool takeOver) {
        state_.SetValues(turn, takeOver);
    }
    void TakeOverTurn() { state_.TakeOverTurn(); }
    void AnimateSegment(int32_t segment) { state_.AnimateSegment(segment); }

    const NegotiationMeterState& State() const { return state_; }
    // As last laid out.
    const MeterSegment& Segment(int32_t i) const { return segments_[i >= 0 && i < 3 ? i : 0]; }
    float MarkerX() const { return marker_.x; }
    float BarStart() const { return barStart_; }
    float BarWidth() const { return barWidth_; }
    // The animations last played: the turn's, the last-turn flag's, each segment's, the
    // marker's.
    int32_t PlayedAnimation(int32_t slot) const {
        return slot >= 0 && slot < kSlots ? played_[slot] : -1;
    }

  private:
    static constexpr int32_t kSlots = 6;  // turn, last turn, three segments, marker
    static constexpr int32_t kMarkerSlot = 5;
    void Play(int32_t slot, int32_t animation);
    void Show();

    ScreenLayoutPack pack_;
    NegotiationMeterState state_;
    MeterSegment segments_[NegotiationMeterState::kSegments];
    BarPlace places_[NegotiationMeterState::kSegments];
    BarPlace marker_;
    float barStart_ = 0.0f;
    float barWidth_ = 0.0f;
    int32_t played_[kSlots] = {-1, -1, -1, -1, -1, -1};
    int32_t segmentAnimation_ = 0;
    int32_t markerAnimation_ = 0;
    bool started_ = false;
};
