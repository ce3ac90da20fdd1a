/*
 * Decides how players react to a play and carries those reactions out. Collect drives the work: it
 * counts streaks, lets each producer write cue codes into one shared block, and has StoreCues turn
 * them into status changes and visible reactions. A player can hold a first code, shared by his
 * side after a stoppage, and a second code written by the other producers. Order matters, since
 * PlayerCues reads the first codes StoppageCues wrote. Producers share one random source, so
 * adding, dropping or moving a draw changes every later result.
 */
#include "standard/pkb/PkbReactionCues.h"

#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/core/PkbAppLink.h"
#include "standard/pkb/effect/PkbEffectService.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbMatchStats.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

namespace {

// A code is used directly as the index here, so the rows must stay in code order. Minutes are set
// only for class 0, the class whose cues last; rows 10 and 11 have a count of 0 and therefore show
// no reaction.
constexpr PkbReactionCueRow kCueRows[PkbReactionCues::kRows] = {
    {0, 15, 0, 15, 1, {0, -1}},   {1, 20, 0, 20, 1, {1, -1}},   {2, 30, 0, 15, 1, {2, -1}},
    {3, 30, 0, 15, 1, {3, -1}},   {4, 30, 0, 20, 1, {4, -1}},   {5, 30, 0, 30, 1, {5, -1}},
    {6, 30, 1, 0, 1, {6, -1}},    {7, 30, 1, 0, 1, {7, -1}},    {8, 100, 1, 0, 1, {8, -1}},
    {9, 100, 1, 0, 1, {9, -1}},   {10, 100, 2, 0, 0, {-1, -1}}, {11, 100, 2, 0, 0, {-1, -1}},
    {12, 100, 2, 0, 1, {12, -1}},
};

// Upper limits, in rising order, for the columns of kLevels. A count of 12000 is not below 10000
// but is below 15000, so it lands in column 3: level 6 in the first row, 7 in the second.
constexpr int32_t kThresholds[8] = {2000, 5000, 10000, 15000, 20000, 30000, 40000, 120000};
constexpr int32_t kLevels[2][8] = {{0, 2, 4, 6, 8, 10, 12, 15}, {0, 3, 5, 7, 10, 13, 16, 20}};
// Indexed by a personality sum of -5 to 5 shifted up by 5. A sum of 0 earns nothing in either
// table; 3 gives 10 here and 0 in kNegative.
constexpr int32_t kPositive[11] = {0, 0, 0, 0, 0, 0, 5, 7, 10, 15, 20};
constexpr int32_t kNegative[11] = {20, 15, 10, 7, 5, 0, 0, 0, 0, 0, 0};

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// The late-match bonus of a player's parameter 27.
int32_t LateBonus(int32_t value) {
    // Each limit is exclusive: 45 is not below 30 but is below 50, so it adds 10.
    constexpr int32_t kBelow[5] = {10, 30, 50, 70, 255};
    constexpr int32_t kAdd[5] = {0, 5, 10, 15, 20};
    for (int32_t i = 0; i < 5; ++i)
        if (value < kBelow[i])
            return kAdd[i];
    // Values of 255 and above match no limit and add nothing.
    return 0;
}

// The result is -1 unless the side, its team index and the team pointer are all usable, so a
// result of 0 or 1 can index c.teams without another null test.
int32_t TeamOfSide(const PkbReactionCues::Context& c, int32_t side) {
    if (side != 0 && side != 1)
        return -1;
    const int32_t team = c.record->teamOfSide[side];
    return (team == 0 || team == 1) && c.teams[team] != nullptr ? team : -1;
}

// Once bound, the array is indexed without a range check, so side must be 0 or 1 and slot 0 to 10.
PkbPlayer* PlayerAt(const PkbReactionCues::Context& c, int32_t side, int32_t slot) {
    if (c.bound)
        return c.players[side][slot];
    const int32_t team = TeamOfSide(c, side);
    return team >= 0 ? c.teams[team]->GetPlayerBySlot(slot) : nullptr;
}

PkbPlayer* PlayerOf(const PkbReactionCues::Context& c, PkbPair ref) {
    return ref.IsPlayer() ? PlayerAt(c, ref.side, ref.slot) : nullptr;
}

// Gives the first (or second) cue code to every player of a side; true when anyone took it.
bool GiveSide(PkbReactionCueBlock* block, const PkbReactionCues::Context& c, int32_t side,
              uint8_t code, bool second) {
    // A side without a team gives -1, which keeps the loop from running and leaves the result
    // false.
    const int32_t team = TeamOfSide(c, side);
    bool given = false;
    for (int32_t slot = 0; team >= 0 && slot < 11; ++slot) {
        const PkbPlayer* p = PlayerAt(c, side, slot);
        // StoreCues makes the same match state test before playing, so a code given to anyone else
        // would have no effect.
        if (p == nullptr || p->GetMatchState() != 2)
            continue;
        block->linked[side][slot] = 1;
        (second ? block->entries[side][slot].second : block->entries[side][slot].first) = code;
        given = true;
    }
    return given;
}

// A missing player counts as -1 and so falls outside the range 3 to 5.
bool HasMoodPlayer(const PkbReactionCues::Context& c, int32_t side) {
    for (int32_t slot = 0; slot < 11; ++slot) {
        const PkbPlayer* p = PlayerAt(c, side, slot);
        const int32_t b = p != nullptr ? p->GetStatus().status : -1;
        if (b >= 3 && b <= 5)
            return true;
    }
    return false;
}

int32_t MinuteOf(const PkbReactionCues::Context& c) {
    if (c.clock == nullptr)
        return 0;
    const PkbPeriodRecord& r = c.record->period;
    const PkbPeriodTime t{r.period, r.counterA, r.counterB, r.time};
    // One minute is 1800 frames and the fraction is dropped: 126000 frames give 70, the first
    // minute that passes the "> 69" test in TeamMomentCues.
    return static_cast<int32_t>(c.clock->ToMatchTime(t, 0) / 1800.0f);
}

}  // namespace

