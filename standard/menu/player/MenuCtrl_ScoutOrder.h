#pragma once
// MenuCtrl_ScoutOrder ("SCOUT_ORDER"): the standing orders of the club's three scouts on three
// tabs, changed condition by condition through the search's popups, the keyword list and a
// region chooser on the 14-area map; decide writes all three orders to the season data, and is
// the only way out. Opened with one int, the scout whose tab is shown first.
// Module of the player management menus; it uses the scout order screens, the order rules and
// the season data's scout orders.
#include <cstdint>

#include "standard/menu/player/MenuCtrl_SelectListBase.h"
#include "standard/sim/sim_scouting.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

// The region chooser of the scout orders: closes on decide and cancel and waits in its
// closing state for the next run.
class ScoutRegionChooser : public MenuCtrl_SelectListBase {
  public:
    ScoutRegionChooser(TaskBase* owner, CHeap* heap) : MenuCtrl_SelectListBase(owner, heap) {
        mapKind_ = 1;
        messageId_ = 803;
    }
    int32_t OnCancel() override;
    int32_t OnDecide() override { return 7; }
};
// The chooser of the foreign scout, who does not search area 1.
class ScoutRegionChooserAbroad : public ScoutRegionChooser {
  public:
    using ScoutRegionChooser::ScoutRegionChooser;
    bool IsSelectable(int32_t area) override { return area != 1; }
};

class MenuCtrl_ScoutOrder : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kKeywordFile = 427;
    static constexpr int32_t kRowMessage = 800;
    static constexpr int32_t kScouts = 3;
    static constexpr int32_t kPopups = 5;

    MenuCtrl_ScoutOrder(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void Setup(const void* block, uint32_t size);
    void SetParam(int32_t scout);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t CurrentScout() const { return scout_; }
    int32_t CurrentRow() const { return row_; }
    const ScoutOrder& WorkingOrder(int32_t scout) const {
        return orders_[scout >= 0 && scout < kScouts ? scout : 0];
    }
    int32_t TabHandle(int32_t scout) const {
        return scout >= 0 && scout < kScouts ? tabs_[scout] : -1;
    }
    int32_t TabBarHandle() const { return tabBar_; }
    int32_t PopupHandle(int32_t row) const { return row >= 0 && row < kPopups ? popups_[row] : -1; }
    int32_t KeywordListHandle() const { return keywords_; }
    // Child 0 refuses area 1 (scout 1's), child 1 takes every area.
    ScoutRegionChooser* Chooser(int32_t i) const;
    int32_t ShownRowMessage() const { return shownRow_; }
    int32_t ShownKeywordText() const { return shownKeyword_; }

  private:
    void ShowOrders();
    void Preset();
    void ShowMessage(int32_t id);
    void SelectTab();
    void ApplyPopup(int32_t d, int32_t c);

    int32_t tabs_[kScouts] = {-1, -1, -1};
    int32_t popups_[kPopups] = {-1, -1, -1, -1, -1};
    int32_t keywords_ = -1;
    int32_t tabBar_ = -1;
    int32_t state_ = 0;
    int32_t row_ = 0;
    int32_t scout_ = 0;
    ScoutOrder orders_[kScouts] = {};
    FileBase* messages_ = nullptr;
    FileBase* keywordTexts_ = nullptr;
    MessageTable table_;
    MessageTable explanations_;
    MessageWindow::Message message_;
    int32_t shownRow_ = -1;
    int32_t shownKeyword_ = -1;
    int32_t layer_ = 0;
};
