#pragma once
// The play record: the state of play after one action of the ball, as the play timeline keeps
// it in its rings and the action system fills it step by step. It holds no pointer, so a record
// is reset by one copy of the constant template and copied whole between rings.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "standard/pkb/action/PkbDecisionRecord.h"
#include "standard/pkb/action/PkbPairs.h"
#include "standard/pkb/action/PkbPlanRecords.h"
#include "standard/pkb/action/PkbSelectorRecords.h"

// The restart that opens a sequence. Kinds: 0 kick-off, 1 throw-in, 2 corner kick, 3 goal kick,
// 4 free kick, 5 penalty kick, -1 none.
struct PkbRestartSetup {
    int32_t kind;
    int32_t period;
    int32_t counterA;
    int32_t counterB;
    float periodTime;
    float spot[3];
    int32_t side;
};
static_assert(sizeof(PkbRestartSetup) == 9 * 4);
inline constexpr PkbRestartSetup kPkbNoRestart{-1, 0, -1, -1, 0.0f, {0, 0, 0}, -1};

// The stoppage that ends a step: code 0..13, anything else the ball in play.
struct PkbDeadBallRecord {
    int32_t code;
    int32_t period;
    int32_t counterA;
    int32_t counterB;
    float time;
    float spot[3];
    PkbPair first;
    PkbPair second;
    PkbPair third;     // the offending or offside player
    int32_t sanction;  // a foul's sanction code 0..11 (signed byte), 255 none
    float thirdPosition[3];
};
static_assert(sizeof(PkbDeadBallRecord) == 18 * 4);
static_assert(offsetof(PkbDeadBallRecord, first) == 8 * 4);
static_assert(offsetof(PkbDeadBallRecord, sanction) == 14 * 4);
static_assert(offsetof(PkbDeadBallRecord, thirdPosition) == 15 * 4);
inline constexpr PkbDeadBallRecord kPkbBallInPlay{
    -1, 0, -1, -1, 0.0f, {0, 0, 0}, {-1, 0}, {-1, 0}, {-1, 0}, 255, {0, 0, 0}};

// The shoot-out kick in progress: result 0..3 (else unknown); aim byte 0 a motion-list index
// (above 36 unknown), byte 1 an aim zone (above 11 unknown).
struct PkbSetPieceAim {
    int32_t result;
    int32_t aim;
};

// The period record: period code 0..5, the two shoot-out counters and the time in the period.
struct PkbPeriodRecord {
    int32_t period;
    int32_t counterA;
    int32_t counterB;
    float time;
};

// One candidate action of a step: its source (plan index, -1 a teammate), its target record
// (play kind first), the actor and the evaluation words.
struct PkbCandidate {
    int32_t source;
    int32_t target[5];
    PkbPair actor;
    int32_t evaluation[14];
};
static_assert(sizeof(PkbCandidate) == 22 * 4);

// The action parameters of a chosen action, as the workers read them.
struct PkbActionParams {
    float target[3];  // where the ball is aimed
    int32_t targetFacing;
    int32_t ballActor;  // 255 none
    int32_t kickKind;
    float maxBallSpeed;
    int32_t weakSide;
    int32_t words[5];
};
static_assert(sizeof(PkbActionParams) == 13 * 4);

// The words of a chosen action from its variant on.
struct PkbActionTail {
    int32_t variant;  // byte, 255 none
    int32_t subMotion;
    int32_t flag;
    float duration;
    int32_t actionKind;  // byte 0..36, 255 none
    int32_t secondKind;  // byte, 255 none
    int32_t sanction;    // a foul's sanction code 0..11 (byte), 255 no foul
    int32_t spare;
};
static_assert(sizeof(PkbActionTail) == 8 * 4);

// One role's part of a chosen action: where it starts and where it ends.
struct PkbScheduleGroup {
    float time;
    float position[3];
    int32_t facing;
    int32_t tag;
};
struct PkbScheduleEntry {
    PkbScheduleGroup first;
    PkbScheduleGroup second;
};

// The action chosen in a step.
struct PkbActionChoice {
    int32_t candidate;  // signed byte; valid 0..19 and below the candidate count
    int32_t motion;     // 16-bit; valid below 1148, 0xffff none
    PkbActionParams params;
    PkbActionTail tail;
    uint8_t roleFlags[8];
    PkbPair roles[8];
    PkbPair contact;  // the player who will touch the ball
    PkbPair offside;
    PkbScheduleEntry schedule[8];
};

// The action in progress, carried from the step in which it was chosen.
struct PkbActionState {
    int32_t serial;
    int32_t side;
    int32_t candidate[7];
    int32_t motion;
    PkbActionParams params;
    uint8_t roleFlags[8];
    PkbPair roles[8];
    PkbActionTail tail;
    float ballStart[3];
    PkbPair holder;
    float elapsed;
    int32_t clockMode;
    PkbPair opposing6;
    PkbPair opposing3;
};
static_assert(sizeof(PkbActionState) == 60 * 4);
static_assert(offsetof(PkbActionState, motion) == 9 * 4);
static_assert(offsetof(PkbActionState, roleFlags) == 23 * 4);
static_assert(offsetof(PkbActionState, tail) == 41 * 4);
static_assert(offsetof(PkbActionState, ballStart) == 49 * 4);
static_assert(offsetof(PkbActionState, elapsed) == 54 * 4);
static_assert(offsetof(PkbActionState, opposing6) == 56 * 4);

