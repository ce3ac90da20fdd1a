/*
 * Builds two screens for shirt numbers: a scrolling list of players with their numbers, and a grid
 * of numbers marked free or taken. For both, the data is set before the start, OnStart makes a
 * part for each row or cell, and Fill turns a number into digit parts. Refresh refills the list's
 * parts in place but makes the grid's anew. The parts are built from the layout pack, so it is
 * opened first and released last.
 */
#include "standard/menu/player/NumberScreens.h"

#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kIcons = 2;
constexpr int32_t kFontSize = 1;
constexpr int32_t kLeft = 0;
constexpr int32_t kDigits = 10;
constexpr int32_t kTakenDigits = 22;
constexpr int32_t kPlateShown = 1;
constexpr int32_t kPlateHidden = 2;
constexpr int32_t kCellFree = 1;
constexpr int32_t kCellTaken = 2;

void Tint(QlvPartColorModifier& tint, int32_t colour) {
    float rgba[4];
    GetPaletteColor(rgba, colour);
    tint.SetColor(rgba);
}

}  // namespace

// ---- NumberListScreen ----

void NumberListScreen::SetRows(const NumberListBlock& block) {
    count_ = 0;
    for (const NumberListBlock::Row& r : block.rows) {
        // Rows without a valid player are dropped and the rest move up, so a row's index here can
        // differ from its index in the block.
        if (sim_is_valid_player_id(r.playerId) && count_ < kNumberRows) {
            rows_[count_++] = r;
        }
    }
    Tint(tint_, block.kitColour);
}

void NumberListScreen::Refresh(const NumberListBlock& block) {
    SetRows(block);
    // Stops at the smaller of the two counts, so no row is filled without both a part and data.
    for (int32_t i = 0; i < made_ && i < count_; ++i) {
        Fill(i);
    }
}

// Chooses the looks of the plate and three digit places. Number 23 puts 2 in place 1 and 3 in
// place 3; number 7 uses the middle place 2 alone; a negative number hides the plate and leaves
// the places empty.
void NumberListScreen::Fill(int32_t i) {
    const NumberListBlock::Row& r = rows_[i];
    ListPart& p = parts_[i];
    p.SetText(0, PersonName(r.playerId));
    int32_t* look = looks_[i];
    look[0] = kPlateHidden;
    look[1] = look[2] = look[3] = kEmptyPlace;
    const int32_t n = r.number;
    if (n >= 0) {
        look[0] = kPlateShown;
        if (n >= 10) {
            look[1] = kFreeDigit + (n / 10) % 10;
            look[3] = kFreeDigit + n % 10;
        } else {
            look[2] = kFreeDigit + n;
        }
    }
    plate_[i] = n >= 0;
    // The plate takes the kit colour only while it shows a number.
    if (plates_[i] != nullptr && plates_[i]->Root() != nullptr) {
        plates_[i]->Root()->SetModifier(plate_[i] ? &tint_ : nullptr);
    }
    // Sub-parts 0 to 3 are the plate and the digits; the position icon is sub-part 4 and is left
    // alone.
    for (int32_t k = 0; k < 4; ++k) {
        p.SetSubPartNumber(k, look[k]);
    }
}

void NumberListScreen::ReleaseResources() {
    // made_ counts the parts really created, so a release after a partial start or a second
    // release touches no other part.
    for (int32_t i = 0; i < made_; ++i) {
        parts_[i].Release();
        plates_[i] = nullptr;
    }
    made_ = 0;
    if (endMade_) {
        end_.Release();
        endMade_ = false;
    }
    control.Release();
    pack_.Release(*this);
}

void NumberListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "numberset_layout", heap);
    pack_.Open(kParts, "numberset_parts", heap);
    pack_.Open(kIcons, "position_icon", heap, ScreenLayoutPack::kCommonPack);
    control.Create(pack_.Item(kLayout, 44), pack_.Set(kLayout), Input(), 2, kVisibleRows,
                   kNumberRows, 1, kCancelResult, heap);
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        control.AddRow(52 + r, 5 + r, 5 + r);
    }
    control.SetPageStep(5);
    control.SetCancelRow(EndRow());
    end_.Create(pack_.Item(kParts, 51), pack_.Set(kParts), heap);
    end_.SetCursorLayout(53, pack_.Item(kParts, 40), pack_.Set(kParts));
    control.SetExtraRow(59, &end_, EndRow(), 0, 0);
    endMade_ = true;
    for (int32_t i = 0; i < count_; ++i) {
        ListPart& p = parts_[i];
        p.Create(pack_.Item(kParts, 41), pack_.Set(kParts), heap);
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AllocSubParts(5);
        // The order of adding fixes the sub-part indices Fill relies on: plate 0, digits 1 to 3,
        // icon 4.
        plates_[i] =
            p.AddSubPartWithNumber(43, pack_.Item(kLayout, 0), pack_.Set(kLayout), kPlateHidden);
        for (int32_t k = 0; k < 3; ++k) {
            p.AddSubPartWithNumber(44 + k, pack_.Item(kParts, kDigits), pack_.Set(kParts),
                                   kEmptyPlace);
        }
        p.AddSubPartWithNumber(47, pack_.Item(kIcons, 0), pack_.Set(kIcons),
                               PositionIconAnimId(rows_[i].line));
        p.SetCursorLayout(50, pack_.Item(kParts, 39), pack_.Set(kParts));
        p.AddTextBox(48, 49, PersonName(rows_[i].playerId), kLeft, 24, kFontSize);
        made_ = i + 1;
        // Fill needs the part and its plate, so it comes after both have been made.
        Fill(i);
        control.AttachRowPart(&p, 0);
    }
    control.CreateScrollBar(49, pack_.Item(kParts, 61), pack_.Set(kParts), 50, 51,
                            pack_.Item(kParts, 63), pack_.Set(kParts));
    control.CreateArrows(47, pack_.Item(kParts, 54), pack_.Set(kParts), 48, pack_.Item(kParts, 54),
                         pack_.Set(kParts));
}

