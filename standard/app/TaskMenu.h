#pragma once
// TaskMenu (task row 1): runs the menu screens. A stack of up to 16 screen controllers, of
// which only the top one receives the pad and is updated, and 16 menu slots, each a child heap
// of the work heap ("MODE") that holds one controller and everything it allocates. Every push
// or pop takes effect at a commit, which finalises what left the stack, suspends or replaces
// what was covered and activates the new top; a parameter entry gets its controller at its
// commit. A controller that keeps loading for 390 frames brings up the loading animation (task
// row 20). The task draws a half-transparent backdrop on request and hands each activated
// entry's background to the resident menu task. With an empty stack the task deletes itself.
// The menu numbers and the parameter kinds are opened in MenuOpeners.cpp.
#include <cstdint>

#include "standard/app/MenuBackdrop.h"
#include "standard/app/TaskBase.h"
#include "standard/core/CHeap.h"

class MenuCtrl;

struct MenuSlot {
    char name[16] = {};
    CHeap heap;
    int32_t inUse = 0;
    void* memory = nullptr;
};

struct MenuStackEntry {
    static constexpr uint32_t kParamsSize = 64;
    static constexpr int32_t kControllerKind = 11;

    MenuCtrl* controller = nullptr;
    uint32_t coverFlags = 0;
    uint32_t state = 0;
    int32_t priority = 0;
    int32_t backgroundImage = 0;
    int32_t backgroundVariant = 0;
    int32_t slot = -1;
    int32_t kind = kControllerKind;
    uint8_t params[kParamsSize] = {};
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
    // Background image and variant values that stand for the current entry's.
    static constexpr int32_t kKeepImage = 39;
    static constexpr int32_t kKeepVariant = 3;

    TaskMenu(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
             int32_t creatorRow, int32_t creatorArgument);
    // Every controller still stacked is destroyed and its slot closed.
    ~TaskMenu() override;

    void Init() override;
    void Update() override;
    void Draw(int sceneSlot) override;

    // The slot index 0..15, or -1 when all are in use or the work heap has no room at its top.
    int32_t OpenMenuSlot(const char* screenId, uint32_t size, uint32_t alignment);
    MenuSlot* GetMenuSlot(int32_t index);
    void CloseMenuSlot(int32_t index);

    // Pushes: false (logged, nothing changed) past the 16 entries of the stack, for a null
    // controller or a kind outside 0..10, or while a transition waits for its commit.
    bool PushScreen(MenuCtrl* controller, int32_t backgroundImage, uint32_t coverFlags,
                    int32_t slot);
    bool PushScreenBgMode(MenuCtrl* controller, int32_t backgroundVariant, uint32_t coverFlags,
                          int32_t slot);
    // A parameter entry of kind 0..10 carrying at most 64 bytes of `data` (null: none); it
    // always replaces the current entry, and its controller is made at the commit.
    bool PushParams(int32_t kind, const void* data, uint32_t length, int32_t backgroundImage,
                    uint32_t coverFlags);
    bool PushParamsBgMode(int32_t kind, const void* data, uint32_t length,
                          int32_t backgroundVariant, uint32_t coverFlags);
    void PopScreen();
    // Takes entries off until the controller whose tag is `tag` is on top; none: all of them.
    void PopToScreen(int32_t tag);
    void CommitTransition();

    void SetBackground(int32_t backgroundImage, int32_t backgroundVariant);
    // 0 removes the backdrop; another level lays it at that sort layer from the next update.
    void SetBackdropLevel(uint32_t level) { backdropLevel_ = level; }
    // The name the office and card controllers use for the same level.
    void SetBackdropLayer(int32_t n) { SetBackdropLevel(static_cast<uint32_t>(n)); }
    // The staff cards' name for it: the layer below the card, 0 to remove it.
    void SetBackdropAlpha(int32_t value) { SetBackdropLevel(static_cast<uint32_t>(value)); }

    // Menu numbers 0..80 (others open nothing) and the tutorial screen (MenuOpeners.cpp).
    void OpenMenu(int32_t number);
    void OpenEvTutorial(int32_t tutorial, int32_t variant);

    int32_t Top() const { return top_; }
    const MenuStackEntry* Entry(int32_t index) const {
        return (index >= 0 && index < kStackSize) ? &entries_[index] : nullptr;
    }
    const MenuStackEntry* Current() const { return current_; }
    int32_t PriorityCounter() const { return priorityCounter_; }
    int32_t LoadingShown() const { return loadingShown_; }
    int32_t LoadingFrames() const { return loadingFrames_; }
    uint32_t BackdropLevel() const { return backdropLevel_; }
    const MenuBackdrop& Backdrop() const { return backdrop_; }

  private:
    bool Push(MenuCtrl* controller, int32_t kind, const void* data, uint32_t length,
              int32_t backgroundImage, int32_t backgroundVariant, bool bgMode, uint32_t coverFlags,
              int32_t slot);
    void DestroyEntry(MenuStackEntry* entry);
    void Uncover(MenuStackEntry* entry);
    void PassBackground() const;
    void CountLoadingFrame();
    void HideLoading();
    void UpdateBackdrop();
    void Step();

    MenuStackEntry entries_[kStackSize];
    MenuStackEntry* current_ = nullptr;
    MenuStackEntry* pending_ = nullptr;
    MenuStackEntry* popped_ = nullptr;
    int32_t popToOrigin_ = -1;
    int32_t top_ = -1;
    MenuSlot slots_[kSlots];
    int32_t priorityCounter_ = 64;
    MenuBackdrop backdrop_;
    uint32_t backdropLevel_ = 0;
    int32_t loadingShown_ = 0;
    int32_t loadingFrames_ = 0;
};

// The creator of a parameter entry's kind (MenuOpeners.cpp): opens the kind's slot, makes its
// controller with the entry's parameters and stores both in the entry. False when no slot or
// no controller could be had (the slot is then closed again).
bool CreateMenuKindController(TaskMenu* menu, MenuStackEntry* entry);

// Binds task rows 1 (menu), 2 (resident menu), 19 (loading display) and 20 (loading animation)
// and gives the controllers their menu-task hooks.
void BindMenuTaskRows();
