#pragma once
// MenuCtrl_PromoCalendar: the sub-controller through which the player puts publicity
// promotions into the half-weeks of the current month (mode 0: by tab, with the secretary's
// proposal for the half-week under the cursor; slots filled from the stock and emptied), looks
// at one half-week's promotions (mode 1), browses what a plan and level would stock (mode 2)
// or cancels one promotion of a half-week (mode 3). It has no screen id: its owner (the club
// schedule, the promotion plan) creates it as child 0 and reaches it through the mode setters;
// it reaches its owner only through the hooks the owner installs.
// Module of the player management menus; it uses the promotion calendar, the setting, picker
// and information screens, the yes/no prompt and the proposals of the season simulation.
#include <cstdint>

#include "standard/menu/player/PromoInfoScreens.h"
#include "standard/menu/player/PromoTalk.h"
#include "standard/sim/sim_promotion.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

// What the calendar asks of its owner: redraw the owner's calendar after a change, and note
// that the player left the cancel without cancelling.
struct PromoCalendarOwnerHooks {
    void* owner = nullptr;
    void (*redrawCalendar)(void* owner) = nullptr;
    void (*setBackedOut)(void* owner) = nullptr;
};

class MenuCtrl_PromoCalendar : public MenuCtrl {
  public:
    static constexpr int32_t kResourceSet = 283;
    static constexpr int32_t kSeqFile = 383;
    static constexpr int32_t kHintFile = 369;
    static constexpr int32_t kCategories = 5;
    static constexpr int32_t kPickRows = 20;
    static constexpr int32_t kListCancel = 2000;
    static constexpr int32_t kDetailsGuide = 18;
    static constexpr int32_t kProposalGuide = 11;
    enum Mode : int32_t { kSetting = 0, kHalfWeek = 1, kPlanView = 2, kCancelIn = 3 };
    enum Screen : int32_t {
        kTabs = 0,
        kSummary,
        kCalendar,
        kPickList,
        kCategoryTabs,
        kSideInfo,
        kSingleInfo,
        kLeftInfo,
        kRightInfo,
        kSelectOne,
        kSelectTwo,
        kPrompt,
        kScreens
    };

    MenuCtrl_PromoCalendar(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_PromoCalendar() override;

    // The availability of the 65 promotions, then the screens.
    void Setup(const void* block, uint32_t size);
    void SetOwnerHooks(const PromoCalendarOwnerHooks& hooks) { hooks_ = hooks; }

    void ShowSetting();
    // 1 (nothing changed) when neither slot of the half-week holds a promotion.
    int32_t ShowHalfWeek(int32_t month, int32_t week, int32_t half);
    void ShowPlan(int32_t plan, int32_t level);
    void CancelInHalfWeek(int32_t week, int32_t half);

    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 19 ? 1 : 0; }

    int32_t GetState() const { return state_; }
    int32_t GetMode() const { return mode_; }
    int32_t Tab() const { return tab_; }
    int32_t TabCursor(int32_t tab) const { return tabCursor_[tab < 0 || tab > 2 ? 0 : tab]; }
    int32_t Category() const { return category_; }
    int32_t PickCount(int32_t category) const { return pickCount_[category]; }
    const PromoEntry& Pick(int32_t category, int32_t i) const { return picks_[category][i]; }
    const PromotionProposal& Proposal() const { return proposal_; }
    int32_t ShownWeek() const { return shownWeek_; }
    int32_t ShownHalf() const { return shownHalf_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t ShownHint() const { return shownHint_; }

  private:
    void Show(int32_t handle);
    void Hide(int32_t handle);
    void Inputs(bool on);
    const MessageTable* Seq();
    void GuideFrom(const MessageTable* table, int32_t id, int32_t style);
    void Guide(int32_t id, int32_t style);
    void GuideHint(int32_t promotion);
    void TimedMessage(int32_t id);
    // Picker entries of the tab (mode 0) or of the plan (mode 2); false when none.
    bool FillPicker(bool fromPlan);
    void ShowPickList();
    void ShowProposalFor(int32_t week, int32_t half);
    void Refresh();
    void UpdateCalendar();
    void UpdatePicking(bool browsing);
    void UpdateHint();
    // Once the picker list is open: the side information and its hint, then state `next`.
    void OpenSideInfo(int32_t next);
    // Every screen hidden; finished (state 19).
    void HideAll();
    void OpenInfos(const int32_t ids[2], int32_t count, bool withInput);
    int32_t CurrentMonth() const;

    int32_t mode_ = kSetting;
    int32_t state_ = 0;
    int32_t tab_ = 0;
    int32_t tabCursor_[3] = {};
    int32_t shownWeek_ = -1;
    int32_t shownHalf_ = -1;
    int32_t decidedWeek_ = 0;
    int32_t decidedHalf_ = 0;
    int32_t decidedSlot_ = 0;
    int32_t pickCount_[kCategories] = {};
    PromoEntry picks_[kCategories][kPickRows] = {};
    int32_t category_ = 0;
    int32_t pickCursor_[kCategories] = {};
    int32_t shownHint_ = 0;
    int32_t cancelWeek_ = 0;
    int32_t cancelHalf_ = 0;
    int32_t cancelIds_[2] = {};
    int32_t cancelCount_ = 0;
    int32_t viewWeek_ = 0;
    int32_t viewHalf_ = 0;
    int32_t viewMonth_ = 0;
    int32_t infoCount_ = 0;
    int32_t grid_ = -1;
    int32_t plan_ = 0;
    int32_t level_ = 0;
    int32_t layer_ = 0;
    int32_t setTaken_ = 0;
    FileBase* seqFile_ = nullptr;
    FileBase* hintFile_ = nullptr;
    MessageTable seq_;
    MessageTable hints_;
    PromoGuide guide_;
    MessageWindow::Message timed_;
    int32_t handles_[kScreens] = {};
    PromotionProposal proposal_{};
    PromoCalendarOwnerHooks hooks_;
};
