/*
 * Builds a scrolling list of seasons with digits and bars, one row part per record. The records
 * must be set before OnStart, which makes the header and every row in one pass. The shared code
 * drives the build and calls the variant's BuildHeader and BuildRow; a BuildRow starts with
 * BeginRow, which creates the part, and then adds digits and bars to it. What was drawn is noted
 * alongside in drawn_, which also tells Bar which of a row's two bars comes next.
 */
#include "standard/menu/info/ManagementGraphListScreen.h"

#include "standard/ui/DrawObjectQlvBase.h"

namespace {

constexpr int32_t kVisible = 5;
constexpr uint32_t kListFlags = 0x106;
constexpr int32_t kHeaderItem = 0;
constexpr int32_t kHeaderPlace = 1;
constexpr int32_t kFirstHeaderSlot = 3;
constexpr int32_t kCursorItem = 150;
constexpr int32_t kBarItem = 120;
constexpr int32_t kLegendItem = 31;
constexpr int32_t kBarFill = 1;
constexpr int32_t kDigitItem = 130;
constexpr int32_t kSignItem = 131;
constexpr int32_t kUnitItem = 132;
// The row's places: the label's three digits, then the value's, the sign and the unit.
constexpr int32_t kLabelPlace = 1;
// Up to eight value digits fill places 4 to 11, right up to the sign at 12.
constexpr int32_t kValuePlace = 4;
constexpr int32_t kSignPlace = 12;
constexpr int32_t kUnitPlace = 14;
// Indexed by digit count minus one: a three-digit value plays 123 here and 25 in the table below.
// Each table must be as long as the digit limit passed with it, 8 and 6.
constexpr int32_t kWidthsA[8] = {121, 122, 123, 124, 125, 126, 127, 128};
constexpr int32_t kWidthsBD[6] = {22, 23, 25, 26, 28, 29};

// Negates in unsigned arithmetic, because the lowest 32-bit value has no positive signed
// counterpart; it gives 2147483648.
uint32_t Magnitude(int32_t v) {
    return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

}  // namespace

// The qualified call names this class's version, as the derived part of the object is already gone
// here.
ManagementGraphListScreen::~ManagementGraphListScreen() {
    ManagementGraphListScreen::ReleaseResources();
}

void ManagementGraphListScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
}

// Releases only the rows that were made and resets the count, so a second call finds no rows. The
// pack goes last because both layouts were opened from its file.
void ManagementGraphListScreen::ReleaseResources() {
    header_.Release();
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    made_ = 0;
    control.Release();
    main_.Close();
    parts_.Close();
    pack_.Release(*this);
}

void ManagementGraphListScreen::OnStart() {
    HeapScope scope(heap);
    main_.OpenIn(pack_.File(), "management_graph_layout", heap);
    parts_.OpenIn(pack_.File(), "management_graph_parts", heap);
    control.Create(main_.Item(0), main_.Set(), Input(), kListFlags, kVisible, kMaxRows, 1, kCancel,
                   heap);
    for (int32_t r = 0; r < kVisible; ++r) {
        // The five visible rows sit at places 2 to 6.
        control.AddRow(2 + r, 0, 0);
    }
    header_.Create(parts_.Item(kHeaderItem), parts_.Set(), heap);
    header_.AllocSubParts(8);
    BuildHeader(header_);
    control.AddFixedPart(kHeaderPlace, &header_, 0, 0);
    // Clears the notes of an earlier start; Bar counts up from drawn_[i].bars and would otherwise
    // find both bars taken.
    for (int32_t i = 0; i < kMaxRows; ++i) {
        drawn_[i] = ManagementGraphRowDrawn();
    }
    for (int32_t i = 0; i < records_.Count(); ++i) {
        // Raised before BuildRow, so a row that is built but not shown is still released later.
        made_ = i + 1;
        if (BuildRow(i)) {
            control.AttachRowPart(&rowParts_[i], 0);
        }
    }
    control.CreateScrollBar(7, parts_.Item(140), parts_.Set(), 7, 8, parts_.Item(145),
                            parts_.Set());
}

// Adds the legend for the variant's bars. The first two animations of each table line are the ones
// the variant's BuildRow gives its bars, such as 121 and 122 for A, so both places must change
// together.
void ManagementGraphListScreen::BuildHeaderOf(ListPart& header, ManagementGraphKind kind) {
    // Animations of slots 0, 1, 4 and 5 (0 none), by variant.
    static constexpr int32_t kLegend[4][4] = {
        {121, 122, 32, 33}, {123, 0, 34, 0}, {128, 127, 38, 39}, {124, 125, 35, 36}};
    static constexpr int32_t kSlots[4] = {0, 1, 4, 5};
    const int32_t* anims = kLegend[static_cast<int32_t>(kind) & 3];
    for (int32_t k = 0; k < 4; ++k) {
        if (anims[k] != 0) {
            const int32_t item = kSlots[k] < 4 ? kBarItem : kLegendItem;
            // Slots 0, 1, 4 and 5 land on header places 3, 4, 7 and 8.
            header.AddSubPartWithNumber(kFirstHeaderSlot + kSlots[k], parts_.Item(item),
                                        parts_.Set(), anims[k]);
        }
    }
}

// Must come first for a row, since the other helpers add to the part created here. The label keeps
// at most three digits, units first: 12 puts 2 at place 1 and 1 at place 2.
ListPart& ManagementGraphListScreen::BeginRow(int32_t i, int32_t item, int32_t slots,
                                              int32_t cursorPart) {
    ListPart& p = rowParts_[i];
    p.Create(parts_.Item(item), parts_.Set(), heap);
    p.AllocSubParts(slots);
    int32_t digits[10];
    const int32_t n =
        ManagementGraphRecords::Digits(static_cast<uint32_t>(records_.Record(i).label), 3, digits);
    for (int32_t d = 0; d < n; ++d) {
        p.AddSubPartWithNumber(kLabelPlace + d, parts_.Item(kDigitItem), parts_.Set(), digits[d]);
    }
    drawn_[i].labelDigits = n;
    p.SetCursorLayout(cursorPart, parts_.Item(kCursorItem), parts_.Set());
    return p;
}

