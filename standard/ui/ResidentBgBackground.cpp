/*
 * Supplies the picture background that the base screen's state machine loads, fades and releases.
 * Request only records a number; the base later calls BuildBackground once the pack is loaded, and
 * DestroyBackground before the pack is released. For the club colours the build also replaces the
 * palette that the picture's first texture draws through.
 */
#include "standard/ui/ResidentBgBackground.h"

#include <cstdio>

#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_club.h"
#include "standard/sim/sim_ids.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileKinds.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ResidentBackgroundTables.h"
#include "standard/wq/wqTexture.h"

namespace {

constexpr const char* kFamilyNames[14] = {"ax", "bx", "cx", "dx", "ex", "fx", "gx",
                                          "hx", "ix", "jx", "kx", "lx", "lx", "lz"};

}  // namespace

ResidentBgBackground::~ResidentBgBackground() {
    DestroyBackground();
}

// Out-of-range families are clamped to the ends: -1 gives "ax" and 20 gives "lz".
const char* ResidentBgBackground::FamilyPaletteName(int32_t family) {
    return kFamilyNames[family < 0 ? 0 : family > 13 ? 13 : family];
}

void ResidentBgBackground::Request(int32_t number) {
    if (number == kKeep) {
        return;
    }
    // Storing 0 makes a shown background differ from the request, so it fades out and the idle
    // state then finds nothing pending.
    requested_ = number == kNone ? 0 : number;
}

int32_t ResidentBgBackground::IsSettled() const {
    if (bg_ != nullptr) {
        return bgState_ == kFadingIn || bgState_ == kShown ? 1 : 0;
    }
    return current_ == 0 && bgState_ == kIdle ? 1 : 0;
}

int32_t ResidentBgBackground::PackIdOf(int32_t number) const {
    return ResidentBgPackId(number);
}

bool ResidentBgBackground::ShouldLeave() const {
    return requested_ != current_ || PackIdOf(requested_) != loadedPackId_;
}

// If the layout does not open, bg_ stays null and the base goes on drawing its black quad.
void ResidentBgBackground::BuildBackground() {
    if (!layout_.OpenIn(pack_, "bg", heap)) {
        std::fprintf(stderr, "background pack %d has no \"bg\" layout\n",
                     static_cast<int>(loadedPackId_));
        return;
    }
    bg_ = layout_.CreateFirst(heap);
    if (current_ == kClubColours) {
        const int32_t family = sim_club_kit_family_of(kSimOwnClubAlias, 0, 0);
        const char* name = FamilyPaletteName(family);
        const FileBase* palette = FileFindResource(pack_, "PAL", name);
        if (palette != nullptr && gPaletteSlots != nullptr &&
            PaletteSlots::IsPaletteEntry(palette->GetData(),
                                         static_cast<uint32_t>(palette->GetSize()))) {
            // The palette is loaded into its slot first, then texture 0 of the layout is bound to
            // that slot.
            gPaletteSlots->SetLargeFromEntry(kPaletteSlot, palette->GetData());
            if (layout_.Set() != nullptr && layout_.Set()->GetDrawTable() != nullptr) {
                gPaletteSlots->BindLarge(wqTextureTableEntry(layout_.Set()->GetDrawTable(), 0),
                                         kPaletteSlot);
            }
        } else {
            std::fprintf(stderr, "background pack %d lacks the club colour palette %s\n",
                         static_cast<int>(loadedPackId_), name);
        }
    }
    if (bg_ != nullptr) {
        bg_->SetPartsSortLayer(static_cast<uint8_t>(sortLayer_));
    }
}

// Runs from the base's release and again from the destructor, so bg_ is nulled to keep the object
// from being destroyed twice.
void ResidentBgBackground::DestroyBackground() {
    DrawObjectQlvBase::Destroy(bg_);
    bg_ = nullptr;
    layout_.Close();
}
