/*
 * Runs a list screen on which a rolled budget of points is spent on rows, each showing its spent
 * points and a grade word. OnStart builds the parts from the acquired pack and resets the rows;
 * after that Update, called once a frame, drives the panel, the roll, the edit marker, the up and
 * down input and the hints. StartRoll, StopRoll, BeginEditRow, EndEditRow and CancelEditRow mostly
 * set states and start animations, and Update finishes them when the counters run out or the
 * animations come to rest. Points move between budget_ and added_ one for one, while editBudget_
 * keeps the budget to return to on cancel.
 */
#include "standard/menu/player/AbilityPointsScreen.h"

#include "platform/sdk/CRand.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_edit.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCentre = 1;
constexpr int32_t kUpAnimation = 104;
constexpr int32_t kDownAnimation = 105;
constexpr int32_t kBudgetDigitBase = 78;
// Compared with Value, not with the spent points. A point adds 3, so a row at 103 can still be
// raised once and ends at 106. The match with kUpAnimation has no meaning in the code.
constexpr int32_t kRaiseLimit = 104;
constexpr int32_t kGradeBase = 200;
constexpr int32_t kOwnWordBase = 5000;

}  // namespace

void AbilityPointsScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts_.Acquire(*this);
}

void AbilityPointsScreen::ReleaseResources() {
    // The parts exist only once OnStart has run to its end, so built_ guards their release. The
    // control, pack and texts are released either way.
    if (built_) {
        for (ListPart& p : rows_) {
            p.Release();
        }
        for (ListPart& p : digitParts_) {
            p.Release();
        }
        panel_.Release();
        hintA_.Release();
        hintB_.Release();
        built_ = false;
    }
    // marker_ points at a sub-part obtained from a row, so it is cleared here and not released.
    marker_ = nullptr;
    control.Release();
    pack_.Release(*this);
    texts_.Release(*this);
}

void AbilityPointsScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    const QlvTextureSet* parts = pack_.Set(kParts);
    control.Create(pack_.Item(kParts, 55), parts, Input(), 2, 7, kRows, 1, kEditCancel, heap);
    control.SetPageStep(5);
    control.CreateFrameLayout(pack_.Item(kLayout, 0), pack_.Set(kLayout), 8);
    for (int32_t r = 0; r < 7; ++r) {
        control.AddRow(60 + r, r, r);
    }
    control.CreateScrollBar(68, pack_.Item(kParts, 130), parts, 71, 72, pack_.Item(kParts, 137),
                            parts);
    control.CreateArrows(69, pack_.Item(kParts, 132), parts, 70, pack_.Item(kParts, 132), parts);
    const MessageTable names = texts_.Table(2);
    for (int32_t r = 0; r < kRows; ++r) {
        ListPart& p = rows_[r];
        p.Create(pack_.Item(kParts, 90), parts, heap);
        p.SetCursorLayout(92, pack_.Item(kParts, 101), parts);
        // Six slots hold the four sub-parts and two text boxes added below. Sub-parts 0 to 2 are
        // digits and 3 is the edit marker; text box 0 is the row's name and 1 its grade.
        p.AllocAttachSlots(6);
        p.AllocSubParts(4);
        for (int32_t k = 0; k < 3; ++k) {
            p.AddSubPartWithNumber(98 + k, pack_.Item(kParts, 109), parts, kDigitBase);
        }
        p.AddSubPartWithNumber(97, pack_.Item(kParts, 103), parts, kAnimOpening);
        // The marker stays off until BeginEditRow enables and replaces it.
        p.SetSubPartEnabled(3, 0);
        p.AllocTextBoxes(2);
        p.AddTextBox(93, 94, MessageTable::GetText(&names, r, nullptr), kCentre, 18, 1);
        p.AddEmptyTextBox(95, 96, kCentre, 18, 1);
        control.AttachRowPart(&p, 0);
        ShowRowValue(r, 0);
    }
    for (int32_t k = 0; k < 3; ++k) {
        digitParts_[k].Create(pack_.Item(kParts, 76), parts, heap);
        control.AddFixedPart(57 + k, &digitParts_[k], 0, 0);
    }
    panel_.Create(pack_.Item(kParts, 143), parts, heap);
    panel_.visible = 0;
    control.AddFixedPart(56, &panel_, 0, 0);
    ShowBudget(0);
    hintB_.Create(pack_.Item(kParts, 139), parts, heap);
    hintB_.visible = 0;
    control.AddFixedPart(73, &hintB_, 0, 0);
    hintA_.Create(pack_.Item(kParts, 123), parts, heap);
    hintA_.SetCursorLayout(125, pack_.Item(kParts, 128), parts);
    hintA_.AllocAttachSlots(1);
    hintA_.AllocTextBoxes(1);
    hintA_.AddTextBox(126, 127, texts_.Text(1, 300), kCentre, 18, 1);
    control.SetExtraRow(67, &hintA_, kDone, 0, 0);
    // From here on ReleaseResources frees the parts and SetEnabledRows redraws its rows.
    built_ = true;
    ResetAll();
}

