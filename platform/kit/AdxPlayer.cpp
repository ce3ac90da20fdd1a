/*
 * Plays ADX streams through a status machine kept per handle. A start call stops the handle, sets
 * DECINFO and attaches a file or memory; adxt_ExecServer then moves each handle on by at most one
 * status per call, loading input on the way. Samples are decoded on demand, when the sink's
 * callback runs pull on the bytes loaded so far. The two sides meet in AdxtObj: pull sets
 * decodeEnded, and a later step turns it into a status change.
 */
#include "platform/kit/AdxPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/kit/AdxFile.h"
#include "platform/kit/AdxStream.h"
#include "platform/kit/KitAudioSink.h"
#include "platform/kit/KitStreamPlayer.h"
#include "platform/sdk/Deflate.h"

// Header and decoder describe the current stream only once step has passed DECINFO; pan, reload
// and loop are settings that carry over from one stream to the next.
struct AdxtObj : kit::StreamPlayerState {
    HOST_ALLOCATED
    int32_t pan[2] = {ADXT_PAN_AUTO, ADXT_PAN_AUTO};
    int32_t reload = ADXT_DEFAULT_RELOAD_SECTORS;
    bool loop = true;

    kit::AdxHeader header;
    kit::AdxDecoder decoder;
};

namespace {

kit::PlayerList<AdxtObj>& handles() {
    static kit::PlayerList<AdxtObj> list;
    return list;
}

bool valid(ADXT h) {
    return handles().valid(h);
}

float linearOf(int32_t vol) {
    return kit::playerGain(vol);
}

// Maps -15..15 to -1..1. With both channels set the result is their mean: 15 and 5 give 20 / 30 =
// 0.67, while -15 and 15 cancel to 0.
float panOf(const AdxtObj& h) {
    if (h.header.channels == 1 || h.pan[1] == ADXT_PAN_AUTO)
        return h.pan[0] == ADXT_PAN_AUTO ? 0.0f : float(h.pan[0]) / 15.0f;
    if (h.pan[0] == ADXT_PAN_AUTO)
        return float(h.pan[1]) / 15.0f;
    return float(h.pan[0] + h.pan[1]) / 30.0f;
}

void closeSink(AdxtObj& h) {
    h.closeSink();
}

void stop(AdxtObj& h) {
    h.release();
    h.buffer.shrink_to_fit();
    h.status = ADXT_STAT_STOP;
    h.decodeEnded = false;
    h.samplesOut = 0;
}

void (*g_message)(const char*) = nullptr;

// Any code other than ADXT_ERR_FILE gets the decode message. The handle stays in ERROR, where step
// does nothing, until it is stopped or started again.
void fail(AdxtObj& h, int32_t code) {
    if (g_message != nullptr)
        g_message(code == ADXT_ERR_FILE ? "ADXT: cannot read the stream"
                                        : "ADXT: the stream cannot be decoded");
    closeSink(h);
    h.file.close();
    h.status = ADXT_STAT_ERROR;
    h.error = code;
}

// One refill from the file; false on a read error.
bool refill(AdxtObj& h) {
    return h.refill(uint64_t(h.reload) * ADXF_SECTOR);
}

// Gives no samples outside PLAYING. A short count from missing input is no error: decoding resumes
// at the same position on a later call.
size_t pull(AdxtObj& h, int16_t* out, size_t frames) {
    if (h.status != ADXT_STAT_PLAYING)
        return 0;
    kit::AdxDecoder::Result why;
    // The cap of 1 << 20 frames keeps the conversion to int in range.
    const int n = h.decoder.decode(h.data(), size_t(h.available()), out,
                                   int(std::min<size_t>(frames, 1 << 20)), h.loop, why);
    h.samplesOut += uint64_t(n);
    if (why == kit::AdxDecoder::Result::End)
        h.decodeEnded = true;
    return size_t(n);
}

// The callback keeps a raw pointer to the handle, so the sink must be closed before the handle
// goes away.
void openSink(AdxtObj& h) {
    AdxtObj* self = &h;
    if (!h.openSink(int(h.header.sampleRate), h.header.channels,
                    [self](int16_t* out, size_t frames) { return pull(*self, out, frames); })) {
        fail(h, ADXT_ERR_DATA);
        return;
    }
    host::kitAudioSink().setPan(h.sinkId, panOf(h));
    h.status = ADXT_STAT_PLAYING;
}

void step(AdxtObj& h) {
    switch (h.status) {
        case ADXT_STAT_DECINFO: {
            if (!refill(h))
                return fail(h, ADXT_ERR_FILE);
            // The header must be complete after this one refill, since a cut-off header is
            // rejected and not retried. The blocks it promises must also fit in the source.
            if (!kit::parseAdxHeader(h.data(), size_t(h.available()), h.header) ||
                h.header.channels > h.maxChannels || h.header.streamBytes() > h.total())
                return fail(h, ADXT_ERR_DATA);
            if (!h.mem)
                h.buffer.reserve(size_t(h.fileSize));  // decoded in place: never moves again
            h.decoder.reset(h.header);
            h.status = ADXT_STAT_PREP;
            break;
        }
        case ADXT_STAT_PREP: {
            // Playback waits for two refills' worth of data past the header, 65536 bytes at the
            // default 16 sectors. A shorter stream waits only for its own length, or it would
            // never start.
            const uint64_t want = std::min<uint64_t>(
                h.header.streamBytes(), h.header.dataOffset + 2ull * h.reload * ADXF_SECTOR);
            if (h.available() < want) {
                if (!refill(h))
                    return fail(h, ADXT_ERR_FILE);
                if (h.available() < want)
                    break;
            }
            openSink(h);
            break;
        }
        case ADXT_STAT_PLAYING:
            if (!refill(h))
                return fail(h, ADXT_ERR_FILE);
            // The sink is closed one step later, in DECEND, which leaves the last decoded samples
            // time to be heard. A looping stream never gets here, as the decoder reports no end
            // for it.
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

// Shared start of every stream: the old one is dropped first, then the error code is cleared.
int32_t startCommon(ADXT h) {
    if (!valid(h))
        return ADXT_ERR_PARAM;
    stop(*h);
    h->error = ADXT_ERR_OK;
    h->status = ADXT_STAT_DECINFO;
    return 0;
}

}  // namespace

// For 2 channels, 1 stream and 48000 Hz, inner is 54545 * 2 + 2048 = 111138, rounded down to 54
// sectors; the result is 110592 + 33152 + 100 = 143844. With inner at 2048 the sum equals
// adxt_MinWorkSize.
int32_t adxt_CalcWorkSize(int32_t channels, int32_t streams, int32_t rate) {
    if (channels <= 0 || streams < 0 || rate <= 0)
        return 0;
    const int64_t inner = int64_t(channels) * (rate / 1000) * 25000 / 44 * (streams + 1) + 2048;
    return int32_t(2048 * (inner / 2048) + 16576 * int64_t(channels) + 100);
}

int32_t adxt_MinWorkSize(int32_t maxChannels) {
    return 16576 * maxChannels + 100 + 2048;
}

void adxt_Init() {
    adxt_Finish();
}

void adxt_Finish() {
    handles().clear(stop);
}

// The work area is only checked for presence and size; the handle itself comes from the list.
ADXT adxt_Create(int32_t maxChannels, void* work, int32_t workSize) {
    if (maxChannels < 1 || maxChannels > kit::kAdxMaxChannels || work == nullptr ||
        workSize < adxt_MinWorkSize(maxChannels))
        return nullptr;
    return handles().create(maxChannels);
}

void adxt_Destroy(ADXT h) {
    handles().destroy(h, stop);
}

// A file that cannot be opened still returns 0; the failure shows in the status and error code.
int32_t adxt_StartAfs(ADXT h, int32_t ptid, int32_t flid) {
    if (startCommon(h) != 0)
        return ADXT_ERR_PARAM;
    if (!h->openPartitionFile(ptid, flid))
        fail(*h, ADXT_ERR_FILE);
    return 0;
}

// Data and size are checked before startCommon, so a call with bad data leaves the running stream
// alone.
int32_t adxt_StartMem(ADXT h, const void* data, int32_t size) {
    if (data == nullptr || size <= 0 || startCommon(h) != 0)
        return ADXT_ERR_PARAM;
    h->setMemory(data, size);
    return 0;
}

int32_t adxt_StartMem2(ADXT h, const void* data) {
    // Without a length the stream can reach no further than its guest memory region, and its
    // header says where it ends.
    const size_t bound = host::guestBytesFrom(data);
    if (data == nullptr || bound == 0)
        return ADXT_ERR_PARAM;
    kit::AdxHeader header;
    if (!kit::parseAdxHeader(static_cast<const uint8_t*>(data), std::min<size_t>(bound, 0x1000),
                             header) ||
        header.streamBytes() > bound) {
        // As in adxt_StartAfs, a bad stream is reported through the handle, which first drops what
        // it was playing.
        if (startCommon(h) == 0)
            fail(*h, ADXT_ERR_DATA);
        return 0;
    }
    return adxt_StartMem(h, data, int32_t(header.streamBytes()));
}

int32_t adxt_Stop(ADXT h) {
    if (!valid(h))
        return ADXT_ERR_PARAM;
    stop(*h);
    return 0;
}

int32_t adxt_GetStat(ADXT h) {
    return valid(h) ? h->status : ADXT_STAT_STOP;
}

int32_t adxt_GetErrCode(ADXT h) {
    return valid(h) ? h->error : ADXT_ERR_PARAM;
}

void adxt_ClearErrCode(ADXT h) {
    if (valid(h))
        h->error = ADXT_ERR_OK;
}

// Out-of-range levels are clamped, not refused: 10 becomes 0 and -2000 becomes -960. The level is
// stored even when no sink is open.
int32_t adxt_SetOutVol(ADXT h, int32_t vol) {
    if (!valid(h))
        return ADXT_ERR_PARAM;
    h->volume = std::clamp(vol, ADXT_MIN_VOL, 0);
    if (h->sinkId > 0)
        host::kitAudioSink().setVolume(h->sinkId, linearOf(h->volume));
    return 0;
}

int32_t adxt_GetOutVol(ADXT h) {
    return valid(h) ? h->volume : ADXT_MIN_VOL;
}

int32_t adxt_SetOutPan(ADXT h, int32_t channel, int32_t pan) {
    if (!valid(h) || channel < 0 || channel > 1 ||
        (pan != ADXT_PAN_AUTO && (pan < -15 || pan > 15)))
        return ADXT_ERR_PARAM;
    h->pan[channel] = pan;
    if (h->sinkId > 0)
        host::kitAudioSink().setPan(h->sinkId, panOf(*h));
    return 0;
}

int32_t adxt_GetOutPan(ADXT h, int32_t channel) {
    return valid(h) && channel >= 0 && channel <= 1 ? h->pan[channel] : ADXT_PAN_AUTO;
}

int32_t adxt_SetReloadSct(ADXT h, int32_t sectors) {
    if (!valid(h) || sectors <= 0)
        return ADXT_ERR_PARAM;
    // Caps one refill at 2 MiB. The new size counts from the next refill, as step reads it each
    // time.
    h->reload = std::min(sectors, 1024);
    return 0;
}

// Works during playback, since pull passes the flag on each call: once cleared, the stream runs on
// past the loop end to its last sample.
int32_t adxt_SetLpFlg(ADXT h, int32_t loop) {
    if (!valid(h))
        return ADXT_ERR_PARAM;
    h->loop = loop != 0;
    return 0;
}

// Repeated passes through a loop are counted again, so this can exceed the stream's length.
int32_t adxt_GetDecNumSmpl(ADXT h) {
    return valid(h) ? int32_t(h->samplesOut) : 0;
}

// Goes back to 0 when step resets the decoder for a new stream.
int32_t adxt_GetNumLoops(ADXT h) {
    return valid(h) ? int32_t(h->decoder.loopCount()) : 0;
}

void adxt_SetMessageCallback(void (*callback)(const char*)) {
    g_message = callback;
}

void adxt_ExecServer() {
    handles().forEach(step);
}
