/*
 * Shows sixteen save slots from one record format: main headers are copied into records_ as they
 * are, versus headers are mapped into it field by field, and both then go through SetMainHeaders,
 * which rebuilds all rows. BuildRow picks one of two row designs, a season save or a team made for
 * versus play, and fills it from the record. The request type selects which part of the shared
 * layout the list control is built on, so it has to be set before BuildHook runs.
 */
#include "standard/menu/system/SaveSlotListScreen.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/SaveImageCheck.h"
#include "standard/menu/system/SaveRowParts.h"
#include "standard/sys/Font.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;

// Items of "layout" by request type: main item, bar anchor, track top and bottom, arrow
// anchors, first row slot.
struct LayoutItems {
    int32_t main, bar, trackTop, trackBottom, upArrow, downArrow, firstRow;
};
constexpr LayoutItems kType1 = {0, 5, 6, 7, 3, 4, 8};
constexpr LayoutItems kType8 = {23, 27, 28, 29, 25, 26, 30};
constexpr LayoutItems kOther = {12, 16, 17, 18, 14, 15, 19};

const LayoutItems& ItemsFor(int32_t type) {
    // Types other than 1 and 8 share kOther, and so does the initial -1.
    return type == 1 ? kType1 : (type == 8 ? kType8 : kOther);
}

// A name of at most `units` UTF-16 units, terminated.
void CopyName(char16_t* out, const uint16_t* name, int32_t units) {
    int32_t n = 0;
    for (; n < units && name[n] != 0; ++n) {
        out[n] = static_cast<char16_t>(name[n]);
    }
    // n can equal units here, so out needs units + 1 elements: a full name of 16 units has its
    // zero at index 16.
    out[n] = 0;
}

}  // namespace

SaveSlotListScreen::SaveSlotListScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuListScreen(owner, id, heap) {
    // Zeroed records read as unused, so a build without headers gives sixteen empty rows.
    std::memset(records_, 0, sizeof records_);
}

SaveSlotListScreen::~SaveSlotListScreen() {
    ReleaseResources();
}

void SaveSlotListScreen::AcquireResources() {
    pack_ = owner != nullptr ? owner->AcquireResource(kPack, heap, 0) : nullptr;
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
}

void SaveSlotListScreen::ReleaseResources() {
    // The rows and the frame are released before the control they were attached to and the layouts
    // they came from.
    ReleaseRows();
    frame_.Release();
    control.Release();
    layout_.Close();
    parts_.Close();
    emblemForm_.Close();
    if (owner != nullptr && pack_ != nullptr) {
        owner->ReleaseResource(pack_);
    }
    pack_ = nullptr;
    built_ = false;
}

void SaveSlotListScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kPack, "layout", heap);
    parts_.Open(kPack, "parts", heap);
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    BuildHook();
}

int32_t SaveSlotListScreen::FrameStyle() const {
    // These follow the main items of ItemsFor: main 0 goes with frame 1, 23 with 24 and 12 with
    // 13. Change both places together.
    return requestType_ == 1 ? 1 : (requestType_ == 8 ? 24 : 13);
}

void SaveSlotListScreen::AddFrame() {
    // SetMainHeaders comes here again after FreeFixedParts, so an earlier frame is released before
    // the new one is created.
    frame_.Release();
    frame_.Create(parts_.Item(0), parts_.Set(), heap);
    control.AddFixedPart(FrameStyle(), &frame_, 0, 0);
}

void SaveSlotListScreen::BuildHook() {
    // The type is read at this moment; a later SetRequestType needs a Rebuild to move the list to
    // other layout items.
    const LayoutItems& items = ItemsFor(requestType_);
    control.Create(layout_.Item(items.main), layout_.Set(), &input, 99, 4, kRows, 2, kCancelled,
                   heap);
    AddFrame();
    control.CreateScrollBar(items.bar, parts_.Item(73), parts_.Set(), items.trackTop,
                            items.trackBottom, parts_.Item(71), parts_.Set());
    control.CreateArrows(items.upArrow, parts_.Item(67), parts_.Set(), items.downArrow,
                         parts_.Item(67), parts_.Set());
    // Four consecutive row slots serve the sixteen rows; type 8 uses parts 30 to 33.
    for (int32_t r = 0; r < 4; ++r) {
        control.AddRow(items.firstRow + r, 0, 0);
    }
    built_ = true;
}

