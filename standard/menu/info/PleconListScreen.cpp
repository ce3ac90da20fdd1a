/*
 * Lists condition records, building one row part for each from the rows that BuildPleconRows
 * makes. SetRecords has to come before OnStart, which reads count_ and rows_ once to size the list
 * and fill its texts. The condition names come from two tables of one text file, and each row's
 * second flag picks between them.
 */
#include "standard/menu/info/PleconListScreen.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kVisible = 11;
constexpr int32_t kCursorItem = 11;
constexpr int32_t kMarkerItem = 262;
struct RowItems {
    int32_t part, cursor, icon, name, condition, amount, marker;
};
constexpr RowItems kEven = {213, 215, 216, 217, 219, 221, 223};
constexpr RowItems kOdd = {202, 204, 205, 206, 208, 210, 212};

}  // namespace

void PleconListScreen::SetRecords(const ConditionRecord* records, int32_t count) {
    count_ = BuildPleconRows(records, count, rows_);
}

void PleconListScreen::AcquireResources() {
    InfoPlayerListScreen::AcquireResources();
    texts_.Acquire(*this, kTextFile);
}

void PleconListScreen::ReleaseResources() {
    InfoPlayerListScreen::ReleaseResources();
    texts_.Release(*this);
    // Both tables were taken from texts_, so they are dropped together with it.
    own_ = MessageTable();
    second_ = MessageTable();
}

void PleconListScreen::OnStart() {
    HeapScope scope(heap);
    own_ = texts_.Set(0);
    second_ = texts_.Set(2);
    OpenLayouts();
    // The list takes the full count_ but only kVisible places; records beyond the eleventh are
    // reached by scrolling.
    control.Create(main_.Item(0), main_.Set(), Input(), 3, kVisible, count_, 1, kCancel, heap);
    control.SetPageStep(5);
    for (int32_t r = 0; r < kVisible; ++r) {
        control.AddRow(2 + r, 0, 0);
    }
    AddHeader(200, 1);
    for (int32_t i = 0; i < count_; ++i) {
        const PleconRow& r = rows_[i];
        // The two item sets alternate by record index, not by place on screen, so a row keeps its
        // look while the list scrolls.
        const RowItems& items = i % 2 == 0 ? kEven : kOdd;
        ListPart& p = rowParts_[i];
        p.Create(parts_.Item(items.part), parts_.Set(), heap);
        p.SetCursorLayout(items.cursor, cursor_.Item(kCursorItem), cursor_.Set());
        p.AllocAttachSlots(5);
        p.AllocTextBoxes(3);
        p.AllocSubParts(2);
        p.AddSubPartWithNumber(items.icon, icons_.FirstItem(), icons_.Set(),
                               PositionIconAnimId(r.line));
        p.AddTextBox(items.name, items.name + 1, PersonName(r.player), 0, 24, 1);
        const MessageTable& names = r.second != 0 ? second_ : own_;
        p.AddTextBox(items.condition, items.condition + 1,
                     MessageTableGetTextOrBlank(names, r.kind), 1, 18, 1);
        char16_t amount[24] = {};
        // Kind numbers belong to their table, so kind 2 gets the plain count only with the first
        // table; kind 2 of the second table takes the prefixed form like the others.
        if (r.second == 0 && r.kind == 2) {
            FormatCountUnit10(amount, 24, r.amount);
        } else {
            FormatPrefixedCount10OrNone(amount, 24, r.amount);
        }
        p.AddTextBox(items.amount, items.amount + 1, amount, 1, 18, 1);
        if (r.marker != 0) {
            p.AddSubPart(items.marker, parts_.Item(kMarkerItem), parts_.Set());
        }
        control.AttachRowPart(&p, 0);
        // Raised only after the row is complete and attached, so made_ holds the number of
        // finished row parts.
        made_ = i + 1;
    }
    // The footer takes the place after the last visible row, as rows start at 2: four records put
    // it at 6, twenty at 13.
    const int32_t place = count_ < kVisible ? count_ : kVisible;
    AddFooter(62, 2 + place);
    control.CreateScrollBar(14, parts_.Item(69), parts_.Set(), 17, 18, parts_.Item(73),
                            parts_.Set());
    control.CreateArrows(15, parts_.Item(64), parts_.Set(), 16, parts_.Item(64), parts_.Set());
}
