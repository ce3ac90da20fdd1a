#pragma once
// The block a finished match hands back to the season: competition, event log, one side record
// per club with its 23 player records, and the outcome. The 3D match and the text match both
// write it; the season applies it. The layout is exchanged as it stands.
// Module of the season data; it uses the tie rules.
#include <cstddef>
#include <cstdint>
#include <cstring>

struct MatchResultEvent {
    int32_t minute;
    int32_t side;
    int32_t type;    // 0 empty, 1 goal, 2 card, 3 substitution, 4 injury
    int32_t player;  // 0..22: scorer, booked player, player coming on, injured player
    // Goal: assisting player or -1; card: byte 0 yellow cards of the booking (1 or 2), byte 1 red
    // card; substitution: player going off; injury: severity.
    uint8_t detail[4];
    uint8_t reserved[8];

    int32_t DetailWord() const {
        int32_t v;
        std::memcpy(&v, detail, sizeof v);
        return v;
    }
    void SetDetailWord(int32_t v) { std::memcpy(detail, &v, sizeof v); }
};
static_assert(sizeof(MatchResultEvent) == 28);
static_assert(offsetof(MatchResultEvent, player) == 12);
static_assert(offsetof(MatchResultEvent, detail) == 16);
static_assert(offsetof(MatchResultEvent, reserved) == 20);

struct MatchResultPlayer {
    int32_t playerId;
    // 2 in the starting eleven, 1 substitute, 0 not in the match squad; the text match writes
    // the member's match state word as it stands.
    int32_t role;
    uint8_t goals;
    uint8_t conceded;  // while keeping goal
    uint8_t assists;
    uint8_t rating;  // 0..100 in steps of 5; 0 when he did not play
    uint8_t yellowCards;
    uint8_t redCards;
    uint8_t reserved14[2];
    int32_t statsWord;     // the statistics word after the red-card counter
    int32_t mainPosition;  // 0..12
    uint8_t minutes;
    uint8_t kind14;
    uint8_t kind12;
    uint8_t kind17Or16;  // kind 17 for a keeper, kind 16 for everybody else
    uint8_t specialSkills;
    uint8_t actions;
    uint8_t reserved30[2];
};
static_assert(sizeof(MatchResultPlayer) == 32);
static_assert(offsetof(MatchResultPlayer, role) == 4);
static_assert(offsetof(MatchResultPlayer, goals) == 8);
static_assert(offsetof(MatchResultPlayer, conceded) == 9);
static_assert(offsetof(MatchResultPlayer, assists) == 10);
static_assert(offsetof(MatchResultPlayer, rating) == 11);
static_assert(offsetof(MatchResultPlayer, yellowCards) == 12);
static_assert(offsetof(MatchResultPlayer, redCards) == 13);
static_assert(offsetof(MatchResultPlayer, statsWord) == 16);
static_assert(offsetof(MatchResultPlayer, mainPosition) == 20);
static_assert(offsetof(MatchResultPlayer, minutes) == 24);
static_assert(offsetof(MatchResultPlayer, kind14) == 25);
static_assert(offsetof(MatchResultPlayer, kind12) == 26);
static_assert(offsetof(MatchResultPlayer, kind17Or16) == 27);
static_assert(offsetof(MatchResultPlayer, specialSkills) == 28);
static_assert(offsetof(MatchResultPlayer, actions) == 29);

struct MatchResultSide {
    static constexpr int kPlayers = 23;
    int32_t clubId;
    uint8_t periodGoals[4];  // halves of normal time, then of extra time
    uint8_t shootoutGoals;
    uint8_t reserved9[3];
    MatchResultPlayer players[kPlayers];
    int32_t possession;   // percent; the two sides add up to 100
    int32_t counters[9];  // team counters 2..10
    int32_t assistedGoals;
    int32_t possessionCounters[3];
};
static_assert(sizeof(MatchResultSide) == 804);
static_assert(offsetof(MatchResultSide, periodGoals) == 4);
static_assert(offsetof(MatchResultSide, shootoutGoals) == 8);
static_assert(offsetof(MatchResultSide, players) == 12);
static_assert(offsetof(MatchResultSide, possession) == 748);
static_assert(offsetof(MatchResultSide, counters) == 752);
static_assert(offsetof(MatchResultSide, assistedGoals) == 788);
static_assert(offsetof(MatchResultSide, possessionCounters) == 792);

struct MatchResultBlock {
    static constexpr int kEvents = 64;
    int32_t competition;
    MatchResultEvent events[kEvents];
    MatchResultSide sides[2];
    int32_t outcome;  // 1 draw, 2 side 0 won, 3 side 1 won
    int32_t bestSide;
    int32_t bestIndex;
    uint8_t extraTime;
    uint8_t shootout;
    uint8_t reserved3418[2];
};
static_assert(sizeof(MatchResultBlock) == 3420);
static_assert(offsetof(MatchResultBlock, events) == 4);
static_assert(offsetof(MatchResultBlock, sides) == 1796);
static_assert(offsetof(MatchResultBlock, sides) + sizeof(MatchResultSide) == 2600);
static_assert(offsetof(MatchResultBlock, outcome) == 3404);
static_assert(offsetof(MatchResultBlock, bestSide) == 3408);
static_assert(offsetof(MatchResultBlock, bestIndex) == 3412);
static_assert(offsetof(MatchResultBlock, extraTime) == 3416);
static_assert(offsetof(MatchResultBlock, shootout) == 3417);

// Outcome code from the five result bytes of each side (goals of periods 0..3, shoot-out
// goals), the fixture's rule bytes, the second-leg flag and the first leg's goals of side 0 and
// side 1 of this match: 1 draw, 2 side 0 won, 3 side 1 won.
int sim_match_outcome(const uint8_t side0[5], const uint8_t side1[5], const uint8_t* rules,
                      int second_leg, int other0, int other1);
