/*
 * Turns standings, fixture and knockout records into display rows, with counts of what was filled.
 * The table builders share TableRows, which ranks clubs by their position in the input. The
 * fixture builders share RowOf for the goals and Put for the score digits, and differ in the part
 * ids they pick from mode, leg and shootout. The bracket builder first gives clubs their slots,
 * then walks the rounds in order and appends path segments to those slots. A record of the wrong
 * kind gives zero counts, and entries with an invalid club are skipped.
 */
#include "standard/menu/match/TaikaiInfoRows.h"

#include <cstring>

#include "standard/sim/sim_ids.h"

namespace {

// Frame of the digit 0 in each digit set; the digits follow consecutively, so the large set spans
// 153..162 and the small one 165..174.
constexpr int32_t kLargeDigits = 153;
constexpr int32_t kSmallDigits = 165;

// Adds four byte counters and keeps the low eight bits, so the result stays within 0..255.
int32_t Goals(const uint8_t g[4]) {
    return (g[0] + g[1] + g[2] + g[3]) & 0xff;
}

// The rows of `n` current entries against `n` previous ones.
int32_t TableRows(const StandingsRow* current, const StandingsRow* previous, int32_t n,
                  int32_t round, bool playedIsRound, CompeInfoTableRow* out) {
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        const StandingsRow& e = current[i];
        if (!CompeInfoValidClub(e.club)) {
            continue;
        }
        // count is raised here, before it is used as the rank, so the first valid club gets rank 1
        // and a skipped entry leaves no gap in rows or ranks.
        CompeInfoTableRow& r = out[count++];
        r = CompeInfoTableRow{};
        r.club = e.club;
        r.rank = count;
        r.wins = e.wins;
        r.draws = e.draws;
        r.losses = e.losses;
        r.points = e.draws + 3 * e.wins;
        // League tables show the round number as matches played; group tables add up the three
        // results.
        r.played = playedIsRound ? round : e.wins + e.draws + e.losses;
        r.goalsFor = e.goals_for;
        r.goalsAgainst = e.goals_against;
        r.difference = e.goals_for - e.goals_against;
        r.own = sim_is_own_club(e.club) ? 1 : 0;
        // Compares positions in the raw arrays, not ranks. In round 1 every club counts as
        // unchanged and previous is not read.
        if (round == 1 || previous[i].club == e.club) {
            r.mark = kCompeInfoUnchanged;
            continue;
        }
        // Down is the default, and finding the club further down the previous list turns it into
        // up. With previous A, B, C and current C, A, B, C is found at k = 2 and moved up, while A
        // is not found below i = 1 and moved down. A club absent from the previous list also keeps
        // the down mark.
        r.mark = kCompeInfoMovedDown;
        for (int32_t k = i + 1; k < n; ++k) {
            if (previous[k].club == e.club) {
                r.mark = kCompeInfoMovedUp;
                break;
            }
        }
    }
    return count;
}

// Copies one record with no score frame and no digits; the callers add those only when a score is
// to be drawn.
CompeInfoFixtureRow RowOf(const FixtureRecord& f) {
    CompeInfoFixtureRow r{};
    r.home = f.home;
    r.away = f.away;
    r.homeGoals = Goals(f.home_goals);
    r.awayGoals = Goals(f.away_goals);
    r.homeShootout = f.home_shootout;
    r.awayShootout = f.away_shootout;
    r.shootout = (f.home_shootout != 0 || f.away_shootout != 0) ? 1 : 0;
    r.frameItem = -1;
    return r;
}

void Put(CompeInfoFixtureRow& r, int32_t part, int32_t frame) {
    // A digit beyond kDigits is dropped. The fullest row, a second leg with a shootout and two
    // two-digit aggregates, uses 6 + 4 = 10, exactly the capacity.
    if (r.digitCount < CompeInfoFixtureRow::kDigits) {
        r.digits[r.digitCount++] = {part, frame};
    }
}

