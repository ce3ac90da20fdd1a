#pragma once
// The controllers of the information and records menus, registered with the menu controller
// factory at program start.
// Module of the information and records menus: it may use the application frame, the system
// services, the season data and the screen framework.
void RegisterInfoMenuControllers();
