/*
 * Shows a map that slides under a cursor until the wanted club's spot lies beneath it. Clubs are
 * turned into part numbers, and the anchor instance, which is not drawn, supplies the screen
 * positions of those parts. Update compares requested_ with shown_, starts a slide when they
 * differ, and shifts the map by cursor position minus spot position.
 */
#include "standard/menu/system/ClubMapScreen.h"

#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCursor = 2;
constexpr int32_t kAnchorItem = 6;
constexpr int32_t kMapItem = 43;
constexpr int32_t kAnimSlide = 0x10006;
constexpr int32_t kAnimLand = 0x10004;
constexpr int32_t kAnimRest = 0x10005;
constexpr uint32_t kKeepAll = static_cast<uint32_t>(-1);

struct Spot {
    int32_t club;
    int32_t part;
};
// Club 21 is at part 27, for example. The first row is also the fallback for a club not listed, so
// it must stay first.
constexpr Spot kSpots[36] = {
    {21, 27}, {1, 8},   {2, 13},  {3, 20},  {4, 24},  {24, 18}, {5, 12},  {6, 10},  {7, 17},
    {9, 21},  {10, 14}, {11, 22}, {12, 9},  {13, 19}, {14, 15}, {28, 16}, {16, 35}, {18, 11},
    {8, 32},  {15, 34}, {17, 38}, {32, 33}, {33, 40}, {34, 41}, {35, 42}, {36, 43}, {19, 25},
    {20, 26}, {22, 28}, {23, 29}, {25, 23}, {26, 30}, {27, 31}, {29, 36}, {30, 37}, {31, 39}};

struct Region {
    int32_t code;
    int32_t part;
};
constexpr Region kRegions[18] = {{3, 45},  {4, 46},  {7, 47},  {16, 48}, {19, 49}, {20, 50},
                                 {24, 52}, {25, 51}, {29, 53}, {30, 54}, {31, 55}, {32, 56},
                                 {35, 58}, {39, 57}, {42, 61}, {45, 59}, {46, 60}, {47, 62}};

}  // namespace

// Codes and parts don't run in step (24 gives 52, but 25 gives 51), hence the table. An unlisted
// code, 0 included, gives part 44.
int32_t ClubMapScreen::RegionPart(int32_t region) {
    for (const Region& r : kRegions) {
        if (r.code == region) {
            return r.part;
        }
    }
    return 44;
}

int32_t ClubMapScreen::SpotPart(int32_t club) {
    // These two clubs have no fixed spot: theirs follows the town held in the season state.
    // Without a town record the region is 0, which leads to part 44.
    if (club == 228 || club == 229) {
        const SeasonState& s = sim_state();
        const TownMaster* town = sim_town_master(club == 228 ? s.club228_town : s.club229_town);
        return RegionPart(town != nullptr ? town->map_point_id : 0);
    }
    for (const Spot& s : kSpots) {
        if (s.club == club) {
            return s.part;
        }
    }
    return kSpots[0].part;
}

void ClubMapScreen::ReleaseResources() {
    // Goes through the addresses of the members so that the members themselves are cleared, which
    // makes a repeated release harmless to them.
    for (DrawObjectQlvBase** o : {&anchor_, &map_, &cursor_}) {
        DrawObjectQlvBase::Destroy(*o);
        *o = nullptr;
    }
    pack_.Release(*this);
}

void ClubMapScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "team_layout", heap);
    pack_.Open(kParts, "team_parts", heap);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    anchor_ = pack_.Instance(kLayout, kAnchorItem, heap);
    map_ = pack_.Instance(kParts, kMapItem, heap);
    cursor_ = pack_.InstanceByName(kCursor, "japan_map_cursor", heap);
    DrawObjectQlvBase::PlayAnimation(cursor_, kAnimLand);
}

// Uses the transform stack to calculate: applies the part's transform, reads the resulting
// translation and restores the stack. The result includes whatever the caller has already applied,
// and without an anchor it is just that.
void ClubMapScreen::PartPosition(int32_t part, float out[2]) {
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.PushTransform();
    if (anchor_ != nullptr) {
        anchor_->ApplyPartTransformById(part, kKeepAll);
    }
    out[0] = ctx.CurrentTransform().tx;
    out[1] = ctx.CurrentTransform().ty;
    ctx.PopTransform();
}

