/*
 * Draws the area map and moves a highlight, a frame and two markers over it. A position goes
 * through the variant's table to an entry, which names the layout parts whose places give the five
 * drawn points. At rest, Update reads these points from the layouts every frame; when the target
 * differs from the current position, it stores start and end points and blends between them until
 * arrival. DrawContents and GetStatus share the phase and the closing flag, so a close during a
 * glide completes only when the glide ends.
 */
#include "standard/menu/player/AreaMapScreen.h"

#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kMapItem = 0;
constexpr int32_t kOverlayItem = 9;
constexpr int32_t kHighlightItem = 0;
constexpr int32_t kFrameItem = 15;
constexpr int32_t kMarkerItems[2] = {20, 21};
constexpr int32_t kAnimRest = 65540;
constexpr int32_t kAnimGlide = 65542;
constexpr int32_t kHighlightLayer = 48;
constexpr int32_t kFrameLayer = 49;
constexpr float kHalfWidth = 480.0f;
constexpr uint32_t kKeepAll = static_cast<uint32_t>(-1);

struct MapEntry {
    int32_t mapPart;
    int32_t frame[2];
    int32_t marker[2];
    int32_t animation;
    int32_t area;
};
// Entries 4 and 8 to 13 share map part 5 and the same frame and marker parts; they differ only in
// highlight animation and area. A glide between two of them has equal start and end points, so
// nothing moves and the highlight just changes at the end.
constexpr MapEntry kEntries[14] = {
    {1, {10, 11}, {12, 13}, 1, 1},  {2, {14, 15}, {16, 17}, 2, 2},  {3, {18, 19}, {20, 21}, 3, 3},
    {4, {22, 23}, {24, 25}, 6, 11}, {5, {26, 27}, {28, 29}, 7, 10}, {6, {30, 31}, {32, 33}, 8, 13},
    {7, {34, 35}, {36, 37}, 5, 12}, {8, {38, 39}, {40, 41}, 4, 14}, {5, {26, 27}, {28, 29}, 9, 7},
    {5, {26, 27}, {28, 29}, 10, 4}, {5, {26, 27}, {28, 29}, 11, 9}, {5, {26, 27}, {28, 29}, 12, 6},
    {5, {26, 27}, {28, 29}, 13, 5}, {5, {26, 27}, {28, 29}, 14, 8}};
// Map positions to entries.
constexpr int32_t kPositions14[14] = {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 5, 6, 7};
// This table leaves out entries 8 to 13, so position 5 is entry 5 (area 13) here but entry 8 (area
// 7) on the 14-area map.
constexpr int32_t kPositions8[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// The frame's corner parts: 23 and 26 at the two corners, 24 and 25 at the other two, 27 and
// 28 in the middle of the top and bottom edges, 29 in the centre.
constexpr int32_t kFrameCorners = 7;

// Gives the matching x on the other half: 100 becomes 580, 700 becomes 220, and 480 counts as the
// right half and becomes 0.
float OtherHalf(float x) {
    return x < kHalfWidth ? x + kHalfWidth : x - kHalfWidth;
}

// Finds a part's place by applying its transform on top of the current one and reading the
// translation. The push and pop leave the caller's transform unchanged. Without an instance the
// result is the current translation.
void PartPoint(DrawObjectQlvBase* o, int32_t part, float out[2]) {
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.PushTransform();
    if (o != nullptr) {
        o->ApplyPartTransformById(part, kKeepAll);
    }
    out[0] = ctx.CurrentTransform().tx;
    out[1] = ctx.CurrentTransform().ty;
    ctx.PopTransform();
}

// Draws the instance at (x, y) and advances it; true when its animation ended.
bool DrawAt(DrawObjectQlvBase* o, float x, float y) {
    // A null instance counts as not ended, so callers may rewind the instance after a true result
    // without their own null test.
    if (o == nullptr) {
        return false;
    }
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.PushTransform();
    ctx.Translate(x, y);
    o->Update();
    const bool ended = o->Advance() != 0;
    ctx.PopTransform();
    return ended;
}

}  // namespace

AreaMapScreen14::AreaMapScreen14(TaskBase* owner, int32_t id, CHeap* heap)
    : AreaMapScreen(owner, id, heap, kPositions14, 14) {}

