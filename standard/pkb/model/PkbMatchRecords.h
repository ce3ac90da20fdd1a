#pragma once
// The records of the match work, one sub-table per kind.
#include <cstdint>

struct SquadMember;

// Kind 6: one squad member slot of a side.
struct PkbPlayerRecord {
    static constexpr int kEffectSlots = 14;
    static constexpr int kParams = 55;
    static constexpr int kInstructions = 17;

    const SquadMember* member;
    int32_t memberSlot;
    uint8_t shortName[10];
    int32_t markWord;
    uint8_t markByte;
    uint8_t baseParams[kParams];
    uint8_t curParams[kParams];
    float stamina;
    int32_t counter;
    int32_t spareA[5];
    int32_t slotInts[kEffectSlots][21];
    int32_t slotWord[kEffectSlots];
    int8_t status;
    float statusEnd;
    int32_t spareB[2];
    uint8_t matchFlags[9];
    int32_t instruction[kInstructions];
    int32_t modifiers[kEffectSlots][kInstructions];
    int8_t adjust[kEffectSlots][33];
    struct Grade {
        uint8_t id;
        int8_t modifiers[11];
        uint8_t extra;
    } grades[kEffectSlots];
    uint8_t spareC[12];
    int32_t spareD;
    int8_t boost[27];

    // The state a set-up starts each record from.
    void InitForMatch();
};

// Kind 5: one side. Only the fields the engine reads so far are laid out.
struct PkbTeamRecord {
    struct ListEntry {
        int32_t words[7];
    };
    int32_t controller;
    int32_t flagB;
    const void* squad;
    int32_t side;
    ListEntry lists[2][3];
    int32_t levelNow;
    int32_t levelNext;
    float actions[3];
    int32_t reserved[32];

    void InitForMatch();
};

struct PkbClockRecord {
    const void* matchInfo;
    int32_t words[16];
};
struct PkbPitchRecord {
    float dimensions[16];
};
struct PkbSituationRecord {
    int32_t words[64];
};
struct PkbStatsRecord {
    int32_t words[512];
};
struct PkbElevenRecord {
    int32_t words[32];
};
struct PkbBodyRecord {
    float position2[3];
    int32_t facing2;
    float bodyValue;
    int32_t bodyState;
    int32_t words[16];
};
struct PkbBallRecord {
    float words[32];
};
struct PkbTeamStateRecord {
    int32_t words[128];
};
