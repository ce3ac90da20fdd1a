#pragma once
// MenuCtrl_CheckOffer ("CHECKOFFER"): the offers other clubs made for own players. The list of
// open offers with the player under the cursor on a card panel; a decided offer opens the
// reply popup (accept, refuse, back) and a yes/no question, and yes records the answer and
// leaves. Triangle opens the full player card for the cursor row.
// Module of the player management menus; it records answers through the season data's offers.
#include <cstdint>

#include "standard/menu/player/OfferListScreen.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_CheckOffer : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kMessageId = 1000;
    static constexpr int32_t kResourceSet = 267;
    static constexpr int32_t kMaxOffers = 3;
    enum Screen : int32_t { kList = 0, kPopup = 1, kPanel = 2, kPrompt = 3 };

    MenuCtrl_CheckOffer(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The factory's set-up (no parameters): collects the open offers, music 6, the screens.
    void Setup(const void* block, uint32_t size);

    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t OfferCount() const { return count_; }
    const OfferRecord& Offer(int32_t i) const { return offers_[i]; }
    int32_t Answer() const { return answer_; }
    int32_t Decided() const { return decided_; }
    int32_t PanelOffer() const { return panelOffer_; }

  private:
    void CollectOffers();
    void ShowOnPanel(int32_t row);
    void ShowOnCard(int32_t row);

    int32_t state_ = 0;
    int32_t handles_[4] = {-1, -1, -1, -1};
    int32_t panelOffer_ = -1;
    int32_t cardOffer_ = -1;
    int32_t layer_ = 0;
    int32_t count_ = 0;
    OfferRecord offers_[kMaxOffers] = {};
    int32_t answer_ = 0;
    int32_t decided_ = -1;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
};
