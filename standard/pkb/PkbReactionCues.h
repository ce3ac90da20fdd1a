#pragma once
// The players' reaction cues of a play: the cue table, the count levels and personality
// bonuses the chances are made of, and the condition cues (a carried card, low stamina) that
// every play shows. The cues go into the play record's cue block.
#include <cstdint>

#include "standard/pkb/action/PkbPlayRecord.h"

class PkbEffectService;
class PkbMatchClock;
class PkbPlayer;
class PkbRandom;
class PkbTeam;
class PkbTeamState;
class PkbMatchStats;

struct PkbReactionCueRow {
    uint8_t code;
    uint8_t chance;
    uint8_t cls;
    uint8_t minutes;
    uint8_t count;
    int16_t reactions[2];
};

class PkbReactionCues {
  public:
    static constexpr int32_t kRows = 13;
    // Null outside 0..12; a code is its row.
    static const PkbReactionCueRow* Row(int32_t code);
    // Level table 1 or 2 over a count: the first row whose threshold the count is below; 0 for
    // 120000 or more.
    static int32_t Level(int32_t table, int32_t count);
    // The personality bonus for an index clamp(e + 5, 0, 10), positive or negative table.
    static int32_t PersonalityBonus(int32_t e, bool positive);
    // clamp(bonus + base + personality, 0, 100).
    static int32_t Chance(int32_t bonus, int32_t base, int32_t personality);
    // A draw of 0..99 below the chance (always drawn, so the draw order never depends on it).
    static bool Draw(PkbRandom* random, int32_t chance);

    // What the producers read: the play, both teams and team states by team index, the match
    // clock (minute and counts) and the random source (0..99 draws).
    struct Context {
        const PkbSnapshot* record;
        PkbTeam* teams[2];
        PkbTeamState* states[2];
        const PkbMatchClock* clock;
        PkbRandom* random;
        // The line-up players by side and slot once BindPlayers has looked them up.
        bool bound = false;
        PkbPlayer* players[2][11] = {};
    };
    // Looks up every line-up player of the play's sides once.
    static void BindPlayers(Context* c);
    // The once-per-match flags of a player's match data.
    static constexpr int32_t kFlagTrait3 = 0;
    static constexpr int32_t kFlagTrait1 = 1;
    static constexpr int32_t kFlagTrait2 = 2;
    static constexpr int32_t kFlagMoment6 = 3;
    static constexpr int32_t kFlagMoment7 = 4;
    static constexpr int32_t kFlagReady = 5;

    // Level A (table 1, first count), B (table 1, second count) or C (table 2, first count)
    // of a team (0 team 0, any other value team 1).
    static int32_t LevelA(const PkbMatchClock* clock, int32_t team);
    static int32_t LevelB(const PkbMatchClock* clock, int32_t team);
    static int32_t LevelC(const PkbMatchClock* clock, int32_t team);
    // The chosen play's key actor: role 1 of a play of category 0, role 2 of category 4, for
    // a play without its flag; {-1, -1} otherwise.
    static PkbPair KeyActor(const PkbSnapshot& record);
    // The key actor's streaks: variant 0 and variant 3 plays in a row.
    static void CountStreaks(const Context& c);
    // The producers; each is true when it added cues to the block.
    // A late lift (code 6) from the key actor when he is his team's role-0 player after minute
    // 69, or a veteran's lift (code 7) of a team with a player in a mood; once per match each.
    static bool TeamMomentCues(PkbReactionCueBlock* block, const Context& c);
    // A whole team's first cue after a stoppage (codes 8 and 9).
    static bool StoppageCues(PkbReactionCueBlock* block, const Context& c);
    // One player's mood or gesture (rows 0-5).
    static bool PlayerCues(PkbReactionCueBlock* block, const Context& c);
    // The personality bonus of a player from his parameters 41-54.
    static int32_t PersonalityOf(const PkbPlayer& player, bool positive);
    // All producers in order, each adding cues playing the whole block.
    static void Collect(PkbReactionCueBlock* block, const Context& c, const PkbMatchStats* stats,
                        PkbEffectService* effects);

    // Clears a cue block: no links, both codes 255, values 0, no team pair.
    static void Clear(PkbReactionCueBlock* block);
    // A carried card gives second code 12, else stamina below 0.2 gives 11, below 0.4 gives
    // 10; true when a cue was added.
    static bool ConditionCues(PkbReactionCueBlock* block, const PkbSnapshot& record,
                              PkbTeam* const teams[2], const PkbMatchStats* stats,
                              PkbPlayer* const (*players)[11] = nullptr);
    // The presentation class of a cue row's class: 9 for class 0, 10 for class 2, else 255.
    static int32_t PresentationClass(int32_t cls);
    // The player takes the cue: class 0 sets his state to the code for (value + the row's
    // minutes) x 1800 frames, codes 6 and 7 end the state timer of a player in state 3-5;
    // each of the row's reactions is started for him.
    static void PlayCue(PkbPlayer* player, PkbEffectService* effects, int32_t code, int32_t value,
                        int32_t side, const int32_t teams[2], int32_t slot);
    // Plays every cue of the block for the players on the pitch.
    static void StoreCues(const PkbReactionCueBlock& block, const PkbSnapshot& record,
                          PkbTeam* const teams[2], PkbEffectService* effects);
};
