#pragma once
// Component 3, the match core: the data-model views over the match work (clock, pitch, teams,
// team states, statistics, situation, elevens, ball, position snapshot) and the match flow that
// the game phases drive, the simulation bracket around the play scheduler (component 4) and the
// scene state; and component 5, the match logic. The play logic is not in place
// yet: the flow operations keep the flow fields consistent and answer "nothing happened".
#include <cstdint>

#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbPlayScheduler.h"
#include "standard/pkb/PkbSceneContext.h"
#include "standard/pkb/PkbSceneHooks.h"
#include "standard/pkb/action/PkbPlayRecord.h"
#include "standard/pkb/core/PkbAppLink.h"
#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/effect/PkbEffectService.h"
#include "standard/pkb/model/PkbBall.h"
#include "standard/pkb/model/PkbEleven.h"
#include "standard/pkb/model/PkbFormationView.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbMatchStats.h"
#include "standard/pkb/model/PkbMatchWork.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPositionSnapshot.h"
#include "standard/pkb/model/PkbSituation.h"
#include "standard/pkb/model/PkbSnapshotWriter.h"
#include "standard/pkb/model/PkbTeam.h"

class PkbPlayTimeline;

class ScreenFade;
struct PkbMatchSetup;
struct MatchResultBlock;
struct MatchResultPlayer;
struct MatchResultSide;

// Component 5, the match logic: the per-frame step, the object scheduling of the plays shown,
// the match end, commentary and statistics, and the crowd and effect levels (1-7; 1 is off)
// that the match view settings give it. Of the crowd sound only the chant state that a
// presentation start resets and the level a crowd volume change previews are in place.
class PkbMatchLogic : public PkbComponent {
  public:
    static constexpr int32_t kId = 5;
    // With presentation on, the frame's presentation update.
    virtual void FrameStep();
    // The elevens' and the ball's motion to the play clock (the position snapshot follows with
    // the logic step of the next frame).
    void UpdatePresentation();
    // After the play scheduler advanced by lead frames (its largest window shift): the 23
    // presentation pairs and the motion entries of the plays shown, then the pairs go to the
    // situation. Live with presentation on.
    void ScheduleObjects(int32_t lead, int32_t live);
    using Pairs = int32_t[23][2];
    void ScheduleSpecialActions(Pairs pairs, int32_t lead, int32_t live);
    void ScheduleBallLive(const Pairs pairs, int32_t lead);
    void ScheduleBallFromStep(const Pairs pairs, int32_t lead);
    void SchedulePlayersLive(const Pairs pairs, int32_t lead);
    void SchedulePlayersFromStep(const Pairs pairs, int32_t lead);
    virtual void MatchEnd() {}
    void SetLevels(int32_t crowd, int32_t effect) {
        crowdLevel_ = crowd;
        effectLevel_ = effect;
        previewLevel_ = crowd;
    }
    int32_t GetCrowdLevel() const { return crowdLevel_; }
    int32_t GetEffectLevel() const { return effectLevel_; }
    // A new crowd volume, heard at once; the stored crowd level changes only when the view
    // settings are applied.
    virtual void SetCrowdLevel(int32_t level);
    int32_t GetPreviewLevel() const { return previewLevel_; }
    // The crowd: six looping channels (sound i of effect bank 3) that rise and fall with the
    // play, one-shot crowd sounds, effect sounds, and the two clubs' chants with pauses
    // between them. Volumes are 0-127 before the level scales them.
    enum ChannelState : int32_t { kIdle = 0, kRising = 1, kSteady = 2, kFalling = 3 };
    struct Channel {
        int32_t state = kIdle;
        int32_t voice = -1;
        int32_t volume = 0;
        int32_t step = 0;
        int32_t riseTarget = 0;
        int32_t fallTarget = 0;
    };
    static constexpr int32_t kChannels = 6;
    // The presentation starts: music stops, the chants pause 90 frames before the first one,
    // at volume 50, and every channel is idle.
    virtual void ResetSound();
    void PlayEffect(int32_t bank, int32_t sound);
    void PlayAmbience(int32_t bank, int32_t sound);
    void ChannelFadeIn(int32_t channel, int32_t frames, int32_t target);
    void ChannelFadeOut(int32_t channel, int32_t frames, int32_t target);
    // Every frame: the channels move, and the chants step unless the celebration sound plays.
    void UpdateSound();
    void StartChant(int32_t side);
    void FadeOutAll();
    void StopAtEnd();
    // A newly shown play: the crowd follows how close the attack is to the goal.
    struct ExcitementPlay {
        int32_t side;         // the play's attacking side
        uint8_t sideChanged;  // the attack has turned: the other side now attacks
        float ballStart[3];
        uint8_t categoryFlag;
        int32_t flightSide;  // the side that played the ball in flight
    };
    void UpdateExcitement(const ExcitementPlay& play);
    void UpdateExcitement(const PkbPlayRecord& play);
    // The sounds of an applied stoppage, by its code; the whistle of a kick-off.
    void OnEventSound(int32_t stoppageCode);
    void OnWhistle(int32_t restartKind);
    // A scheduled step's kick effects: unless the play's first actor is his team's role-6
    // player, the cue of each cue row in the step's window (c, b] plays effect 0 (cues 0, 1),
    // 1 (cue 2) or 4 (cue 4).
    void OnPassEffect(const PkbPlayRecord& play, float b, float c);
    // Team instructions at a restart: a kick-off after a stoppage of code 0 or 1 requests 2
    // and answers 1; otherwise each team's instruction that its squad's conditions choose,
    // unless already given (or three are), starts for its duration: the name plate shows it
    // (switch 6) or it counts down at once, and its effects replace the team's. Requests 18
    // and 19 follow a name plate.
    int32_t OnKickOffTiming(int32_t restartKind, int32_t lastStoppageCode);
    // The duration in frames of a team instruction of a row's minutes: (A[accepted settings] +
    // minutes + B[manager value]) x 1800 within 9,000-81,000; a manager value outside 0-2 adds
    // nothing.
    static int32_t TeamInstructionFrames(int32_t minutes, int32_t accepted, int32_t managerValue);
    // Row 0-41 of the team instruction table: minutes, effect count and ids, text ids.
    struct TeamInstructionRow {
        int32_t minutes;
        int32_t effectCount;
        int32_t effects[3];
        int32_t texts[3];
    };
    static const TeamInstructionRow& TeamInstruction(int32_t row);
    // At a kick-off (restart kind 0) every player's icon: 27 for a side's role-6 player, else
    // 1, 2 or 3 by a draw; mode 1.
    void OnRestartMarks(int32_t restartKind);
    // An applied foul stoppage (code 9 or 10): the taker's icon 12 in mode 2.
    void OnRestartTaken(const PkbDeadBallRecord& stoppage);
    // A shown stoppage play's request (3, 4, 5 or 6 by its code) unless the head-up display
    // already shows it.
    void OnDeadBall(int32_t stoppageCode);
    // A newly shown open play's fouls: unless quiet, a notice of kind 7 and request 7 for
    // key cue 2 of code 18, for cue 1, then for cue 2 of another nonzero code, each when the
    // cue names an actor.
    void OnFoul(const PkbPlayRecord& play, int32_t quiet);
    // The card scenes of a shown play (v: the status rows' scene byte that counts), with the
    // core's eighth switch on: the players' two status bytes (their reaction cue codes) ask
    // for requests 11 and 8 (an earlier status), 9 (a status shown) and 10 (the highlighted
    // player's), and a cut-in 14 for each player whose current status shows.
    void OnCardScene(const PkbPlayRecord& play, int32_t v);
    // A newly shown play's status markers: every player's two reaction cue codes, and whether
    // he is the play's highlighted player (its team cue's player).
    void OnBallHolderMarks(const PkbPlayRecord& play);
    // A newly shown play's possession icons (none in the shoot-out): the possession icons
    // cleared; icon 5 (mode 2) for the second contact of the attacking team with the category
    // flag; icon 28 (mode 1) for the first actor's slot in the other team when the chosen
    // option's class is 4.
    void OnPossessionMarks(const PkbPlayRecord& play);
    // A finished open play's name pop-ups: at variant 0 a play of category 30 (the ball to the
    // keeper's role) shows its option's player unless he is of the side with the ball; with
    // the key-player mode 0-2, variant 3 shows actor 1 and variant 0 the outcome's second
    // player.
    void OnKeeperMarks(const PkbPlayRecord& play);
    // A scheduled step's pass icons for the first actor (mode 1), unless he is his team's
    // role-6 player: by the cue of each cue row in the step's window (c, b], cue 0 icon 8, 1
    // icon 9, 2 icon 6 (7 without the category flag), 7 icon 15 (17 past the middle).
    void OnPassMarks(const PkbPlayRecord& play, float b, float c);
    // The chant music id of a club by the first word of its record.
    static int32_t ChantTrack(int32_t clubValue);
    // The volume heard at a level: volume x (level - 1) / 6 within 0-127, 63 below level 1.
    static int32_t HeardVolume(int32_t volume, int32_t level);
    const Channel& GetChannel(int32_t i) const { return channels_[i >= 0 && i < 6 ? i : 0]; }
    int32_t GetChantCountdown() const { return chantCountdown_; }
    int32_t GetChantSide() const { return chantSide_; }
    int32_t GetChantId(int32_t team) const { return chantIds_[team != 0 ? 1 : 0]; }
    uint8_t HasPossession() const { return possession_; }
    // Commentary and statistics of restarts and stoppages. The clock block is the play's or
    // the restart's {period, two counters, time}.
    // The score code after a goal: a and b the goals of teams 0 and 1 with it counted, the
    // scoring team, and the last scorer before it (-1 none).
    static int32_t ScoreSituation(int32_t a, int32_t b, int32_t scoringTeam, int32_t lastScorer);
    void OnEventCommentary(const PkbDeadBallRecord& stoppage, const PkbPeriodRecord& clock);
    // The restart taken after the stoppage last applied.
    void OnRestartCommentary(int32_t restartKind, const PkbDeadBallRecord& lastStoppage,
                             const PkbPeriodRecord& clock);
    void OnRestartStats(const PkbDeadBallRecord& stoppage, const PkbPeriodRecord& clock);
    // A play's match event (the restart it opens with, kinds 0..6): a corner kick counts kind
    // 4, a free kick kind 3 and a penalty kick kind 5 (not in the shoot-out), for the team of
    // the event's side in its period.
    void OnEventStats(const PkbRestartSetup& event);
    // Every simulated play: outside the shoot-out the records of its option class (who played
    // the ball, who won it); its clock and side in possession go to the possession counters,
    // and the players' times on the pitch follow who is on it.
    void OnPlayStats(const PkbPlayRecord& play);
    // The records of a play's option class, and the second contact of a flagged play before.
    void OnClassStats(PkbMatchStats* stats, const PkbPlayRecord& play,
                      const PkbPlayRecord* previous);
    // The chosen category's flag; the group of the chosen option's target code (-1 without a
    // chosen option).
    static bool HasCategoryFlag(const PkbPlayRecord& play);
    static int32_t OptionClass(const PkbPlayRecord& play);
    // The commentary of a newly shown open play of a line (ring): a run after it, and who
    // played the ball and how by its option class (nothing in the shoot-out).
    void OnPlayCommentary(const PkbPeriodRecord& clock, const PkbPlayRecord& play, int32_t line);
    // A code for a player after his first running individual instruction of his slot (its
    // trigger class may turn the code into the instruction's skill code 105-128); dribble
    // codes 25-27 are dropped, as are codes 29, 30, 35 and 36 short of 65 % of the pitch.
    int32_t RefineCode(const PkbPlayRecord& play, const PkbPair& player, int32_t code);
    // The ball, seen from the player's side, is level with or beyond every player of his
    // team's eleven but the keeper and the play's second actor (of the other side).
    bool BallBeyondPlayers(const PkbPlayRecord& play, const PkbPair& player);
    int32_t GetChantState() const { return chantState_; }
    int32_t GetChantPause() const { return chantPause_; }
    int32_t GetChantVolume() const { return chantVolume_; }

