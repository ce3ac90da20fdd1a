/*
 * Shows a bounded number as a row of digit wheels and lets the pad change it. A static Setup
 * describes each dial, so the two subclasses add only data. The value object holds the number and
 * its limits; after each change ShowValue copies its digits into the text boxes that OnStart
 * created. Resources must be acquired before OnStart opens the pack.
 */
#include "standard/menu/player/PlayerEditDialScreen.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;

}  // namespace

const PlayerEditDialScreen::Setup HeightDialScreen::kSetup = {
    20, 3, 3, {{27, 30}, {28, 31}, {29, 32}}, 188, {24, 25}, 150, 202, 180};
// With two wheels the loops stop before the third pair, so {0, 0} is never read.
const PlayerEditDialScreen::Setup AgeDialScreen::kSetup = {
    33, 4, 2, {{40, 42}, {41, 43}, {0, 0}}, 187, {37, 38}, 16, 35, 22};

// The setup is kept by reference and must outlive the screen. The range is set before the initial
// value so that the value is clamped against the right bounds.
PlayerEditDialScreen::PlayerEditDialScreen(TaskBase* owner, int32_t id, CHeap* heap,
                                           const Setup& setup)
    : MenuViewScreen(owner, id, heap), setup_(setup), value_(setup.wheels) {
    value_.SetRange(setup.min, setup.max);
    SetValue(setup.initial);
    confirmed = GetValue();
}

void PlayerEditDialScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts_.Acquire(*this);
}

void PlayerEditDialScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    texts_.Release(*this);
}

void PlayerEditDialScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    control.Create(pack_.Item(kParts, setup_.partsItem), pack_.Set(kParts), Input(), 0, 4, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), setup_.anchorPart);
    // One more than the wheels, for the label: the height dial has boxes 0 to 2 for digits and 3
    // for the label. The wheel boxes must be added first because ShowValue uses the wheel number
    // as box index.
    control.AllocAttachSlots(setup_.wheels + 1);
    control.AllocTextBoxes(setup_.wheels + 1);
    for (int32_t w = 0; w < setup_.wheels; ++w) {
        control.AddEmptyTextBox(setup_.wheelParts[w][0], setup_.wheelParts[w][1], 1, 1);
    }
    control.AddTextBox(setup_.labelParts[0], setup_.labelParts[1], SysMsgTable3Text(setup_.label),
                       0, 18);
    // The constructor set the value before any text box existed, so it is written again here.
    SetValue(GetValue());
}

void PlayerEditDialScreen::SetValue(int32_t v) {
    value_.SetValue(v);
    ShowValue();
}

// Wheel 0 is the units: 180 puts 0, 8 and 1 into boxes 0, 1 and 2.
void PlayerEditDialScreen::ShowValue() {
    for (int32_t w = 0; w < setup_.wheels; ++w) {
        char16_t text[4];
        FormatInt(text, 4, value_.GetDigit(w));
        control.SetText(w, text);
    }
}

void PlayerEditDialScreen::Turn(bool up) {
    // Redraws and sounds only when the value object reports a change.
    if (up ? value_.Up(cursor_) : value_.Down(cursor_)) {
        ShowValue();
        MenuPlaySe(0);
    }
}

void PlayerEditDialScreen::UpdateContents() {
    if (phase != 1) {
        return;
    }
    if (input.IsPressed(6) || input.IsRepeat(6)) {
        // Wheels count from the units, so a higher cursor is a higher digit. The cursor stops at
        // both ends: on a three-wheel dial 2 stays 2. The else chain handles one direction per
        // update.
        cursor_ = cursor_ + 1 < setup_.wheels ? cursor_ + 1 : cursor_;
    } else if (input.IsPressed(7) || input.IsRepeat(7)) {
        cursor_ = cursor_ > 0 ? cursor_ - 1 : 0;
    } else if (input.IsPressed(4) || input.IsRepeat(4)) {
        Turn(true);
    } else if (input.IsPressed(5) || input.IsRepeat(5)) {
        Turn(false);
    }
}
