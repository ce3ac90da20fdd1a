#pragma once
// MatchTeamRecord: one side of a match as the match presentation sees it: the squad and club,
// the player ids of the 11 starters and the 7 substitutes (-1 for an empty place, a member who
// is not available or one whose match state is neither 1 nor 2), the starters at kick-off, the
// goalkeeper's member slot and the member picked from the first priority list.
// SceneTeamBlock: both sides' records and the set-up, for the human models.
// Module of the match interface; it uses the season data.
#include <cstdint>

struct MatchDayHeader;
struct SquadRecord;

struct MatchTeamRecord {
    static constexpr int32_t kStarters = 11;
    static constexpr int32_t kBench = 7;

    const SquadRecord* squad = nullptr;
    int32_t club = 0;
    int32_t starters[kStarters] = {};
    int32_t bench[kBench] = {};
    int32_t kickOff[kStarters] = {};
    int32_t keeperSlot = 0;
    int32_t priorityPick = 0;

    // Cleared; filled from the squad's active line-up when there is one.
    void Build(const SquadRecord* from);
};

// The squad slot of a line-up place, or -1 when the place cannot play in this match (an empty
// place, a member who is not available or one whose match state is neither 1 nor 2).
int32_t MatchPlaceSlot(const SquadRecord& squad, int32_t slot);

struct SceneTeamBlock {
    const MatchTeamRecord* teams[2] = {nullptr, nullptr};
    const MatchDayHeader* setup = nullptr;
};