void SaveSlotListScreen::ReleaseRow(int32_t i) {
    Row& row = rows_[i];
    row.part.Release();
    row.emblem.Release();
    // madeTeam and foreignCount are left alone on purpose of order: SetVersusHeaders fills them
    // before SetMainHeaders releases the rows, and BuildRow still needs them afterwards.
    row.number.Clear();
}

void SaveSlotListScreen::ReleaseRows() {
    for (int32_t i = 0; i < kRows; ++i) {
        ReleaseRow(i);
    }
}

void SaveSlotListScreen::SetMainHeaders(const MainSlotHeader* headers) {
    ReleaseRows();
    // Once versus headers were mapped in, later main headers are ignored and the mapped records
    // are built again. A null pointer also keeps the current records, and the last test avoids
    // copying records_ onto itself.
    if (!headersGiven_ && headers != nullptr && headers != records_) {
        std::memcpy(records_, headers, sizeof records_);
    }
    control.ResetCursor();
    control.FreeFixedParts();
    // Before BuildHook has run there is no control layout to hang the frame on; BuildHook adds it
    // then.
    if (built_) {
        AddFrame();
    }
    for (int32_t i = 0; i < kRows; ++i) {
        if (records_[i].used != 0) {
            anyData_ = true;
        }
    }
    for (int32_t i = 0; i < kRows; ++i) {
        BuildRow(i);
        control.AttachRowPart(&rows_[i].part, 0);
    }
}

void SaveSlotListScreen::SetVersusHeaders(const VersusSlotHeader* headers) {
    // Null changes nothing: records, rows and headersGiven_ stay as they were.
    if (headers == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kRows; ++i) {
        const VersusSlotHeader& v = headers[i];
        MainSlotHeader& r = records_[i];
        // Clears the fields that have no versus counterpart, so nothing from an earlier header
        // remains in the record.
        std::memset(&r, 0, sizeof r);
        r.used = v.used;
        std::memcpy(r.title, v.title, sizeof r.title);
        std::memcpy(r.second, v.second, sizeof r.second);
        std::memcpy(r.emblem, v.emblem, sizeof r.emblem);
        r.dateWord = v.year;
        std::memcpy(r.dateBytes, v.dateBytes, sizeof r.dateBytes);
        r.summary = v.funds;
        r.kitColour1 = v.clubValues[0];
        r.kitColour2 = v.clubValues[1];
        // These two have no place in MainSlotHeader, so they travel in the row. A zero flag gives
        // the slot the season-save design.
        rows_[i].madeTeam = v.flag;
        rows_[i].foreignCount = v.byteValue;
    }
    // Must be set before the call below: BuildRow looks at madeTeam only when this is true.
    headersGiven_ = true;
    SetMainHeaders(records_);
}

void SaveSlotListScreen::Rebuild() {
    SetCursor(0);
    // The records survive but no row is attached again here; the list stays without rows until
    // SetMainHeaders or SetVersusHeaders is called.
    ReleaseRows();
    control.Release();
    rowCount_ = kRows;
    BuildHook();
}

