#pragma once
// SystemDialogQuestionStandIn: the dialog task's yes/no question while the system menus have
// registered no screen of their own. It draws nothing: once started it opens (status 3), the
// enter button decides index 0 (yes) and the cancel button index 1 (no) (status 4), a close
// ends it (status 6) and a reset of the decision opens it again.
#include <cstdint>

#include "standard/ui/MenuScreen.h"

class SystemDialogQuestionStandIn : public MenuScreen {
  public:
    SystemDialogQuestionStandIn(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuScreen(owner, id, heap) {}

    void AcquireResources() override {}
    void ReleaseResources() override {}
    void OnStart() override {
        RefreshInput();
        phase_ = 3;
    }
    void Update() override;
    void DrawContents() override {}
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return decided_; }
    int32_t GetDecisionFlag() override { return decided_ >= 0 ? 1 : 0; }
    int32_t GetCursor() override { return 0; }
    int32_t GetStatus() override;
    void ResetDecision() override;
    void Close() override { phase_ = 6; }
    void SetSortLayer(int32_t) override {}
    void SetOffset(const float*) override {}
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return 0; }

  private:
    int32_t phase_ = 0;
    int32_t decided_ = -1;
};