const PkbReactionCueRow* PkbReactionCues::Row(int32_t code) {
    return (code >= 0 && code < kRows) ? &kCueRows[code] : nullptr;
}

int32_t PkbReactionCues::Level(int32_t table, int32_t count) {
    // Any table number other than 2 reads the first row.
    const int32_t t = table == 2 ? 1 : 0;
    for (int32_t i = 0; i < 8; ++i)
        if (count < kThresholds[i])
            return kLevels[t][i];
    return 0;
}

int32_t PkbReactionCues::PersonalityBonus(int32_t e, bool positive) {
    // Sums beyond the range take the end entry: -7 becomes -2, is clamped to 0, and gives 0 from
    // the positive table or 20 from the negative one.
    const int32_t i = Clamp(e + 5, 0, 10);
    return positive ? kPositive[i] : kNegative[i];
}

int32_t PkbReactionCues::Chance(int32_t bonus, int32_t base, int32_t personality) {
    return Clamp(bonus + base + personality, 0, 100);
}

bool PkbReactionCues::Draw(PkbRandom* random, int32_t chance) {
    if (random == nullptr)
        return false;
    // The draw is made whatever the chance: the match's draw order depends on it.
    const int32_t d = static_cast<int32_t>(random->RandA(100));
    // With draws of 0 to 99, a chance of 0 cannot pass and a chance of 100 cannot fail.
    return d < chance;
}

// Without a clock the count is 0, which gives level 0. LevelC reads the same count on the steeper
// scale: 45000 is 15 here and 20 there.
int32_t PkbReactionCues::LevelA(const PkbMatchClock* clock, int32_t team) {
    return Level(1, clock != nullptr ? clock->MatchInfoCount(team, 0) : 0);
}

int32_t PkbReactionCues::LevelB(const PkbMatchClock* clock, int32_t team) {
    return Level(1, clock != nullptr ? clock->MatchInfoCount(team, 1) : 0);
}

int32_t PkbReactionCues::LevelC(const PkbMatchClock* clock, int32_t team) {
    return Level(2, clock != nullptr ? clock->MatchInfoCount(team, 0) : 0);
}

