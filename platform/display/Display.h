#pragma once
// The console's display: mode, frame buffer selection, vertical-blank count and waits at
// 59.94 Hz of virtual time; at each vertical blank the displayed buffer goes to the presenter.
// Module of the host layer; it may use platform/base, platform/mem, platform/kernel and
// platform/backend.
#include <cstdint>

#include "platform/base/Types.h"

constexpr int PSP_DISPLAY_PIXEL_FORMAT_565 = 0;
constexpr int PSP_DISPLAY_PIXEL_FORMAT_5551 = 1;
constexpr int PSP_DISPLAY_PIXEL_FORMAT_4444 = 2;
constexpr int PSP_DISPLAY_PIXEL_FORMAT_8888 = 3;
constexpr int PSP_DISPLAY_SETBUF_IMMEDIATE = 0;
constexpr int PSP_DISPLAY_SETBUF_NEXTFRAME = 1;

// Error codes.
constexpr int kErrorDisplayInvalidPointer = static_cast<int>(0x80000103);
constexpr int kErrorDisplayInvalidSize = static_cast<int>(0x80000104);
constexpr int kErrorDisplayInvalidMode = static_cast<int>(0x80000107);
constexpr int kErrorDisplayInvalidFormat = static_cast<int>(0x80000108);
constexpr int kErrorDisplayInvalidValue = static_cast<int>(0x800001FE);

// Returns after the next vertical blank (on a guest thread).
int sceDisplaySetMode(int mode, int width, int height);
int sceDisplayGetMode(int* mode, int* width, int* height);
// `topaddr` is a host pointer into guest memory, 16-byte aligned, or nullptr for no picture.
// The stride `bufferWidth` is a multiple of 64 from -1024 to 1024 (negative: rows go upwards),
// not 0 for a picture (kErrorDisplayInvalidSize); rows outside guest memory show black. At
// PSP_DISPLAY_SETBUF_IMMEDIATE only the address may change: a stride or format other than the
// last set's gives kErrorDisplayInvalidMode. The stride and format of a latched set
// (PSP_DISPLAY_SETBUF_NEXTFRAME) count at once; its address is shown from the next blank.
int sceDisplaySetFrameBuf(void* topaddr, int bufferWidth, int pixelFormat, int sync);
// The address shown now (PSP_DISPLAY_SETBUF_IMMEDIATE) or from the next blank
// (PSP_DISPLAY_SETBUF_NEXTFRAME), with the last set's stride and format.
int sceDisplayGetFrameBuf(void** topaddr, int* bufferWidth, int* pixelFormat, int sync);
int sceDisplayWaitVblankStart();
// Waits for `vblanks` (at least 1) vertical blanks to start.
int sceDisplayWaitVblankStartMulti(int vblanks);
int sceDisplayWaitVblankStartMultiCB(int vblanks);
// Frames per second of the display: 59.940060.
float sceDisplayGetFramePerSec();
int sceDisplayWaitVblankStartCB();
// The start of the next vertical blank (0), also when called inside one; a further wait in the
// blank a wait returned in gives 1 at once.
int sceDisplayWaitVblank();
int sceDisplayWaitVblankCB();
unsigned int sceDisplayGetVcount();
int sceDisplayIsVblank();

namespace host {
// Starts the display's vertical-blank timer on the kernel (after resetKernel).
void startDisplay();
// Count of frames handed to the presenter.
uint64_t presentedFrames();
// The buffer the display shows now (what the next vertical blank presents).
struct FrameView;
FrameView displayedFrame();
}  // namespace host
