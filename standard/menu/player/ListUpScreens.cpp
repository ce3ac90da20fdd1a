/*
 * Implements two screens on one layout pack: a table of players and a bar of tabs. For the table,
 * SetPlayers has to run before OnStart, which sizes the control from count_ and builds a part for
 * each row through FillRow. Flags and a row counter note what has been built, so that the release
 * methods touch only that.
 */
#include "standard/menu/player/ListUpScreens.h"

#include <cstring>

#include "standard/menu/player/ListTableRelease.h"
#include "standard/sim/sim_position.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/PlayerListEntry.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

// Slots of the layout pack: pack 200's two layouts, then the common pack's two.
constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kIcons = 2;
constexpr int32_t kCursor = 3;

constexpr int32_t kListItem = 41;
constexpr int32_t kHeaderPart = 42;
constexpr int32_t kCursorPart = 43;
constexpr int32_t kFirstRow = 44;
constexpr int32_t kHeaderItem = 34;
constexpr int32_t kFooterItem = 62;
constexpr int32_t kMarkItem = 114;
constexpr int32_t kFontSize = 18;

// The items of an even and an odd row (each text spans its part and the next).
struct RowItems {
    int32_t part, mark, icon, name, age, club, value;
};
// Even rows (0, 2, 4) use the first set and odd rows the second. Each number in kOdd is 13 below
// its partner in kEven, so a change to one set usually needs the same change in the other.
constexpr RowItems kEven{49, 52, 53, 54, 56, 58, 60};
constexpr RowItems kOdd{36, 39, 40, 41, 43, 45, 47};

enum Align : int32_t { kLeft = 0, kCentred = 1, kRight = 2 };

constexpr int32_t kTabGrid = 120;
constexpr int32_t kFirstTab = 124;
constexpr int32_t kTabFrame = 127;

}  // namespace

// The numbers do not follow the order of the states: state 1 gives 116, state 2 gives 115 and any
// other state 117.
int32_t ListUpListScreen::OfferMark(int32_t offerState) {
    return offerState == 1 ? 116 : (offerState == 2 ? 115 : 117);
}

// Replaces the earlier rows. Null entries give an empty list, and entries beyond kMaxRows are
// dropped. The position is reduced to its line here, which later picks the row's icon.
void ListUpListScreen::SetPlayers(const PlayerListEntry* entries, int32_t count) {
    count_ = 0;
    for (int32_t i = 0; entries != nullptr && i < count && i < kMaxRows; ++i) {
        const PlayerListEntry& e = entries[i];
        rows_[count_++] =
            Row{e.member.player_id, e.offer_state, sim_position_line(e.member.position),
                e.member.age,       e.club_id,     e.value,
                e.unavailable};
    }
}

void ListUpListScreen::ReleaseResources() {
    // made_ and fixedMade_ are passed by reference, so the shared release resets this screen's own
    // members.
    ReleaseListTable(*this, pack_, {parts_, made_, header_, footer_, fixedMade_});
}

void ListUpListScreen::FillRow(int32_t i) {
    const Row& r = rows_[i];
    // The choice follows the index in the list, not the place on screen, so a player keeps the
    // same item set while the list scrolls.
    const RowItems& items = i % 2 == 0 ? kEven : kOdd;
    ListPart& p = parts_[i];
    p.Create(pack_.Item(kParts, items.part), pack_.Set(kParts), heap);
    p.SetCursorLayoutNamed("pos_list_cursor_long", pack_.ItemByName(kCursor, "list_cursor_long"),
                           pack_.Set(kCursor));
    p.AllocSubParts(2);
    p.AddSubPartWithNumber(items.mark, pack_.Item(kParts, kMarkItem), pack_.Set(kParts),
                           OfferMark(r.offerState));
    p.AddSubPart(items.icon, pack_.ItemByName(kIcons, PositionIconPartName(r.line)),
                 pack_.Set(kIcons));
    p.AllocAttachSlots(4);
    p.AllocTextBoxes(4);
    p.AddTextBox(items.name, items.name + 1, PersonName(r.playerId), kLeft, 24, 1);
    char16_t text[24] = {};
    FormatInt(text, 24, r.age);
    p.AddTextBox(items.age, items.age + 1, text, kCentred, 8, kFontSize);
    p.AddTextBox(items.club, items.club + 1, ClubNameTable1(r.club), kCentred, 18, kFontSize);
    FormatMoneyOrNone(text, 24, r.value);
    // A value of 0 is centred, as its text comes from the none case of the formatter; other
    // amounts are aligned right.
    p.AddTextBox(items.value, items.value + 1, text, r.value != 0 ? kRight : kCentred, 18,
                 kFontSize);
}

void ListUpListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "list_layout", heap);
    pack_.Open(kParts, "list_parts", heap);
    pack_.Open(kIcons, "position_icon", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    // A short list gets only as many lines as it has players: 3 players make 3 lines, provided
    // kVisibleRows is no smaller.
    visible_ = count_ < kVisibleRows ? count_ : kVisibleRows;
    control.Create(pack_.Item(kLayout, kListItem), pack_.Set(kLayout), Input(), 0, visible_, count_,
                   1, kCancelResult, heap);
    control.SetPageStep(5);
    // Only the visible lines are placed here, from item 44 on; the loop further down makes a part
    // for every player, visible or not.
    for (int32_t r = 0; r < visible_; ++r) {
        control.AddRow(kFirstRow + r, 0, 0);
    }
    header_.Create(pack_.Item(kParts, kHeaderItem), pack_.Set(kParts), heap);
    control.AddFixedPart(kHeaderPart, &header_, 0, 0);
    for (int32_t i = 0; i < count_; ++i) {
        FillRow(i);
        control.AttachRowPart(&parts_[i], rows_[i].unavailable);
        // Counted up after each row, so that a release covers exactly the rows made so far.
        made_ = i + 1;
    }
    // The footer takes the item just after the last visible line, so it moves up under a short
    // list: with 3 lines it sits at 44 + 3 = 47.
    footerItem_ = kFirstRow + visible_;
    footer_.Create(pack_.Item(kParts, kFooterItem), pack_.Set(kParts), heap);
    control.AddFixedPart(footerItem_, &footer_, 0, 0);
    fixedMade_ = true;
    // The scroll bar and arrows are made only when some players do not fit on screen.
    if (count_ > kVisibleRows) {
        control.CreateScrollBar(55, pack_.Item(kParts, 69), pack_.Set(kParts), 55, 56,
                                pack_.Item(kParts, 73), pack_.Set(kParts));
        control.CreateArrows(56, pack_.Item(kParts, 64), pack_.Set(kParts), 56,
                             pack_.Item(kParts, 64), pack_.Set(kParts));
    }
}

// ---- ListUpTabScreen ----

void ListUpTabScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The control goes before the frame that is attached to it as a fixed part.
    control.Release();
    // The frame exists only once OnStart has run; the flag also stops a second call from releasing
    // it again.
    if (built_) {
        frame_.Release();
        built_ = false;
    }
    pack_.Release(*this);
}

void ListUpTabScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "list_layout", heap);
    pack_.Open(kParts, "list_parts", heap);
    control.Create(pack_.Item(kParts, kTabGrid), pack_.Set(kParts), Input(), 0, 1, 0, kCancel, 0,
                   heap, kTabs);
    control.CreateCursorFrame(pack_.Item(kLayout, kListItem), pack_.Set(kLayout), kCursorPart);
    // The cells are allocated before any is added, and the count must match the loop below.
    control.AllocCells(kTabs);
    for (int32_t i = 0; i < kTabs; ++i) {
        // Tab i passes part 124 + i for both of its item numbers: tab 0 uses 124 and tab 1 uses
        // 125.
        control.AddCell(i, kFirstTab + i, nullptr, kFirstTab + i, 0);
    }
    control.AllocFixedParts(1);
    frame_.Create(pack_.Item(kParts, kTabFrame), pack_.Set(kParts), heap);
    // The frame is attached at the part of the first tab.
    control.AddFixedPart(kFirstTab, &frame_);
    built_ = true;
    control.SetPageAnimNames("L_move", "R_move");
}
