/*
 * Reads the RIFF header of an ATRAC3plus stream and turns its frames into 16-bit interleaved
 * samples. The parser walks the chunks up to "data" and yields the frame size, offsets, sample
 * counts and loop; the decoder is then opened with that result and fed one frame at a time. The
 * libavcodec calls go through the table that av() returns, so open first checks that the libraries
 * are loaded. A flush between frames lets decoding resume at another place in the stream.
 */
#include "platform/kit/AtracStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/HostAllocator.h"
#include "platform/kit/KitBytes.h"

#include "platform/kit/MediaLibs.h"

namespace kit {

namespace {

uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Sub-format identifier of ATRAC3plus in the extensible "fmt " chunk.
constexpr uint8_t kAtrac3PlusGuid[16] = {0xBF, 0xAA, 0x23, 0xE9, 0x58, 0xCB, 0x71, 0x44,
                                         0xA1, 0x19, 0xFF, 0xFA, 0x01, 0xE4, 0xCE, 0x62};

}  // namespace

bool parseAtracHeader(const uint8_t* p, size_t size, AtracHeader& out) {
    if (p == nullptr || size < 12 || std::memcmp(p, "RIFF", 4) != 0 ||
        std::memcmp(p + 8, "WAVE", 4) != 0)
        return false;
    // Filled in locally and copied out at the end, so a failed parse leaves the caller's header
    // untouched.
    AtracHeader h;
    bool fmt = false, data = false;
    size_t at = 12;
    while (!data && at + 8 <= size) {
        const uint8_t* c = p + at;
        const uint32_t len = le32(c + 4);
        const size_t body = at + 8;
        // Only this chunk's eight header bytes must be present. Its length is not compared with
        // `size`, so callers compare streamBytes() with what they really have.
        if (std::memcmp(c, "data", 4) == 0) {
            // The frame size from "fmt " is the divisor below; having seen that chunk guarantees
            // that it is at least 8.
            if (!fmt)
                return false;
            h.dataOffset = uint32_t(body);
            // Drops a partial last frame: 1000 bytes with frames of 376 count as 752.
            h.dataSize = len / h.blockAlign * h.blockAlign;
            data = true;
            break;
        }
        if (len > size - body)
            return false;  // every chunk before the frames must be given whole
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (len < 40 || le16(p + body) != 0xFFFE ||
                std::memcmp(p + body + 24, kAtrac3PlusGuid, 16) != 0)
                return false;
            h.channels = le16(p + body + 2);
            h.sampleRate = le32(p + body + 4);
            h.blockAlign = le16(p + body + 12);
            if (h.channels < 1 || h.channels > 2 || h.sampleRate == 0 || h.sampleRate > 96000 ||
                h.blockAlign < 8)
                return false;
            fmt = true;
        } else if (std::memcmp(c, "fact", 4) == 0 && len >= 4) {
            h.totalSamples = le32(p + body);
            // The older, shorter form of the chunk has no skip count, which then stays 0.
            if (len >= 8)
                h.skipSamples = le32(p + body + 4);
        } else if (std::memcmp(c, "smpl", 4) == 0 && len >= 36 + 24) {
            // The word at 28 is the number of loops and the first loop record starts at 36, with
            // its start and end at 8 and 12 inside it. Further loops are ignored.
            if (le32(p + body + 28) > 0) {
                h.loopStart = le32(p + body + 36 + 8);
                h.loopEnd = le32(p + body + 36 + 12);
                h.loop = h.loopStart <= h.loopEnd;
            }
        }
        // RIFF chunks are padded to an even length: a body of 5 bytes is followed by the next
        // chunk after 6.
        at = body + len + (len & 1);
    }
    if (!data || h.dataSize == 0)
        return false;
    const uint64_t frameSamples = uint64_t(h.frameCount()) * AtracHeader::kSamplesPerFrame;
    // A missing or too large count is replaced by what the frames can hold.
    if (h.totalSamples == 0 || h.totalSamples > frameSamples)
        h.totalSamples = uint32_t(std::min<uint64_t>(frameSamples, UINT32_MAX));
    // A loop reaching past the last sample is dropped, not shortened, and the stream plays once.
    if (h.loop && h.loopEnd >= h.totalSamples)
        h.loop = false;
    out = h;
    return true;
}

