#pragma once
// MenuCtrl_Information (INFORMATION): the information hub. A main list of five rows: the
// magazine and the club records open directly, the other three open a small sub-menu beside
// the cursor row (the club's pages, the world's pages, the collections). Each page is pushed on
// the menu task over the suspended hub, which comes back to the menu the page was opened from.
// The hub writes nothing to the season data.
// Module of the information and records menus; it uses the screen framework, the menu task's
// push, the common texts, the message file 335 and the season data.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

class MenuCtrl_Information : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 335;
    static constexpr int32_t kMusic = 8;

    MenuCtrl_Information(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_Information() override;

    // The factory's set-up: counts the national squad's valid ids, then creates the screens.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The national team page can be opened: its period and at least one valid squad id.
    bool IsNationalTeamOpen() const;
    // The message on show (-1 none yet).
    int32_t LastMessage() const { return lastMessage_; }
    int32_t GetState() const { return state_; }
    int32_t NationalCount() const { return nationalCount_; }
    int32_t RowLock(int32_t row) const { return locked_[row < 0 || row >= 5 ? 0 : row]; }
    int32_t MainList() const { return main_; }
    int32_t ClubList() const { return club_; }
    int32_t WorldList() const { return world_; }
    int32_t CollectionList() const { return collection_; }

  private:
    enum Page : int32_t {
        kMagazine,
        kClubRecord,
        kManagement,
        kSpVoice,
        kPlecon,
        kClubScore,
        kDaihyou,
        kMap,
        kCharaColle,
        kEveColle,
    };
    void UpdateRowLocks();
    void ShowMessage(int32_t n);
    // Pushes the page over the hub; false (nothing created) when no menu slot is free.
    bool OpenPage(Page page);
    // The sub-menu's answer, -1 while it has none.
    int32_t Answer(int32_t handle) const;
    void OpenSubMenu(int32_t handle);
    // The main list's cursor row, and the entry of the sub-menu a page was opened from, again
    // after the screens were made anew.
    void RestoreCursor();

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t main_ = -1;
    int32_t club_ = -1;
    int32_t world_ = -1;
    int32_t collection_ = -1;
    int32_t locked_[5] = {};
    int32_t nationalCount_ = 0;
    FileBase* messageFile_ = nullptr;
    int32_t lastMessage_ = -1;
    int32_t layerBase_ = 0;
    MessageTable table_;
    MessageWindow::Message message_{};
    float anchor_[2] = {};
    int32_t cursor_ = 0;
    int32_t resume_ = 0;
    int32_t restoreCursor_ = 0;
    int32_t subCursor_ = 0;
    int32_t restoreSub_ = 0;
};
