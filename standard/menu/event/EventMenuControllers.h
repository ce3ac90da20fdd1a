#pragma once
// The controllers of the story events, registered with the menu controller factory at program
// start.
// Module of the event menus: it may use the application frame, the system services, the season
// data, the 3D people and the screen framework.
void RegisterEventMenuControllers();
// The reports: month-end and annual, the month-end ranking, the awakening report (part of the
// set above).
void RegisterReportMenuControllers();