// An action of a recent step that still has an effect; free while its event word is 0.
struct PkbPlayEvent {
    int32_t serial;
    int32_t motion;
    int32_t variant;
    int32_t word;
    int32_t byte;
    PkbPair roles[8];
};

// What the step handler settled: who has the ball, where, and what follows. Types: 0 a role of
// the action has it; 1, 2 the two-role outcomes; 3 the other side's role-3 player; 4-7 loose
// or kicked balls, 10, 11 those towards a role-3 player; 8, 9, 12-14 keeper outcomes; 15-20
// the restarts.
struct PkbStepOutcome {
    int32_t type;
    uint8_t aux;
    PkbPlacement ball;
    float reach;
    PkbRoleRef target;
    PkbRoleRef second;
};

// Busy and idle frames of a player for the step.
struct PkbTimingRecord {
    float busy;
    float idle;
};

struct PkbMoveSegment {
    int16_t start;
    int16_t duration;
    float x;
    float z;
    int16_t facing;
    uint8_t state;
    uint8_t variant;
    int32_t continues;
    int32_t used;
};
static_assert(std::is_same_v<decltype(PkbMoveSegment::start), int16_t>);
static_assert(offsetof(PkbMoveSegment, x) == 4 && offsetof(PkbMoveSegment, facing) == 12);
static_assert(sizeof(PkbMoveSegment) == 24);

struct PkbPoseGroup {
    float time;
    float position[3];
    int32_t facing;
    uint8_t state;
    uint8_t variant;
    int32_t offside;  // players only: -1 not judged, 0 onside, 1 level, 2 offside
};

struct PkbPlayerPlan {
    PkbPoseGroup now;
    PkbPoseGroup atAction;
    PkbMoveSegment moves[4];
};

struct PkbDefenceLine {
    struct Group {
        int32_t slot;
        float player[3];
        float point[3];
    };
    Group now;
    Group atAction;
};

struct PkbPositions {
    float earliestStart;
    int32_t nowSerial;
    int32_t actionSerial;
    PkbPoseGroup ballNow;
    PkbPoseGroup ballAtAction;
    PkbPlayerPlan players[2][11];
    PkbDefenceLine lines[2];
};

// Who touched the ball: the first contact of the play and the teammate's contact before it,
// the second contact and the one before him ({-1, -1} none), and two flag bytes.
struct PkbBallContact {
    PkbPair first;
    PkbPair previous;
    PkbPair second;
    PkbPair secondPrevious;
    uint8_t flags[2];
};

struct PkbPlayRecord {
    static constexpr int32_t kEvents = 3;
    static constexpr int32_t kCandidates = 20;
    static constexpr int32_t kDecisionWords = 1024;

    int32_t serial;
    PkbRestartSetup restart;
    PkbDeadBallRecord deadBall;
    PkbSetPieceAim aim;
    PkbActionState action;
    PkbPlayEvent events[kEvents];
    PkbPeriodRecord period;
    uint8_t score[2];
    int32_t teamOfSide[2];
    float ballTiming[3];  // time left, ball end frame, ball start frame
    int32_t side;         // in possession
    uint8_t changed;
    float possessionTime;
    int32_t nextCode;
    PkbStepOutcome outcome;
    int32_t role6Slot[2];
    int32_t role0Slot[2];
    // The player decisions' plans.
    PkbDecisionBlock decision;
    // The play selector's candidate plays, availability, sub-candidate and role table.
    PkbSelectorBlock selector;
    PkbTimingRecord timings[2][11];
    // The candidate actions planned (the selector's sub-candidates), their plans and the
    // players' claims; the chosen plan is index 0 when `plans.current` is 0.
    int32_t actionCount;
    PkbCandidateAction actions[PkbSubCandidateList::kSubCandidates];
    PkbPlanList plans;
    PkbClaim claims[2][11];
    uint8_t candidateCount;
    PkbCandidate candidates[kCandidates];
    PkbActionChoice choice;
    float stepTimes[3];         // duration, motion length, extra time
    float participantTimes[4];  // the chosen plan's participants' own times in the extra time
    PkbPlacement ballEnd;
    PkbPair holder;
    PkbPair afterHolder[2];
    int32_t eventWord;
    uint8_t eventByte;
    PkbPositions positions;
    // The special skills that fired in the contest: primary and secondary skill ids and their
    // roles (-1 none).
    int32_t skills[2];
    int32_t skillRoles[2];
    PkbBallContact ballContact;
    // The play's two key cues: a cue code (0 none) and the chosen action's actor slot 0..7
    // that it names (255 none).
    struct KeyCue {
        int32_t code;
        int32_t actor;
    };
    KeyCue keyCues[2];
    // The chosen option's player when his part in the action makes him its key player (none
    // {-1, 0}), the positions' action serial he was found at (-1 none) and the key-player mode
    // for the action layer: 2 a key player, 1 a candidate seen running, else his state variant.
    PkbPair keyPlayer;
    int32_t keyPlayerTime;
    int32_t keyPlayerMode;

    // The empty record that a slot of the timeline is reset to.
    static const PkbPlayRecord& Template();
};
using PkbSnapshot = PkbPlayRecord;
static_assert(PkbPlanList::kPlans == PkbPlayRecord::kCandidates);
static_assert(std::is_trivially_copyable_v<PkbPlayRecord>);

// The empty records the template and the action system share.
const PkbActionState& PkbEmptyActionState();
const PkbPlayEvent& PkbFreePlayEvent();
const PkbCandidate& PkbEmptyCandidate();
const PkbBallContact& PkbEmptyBallContact();
