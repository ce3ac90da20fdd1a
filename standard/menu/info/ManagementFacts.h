#pragma once
// What the management page shows of the season data: the history lists of the past seasons (one
// row per season record of the ring, the oldest first), the sponsors' total and the facts of one
// sponsor.
// Module of the information and records menus; it uses the season data and the sponsors.
#include <cstdint>

// The blocks the four history lists take: 50 rows ({label, word 892, word 896},
// {label, word 904}, {label, byte 900, byte 901}, {label, word 1028, signed 16 bits at 910})
// followed by the row count.
struct ManagementHistory {
    int32_t first[151];
    int32_t second[101];
    int32_t third[151];
    int32_t fourth[151];
};

// One row per past season: min(year counter, 49) rows, labelled from the oldest season on.
void FillManagementHistory(ManagementHistory* out);

// A sponsor as the sponsor views show it.
struct SponsorInfo {
    int32_t id;
    int32_t value;   // word 1 of its sponsor record
    int32_t amount;  // its yearly amount
    int32_t years;   // the signed byte the club keeps for it
    int32_t extra;   // the first non-zero word its record's offsets reach, 0 when none
};
static_assert(sizeof(SponsorInfo) == 20);

// The main sponsor pays byte 16 of its record times 1000, a sub-sponsor its yearly amount.
int32_t SponsorAmount(int32_t sponsor, bool main);
// The main sponsor's and the six sub-sponsors' amounts.
int32_t SponsorTotal();
SponsorInfo BuildSponsorInfo(int32_t sponsor, bool main);

// The figures view's record: the own club, words 892 and 896 of the current season record, the
// sum of the five finance entries' amounts and of amount times factor (both held to 32 bits).
struct ManagementFigures {
    int32_t club;
    int32_t word892;
    int32_t word896;
    int32_t amounts;
    int32_t weighted;
};
static_assert(sizeof(ManagementFigures) == 20);
ManagementFigures BuildManagementFigures();
