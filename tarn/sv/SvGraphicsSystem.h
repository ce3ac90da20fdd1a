#pragma once
// The graphics system: the memory block a configuration needs and its layout with guard blocks,
// start-up and shut-down over that block (device, render target, texture list, vertex formats,
// synch buffers, primitive system, debug print, object layer), the frame cycle on the GE with
// its fatal overrun checks, clear colour and screen clear, the vertical-blank callback slots,
// the refresh rate, the frame interval and the display size.
#include <cstdint>

struct SvDeviceConfig;
class YqHeap;

// The graphics configuration, words counted from 0: display width, height and pixel mode,
// VRAM node count, optional-modules flag, refresh rate (float bits), frame interval, object heap,
// texture heap, (unused), frame work, command buffer, draw arena and system heap sizes,
// debug-print character cells and string bytes.
constexpr int kSvConfigWords = 16;
struct SvSystemConfig {
    uint32_t word[kSvConfigWords];
};
constexpr int kSvVblankCallbackSlots = 32;
// Guard blocks between the regions of the block; each holds sixteen of this word.
constexpr int kSvGuardBlocks = 8;
constexpr uint32_t kSvGuardWord = 0x55464741;

// Bytes the block must have (alignment 256): every region rounded up to 64, plus eight 64-byte
// guard blocks and 64 bytes for aligning the base.
uint32_t SvSystemGetWorkSize(const SvSystemConfig* config);
// Returns 1, or 0 without a configuration or block, or when a service failed to start.
int SvSystemInit(const SvSystemConfig* config, void* block);
int SvSystemTerm();
int SvSystemIsStarted();
// The guard block i (0-7) of the started block.
uint32_t* SvGetGuardBlock(int index);

// The system heap (none when its size is 0; then SvSystemAlloc takes from the default heap), and
// the object and texture heaps of the object layer and the texture system.
void* SvSystemAlloc(uint32_t size);
void SvSystemFree(void* block);
YqHeap* SvGetSystemHeap();
YqHeap* SvGetObjectHeap();
YqHeap* SvGetTextureHeap();

// Figures of the last frame, published at each frame begin. Times in microseconds; each triple
// of a heap is its size, free bytes and largest free block.
struct SvFrameStatistics {
    uint64_t cpuTime;  // previous frame begin to its end
    uint64_t geTime;   // list start to list end signal
    uint64_t userMarks[16];
    uint32_t frameWorkCapacity;
    uint32_t frameWorkUsed;
    uint32_t frameWorkPeak;
    uint32_t textureHeap[3];
    uint32_t textureUnits;
    uint32_t objectHeap[3];
    uint32_t systemHeap[3];
    uint32_t drawArena[3];    // size, used, peak
    uint32_t scratch[3];      // size, used, peak
    uint32_t commandList[3];  // capacity, bytes of the last list, peak
};
const SvFrameStatistics& SvGetFrameStatistics();

// Refresh rate, frame interval (integer and float), the draw state's word, reserved.
struct SvDisplaySettings {
    float refreshRate;
    int32_t interval;
    float intervalF;
    uint32_t state;
    uint32_t reserved;
};
SvDisplaySettings SvGetDisplaySettings();
void SvSetDisplayStateWord(uint32_t state);

// Device start-up inside SvSystemInit: 1 on success.
int SvLibraryStartup(const SvDeviceConfig* config);
void SvLibraryShutdown();

// Frame cycle: begin (1 while the texture list is live), end (checks the frame work and the
// guard blocks; an overrun stops the program through YqErrorTrap), finish (per-frame resets),
// the vertical-blank wait of the frame interval, the flip.
int SvBeginFrame();
int SvEndFrame();
void SvFinishFrame();
void SvFrameSync();
void SvFrameFlip();
// Between frames: closes both command lists as empty lists, then the display's frame-buffer
// mode change (its result; 0 inside a frame).
int SvChangeFrameBufferMode(uint32_t mode);
// Clear colour as a packed A8B8G8R8 word, or four channels 0-1 (each x 255, truncated).
void SvSetClearColor(uint32_t colour);
void SvSetClearColorF(float red, float green, float blue, float alpha);
uint32_t SvGetClearColor();
void SvClearScreen();
// GE signals 2 (a frame's list starts), 3 (it ends) and 0x1000 and above (user marks) reach the
// hook; the system's own hook, installed at start-up, writes the frame's time stamps
// (microseconds): 0 frame begin, 1 frame end, 2 list start, 3 list end, 4 + k user signal
// 0x1000 + k (k 0-15, each reset to the list start). Null installs an empty hook.
constexpr int kSvFrameStamps = 20;
using SvGeSignalHook = void (*)(int id);
void SvSetGeSignalHook(SvGeSignalHook hook);
uint64_t SvGetFrameStamp(int index);
// 1 between the GE's list start and list end signals.
int SvIsGeDrawing();
// Semaphore waits made by SvFrameSync since start-up (diagnostics).
uint32_t SvGetFrameSyncWaits();
// True when SvFrameSync returned in the current vertical-blank period.
bool SvVBlankWaitedNow();
// Frames begun and flips shown since start-up.
uint32_t SvGetFrameCount();
uint32_t SvGetFlipCount();

using SvVblankCallback = void (*)();
// A slot id (32 down to 1), or 0 when all 32 are in use. Callbacks run at each vertical blank,
// the most recently added first.
int SvAddVblankCallback(SvVblankCallback callback);
// The same slots, on the list run when the GE signals the end of a frame's list.
int SvAddGeFinishCallback(SvVblankCallback callback);
// Frees the slot from whichever list holds it. Returns 1.
int SvRemoveVblankCallback(int id);
// Called at every vertical blank with (1, state); the system's own hook runs the callbacks.
// Null installs an empty hook.
using SvVblankHook = int (*)(int kind, const void* state);
void SvSetVblankHook(SvVblankHook hook);

float SvGetFrameInterval();
int SvGetFrameIntervalInt();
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

// The texture heap's usage record (its fifth word counts the live texture blocks). Returns 0
// when the texture system or its heap is not there.
struct SvTextureStats {
    uint32_t words[8];
};
int SvGetTextureStats(SvTextureStats* stats);

// The object layer (object manager, draw environments, CLUT system) sits above this module and
// links itself in before start-up: start runs inside SvSystemInit (0: error 2 at severity 4),
// stop inside SvSystemTerm, step inside SvFinishFrame after the frame work is reset, frameEnd
// in place of the debug print's frame end inside SvEndFrame.
struct SvObjectLayer {
    int (*start)();
    void (*stop)();
    void (*step)();
    void (*frameEnd)();
};
void SvSetObjectLayer(const SvObjectLayer* layer);
// The model layers' node hook and attachment reset, run with the optional draw modules at
// library start and always at shut-down.
void SvSetNodeHookReset(void (*reset)());

// The texture system above this module, linked in before start-up like the object layer:
// pre-start, create over the texture heap (null: the default heap), destroy, post-stop, whether
// it is live, its live units, and the usage record of its heap (8 words; 0 without one).
struct SvTextureLayer {
    int (*preStart)();
    int (*create)(YqHeap* heap);
    void (*destroy)();
    void (*postStop)();
    int (*isLive)();
    uint32_t (*liveUnits)();
    int (*heapInfo)(uint32_t out[8]);
};
void SvSetTextureLayer(const SvTextureLayer* layer);
