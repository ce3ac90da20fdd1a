#pragma once
// The program's global operator new and delete go to the current game heap through the host
// layer's allocator hook; a full heap's fallback to the host is counted there and fails the run.
// Module of the program; it may use platform/host and the program core.

// Installs the hook (before the module starts; tests of the program's run do the same).
void StandardInstallAllocator();