// An aggregate at its one-digit part below 10, else as tens and units.
void PutAggregate(CompeInfoFixtureRow& r, int32_t value, int32_t single, int32_t tens,
                  int32_t units) {
    if (value < 10) {
        Put(r, single, CompeInfoLargeDigit(value));
        return;
    }
    // Two digits are the most the parts can show, so 123 is drawn as 99, while 12 puts frame 154
    // at tens and 155 at units.
    const int32_t v = value > 99 ? 99 : value;
    Put(r, tens, CompeInfoLargeDigit(v / 10));
    Put(r, units, CompeInfoLargeDigit(v % 10));
}

}  // namespace

// Values are clamped at both ends, so the frame stays inside the digit set: -1 gives 153, 7 gives
// 160 and 12 gives 162.
int32_t CompeInfoLargeDigit(int32_t value) {
    return kLargeDigits + (value < 0 ? 0 : value > 9 ? 9 : value);
}

int32_t CompeInfoSmallDigit(int32_t value) {
    return kSmallDigits + (value < 0 ? 0 : value > 9 ? 9 : value);
}

int32_t CompeInfoLeagueRows(const CompeInfoTable& t, CompeInfoTableRow out[20]) {
    if (t.kind != 2) {
        return 0;
    }
    return TableRows(t.league.current, t.league.previous, 20, t.round, true, out);
}

// Writes all four counts whatever the kind, so the caller need not clear them first.
void CompeInfoGroupRows(const CompeInfoTable& t, CompeInfoTableRow out[4][4], int32_t counts[4]) {
    for (int32_t g = 0; g < 4; ++g) {
        counts[g] = t.kind == 3 ? TableRows(t.group.current[g], t.group.previous[g], 4, t.round,
                                            false, out[g])
                                : 0;
    }
}

int32_t CompeInfoLeagueFixtureRows(const CompeInfoFixtures& f, CompeInfoFixtureRow out[16]) {
    // More than 10 ties yields no rows at all rather than a cut list; a negative count passes this
    // test but the loop then does not run.
    if (f.kind != 2 || f.ties > 10) {
        return 0;
    }
    int32_t n = 0;
    for (int32_t s = 0; s < f.ties; ++s) {
        // The round to show starts at index kShown; the records below it hold the other legs used
        // by the knockout rows.
        const FixtureRecord& x = f.fixtures[CompeInfoFixtures::kShown + s];
        if (!CompeInfoValidClub(x.home) || !CompeInfoValidClub(x.away)) {
            continue;
        }
        CompeInfoFixtureRow& r = out[n++];
        r = RowOf(x);
        // Only mode 1 draws a score. In other modes the row keeps its goals, but frameItem stays
        // -1 and there are no digits.
        if (f.mode == 1) {
            r.frameItem = 140;
            Put(r, 111, CompeInfoLargeDigit(r.homeGoals));
            Put(r, 127, CompeInfoLargeDigit(r.awayGoals));
        }
    }
    return n;
}

int32_t CompeInfoGroupFixtureRows(const CompeInfoFixtures& f, CompeInfoFixtureRow out[4][2],
                                  int32_t counts[4]) {
    static constexpr int32_t kHome[2] = {505, 534};
    static constexpr int32_t kAway[2] = {519, 548};
    static constexpr int32_t kHomeShootout[2] = {506, 535};
    static constexpr int32_t kAwayShootout[2] = {520, 549};
    // Cleared before the kind test, so a caller that gets 0 back still reads valid counts.
    std::memset(counts, 0, 4 * sizeof(int32_t));
    if (f.kind != 3 || f.groupCount > 4) {
        return 0;
    }
    const int32_t groups = f.groupCount < 0 ? 0 : f.groupCount;
    for (int32_t g = 0; g < groups; ++g) {
        for (int32_t k = 0; k < 2; ++k) {
            const FixtureRecord& x = f.fixtures[CompeInfoFixtures::kShown + g * 2 + k];
            if (!CompeInfoValidClub(x.home) || !CompeInfoValidClub(x.away)) {
                continue;
            }
            // The row's place in the group, not k, selects the part ids. If the first fixture is
            // skipped, the second one becomes row 0 and uses parts 505 and 519.
            const int32_t at = counts[g]++;
            CompeInfoFixtureRow& r = out[g][at];
            r = RowOf(x);
            if (f.mode != 1) {
                continue;
            }
            r.frameItem = r.shootout != 0 ? 142 : 140;
            Put(r, kHome[at], CompeInfoLargeDigit(r.homeGoals));
            Put(r, kAway[at], CompeInfoLargeDigit(r.awayGoals));
            if (r.shootout != 0) {
                Put(r, kHomeShootout[at], CompeInfoSmallDigit(r.homeShootout));
                Put(r, kAwayShootout[at], CompeInfoSmallDigit(r.awayShootout));
            }
        }
    }
    return groups;
}

