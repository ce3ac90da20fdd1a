#pragma once
// MenuCtrl_InformationPlecon (INFORMATION_PLECON): the squad's condition report: a popup of two
// entries beside the page its cursor is on, a staff member's photo with the month's condition
// talk, or the list of the squad's conditions; from the list the detail of one condition or the
// player card opens. It writes nothing to the season data.
// Module of the information and records menus; it uses the screen framework, the event menus'
// report grid, the player card and the season data.
#include <cstdint>

#include "standard/menu/info/ConditionRecords.h"
#include "standard/menu/info/InfoPageMessages.h"
#include "standard/menu/info/InfoPopupScreen.h"
#include "standard/menu/info/PhotoTalkScreen.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

// The popup: header 175, the talk (176) and the list (177).
using CmnMenu02PleconScreen = InfoPopupScreen<175, 176, 2>;

class MenuCtrl_InformationPlecon : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 335;

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_InformationPlecon() override;

    // The factory's set-up: collects the conditions, then creates the screens.
    void Setup(const void* block, uint32_t size);
    // The talk of the current season record's condition words.
    static PhotoTalk CurrentTalk();

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t RecordCount() const { return count_; }
    const ConditionRecord& Record(int32_t i) const {
        return records_[i < 0 || i >= kConditionRecords ? 0 : i];
    }
    int32_t LastMessage() const { return messages_.Last(); }
    int32_t PopupHandle() const { return popup_; }
    int32_t TalkHandle() const { return talk_; }
    int32_t ListHandle() const { return list_; }
    int32_t GridHandle() const { return grid_; }
    int32_t DetailRow() const { return detailRow_; }

  private:
    void ShowMessage(int32_t n) { messages_.Show(*this, n); }
    void ShowDetail(int32_t i);
    void ShowCard(int32_t i);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t popup_ = -1;
    int32_t talk_ = -1;
    int32_t list_ = -1;
    int32_t grid_ = -1;
    int32_t count_ = 0;
    ConditionRecord records_[kConditionRecords] = {};
    int32_t selected_ = -1;
    int32_t cardRow_ = -1;
    int32_t detailRow_ = -1;
    int32_t layerBase_ = 0;
    InfoPageMessages messages_;
};
