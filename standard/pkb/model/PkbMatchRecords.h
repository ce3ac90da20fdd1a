#pragma once
// The records of the match work, one sub-table per kind.
#include <cstddef>
#include <cstdint>

struct SquadMember;
struct SquadRecord;

// Kind 6: one squad member slot of a side.
struct PkbPlayerRecord {
    static constexpr int kEffectSlots = 14;
    static constexpr int kParams = 55;
    static constexpr int kInstructions = 17;

    SquadMember* member;
    int32_t memberSlot;
    uint8_t shortName[10];
    int32_t markWord;
    uint8_t markByte;
    uint8_t baseParams[kParams];
    uint8_t curParams[kParams];
    float stamina;
    int32_t counter;
    int32_t actionCount;  // actions charged by the outcome judge
    float staminaSpent;   // stamina those actions cost
    int32_t spareA[3];
    int32_t slotInts[kEffectSlots][21];
    int32_t slotWord[kEffectSlots];
    int8_t status;
    float statusEnd;
    int32_t cueStreaks[2];  // plays in a row with variant 0, with variant 3
    uint8_t matchFlags[9];
    int32_t instruction[kInstructions];
    int32_t modifiers[kEffectSlots][kInstructions];
    int8_t adjust[kEffectSlots][33];
    struct Grade {
        uint8_t id;
        int8_t modifiers[11];
        uint8_t extra;
    } grades[kEffectSlots];
    // The once-per-match reaction flags: the trait-3 mood, the two trait mood flags, team
    // moments 6 and 7, and the readiness flag.
    uint8_t cueFlags[6];
    uint8_t spareC[6];
    int32_t reactionCount;
    int8_t boost[27];

    // The state a set-up starts each record from.
    void InitForMatch();
};

// Kind 5: one side.
struct PkbTeamRecord {
    struct ActionEntry {
        int32_t wordA;
        uint8_t byteA;
        int32_t wordB;
        float value;
        int32_t wordC;
        uint8_t active;
    };
    struct ListEntry {
        int32_t words[7];
    };
    int32_t controller;  // 0 for the side the user plays
    int32_t flagB;
    SquadRecord* squad;
    int32_t side;
    ActionEntry actions[3];
    int32_t listCount;
    int32_t listWords[2];
    ListEntry lists[2][3];
    // The team instruction in force: state (0 none, 2 shown, 4 counting down), its row 1-41,
    // the frames left and its duration.
    struct TimedOrder {
        int32_t state;
        int32_t instruction;
        float remaining;
        float duration;
    };
    TimedOrder timedOrder;
    int32_t markCount;
    int32_t marks[3];
    int32_t spareWord;
    int32_t levelNow;
    int32_t levelNext;

    void InitForMatch();
};

// The fixture's match information, laid out as the match set-up hands it over.
struct PkbMatchInfoRecord {
    int32_t infoCode;
    uint8_t tieRules[8];
    int32_t tieFlag;
    int32_t tieWordA;
    int32_t tieWordB;
    int32_t legWordA;
    int32_t legWordB;
    int32_t versusLevel;  // a versus match's situation level
    uint8_t infoSideBlock[92];
    uint8_t infoByteA;
    uint8_t infoByteB;
    uint8_t versusPresentation;  // a versus match's presentation byte (0 presentation on)
    uint8_t reserved131;
    int32_t infoWordC;
    int32_t counts[2][2];  // per team: the first and the second count (the reactions' levels)
};
static_assert(offsetof(PkbMatchInfoRecord, tieRules) == 4);
static_assert(offsetof(PkbMatchInfoRecord, tieFlag) == 12);
static_assert(offsetof(PkbMatchInfoRecord, legWordB) == 28);
static_assert(offsetof(PkbMatchInfoRecord, infoSideBlock) == 36);
static_assert(offsetof(PkbMatchInfoRecord, infoByteA) == 128);
static_assert(offsetof(PkbMatchInfoRecord, infoWordC) == 132);
static_assert(offsetof(PkbMatchInfoRecord, versusLevel) == 32);
static_assert(offsetof(PkbMatchInfoRecord, versusPresentation) == 130);

// A point of match time: period kind 0..5, the shoot-out's kick index and turn (-1 outside it)
// and the frames elapsed in the period.
struct PkbPeriodTime {
    int32_t kind;
    int32_t kickIndex;
    int32_t turn;
    float elapsed;
};