AreaMapScreen8::AreaMapScreen8(TaskBase* owner, int32_t id, CHeap* heap)
    : AreaMapScreen(owner, id, heap, kPositions8, 8) {}

// The result indexes kEntries directly, so a position outside the table falls back to entry 0.
int32_t AreaMapScreen::EntryAt(int32_t position) const {
    return position >= 0 && position < count_ ? entries_[position] : 0;
}

int32_t AreaMapScreen::AreaAtPosition(int32_t j) const {
    return kEntries[EntryAt(j)].area;
}

// The instances were made from the pack, so they go before it. Clearing the pointers keeps a later
// call, such as the destructor's, from destroying them twice.
void AreaMapScreen::ReleaseResources() {
    for (DrawObjectQlvBase** o : {&map_, &overlay_, &highlights_[0], &highlights_[1], &frame_,
                                  &markers_[0], &markers_[1]}) {
        DrawObjectQlvBase::Destroy(*o);
        *o = nullptr;
    }
    pack_.Release(*this);
}

void AreaMapScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    map_ = pack_.Instance(kLayout, kMapItem, heap);
    overlay_ = pack_.Instance(kLayout, kOverlayItem, heap);
    for (DrawObjectQlvBase*& h : highlights_) {
        h = pack_.Instance(kParts, kHighlightItem, heap);
        DrawObjectQlvBase::PlayAnimation(h, kEntries[EntryAt(current_)].animation);
    }
    frame_ = pack_.Instance(kParts, kFrameItem, heap);
    DrawObjectQlvBase::PlayAnimation(frame_, kAnimRest);
    for (int32_t m = 0; m < 2; ++m) {
        markers_[m] = pack_.Instance(kParts, kMarkerItems[m], heap);
        DrawObjectQlvBase::PlayAnimation(markers_[m], kAnimRest);
    }
}

// A glide under way is dropped, but the current and target positions stay; if they differ, the
// next Update starts the glide again from the current position.
void AreaMapScreen::Open() {
    phase_ = 0;
    closing_ = 0;
}

void AreaMapScreen::ReadPoints(int32_t entry, float out[kPoints][2]) {
    const MapEntry& e = kEntries[entry];
    PartPoint(map_, e.mapPart, out[0]);
    PartPoint(overlay_, e.frame[0], out[1]);
    PartPoint(overlay_, e.frame[1], out[2]);
    PartPoint(overlay_, e.marker[0], out[3]);
    PartPoint(overlay_, e.marker[1], out[4]);
}

