#pragma once
// The debug tools' widget base: a task that belongs to the root menu of a debug screen, shares
// the screen's menu context and links to the next item of its menu. Subclasses supply the input
// operation and the open hook; the per-frame step of the base does nothing yet.
#include <cstdint>

#include "tarn/framework/Task.h"

class DebugWidget;
class DebugMenu;
class YqPadClient;

struct DebugMenuContext {
    Task* owner;  // while bit 0x40000 of its task flags is set, no widget receives input
    DebugWidget* currentItem;
    DebugMenu* currentMenu;
    int32_t hold;  // while nonzero the current item receives no input
    int32_t inputEnabled;
    const YqPadClient* pad;
};

class DebugWidget : public Task {
  public:
    // A root widget (root null) makes the screen's context; others share their root's. A
    // widget whose parent is a widget becomes that widget's last item.
    DebugWidget(Task* parent, DebugWidget* root, const char* label, const char* text);
    ~DebugWidget() override;

    virtual void Step() {}
    virtual void Input() {}
    virtual void OnOpen() {}

    DebugWidget* GetRoot() const { return root_; }
    DebugMenuContext* GetContext() const { return context_; }
    DebugWidget* GetFirstItem() const { return firstItem_; }
    DebugWidget* GetNextItem() const { return nextItem_; }
    const char* GetLabel() const { return label_; }
    const char* GetText() const { return text_; }
    uint32_t GetTaskFlags() const { return GetFlags(); }

  protected:
    void MarkReady() { SetStatus(GetStatus() | kStatusReady); }

  private:
    DebugWidget* root_ = nullptr;
    DebugWidget* parentWidget_ = nullptr;
    DebugMenuContext* context_ = nullptr;
    bool ownsContext_ = false;
    DebugWidget* firstItem_ = nullptr;
    DebugWidget* nextItem_ = nullptr;
    const char* label_ = "";
    const char* text_ = "";
};