  private:
    void Post(int32_t code, const PkbPeriodRecord& clock, int32_t team, int32_t member);
    void PostFor(int32_t code, const PkbPeriodRecord& clock, const PkbPair& player);
    int32_t TeamOfSide(int32_t side, int32_t period);
    int32_t crowdLevel_ = 0;
    int32_t effectLevel_ = 0;
    int32_t previewLevel_ = 0;
    int32_t chantState_ = 0;
    int32_t chantCountdown_ = 0;
    int32_t chantPause_ = 0;
    uint8_t chantRaise_ = 0;
    int32_t chantVolume_ = 0;
    int32_t chantSide_ = 0;
    int32_t chantIds_[2] = {0, 0};
    Channel channels_[kChannels];
    uint8_t possession_ = 0;
    int32_t possessionTeam_ = -1;
    // The match speed + 1 (1 without a situation).
    int32_t SpeedFactor();
    int32_t StoredCrowdLevel() const { return crowdLevel_; }
    void StartChantMusic(int32_t side);
    void StopMusic();
};

// Component 20, the match coach, as the match core calls it (PkbMatchCoach).
class PkbCoachLink : public PkbComponent {
  public:
    static constexpr int32_t kId = 20;
    virtual void Decide(int32_t side) { (void)side; }
    virtual void ResetMarks(int32_t side) { (void)side; }
};

class PkbMatchCore : public PkbComponent {
  public:
    static constexpr int32_t kId = 3;

    // The situation's phase as the phases read it: 0 idle, 1 in play, 2 stopped, 3 restart
    // decided, 4 full time.
    enum SituationPhase : int32_t {
        kIdle = 0,
        kInPlay = 1,
        kStopped = 2,
        kRestart = 3,
        kFullTime = 4
    };

    // Flow fields read and written by the game phases.
    struct Flow {
        uint8_t presentation = 0;
        int32_t wipeGate = 0;  // 0 idle, 1 wipe requested, 2 screen covered
        int32_t sceneState = 0;
        uint8_t skip = 0;
        uint8_t sceneDone = 0;
        uint8_t breakFlag = 0;
        uint8_t ending = 0;
        uint8_t breakKind = 0;
        uint8_t stoppageScene = 0;
        uint8_t sceneFinished = 0;
        int32_t stoppageProgress = 0;
        uint8_t halfTimeDue = 0;
        uint8_t openingWipe = 0;
        uint8_t restartSceneRequest = 0;
        uint8_t kickOffPrepared = 0;
        int32_t postMatchStage = 0;  // 0 none, 1 decider running, 2 finished
        uint8_t deciderNeeded = 0;
        int32_t matchStage = 0;
        int32_t deferredEvents = 0;
        int32_t currentEvent = 0;
        int32_t resultWord = 0;  // first word of the result block
        float speedValue = 1.0f;
        float fixedSpeed = 1.0f;
    };
    Flow flow;

    // The scene context is made with the match heaps of memory types 5, 6, 7, 8 and 2.
    PkbMatchCore() {
        ClearRequestQueue();
        CHeap* const heaps[PkbSceneContext::kHeaps] = {
            PkbMatchHeap(5), PkbMatchHeap(6), PkbMatchHeap(7), PkbMatchHeap(8), PkbMatchHeap(2)};
        sceneContext_.Init(heaps);
        formationView_.Clear();
    }
    ~PkbMatchCore() override {
        EndScenes();
        ClearViews();
    }

    // The application's screen fade, for the ending; null when the match runs without one.
    ScreenFade* screenFade = nullptr;

    virtual PkbTeam* GetTeam(int32_t index) {
        if (index == -1)
            index = 0;
        return (index == 0 || index == 1) ? &teams_[index] : nullptr;
    }
    virtual PkbTeamState* GetTeamState(int32_t index) {
        if (index == -1)
            index = 0;
        return (index == 0 || index == 1) ? &teamStates_[index] : nullptr;
    }
    // Removes a line-up slot's pending individual instruction from the side's list.
    virtual void DropPlayerEntry(int32_t side, int32_t slot) {
        if (PkbTeam* team = GetTeam(side))
            team->DropPendingEntry(slot);
    }

