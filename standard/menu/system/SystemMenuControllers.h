#pragma once
// The controller classes of the start and system menus, registered with the menu controller
// factory by class name, and the system dialog task's question screen; the program calls this
// once at start.
// Module of the start and system menus.

void RegisterSystemMenuControllers();
