#pragma once
// The kit's ADX stream player: a handle plays an ADX stream from a file of a loaded AFS
// partition or from memory into the audio mixer, with the status the game polls (stopped,
// preparing, playing, ended, error), an error code, output level in tenths of a decibel
// (0 .. -960), pan per channel and the number of sectors read per refill. Loading and status
// changes happen in the file server step; decoding happens as the mixer asks for samples.
// Module of the host layer (platform/kit); it may use platform/io, platform/audio.
#include <cstdint>

constexpr int32_t ADXT_STAT_STOP = 0;
constexpr int32_t ADXT_STAT_DECINFO = 1;  // reading the header
constexpr int32_t ADXT_STAT_PREP = 2;     // filling the input buffer
constexpr int32_t ADXT_STAT_PLAYING = 3;
constexpr int32_t ADXT_STAT_DECEND = 4;  // all decoded, the last samples still playing
constexpr int32_t ADXT_STAT_PLAYEND = 5;
constexpr int32_t ADXT_STAT_ERROR = 6;

constexpr int32_t ADXT_ERR_OK = 0;
constexpr int32_t ADXT_ERR_DATA = -1;   // not a stream the player can decode
constexpr int32_t ADXT_ERR_FILE = -2;   // the stream's file could not be read
constexpr int32_t ADXT_ERR_PARAM = -3;  // bad handle or argument (returned, not latched)

constexpr int32_t ADXT_PAN_AUTO = -128;
constexpr int32_t ADXT_MIN_VOL = -960;
constexpr int32_t ADXT_DEFAULT_RELOAD_SECTORS = 16;

struct AdxtObj;
using ADXT = AdxtObj*;

// Work-area bytes for a handle of `channels` channels, `streams` streams at `rate` Hz.
int32_t adxt_CalcWorkSize(int32_t channels, int32_t streams, int32_t rate);
// The least work area any handle of `maxChannels` takes.
int32_t adxt_MinWorkSize(int32_t maxChannels);

void adxt_Init();
void adxt_Finish();  // destroys every handle
ADXT adxt_Create(int32_t maxChannels, void* work, int32_t workSize);
void adxt_Destroy(ADXT h);
int32_t adxt_StartAfs(ADXT h, int32_t ptid, int32_t flid);
// A whole stream in memory; its length comes from its header (within its guest memory region).
int32_t adxt_StartMem2(ADXT h, const void* data);
int32_t adxt_StartMem(ADXT h, const void* data, int32_t size);
int32_t adxt_Stop(ADXT h);
int32_t adxt_GetStat(ADXT h);
int32_t adxt_GetErrCode(ADXT h);
void adxt_ClearErrCode(ADXT h);
int32_t adxt_SetOutVol(ADXT h, int32_t vol);
int32_t adxt_GetOutVol(ADXT h);
int32_t adxt_SetOutPan(ADXT h, int32_t channel, int32_t pan);  // -15..15 or ADXT_PAN_AUTO
int32_t adxt_GetOutPan(ADXT h, int32_t channel);
int32_t adxt_SetReloadSct(ADXT h, int32_t sectors);
int32_t adxt_SetLpFlg(ADXT h, int32_t loop);  // looped streams loop unless this is 0
// Samples per channel handed to the mixer since the start.
int32_t adxt_GetDecNumSmpl(ADXT h);
int32_t adxt_GetNumLoops(ADXT h);
// Messages of the players (streams that fail) go to the callback.
void adxt_SetMessageCallback(void (*callback)(const char* message));
// Loading and status step of every handle (the file server runs it).
void adxt_ExecServer();
