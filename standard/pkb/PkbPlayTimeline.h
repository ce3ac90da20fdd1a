#pragma once
// Component 16, the play timeline: the rings of simulated play records with their states and
// rising serials, the step that derives each record from the one before, and the pitch grid the
// player decisions place their targets on. Records are kept in blocks from the application's
// allocator (component 0); without one the rings stay empty.
#include <cstdint>

#include "standard/human3d/AreaCellGrid.h"

#include "standard/pkb/action/PkbPlayRecord.h"
#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/judge/PkbPlayTargets.h"

using PkbSkillPlan = PkbMotionChoice;
struct PkbSkillRequest;
struct PkbPlan;
struct PkbPlanInput;

class PkbPlayTimeline : public PkbComponent {
  public:
    static constexpr int32_t kId = 16;
    static constexpr int32_t kRings = 2;  // 0 the main ring, 1 the side ring
    // Slot states.
    static constexpr int32_t kFree = 1;
    static constexpr int32_t kSimulated = 2;
    static constexpr int32_t kPresenting = 3;
    static constexpr int32_t kDone = 4;
    // The category of a play that ends in a foul: the ball at rest, play stops.
    static constexpr int32_t kFoulCategory = 36;

    ~PkbPlayTimeline() override { Release(); }
    void Detach() override { Release(); }

    // Sizes and allocates both rings, resets them and clears the pending restart.
    void Init(int32_t mainCapacity, int32_t sideCapacity);
    // Frees all four storage blocks.
    void Release();
    bool IsInitialised() const { return initialised_; }
    AreaCellGrid& GetGrid() { return grid_; }

    // 1 when a play was simulated; 0 when the main ring has no slot to write.
    int32_t SimulateNext(uint8_t keepRestart);
    void ResumeFromRestart();
    void ResetMainLine();
    void ResetSideLine() { ResetRing(1); }
    // Before simulating after a stoppage: simulates ahead to learn the restart hint of the
    // coming set piece, then starts the main line afresh. Does nothing unless the pending
    // restart's period word is 4 or 5.
    void PlanRestartHint();

    const PkbPlayRecord* GetNewest(int32_t ring) const;
    const PkbPlayRecord* FindBySerial(int32_t serial, int32_t ring) const;
    // With no record, the oldest; null past the newest (or before the oldest).
    const PkbPlayRecord* GetNext(const PkbPlayRecord* record, int32_t ring) const;
    const PkbPlayRecord* GetPrevious(const PkbPlayRecord* record, int32_t ring) const;
    const PkbPlayRecord* GetOldestWithEvent(int32_t ring) const;
    const PkbPlayRecord* GetNewestStopped(int32_t ring) const;
    // 1, or 0 when the record is not held or its slot is free and the state is not free.
    int32_t SetState(const PkbPlayRecord* record, int32_t state, int32_t ring);
    int32_t GetState(int32_t serial, int32_t ring) const;
    int32_t RecycleOldest(int32_t ring);
    int32_t GetCapacity(int32_t ring) const { return IsRing(ring) ? rings_[ring].capacity : 0; }
    int32_t GetCount(int32_t ring) const { return IsRing(ring) ? rings_[ring].count : 0; }
    // The serial of the ring's newest play; -1 while none was simulated since Init.
    int32_t GetNewestSerial(int32_t ring) const { return IsRing(ring) ? rings_[ring].newest : -1; }
    int32_t GetOldestSerial(int32_t ring) const;
    int32_t IsStopped(int32_t ring) const;
    // The players beyond the line in front of the ball for the attacking side (side 1 counts
    // along -z): the ball's z less 0.7 x the penalty-area depth, clamped to 0 .. half the length
    // less the depth. Counted for the players on the pitch (by side and slot), the attacking
    // side's and the other's.
    static void CountPlayersAhead(const PkbPlayRecord& record, int32_t side, float length,
                                  float boxDepth, const uint8_t onPitch[2][11], int32_t* attacking,
                                  int32_t* other);
    // The cue code (255 none) of a play in the window (c, b]: when its ball row ends there, the
    // cue byte of the play's ball-action kind; otherwise the special action's own cue of the
    // cue row (0 or 1), when the play's time shift plus the cue's offset falls there.
    static int32_t ActionCueInWindow(const PkbPlayRecord& record, int32_t cueRow, float b, float c);

