/*
 * Builds the scrolling player tables of the menus in two stages: data is first copied into rows,
 * then turned into list parts. In PlayerListScreen, SetPlayers or SetMembers fills rows_, OnStart
 * opens the layouts and makes one part per row through FillRow, and AttachRows later picks which
 * parts the list control shows. PlayerListBasicScreen follows the same path with fewer columns,
 * but a reload tears its parts down and builds them anew. Options must be set before OnStart,
 * which hands them to the control. In both screens made_ counts the built parts and bounds what is
 * released.
 */
#include "standard/menu/player/PlayerListScreen.h"

#include <cstdio>
#include <cstring>

#include "standard/menu/player/ListTableRelease.h"
#include "standard/menu/player/MemberRecord.h"
#include "standard/menu/player/PackMessageTable.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/PlayerListEntry.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

// Slots of the layout pack: pack 200's two layouts, then the common pack's two.
constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kIcons = 2;
constexpr int32_t kCursor = 3;

// Bits of the options word given to the list control. PlayerListScreen starts from 3, so setting
// both gives 3 | 4 | 8 = 15.
constexpr uint32_t kNoDecisionBit = 4;
constexpr uint32_t kNoCancelBit = 8;
constexpr int32_t kFirstRowItem = 2;
constexpr int32_t kFooterItem = 62;
constexpr int32_t kCursorItem = 11;
constexpr int32_t kFontSize = 18;

// The items of an even and an odd row.
struct RowItems {
    // Each text column uses two consecutive items, the one named here and the next: name 24 stands
    // for 24 and 25, so age starts at 26.
    int32_t part, cursor, icon, name, tint, age, nation, years, salary;
};
constexpr RowItems kEven{19, 21, 22, 24, 23, 26, 28, 30, 32};
constexpr RowItems kOdd{4, 6, 7, 9, 8, 11, 13, 15, 17};

enum Align : int32_t { kLeft = 0, kCentred = 1, kRight = 2 };

}  // namespace

// Bits are only added here: a later call with 0 does not clear a bit set earlier, while tint_ is
// replaced each time.
void PlayerListScreen::SetOptions(int32_t noDecision, int32_t noCancel, int32_t tint) {
    if (noDecision != 0) {
        options_ |= kNoDecisionBit;
    }
    if (noCancel != 0) {
        options_ |= kNoCancelBit;
    }
    tint_ = tint;
}

// No entry is skipped, so row, tint and modifier i all belong to entry i. Null entries leave an
// empty table.
void PlayerListScreen::SetPlayers(const PlayerListEntry* entries, int32_t count) {
    count_ = 0;
    for (int32_t i = 0; entries != nullptr && i < count && i < kMaxRows; ++i) {
        const SquadMember& m = entries[i].member;
        // A player without a master record keeps his row and gets nation 0.
        const PlayerMaster* master = sim_player_master_of(&m);
        rows_[count_] = Row{m.player_id,
                            sim_position_line(m.natural_position),
                            m.age,
                            master != nullptr ? master->country_id : 0,
                            m.salary,
                            m.contract_years_left,
                            entries[i].club_id,
                            entries[i].unavailable,
                            0};
        // The colour is copied first so that the modifier is given the screen's own array, not the
        // caller's entry.
        std::memcpy(tints_[count_], entries[i].tint, sizeof tints_[count_]);
        modifiers_[count_].SetColor(tints_[count_]);
        ++count_;
    }
}

// Null indices mean the parts in their built order. An index outside the built parts is dropped,
// so fewer than count entries may result.
void PlayerListScreen::AttachRows(const int32_t* indices, int32_t count) {
    // The entries go; the cursor stays on its row where it still exists.
    const int32_t cursor = control.GetCursor();
    control.ResetCursor();
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = indices != nullptr ? indices[k] : k;
        if (i >= 0 && i < made_) {
            // After a Reload with fewer players a built part can have no current row; its flag is
            // then 0 instead of the old row's value.
            control.AttachRowPart(&parts_[i], i < count_ ? rows_[i].unavailable : 0);
        }
    }
    const int32_t entries = control.GetEntryCount();
    if (entries > 0 && cursor > 0) {
        // A cursor past the new end moves to the last entry: cursor 9 with 6 entries becomes 5.
        control.SetCursor(cursor < entries ? cursor : entries - 1);
    }
}

