/*
 * Runs the number entry as a small phase machine: ResetDecision starts the opening animation, and
 * Update moves on to editing once the wheel parts report its end. Enter stores the number and
 * plays the closing animation, after which the phase is decided; Close leads to closed instead.
 * The number itself lives in value_ and the wheels only display its digits, so a change to value_
 * has to be followed by setting or rolling the wheels. Input is read in the editing phase alone.
 */
#include "standard/menu/event/MoneySetting.h"

#include "standard/core/MemoryManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kOpenAnimation = 65538;
constexpr int32_t kCloseAnimation = 65539;
constexpr int32_t kRollUp = 27;
constexpr int32_t kRollDown = 28;
constexpr int32_t kTitleChars = 16;

}  // namespace

// {digits, title, min, max, frame item, wheel parts, templates, anchors, arrows, cursor
// animations, title anchors}
const MoneySetting::Variant MoneySetting::kSalary = {6,  48, 1,  100, 4,  41, 26, 29,
                                                     50, 50, 33, 34,  30, 31, 43, 44};
// Differs from the salary only in its title text. With both anchor bases at 50, wheels 0 to 5 take
// digit anchors 50 down to 45 and cursor anchors 51 up to 56.
const MoneySetting::Variant MoneySetting::kFee = {6,  50, 1,  100, 4,  41, 26, 29,
                                                  50, 50, 33, 34,  30, 31, 43, 44};
// The single wheel takes digit anchor 18 and cursor anchor 19.
const MoneySetting::Variant MoneySetting::kYears = {1,  51, 1,  5,  2,  14, 26, 35,
                                                    18, 18, 39, 40, 36, 37, 16, 17};

// The variant is kept by reference, so it must outlive the screen; the three static variants do.
MoneySetting::MoneySetting(TaskBase* owner, int32_t id, CHeap* heap, const Variant& variant)
    : MenuScreen(owner, id, heap), variant_(variant), value_(variant.digits) {}

MoneySetting::~MoneySetting() {
    ReleaseResources();
}

// Works from the dependents down: title and wheels first, then the two objects they are anchored
// to, then the layouts those were created from. The pointers are nulled so that a second release,
// such as the destructor's after an explicit one, does not destroy the same objects twice.
void MoneySetting::ReleaseResources() {
    title_.Release(heap);
    titleSlots_.Reset();
    for (DigitWheel& w : wheels_) {
        w.Release();
    }
    DrawObjectQlvBase::Destroy(frame_);
    DrawObjectQlvBase::Destroy(wheelParts_);
    frame_ = nullptr;
    wheelParts_ = nullptr;
    layout_.Close();
    parts_.Close();
}

void MoneySetting::OnStart() {
    HeapScope scope(heap);
    const Variant& v = variant_;
    layout_.Open(kCommonPack, "money_setting_layout", heap);
    parts_.Open(kCommonPack, "money_setting_parts", heap);
    frame_ = layout_.Create(0, heap);
    wheelParts_ = parts_.Create(v.wheelParts, heap);
    // The title between its two anchors of the wheel parts.
    titleSlots_.Alloc(wheelParts_, heap, 1);
    title_.Alloc(heap, 1);
    if (ControlTextBox* box =
            title_.AddBetweenParts(wheelParts_, titleSlots_, "MoneySetting", v.titleA, v.titleB,
                                   heap, SysMsgTable4Text(v.title), 1, kTitleChars)) {
        wheelParts_->AttachById(titleSlots_.Take(), v.titleA, box);
    }
    // Digit anchors count down while cursor anchors count up, so the two ids of a wheel differ by
    // 1 + 2i when the bases are equal. Without wheel parts the anchors are passed as null.
    for (int32_t i = 0; i < v.digits; ++i) {
        const QlvPart* digitAnchor =
            wheelParts_ != nullptr ? wheelParts_->FindPartById(v.digitAnchorBase - i) : nullptr;
        const QlvPart* cursorAnchor = wheelParts_ != nullptr
                                          ? wheelParts_->FindPartById(v.cursorAnchorBase + 1 + i)
                                          : nullptr;
        const DigitWheel::Ids ids{v.digitTemplate, v.cursorTemplate, kRollUp,   kRollDown,
                                  v.cursorUp,      v.cursorDown,     v.upArrow, v.downArrow};
        wheels_[i].Bind(parts_, digitAnchor, cursorAnchor, ids, heap);
    }
    value_.SetRange(v.minimum, v.maximum);
    // 1 is the minimum of all three variants, so entry starts at the low end unless a caller sets
    // another value.
    SetValue(1);
    ResetDecision();
}

// The wheels are rolled to whatever value_ holds after the range change, so the display cannot lag
// behind it.
void MoneySetting::SetRange(int32_t minimum, int32_t maximum) {
    value_.SetRange(minimum, maximum);
    ShowValue(true);
}

// Puts the digits up at once, without the roll of ShowValue. They are read back from value_ and
// not from the argument, so the wheels agree with what value_ holds.
void MoneySetting::SetValue(int32_t value) {
    value_.SetValue(value);
    for (int32_t i = 0; i < variant_.digits; ++i) {
        wheels_[i].SetDigit(value_.GetDigit(i));
    }
}

