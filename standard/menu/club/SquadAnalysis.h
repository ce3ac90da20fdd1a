#pragma once
// The squad and player analysis of the training office: a squad's sub-ratings now, at the start
// of the season, projected to its end and at potential, with one finding; one member's counted
// parameters, growth phase and state finding; and the ids of the comment and advice texts the
// analysis screens show (tables 0-5 of the analysis texts).
#include <cstdint>

#include "standard/sim/sim_types.h"

struct PlayerAnalysisEntry {
    int32_t param;
    uint8_t value;
    uint8_t max;
};

struct PlayerAnalysis {
    static constexpr int32_t kMaxEntries = 25;
    uint8_t valid;
    int32_t position;
    uint16_t slotValue;
    int32_t type;
    uint8_t age;
    int32_t growthPhase;
    int32_t entryCount;
    PlayerAnalysisEntry entries[kMaxEntries];
    float mean;
    int32_t best;
    int32_t secondBest;
    int32_t lowest;
    int32_t secondLowest;
    int32_t largestRoom;
    uint8_t current[6];
    uint8_t recorded[6];
    uint8_t projected[6];
    int32_t projectedMean;
    int32_t stateFinding;

    // `slot` may be -1 (a member outside the own squad's slots).
    static void Compute(PlayerAnalysis& record, const SquadRecord& squad, const SquadMember& member,
                        int32_t slot);
    // Table 0, 1 and 2 comments and the table 3 state comment.
    int32_t BestComment() const;
    int32_t RoomComment() const;
    int32_t WeakComment() const;
    int32_t StateCommentId() const;
};

struct TeamAnalysis {
    uint8_t valid;
    int32_t filledStarters;
    int32_t tacticId;
    uint8_t settings[6];
    uint8_t current[6];
    uint8_t seasonStart[6];
    uint8_t projected[6];
    uint8_t potential[6];
    int32_t squadLevel;
    int32_t findingKind;
    int32_t findingGroup;
    int32_t findingGrade;
    int32_t playerFinding;
    int32_t findingSlot;
    PlayerAnalysis findingPlayer;

    static void Compute(TeamAnalysis& record, const SquadRecord& squad);
    // Table 5 comments and the table 4 advice.
    int32_t StrongComment() const;
    int32_t GrowthComment() const;
    int32_t WeakComment() const;
    int32_t AdviceId() const;
};

// The matchdays of the own division's league that the club has still to play: its round count
// less the rounds it has played when it plays in the league, else the league's round count.
int32_t AnalysisMatchdaysLeft(int32_t club);
// The member's 55 parameters projected to the end of the season (practice and match
// experience).
void ProjectParameters(uint8_t* out55, const SquadRecord& squad, const SquadMember& member,
                       int32_t slot);
// Whether parameter row `row` (0..24) counts for position group `group` (0..8).
bool AnalysisParamCounts(int32_t row, int32_t group);
// Index of the first mean band (20, 34, 44, 59, 100) at or above m; 5 when none.
int32_t AnalysisMeanBand(float m);
