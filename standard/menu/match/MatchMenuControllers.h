#pragma once
// The controllers of the match menus, registered with the menu controller factory at program
// start.
// Module of the match menus: it may use the application frame, the system services, the season
// data, the screen framework and the start and system menus' message files.
void RegisterMatchMenuControllers();
