#pragma once
// MenuCtrl_ClubEdit: the controller of "CLUB_EDIT" in the new-game set-up, in its least form:
// the editor's base menu, name entry, town map and designers are not built yet, so it asks
// only its confirmation (message 2266 of file 417). Nothing is edited, so the set-up record
// keeps what it holds. Yes replaces the editor with the club set-up event that leads on: after
// the club editor, or back to the club set-up menu once that menu has been shown. No asks
// again. MenuCtrl_ClubReEdit is the same step for a club that already exists: the set-up
// record takes the set-up mission's club.
// Least form of the club management menus; module of the start and system menus.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_ClubEdit : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 417;
    static constexpr int32_t kConfirmMessage = 2266;
    static constexpr int32_t kDecideGuide = 2255;

    MenuCtrl_ClubEdit(TaskBase* owner, CHeap* heap);

    void Setup(const void* block, uint32_t size);
    void CreateScreens() override;
    void SetLayer(int32_t priority) override;
    void Open() override { OpenScreens(); }
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t PromptHandle() const { return prompt_; }
    bool ReEdit() const { return reEdit_ != 0; }

  protected:
    int32_t reEdit_ = 0;

  private:
    int32_t state_ = 0;
    int32_t layer_ = 0;
    int32_t prompt_ = -1;
    int32_t messageWindow_ = -1;
    FileBase* textFile_ = nullptr;
    MessageTable table_;
    MessageWindow::Message guide_;
};

class MenuCtrl_ClubReEdit : public MenuCtrl_ClubEdit {
  public:
    MenuCtrl_ClubReEdit(TaskBase* owner, CHeap* heap);
};