// secondLeg matters only when twoLeg is set.
int32_t CompeInfoLegMode(const CompeInfoFixtures& f) {
    if (f.twoLeg == 0) {
        return 0;
    }
    return f.secondLeg == 0 ? 1 : 2;
}

int32_t CompeInfoKnockoutFixtureRows(const CompeInfoFixtures& f, CompeInfoFixtureRow out[16]) {
    if (f.kind != 4) {
        return 0;
    }
    // The limit at kShown keeps index t, used for the other leg, below the records of the shown
    // round.
    const int32_t ties =
        f.ties < 0 ? 0 : (f.ties > CompeInfoFixtures::kShown ? CompeInfoFixtures::kShown : f.ties);
    const int32_t leg = CompeInfoLegMode(f);
    int32_t n = 0;
    for (int32_t t = 0; t < ties; ++t) {
        const FixtureRecord& x = f.fixtures[CompeInfoFixtures::kShown + t];
        if (!CompeInfoValidClub(x.home) || !CompeInfoValidClub(x.away)) {
            continue;
        }
        const FixtureRecord& o = f.fixtures[t];
        CompeInfoFixtureRow& r = out[n++];
        r = RowOf(x);
        // The other leg of the same clubs: for a second leg its home and away are exchanged.
        r.otherHome = leg == 2 ? Goals(o.away_goals) : Goals(o.home_goals);
        r.otherAway = leg == 2 ? Goals(o.home_goals) : Goals(o.away_goals);
        // Example for leg 2: the shown match is X 2-1 Y and the other leg was Y 1-0 X. After the
        // exchange otherHome is 0 and otherAway is 1, so the aggregate is 2-2. The sums are filled
        // for every leg mode but drawn only for a second leg in mode 1.
        r.aggregateHome = r.homeGoals + r.otherHome;
        r.aggregateAway = r.awayGoals + r.otherAway;
        if (leg == 0 && f.mode == 1) {
            r.frameItem = r.shootout != 0 ? 142 : 140;
            if (r.shootout != 0) {
                Put(r, 112, CompeInfoLargeDigit(r.homeGoals));
                Put(r, 128, CompeInfoLargeDigit(r.awayGoals));
                Put(r, 113, CompeInfoSmallDigit(r.homeShootout));
                Put(r, 129, CompeInfoSmallDigit(r.awayShootout));
            } else {
                Put(r, 111, CompeInfoLargeDigit(r.homeGoals));
                Put(r, 127, CompeInfoLargeDigit(r.awayGoals));
            }
        } else if ((leg == 1 && f.mode == 1) || (leg == 2 && f.mode == 0)) {
            // The one-leg score without an aggregate. Leg modes 0 and 1 outside mode 1 match no
            // branch and draw no score.
            r.frameItem = 144;
            Put(r, 114, CompeInfoLargeDigit(r.homeGoals));
            Put(r, 130, CompeInfoLargeDigit(r.awayGoals));
        } else if (leg == 2 && f.mode == 1) {
            if (r.shootout != 0) {
                r.frameItem = 149;
                Put(r, 119, CompeInfoSmallDigit(r.otherHome));
                Put(r, 134, CompeInfoSmallDigit(r.otherAway));
                Put(r, 120, CompeInfoSmallDigit(r.homeGoals));
                Put(r, 135, CompeInfoSmallDigit(r.awayGoals));
                Put(r, 121, CompeInfoSmallDigit(r.homeShootout));
                Put(r, 137, CompeInfoSmallDigit(r.awayShootout));
            } else {
                r.frameItem = 146;
                Put(r, 116, CompeInfoSmallDigit(r.otherHome));
                Put(r, 132, CompeInfoSmallDigit(r.otherAway));
                Put(r, 117, CompeInfoSmallDigit(r.homeGoals));
                Put(r, 133, CompeInfoSmallDigit(r.awayGoals));
            }
            PutAggregate(r, r.aggregateHome, 115, 122, 123);
            PutAggregate(r, r.aggregateAway, 131, 138, 139);
        }
    }
    return n;
}

