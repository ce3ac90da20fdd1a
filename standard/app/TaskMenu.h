#pragma once
// TaskMenu (task row 1): runs the menu screens. A stack of up to 16 screen controllers, of
// which only the top one receives the pad and is updated, and 16 menu slots, each a child heap
// of the work heap ("MODE") that holds one controller and everything it allocates. Every push
// or pop takes effect at a commit, which finalises what left the stack, suspends or replaces
// what was covered and activates the new top. A controller that keeps loading for 390 frames
// brings up the loading animation (task row 20). With an empty stack the task deletes itself.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/core/CHeap.h"
#include "standard/ui/ResidentScreenBase.h"

class MenuCtrl;

struct MenuSlot {
    char name[16] = {};
    CHeap heap;
    int32_t inUse = 0;
    void* memory = nullptr;
};

struct MenuStackEntry {
    MenuCtrl* controller = nullptr;
    uint32_t coverFlags = 0;
    uint32_t state = 0;
    int32_t priority = 0;
    int32_t backgroundImage = 0;
    int32_t backgroundVariant = 0;
    int32_t slot = -1;
    int32_t kind = 11;
};

class TaskMenu : public TaskBase {
  public:
    static constexpr int32_t kSlots = 16;
    static constexpr int32_t kStackSize = 16;
    static constexpr int32_t kLoadingFrames = 390;
    static constexpr uint32_t kCoverRelease = 0x1;
    static constexpr uint32_t kCoverBackdrop = 0x2;
    static constexpr uint32_t kCoverReplace = 0x4;
    static constexpr uint32_t kCoverEarlyCommit = 0x8;
    static constexpr uint32_t kCoverLayer0 = 0x10;

    TaskMenu(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
             int32_t creatorRow, int32_t creatorArgument);
    // Every controller still stacked is destroyed and its slot closed.
    ~TaskMenu() override;

    void Update() override;

    int32_t OpenMenuSlot(const char* screenId, uint32_t size, uint32_t alignment);
    MenuSlot* GetMenuSlot(int32_t index);
    void CloseMenuSlot(int32_t index);

    // False (logged, nothing changed) for a push past the 16 entries of the stack, a null
    // controller or a push while a transition waits for its commit.
    bool PushScreen(MenuCtrl* controller, int32_t backgroundImage, uint32_t coverFlags,
                    int32_t slot);
    void PopScreen();
    void CommitTransition();

    int32_t Top() const { return top_; }
    const MenuStackEntry* Entry(int32_t index) const {
        return (index >= 0 && index < kStackSize) ? &entries_[index] : nullptr;
    }
    const MenuStackEntry* Current() const { return current_; }
    int32_t PriorityCounter() const { return priorityCounter_; }
    int32_t LoadingShown() const { return loadingShown_; }
    int32_t LoadingFrames() const { return loadingFrames_; }

    // While n is not 0 the task draws its dark backdrop with sort layer n (the top byte of its
    // sort key); 0 removes it.
    void SetBackdropLayer(int32_t n);
    const ResidentQuad* GetBackdrop() const { return backdrop_; }
    void Draw(int sceneSlot) override;

  private:
    void DestroyEntry(MenuStackEntry* entry);
    void CountLoadingFrame();
    void HideLoading();

    MenuStackEntry entries_[kStackSize];
    MenuStackEntry* current_ = nullptr;
    MenuStackEntry* pending_ = nullptr;
    MenuStackEntry* popped_ = nullptr;
    int32_t top_ = -1;
    MenuSlot slots_[kSlots];
    int32_t priorityCounter_ = 64;
    int32_t loadingShown_ = 0;
    int32_t loadingFrames_ = 0;
    ResidentQuad* backdrop_ = nullptr;
    DrawObjectGroup backdropGroup_;
};

// Binds task rows 1 (menu), 19 (loading display) and 20 (loading animation) and gives the
// controllers their menu-task hooks.
void BindMenuTaskRows();
