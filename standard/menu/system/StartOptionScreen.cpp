/*
 * Runs a small option form as a phase machine: opening, input, decided, closing, closed. OnStart
 * creates the layout instances and labels, loads the values and starts the opening; Update then
 * advances the animations each frame and reads the pad only in the input phase. SetPhase starts
 * the animations of a phase, and Step follows each ended one with its successor and reports the
 * end, which is what moves opening and closing on. Edits stay in values_ until enter on OK writes
 * them out.
 */
#include "standard/menu/system/StartOptionScreen.h"

#include "standard/sim/sim_ids.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/sound.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kMainAnim = 0x10000;
constexpr int32_t kNormal = 0x10001;
constexpr int32_t kOpen = 0x10002;
constexpr int32_t kCloseAnim = 0x10003;
constexpr int32_t kArrive = 0x10004;
constexpr int32_t kRest = 0x10005;
constexpr int32_t kLeave = 0x10006;
constexpr int32_t kCursorItem = 23;
constexpr int32_t kValueItems[StartOptionScreen::kRows][2] = {
    {24, 25}, {24, 26}, {24, 27}, {28, 29}};
constexpr int32_t kCursorParts[5] = {2, 3, 4, 5, 6};
constexpr int32_t kValueParts[StartOptionScreen::kRows][2] = {{7, 8}, {9, 10}, {11, 12}, {13, 14}};
constexpr int32_t kLabelParts[StartOptionScreen::kRows][2] = {
    {15, 16}, {17, 18}, {19, 20}, {21, 22}};
constexpr int32_t kLabelTexts[StartOptionScreen::kRows] = {247, 230, 248, 249};
constexpr int32_t kLabelChars = 10;
constexpr int32_t kFontSize = 18;
constexpr int32_t kCentred = 1;

// The animation that follows an ended one; -1 when it stops.
int32_t NextAnim(int32_t id) {
    // kOpen, kArrive and kLeave are transitions that run on into a resting state; kNormal, kRest
    // and kCloseAnim have no successor, so they stay ended.
    switch (id) {
        case kOpen:
        case kLeave:
            return kNormal;
        case kArrive:
            return kRest;
        case 0x1000c:
            return 0x1000d;
        default:
            return -1;
    }
}

}  // namespace

void StartOptionScreen::DestroyAnim(Anim& a) {
    DrawObjectQlvBase::Destroy(a.object);
    // Leaves a null object, which Play ignores and Step treats as ended.
    a = Anim{};
}

void StartOptionScreen::ReleaseResources() {
    // The fonts exist only if OnStart found the parts instance; clearing the flag keeps a second
    // call, such as the destructor's, from releasing them again.
    if (labelsMade_) {
        for (ControlTextBox& l : labels_) {
            l.font.Release();
        }
        labelsMade_ = false;
    }
    for (auto& row : valueItems_) {
        for (Anim& a : row) {
            DestroyAnim(a);
        }
    }
    DestroyAnim(cursorItem_);
    DestroyAnim(parts_);
    DrawObjectQlvBase::Destroy(main_);
    // mainPart_ was looked up inside main_, so both pointers are dropped together.
    main_ = nullptr;
    mainPart_ = nullptr;
    // The pack goes last, after the instances made from it.
    pack_.Release(*this);
}

void StartOptionScreen::Play(Anim& a, int32_t id) {
    if (a.object != nullptr) {
        DrawObjectQlvBase::PlayAnimation(a.object, id);
        a.id = id;
        a.ended = false;
    }
}

bool StartOptionScreen::Step(Anim& a, const QlvPart* part) {
    // A missing instance counts as ended, so that it cannot hold up the opening or the closing.
    if (a.object == nullptr) {
        return true;
    }
    // The update stands left of the || so that it runs even after the end, keeping the instance on
    // its part. The end is latched in a.ended until Play clears it.
    const bool ended = DrawObjectQlvBase::UpdateAtPart(part, a.object, false) != 0 || a.ended;
    a.ended = ended;
    if (ended) {
        const int32_t next = NextAnim(a.id);
        if (next >= 0) {
            Play(a, next);
        }
    }
    // Returns the local copy, because Play has already cleared a.ended if a successor was started.
    // For such an animation the caller sees true on the frame of the switch, and the opening phase
    // relies on that.
    return ended;
}

void StartOptionScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(0, "start_option_layout", heap);
    pack_.Open(1, "start_option_parts", heap);
    main_ = pack_.Instance(0, 0, heap);
    DrawObjectQlvBase::PlayAnimation(main_, kMainAnim);
    parts_.object = pack_.Instance(1, 0, heap);
    Play(parts_, kOpen);
    cursorItem_.object = pack_.Instance(1, kCursorItem, heap);
    if (cursorItem_.object != nullptr && parts_.object != nullptr) {
        // The order is read once, from the part of row 0, and is not read again when the cursor
        // moves to another part.
        if (const QlvPart* p = parts_.object->FindPartById(kCursorParts[0])) {
            cursorItem_.object->SetPartsSortOrder(p->GetSortOrder());
        }
    }
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t v = 0; v < 2; ++v) {
            // Items repeat between rows (24 serves value 0 of rows 0 to 2), so each slot asks for
            // an instance of its own, to be animated and placed separately.
            valueItems_[r][v].object = pack_.Instance(1, kValueItems[r][v], heap);
            if (valueItems_[r][v].object != nullptr) {
                valueItems_[r][v].object->SetPartsSortPriority(3);
            }
        }
    }
    mainPart_ = main_ != nullptr ? main_->FindPartById(1) : nullptr;
    if (parts_.object != nullptr) {
        parts_.object->CreateAttachments(kRows);
        for (int32_t r = 0; r < kRows; ++r) {
            ControlTextBox& l = labels_[r];
            l.a = parts_.object->FindPartById(kLabelParts[r][0]);
            l.b = parts_.object->FindPartById(kLabelParts[r][1]);
            char16_t text[kLabelChars + 1] = {};
            const char16_t* full = SysMsgTable3Text(kLabelTexts[r]);
            // Cuts the text at kLabelChars characters. The array is zeroed and one element longer,
            // so the copy stays terminated, and a null source gives a blank label.
            for (int32_t i = 0; full != nullptr && i < kLabelChars && full[i] != 0; ++i) {
                text[i] = full[i];
            }
            l.font.Create(heap, kLabelChars, 4);
            l.font.SetSize(kFontSize);
            l.font.SetAlign(kCentred);
            l.font.SetText(text);
            if (l.a != nullptr) {
                parts_.object->AttachById(r, kLabelParts[r][0], &l);
            }
        }
        labelsMade_ = true;
    }
    // The values must be loaded first, as SetPhase chooses by them which instance of each row to
    // highlight.
    LoadValues();
    SetPhase(kOpening);
}

void StartOptionScreen::LoadValues() {
    cursor_ = 0;
    for (int32_t r = 0; r < kRows; ++r) {
        const int32_t v = sim_option_get(kRowOption[r]);
        // Anything other than 1 becomes 0, because the value indexes the row's two instances and
        // is flipped with 1 - value.
        values_[r] = v == 1 ? 1 : 0;
    }
    decision_ = -1;
}

void StartOptionScreen::SetPhase(int32_t phase) {
    phase_ = phase;
    int32_t partsAnim = -1;
    int32_t item = -1;
    if (phase == kOpening) {
        partsAnim = kOpen;
        item = kArrive;
    } else if (phase == kInput) {
        partsAnim = kNormal;
        item = kRest;
    } else if (phase == kClosing) {
        partsAnim = kCloseAnim;
        item = kLeave;
    }
    // Phases without animations of their own, such as kDecided, leave the running ones alone.
    if (partsAnim < 0) {
        return;
    }
    Play(parts_, partsAnim);
    Play(cursorItem_, item);
    for (int32_t r = 0; r < kRows; ++r) {
        // For a row at value 1, instance 1 gets the phase's animation and instance 0 goes to
        // kNormal.
        Play(valueItems_[r][values_[r]], item);
        Play(valueItems_[r][1 - values_[r]], kNormal);
    }
}

void StartOptionScreen::StepItems() {
    // The part is looked up from cursor_ on each call, so changing cursor_ is enough to move the
    // cursor item. Positions 0 to 3 are the rows and 4 is OK.
    const QlvPart* cursorPart =
        parts_.object != nullptr ? parts_.object->FindPartById(kCursorParts[cursor_]) : nullptr;
    Step(cursorItem_, cursorPart);
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t v = 0; v < 2; ++v) {
            const QlvPart* p =
                parts_.object != nullptr ? parts_.object->FindPartById(kValueParts[r][v]) : nullptr;
            Step(valueItems_[r][v], p);
        }
    }
    for (ControlTextBox& l : labels_) {
        if (l.a != nullptr && l.b != nullptr) {
            l.Place();
        }
    }
}

