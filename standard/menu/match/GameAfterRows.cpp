/*
 * Converts raw match results into plain rows and digit lists that the result screens can draw,
 * without touching any screen object or keeping state between calls. Player records are read by
 * byte offset and filtered into rating rows; ranking entries are ranked, compared with the
 * previous ranking and filtered; a result block becomes score digits and an event list, which
 * ScoreSheetRows expands into marker rows. The output arrays belong to the caller, and the row
 * builders return how many entries they filled.
 */
#include "standard/menu/match/GameAfterRows.h"

#include <cstring>

#include "standard/sim/sim_ids.h"

namespace {

int32_t WordAt(const MatchResultPlayer& r, size_t at) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + at, sizeof v);
    return v;
}

uint8_t ByteAt(const MatchResultPlayer& r, size_t at) {
    return reinterpret_cast<const uint8_t*>(&r)[at];
}

bool ValidPlayer(int32_t id) {
    return (id > 0 && id < 14320) || sim_is_edit_player_id(id);
}

bool ValidClub(int32_t id) {
    return id > 0 && id < 238;
}

// Ranks of ten entries: index + 1, a value equal to the previous kept row's sharing the first
// rank of its run; -1 for an entry that is skipped.
void Ranks(const RankingInput entries[10], int32_t ranks[10]) {
    int32_t lastValue = 0;
    int32_t lastRank = 0;
    // Without this flag a first valid entry with value 0 would match the initial lastValue and get
    // rank 0.
    bool any = false;
    for (int32_t i = 0; i < 10; ++i) {
        ranks[i] = -1;
        const RankingInput& e = entries[i];
        if (!ValidPlayer(e.player) || !ValidClub(e.club)) {
            continue;
        }
        // Values 30, 20, 20, 10 give ranks 1, 2, 2, 4. The entries are not sorted here, so they
        // must arrive in ranking order; a skipped entry still uses up its position.
        ranks[i] = any && e.value == lastValue ? lastRank : i + 1;
        lastValue = e.value;
        lastRank = ranks[i];
        any = true;
    }
}

}  // namespace

int32_t RatingCommentId(const MatchResultPlayer& r) {
    static constexpr int32_t kLimits[8] = {45, 50, 55, 60, 65, 70, 90, 100};
    // The tests run in order of priority: status 5 wins over everything, then the word at 16, then
    // the two counts, and the rating decides only when none of them applies.
    const int32_t status = WordAt(r, 4);
    if (status == 5) {
        return ByteAt(r, 12) < 2 ? 1200 : 1210;
    }
    if (WordAt(r, 16) == 2) {
        return 1300;
    }
    if (ByteAt(r, 8) > 2) {
        return 1000;
    }
    if (ByteAt(r, 10) > 2) {
        return 1100;
    }
    const int32_t rating = ByteAt(r, 11);
    for (int32_t i = 0; i < 8; ++i) {
        // The first limit not below the rating picks the band: 57 stops at 60, index 3, and gives
        // 400 plus the word at 20. A rating above 100 falls through to 99999.
        if (kLimits[i] >= rating) {
            return WordAt(r, 20) + 100 * (i + 1);
        }
    }
    return 99999;
}

int32_t RatingRows(const MatchResultPlayer records[23], const int32_t lines[23],
                   RatingRow out[23]) {
    int32_t n = 0;
    for (int32_t i = 0; i < 23; ++i) {
        const MatchResultPlayer& r = records[i];
        if (!ValidPlayer(WordAt(r, 0)) || WordAt(r, 4) < 2) {
            continue;
        }
        const int32_t comment = RatingCommentId(r);
        const int32_t extra = comment == 1000 ? ByteAt(r, 8) : comment == 1100 ? ByteAt(r, 10) : 0;
        out[n++] = {WordAt(r, 0), lines[i], ByteAt(r, 11), comment, extra};
    }
    return n;
}

int32_t RankingTrendArrow(int32_t trend) {
    return trend == 0 ? 347 : trend == 1 ? 348 : 346;
}