// Rows outside the aptitude block are always enabled; those inside it follow the flags from
// SetEnabledRows.
bool AbilityPointsScreen::RowEnabled(int32_t row) const {
    if (row < 0 || row >= kRows) {
        return false;
    }
    if (row >= kFirstAptitude && row < kFirstAptitude + kAptitudes) {
        return enabled_[row - kFirstAptitude] != 0;
    }
    return true;
}

// Each spent point counts three: a base of 40 with 5 points gives 55. Without base values the row
// counts from 0.
int32_t AbilityPointsScreen::Value(int32_t row) const {
    if (row < 0 || row >= kRows) {
        return 0;
    }
    return (base_ != nullptr ? base_[row] : 0) + 3 * added_[row];
}

// The first Roll comes in the third Update from now, then one every second frame. The countdown of
// 14 stands still until StopRoll moves the state to 2.
void AbilityPointsScreen::StartRoll() {
    rollState_ = 1;
    stopCountdown_ = 14;
    rollTick_ = 3;
}

void AbilityPointsScreen::StopRoll() {
    // Acting in state 1 alone means a second stop neither restarts the countdown nor revives a
    // finished roll.
    if (rollState_ == 1) {
        rollState_ = 2;
    }
}

// A negative id clears the grade text.
void AbilityPointsScreen::SetGrade(int32_t row, int32_t id) {
    grades_[row] = id;
    rows_[row].SetText(1, id >= 0 ? texts_.Text(1, id) : nullptr);
}

void AbilityPointsScreen::ShowGrade(int32_t row) {
    // Steps of 25 select the word: 0 to 24 gives 200, 75 to 99 gives 203, and from 100 the row
    // uses its own word, 5000 plus its index.
    const int32_t g = Value(row) / 25;
    SetGrade(row, g < 4 ? kGradeBase + g : kOwnWordBase + row);
}

// n is the number of points spent, not the row's Value. Two-digit numbers use slot 0 for ones and
// slot 1 for tens, so 27 puts 7 in slot 0 and 2 in slot 1. A single digit or the disabled mark
// uses slot 2 alone; -1 switches a slot off.
void AbilityPointsScreen::ShowRowValue(int32_t row, int32_t n) {
    ListPart& p = rows_[row];
    int32_t* d = digits_[row];
    if (!RowEnabled(row)) {
        d[0] = d[1] = -1;
        d[2] = kDisabledMark;
    } else if (n < 10) {
        d[0] = d[1] = -1;
        d[2] = kDigitBase + n;
    } else {
        d[0] = kDigitBase + n % 10;
        d[1] = kDigitBase + (n / 10) % 10;
        d[2] = -1;
    }
    for (int32_t k = 0; k < 3; ++k) {
        p.SetSubPartEnabled(k, d[k] >= 0 ? 1 : 0);
        if (d[k] >= 0) {
            p.SetSubPartNumber(k, d[k]);
        }
    }
}

void AbilityPointsScreen::ShowBudget(int32_t n) {
    if (n < 10) {
        budgetDigits_[0] = budgetDigits_[1] = -1;
        budgetDigits_[2] = kBudgetDigitBase + n;
    } else {
        budgetDigits_[0] = kBudgetDigitBase + n % 10;
        budgetDigits_[1] = kBudgetDigitBase + (n / 10) % 10;
        budgetDigits_[2] = -1;
    }
    for (int32_t k = 0; k < 3; ++k) {
        digitParts_[k].visible = budgetDigits_[k] >= 0 ? 1 : 0;
        if (budgetDigits_[k] >= 0) {
            digitParts_[k].PlayAnimation(budgetDigits_[k]);
        }
    }
}

void AbilityPointsScreen::Roll() {
    MenuPlaySeOfBank(4, 0);
    if (base_ != nullptr) {
        budget_ = sim_edit_random_budget(base_, 24);
        // With a roll every second frame, at least one falls on countdown 2, 1 or 0, so the real
        // grades replace the flicker before the roll ends.
        if (stopCountdown_ < 3) {
            for (int32_t r = 0; r < kRows; ++r) {
                ShowGrade(r);
            }
        } else {
            // The first rows' grades flicker while the budget spins.
            for (int32_t r = 0; r < 7; ++r) {
                const int32_t a = (sdk::crand() / 10) % 5;
                SetGrade(r, a < 4 ? kGradeBase + a : kOwnWordBase + r);
            }
        }
    }
    // Keeps the budget within the two digits that ShowBudget draws.
    budget_ %= 100;
    static constexpr struct {
        int32_t atLeast;
        uint32_t chance;
        int32_t cut;
    } kCuts[4] = {{31, 50, 10}, {51, 50, 20}, {71, 60, 30}, {91, 70, 40}};
    for (const auto& c : kCuts) {
        // The number is drawn even when the budget is under the threshold, so each Roll takes four
        // from the stream. Cuts add up in table order: 95 can fall to 85, then to 65, which is too
        // low for the last two.
        const uint32_t r = RandomStreams::Next(5);
        if (budget_ >= c.atLeast && r % 100 < c.chance) {
            budget_ -= c.cut;
        }
    }
    // The cuts never leave less than 21, so this floor matters only for small remainders: 103
    // becomes 3 above and 5 here.
    if (budget_ < 5) {
        budget_ = 5;
    }
    ShowBudget(budget_);
    editBudget_ = budget_;
}

