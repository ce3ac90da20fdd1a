/*
 * Moves the shown turn record toward its target and turns it into bar positions, animation numbers
 * and a decision. SetValues supplies the target, AnimateSegment starts a run for one segment, and
 * Step does the counting, while Layout and Status only read.
 */
#include "standard/menu/event/NegotiationMeterState.h"

void NegotiationMeterState::SetValues(const Turn& turn, bool takeOver) {
    target_ = turn;
    if (takeOver) {
        shown_ = turn;
    }
}

void NegotiationMeterState::TakeOverTurn() {
    shown_.lastTurn = target_.lastTurn;
    shown_.turn = target_.turn;
}

int32_t NegotiationMeterState::ShownSum() const {
    int32_t sum = 0;
    for (const int32_t v : shown_.values) {
        sum += v;
    }
    return sum;
}

void NegotiationMeterState::AnimateSegment(int32_t segment) {
    active_ = segment == 2 ? 2 : 0;
    const int32_t shown = shown_.values[active_];
    const int32_t target = target_.values[active_];
    if (shown < target) {
        segmentAnimation_ = kAnimRise;
        markerAnimation_ = kMarkerRise;
    } else if (shown > target) {
        segmentAnimation_ = kAnimFall;
        markerAnimation_ = kMarkerFall;
    } else {
        // With no direction to show, the marker keeps its earlier animation number.
        segmentAnimation_ = kAnimHold;
    }
    markerShown_ = true;
    stepMarker_ = -1;
    decision_ = -1;
    phase_ = kAnimating;
}

void NegotiationMeterState::Step(bool animationEnded) {
    if (phase_ == kOpening && animationEnded) {
        phase_ = kIdle;
    } else if (phase_ == kClosing && animationEnded) {
        phase_ = kClosed;
    }
    if (phase_ != kAnimating) {
        return;
    }
    if (stepMarker_ < 0) {
        int32_t& shown = shown_.values[active_];
        const int32_t target = target_.values[active_];
        // The sum covers all three segments, so a full bar also ends the run: shown 60, 0 and 38
        // with a target of 70 stops at 62.
        if (shown != target && ShownSum() < 100) {
            shown += shown < target ? 1 : -1;
        }
        if (shown == target || ShownSum() >= 100) {
            stepMarker_ = 0;
        }
        return;
    }
    // The frame that settles only sets the counter to 0; the tenth Step after it decides.
    if (++stepMarker_ >= kSettleFrames) {
        decision_ = 0;
        segmentAnimation_ = kAnimHold;
        phase_ = kIdle;
    }
}

int32_t NegotiationMeterState::Status() const {
    return phase_ == kClosing ? 5 : phase_ == kClosed ? 6 : 3;
}

void NegotiationMeterState::Layout(float start, float width, MeterSegment out[kSegments],
                                   float* marker) const {
    float at = start;
    float activeEnd = start;
    for (int32_t i = 0; i < kSegments; ++i) {
        const float w = static_cast<float>(shown_.values[i]) * width / 100.0f;
        // Start 100, width 400 and values 50, 0, 20 give starts 100, 300, 300 and scales 25, 0,
        // 10; with segment 2 active the marker is at 380.
        out[i].value = at;
        out[i].scale = w * 0.125f;
        at += w;
        if (i == active_) {
            activeEnd = at;
        }
    }
    if (marker != nullptr) {
        *marker = activeEnd;
    }
}