    PkbMatchClock* GetClock() { return &clock_; }
    PkbPitch* GetPitch() { return &pitch_; }
    PkbSituation* GetSituation() { return &situation_; }
    PkbMatchStats* GetStatistics() { return &stats_; }
    PkbFormationView* GetFormationView() { return &formationView_; }
    const PkbMatchSetup* GetSetup() const { return setup_; }
    PkbSceneContext* GetSceneContext() { return &sceneContext_; }
    PkbSceneChoice* GetSceneChoice() { return &sceneChoice_; }
    PkbBall* GetBall() { return &ball_; }
    PkbPositionSnapshot* GetPositionSnapshot() { return &snapshot_; }
    PkbStartingEleven* GetEleven(int32_t side) {
        return (side == 0 || side == 1) ? &elevens_[side] : nullptr;
    }

    // Binds every view to its record of the match work, in the work's binding order.
    void BindMatchWork(PkbMatchWork* work) {
        using W = PkbMatchWork;
        auto at = [work](int32_t kind, int32_t n) { return work->GetSubTable(kind, n); };
        clock_.Bind(static_cast<PkbClockRecord*>(at(W::kClock, 0)));
        pitch_.Bind(static_cast<PkbPitchRecord*>(at(W::kPitch, 0)));
        for (int32_t s = 0; s < 2; ++s) {
            teamStates_[s].Bind(
                {static_cast<PkbTeamStateRecord*>(at(W::kTeamState, s)), &pitch_, &teams_[s]});
            PkbTeam::Link link{
                &clock_, static_cast<PkbTeamRecord*>(at(W::kTeam, s)), &teamStates_[s], {}};
            for (int32_t m = 0; m < PkbTeam::kMembers; ++m) {
                link.players[m] = {
                    &clock_, &teams_[s],
                    static_cast<PkbPlayerRecord*>(at(W::kPlayer, s * W::kPlayersPerSide + m))};
            }
            teams_[s].Bind(link);
        }
        stats_.Bind(
            {static_cast<PkbStatsRecord*>(at(W::kStats, 0)), &clock_, &teams_[0], &teams_[1]});
        situation_.Bind({static_cast<PkbSituationRecord*>(at(W::kSituation, 0)), &clock_,
                         &teams_[0], &teams_[1], &stats_});
        formationView_.Clear();
        snapshot_.BindHook();
        for (int32_t s = 0; s < 2; ++s) {
            PkbStartingEleven::Link link{
                static_cast<PkbElevenRecord*>(at(W::kEleven, s)), &teamStates_[s], &teams_[s], {}};
            for (int32_t i = 0; i < PkbStartingEleven::kSlots; ++i) {
                link.bodies[i] = {
                    static_cast<PkbBodyRecord*>(at(W::kBody, s * W::kBodiesPerSide + i)),
                    &elevens_[s], i};
            }
            elevens_[s].Bind(link);
        }
        ball_.Bind(static_cast<PkbBallRecord*>(at(W::kBall, 0)));
    }
    // Resets every view (the records stay as they are until the next set-up).
    void ClearViews() {
        formationView_.Clear();
        ball_.Reset();
        for (PkbStartingEleven& eleven : elevens_)
            eleven.Reset();
        situation_.Reset();
        stats_.Unbind();
        for (int32_t s = 0; s < 2; ++s) {
            teams_[s].Reset();
            teamStates_[s].Reset();
        }
        pitch_.Reset();
        clock_.Reset();
    }
    // The views the snapshot writer reads.
    PkbSnapshotWriter::Views SnapshotViews() {
        return {&ball_,
                &situation_,
                {&teamStates_[0], &teamStates_[1]},
                {elevens_[0].IsBound() ? &elevens_[0] : nullptr,
                 elevens_[1].IsBound() ? &elevens_[1] : nullptr}};
    }
    PkbSnapshotWriter* Writer() {
        return dynamic_cast<PkbSnapshotWriter*>(GetComponent(PkbSnapshotWriter::kId));
    }
    // Match start of the views: the pitch dimensions, the match timing, fresh statistics and a
    // full reset of the situation.
    void StartViews() {
        pitch_.SetDimensions(PkbPitch::kMatchDimensions);
        auto* link = static_cast<PkbAppLink*>(GetComponent(0));
        clock_.SetTiming(PkbMatchClock::MatchTiming(link != nullptr ? link->GetRandom() : nullptr));
        stats_.Reset();
        const int32_t fullReset = 0;
        situation_.Begin(&fullReset);
        for (PkbTeam& team : teams_)
            team.ClearSnapshot13();
    }
    // The simulation bracket: everything that advances the simulation runs inside it, drawing
    // from the simulation's own random stream (mode A).
    void BeginSimulation() {
        simulating = 1;
        if (PkbRandom* random = Random())
            random->EnterModeA();
    }
    void EndSimulation() {
        simulating = 0;
        if (PkbRandom* random = Random())
            random->LeaveModeA();
    }
    // The play scheduler's match set-up inside a simulation bracket.
    virtual void StartSimulation() {
        BeginSimulation();
        if (PkbPlayScheduler* scheduler = Scheduler())
            scheduler->SetupMatch();
        EndSimulation();
        ResetCoachMarks();
    }
    // At the match start (restart kind 0): the coach's listed-player marks of every side whose
    // second identity word is 1.
    void ResetCoachMarks() {
        PkbCoachLink* coach = Coach();
        if (coach == nullptr || GetRestartKind() != 0)
            return;
        for (int32_t s = 0; s < 2; ++s) {
            if (teams_[s].IsBound() && teams_[s].GetFlagB() == 1)
                coach->ResetMarks(s);
        }
    }
    // At a stoppage: the coach decides for each side nobody instructed since the last run,
    // never in the penalty shoot-out; then neither side counts as instructed.
    void RunCoach() {
        PkbCoachLink* coach = Coach();
        const PkbSituationRecord* r = situation_.GetRecord();
        const int32_t period = r != nullptr ? r->periodTime.kind : 0;
        if (coach != nullptr && period != 4 && period != 5) {
            for (int32_t s = 0; s < 2; ++s) {
                if (instructed[s] == 0)
                    coach->Decide(s);
            }
        }
        instructed[0] = instructed[1] = 0;
    }
    // The two end steps of a match: the scheduler's match end inside a simulation bracket, then
    // its presentation end, after which the views let go of the match work.
    virtual void StopSimulation() {
        BeginSimulation();
        if (PkbPlayScheduler* scheduler = Scheduler())
            scheduler->EndMatch();
        EndSimulation();
    }
    virtual void EndScheduler() {
        if (PkbPlayScheduler* scheduler = Scheduler())
            scheduler->EndPresentation();
        ClearViews();
    }
    // The scene context's end.
    virtual void EndScenes() {
        sceneContext_.End();
        sceneControlRunning_ = false;
    }
    bool IsSceneControlRunning() const { return sceneControlRunning_; }
    // The match screen starts: the scene context is created for the match, the scene state
    // goes back to its opening values, the crowd sound is reset and every player's play style
    // shows.
    virtual void StartPresentation() {
        PkbSceneStart start;
        start.setup = setup_;
        start.squadImages[0] = PkbMatchSquadImage(0);
        start.squadImages[1] = PkbMatchSquadImage(1);
        sceneContext_.Create(start);
        ResetWipes();
        wipeStarted = 0;
        wipeOutRunning = 0;
        levelMode = 0;
        requestWord = 0;
        command18 = 0;
        ClearRequestQueue();
        ClearCutIn();
        celebrationState = 0;
        static constexpr uint8_t kOpeningFlags[8] = {1, 0, 0, 0, 0, 0, 1, 0};
        for (int32_t i = 0; i < 8; ++i)
            sceneFlags[i] = kOpeningFlags[i];
        alternateLevel = 0;
        transitionState = 0;
        if (PkbMatchLogic* logic = Logic())
            logic->ResetSound();
        ShowPlayStyleReactions();
    }
    // For the team at each end of the pitch, each line-up slot holding a player: the reaction of
    // his play style (style s of 1-75 has reaction s + 24; style 0 none), class 13.
    void ShowPlayStyleReactions() {
        auto* formation = dynamic_cast<PkbEffectService*>(GetComponent(PkbEffectService::kId));
        if (formation == nullptr)
            return;
        const int32_t teamOfSide[2] = {situation_.GetSideOfEnd(0), situation_.GetSideOfEnd(1)};
        for (int32_t side = 0; side < 2; ++side) {
            PkbTeam* team = teamOfSide[side] >= 0 ? GetTeam(teamOfSide[side]) : nullptr;
            if (team == nullptr || !team->IsBound())
                continue;
            for (int32_t slot = 0; slot < PkbStartingEleven::kSlots; ++slot) {
                const PkbPlayer* player = team->GetPlayerBySlot(slot);
                const int32_t style = player != nullptr ? player->GetPlayStyle() : 0;
                if (style >= 1 && style <= 75)
                    formation->ShowReaction(style + 24, 13, side, teamOfSide, slot);
            }
        }
    }
    // The kick-off: the play scheduler places the restart, and a restart is marked pending.
    virtual void BeginPlay() {
        if (PkbPlayScheduler* scheduler = Scheduler())
            scheduler->PlaceRestart();
        MarkRestartPending();
    }
    // The head-up display forgets the pending scene; the scene is no longer armed or chosen.
    void DisarmScene() {
        if (auto* hud = dynamic_cast<PkbMatchHud*>(GetComponent(PkbMatchHud::kId)))
            hud->ForgetScene();
        sceneFlags[1] = 0;
        sceneChoice_.valid = 0;
        sceneSubmitted_ = false;
    }
    void SetCrowdLevel(int32_t level) {
        if (PkbMatchLogic* logic = Logic())
            logic->SetCrowdLevel(level);
    }
    // The scene control's displays of a versus match; the countdown step answers true when the
    // countdown ran out.
    bool VersusCountdownStep() {
        PkbSceneControl* control = SceneControl();
        return control != nullptr && control->CountdownStep();
    }
    void VersusCountdownDraw() {
        if (PkbSceneControl* control = SceneControl())
            control->DrawCountdown();
    }
    void VersusWaitDraw() {
        if (PkbSceneControl* control = SceneControl())
            control->DrawWaiting();
    }
    void VersusWaitStart() {
        if (PkbSceneControl* control = SceneControl())
            control->StartWaiting();
    }
    // The play feed: the phases keep the simulation ahead of the presentation with these, in
    // this order, every frame.
    void TrimSchedule() {
        if (PkbPlayScheduler* scheduler = Scheduler())
            scheduler->Consume(0);
    }
    void PlanAhead() {
        PkbPlayScheduler* scheduler = Scheduler();
        if (playStopped != 0 || scheduler == nullptr)
            return;
        BeginSimulation();
        scheduler->PlanAhead(10, 0);
        scheduler->SyncLimit();
        EndSimulation();
    }
    // 1 when the newest play is a stoppage.
    int32_t SimulateAhead() {
        PkbPlayScheduler* scheduler = Scheduler();
        if (playStopped != 0 || scheduler == nullptr)
            return 0;
        BeginSimulation();
        const bool stopped = scheduler->SimulateAhead();
        EndSimulation();
        return stopped ? 1 : 0;
    }
    int32_t SimulateFromRestart() {
        PkbPlayScheduler* scheduler = Scheduler();
        if (scheduler == nullptr)
            return 0;
        BeginSimulation();
        scheduler->HintRestart();
        scheduler->Consume(0);
        scheduler->PlanAhead(10, 0);
        scheduler->SyncLimit();
        const bool stopped = scheduler->SimulateAhead();
        EndSimulation();
        return stopped ? 1 : 0;
    }
    int32_t RefreshSchedule() {
        PkbPlayScheduler* scheduler = Scheduler();
        if (scheduler == nullptr)
            return 0;
        scheduler->Enqueue(0);
        return scheduler->PrepareEntries(0);
    }
    // Runs the presentation by the frames (the scene steps of the match speed, or the most
    // when catching up); none while a chosen scene waits at its start.
    // After the scheduler advanced: the presentation pairs and motion entries of the plays
    // shown, live with presentation on, from each play's start and end with it off.
    void UpdatePresentationPairs();
    void UpdatePresentationPairsOff();
    void SchedulePresentation(int32_t frames) {
        sceneHold = 0;
        PkbPlayScheduler* scheduler = Scheduler();
        if (playStopped != 0 || scheduler == nullptr)
            return;
        // Without a scene controller no scene can play: the presentation runs on. A scene
        // chosen for a stoppage starts once the stoppage has been shown and applied; a started
        // scene holds nothing.
        if (sceneStartSerial >= 0 && scheduler->GetCurrentSerial() >= sceneStartSerial - 1 &&
            sceneFlags[1] != 0 && sceneChoice_.valid != 0 && IsSceneAllowed(sceneChoice_) &&
            IsSceneControllerReady() && restartScene == 0 && !sceneStarted_) {
            sceneHold = 1;
            frames = 0;
        }
        scheduler->Advance(static_cast<float>(frames));
        if (presentationOff == 0)
            UpdatePresentationPairs();
        else
            UpdatePresentationPairsOff();
    }
    // The feed's per-frame hand-over from the presentation list to the situation, in two
    // halves. The restart half: once the restart's first play shows, the situation is in play;
    // then each new or finished play gets its commentary and marks. The stoppage half: once
    // the stopped play has been shown, the situation takes its restart block (and the match
    // over when it decides the match).
    void ConsumePlaysOff();
    void ConsumeStoppageOff();
    // Presentation on; quiet while the phases catch up after a scene. Returns 1 when the
    // restart taken this frame made the kick-off request (the steps then wait a frame).
    int32_t ConsumePlays(int32_t quiet);
    // The statistics close the playing time of every player on the pitch at the end of the
    // stoppage's period.
    void ClosePlayingTimes(const PkbDeadBallRecord& stoppage);
    // Both sides' teams apply the stoppage (its cards and injuries).
    void ApplyStoppage(const PkbDeadBallRecord& stoppage);
    // The ball record takes the ball position of the main line's oldest play.
    void CopyBallPosition();
    // 1 when the play is stopped, or when the main line's newest play is a stoppage and the
    // scene controller is idle (it holds no scene request; a controller not there holds none).
    int32_t IsPlayConsumed();
    // With presentation on: a foul naming a user's player who is no longer on the pitch
    // raises the user prompt.
    void CheckUserPrompt(const PkbDeadBallRecord& stoppage);