void PlayerListScreen::Reload(const PlayerListEntry* entries, int32_t count) {
    SetPlayers(entries, count);
    if (made_ == 0 && count_ == 0) {
        return;
    }
    if (count_ > made_ && !reloadLogged_) {
        std::fprintf(stderr, "player list: %d rows given, %d built; the rest are not shown\n",
                     static_cast<int>(count_), static_cast<int>(made_));
        reloadLogged_ = true;
    }
    // Refills only where both a row and a part exist. With 15 parts built, 20 players show 15
    // rows; 10 players show 10, and the last 5 parts are left unattached.
    const int32_t n = count_ < made_ ? count_ : made_;
    HeapScope scope(heap);
    for (int32_t i = 0; i < n; ++i) {
        // The part is released before FillRow creates it again in the same place.
        parts_[i].Release();
        FillRow(i);
    }
    AttachRows(nullptr, n);
}

void PlayerListScreen::ShowRowsInOrder(const int32_t* indices, int32_t count) {
    if (indices == nullptr || count < 0) {
        count = 0;
    }
    AttachRows(indices, count > kMaxRows ? kMaxRows : count);
}

void PlayerListScreen::SetRowValue(int32_t row, int32_t value) {
    if (count_ <= 0) {
        return;
    }
    // With 20 rows, row 25 marks row 19 and row -1 marks row 0; an empty table has returned above.
    const int32_t r = row < 0 ? 0 : (row >= count_ ? count_ - 1 : row);
    control.SetRowValue(r, value);
}

void PlayerListScreen::ReleaseResources() {
    ReleaseListTable(*this, pack_, {parts_, made_, header_, footer_, fixedMade_});
}

// Makes part i from row i, for both OnStart and Reload. It does not attach the part; the caller
// does that. Even and odd rows use different items of the parts layout.
void PlayerListScreen::FillRow(int32_t i) {
    const Row& r = rows_[i];
    const RowItems& items = i % 2 == 0 ? kEven : kOdd;
    ListPart& p = parts_[i];
    p.Create(pack_.Item(kParts, items.part), pack_.Set(kParts), heap);
    p.SetCursorLayout(items.cursor, pack_.Item(kCursor, kCursorItem), pack_.Set(kCursor));
    p.AllocSubParts(1);
    p.AddSubPartWithNumber(items.icon, pack_.Item(kIcons, 0), pack_.Set(kIcons),
                           PositionIconAnimId(r.line));
    p.AllocAttachSlots(5);
    p.AllocTextBoxes(5);
    // The id column holds a staff id for kinds 2 and 3, so the kind has to pick the text table;
    // SetPlayers writes kind 0 and gets person names.
    const char16_t* name = r.kind == 2   ? SysMsgTable6Text(r.playerId)
                           : r.kind == 3 ? SysMsgTable7Text(r.playerId)
                                         : PersonName(r.playerId);
    p.AddTextBox(items.name, items.name + 1, name, kLeft, 24, 1);
    char16_t text[24] = {};
    FormatInt(text, 24, r.age);
    p.AddTextBox(items.age, items.age + 1, text, kCentred, 8, kFontSize);
    p.AddTextBox(items.nation, items.nation + 1, SysMsgTable0Text(r.nation), kCentred, 18,
                 kFontSize);
    FormatCountUnit6(text, 24, r.years);
    p.AddTextBox(items.years, items.years + 1, text, kCentred, 8, kFontSize);
    FormatMoneyOrNone(text, 24, r.salary);
    p.AddTextBox(items.salary, items.salary + 1, text,
                 centreNoSalary_ && r.salary == 0 ? kCentred : kRight, 18, kFontSize);
    // The modifier sits in the screen's own array, so its address holds as long as the screen
    // does. A layout without the tint item leaves the row untinted.
    if (tint_ != 0) {
        if (DrawObjectQlvBase* main = p.Main()) {
            if (QlvPart* target = main->FindPartById(items.tint)) {
                target->SetModifier(&modifiers_[i]);
            }
        }
    }
}