int32_t RankingRows(const RankingInput entries[10], const RankingInput previous[10],
                    int32_t roundByte, RankingRow out[10]) {
    int32_t ranks[10];
    int32_t before[10];
    Ranks(entries, ranks);
    Ranks(previous, before);
    int32_t n = 0;
    for (int32_t i = 0; i < 10; ++i) {
        if (ranks[i] < 0) {
            continue;
        }
        const RankingInput& e = entries[i];
        // A player with no valid place in the previous ranking keeps 2, the same as one who
        // climbed.
        int32_t trend = 2;
        for (int32_t k = 0; k < 10; ++k) {
            if (before[k] >= 0 && previous[k].player == e.player) {
                // A smaller rank is better: going from 5 to 3 gives 2, from 2 to 4 gives 0, and an
                // unchanged rank gives 1.
                trend = before[k] < ranks[i] ? 0 : before[k] > ranks[i] ? 2 : 1;
                break;
            }
        }
        if (roundByte == 1) {
            trend = 1;
        }
        out[n++] = {
            e.player, e.line, e.club, e.value, ranks[i], trend, sim_is_own_club(e.club) ? 1 : 0};
    }
    return n;
}

namespace {

int32_t Digit(int32_t first, int32_t v) {
    return first + (v < 0 ? 0 : v > 9 ? 9 : v);
}

void Put(ScoreSheetScore& s, int32_t part, int32_t anim) {
    if (s.digitCount < 12) {
        s.digits[s.digitCount++] = {part, anim};
    }
}

constexpr int32_t kLarge = 136;
constexpr int32_t kSmall = 148;
constexpr int32_t kAggregate = 160;

void PutAggregate(ScoreSheetScore& s, int32_t side, int32_t single, int32_t tens, int32_t ones) {
    const int32_t v = s.aggregate[side];
    if (v < 10) {
        Put(s, single, Digit(kAggregate, v));
        return;
    }
    // An aggregate of 12 puts 161 on the tens part and 162 on the ones part; values below 10 have
    // used the single part instead, and 99 is the ceiling.
    const int32_t w = v > 99 ? 99 : v;
    Put(s, tens, Digit(kAggregate, w / 10));
    Put(s, ones, Digit(kAggregate, w % 10));
}

}  // namespace

ScoreSheetScore ScoreSheetScoreOf(const MatchResultBlock& b, int32_t twoLeg, int32_t leg,
                                  int32_t firstLeg0, int32_t firstLeg1) {
    ScoreSheetScore s{};
    for (int32_t side = 0; side < 2; ++side) {
        const uint8_t* g = b.sides[side].periodGoals;
        s.score[side] = (g[0] + g[1] + g[2] + g[3]) & 0xff;
        s.shootout[side] = b.sides[side].shootoutGoals;
    }
    s.firstLeg[0] = firstLeg0;
    s.firstLeg[1] = firstLeg1;
    s.aggregate[0] = firstLeg0 + s.score[0];
    s.aggregate[1] = firstLeg1 + s.score[1];
    // A shoot-out is recognised by a nonzero count on either side. The cases below run from the
    // most specific to the plainest; the fullest, kind 4, puts at most ten digits, within the
    // limit of 12.
    const bool shootout = s.shootout[0] != 0 || s.shootout[1] != 0;
    if (twoLeg != 0 && leg == 1 && shootout) {
        s.kind = 4;
        s.partItem = 120;
        Put(s, 125, Digit(kSmall, s.firstLeg[0]));
        Put(s, 126, Digit(kSmall, s.firstLeg[1]));
        Put(s, 127, Digit(kSmall, s.score[0]));
        Put(s, 128, Digit(kSmall, s.score[1]));
        PutAggregate(s, 0, 123, 131, 132);
        PutAggregate(s, 1, 124, 133, 134);
        Put(s, 129, Digit(kSmall, s.shootout[0]));
        Put(s, 130, Digit(kSmall, s.shootout[1]));
    } else if (twoLeg != 0 && leg == 1) {
        s.kind = 3;
        s.partItem = 209;
        Put(s, 214, Digit(kSmall, s.firstLeg[0]));
        Put(s, 215, Digit(kSmall, s.firstLeg[1]));
        Put(s, 216, Digit(kSmall, s.score[0]));
        Put(s, 217, Digit(kSmall, s.score[1]));
        PutAggregate(s, 0, 212, 218, 219);
        PutAggregate(s, 1, 213, 220, 221);
    } else if (twoLeg != 0) {
        // In a two-leg tie whose leg is not 1, the aggregate and any shoot-out goals are stored in
        // the result but get no digits.
        s.kind = 2;
        s.partItem = 115;
        Put(s, 118, Digit(kLarge, s.score[0]));
        Put(s, 119, Digit(kLarge, s.score[1]));
    } else if (shootout) {
        s.kind = 1;
        s.partItem = 109;
        Put(s, 111, Digit(kLarge, s.score[0]));
        Put(s, 112, Digit(kLarge, s.score[1]));
        Put(s, 113, Digit(kSmall, s.shootout[0]));
        Put(s, 114, Digit(kSmall, s.shootout[1]));
    } else {
        s.kind = 0;
        s.partItem = 105;
        Put(s, 107, Digit(kLarge, s.score[0]));
        Put(s, 108, Digit(kLarge, s.score[1]));
    }
    return s;
}

