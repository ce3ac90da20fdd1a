#pragma once
// InfoPlayerRecord: the player record of the information pages and the other club's player
// list: the squad member, the player's club id at byte 440, the list's words and zeros. It is
// the player lists' row record.
#include "standard/ui/PlayerListEntry.h"

using InfoPlayerRecord = PlayerListEntry;
static_assert(sizeof(InfoPlayerRecord) == 496);
static_assert(offsetof(InfoPlayerRecord, club_id) == 440);