void PlayerListScreen::OnStart() {
    HeapScope scope(heap);
    // The layouts are opened first because each part below takes its item and set from these
    // slots.
    pack_.Open(kLayout, "list_layout", heap);
    pack_.Open(kParts, "list_parts", heap);
    pack_.Open(kIcons, "position_icon", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    const int32_t visible = count_ < kVisibleRows ? count_ : kVisibleRows;
    visible_ = visible;
    // The control is created for exactly count_ rows, so the rows present at start set the table's
    // size for later reloads.
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), options_, visible, count_,
                   1, kCancelResult, heap);
    control.SetPageStep(5);
    for (int32_t r = 0; r < visible; ++r) {
        control.AddRow(kFirstRowItem + r, 0, 0);
    }
    header_.Create(pack_.Item(kParts, headerItem_), pack_.Set(kParts), heap);
    control.AddFixedPart(1, &header_, 0, 0);
    for (int32_t i = 0; i < count_; ++i) {
        FillRow(i);
        control.AttachRowPart(&parts_[i], rows_[i].unavailable);
        // Raised row by row, so that a release covers the parts finished so far.
        made_ = i + 1;
    }
    footer_.Create(pack_.Item(kParts, kFooterItem), pack_.Set(kParts), heap);
    // The footer follows the last visible row directly: 4 rows put it at item 6, a full table of
    // 11 at item 13.
    control.AddFixedPart(kFirstRowItem + visible, &footer_, 0, 0);
    fixedMade_ = true;
    if (count_ > kVisibleRows) {
        control.CreateScrollBar(14, pack_.Item(kParts, 69), pack_.Set(kParts), 17, 18,
                                pack_.Item(kParts, 73), pack_.Set(kParts));
        control.CreateArrows(15, pack_.Item(kParts, 64), pack_.Set(kParts), 16,
                             pack_.Item(kParts, 64), pack_.Set(kParts));
    }
}

namespace {

constexpr int32_t kClubEditPack = 417;

// Text id of table n of the club-edit pack, its size checked.
const char16_t* ClubEditPackText(uint32_t n, int32_t id) {
    const void* data = nullptr;
    uint32_t size = 0;
    MessageTable table;
    if (FileLoadedData(kClubEditPack, &data, &size)) {
        table = PackEntryTable(data, size, n);
    }
    return MessageTable::GetText(&table, id, nullptr);
}

}  // namespace

const char16_t* NamePackText1(int32_t id) {
    return ClubEditPackText(1, id);
}

const char16_t* NamePackText2(int32_t id) {
    return ClubEditPackText(2, id);
}

const char16_t* NamePackText7(int32_t id) {
    return ClubEditPackText(7, id);
}

// Fills the same rows_ that OnStart later builds from. Tints are not written here.
void ClubMemberListScreen::SetMembers(const MemberRecord* records, int32_t count, int32_t clubId) {
    count_ = 0;
    // The limit counts accepted rows, not records read: 30 records with 5 rejected still fill all
    // 25 places.
    for (int32_t i = 0; records != nullptr && i < count && count_ < kMaxMembers; ++i) {
        const MemberRecord& r = records[i];
        Row row{};
        row.kind = r.kind;
        row.club = clubId;
        row.unavailable = r.rowFlag;
        // The id is checked before any master lookup. Managers pass with ids 1 to 678 and scouts
        // with 1 to 307; other records are skipped.
        if (r.kind == MemberRecord::kPlayer && sim_is_valid_player_id(r.player.player_id)) {
            const PlayerMaster* master = sim_player_master_of(&r.player);
            row.playerId = r.player.player_id;
            // Uses the record's position, where SetPlayers goes by the natural position.
            row.line = sim_position_line(r.player.position);
            row.age = r.player.age;
            row.nation = master != nullptr ? master->country_id : 0;
            row.salary = r.player.salary;
            row.years = r.player.contract_years_left;
        } else if ((r.kind == MemberRecord::kManager && r.staff.staff_id > 0 &&
                    r.staff.staff_id < 679) ||
                   (r.kind == MemberRecord::kScout && r.staff.staff_id > 0 &&
                    r.staff.staff_id < 308)) {
            const bool manager = r.kind == MemberRecord::kManager;
            row.playerId = r.staff.staff_id;
            // Staff have no position, so the line column carries the number that selects their
            // icon.
            row.line = manager ? 5 : 4;
            row.age = r.staff.age;
            row.nation = manager ? sim_manager_master(r.staff.staff_id)->country_id
                                 : sim_scout_master(r.staff.staff_id)->country_id;
            row.salary = r.staff.salary;
            row.years = r.staff.contract_years;
        } else {
            continue;
        }
        rows_[count_++] = row;
    }
}

