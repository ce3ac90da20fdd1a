#pragma once
// MenuCtrl_OfferPopup: the offer popup on a decided row of another club's player: the three-row
// menu (transfer offer = choice 2, contract offer = choice 1, back), a yes/no question whose
// text follows the squad and the current negotiations, and in modes 1 and 2 a second question.
// A row that already carries an offer (offer state 1 or 2) skips the menu. The owner runs it as
// a child and reads GetChoice (0 when cancelled) and GetFollowUp; it changes no season data.
// Module of the player management menus.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

class FileBase;

class MenuCtrl_OfferPopup : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kRefusedMessage = 11900;
    enum Screen : int32_t { kPopup = 0, kPrompt = 1 };

    MenuCtrl_OfferPopup(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 14 ? 1 : 0; }

    // The decided row's entry, the popup's screen position and the mode (0..3).
    void SetParams(const PlayerListEntry& entry, const float anchor[2], int32_t mode);
    int32_t GetChoice() const { return choice_; }
    int32_t GetFollowUp() const { return followUp_; }

    int32_t GetState() const { return state_; }
    int32_t Mode() const { return mode_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    // The table-17 text the question asked last.
    int32_t Question() const { return question_; }

  private:
    void Show(int32_t handle);
    void Hide(int32_t handle);
    void Ask(int32_t text);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[2] = {-1, -1};
    float anchor_[2] = {0, 0};
    int32_t mode_ = 0;
    PlayerListEntry entry_ = {};
    int32_t preset_ = 0;
    int32_t choice_ = 0;
    int32_t followUp_ = 0;
    int32_t question_ = -1;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message notice_;
    int32_t layer_ = 0;
};
