/*
 * Shows the values entered for an edited player on a data sheet, and runs the frames and banner
 * that go with the live preview. The sheet's setters keep a value in the screen as well as
 * displaying it, so OnStart can fill a rebuilt sheet, and ApplyTo hands the body values to a
 * record. Sheet and frames also measure a window in their layout and pass it to the preview, as
 * viewport 0 and viewport 1.
 */
#include "standard/menu/player/PlayerEditSheetScreen.h"

#include <cstring>

#include "standard/menu/player/PlayerEditPreview.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kLeft = 0;
constexpr int32_t kBlankLabel = 200;
constexpr int32_t kMarkBase = 95;
// Slots 9 and 10 are crossed: slot 9 uses item 120 and slot 10 item 119, so an item cannot be
// worked out as 110 plus the slot.
constexpr int32_t kSlotItems[13] = {110, 111, 112, 113, 114, 115, 116,
                                    117, 118, 120, 119, 121, 122};

// Centre and size of the window between two parts of an instance's layout.
bool Window(const ViewControl& control, int32_t a, int32_t b, float out[4]) {
    // Returning false leaves out untouched. Parts at 100, 50 and 300, 250 give centre 200, 150 and
    // size 200 by 200; b must have the larger coordinates or the size turns negative.
    const QlvPart* pa = control.FindPart(a);
    const QlvPart* pb = control.FindPart(b);
    if (pa == nullptr || pb == nullptr) {
        return false;
    }
    float xa = 0, ya = 0, xb = 0, yb = 0;
    pa->GetPosition(&xa, &ya);
    pb->GetPosition(&xb, &yb);
    out[0] = (xa + xb) / 2;
    out[1] = (ya + yb) / 2;
    out[2] = xb - xa;
    out[3] = yb - ya;
    return true;
}

}  // namespace

// ---- the data sheet ----

void PlayerEditSheetScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts_.Acquire(*this);
}

void PlayerEditSheetScreen::ReleaseResources() {
    control.Release();
    markItem_ = nullptr;
    pack_.Release(*this);
    texts_.Release(*this);
}

void PlayerEditSheetScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    control.Create(pack_.Item(kParts, 100), pack_.Set(kParts), Input(), 0, 4, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 6), pack_.Set(kLayout), 10);
    control.AllocAttachSlots(19);
    control.AllocSubParts(1);
    control.AllocTextBoxes(5);
    control.AddEmptyTextBox(125, 126, kLeft, 20);
    // Boxes 1 to 4 (age, height, build, foot) take the part pairs 102/103 to 108/109; the name
    // added before them is box 0.
    for (int32_t k = 0; k < 4; ++k) {
        control.AddEmptyTextBox(102 + 2 * k, 103 + 2 * k, 1, 20);
    }
    markItem_ = pack_.Item(kParts, 95);
    control.AllocPartSlots(13);
    for (int32_t item : kSlotItems) {
        control.AddPartSlot(item);
    }
    // The sheet keeps its values across a restart of the screen.
    if (name_[0] != 0) {
        SetName(name_);
    } else {
        ShowBlank(0);
    }
    age_ >= 0 ? ShowNumber(1, age_) : ShowBlank(1);
    height_ >= 0 ? ShowNumber(2, height_) : ShowBlank(2);
    build_ >= 0 ? SetBuild(build_) : ShowBlank(3);
    foot_ >= 0 ? SetFoot(foot_) : ShowBlank(4);
    for (int32_t i = 0; i < 13; ++i) {
        SetMark(i, marks_[i]);
    }
    MenuViewScreen::Update();
    PlaceWindow();
}

void PlayerEditSheetScreen::ShowBlank(int32_t box) {
    blank_[box] = true;
    control.SetText(box, texts_.Text(0, kBlankLabel));
}

void PlayerEditSheetScreen::ShowNumber(int32_t box, int32_t v) {
    char16_t text[16];
    FormatInt(text, 16, v);
    blank_[box] = false;
    control.SetText(box, text);
}

void PlayerEditSheetScreen::SetName(const uint16_t* text) {
    if (text == nullptr || text[0] == 0) {
        name_[0] = 0;
        ShowBlank(0);
        return;
    }
    // OnStart passes name_ itself, which the memset would wipe before the copy. The zero fill also
    // terminates a name cut to kNameUnits - 1 units.
    if (text != name_) {
        std::memset(name_, 0, sizeof name_);
        for (int32_t i = 0; i + 1 < kNameUnits && text[i] != 0; ++i) {
            name_[i] = text[i];
        }
    }
    blank_[0] = false;
    control.SetText(0, reinterpret_cast<const char16_t*>(name_));
}

void PlayerEditSheetScreen::SetAge(int32_t v) {
    age_ = v;
    ShowNumber(1, v);
}

void PlayerEditSheetScreen::SetHeight(int32_t v) {
    height_ = v;
    ShowNumber(2, v);
}

void PlayerEditSheetScreen::SetFoot(int32_t v) {
    foot_ = v;
    blank_[4] = false;
    control.SetText(4, SysMsgTable5Text(v));
}