    // The orders collected since the last restart take effect: tactics, substitutions (one
    // whose player was sent off meanwhile is dropped), formations and roles. Cause 0 the
    // match start, 1 after a scene, 2 a stoppage in play.
    void ApplyTeamChanges(int32_t cause);
    void ApplyTactics();
    void ApplySubstitutions();
    void ApplyFormations();
    void ApplyRoles();
    // 1 when either team state holds a pending substitution.
    int32_t HasPendingSubstitutions();
    // The in-match tactics screen works on a copy of the user's squad in the match resources'
    // squad buffer. Open: 1 once the copy is made (or already open), 0 to try again next
    // frame. Close: the edits take effect at once, except the line-up changes, which come back
    // as at most three substitution requests {leading word, count, out count, in count, three
    // line-up slots, three bench entries, closing word}; the peer is sent the new settings.
    struct TacticsChanges {
        int32_t lead;
        int32_t count;
        int32_t outCount;
        int32_t inCount;
        int32_t slots[3];
        int32_t entries[3];
        int32_t closing;
    };
    static constexpr int32_t kTacticsOwner = 1;
    int32_t OpenTacticsScreen();
    int32_t CloseTacticsScreen(TacticsChanges* changes);
    uint8_t tacticsPending = 0;

    // Cause 0 the match start, 1 after a scene, 2 a stoppage in play.
    void StopPlay(int32_t cause) {
        PkbPlayScheduler* scheduler = Scheduler();
        if (playStopped != 0)
            return;
        if (scheduler != nullptr) {
            scheduler->ClearForRestart();
            BeginSimulation();
            scheduler->Restart(cause < 2 ? 1 : 0);
            EndSimulation();
        }
        playStopped = 1;
    }
    void Restart(int32_t cause) {
        StopPlay(cause);
        ApplyTeamChanges(cause);
        if (PkbPlayScheduler* scheduler = Scheduler())
            scheduler->PlaceRestart();
        playStopped = 0;
    }
    // The core's part of a restart in play, then the feed's simulation steps.
    void ResumeAfterRestart() {
        if (IsPlayStateOpen())
            OpenPlayState();
        if (IsRestartPending())
            Restart(2);
        TrimSchedule();
        PlanAhead();
        SimulateAhead();
        RefreshSchedule();
        ShowPlayStyleReactions();
    }
    // Forwarders to the play scheduler.
    void RecoverStamina(int32_t kind) {
        if (PkbPlayScheduler* scheduler = Scheduler())
            scheduler->RecoverStamina(kind);
    }
    PkbBall* RunFrameHooks() {
        PkbPlayScheduler* scheduler = Scheduler();
        return scheduler != nullptr ? scheduler->FrameHooks() : &ball_;
    }