PkbPair PkbReactionCues::KeyActor(const PkbSnapshot& record) {
    // Only plan 0, and only while it is the current one, can name a key actor; a missing plan or
    // play row ends in the empty pair.
    const PkbPlan* plan = record.plans.current == 0 ? record.plans.At(0) : nullptr;
    const PkbPlayRow* row = plan != nullptr ? PkbPlayTable::Row(plan->first.play) : nullptr;
    if (row == nullptr || row->flag != 0 || (row->category != 0 && row->category != 4))
        return {-1, -1};
    const PkbPair actor = record.choice.roles[row->category == 0 ? 1 : 2];
    return actor.IsPlayer() ? actor : PkbPair{-1, -1};
}

// The counters live in the key actor's own record, so plays led by others leave them alone.
// Variants 3, 3, 0 take the second counter through 1, 2, 0 and leave the first at 1.
void PkbReactionCues::CountStreaks(const Context& c) {
    PkbPlayer* p = PlayerOf(c, KeyActor(*c.record));
    if (p == nullptr)
        return;
    const int32_t v = c.record->choice.tail.variant;
    int32_t* streaks = p->GetRecord()->cueStreaks;
    streaks[0] = v != 0 ? 0 : streaks[0] + 1;
    streaks[1] = v == 3 ? streaks[1] + 1 : 0;
}

bool PkbReactionCues::TeamMomentCues(PkbReactionCueBlock* block, const Context& c) {
    const PkbPair key = KeyActor(*c.record);
    PkbPlayer* p = PlayerOf(c, key);
    const int32_t team = p != nullptr ? TeamOfSide(c, key.side) : -1;
    if (team < 0 || c.random == nullptr)
        return false;
    // One draw serves both tests below. Nothing is drawn when there is no key actor.
    const int32_t d = static_cast<int32_t>(c.random->RandA(100));
    uint8_t* flags = p->GetRecord()->cueFlags;
    int32_t t = 0;
    if (MinuteOf(c) > 69 && c.states[team] != nullptr &&
        key.slot == c.states[team]->GetRoleSlot(0)) {
        // With trait 6 and a parameter of 45, t is 30 + 10 = 40, so code 6 passes on a draw below
        // 70. t keeps this value for the code 7 test if code 6 is not given.
        t = (p->HasTrait(6) ? 30 : 0) + LateBonus(p->GetParam(27));
        // The flag in the key actor's record limits the cue to once, even though the whole side
        // receives it.
        if (d < t + Row(6)->chance && flags[kFlagMoment6] == 0) {
            flags[kFlagMoment6] = 1;
            block->team = key;
            GiveSide(block, c, key.side, 6, true);
            return true;
        }
    }
    // Needs a key actor of age class 2 and someone on his side with status 3 to 5; the late bonus
    // is 0 unless the block above set it.
    if (p->GetAgeClass() == 2 && HasMoodPlayer(c, key.side) && d < t + Row(7)->chance &&
        flags[kFlagMoment7] == 0) {
        flags[kFlagMoment7] = 1;
        block->team = key;
        GiveSide(block, c, key.side, 7, true);
        return true;
    }
    return false;
}

