#pragma once
// Whether the youth squad holds a player: the person menu shows its youth entry only then.
// Module of the event menus; it reads the season data.

// True when one of the 15 youth members has a valid player id.
bool YouthSquadHasPlayer();
