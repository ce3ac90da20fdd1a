/*
 * Keeps its own copy of the edited players' rows and shows them in a list whose contents can be
 * replaced while it runs. OnStart creates the control once, and BuildParts fills it from rows_;
 * Reload removes only the parts and builds them again on the same control. made_ and fixedMade_
 * tell ReleaseParts what exists, and started_ tells Reload whether there is anything to rebuild.
 */
#include "standard/menu/player/EditPlayerListScreen.h"

#include "standard/menu/player/PlayerListScreen.h"

#include "standard/sim/sim_ids.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kIcons = 2;
constexpr int32_t kCursor = 3;

}  // namespace

void EditPlayerListScreen::SetRows(const EditPlayerRow* rows, int32_t count) {
    count_ = 0;
    for (int32_t i = 0; rows != nullptr && i < count && i < kMaxRows; ++i) {
        if (sim_is_valid_player_id(rows[i].playerId)) {
            // count_ moves on only for a kept row, so input rows 0 and 2 land at 0 and 1 when row
            // 1 is invalid. A decision therefore indexes rows_, not the caller's array.
            rows_[count_] = rows[i];
            // Ends the copied name within its 32 units, whatever the caller passed.
            rows_[count_].name[31] = 0;
            ++count_;
        }
    }
}

void EditPlayerListScreen::ReleaseParts() {
    for (int32_t i = 0; i < made_; ++i) {
        parts_[i].Release();
    }
    made_ = 0;
    if (fixedMade_) {
        header_.Release();
        footer_.Release();
        fixedMade_ = false;
    }
    control.FreeFixedParts();
}

void EditPlayerListScreen::ReleaseResources() {
    ReleaseParts();
    control.Release();
    pack_.Release(*this);
    started_ = false;
}

void EditPlayerListScreen::BuildParts() {
    header_.Create(pack_.Item(kParts, 90), pack_.Set(kParts), heap);
    control.AddFixedPart(1, &header_, 0, 0);
    for (int32_t i = 0; i < count_; ++i) {
        const EditPlayerRow& r = rows_[i];
        // Set before the row is filled, so ReleaseParts also covers the row being worked on.
        made_ = i + 1;
        AddBasicPlayerRow(control, parts_[i], pack_, i,
                          {r.name, r.line, r.age, r.nation, r.unavailable != 0 ? 1 : 0}, heap);
    }
    // With 4 rows the footer goes to item 6, with 30 rows to item 13.
    footerItem_ = 2 + (count_ < kVisible ? count_ : kVisible);
    footer_.Create(pack_.Item(kParts, 112), pack_.Set(kParts), heap);
    control.AddFixedPart(footerItem_, &footer_, 0, 0);
    fixedMade_ = true;
}

void EditPlayerListScreen::Reload(const EditPlayerRow* rows, int32_t count) {
    SetRows(rows, count);
    // Before the start only the rows are stored; OnStart builds the parts from them.
    if (!started_) {
        return;
    }
    HeapScope scope(heap);
    ReleaseParts();
    // The new list may be shorter, so the old cursor could point past its end.
    control.ResetCursor();
    BuildParts();
}

void EditPlayerListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "list_layout", heap);
    pack_.Open(kParts, "list_parts", heap);
    pack_.Open(kIcons, "position_icon", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    // Sized for the maximum instead of count_, because Reload can change the number of rows
    // without creating the control again.
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 0, kVisible, kMaxRows, 1,
                   10000, heap);
    control.SetPageStep(5);
    for (int32_t r = 0; r < kVisible; ++r) {
        control.AddRow(2 + r, 0, 0);
    }
    BuildParts();
    started_ = true;
    control.CreateScrollBar(19, pack_.Item(kParts, 69), pack_.Set(kParts), 22, 23,
                            pack_.Item(kParts, 73), pack_.Set(kParts));
    control.CreateArrows(20, pack_.Item(kParts, 64), pack_.Set(kParts), 21, pack_.Item(kParts, 64),
                         pack_.Set(kParts));
}