bool PkbReactionCues::StoppageCues(PkbReactionCueBlock* block, const Context& c) {
    const PkbDeadBallRecord& r = c.record->deadBall;
    const int32_t s = r.code;
    bool given = false;
    if ((s == 9 || s == 10) && c.random != nullptr) {
        // This draw picks the side: 50 to 99 tries the side of r.second with code 9, 0 to 49 the
        // side of r.first with code 8. A second draw then decides whether that side reacts.
        const int32_t d = static_cast<int32_t>(c.random->RandA(100));
        const int32_t level = LevelC(c.clock, 1);
        if (d > 49) {
            const PkbPlayer* p = PlayerOf(c, r.second);
            if (p != nullptr) {
                const int32_t team = TeamOfSide(c, r.second.side);
                // A level of 7 at a special club, for a player without full traits, makes e 17 and
                // the chance 37.
                const int32_t e = level + (c.teams[team]->IsSpecialClub() ? 10 : 0) +
                                  (p->HasFullTraits() ? 10 : 0);
                if (Draw(c.random, e + 20))
                    given = GiveSide(block, c, r.second.side, 9, false);
            }
        } else if (const PkbPlayer* p = PlayerOf(c, r.first)) {
            // Lacking full traits costs 10 here: a level of 7 gives 7 + 30 - 10 = 27.
            if (Draw(c.random, level + 30 - (p->HasFullTraits() ? 0 : 10)))
                given = GiveSide(block, c, r.first.side, 8, false);
        }
    }
    if (!given && s >= 4 && s <= 7) {
        for (int32_t team = 0; team < 2; ++team) {
            // GiveSide works by side, so the team index is mapped back. A team on neither side
            // gets -1 and is skipped before any draw is made.
            const int32_t side = c.record->teamOfSide[0] == team   ? 0
                                 : c.record->teamOfSide[1] == team ? 1
                                                                   : -1;
            if (side < 0 || !Draw(c.random, LevelC(c.clock, team) + 15))
                continue;
            // The first team to pass its draw takes the cue and ends the loop, so team 1 is drawn
            // for only when team 0 was skipped or failed.
            given = GiveSide(block, c, side, 8, false);
            break;
        }
    }
    if (!given && (s == 2 || s == 3)) {
        // Code 2 concerns team 1 and code 3 team 0; the other team gets no draw.
        const int32_t team = s == 2 ? 1 : 0;
        const int32_t side = c.record->teamOfSide[0] == team   ? 0
                             : c.record->teamOfSide[1] == team ? 1
                                                               : -1;
        if (side >= 0 && Draw(c.random, LevelC(c.clock, team) + 10))
            given = GiveSide(block, c, side, 8, false);
    }
    return given;
}

int32_t PkbReactionCues::PersonalityOf(const PkbPlayer& player, bool positive) {
    // One sum is built from both parameter groups, each with its own scoring function; the flag
    // only selects the table that turns it into a bonus.
    int32_t e = 0;
    for (int32_t i = 41; i <= 46; ++i)
        e += PkbTeamState::ScoreTraitA(i, player.GetParam(i));
    for (int32_t i = 47; i <= 54; ++i)
        e += PkbTeamState::ScoreTraitB(i, player.GetParam(i));
    return PersonalityBonus(e, positive);
}

