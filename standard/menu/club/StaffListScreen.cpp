/*
 * Turns an array of staff offers into a scrolling list of row parts. SetMode and SetEntries only
 * store flags and rows, so both must run before OnStart, which reads them to create the control,
 * header, rows, footer and scroll bar. AcquireResources has to get the pack first, since OnStart
 * opens two layouts from it. The made_ and fixedMade_ members record which parts exist, and
 * ReleaseResources undoes just those.
 */
#include "standard/menu/club/StaffListScreen.h"

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;

constexpr int32_t kHeaderItem = 2;
constexpr int32_t kFooterPart = 62;
constexpr int32_t kCursorItem = 11;
constexpr int32_t kFontSize = 18;
constexpr int32_t kManagerIcon = 5;
constexpr int32_t kScoutIcon = 4;

// The parts items of an even and an odd row: the row, its icon and its five text columns (each
// spanning the item and the next).
struct RowItems {
    int32_t part, icon, name, age, nation, years, cost;
};
constexpr RowItems kEven{19, 22, 24, 26, 28, 30, 32};
constexpr RowItems kOdd{4, 7, 9, 11, 13, 15, 17};

enum Align : int32_t { kLeft = 0, kCentred = 1, kRight = 2 };

// Stops one short of the capacity to leave room for the terminator: with 24, at most 23 characters
// are kept. Null text gives an empty string; the capacity must be at least 1.
void CopyName(char16_t* out, size_t capacity, const char16_t* text) {
    size_t n = 0;
    for (; text != nullptr && n + 1 < capacity && text[n] != 0; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

}  // namespace

void StaffListScreen::SetMode(int32_t kind, int32_t hideYears) {
    if (kind == 1) {
        // Bits 0 and 3 are cleared and bit 0 set again, so the initial flags 3 stay 3 and a
        // no-cancel bit from an earlier call goes. The other branch turns 3 into 11.
        flags_ = (flags_ & ~0x9u) | 0x1u;
    } else {
        flags_ |= kFlagNoCancel;
    }
    hideYears_ = hideYears;
}

// Counts from zero again, so a second call replaces the earlier rows. A null array leaves the list
// empty, and offers past kMaxRows are dropped because rows_ and parts_ have a fixed size.
void StaffListScreen::SetEntries(const StaffOffer* offers, int32_t count) {
    count_ = 0;
    for (int32_t i = 0; offers != nullptr && i < count && i < kMaxRows; ++i) {
        const StaffOffer& o = offers[i];
        Row& r = rows_[count_++];
        r = Row{};
        r.personId = o.staff.staff_id;
        if (o.kind == 0) {
            r.iconKind = kManagerIcon;
            CopyName(r.name, 24, SysMsgTable6Text(r.personId));
            r.nation = sim_manager_master_of(o.staff)->country_id;
        } else {
            r.iconKind = kScoutIcon;
            CopyName(r.name, 24, SysMsgTable7Text(r.personId));
            r.nation = sim_scout_master_of(&o.staff)->country_id;
        }
        r.age = o.staff.age;
        r.years = o.staff.contract_years;
        r.cost = o.cost;
    }
}

void StaffListScreen::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
}

void StaffListScreen::ReleaseResources() {
    // Only rows that OnStart finished are released. The pack goes last, after the layouts opened
    // from it are closed, and the counters are reset because the destructor calls this again.
    for (int32_t i = 0; i < made_; ++i) {
        parts_[i].Release();
    }
    made_ = 0;
    if (fixedMade_) {
        header_.Release();
        footer_.Release();
        fixedMade_ = false;
    }
    control.Release();
    main_.Close();
    partsLayout_.Close();
    icons_.Close();
    cursor_.Close();
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
    }
    pack_ = nullptr;
}

void StaffListScreen::BuildRow(int32_t i) {
    const Row& r = rows_[i];
    // The parity is that of the offer's index, so the look belongs to the offer and not to its
    // place on screen.
    const RowItems& items = i % 2 == 0 ? kEven : kOdd;
    ListPart& p = parts_[i];
    p.Create(partsLayout_.Item(items.part), partsLayout_.Set(), heap);
    p.SetCursorLayoutNamed("pos_list_cursor_long", cursor_.Item(kCursorItem), cursor_.Set());
    p.AllocAttachSlots(6);
    p.AllocTextBoxes(5);
    p.AllocSubParts(1);
    p.AddSubPartNamedAnimation(items.icon, icons_.FirstItem(), icons_.Set(),
                               PositionIconPartName(r.iconKind));
    char16_t text[24] = {};
    p.AddTextBox(items.name, items.name + 1, r.name, kLeft, 24, kFontSize);
    FormatInt(text, 24, r.age);
    p.AddTextBox(items.age, items.age + 1, text, kCentred, 8, kFontSize);
    p.AddTextBox(items.nation, items.nation + 1, SysMsgTable0Text(r.nation), kCentred, 18,
                 kFontSize);
    if (hideYears_ != 0) {
        FormatUnitWord31(text, 24);
    } else {
        FormatCountUnit6(text, 24, r.years);
    }
    p.AddTextBox(items.years, items.years + 1, text, kCentred, 8, kFontSize);
    FormatMoneyOrNone(text, 24, r.cost);
    p.AddTextBox(items.cost, items.cost + 1, text, r.cost != 0 ? kRight : kCentred, 18, kFontSize);
}

void StaffListScreen::OnStart() {
    HeapScope scope(heap);
    main_.OpenIn(pack_, "list_layout", heap);
    partsLayout_.OpenIn(pack_, "list_parts", heap);
    icons_.Open(kCommonPack, "position_icon", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    const int32_t visible = count_ < kVisibleRows ? count_ : kVisibleRows;
    control.Create(main_.Item(0), main_.Set(), Input(), flags_, visible, count_, 1, kCancelResult,
                   heap);
    // Layout item 1 holds the header and rows start at 2, with the footer right after the last
    // visible row: 3 offers use items 2 to 4 and footer item 5, while 11 or more use 2 to 12 and
    // 13.
    for (int32_t r = 0; r < visible; ++r) {
        control.AddRow(r + 2, 0, 0);
    }
    control.SetPageStep(5);
    header_.Create(partsLayout_.Item(kHeaderItem), partsLayout_.Set(), heap);
    control.AddFixedPart(1, &header_, 0, 0);
    // Offers beyond the visible eleven get a part too: 40 offers make 40 parts for 11 layout rows.
    for (int32_t i = 0; i < count_; ++i) {
        BuildRow(i);
        control.AttachRowPart(&parts_[i], 0);
        made_ = i + 1;
    }
    footerItem_ = visible + 2;
    footer_.Create(partsLayout_.Item(kFooterPart), partsLayout_.Set(), heap);
    control.AddFixedPart(footerItem_, &footer_, 0, 0);
    fixedMade_ = true;
    if (count_ > kVisibleRows) {
        control.CreateScrollBar(14, partsLayout_.Item(69), partsLayout_.Set(), 17, 18,
                                partsLayout_.Item(73), partsLayout_.Set());
        control.CreateArrows(15, partsLayout_.Item(64), partsLayout_.Set(), 16,
                             partsLayout_.Item(64), partsLayout_.Set());
    }
}
