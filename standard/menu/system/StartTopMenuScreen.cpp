/*
 * Assembles a short titled menu from three layouts of the common pack. OnStart opens them, creates
 * the list control with its rows, then fixes the title part to it and attaches one part per entry.
 * ReleaseResources takes the parts down first, then the control and the pack.
 */
#include "standard/menu/system/StartTopMenuScreen.h"

#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCursor = 2;
constexpr uint32_t kNoCancel = 8;
constexpr int32_t kCancelResult = 3;
constexpr int32_t kFontSize = 18;
constexpr int32_t kTitleText = 309;
constexpr int32_t kFirstEntryText = 310;

}  // namespace

void StartTopMenuScreen::ReleaseResources() {
    // Guards the title and entries, which are released only after a completed OnStart and only
    // once, though the destructor calls this too.
    if (made_) {
        title_.Release();
        for (ListPart& e : entries_) {
            e.Release();
        }
        made_ = false;
    }
    control.Release();
    pack_.Release(*this);
}

void StartTopMenuScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "cmn_menu_layout", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kParts, "cmn_menu_parts", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), kNoCancel, kEntries,
                   kEntries, 1, kCancelResult, heap);
    control.AddRow(2, 0, 0);
    control.AddRow(3, 0, 0);
    title_.Create(pack_.Item(kParts, 0), pack_.Set(kParts), heap);
    title_.AllocAttachSlots(1);
    title_.AllocTextBoxes(1);
    title_.AddTextBox(2, 3, SysMsgTable3Text(kTitleText), 1, 16, kFontSize);
    control.AddFixedPart(1, &title_, 0, 0);
    for (int32_t i = 0; i < kEntries; ++i) {
        ListPart& e = entries_[i];
        e.Create(pack_.Item(kParts, 4), pack_.Set(kParts), heap);
        e.SetCursorLayout(6, pack_.ItemByName(kCursor, "select_board_cursor"), pack_.Set(kCursor));
        e.AllocAttachSlots(1);
        e.AllocTextBoxes(1);
        // The text ids must stay consecutive: entry 0 takes 310 and entry 1 takes 311.
        e.AddTextBox(7, 8, SysMsgTable3Text(kFirstEntryText + i), 0, 16, kFontSize);
        control.AttachRowPart(&e, 0);
    }
    // Set last, once the title and both entries exist.
    made_ = true;
}