void PlayerEditSheetScreen::SetBuild(int32_t v) {
    build_ = v;
    blank_[3] = false;
    control.SetText(3, texts_.Text(0, 100 + v));
}

// Passes the values on as they stand; -1 means not entered, so all four must be set before the
// call. The name is not written here.
void PlayerEditSheetScreen::ApplyTo(EditPlayerRecord& record) const {
    sim_edit_set_age(record, age_);
    sim_edit_set_height(record, height_);
    sim_edit_set_word52(record, build_);
    sim_edit_set_word20(record, static_cast<uint32_t>(foot_));
}

void PlayerEditSheetScreen::SetMark(int32_t slot, int32_t animation) {
    marks_[slot] = animation;
    if (animation == 0) {
        control.DestroyPartInstance(slot);
    } else {
        control.SetPartSlotItem(slot, markItem_, pack_.Set(kParts), animation);
    }
}

void PlayerEditSheetScreen::SetPicks(const int32_t picks[3]) {
    for (int32_t k = 0; k < 3; ++k) {
        picks_[k] = picks[k];
    }
    // Picks 4, 4 and 9 count 2 for slot 4, giving animation 97, and 1 for slot 9, giving 96. A
    // pick of -1 matches no slot.
    for (int32_t i = 0; i < 13; ++i) {
        int32_t j = 0;
        for (int32_t k = 0; k < 3; ++k) {
            j += picks_[k] == i ? 1 : 0;
        }
        SetMark(i, j > 0 ? kMarkBase + j : 0);
    }
}

void PlayerEditSheetScreen::ShowAptitudes(const SquadMember& member) {
    for (int32_t i = 0; i < 13; ++i) {
        // Aptitudes 1 to 3 give animations 96 to 98; other values clear the slot. This replaces
        // the marks made by SetPicks but leaves picks_ alone.
        const int32_t c = sim_member_position_aptitude(member, i);
        SetMark(i, c >= 1 && c <= 3 ? kMarkBase + c : 0);
    }
}

void PlayerEditSheetScreen::UseLayout(int32_t part) {
    activePart_ = part;
    // The root changes before the update, and the update comes before the measuring, so that
    // viewport 0 gets the window of the new layout.
    control.SetPartsRoot(part);
    MenuViewScreen::Update();
    PlaceWindow();
}

void PlayerEditSheetScreen::PlaceWindow() {
    float w[4];
    if (Window(control, 127, 128, w)) {
        PreviewSetViewport(0, w[0], w[1], w[2], w[3]);
    }
}

void PlayerEditSheetScreen::Reset() {
    age_ = height_ = foot_ = build_ = -1;
    name_[0] = 0;
    for (int32_t box : {1, 2, 4, 3, 0}) {
        ShowBlank(box);
    }
    picks_[0] = picks_[1] = picks_[2] = -1;
    for (int32_t i = 0; i < 13; ++i) {
        SetMark(i, 0);
    }
}

// ---- the preview frames ----

void SlideInPart::Step() {
    // The position stays in 0..5, so the tag needs five steps in or out and can turn round midway.
    if (shown != 0 && position < 5) {
        ++position;
    } else if (shown == 0 && position > 0) {
        --position;
    }
}

void SlideInPart::Apply(QlvPart* part) {
    Step();
    // With distance 70, position 2 shifts by 28 and position 5 by 70. The shift is added to the
    // current local X, which must be the layout's own value at each call or the shifts would pile
    // up.
    part->SetFloatProperty(QlvPart::kX,
                           part->GetLocalX() + static_cast<float>(distance * position) / 5.0f);
}

void PlayerEditPreviewFrameScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void PlayerEditPreviewFrameScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    DrawObjectQlvBase* main =
        control.Create(pack_.Item(kParts, mainItem_), pack_.Set(kParts), Input(), 0, 4, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
    control.AllocAttachSlots(1);
    control.AllocSubParts(1);
    if (main != nullptr) {
        main->SetPartModifierById(slidePart_, &slide_);
    }
    slide_.distance = 70;
    if (HostsPreview()) {
        float w[4];
        if (Window(control, 3, 4, w)) {
            PreviewSetViewport(1, w[0], w[1], w[2], w[3]);
        }
    }
}

void PlayerEditPreviewFrameScreen::ShowTag() {
    // A tag already shown is not restarted; one still sliding out starts again from 0.
    if (slide_.shown == 0) {
        slide_.position = 0;
        slide_.shown = 1;
    }
}

void PlayerEditPreviewFrameScreen::Update() {
    MenuViewScreen::Update();
    // Without a layout to carry it, the tag still slides with the frames.
    if (control.Main() == nullptr) {
        slide_.Step();
    }
    float w[4];
    // Measured after the update, so the viewport follows the window if the layout moves it.
    if (HostsPreview() && Window(control, 3, 4, w)) {
        PreviewSetViewport(1, w[0], w[1], w[2], w[3]);
    }
}

void PlayerEditBannerScreen::ReleaseResources() {
    // The control goes first because its instances are built from the pack's items.
    control.Release();
    pack_.Release(*this);
}

void PlayerEditBannerScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 4, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
}
