/*
 * Draws a formation board by hanging markers, a ring and a zone overlay on one parent control.
 * SetBoard has to come before OnStart, which builds the markers from the copied records;
 * SelectPlayer later only moves the ring and reorders the markers. Markers are packed without
 * gaps: marker k shows record shownMember_[k], and its sub-part slot, priority_ entry and the
 * value of selected_ use that same packed index. A selection runs through UpdateHighlight, which
 * ends in ApplyPriorities. The overlay is independent of this and recomputes its geometry from the
 * bound parts at each draw.
 */
#include "standard/menu/player/PolicyGraphScreen.h"

#include <cmath>
#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqPrim.h"
#include "standard/wq/wqPrimSprite.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kAnswerMode = 5;  // enter 0, cancel 1
constexpr int32_t kMarkerItem = 17;
constexpr int32_t kDigitItem = 29;
constexpr int32_t kRingItem = 26;
constexpr int32_t kMarkerAnchor = 13;
constexpr int32_t kRingAnchor = 15;
constexpr int32_t kZoneAnchor = 11;
constexpr int32_t kZoneCorner = 12;
constexpr int32_t kOnesChild = 24;
constexpr int32_t kTensChild = 23;
constexpr int32_t kSingleChild = 25;
constexpr int32_t kDigitAnimation = 30;
constexpr int32_t kStartPriority = 128;
constexpr int32_t kShownPriority = 120;
constexpr int32_t kFallbackPriority = 143;
constexpr float kCell = 31.0f;
constexpr float kHalfCell = 15.5f;

// Marker animation of a position line: keeper 21, defence 20, midfield 19, attack 18.
int32_t MarkerAnimation(int32_t kind) {
    // A kind outside 0..3 takes the keeper's 21, so a record with an odd line still gets a marker.
    return kind >= 0 && kind <= 3 ? 21 - kind : 21;
}

uint32_t Channel(float unit, float tint) {
    // A value above 255 would spill into the neighbouring channel once Tinted shifts and joins the
    // bytes. The fraction is cut off: 0.65 * 255 = 165.75 becomes 165.
    float v = unit * tint;
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    return static_cast<uint32_t>(v);
}

uint32_t Tinted(const float colour[4], const float tint[4]) {
    return Channel(colour[0], tint[0]) << 24 | Channel(colour[1], tint[1]) << 16 |
           Channel(colour[2], tint[2]) << 8 | Channel(colour[3], tint[3]);
}

}  // namespace

void ZoneOverlay::SetZone(int32_t column, int32_t row, int32_t level) {
    column_ = column;
    row_ = row;
    level_ = level;
}

void ZoneOverlay::Radii(int32_t level, float* r1, float* r2) {
    static constexpr float kR1[4] = {0, 7, 23, 38};
    static constexpr float kR2[4] = {0, 15, 46, 77};
    const int32_t l = level < 0 ? 0 : (level > 3 ? 3 : level);
    *r1 = kR1[l];
    *r2 = kR2[l];
}

void ZoneOverlay::Layout(float left, float top, const float tint[4]) {
    static constexpr float kRing1Inner[4] = {1, 0.65f, 0, 0.6f};
    static constexpr float kRing1Outer[4] = {1, 0.7f, 0, 0.6f};
    static constexpr float kRing2Inner[4] = {1, 1, 0, 0.6f};
    static constexpr float kRing2Outer[4] = {1, 0.9f, 0, 0.6f};
    // Cell indexes count from 0 and the half cell moves to the middle: column 2 with left at 100
    // gives 2 * 31 + 15.5 + 100 = 177.5.
    centreX_ = static_cast<float>(column_) * kCell + kHalfCell + left;
    centreY_ = static_cast<float>(row_) * kCell + kHalfCell + top;
    float r1 = 0;
    float r2 = 0;
    Radii(level_, &r1, &r2);
    // Ring 1 starts at radius 0 and so is a filled disc; ring 2 starts where ring 1 ends, leaving
    // no gap. Level 2 gives 0..23 and 23..46.
    const float radii[2][2] = {{0, r1}, {r1, r2}};
    const uint32_t colours[2][2] = {{Tinted(kRing1Inner, tint), Tinted(kRing1Outer, tint)},
                                    {Tinted(kRing2Inner, tint), Tinted(kRing2Outer, tint)}};
    for (int32_t k = 0; k < 2; ++k) {
        // 25 points make 24 steps: the last angle is 65536, a full turn, which repeats the first
        // point and closes the ring.
        for (int32_t i = 0; i < kPoints; ++i) {
            // 15 degrees a step in 16-bit angle units.
            const int32_t angle = i * 65536 / 24;
            const double rad = static_cast<double>(angle) * 2.0 * 3.14159265358979323846 / 65536.0;
            const float c = static_cast<float>(std::cos(rad));
            const float sn = static_cast<float>(std::sin(rad));
            rings_[k][2 * i] = {centreX_ + radii[k][0] * c, centreY_ + radii[k][0] * sn,
                                colours[k][0]};
            rings_[k][2 * i + 1] = {centreX_ + radii[k][1] * c, centreY_ + radii[k][1] * sn,
                                    colours[k][1]};
        }
    }
}

