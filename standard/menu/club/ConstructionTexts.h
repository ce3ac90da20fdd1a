#pragma once
// The construction texts of "TXT_SHISETSU_DATA" (file 432), a pack of message tables: the
// stadium facility names (entry 0), the stadium facility descriptions (1), the clubhouse
// facility names (2), the clubhouse facility descriptions (3), the stadium names (4), the
// effect category names (5), the clubhouse level names (6), the roof names (7) and the
// expansion names (8). Each lookup clamps its id and reads the loaded file ("!" while it is
// not loaded).
// Module of the club management menus; it uses the file manager and the message tables.
#include <cstdint>

#include "standard/sys/MessageTable.h"

namespace construction {

constexpr int32_t kTextFile = 432;
constexpr int32_t kInfoFile = 342;

// Entry `entry` of the loaded text file as a message table (empty while not loaded).
MessageTable TextTable(int32_t entry);

const char16_t* StadiumFacilityName(int32_t type);
const char16_t* ClubhouseFacilityName(int32_t type);
const char16_t* StadiumName(int32_t id);
const char16_t* FacilityEffectName(int32_t category);
const char16_t* ClubhouseLevelName(int32_t level);
const char16_t* RoofName(int32_t level);
const char16_t* ExpansionName(int32_t level);

}  // namespace construction
