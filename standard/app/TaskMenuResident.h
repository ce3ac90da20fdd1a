#pragma once
// TaskMenuResident (task row 2): the screens that stay while menus come and go: the background
// behind all menus and the top bar with the date and the club funds. A mission creates it in
// its Init, selects one of twelve background kinds, and deletes it in its Term. The screens
// live on a heap of their own ("RESIDENT_ACT") taken from the parent heap ("MODE").
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/core/CHeap.h"

class MenuScreen;
class TopBar;

class TaskMenuResident : public TaskBase {
  public:
    static constexpr int32_t kNoKind = 12;

    TaskMenuResident(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                     int32_t creatorRow, int32_t creatorArgument);
    ~TaskMenuResident() override;

    void Term() override;
    void Update() override;

    int32_t SetBackground(int32_t kind);
    bool IsReady() const;
    CHeap* CreateHeap(const char* name, uint32_t size, uint32_t alignment, bool fromTop);
    void FreeHeap();
    void SetParentHeap(CHeap* heap) { parentHeap_ = heap; }

    void ShowTopBar(bool show);
    void UpdateTopBarDate();
    void SetTopBarDate(int32_t year, int32_t month, int32_t week, int32_t half);
    int32_t SetTopBarFunds(int32_t amount, int32_t animate, int32_t countUp);
    void AddTopBarFunds(int32_t amount, int32_t animate, int32_t countUp);
    void SetTopBarFigures(int32_t a, int32_t b);
    int32_t GetTopBarStatus() const;
    void SetTopBarPriority(int32_t layer);

    int32_t SelectBackgroundImage(int32_t image, int32_t variant);
    bool IsBackgroundSettled() const;
    int32_t BackgroundQuery(float x, float y) const;

    // 0 the top bar, 1 never filled, 2 the background; null when absent.
    MenuScreen* GetScreen(int32_t index) const;
    TopBar* GetTopBar() const;

    int32_t BackgroundKind() const { return backgroundKind_; }
    int32_t LayerState() const { return layerState_; }
    bool HasHeap() const { return block_ != nullptr; }
    CHeap* ResidentHeap() { return &heap_; }

  private:
    CHeap* parentHeap_;
    void* block_ = nullptr;
    CHeap heap_;
    int32_t backgroundKind_ = kNoKind;
    int32_t layerState_ = 1;
    int32_t screenIds_[3] = {-1, -1, -1};
};

// The resident menu task (row 2) when one of this class exists, else null.
TaskMenuResident* GetMenuResidentTask();
