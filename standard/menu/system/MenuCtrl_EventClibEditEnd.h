#pragma once
// MenuCtrl_EventClibEditEnd: the club set-up event of "EVENT_CLIB_EDIT_END" that stands between
// two steps of the new-game set-up and opens the next one when it ends. Its set-up block names
// the variant (ClubEventNext), that is the step it opens. The event's talk script and its
// people are not built yet: the event ends as soon as it has started, so the next step follows
// at once. MenuCtrl_EventClibEditEndOption is the variant that the new-game mission opens
// first (menus 2 and 3); it leads to the start options.
// Least form of the event and report menus; module of the start and system menus.
#include <cstdint>

#include "standard/menu/system/NewGameSteps.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_EventClibEditEnd : public MenuCtrl {
  public:
    // The new club's starting budget (in units of ten thousand).
    static constexpr int32_t kStartingFunds = 15000;

    MenuCtrl_EventClibEditEnd(TaskBase* owner, CHeap* heap);
    // The variant word of the block (a missing or unknown one: no next step).
    void Setup(const void* block, uint32_t size);

    void CreateScreens() override;
    void Start() override { state_ = 1; }
    int32_t Update() override;

    ClubEventNext Variant() const { return next_; }
    // Opens the variant's next step in place of this event; false when nothing was opened.
    bool OpenNext();

  protected:
    ClubEventNext next_ = ClubEventNext::kNone;

  private:
    int32_t state_ = 0;
};

class MenuCtrl_EventClibEditEndOption : public MenuCtrl_EventClibEditEnd {
  public:
    MenuCtrl_EventClibEditEndOption(TaskBase* owner, CHeap* heap);
    void Setup(const void* block, uint32_t size);
};

// Registers both classes with the controller factory.
void RegisterClubEventControllers();
