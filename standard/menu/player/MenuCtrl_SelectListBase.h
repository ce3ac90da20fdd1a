#pragma once
// MenuCtrl_SelectListBase: the base of the area choosers: the area map (the 14-area map, or
// the 8-area one) above a list of the areas (ids 1..14) the subclass lets the player choose, in
// the map's order, and the message line; the map highlights the area under the list cursor. A
// decided area the subclass refuses is offered again; otherwise the subclass's OnDecide says
// what follows.
// Module of the player management menus.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_SelectListBase : public MenuCtrl {
  public:
    static constexpr int32_t kCancel = 10000;

    MenuCtrl_SelectListBase(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 7 ? 1 : 0; }

    virtual bool IsRefused(int32_t /*area*/) { return false; }
    virtual bool IsSelectable(int32_t /*area*/) { return true; }
    virtual int32_t OnCancel();
    virtual int32_t OnDecide() { return OnCancel(); }
    virtual int32_t OnResume() { return 2; }
    virtual void OnRefused() {}
    virtual bool WantsOwnStep() { return false; }
    virtual void OwnStep() {}

    int32_t GetState() const { return state_; }
    int32_t ListHandle() const { return list_; }
    int32_t MapHandle() const { return map_; }
    int32_t DecidedArea() const { return decided_; }
    int32_t MapPosition(int32_t area) const {
        return area >= 0 && area < 15 ? positions_[area] : 0;
    }
    // The position the map shows (the area under the list cursor).
    int32_t ShownPosition() const { return shownPosition_; }

  protected:
    int32_t state_ = 0;
    int32_t mapKind_ = 0;
    int32_t messageFile_ = 337;
    int32_t messageId_ = 500;
    int32_t leaveOnResume_ = 0;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;

  private:
    int32_t map_ = -1;
    int32_t list_ = -1;
    int32_t decided_ = 0;
    int32_t layer_ = 0;
    int32_t positions_[15] = {};
    int32_t shown_ = -1;
    int32_t shownPosition_ = -1;
};
