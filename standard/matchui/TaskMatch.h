#pragma once
// TaskMatch (task row 6): runs one match for the match missions. It owns the match engine and
// its three bridges (allocator, pad, random) and builds the in-match controls on the "MT_2D"
// match heap at its init. Starting, it starts the engine and sets up the match the mission
// handed to the resource manager (its set-up record, the two match squads and the season's
// result block); once the mission allows the start it uncovers the screen and steps the engine
// each update, routing the focused control's requests, until no game phase is open; then it
// covers the screen and reports the end (state 8) with the result flag: 1 when the match
// decides its competition for the user's side. A tactics request takes the trip to the
// in-match tactics menu (menu 40 over the resident menu task, the controls hidden) and back:
// the core lends the user's squad to the menu and takes it back, and the line-up changes made
// there come back as a substitution batch that the next play step confirms. The draw entry forwards
// each scene slot to the engine's frame passes; after the 2D pass it draws the presentation (the
// opening wipe, played once the fade has uncovered the match, the scoreboard with the score, clock
// and speed lamps, the notice banners) and the head-up display's event list over the match. The
// host setting "standard.quick_match=1" plays each match to its end in one update (the result only,
// no presentation). A versus match exchanges the line-ups with the peer first and then plays on
// the engine, both sides played by people and without the engine's scene presentation (which
// depends on the user's side): a watched one exchanges the engine's instruction blocks with the
// peer every kExchangeSteps steps, held meanwhile under the waiting circle, and
// its tactics trip runs under the tactics time, whose end closes the menu. Module of the match
// interface.
#include <cstdint>

#include "standard/app/AppPkbInterfaces.h"
#include "standard/app/MatchLinks.h"
#include "standard/matchui/MatchControlLoop.h"
#include "standard/matchui/MatchHudView.h"
#include "standard/matchui/MatchPresentationView.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/model/PkbMatchRecords.h"

struct MatchDayHeader;

class TaskMatch : public MatchTaskLink {
  public:
    enum MatchTaskState : int32_t {
        Starting = 0,
        WaitingToStart,
        Playing,
        OpeningTactics,
        InTactics,
        ClosingTactics,
        ResumingPlay,
        Ending,
        Finished,
        AwaitingPeer
    };
    static constexpr int32_t kControls = MatchControlRoster::kControls;
    static constexpr int32_t kRoleChoice = 11;
    // The engine steps after which a match that has not ended counts as stuck.
    static constexpr int32_t kMaxSteps = 200000;
    // A watched versus match exchanges with the peer once every this many engine steps.
    static constexpr int32_t kExchangeSteps = 30;
    // The most updates a watched versus match holds its engine for the scenes' loads.
    static constexpr int32_t kMaxSceneHold = 900;

    TaskMatch(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
              int32_t creatorRow, int32_t creatorArgument);
    ~TaskMatch() override;

    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int sceneSlot) override;

    int32_t GetState() const override { return state; }
    void AllowStart() override { startAllowed = 1; }
    int32_t GetResultFlag() const override { return resultFlag_; }

    // Versus play asks for one exchange before the match is played: the own side's active
    // line-up goes out, the peer's comes in, and the match runs once the mission resumes it.
    bool WantsExchange() const override { return state == AwaitingPeer && wantsExchange_; }
    const uint8_t* GetExchangeData() const override { return exchange_; }
    int32_t GetExchangeValue() const override { return exchangeValue_; }
    void SetPeerExchangeData(const uint8_t* data) override;
    void AckExchange() override;
    void SetPaused(int32_t paused) override;
    // Wait (from Playing) or go on (from AwaitingPeer) at an exchange of the running engine.
    void SetExchangeWait(bool wait);
    bool IsVersusMatch() const { return versus_; }

    PkbSystem& Engine() { return engine_; }
    MatchControlLoop& Controls() { return loop_; }
    // The node id of control n (0-12), -1 for none.
    int32_t GetControlNode(int32_t n) const { return n >= 0 && n < kControls ? controls_[n] : -1; }
    // True while the engine plays the match (false for the text match of a versus match or
    // after a failed start).
    bool IsEngineMatch() const { return engineMatch_; }
    const MatchPresentationView& PresentationView() const { return view_; }
    const MatchHudView& HudView() const { return hudView_; }
    int64_t GetEngineSteps() const { return steps_; }

    int32_t state = Starting;
    int32_t startAllowed = 0;

  private:
    bool StartEngine();
    void PlayingStep();
    bool HoldForSceneLoads(PkbMatchCore* core);
    void OpeningTacticsStep();
    void InTacticsStep();
    void ClosingTacticsStep();
    void ResumingPlayStep();
    void EndMatch();
    void PlayText();
    bool StartExchange();
    void PlayingWithoutEngine();
    void ShowControls(bool shown);
    void CloseMissingControl();
    void BuildViews();
    void DrawViews();
    void ReleaseViews();

    // The engine root first: it is destroyed last, after the pad, random and allocator.
    PkbSystem engine_;
    AppPkbAllocator allocator_;
    AppPkbRandom random_;
    AppPkbPad pad_;
    MatchControlLoop loop_;
    MatchPresentationView view_;
    MatchHudView hudView_;
    bool viewsBuilt_ = false;
    bool openingWipe_ = false;
    int32_t controls_[kControls];
    PkbMatchInfoRecord info_{};
    uint8_t viewSettings_[20] = {};
    int32_t userSide_ = 0;
    bool engineMatch_ = false;
    bool quick_ = false;
    int64_t steps_ = 0;
    int32_t sceneHold_ = 0;
    int32_t resultFlag_ = 0;
    bool wantsExchange_ = false;
    bool versus_ = false;
    bool versusStartTried_ = false;
    // The versus tactics time ran out: the resume after the trip posts nothing.
    bool forcedClose_ = false;
    int32_t exchanges_ = 0;
    int32_t exchangeValue_ = 0;
    uint8_t exchange_[kExchangeSize] = {};
};

// The engine's match information of a match day's set-up record: its competition, tie rules,
// deciding-leg word and first-leg goals (home, away).
void MatchInfoFromSetup(const MatchDayHeader& setup, PkbMatchInfoRecord* info);
