#pragma once
// TaskPanel (task row 13): one panel screen of variant 0..2, made through the maker the player
// screens register (a plain ready screen without one).
#include <cstdint>

#include "standard/app/TaskBase.h"

class MenuScreen;

class TaskPanel : public TaskBase {
  public:
    using PanelMaker = MenuScreen* (*)(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant);
    using PanelContent = void (*)(MenuScreen* panel, int32_t a, int32_t b, const void* data);
    static void SetPanelMaker(PanelMaker make, PanelContent content);

    using TaskBase::TaskBase;
    void Term() override;
    void Update() override;
    void CreatePanel(int32_t variant);
    void SetVisible(bool visible);
    void SetContent(int32_t a, int32_t b);
    void SetPanelData(const void* data);
    MenuScreen* Panel() const;

    int32_t panelId = -1;
    int32_t content[2] = {};
    const void* data = nullptr;
};
