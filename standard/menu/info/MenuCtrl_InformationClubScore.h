#pragma once
// MenuCtrl_InformationClubScore (INFORMATION_CLUBSCORE): the own club's season at a glance: a
// popup of three entries beside the page its cursor is on, the club-result view, the list of
// the players' league statistics or the list of their season totals; from either list the
// player card opens for the row under the cursor. It writes nothing to the season data.
// Module of the information and records menus; it uses the screen framework, the report
// menus' club-result view, the player menus' score list, the player card and the season data.
#include <cstdint>

#include "standard/menu/event/ReportScreens.h"
#include "standard/menu/info/ClubScoreSquad.h"
#include "standard/menu/info/InfoPageMessages.h"
#include "standard/menu/info/InfoPopupScreen.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

// The popup: header 178, the club result (178), the league list (179) and the totals (180).
using CmnMenu02ClubScoreScreen = InfoPopupScreen<178, 178, 3>;

class MenuCtrl_InformationClubScore : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 335;

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_InformationClubScore() override;

    // The factory's set-up: collects the squad, then creates the screens.
    void Setup(const void* block, uint32_t size);
    // The club-result record of the current season into `p` with its entries in `list` (24);
    // the entry count.
    static int32_t BuildClubResult(ClubResultYearParams& p, ClubResultYearEntry* list);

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
        return records_[i < 0 || i >= kClubScoreRecords ? 0 : i];
    }
    int32_t LastMessage() const { return messages_.Last(); }
    int32_t PopupHandle() const { return popup_; }
    int32_t ResultHandle() const { return result_; }
    int32_t LeagueHandle() const { return league_; }
    int32_t TotalsHandle() const { return totals_; }
    int32_t CardRecord() const { return cardRow_; }

  private:
    void ShowMessage(int32_t n) { messages_.Show(*this, n); }
    void ShowCard(int32_t i);
    // States 5..11 of a list; `base` is 5 (league) or 13 (totals).
    int32_t UpdateList(int32_t list, int32_t base);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t popup_ = -1;
    int32_t result_ = -1;
    int32_t league_ = -1;
    int32_t totals_ = -1;
    int32_t count_ = 0;
    InfoPlayerRecord records_[kClubScoreRecords] = {};
    int32_t cardRow_ = -1;
    int32_t layerBase_ = 0;
    InfoPageMessages messages_;
};