    // The step's choice of an action option (the record's candidate actions): an index
    // outside the options leaves no action (motion 0xffff, empty data and actors).
    static void SelectOption(PkbPlayRecord* record, int32_t option);
    // The roles the chosen motion has a part for (variant 1): the ball, and players' roles
    // that hold a player.
    static void SetRoleFlags(PkbActionChoice* choice);
    // When a role the motion flags (variant 1) is left without a player, or the motion is
    // outside the table (read as motion 0), the motion's flags are taken and every present
    // actor becomes {0, 0}.
    static void ValidateActors(PkbActionChoice* choice);
    // A category above 36 reads 0; a strong attacking team (its per-team byte above 8) outside
    // the shoot-out periods takes the category's remapped value.
    static int32_t RemapCategory(int32_t category, const PkbPlayRecord& record);
    // The category table: the category flag, the byte that blocks the ball contact's second
    // flag, the remapped category (255 none) and the cue class (255 none); null above 36.
    struct CategoryRow {
        uint8_t flag;
        uint8_t blocking;
        uint8_t remap;
        uint8_t cueClass;
        int8_t contactSide;   // the first contact's side column: 0 attacking, 1 other, -1 none
        int8_t contactIndex;  // the column whose first slot makes the first contact
    };
    static const CategoryRow* GetCategory(int32_t category);
    // An open play's second key cue of code 18 is dropped when the chosen category's cue class
    // is 1 or 2.
    static void DropSecondCue(PkbPlayRecord* record);
    // Who touched the ball in the chosen action (its present actors by slot): from the
    // previous play's block, the first contact of the category's column with the teammate who
    // had it before, the second contact of a flagged category, the first flag (a teammate of the
    // previous first contact, who played in the flight that brought the ball) and the second
    // flag (the plan's first actor made the first contact, the category does not block it).
    static void UpdateBallContact(PkbBallContact* out, const PkbBallContact& previous,
                                  const PkbPair flight[8], int32_t category,
                                  const PkbActionChoice& c, const PkbPlayRecord& n);

    const PkbRestartSetup& GetPendingRestart() const { return pending_; }
    const PkbSetPieceAim& GetRestartHint() const { return hint_; }
    // The restart block of the last stoppage simulated with the keep-restart flag.
    const PkbDeadBallRecord& GetStoredRestart() const { return stored_; }
    int32_t GetRestartParity() const { return parity_; }
    bool IsFreshStart() const { return fresh_ != 0; }
    // The restart the next fresh play begins with (the match's opening kick-off).
    void SetPendingRestart(const PkbRestartSetup& restart) { pending_ = restart; }

  private:
    struct Ring {
        PkbPlayRecord* records = nullptr;
        int32_t* states = nullptr;
        int32_t capacity = 0;
        int32_t newest = -1;
        int32_t cursor = 0;
        int32_t count = 0;
    };
    static bool IsRing(int32_t ring) { return ring >= 0 && ring < kRings; }
    void ResetRing(int32_t ring);
    // The slot of a serial; -1 when not held.
    int32_t SlotOf(const Ring& r, int32_t serial) const;
    int32_t SlotOfRecord(const Ring& r, const PkbPlayRecord* record) const;
    // Derives a record from the one before (none for a fresh play).
    void RunStep(PkbPlayRecord* out, int32_t serial, const PkbPlayRecord* previous);
    // The open-play decision: the selector's candidate plays, sorted, with the marked one and
    // its sub-candidate, and the role table reset.
    // With the holder's own flag, his own play (kind 0) in place of the situation's; false
    // when that does not apply (no player in possession, or kind 0 already).
    bool DecideOpenPlay(PkbPlayRecord* out, const PkbPlayRecord* previous, bool holdersOwn);
    // The players' busy and idle frames from the claims of the play before.
    static void FillTimings(PkbPlayRecord* out, const PkbPlayRecord* previous);
    // Every player of a line-up claimable and unclaimed, busy as his timing says.
    void PrepareClaims(PkbPlayRecord* out);
    // The plans of the sub-candidates of candidates 0 and 1; the marked one's is the chosen.
    void PlanSubCandidates(PkbPlayRecord* out, const PkbPlayRecord* previous);
    // The holder's options and his choice; -1 without an option.
    int32_t ChooseOption(PkbPlayRecord* out);
    // The contest's variant of the chosen action, with the special skills that fire; 255
    // without an action.
    int32_t ChooseVariant(PkbPlayRecord* n, const PkbPlayRecord* previous);
    // The skills that fit the chosen candidate, drawn and applied to their players (noted in
    // the record); the chosen skill's plan, or null when none fired.
    const PkbSkillPlan* ChooseSkills(PkbPlayRecord* n, const int32_t list[8][2], int32_t variant);
    // The request of the record's primary (k 0) or secondary skill; false for none or one
    // that is never applied.
    static bool AppliedSkill(PkbSkillRequest* r, const PkbPlayRecord& n, int32_t k,
                             const int32_t list[8][2], int32_t motion, int32_t variant);
    // The chosen candidate's plan entry, as the candidate list asked the planner for it.
    static PkbPlanInput OptionPlanInput(const PkbPlayRecord& n, const PkbPlan& chosen);
    // The foul check of the contested action of a chosen plan with a player of the other side
    // (outcomes 1 and 2, never in the shoot-out): a foul draws its sanction, which the chosen
    // action carries to the stoppage, and the fouled player's reaction replaces the action
    // when its players can play it. The sanction code, 255 without a foul.
    int32_t DrawFoul(PkbPlayRecord* n, const int32_t list[8][2], int32_t variant);
    // The chosen action plays the reaction after a foul; false (unchanged) when a role of the
    // reaction has no player or the fouler would not be in it.
    static bool PlayFoulReaction(PkbActionChoice* c, const PkbMotionChoice& reaction,
                                 int32_t variant);
    // Takes back the skills applied for the contest.
    void ClearSkills(const PkbPlayRecord& n, const int32_t list[8][2], int32_t motion,
                     int32_t variant);
    // The chosen action plays a skill's plan: its motion, ball target and kick speed.
    static void PlaySkillPlan(PkbActionChoice* c, const PkbSkillPlan& plan);
    // Options, choice, variant and the finished play.
    void DecideAction(PkbPlayRecord* n, const PkbPlayRecord* previous);

