#pragma once
// SaveMenuPrompt: the save menu's yes/no question (layout pack 260): a question text of
// system message table 17 above two cells. It decides 0 for yes, 1 for no and 2 when
// cancelled; status 4 once decided, 6 when closed.
// Module of the start and system menus; it uses the grid screen kind, the owner task's
// registry and the system message texts.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"

class SaveMenuPrompt : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 260;
    static constexpr int32_t kTextUnits = 63;

    SaveMenuPrompt(TaskBase* owner, int32_t id, CHeap* heap) : MenuGridScreen(owner, id, heap) {}
    ~SaveMenuPrompt() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override;

    // Question n (0..42) of system message table 17; any other n asks question 0.
    void SetMessageId(int32_t n);
    // The cell the cursor starts on when the prompt opens (0 yes, 1 no).
    void SetDefaultCursor(int32_t i) { defaultCursor_ = i == 1 ? 1 : 0; }
    int32_t GetMessageId() const { return messageId_; }
    const char16_t* GetText() const { return text_; }

  private:
    void ShowText();

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    ListPart cells_[2];
    char16_t text_[kTextUnits + 1] = {};
    int32_t messageId_ = -1;
    int32_t defaultCursor_ = 0;
    bool started_ = false;
};
