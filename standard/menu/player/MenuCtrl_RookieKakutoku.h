#pragma once
// MenuCtrl_RookieKakutoku ("ROOKIE_KAKUTOKU", menu 71): in the first month of every season but
// the first, the secretary and the scout bring the shortlist of rookie candidates; a three-row
// menu then shows the candidates (with the clubs courting the one under the cursor and his
// detail card), buys a closer look (one more reveal level next time) or closes the acquisition
// for the month. Picking a candidate makes him the club's contract target. No parameters.
// Module of the player management menus; the people come from the event-people task.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/player/RookieRecord.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_RookieKakutoku : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 431;
    static constexpr uint32_t kClosedFlag = 512;
    enum Action : int32_t { kSign = 0, kCloserLook = 1, kFinish = 2 };
    enum Slot : int32_t { kMenu = 0, kList = 1, kPanel = 2, kPrompt = 3, kHandles = 4 };

    MenuCtrl_RookieKakutoku(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    // Not once the controller has popped itself (no candidate).
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The list row's message id and whether a club name goes with it (slot 0 of MessageArgC).
    static int32_t RowMessage(const RookieRecord* record, int32_t* club);
    // The question of an action (for signing: 31 or 30 when the squad cannot take him).
    int32_t Question() const;

    int32_t GetState() const { return state_; }
    int32_t Handle(Slot h) const { return handles_[h]; }
    int32_t RookieCount() const { return count_; }
    const RookieRecord& Rookie(int32_t i) const { return records_[i]; }
    int32_t ChosenRow() const { return chosen_; }
    int32_t GetAction() const { return action_; }
    int32_t ShownMessage() const { return message_.messageId; }

  private:
    void Say(int32_t id, int32_t style);
    void ShowMessage(int32_t id);
    void FollowCursor();
    void Sign();
    int32_t CursorRow() const;

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[kHandles] = {-1, -1, -1, -1};
    int32_t count_ = 0;
    RookieRecord records_[rookie::kMaxCandidates] = {};
    int32_t rowValues_[3] = {};
    FileBase* messages_ = nullptr;
    MessageTable tables_[7];
    MessageWindow::Message message_{nullptr, -1};
    int32_t panelRow_ = -1;
    int32_t detailRow_ = -1;
    int32_t chosen_ = -1;
    int32_t action_ = kFinish;
    int32_t lastRow_ = -1;
    int32_t layer_ = 0;
    bool motionStopped_ = false;
    MenuPerson person_;
};