namespace {

// The four-column rows of an even and an odd row, and the two frames.
struct BasicRowItems {
    int32_t part, cursor, icon, name, age, nation;
};
constexpr BasicRowItems kBasicEven{102, 104, 105, 106, 108, 110};
constexpr BasicRowItems kBasicOdd{92, 94, 95, 96, 98, 100};
constexpr int32_t kBasicCursorItem = 13;
constexpr int32_t kBasicHeaderPart = 90;
constexpr int32_t kBasicFooterPart = 112;
constexpr uint32_t kStillCursorBit = 0x80;

struct BasicFrame {
    int32_t frameItem, headerItem, firstRow, visible;
    int32_t bar, trackTop, trackBottom, up, down;
};
// Indexed by kind_. Each frame leaves the item after its last row for the footer: 2 + 11 = 13 in
// the first, 84 + 10 = 94 in the second, just before its bar at 95.
constexpr BasicFrame kBasicFrames[2] = {{0, 1, 2, 11, 19, 22, 23, 20, 21},
                                        {82, 83, 84, 10, 95, 98, 99, 96, 97}};

}  // namespace

// Builds one row and attaches it in the same call, unlike FillRow. The order of calls therefore
// sets the order in the list, and index only chooses the even or odd items.
void AddBasicPlayerRow(ListControl& control, ListPart& p, const ScreenLayoutPack& pack,
                       int32_t index, const BasicPlayerRow& row, CHeap* heap) {
    const BasicRowItems& items = index % 2 == 0 ? kBasicEven : kBasicOdd;
    p.Create(pack.Item(kParts, items.part), pack.Set(kParts), heap);
    p.SetCursorLayout(items.cursor, pack.Item(kCursor, kBasicCursorItem), pack.Set(kCursor));
    p.AllocSubParts(1);
    p.AddSubPart(items.icon, pack.ItemByName(kIcons, PositionIconPartName(row.line)),
                 pack.Set(kIcons));
    p.AllocAttachSlots(3);
    p.AllocTextBoxes(3);
    p.AddTextBox(items.name, items.name + 1, row.name, kLeft, 24, 1);
    char16_t text[24] = {};
    FormatInt(text, 24, row.age);
    p.AddTextBox(items.age, items.age + 1, text, kCentred, 8, kFontSize);
    p.AddTextBox(items.nation, items.nation + 1, SysMsgTable0Text(row.nation), kCentred, 18,
                 kFontSize);
    control.AttachRowPart(&p, row.alternate);
}

void PlayerListBasicScreen::SetOptions(int32_t kind, int32_t noDecision, int32_t noCancel) {
    // Anything but 1 becomes 0, which keeps kind_ a valid index into kBasicFrames.
    kind_ = kind == 1 ? 1 : 0;
    if (kind_ == 1) {
        options_ |= kStillCursorBit;
    }
    if (noDecision != 0) {
        options_ |= kNoDecisionBit;
    }
    if (noCancel != 0) {
        options_ |= kNoCancelBit;
    }
}

void PlayerListBasicScreen::SetPlayers(const PlayerListEntry* entries, int32_t count) {
    // The name copy below writes no terminator, so the rows must be zeroed first; otherwise a
    // short name would keep the tail of a longer one.
    std::memset(static_cast<void*>(rows_), 0, sizeof rows_);
    count_ = 0;
    for (int32_t i = 0; entries != nullptr && i < count && i < kMaxRows; ++i) {
        const SquadMember& m = entries[i].member;
        Row& r = rows_[count_++];
        const char16_t* name = PersonName(m.player_id);
        // Copies at most 32 units, so a 40-unit name is cut to 32 and the last element stays 0 as
        // terminator.
        for (int32_t k = 0; name != nullptr && k < kNameUnits && name[k] != 0; ++k) {
            r.name[k] = name[k];
        }
        const PlayerMaster* master = sim_player_master_of(&m);
        r.playerId = m.player_id;
        r.line = sim_position_line(m.natural_position);
        r.age = m.age;
        r.nation = master != nullptr ? master->country_id : 0;
        r.club = entries[i].club_id;
    }
}

