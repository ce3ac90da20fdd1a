// The match core's result writer: possession shares, side records, player records with their
// ratings, the rating tie-break and the event log of the finished match. It sits with the model
// views it reads, so that the header-only core links wherever the model does.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"

namespace {

// {threshold, bonus for lines 0..3}: the first row from the top that the value reaches.
struct RatingRow {
    // Rows have to stand in descending order of threshold, because the search stops at the first
    // one the value reaches.
    int32_t threshold;
    float bonus[4];
};

template <size_t N>
float Lookup(const RatingRow (&rows)[N], int32_t value, int32_t line) {
    for (const RatingRow& row : rows) {
        if (value >= row.threshold)
            return row.bonus[line];
    }
    return 0.0f;
}

// Both margin tables take a positive goal difference, and their first row covers every margin of 4
// or more.
constexpr RatingRow kMarginWon[] = {{4, {0.5f, 0.5f, 0.5f, 0.5f}},
                                    {3, {0.4f, 0.4f, 0.4f, 0.4f}},
                                    {2, {0.3f, 0.3f, 0.3f, 0.3f}},
                                    {1, {0.2f, 0.2f, 0.2f, 0.2f}}};
constexpr RatingRow kMarginLost[] = {{4, {-0.7f, -0.7f, -0.7f, -0.7f}},
                                     {3, {-0.5f, -0.5f, -0.5f, -0.5f}},
                                     {2, {-0.3f, -0.3f, -0.3f, -0.3f}},
                                     {1, {-0.2f, -0.2f, -0.2f, -0.2f}}};
constexpr RatingRow kPossession[] = {{65, {0.0f, 0.2f, 0.3f, 0.2f}},
                                     {55, {0.0f, 0.07f, 0.1f, 0.07f}},
                                     {45, {0.0f, 0.0f, 0.0f, 0.0f}},
                                     {35, {0.0f, -0.07f, -0.1f, -0.07f}},
                                     {0, {0.0f, -0.2f, -0.3f, -0.2f}}};
// The all-zero row for 1 is needed: without it one conceded goal would fall through to the last
// row and earn the bonus for conceding none.
constexpr RatingRow kConceded[] = {{3, {-0.25f, -0.2f, -0.1f, 0.0f}},
                                   {2, {-0.12f, -0.08f, -0.03f, 0.0f}},
                                   {1, {0.0f, 0.0f, 0.0f, 0.0f}},
                                   {0, {0.3f, 0.25f, 0.05f, 0.0f}}};
constexpr RatingRow kOpponentKind1[] = {{7, {0.0f, -0.1f, -0.075f, -0.025f}},
                                        {3, {0.0f, 0.0f, 0.0f, 0.0f}},
                                        {1, {0.06f, 0.15f, 0.07f, 0.02f}},
                                        {0, {0.12f, 0.3f, 0.2f, 0.05f}}};
// Only the full 90 minutes go without a deduction. The row at 0 catches everyone under 20 minutes.
constexpr RatingRow kMinutes[] = {{90, {0.0f, 0.0f, 0.0f, 0.0f}},
                                  {75, {-0.1f, -0.1f, -0.1f, -0.1f}},
                                  {45, {-0.2f, -0.2f, -0.2f, -0.2f}},
                                  {20, {-0.3f, -0.3f, -0.3f, -0.3f}},
                                  {0, {-0.5f, -0.5f, -0.5f, -0.5f}}};
constexpr RatingRow kGoals[] = {{3, {2.0f, 1.8f, 1.65f, 1.5f}},
                                {2, {1.5f, 1.3f, 1.15f, 1.0f}},
                                {1, {1.0f, 0.8f, 0.65f, 0.5f}},
                                {0, {0.0f, 0.0f, 0.0f, -0.1f}}};
constexpr RatingRow kAssists[] = {
    {3, {1.5f, 1.2f, 1.0f, 1.1f}}, {2, {0.9f, 0.8f, 0.6f, 0.7f}}, {1, {0.45f, 0.4f, 0.3f, 0.35f}}};
constexpr RatingRow kKind1Long[] = {
    {3, {0.0f, 0.5f, 0.35f, 0.2f}}, {1, {0.0f, 0.2f, 0.1f, 0.0f}}, {0, {0.0f, 0.0f, -0.2f, -0.8f}}};
constexpr RatingRow kKind1Short[] = {
    {3, {0.0f, 0.5f, 0.35f, 0.2f}}, {1, {0.0f, 0.2f, 0.1f, 0.0f}}, {0, {0.0f, 0.0f, 0.0f, -0.2f}}};
constexpr RatingRow kKind1Less2[] = {{3, {0.0f, -0.45f, -0.3f, -0.15f}},
                                     {2, {0.0f, -0.15f, -0.05f, -0.1f}}};
constexpr RatingRow kKind11[] = {{15, {0.0f, 0.25f, 0.25f, 0.25f}},
                                 {10, {0.0f, 0.15f, 0.15f, 0.15f}},
                                 {5, {0.0f, 0.1f, 0.1f, 0.1f}}};
constexpr RatingRow kKind12[] = {{10, {0.0f, 0.5f, 0.5f, 0.5f}},
                                 {6, {0.0f, 0.35f, 0.35f, 0.35f}},
                                 {3, {0.0f, 0.2f, 0.2f, 0.2f}}};
constexpr RatingRow kKind11Less12[] = {{10, {0.0f, -0.45f, -0.45f, -0.45f}},
                                       {6, {0.0f, -0.3f, -0.3f, -0.3f}},
                                       {3, {0.0f, -0.15f, -0.15f, -0.15f}}};
constexpr RatingRow kKind13[] = {{20, {0.25f, 0.25f, 0.25f, 0.25f}},
                                 {15, {0.0f, 0.15f, 0.15f, 0.15f}},
                                 {10, {0.0f, 0.1f, 0.1f, 0.1f}}};
constexpr RatingRow kKind14[] = {{15, {0.5f, 0.5f, 0.5f, 0.5f}},
                                 {10, {0.0f, 0.35f, 0.35f, 0.35f}},
                                 {5, {0.0f, 0.2f, 0.2f, 0.2f}}};
constexpr RatingRow kKind13Less14[] = {{15, {-0.45f, -0.45f, -0.45f, -0.45f}},
                                       {10, {0.0f, -0.3f, -0.3f, -0.3f}},
                                       {5, {0.0f, -0.15f, -0.15f, -0.15f}}};
constexpr RatingRow kKind15[] = {{15, {0.25f, 0.25f, 0.25f, 0.25f}},
                                 {10, {0.0f, 0.15f, 0.15f, 0.15f}},
                                 {5, {0.0f, 0.1f, 0.1f, 0.1f}}};
constexpr RatingRow kKind16[] = {{10, {0.5f, 0.5f, 0.5f, 0.5f}},
                                 {6, {0.0f, 0.35f, 0.35f, 0.35f}},
                                 {3, {0.0f, 0.2f, 0.2f, 0.2f}}};
constexpr RatingRow kKind15Less16[] = {{10, {-0.45f, -0.45f, -0.45f, -0.45f}},
                                       {6, {0.0f, -0.3f, -0.3f, -0.3f}},
                                       {3, {0.0f, -0.15f, -0.15f, -0.15f}}};
constexpr RatingRow kKind17[] = {{10, {1.5f, 0.4f, 0.4f, 0.4f}},
                                 {6, {1.0f, 0.25f, 0.25f, 0.25f}},
                                 {3, {0.0f, 0.15f, 0.15f, 0.15f}}};
constexpr RatingRow kFouls[] = {{10, {-0.5f, -0.5f, -0.4f, -0.4f}},
                                {6, {-0.3f, -0.3f, -0.2f, -0.2f}},
                                {3, {-0.15f, -0.15f, -0.1f, -0.1f}}};
// Rows don't add up: a second booking costs 1.2 in total, not 0.3 plus 1.2. The red card table is
// looked up separately and comes on top.
constexpr RatingRow kYellow[] = {{2, {-1.2f, -1.2f, -1.2f, -1.2f}},
                                 {1, {-0.3f, -0.3f, -0.3f, -0.3f}}};
constexpr RatingRow kRed[] = {{1, {-1.5f, -1.5f, -1.5f, -1.5f}}};
constexpr RatingRow kSpecial[] = {{7, {0.4f, 0.4f, 0.4f, 0.4f}},
                                  {4, {0.25f, 0.25f, 0.25f, 0.25f}},
                                  {2, {0.0f, 0.15f, 0.15f, 0.15f}}};

// Converts the time values of the player stats and of the event log to minutes.
constexpr float kFramesPerMinute = 1800.0f;

// Shootout goals are left out, so a match settled by a shootout still counts as level here.
int32_t GoalsOfPlay(const MatchResultSide& side) {
    return side.periodGoals[0] + side.periodGoals[1] + side.periodGoals[2] + side.periodGoals[3];
}

// A negative timeOn, or a timeOff before timeOn, counts as no time played. The result is cut, not
// rounded: on at 108000 and off at 161999 gives 29 minutes, and one frame more gives 30.
int32_t Minutes(const PkbStatsPlayer& stats) {
    if (stats.timeOn < 0.0f || stats.timeOff < stats.timeOn)
        return 0;
    return static_cast<int32_t>((stats.timeOff - stats.timeOn) / kFramesPerMinute);
}

int32_t SpecialSkillUses(const PkbStatsPlayer& stats) {
    int32_t sum = 0;
    for (uint8_t n : stats.styleUses)
        sum += n;
    return sum;
}

}  // namespace

