#pragma once
// The new-game set-up steps' queries answered by the running set-up mission: its club, funds,
// manager and scout rows, rival and first squad, and its club set-up block (funds, the
// existing-club flag and the set-up-menu-seen flag). Without a running set-up mission every
// query answers as for a new club whose set-up menu was not shown, and writes go nowhere.
// Module of the start and system menus.

// Installs the queries (SetNewGameStepHooks) and the start options the mission applies once
// the season is built.
void InstallNewGameMissionHooks();
