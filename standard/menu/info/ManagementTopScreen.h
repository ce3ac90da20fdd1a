#pragma once
// ManagementTopScreen: the management page's figures view on "management_top_layout" and
// "management_top_parts" of pack 195: the club's name and five money texts, the two money
// words of the current season record, their sum, and the two sums of the finance entries.
// Module of the information and records menus; it uses the screen framework, the club names
// and the money format.
#include <cstdint>

#include "standard/menu/event/ScreenTextFile.h"
#include "standard/menu/info/ManagementFacts.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuViewScreen.h"

class ManagementTopScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 195;
    static constexpr int32_t kMoneyTexts = 5;

    ManagementTopScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~ManagementTopScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    void SetFigures(const ManagementFigures& f);
    const ManagementFigures& Figures() const { return figures_; }
    // The money text k (0..4) and the club name as last set; empty before the view is built.
    const char16_t* MoneyText(int32_t k) const { return texts_[k < 0 || k >= kMoneyTexts ? 0 : k]; }
    const char16_t* ClubName() const { return club_; }
    bool IsBuilt() const { return built_; }

  private:
    void Refresh();

    ScreenPack pack_;
    CommonPackLayout main_;
    CommonPackLayout parts_;
    ManagementFigures figures_{};
    char16_t texts_[kMoneyTexts][32] = {};
    const char16_t* club_ = nullptr;
    bool built_ = false;
};