// A competition of 0 means not written. WriteResultBlock stores 0 there when no match info exists,
// so such a block doesn't count as written even though its other fields are filled.
bool PkbMatchCore::IsResultWritten() const {
    return result_ != nullptr && result_->competition != 0;
}

// Picks the position with the most time in the first 13 counters, and uses the member's aptitude
// only to separate equal times. If positions 3 and 5 both have 1800 and aptitudes 2 and 1,
// position 3 stays.
int32_t PkbMatchCore::MainPositionIndex(const SquadMember* member, const PkbStatsPlayer& stats) {
    int32_t best = 0;
    int32_t bestTime = 0;
    int32_t bestAptitude = 0;
    for (int32_t p = 0; p < 13; ++p) {
        const int32_t time = stats.counters[p];
        const int32_t aptitude = member != nullptr ? sim_member_position_aptitude(*member, p) : 0;
        // The >= lets the higher index win when time and aptitude are both equal. Without a member
        // every aptitude is 0, so the last position with the longest time is taken.
        if (time > bestTime || (time == bestTime && aptitude >= bestAptitude)) {
            best = p;
            bestTime = time;
            bestAptitude = aptitude;
        }
    }
    return best;
}

float PkbMatchCore::PlayerRating(const PkbStatsPlayer& stats, int32_t line,
                                 const MatchResultBlock& block, const MatchResultSide& own,
                                 const MatchResultSide& other) {
    float team = 0.0f;
    // With outcome 1 neither the goal margin nor the shootout counts; the other team bonuses still
    // do.
    if (block.outcome != 1) {
        const int32_t d = GoalsOfPlay(own) - GoalsOfPlay(other);
        if (d > 0) {
            team += Lookup(kMarginWon, d, line);
        } else if (d < 0) {
            // The difference is negated because the table holds positive margins.
            team += Lookup(kMarginLost, -d, line);
        } else if (line == 0) {
            if (own.shootoutGoals > other.shootoutGoals)
                team += 0.5f;
            else if (own.shootoutGoals < other.shootoutGoals)
                team -= 0.2f;
        }
    }
    team += Lookup(kPossession, own.possession, line);
    team += Lookup(kConceded, GoalsOfPlay(other), line);
    team += Lookup(kOpponentKind1, other.counters[0], line);

    const int32_t m = Minutes(stats);
    float play = Lookup(kMinutes, m, line);
    play += Lookup(kGoals, stats.goals, line);
    play += Lookup(kAssists, stats.assists, line);
    // Having no kind1 weighs more after 30 minutes on the pitch than after a short appearance.
    play += Lookup(m >= 30 ? kKind1Long : kKind1Short, stats.kind1, line);
    play += Lookup(kKind1Less2, stats.kind1 - stats.kind2, line);
    play += Lookup(kKind11, stats.kind11, line);
    play += Lookup(kKind12, stats.kind12, line);
    play += Lookup(kKind11Less12, stats.kind11 - stats.kind12, line);
    play += Lookup(kKind13, stats.kind13, line);
    play += Lookup(kKind14, stats.kind14, line);
    play += Lookup(kKind13Less14, stats.kind13 - stats.kind14, line);
    play += Lookup(kKind15, stats.kind15, line);
    play += Lookup(kKind16, stats.kind16, line);
    play += Lookup(kKind15Less16, stats.kind15 - stats.kind16, line);
    play += Lookup(kKind17, stats.kind17, line);
    play += Lookup(kFouls, stats.fouls, line);
    play += Lookup(kYellow, stats.bookings, line);
    play += Lookup(kRed, stats.sendingsOff, line);

    const float extra = Lookup(kSpecial, SpecialSkillUses(stats), line);
    return 5.8f + team + play + extra;
}

