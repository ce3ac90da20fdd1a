#pragma once
// The weekly magazine's issue: one feature and up to ten regular articles chosen from the season
// date and the season data, the cover's picture and colours, the index's parameters and the
// sub-index items of an article. Everything follows from the issue seed (year + month + step
// / 2), so the same week gives the same issue. Composing reads the season data only.
// Module of the information and records menus; it uses the season data.
#include <cstdint>

#include "standard/app/MagazineGlobals.h"

struct SeasonDate;
struct SquadRecord;
struct FixtureRecord;

struct MagazineIssue {
    static constexpr int32_t kEntries = 11;
    MagazineArticle entries[kEntries];
    int32_t count;
    int32_t featureType;  // 39 until a feature is placed
    uint32_t seed;
    int32_t editionFlag;  // 1 when the edition is not 1
    // The index grid's parameters: edition flag, feature, up to ten regular types, their
    // count, the month.
    int32_t index[14];
    int32_t coverPicture;
    float colours[2][4];
};

uint32_t MagazineSeed(const SeasonDate& d);
// Composes the issue of the season date.
void ComposeMagazineIssue(MagazineIssue* out);
// The cover picture of a feature (a draw of 15, 16, 18 or 19 for other features is moved).
int32_t MagazineCoverPicture(int32_t feature, uint32_t seed, int32_t year);
// The subject of a player profile: the n-th member with a player in a cyclic walk over the 23
// places; 0 when n is 0 or when a whole lap finds no member with a player.
int32_t MagazineProfileWalk(const SquadRecord& squad, int32_t n);
// The sub-index items of an article kind (competition ids), at most five; their count.
int32_t MagazineSubIndexItems(int32_t kind, int32_t out[5]);
// A played fixture of the most recent played round of a league competition (the block's
// first fixture when none is played).
const FixtureRecord* MagazineRecentFixture(int32_t competition, uint32_t seed);