int32_t ScoreSheetEvents(const MatchResultBlock& b, MatchResultEvent out[64]) {
    int32_t n = 0;
    while (n < MatchResultBlock::kEvents && b.events[n].type != 0) {
        out[n] = b.events[n];
        ++n;
    }
    return n;
}

int32_t ScoreSheetRows(const MatchResultEvent* events, int32_t count, const int32_t lines[2][23],
                       ScoreSheetRow out[128]) {
    static constexpr int32_t kConditionItem[4] = {0, 9, 18, 27};
    static constexpr int32_t kConditionAnim[4][3] = {
        {6, 6, 7}, {15, 15, 16}, {24, 24, 25}, {33, 33, 34}};
    int32_t n = 0;
    auto add = [&](const ScoreSheetRow& row) {
        // This check is needed besides the loop's own test, as one event can add two rows: at n =
        // 127 the second is dropped.
        if (n < 128) {
            out[n++] = row;
        }
    };
    for (int32_t i = 0; i < count && n < 128; ++i) {
        const MatchResultEvent& e = events[i];
        const int32_t side = e.side == 1 ? 1 : 0;
        const int32_t member = e.player;
        const int32_t value = e.DetailWord();
        ScoreSheetRow row{i, e.type, side, e.minute, member, -1, -1};
        switch (e.type) {
            case 1:
                row.markerItem = 79;
                add(row);
                break;
            case 2:
                row.markerItem = 81;
                row.markerAnim = e.detail[1] != 0 ? 83 : 82;
                add(row);
                // A first detail of 2 or more turns one event into two rows, the second with
                // marker 83 whatever the first showed.
                if (e.detail[0] >= 2) {
                    row.markerAnim = 83;
                    add(row);
                }
                break;
            case 3: {
                ScoreSheetRow off = row;
                off.member = value;
                off.markerItem = 341;
                off.markerAnim = 342;
                add(off);
                row.markerItem = 341;
                row.markerAnim = 343;
                add(row);
                break;
            }
            case 4: {
                const int32_t line = member >= 0 && member < 23 ? lines[side][member] & 3 : 0;
                row.markerItem = kConditionItem[line];
                // A value outside 0..2 shows the event without its marker value.
                row.markerAnim = value >= 0 && value <= 2 ? kConditionAnim[line][value] : -1;
                add(row);
                break;
            }
            default:
                // Other types still get a row, with event index -1 and no marker.
                add({-1, e.type, side, e.minute, member, -1, -1});
                break;
        }
    }
    return n;
}