void PkbMatchCore::FillPlayerResult(MatchResultPlayer& out, float* rating,
                                    const PkbStatsPlayer& stats, const SquadMember* member,
                                    const MatchResultBlock& block, const MatchResultSide& own,
                                    const MatchResultSide& other) {
    // Clears everything first, including fields not set below such as actions, so a caller has to
    // write those after this call.
    std::memset(&out, 0, sizeof out);
    const int32_t state = member != nullptr ? member->match_state : 0;
    out.playerId = member != nullptr ? member->player_id : 0;
    // The role he had at kick-off: on the pitch from the start, a substitute, or neither.
    const bool fromKickOff = stats.timeOn >= 0.0f && stats.timeOn < 1.0f;
    // No member or state 0 gives 0. The value 2 needs a state other than 0 and 1 together with a
    // start at kick-off; every other case gives 1.
    out.role = state == 0 ? 0 : (state != 1 && fromKickOff) ? 2 : 1;
    out.goals = stats.goals;
    out.conceded = stats.conceded;
    out.assists = stats.assists;
    out.yellowCards = stats.bookings;
    out.redCards = stats.sendingsOff;
    out.statsWord = stats.injuryState;
    out.mainPosition = MainPositionIndex(member, stats);
    const int32_t minutes = Minutes(stats);
    out.minutes = static_cast<uint8_t>(minutes);
    out.kind14 = stats.kind14;
    out.kind12 = stats.kind12;
    // Depends on mainPosition, which must be set before this line; the rating below needs it too.
    out.kind17Or16 = out.mainPosition == 0 ? stats.kind17 : stats.kind16;
    out.specialSkills = static_cast<uint8_t>(SpecialSkillUses(stats));
    float r = 0.0f;
    // A negative timeOn leaves both the stored rating and the raw one at 0, so a player who never
    // came on gets no base of 5.8.
    if (stats.timeOn >= 0.0f) {
        r = PlayerRating(stats, sim_position_line(out.mainPosition), block, own, other);
        // Rounds to the nearest half, limits to 0 to 10 and stores tenfold, so the byte is a
        // multiple of 5. A raw 6.8 doubles to 13.6, rounds to 14 and is stored as 70. The raw
        // value goes out through rating because rounding hides the differences that the tie-break
        // needs.
        const float shown = std::fmin(std::fmax(std::nearbyint(2.0f * r) / 2.0f, 0.0f), 10.0f);
        out.rating = static_cast<uint8_t>(shown * 10.0f);
    }
    if (rating != nullptr)
        *rating = r;
}

