#pragma once
// MenuCtrl_PromoPlan ("PROMO_PLAN"): the secretary presents the promotion plans and the player
// buys one of five plans at one of three levels, paid from the club funds (category 20); the
// plan sets every promotion's stock. Leaving without buying leaves the club without a plan,
// which clears all stock (scheduled promotions stay). The square button browses, through the
// promotion calendar sub-controller (child 0, plan view), what the plan and level would stock.
// Opened by the season start without parameters.
// Module of the player management menus; it uses the plan screens, the promotion calendar
// sub-controller, the yes/no prompt, the event person and the season data's plan and funds.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/player/PromoTalk.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
class MenuCtrl_PromoCalendar;

class MenuCtrl_PromoPlan : public MenuCtrl {
  public:
    static constexpr int32_t kSeqFile = 383;
    static constexpr int32_t kFundsCategory = 20;
    static constexpr int32_t kBrowseGuide = 9;
    enum Screen : int32_t { kMenu = 0, kDetail, kLevel, kFrame, kPrompt, kScreens };

    MenuCtrl_PromoPlan(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_PromoPlan() override = default;

    // The availability of the 65 promotions, then the screens.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The cost of a plan 1..5 at a level, in funds units.
    static int32_t CostOf(int32_t plan, int32_t level);
    // The text id of plan p and level l: p x 3 + l.
    int32_t TextId(int32_t plan, int32_t level) const;

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t GuideMessage() const { return sequence_[step_ < 0 ? 0 : step_]; }
    MenuCtrl_PromoCalendar* Calendar() const { return calendar_; }

  private:
    void Guide(int32_t id, int32_t style);
    void Inputs(bool on);
    void AskPrompt(int32_t message, int32_t next);

    int32_t state_ = 0;
    bool talking_ = false;
    int32_t textIds_[6][3] = {};
    int32_t lastMenu_ = -1;
    int32_t lastLevel_ = -1;
    int32_t decidedRow_ = -1;
    int32_t layer_ = 0;
    FileBase* seqFile_ = nullptr;
    MessageTable seq_;
    PromoGuide guide_;
    MessageWindow::Message timed_;
    int32_t sequence_[3] = {};
    int32_t sequenceLength_ = 0;
    int32_t step_ = 0;
    int32_t handles_[kScreens] = {-1, -1, -1, -1, -1};
    MenuCtrl_PromoCalendar* calendar_ = nullptr;
    MenuPerson secretary_;
};
