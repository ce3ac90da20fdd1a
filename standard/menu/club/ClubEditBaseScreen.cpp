/*
 * Builds the club editor's base menu as linked cursor spots with fixed parts for texts, emblem,
 * colour and frame. AcquireResources starts the pack and emblem loads, IsReady polls the emblem,
 * and OnStart creates the parts for the full or the re-edit layout. Texts and colour may be set at
 * any time: they are stored in the screen, and OnStart applies what is there. Each Update places
 * the 3D edit preview, which belongs to another task, beside part 10 and switches it on or off.
 */
#include "standard/menu/club/ClubEditBaseScreen.h"

#include "standard/app/NewGameSetup.h"
#include "standard/app/ScreenLayoutPack.h"
#include "standard/app/TaskClubView.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/ClubEditRules.h"
#include "standard/sim/sim_ids.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kParts = 1;
constexpr int32_t kCursorItem = 101;
constexpr int32_t kPictureAnimation = 0x10002;
// The edit preview (task row 12) beside part 10, and the screen's right edge.
constexpr int32_t kEditPreviewRow = 12;
constexpr int32_t kPreviewWidth = 70;
constexpr int32_t kPreviewHeight = 142;
constexpr int32_t kScreenWidth = 480;

// Columns are child, item, up, down, left, right; the last four are spot indices in the same
// table. Spot 2 {15, 59, 6, 6, 4, 4} leads to spot 6 up and down and to spot 4 left and right.
constexpr ClubEditBaseScreen::SpotLink kFull[7] = {
    {11, 55, 4, 3, 6, 1}, {12, 55, 4, 3, 0, 5}, {15, 59, 6, 6, 4, 4}, {13, 59, 0, 4, 6, 6},
    {14, 59, 3, 0, 2, 2}, {16, 63, 2, 2, 1, 6}, {17, 67, 2, 2, 5, 0}};
constexpr ClubEditBaseScreen::SpotLink kReEdit[3] = {
    {11, 55, 2, 2, 2, 1}, {12, 55, 2, 2, 0, 2}, {15, 59, 0, 0, 1, 0}};

// The club of the new game being set up, or the own-club alias when there is no setup.
int32_t OwnClub() {
    return gNewGameSetup != nullptr ? gNewGameSetup->clubId : kSimOwnClubAlias;
}

}  // namespace

// A spot outside the chosen table gives its spot 0, so the reference is always valid.
const ClubEditBaseScreen::SpotLink& ClubEditBaseScreen::Link(bool full, int32_t spot) {
    const int32_t n = SpotCount(full);
    const int32_t k = spot >= 0 && spot < n ? spot : 0;
    return full ? kFull[k] : kReEdit[k];
}

void ClubEditBaseScreen::AcquireResources() {
    pack_.Acquire(*this, kClubEditPack);
    HeapScope scope(heap);
    // Drops an emblem from an earlier run before the new load starts.
    emblem_.Release();
    emblem_.LoadClubEmblem(OwnClub(), heap);
}

int32_t ClubEditBaseScreen::IsReady() {
    // An emblem with no pending file also counts as ready, so that it cannot hold up the start.
    return emblem_.PollLoad() != 0 || emblem_.pendingFile == nullptr ? 1 : 0;
}

void ClubEditBaseScreen::ReleaseResources() {
    control.Release();
    // The pointer came from the control, so it is cleared with it; Update then finds no anchor and
    // hides the preview.
    main_ = nullptr;
    if (built_) {
        for (ListPart& p : spots_) {
            p.Release();
        }
        for (ListPart& p : textParts_) {
            p.Release();
        }
        frame_.Release();
        colourPart_.Release();
        emblemPart_.Release();
        built_ = false;
    }
    emblemLayout_.Close();
    // Deleted after the emblem part that draws with it and before the emblem whose texture it is
    // bound to.
    delete emblemSet_;
    emblemSet_ = nullptr;
    emblem_.Release();
    pack_.Release(*this);
}

void ClubEditBaseScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(heap)) {
        return;
    }
    main_ = control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(),
                           LinkCursorControl::kFlagNoCancel, 0, 10000, heap);
    // Enough for the full layout: 7 spots, 4 texts, the emblem, the colour part and the frame make
    // 14.
    control.AllocEntries(14);
    built_ = true;
    static constexpr int32_t kCursorPlace[4] = {56, 60, 64, 68};
    for (int32_t s = 0; s < SpotCount(full_); ++s) {
        const SpotLink& l = Link(full_, s);
        ListPart& p = spots_[s];
        p.Create(pack_.Item(kParts, l.item), pack_.Set(kParts), heap);
        // Items 55, 59, 63 and 67 give indices 0 to 3 and so cursor places 56, 60, 64 and 68, each
        // the item plus one.
        p.SetCursorLayout(kCursorPlace[(l.item - 55) / 4 & 3], pack_.Item(kParts, kCursorItem),
                          pack_.Set(kParts));
        control.AddSpot(l.child, &p, s, l.up, l.down, l.left, l.right);
    }
    // The name parts' texts (item 120), the town's and the combined name's (item 123).
    for (int32_t k = 0; k < 4; ++k) {
        const bool name = k < 2;
        ListPart& p = textParts_[k];
        p.Create(pack_.Item(kParts, name ? 120 : 123), pack_.Set(kParts), heap);
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AddEmptyTextBox(name ? 121 : 124, name ? 122 : 125, 1, 32, 1);
        p.SetText(0, texts_[k]);
        // All four text parts are created, so SetText can write to any of them; re-editing places
        // only the two name parts. Text k sits on child 5 + k.
        if (full_ || name) {
            control.AddFixedSpot(5 + k, &p);
        }
    }
    if (full_) {
        // The texture is made once, from a finished load, before its id is bound; without it the
        // emblem part is left out.
        if (emblemSet_ == nullptr && emblem_.PollLoad() != 0) {
            emblem_.CreateTexture();
            emblemSet_ = new QlvSingleTexture;
            emblemSet_->Bind(emblem_.GetTextureId(), heap);
            emblemLayout_.Open(ScreenLayoutPack::kCommonPack, "team_emblem_form", heap);
        }
        if (emblemSet_ != nullptr && emblemLayout_.FirstItem() != nullptr) {
            emblemPart_.Create(emblemLayout_.FirstItem(), emblemSet_, heap);
            emblemPart_.PlayAnimation(kPictureAnimation);
            control.AddFixedSpot(9, &emblemPart_);
        }
        colourPart_.Create(pack_.Item(kParts, 51), pack_.Set(kParts), heap);
        if (DrawObjectQlvBase* d = colourPart_.Main()) {
            // The part draws through tint_, so a later SetColour needs to change only the
            // modifier.
            d->SetPartModifierById(52, &tint_);
        }
        tint_.SetColor(colour_);
        control.AddFixedSpot(4, &colourPart_);
    }
    frame_.Create(pack_.Item(kParts, 47), pack_.Set(kParts), heap);
    frame_.PlayAnimation(full_ ? 48 : 49);
    control.AddFixedSpot(3, &frame_);
    control.SetLayer(static_cast<uint8_t>(layer));
}

// Takes (x, y) as the top left corner, cut to whole numbers, and returns the centre: (100, 50)
// gives centre (135, 121) with size 70 by 142.
UniformEditView ClubEditBaseScreen::PreviewRectangle(float x, float y) {
    const auto ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    return {ix + kPreviewWidth / 2, iy + kPreviewHeight / 2, kPreviewWidth, kPreviewHeight};
}

void ClubEditBaseScreen::ShowPreview(bool shown) {
    if (gTaskManager != nullptr) {
        // The cast checks that the row really holds the edit task; otherwise nothing happens.
        if (auto* t = dynamic_cast<TaskEditTop3D*>(gTaskManager->GetTask(kEditPreviewRow))) {
            t->enabled = shown ? 1 : 0;
        }
    }
}

void ClubEditBaseScreen::Update() {
    HotSpotScreen::Update();
    const QlvPart* anchor = main_ != nullptr ? main_->FindPartById(10) : nullptr;
    if (gEditTopView == nullptr || anchor == nullptr) {
        ShowPreview(false);
        return;
    }
    float x, y;
    anchor->GetPosition(&x, &y);
    const UniformEditView v = PreviewRectangle(x, y);
    gEditTopView->SetViewport(v.x, v.y, v.w, v.h);
    // Centre plus half the width is the right edge. It may reach 480, so the preview shows for an
    // anchor x up to 410.
    ShowPreview(PreviewShown(v.x + v.w / 2, phase, screenFlags));
}

bool ClubEditBaseScreen::PreviewShown(int32_t right, int32_t phase, uint32_t flags) {
    return right <= kScreenWidth && phase != 4 && (flags & (kFlagHidden | kFlagNoDraw)) == 0;
}

void ClubEditBaseScreen::SetText(int32_t k, const char16_t* text) {
    if (k < 0 || k >= 4) {
        return;
    }
    // Stored even before the parts exist, as OnStart fills them from texts_; null is stored as an
    // empty text.
    StoreClubName(texts_[k], 32, text != nullptr ? text : u"");
    if (built_) {
        textParts_[k].SetText(0, texts_[k]);
    }
}

void ClubEditBaseScreen::SetTownName(int32_t town) {
    char16_t name[32] = {};
    // A town of 0 or less leaves the name empty, which clears the town text.
    if (town > 0) {
        TownFullName(name, 32, town);
    }
    SetText(kTextTown, name);
}

void ClubEditBaseScreen::SetColour(int32_t colour) {
    GetPaletteColor(colour_, colour);
    tint_.SetColor(colour_);
}