void SaveSlotListScreen::BuildRow(int32_t i) {
    Row& row = rows_[i];
    const MainSlotHeader& r = records_[i];
    // Decides the whole row design: main item, cursor layout, part numbers and texts all differ
    // between the two.
    const bool made = headersGiven_ && row.madeTeam != 0;
    row.inUse = r.used != 0 ? 1 : 0;
    ListPart& part = row.part;
    DrawObjectQlvBase* main = part.Create(parts_.Item(made ? 47 : 28), parts_.Set(), heap);
    part.SetCursorLayout(made ? 60 : 44, parts_.Item(66), parts_.Set());
    if (r.used == 0) {
        SaveRowPlayNamed(main, "off");
        // An empty slot shows its number from one, so slot 9 reads 10. The texts, emblem and
        // colours below are for used slots.
        row.number.Show(part, parts_, 92, i + 1);
        return;
    }
    SaveRowPlayNamed(main, "on");
    // The emblem block is registered only when its header describes an image that fits it.
    row.emblem.Register(r.emblem, kSaveEmblemImageBytes, false, heap);
    part.AllocAttachSlots(6);
    part.AllocSubParts(2);
    part.AllocTextBoxes(4);
    // A picture that was not registered leaves the emblem place empty, and the rest of the row is
    // still built.
    if (row.emblem.set != nullptr) {
        part.AddSubPart(made ? 59 : 40, emblemForm_.Item(4), row.emblem.set);
    }
    // Season saves carry a mark for the half of the season, chosen by the third date byte.
    if (!made) {
        DrawObjectQlvBase* half = part.AddSubPart(41, parts_.Item(63), parts_.Set());
        SaveRowPlayNamed(half, r.dateBytes[2] != 0 ? "kouhan" : "zenhan");
    }
    char16_t club[kNameUnits + 1];
    char16_t manager[kNameUnits + 1];
    CopyName(club, r.title, kNameUnits);
    CopyName(manager, r.second, kNameUnits);
    char16_t text[64];
    if (made) {
        part.AddTextBox(53, 54, club, 1, 40, 1);
        part.AddTextBox(57, 58, manager, 1, 40, 1);
        FormatPrefixedCount12(text, 64, row.foreignCount);
        part.AddTextBox(55, 56, text, 1, 40, 1);
    } else {
        part.AddTextBox(34, 35, club, 1, 40, 1);
        part.AddTextBox(38, 39, manager, 1, 40, 1);
        // The three date values are stored from zero and shown from one: 2, 7 and 3 read as 3, 8
        // and 4.
        FormatCounts7To9(text, 64, r.dateWord + 1, r.dateBytes[0] + 1, r.dateBytes[1] + 1);
        part.AddTextBox(36, 37, text, 1, 40, 1);
        FormatMoney(text, 64, r.summary);
        part.AddTextBox(42, 43, text, 1, 40, 1);
    }
    float colour[4];
    GetPaletteColor(colour, r.kitColour1);
    row.colour1.SetColor(colour);
    GetPaletteColor(colour, r.kitColour2);
    row.colour2.SetColor(colour);
    // The colour modifiers are fields of the row, not locals, because the main instance is given
    // their addresses.
    if (main != nullptr) {
        main->SetPartModifierByName("1st_color", &row.colour1);
        main->SetPartModifierByName("2nd_color", &row.colour2);
    }
}

bool SaveSlotListScreen::RowInUse(int32_t i) const {
    return i >= 0 && i < kRows && rows_[i].inUse != 0;
}

void SaveSlotListScreen::RowDigits(int32_t i, int32_t* tens, int32_t* units) const {
    *tens = *units = -1;
    if (i >= 0 && i < kRows) {
        // A used row gives -1 for both, since ReleaseRow cleared its number and only empty rows
        // show one.
        rows_[i].number.Get(tens, units);
    }
}

int32_t SaveSlotListScreen::RowEmblemTexture(int32_t i) const {
    return i >= 0 && i < kRows ? rows_[i].emblem.TextureId() : -1;
}

const char16_t* SaveSlotListScreen::RowText(int32_t i, int32_t n) const {
    return i >= 0 && i < kRows ? SaveRowText(rows_[i].part, n) : nullptr;
}

const ListPart* SaveSlotListScreen::RowPart(int32_t i) const {
    return i >= 0 && i < kRows ? &rows_[i].part : nullptr;
}

const MainSlotHeader* SaveSlotListScreen::RowRecord(int32_t i) const {
    // Points into records_, so what it shows changes with the next headers that are stored.
    return i >= 0 && i < kRows ? &records_[i] : nullptr;
}
