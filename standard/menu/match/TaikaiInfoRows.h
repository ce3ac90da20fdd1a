#pragma once
// The rows the competition tables, fixtures lists and bracket show, built from the records the
// competition information hands them: ranks, points and movement marks of the tables, the score
// digits of a fixture, and the slots and path segments of a bracket view. The screens draw
// exactly these; they never sort.
// Module of the match menus; it uses the competition information records and the own-club test.
#include <cstdint>

#include "standard/menu/match/CompeInfoRecords.h"

// Movement marks (value frames) against the previous round.
constexpr int32_t kCompeInfoMovedUp = 88;
constexpr int32_t kCompeInfoUnchanged = 90;
constexpr int32_t kCompeInfoMovedDown = 89;

struct CompeInfoTableRow {
    int32_t club;
    int32_t rank;
    int32_t points;
    int32_t played;
    int32_t wins, draws, losses;
    int32_t goalsFor, goalsAgainst, difference;
    int32_t mark;
    int32_t own;
};

// League table rows (kind 2 only; else none): the valid clubs of the 20 current entries.
int32_t CompeInfoLeagueRows(const CompeInfoTable& table, CompeInfoTableRow out[20]);
// Group rows (kind 3 only): per group up to four; the count of each group in `counts`.
void CompeInfoGroupRows(const CompeInfoTable& table, CompeInfoTableRow out[4][4],
                        int32_t counts[4]);

// A digit drawn at a part of a row: its part id and value frame.
struct CompeInfoDigit {
    int32_t part;
    int32_t frame;
};

struct CompeInfoFixtureRow {
    static constexpr int32_t kDigits = 10;
    int32_t home, away;
    int32_t homeGoals, awayGoals;
    int32_t homeShootout, awayShootout;
    int32_t shootout;
    // Knockout lists: the other leg's goals and the aggregates of this row's clubs.
    int32_t otherHome, otherAway;
    int32_t aggregateHome, aggregateAway;
    // The score frame (parts item, -1 none) and the digits on it.
    int32_t frameItem;
    int32_t digitCount;
    CompeInfoDigit digits[kDigits];
};

// League fixtures rows (kind 2; none when the record holds more than 10 ties).
int32_t CompeInfoLeagueFixtureRows(const CompeInfoFixtures& f, CompeInfoFixtureRow out[16]);
// Group fixtures: per group up to two (kind 3, at most 4 groups); the group count.
int32_t CompeInfoGroupFixtureRows(const CompeInfoFixtures& f, CompeInfoFixtureRow out[4][2],
                                  int32_t counts[4]);
// Knockout fixtures rows (kind 4): one per tie, at most 16.
int32_t CompeInfoKnockoutFixtureRows(const CompeInfoFixtures& f, CompeInfoFixtureRow out[16]);
// The knockout list's leg mode: 0 single legs, 1 a first leg shown, 2 a second leg.
int32_t CompeInfoLegMode(const CompeInfoFixtures& f);

// Value frames of a digit 0..9 (larger values show 9).
int32_t CompeInfoLargeDigit(int32_t value);
int32_t CompeInfoSmallDigit(int32_t value);

// A slot of a bracket view.
struct CompeInfoBracketSlot {
    static constexpr int32_t kPath = 9;
    int32_t club;
    int32_t eliminated;
    int32_t kind;  // 0..3
    struct {
        int32_t segment;
        int32_t flags;  // 8 left side, 4 right side, 0x10 champion segments
    } path[kPath];
    int32_t pathLength;
};
static_assert(sizeof(CompeInfoBracketSlot) == 88);

// The slots of one bracket view (size class 0..3, half 0..2) from a knockout table record; at
// most the class's slots (4, 8, 16) are filled. The slot count.
int32_t CompeInfoBracketSlots(const CompeInfoTable& table, int32_t sizeClass, int32_t half,
                              CompeInfoBracketSlot out[16]);
// Slot kind of view position i in a size class.
int32_t CompeInfoBracketSlotKind(int32_t sizeClass, int32_t i);
