#pragma once
// Start-up and shut-down of the platform layer: the graphics library's system layer, the log,
// the heap system, the server pointers and the stopwatches.
#include <cstdint>

class YqFsServer;
class YqPadServer;
class YqMouseServer;
class YqKeyboardServer;
class YqVibrateServer;

// Single-instance servers, set by their constructors and cleared by their destructors.
extern YqFsServer* g_pYqFsServer;
extern YqPadServer* g_pYqPadServer;
extern YqMouseServer* g_pYqMouseServer;
extern YqKeyboardServer* g_pYqKeyboardServer;
extern YqVibrateServer* g_pYqVibrateServer;

// The heap and stopwatch services the graphics library takes (part of YqSystemInit).
void YqInstallGraphicsHooks();
// `configuration` points at the scratch block's size word, `argument` is the block's address.
// Returns 1 when every step succeeded.
int YqSystemInit(const uint32_t* configuration, uint32_t argument);
void YqSystemTerm();
