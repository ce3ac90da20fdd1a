/*
 * Shows the clubhouse facilities as a scrolling list of icons, with the spaces in use and a star
 * rating for each effect category. OnStart opens the layouts and calls Build, which takes a
 * snapshot of the grounds, creates the list control and its rows, and attaches the fixed parts.
 * UpdateSpaces and UpdateRatings then set the animations of those parts, so they need a finished
 * Build. Refresh repeats Teardown and Build over layouts and files that stay open.
 */
#include "standard/menu/club/FacilityListScreens.h"

#include <algorithm>
#include <cstdio>

#include "standard/core/MemoryManager.h"
#include "standard/menu/club/PictureBlocks.h"
#include "standard/sim/sim_construction.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kCancel = 10000;
constexpr int32_t kStarItem = 105;
constexpr int32_t kStarBase = 110;
constexpr int32_t kDigitItem = 94;
constexpr int32_t kBadgeItem = 90;
constexpr int32_t kCursorItem = 113;

}  // namespace

FacilityListScreen::~FacilityListScreen() {
    FacilityListScreen::ReleaseResources();
}

// The null tests let a repeated call keep the files it already holds, and a file that could not be
// acquired is not waited for.
void FacilityListScreen::AcquireResources() {
    HeapScope scope(heap);
    if (pack_ == nullptr) {
        pack_ = ScreenAcquirePack(owner, kPack, heap);
        if (pack_ != nullptr) {
            AddResourceWait(pack_);
        }
    }
    if (archive_ == nullptr) {
        archive_ = ScreenAcquireFile(owner, kIconArchive, heap);
        if (archive_ != nullptr) {
            AddResourceWait(archive_);
        }
    }
}

// Undoes Build and can be called repeatedly: made_ bounds the row loop, and built_ guards the
// fixed parts. Each row is released before its texture set, and the set before the texture it is
// bound to.
void FacilityListScreen::Teardown() {
    HeapScope scope(heap);
    for (int32_t i = 0; i < made_; ++i) {
        rows_[i].Release();
        delete sets_[i];
        sets_[i] = nullptr;
        FreePictureBlock(textures_[i]);
    }
    made_ = 0;
    if (built_) {
        for (ListPart& p : stars_) {
            p.Release();
        }
        for (ListPart& p : digits_) {
            p.Release();
        }
        badgePart_.Release();
    }
    control.Release();
    built_ = false;
}

void FacilityListScreen::ReleaseResources() {
    // The parts built from the layouts must go before the layouts close, and the layouts before
    // the files they were opened in.
    Teardown();
    layout_.Close();
    parts_.Close();
    iconLayout_.Close();
    for (FileBase** f : {&pack_, &archive_}) {
        if (*f != nullptr) {
            ScreenReleaseResource(owner, *f);
            *f = nullptr;
        }
    }
}

void FacilityListScreen::OnStart() {
    HeapScope scope(heap);
    layout_.OpenIn(pack_, "layout", heap);
    parts_.OpenIn(pack_, "parts", heap);
    iconLayout_.Open(kCommonPack, "construction_icon", heap);
    Build();
}

void FacilityListScreen::Build() {
    // The snapshot comes first because the icons, rows and ratings are all counted from grounds_.
    construction::CollectClubhouseGrounds(sim_clubhouse_facility_list(), grounds_);
    control.Create(parts_.Item(0), parts_.Set(), Input(), 0x120, 14, kSimFacilityListSlots, 1,
                   kCancel, heap);
    control.CreateFrameLayout(layout_.Item(0), layout_.Set(), 1);
    LoadIcons();
    // Three stars in a row belong to one category: star j of category c is 3c + j, so c = 2, j = 1
    // is star 7 at layout part 70.
    for (int32_t k = 0; k < 27; ++k) {
        stars_[k].Create(parts_.Item(kStarItem), parts_.Set(), heap);
        stars_[k].AllocAttachSlots(1);
        control.AddFixedPart(63 + k, &stars_[k], 0, 0);
    }
    digits_[0].Create(parts_.Item(kDigitItem), parts_.Set(), heap);
    digits_[1].Create(parts_.Item(kDigitItem), parts_.Set(), heap);
    control.AddFixedPart(3, &digits_[0], 0, 0);
    control.AddFixedPart(4, &digits_[1], 0, 0);
    badgePart_.Create(parts_.Item(kBadgeItem), parts_.Set(), heap);
    control.AddFixedPart(2, &badgePart_, 0, 0);
    built_ = true;
    UpdateSpaces();
    UpdateRatings();
}

