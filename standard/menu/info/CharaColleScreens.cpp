/*
 * Two screens over the same layout pack: a grid of people and the card of one of them. Each builds
 * its controls in OnStart and sets made_ there, and ReleaseResources clears it. Flags or a cell
 * given before the start are only stored, and OnStart then draws from the stored values. Given
 * later, they redraw at once through ShowCells or Show. The card derives everything it shows from
 * the cell number: the group, one message id used in four tables, and two animations.
 */
#include "standard/menu/info/CharaColleScreens.h"

#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kPartsLayout = 1;
// "chara_colle_parts": the grid 0 (cell places 1..16), cell i's item 18 + 6i, the cursor 145;
// the card 108 (portrait place 119, group place 110, profile 111, titles over 113..118), the
// group picture 120 and the portrait 127.
constexpr int32_t kGridItem = 0;
constexpr int32_t kCursorItem = 145;
constexpr int32_t kCardItem = 108;
constexpr int32_t kGroupItem = 120;
constexpr int32_t kFaceItem = 127;
constexpr int32_t kColumns = 4;
// The grid by rows in this framework's direction modes.
constexpr int32_t kDirection = 4;

struct CellGroupRow {
    int32_t first;
    int32_t count;
    int32_t base;
};
// First cell, cell count and first message id of each group. The ranges follow one another without
// gaps over cells 0..14, so a cell matches one row at most. Cell 7 lies in group 1 and gets
// message 20 + (7 - 6) = 21.
constexpr CellGroupRow kGroups[5] = {{0, 6, 10}, {6, 2, 20}, {8, 2, 30}, {10, 3, 40}, {13, 2, 90}};

}  // namespace

CharaColleGridScreen::~CharaColleGridScreen() {
    CharaColleGridScreen::ReleaseResources();
}

void CharaColleGridScreen::ReleaseResources() {
    HeapScope scope(heap);
    // made_ is set only after OnStart has created the cells, so a screen that never started skips
    // them. The cells go first, then the control that holds pointers to them, then the pack their
    // items came from.
    if (made_) {
        for (ListPart& c : cells_) {
            c.Release();
        }
        made_ = false;
    }
    control.Release();
    pack_.Release(*this);
}

int32_t CharaColleGridScreen::CellAnimation(int32_t cell) const {
    if (cell < 0 || cell >= kPeople) {
        return -1;
    }
    // Six layout items belong to a cell, hence the step of 6. Cell 3 plays 19 + 18 = 37 when met
    // and 38 when not.
    return (collected_[cell] ? 19 : 20) + 6 * cell;
}

void CharaColleGridScreen::SetCollected(const bool collected[kPeople]) {
    for (int32_t i = 0; i < kPeople; ++i) {
        collected_[i] = collected[i];
    }
    // Before the start the flags are only kept; OnStart ends with ShowCells, which plays them.
    if (state == kStarted) {
        ShowCells();
    }
}

void CharaColleGridScreen::ShowCells() {
    if (!made_) {
        return;
    }
    for (int32_t i = 0; i < kPeople; ++i) {
        cells_[i].PlayAnimation(CellAnimation(i));
    }
}

void CharaColleGridScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "chara_colle_layout", heap);
    pack_.Open(kPartsLayout, "chara_colle_parts", heap);
    const QlvTextureSet* set = pack_.Set(kPartsLayout);
    control.Create(pack_.Item(kPartsLayout, kGridItem), set, Input(), 0, kDirection, 0, kCancel, 1,
                   heap, kColumns);
    // Sixteen cells fill the four columns evenly, but only fifteen have a part. Cell index 15 is
    // added after the loop as a disabled one.
    control.AllocCells(kCells);
    for (int32_t i = 0; i < kPeople; ++i) {
        ListPart& p = cells_[i];
        p.Create(pack_.Item(kPartsLayout, 18 + 6 * i), set, heap);
        // The cursor layout is item 22 + 6i, inside the cell's own six items: cell 2 has its part
        // at 30 and its cursor layout at 34.
        p.SetCursorLayout(22 + 6 * i, pack_.Item(kPartsLayout, kCursorItem), set);
        control.AddCell(i, i + 1, &p, -1, 0);
    }
    // Must come before ShowCells, which returns at once while made_ is false.
    made_ = true;
    control.AddDisabledCell(kPeople);
    ShowCells();
}

CharaColleScreen::~CharaColleScreen() {
    CharaColleScreen::ReleaseResources();
}

void CharaColleScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    cards_.Acquire(*this, kCardFile);
}

void CharaColleScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // cell_ is left alone, so a later OnStart shows the same card again. Until then SetCharacter
    // only stores the cell.
    made_ = false;
    // The tables were taken from cards_, so they are emptied before that file is released.
    for (MessageTable& t : tables_) {
        t = MessageTable();
    }
    cards_.Release(*this);
    pack_.Release(*this);
}

int32_t CharaColleScreen::CellGroup(int32_t cell) {
    for (int32_t g = 0; g < 5; ++g) {
        if (cell >= kGroups[g].first && cell < kGroups[g].first + kGroups[g].count) {
            return g;
        }
    }
    return -1;
}

int32_t CharaColleScreen::CellMessage(int32_t cell) {
    const int32_t g = CellGroup(cell);
    return g < 0 ? -1 : kGroups[g].base + (cell - kGroups[g].first);
}

void CharaColleScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "chara_colle_layout", heap);
    pack_.Open(kPartsLayout, "chara_colle_parts", heap);
    for (int32_t n = 0; n < 4; ++n) {
        tables_[n] = cards_.Set(n);
    }
    const QlvTextureSet* set = pack_.Set(kPartsLayout);
    control.Create(pack_.Item(kPartsLayout, kCardItem), set, Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 2);
    control.AllocAttachSlots(4);
    control.AllocTextBoxes(3);
    // The order of these calls fixes the indexes Show uses: text boxes 0..2 take tables 1..3, the
    // message box takes table 0.
    control.AddEmptyTextBox(113, 114, 0, 18);
    control.AddEmptyTextBox(115, 116, 0, 8);
    control.AddEmptyTextBox(117, 118, 0, 18);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(111, 0);
    control.SetMessageBoxStyle(0, 8);
    control.AllocPartSlots(2);
    // Place 119 becomes part slot 0 and place 110 slot 1; Show fills them by these numbers.
    control.AddPartSlot(119);
    control.AddPartSlot(110);
    made_ = true;
    Show();
}

void CharaColleScreen::SetCharacter(int32_t cell) {
    // A cell outside the groups leaves the card already shown unchanged.
    if (CellGroup(cell) < 0) {
        return;
    }
    cell_ = cell;
    Show();
}

void CharaColleScreen::Show() {
    if (!made_ || cell_ < 0) {
        return;
    }
    HeapScope scope(heap);
    const int32_t id = CellMessage(cell_);
    for (int32_t k = 0; k < 3; ++k) {
        control.SetText(k, MessageTableGetTextOrBlank(tables_[k + 1], id));
    }
    control.SetMessageBoxMessage(0, &tables_[0], id, 0);
    // Groups 0..4 select animations 121..125 and cells 0..14 select 128..142. CellGroup can't
    // answer -1 here, because SetCharacter stores only cells that belong to a group.
    control.SetPartSlotItem(1, pack_.Item(kPartsLayout, kGroupItem), pack_.Set(kPartsLayout),
                            121 + CellGroup(cell_));
    control.SetPartSlotItem(0, pack_.Item(kPartsLayout, kFaceItem), pack_.Set(kPartsLayout),
                            128 + cell_);
}
