#pragma once
// The save, load, screenshot, options, settings and main menu controllers of the start and system
// menus, registered with the menu controller factory by their class names; the program calls this
// once at start. Module of the start and system menus; it uses the menu controller factory.
void RegisterSaveMenuControllers();
