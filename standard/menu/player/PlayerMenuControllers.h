#pragma once
// The controllers of the player management menus, registered with the menu controller factory
// at program start: "PERSON" (the personnel hub) and "PLAYERLIST" (the own squad's list).
// Module of the player management menus.
void RegisterPlayerMenuControllers();
