/*
 * Builds a grid of swatch rows, each tinted by its own modifier, and translates between grid rows
 * and palette colours wherever a cursor or decision passes through. OnStart fills rows_ and tints_
 * in step, and ReleaseResources undoes it. A cursor set while the control is in phase 0 is also
 * kept in pending_, which GetCursor reports until Update hands it over.
 */
#include "standard/menu/club/ColourPaletteScreen.h"

#include <new>

#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;

}  // namespace

int32_t ColourPaletteScreen::RowOfColour(int32_t c) {
    // Colour 9 gives 2 * 12 + 1 = row 25, and ColourOfRow(25) gives 2 + 7 * 1 = 9 again.
    return c >= 0 && c < kColours ? (c % 7) * 12 + c / 7 : c;
}

int32_t ColourPaletteScreen::ColourOfRow(int32_t r) {
    return r >= 0 && r < kColours ? r / 12 + 7 * (r % 12) : r;
}

void ColourPaletteScreen::ReleaseResources() {
    // The rows were constructed in place in raw heap memory, so their destructors must be run by
    // hand before MemFree.
    for (int32_t i = 0; i < made_; ++i) {
        rows_[i].Release();
        rows_[i].~ListPart();
    }
    made_ = 0;
    MemFree(rows_);
    rows_ = nullptr;
    delete[] tints_;
    tints_ = nullptr;
    control.Release();
    pack_.Release(*this);
}

void ColourPaletteScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 5), pack_.Set(kParts), Input(), 512, kColours, kColours, 12,
                   10000, heap);
    control.CreateFrameLayout(pack_.Item(kLayout, 2), pack_.Set(kLayout), 3);
    rows_ = static_cast<ListPart*>(MemAlloc(sizeof(ListPart) * kColours));
    tints_ = new QlvPartColorModifier[kColours];
    if (rows_ == nullptr || tints_ == nullptr) {
        return;
    }
    for (int32_t r = 0; r < kColours; ++r) {
        const int32_t c = ColourOfRow(r);
        control.AddRow(10 + c, 0, 0);
        float rgba[4];
        GetPaletteColor(rgba, c);
        tints_[r].SetColor(rgba);
        ListPart& p = *new (&rows_[r]) ListPart();
        // Counted before Create, so a row whose Create returns null is still destroyed.
        made_ = r + 1;
        if (DrawObjectQlvBase* d = p.Create(pack_.Item(kParts, 211), pack_.Set(kParts), heap)) {
            d->SetPartModifierByName("Cast_0020", &tints_[r]);
        }
        p.SetCursorLayout(216, pack_.Item(kParts, 217), pack_.Set(kParts));
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        control.AttachRowPart(&p, 0);
    }
}

int32_t ColourPaletteScreen::GetDecisionColour() {
    const int32_t d = GetDecidedIndex();
    return d < 0 || d == 10000 ? d : ColourOfRow(d);
}

int32_t ColourPaletteScreen::GetCursorColour() {
    const int32_t r = GetCursor();
    return r < 0 ? r : ColourOfRow(r);
}

void ColourPaletteScreen::GetCursorRgba(float out[4]) {
    const int32_t r = GetCursor();
    GetPaletteColor(out, ColourOfRow(r < 0 ? 0 : r));
}

void ColourPaletteScreen::SetCursorColour(int32_t c) {
    const int32_t row = c < 0 ? c : RowOfColour(c);
    SetCursor(row);
    pending_ = control.GetPhase() == 0 && row >= 0 ? row : -1;
}

void ColourPaletteScreen::Update() {
    if (pending_ >= 0 && control.GetPhase() != 0) {
        const int32_t row = pending_;
        // Cleared first, because GetCursor answers with pending_ for as long as it is not
        // negative.
        pending_ = -1;
        SetCursor(row);
    }
    MenuListScreen::Update();
}
