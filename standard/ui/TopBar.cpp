/*
 * Builds and animates a bar with the funds, a counter, a month, a week and a mode, plus a panel
 * for an amount gained or spent. OnStart creates the objects and finds the layout parts they are
 * placed on; the setters then pick animations and digit patterns. SetFunds stores the new amount
 * in the simulation state at once and lets the shown amount catch up over later Update calls. Each
 * Update handles the bar by its status, moves the count one step and then runs the payment panel,
 * which leaves once the bar has settled.
 */
#include "standard/ui/TopBar.h"

#include "standard/sim/sim_club.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/sound.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kAnimFrame = 0x10000;
constexpr int32_t kAnimLoop = 0x10001;
constexpr int32_t kAnimAppear = 0x10002;
constexpr int32_t kAnimLeave = 0x10003;
// An Item value selects what the parts layout creates, and the Part value beside it names the part
// of frame_ it is placed on. Digit i uses the first part plus i, units at 0.
constexpr int32_t kBarItem = 0;
constexpr int32_t kBarPart = 1;
constexpr int32_t kFundsItem = 6;
constexpr int32_t kFundsFirstPart = 2;
constexpr int32_t kCounterItem = 10;
constexpr int32_t kCounterFirstPart = 10;
constexpr int32_t kWeekItem = 23;
constexpr int32_t kWeekPart = 13;
constexpr int32_t kMonthItem = 29;
constexpr int32_t kMonthPart = 14;
constexpr int32_t kModeItem = 43;
constexpr int32_t kModePart = 15;
constexpr int32_t kSignItem = 15;
constexpr int32_t kPayDigitItem = 11;
constexpr uint8_t kBarLayer = 56;
constexpr uint8_t kPayLayer = 208;
constexpr uint8_t kPayTopLayer = 209;
constexpr int32_t kPaymentWait = 15;

void SetLayer(DrawObjectQlvBase* o, uint8_t layer) {
    if (o != nullptr) {
        o->SetPartsSortLayer(layer);
    }
}

void SetPriority(DrawObjectQlvBase* o, uint8_t priority) {
    if (o != nullptr) {
        o->SetPartsSortPriority(priority);
    }
}

QlvPart* PartOf(DrawObjectQlvBase* o, int32_t id) {
    return o != nullptr ? o->FindPartById(id) : nullptr;
}

int32_t AnimationOf(const DrawObjectQlvBase* o) {
    return o != nullptr ? o->GetAnimationId() : -1;
}

}  // namespace

TopBar::TopBar(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}

TopBar::~TopBar() {
    ReleaseResources();
}

// Instances are destroyed before the layouts that created them are closed. The pointers are
// cleared, so the destructor can run this again after an earlier release. Part pointers are
// borrowed and only reset.
void TopBar::ReleaseResources() {
    StopSound();
    DrawObjectQlvBase* const singles[] = {frame_, bar_,       month_,    week_,
                                          mode_,  payLayout_, payParts_, sign_};
    for (DrawObjectQlvBase* o : singles) {
        DrawObjectQlvBase::Destroy(o);
    }
    frame_ = bar_ = month_ = week_ = mode_ = payLayout_ = payParts_ = sign_ = nullptr;
    for (int32_t i = 0; i < 3; ++i) {
        DrawObjectQlvBase::Destroy(counterDigits_[i]);
        counterDigits_[i] = nullptr;
        counterParts_[i] = nullptr;
    }
    for (int32_t i = 0; i < kDigits; ++i) {
        DrawObjectQlvBase::Destroy(funds_[i].instance);
        DrawObjectQlvBase::Destroy(payment_[i].instance);
        funds_[i].instance = payment_[i].instance = nullptr;
        funds_[i].part = payment_[i].part = nullptr;
    }
    barPart_ = monthPart_ = weekPart_ = modePart_ = payBase_ = signPart_ = nullptr;
    frameLayout_.Close();
    partsLayout_.Close();
    payLayoutLayout_.Close();
    payPartsLayout_.Close();
}

