#pragma once
// MenuCtrl_InformationDaihyou (INFORMATION_DAIHYOU): the national team page: the players of
// the national squad found in the own squad and the regular clubs' rosters, listed by position
// with their club, the card of the player under the cursor, and the full player card on
// request. It writes nothing to the season data.
// Module of the information and records menus; it uses the screen framework, the player card
// and the season data.
#include <cstdint>

#include "standard/menu/info/InfoPageMessages.h"
#include "standard/menu/info/NationalSquad.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

class MenuCtrl_InformationDaihyou : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 335;

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_InformationDaihyou() override;

    // The factory's set-up: collects the squad, then creates the screens.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t RecordCount() const { return count_; }
    const InfoPlayerRecord& Record(int32_t i) const {
        return records_[i < 0 || i >= kNationalSquadIds ? 0 : i];
    }
    int32_t LastMessage() const { return messages_.Last(); }
    int32_t ListHandle() const { return list_; }
    int32_t ShownRow() const { return shown_; }

  private:
    void ShowRow(int32_t i);
    void ShowMessage(int32_t n) { messages_.Show(*this, n); }

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t list_ = -1;
    int32_t card_ = -1;
    int32_t count_ = 0;
    InfoPlayerRecord records_[kNationalSquadIds] = {};
    int32_t ids_[kNationalSquadIds] = {};
    int32_t shown_ = -1;
    int32_t layerBase_ = 0;
    InfoPageMessages messages_;
};