    // Set-up and opening.
    virtual void ResetMatch() {
        flow = Flow();
        flow.openingWipe = 1;
        sceneControlRunning_ = true;
        StartPresentation();
    }
    // The play scheduler's presentation begin (situation, position snapshot), and a restart.
    virtual void BeginSnapshots() {
        if (PkbPlayScheduler* scheduler = Scheduler())
            scheduler->BeginPresentation();
        MarkRestartPending();
    }
    virtual void ApplyOpeningCommands() {}
    virtual void ApplyAutoCommands() {}
    // The teams' line-up data for the formation view.
    virtual void PrepareTeams(int32_t kind) {
        (void)kind;
        formationView_.Compute(teamStates_[0].IsBound() ? &teamStates_[0] : nullptr,
                               teamStates_[1].IsBound() ? &teamStates_[1] : nullptr);
    }
    virtual void PrepareKickOff(int32_t kind) {
        (void)kind;
        flow.kickOffPrepared = 1;
    }
    virtual void RunOpeningStep() {}
    // Play and restart: the phases run the play feed through these.
    virtual void ApplyActions() { RefreshSchedule(); }
    // Situation phase 0 becomes 1.
    virtual void EnsureInPlay() { OpenPlayState(); }
    // Takes the pending restart: the restart-pending byte is cleared and play restarts.
    virtual void ResetRestart(int32_t kind) {
        if (PkbSituationRecord* r = situation_.GetRecord())
            r->markByte = 0;
        Restart(kind);
    }
    virtual void PlanPlayers() { TrimSchedule(); }
    virtual void MovePlayers() { PlanAhead(); }
    virtual void ResolveActions() { SimulateAhead(); }
    virtual bool IsPlayStopped() {
        const int32_t phase = GetSituationPhase();
        return phase == kRestart || phase == kFullTime;
    }
    virtual void PlaceBall() {}
    virtual void MarkRestart() { MarkRestartPending(); }
    // At a restart after a stoppage the coach decides for every side nobody instructed since
    // (outside the shoot-out); what he orders takes effect as play restarts.
    virtual void RunPlayStep() { RunCoach(); }
    virtual void FinishRestart() {}
    virtual bool IsRestartTaken() { return false; }
    virtual bool IsRestartStop() {
        return GetSituationPhase() == kRestart && !IsSubstitutionBreak();
    }
    // Stoppage and end.
    // Both sides' team actions and every player's effects end.
    virtual void ClearPlayEffects() {
        for (int32_t s = 0; s < 2; ++s) {
            PkbTeam* team = GetTeam(s);
            if (team == nullptr || !team->IsBound())
                continue;
            team->ClearTeamActions();
            for (int32_t m = 0; m < PkbTeam::kMembers; ++m) {
                if (team->PlayerObject(m).IsBound())
                    team->PlayerObject(m).ClearAllEffects();
            }
        }
    }
    // The line-up players recover at a stoppage, by its kind.
    virtual void RestPlayers(int32_t kind) { RecoverStamina(kind); }
    virtual void CopyStats() {}
    // Writes the bound result block from the match work once the match is over.
    virtual void WriteResult() {
        if (result_ != nullptr)
            WriteResultBlock(*result_);
        // The next match starts at this one's speed, unless it ran without presentation.
        if (viewSettings != nullptr && presentationOff != 1)
            viewSettings[16] = static_cast<uint8_t>(GetLevel());
        flow.resultWord = 1;
    }
    virtual void DecidePostMatch() {
        if (flow.postMatchStage == 0)
            flow.postMatchStage = flow.deciderNeeded ? 1 : 2;
    }
    virtual bool RunDecider() { return false; }
    // Logic steps; the run's result goes to CommitStep.
    // The presentation runs by the match speed's scene steps, or the most while catching up
    // (flag set).
    virtual int32_t StepLogic(float speed, int32_t flag) {
        (void)speed;
        SchedulePresentation(flag != 0 ? GetMaxSceneSteps() : GetSceneSteps());
        if (presentationOff != 0) {
            ConsumePlaysOff();
            ConsumeStoppageOff();
            return 0;
        }
        return ConsumePlays(flag);
    }
    virtual int32_t StepLogicFast() { return 0; }
    // The logic step's result: whether a restart was taken this frame.
    virtual void CommitStep(int32_t result) { AdvanceClock(result); }
    // Unless the play is stopped, the situation's clock takes the frames shown this step.
    void AdvanceClock(int32_t taken) {
        PkbPlayScheduler* scheduler = Scheduler();
        if (playStopped == 0 && scheduler != nullptr)
            scheduler->AddSituationTime(scheduler->GetStepFrames(), taken);
    }
    virtual void UpdateSnapshot() {
        if (PkbSnapshotWriter* writer = Writer())
            writer->Update(&snapshot_, SnapshotViews());
    }
    // The presentation requests are the phases' deferred events: the cut-in steps, and the
    // phases see how many requests wait and which runs first.
    virtual void UpdateEvents() {
        UpdateCutIn();
        SyncDeferredEvents();
    }
    void SyncDeferredEvents() {
        flow.deferredEvents = requestCount;
        flow.currentEvent = requestCount > 0 ? requests[0].words[0] : -1;
    }
    // Scenes and events.
    virtual void StepPresentation() {}
    // Steps the scene control; with presentation off that is the scenes' answer below.
    virtual void SyncSceneWait() { AnswerScenesOff(); }
    // With presentation off no scene plays: the half-time or stoppage scene (scene state 4 or
    // 5) and the break scene (7) are over as soon as they are asked for, and the final scene
    // (10) has played to its end (11). With presentation on they wait for the scene controller:
    // once it is there and plays no scene, they are over too.
    void AnswerScenesOff() {
        const PkbGmscHooks& gmsc = PkbGmscHookTable();
        if (presentationOff != 0 ||
            (gmsc.isPlaying != nullptr && gmsc.isPlaying(sceneContext_) == 0))
            AnswerScenes();
    }
    // The scene the phases ask for counts as played to its end.
    void AnswerScenes() {
        switch (flow.sceneState) {
            case 4:
            case 5:
                flow.sceneFinished = 1;
                flow.sceneState = 0;
                break;
            case 7:
                flow.sceneDone = 1;
                break;
            case 10:
                flow.sceneState = 11;
                break;
            default:
                break;
        }
    }
    virtual bool RunStoppageScene() { return false; }
    // The phases' scene start, playing scene and closing wipe (sub-states 2, 3 and 4). Without
    // a scene controller to play it, each is over at once.
    virtual bool BeginStoppageScene() { return !PlaysScenes() || StartScene() != 0; }
    virtual bool StepStoppageScene() { return !PlaysScenes() || PlayScene() != 0; }
    virtual bool EndStoppageScene() { return !PlaysScenes() || EndScene() != 0; }
    // The head request's cut-in shows.
    virtual void PlayEvent(int32_t eventId) { ShowCutIn(eventId); }
    // The head request runs; true when the queue is done, *stoppageScene when it reached
    // request 1 (the chosen scene starts).
    virtual bool NextEvent(bool* stoppageScene) {
        int32_t out = 0;
        const bool done = ProcessRequests(&out) != 0;
        *stoppageScene = out != 0;
        SyncDeferredEvents();
        return done;
    }
    virtual void StepSceneHeld() { StepPausedScene(); }
    virtual void StepEventsHeld() {}
    // The scene control's pass of the 3D scene: the controller links the loaded scene into it.
    virtual void StepSceneControl();
    virtual void StepEventScene() {}
    // Draws.
    virtual void DrawScene() {}
    virtual void DrawStoppage() {}
    virtual void DrawRestart() {}
    virtual void DrawSceneOverlay() {}
    virtual void DrawSceneSlot2() {}
    virtual void DrawSceneSlot3() {}

