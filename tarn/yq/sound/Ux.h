#pragma once
// The sound layer: stream handles over the kit's ADX and ATRAC3plus players, a registry of
// synthesizer banks with a two-area sound memory, up to six player ports that turn cue requests
// into one-shot notes or sequences, and the player thread "ux_sndp_thread" that renders the
// synthesizer into wave channel 2. Everything but the player thread runs on the main thread.
// A failed start is kept: the calls that need the synthesizer then do nothing, and the end
// undoes only what was started.
// Module of tarn_psp; it may use tarn/yq and the host layer (platform/base, mem, kernel,
// module, audio, kit).
#include <cstdint>

constexpr int32_t kUxErrorNullConfig = -65538;
constexpr int32_t kUxErrorBadIndex = -262147;     // index out of range or slot empty
constexpr int32_t kUxErrorNoRegistry = -262149;   // registry missing or bank not registered
constexpr int32_t kUxErrorNoKitHandle = -262150;  // the kit handle was not made
constexpr int32_t kUxErrorNoSuchCue = -262154;    // no player or pending request has the serial
constexpr int32_t kUxErrorNotStarted = -262145;   // the layer's start failed or never ran

constexpr int kUxMaxPorts = 6;
constexpr int kUxMaxHandles = 3;
constexpr int kUxPlayersPerPort = 32;

// Layer flags.
constexpr uint32_t kUxFlagHandles = 0x10;
constexpr uint32_t kUxFlagInitialised = 0x20;

// The cue parameter record the sound server fills (11 words).
struct UxCueParam {
    float volume;  // 0..1
    float param1;  // carried
    int32_t reserved2[3];
    int32_t panKind;  // 2: pan by direction, otherwise by the pan value
    int32_t reserved6;
    float pan;            // -1 left .. +1 right
    float direction;      // degrees
    float distanceRatio;  // carried
    int32_t bankId;
};
static_assert(sizeof(UxCueParam) == 44);

// What the layer uses of the kit's file layer: its maximum of open files, and the number of
// stream handles that are busy (counted against that maximum). Either may be null. By default
// (and after UxSetFileLayer(nullptr)) these are YqAdxGetMaxHandles and YqAdxSetReservedHandles.
struct UxFileLayer {
    int32_t (*maxOpenFiles)();
    void (*setReservedHandles)(int32_t count);
};
void UxSetFileLayer(const UxFileLayer* layer);

// ---- Start and end ----
// areas: {area 0 address, area 0 size, area 1 address, area 1 size} (guest addresses).
// Returns 0, or the code of the step that failed (everything started before it is undone).
int32_t UxInit(const uint32_t areas[4]);
// The result of the last UxInit (kUxErrorNotStarted before any, or after UxExit).
int32_t UxGetInitResult();
// config: {port count, handle count}.
int32_t UxCreatePorts(const int32_t* config);
void UxUpdate();
void UxDestroyPorts();
void UxExit();
void UxSetTimeStep(float step);
float UxGetTimeStep();
uint32_t UxGetFlags();
int32_t UxGetPortCount();
int32_t UxGetHandleCount();

// ---- Stream handles ----
int32_t UxAdxCreate(int index, int32_t channels, int32_t rate, int32_t streams, void* work,
                    int32_t reloadSectors);
int32_t UxAtracCreate(int index, int32_t channels, int32_t decoderSlot, int32_t streams,
                      int32_t onMemory, void* work);
int32_t UxAdxDestroy(int index);
int32_t UxAdxStartAfs(int index, int32_t partitionId, int32_t fileIndex);
int32_t UxAdxStartMem(int index, const void* data);
int32_t UxAdxStop(int index);
int32_t UxAdxGetStatus(int index);
int32_t UxAdxSetLevel(int index, float level);
float UxAdxGetLevel(int index);
int32_t UxAdxSetPan(int index, float pan);
int32_t UxAdxFade(int index, int32_t stopAtEnd, float duration, float target);
// The handle's error word: 0, -1, -2 or -999 (0 for a bad index).
int32_t UxAdxGetError(int index);

// ---- Banks and sound memory ----
int32_t UxBindBank(const void* data, uint32_t size, int32_t area);
int32_t UxUnbindBank(int32_t id);
int32_t UxUnbindAllBanks();
void UxCollectGarbage();

// ---- Ports ----
int32_t UxPortAddBank(int port, int32_t bankId);
int32_t UxPortRemoveBank(int port, int32_t bankId);
int32_t UxPortSetVolume(int port, float volume);
int32_t UxPortRequest(int port, int32_t cueId, const UxCueParam* param);
int32_t UxPortStop(int port, int32_t serial, int32_t keepTracking);
int32_t UxPortGetStatus(int port, int32_t serial);
int32_t UxPortSetCueVolume(int port, int32_t serial, float volume);
int32_t UxPortSetCueParam1(int port, int32_t serial, float value);
int32_t UxPortSetCuePan(int port, int32_t serial, float pan);
int32_t UxPortSetCueDirection(int port, int32_t serial, float direction, float value9);
int32_t UxPortCountVoices(int port);
int32_t UxCountBusyVoices();
