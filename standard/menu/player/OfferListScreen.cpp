/*
 * Turns collected offer records into display rows and builds the list that shows them. SetOffers
 * has to run before OnStart, because OnStart sizes the control and makes its parts from the stored
 * rows and does not look at the records again. OnStart opens the layouts, adds the row places,
 * then attaches a header, one part per offer and a footer. ReleaseResources hands the parts, their
 * build state and the pack to the table release helper.
 */
#include "standard/menu/player/OfferListScreen.h"

#include <cstring>

#include "standard/menu/player/ListTableRelease.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kIcons = 2;
constexpr int32_t kCursor = 3;
constexpr int32_t kFirstRowItem = 2;
constexpr int32_t kCursorItem = 11;
constexpr int32_t kFontSize = 1;

// The items of an even and an odd row.
struct RowItems {
    int32_t part, cursor, icon, name, age, club, fee;
};
// Both sets have the same inner order, 12 items apart: the name is item 18 in an even row and 6 in
// an odd one. Each text uses its item and the next, so the fee of an even row takes 24 and 25.
constexpr RowItems kEven{14, 16, 17, 18, 20, 22, 24};
constexpr RowItems kOdd{2, 4, 5, 6, 8, 10, 12};

enum Align : int32_t { kLeft = 0, kCentred = 1, kRight = 2 };

}  // namespace

void OfferListScreen::SetOffers(const OfferRecord* records, int32_t count) {
    count_ = 0;
    // A null array gives an empty list, and reading stops once kMaxRows rows are stored. A skipped
    // record uses up no row, since count_ moves only when a row is written.
    for (int32_t i = 0; records != nullptr && i < count && count_ < kMaxRows; ++i) {
        SquadMember m;
        OfferEntry e;
        // The record holds plain byte arrays, so the structs are copied out rather than reached
        // through a cast, which would break the aliasing rules and could misalign them.
        std::memcpy(&m, records[i].member, sizeof m);
        std::memcpy(&e, records[i].offer, sizeof e);
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        const PlayerMaster* master = sim_player_master_of(&m);
        // A player without a master record still gets a row, with country 0.
        rows_[count_++] = Row{e.player, sim_position_line(m.position),
                              m.age,    master != nullptr ? master->country_id : 0,
                              e.fee,    e.club};
    }
}

void OfferListScreen::ReleaseResources() {
    ReleaseListTable(*this, pack_, {parts_, made_, header_, footer_, fixedMade_});
}

void OfferListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "list_layout", heap);
    pack_.Open(kParts, "list_parts", heap);
    pack_.Open(kIcons, "position_icon", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    const int32_t visible = count_ < kVisibleRows ? count_ : kVisibleRows;
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 1, visible, count_, 1,
                   kCancelResult, heap);
    control.SetPageStep(5);
    for (int32_t r = 0; r < visible; ++r) {
        control.AddRow(kFirstRowItem + r, 0, 0);
    }
    header_.Create(pack_.Item(kParts, 0), pack_.Set(kParts), heap);
    control.AddFixedPart(1, &header_, 0, 0);
    for (int32_t i = 0; i < count_; ++i) {
        // The parity of the index picks the item set, so offers 0 and 2 use part item 14 and offer
        // 1 uses item 2.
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
        p.AddTextBox(items.name, items.name + 1, PersonName(r.playerId), kLeft, 18, kFontSize);
        char16_t text[24] = {};
        FormatInt(text, 24, r.age);
        p.AddTextBox(items.age, items.age + 1, text, kCentred, 18, kFontSize);
        p.AddTextBox(items.club, items.club + 1, ClubNameTable1(r.club), kCentred, 18, kFontSize);
        FormatMoneyOrNone(text, 24, r.fee);
        p.AddTextBox(items.fee, items.fee + 1, text, kRight, 18, kFontSize);
        control.AttachRowPart(&p, 0);
        // Raised per row, so the count covers only parts already created and attached.
        made_ = i + 1;
    }
    footer_.Create(pack_.Item(kParts, 88), pack_.Set(kParts), heap);
    // The footer takes the place right after the last row: with three offers the rows are items 2,
    // 3 and 4 and the footer is item 5.
    control.AddFixedPart(kFirstRowItem + visible, &footer_, 0, 0);
    fixedMade_ = true;
    if (count_ >= 12) {
        control.CreateScrollBar(14, pack_.Item(kParts, 90), pack_.Set(kParts), 17, 18,
                                pack_.Item(kParts, 97), pack_.Set(kParts));
        control.CreateArrows(15, pack_.Item(kParts, 92), pack_.Set(kParts), 16,
                             pack_.Item(kParts, 92), pack_.Set(kParts));
    }
}