// Raises one player by half a point when several share the highest stored rating but one raw
// rating is clearly the highest. Raw 7.1 and 6.9 are both stored as 70, and the first becomes 75.
// Equal raw ratings at the top leave the tie as it is, which also covers a side where nobody has
// played.
void PkbMatchCore::BreakRatingTie(MatchResultSide& side, const float ratings[23]) {
    int32_t topByte = -1;
    bool byteShared = false;
    float topFloat = 0.0f;
    int32_t topIndex = -1;
    bool floatShared = false;
    for (int32_t i = 0; i < MatchResultSide::kPlayers; ++i) {
        const int32_t b = side.players[i].rating;
        if (b > topByte) {
            topByte = b;
            byteShared = false;
        } else if (b == topByte) {
            byteShared = true;
        }
        // The index test takes the first player whatever his raw rating is, so a negative value
        // can start the search too.
        if (topIndex < 0 || ratings[i] > topFloat) {
            topFloat = ratings[i];
            topIndex = i;
            floatShared = false;
        } else if (ratings[i] == topFloat) {
            floatShared = true;
        }
    }
    // Rounding keeps the order, so the player with the highest raw rating is among those sharing
    // the top byte. The cap holds the stored value at 100.
    if (byteShared && !floatShared && topIndex >= 0) {
        MatchResultPlayer& p = side.players[topIndex];
        p.rating = static_cast<uint8_t>(p.rating + 5 > 100 ? 100 : p.rating + 5);
    }
}

