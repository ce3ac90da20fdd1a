/*
 * Plays ATRAC3plus streams through a small state machine that the server step drives. A start call
 * resets the handle, sets DECINFO and attaches a file or memory; each server step then moves a
 * handle at most one status on, through PREP, PLAYING and DECEND to PLAYEND, or to ERROR. While it
 * plays, the sink's callback pulls samples, decoding frames in place from the bytes loaded so far.
 * The two sides meet in the handle: steps load data and change status, while the pull only raises
 * flags that the next step acts on.
 */
#include "platform/kit/AtracPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/kit/AdxFile.h"
#include "platform/kit/AtracStream.h"
#include "platform/kit/KitAudioSink.h"
#include "platform/kit/KitStreamPlayer.h"
#include "platform/kit/MediaLibs.h"
#include "platform/sdk/Deflate.h"

// State of one player. Two sample counts run side by side: decodedSamples and dropUntil include
// the skipped samples at the stream's start, while outPosition begins at the first playable one.
// The pcm vector holds interleaved values, so pcmAt moves in multiples of the channel count.
struct AdxatrObj : kit::StreamPlayerState {
    HOST_ALLOCATED
    bool loop = false;

    kit::AtracHeader header;
    kit::AtracDecoder decoder;
    host::HostVector<int16_t> pcm;  // decoded, not yet handed out
    size_t pcmAt = 0;
    uint32_t nextFrame = 0;
    uint64_t decodedSamples = 0;  // per channel, from the stream's start (skip included)
    uint64_t dropUntil = 0;       // samples before this are not played
    uint64_t outPosition = 0;     // playable samples handed out in the current pass
    bool decodeFailed = false;
};

