/*
 * Composes a picture from three layouts of one pack: a layout of placeholder parts that is never
 * submitted for drawing, one drawable per chosen piece, and a cloud. AcquireResources fixes the
 * variant and takes the pack, OnStart makes the drawables and restarts the fade, and from then on
 * Update advances the fade and places the pieces while DrawContents submits them. The phase and
 * brightness drive both the colour scale and the status that GetStatus reports.
 */
#include "standard/menu/club/FacilityPictureScreen.h"

#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_construction.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCloud = 2;
constexpr int32_t kCloudAnimation = 0x10000;
constexpr int32_t kClubPacks[3] = {101, 102, 103};
constexpr int32_t kStadiumPacks[3] = {125, 126, 127};

}  // namespace

FacilityPictureScreen::FacilityPictureScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t mode)
    : MenuScreen(owner, id, heap), mode_(mode == 1 ? 1 : 0) {}

FacilityPictureScreen::~FacilityPictureScreen() {
    ReleaseResources();
}

int32_t FacilityPictureScreen::PackOf(int32_t mode, int32_t variant) {
    // The result indexes both three-entry tables, so it has to lie in 0..2; index 2 gives pack 127
    // in mode 1 and 103 in mode 0. AcquireResources passes a variant already mapped once, so
    // PictureVariant must leave its own results unchanged for Variant() to agree with the pack.
    const int32_t v = construction::PictureVariant(variant);
    return mode == 1 ? kStadiumPacks[v] : kClubPacks[v];
}

void FacilityPictureScreen::AcquireResources() {
    // A pack already held is kept, so a mode set after this point would change what OnStart
    // composes but not the pack it draws from.
    if (pack_.Pack() != nullptr) {
        return;
    }
    variant_ = construction::PictureVariant(
        sim_town_master(sim_state().own.club_record.town_id)->further_class);
    // Drawn in the menus' scene with the other screens (the menu task draws no scene 0); its
    // sort layer keeps it behind them.
    pack_.Acquire(*this, PackOf(mode_, variant_));
}

// Clears every pointer and the count as it goes, so a second call finds no pieces left; OnStart,
// ReleaseResources and the destructor can all come through here.
void FacilityPictureScreen::DestroyDrawables() {
    for (int32_t i = 0; i < pieceCount_; ++i) {
        DrawObjectQlvBase::Destroy(slots_[i].drawable);
        slots_[i] = {};
    }
    pieceCount_ = 0;
    DrawObjectQlvBase::Destroy(placeholder_);
    DrawObjectQlvBase::Destroy(cloud_);
    placeholder_ = cloud_ = nullptr;
}

void FacilityPictureScreen::ReleaseResources() {
    // The drawables were made from the pack's layouts, so they go before the pack does.
    DestroyDrawables();
    pack_.Release(*this);
}

// Pieces beyond the array's capacity are dropped. A piece whose drawable or placeholder is missing
// still takes an index, which keeps slots_ and pieces_ parallel.
void FacilityPictureScreen::AddPiece(const construction::PicturePiece& piece) {
    if (pieceCount_ >= construction::kMaxPicturePieces) {
        return;
    }
    Slot& s = slots_[pieceCount_];
    pieces_[pieceCount_++] = piece;
    s.placeholder = placeholder_ != nullptr ? placeholder_->FindPartById(piece.part) : nullptr;
    s.drawable = pack_.Instance(kParts, piece.item, heap);
    if (s.drawable != nullptr && s.placeholder != nullptr) {
        // The layout decides which piece covers which: each takes the sort order of its
        // placeholder part.
        s.drawable->SetPartsSortOrder(s.placeholder->GetSortOrder());
    }
}

void FacilityPictureScreen::OnStart() {
    HeapScope scope(heap);
    DestroyDrawables();
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    pack_.Open(kCloud, "cloud", heap);
    placeholder_ = pack_.Instance(kLayout, 0, heap);
    cloud_ = pack_.Instance(kCloud, 0, heap);
    if (cloud_ != nullptr) {
        cloud_->SetPartsSortPriority(1);
        cloud_->SelectAnimationById(kCloudAnimation);
    }
    construction::PicturePiece pieces[construction::kMaxPicturePieces];
    const int32_t n =
        mode_ == 0 ? construction::ComposeClubhousePicture(variant_, sim_clubhouse_level(),
                                                           sim_clubhouse_facility_list(), pieces)
                   : construction::ComposeStadiumPicture(sim_current_stadium(),
                                                         sim_stadium_facility_list(), pieces);
    for (int32_t i = 0; i < n; ++i) {
        AddPiece(pieces[i]);
    }
    // A layer set before the drawables existed was only stored, so it is applied to them now.
    SetSortLayer(layer_);
    Open();
}

int32_t FacilityPictureScreen::GetStatus() {
    if (state == kLoading || state == kReady) {
        return state;
    }
    if (state != kStarted) {
        return 7;
    }
    // Indexed by Phase, so the order must follow the enum: fading in gives 2, shown 3, fading out
    // 5 and faded out 6.
    static constexpr int32_t kStatus[4] = {2, 3, 5, 6};
    return kStatus[phase_];
}

void FacilityPictureScreen::Open() {
    phase_ = kFadingIn;
    brightness_ = 0.0f;
}

void FacilityPictureScreen::Close() {
    // The brightness is left alone, so closing during the fade-in darkens from the level reached.
    if (phase_ == kFadingIn || phase_ == kShown) {
        phase_ = kFadingOut;
    }
}

void FacilityPictureScreen::SetSortLayer(int32_t layer) {
    layer_ = layer;
    const uint8_t b = static_cast<uint8_t>(layer);
    if (cloud_ != nullptr) {
        cloud_->SetPartsSortLayer(b);
    }
    for (int32_t i = 0; i < pieceCount_; ++i) {
        if (slots_[i].drawable != nullptr) {
            slots_[i].drawable->SetPartsSortLayer(b);
        }
    }
}

void FacilityPictureScreen::Update() {
    // The brightness moves under the old phase and the phase is then judged by the new brightness,
    // so a fade's end shows in the status on the same frame. Both run before the placeholder test
    // so that the status advances even without a layout.
    brightness_ = construction::FadeBrightness(brightness_, phase_);
    phase_ = construction::FadePhase(brightness_, phase_);
    if (placeholder_ == nullptr) {
        return;
    }
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.PushTransform();
    ctx.ResetTransform();
    ctx.MultiplyColour(brightness_, brightness_, brightness_, 255.0f);
    DrawObjectQlvBase::UpdateAtPart(nullptr, placeholder_, true);
    for (int32_t i = 0; i < pieceCount_; ++i) {
        // Drops the reset and colour scale set for the placeholders, so each piece starts from the
        // context the caller had and is updated at its placeholder part. It also keeps pushes and
        // pops balanced for any number of pieces.
        ctx.PopTransform();
        ctx.PushTransform();
        DrawObjectQlvBase::UpdateAtPart(slots_[i].placeholder, slots_[i].drawable, true);
    }
    ctx.PopTransform();
    ctx.PushTransform();
    ctx.ResetTransform();
    ctx.MultiplyColour(brightness_, brightness_, brightness_, 255.0f);
    DrawObjectQlvBase::UpdateAtPart(nullptr, cloud_, true);
    ctx.PopTransform();
}

void FacilityPictureScreen::DrawContents() {
    if (phase_ == kFadedOut) {
        return;
    }
    DrawObjectQlvBase::AddToScene(cloud_);
    for (int32_t i = 0; i < pieceCount_; ++i) {
        DrawObjectQlvBase::AddToScene(slots_[i].drawable);
    }
}
