/*
 * Collects up to six text entries and turns them into a popup list when the screen starts. Entries
 * must be added before OnStart, since Build makes row parts only for those present then.
 * ReleaseResources undoes Build but keeps the entries.
 */
#include "standard/ui/CmnMenuList.h"

#include <cstdio>

#include "standard/sys/FileBase.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kListItem = 11;
constexpr int32_t kHeaderSlot = 12;
constexpr int32_t kFirstRow = 13;
constexpr int32_t kSixthFooter = 104;
constexpr int32_t kHeaderItem = 16;
constexpr int32_t kEntryItem = 17;
constexpr int32_t kFooterItem = 22;
constexpr int32_t kCursorItem = 5;
constexpr int32_t kCursorAttach = 19;
constexpr int32_t kTextA = 20;
constexpr int32_t kTextB = 21;
constexpr int32_t kTextChars = 32;
constexpr float kAnchorOffsets[3] = {0, 18, 14};

}  // namespace

CmnMenuList::CmnMenuList(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuListScreen(owner, id, heap) {}

// Inside a destructor the call resolves to this class's ReleaseResources, so an override in a
// derived class does not run from here.
CmnMenuList::~CmnMenuList() {
    ReleaseResources();
}

bool CmnMenuList::AddEntry(const Entry& entry) {
    if (count_ >= kMaxEntries) {
        std::fprintf(stderr, "popup list: entry %d past its six dropped\n",
                     static_cast<int>(entry.textId));
        return false;
    }
    entries_[count_++] = entry;
    return true;
}

// Takes effect at the next SetOffset, so it must be called first; an index outside 0..2 selects
// offset 0.
void CmnMenuList::SetAnchorOffset(int32_t n) {
    anchor_ = n >= 0 && n < 3 ? n : 0;
}

void CmnMenuList::SetOffset(const float point[2]) {
    // With anchor 1, a point at y 100 is passed on as 118.
    const float p[2] = {point[0], point[1] + kAnchorOffsets[anchor_]};
    MenuListScreen::SetOffset(p);
}

int32_t CmnMenuList::FooterItem() const {
    // Two entries fill items 13 and 14, so the footer goes to 15. Six entries would give 19, but
    // the full list uses item 104 instead.
    return count_ < kMaxEntries ? kFirstRow + count_ : kSixthFooter;
}

void CmnMenuList::Build() {
    HeapScope scope(heap);
    layout_.Open(kCommonPack, "cmn_menu_layout", heap);
    parts_.Open(kCommonPack, "cmn_menu_parts", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    // All six row places are made whatever the entry count. The last kMaxEntries is the cancel
    // result, 6, one past the entry indices 0..5.
    control.Create(layout_.Item(kListItem), layout_.Set(), &input, 0, kMaxEntries, kMaxEntries, 1,
                   kMaxEntries, heap);
    for (int32_t i = 0; i < kMaxEntries; ++i) {
        control.AddRow(kFirstRow + i, i + 1, i + 1);
    }
    header_.Create(parts_.Item(kHeaderItem), parts_.Set(), heap);
    control.AddFixedPart(kHeaderSlot, &header_, 0, 0);
    for (int32_t i = 0; i < count_; ++i) {
        ListPart& row = rows_[i];
        row.Create(parts_.Item(kEntryItem), parts_.Set(), heap);
        row.SetCursorLayout(kCursorAttach, cursor_.Item(kCursorItem), cursor_.Set());
        row.AllocAttachSlots(1);
        row.AllocTextBoxes(1);
        row.AddTextBox(kTextA, kTextB, GetCommonText(entries_[i].textId), entries_[i].alignment,
                       kTextChars, 0);
        control.AttachRowPart(&row, 0);
    }
    footer_.Create(parts_.Item(kFooterItem), parts_.Set(), heap);
    control.AddFixedPart(FooterItem(), &footer_, 0, 0);
    built_ = true;
}

void CmnMenuList::ReleaseResources() {
    // The control and parts go before the layouts, because they were created with the item records
    // and texture sets that Close lets go.
    control.Release();
    header_.Release();
    footer_.Release();
    for (ListPart& r : rows_) {
        r.Release();
    }
    layout_.Close();
    parts_.Close();
    cursor_.Close();
    for (FileBase*& f : files_) {
        if (f != nullptr) {
            FileRelease(f);
            // Cleared so that a second call, such as the one from the destructor, does not release
            // the file twice.
            f = nullptr;
        }
    }
    built_ = false;
}
