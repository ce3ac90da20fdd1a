/*
 * Builds a scrolling list with one row per area, each showing a name and an icon. SetAreas has to
 * run before OnStart, because the rows, icon textures and scroll bar are built from the list it
 * leaves. AcquireResources requests the layout pack and the icon archive, OnStart builds from
 * them, and ReleaseResources takes it all down. Rows use the single textures and those are bound
 * to the icon textures, so they are released in that order.
 */
#include "standard/menu/player/AreaListScreen.h"

#include <new>

#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCursor = 2;
constexpr int32_t kFontSize = 1;
constexpr int32_t kUnits = 18;
constexpr int32_t kHeaderText = 38;
constexpr int32_t kIconLayout = 3;
constexpr int32_t kIconPart = 18;
constexpr int32_t kIconAnimation = 0x10000;

}  // namespace

// Valid ids move to the front and keep their order, so {3, 0, 14, 20} followed by zeros gives 3,
// 14 and a count of 2. Duplicates stay as separate rows. The unused tail is zeroed, so AreaAt
// gives 0 for an empty list.
void AreaListScreen::SetAreas(const int32_t ids[kMaxAreas]) {
    count_ = 0;
    for (int32_t i = 0; i < kMaxAreas; ++i) {
        if (ids[i] > 0 && ids[i] < 15) {
            areas_[count_++] = ids[i];
        }
    }
    for (int32_t i = count_; i < kMaxAreas; ++i) {
        areas_[i] = 0;
    }
}

// The cancel result 10000 also lies outside the list and would give the first area, so a caller
// has to test for cancel before asking.
int32_t AreaListScreen::AreaAt(int32_t row) const {
    return row >= 0 && row < count_ ? areas_[row] : areas_[0];
}

int32_t AreaListScreen::RowIcon(int32_t row) const {
    return row >= 0 && row < made_ ? rowIcons_[row] : -1;
}

void AreaListScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    if (icons_ == nullptr) {
        HeapScope scope(heap);
        icons_ = ScreenAcquireFile(owner, kIconArchive, heap);
        if (icons_ != nullptr) {
            AddResourceWait(icons_);
        }
    }
}

void AreaListScreen::ReleaseResources() {
    // Only the rows counted in made_ were created, so a release before OnStart touches none.
    for (int32_t i = 0; i < made_; ++i) {
        rows_[i].Release();
    }
    made_ = 0;
    {
        HeapScope scope(heap);
        for (int32_t t = 0; t < kMaxAreas; ++t) {
            delete singles_[t];
            singles_[t] = nullptr;
            // The textures were constructed in place in one raw block, so each destructor is
            // called by hand before the block is freed.
            if (textures_ != nullptr) {
                textures_[t].~RegionIconTexture();
            }
        }
        MemFree(textures_);
        textures_ = nullptr;
    }
    if (icons_ != nullptr) {
        ScreenReleaseResource(owner, icons_);
        icons_ = nullptr;
    }
    if (fixedMade_) {
        header_.Release();
        frame_.Release();
        footer_.Release();
        fixedMade_ = false;
    }
    control.Release();
    pack_.Release(*this);
}

void AreaListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "team_layout", heap);
    pack_.Open(kParts, "team_parts", heap);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kIconLayout, "region_icon", heap);
    // One icon texture per row slot, each set to the icon of its area; the GE reads the
    // blocks, so they live in game memory.
    textures_ = static_cast<RegionIconTexture*>(
        MemAllocAligned(sizeof(RegionIconTexture) * static_cast<size_t>(kMaxAreas), 16));
    // Without a loaded archive the rows are still built, and RowIcon then reports -1 for them.
    const void* archive = FileBase::IsLoaded(icons_) ? icons_->GetData() : nullptr;
    for (int32_t t = 0; textures_ != nullptr && t < kMaxAreas; ++t) {
        new (&textures_[t]) RegionIconTexture;
        textures_[t].LoadFromPack(areas_[t], archive);
        singles_[t] = new QlvSingleTexture;
        singles_[t]->Bind(textures_[t].GetTextureId(), heap);
    }
    // The footer follows the last filled row: 3 areas put it at 6, while 5 or more put it at 8,
    // after the row places 3 to 7.
    const int32_t visible = count_ < kVisibleRows ? count_ : kVisibleRows;
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 0, kVisibleRows, kMaxAreas,
                   1, kCancelResult, heap);
    control.SetPageStep(5);
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        control.AddRow(3 + r, 0, 0);
    }
    header_.Create(pack_.Item(kParts, 0), pack_.Set(kParts), heap);
    header_.AllocAttachSlots(1);
    header_.AllocTextBoxes(1);
    header_.AddTextBox(2, 3, GetCommonText(kHeaderText), 1, kUnits, kFontSize);
    frame_.Create(pack_.Item(kParts, 22), pack_.Set(kParts), heap);
    footer_.Create(pack_.Item(kParts, 24), pack_.Set(kParts), heap);
    for (int32_t i = 0; i < count_; ++i) {
        ListPart& p = rows_[i];
        p.Create(pack_.Item(kParts, 16), pack_.Set(kParts), heap);
        p.SetCursorLayout(21, pack_.Item(kCursor, 21), pack_.Set(kCursor));
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AddTextBox(19, 20, SysMsgTable10Text(areas_[i]), 0, kUnits, kFontSize);
        p.AllocSubParts(1);
        p.AddSubPartWithNumber(kIconPart, pack_.Item(kIconLayout, 0), singles_[i], kIconAnimation);
        rowIcons_[i] = archive != nullptr ? areas_[i] : -1;
        control.AttachRowPart(&p, 0);
        // Raised row by row, so ReleaseResources and RowIcon cover exactly the rows built so far.
        made_ = i + 1;
    }
    control.AddFixedPart(1, &header_, 0, 0);
    control.AddFixedPart(2, &frame_, 0, 0);
    control.AddFixedPart(3 + visible, &footer_, 0, 0);
    fixedMade_ = true;
    if (count_ > kVisibleRows) {
        control.CreateScrollBar(11, pack_.Item(kParts, 32), pack_.Set(kParts), 12, 13,
                                pack_.Item(kParts, 30), pack_.Set(kParts));
        control.CreateArrows(9, pack_.Item(kParts, 26), pack_.Set(kParts), 10,
                             pack_.Item(kParts, 26), pack_.Set(kParts));
    }
}
