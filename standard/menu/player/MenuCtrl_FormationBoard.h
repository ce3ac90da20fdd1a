#pragma once
// MenuCtrl_FormationBoard: the formation board beside a player list: a child controller of
// the list (reading its pad input) with one board screen. The owner hands it the members once
// and highlights the member under its cursor; the board finishes when the player answers on
// it (enter or cancel) and opens again when run.
// Module of the player management menus.
#include <cstdint>

#include "standard/menu/player/PolicyGraphScreen.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_FormationBoard : public MenuCtrl {
  public:
    MenuCtrl_FormationBoard(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // Made on the owner's heap, bound to its pad input as a child, given the board and added
    // to its children; null (logged) when the owner has no room for a child.
    static MenuCtrl_FormationBoard* CreateFor(MenuCtrl& owner, const FormationBoardData& data);

    // Copies the board and creates the screen.
    void SetBoard(const FormationBoardData& data);
    // Rings the member with the id; nothing while the screen does not exist.
    void SelectPlayer(int32_t playerId);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 3 ? 1 : 0; }

    int32_t GetState() const { return state_; }
    PolicyGraphScreen* Board() const;
    const FormationBoardData& Data() const { return data_; }

  private:
    int32_t state_ = 0;
    FormationBoardData data_ = {};
    int32_t screen_ = -1;
    int32_t layer_ = 0;
};