    // Set-up: binds the views, resets the set-up state, turns every presentation switch on and
    // fills the side link table (team state 0, team state 1, team 0, team 1) when given.
    void Bind(PkbMatchWork* work, const PkbMatchSetup* setup, MatchResultBlock* block,
              void** sideLinks) {
        BindMatchWork(work);
        setup_ = setup;
        simulating = 0;
        playStopped = 0;
        oneShot = 1;
        result_ = block;
        ResetWipes();
        versus = 0;
        restartScene = 0;
        userPrompt = 0;
        instructed[0] = instructed[1] = 0;
        for (uint8_t& s : switches)
            s = 1;
        if (sideLinks != nullptr) {
            sideLinks[0] = &teamStates_[0];
            sideLinks[1] = &teamStates_[1];
            sideLinks[2] = &teams_[0];
            sideLinks[3] = &teams_[1];
        }
    }
    // Switches 0-6 from view setting bytes 0-6, the crowd and effect levels from bytes 7 and 8.
    void ApplyViewSettings(const uint8_t* settings) {
        for (int32_t i = 0; i < 7; ++i)
            switches[i] = settings[i];
        if (PkbMatchLogic* logic = Logic())
            logic->SetLevels(settings[7], settings[8]);
    }
    void SetVersusSwitches(int32_t off) {
        for (int32_t i = 0; i < 5; ++i)
            switches[i] = off == 0 ? 1 : 0;
        switches[5] = switches[6] = 1;
        if (PkbMatchLogic* logic = Logic())
            logic->SetLevels(7, 7);
    }
    void ClearSwitches() {
        for (uint8_t& s : switches)
            s = 0;
    }
    // Opens the presentation's panel (component 25).
    void ShowPresentationPanel() {
        if (auto* p = dynamic_cast<PkbMatchPresenter*>(GetComponent(PkbMatchPresenter::kId)))
            p->ShowPanel();
    }
    // The first side whose controller word is 0; side 0 when neither is.
    int32_t GetUserSide() {
        for (int32_t s = 0; s < 2; ++s) {
            if (teams_[s].IsBound() && teams_[s].GetController() == 0)
                return s;
        }
        return 0;
    }
    // Both sides coached automatically: no side takes the user's orders.
    bool IsComputerMatch() {
        return teams_[0].IsBound() && teams_[1].IsBound() && teams_[0].GetFlagB() != 0 &&
               teams_[1].GetFlagB() != 0;
    }
    int32_t GetUserPrompt() const { return userPrompt; }
    void ClearUserPrompt() { userPrompt = 0; }
    // The match-play phase takes a raised user prompt: the restart becomes a substitution
    // break, in which the user replaces the player who left the pitch.
    bool TakeUserPrompt() {
        if (userPrompt == 0)
            return false;
        situation_.SetSubstitutionBreak();
        userPrompt = 0;
        return true;
    }

    // The situation's play state: 0 restart placed, 1 waiting for the restart, 2 in play,
    // 3 stopped with the next restart decided, 4 match over; -1 while unbound. The restart
    // kind is the first word of the stoppage record (1 a kick-off).
    int32_t GetPlayState() const {
        const PkbSituationRecord* r = situation_.GetRecord();
        return r != nullptr ? r->phase : -1;
    }
    int32_t GetRestartKind() const {
        const PkbSituationRecord* r = situation_.GetRecord();
        return r != nullptr ? r->phaseData[0][0] : 0;
    }
    bool IsMatchOver() const { return GetPlayState() == 4; }
    bool IsKickOffReady() const { return GetPlayState() == 3 && GetRestartKind() == 1; }
    bool IsRestartReady() const { return GetPlayState() == 3 && GetRestartKind() != 1; }
    bool IsPlayStateOpen() const {
        const int32_t state = GetPlayState();
        return state < 1 || state > 4;
    }
    // Play state 0 becomes 1.
    bool OpenPlayState() { return situation_.BeginPhase(); }
    // The situation's restart-pending byte; marking sets it from 0 to 1.
    bool IsRestartPending() const { return situation_.GetMark() != 0; }
    void MarkRestartPending() { situation_.SetMark(); }
    // What the match-play phase reads of the situation record: its phase (-1 while unbound),
    // whether a decided restart (phase 3) is a substitution break (the second mark byte), the
    // hold word (while it is not 0 only scene playback and the cut-in queue run), and the
    // stoppage kind the players recover by at a break: the current period (0 while unbound).
    int32_t GetSituationPhase() const { return GetPlayState(); }
    bool IsSubstitutionBreak() const {
        const PkbSituationRecord* r = situation_.GetRecord();
        return r != nullptr && r->markByteB != 0;
    }
    bool IsPlayHeld() const { return situation_.IsWord356Set(); }
    int32_t GetStoppageKind() const {
        const PkbSituationRecord* r = situation_.GetRecord();
        return r != nullptr ? r->periodTime.kind : 0;
    }

    // The match speed: the situation level (the alternate level while a scene plays), 0..2.
    int32_t GetLevel() {
        if (levelMode == 1)
            return alternateLevel < 0 ? 0 : (alternateLevel > 2 ? 2 : alternateLevel);
        const PkbSituationRecord* record = situation_.GetRecord();
        if (record == nullptr)
            return 0;
        return record->level < 0 ? 0 : (record->level > 2 ? 2 : record->level);
    }
    int32_t GetSceneSteps() {
        static constexpr int32_t kSteps[3] = {2, 5, 10};
        return kSteps[GetLevel()];
    }
    int32_t GetStepsPerFrame() {
        static constexpr int32_t kSteps[3] = {1, 3, 5};
        return kSteps[GetLevel()];
    }
    int32_t GetMaxSceneSteps() const { return 10; }

