#pragma once
// The screens of the supporter conference: the last commitment and whether it was met (pack
// 149), the support gauge (pack 148), the two summary pages and the board of supporters'
// voices and candidate commitments (pack 150, "pos_board"). They only show data; the
// controller reads their progress and the board's choice.
// Module of the event menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/ConferenceLogic.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PartModifier.h"

// A view of one layout item of its pack's "layout".
class ConferenceView : public MenuViewScreen {
  public:
    ConferenceView(TaskBase* owner, int32_t id, CHeap* heap, int32_t pack, int32_t item)
        : MenuViewScreen(owner, id, heap), packId_(pack), item_(item) {}
    ~ConferenceView() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, packId_); }
    void ReleaseResources() override;
    void OnStart() override;

  protected:
    virtual const char* LayoutName() const { return "layout"; }
    ScreenLayoutPack pack_;
    int32_t packId_;
    int32_t item_;
};

class CommitmentResultScreen : public ConferenceView {
  public:
    static constexpr int32_t kPack = 149;
    static constexpr int32_t kWait = 30;
    static constexpr int32_t kResultFrames = 20;
    static constexpr int32_t kTitleEntry = 1;  // of the conference texts (file 420)
    static constexpr int32_t kTitleParts[2] = {1, 2};
    CommitmentResultScreen(TaskBase* owner, int32_t id, CHeap* heap);
    void OnStart() override;
    void UpdateContents() override;
    int32_t ConfirmAnswer(int32_t) override { return 0; }
    bool Finished() const { return finished_; }
    bool Met() const { return met_; }
    // The class animation (11..15) and the result animations played (0 none yet).
    int32_t ClassAnimation() const { return classAnimation_; }
    int32_t ResultAnimation() const { return resultAnimation_; }
    const CurrentCommitment& Commitment() const { return commitment_; }
    // Text 0: the commitment kind's message.
    const char16_t* Title() const;

  private:
    CurrentCommitment commitment_{};
    int32_t frames_ = 0;
    int32_t classAnimation_ = 0;
    int32_t resultAnimation_ = 0;
    bool met_ = false;
    bool finished_ = false;
};

class CommitmentJudgeScreen : public ConferenceView {
  public:
    static constexpr int32_t kPack = 148;
    static constexpr int32_t kFirstBar = 16;  // the three contributions' bars: 16, 17, 18
    CommitmentJudgeScreen(TaskBase* owner, int32_t id, CHeap* heap);
    void OnStart() override;
    void UpdateContents() override;
    int32_t ConfirmAnswer(int32_t) override { return 0; }
    CommitmentGauge& Gauge() { return gauge_; }

  private:
    // A bar drawn as long as its fill times its length.
    class BarScale : public PartModifier {
      public:
        void Apply(QlvPart* part) override;
        float scale = 0.0f;
    };
    CommitmentGauge gauge_;
    BarScale bars_[3];
};

// The summary pages: the figures as texts (0..7 on the support page, the place and counts on
// the club page).
class CommitmentSupportPage : public ConferenceView {
  public:
    static constexpr int32_t kPack = 150;
    CommitmentSupportPage(TaskBase* owner, int32_t id, CHeap* heap)
        : ConferenceView(owner, id, heap, kPack, 1) {}
    void OnStart() override;
    int32_t ConfirmAnswer(int32_t) override { return 0; }
    const ConferenceEvaluation& Evaluation() const { return evaluation_; }
    int32_t ClubLevel() const { return clubLevel_; }
    int32_t SquadLevel() const { return squadLevel_; }

  private:
    ConferenceEvaluation evaluation_{};
    int32_t clubLevel_ = 0;
    int32_t squadLevel_ = 0;
};

class CommitmentClubPage : public ConferenceView {
  public:
    static constexpr int32_t kPack = 150;
    CommitmentClubPage(TaskBase* owner, int32_t id, CHeap* heap)
        : ConferenceView(owner, id, heap, kPack, 2) {}
    int32_t ConfirmAnswer(int32_t) override { return 0; }
};

// The board: seats, the two voice lists in ten balloons, up to five candidates at the seats of
// the third group; the cursor moves between them and enter answers with the candidate.
class CommitmentBoardScreen : public ConferenceView {
  public:
    static constexpr int32_t kPack = 150;
    static constexpr int32_t kCandidates = 5;
    static constexpr int32_t kBalloons = 10;
    static constexpr int32_t kBalloonFrames = 140;
    CommitmentBoardScreen(TaskBase* owner, int32_t id, CHeap* heap);
    void OnStart() override;
    void UpdateContents() override;
    int32_t ConfirmAnswer(int32_t) override { return 0; }
    int32_t GetDecidedIndex() override { return decided_; }
    int32_t GetCursor() override { return entering_ > 0 ? -1 : cursor_; }
    void ResetDecision() override;

    // -1: no page, the voices stop.
    void SetPage(int32_t page);
    int32_t Page() const { return page_; }
    void ResetVoices();
    bool Entering() const { return entering_ > 0; }
    int32_t CandidateCount() const { return count_; }
    const CommitmentCandidate& Candidate(int32_t k) const {
        return candidates_[k < 0 || k >= 5 ? 0 : k];
    }
    int32_t Style(int32_t k) const { return styles_[k < 0 || k >= 5 ? 0 : k]; }
    // The candidate's commitment title (blank past the candidates).
    const char16_t* Title(int32_t k) const;
    const ConferenceSeats& Seats() const { return seats_; }
    const ConferenceVoices& Voices() const { return voices_; }
    // The voice id balloon w (0..9) shows on a page (0 the first column, 1 the second).
    int32_t BalloonVoice(int32_t w, int32_t page) const;
    // Balloons up now (bit w).
    uint32_t BalloonsShown() const;
    // The voice text balloon w shows now (blank while it is down).
    const char16_t* BalloonText(int32_t w) const;

  protected:
    const char* LayoutName() const override { return "pos_board"; }

  private:
    void ShowBalloonTexts();

    CommitmentCandidate candidates_[kCandidates] = {};
    int32_t styles_[kCandidates] = {};
    int32_t count_ = 0;
    ConferenceSeats seats_{};
    ConferenceVoices voices_{};
    int32_t cursor_ = 0;
    int32_t decided_ = -1;
    int32_t page_ = -1;
    int32_t cycleFrame_ = 0;
    int32_t interval_ = 25;
    int32_t order_ = 0;
    int32_t balloonUntil_[kBalloons] = {};
    int32_t balloonBox_[kBalloons] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const char16_t* balloonText_[kBalloons] = {};
    int32_t entering_ = 0;
    bool arranged_ = false;
};