int32_t CompeInfoBracketSlotKind(int32_t c, int32_t i) {
    if (c == 0) {
        return i < 2 ? 0 : 2;
    }
    if (c == 1) {
        return i < 4 ? 0 : 2;
    }
    // Bit 0 marks even positions and bit 1 the right half, so positions 0, 1, 8 and 9 give kinds
    // 1, 0, 3 and 2. The smaller classes have only kinds 0 and 2.
    return ((i % 2 == 0) ? 1 : 0) | (i > 7 ? 2 : 0);
}

namespace {

// Segment ids of one size class. They run on without gaps: one per slot from firstSegment, then
// three per tie for each round in bases, then the two finals. For 16 slots that is 198 + 16 = 214,
// + 24 = 238, + 12 = 250, + 6 = 256. Only the first R - 1 bases are used, since the last round has
// its own segments.
struct BracketClassTable {
    int32_t slots;
    int32_t firstSegment;
    int32_t rounds;  // R
    int32_t bases[3];
    int32_t finals[2];
};

// Classes 2 and 3 share one layout, because a 32-club draw is shown as two views of 16 slots.
constexpr BracketClassTable kClasses[4] = {
    {4, 311, 2, {315, 0, 0}, {321, 322}},
    {8, 273, 3, {281, 293, 0}, {299, 300}},
    {16, 198, 4, {214, 238, 250}, {256, 257}},
    {16, 198, 4, {214, 238, 250}, {256, 257}},
};

void AddSegment(CompeInfoBracketSlot& s, int32_t segment, int32_t extraFlags) {
    // The longest path is one slot segment, two for each of three rounds won and the two finals: 1
    // + 6 + 2 = 9, which is kPath.
    if (s.pathLength >= CompeInfoBracketSlot::kPath) {
        return;
    }
    // Kinds 0 and 1 lie on the left side, 2 and 3 on the right. The finals add 0x10, so a
    // left-side winner gets 0x18.
    const int32_t side = s.kind < 2 ? 8 : 4;
    s.path[s.pathLength++] = {segment, side | extraFlags};
}

}  // namespace