    // Presentation requests: a queue of 14 {id, phase 1 new / 2 running, value, start action,
    // wait kind, wait frames, priority}, higher priorities first and equal ones in arrival
    // order; a request id outside 0-23 or a full queue adds nothing.
    void PostRequest(int32_t id, int32_t value);
    bool IsRequestQueued(int32_t id) const;
    // Runs the head request; 1 when the queue is empty or has reached request 1 (then *out is
    // 1 and the queue is emptied: the chosen scene starts).
    int32_t ProcessRequests(int32_t* out);
    // The white fade of a request: 1 once the screen is uncovering or clear.
    int32_t WaitFade(bool cue);
    // Player cut-ins: 1 when the request is accepted. One of lower priority than the cut-in in
    // progress is refused, one of equal priority too unless it is for the user's side or the
    // match is a versus match.
    int32_t RequestCutIn(int32_t id, int32_t value, int32_t priority, const PkbCutInRecord& record);
    bool IsCutInAllowed(const PkbCutInRecord& record) const;
    void DropStaleRequests();
    // A scheduled step of an armed big-chance scene (presentation switch 3 off): a cue 2 in
    // the step's window (c, b] whose first actor is not his team's role-6 player plays the
    // scene control's chance cut-in and queues request 23, once a step.
    void CheckChanceCutIn(const PkbPlayRecord& play, float b, float c);
    void UpdateCutIn();
    void ShowCutIn(int32_t id);
    int32_t WaitCutIn();
    void ResetCutIn() { ClearCutIn(); }
    PkbCutInRecord GetCutInRecord() const {
        return {cutInRecord[0], cutInRecord[1], cutInRecord[2], cutInRecord[3]};
    }
    // Scene selection's filters of a chosen record: whether the presentation switches allow
    // it, and its class 0..6 for playback.
    bool IsSceneAllowed(const PkbSceneChoice& record) const;
    static int32_t SceneClass(const PkbSceneChoice& record);
    // The kind, gate, shoot-out, scene-table and repeat-filter steps of a choice whose
    // searches found a stretch (*record filled, valid); false when a step drops it. The table
    // answers whether scene id allows kind 1, 2 or 4 (null: every kind).
    using SceneKindTable = bool (*)(int32_t sceneId, int32_t kind);
    bool FilterSceneChoice(PkbSceneChoice* record, int32_t endMinute, int32_t bigChanceStyle,
                           SceneKindTable table);
    // Whether the scene scripts' scene table lets a scene id show an opening of kind 1, 2 or 4
    // (its columns 35, 36 and 37); every kind without the table.
    static bool SceneAllowsOpening(int32_t sceneId, int32_t kind);
    // Byte `column` of a scene id's row of the scene table; 1 (allowed) without the table.
    static int32_t SceneTableByte(int32_t sceneId, int32_t column);
    // A team's big-chance score: by its pair-relation score (40, 50, 60, 70 or more: -5, -2,
    // 0, 1, 2) plus by the mean of its six squad values (the same rows, 3 above 70).
    static int32_t BigChanceScoreOf(int32_t cohesion, int32_t mean);
    // The big-chance style of a chosen kind-0 or kind-2 scene, 255 none: only a goal scene
    // whose (end x start) mod 100 falls below its team's score qualifies; kind 2 gives 8 or 9
    // for a receiver who is the key player, kind 0 a style by the stretch's serials and action
    // level (10 for a close team, by the serials).
    static int32_t BigChanceStyleOf(const PkbSceneChoice& record, int32_t score, int32_t cohesion);
    int32_t ChooseBigChanceStyle(const PkbSceneChoice& record);
    // Scene selection, every frame of play with presentation on and scenes enabled: chooses
    // and arms a scene, has the scene controller load it, and answers 1 when it must start
    // now (its playback is then prepared).
    int32_t UpdateSceneChoice();
    // 1 when a scene was chosen into *record (its start and end serials with it).
    int32_t ChooseScene(PkbSceneChoice* record);
    // 1 when the chosen open-play stretch has been shown past its end.
    int32_t IsSceneEndPassed();
    // The match-play phase's frame of scene selection: drops a played or passed choice, then
    // updates it; 1 when the chosen scene starts now.
    int32_t StepSceneChoice();
    // The searches over the last plays of the main line, and their helpers.
    int32_t FindOpenPlayScene(PkbSceneChoice* record, int32_t lookback);
    // The main line's held plays by serial, as the scene searches read them.
    class ScenePlays {
      public:
        virtual ~ScenePlays() = default;
        virtual const PkbPlayRecord* Find(int32_t serial) const = 0;
        virtual int32_t NewestSerial() const = 0;
    };
    // Whether a play of the search window makes a scene (`first`: it is the newest play or
    // the one before it): sets the scene id, the stoppage-based word and the attacking team,
    // and moves the end serial when the scene ends on another play.
    bool ClassifyScenePlay(PkbSceneChoice* record, const ScenePlays& plays,
                           const PkbPlayRecord& play, bool first);
    // The highest option class (2, 1, else 0) among the open plays of serials low..high.
    static int32_t ScanActionLevel(const ScenePlays& plays, int32_t low, int32_t high);
    // The opening of a chosen scene from the play before its start play (d: the start serial
    // mod 7): a code 0..6 by that play's option and direction, the start moved one play earlier
    // for an option of class 5; without that play, an open-play scene becomes kind 1, 2 or 4
    // by the restart the start play begins with. 0 when the play before is the other side's.
    int32_t ChooseOpening(PkbSceneChoice* record, const ScenePlays& plays,
                          const PkbPlayRecord& start, int32_t d);
    // The players of an open-play scene from its end play E and the play before it, Q.
    void NameScenePlayers(PkbSceneChoice* record, const PkbPlayRecord& e, const PkbPlayRecord* q);
    // In either penalty box.
    bool InPenaltyBox(const float* position) const;
    int32_t FindSetPieceScene(PkbSceneChoice* record, int32_t lookback, bool openFound);
    // Whether the statistics' last card is a second booking of the team's member.
    bool IsSecondBooking(int32_t team, int32_t member);
    // The squad index of the player in a team's line-up slot (-1 none).
    int32_t SquadIndexOf(int32_t team, int32_t slot);
    int32_t FindSceneStart(int32_t end, int32_t low, int32_t team, int32_t shot, int32_t kind);
    bool CollectSceneDetails(PkbSceneChoice* record);
    // The styles of a scene without detail entries, from the main line's oldest serial o: the
    // attacking style o mod 4, style B o mod 12, defending style C 0 and defending style D by
    // o mod 9, 0 where the scene table does not allow it (the style B table's permissions are
    // the scene scripts' and not carried).
    static void ChooseSceneStyles(PkbSceneChoice* record, int32_t o);
    void RecordPlayerCells(PkbSceneChoice* record, const PkbPlayRecord& start);
    void BallCell(const PkbPlayRecord& play, int32_t team, int32_t* x, int32_t* z);
    // The cell 0..17 across and 0..25 along of a pitch position (mirrored for side 1).
    void PitchCell(const float* position, bool mirrored, int32_t* x, int32_t* z);
    // Wipes and requests of a chosen scene, by its class and start serial.
    void PrepareScenePlayback(const PkbSceneChoice& record);
    // The sounds of a scene script's events and crowd events ({kind 1..10, seconds, volume}).
    void OnScriptEvents(int32_t n, const int32_t* events);
    void OnCrowdEvent(int32_t kind, float seconds, int32_t volume);
    // One frame of the scene start: counts the wipe-in down once the controller plays the
    // scene; 1 when the scene is running.
    int32_t StartScene();
    // One frame of a playing scene: 1 when the scene has ended.
    int32_t PlayScene();
    // The captions of the playing scene at its script's marks 5, 7 and 11.
    void ShowSceneCaptions();
    // The scene controller's frame step, first in every step with presentation on; the scene
    // control leaves its hold mode while a scene plays and enters it while the scene hold is
    // set.
    void UpdateSceneController();
    // With presentation on: the scene controller is still loading what it was given.
    bool IsSceneLoading();
    // One frame of a playing scene while the play is held: one script step without its events,
    // then one frame step.
    void StepPausedScene();
    // One frame of the closing wipe: 1 when the scene is closed.
    int32_t EndScene();
    // The wipes' quads on the 480x272 screen over the scene's 240x136 image: an image quad, or
    // one per band; returns how many (at most 8).
    struct WipeQuad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
        uint32_t colours[4];  // per corner
    };
    static int32_t WipeInQuads(int32_t kind, int32_t length, int32_t counter, WipeQuad out[8]);
    static int32_t WipeOutQuads(int32_t kind, int32_t length, int32_t counter, WipeQuad out[8]);
    // The draw pass's wipes over the controller's scene image: the wipe-in once the scene has
    // started (the scene start), the wipe-out while it counts (the playing scene and its
    // close). Without an image nothing is drawn (said once).
    void DrawWipeIn();
    void DrawWipeOut();
    void DrawWipeQuads(const WipeQuad* quads, int32_t n);
    // The scene is drawn while no wipe-in runs, or once its wipe has started.
    bool IsSceneShown() const { return wipeCounter < 0 || wipeStarted != 0; }
    // One script step of the playing scene: a new element clears the script marks and the
    // element's crowd event passed; with `sounds` the step's scene events and its element's
    // crowd event (once each) sound. 0 when no step was taken.
    int32_t TakeSceneStep(bool sounds);
    // The crowd event last passed in the playing element: {kind, seconds, volume}.
    int32_t sceneElement_ = -1;
    int32_t crowdPassed_[2] = {0, 0};
    float crowdPassedSeconds_ = 0.0f;
    // The repeat filter of open-play scenes: per team the last end serial and minute and
    // whether that scene passed; the big-chance budgets.
    struct RepeatFilter {
        int32_t minute[2] = {-1, -1};
        int32_t endSerial[2] = {-1, -1};
        uint8_t allow[2] = {0, 0};
    };
    RepeatFilter repeatFilter;
    int32_t sceneBudget[2] = {0, 0};

    uint8_t simulating = 0;
    uint8_t playStopped = 0;
    uint8_t sceneHold = 0;
    // Scene selection and playback state.
    struct PresentationRequest {
        int32_t words[7];
    };
    static constexpr int32_t kRequestSlots = 14;
    int32_t sceneStartSerial = -1;
    int32_t sceneEndSerial = -1;
    int32_t wipeCounter = -1;  // -1 idle
    uint8_t wipeStarted = 0;
    int32_t wipeInLength = 0;
    int32_t wipeOutLength = 0;
    int32_t wipeInKind = 1;
    int32_t wipeOutKind = 0;
    uint8_t wipeOutRunning = 0;
    int32_t scriptMarks[4] = {};
    uint8_t toggleFlag = 0;
    uint8_t viewFlag = 0;
    uint8_t command21 = 0;
    // The requested match state (1-14), which the in-match interface follows: 5 the tactics
    // menu is opening, 6 the pick lists are to be checked, 14 the focused control is closed.
    int32_t requestWord = 0;
    uint8_t command18 = 0;
    uint8_t restartScene = 0;
    int32_t requestCount = 0;
    PresentationRequest requests[kRequestSlots] = {};
    int32_t cutInState = 0;
    int32_t cutInCounter = -1;
    int32_t cutInRequest = -1;
    int32_t cutInRecord[4] = {-1, -1, -1, 0};
    int32_t cutInValue = -1;
    int32_t cutInPriority = -1;
    int32_t celebrationState = 0;  // 0 not decided, 1 preparing, 2 done
    int32_t transitionState = 0;   // 0 idle, 1 running, 2 done
    // First frame, scene armed, spare, element start, three flags for the head-up display and
    // the match task, celebration sound.
    uint8_t sceneFlags[8] = {0, 0, 0, 0, 0, 0, 1, 0};
    uint8_t oneShot = 0;
    uint8_t versus = 0;
    // The further words the match task and its in-match controls share with the core (the
    // match state they read is the request word, their head-up display mode the level mode):
    // the versus exchange (1 asked, 2 done), the input lock and pad block of the play-time
    // commands, and the bytes of the tactics entry, the closing, the state-7 hold and the
    // alternate resume.
    int32_t exchangeWord = 0;
    int32_t inputLock = 0;
    int32_t padBlock = 0;
    uint8_t tacticsByte = 0;
    uint8_t closingByte = 0;
    uint8_t state7Hold = 0;
    uint8_t alternateResume = 0;
    uint8_t userPrompt = 0;
    uint8_t instructed[2] = {0, 0};
    // Per side the squad indices of the keeper and the first duty player as last announced;
    // -1 before the first restart.
    int32_t announcedRoles_[2][2] = {{-1, -1}, {-1, -1}};
    int32_t presentationOff = 0;
    uint8_t scenesEnabled = 1;
    // 1 while a scene plays: the in-match interface then hides every control but the focused
    // one and draws no badges.
    int32_t levelMode = 0;
    int32_t alternateLevel = 0;
    uint8_t switches[8] = {};
    // The application's view settings the level is written back to at the end; may be null.
    uint8_t* viewSettings = nullptr;

    // The result block: cleared and bound at set-up, written at the end.
    void BindResult(MatchResultBlock* block) { result_ = block; }
    MatchResultBlock* GetResult() const { return result_; }
    bool IsResultWritten() const;
    // Writes the block; the title-won flag is set when the season says the match decides its
    // competition for the user's side.
    void WriteResultBlock(MatchResultBlock& block);
    bool IsTitleWon() const { return titleWon_ != 0; }
    static void FillSideResult(MatchResultSide& out, const SquadRecord* squad,
                               const PkbStatsSide& stats, int32_t possession);
    // Fills one player record; the float rating (0 for a player who never came on) goes to
    // *rating.
    static void FillPlayerResult(MatchResultPlayer& out, float* rating, const PkbStatsPlayer& stats,
                                 const SquadMember* member, const MatchResultBlock& block,
                                 const MatchResultSide& own, const MatchResultSide& other);
    static float PlayerRating(const PkbStatsPlayer& stats, int32_t line,
                              const MatchResultBlock& block, const MatchResultSide& own,
                              const MatchResultSide& other);
    static int32_t MainPositionIndex(const SquadMember* member, const PkbStatsPlayer& stats);
    static void BreakRatingTie(MatchResultSide& side, const float ratings[23]);
    // The statistics' log as result events; entries that name no valid player, side or kind
    // are dropped. Returns the number written.
    static int32_t ConvertLog(MatchResultBlock& block, const PkbStatsRecord& stats);

    PkbMatchLogic* Logic() {
        return dynamic_cast<PkbMatchLogic*>(GetComponent(PkbMatchLogic::kId));
    }

  private:
    PkbRandom* Random() {
        auto* link = static_cast<PkbAppLink*>(GetComponent(0));
        return link != nullptr ? link->GetRandom() : nullptr;
    }
    PkbCoachLink* Coach() { return dynamic_cast<PkbCoachLink*>(GetComponent(PkbCoachLink::kId)); }
    // The restart half; the kick-off timing's answer (1 when it asked for request 2).
    int32_t ConsumeRestart();
    void ConsumeSteps(bool presentation, bool quiet);
    bool ConsumeStoppage(bool presentation, bool quiet);
    PkbPlayScheduler* Scheduler() {
        return dynamic_cast<PkbPlayScheduler*>(GetComponent(PkbPlayScheduler::kId));
    }
    PkbPlayTimeline* Timeline();
    // The squad index of a player reference taken on a team in a play (-1 when he plays for
    // the other side).
    int32_t SquadIndexOn(const PkbPlayRecord& play, PkbPair who, int32_t team);
    bool IsSceneControllerReady();
    // With presentation on, a created scene context and the controller's calls installed.
    bool PlaysScenes();
    // The scheduler holds the chosen end serial as a finished step, or not at all.
    bool IsSceneStretchShown();
    // The scene controller's two request blocks.
    bool sceneStarted_ = false;
    bool saidSceneGone_ = false;    // a chosen scene that could not start was logged
    bool saidScenePassed_ = false;  // a chosen scene whose start was shown already was logged
    bool saidNoSceneImage_ = false;
    bool saidNoImageSize_ = false;
    // The controller took a request for the armed choice.
    bool sceneSubmitted_ = false;
    int32_t lastSceneEnd_ = -1;  // the newest end serial of a played or dropped scene
    uint8_t sceneRequest_[1380] = {};
    uint8_t sceneDetailRequest_[580] = {};
    PkbSceneControl* SceneControl() {
        return dynamic_cast<PkbSceneControl*>(GetComponent(PkbSceneControl::kId));
    }
    void ResetWipes() {
        wipeCounter = -1;
        wipeInLength = wipeOutLength = 0;
        wipeInKind = 1;
        wipeOutKind = 0;
    }
    void ClearRequestQueue() {
        requestCount = 0;
        for (PresentationRequest& r : requests)
            r = {{-1, 0, -1, 0, 0, 0, 0}};
    }
    void ClearCutIn() {
        cutInState = 0;
        cutInCounter = cutInRequest = cutInValue = cutInPriority = -1;
        cutInRecord[0] = cutInRecord[1] = cutInRecord[2] = -1;
        cutInRecord[3] = 0;
    }
    MatchResultBlock* result_ = nullptr;
    uint8_t titleWon_ = 0;
    PkbMatchClock clock_;
    PkbPitch pitch_;
    PkbTeam teams_[2];
    PkbTeamState teamStates_[2];
    PkbMatchStats stats_;
    PkbSituation situation_;
    PkbPositionSnapshot snapshot_;
    PkbStartingEleven elevens_[2];
    PkbBall ball_;
    PkbFormationView formationView_;
    PkbSceneContext sceneContext_;
    PkbSceneChoice sceneChoice_;
    const PkbMatchSetup* setup_ = nullptr;
    bool sceneControlRunning_ = false;
};

#include "standard/pkb/PkbPlaySchedulerOps.h"