namespace {

constexpr int32_t kRefillBytes = 16 * ADXF_SECTOR;

kit::PlayerList<AdxatrObj>& handles() {
    static kit::PlayerList<AdxatrObj> list;
    return list;
}

bool valid(ADXATR h) {
    return handles().valid(h);
}

float linearOf(int32_t vol) {
    return kit::playerGain(vol);
}

void closeSink(AdxatrObj& h) {
    h.closeSink();
}

// Leaves the error code alone, so it can still be read after a stop; startCommon clears it for the
// next stream.
void stop(AdxatrObj& h) {
    h.release();
    h.decoder.close();
    h.pcm.clear();
    h.pcmAt = 0;
    h.status = ADXT_STAT_STOP;
    h.decodeEnded = h.decodeFailed = false;
    h.samplesOut = 0;
}

void fail(AdxatrObj& h, int32_t code) {
    // The sink goes first because its callback reads the file data and the decoder that are closed
    // next.
    closeSink(h);
    h.file.close();
    h.decoder.close();
    h.status = ADXT_STAT_ERROR;
    h.error = code;
}

bool refill(AdxatrObj& h) {
    return h.refill(kRefillBytes);
}

// Positions the decoder at playable sample `s` of the stream.
void seekTo(AdxatrObj& h, uint64_t s) {
    // With 2048 skipped samples, s = 5000 gives raw 7048: decoding restarts at frame 3, whose
    // first sample is 6144, and pull drops the 904 samples before 7048.
    const uint64_t raw = s + h.header.skipSamples;
    h.nextFrame = uint32_t(raw / kit::AtracHeader::kSamplesPerFrame);
    h.decodedSamples = uint64_t(h.nextFrame) * kit::AtracHeader::kSamplesPerFrame;
    h.dropUntil = raw;
    h.outPosition = s;
    h.pcm.clear();
    h.pcmAt = 0;
    h.decoder.flush();
}

// Fills up to `frames` samples per channel and returns how many it wrote. A short count means the
// end, a decoding failure or data not loaded yet; only the first two set a flag.
size_t pull(AdxatrObj& h, int16_t* out, size_t frames) {
    if (h.status != ADXT_STAT_PLAYING || h.decodeFailed)
        return 0;
    const int ch = h.header.channels;
    // Read afresh on each call, so the loop switch works during playback: turned off, the pass
    // runs on to the stream's end; turned on past the loop end, the next pull jumps back to the
    // loop start.
    const bool looping = h.loop && h.header.loop;
    // loopEnd is the last sample played, hence the + 1; the header parser has made sure that it
    // lies within the stream and not before loopStart.
    const uint64_t end = looping ? uint64_t(h.header.loopEnd) + 1 : h.header.totalSamples;
    size_t done = 0;
    while (done < frames) {
        if (h.outPosition >= end) {
            if (!looping) {
                h.decodeEnded = true;
                break;
            }
            seekTo(h, h.header.loopStart);
        }
        if (h.pcmAt >= h.pcm.size()) {
            h.pcm.clear();
            h.pcmAt = 0;
            // The frames can run out before `end`, since the sample total is checked without the
            // skipped samples: 10 frames hold 20480, but after a skip of 2048 only 18432 are
            // playable.
            if (h.nextFrame >= h.header.frameCount()) {
                h.decodeEnded = true;
                break;
            }
            const uint64_t at = h.header.dataOffset + uint64_t(h.nextFrame) * h.header.blockAlign;
            if (at + h.header.blockAlign > h.available())
                break;  // not loaded yet
            const uint64_t first = h.decodedSamples;
            if (!h.decoder.decodeFrame(h.data() + at, h.pcm)) {
                h.decodeFailed = true;
                break;
            }
            ++h.nextFrame;
            h.decodedSamples += h.pcm.size() / size_t(ch);
            // After a seek the frame begins before the wanted sample. The drop is capped at the
            // frame's length, so a frame lying wholly before it is used up and the loop decodes
            // the next one.
            if (first < h.dropUntil)
                h.pcmAt = size_t(std::min<uint64_t>(h.dropUntil - first, h.pcm.size() / ch)) * ch;
            continue;
        }
        // The smallest of the room left in `out`, the decoded samples left and the distance to the
        // end, so that a copy never runs past a loop point.
        const size_t n = std::min<uint64_t>(
            {frames - done, (h.pcm.size() - h.pcmAt) / size_t(ch), end - h.outPosition});
        std::copy_n(h.pcm.begin() + std::ptrdiff_t(h.pcmAt), n * size_t(ch), out + done * ch);
        h.pcmAt += n * size_t(ch);
        h.outPosition += n;
        done += n;
    }
    // Unlike outPosition, this count is not set back by a loop jump.
    h.samplesOut += done;
    return done;
}

void step(AdxatrObj& h) {
    switch (h.status) {
        case ADXT_STAT_DECINFO:
            if (!refill(h))
                return fail(h, ADXT_ERR_FILE);
            // The header must be complete within the first refill: a failed parse ends the stream
            // here instead of waiting for more bytes. A source shorter than its header claims is
            // refused too.
            if (!kit::parseAtracHeader(h.data(), size_t(h.available()), h.header) ||
                h.header.channels > h.maxChannels || h.header.streamBytes() > h.total())
                return fail(h, ADXT_ERR_DATA);
            if (!h.decoder.open(h.header))
                return fail(h, ADXT_ERR_DATA);
            if (!h.mem)
                h.buffer.reserve(size_t(h.fileSize));  // decoded in place: never moves again
            seekTo(h, 0);
            h.status = ADXT_STAT_PREP;
            break;
        case ADXT_STAT_PREP: {
            // Playback starts once two refills' worth of frames is loaded, or the whole stream
            // when that is shorter; otherwise a short stream would wait for bytes that never come.
            const uint64_t want =
                std::min<uint64_t>(h.header.streamBytes(), h.header.dataOffset + 2 * kRefillBytes);
            if (h.available() < want) {
                if (!refill(h))
                    return fail(h, ADXT_ERR_FILE);
                if (h.available() < want)
                    break;
            }
            // The callback keeps a bare pointer to the handle, so the sink must be closed before
            // the handle is destroyed.
            AdxatrObj* self = &h;
            if (!h.openSink(
                    int(h.header.sampleRate), h.header.channels,
                    [self](int16_t* out, size_t frames) { return pull(*self, out, frames); }))
                return fail(h, ADXT_ERR_DATA);
            h.status = ADXT_STAT_PLAYING;
            break;
        }
        case ADXT_STAT_PLAYING:
            if (h.decodeFailed)
                return fail(h, ADXT_ERR_DATA);
            if (!refill(h))
                return fail(h, ADXT_ERR_FILE);
            if (h.decodeEnded)
                h.status = ADXT_STAT_DECEND;
            break;
        case ADXT_STAT_DECEND:
            closeSink(h);
            h.file.close();
            h.status = ADXT_STAT_PLAYEND;
            break;
        default:
            break;
    }
}

int32_t startCommon(ADXATR h) {
    if (!valid(h))
        return ADXT_ERR_PARAM;
    stop(*h);
    h->error = ADXT_ERR_OK;
    h->status = ADXT_STAT_DECINFO;
    return 0;
}

}  // namespace