// Picks at most one row for each player from his status and the first code his side received, then
// makes one draw for it. Players without a row use no draw, so these conditions also shape the
// draw order.
bool PkbReactionCues::PlayerCues(PkbReactionCueBlock* block, const Context& c) {
    const PkbDeadBallRecord& r = c.record->deadBall;
    const bool afterGoalFoul = r.code == 9 || r.code == 10;
    const bool flagA = c.clock != nullptr && c.clock->MatchInfoFlagA();
    const bool flagB = c.clock != nullptr && c.clock->MatchInfoFlagB();
    bool added = false;
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t team = TeamOfSide(c, side);
        for (int32_t slot = 0; team >= 0 && slot < 11; ++slot) {
            PkbPlayer* p = PlayerAt(c, side, slot);
            if (p == nullptr || p->GetMatchState() != 2)
                continue;
            PkbPlayerRecord& rec = *p->GetRecord();
            const int32_t f = block->entries[side][slot].first;
            // The cast makes a stored -1 read as 255, which counts as calm below.
            const int32_t b = static_cast<uint8_t>(rec.status);
            const bool calm = b == 10 || b == 11 || b == 255;
            const PkbPair me{side, slot};
            int32_t row = -1;
            int32_t owner = team;  // whose levels the value and bonus are
            int32_t bonus = 0;
            bool positive = true;
            if (b == 1 && f == 8) {
                row = 2;
                // Reset before the draw, so the streak is lost even when the cue fails.
                rec.cueStreaks[0] = 0;
            } else if ((b == 0 || b == 255) &&
                       ((b == 0 && f == 8) || (p->HasTrait(3) && rec.cueFlags[kFlagTrait3] == 0 &&
                                               rec.cueFlags[kFlagReady] != 0))) {
                row = 1;
                if (!(b == 0 && f == 8)) {
                    // The trait route works once: its bonus of 100 lifts the chance to the full
                    // 100 and also stops the level B bonus from replacing it further down.
                    rec.cueFlags[kFlagTrait3] = 1;
                    bonus = 100;
                }
            } else if (calm) {
                // Status 255 gets here only when the trait 3 case above did not apply.
                const bool holder = c.record->holder == me;
                const bool t1 = holder && p->HasTrait(1) && flagB && rec.cueFlags[kFlagTrait1] == 0;
                // Trait 1 goes first, so a holder with both traits uses up only one flag in a
                // play.
                const bool t2 =
                    !t1 && holder && p->HasTrait(2) && flagA && rec.cueFlags[kFlagTrait2] == 0;
                if (f == 8 || t1 || t2) {
                    row = 0;
                    if (f != 8) {
                        rec.cueFlags[t1 ? kFlagTrait1 : kFlagTrait2] = 1;
                        bonus = 100;
                    }
                } else if (f == 9 && afterGoalFoul && r.second == me && p->GetAgeClass() == 0) {
                    // Kept for r.second himself when his age class is 0; at any other age class he
                    // falls through to row 3 with the rest of his side.
                    row = 4;
                } else if (f == 9 && afterGoalFoul && r.second.IsPlayer() &&
                           r.second.side == side) {
                    row = 3;
                } else if (rec.cueStreaks[1] > 2) {
                    // Needs at least three variant 3 plays in a row as key actor. The streak
                    // restarts whether or not the draw succeeds.
                    row = 5;
                    rec.cueStreaks[1] = 0;
                }
            }
            if (row < 0)
                continue;
            int32_t value = 0;
            if (row <= 4) {
                if (row >= 3) {
                    // Rows 3 and 4 take their levels from the opposing team and use the negative
                    // personality table.
                    owner = 1 - team;
                    positive = false;
                }
                // The value lengthens the status. For row 3 with an opposing first count of 12000
                // it is 6, so the status lasts 15 + 6 = 21 minutes. A second count of 6000 adds a
                // bonus of 4, and with a personality sum of -1 the chance is 4 + 30 + 5 = 39.
                value = LevelA(c.clock, owner);
                if (bonus == 0)
                    bonus = LevelB(c.clock, owner);
            } else {
                // Row 5 takes no levels: its value stays 0 and its chance is 30 plus at most 20
                // for personality.
                positive = false;
            }
            const int32_t chance = Chance(bonus, Row(row)->chance, PersonalityOf(*p, positive));
            if (!Draw(c.random, chance))
                continue;
            block->linked[side][slot] = 1;
            // Written as the second code so the side's first code stays in place and is played as
            // well.
            block->entries[side][slot].second = static_cast<uint8_t>(row);
            block->entries[side][slot].value = value;
            // Counts rows 3 to 5 only.
            if (row >= 3)
                ++rec.reactionCount;
            added = true;
        }
    }
    return added;
}

// The block is not cleared here, and codes already in it are read and played with the new ones, so
// it has to go through Clear beforehand.
void PkbReactionCues::Collect(PkbReactionCueBlock* block, const Context& given,
                              const PkbMatchStats* stats, PkbEffectService* effects) {
    // Working on a copy lets the players be bound without changing the caller's context.
    Context c = given;
    if (!c.bound)
        BindPlayers(&c);
    // Has to come before PlayerCues, which tests the streak including the present play.
    CountStreaks(c);
    // A team moment replaces the stoppage and player cues for this play; the condition cues still
    // follow.
    if (TeamMomentCues(block, c)) {
        StoreCues(*block, *c.record, c.teams, effects);
    } else {
        if (StoppageCues(block, c))
            StoreCues(*block, *c.record, c.teams, effects);
        if (PlayerCues(block, c))
            StoreCues(*block, *c.record, c.teams, effects);
    }
    // Runs last because it overwrites second codes. A cue from PlayerCues has already been played
    // by then, so replacing it with 10, 11 or 12 does not lose it.
    if (ConditionCues(block, *c.record, c.teams, stats, c.players))
        StoreCues(*block, *c.record, c.teams, effects);
}

void PkbReactionCues::Clear(PkbReactionCueBlock* block) {
    if (block == nullptr)
        return;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            block->linked[side][slot] = 0;
            // 255 stands for no code because 0 is a valid row.
            block->entries[side][slot] = {255, 255, 0};
        }
    block->team = {-1, -1};
}

