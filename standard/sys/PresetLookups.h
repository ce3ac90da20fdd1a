#pragma once
// Table lookups of the match-day, tactics and player screens: a 3-byte setting matched against
// two preset lists, and a player's position and age turned into text-id codes.
// Module of the system services; the line-up check reads the season's squad queries.
#include <cstdint>

struct SquadRecord;

// Entry 1..6 of list A equal to (b0, b1, b2); 0 when none.
int32_t PresetIndexA(uint8_t b0, uint8_t b1, uint8_t b2);
// Entry 1..6 of list B equal to (byte 4, byte 3, byte 5) of the setting record; 0 when none.
int32_t PresetIndexB(const uint8_t* record);
// The same tests on a tactic's six slider bytes: group A bytes 0, 1, 2; group B bytes 4, 3, 5.
int32_t TacticPresetIndexA(const uint8_t* sliders6);
int32_t TacticPresetIndexB(const uint8_t* sliders6);
// The three values of preset 0..6 of group A (`groupB` false) or B; null outside 0..6. Entry 0
// (254, 254, 254) matches no slider level.
const uint8_t* TacticPresetValues(bool groupB, int32_t preset);
// The first age threshold (18, 21, ..., 45) at least the age: 0..9; 10 when older than 45.
int32_t AgeBand(int32_t age);
// Base code of the position index (0..15) + value (0..12); 99999 outside those ranges.
int32_t PositionCode(int32_t position, int32_t value);
// Base code of the kind (0..7) + AgeBand(age) for ages 16..44; 99999 otherwise.
int32_t KindAgeCode(int32_t kind, int32_t age);

// Whether a squad's line-up may play: 1 without a squad; else, in this order, 4 when `strict`
// and the line-up is not complete, 2 when the keeper is not ready, 3 when the starters and first
// seven bench members break the limits, 5 when `other` is given and more than `limit` starters
// differ from it; 0 otherwise. The limits are the kind-1 line-up options with their first two
// values replaced by `optionBytes` when given.
int32_t LineupCheck(const SquadRecord* squad, const uint8_t* optionBytes, const SquadRecord* other,
                    int32_t limit, bool strict);