void ADXATR_Init() {
    ADXATR_Finish();
}

void ADXATR_Finish() {
    handles().clear(stop);
}

ADXATR ADXATR_Create(int32_t maxChannels, void* work, int32_t workSize, int32_t decoderSlot) {
    // The work area and the decoder slot are only checked; neither is passed on to the new handle.
    if (maxChannels < 1 || maxChannels > 2 || work == nullptr ||
        workSize < ADXATR_WORK_SIZE_ON_MEMORY || decoderSlot < 0 ||
        decoderSlot >= ADXATR_DECODER_SLOTS)
        return nullptr;
    return handles().create(maxChannels);
}

void ADXATR_Destroy(ADXATR h) {
    handles().destroy(h, stop);
}

int32_t ADXATR_SetLoopSw(ADXATR h, int32_t on) {
    if (!valid(h))
        return ADXT_ERR_PARAM;
    h->loop = on != 0;
    return 0;
}

int32_t ADXATR_StartAfs(ADXATR h, int32_t ptid, int32_t flid) {
    if (startCommon(h) != 0)
        return ADXT_ERR_PARAM;
    // A file that doesn't open still returns 0: the caller learns of it from the status and error
    // code.
    if (!h->openPartitionFile(ptid, flid))
        fail(*h, ADXT_ERR_FILE);
    return 0;
}

int32_t ADXATR_StartMem(ADXATR h, const void* data, int32_t size) {
    // startCommon comes last because it stops the current stream, which bad arguments must leave
    // playing.
    if (data == nullptr || size <= 0 || startCommon(h) != 0)
        return ADXT_ERR_PARAM;
    h->setMemory(data, size);
    return 0;
}

int32_t ADXATR_StartMem2(ADXATR h, const void* data) {
    const size_t bound = host::guestBytesFrom(data);
    if (data == nullptr || bound == 0)
        return ADXT_ERR_PARAM;
    kit::AtracHeader header;
    // The header is searched for in at most the first 0x4000 bytes, and the stream it describes
    // must fit in the memory region. Failing either puts the handle into the error status.
    if (!kit::parseAtracHeader(static_cast<const uint8_t*>(data), std::min<size_t>(bound, 0x4000),
                               header) ||
        header.streamBytes() > bound) {
        if (startCommon(h) == 0)
            fail(*h, ADXT_ERR_DATA);
        return 0;
    }
    return ADXATR_StartMem(h, data, int32_t(header.streamBytes()));
}

int32_t ADXATR_Stop(ADXATR h) {
    if (!valid(h))
        return ADXT_ERR_PARAM;
    stop(*h);
    return 0;
}

int32_t ADXATR_GetStat(ADXATR h) {
    return valid(h) ? h->status : ADXT_STAT_STOP;
}

int32_t ADXATR_GetErrCode(ADXATR h) {
    return valid(h) ? h->error : ADXT_ERR_PARAM;
}

int32_t ADXATR_SetOutVol(ADXATR h, int32_t vol) {
    if (!valid(h))
        return ADXT_ERR_PARAM;
    // Kept even when no sink is open, so GetOutVol reports the clamped level at once.
    h->volume = std::clamp(vol, ADXT_MIN_VOL, 0);
    if (h->sinkId > 0)
        host::kitAudioSink().setVolume(h->sinkId, linearOf(h->volume));
    return 0;
}

int32_t ADXATR_GetOutVol(ADXATR h) {
    return valid(h) ? h->volume : ADXT_MIN_VOL;
}

int32_t ADXATR_GetNumSmpl(ADXATR h) {
    return valid(h) ? int32_t(h->samplesOut) : 0;
}

void ADXATR_ExecServer() {
    handles().forEach(step);
}
