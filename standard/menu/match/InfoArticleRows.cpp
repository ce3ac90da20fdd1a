/*
 * Turns season values into the numbers that choose magazine texts and pictures: a goal count into
 * a character code, a fixture into a result class, a month and a club into six repeatable picks.
 * The picks come from the seeded draw helper, which borrows one random stream and then puts the
 * saved state back. That saved state sits in one static buffer, so the helper must not be entered
 * again before it returns.
 */
#include "standard/menu/match/InfoArticleRows.h"

#include "standard/core/RandomStreams.h"

namespace {

struct Weighted {
    int32_t club;
    int32_t weight;
};

struct ColumnTable {
    int32_t count;
    Weighted entries[12];
};

// The weights of each table add up to 100, so a draw of 0 to 99 lands on an entry; keep that sum
// and the leading count right when editing.
constexpr ColumnTable kColumnTables[6] = {
    {9, {{68, 30}, {69, 12}, {70, 12}, {71, 18}, {72, 7}, {73, 6}, {76, 5}, {78, 5}, {84, 5}}},
    {8, {{88, 28}, {89, 23}, {90, 20}, {93, 4}, {94, 8}, {101, 5}, {102, 2}, {104, 10}}},
    {12,
     {{108, 7},
      {109, 12},
      {110, 10},
      {111, 3},
      {112, 8},
      {113, 5},
      {114, 12},
      {115, 6},
      {116, 7},
      {117, 20},
      {118, 8},
      {119, 2}}},
    {9,
     {{125, 10},
      {126, 4},
      {127, 25},
      {128, 17},
      {129, 5},
      {131, 18},
      {133, 3},
      {135, 13},
      {139, 5}}},
    {10,
     {{140, 25},
      {141, 9},
      {142, 9},
      {143, 9},
      {144, 9},
      {145, 20},
      {146, 8},
      {148, 3},
      {156, 3},
      {157, 5}}},
    {8, {{160, 20}, {161, 19}, {162, 14}, {163, 11}, {164, 5}, {165, 8}, {166, 10}, {167, 13}}},
};

constexpr int32_t kColumnStream = 5;

}  // namespace

int32_t InfoMatchScoreAnim(int32_t goals) {
    static constexpr char kDigits[] = "GHIJKLMNOP";
    const int32_t g = goals < 0 ? 0 : goals > 9 ? 9 : goals;
    return kDigits[g];
}

int32_t InfoResultClass(const FixtureRecord& f, int32_t sideA) {
    // The five goal bytes of each side: the four periods, then the shoot-out.
    const uint8_t home[5] = {f.home_goals[0], f.home_goals[1], f.home_goals[2], f.home_goals[3],
                             f.home_shootout};
    const uint8_t away[5] = {f.away_goals[0], f.away_goals[1], f.away_goals[2], f.away_goals[3],
                             f.away_shootout};
    const uint8_t* a = sideA == 1 ? away : home;
    const uint8_t* b = sideA == 1 ? home : away;
    int32_t gA = 0;
    int32_t gB = 0;
    // The shoot-out counts in the totals: 1-1 with a 4-2 shoot-out is 5-3, a margin of 2 and not a
    // draw.
    for (int32_t i = 0; i < 5; ++i) {
        gA += a[i];
        gB += b[i];
    }
    const int32_t m = gA - gB;
    // The shoot-out is left out here and in d. With home 0,2,0,0,0 and away 1,0,0,0,0 the home
    // view has m 1, gB 1, second 2 and d -1, so w is 3 and the class 39.
    const int32_t second = a[1] + a[3] + b[1] + b[3];
    const int32_t d = (a[0] + a[2]) - (b[0] + b[2]);
    int32_t w;
    if (m != 0) {
        if (gB == 0) {
            w = 0;
        } else if (second == 0) {
            w = 1;
        } else {
            w = d == 0 ? 2 : (d == -1 || d == -2) ? 3 : d <= -3 ? 4 : 5;
        }
    } else if (gB == 0) {
        w = 0;
    } else if (second == 0) {
        w = gB < 3 ? 1 : 2;
    } else {
        w = d == 1 ? 3 : d == 2 ? 4 : d < 1 ? 6 : 5;
    }
    // A negative margin counts as 3.
    const uint32_t margin = static_cast<uint32_t>(m);
    return static_cast<int32_t>(margin < 3u ? margin : 3u) * 30 + 3 * w;
}

void InfoSeededDraws(uint32_t seed, uint32_t* out, int32_t n) {
    static uint8_t saved[RandomStreams::kStateSize];
    RandomStreams::ExportState(saved);
    RandomStreams::Seed(kColumnStream, seed);
    for (int32_t i = 0; i < n && i < 16; ++i) {
        out[i] = RandomStreams::Next(kColumnStream);
    }
    RandomStreams::ImportState(saved);
}

void InfoColumnPicks(int32_t month, int32_t ownClub, InfoColumnPick out[6]) {
    uint32_t draws[12];
    InfoSeededDraws(static_cast<uint32_t>(month + ownClub), draws, 12);
    for (int32_t t = 0; t < 6; ++t) {
        const ColumnTable& table = kColumnTables[t];
        const int32_t r = static_cast<int32_t>(draws[2 * t] % 100);
        int32_t pick = 0;
        int32_t sum = 0;
        for (int32_t i = 0; i < table.count; ++i) {
            // With r 45 the first table sums to 30, 42 and 54, which picks club 70 of weight 12.
            sum += table.entries[i].weight;
            if (sum > r) {
                pick = i;
                break;
            }
        }
        const int32_t w = table.entries[pick].weight;
        const int32_t c = static_cast<int32_t>(draws[2 * t + 1] % 100);
        // Weight 12 sets the limits 6, 12, 24 and 36, so c 20 gives grade 2.
        const int32_t grade = c < w / 2 ? 0 : c < w ? 1 : c < 2 * w ? 2 : c < 3 * w ? 3 : 4;
        out[t] = {table.entries[pick].club, grade};
    }
}
