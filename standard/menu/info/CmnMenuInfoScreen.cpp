/*
 * Builds a five-row menu with a header from three layouts of one common pack. The row's kind picks
 * its style, and each row carries a lock value. SetRowLocks keeps the values at any time and
 * passes them to the control only while it can take them; OnStart hands over the kept ones when it
 * attaches the rows.
 */
#include "standard/menu/info/CmnMenuInfoScreen.h"

#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kPlaces = 9;
constexpr int32_t kFirstPlace = 2;
constexpr int32_t kHeaderPlace = 1;
constexpr int32_t kHeaderText = 166;
constexpr int32_t kRowTexts[CmnMenuInfoScreen::kRows] = {0, 167, 168, 169, 170};
constexpr int32_t kTextChars = 32;

struct RowStyle {
    int32_t part, cursor, textA, textB;
};
constexpr RowStyle kStyles[2] = {{10, 12, 13, 14}, {4, 6, 7, 8}};

}  // namespace

CmnMenuInfoScreen::~CmnMenuInfoScreen() {
    ReleaseResources();
}

int32_t CmnMenuInfoScreen::RowKind(int32_t row) {
    // The kind indexes kStyles: rows 0 and 3 use part 4, the others part 10.
    return row == 0 || row == 3 ? 1 : 0;
}

void CmnMenuInfoScreen::SetRowLocks(const int32_t locks[kRows]) {
    for (int32_t i = 0; i < kRows; ++i) {
        locks_[i] = locks[i];
    }
    // In any other state the locks are just stored, and a later OnStart applies them.
    if (built_ && state == kStarted && control.GetPhase() == 2) {
        for (int32_t i = 0; i < kRows; ++i) {
            control.SetRowValue(i, locks_[i]);
        }
    }
}

void CmnMenuInfoScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kCommonPack, "cmn_menu_layout", heap);
    parts_.Open(kCommonPack, "cmn_menu_parts", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    control.Create(layout_.FirstItem(), layout_.Set(), &input, 1, kPlaces, kRows, 1, kCancel, heap);
    // All nine places, 2..10, are registered although only five rows are attached to them.
    for (int32_t i = 0; i < kPlaces; ++i) {
        control.AddRow(kFirstPlace + i, 0, 0);
    }
    header_.Create(parts_.Item(0), parts_.Set(), heap);
    header_.AllocAttachSlots(1);
    header_.AllocTextBoxes(1);
    header_.AddTextBox(2, 3, GetCommonText(kHeaderText), 1, kTextChars, 2);
    control.AddFixedPart(kHeaderPlace, &header_, 0, 0);
    for (int32_t i = 0; i < kRows; ++i) {
        const RowStyle& s = kStyles[RowKind(i)];
        ListPart& row = rows_[i];
        row.Create(parts_.Item(s.part), parts_.Set(), heap);
        row.SetCursorLayout(s.cursor, cursor_.Item(1), cursor_.Set());
        row.AllocAttachSlots(1);
        // Row 0 shows a picture instead of a text, so its 0 in kRowTexts is never looked up.
        if (i == 0) {
            row.AllocSubParts(1);
            row.AddSubPart(9, parts_.Item(MagazinePictureItem()), parts_.Set());
        } else {
            row.AllocTextBoxes(1);
            row.AddTextBox(s.textA, s.textB, GetCommonText(kRowTexts[i]), 0, kTextChars, 1);
        }
        row.tag = RowKind(i) == 0 ? 1 : 0;
        control.AttachRowPart(&row, locks_[i]);
    }
    built_ = true;
}

void CmnMenuInfoScreen::ReleaseResources() {
    // The control refers to the header and the rows, so it is released before them; the layouts
    // that supplied their items close last.
    control.Release();
    header_.Release();
    for (ListPart& r : rows_) {
        r.Release();
    }
    layout_.Close();
    parts_.Close();
    cursor_.Close();
    built_ = false;
}