// Must run for both sides before any player is rated, since PlayerRating reads the goals, counters
// and possession written here.
void PkbMatchCore::FillSideResult(MatchResultSide& out, const SquadRecord* squad,
                                  const PkbStatsSide& stats, int32_t possession) {
    out.clubId = squad != nullptr ? squad->club_id : 0;
    for (int32_t k = 0; k < 4; ++k)
        out.periodGoals[k] = stats.periods[k].counts[0];
    // Periods 4 and 5 are added together as the shootout and stay out of periodGoals, which covers
    // periods 0 to 3.
    out.shootoutGoals =
        static_cast<uint8_t>(stats.periods[4].counts[0] + stats.periods[5].counts[0]);
    out.possession = possession;
    // The first two totals are skipped: index 1 goes to assistedGoals below, and counters[0] comes
    // from index 2.
    for (int32_t k = 0; k < 9; ++k)
        out.counters[k] = stats.totals.counts[2 + k];
    out.assistedGoals = stats.totals.counts[1];
    for (int32_t k = 0; k < 3; ++k)
        out.possessionCounters[k] = stats.totals.flagCount[k];
}

// Translates log entries into result events and returns how many were written. Entries with an
// invalid side, member, kind or value are skipped without using up a slot. When the block is full
// the rest of the log is dropped, and that happens before sorting, so log order decides what is
// kept.
int32_t PkbMatchCore::ConvertLog(MatchResultBlock& block, const PkbStatsRecord& stats) {
    auto isPlayer = [](int32_t v) { return v >= 0 && v < MatchResultSide::kPlayers; };
    int32_t written = 0;
    const int32_t count = stats.logCount < 0 ? 0
                          : stats.logCount > PkbStatsRecord::kLogEntries
                              ? PkbStatsRecord::kLogEntries
                              : stats.logCount;
    for (int32_t i = 0; i < count && written < MatchResultBlock::kEvents; ++i) {
        const PkbLogEntry& e = stats.log[i];
        if ((e.side != 0 && e.side != 1) || !isPlayer(e.member))
            continue;
        MatchResultEvent ev{};
        ev.minute = static_cast<int32_t>(static_cast<float>(e.time) / kFramesPerMinute);
        ev.side = e.side;
        ev.player = e.member;
        switch (e.kind) {
            case 0:
                ev.type = 1;
                // A value that is no player index is kept as -1 here, so the event survives
                // without a second player.
                ev.SetDetailWord(isPlayer(e.value) ? e.value : -1);
                break;
            case 1:
                if (e.value < 0 || e.value > 2)
                    continue;
                ev.type = 2;
                // The values 0, 1 and 2 become the byte pairs {1, 0}, {2, 0} and {0, 1}.
                ev.detail[0] = static_cast<uint8_t>(e.value == 2 ? 0 : e.value + 1);
                ev.detail[1] = static_cast<uint8_t>(e.value == 2 ? 1 : 0);
                break;
            case 2:
                if (e.value < 0 || e.value > 2)
                    continue;
                ev.type = 4;
                ev.SetDetailWord(e.value == 0 ? 1 : 2);
                break;
            case 3:
                if (!isPlayer(e.value))
                    continue;
                ev.type = 3;
                // The roles swap for this kind: the entry's value becomes the event's player and
                // its member goes into the detail, so both must be valid indices.
                ev.player = e.value;
                ev.SetDetailWord(e.member);
                break;
            default:
                continue;
        }
        block.events[written++] = ev;
    }
    // In minute order, as the block's readers take it: the added time of a half comes after
    // the next period's kick-off minute otherwise (45+2 is minute 47). Equal minutes keep
    // their log order.
    std::stable_sort(
        block.events, block.events + written,
        [](const MatchResultEvent& a, const MatchResultEvent& b) { return a.minute < b.minute; });
    // Type 0 marks an empty slot. The other fields of these slots keep whatever they held.
    for (int32_t i = written; i < MatchResultBlock::kEvents; ++i)
        block.events[i].type = 0;
    return written;
}

