/*
 * Holds the rules for editing a scout order without touching any screen. RowOfCell turns a tab's
 * cell into a condition row, PresetsOf gives the state in which that row's popup opens, and
 * ApplyPopup writes the popup's answer back. When ApplyPopup returns OpenRegionMap or
 * OpenKeywordList the order is still unchanged, and ApplyRegion or ApplyKeywordRow completes the
 * edit. The filter bits say which conditions count, so a stored value may outlive its cleared bit.
 */
#include "standard/menu/player/ScoutOrderRules.h"

namespace scout_order {

namespace {

// Popup decisions: position OK, clear and cancel; the others' cancel values.
constexpr int32_t kPositionOk = 22;
constexpr int32_t kPositionClear = 23;
constexpr int32_t kPositionCancel = 24;
constexpr int32_t kAgeCancel = 4;
constexpr int32_t kAreaCancel = 6;
constexpr int32_t kChoiceCancel = 2;
constexpr int32_t kKeywords = 11;

// The tables list the rows in cell order, and CellCount takes its result from their sizes. A row
// added here therefore shifts the cells after it, and the layout of that scout's order screen has
// to follow.
constexpr int32_t kRows0[] = {kRowPositions, kRowAge, kRowArea, kRowKeyword, kRowClear, kRowDecide};
constexpr int32_t kRows1[] = {kRowPositions, kRowAge,   kRowArea,  kRowRegion,
                              kRowKeyword,   kRowClear, kRowDecide};
constexpr int32_t kRows2[] = {kRowArea, kRowRegion, kRowClear, kRowDecide};

void Set(ScoutOrder& o, int32_t flag, bool on) {
    o.filter = on ? (o.filter | flag) : (o.filter & ~flag);
}

}  // namespace

int32_t CellCount(int32_t scout) {
    switch (scout) {
        case 0:
            return static_cast<int32_t>(sizeof kRows0 / sizeof kRows0[0]);
        case 1:
            return static_cast<int32_t>(sizeof kRows1 / sizeof kRows1[0]);
        case 2:
            return static_cast<int32_t>(sizeof kRows2 / sizeof kRows2[0]);
        default:
            return 0;
    }
}

int32_t RowOfCell(int32_t scout, int32_t cell) {
    if (cell < 0 || cell >= CellCount(scout)) {
        return -1;
    }
    // CellCount is 0 for an unknown scout, so the check above has already turned it away and the
    // last branch stands for scout 2 alone. Scout 2, cell 1 gives kRowRegion.
    const int32_t* rows = scout == 0 ? kRows0 : scout == 1 ? kRows1 : kRows2;
    return rows[cell];
}

bool RegionRefusesArea1(int32_t scout) {
    return scout == 1;
}

Presets PresetsOf(const ScoutOrder& o) {
    Presets p{};
    p.ageCursor = (o.filter & kAgeClass) != 0 ? o.age_class : 3;
    const bool positions = (o.filter & kPositions) != 0;
    p.positionMask = positions ? o.position : 0;
    p.positionCursor = positions ? kPositionOk : kPositionClear;
    p.areaCursor = (o.filter & kArea) != 0 ? o.style_group : 5;
    // Keywords count from 1 and list rows from 0: order_type 11 gives row 10, while 0 or 12 gives
    // -1 even with the keyword flag set.
    p.keywordRow = (o.filter & kKeyword) != 0 && o.order_type >= 1 && o.order_type <= kKeywords
                       ? o.order_type - 1
                       : -1;
    return p;
}

Outcome ApplyPopup(ScoutOrder& o, int32_t row, int32_t d, int32_t c, int32_t mask) {
    if (d < 0) {
        return Outcome::Stay;
    }
    switch (row) {
        case kRowPositions:
            if (d == kPositionOk) {
                o.position = mask;
                // OK with no position toggled switches the condition off, the same as clear. Clear
                // itself leaves o.position as it was.
                Set(o, kPositions, mask != 0);
            } else if (d == kPositionClear) {
                Set(o, kPositions, false);
            } else if (d != kPositionCancel) {
                return Outcome::Stay;
            }
            break;
        case kRowAge:
            if (d != kAgeCancel) {
                // Cursors 0 to 2 are age classes. Cursor 3, the clear cell, drops the flag but
                // keeps the old age_class; the area row below does the same with 0 to 4 and 5.
                const bool on = c >= 0 && c <= 2;
                Set(o, kAgeClass, on);
                if (on) {
                    o.age_class = c;
                }
            }
            break;
        case kRowArea:
            if (d != kAreaCancel) {
                const bool on = c >= 0 && c <= 4;
                Set(o, kArea, on);
                if (on) {
                    o.style_group = c;
                }
            }
            break;
        case kRowRegion:
            if (d != kChoiceCancel) {
                if (c == 0) {
                    // Returns before any change, so leaving the choice to the map keeps the
                    // order's present region until ApplyRegion is called.
                    return Outcome::OpenRegionMap;
                }
                Set(o, kRegion, false);
            }
            break;
        case kRowKeyword:
            if (d != kChoiceCancel) {
                if (c == 0) {
                    return Outcome::OpenKeywordList;
                }
                Set(o, kKeyword, false);
                o.order_type = 0;
            }
            break;
        default:
            break;
    }
    return Outcome::Close;
}

void ApplyRegion(ScoutOrder& o, int32_t area) {
    Set(o, kRegion, area != 0);
    o.region = area;
}

void ApplyKeywordRow(ScoutOrder& o, int32_t row) {
    // Only the list's rows name a keyword; its cancel value (10000) leaves the order.
    if (row >= 0 && row < kKeywords) {
        Set(o, kKeyword, true);
        o.order_type = row + 1;
    }
}

}  // namespace scout_order
