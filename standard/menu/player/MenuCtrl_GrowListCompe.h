#pragma once
// MenuCtrl_GrowListCompe ("GROWLIST_COMPE"): the own squad with six statistics of one
// competition per player beside the growth card; the message window shows the comment of the
// player under the cursor (mode 0 the competition comment, mode 1 the award comment of file
// 358). Triangle runs the player card, square the formation board; cancel closes the list.
// Opened by the growth report event with {mode, competition id, four further ints}.
// Module of the player management menus.
#include <cstdint>

#include "standard/menu/player/GrowthComments.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

class FileBase;
class MenuCtrl_FormationBoard;

class MenuCtrl_GrowListCompe : public MenuCtrl {
  public:
    static constexpr int32_t kMaxEntries = 23;
    static constexpr int32_t kResourceSet = 263;
    enum Screen : int32_t { kList = 0, kCard = 1 };

    MenuCtrl_GrowListCompe(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The factory's set-up: six ints {mode, competition id, ...}.
    void Setup(const void* block, uint32_t size);

    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The comment of an entry in this list's mode.
    int32_t CommentOf(const PlayerListEntry& entry) const;

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t EntryCount() const { return count_; }
    const PlayerListEntry& Entry(int32_t i) const { return entries_[i]; }
    int32_t Mode() const { return mode_; }
    int32_t Competition() const { return competition_; }
    const growth_comment::AwardPlayers& Awards() const { return awards_; }
    int32_t RowShown() const { return rowShown_; }
    int32_t MessageShown() const { return messageShown_; }
    MenuCtrl_FormationBoard* Board() const;

  private:
    void BuildEntries();
    void ShowRow(int32_t row);
    void OnCursor(int32_t row);
    void OpenHelp();

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[2] = {-1, -1};
    int32_t count_ = 0;
    PlayerListEntry entries_[kMaxEntries] = {};
    int32_t mode_ = 0;
    int32_t competition_ = 0;
    growth_comment::AwardPlayers awards_{0, 0, 0, 0};
    // Mode 1: the season awards of the league kind and its eleven.
    growth_comment::AwardPlayers seasonAwards_{0, 0, 0, 0};
    int32_t eleven_[11] = {};
    int32_t matches_ = 0;
    int32_t rowShown_ = -1;
    int32_t messageShown_ = -1;
    int32_t layer_ = 0;
    int32_t resourceSet_ = 0;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
};
