/*
 * Mirrors a NegotiationMeterState onto layout parts: the state decides phases, animations and
 * positions, and this code only carries them over. Each update ticks the control, steps the state
 * with the result and then calls Show, which starts changed animations and writes the new places.
 * Part modifiers pick those places up from member fields.
 */
#include "standard/menu/event/NegotiationMeter.h"

#include "standard/core/MemoryManager.h"
#include "standard/ui/QlvPart.h"

namespace {

constexpr int32_t kParts = 0;

}  // namespace

// The horizontal scale is written only for places marked as scaled, as OnStart marks the segments.
void NegotiationMeter::BarPlace::Apply(QlvPart* part) {
    part->SetFloatProperty(QlvPart::kX, x);
    if (scaled) {
        part->SetFloatProperty(QlvPart::kScaleX, scale);
    }
}

void NegotiationMeter::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    // Makes Show return at once until the next start, as its parts are gone.
    started_ = false;
}

void NegotiationMeter::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kParts, "parts", heap);
    control.Create(pack_.Item(kParts, kMeterItem), pack_.Set(kParts), Input(), 0, 0, heap);
    control.AllocPartSlots(kSlots);
    const QlvTextureSet* set = pack_.Set(kParts);
    // The order of these additions matters: Play addresses parts by slot, with the turn in 0, the
    // last turn in 1, the segments from 2 and then the marker.
    control.AddPartInstance(kTurnPart, pack_.Item(kParts, kTurnItem), set, state_.TurnAnimation());
    control.AddPartInstance(kLastTurnPart, pack_.Item(kParts, kLastTurnItem), set,
                            state_.LastTurnAnimation());
    for (int32_t i = 0; i < NegotiationMeterState::kSegments; ++i) {
        control.AddPartInstance(kFirstSegmentPart + i, pack_.Item(kParts, kSegmentItem), set,
                                NegotiationMeterState::kAnimHold);
        places_[i].scaled = true;
        if (QlvPart* part = control.FindPart(kFirstSegmentPart + i)) {
            // The part keeps pointing at this member, so Show moves a segment just by writing to
            // places_.
            part->SetModifier(&places_[i]);
        }
    }
    control.AddPartInstance(kMarkerPart, pack_.Item(kParts, kMarkerItem), set,
                            NegotiationMeterState::kAnimHold);
    if (QlvPart* part = control.FindPart(kMarkerPart)) {
        part->SetModifier(&marker_);
    }
    // -1 stands for nothing played yet, so the first Play of a slot goes through.
    for (int32_t& p : played_) {
        p = -1;
    }
    segmentAnimation_ = markerAnimation_ = 0;
    // Must be set before Show, which does nothing on a meter that is not started.
    started_ = true;
    Show();
}

// Show runs every frame, so an unchanged animation is skipped here; it would otherwise be started
// over each time.
void NegotiationMeter::Play(int32_t slot, int32_t animation) {
    if (played_[slot] != animation) {
        played_[slot] = animation;
        control.PlayPartAnimation(slot, animation);
    }
}

void NegotiationMeter::Show() {
    if (!started_) {
        return;
    }
    Play(0, state_.TurnAnimation());
    Play(1, state_.LastTurnAnimation());
    // A segment's and the marker's animation start when the state picks them.
    if (state_.SegmentAnimation() != segmentAnimation_) {
        segmentAnimation_ = state_.SegmentAnimation();
        // Forgetting the slot's last animation forces a restart, even if this segment played the
        // same one in an earlier turn. Active segment 1, for example, uses slot 3.
        played_[2 + state_.ActiveSegment()] = -1;
        Play(2 + state_.ActiveSegment(), segmentAnimation_);
    }
    if (state_.MarkerAnimation() != markerAnimation_) {
        markerAnimation_ = state_.MarkerAnimation();
        played_[kMarkerSlot] = -1;
        Play(kMarkerSlot, markerAnimation_);
    }
    control.SetPartSlotHidden(kMarkerSlot, state_.MarkerShown() ? 0 : 1);
    // The bar's ends as their parts stand in the meter (from its first frame on).
    const QlvPart* a = control.FindPart(kBarStartPart);
    const QlvPart* b = control.FindPart(kBarEndPart);
    // With end parts at x 20 and 220, the start is 20 and the width 200. A missing start part
    // gives 0 for both, a missing end part a width of 0.
    barStart_ = a != nullptr ? a->GetLocalX() : 0.0f;
    barWidth_ = a != nullptr && b != nullptr ? b->GetLocalX() - a->GetLocalX() : 0.0f;
    // Begins at the bar's start, so the marker has a defined place before Layout sets it.
    float marker = barStart_;
    state_.Layout(barStart_, barWidth_, segments_, &marker);
    for (int32_t i = 0; i < NegotiationMeterState::kSegments; ++i) {
        places_[i].x = segments_[i].value;
        places_[i].scale = segments_[i].scale;
    }
    marker_.x = marker;
}

void NegotiationMeter::Update() {
    BeginKindUpdate(offsetX, offsetY);
    int32_t reported = -1;
    const int32_t done = control.Tick(&reported);
    EndKindUpdate();
    state_.Step(done != 0);
    // Drawn with this frame's values.
    Show();
}

// Ignored unless the meter is closing or beyond, so opening an open meter does not replay its
// animation.
void NegotiationMeter::Open() {
    if (state_.GetPhase() >= NegotiationMeterState::kClosing) {
        control.Open();
        state_.Reopen();
    }
}

// Control and state are closed together, because Open judges by the state's phase whether to
// reopen both.
void NegotiationMeter::Close() {
    control.Close();
    state_.Close();
}