int32_t AbilityPointsScreen::BeginEditRow(int32_t row) {
    // Input is unlocked even when the row turns out to be disabled and 0 is returned.
    input.Unlock();
    if (!RowEnabled(row)) {
        return 0;
    }
    editedRow_ = row;
    editState_ = 0;
    // Remembers the budget at the start of the edit; CancelEditRow works out the refund from it.
    editBudget_ = budget_;
    ListPart& p = rows_[row];
    p.SetSubPartEnabled(3, 1);
    marker_ = p.ReplaceSubPart(3, pack_.Item(kParts, 103), pack_.Set(kParts), kAnimOpening);
    markerAnim_ = kAnimOpening;
    if (marker_ != nullptr) {
        marker_->SetPartModifierById(107, &upTint_);
        marker_->SetPartModifierById(108, &downTint_);
        marker_->SetPartsSortLayer(250);
    }
    ReopenList();
    ShowRowValue(row, added_[row]);
    return 1;
}

void AbilityPointsScreen::EndEditRow() {
    if (editedRow_ < 0) {
        return;
    }
    DrawObjectQlvBase::PlayAnimation(marker_, kAnimClosing);
    markerAnim_ = kAnimClosing;
    // The row stays in editedRow_ until Update sees the closing animation at rest. State 2 already
    // stops up and down input.
    editState_ = 2;
    MenuPlaySeOfBank(0, 0);
}

void AbilityPointsScreen::CancelEditRow() {
    const int32_t r = editedRow_;
    if (r < 0) {
        return;
    }
    // Takes back the net change of this edit. Starting with 2 points and a budget of 20, three
    // raises give 5 and 17, and 5 + 17 - 20 restores 2.
    added_[r] = static_cast<uint8_t>(added_[r] + budget_ - editBudget_);
    budget_ = editBudget_;
    ShowRowValue(r, added_[r]);
    ShowBudget(budget_);
    ReopenList();
    DrawObjectQlvBase::PlayAnimation(marker_, kAnimClosing);
    markerAnim_ = kAnimClosing;
    editState_ = 2;
    MenuPlaySeOfBank(0, 2);
    ShowGrade(r);
}

void AbilityPointsScreen::ShowHint(int32_t flag) {
    const int32_t want = flag != 0 ? 1 : 0;
    if (hint_ == want) {
        return;
    }
    hint_ = want;
    hintSkip_ = true;
    ListPart& now = want != 0 ? hintA_ : hintB_;
    now.visible = 1;
    now.PlayAnimation(kAnimOpening);
    // Switching to hintA_ leaves hintB_ visible while it closes, and Update hides it once hintA_
    // has settled. The other way round, hintA_ disappears at once.
    if (want != 0) {
        hintB_.PlayAnimation(kAnimClosing);
    } else {
        hintA_.visible = 0;
    }
}

void AbilityPointsScreen::ResetAll() {
    for (int32_t r = 0; r < kRows; ++r) {
        // Must be cleared before ShowGrade, which reads it through Value. budget_ is not changed,
        // so the points do not flow back into it.
        added_[r] = 0;
        ShowRowValue(r, 0);
        ShowGrade(r);
    }
    SetCursor(0);
}

void AbilityPointsScreen::ResetAndClearGrades() {
    // Comes first because it writes grades itself, which the loop then blanks.
    ResetAll();
    for (int32_t r = 0; r < kRows; ++r) {
        SetGrade(r, -1);
    }
}

void AbilityPointsScreen::SetEnabledRows(const int32_t flags[kAptitudes]) {
    for (int32_t i = 0; i < kAptitudes; ++i) {
        enabled_[i] = flags[i] != 0 ? 1 : 0;
        // Flags set before the parts exist are just stored; OnStart draws the rows from them.
        if (built_) {
            ShowRowValue(kFirstAptitude + i, added_[kFirstAptitude + i]);
        }
    }
}

