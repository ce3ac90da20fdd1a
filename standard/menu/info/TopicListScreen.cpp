/*
 * Shows prepared topic entries as a scrolling list of icons and headlines. SetRows copies the
 * entries first, AcquireResources requests the pack and the headline file, and OnStart builds the
 * list control and one ListPart for each entry from them. Rows set after OnStart don't reach the
 * parts already built. A cursor set too early waits in pendingCursor_ until Update can hand it on.
 */
#include "standard/menu/info/TopicListScreen.h"

#include "standard/app/MenuTextFile.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCancel = 10000;
// "layout": the list on item 0, its rows at parts 2..8, the arrows at 9 and 10, the scroll
// bar at 11 on its track 12..13. "parts": the icon 0, the row 9 (cursor at 14 of item 23, the
// icon at 11, the headline over 12..13), the arrow 15, the bar 20 and its knob 21.
constexpr int32_t kListItem = 0;
constexpr int32_t kFirstRowPart = 2;
constexpr int32_t kIconItem = 0;
constexpr int32_t kRowItem = 9;
constexpr int32_t kCursorItem = 23;
constexpr int32_t kCursorPart = 14;
constexpr int32_t kIconPart = 11;
constexpr int32_t kTextFirst = 12;
constexpr int32_t kTextLast = 13;
constexpr int32_t kArrowItem = 15;
constexpr int32_t kBarItem = 20;
constexpr int32_t kKnobItem = 21;
constexpr int32_t kHeadlineChars = 32;
constexpr int32_t kHeadlineSize = 1;

}  // namespace

TopicListScreen::~TopicListScreen() {
    // Named with its class because a destructor doesn't dispatch to a derived override.
    TopicListScreen::ReleaseResources();
}

int32_t TopicListScreen::IconPattern(int32_t kind) {
    // The patterns don't follow the kinds in order: kinds 0..3 give 1..4, but 4 and 5 give 7 and
    // 8, and 6 and 7 give 5 and 6.
    static constexpr int32_t kPatterns[8] = {1, 2, 3, 4, 7, 8, 5, 6};
    return kind >= 0 && kind < 8 ? kPatterns[kind] : -1;
}

void TopicListScreen::SetRows(const TopicEntry* rows, int32_t count) {
    // OnStart indexes rowParts_ and rows_ up to count_, so the clamp keeps it inside both arrays.
    // Null rows still keep the count: a null pointer with count 3 gives three default entries.
    count_ = count < 0 ? 0 : (count > kTopicRows ? kTopicRows : count);
    for (int32_t i = 0; i < kTopicRows; ++i) {
        rows_[i] = rows != nullptr && i < count_ ? rows[i] : TopicEntry{};
    }
}

void TopicListScreen::SetCursor(int32_t index) {
    // In phase 0 the index is only stored, and a later early call replaces it. A negative index
    // stored here is not applied, as Update acts from 0 upwards.
    if (control.GetPhase() == 0) {
        pendingCursor_ = index;
        return;
    }
    pendingCursor_ = -1;
    MenuListScreen::SetCursor(index);
}

void TopicListScreen::Update() {
    // The base update comes first, so a list that leaves phase 0 in it gets its waiting cursor in
    // the same call.
    MenuListScreen::Update();
    if (pendingCursor_ >= 0 && control.GetPhase() != 0) {
        MenuListScreen::SetCursor(pendingCursor_);
        pendingCursor_ = -1;
    }
}

void TopicListScreen::AcquireResources() {
    // A held pack means the request was already made; asking again would overwrite the pointers
    // that ReleaseResources gives back.
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
    headlines_ = ScreenAcquireFile(owner, kHeadlineFile, heap);
    if (headlines_ != nullptr) {
        AddResourceWait(headlines_);
    }
}

void TopicListScreen::ReleaseResources() {
    // Teardown goes from user to source: row parts and control first, then the layouts they were
    // built from, then the files the layouts were opened in. made_ limits the loop to parts that
    // were created.
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    made_ = 0;
    control.Release();
    layout_.Close();
    parts_.Close();
    for (FileBase** f : {&pack_, &headlines_}) {
        if (*f != nullptr) {
            ScreenReleaseResource(owner, *f);
            *f = nullptr;
        }
    }
}

void TopicListScreen::OnStart() {
    HeapScope scope(heap);
    layout_.OpenIn(pack_, "layout", heap);
    parts_.OpenIn(pack_, "parts", heap);
    const MessageTable headlines = MenuTextFileTable(headlines_);
    control.Create(layout_.Item(kListItem), layout_.Set(), &input, 0, kVisibleRows, kTopicRows, 1,
                   kCancel, heap);
    control.SetCancelRow(0);
    for (int32_t i = 0; i < kVisibleRows; ++i) {
        control.AddRow(kFirstRowPart + i, 0, 0);
    }
    for (int32_t i = 0; i < count_; ++i) {
        ListPart& p = rowParts_[i];
        p.Create(parts_.Item(kRowItem), parts_.Set(), heap);
        p.SetCursorLayout(kCursorPart, parts_.Item(kCursorItem), parts_.Set());
        p.AllocAttachSlots(2);
        p.AllocSubParts(1);
        p.AddSubPartWithNumber(kIconPart, parts_.Item(kIconItem), parts_.Set(),
                               IconPattern(rows_[i].kind));
        p.AllocTextBoxes(1);
        p.AddTextBox(kTextFirst, kTextLast, MessageTableGetTextOrBlank(headlines, rows_[i].message),
                     0, kHeadlineChars, kHeadlineSize);
        control.AttachRowPart(&p, 0);
        // Raised inside the loop so that ReleaseResources covers exactly the parts created so far.
        made_ = i + 1;
    }
    control.CreateScrollBar(11, parts_.Item(kBarItem), parts_.Set(), 12, 13, parts_.Item(kKnobItem),
                            parts_.Set());
    control.CreateArrows(9, parts_.Item(kArrowItem), parts_.Set(), 10, parts_.Item(kArrowItem),
                         parts_.Set());
}
