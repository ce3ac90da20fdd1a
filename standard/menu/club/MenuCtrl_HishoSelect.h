#pragma once
// MenuCtrl_HishoSelect ("HISHO_SELECT"): the secretary talks and, when other secretaries are
// available, the player pages through their profiles and may engage one. The opener's first
// word is the mode: 1 opens the secretary event ("EV_OTHER", kind 3 once season event flag 396
// is set, else 2) first and chooses after it only when flag 397 is set; 0 starts with her lines
// and chooses when any secretary is available.
// Module of the club management menus; it uses the screen framework, the event person of the
// application frame and the season data's secretaries.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/club/ScheduleMessages.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class MenuCtrl_HishoSelect : public MenuCtrl {
  public:
    static constexpr int32_t kLineFile = 441;  // "YEAREND_SEQ_MESSAGE"
    static constexpr int32_t kSecretaries = 6;
    static constexpr uint32_t kEventHeap = 2097152;

    enum State : int32_t {
        kLoading = 0,
        kOpenEvent = 1,
        kEvent = 2,
        kGreeting = 3,
        kGreetingLines = 4,
        kGreetingFade = 5,
        kChoiceOpen = 6,
        kChoosing = 7,
        kPrompt = 8,
        kPromptClosing = 10,
        kAnswerFade = 11,
        kAnswerLine = 12,
        kAnswerEnd = 13,
        kLeave = 14,
        kClosing = 15,
    };

    MenuCtrl_HishoSelect(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_HishoSelect() override;

    void Setup(const void* block, uint32_t size);
    void CreateScreens() override;
    void SetLayer(int32_t layer) override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t GetMode() const { return mode_; }
    int32_t CandidateCount() const { return count_; }
    int32_t Candidate(int32_t i) const { return i >= 0 && i < count_ ? candidates_[i] : -1; }
    int32_t SetupSecretary() const { return secretary_; }
    int32_t PageShown() const { return page_; }
    // The line of file 441 shown last (-1 before any).
    int32_t LastLine() const { return line_; }
    // The event kind the last "EV_OTHER" was opened with (0 before any).
    int32_t EventKind() const { return eventKind_; }
    int32_t TabsHandle() const { return tabs_; }
    int32_t ProfileHandle() const { return profile_; }
    int32_t PromptHandle() const { return prompt_; }

  private:
    void Say(int32_t line);
    void OpenEvent();
    void AfterEvent();
    void Choose();

    int32_t state_ = kLoading;
    int32_t tabs_ = -1;
    int32_t profile_ = -1;
    int32_t prompt_ = -1;
    int32_t mode_ = 0;
    int32_t layer_ = 0;
    int32_t secretary_ = 0;
    int32_t acknowledged_ = 0;
    bool none_ = false;
    int32_t count_ = 0;
    int32_t candidates_[kSecretaries] = {};
    int32_t page_ = -1;
    int32_t line_ = -1;
    int32_t eventKind_ = 0;
    ScheduleMessages lines_;
    MessageWindow::Message message_ = {};
    MenuPerson person_;
};