// ---- NumberGridScreen ----

void NumberGridScreen::SetTaken(const NumberGridBlock& block) {
    for (const NumberGridBlock::Row& r : block.rows) {
        // Number 10 marks cell 9. Numbers below 1 or above kCells have no cell, and if two players
        // share a number the later row's player is kept.
        if (sim_is_valid_player_id(r.playerId) && r.number > 0 && r.number <= kCells) {
            Cell& c = cells_[r.number - 1];
            c.playerId = r.playerId;
            c.taken = 1;
        }
    }
    Tint(tint_, block.kitColour);
}

void NumberGridScreen::Refresh(const NumberGridBlock& block) {
    for (int32_t i = 0; i < kCells; ++i) {
        // SetTaken can mark a cell but not free one, so each cell is first reset to free with its
        // own number.
        cells_[i] = Cell{0, i + 1, 0};
    }
    SetTaken(block);
    // A cell's digits come from the set of its state, so its part is made again.
    HeapScope scope(heap);
    for (int32_t i = 0; i < kCells; ++i) {
        if (made_[i]) {
            parts_[i].Release();
            made_[i] = false;
            Make(i);
            // The control is given the newly made part for the same row.
            control.SetRowPart(i, &parts_[i], 0);
        }
    }
}

// Creates the part for one cell. The digit set depends on whether the number is taken, which is
// why a change of state needs Release and Make, not just Fill.
void NumberGridScreen::Make(int32_t i) {
    const bool taken = cells_[i].taken != 0;
    ListPart& p = parts_[i];
    p.Create(pack_.Item(kParts, 0), pack_.Set(kParts), heap);
    if (p.Main() != nullptr) {
        p.Main()->SetPartModifierById(4, &tint_);
    }
    p.SetCursorLayout(6, pack_.Item(kParts, 38), pack_.Set(kParts));
    p.AllocSubParts(3);
    const int32_t base = taken ? kTakenDigit : kFreeDigit;
    for (int32_t k = 0; k < 3; ++k) {
        p.AddSubPartWithNumber(7 + k, pack_.Item(kParts, taken ? kTakenDigits : kDigits),
                               pack_.Set(kParts), base);
    }
    made_[i] = true;
    Fill(i);
}

// The grid uses its places differently from the list: 7 is drawn in place 0 alone, 23 in places 1
// and 2. Unused places keep the digit 0 but are disabled.
void NumberGridScreen::Fill(int32_t i) {
    const Cell& c = cells_[i];
    const int32_t base = c.taken != 0 ? kTakenDigit : kFreeDigit;
    ListPart& p = parts_[i];
    int32_t* look = looks_[i];
    bool* shown = shown_[i];
    look[0] = look[1] = look[2] = base;
    shown[0] = shown[1] = shown[2] = false;
    const int32_t a = c.number;
    if (a <= kCells) {
        if (a >= 10) {
            look[1] = base + a / 10;
            look[2] = base + a % 10;
            shown[1] = shown[2] = true;
        } else {
            look[0] = base + a;
            shown[0] = true;
        }
    }
    for (int32_t k = 0; k < 3; ++k) {
        p.SetSubPartNumber(k, look[k]);
        // Only the places of the number's digits are drawn.
        p.SetSubPartEnabled(k, shown[k] ? 1 : 0);
    }
    p.PlayAnimation(c.taken != 0 ? kCellTaken : kCellFree);
}

void NumberGridScreen::ReleaseResources() {
    for (int32_t i = 0; i < kCells; ++i) {
        // Cells are tracked one by one, so this also works if just some of them were made.
        if (made_[i]) {
            parts_[i].Release();
            made_[i] = false;
        }
    }
    control.Release();
    pack_.Release(*this);
}

void NumberGridScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "numberset_layout", heap);
    pack_.Open(kParts, "numberset_parts", heap);
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 2, kVisibleCells, kCells,
                   kColumns, kCancelResult, heap);
    for (int32_t r = 0; r < kVisibleCells; ++r) {
        // The grid has several cells to a line, so the control's rows here are cells, not lines.
        control.AddRow(9 + r, 5 * r, 5 * r);
    }
    for (int32_t i = 0; i < kCells; ++i) {
        // Just the number is written, so the player and taken mark set before the start are kept
        // for Make.
        cells_[i].number = i + 1;
        Make(i);
        control.AttachRowPart(&parts_[i], 0);
    }
    control.CreateScrollBar(6, pack_.Item(kParts, 59), pack_.Set(kParts), 7, 8,
                            pack_.Item(kParts, 63), pack_.Set(kParts));
    control.CreateArrows(4, pack_.Item(kParts, 54), pack_.Set(kParts), 5, pack_.Item(kParts, 54),
                         pack_.Set(kParts));
}
