#pragma once
// HotSpotControl: the spot cursor of the hot-spot screens: a cursor between spots placed on a
// layout, each spot naming its neighbours, with non-selectable spots drawn beside them. One
// update a frame reports whether a step ended (opened, decided or cancelled, closed), the
// hovered spot and the decided one.
// Module of the screen framework; it uses the link cursor control.
#include <cstdint>

#include "standard/ui/LinkCursorControl.h"

class HotSpotControl : public LinkCursorControl {
  public:
    HotSpotControl() = default;
    ~HotSpotControl() override = default;

    // A selectable spot at the layout child, with its up, down, left and right spots.
    bool AddSpot(int32_t child, LayoutPart* part, int32_t spot, int32_t up, int32_t down,
                 int32_t left, int32_t right) {
        return AddEntry(child, part, spot, up, down, left, right, 0);
    }
    bool AddFixedSpot(int32_t child, LayoutPart* part) { return AddDecoration(child, part); }
    // Mode bit 1: the cursor is inactive (no decision). Returns the event flag; the hovered
    // and decided spots are those after the frame's step.
    int32_t Update(int32_t mode, int32_t* hovered, int32_t* decided) {
        const int32_t event = Tick(nullptr, nullptr, mode);
        *hovered = GetCursor();
        *decided = GetDecided();
        return event;
    }
    void ResetDecision() { Resume(); }
    void Reset() { Reopen(); }
};
