#pragma once
// The data installer's module-wide control state as the application's exit and memory-stick
// callbacks reach it: the control flags (cancel, pause, inside a write) that the install
// thread's pause gate reads, and the memory-stick-removed flag it polls between steps.
// Module of the system services; it may use platform/kernel.
#include <cstdint>

constexpr uint32_t kDataInstallCancel = 0x001;
constexpr uint32_t kDataInstallPauseBit = 0x010;
constexpr uint32_t kDataInstallInWrite = 0x100;

// The exit path: sets the cancel and pause bits and waits, 1,024 microseconds at a time, until
// the install thread is out of its write step (the pause gate then keeps it asleep).
void DataInstallPause();
void DataInstallCancel();
uint32_t DataInstallControlFlags();
// The pause gate around one write step of the install thread: the thread sleeps for good when
// the exit path has set both the pause and the cancel bits, else it marks itself inside a write.
void DataInstallBeginWrite();
void DataInstallEndWrite();

// The memory-stick callback: removal sets the flag, insertion clears it (set at start).
void DataInstallSetStickRemoved(bool removed);
bool DataInstallIsStickRemoved();
// A fresh program: flags clear, the stick flagged as removed until it is reported.
void DataInstallResetState();
