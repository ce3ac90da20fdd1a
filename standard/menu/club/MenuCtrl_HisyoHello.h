#pragma once
// MenuCtrl_HisyoHello ("HISYO_HELLO"): the current secretary greets the player at the year's
// start with two lines of "YEARSTART_INFO_MESSAGE" (file 442) and leaves.
// Module of the club management menus; it uses the screen framework and the event person of
// the application frame.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/club/ScheduleMessages.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class MenuCtrl_HisyoHello : public MenuCtrl {
  public:
    static constexpr int32_t kLineFile = 442;  // "YEARSTART_INFO_MESSAGE"

    enum State : int32_t {
        kLoading = 0,
        kFirstLine = 1,
        kLines = 2,
        kLeaving = 3,
        kClosing = 5,
    };

    MenuCtrl_HisyoHello(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_HisyoHello() override;

    void Setup(const void* block, uint32_t size);
    void CreateScreens() override;
    void SetLayer(int32_t layer) override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t GetSecretary() const { return secretary_; }
    int32_t LastLine() const { return line_; }

  private:
    void Say(int32_t line);

    int32_t state_ = kLoading;
    int32_t secretary_ = 0;
    int32_t acknowledged_ = 0;
    int32_t layer_ = 0;
    int32_t line_ = -1;
    ScheduleMessages lines_;
    MessageWindow::Message message_ = {};
    MenuPerson person_;
};