// Kind 1.
struct PkbClockRecord {
    static constexpr int kPeriods = 6;
    const PkbMatchInfoRecord* matchInfo;
    float periodLength[kPeriods];
    float periodStart[kPeriods];
    float periodEnd[kPeriods];
    float timeScale;
    int32_t endsFlag;
    int32_t kickoffSide;
    int32_t shootoutFirstSide;
    int32_t shootoutKicks;
};

// Kind 2: the pitch dimensions.
struct PkbPitchRecord {
    static constexpr int kValues = 20;
    float values[kValues];
};

// Kind 3.
struct PkbSituationRecord {
    int32_t sideController[2];
    int32_t sideFlagB[2];
    PkbPeriodTime periodTime;
    int32_t timeA;  // the play clock: frames of play shown
    int32_t timeB;  // the play clock when play last restarted
    int32_t level;
    int32_t phase;
    int32_t phaseData[9][2];
    int32_t startDesc[9];
    uint8_t markByte;
    uint8_t markByteB;
    uint8_t markByteC;
    int32_t countA;
    int32_t countB;
    int32_t slotPairs[1 + 2 * 11][2];  // the header pair, then side 0 and side 1 by slot
    int32_t situationWordA;
    int32_t situationWordB;
    uint8_t shownScore[2];
    uint8_t shownShootoutGoals[2];
    uint8_t shownShootoutMarks[2][8];
    // Plays simulated, and where and when (match time) the shown play stands.
    int32_t playCounter;
    float reference[4];
};

// Kind 4.
struct PkbStatsState {
    PkbPeriodTime time;
    int32_t side;
    uint8_t flags[3];
};
struct PkbStatsBlock {
    uint8_t counts[11];
    float time;
    uint16_t flagCount[3];
};
struct PkbStatsPlayer {
    float timeOn;
    float timeOff;
    int32_t positionCode;
    uint16_t counters[13];
    uint8_t goals;
    uint8_t assists;
    uint8_t kind1;
    uint8_t kind2;
    uint8_t fouls;
    uint8_t bookings;
    uint8_t sendingsOff;
    int32_t injuryState;
    uint8_t conceded;
    uint8_t kind13;
    uint8_t kind14;
    uint8_t kind11;
    uint8_t kind12;
    uint8_t kind15;
    uint8_t kind16;
    uint8_t kind17;
    uint8_t styleUses[5];
};
struct PkbStatsSide {
    PkbStatsBlock totals;
    PkbStatsBlock periods[6];
    PkbStatsPlayer players[23];
};
struct PkbLogEntry {
    int32_t time;
    int32_t side;
    int32_t kind;  // 0 goal, 1 card, 2 injury, 3 other
    int32_t member;
    int32_t value;
    int32_t member2;
};
struct PkbStatsRecord {
    static constexpr int kLogEntries = 64;
    PkbStatsState current;
    PkbStatsSide sides[2];
    int32_t logCount;
    PkbLogEntry log[kLogEntries];
    int32_t tailWord;
    uint8_t extraTimeFlag;
    uint8_t shootoutFlag;
    uint8_t shootoutMarks[2][8];  // 0 none, 1 scored, 2 missed
};

// Kind 7: one side's eleven.
struct PkbElevenRecord {
    int32_t elevenWord0;
    int32_t elevenWord1;
    int32_t slotFlagsFrozen;
};

// Kind 8: the body of one line-up slot.
struct PkbBodyRecord {
    static constexpr int kCommands = 5;
    static constexpr int kCommandWords = 10;
    int32_t bodyState;
    float bodyFloat;
    int32_t action;
    uint8_t actionFlag;
    int32_t prevAction;
    uint8_t prevActionFlag;
    float actionTime;
    float prevActionTime;
    uint8_t placedByte;
    float bodyValue;
    uint8_t flags[3];
    float position[3];
    int32_t facing;
    float position2[3];
    int32_t facing2;
    float position3[3];
    int32_t facing3;
    float tailFloat;
    int32_t tailWords[2];
    float tailFloats[2];
    int32_t placeWord;
    int32_t commandCount;
    int32_t commands[kCommands][kCommandWords];
};

// Kind 9: the ball.
struct PkbBallRecord {
    static constexpr int kCommands = 4;
    static constexpr int kCommandWords = 14;
    static constexpr int kBlockWords = 30;
    int32_t ballMode;
    float position[3];
    float velocity[3];
    float acceleration[3];
    float orientation[3][3];
    float axis[3];
    int32_t spinRate;  // angle units a frame
    int32_t ballTime;
    int32_t commandCount;
    int32_t commands[kCommands][kCommandWords];
    int32_t ballBlock[kBlockWords];
    float framesSinceKick;
};

// Kind 10.
struct PkbTeamStateRecord {
    int32_t values[4];
};
