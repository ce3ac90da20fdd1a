#pragma once
// MenuCtrl_PlayerListUp ("PLAYER_LISTUP"): the players the club's scouting put up, on three
// tabs (the two scout report lists with their extra lists, and the unattached players). A row
// shows on the card; triangle opens the player card, a decided row the offer popup in the mode
// of its affordability class, whose offer makes the player the club's second negotiation
// target and ends the list-up. START opens the scout orders (scout 0), square the own club's
// member list.
// Module of the player management menus.
#include <cstdint>

#include "standard/sim/sim_search.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

class FileBase;

class MenuCtrl_PlayerListUp : public MenuCtrl {
  public:
    static constexpr int32_t kTabs = 3;
    static constexpr int32_t kTabEntries = 20;
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kMusic = 6;
    enum Screen : int32_t { kCard = kTabs, kTabBar, kPrompt, kScreens };

    MenuCtrl_PlayerListUp(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // Builds the three lists from the season data; the block is not read.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The offer popup's choice and follow-up answer made into the second negotiation target.
    static void SetTarget(const PlayerListEntry& entry, int32_t choice, int32_t followUp);
    // The popup mode of an affordability class: 1 -> 3, 2 -> 2, 3 -> 1, else 0.
    static int32_t PopupMode(int32_t targetClass);

    int32_t GetState() const { return state_; }
    int32_t CurrentTab() const { return tab_; }
    int32_t Count(int32_t tab) const { return count_[tab]; }
    const PlayerListEntry& Entry(int32_t tab, int32_t i) const { return entries_[tab][i]; }
    int32_t Handle(int32_t screen) const { return handles_[screen]; }
    int32_t MessageShown() const { return messageShown_; }

  private:
    void FollowTabs();
    void ShowRow(int32_t row);
    void ShowMessage(int32_t id);
    bool OpenMenu(const char* screenId, uint32_t heapBytes, const char* className, int32_t word);
    int32_t List() const { return handles_[tab_]; }
    void SetListsFlags(uint32_t flags, bool set);

    int32_t state_ = 0;
    int32_t handles_[kScreens] = {-1, -1, -1, -1, -1, -1};
    int32_t tab_ = 0;
    int32_t cardRow_ = -1;
    int32_t childRow_ = -1;
    int32_t lastCursor_ = -1;
    int32_t choice_ = 0;
    int32_t decided_ = 0;
    int32_t count_[kTabs] = {};
    PlayerListEntry entries_[kTabs][kTabEntries] = {};
    int32_t layer_ = 0;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    int32_t messageShown_ = -1;
};
