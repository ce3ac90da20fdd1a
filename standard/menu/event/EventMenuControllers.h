#pragma once
// The controllers of the story events, registered with the menu controller factory at program
// start.
// Module of the event menus: it may use the application frame, the system services, the season
// data, the 3D people and the screen framework.
void RegisterEventMenuControllers();
// The month-end and annual reports and the month-end ranking. Not yet part of the program's
// set: the README runs' pad scripts do not answer the reports yet.
void RegisterReportMenuControllers();