// Fills the block in a fixed order: side records, outcome, player records with the tie-break,
// events, and last the title check. Without a stats record the block stays untouched and titleWon_
// is 0.
void PkbMatchCore::WriteResultBlock(MatchResultBlock& block) {
    titleWon_ = 0;
    const PkbStatsRecord* stats = stats_.GetRecord();
    if (stats == nullptr)
        return;
    const float a = stats->sides[0].totals.time;
    const float b = stats->sides[1].totals.time;
    int32_t share[2];
    // The larger share is cut to a whole number and the other side gets the remainder, so the two
    // add up to 100. Times of 1 and 2 give 66 for side 1 and 34 for side 0.
    if (a < b) {
        share[1] = static_cast<int32_t>(b / (a + b) * 100.0f);
        share[0] = 100 - share[1];
    } else {
        share[0] = a + b > 0.0f ? static_cast<int32_t>(a / (a + b) * 100.0f) : 0;
        share[1] = 100 - share[0];
    }
    const PkbMatchInfoRecord* info = clock_.GetMatchInfo();
    block.competition = info != nullptr ? info->infoCode : 0;
    block.extraTime = stats->extraTimeFlag;
    block.shootout = stats->shootoutFlag;
    for (int32_t s = 0; s < 2; ++s)
        FillSideResult(block.sides[s], teams_[s].GetSquad(), stats->sides[s], share[s]);
    uint8_t bytes[2][5];
    // The outcome call takes five bytes per side: the goals of the four periods, then the shootout
    // goals.
    for (int32_t s = 0; s < 2; ++s) {
        std::memcpy(bytes[s], block.sides[s].periodGoals, 4);
        bytes[s][4] = block.sides[s].shootoutGoals;
    }
    // The other leg's goals as the clock's tie decision takes them: side 0's, then side 1's.
    block.outcome =
        sim_match_outcome(bytes[0], bytes[1], info != nullptr ? info->tieRules : nullptr,
                          info != nullptr ? info->tieFlag : 0, info != nullptr ? info->tieWordB : 0,
                          info != nullptr ? info->tieWordA : 0);
    for (int32_t s = 0; s < 2; ++s) {
        const SquadRecord* squad = teams_[s].GetSquad();
        float ratings[MatchResultSide::kPlayers];
        for (int32_t i = 0; i < MatchResultSide::kPlayers; ++i) {
            FillPlayerResult(block.sides[s].players[i], &ratings[i], stats->sides[s].players[i],
                             squad != nullptr ? &squad->members[i] : nullptr, block, block.sides[s],
                             block.sides[1 - s]);
            // Set after FillPlayerResult, which clears the record. An unbound team or a missing
            // player record leaves actions at 0.
            if (teams_[s].IsBound()) {
                const PkbPlayerRecord* record = teams_[s].PlayerObject(i).GetRecord();
                if (record != nullptr)
                    block.sides[s].players[i].actions = static_cast<uint8_t>(record->actionCount);
            }
        }
        // Needs the ratings of the whole side, so it runs after the inner loop.
        BreakRatingTie(block.sides[s], ratings);
    }
    ConvertLog(block, *stats);
    titleWon_ = sim_match_decides_competition(&block) == GetUserSide() ? 1 : 0;
}
