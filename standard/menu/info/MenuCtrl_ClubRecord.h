#pragma once
// MenuCtrl_ClubRecord (CLUB_RECORD): the club's records. A top menu leads to the chronicle,
// the hall of fame, the records menu (league totals, competition records) and the rankings;
// all 29 screens are created at once and shown a section at a time, and a page stack of ten
// lets each page return to where it came from. It holds scene 1 for its lifetime, task row 15
// (the chronicle photo) with its screens, and shows the guide texts of file 335.
// Module of the information and records menus; it uses the records screens, the application
// frame's scenes, tasks and loading display, and the season data.
#include <cstdint>

#include "standard/menu/info/ClubRecordRules.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

class MenuCtrl_ClubRecord : public MenuCtrl {
  public:
    enum Screen : int32_t {
        kTop = 0,
        kNenpyouDef,
        kRankingList,
        kRankingMenu,
        kCategory1,
        kCategory4 = kCategory1 + 3,
        kRankingFrame,
        kCompeDetail,
        kCompeFrame,
        kCompeList1,
        kCompeList3 = kCompeList1 + 2,
        kTotal,
        kRecordMenu,
        kTotalFrame,
        kDendouList,
        kDendouProfile,
        kDendouComment,
        kDendouTitle,
        kDendouFrame,
        kNenpyouList,
        kNenpyouTab,
        kNenpyouSeason,
        kNenpyouSquad,
        kNenpyouResult,
        kNenpyouClub,
        kNenpyouFrame,
        kScreens
    };
    static_assert(kScreens == 29);

    MenuCtrl_ClubRecord(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_ClubRecord() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t State() const { return state_; }
    int32_t Handle(int32_t screen) const {
        return screen >= 0 && screen < kScreens ? handles_[screen] : -1;
    }
    MenuScreen* ScreenAt(int32_t screen) const { return GetScreen(Handle(screen)); }
    const RecordPageStack& Stack() const { return stack_; }
    int32_t Guide() const { return guide_; }
    int32_t CompeListIndex() const { return compeList_; }
    int32_t ChronicleTab() const { return tab_; }
    int32_t ChronicleSeason() const { return season_; }

  private:
    int32_t Decision(int32_t screen) const;
    void ShowScreen(int32_t screen);
    void GoTo(int32_t state);
    void GoBack();
    void ShowGuide(int32_t id);
    void ChronicleEnter();
    void ChronicleFrame();
    void CompetitionFrame();
    void MemberEnter();
    void CloseAndBack(std::initializer_list<int32_t> screens);

    int32_t layer_ = 0;
    int32_t state_ = 0;
    RecordPageStack stack_;
    int32_t changed_ = 0;
    int32_t entered_ = 0;
    int32_t guide_ = -1;
    FileBase* records_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_{};
    int32_t popup_ = -1;
    int32_t compeList_ = 0;
    int32_t tab_ = 3;
    int32_t season_ = -99;
    int32_t handles_[kScreens] = {};
};
