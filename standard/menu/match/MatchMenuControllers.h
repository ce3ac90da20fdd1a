#pragma once
// The controllers of the match menus, registered with the menu controller factory at program
// start.
// Module of the match menus: it may use the application frame, the system services, the season
// data, the screen framework and the start and system menus' message files.
void RegisterMatchMenuControllers();
// The menus of a match day: the preview, the in-match tactics entry and the result. The program
// keeps their stand-ins (which close at once) until the replays' pad scripts go through them.
void RegisterMatchDayControllers();