void AreaMapScreen::Update() {
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.ResetTransform();
    ctx.Translate(offset_[0], offset_[1]);
    for (DrawObjectQlvBase* o : {map_, overlay_}) {
        if (o != nullptr) {
            o->Update();
            o->Advance();
        }
    }
    if (phase_ == 0) {
        // Reading the points again each frame at rest also replaces an end point shifted across
        // the seam with the real one.
        ReadPoints(EntryAt(current_), points_);
        if (target_ != current_) {
            const int32_t from = EntryAt(current_);
            const int32_t to = EntryAt(target_);
            factor_ = 0;
            ReadPoints(to, end_);
            for (int32_t p = 0; p < kPoints; ++p) {
                start_[p][0] = points_[p][0];
                start_[p][1] = points_[p][1];
                // Across the seam of the two screens the glide takes the short way.
                if ((from == 5 && to == 6) || (from == 6 && to == 5)) {
                    // With start x 400 and end x 50 the end becomes 530, so the point moves 130 to
                    // the right instead of 350 back. The second highlight, drawn 480 away, then
                    // comes in at the real place.
                    end_[p][0] += end_[p][0] > start_[p][0] ? -kHalfWidth : kHalfWidth;
                }
            }
            for (DrawObjectQlvBase* m : markers_) {
                DrawObjectQlvBase::PlayAnimation(m, kAnimGlide);
            }
            phase_ = 1;
        }
    } else {
        for (int32_t p = 0; p < kPoints; ++p) {
            for (int32_t k = 0; k < 2; ++k) {
                points_[p][k] = start_[p][k] + (end_[p][k] - start_[p][k]) * factor_;
            }
        }
        // The factor is raised after use, so the first glide frame still draws the start points.
        // The exact target is drawn by the next frame's read at rest.
        factor_ += 0.1f;
        if (factor_ > 1.0f) {
            factor_ = 1.0f;
            current_ = target_;
            for (DrawObjectQlvBase* m : markers_) {
                DrawObjectQlvBase::PlayAnimation(m, kAnimRest);
            }
            // The highlight takes the new area's animation only on arrival; during the glide it
            // keeps the old one.
            for (DrawObjectQlvBase* h : highlights_) {
                DrawObjectQlvBase::PlayAnimation(h, kEntries[EntryAt(current_)].animation);
            }
            phase_ = 0;
        }
    }
    DrawAt(highlights_[0], points_[0][0], points_[0][1]);
    DrawAt(highlights_[1], OtherHalf(points_[0][0]), points_[0][1]);
    if (frame_ != nullptr) {
        const float* a = points_[1];
        const float* b = points_[2];
        const float corners[kFrameCorners][2] = {{a[0], a[1]},
                                                 {b[0], a[1]},
                                                 {a[0], b[1]},
                                                 {b[0], b[1]},
                                                 {(a[0] + b[0]) / 2, a[1]},
                                                 {(a[0] + b[0]) / 2, b[1]},
                                                 {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2}};
        // For corners a (100, 50) and b (180, 90), part 23 goes to a, part 26 to b and part 29 to
        // the centre (140, 70). A part the frame lacks is skipped.
        for (int32_t c = 0; c < kFrameCorners; ++c) {
            if (QlvPart* part = frame_->FindPartById(23 + c)) {
                part->SetPosition(corners[c][0], corners[c][1]);
            }
        }
        // Rewinding at the end makes the rest animation loop. During a glide an ended animation is
        // not rewound.
        if (DrawAt(frame_, a[0], a[1]) && phase_ == 0) {
            frame_->SetTime(0);
        }
    }
    for (int32_t m = 0; m < 2; ++m) {
        if (DrawAt(markers_[m], points_[3 + m][0], points_[3 + m][1]) && phase_ == 0) {
            markers_[m]->SetTime(0);
        }
    }
    ctx.ResetTransform();
}

void AreaMapScreen::DrawContents() {
    // Once closed and still, the map is done: the next menu shows over the background alone.
    if (closing_ != 0 && phase_ == 0) {
        return;
    }
    for (DrawObjectQlvBase* o :
         {map_, overlay_, highlights_[0], highlights_[1], frame_, markers_[0], markers_[1]}) {
        DrawObjectQlvBase::AddToScene(o);
    }
}

int32_t AreaMapScreen::GetStatus() {
    if (state == kLoading || state == kReady) {
        return state;
    }
    if (state != kStarted) {
        return 7;
    }
    if (closing_ == 0) {
        return 3;
    }
    // A closed map reports 5 while a glide still runs and 6 once it is still, which is also when
    // DrawContents stops adding it.
    return phase_ != 0 ? 5 : 6;
}

// The given layer reaches only the map, overlay and markers; the highlights and frame keep their
// fixed layers 48 and 49. Priority 255 orders the markers within the shared layer.
void AreaMapScreen::SetSortLayer(int32_t layer) {
    for (DrawObjectQlvBase* o : {map_, overlay_}) {
        if (o != nullptr) {
            o->SetPartsSortLayer(static_cast<uint8_t>(layer));
        }
    }
    for (DrawObjectQlvBase* m : markers_) {
        if (m != nullptr) {
            m->SetPartsSortLayer(static_cast<uint8_t>(layer));
            m->SetPartsSortPriority(255);
        }
    }
    for (DrawObjectQlvBase* h : highlights_) {
        if (h != nullptr) {
            h->SetPartsSortLayer(kHighlightLayer);
        }
    }
    if (frame_ != nullptr) {
        frame_->SetPartsSortLayer(kFrameLayer);
    }
}

void AreaMapScreen::SetOffset(const float point[2]) {
    offset_[0] = point[0];
    offset_[1] = point[1];
}

int32_t AreaMapScreen::HighlightAnimation() const {
    return highlights_[0] != nullptr ? highlights_[0]->GetAnimationId() : -1;
}

int32_t AreaMapScreen::MarkerAnimation() const {
    return markers_[0] != nullptr ? markers_[0]->GetAnimationId() : -1;
}
