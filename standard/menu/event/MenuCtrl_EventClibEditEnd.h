#pragma once
// The set-up step events between the screens of the new game ("EVENT_CLIB_EDIT_END") and of
// the versus club making ("EV_VSCLUB_MAKING"): each plays one script of the club-edit event
// file (66, messages 307) and then opens the next screen of its flow. A variant class fixes the
// script and the next step. Both families create the event-people task for their lifetime when
// none exists (these flows run outside the season hub). The club-edit events also ask how the
// club is to be called (ClubEditChoiceList) and write the set-up record's full name and chosen
// text, and the step after the club editor gives a new club its starting funds.
// Module of the event menus; it uses the new-game set-up steps' hooks.
#include <cstdint>

#include "standard/menu/event/EventChoiceList.h"
#include "standard/menu/event/MenuCtrl_EventBase.h"
#include "standard/menu/system/NewGameSteps.h"

// The three ways to call the club: the full name (part A followed by part B, cut to 16 units),
// part A, part B. Pack 140, the layouts of the event choice lists.
class ClubEditChoiceList : public EventChoiceList {
  public:
    static constexpr int32_t kPack = 140;
    ClubEditChoiceList(TaskBase* owner, int32_t id, CHeap* heap)
        : EventChoiceList(owner, id, heap, 3, kPack) {}
    void SetNames(const char16_t* partA, const char16_t* partB);
    const char16_t* RowText(int32_t row) const { return texts_[row < 0 || row > 2 ? 0 : row]; }

  protected:
    const char16_t* PlainRowText(int32_t row) const override { return RowText(row); }

  private:
    char16_t texts_[3][kNewGameNameUnits] = {};
};

// "%s%s" of the two name parts into a field of `units` (terminated, cut to fit).
void JoinClubName(char16_t* out, int32_t units, const char16_t* partA, const char16_t* partB);

// The step events' common part: the event-people task, the files, the own-update modes and
// the step count.
class SetupStepEvent : public MenuCtrl_EventBase {
  public:
    static constexpr int32_t kScriptFile = 66;
    static constexpr int32_t kMessageFile = 307;
    enum Mode : int32_t { kLeave = 4, kStart = 5 };

    SetupStepEvent(TaskBase* owner, CHeap* heap);
    ~SetupStepEvent() override;
    // The factory's set-up: no parameters.
    void Setup(const void*, uint32_t) { CreateScreens(); }

    int32_t GetScreenCount() override { return 10; }
    void SetEventLayer(int32_t layer) override { layer_ = layer; }
    void OpenEvent() override;
    void OnScriptEnd() override { ++steps_; }
    int32_t GetMessageGuide() override { return 3; }

    int32_t Mode() const { return mode_; }
    int32_t Steps() const { return steps_; }
    int32_t OpenRequest() const { return openRequest_; }
    // The variant's next step; false when it opened nothing.
    virtual bool OpenNext() = 0;

  protected:
    // Own update with the next step: mode 4 opens it (3: the menu task commits it); with
    // nothing opened the script runs on.
    int32_t LeaveByNextStep();
    // Every code but 39 (mode 5) and 39 (mode 4) hand the frame to the own update.
    void TakeCommand(const uint8_t* record);

    int32_t layer_ = 0;
    int32_t mode_ = kStart;
    int32_t openRequest_ = 0;
    int32_t steps_ = 0;

  private:
    bool ownPeople_ = false;
};

// "EVENT_CLIB_EDIT_END": one script while no script has ended (the second-route script when the
// set-up record exists and its flag is set), then the next step.
class MenuCtrl_EventClibEditEnd : public SetupStepEvent {
  public:
    static constexpr int32_t kStartingFunds = 15000;
    using SetupStepEvent::SetupStepEvent;

    void CreateEventScreens() override;
    void StartEvent() override;
    void ChooseScript() override;
    bool RunCommand(const uint8_t* record) override;
    bool TestCondition(const uint8_t* record) override;
    int32_t UpdateOwn() override;

    virtual int32_t GetFirstScript() const = 0;
    virtual int32_t GetSecondRouteScript() const { return GetFirstScript(); }
    ClubEditChoiceList* Choice() const;
    int32_t ChoiceHandle() const { return choiceHandle_; }

  private:
    int32_t ChoiceHandling();
    int32_t choiceHandle_ = -1;
};

