#pragma once
// MenuCtrl_LoanHoukoku ("LOAN_HOUKOKU"): at the season start the secretary tells how much is
// due this season on the club's instalment payments (message 900 of file 441, the sum in the
// money format), and the top bar's funds display counts down by it. It changes no season data:
// the month-11 step pays the instalments. A season-start mission opens it as menu 69 when
// HasLoanPaymentDue holds.
// Module of the player management menus; it uses the event person, the message window, the
// resident top bar and the season data's instalment plans.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
struct InstalmentPlan;

// An instalment plan is due when it has one or two payments left (state 3 is just taken).
bool IsLoanPaymentPending(const InstalmentPlan& plan);
bool HasLoanPaymentDue();
// The sum of the due plans' amounts.
int32_t LoanPaymentsDue();

class MenuCtrl_LoanHoukoku : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 441;
    static constexpr int32_t kMessageId = 900;

    MenuCtrl_LoanHoukoku(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The total due, then the screens.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t TotalDue() const { return total_; }
    int32_t MessageShown() const { return shown_; }

  private:
    int32_t state_ = 0;
    int32_t total_ = 0;
    FileBase* messages_ = nullptr;
    int32_t shown_ = -1;
    int32_t layer_ = 0;
    MessageTable table_;
    MessageWindow::Message message_;
    MenuPerson secretary_;
};
