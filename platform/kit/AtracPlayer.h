#pragma once
// The kit's ATRAC3plus stream player: started from a file of a loaded AFS partition or from
// memory, decoded through libavcodec into the audio mixer, with the same status values and
// level range as the ADX player (adxt_*) and a loop switch. Refills and status changes happen
// in the file server step.
// Module of the host layer (platform/kit); it may use platform/io, platform/audio, libavcodec.
#include <cstdint>

#include "platform/kit/AdxPlayer.h"

constexpr int32_t ADXATR_WORK_SIZE_ON_MEMORY = 147936;
constexpr int32_t ADXATR_DECODER_SLOTS = 4;

struct AdxatrObj;
using ADXATR = AdxatrObj*;

void ADXATR_Init();
void ADXATR_Finish();  // destroys every handle
ADXATR ADXATR_Create(int32_t maxChannels, void* work, int32_t workSize, int32_t decoderSlot);
void ADXATR_Destroy(ADXATR h);
int32_t ADXATR_SetLoopSw(ADXATR h, int32_t on);
int32_t ADXATR_StartAfs(ADXATR h, int32_t ptid, int32_t flid);
int32_t ADXATR_StartMem(ADXATR h, const void* data, int32_t size);
// A whole stream in memory; its length comes from its header (within its guest memory region).
int32_t ADXATR_StartMem2(ADXATR h, const void* data);
int32_t ADXATR_Stop(ADXATR h);
int32_t ADXATR_GetStat(ADXATR h);  // ADXT_STAT_*
int32_t ADXATR_GetErrCode(ADXATR h);
int32_t ADXATR_SetOutVol(ADXATR h, int32_t vol);  // tenths of a decibel, 0 .. -960
int32_t ADXATR_GetOutVol(ADXATR h);
int32_t ADXATR_GetNumSmpl(ADXATR h);  // samples per channel handed to the mixer
void ADXATR_ExecServer();
