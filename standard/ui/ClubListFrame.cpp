/*
 * Sets up a caller's list control with five row places and three fixed parts owned by this object.
 * The caller attaches its rows after Build and then calls AddScrolling with the same count.
 * Release frees the three parts only; the control stays the caller's to release.
 */
#include "standard/ui/ClubListFrame.h"

namespace {

constexpr int32_t kFirstRowItem = 3;
constexpr int32_t kHeaderItem = 0;
constexpr int32_t kFixedItem = 22;
constexpr int32_t kEndItem = 24;
constexpr int32_t kTitleChars = 24;

}  // namespace

void ClubListFrame::Build(ListControl& control, const CommonPackLayout& layout,
                          const CommonPackLayout& parts, PadInput* input, int32_t maxRows,
                          int32_t count, int32_t titlePartA, int32_t titlePartB,
                          const char16_t* title, int32_t align, CHeap* heap) {
    control.Create(layout.FirstItem(), layout.Set(), input, 0, kVisibleRows, maxRows, 1, kCancel,
                   heap);
    for (int32_t i = 0; i < kVisibleRows; ++i) {
        control.AddRow(kFirstRowItem + i, 0, 0);
    }
    header_.Create(parts.Item(kHeaderItem), parts.Set(), heap);
    header_.AllocAttachSlots(1);
    header_.AllocTextBoxes(1);
    header_.AddTextBox(titlePartA, titlePartB, title, align, kTitleChars, 0);
    control.AddFixedPart(1, &header_, 0, 0);
    fixed_.Create(parts.Item(kFixedItem), parts.Set(), heap);
    control.AddFixedPart(2, &fixed_, 0, 0);
    end_.Create(parts.Item(kEndItem), parts.Set(), heap);
    // The end part takes the place after the last filled row: two entries put it at item 5, while
    // five or more put it at item 8.
    control.AddFixedPart(kFirstRowItem + (count < kVisibleRows ? count : kVisibleRows), &end_, 0,
                         0);
}

void ClubListFrame::AddScrolling(ListControl& control, const CommonPackLayout& parts,
                                 int32_t count) const {
    if (count <= kVisibleRows) {
        return;
    }
    control.CreateScrollBar(11, parts.Item(32), parts.Set(), 12, 13, parts.Item(30), parts.Set());
    // Both arrows are made from the same parts item, 26, and differ in their layout places, 9 and
    // 10.
    control.CreateArrows(9, parts.Item(26), parts.Set(), 10, parts.Item(26), parts.Set());
}

void ClubListFrame::Release() {
    header_.Release();
    fixed_.Release();
    end_.Release();
}
