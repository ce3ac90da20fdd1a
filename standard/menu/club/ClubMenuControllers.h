#pragma once
// The controllers of the club management menus, registered with the menu controller factory
// and the screen framework's staff card makers at program start.
// Module of the club management menus: it may use the application frame, the system services,
// the season data, the 3D presentation's photo renderer and the screen framework.
void RegisterClubMenuControllers();
