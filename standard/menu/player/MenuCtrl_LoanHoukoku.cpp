/*
 * Tells the player through the secretary what instalments are due and takes the sum from the
 * funds. Setup fixes the total, and Update then waits for the fade, shows the message, books the
 * payment on acknowledgement and closes once the top bar has settled. The same total_ serves the
 * text and the booking, so the two amounts agree.
 */
#include "standard/menu/player/MenuCtrl_LoanHoukoku.h"

#include "standard/app/MenuTextFile.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kSpeechStyle = 2;

}  // namespace

bool IsLoanPaymentPending(const InstalmentPlan& plan) {
    return sim_instalment_due(plan);
}

bool HasLoanPaymentDue() {
    return sim_loan_report_due();
}

// Adds up the pending plans in 64 bits and clamps the sum to the 32-bit range: two payments of
// 1,500,000,000 make 3,000,000,000 and return 2,147,483,647 instead of wrapping. With nothing
// pending the result is 0.
int32_t LoanPaymentsDue() {
    const InstalmentPlan* plans = sim_instalment_plans();
    int64_t total = 0;
    for (int32_t i = 0; i < kSimInstalmentPlans; ++i) {
        if (IsLoanPaymentPending(plans[i])) {
            total += plans[i].amount;
        }
    }
    return static_cast<int32_t>(total > INT32_MAX   ? INT32_MAX
                                : total < INT32_MIN ? INT32_MIN
                                                    : total);
}

void MenuCtrl_LoanHoukoku::Setup(const void*, uint32_t) {
    total_ = LoanPaymentsDue();
    CreateScreens();
}

void MenuCtrl_LoanHoukoku::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
}

void MenuCtrl_LoanHoukoku::CreateScreens() {
    AllocScreenHandles(2);
    CreateMessageWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    const int32_t descriptor[4] = {0, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(), 0};
    secretary_.Setup(descriptor, TaskEventHuman::StartParams{0, 1, 0});
    state_ = 0;
}

void MenuCtrl_LoanHoukoku::Open() {
    OpenScreens();
    if (state_ >= 4 && state_ <= 6) {
        state_ = 1;
    }
}

void MenuCtrl_LoanHoukoku::ReleaseScreens() {
    secretary_.Release();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    // The table is emptied along with the file it was taken from.
    table_ = MessageTable();
}

void MenuCtrl_LoanHoukoku::Start() {
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(SysMsgTable21Text(MenuPerson::CurrentSecretary()));
    }
    table_ = MenuTextFileTable(messages_);
    state_ = 1;
}

int32_t MenuCtrl_LoanHoukoku::Update() {
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() && secretary_.IsReady() ? 1 : 2;
        case 1:
            if (secretary_.IsFadeDone()) {
                char16_t money[32] = {};
                FormatMoney(money, 32, total_);
                // The formatted amount goes into argument slot 0 before the message that uses it
                // is set.
                MessageArgA(money, 0);
                message_ = MessageWindow::Message{&table_, kMessageId};
                SetMessage(&message_, 0, 0);
                shown_ = kMessageId;
                OpenMessageWindow(kSpeechStyle);
                secretary_.PlayMotion();
                state_ = 2;
            }
            break;
        case 2:
            if (IsMessageWindowOpen()) {
                secretary_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                // Booked only after the acknowledgement, and the state changes in the same step,
                // so waiting in state 3 does not book it again. A total of 4000 is passed as
                // -4000.
                AddToTopBarFunds(-total_, 1, 1);
                state_ = 3;
            }
            break;
        case 3:
            // Closing waits for the top bar, so the new funds are shown before the secretary fades
            // out.
            if (IsTopBarStatus4()) {
                secretary_.FadeOut();
                PopAndCloseScreens();
                state_ = 5;
            }
            break;
        case 5:
            if (secretary_.IsFadeDone() && AreScreensStatus(6)) {
                return 3;
            }
            break;
        case 6:
            return 3;
        default:
            break;
    }
    return 2;
}
