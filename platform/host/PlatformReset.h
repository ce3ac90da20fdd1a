#pragma once
// One call that brings the whole host layer back to a fresh machine: guest memory, memory
// blocks, the kernel and every device module, in dependency order. The program entry runs it
// before the game starts; tests of game code run it before each scenario.
// Module of the host layer; it may use every other platform module.

namespace host {

// Clears guest memory, frees every memory block, resets the kernel and then the files, disc,
// pad, system parameters, modules, GE and audio, the C library generator, and the registered
// platform resets.
void resetPlatform();

}  // namespace host