void PlayerListBasicScreen::SetRowValue(int32_t row, int32_t value) {
    if (count_ <= 0) {
        return;
    }
    control.SetRowValue(row < 0 ? 0 : (row >= count_ ? count_ - 1 : row), value);
}

// Resets made_ and fixedMade_, so a second call, such as the destructor's after an explicit
// release, finds no parts to free.
void PlayerListBasicScreen::ReleaseParts() {
    for (int32_t i = 0; i < made_; ++i) {
        parts_[i].Release();
    }
    made_ = 0;
    if (fixedMade_) {
        // The control lets go of the fixed parts before the header and footer it was given are
        // released.
        control.FreeFixedParts();
        header_.Release();
        footer_.Release();
        fixedMade_ = false;
    }
}

void PlayerListBasicScreen::ReleaseResources() {
    started_ = false;
    // Goes before control.Release because it still calls the control to free the fixed parts.
    ReleaseParts();
    control.Release();
    pack_.Release(*this);
}

void PlayerListBasicScreen::BuildParts() {
    const BasicFrame& f = kBasicFrames[kind_];
    header_.Create(pack_.Item(kParts, kBasicHeaderPart), pack_.Set(kParts), heap);
    control.AddFixedPart(f.headerItem, &header_, 0, 0);
    for (int32_t i = 0; i < count_; ++i) {
        const Row& r = rows_[i];
        // Counted before the row is built, so a release also covers the part in progress.
        made_ = i + 1;
        AddBasicPlayerRow(control, parts_[i], pack_, i, {r.name, r.line, r.age, r.nation, 0}, heap);
    }
    const int32_t shown = count_ < f.visible ? count_ : f.visible;
    // The footer moves with the row count: in frame 0, 4 rows put it at item 6 and no rows at item
    // 2. Reload therefore has to place it again.
    footerItem_ = f.firstRow + shown;
    footer_.Create(pack_.Item(kParts, kBasicFooterPart), pack_.Set(kParts), heap);
    control.AddFixedPart(footerItem_, &footer_, 0, 0);
    fixedMade_ = true;
}

void PlayerListBasicScreen::Reload(const PlayerListEntry* entries, int32_t count) {
    SetPlayers(entries, count);
    // Before the start only the rows are stored; OnStart builds from them.
    if (!started_) {
        return;
    }
    HeapScope scope(heap);
    ReleaseParts();
    // Drops the old entries so the new rows do not follow them. The cursor is not put back, unlike
    // in AttachRows.
    control.ResetCursor();
    BuildParts();
}

void PlayerListBasicScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "list_layout", heap);
    pack_.Open(kParts, "list_parts", heap);
    pack_.Open(kIcons, "position_icon", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    const BasicFrame& f = kBasicFrames[kind_];
    // Sized for 50 rows whatever count_ is, so a later Reload may bring more players than the
    // first fill.
    control.Create(pack_.Item(kLayout, f.frameItem), pack_.Set(kLayout), Input(), options_,
                   f.visible, kMaxRows, 1, kCancelResult, heap);
    control.SetPageStep(5);
    for (int32_t r = 0; r < f.visible; ++r) {
        control.AddRow(f.firstRow + r, 0, 0);
    }
    BuildParts();
    // Set only once the parts exist, as it allows Reload to rebuild them.
    started_ = true;
    control.CreateScrollBar(f.bar, pack_.Item(kParts, 69), pack_.Set(kParts), f.trackTop,
                            f.trackBottom, pack_.Item(kParts, 73), pack_.Set(kParts));
    control.CreateArrows(f.up, pack_.Item(kParts, 64), pack_.Set(kParts), f.down,
                         pack_.Item(kParts, 64), pack_.Set(kParts));
}
