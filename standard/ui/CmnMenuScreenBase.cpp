/*
 * Builds a menu list from a descriptor of layout item numbers and the answers of the derived
 * class's hooks. OnStart opens the layouts, creates the control, then makes the header and one
 * part per row. Row values live in values_ apart from the parts, so they can be set before the
 * start and outlast ReleaseResources.
 */
#include "standard/ui/CmnMenuScreenBase.h"

#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kCancelResult = 10;
constexpr int32_t kTextChars = 32;

}  // namespace

// The initialisers follow the field order. Style 0 rows use part 10 with the cursor at 12 and text
// between 13 and 14; style 1 rows use part 4 with 6, 7 and 8.
const CmnMenuDescriptor kCmnMenuDescriptor = {"cmn_menu_layout",
                                              "cmn_menu_parts",
                                              {2, 3, 4, 5, 6, 7, 8, 9, 10},
                                              10,
                                              12,
                                              13,
                                              14,
                                              4,
                                              6,
                                              7,
                                              8,
                                              1,
                                              0,
                                              2,
                                              3,
                                              1};
// The -1 values leave both row styles without a cursor, so OnStart skips SetCursorLayout for this
// descriptor.
const CmnMenuDescriptor kCmnMenuDescriptor02 = {"cmn_menu_02_layout",
                                                "cmn_menu_02_parts",
                                                {2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                8,
                                                -1,
                                                10,
                                                11,
                                                4,
                                                -1,
                                                6,
                                                7,
                                                1,
                                                0,
                                                2,
                                                3,
                                                -1};

// The descriptor is held by reference, not copied, so it must outlive the screen, as the two
// constants above do.
CmnMenuScreenBase::CmnMenuScreenBase(TaskBase* owner, int32_t id, CHeap* heap,
                                     const CmnMenuDescriptor& descriptor)
    : MenuListScreen(owner, id, heap), descriptor_(descriptor) {}

CmnMenuScreenBase::~CmnMenuScreenBase() {
    ReleaseResources();
}

void CmnMenuScreenBase::ReleaseResources() {
    control.Release();
    header_.Release();
    for (ListPart& r : rows_) {
        r.Release();
    }
    layout_.Close();
    parts_.Close();
    cursor_.Close();
    // From here SetRowValue only stores values and no longer reaches the released control.
    built_ = false;
}

// The hooks are called here and not in the constructor, where the derived class's overrides would
// not yet be in effect.
void CmnMenuScreenBase::OnStart() {
    HeapScope scope(heap);
    const CmnMenuDescriptor& d = descriptor_;
    layout_.Open(kCommonPack, d.layoutName, heap);
    parts_.Open(kCommonPack, d.partsName, heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    int32_t rows = RowCount();
    // Keeps the count within rowItems and rows_: a hook answer of 12 becomes 9, and -1 becomes 0.
    rows = rows < 0 ? 0 : rows > kRows ? kRows : rows;
    rowCount_ = rows;
    control.Create(layout_.FirstItem(), layout_.Set(), &input, ListFlags(), rows, rows, 1,
                   kCancelResult, heap);
    for (int32_t i = 0; i < rows; ++i) {
        control.AddRow(d.rowItems[i], 0, 0);
    }
    // Runs once the control and its row places exist, but before the header and row parts. built_
    // is still false after a first start, so a SetRowValue made in the hook is only stored and
    // reaches the control in the loop below.
    AfterBuild();
    header_.Create(parts_.Item(d.headerPart), parts_.Set(), heap);
    header_.AllocAttachSlots(1);
    header_.AllocTextBoxes(1);
    header_.AddTextBox(d.headerTextA, d.headerTextB, GetCommonText(HeaderTextId()), 0, kTextChars,
                       0);
    control.AddFixedPart(d.headerSlot, &header_, 0, 0);
    for (int32_t i = 0; i < rows; ++i) {
        // Any style other than 1 is treated as 0.
        const int32_t style = RowStyle(i) == 1 ? 1 : 0;
        const int32_t item = style == 0 ? d.rowPart0 : d.rowPart1;
        const int32_t attach = style == 0 ? d.cursorAttach0 : d.cursorAttach1;
        ListPart& row = rows_[i];
        row.Create(parts_.Item(item), parts_.Set(), heap);
        if (d.cursorFrame >= 0 && attach >= 0) {
            row.SetCursorLayout(attach, cursor_.Item(d.cursorFrame), cursor_.Set());
        }
        row.AllocAttachSlots(1);
        row.AllocTextBoxes(1);
        row.AddTextBox(style == 0 ? d.textA0 : d.textA1, style == 0 ? d.textB0 : d.textB1,
                       GetCommonText(RowTextId(i)), 0, kTextChars, 0);
        // The tag is the reverse of the style: style 0 gives 1, style 1 gives 0.
        row.tag = style == 0 ? 1 : 0;
        control.AttachRowPart(&row, values_[i]);
    }
    built_ = true;
}

void CmnMenuScreenBase::SetRowValue(int32_t row, int32_t value) {
    if (row < 0 || row >= kRows) {
        row = 0;
    }
    values_[row] = value;
    // The control is told only about rows that have a part. With four rows, a value for row 6 is
    // kept in values_ and not passed on.
    if (state == kStarted && built_ && row < rowCount_) {
        control.SetRowValue(row, value);
    }
}
