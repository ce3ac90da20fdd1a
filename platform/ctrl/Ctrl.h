#pragma once
// The pad: sampling cycle and mode, read (waits for a sample newer than the last one read) and
// peek (the latest sample at once) of buttons, the two analog bytes and the time stamp, and the
// button latch. Samples come from the --input script headless (see PadScript.h) and, in a
// window (--window), also from the keyboard through the back end. Samples are taken every
// sampling cycle of virtual time, or at every vertical blank with cycle 0.
// Module of the host layer; it may use platform/base, platform/kernel, platform/io and
// platform/backend.
#include <cstdint>
#include <functional>

#include "platform/base/Types.h"
#include "platform/ctrl/PadScript.h"

constexpr uint32_t PSP_CTRL_SELECT = 0x000001;
constexpr uint32_t PSP_CTRL_START = 0x000008;
constexpr uint32_t PSP_CTRL_UP = 0x000010;
constexpr uint32_t PSP_CTRL_RIGHT = 0x000020;
constexpr uint32_t PSP_CTRL_DOWN = 0x000040;
constexpr uint32_t PSP_CTRL_LEFT = 0x000080;
constexpr uint32_t PSP_CTRL_LTRIGGER = 0x000100;
constexpr uint32_t PSP_CTRL_RTRIGGER = 0x000200;
constexpr uint32_t PSP_CTRL_TRIANGLE = 0x001000;
constexpr uint32_t PSP_CTRL_CIRCLE = 0x002000;
constexpr uint32_t PSP_CTRL_CROSS = 0x004000;
constexpr uint32_t PSP_CTRL_SQUARE = 0x008000;
constexpr uint32_t PSP_CTRL_HOME = 0x010000;
constexpr uint32_t PSP_CTRL_HOLD = 0x020000;
constexpr uint32_t PSP_CTRL_VOLUP = 0x100000;
constexpr uint32_t PSP_CTRL_VOLDOWN = 0x200000;
constexpr uint32_t PSP_CTRL_SCREEN = 0x400000;
constexpr uint32_t PSP_CTRL_NOTE = 0x800000;

constexpr int PSP_CTRL_MODE_DIGITAL = 0;
constexpr int PSP_CTRL_MODE_ANALOG = 1;

constexpr int kErrorCtrlInvalidValue = static_cast<int>(0x80000104);
constexpr int kCtrlMaxSamples = 64;

struct SceCtrlData {
    uint32_t TimeStamp;  // microseconds of system time, low word
    uint32_t Buttons;
    uint8_t Lx;  // 0 left .. 255 right, 128 centre
    uint8_t Ly;  // 0 up .. 255 down
    uint8_t Rsrv[6];
};
static_assert(sizeof(SceCtrlData) == 16);

struct SceCtrlLatch {
    uint32_t uiMake;     // went down since the last latch read
    uint32_t uiBreak;    // went up since the last latch read
    uint32_t uiPress;    // down now
    uint32_t uiRelease;  // up now
};
static_assert(sizeof(SceCtrlLatch) == 16);

// 0 (every vertical blank) or 5555..20000 microseconds; returns the previous cycle.
int sceCtrlSetSamplingCycle(int cycle);
int sceCtrlGetSamplingCycle(int* cycle);
// Digital or analog; returns the previous mode. Digital mode reports the stick at the centre.
int sceCtrlSetSamplingMode(int mode);
int sceCtrlGetSamplingMode(int* mode);
// Peek: the newest `count` (1..64) samples, oldest first; returns the count. Read blocks the
// guest thread until a sample newer than the last one read exists, then gives only the samples
// taken since that read (at most `count`, oldest first) and returns how many.
int sceCtrlPeekBufferPositive(SceCtrlData* data, int count);
int sceCtrlReadBufferPositive(SceCtrlData* data, int count);
// As above with the button bits inverted.
int sceCtrlPeekBufferNegative(SceCtrlData* data, int count);
int sceCtrlReadBufferNegative(SceCtrlData* data, int count);
// The latch over the samples since the last read of it; read clears it (all four words read 0
// until the next sample). Returns the number of samples it covers.
int sceCtrlPeekLatch(SceCtrlLatch* latch);
int sceCtrlReadLatch(SceCtrlLatch* latch);

namespace host {

// Fresh pad: cycle 0, digital mode, nothing read yet, and the script of --input loaded again
// (a script that cannot be read or parsed stops the program with a clear message).
void resetCtrl();
// Replaces the pad script (tests).
void setPadScript(PadScript script);
// Replaces the back end's keyboard as the source of held buttons (tests); nullptr restores it.
void setKeyboardButtons(HostFunction<uint32_t()> poll);

}  // namespace host
