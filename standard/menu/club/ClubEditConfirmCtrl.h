#pragma once
// ClubEditConfirmCtrl: the quick form of "CLUB_EDIT", opened in place of the club editor unless
// the host setting "standard.club_edit=1" asks for the editor: it asks only the editor's
// confirmation (message 2266 of file 417). Yes hands over to the club set-up event, no asks
// again. A founded club left without names takes, at the yes, the full and short names of its
// master row (club 226) in the club name tables, so that its screens and panels name it. With
// `reEdit` the set-up record takes the set-up mission's club, as the re-editor does.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

// Whether "CLUB_EDIT" opens the full editor (the setting "standard.club_edit": 0 the quick
// confirmation, the default, or 1; another value is logged once and taken as 0).
bool ClubEditFullEditor();

class ClubEditConfirmCtrl : public MenuCtrl {
  public:
    ClubEditConfirmCtrl(TaskBase* owner, CHeap* heap, bool reEdit);

    void CreateScreens() override;
    void SetLayer(int32_t priority) override;
    void Open() override { OpenScreens(); }
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t PromptHandle() const { return prompt_; }

  private:
    int32_t state_ = 0;
    int32_t layer_ = 0;
    bool namesFounded_ = false;
    int32_t prompt_ = -1;
    FileBase* textFile_ = nullptr;
    MessageTable table_;
    MessageWindow::Message guide_;
};
