#pragma once
// MenuCtrl_MatchSupporter: the supporter report after a home match ("MATCHSUPPORTER"): the
// crowd and the supporter count with the change of the day, the five supporter ratings revealed
// one after the other, and four supporter comments chosen from the match. A confirmation
// replaces it with the income report. It only reads the season's records of the match day.
// Module of the match menus; it uses the screen framework, the menu task and the season data.
#include <cstdint>

#include "standard/menu/system/MenuGuideFile.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_MatchSupporter : public MenuCtrl {
  public:
    static constexpr int32_t kTextFile = 326;
    static constexpr int32_t kRatings = 5;
    static constexpr uint32_t kSlotSize = 1048576;

    MenuCtrl_MatchSupporter(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_MatchSupporter() override = default;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // "MATCHSYUSHI" in this controller's place; without a slot the entry is popped.
    void OpenIncomeReport();

    // The comment message ids of the last own match, from the season's match records.
    static int32_t ResultCommentId();
    static int32_t StarPlayerCommentId();
    static int32_t FacilitiesCommentId();
    static int32_t EventCommentId();

    int32_t State() const { return state_; }
    int32_t ReportHandle() const { return report_; }
    int32_t RatingHandle(int32_t k) const { return ratings_[k]; }
    int32_t RevealIndex() const { return reveal_; }
    int32_t AllRevealed() const { return allRevealed_; }

  private:
    int32_t state_ = 0;
    int32_t report_ = -1;
    int32_t ratings_[kRatings] = {-1, -1, -1, -1, -1};
    MenuGuideFile text_;
    int32_t layer_ = 0;
    int32_t allRevealed_ = 0;
    int32_t reveal_ = 0;
};
