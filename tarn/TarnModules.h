#pragma once
// Hooks the game modules above the framework into the program: the game information's life
// cycle, and the process entries of the debug system, the game-information manager and the
// interface server, the sound server, the battle part ("Slg Part") with the framework's pre-walk
// step, and the loading screen's services (resource server and sprite).
void TarnInstallModules();
