#pragma once
// QuestionnaireCard: the supporters' questionnaire card of pack 252 "supporter_questionnaire",
// the detail of one candidate commitment of the conference board: the animation of its class,
// one of its board style, its person's name and the message placeholders of its person, its
// two reference persons and its value.
// Module of the event and report menus; it uses the screen framework, the season
// data's candidate record and the message texts.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/sim/sim_commitment.h"
#include "standard/ui/MenuViewScreen.h"

class QuestionnaireCard : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 252;
    static constexpr int32_t kClassPart = 1;  // plays the class (0..5)
    static constexpr int32_t kStylePart = 2;  // plays the board style (2..9)
    static constexpr int32_t kNameParts[2] = {3, 4};
    // The kind whose value is never shown.
    static constexpr int32_t kKindWithoutValue = 42;

    QuestionnaireCard(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~QuestionnaireCard() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    // The card closes on enter or cancel only through its controller.
    int32_t ConfirmAnswer(int32_t) override { return 0; }

    // Shows the candidate: its placeholders at once, its animations and name once started.
    void Show(const CommitmentCandidate& candidate, int32_t boardStyle);
    const CommitmentCandidate& Candidate() const { return candidate_; }
    int32_t ClassAnimation() const { return candidate_.level; }
    int32_t StyleAnimation() const { return style_; }
    const char16_t* ValueText() const { return value_; }

  private:
    void Apply();

    ScreenLayoutPack pack_;
    CommitmentCandidate candidate_{};
    int32_t style_ = 0;
    char16_t value_[16] = {};
    bool started_ = false;
};
