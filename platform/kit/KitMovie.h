#pragma once
// The kit's movie playback: PSMF movies (MovieDecoder.h, which decodes a few pictures ahead on a
// host thread) taken on the kit's own guest thread ("SofdecThread", woken through an event flag)
// into frame buffers in the caller's work area (each picture written there on a host thread
// while it waits for its time, whole before it is handed out), handed out by a non-blocking
// get-frame once their time has come on the virtual clock (the movie's frame rate against the
// vertical blanks), and their sound sent to the audio mixer in step. Status 0 stopped, 1
// preparing, 2 playing, 3 ended, 4 error; a missing, cut or undecodable movie turns to 4 before
// the caller's next update, and a stop takes effect on the kit's thread and falls to 0.
//
// Module of the host layer (platform/kit); it may use platform/kernel, platform/io,
// platform/audio and FFmpeg's libavcodec.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"

constexpr int32_t MVK_STAT_STOP = 0;
constexpr int32_t MVK_STAT_PREP = 1;
constexpr int32_t MVK_STAT_PLAYING = 2;
constexpr int32_t MVK_STAT_PLAYEND = 3;
constexpr int32_t MVK_STAT_ERROR = 4;

constexpr int32_t MVK_OK = 0;
constexpr int32_t MVK_ERR_PARAM = -1;     // bad handle, record or argument
constexpr int32_t MVK_ERR_NOT_INIT = -2;  // mvk_Init not called
constexpr int32_t MVK_ERR_NO_RESOURCE = -3;

// Eight words; word 1 is the caller's frame interval in vertical blanks (1..4), word 3 the
// mode (1). The others are 0.
struct MvkInitRecord {
    int32_t reserved0;
    int32_t frameInterval;
    int32_t reserved2;
    int32_t mode;
    int32_t reserved[4];
};
static_assert(sizeof(MvkInitRecord) == 32);

// Nine words: mode (1), the stream's highest bit rate, the picture size, the frame buffers
// (1..8), sound on (1) or off (0), then the work area the caller allocated and its size.
struct MvkCreateRecord {
    int32_t mode;
    int32_t maxBitRate;
    int32_t width;
    int32_t height;
    int32_t frameBuffers;
    int32_t sound;
    guest::GuestPtr<void> work;
    int32_t workSize;
    int32_t reserved;
};
static_assert(sizeof(MvkCreateRecord) == 36);
static_assert(offsetof(MvkCreateRecord, work) == 24);

// A decoded frame: width x height 32-bit pixels (R first), `pitch` bytes a line, in the work
// area; valid until it is released.
struct MvkFrame {
    uint8_t* pixels;
    int32_t width;
    int32_t height;
    int32_t pitch;
    int32_t number;   // from 0
    uint64_t timeUs;  // its time in the movie
};

struct MvkObj;
using MVK = MvkObj*;

int32_t mvk_Init(const MvkInitRecord* record);
void mvk_Finish();  // destroys every handle
// Work-area bytes a handle of this record needs; negative for a bad record.
int32_t mvk_CalcWorkSize(const MvkCreateRecord* record);
// Null for a bad record or a work area that is too small or not in guest memory.
MVK mvk_Create(const MvkCreateRecord* record);
void mvk_Destroy(MVK h);
// Plays the file (a device path, read through the kit's file layer); status 1 at once.
int32_t mvk_StartFname(MVK h, const char* path);
// Asks the kit's thread to stop; the status falls to 0 once it has.
int32_t mvk_Stop(MVK h);
int32_t mvk_GetStat(MVK h);
// 1 and the frame when the next frame is decoded and due, else 0 (never waits). When the one
// after it is due as well (the caller polls slower than the movie), the late one is dropped.
int32_t mvk_GetFrame(MVK h, MvkFrame* frame);
int32_t mvk_ReleaseFrame(MVK h, const MvkFrame* frame);
// Frames handed out since the start (dropped ones not counted).
int32_t mvk_GetFrameCount(MVK h);
