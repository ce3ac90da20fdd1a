/*
 * Draws the event collection as a grid of panels whose icons, picture and animation follow from
 * per-series records. SetSeries stores the records, derives each state and calls Redraw, which
 * turns a record into slot patterns and applies them to the panel if it has been made. OnStart
 * builds the panels, redraws them from whatever is stored, and links the cells to them through
 * CellToSeries. AcquireResources has to come before OnStart, which opens its layouts from the
 * pack.
 */
#include "standard/menu/info/EveColleGridScreen.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kPartsLayout = 1;
// "eve_colle_parts": the grid 0 (cell places 1..17), the panel 19 (icon places 26..38, picture
// place 39, cursor place 25), the step icon 40, the picture 45 and the cursor 68.
constexpr int32_t kGridItem = 0;
constexpr int32_t kPanelItem = 19;
constexpr int32_t kIconItem = 40;
constexpr int32_t kPictureItem = 45;
constexpr int32_t kCursorItem = 68;
constexpr int32_t kCursorPlace = 25;
constexpr int32_t kColumns = 3;
// The grid by rows in this framework's direction modes.
constexpr int32_t kDirection = 4;
constexpr int32_t kPictureSlot = 13;
// Indexed by cell: neighbouring cells in a row of three sit six places apart, so cells 0, 1 and 2
// take places 1, 7 and 13, and cell 3 goes back to place 2.
constexpr int32_t kCellPlaces[EveColleGridScreen::kCells] = {1,  7, 13, 2,  8, 14, 3, 9,
                                                             15, 4, 10, 16, 5, 11, 17};

// Slots 0..5 map to places 33..38, slots 6..12 to places 26..32, and the picture slot 13 to place
// 39.
int32_t slotPlace(int32_t slot) {
    if (slot < 6) {
        return 33 + slot;
    }
    return slot < kPictureSlot ? 26 + (slot - 6) : 39;
}

int32_t steps(const EventSeriesRecord& r) {
    const int32_t n = r.words[11];
    // The clamp keeps step flag reads within words 2..8 and the icons within their slots.
    return n < 0 ? 0 : (n > 7 ? 7 : n);
}

}  // namespace

EveColleGridScreen::~EveColleGridScreen() {
    EveColleGridScreen::ReleaseResources();
}

void EveColleGridScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    data_.Acquire(*this, kDataFile);
}

void EveColleGridScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The panels go first, since they were created from items and the texture set of pack_.
    for (int32_t i = 0; i < kParts; ++i) {
        if (made_[i]) {
            parts_[i].Release();
            made_[i] = false;
        }
    }
    control.Release();
    data_.Release(*this);
    pack_.Release(*this);
}

int32_t EveColleGridScreen::CellToSeries(int32_t cell) {
    if (cell < 0 || cell >= kCells) {
        return -1;
    }
    // Each skipped series shifts the later cells by one: cell 1 gives 1, cell 2 gives 3, cell 8
    // gives 9, cell 9 gives 11 and cell 14 gives 16.
    return cell + (cell >= 2 ? 1 : 0) + (cell >= 9 ? 1 : 0);
}

int32_t EveColleGridScreen::SeriesState(const EventSeriesRecord& r) {
    const int32_t n = steps(r);
    int32_t seen = 0;
    for (int32_t j = 1; j <= n; ++j) {
        seen += r.words[1 + j] != 0 ? 1 : 0;
    }
    // The n > 0 test keeps a series without steps out of state 3, as 0 seen would equal 0 steps.
    // With four steps and words 2..5 at 1, 1, 0, 1 the state is 2 if word 10 is set, else 1.
    if (n > 0 && seen == n) {
        return 3;
    }
    if (r.words[10] != 0) {
        return 2;
    }
    return seen > 0 ? 1 : 0;
}

int32_t EveColleGridScreen::StepPattern(const EventSeriesRecord& r, int32_t k) {
    if (k < 0 || k >= steps(r) || r.words[2 + k] == 0) {
        return 42;
    }
    // With word 12 at 3, seen steps with k of 0..2 give 43 and k of 3 gives 41.
    return k < r.words[12] ? 43 : 41;
}

// Odd counts use the seven places 26..32 and even counts the six places 33..38, centred by number:
// 5 steps start at slot 7 and fill places 27..31, 4 steps start at slot 1 and fill 34..37.
int32_t EveColleGridScreen::FirstIconSlot(int32_t steps) {
    switch (steps) {
        case 3:
            return 8;
        case 4:
            return 1;
        case 5:
            return 7;
        case 6:
            return 0;
        case 7:
            return 6;
        default:
            return -1;
    }
}

int32_t EveColleGridScreen::SlotPattern(int32_t part, int32_t slot) const {
    if (part < 0 || part >= kParts || slot < 0 || slot >= kSlots) {
        return -1;
    }
    return patterns_[part][slot];
}

int32_t EveColleGridScreen::PartAnimation(int32_t part) const {
    return part >= 0 && part < kParts ? animations_[part] : -1;
}

void EveColleGridScreen::SetSeries(const EventSeriesRecord records[kSeries]) {
    for (int32_t i = 0; i < kSeries; ++i) {
        records_[i] = records[i];
        records_[i].state = SeriesState(records_[i]);
    }
    // There are 18 records but 17 panels, so the last record is stored without being drawn.
    for (int32_t i = 0; i < kParts; ++i) {
        Redraw(i);
    }
}

void EveColleGridScreen::Redraw(int32_t part) {
    const EventSeriesRecord& r = records_[part];
    int32_t* slots = patterns_[part];
    for (int32_t s = 0; s < kSlots; ++s) {
        slots[s] = -1;
    }
    const int32_t first = FirstIconSlot(steps(r));
    for (int32_t k = 0; first >= 0 && k < steps(r); ++k) {
        slots[first + k] = StepPattern(r, k);
    }
    slots[kPictureSlot] = 46 + part;
    animations_[part] = StateAnimation(r.state);
    // Before OnStart the patterns and animation are only stored; the Redraw in OnStart applies
    // them, so SetSeries may come first.
    if (!made_[part]) {
        return;
    }
    ListPart& p = parts_[part];
    for (int32_t s = 0; s < kSlots; ++s) {
        p.SetSubPartEnabled(s, slots[s] >= 0 ? 1 : 0);
        if (slots[s] >= 0) {
            p.SetSubPartNumber(s, slots[s]);
        }
    }
    p.PlayAnimation(animations_[part]);
}

void EveColleGridScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "eve_colle_layout", heap);
    pack_.Open(kPartsLayout, "eve_colle_parts", heap);
    const QlvTextureSet* set = pack_.Set(kPartsLayout);
    control.Create(pack_.Item(kPartsLayout, kGridItem), set, Input(), 0, kDirection, 0, kCancel, 1,
                   heap, kColumns);
    for (int32_t i = 0; i < kParts; ++i) {
        ListPart& p = parts_[i];
        p.Create(pack_.Item(kPartsLayout, kPanelItem), set, heap);
        made_[i] = true;
        p.SetCursorLayout(kCursorPlace, pack_.Item(kPartsLayout, kCursorItem), set);
        p.AllocSubParts(kSlots);
        for (int32_t s = 0; s < kSlots; ++s) {
            p.AddSubPartWithNumber(
                slotPlace(s),
                pack_.Item(kPartsLayout, s == kPictureSlot ? kPictureItem : kIconItem), set, 23);
        }
        Redraw(i);
    }
    control.AllocCells(kCells);
    for (int32_t c = 0; c < kCells; ++c) {
        control.AddCell(c, kCellPlaces[c], &parts_[CellToSeries(c)], -1, 0);
    }
}
