#pragma once
// Builders of the event people's archives: the body-and-motion sets (file 34: members 0-34 a
// pack of {body part {the event body figure with its bounding sphere, 16 x 16 indexed body
// image, 16 x 16 indexed skin image}, motion pack of 15 entries}, member 35 the club-colour
// set: 84 strips of 32 16-bit colours, then base palettes 84-86 of 256) and the event trophies
// (file 31: members 0-6, each a pack of a model and four 8 x 8 images), and the program's
// directory of each.
// Tool module; it uses the pack, texture, model and appearance builders of stdfixtures.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/AppearanceFixtures.h"

namespace stdfix {

// The motion pack's entries: body motions 0-4 end at frame 30, head motions 10-14 at 90;
// the rest are empty models.
constexpr float kEventBodyMotionEnd = 30.0f;
constexpr float kEventHeadMotionEnd = 90.0f;

// 31 and 34, in table order.
const std::vector<int32_t>& eventArchiveIds();
AppearanceArchive eventArchive(int32_t fileId);
// Strip colour n of the club-colour set: colour i is (n + i) % 32 red, (2n + i) % 64 green,
// (3n + i) % 32 blue.
uint16_t eventStripColour(int32_t n, int32_t i);
// The C++ source of the directories (kEventArchiveTables, kEventArchiveTableWords).
std::string eventTablesSource();

}  // namespace stdfix