void StartOptionScreen::HandleInput() {
    // At most one action is taken per frame, in this order of precedence: enter, cancel, up, down,
    // then left or right.
    PadInput& pad = input;
    if (pad.IsEnterPressed()) {
        sound_play_se(0, 0);
        if (cursor_ < kOk) {
            cursor_ = kOk;
            return;
        }
        // The preset word the options menu edits too.
        OptionPreset = values_[1] == 1 ? 2 : 0;
        // Rows and options are numbered differently: row 1 writes option 3, row 2 option 1 and row
        // 3 option 2.
        for (int32_t r = 0; r < kRows; ++r) {
            sim_option_set(kRowOption[r], values_[r]);
        }
        decision_ = 0;
        return;
    }
    if (pad.IsCancelPressed()) {
        sound_play_se(0, 2);
        decision_ = 1;
        return;
    }
    if (pad.IsPressed(kPadUp) || pad.IsRepeat(kPadUp)) {
        if (cursor_ > 0) {
            --cursor_;
            sound_play_se(0, 1);
        }
        return;
    }
    if (pad.IsPressed(kPadDown) || pad.IsRepeat(kPadDown)) {
        if (cursor_ < kOk) {
            ++cursor_;
            sound_play_se(0, 1);
        }
        return;
    }
    const bool left = pad.IsPressed(kPadLeft);
    const bool right = pad.IsPressed(kPadRight);
    if ((left || right) && cursor_ < kOk) {
        const int32_t old = values_[cursor_];
        const int32_t next = left ? old - 1 : old + 1;
        // The values do not wrap: left at 0 and right at 1 do nothing and make no sound.
        if (next < 0 || next > 1) {
            return;
        }
        values_[cursor_] = next;
        sound_play_se(0, 1);
        // Step later carries kLeave on to kNormal and kArrive on to kRest, so both instances
        // settle in the states that SetPhase(kInput) would give them.
        Play(valueItems_[cursor_][old], kLeave);
        Play(cursorItem_, kArrive);
        Play(valueItems_[cursor_][next], kArrive);
    }
}

void StartOptionScreen::Update() {
    ScreenDraw2D().ResetTransform();
    if (main_ != nullptr) {
        main_->Update();
        main_->Advance();
    }
    switch (phase_) {
        case kOpening:
            if (Step(parts_, mainPart_)) {
                // During the opening the items are not stepped until the parts have finished, and
                // visible_ keeps them undrawn meanwhile.
                StepItems();
                SetPhase(kInput);
            }
            break;
        case kInput:
            HandleInput();
            // From the next frame the pad is no longer read, while the animations go on until Open
            // or Close is called.
            if (decision_ >= 0) {
                phase_ = kDecided;
            }
            Step(parts_, mainPart_);
            StepItems();
            break;
        case kDecided:
            Step(parts_, mainPart_);
            StepItems();
            break;
        case kClosing: {
            bool done = Step(parts_, mainPart_);
            const QlvPart* cursorPart = parts_.object != nullptr
                                            ? parts_.object->FindPartById(kCursorParts[cursor_])
                                            : nullptr;
            // Step is called before the && so that the cursor item advances even while the parts
            // are still closing.
            done = Step(cursorItem_, cursorPart) && done;
            if (done) {
                phase_ = kClosed;
            }
            break;
        }
        default:
            break;
    }
    // Play clears ended, so the cursor and values are held back while the parts run a transition
    // and appear once the parts rest on an ended animation.
    visible_ = parts_.object == nullptr || parts_.ended;
}

void StartOptionScreen::DrawContents() {
    DrawObjectQlvBase::AddToScene(main_);
    DrawObjectQlvBase::AddToScene(parts_.object);
    if (visible_) {
        DrawObjectQlvBase::AddToScene(cursorItem_.object);
        for (auto& row : valueItems_) {
            for (Anim& a : row) {
                DrawObjectQlvBase::AddToScene(a.object);
            }
        }
    }
}

int32_t StartOptionScreen::GetStatus() {
    if (state == kLoading) {
        return 0;
    }
    if (state == kReady) {
        return 1;
    }
    // Phases 2 to 6 are reported unchanged; 0 and 1 are taken by the task states above, and any
    // other phase gives 7.
    return phase_ >= kOpening && phase_ <= kClosed ? phase_ : 7;
}

void StartOptionScreen::Open() {
    // Reopening after a decision resumes input with the cursor and the edited values kept, even if
    // they were cancelled.
    if (phase_ == kDecided) {
        decision_ = -1;
        SetPhase(kInput);
    } else if (phase_ == 1 || phase_ == kClosing || phase_ == kClosed) {
        // Here the values are read again from the options, so edits that were not written are
        // lost.
        LoadValues();
        SetPhase(kOpening);
    }
}

void StartOptionScreen::Close() {
    // A screen already closing or closed is left alone, so a second call does not restart the
    // closing animation.
    if (phase_ >= kOpening && phase_ <= kDecided) {
        SetPhase(kClosing);
    }
}

void StartOptionScreen::SetSortLayer(int32_t layer) {
    // Only the low byte is kept, so layer 256 would act as 0.
    const auto b = static_cast<uint8_t>(layer);
    for (DrawObjectQlvBase* o : {main_, parts_.object, cursorItem_.object}) {
        if (o != nullptr) {
            o->SetPartsSortLayer(b);
        }
    }
    for (auto& row : valueItems_) {
        for (Anim& a : row) {
            if (a.object != nullptr) {
                a.object->SetPartsSortLayer(b);
            }
        }
    }
}
