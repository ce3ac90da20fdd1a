#pragma once
// TaskPanel (task row 13): one panel screen of variant 0..2, made through the maker the player
// screens register (a plain ready screen without one): the strip of set-up steps, whose
// highlighted step and tints the menus set through this task.
#include <cstdint>

#include "standard/app/TaskBase.h"

class MenuScreen;

class TaskPanel : public TaskBase {
  public:
    using PanelMaker = MenuScreen* (*)(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant);
    using PanelContent = void (*)(MenuScreen* panel, int32_t a, int32_t b, const void* data);
    static void SetPanelMaker(PanelMaker make, PanelContent content);
    using PanelStep = void (*)(MenuScreen* panel, int32_t n);
    static void SetPanelStepHook(PanelStep step);

    using TaskBase::TaskBase;
    void Term() override;
    void Update() override;
    void CreatePanel(int32_t variant);
    void SetVisible(bool visible);
    void SetContent(int32_t a, int32_t b);
    void SetPanelData(const void* data);
    // The panel's highlighted step: nothing for the step shown, below 0 none.
    void SetStep(int32_t n);
    // The panel's two tints, palette colours a and b.
    void SetColors(int32_t a, int32_t b);
    // 1 shows the panel, 0 hides it.
    void ShowOverlay(int32_t flag) { SetVisible(flag != 0); }
    MenuScreen* Panel() const;

    int32_t panelId = -1;
    int32_t content[2] = {};
    const void* data = nullptr;
    int32_t step = -1;
};

// The panel task (row 13) when one exists, else null.
TaskPanel* GetPanelTask();
