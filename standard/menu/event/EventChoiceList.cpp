/*
 * Builds a question list of three or four rows from two layouts of one pack and a cursor layout of
 * the common pack. AcquireResources takes the pack, and OnStart opens the layouts and calls Build.
 * Texts, marks and states are kept in arrays per row: set before the start, they are read by
 * Build; set after it, they also go straight to the live row. A change of the row count releases
 * the rows and builds them again from the same arrays.
 */
#include "standard/menu/event/EventChoiceList.h"

#include "standard/sys/FileBase.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kCancel = 10000;

// Item numbers of the "layout" screen for one row count. Rows take consecutive items from
// firstRow, so with 13 the row of index 2 lands on item 15.
struct ListItems {
    int32_t list;
    int32_t header;
    int32_t firstRow;
    int32_t footer;
};
// Three rows: list on item 11, header at 12, rows at 13-15, footer at 16; four rows: 4, 5, 6-9, 10.
constexpr ListItems kItems[2] = {{11, 12, 13, 16}, {4, 5, 6, 10}};

}  // namespace

// Any count other than 4 becomes 3, which keeps rows_ within the per-row arrays.
EventChoiceList::EventChoiceList(TaskBase* owner, int32_t id, CHeap* heap, int32_t rows,
                                 int32_t packId)
    : MenuListScreen(owner, id, heap), rows_(rows == 4 ? 4 : 3), packId_(packId) {}

void EventChoiceList::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, packId_, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
}

void EventChoiceList::ReleaseResources() {
    // The parts were created from the items and sets of these layouts, so they are released before
    // the layouts close and the pack goes.
    ReleaseRows();
    main_.Close();
    parts_.Close();
    cursor_.Close();
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
        pack_ = nullptr;
    }
}

void EventChoiceList::OnStart() {
    HeapScope scope(heap);
    main_.OpenIn(pack_, "layout", heap);
    parts_.OpenIn(pack_, "parts", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    Build();
}

void EventChoiceList::Build() {
    HeapScope scope(heap);
    const ListItems& k = kItems[rows_ == 4 ? 1 : 0];
    control.Create(main_.Item(k.list), main_.Set(), Input(), 8, rows_, rows_, 1, kCancel, heap);
    header_.Create(parts_.Item(71), parts_.Set(), heap);
    control.AddFixedPart(k.header, &header_, 0, 0);
    footer_.Create(parts_.Item(80), parts_.Set(), heap);
    control.AddFixedPart(k.footer, &footer_, 0, 0);
    fixedMade_ = true;
    for (int32_t r = 0; r < rows_; ++r) {
        control.AddRow(k.firstRow + r, 0, 0);
        ListPart& p = rowParts_[r];
        p.Create(parts_.Item(74), parts_.Set(), heap);
        p.SetCursorLayout(76, cursor_.FirstItem(), cursor_.Set());
        p.AllocSubParts(1);
        p.AddSubPartWithNumber(77, parts_.Item(119), parts_.Set(), marks_[r]);
        p.AllocAttachSlots(1);
        // A row gets either a text box or a message box, decided here at build time; RefreshRow
        // later writes only when PlainRowText returns a text.
        if (const char16_t* text = PlainRowText(r)) {
            p.AllocTextBoxes(1);
            p.AddTextBox(78, 78, text, 0, 32, 1);
        } else {
            p.AllocMessageBoxes(1);
            p.AddMessageBox(78, 1);
            if (ids_[r] >= 0) {
                p.SetMessageBoxMessage(0, tables_[r], ids_[r], 0);
            }
        }
        control.AttachRowPart(&p, alternates_[r]);
        // Counts the rows built so far, so that the setters and ReleaseRows touch only parts that
        // exist.
        made_ = r + 1;
    }
}

void EventChoiceList::ReleaseRows() {
    for (int32_t r = 0; r < made_; ++r) {
        rowParts_[r].Release();
    }
    made_ = 0;
    if (fixedMade_) {
        header_.Release();
        footer_.Release();
        fixedMade_ = false;
    }
    control.Release();
}

void EventChoiceList::RefreshRow(int32_t row) {
    if (row >= 0 && row < made_) {
        if (const char16_t* text = PlainRowText(row)) {
            rowParts_[row].SetText(0, text);
        }
    }
}

void EventChoiceList::SetRows(int32_t rows) {
    rows = rows == 4 ? 4 : 3;
    if (rows == rows_) {
        return;
    }
    // The text and mark of the fourth row stay in the arrays when the list shrinks to three, and
    // show again when it goes back to four.
    rows_ = rows;
    if (fixedMade_) {
        // Started: the list is laid out again for the new count.
        ReleaseRows();
        Build();
    }
}

void EventChoiceList::SetRowText(int32_t row, const MessageTable* table, int32_t messageId) {
    if (row < 0 || row >= rows_) {
        return;
    }
    tables_[row] = table;
    ids_[row] = messageId;
    if (row < made_) {
        rowParts_[row].SetMessageBoxMessage(0, table, messageId, 0);
    }
}

void EventChoiceList::SetRowMark(int32_t row, int32_t mark, int32_t alternate) {
    if (row < 0 || row >= rows_) {
        return;
    }
    marks_[row] = mark;
    alternates_[row] = alternate;
    if (row < made_) {
        rowParts_[row].SetSubPartNumber(0, mark);
        control.SetRowValue(row, alternate);
        control.ApplyRowState(row);
    }
}
