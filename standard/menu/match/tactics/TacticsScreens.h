#pragma once
// The tactics task's screens: InstallTacticsScreens makes the task build the formation board
// and the three views in every mode. SetTacticSliders sets six slider parts from a squad's
// active tactic and its manager's ranges.
// Module of the match menus; it uses the screen framework, the tactics task and the season data.
#include "standard/sim/sim_types.h"

class PanelPart;

// Plays each slider's five marks (animations 1..4) from the squad's active tactic and the
// allowed ranges of its manager; nothing when the marks cannot be built.
void SetTacticSliders(const SquadRecord& squad, PanelPart* const sliders[6]);
// The tactics task builds the screens of this file.
void InstallTacticsScreens();