void AbilityPointsScreen::SetBudgetPanel(int32_t state) {
    static constexpr int32_t kAnims[4] = {kAnimOpening, kAnimShown, kAnimClosing, -1};
    // Closing an already hidden panel is ignored, since state 2 would make it visible again.
    if (state < 0 || state > 3 || (state == 2 && panelState_ == 3)) {
        return;
    }
    panelState_ = state;
    panelSkip_ = true;
    panel_.visible = state == 3 ? 0 : 1;
    if (kAnims[state] >= 0) {
        panel_.PlayAnimation(kAnims[state]);
    }
}

void AbilityPointsScreen::ReopenList() {
    control.SetCursor(control.GetCursor());
}

void AbilityPointsScreen::Raise(int32_t delta) {
    const int32_t r = editedRow_;
    MenuPlaySeOfBank(0, 1);
    added_[r] = static_cast<uint8_t>(added_[r] + delta);
    // A negative delta returns points to the budget, so the sum of added_[r] and budget_ stays the
    // same.
    budget_ -= delta;
    ShowRowValue(r, added_[r]);
    ShowBudget(budget_);
    markerAnim_ = delta > 0 ? kUpAnimation : kDownAnimation;
    DrawObjectQlvBase::PlayAnimation(marker_, markerAnim_);
    ShowGrade(r);
    // Makes the next Update skip the up and down input once.
    repeatDelay_ = 1;
}

void AbilityPointsScreen::Update() {
    // 1. The budget panel settles, except in the frame it was set.
    if (panelSkip_) {
        panelSkip_ = false;
    } else if (AnimAtRest(panel_.Main())) {
        if (panelState_ == 0) {
            panelState_ = 1;
            panel_.PlayAnimation(kAnimShown);
        } else if (panelState_ == 2) {
            panelState_ = 3;
            panel_.visible = 0;
        }
    }
    // 2. The roll: a new budget every second frame; a stop takes 14 frames, and the frame it
    // completes still rolls once, with the real grades.
    const int32_t rolling = rollState_;
    // The state was copied above so that the frame ending the countdown still counts as rolling
    // below, although rollState_ is already 3.
    if (rollState_ == 2 && --stopCountdown_ == 0) {
        SetBudgetPanel(0);
        MenuPlaySeOfBank(4, 1);
        rollState_ = 3;
    }
    if ((rolling == 1 || rolling == 2) && --rollTick_ == 0) {
        rollTick_ = 2;
        Roll();
    }
    // 3. The edit marker opens and closes.
    if (editedRow_ >= 0 && AnimAtRest(marker_)) {
        if (editState_ == 2) {
            // The row is let go only here, after the closing animation, because this step still
            // needs its index.
            rows_[editedRow_].SetSubPartEnabled(3, 0);
            marker_ = nullptr;
            markerAnim_ = -1;
            editState_ = 3;
            editedRow_ = -1;
        } else if (editState_ == 0 || markerAnim_ != kAnimShown) {
            // Opened, or a raise or lower played through: the marker idles.
            editState_ = 1;
            markerAnim_ = kAnimShown;
            DrawObjectQlvBase::PlayAnimation(marker_, kAnimShown);
        }
    }
    // 4. Up and down while a row is edited.
    if (editState_ == 1 && editedRow_ >= 0) {
        const int32_t r = editedRow_;
        const bool canUp = Value(r) < kRaiseLimit && budget_ != 0;
        const bool canDown = added_[r] != 0;
        // An arrow stays opaque while its own animation plays, even if that step used the last
        // point; otherwise it would vanish midway. It turns transparent when the marker goes back
        // to idling.
        upOpaque_ = canUp || markerAnim_ == kUpAnimation;
        downOpaque_ = canDown || markerAnim_ == kDownAnimation;
        const float opaque[4] = {255, 255, 255, 255};
        const float clear[4] = {255, 255, 255, 0};
        upTint_.SetColor(upOpaque_ ? opaque : clear);
        downTint_.SetColor(downOpaque_ ? opaque : clear);
        if (repeatDelay_ > 0) {
            --repeatDelay_;
        } else if (input.IsPressed(4) || input.IsRepeat(4)) {
            // Up takes precedence: while it is held at the limit or with no budget, down is not
            // looked at.
            if (canUp) {
                Raise(1);
            }
        } else if ((input.IsPressed(5) || input.IsRepeat(5)) && canDown) {
            Raise(-1);
        }
    }
    // 5. The current hint settles, except in the frame it was set.
    if (hintSkip_) {
        hintSkip_ = false;
    } else if (hint_ >= 0) {
        ListPart& now = hint_ != 0 ? hintA_ : hintB_;
        if (AnimAtRest(now.Main())) {
            now.PlayAnimation(kAnimShown);
            if (hint_ != 0) {
                hintB_.visible = 0;
            }
        }
    }
    MenuListScreen::Update();
}
