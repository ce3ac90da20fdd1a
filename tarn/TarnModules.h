#pragma once
// Hooks the game modules above the framework into the program: the game information's life
// cycle, and the process entries of the debug system and the game-information manager.
void TarnInstallModules();
