/*
 * Two menus of the office pack are driven here: a fixed set of entries joined by cursor links, and
 * a scrolling list of shortcuts. Both acquire the pack through the same helper, build their
 * controls in OnStart from data set beforehand, and give the pack back last. The office menu also
 * turns its control's phases into a screen status and keeps a decision until Open clears it.
 */
#include "standard/menu/system/MainMenuScreens.h"

#include "standard/app/TaskBase.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;

// The last four fields are the entry numbers the cursor moves to, with -1 where there is no link.
// Entry 1, for example, leads up to 0, down to 3 and right to 2.
struct OfficeEntry {
    int32_t item, anchor, up, down, left, right;
};
constexpr OfficeEntry kOffice[OfficeMenuScreen::kEntries] = {
    {0, 1, -1, 1, -1, -1}, {4, 2, 0, 3, -1, 2},   {8, 3, 0, 4, 1, -1},   {12, 4, 1, 5, -1, 4},
    {16, 5, 2, 6, 3, -1},  {20, 6, 3, -1, -1, 6}, {24, 7, 4, -1, 5, -1},
};
// Text and icon of each shortcut kind.
constexpr int32_t kShortcutText[9] = {299, 14, 301, 302, 305, 306, 304, 308, 307};
// Kinds 4, 5 and 6 share icon 5 and differ only in their text.
constexpr int32_t kShortcutIcon[9] = {1, 2, 3, 4, 5, 5, 5, 6, 7};

// Returns null, and adds no wait to the screen, when there is no owner or the pack is not
// acquired.
FileBase* Acquire(TaskBase* owner, CHeap* heap, MenuScreen* screen) {
    FileBase* pack = owner != nullptr ? owner->AcquireResource(kOfficePack, heap, 0) : nullptr;
    if (pack != nullptr) {
        HeapScope scope(heap);
        screen->AddResourceWait(pack);
    }
    return pack;
}

// Takes the pointer by reference and clears it, so releasing twice returns the pack once.
void Release(TaskBase* owner, FileBase*& pack) {
    if (owner != nullptr && pack != nullptr) {
        owner->ReleaseResource(pack);
    }
    pack = nullptr;
}

}  // namespace

// Office menu.

void OfficeMenuScreen::AcquireResources() {
    pack_ = Acquire(owner, heap, this);
}

void OfficeMenuScreen::ReleaseResources() {
    // The entries and the control are released before the layouts they were made from, and the
    // pack goes last.
    for (StatePart& e : entries_) {
        e.Release();
    }
    control.Release();
    layout_.Close();
    parts_.Close();
    Release(owner, pack_);
}

// Reads kEntries values from locks. OnStart hands them to the control, so they must be set before
// it runs.
void OfficeMenuScreen::SetLocks(const int32_t* locks) {
    for (int32_t i = 0; i < kEntries; ++i) {
        locks_[i] = locks[i];
    }
}

void OfficeMenuScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kOfficePack, "layout", heap);
    parts_.Open(kOfficePack, "parts", heap);
    control.Create(layout_.Item(0), layout_.Set(), &input, LinkCursorControl::kFlagAlternateSilent,
                   0, 7, heap);
    control.SetCancelJump(0);
    control.AllocEntries(kEntries);
    for (int32_t i = 0; i < kEntries; ++i) {
        const OfficeEntry& e = kOffice[i];
        // On a match day the first entry is made from item 28 in place of item 0; its links and
        // anchor stay the same.
        entries_[i].Create(parts_.Item(i == 0 && matchDay_ ? 28 : e.item), parts_.Set(), heap);
        control.AddEntry(e.anchor, &entries_[i], i, e.up, e.down, e.left, e.right, locks_[i]);
    }
    control.SetEntrySound(0, 1);
}

void OfficeMenuScreen::Update() {
    int32_t decided = -1;
    int32_t cursor = 0;
    const int32_t done = control.Tick(&decided, &cursor, TestFlags(kFlagCursorInactive));
    // A locked entry decides without the decide sound and plays the cancel sound instead.
    if (done != 0 && control.GetPhase() == 2 && decided_ < 0 && decided >= 0) {
        decided_ = decided;
    }
}

