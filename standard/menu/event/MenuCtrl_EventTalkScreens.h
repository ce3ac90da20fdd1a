#pragma once
// MenuCtrl_EventTalkScreens: the child controller of a talk event that owns the screens a talk
// shows beside its message window: player card (A), sponsor panel (B), competition logo (C),
// 21 event title panels (D), outburst prompt (E), two-choice grid (F), registered players
// (G) and tutorial panel (H). The talk asks for a panel through its request word; one machine
// per panel runs each frame (fill, show and open, wait, close and hide) and reports in the
// same word. Screen flags: bits 0-3 suppress A-D, bits 4-7 ask for E-H.
// The card is the growth card, shown with the member of the subject and, given figures, their
// count-up; the logo panels wait for their logo to load; the registered players list shows the
// own members among the registered players and is left with cancel. A talk without the prompt
// declines a demand; a panel that its talk's flags did not make passes its requests at once.
// Module of the event menus.
#include <cstdint>

#include "standard/sim/sim_own_record.h"
#include "standard/ui/MenuCtrl.h"

class GrowthCard;

class MenuCtrl_EventTalkScreens : public MenuCtrl {
  public:
    static constexpr int32_t kTitles = 21;

    // Request word values the talk polls.
    enum : int32_t {
        kCardShown = 3,
        kCardClosed = 6,
        kCardEmphasized = 9,
        kShown = 3,
        kClosed = 6,
        kLogoShown = 4,
        kLogoClosed = 7,
        kDone = 4,
    };

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_EventTalkScreens() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ >= 2 ? 1 : 0; }

    void SetTalkScreenFlags(uint32_t flags);

    void ShowCard(int32_t subjectId, int32_t club, int32_t value1, int32_t value2);
    void CloseCard() { card_ = 4; }
    void EmphasizeCard() { card_ = 7; }
    void ShowSponsor(int32_t id);
    void CloseSponsor() { sponsor_ = 4; }
    void ShowCompetition(int32_t id);
    void CloseCompetition() { logo_ = 5; }
    void ShowTitle(int32_t n);
    void CloseTitle() { title_ = 4; }
    void AskRequest(const Promise& details);
    void AskChoice();
    void ShowPlayers() { players_ = 1; }
    void ShowTutorial(int32_t n, int32_t value);
    void CloseTutorial() { tutorial_ = 4; }
    // The answer once the panel is done (closed and hidden), else -1.
    int32_t GetRequestAnswer() const { return request_ == kDone ? requestAnswer_ : -1; }
    int32_t GetChoiceAnswer() const { return choice_ == kDone ? choiceAnswer_ : -1; }

    int32_t CardWord() const { return card_; }
    int32_t SponsorWord() const { return sponsor_; }
    int32_t LogoWord() const { return logo_; }
    int32_t TitleWord() const { return title_; }
    int32_t RequestWord() const { return request_; }
    int32_t ChoiceWord() const { return choice_; }
    int32_t PlayersWord() const { return players_; }
    int32_t TutorialWord() const { return tutorial_; }
    uint32_t Flags() const { return flags_; }
    int32_t TitleHandle(int32_t n) const { return n >= 0 && n < kTitles ? titles_[n] : -1; }
    int32_t ChoiceHandle() const { return choiceHandle_; }
    int32_t CardHandle() const { return cardHandle_; }
    int32_t SponsorHandle() const { return sponsorHandle_; }
    int32_t LogoHandle() const { return logoHandle_; }
    GrowthCard* Card() const;
    int32_t PromptHandle() const { return promptHandle_; }
    int32_t PlayersHandle() const { return playersHandle_; }
    // The members the players list was last filled with.
    int32_t ListedPlayers() const { return listed_; }
    int32_t TutorialHandle() const { return tutorialHandle_; }
    int32_t State() const { return state_; }
    int32_t Layer() const { return layer_; }
    // What the panels were asked to show.
    void CardSubject(int32_t out[4]) const {
        out[0] = subjectId_, out[1] = subjectClub_, out[2] = value1_, out[3] = value2_;
    }
    int32_t SponsorId() const { return sponsorId_; }
    int32_t CompetitionId() const { return competitionId_; }
    const Promise& RequestDetails() const { return details_; }
    int32_t TutorialNumber() const { return tutorialNumber_; }
    int32_t TutorialValue() const { return tutorialValue_; }

  private:
    // The machines of the panels that show, wait and close alike.
    void StepShowClose(int32_t& word, int32_t handle, int32_t shownAt);
    void StepCard();
    void StepLogo();
    void StepTitle();
    void StepRequest();
    void StepChoice();
    void StepPlayers();
    void FillPlayers();
    void Show(int32_t handle);
    void Hide(int32_t handle) { SetScreenFlags(handle, 1); }

    int32_t state_ = 0;
    uint32_t flags_ = 0;
    int32_t layer_ = 0;
    int32_t titles_[kTitles] = {};
    int32_t cardHandle_ = -1;
    int32_t sponsorHandle_ = -1;
    int32_t logoHandle_ = -1;
    int32_t choiceHandle_ = -1;
    int32_t promptHandle_ = -1;
    int32_t playersHandle_ = -1;
    int32_t tutorialHandle_ = -1;
    int32_t titleInUse_ = -1;
    int32_t card_ = 0, subjectId_ = 0, subjectClub_ = 0, value1_ = 0, value2_ = 0;
    int32_t sponsor_ = 0, sponsorId_ = 0;
    int32_t logo_ = 0, competitionId_ = 0;
    int32_t title_ = 0, titleNumber_ = 0;
    int32_t request_ = 0, requestAnswer_ = -1;
    Promise details_{};
    int32_t choice_ = 0, choiceAnswer_ = -1;
    int32_t players_ = 0, listed_ = 0;
    int32_t tutorial_ = 0, tutorialNumber_ = 0, tutorialValue_ = 0;
};
