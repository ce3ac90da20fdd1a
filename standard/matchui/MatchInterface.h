#pragma once
// The match task and interface: the match resource manager with the match heaps
// (PkbResourceManager) and the match task of row 6 (TaskMatch). The program installs them
// once at start-up: the match missions and the tactics task of the application frame, and the
// match engine, reach them through the hooks installed here.
// Folder of the match interface; it may use the program core, the application frame, the
// season data, the screen framework and the match engine.

// Installs the resource manager for the match missions, the engine and the tactics task, and
// binds task row 6 to TaskMatch.
void InstallMatchInterface();
