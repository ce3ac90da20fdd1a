#pragma once
// The game-information parameter editor: a debug menu "Param Editor" that edits the save area
// and the army in place while the pad focus is on the "PARAM" channel. The debug system owns
// it as its child task.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/vok/DebugMenuItem.h"

class DebugMenu;

class BmParamEditor : public Task {
  public:
    explicit BmParamEditor(Task* parent);
    ~BmParamEditor() override;

    static BmParamEditor* GetInstance();
    void Kill() override;
    void DebugUpdateBegin() override;

    // Builds the menu tree (when closed) and routes `pad` to it; Close kills the tree.
    void Open();
    void Close();
    DebugMenu* GetRoot() const { return root_; }
    DebugPadState& Pad() { return pad_; }

  private:
    DebugMenu* root_ = nullptr;
    DebugPadState pad_;
    bool envSeen_ = false;
};