// Makes a texture and a set for each entry, then names the visible places, then attaches one row
// part per entry. Without a loaded archive the textures are created but left unfilled.
void FacilityListScreen::LoadIcons() {
    const void* archive = FileBase::IsLoaded(archive_) ? archive_->GetData() : nullptr;
    for (int32_t i = 0; i < grounds_.count; ++i) {
        const FacilitySlot& e = grounds_.entries[i];
        icons_[i] =
            construction::ClubhouseIcon(e, construction::UpgradeStateOf(grounds_, e.item_id),
                                        sim_clubhouse_facility_master(e.item_id)[10]);
        textures_[i] = NewPictureBlock<ClubhouseIconTexture>();
        sets_[i] = new QlvSingleTexture;
        if (textures_[i] != nullptr) {
            textures_[i]->CreateTexture();
            if (archive != nullptr) {
                textures_[i]->LoadFromPack(icons_[i], archive);
            }
            sets_[i]->Bind(textures_[i]->GetTextureId(), heap);
        }
    }
    // The rows: at most the places the layout has; further entries scroll into them.
    places_ = construction::IconRowPlaces(grounds_.count);
    char name[48];
    // Place names end in a two-digit number counted from 1: with first = 4, row 0 gets the suffix
    // 05.
    for (int32_t r = 0; r < places_.rows; ++r) {
        std::snprintf(name, sizeof name, "%s%02d", places_.name,
                      static_cast<int>(places_.first + r + 1));
        control.AddRowNamed(name, 0, 0);
    }
    for (int32_t i = 0; i < grounds_.count; ++i) {
        ListPart& p = rows_[i];
        p.Create(iconLayout_.FirstItem(), sets_[i], heap);
        p.SetCursorLayout(2, parts_.Item(kCursorItem), parts_.Set());
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        control.AttachRowPart(&p, 0);
        // Raised row by row so that Teardown releases exactly the rows that were created.
        made_ = i + 1;
    }
}

// The cursor returns to the start because the new list may be shorter. The sort layer is set again
// since Teardown released the control that carried it.
void FacilityListScreen::Refresh() {
    SetCursor(0);
    control.ResetCursor();
    Teardown();
    HeapScope scope(heap);
    Build();
    SetSortLayer(sortLayer);
}

// A negative cursor reads as the first entry.
const FacilitySlot& FacilityListScreen::GetCurrentEntry() const {
    const int32_t c = control.GetCursor();
    return Entry(c < 0 ? 0 : c);
}

int32_t FacilityListScreen::GetUpgradeState() const {
    return construction::UpgradeStateOf(grounds_, GetCurrentEntry().item_id);
}

// Sums the sizes over the simulation's whole list rather than the snapshot, skipping empty slots
// whose id is 0.
void FacilityListScreen::UpdateSpaces() {
    badge_ =
        construction::ClubhouseBadgeAnimation(sim_clubhouse_level_master(sim_clubhouse_level())[2]);
    badgePart_.PlayAnimation(badge_);
    used_ = 0;
    const FacilitySlot* list = sim_clubhouse_facility_list();
    for (int32_t s = 0; s < kSimFacilityListSlots; ++s) {
        if (list[s].item_id != 0) {
            used_ += sim_clubhouse_facility_master(list[s].item_id)[10];
        }
    }
    // Digit d plays animation 95 + d: 37 spaces give 102 for the ones and 98 for the tens. Below
    // 10 the tens digit is hidden.
    ones_ = 95 + used_ % 10;
    digits_[0].PlayAnimation(ones_);
    tens_ = used_ >= 10 ? 95 + (used_ / 10) % 10 : -1;
    digits_[1].visible = tens_ >= 0 ? 1 : 0;
    if (tens_ >= 0) {
        digits_[1].PlayAnimation(tens_);
    }
}

int32_t FacilityListScreen::Star(int32_t c, int32_t j) const {
    return c >= 0 && c < kCategories && j >= 0 && j < 3 ? stars_state_[c][j] : 0;
}

// Adds up each category's effect bytes over the entries whose countdown is 0, so a facility with
// time still to run does not count.
void FacilityListScreen::UpdateRatings() {
    int32_t totals[kCategories] = {};
    for (int32_t i = 0; i < grounds_.count; ++i) {
        if (grounds_.entries[i].countdown != 0) {
            continue;
        }
        const uint8_t* rec = sim_clubhouse_facility_master(grounds_.entries[i].item_id);
        for (int32_t c = 0; c < kCategories; ++c) {
            totals[c] += rec[11 + c];
        }
    }
    FacilityEffectLevel levels[8];
    sim_facility_effect_levels(levels);
    for (int32_t c = 0; c < kCategories; ++c) {
        // Category c reads levels[c + 1]. From c = 7 on that would pass the end of the eight
        // levels, so the base is 0.
        const int32_t base = c + 1 < 8 ? levels[c + 1].base : 0;
        for (int32_t j = 0; j < 3; ++j) {
            // State 0 hides the star, 1 plays the base animation, and 2 plays the one named
            // "facilities".
            const int32_t s = construction::RatingStar(base, totals[c], j);
            stars_state_[c][j] = s;
            ListPart& p = stars_[3 * c + j];
            p.visible = s != 0 ? 1 : 0;
            if (s == 1) {
                p.PlayAnimation(kStarBase);
            } else if (s == 2) {
                p.PlayAnimationNamed("facilities");
            }
        }
    }
}