class MenuCtrl_EventClibEditEndToRequest7 : public MenuCtrl_EventClibEditEnd {
  public:
    using MenuCtrl_EventClibEditEnd::MenuCtrl_EventClibEditEnd;
    int32_t GetFirstScript() const override { return 1; }
    int32_t GetSecondRouteScript() const override { return 8; }
    bool OpenNext() override;
};
class MenuCtrl_EventClibEditEndToTeamSelect : public MenuCtrl_EventClibEditEnd {
  public:
    using MenuCtrl_EventClibEditEnd::MenuCtrl_EventClibEditEnd;
    int32_t GetFirstScript() const override { return 7; }
    bool OpenNext() override;
};
class MenuCtrl_EventClibEditEndToRequest5 : public MenuCtrl_EventClibEditEnd {
  public:
    using MenuCtrl_EventClibEditEnd::MenuCtrl_EventClibEditEnd;
    int32_t GetFirstScript() const override { return 2; }
    int32_t GetSecondRouteScript() const override { return 9; }
    bool OpenNext() override;
};
class MenuCtrl_EventClibEditEndToStartManager : public MenuCtrl_EventClibEditEnd {
  public:
    using MenuCtrl_EventClibEditEnd::MenuCtrl_EventClibEditEnd;
    int32_t GetFirstScript() const override { return 10; }
    bool OpenNext() override;
};
class MenuCtrl_EventClibEditEndToStartRival : public MenuCtrl_EventClibEditEnd {
  public:
    using MenuCtrl_EventClibEditEnd::MenuCtrl_EventClibEditEnd;
    int32_t GetFirstScript() const override { return 4; }
    int32_t GetSecondRouteScript() const override { return 11; }
    bool OpenNext() override;
};
class MenuCtrl_EventClibEditEndToStartOption : public MenuCtrl_EventClibEditEnd {
  public:
    using MenuCtrl_EventClibEditEnd::MenuCtrl_EventClibEditEnd;
    int32_t GetFirstScript() const override { return 6; }
    bool OpenNext() override;
};
class MenuCtrl_EventClibEditEndToNone : public MenuCtrl_EventClibEditEnd {
  public:
    using MenuCtrl_EventClibEditEnd::MenuCtrl_EventClibEditEnd;
    int32_t GetFirstScript() const override { return 5; }
    bool OpenNext() override { return false; }
};
class MenuCtrl_EventClibEditEndToClubRecord : public MenuCtrl_EventClibEditEnd {
  public:
    using MenuCtrl_EventClibEditEnd::MenuCtrl_EventClibEditEnd;
    int32_t GetFirstScript() const override { return 13; }
    bool OpenNext() override;
};
class MenuCtrl_EventClibEditEndToRequest8 : public MenuCtrl_EventClibEditEnd {
  public:
    using MenuCtrl_EventClibEditEnd::MenuCtrl_EventClibEditEnd;
    int32_t GetFirstScript() const override { return 14; }
    bool OpenNext() override;
};

// "EV_VSCLUB_MAKING" (and "SETSAVE"): the variant's script on every choice, then its next step.
class MenuCtrl_EvVsclubMaking : public SetupStepEvent {
  public:
    using SetupStepEvent::SetupStepEvent;
    void CreateEventScreens() override;
    void StartEvent() override {
        SetScreensLayer(layer_);
        mode_ = kStart;
    }
    void ChooseScript() override;
    bool RunCommand(const uint8_t* record) override;
    bool TestCondition(const uint8_t*) override { return true; }
    int32_t UpdateOwn() override;
    virtual int32_t GetScript() const { return 15; }
    bool OpenNext() override { return false; }
};

// Plays the variant's script.
class MenuCtrl_EvVsclubMakingStep : public MenuCtrl_EvVsclubMaking {
  public:
    using MenuCtrl_EvVsclubMaking::MenuCtrl_EvVsclubMaking;
};

#define VSCLUB_MAKING_STEP(Name, script)                                \
    class Name : public MenuCtrl_EvVsclubMakingStep {                   \
      public:                                                           \
        using MenuCtrl_EvVsclubMakingStep::MenuCtrl_EvVsclubMakingStep; \
        int32_t GetScript() const override { return script; }           \
        bool OpenNext() override;                                       \
    };
VSCLUB_MAKING_STEP(MenuCtrl_EvVsclubMakingToSetSave6, 16)
VSCLUB_MAKING_STEP(MenuCtrl_EvVsclubMakingToSetSave7, 17)
VSCLUB_MAKING_STEP(MenuCtrl_EvVsclubMakingToBase, 18)
VSCLUB_MAKING_STEP(MenuCtrl_EvVsclubMakingToRequest2, 19)
VSCLUB_MAKING_STEP(MenuCtrl_EvVsclubMakingToManager, 20)
VSCLUB_MAKING_STEP(MenuCtrl_EvVsclubMakingToName, 21)
VSCLUB_MAKING_STEP(MenuCtrl_EvVsclubMakingToName2, 22)
VSCLUB_MAKING_STEP(MenuCtrl_EvVsclubMakingToEtc, 23)
#undef VSCLUB_MAKING_STEP

// Registers every variant of both families with the controller factory.
void RegisterSetupStepEvents();
