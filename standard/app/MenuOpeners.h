#pragma once
// The openers of the 81 menu numbers (TaskMenu::OpenMenu), the tutorial opener and the
// creators of the eleven parameter-entry kinds. Each opener takes a menu slot named by its
// screen id, makes its controller class through the factory with its set-up block, pushes it
// with its background and cover flags and commits. What the openers read of subsystems that
// are reached only from the menu folders comes through the hooks below.
#include <cstdint>

// Fills the 5-word set-up block of menu 39 (the current match entry, the two match squad work
// records, whether the match state word is not 1, the match information record). Without it
// the block stays zero (logged once).
void SetMatchBeforeSetupFiller(void (*fill)(uint32_t words[5]));
// Fills the 8-word set-up block of menu 5 (the schedule opened from the month hub) given
// whether tutorial 4 has counted. Without it the block stays zero (logged once).
void SetScheduleSetupFiller(void (*fill)(uint32_t words[8], bool promotionTutorialSeen));
// Whether the club-edit work record exists and says the club already exists (kind 7 then
// makes MenuCtrl_ClubReEdit instead of MenuCtrl_ClubEdit).
void SetClubEditExistsQuery(bool (*query)());
