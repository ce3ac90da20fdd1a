/*
 * Fits the base class's detail view to another club by overriding the steps that create the
 * control, add its slots and boxes, and show the club number. The chosen mark animations are
 * stored in marks_ whether or not they are drawn.
 */
#include "standard/menu/info/TeamDetailOtherScreen.h"

#include "standard/sim/sim_ids.h"

namespace {

constexpr int32_t kPartsSlot = 1;  // the "parts" layout of the pack
constexpr int32_t kViewItem = 43;
constexpr int32_t kMarkItem = 75;
constexpr int32_t kSlotParts[TeamDetailScreen::kSlots] = {50, 49, 48, 53, 60, 64, 74, 71, 72, 73};
struct TextBox {
    int32_t a, b, align, chars;
};
constexpr TextBox kTextBoxes[TeamDetailScreen::kTexts] = {
    {51, 52, 0, 48}, {54, 55, 0, 48}, {56, 57, 0, 48}, {58, 59, 0, 48}, {62, 63, 1, 48}};
// The title slots carry the marks.
constexpr int32_t kMarkSlots[TeamDetailOtherScreen::kMarks] = {7, 8, 9};

}  // namespace

void TeamDetailOtherScreen::CreateMainControl() {
    control.Create(PartsItem(kViewItem), pack_.Set(kPartsSlot), Input(), 0, 5, heap);
}

void TeamDetailOtherScreen::SetupParts() {
    for (int32_t part : kSlotParts) {
        control.AddPartSlot(part);
    }
    for (const TextBox& t : kTextBoxes) {
        control.AddEmptyTextBox(t.a, t.b, t.align, t.chars);
    }
}

void TeamDetailOtherScreen::ShowClubNumber(const SquadRecord& /*squad*/) {
    const int32_t lit = sim_club_mark_count(Club());
    for (int32_t i = 0; i < kMarks; ++i) {
        marks_[i] = i < lit ? kMarkOn : kMarkOff;
        // Parts are replaced only in the started state; a call in another state just records the
        // animations. A count of 2 gives on, on, off, while 3 or more lights the whole row.
        if (state == kStarted) {
            control.ReplacePartInstance(kMarkSlots[i], PartsItem(kMarkItem), pack_.Set(kPartsSlot),
                                        marks_[i]);
        }
    }
}