struct AtracDecoder::Impl {
    HOST_ALLOCATED
    AVCodecContext* ctx = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // One frame followed by zeroed padding, which libavcodec requires because its readers may run
    // past the end of the input.
    host::HostVector<uint8_t> padded;
    int channels = 0;
};

AtracDecoder::AtracDecoder() : impl_(std::make_unique<Impl>()) {}

AtracDecoder::~AtracDecoder() {
    close();
}

void AtracDecoder::close() {
    if (!impl_->ctx && !impl_->packet && !impl_->frame)
        return;  // never opened: the libraries need not be loaded
    // These calls accept null and reset the pointers, so close also serves a half-finished open
    // and can be repeated.
    av().avcodec_free_context(&impl_->ctx);
    av().av_packet_free(&impl_->packet);
    av().av_frame_free(&impl_->frame);
}

bool AtracDecoder::open(const AtracHeader& header) {
    // Opening again replaces the earlier codec state.
    close();
    if (mediaLibs() == nullptr)
        return false;
    av().av_log_set_level(AV_LOG_QUIET);  // a bad frame is reported through the player's status
    const AVCodec* codec = av().avcodec_find_decoder(AV_CODEC_ID_ATRAC3P);
    if (codec == nullptr)
        return false;
    Impl& m = *impl_;
    m.ctx = av().avcodec_alloc_context3(codec);
    m.packet = av().av_packet_alloc();
    m.frame = av().av_frame_alloc();
    if (!m.ctx || !m.packet || !m.frame)
        return close(), false;
    m.ctx->sample_rate = int(header.sampleRate);
    m.ctx->block_align = header.blockAlign;
    av().av_channel_layout_default(&m.ctx->ch_layout, header.channels);
    if (av().avcodec_open2(m.ctx, codec, nullptr) < 0)
        return close(), false;
    m.channels = header.channels;
    m.padded.assign(size_t(header.blockAlign) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    return true;
}

void AtracDecoder::flush() {
    if (impl_->ctx)
        av().avcodec_flush_buffers(impl_->ctx);
}

bool AtracDecoder::decodeFrame(const uint8_t* frame, std::vector<int16_t>& out) {
    host::HostVector<int16_t> pcm;
    const bool any = decodeFrame(frame, pcm);
    out.insert(out.end(), pcm.begin(), pcm.end());
    return any;
}

bool AtracDecoder::decodeFrame(const uint8_t* frame, host::HostVector<int16_t>& out) {
    Impl& m = *impl_;
    if (m.ctx == nullptr)
        return false;
    // Gives back the block alignment set by open; `frame` must have that many readable bytes. Only
    // this part of the buffer is overwritten, so the padding stays zero.
    const size_t n = m.padded.size() - AV_INPUT_BUFFER_PADDING_SIZE;
    std::memcpy(m.padded.data(), frame, n);
    m.packet->data = m.padded.data();
    m.packet->size = int(n);
    if (av().avcodec_send_packet(m.ctx, m.packet) < 0)
        return false;
    bool any = false;
    // One packet may yield several frames or none, so the codec is drained until it has no more.
    // Getting none returns false, which the player treats as a decoding failure.
    while (av().avcodec_receive_frame(m.ctx, m.frame) == 0) {
        any = true;
        const int samples = m.frame->nb_samples;
        const bool planar = av().av_sample_fmt_is_planar(AVSampleFormat(m.frame->format));
        if (m.frame->format != AV_SAMPLE_FMT_FLTP && m.frame->format != AV_SAMPLE_FMT_FLT) {
            av().av_frame_unref(m.frame);
            return false;
        }
        for (int i = 0; i < samples; ++i) {
            for (int c = 0; c < m.channels; ++c) {
                // Planar output has one array per channel; otherwise sample i of channel c is at i
                // * channels + c in the first array.
                const float v =
                    planar ? reinterpret_cast<const float*>(m.frame->data[c])[i]
                           : reinterpret_cast<const float*>(m.frame->data[0])[i * m.channels + c];
                // Full scale 1.0 would become 32768, one more than int16_t holds, so it is limited
                // to 32767; -1.0 fits exactly.
                const float s = std::clamp(v * 32768.0f, -32768.0f, 32767.0f);
                out.push_back(int16_t(std::lrintf(s)));
            }
        }
        av().av_frame_unref(m.frame);
    }
    return any;
}

}  // namespace kit
