#pragma once
// MenuCtrl_PlayerListEdit ("PLAYERLIST_EDIT", from the personnel hub): the edited players the
// user can take into the club: those saved on the memory stick ("PLED.DAT", read through the
// save-load task) followed by those the download task holds. Every record is checked before it
// is listed (EditPlayerRecords.h). The user picks one, confirms, and the player takes the
// club's edit-player place of its kind and becomes the second negotiation target; its face is
// then built for the face manager.
// Module of the player management menus; it uses the edited player list screen, the player
// card, the save-load and download tasks and the season data's edit-player places.
#include <cstdint>

#include "standard/menu/player/EditPlayerListScreen.h"
#include "standard/menu/player/EditPlayerRecords.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_PlayerListEdit : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 337;
    enum Screen : int32_t { kList = 0, kCard = 1, kPrompt = 2, kLoading = 3 };

    MenuCtrl_PlayerListEdit(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_PlayerListEdit() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t SavedCount() const { return countA_; }
    int32_t DownloadedCount() const { return countB_; }
    int32_t RowCount() const { return rows_; }
    int32_t MessageId() const { return messageId_; }
    int32_t PromptMessage() const { return promptId_; }
    int32_t TimedMessage() const { return timedId_; }
    int32_t ShownRow() const { return shownRow_; }
    const EditPlayerSaveRecord* Display() const { return display_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    // Record r of the list: saved first, then downloaded.
    const EditPlayerSaveRecord* Record(int32_t row) const;

  private:
    void Say(int32_t id);
    void ShowTimed(int32_t id);
    void FillList();
    void ShowRow(int32_t row);
    void Take();
    void Leave();

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[4] = {-1, -1, -1, -1};
    int32_t decided_ = -1;
    int32_t layer_ = 0;
    int32_t rows_ = 0;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    MessageWindow::Message timed_;
    int32_t messageId_ = -1;
    int32_t timedId_ = -1;
    int32_t promptId_ = -1;
    int32_t shownRow_ = -1;
    int32_t countA_ = 0;
    int32_t countB_ = 0;
    EditPlayerSaveRecord* saved_[kEditListMaxRecords] = {};
    EditPlayerSaveRecord* downloaded_[kEditListMaxRecords] = {};
    uint8_t* savedImage_ = nullptr;
    EditPlayerSaveRecord* display_ = nullptr;
    int32_t faceWait_ = 0;
};
