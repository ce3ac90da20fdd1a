#pragma once
// The graphics system's frame services as the framework uses them: the memory a graphics
// configuration needs, start-up and shut-down over that block (device, render target, texture
// list, vertex formats, synch buffers, primitive system, debug print), frame begin/end and
// step on the GE, clear colour and screen clear, the vertical-blank wait of the frame interval,
// the flip, the vertical-blank callback slots, the refresh rate, the frame interval and the
// display size.
#include <cstdint>

struct SvDeviceConfig;

// 16 configuration words (word 1 first): display set-up, refresh rate (float bits), frame
// interval, six work-area sizes, a count parameter, two debug-print parameters.
constexpr int kSvConfigWords = 16;
constexpr int kSvVBlankCallbackSlots = 8;

// Bytes needed: each work area and the debug-print area raised to 64 bytes, plus guard space.
uint32_t SvSystemGetMemorySize(const uint32_t* config);
// Returns 1, or 0 without a configuration or block.
int SvSystemInit(const uint32_t* config, void* block);
void SvSystemTerm();
int SvSystemIsStarted();

// Graphics start-up inside SvSystemInit: 1 on success.
int SvCreateGraphics(const SvDeviceConfig* config);
void SvDestroyGraphics();

void SvFrameBegin();
void SvSetClearColor(float red, float green, float blue, float alpha);
uint32_t SvGetClearColor();
void SvClearScreen();
void SvFrameEnd();
void SvSystemStep();
// Waits until the frame interval's vertical blanks have passed since the previous wait.
void SvWaitVBlank();
void SvFlip();
// True when SvWaitVBlank returned in the current vertical-blank period.
bool SvVBlankWaitedNow();
// Frames begun and flips shown since start-up (diagnostics).
uint32_t SvGetFrameCount();
uint32_t SvGetFlipCount();

using SvVBlankCallback = void (*)();
// A handle (slot + 1), or 0 when no slot is free. Callbacks run at each vertical blank.
int SvAddVBlankCallback(SvVBlankCallback callback);
void SvRemoveVBlankCallback(int handle);

float SvGetFrameInterval();
void SvSetFrameInterval(int vblanks);
float SvGetRefreshRate();
void SvSetRefreshRate(float hertz);

// The display size record (480 x 272 until set).
float SvGetDisplayWidth();
float SvGetDisplayHeight();
void SvSetDisplayWidth(float width);
void SvSetDisplayHeight(float height);
void SvSetDisplaySize(float width, float height);
void SvSetDisplayOffset(float x, float y);
float SvGetDisplayOffsetX();
float SvGetDisplayOffsetY();

// Fifth word: live textures. Returns 0 when the texture memory is not set up.
struct SvTextureStats {
    uint32_t words[8];
};
int SvGetTextureStats(SvTextureStats* stats);

// The object layer (object manager, draw environments, CLUT system) sits above this module and
// links itself in before start-up: start runs inside SvSystemInit (0: error 2 at severity 4),
// stop inside SvSystemTerm, step inside SvSystemStep after the frame work is reset, frameEnd in
// place of the debug print's frame end inside SvFrameEnd.
struct SvObjectLayer {
    int (*start)();
    void (*stop)();
    void (*step)();
    void (*frameEnd)();
};
void SvSetObjectLayer(const SvObjectLayer* layer);