void ZoneOverlay::ClipRect(float left, float top, const Draw2DState* bottomRight, int32_t out[4]) {
    if (bottomRight == nullptr) {
        out[0] = out[1] = 0;
        out[2] = 480;
        out[3] = 272;
        return;
    }
    // Rounding goes outwards so that partly covered edge pixels stay inside: left 100.4 and right
    // 255.2 give x 100 and width 256 - 100 = 156.
    out[0] = static_cast<int32_t>(std::floor(left));
    out[1] = static_cast<int32_t>(std::floor(top));
    out[2] = static_cast<int32_t>(std::ceil(bottomRight->tx)) - out[0];
    out[3] = static_cast<int32_t>(std::ceil(bottomRight->ty)) - out[1];
}

void ZoneOverlay::Draw() {
    if (topLeft_ == nullptr) {
        return;
    }
    const Draw2DState& a = topLeft_->GetDrawnState();
    const uint32_t rgba = topLeft_->GetDrawnColour();
    const float tint[4] = {static_cast<float>(rgba >> 24), static_cast<float>((rgba >> 16) & 0xFF),
                           static_cast<float>((rgba >> 8) & 0xFF), static_cast<float>(rgba & 0xFF)};
    // Layout and clip are refreshed before the level test, so CentreX() and Clip() are up to date
    // even for a level 0 zone that draws nothing.
    Layout(a.tx, a.ty, tint);
    // The rings stay inside the pitch: the rectangle of the two corner parts.
    ClipRect(a.tx, a.ty, bottomRight_ != nullptr ? &bottomRight_->GetDrawnState() : nullptr, clip_);
    if (level_ <= 0 || clip_[2] <= 0 || clip_[3] <= 0) {
        return;
    }
    SpriteBatch& batch = SharedSpriteBatch();
    // The polygons bypass the sprite batch, so it is suspended before them and reset after them.
    // The scissor is switched off at the end, or later drawing would be cut to the pitch too.
    batch.Suspend();
    wqSetScissor(clip_[0] < 0 ? 0 : clip_[0], clip_[1] < 0 ? 0 : clip_[1], clip_[2], clip_[3]);
    wqSetPrimBlendMode(1);
    wqBeginPrim(1, 1);
    for (const WidgetVertex* ring : rings_) {
        wqDrawPrimPolygon(1, ring, 2 * kPoints, -1.0f);
    }
    wqEndPrim();
    batch.Reset();
    wqDisableScissor();
}

void PolicyGraphScreen::SetBoard(const FormationBoardData& data) {
    std::memcpy(members_, data.members, sizeof members_);
    zone_[0] = data.zoneColumn;
    zone_[1] = data.zoneRow;
    zone_[2] = data.zoneLevel;
    overlay_.SetZone(zone_[0], zone_[1], zone_[2]);
}

void PolicyGraphScreen::ReleaseResources() {
    // Only the markers OnStart really created are released. Clearing made_ and ringMade_ lets a
    // repeated call, such as the destructor's, pass over them.
    for (int32_t k = 0; k < made_; ++k) {
        markers_[k].Release();
    }
    made_ = 0;
    if (ringMade_) {
        ring_.Release();
        ringMade_ = false;
    }
    control.Release();
    pack_.Release(*this);
}

void PolicyGraphScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, kAnswerMode, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 0);
    // Room for the full board: 23 markers, the ring and the overlay make 25 attachments, of which
    // 24 are sub-parts and one is an attached object.
    control.AllocAttachSlots(25);
    control.AllocSubParts(24);
    control.AllocAttachedObjects(1);
    int32_t shown = 0;
    for (int32_t i = 0; i < kMembers; ++i) {
        const FormationBoardMember& m = members_[i];
        // Records without a valid player are skipped and shown does not advance, which keeps the
        // marker indexes free of gaps.
        if (!sim_is_valid_player_id(m.playerId)) {
            continue;
        }
        PanelPart& marker = markers_[shown];
        priority_[shown] = kStartPriority + i;
        shownMember_[shown] = i;
        marker.Create(pack_.Item(kParts, kMarkerItem), pack_.Set(kParts), heap);
        made_ = shown + 1;
        marker.PlayAnimation(MarkerAnimation(m.kind));
        marker.AllocAttachSlots(3);
        marker.AllocSubParts(3);
        // Two digits at most: 123 shows as 23, a negative number as 0. For 23 the tens digit plays
        // animation 32 and the ones digit 33; 7 uses the single middle part with 37.
        const int32_t number = m.number < 0 ? 0 : m.number % 100;
        if (number < 10) {
            marker.AddSubPart(kSingleChild, pack_.Item(kParts, kDigitItem), pack_.Set(kParts));
            marker.PlaySubPartAnimation(0, kDigitAnimation + number);
        } else {
            marker.AddSubPart(kTensChild, pack_.Item(kParts, kDigitItem), pack_.Set(kParts));
            marker.PlaySubPartAnimation(0, kDigitAnimation + number / 10);
            marker.AddSubPart(kOnesChild, pack_.Item(kParts, kDigitItem), pack_.Set(kParts));
            marker.PlaySubPartAnimation(1, kDigitAnimation + number % 10);
        }
        control.AddSubPart(kMarkerAnchor, &marker);
        // Coordinates 0 and 65535 map to 15.5 and 139.5, the centres of zone cells 0 and 4, so
        // markers and overlay share one grid.
        const float at[2] = {BoardToScreen(m.x), BoardToScreen(m.y)};
        control.SetSubPartOffset(shown, at);
        ++shown;
    }
    shown_ = shown;
    ring_.Create(pack_.Item(kParts, kRingItem), pack_.Set(kParts), heap);
    ringMade_ = true;
    control.AddSubPart(kRingAnchor, &ring_);
    // The ring is added after the last marker, so its slot is the marker count. Adding another
    // sub-part before it would break this index.
    ringSlot_ = shown;
    ring_.SetPriority(kRingPriority);
    UpdateHighlight();
    // The lasting priorities are 120 plus the record index, at most 142, which stays below the
    // fallback 143, the ring's 150 and the selected marker's 151.
    for (int32_t k = 0; k < shown_; ++k) {
        priority_[k] = kShownPriority + shownMember_[k];
    }
    ApplyPriorities();
    overlay_.Bind(control.FindPart(kZoneAnchor), control.FindPart(kZoneCorner));
    control.AttachObject(kZoneAnchor, &overlay_);
}

void PolicyGraphScreen::SelectPlayer(int32_t playerId) {
    selected_ = -1;
    // Before the start shown_ is -1, so nothing is found and the selection is not remembered. If
    // an id occurs twice, the first marker wins.
    for (int32_t k = 0; k < (shown_ > 0 ? shown_ : 0); ++k) {
        if (members_[shownMember_[k]].playerId == playerId) {
            selected_ = k;
            break;
        }
    }
    UpdateHighlight();
}

void PolicyGraphScreen::UpdateHighlight() {
    if (selected_ < 0 || shown_ < 0 || selected_ >= shown_) {
        ringShown_ = 0;
        // Only the ring's slot is emptied; the markers keep their present priorities. Before the
        // start there is no slot yet and the call does nothing to the control.
        if (ringSlot_ >= 0) {
            control.SetSubPart(ringSlot_, nullptr);
        }
        return;
    }
    ringShown_ = 1;
    const FormationBoardMember& m = members_[shownMember_[selected_]];
    const float at[2] = {BoardToScreen(m.x), BoardToScreen(m.y)};
    control.SetSubPart(ringSlot_, &ring_);
    ring_.SetPriority(kRingPriority);
    control.SetSubPartOffset(ringSlot_, at);
    const int32_t previous = priority_[selected_];
    // Moves the chosen marker to 151 and closes the gap it leaves, keeping priorities distinct.
    // From 120, 121, 122, choosing marker 0 gives 151, 120, 121; choosing marker 2 next gives 143,
    // 120, 151. Choosing the same marker again changes nothing.
    if (previous != kSelectedPriority) {
        for (int32_t k = 0; k < shown_; ++k) {
            if (k != selected_ && priority_[k] > previous) {
                priority_[k] =
                    priority_[k] == kSelectedPriority ? kFallbackPriority : priority_[k] - 1;
            }
        }
        priority_[selected_] = kSelectedPriority;
    }
    ApplyPriorities();
}

void PolicyGraphScreen::ApplyPriorities() {
    // Bounded by made_, so only created parts are touched. The values reach 151 at most and fit
    // the byte.
    for (int32_t k = 0; k < made_; ++k) {
        markers_[k].SetPriority(static_cast<uint8_t>(priority_[k]));
    }
}
