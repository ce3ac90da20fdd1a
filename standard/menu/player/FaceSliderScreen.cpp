/*
 * Runs the slider lists that edit face bytes directly in the shared preview. The member table
 * picked in the constructor gives each row its label, face byte, bound and knob step.
 * ResetDecision loads the current bytes into committed_ and the knobs; while nothing is decided,
 * Update lets the cursor row's knob move and writes each change to the preview. Cancelling writes
 * committed_ back, so any other decision simply leaves the edited preview as it is.
 */
#include "standard/menu/player/FaceSliderScreen.h"

#include "standard/menu/player/PlayerEditPreview.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kLeft = 0;

using Member = FaceSliderScreen::Member;

// Each row lists label, face byte, bound and step. Bound times step is 90 in every row (20 x 4.5,
// 3 x 30, 15 x 6), so a changed bound needs a matching step to keep the knob on its bar.
const Member kMembers[7] = {
    {6,
     {{300, 25, 20, 4.5f},
      {301, 26, 20, 4.5f},
      {302, 27, 20, 4.5f},
      {303, 28, 20, 4.5f},
      {304, 29, 20, 4.5f},
      {305, 30, 20, 4.5f}}},
    {4, {{307, 33, 20, 4.5f}, {308, 24, 3, 30.0f}, {311, 13, 3, 30.0f}, {312, 14, 15, 6.0f}}},
    {6,
     {{307, 36, 20, 4.5f},
      {308, 34, 20, 4.5f},
      {311, 35, 20, 4.5f},
      {314, 37, 20, 4.5f},
      {309, 38, 20, 4.5f},
      {312, 39, 20, 4.5f}}},
    {4, {{314, 41, 20, 4.5f}, {315, 43, 20, 4.5f}, {316, 42, 20, 4.5f}, {308, 40, 20, 4.5f}}},
    {5,
     {{307, 47, 20, 4.5f},
      {308, 44, 20, 4.5f},
      {317, 51, 20, 4.5f},
      {310, 46, 20, 4.5f},
      {312, 45, 20, 4.5f}}},
    {3, {{319, 49, 20, 4.5f}, {314, 48, 20, 4.5f}, {318, 50, 20, 4.5f}}},
    {2, {{308, 32, 20, 4.5f}, {314, 31, 20, 4.5f}}},
};

}  // namespace

const Member& FaceSliderScreen::MemberTable(int32_t n) {
    // A number outside 1 to 7 gets the first member.
    return kMembers[n >= 1 && n <= 7 ? n - 1 : 0];
}

void FaceSliderScreen::Knob::Apply(QlvPart* part) {
    // With a step of 4.5, a value of -20 puts the part at 78 and a value of 20 at 258.
    part->SetFloatProperty(QlvPart::kX, kCentreX + static_cast<float>(value) * step);
}

FaceSliderScreen::FaceSliderScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t member)
    : MenuListScreen(owner, id, heap), member_(&MemberTable(member)) {
    for (int32_t r = 0; r < member_->rows; ++r) {
        knobs_[r].step = member_->row[r].step;
    }
}

void FaceSliderScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts_.Acquire(*this);
}

void FaceSliderScreen::ReleaseResources() {
    for (int32_t r = 0; r < made_; ++r) {
        rows_[r].Release();
    }
    made_ = 0;
    control.Release();
    pack_.Release(*this);
    texts_.Release(*this);
}

void FaceSliderScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    const QlvTextureSet* parts = pack_.Set(kParts);
    control.Create(pack_.Item(kLayout, 3), parts, Input(), 1, 7, 7, 1, kEditCancel, heap);
    // The control gets seven row items whatever the member, while parts are attached only for the
    // rows it has.
    for (int32_t r = 0; r < 7; ++r) {
        control.AddRow(4 + r, r, r);
    }
    for (int32_t r = 0; r < GetRowCount(); ++r) {
        ListPart& p = rows_[r];
        DrawObjectQlvBase* main = p.Create(pack_.Item(kParts, 12), parts, heap);
        p.SetCursorLayout(21, pack_.Item(kParts, 31), parts);
        p.AllocAttachSlots(3);
        p.AllocSubParts(2);
        p.AddSubPart(24, pack_.Item(kParts, 26), parts);
        // An empty second sub part keeps the place that OnCursorMoved fills with the highlight.
        p.AddSubPart(24, nullptr, parts);
        p.AllocTextBoxes(1);
        p.AddEmptyTextBox(15, 16, kLeft, 18, 1);
        if (main != nullptr) {
            // The part is given the address of the row's knob, so a later change of its value
            // moves the bar without the row being rebuilt.
            main->SetPartModifierByName("pos_slide_bar_center", &knobs_[r]);
        }
        control.AttachRowPart(&p, 0);
        made_ = r + 1;
    }
    // Comes after the loop because FillLabels goes through the made_ rows only.
    FillLabels();
}

void FaceSliderScreen::FillLabels() {
    for (int32_t r = 0; r < made_; ++r) {
        rows_[r].SetText(0, texts_.Text(0, member_->row[r].label));
    }
}

void FaceSliderScreen::Apply(int32_t mode) {
    if (mode != 0) {
        for (int32_t r = 0; r < GetRowCount(); ++r) {
            knobs_[r].value = committed_[r];
            // The preview is written along with the knob, so picture and slider agree again after
            // a cancel.
            PreviewSetFaceByte(member_->row[r].faceByte, committed_[r]);
        }
        return;
    }
    const int32_t r = control.GetCursor();
    // The control has more row items than the member has rows, so the cursor is checked before it
    // indexes the knobs.
    if (r < 0 || r >= GetRowCount()) {
        return;
    }
    Knob& k = knobs_[r];
    const int32_t bound = member_->row[r].bound;
    const int32_t before = k.value;
    // Input 7 raises the value and input 6 lowers it; when both arrive, 7 wins, even at the bound.
    // A bound of 3 allows -3 to 3.
    if (input.IsPressed(7) || input.IsRepeat(7)) {
        if (k.value < bound) {
            ++k.value;
        }
    } else if ((input.IsPressed(6) || input.IsRepeat(6)) && k.value > -bound) {
        --k.value;
    }
    // Holding a direction at the bound changes nothing, so the preview is not written again.
    if (k.value != before) {
        PreviewSetFaceByte(member_->row[r].faceByte, k.value);
    }
}

void FaceSliderScreen::LoadFromFace() {
    for (int32_t r = 0; r < GetRowCount(); ++r) {
        committed_[r] = PreviewFaceByte(member_->row[r].faceByte);
    }
    // Moves the knobs to the values just loaded; the preview receives the same bytes it already
    // holds.
    Apply(1);
}

void FaceSliderScreen::Update() {
    // The sliders stand still once a decision has been made.
    if (decided < 0) {
        Apply(0);
    }
    MenuListScreen::Update();
}

void FaceSliderScreen::OnCursorMoved(int32_t row) {
    highlighted_ = row;
    for (int32_t r = 0; r < made_; ++r) {
        if (r == row) {
            // The highlight layout is put in before the sub part is enabled, and only for the
            // cursor row; the other rows just have theirs switched off.
            rows_[r].ReplaceSubPart(1, pack_.Item(kParts, 29), pack_.Set(kParts), kAnimShown);
        }
        rows_[r].SetSubPartEnabled(1, r == row ? 1 : 0);
    }
}

int32_t FaceSliderScreen::ConfirmDecision(int32_t decision) {
    if (decision == kEditCancel) {
        Apply(1);
    }
    return 1;
}

void FaceSliderScreen::ResetDecision() {
    // Loading here makes a later cancel return to the values at the latest reset, not to those of
    // the first opening.
    LoadFromFace();
    MenuListScreen::ResetDecision();
}
