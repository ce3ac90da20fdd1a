#pragma once
// A debug menu page: lists its entries under a cursor, enters sub-pages on decide and returns
// to its parent on back. The root page (id 0) runs the tree's input in its debug update.
#include <cstdint>

#include "tarn/vok/DebugMenuItem.h"

class DebugMenu : public DebugMenuItem {
  public:
    DebugMenu(DebugMenuItem* parent, int32_t id, const char* label, Task* owner = nullptr);

    virtual void OnEnter() {}
    virtual void OnLeave() {}
    bool IsMenu() const override { return true; }
    void Refresh() override;
    void Input() override;

    // The root's per-frame step: clears the decision and runs the input of the active page and
    // of the focused entry.
    virtual void Update();
    void DebugUpdateBegin() override { Update(); }
    void DebugDrawBegin() override { Draw(); }
    void DebugDrawEnd() override { FinishDraw(); }
    void Draw();
    // The end of a page's print (Task::DrawEnd is the draw walk's own operation).
    void FinishDraw();
    void Select(int32_t index);
    void Enter();
    int32_t GetCursor() const { return cursor_; }

  private:
    bool started_ = false;
    bool shifted_ = false;
};

// A root page that the select button opens and closes (with an optional held mask).
class DebugPadMenu : public DebugMenu {
  public:
    DebugPadMenu(DebugMenuItem* parent, int32_t id, const char* label, Task* owner = nullptr);
    void Update() override;
    uint32_t toggleMask = 0x2000;
    uint32_t holdMask = 0;
};
