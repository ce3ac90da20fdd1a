#pragma once
// The program's global operator new serves guest threads from the KdSystem heap once it exists;
// the host layer serves everything else and counts what a full heap leaves to it.
// Module of the program; it may use tarn/framework and platform/host.

// Installs the system heap as the game's allocator of the host layer.
void TarnInstallAllocator();
