#pragma once
// Buying loaned-in players. MenuCtrl_BuyRental ("BUYRENTAL"): the secretary asks whether the
// club wants to buy one of its loaned-in players; yes replaces it by the list. MenuCtrl_
// BuyRentalList ("BUYRENTALLIST"): the own squad, in which only loaned-in players whose
// negotiation is not blocked (0x1000) can be chosen; a choice replaces the list by the transfer
// event for that player and his parent club. Without a loaned-in player the list pops itself.
// Module of the player management menus.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/player/MenuCtrl_PlayerList.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_BuyRental : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 339;
    static constexpr int32_t kMessageId = 300;

    MenuCtrl_BuyRental(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t Prompt() const { return prompt_; }

  private:
    int32_t state_ = 0;
    int32_t prompt_ = -1;
    int32_t layer_ = 0;
    bool talking_ = false;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    MenuPerson secretary_;
};

class MenuCtrl_BuyRentalList : public MenuCtrl_PlayerList {
  public:
    static constexpr int32_t kCancelQuestion = 42;

    MenuCtrl_BuyRentalList(TaskBase* owner, CHeap* heap) : MenuCtrl_PlayerList(owner, heap) {}

    void Setup(const void*, uint32_t) { SetupOwnSquad(); }

    void Open() override;
    int32_t IsUnavailable(const PlayerListEntry& e) override;
    int32_t OnDecide() override;
    int32_t OnResume() override;
    int32_t OnCancel() override;
    bool LeaveOnFirstAnswer() override { return true; }

    static bool HasLoanedInPlayer();
};