  public:
    // Fixes the chosen play with its variant: its category, roles with their start and end,
    // the ball's end, the step times, the claims, poses and move schedules. Without a chosen
    // plan or a valid action the category is 255 and nobody moves.
    void FinishPlay(PkbPlayRecord* n, const PkbPlayRecord* previous, int32_t variant);
    // The actors checked, a variant of 4 or more read as 1, and the motion's info taken again
    // when the category is unknown.
    static void RefreshActionInfo(PkbActionChoice* c);
    // The kick kind a chosen play kicks with: the option's planned kick, else the kick of the
    // motion's variant; -1 for a motion outside the table, a variant of 4 or more, or neither.
    static int32_t PlayKickKind(int32_t motion, int32_t variant, int32_t planned);

    // The key-player test of a player by his motion state s and its variant word t: a key
    // player (s 2 with t 1 or 2, or a candidate the action confirms) and the mode the action
    // layer is told (2 a key player, 1 when t is 2 but he is none, else t). A candidate is s 2
    // with any other t, or t 1 or 2 with any other s.
    struct KeyPlayerCheck {
        bool direct;
        bool candidate;
        int32_t mode;
    };
    static KeyPlayerCheck CheckKeyPlayerState(int32_t s, int32_t t, bool confirmed);
    // The chosen option's player when he is the play's key player, else none; notes the mode in
    // the record. A player who holds an actor slot without the key-player check is not checked.
    static PkbPair CheckKeyPlayer(PkbPlayRecord* n);

    // The ball holder of a play once its outcome is settled (the outcome's player, else the
    // last one who had the ball), and the two players a goal from this play names: him and
    // the teammate who had the ball before him.
    static void NoteHolder(PkbPlayRecord* n, const PkbPlayRecord* previous);
    // The play's ball-contact block from the previous play's, the previous play's actors
    // standing for the flight's.
    static void NoteBallContact(PkbPlayRecord* n, const PkbPlayRecord* previous);

  private:
    // The key player with the positions' action serial he was found at (none and -1 without).
    static void NoteKeyPlayer(PkbPlayRecord* n);
    // The play's reaction cues: the condition cues of every player.
    void CollectReactionCues(PkbPlayRecord* out);
    // The candidate-to-plan map of a record and the role table's claims by its entries.
    static void MapCandidatePlans(PkbPlayRecord* out);

    Ring rings_[kRings];
    PkbSkillPlan skillPlan_{};
    bool hinting_ = false;  // simulating plays that are thrown away
    // Per ring: its cursor came round since the ring was reset, so every slot may hold a play
    // (else only the slots before the cursor do; the rest still hold the template). Kept in
    // what was padding: the timeline's size stays as it was.
    bool wrapped_[kRings] = {false, false};
    PkbDeadBallRecord working_;
    PkbDeadBallRecord stored_;
    uint8_t fresh_ = 0;
    PkbRestartSetup pending_ = kPkbNoRestart;
    PkbSetPieceAim hint_ = {0xffff, -1};
    int32_t parity_ = 0;
    uint8_t restartBytes_[2] = {0, 0};
    bool initialised_ = false;
    AreaCellGrid grid_;
};
