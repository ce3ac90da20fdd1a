#pragma once
// The hall of fame's page rules: members and pages of ten (at least one page).
// Module of the hall-of-fame screens; it reads the season data's hall of fame.
#include <cstdint>

int32_t HallOfFameCount();
int32_t HallOfFamePages(int32_t count);
// The rows of a page that hold a member.
int32_t HallOfFameRowsOn(int32_t count, int32_t page);
