#pragma once
// MenuCtrl_YearendAwardBefore ("YEAREND_AWARD_BEFORE", menu 65): a member of the own club's
// staff announces the season's awards of the own club's league (table 2 of the award pack,
// file 415), offers the award ceremony (not for the second division), comments on the winners,
// the best eleven and its most valuable player and on the own club's honours, gives the own
// winners their growth bonuses and opens the squad's growth report. A club that also plays in
// a 12-club league then gets a second pass for that league.
// Module of the event and report menus; it uses the award record, the event person, the yes/no
// prompt and the growth talk.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/event/YearEndAwardLeague.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_YearendAwardBefore : public MenuCtrl {
  public:
    static constexpr int32_t kPack = 415;
    static constexpr int32_t kLogSize = 32;
    // Growth points of the award bonuses.
    static constexpr int32_t kMvpPoints = 1310;
    static constexpr int32_t kElevenPoints = 655;
    static constexpr int32_t kYoungPoints = 873;
    static constexpr int32_t kWinnerPoints = 655;

    struct Pair {
        int32_t player;
        int32_t club;
    };

    MenuCtrl_YearendAwardBefore(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_YearendAwardBefore() override;

    // The block is the pass (int32; none: pass 0).
    void Setup(const void* block, uint32_t size);
    void SetParams(int32_t pass);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // 1 for league kind 1, 4, 3 and 2 for the kinds 7, 8 and 9, else 0.
    static int32_t LeagueGroup(int32_t kind);
    // The next topic due after the current one (1..5), or 7 at the end.
    int32_t NextBestElevenTopic();
    // The own club's honour: 5 the MVP, 3 the first division's third award, 1 and 2 the first
    // and second award, 0 none.
    int32_t OwnHonour() const;
    bool SecondPassDue() const;

    int32_t State() const { return state_; }
    int32_t Pass() const { return pass_; }
    int32_t LeagueKind() const { return kind_; }
    int32_t OwnMembers() const { return ownCount_; }
    const Pair& Topic(int32_t i) const { return pairs_[i < 0 || i > 5 ? 0 : i]; }
    // The messages of table 2 shown, in order.
    int32_t ShownCount() const { return shownCount_; }
    int32_t Shown(int32_t i) const { return i >= 0 && i < shownCount_ ? shown_[i] : -1; }
    // 0 nothing opened yet, 1 the ceremony, 2 the growth report, 3 the second pass.
    int32_t Opened() const { return opened_; }

  private:
    void ReadAwardRecord();
    void Show(int32_t id);
    void Play();
    void StopWhileOpen();
    void TopicMessage(int32_t t);
    void WhatFollows();
    void ApplyAwardBonuses();
    void OpenCeremony();
    void OpenSecondPass();

    int32_t state_ = 0;
    int32_t target_ = 9;
    int32_t prompt_ = -1;
    FileBase* pack_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    Pair pairs_[6] = {};
    BestElevenBlock block_ = {};
    int32_t ownCount_ = 0;
    int32_t pass_ = 0;
    int32_t layer_ = 0;
    int32_t kind_ = 2;
    int32_t group_ = 0;
    int32_t topic_ = 0;
    int32_t honour_ = 0;
    int32_t opened_ = 0;
    MenuPerson person_;
    int32_t shown_[kLogSize] = {};
    int32_t shownCount_ = 0;
};