void TopBar::OnStart() {
    HeapScope scope(heap);
    frameLayout_.Open(kCommonPack, "topbar_layout", heap);
    partsLayout_.Open(kCommonPack, "topbar_parts", heap);
    payLayoutLayout_.Open(kCommonPack, "topbar_paymentlayout", heap);
    payPartsLayout_.Open(kCommonPack, "topbar_paymentparts", heap);
    // The frame has to exist before the objects below, because PartOf looks up their places in it.
    frame_ = frameLayout_.CreateFirst(heap);
    DrawObjectQlvBase::PlayAnimation(frame_, kAnimFrame);

    bar_ = partsLayout_.Create(kBarItem, heap);
    barPart_ = PartOf(frame_, kBarPart);
    SetPriority(bar_, 0);
    for (int32_t i = 0; i < kDigits; ++i) {
        funds_[i].instance = partsLayout_.Create(kFundsItem, heap);
        funds_[i].part = PartOf(frame_, kFundsFirstPart + i);
        SetPriority(funds_[i].instance, 1);
        if (funds_[i].instance != nullptr) {
            funds_[i].instance->SetPartModifierByName("num", &funds_[i].pattern);
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        counterDigits_[i] = partsLayout_.Create(kCounterItem, heap);
        counterParts_[i] = PartOf(frame_, kCounterFirstPart + i);
        SetPriority(counterDigits_[i], 1);
    }
    week_ = partsLayout_.Create(kWeekItem, heap);
    weekPart_ = PartOf(frame_, kWeekPart);
    SetPriority(week_, 1);
    month_ = partsLayout_.Create(kMonthItem, heap);
    monthPart_ = PartOf(frame_, kMonthPart);
    SetPriority(month_, 1);
    mode_ = partsLayout_.Create(kModeItem, heap);
    modePart_ = PartOf(frame_, kModePart);
    SetPriority(mode_, 2);

    payLayout_ = payLayoutLayout_.Create(0, heap);
    payParts_ = payPartsLayout_.Create(0, heap);
    // The panel is nested: payParts_ sits on part 1 of payLayout_, and the sign and digits sit on
    // parts of payParts_.
    payBase_ = PartOf(payLayout_, 1);
    SetLayer(payLayout_, kPayLayer);
    SetLayer(payParts_, kPayLayer);
    sign_ = payPartsLayout_.Create(kSignItem, heap);
    signPart_ = PartOf(payParts_, 2);
    SetLayer(sign_, kPayTopLayer);
    for (int32_t i = 0; i < kDigits; ++i) {
        payment_[i].instance = payPartsLayout_.Create(kPayDigitItem, heap);
        payment_[i].part = PartOf(payParts_, 3 + i);
        SetLayer(payment_[i].instance, kPayTopLayer);
        if (payment_[i].instance != nullptr) {
            payment_[i].instance->SetPartModifierByName("num", &payment_[i].pattern);
        }
    }

    DrawObjectQlvBase::PlayAnimation(bar_, kAnimLoop);
    if (bar_ != nullptr) {
        bar_->SetPartModifierById(5, &colour1_);
        bar_->SetPartModifierById(4, &colour2_);
    }
    SetColours(sim_club_kit_color(kSimOwnClubAlias, 0), sim_club_kit_color(kSimOwnClubAlias, 1));
    SetCounter(0);
    SetMonth(0);
    SetWeek(0);
    SetMode(0);
    SetFunds(sim_state().own.funds, 0, 0);
    SetSortLayer(kBarLayer);
    // Set after SetFunds, which goes through ResetDecision and may have chosen kStatusOpening.
    status_ = kStatusCounting;
    paymentState_ = kPayIdle;
}

// Until the screen has started, the framework state decides the answer. After that an active
// payment reports kStatusCounting even when the bar has settled, so a caller waiting for
// kStatusSettled also waits for the panel.
int32_t TopBar::GetStatus() {
    if (state == kLoading) {
        return 0;
    }
    if (state == kReady) {
        return 1;
    }
    if (state != kStarted) {
        return kStatusIdle;
    }
    return PaymentActive() ? kStatusCounting : status_;
}

// Shows n + 1 with leading zeros blanked. For n = 104 the digits from the units up are 5, 0 and 1,
// playing animations 16, 11 and 12, and the bar plays 2 for three digits. For n = 8 only the 9
// shows and the other two play the blank, 21.
void TopBar::SetCounter(int32_t n) {
    int32_t v = n + 1;
    v = v > 1000 ? 1000 : (v < 0 ? 0 : v);
    const int32_t units = v % 10;
    const int32_t tens = v / 10 % 10;
    const int32_t hundreds = v % 1000 / 100;
    counter_[2] = hundreds == 0 ? kBlank : hundreds;
    counter_[1] = tens == 0 && counter_[2] == kBlank ? kBlank : tens;
    counter_[0] = units;
    for (int32_t i = 0; i < 3; ++i) {
        DrawObjectQlvBase::PlayAnimation(counterDigits_[i],
                                         counter_[i] == kBlank ? 21 : 11 + counter_[i]);
    }
    DrawObjectQlvBase::PlayAnimation(bar_, v >= 100 ? 2 : (v >= 10 ? 1 : kAnimLoop));
}

// Months 0 to 11 map to animations 30 to 41; values outside are clamped to the ends.
void TopBar::SetMonth(int32_t m) {
    DrawObjectQlvBase::PlayAnimation(month_, 30 + (m > 10 ? 11 : (m < 0 ? 0 : m)));
}

void TopBar::SetWeek(int32_t w) {
    DrawObjectQlvBase::PlayAnimation(week_, 24 + (w > 3 ? 3 : (w < 0 ? 0 : w)));
}

// Other modes are ignored, not clamped, so the last one stays on screen.
void TopBar::SetMode(int32_t k) {
    if (k == 0 || k == 1) {
        DrawObjectQlvBase::PlayAnimation(mode_, 44 + k);
    }
}

void TopBar::SetDate(int32_t counter, int32_t month, int32_t week, int32_t mode) {
    SetCounter(counter);
    SetMonth(month);
    SetWeek(week);
    SetMode(mode);
}

void TopBar::SetColours(int32_t a, int32_t b) {
    float rgba[4];
    GetPaletteColor(rgba, a);
    colour1_.SetColor(rgba);
    GetPaletteColor(rgba, b);
    colour2_.SetColor(rgba);
}

// Returns 1 while the payment panel is active, else 0. difference_ is taken once here and keeps
// the size of the whole change while the count runs, since CountStep derives its step from it.
int32_t TopBar::SetFunds(int32_t amount, int32_t animate, int32_t withPayment) {
    ResetDecision();
    amount = amount > kMaxFunds ? kMaxFunds : (amount < -kMaxFunds ? -kMaxFunds : amount);
    sim_state().own.funds = amount;
    target_ = amount;
    difference_ = target_ - shown_;
    if (animate == 0) {
        shown_ = target_;
        difference_ = 0;
        direction_ = 0;
        ShowDigits(funds_, shown_, kAnimLoop, 7, 8);
        return 0;
    }
    countFlag_ = 0;
    if (withPayment != 0 && difference_ != 0) {
        countFlag_ = 1;
        DrawObjectQlvBase::PlayAnimation(payLayout_, kAnimAppear);
        DrawObjectQlvBase::PlayAnimation(payParts_, kAnimAppear);
        paymentState_ = kPayStart;
        paymentWait_ = kPaymentWait;
        lastPayment_ = difference_;
        // ShowDigits reads direction_ to choose the digit animation, so it must be set before the
        // call below.
        direction_ = difference_ > 0 ? 1 : 2;
        ShowDigits(payment_, difference_, kAnimLoop, 12, 13);
        DrawObjectQlvBase::PlayAnimation(sign_, difference_ < 0 ? 16 : 17);
    }
    if (PaymentActive()) {
        return 1;
    }
    // With no panel active the count sounds from here; soundPending_ asks Update for another sound
    // on settling.
    StartCountSound();
    soundPending_ = 1;
    return 0;
}

// The sum is made in 64 bits and clamped before narrowing, so a large delta stops at the limit
// instead of wrapping.
int32_t TopBar::AddFunds(int32_t delta, int32_t animate, int32_t withPayment) {
    const int64_t sum = static_cast<int64_t>(shown_) + delta;
    const int64_t clamped = sum > kMaxFunds ? kMaxFunds : (sum < -kMaxFunds ? -kMaxFunds : sum);
    return SetFunds(static_cast<int32_t>(clamped), animate, withPayment);
}

// Both tests are needed: difference_ drops to 0 in the CountStep call after the target is reached,
// and a digit may still be playing its change animation then.
int32_t TopBar::IsSettled() const {
    for (const DigitSlot& d : funds_) {
        if (d.changing != 0) {
            return 0;
        }
    }
    return difference_ == 0 ? 1 : 0;
}

// Splits the magnitude with the units in slot 0 and blanks the slots above the highest nonzero
// digit: 1050 gives 0, 5, 0, 1 and then blanks, while 0 still shows a single 0. Blank slots are
// marked unchanged so that IsSettled does not wait for them.
void TopBar::ShowDigits(DigitSlot* slots, int32_t value, int32_t steady, int32_t up, int32_t down) {
    uint32_t rest = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    int32_t digits[kDigits];
    int32_t highest = 0;
    for (int32_t i = 0; i < kDigits; ++i) {
        digits[i] = static_cast<int32_t>(rest % 10);
        rest /= 10;
        if (digits[i] != 0) {
            highest = i;
        }
    }
    for (int32_t i = 0; i < kDigits; ++i) {
        DigitSlot& s = slots[i];
        s.value = i > highest ? kBlank : digits[i];
        // Only the funds carry a minus, in their last slot; the payment shows its sign through
        // sign_.
        if (value < 0 && slots == funds_ && i == kDigits - 1) {
            s.value = kMinus;
        }
        s.pattern.SetPattern(s.value);
        s.changing = s.value == kBlank ? 0 : direction_;
        const int32_t anim = s.changing == 1 ? up : (s.changing == 2 ? down : steady);
        DrawObjectQlvBase::PlayAnimation(s.instance, anim);
    }
}

void TopBar::CountStep() {
    // The count is held until the payment panel has finished appearing.
    if (countFlag_ != 0 && (paymentState_ == kPayStart || paymentState_ == kPayAppearing)) {
        return;
    }
    const int32_t remaining = target_ - shown_;
    // A tenth of the whole change plus one, so changes under 10 still move and ten steps are
    // enough. With difference_ = 95 the step is 10: nine steps make 90, the tenth is cut to the
    // remaining 5, and the next call clears difference_.
    int32_t step = difference_ / 10;
    if (remaining > 0) {
        direction_ = 1;
        step += 1;
        step = step > remaining ? remaining : step;
    } else if (remaining < 0) {
        direction_ = 2;
        step -= 1;
        step = step < remaining ? remaining : step;
    } else {
        difference_ = 0;
        direction_ = 0;
        return;
    }
    shown_ += step;
    ShowDigits(funds_, shown_, kAnimLoop, 7, 8);
    if (PaymentActive()) {
        ShowDigits(payment_, remaining, kAnimLoop, 12, 13);
    }
}

void TopBar::Update() {
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.ResetTransform();
    if (frame_ != nullptr) {
        frame_->Update();
        frame_->Advance();
    }
    switch (status_) {
        case kStatusOpening:
            if (DrawObjectQlvBase::UpdateAtPart(barPart_, bar_, false) != 0) {
                DrawObjectQlvBase::PlayAnimation(bar_, kAnimLoop);
                status_ = kStatusCounting;
            }
            break;
        case kStatusCounting:
            DrawObjectQlvBase::UpdateAtPart(barPart_, bar_, true);
            if (IsSettled() != 0) {
                if (!PaymentActive() && soundPending_ != 0) {
                    // difference_ is 0 by now, so this replaces the counting sound 4 with sound 6.
                    StartCountSound();
                }
                soundPending_ = 0;
                status_ = kStatusSettled;
            }
            break;
        case kStatusSettled:
            DrawObjectQlvBase::UpdateAtPart(barPart_, bar_, true);
            if (!PaymentActive() && SoundFinished()) {
                StopSound();
            }
            break;
        case kStatusClosing:
            if (DrawObjectQlvBase::UpdateAtPart(barPart_, bar_, false) != 0) {
                status_ = kStatusClosed;
            }
            break;
        default:
            break;
    }
    DrawObjectQlvBase::UpdateAtPart(monthPart_, month_, false);
    DrawObjectQlvBase::UpdateAtPart(weekPart_, week_, false);
    DrawObjectQlvBase::UpdateAtPart(modePart_, mode_, false);
    for (int32_t i = 0; i < 3; ++i) {
        DrawObjectQlvBase::UpdateAtPart(counterParts_[i], counterDigits_[i], false);
    }
    CountStep();
    for (DigitSlot& d : funds_) {
        // Clearing the mark when the change animation ends is what lets IsSettled succeed.
        if (DrawObjectQlvBase::UpdateAtPart(d.part, d.instance, false) != 0 && d.changing != 0) {
            d.changing = 0;
            DrawObjectQlvBase::PlayAnimation(d.instance, kAnimLoop);
        }
    }
    ctx.ResetTransform();
    PaymentStep();
}

void TopBar::PaymentStep() {
    // Starts at 1 so that a missing panel layout does not hold the states back.
    int32_t finished = 1;
    if (payLayout_ != nullptr) {
        payLayout_->Update();
        finished = payLayout_->Advance();
    }
    DrawObjectQlvBase::UpdateAtPart(payBase_, payParts_, false);
    DrawObjectQlvBase::UpdateAtPart(signPart_, sign_, false);
    for (DigitSlot& d : payment_) {
        DrawObjectQlvBase::UpdateAtPart(d.part, d.instance, false);
    }
    switch (paymentState_) {
        // One step passes before DrawContents may show the panel, so it has been updated by then.
        case kPayStart:
            paymentState_ = kPayAppearing;
            break;
        case kPayAppearing:
            // The wait counts down only on steps where the appear animation has ended: from 15,
            // fifteen such steps pass and the sixteenth moves on.
            if (finished != 0 && paymentWait_-- <= 0) {
                DrawObjectQlvBase::PlayAnimation(payLayout_, kAnimLoop);
                DrawObjectQlvBase::PlayAnimation(payParts_, kAnimLoop);
                paymentState_ = kPayShown;
            }
            break;
        case kPayShown:
            if (finished != 0 && payLayout_ != nullptr) {
                payLayout_->SetTime(0);
            }
            // Update sets the status before it calls this, so a shown panel starts leaving in the
            // same Update in which the bar settles.
            if (status_ == kStatusSettled) {
                DrawObjectQlvBase::PlayAnimation(payLayout_, kAnimLeave);
                DrawObjectQlvBase::PlayAnimation(payParts_, kAnimLeave);
                paymentState_ = kPayLeaving;
            }
            break;
        case kPayLeaving:
            if (finished != 0 && SoundFinished()) {
                paymentState_ = kPayGone;
                StopSound();
            }
            break;
        default:
            break;
    }
}

void TopBar::StartCountSound() {
    StopSound();
    sound_ = sound_play_se(0, difference_ != 0 ? 4 : 6);
}

// Having no voice counts as finished, so a payment without a sound can still leave.
bool TopBar::SoundFinished() const {
    return sound_ < 0 || sound_voice_ended(sound_) != 0;
}

void TopBar::StopSound() {
    if (sound_ >= 0) {
        sound_stop_voice(sound_);
    }
    sound_ = -1;
}

// From closing, closed or status 1 the bar plays its appear animation again. From the others it
// goes straight to counting, so a settled bar is checked again after SetFunds changes the amount.
void TopBar::ResetDecision() {
    if (status_ == 1 || status_ == kStatusClosing || status_ == kStatusClosed) {
        DrawObjectQlvBase::PlayAnimation(bar_, kAnimAppear);
        status_ = kStatusOpening;
    } else {
        status_ = kStatusCounting;
    }
}

// The range test relies on the order of the status values and keeps a second call from restarting
// the leave animation.
void TopBar::Close() {
    if (status_ >= kStatusOpening && status_ <= kStatusSettled) {
        DrawObjectQlvBase::PlayAnimation(bar_, kAnimLeave);
        status_ = kStatusClosing;
    }
}

// frame_ is not added, as it only supplies positions. The payment range relies on the order of its
// states.
void TopBar::DrawContents() {
    DrawObjectQlvBase* const shown[] = {bar_, month_, week_, mode_};
    for (DrawObjectQlvBase* o : shown) {
        DrawObjectQlvBase::AddToScene(o);
    }
    for (DigitSlot& d : funds_) {
        DrawObjectQlvBase::AddToScene(d.instance);
    }
    for (DrawObjectQlvBase* o : counterDigits_) {
        DrawObjectQlvBase::AddToScene(o);
    }
    if (paymentState_ >= kPayAppearing && paymentState_ <= kPayLeaving) {
        DrawObjectQlvBase::AddToScene(payLayout_);
        DrawObjectQlvBase::AddToScene(payParts_);
        DrawObjectQlvBase::AddToScene(sign_);
        for (DigitSlot& d : payment_) {
            DrawObjectQlvBase::AddToScene(d.instance);
        }
    }
}

void TopBar::SetSortLayer(int32_t layer) {
    // Only the low eight bits are kept, so 256 would become layer 0.
    const auto b = static_cast<uint8_t>(layer);
    DrawObjectQlvBase* const own[] = {frame_, bar_, month_, week_, mode_};
    for (DrawObjectQlvBase* o : own) {
        SetLayer(o, b);
    }
    for (DrawObjectQlvBase* o : counterDigits_) {
        SetLayer(o, b);
    }
    for (DigitSlot& d : funds_) {
        SetLayer(d.instance, b);
    }
}

int32_t TopBar::GetMonthAnimation() const {
    return AnimationOf(month_);
}
int32_t TopBar::GetWeekAnimation() const {
    return AnimationOf(week_);
}
int32_t TopBar::GetModeAnimation() const {
    return AnimationOf(mode_);
}
int32_t TopBar::GetBarAnimation() const {
    return AnimationOf(bar_);
}
