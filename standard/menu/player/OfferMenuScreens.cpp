/*
 * Builds a three-row popup whose texts come from texts_, which a derived class can change in its
 * constructor, so one OnStart serves both popups. OnStart adds the row places before it attaches
 * the parts and sets made_ last, and ReleaseResources reads that flag.
 */
#include "standard/menu/player/OfferMenuScreens.h"

#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCursor = 2;
constexpr int32_t kListItem = 29;
constexpr int32_t kFirstRowItem = 30;
constexpr int32_t kCentred = 1;

// Per row: the "list_parts" item, its cursor part and the first of its two text parts.
struct RowItems {
    int32_t part, cursor, text;
};
// Each row's items lie five after those of the row before. A text takes two neighbouring items, so
// row 1 uses 83 and 84.
constexpr RowItems kRowItems[OfferMenuScreen::kRows] = {{75, 77, 78}, {80, 82, 83}, {85, 87, 88}};

}  // namespace

void OfferMenuScreen::ReleaseResources() {
    // The destructor runs this too, so the flag keeps the parts from being released a second time.
    if (made_) {
        for (ListPart& p : parts_) {
            p.Release();
        }
        made_ = false;
    }
    control.Release();
    pack_.Release(*this);
}

void OfferMenuScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "list_layout", heap);
    pack_.Open(kParts, "list_parts", heap);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    control.Create(pack_.Item(kLayout, kListItem), pack_.Set(kLayout), Input(), 0, kRows, kRows, 1,
                   kCancelResult, heap);
    for (int32_t r = 0; r < kRows; ++r) {
        control.AddRow(kFirstRowItem + r, 0, 0);
    }
    for (int32_t r = 0; r < kRows; ++r) {
        const RowItems& items = kRowItems[r];
        ListPart& p = parts_[r];
        p.Create(pack_.Item(kParts, items.part), pack_.Set(kParts), heap);
        p.SetCursorLayout(items.cursor, pack_.ItemByName(kCursor, "list_menu_cursol"),
                          pack_.Set(kCursor));
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AddTextBox(items.text, items.text + 1, SysMsgTable3Text(texts_[r]), kCentred, 18, 1);
        control.AttachRowPart(&p, 0);
    }
    made_ = true;
}