// Sides without a team are filled with null. From then on PlayerAt reads this array, so a later
// line-up change is not seen until the players are bound again.
void PkbReactionCues::BindPlayers(Context* c) {
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t team = TeamOfSide(*c, side);
        for (int32_t slot = 0; slot < 11; ++slot)
            c->players[side][slot] = team >= 0 ? c->teams[team]->GetPlayerBySlot(slot) : nullptr;
    }
    c->bound = true;
}

bool PkbReactionCues::ConditionCues(PkbReactionCueBlock* block, const PkbSnapshot& record,
                                    PkbTeam* const teams[2], const PkbMatchStats* stats,
                                    PkbPlayer* const (*players)[11]) {
    if (block == nullptr || teams == nullptr)
        return false;
    bool added = false;
    const PkbPeriodTime time{record.period.period, record.period.counterA, record.period.counterB,
                             record.period.time};
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t team = record.teamOfSide[side];
        PkbTeam* t = (team == 0 || team == 1) ? teams[team] : nullptr;
        for (int32_t slot = 0; t != nullptr && slot < 11; ++slot) {
            const PkbPlayer* p =
                players != nullptr ? players[side][slot] : t->GetPlayerBySlot(slot);
            if (p == nullptr)
                continue;
            const int32_t ref[2] = {side, slot};
            int32_t code = -1;
            // The order sets the priority: a card hides low stamina, and a ratio of 0.15, which is
            // below both limits, must meet the 0.2 test first to get 11.
            if (stats != nullptr && stats->HasCardOfSlot(ref, time))
                code = 12;
            else if (p->GetStaminaRatio() < 0.2f)
                code = 11;
            else if (p->GetStaminaRatio() < 0.4f)
                code = 10;
            if (code < 0)
                continue;
            // Match state is not tested here, so the result can be true for a player StoreCues
            // then skips.
            block->linked[side][slot] = 1;
            block->entries[side][slot].second = static_cast<uint8_t>(code);
            added = true;
        }
    }
    return added;
}

int32_t PkbReactionCues::PresentationClass(int32_t cls) {
    return cls == 0 ? 9 : (cls == 2 ? 10 : 255);
}

// The status change comes first and does not depend on effects, so a null service drops only the
// visible reaction. Codes 8 and 9 change no status.
void PkbReactionCues::PlayCue(PkbPlayer* player, PkbEffectService* effects, int32_t code,
                              int32_t value, int32_t side, const int32_t teams[2], int32_t slot) {
    const PkbReactionCueRow* row = Row(code);
    if (row == nullptr || player == nullptr)
        return;
    if (row->cls == 0) {
        player->ApplyStatusEvent(
            {static_cast<int8_t>(code), 0, static_cast<uint16_t>(row->minutes)}, value);
    } else if (row->cls == 1 && (code == 6 || code == 7)) {
        player->ApplyStatusEvent({static_cast<int8_t>(code), 1, 0}, 0);
    }
    if (effects == nullptr)
        return;
    // The limit of 2 is the size of the reactions array, and -1 marks an unused place in it.
    for (int32_t k = 0; k < row->count && k < 2; ++k)
        if (row->reactions[k] != -1)
            effects->ShowReaction(row->reactions[k], PresentationClass(row->cls), side, teams,
                                  slot);
}

void PkbReactionCues::StoreCues(const PkbReactionCueBlock& block, const PkbSnapshot& record,
                                PkbTeam* const teams[2], PkbEffectService* effects) {
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t team = record.teamOfSide[side];
        PkbTeam* t = (team == 0 || team == 1) ? teams[team] : nullptr;
        for (int32_t slot = 0; t != nullptr && slot < 11; ++slot) {
            // Unlinked slots are skipped before their codes are looked at.
            if (block.linked[side][slot] == 0)
                continue;
            PkbPlayer* p = t->GetPlayerBySlot(slot);
            if (p == nullptr || p->GetMatchState() != 2)
                continue;
            const PkbReactionCueBlock::Entry& e = block.entries[side][slot];
            // The first code is played before the second and carries no value; StoppageCues gives
            // only 8 or 9 here, and class 1 cues ignore the value.
            if (e.first != 255)
                PlayCue(p, effects, e.first, 0, side, record.teamOfSide, slot);
            if (e.second != 255)
                PlayCue(p, effects, e.second, e.value, side, record.teamOfSide, slot);
        }
    }
}
