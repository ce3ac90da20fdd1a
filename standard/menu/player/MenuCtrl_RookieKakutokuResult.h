#pragma once
// MenuCtrl_RookieKakutokuResult ("ROOKIE_KAKUTOKU_RESULT", menu 72): at the end of a season's
// first month the secretary and the scout announce which club signed each rookie candidate; a
// two-row menu then shows the list of the candidates with the clubs that signed them (the player
// card beside it on the help hint) or ends. No parameters.
// Module of the player management menus; the people come from the event-people task.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/player/RookieRecord.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_RookieKakutokuResult : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 431;
    enum Slot : int32_t { kMenu = 0, kList = 1, kHandles = 2 };

    MenuCtrl_RookieKakutokuResult(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    // Not once the controller has popped itself (no candidate).
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t Handle(Slot h) const { return handles_[h]; }
    int32_t RookieCount() const { return count_; }
    const RookieRecord& Rookie(int32_t i) const { return records_[i]; }
    int32_t ShownMessage() const { return message_.messageId; }
    // How many times a row was sent to the player card.
    int32_t CardSends() const { return cardSends_; }

  private:
    void Say(int32_t id, int32_t style);
    void ShowMessage(int32_t id);
    void ShowOnCard();

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[kHandles] = {-1, -1};
    int32_t count_ = 0;
    RookieRecord records_[rookie::kMaxCandidates] = {};
    FileBase* messages_ = nullptr;
    MessageTable table_;
    int32_t cardRow_ = -1;
    MessageWindow::Message message_{nullptr, -1};
    int32_t layer_ = 0;
    int32_t cardSends_ = 0;
    bool motionStopped_ = false;
    MenuPerson person_;
};
