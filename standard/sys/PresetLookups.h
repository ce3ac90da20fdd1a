#pragma once
// Table lookups of the match-day, tactics and player screens: a 3-byte setting matched against
// two preset lists, and a player's position and age turned into text-id codes.
// Module of the system services; it uses nothing beyond the standard library.
#include <cstdint>

// Entry 1..6 of list A equal to (b0, b1, b2); 0 when none.
int32_t PresetIndexA(uint8_t b0, uint8_t b1, uint8_t b2);
// Entry 1..6 of list B equal to (byte 4, byte 3, byte 5) of the setting record; 0 when none.
int32_t PresetIndexB(const uint8_t* record);
// The first age threshold (18, 21, ..., 45) at least the age: 0..9; 10 when older than 45.
int32_t AgeBand(int32_t age);
// Base code of the position index (0..15) + value (0..12); 99999 outside those ranges.
int32_t PositionCode(int32_t position, int32_t value);
// Base code of the kind (0..7) + AgeBand(age) for ages 16..44; 99999 otherwise.
int32_t KindAgeCode(int32_t kind, int32_t age);