int32_t OfficeMenuScreen::GetStatus() {
    if (state != kStarted) {
        // Before start the loading and ready states are passed on as they are, and any other state
        // reads as 7.
        return state == kLoading || state == kReady ? state : 7;
    }
    switch (control.GetPhase()) {
        case 4:
            return 2;
        case 0:
            return 3;
        case 2:
        case 5:
            // These phases report 4 only when Update has stored an entry; without one the menu
            // still reads as 3.
            return decided_ >= 0 ? 4 : 3;
        case 1:
            return 5;
        case 3:
            return 6;
        default:
            return 3;
    }
}

void OfficeMenuScreen::Open() {
    decided_ = -1;
    // Phase 2 is resumed, while phases 1 and 3 need a reopening. In the other phases only the old
    // decision is dropped.
    if (control.GetPhase() == 2) {
        control.Resume();
    } else if (control.GetPhase() == 1 || control.GetPhase() == 3) {
        control.Reopen();
    }
}

// Shortcut list.

void ShortcutListScreen::AcquireResources() {
    pack_ = Acquire(owner, heap, this);
}

void ShortcutListScreen::ReleaseResources() {
    for (ListPart& r : rows_) {
        r.Release();
    }
    control.Release();
    layout_.Close();
    parts_.Close();
    cursor_.Close();
    icon_.Close();
    Release(owner, pack_);
}

void ShortcutListScreen::SetEntries(const MainMenuShortcut* entries, int32_t count) {
    // The count is cut to the size of entries_, and a negative one leaves the list empty.
    count_ = count < 0 ? 0 : (count > kMainMenuShortcutMax ? kMainMenuShortcutMax : count);
    for (int32_t i = 0; i < count_; ++i) {
        entries_[i] = entries[i];
    }
}

void ShortcutListScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kOfficePack, "sman_layout", heap);
    parts_.Open(kOfficePack, "sman_parts", heap);
    // The cursor layout is from pack 155, which AcquireResources neither acquires nor waits for.
    cursor_.Open(kCommonPack, "cursor", heap);
    icon_.Open(kOfficePack, "shortcut_button", heap);
    // At most six rows are laid out. With 8 entries there are 6 rows, and the scroll bar and
    // arrows are added; with 6 or fewer there are none.
    const int32_t slots = count_ < 6 ? count_ : 6;
    control.Create(layout_.Item(1), layout_.Set(), &input, 8, slots, count_, 1,
                   kMainMenuShortcutMax, heap);
    for (int32_t i = 0; i < slots; ++i) {
        // The first row gets 7, 0, 10 and the sixth 12, 10, 0.
        control.AddRow(7 + i, 2 * i, 10 - 2 * i);
    }
    if (count_ > 6) {
        control.CreateScrollBar(14, parts_.Item(12), parts_.Set(), 15, 16, parts_.Item(13),
                                parts_.Set());
        control.CreateArrows(17, parts_.Item(14), parts_.Set(), 18, parts_.Item(14), parts_.Set());
    }
    // Every entry gets its own part, also those beyond the six rows.
    for (int32_t i = 0; i < count_; ++i) {
        ListPart& r = rows_[i];
        // A kind outside 0 to 8 is treated as 3, giving text 302 and icon 4, so both tables are
        // read within their nine values.
        const int32_t kind = entries_[i].kind >= 0 && entries_[i].kind < 9 ? entries_[i].kind : 3;
        r.Create(parts_.Item(10), parts_.Set(), heap);
        r.SetCursorLayout(24, cursor_.Item(17), cursor_.Set());
        r.AllocSubParts(1);
        r.AddSubPartWithNumber(25, icon_.Item(0), icon_.Set(), kShortcutIcon[kind]);
        r.AllocAttachSlots(1);
        r.AllocTextBoxes(1);
        r.AddTextBox(26, 27, GetCommonText(kShortcutText[kind]), 1, 18, 1);
        control.AttachRowPart(&r, 0);
    }
}