// Every wheel is refreshed because one step can change several digits: up on wheel 0 at 99 gives
// 100, which alters wheels 0, 1 and 2. All of them get the same roll direction.
void MoneySetting::ShowValue(bool rollUp) {
    for (int32_t i = 0; i < variant_.digits; ++i) {
        if (rollUp) {
            wheels_[i].RollUpTo(value_.GetDigit(i));
        } else {
            wheels_[i].RollDownTo(value_.GetDigit(i));
        }
    }
}

// Clears an earlier decision back to -1 and returns to the opening phase, so the same screen can
// be used again through Open.
void MoneySetting::ResetDecision() {
    selected_ = 0;
    decided_ = -1;
    DrawObjectQlvBase::PlayAnimation(frame_, kOpenAnimation);
    DrawObjectQlvBase::PlayAnimation(wheelParts_, kOpenAnimation);
    phase_ = kOpening;
}

// Setting the selection to -1 leaves no wheel selected. An already decided value stays readable
// through GetDecidedIndex.
void MoneySetting::Close() {
    selected_ = -1;
    DrawObjectQlvBase::PlayAnimation(frame_, kCloseAnimation);
    DrawObjectQlvBase::PlayAnimation(wheelParts_, kCloseAnimation);
    phase_ = kClosing;
}

// A started screen reports 3 while opening, editing or deciding, 4 once decided, 5 while closing
// and 6 when closed. A caller waiting for 4 therefore sees it only after the closing animation has
// ended, not on the press of enter.
int32_t MoneySetting::GetStatus() {
    if (state < 0 || state >= 3) {
        return 7;
    }
    if (state != kStarted) {
        return state;
    }
    return phase_ == kDecided ? 4 : phase_ == kClosing ? 5 : phase_ == kClosed ? 6 : 3;
}

void MoneySetting::Update() {
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.ResetTransform();
    ctx.Translate(offset_[0], offset_[1]);
    // The frame goes first because the wheel parts are placed at one of its parts.
    DrawObjectQlvBase::UpdateAtPart(nullptr, frame_, false);
    const QlvPart* place = frame_ != nullptr ? frame_->FindPartById(variant_.frameItem) : nullptr;
    // Despite its name, this result serves as the end signal of the opening, deciding and closing
    // phases alike.
    const int32_t opened = DrawObjectQlvBase::UpdateAtPart(place, wheelParts_, false);
    title_.Place();
    for (int32_t i = 0; i < variant_.digits; ++i) {
        DigitWheel& w = wheels_[i];
        // The limits concern the whole number, so the arrows of the wheels do not depend on their
        // own digits.
        w.SetArrowOpaque(false, !IsAtMinimum());
        w.SetArrowOpaque(true, !IsAtMaximum());
        if (i == selected_ && phase_ == kEditing) {
            // The value is stepped inside the condition: a refused step leaves the wheels still
            // and plays no sound.
            if (input.IsRepeat(kPadDown) && value_.Down(i)) {
                ShowValue(false);
                w.PlayCursor(false);
                MenuPlaySe(3);
            } else if (input.IsRepeat(kPadUp) && value_.Up(i)) {
                ShowValue(true);
                w.PlayCursor(true);
                MenuPlaySe(3);
            }
        }
        w.Update(i == selected_);
    }
    switch (phase_) {
        case kOpening:
            // The null test lets the phases advance without wheel parts; otherwise the screen
            // would wait forever for an animation. The later phases do the same.
            if (opened != 0 || wheelParts_ == nullptr) {
                selected_ = 0;
                phase_ = kEditing;
            }
            break;
        case kEditing:
            // Wheel 0 is the rightmost, so right lowers the index and left raises it. With the
            // single years wheel neither branch can be taken. Enter is looked at only when the
            // selection did not move in this frame.
            if (input.IsRepeat(kPadRight) && selected_ > 0) {
                --selected_;
                MenuPlaySe(1);
            } else if (input.IsRepeat(kPadLeft) && selected_ < variant_.digits - 1) {
                ++selected_;
                MenuPlaySe(1);
            } else if (input.IsEnterPressed()) {
                selected_ = -1;
                // The "decided index" handed to callers is the entered number itself, fixed here
                // before the closing animation runs.
                decided_ = GetValue();
                DrawObjectQlvBase::PlayAnimation(frame_, kCloseAnimation);
                DrawObjectQlvBase::PlayAnimation(wheelParts_, kCloseAnimation);
                MenuPlaySe(0);
                phase_ = kDeciding;
            }
            break;
        case kDeciding:
            if (opened != 0 || wheelParts_ == nullptr) {
                phase_ = kDecided;
            }
            break;
        case kClosing:
            if (opened != 0 || wheelParts_ == nullptr) {
                phase_ = kClosed;
            }
            break;
        default:
            break;
    }
}

void MoneySetting::DrawContents() {
    DrawObjectQlvBase::AddToScene(frame_);
    DrawObjectQlvBase::AddToScene(wheelParts_);
    for (int32_t i = 0; i < variant_.digits; ++i) {
        wheels_[i].Draw(i == selected_);
    }
}

void MoneySetting::SetSortLayer(int32_t layer) {
    for (DrawObjectQlvBase* o : {frame_, wheelParts_}) {
        if (o != nullptr) {
            // The layer is narrowed to eight bits, so 256 would become 0.
            o->SetPartsSortLayer(static_cast<uint8_t>(layer));
        }
    }
}

void MoneySetting::SetOffset(const float point[2]) {
    offset_[0] = point[0];
    offset_[1] = point[1];
}