void ClubMapScreen::Update() {
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.ResetTransform();
    ctx.Translate(screenOffset_[0], screenOffset_[1]);
    if (anchor_ != nullptr) {
        anchor_->Update();
    }
    // The cursor is updated inside this push so that it sits on its part; the pop then restores
    // the screen offset for the spots and the map.
    ctx.PushTransform();
    if (anchor_ != nullptr) {
        anchor_->ApplyPartTransformById(kCursorPart, kKeepAll);
    }
    cursorPoint_[0] = ctx.CurrentTransform().tx;
    cursorPoint_[1] = ctx.CurrentTransform().ty;
    if (cursor_ != nullptr) {
        cursor_->Update();
    }
    ctx.PopTransform();
    // At rest the offset is worked out afresh on each Update. With the cursor at x 200 and the
    // spot at 150, the map moves by 50, which brings the spot under the cursor.
    if (!moving_) {
        float spot[2];
        PartPosition(SpotPart(shown_), spot);
        offset_[0] = cursorPoint_[0] - spot[0];
        offset_[1] = cursorPoint_[1] - spot[1];
        // A request made during a slide waits until the slide has ended, then starts a new one
        // from there. shown_ changes when the slide starts, not when it lands.
        if (requested_ != shown_) {
            start_[0] = offset_[0];
            start_[1] = offset_[1];
            t_ = 0;
            shown_ = requested_;
            PartPosition(SpotPart(shown_), spot);
            end_[0] = cursorPoint_[0] - spot[0];
            end_[1] = cursorPoint_[1] - spot[1];
            DrawObjectQlvBase::PlayAnimation(cursor_, kAnimSlide);
            moving_ = true;
        }
    } else {
        // t_ is used before it is raised, so the slide is drawn at 0, 0.1, 0.2 and so on. When it
        // passes 1 the slide ends, and the next Update sets the exact final offset in the resting
        // branch.
        offset_[0] = start_[0] + (end_[0] - start_[0]) * t_;
        offset_[1] = start_[1] + (end_[1] - start_[1]) * t_;
        t_ += 0.1f;
        if (t_ > 1.0f) {
            t_ = 1.0f;
            DrawObjectQlvBase::PlayAnimation(cursor_, kAnimLand);
            moving_ = false;
        }
    }
    ctx.PushTransform();
    ctx.Translate(offset_[0], offset_[1]);
    if (map_ != nullptr) {
        map_->Update();
    }
    ctx.PopTransform();
    // Advance must stay ahead of the moving_ test: it has to run during a slide too, or the slide
    // animation would freeze. At rest, an ended landing goes over to the rest animation, which
    // then repeats.
    if (cursor_ != nullptr && cursor_->Advance() != 0 && !moving_) {
        DrawObjectQlvBase::PlayAnimation(cursor_, kAnimRest);
        cursor_->SetTime(0);
    }
}

void ClubMapScreen::DrawContents() {
    DrawObjectQlvBase::AddToScene(map_);
    DrawObjectQlvBase::AddToScene(cursor_);
}

// An open map reports 3 even while sliding. Once closed it reports 5 until the current slide has
// ended, then 6.
int32_t ClubMapScreen::GetStatus() {
    if (state == kLoading || state == kReady) {
        return state;
    }
    if (state != kStarted) {
        return 7;
    }
    if (!closed_) {
        return 3;
    }
    return moving_ ? 5 : 6;
}

void ClubMapScreen::SetSortLayer(int32_t layer) {
    for (DrawObjectQlvBase* o : {map_, cursor_}) {
        if (o != nullptr) {
            o->SetPartsSortLayer(static_cast<uint8_t>(layer));
            o->SetPartsSortPriority(255);
        }
    }
}

// Only stores the point; the next Update applies it to the cursor and the map alike.
void ClubMapScreen::SetOffset(const float point[2]) {
    screenOffset_[0] = point[0];
    screenOffset_[1] = point[1];
}

int32_t ClubMapScreen::CursorAnimation() const {
    return cursor_ != nullptr ? cursor_->GetAnimationId() : -1;
}