// At most 8 may be passed as max, the size of drawn.digits. The digit count also picks the width
// animation, so at least one digit is needed, for the value 0 as well. 305 is placed as 5, 0, 3
// and plays the third width.
void ManagementGraphListScreen::ValueDigits(int32_t i, uint32_t value, int32_t max,
                                            const int32_t* widths) {
    ListPart& p = rowParts_[i];
    ManagementGraphRowDrawn& drawn = drawn_[i];
    int32_t digits[10];
    const int32_t n = ManagementGraphRecords::Digits(value, max, digits);
    for (int32_t d = 0; d < n; ++d) {
        p.AddSubPartWithNumber(kValuePlace + d, parts_.Item(kDigitItem), parts_.Set(), digits[d]);
        drawn.digits[d] = digits[d];
    }
    drawn.valueDigits = n;
    drawn.widthAnimation = widths[n - 1];
    p.PlayAnimation(drawn.widthAnimation);
}

void ManagementGraphListScreen::Bar(int32_t i, int32_t part, int32_t animation, uint32_t value) {
    ManagementGraphRowDrawn& drawn = drawn_[i];
    const int32_t b = drawn.bars;
    // A row has two bar modifiers; a further bar is ignored.
    if (b >= 2) {
        return;
    }
    const uint32_t scale = records_.Scale();
    // Whole-number division: a scale of 32 gives a unit of 3.
    drawn.barUnit[b] = scale / 10;
    drawn.barValue[b] = records_.BarValue(value);
    drawn.bars = b + 1;
    // The modifier is a member and not a local because the bar is handed its address and uses it
    // beyond this call.
    QlvPartScaleModifier& fill = barScale_[i][b];
    fill.SetScaleXRatio(static_cast<float>(scale), static_cast<float>(drawn.barValue[b]));
    if (DrawObjectQlvBase* bar = rowParts_[i].AddSubPartWithNumber(part, parts_.Item(kBarItem),
                                                                   parts_.Set(), animation)) {
        bar->SetPartModifierById(kBarFill, &fill);
    }
}

// The balance is drawn as magnitude plus sign, and a balance of 0 gets the plus.
template <>
bool ManagementGraphListVariant<ManagementGraphKind::kA>::BuildRow(int32_t i) {
    const ManagementGraphRecord& r = Records().Record(i);
    ListPart& p = BeginRow(i, 69, 17, 96);
    const uint32_t magnitude = Magnitude(r.sum);
    ValueDigits(i, magnitude, 8, kWidthsA);
    ManagementGraphRowDrawn& drawn = Drawn(i);
    drawn.sign = r.sum < 0 ? 1 : 0;
    p.AddSubPartWithNumber(kSignPlace, PartsItem(kSignItem), PartsSet(), drawn.sign);
    // 9999 is shown without the unit part, 10000 with it.
    if (magnitude >= 10000) {
        drawn.unit = true;
        p.AddSubPartWithNumber(kUnitPlace, PartsItem(kUnitItem), PartsSet(), 0);
    }
    Bar(i, 13, 121, static_cast<uint32_t>(r.value1));
    // The second value may be negative; its bar shows the size alone.
    Bar(i, 15, 122, Magnitude(r.value2));
    return true;
}

// The digits and the single bar show the same value; no sign or unit is added, so drawn.sign stays
// -1.
template <>
bool ManagementGraphListVariant<ManagementGraphKind::kB>::BuildRow(int32_t i) {
    const ManagementGraphRecord& r = Records().Record(i);
    BeginRow(i, 97, 14, 119);
    ValueDigits(i, static_cast<uint32_t>(r.value1), 6, kWidthsBD);
    Bar(i, 10, 123, static_cast<uint32_t>(r.value1));
    return true;
}

// Bars only: without ValueDigits the row's valueDigits stays 0 and its widthAnimation -1.
template <>
bool ManagementGraphListVariant<ManagementGraphKind::kC>::BuildRow(int32_t i) {
    const ManagementGraphRecord& r = Records().Record(i);
    BeginRow(i, 41, 17, 68);
    Bar(i, 15, 128, static_cast<uint32_t>(r.value1));
    Bar(i, 13, 127, static_cast<uint32_t>(r.sum));
    return true;
}

// Uses the same row item as B with a second bar. The digits repeat the sum, which is also the bar
// at place 10, while the first value has place 12.
template <>
bool ManagementGraphListVariant<ManagementGraphKind::kD>::BuildRow(int32_t i) {
    const ManagementGraphRecord& r = Records().Record(i);
    BeginRow(i, 97, 14, 119);
    ValueDigits(i, static_cast<uint32_t>(r.sum), 6, kWidthsBD);
    Bar(i, 12, 124, static_cast<uint32_t>(r.value1));
    Bar(i, 10, 125, static_cast<uint32_t>(r.sum));
    return true;
}

// The header declares these instantiations extern, so other users of the variants rely on the ones
// made here. A new variant needs its line in both places.
template class ManagementGraphListVariant<ManagementGraphKind::kA>;
template class ManagementGraphListVariant<ManagementGraphKind::kB>;
template class ManagementGraphListVariant<ManagementGraphKind::kC>;
template class ManagementGraphListVariant<ManagementGraphKind::kD>;