int32_t CompeInfoBracketSlots(const CompeInfoTable& t, int32_t c, int32_t half,
                              CompeInfoBracketSlot out[16]) {
    // Clears all 16 slots even when the class fills fewer. The zeroed pathLength is also where
    // AddSegment starts counting.
    std::memset(out, 0, 16 * sizeof(CompeInfoBracketSlot));
    if (t.kind != 4 || c < 0 || c > 3) {
        return 0;
    }
    const BracketClassTable& k = kClasses[c];
    // The view's clubs: the first 16 participants, or the second 16 for half 2.
    int32_t n = 0;
    const int32_t from = half == 2 ? 16 : 0;
    for (int32_t p = from; p < from + 16 && n < k.slots; ++p) {
        const int32_t club = t.knockout.clubs[p];
        if (!CompeInfoValidClub(club)) {
            continue;
        }
        CompeInfoBracketSlot& s = out[n];
        s.club = club;
        s.kind = CompeInfoBracketSlotKind(c, n);
        AddSegment(s, k.firstSegment + n, 0);
        ++n;
    }
    // A null result means the club has no slot in this view; this is how ties of the other half
    // drop out.
    auto slotOf = [&](int32_t club) -> CompeInfoBracketSlot* {
        for (int32_t i = 0; i < n; ++i) {
            if (CompeInfoValidClub(club) && out[i].club == club) {
                return &out[i];
            }
        }
        return nullptr;
    };
    const int32_t R = k.rounds;
    int32_t shown =
        t.round < 0 ? 0 : (t.round > CompeInfoTable::kRounds ? CompeInfoTable::kRounds : t.round);
    // The tie index inside the view: half 2 of a 32-club draw holds the second half of each
    // round's ties.
    auto viewTies = [&](int32_t r) { return (k.slots / 2) >> r; };
    auto localTie = [&](int32_t r, int32_t tie) {
        return c == 3 && half == 2 ? tie - t.knockout.rounds[r].ties / 2 : tie;
    };
    // Stops before the view's last round, which is handled below. Each tie has the lines base for
    // its first club, base + 2 for its second and base + 1 for the winner. In class 1, tie 2 of
    // round 0 has base 281 + 6 = 287, so the clubs get 287 and 289, and the winner also 288.
    for (int32_t r = 0; r < R - 1 && r < shown; ++r) {
        const auto& round = t.knockout.rounds[r];
        const int32_t ties = round.ties < 0 ? 0 : round.ties;
        for (int32_t tie = 0; tie < ties && tie < CompeInfoTable::kTies; ++tie) {
            const int32_t* x = round.tie[tie];
            CompeInfoBracketSlot* a = slotOf(x[1]);
            CompeInfoBracketSlot* b = slotOf(x[2]);
            const int32_t lt = localTie(r, tie);
            if (a == nullptr || b == nullptr || lt < 0 || lt >= viewTies(r)) {
                continue;
            }
            const int32_t base = k.bases[r] + 3 * lt;
            AddSegment(*a, base, 0);
            AddSegment(*b, base + 2, 0);
            // x[0] is the winner's index, 0 for x[1] and 1 for x[2]. With any other value the tie
            // is undecided: both entry lines stay and nobody is eliminated.
            if (x[0] == 0 || x[0] == 1) {
                AddSegment(x[0] == 0 ? *a : *b, base + 1, 0);
                (x[0] == 0 ? b : a)->eliminated = 1;
            }
        }
    }
    if (shown >= R) {
        const auto& round = t.knockout.rounds[R - 1];
        // In a 32-club draw the view's last round holds one tie for each half, so half 2 takes tie
        // 1.
        const int32_t tie = c == 3 ? (half == 2 ? 1 : 0) : 0;
        if (tie < round.ties) {
            const int32_t* x = round.tie[tie];
            CompeInfoBracketSlot* a = slotOf(x[1]);
            CompeInfoBracketSlot* b = slotOf(x[2]);
            if ((x[0] == 0 || x[0] == 1) && a != nullptr && b != nullptr) {
                CompeInfoBracketSlot& winner = x[0] == 0 ? *a : *b;
                AddSegment(winner, k.finals[0], 0x10);
                AddSegment(winner, k.finals[1], 0x10);
                (x[0] == 0 ? b : a)->eliminated = 1;
            }
        }
    } else if (shown >= 1 && shown < R - 1) {
        // The winners of the last shown round move on to the next round's tie lines.
        const int32_t r = shown - 1;
        const auto& round = t.knockout.rounds[r];
        int32_t pair = 0;
        for (int32_t tie = 0; tie < round.ties && tie < CompeInfoTable::kTies; ++tie) {
            const int32_t* x = round.tie[tie];
            if (x[0] != 0 && x[0] != 1) {
                ++pair;
                continue;
            }
            CompeInfoBracketSlot* a = slotOf(x[1]);
            CompeInfoBracketSlot* b = slotOf(x[2]);
            if (a == nullptr || b == nullptr) {
                continue;
            }
            // Two neighbouring ties feed one tie of the next round, the even one its first line
            // and the odd one its second. In class 2 after one round, pair 3 gives base 238 + 3 =
            // 241 and so segment 243. The branch condition keeps r + 1 at R - 2 or below, the last
            // round with an entry in bases.
            if (pair / 2 < viewTies(r + 1)) {
                const int32_t base = k.bases[r + 1] + 3 * (pair / 2);
                AddSegment(x[0] == 0 ? *a : *b, pair % 2 == 0 ? base : base + 2, 0);
            }
            ++pair;
        }
    }
    return n;
}
