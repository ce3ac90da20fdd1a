#pragma once
// ClubListFrame: the frame of a list on the club list layouts of pack 199 ("team_layout",
// "team_parts"): the list control on the layout's first item with five visible rows at layout
// items 3..7 (cancel answers 10000), the header (parts item 0, one text box between two of its
// parts) at layout item 1, the fixed part (parts item 22) at item 2, the end part (parts item
// 24) right below the last row shown, and past five entries the scroll bar (item 11) and the
// arrows (items 9 and 10).
// Module of the screen framework; it uses the list control and list parts.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListControl.h"
#include "standard/ui/ListPart.h"

class PadInput;

class ClubListFrame {
  public:
    static constexpr int32_t kVisibleRows = 5;
    static constexpr int32_t kCancel = 10000;

    // The control and the fixed parts for `count` entries of at most `maxRows`.
    void Build(ListControl& control, const CommonPackLayout& layout, const CommonPackLayout& parts,
               PadInput* input, int32_t maxRows, int32_t count, int32_t titlePartA,
               int32_t titlePartB, const char16_t* title, int32_t align, CHeap* heap);
    // The scroll bar and arrows, once the rows are attached (nothing for five or fewer).
    void AddScrolling(ListControl& control, const CommonPackLayout& parts, int32_t count) const;
    void Release();

  private:
    ListPart header_;
    ListPart fixed_;
    ListPart end_;
};
