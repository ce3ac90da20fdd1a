#pragma once
// The players' reaction cues of a play: the cue table, the count levels and personality
// bonuses the chances are made of, and the condition cues (a carried card, low stamina) that
// every play shows. The cues go into the play record's cue block.
#include <cstdint>

#include "standard/pkb/action/PkbPlayRecord.h"

class PkbEffectService;
class PkbPlayer;
class PkbRandom;
class PkbTeam;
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

    // Clears a cue block: no links, both codes 255, values 0, no team pair.
    static void Clear(PkbReactionCueBlock* block);
    // A carried card gives second code 12, else stamina below 0.2 gives 11, below 0.4 gives
    // 10; true when a cue was added.
    static bool ConditionCues(PkbReactionCueBlock* block, const PkbSnapshot& record,
                              PkbTeam* const teams[2], const PkbMatchStats* stats);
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
