/*
 * Assembles a complete movie in memory: a 0x800-byte PSMF header, then an MPEG-2 program stream
 * interleaving coded video pictures with LPCM or ATRAC3plus sound. buildPsmf muxes first because
 * the header records the stream's size. The muxer writes a stream map, then for each picture the
 * sound due by then and the picture's own packets, with a pack header before each packet. Header
 * and muxer separately derive the same 9000-tick start, choice of sound and sub-stream numbers, so
 * a change to one must be matched in the other.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "tools/kitbuilders/KitBuilders.h"

namespace kitbuild {

namespace {

constexpr uint32_t kHeaderSize = 0x800;
constexpr uint32_t kMuxRate = 25200;  // 50 bytes/s units: about 10 Mbit/s
constexpr size_t kMaxPayload = 2016;  // PES payload bytes per packet

void be(Bytes& b, uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i)
        b.push_back(uint8_t(v >> (8 * i)));
}

void putBe(Bytes& b, size_t at, uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * (n - 1 - i)));
}

// MPEG-2 pack header with its system clock reference (90 kHz base, no extension).
void packHeader(Bytes& out, uint64_t scr) {
    be(out, 0x000001BA, 4);
    // The 33-bit clock is split 3, 15 and 15 bits, with a marker bit set after each part. This
    // byte takes bits 32-30 and 29-28 around the first marker; the nine extension bits further on
    // stay zero.
    out.push_back(uint8_t(0x44 | ((scr >> 27) & 0x38) | ((scr >> 28) & 0x03)));
    out.push_back(uint8_t(scr >> 20));
    out.push_back(uint8_t(0x04 | ((scr >> 12) & 0xF8) | ((scr >> 13) & 0x03)));
    out.push_back(uint8_t(scr >> 5));
    out.push_back(uint8_t(0x04 | ((scr << 3) & 0xF8)));
    out.push_back(0x01);
    // The rate is a 22-bit field followed by two marker bits: 25200 comes out as 01 89 C3.
    out.push_back(uint8_t(kMuxRate >> 14));
    out.push_back(uint8_t(kMuxRate >> 6));
    out.push_back(uint8_t(((kMuxRate << 2) & 0xFC) | 0x03));
    out.push_back(0xF8);  // no stuffing
}

void timestamp(Bytes& out, uint8_t prefix, uint64_t t) {
    // Same 3/15/15 split as the pack clock, with the marker in the lowest bit of each part. A time
    // of 9000 with prefix 2 gives 21 00 01 46 51.
    out.push_back(uint8_t((prefix << 4) | ((t >> 29) & 0x0E) | 1));
    be(out, ((t >> 14) & 0xFFFE) | 1, 2);
    be(out, ((t << 1) & 0xFFFE) | 1, 2);
}

// One PES packet; `pts` < 0 for none.
void pes(Bytes& out, uint8_t streamId, int64_t pts, const uint8_t* payload, size_t n,
         const Bytes& prefix = {}) {
    const size_t headerData = pts >= 0 ? 5 : 0;
    // Counts what follows the length field itself: three flag and size bytes, the optional 5-byte
    // stamp, the prefix and the payload. It has to fit 16 bits, which the kMaxPayload limit in the
    // muxer ensures.
    const size_t length = 3 + headerData + prefix.size() + n;
    be(out, 0x000001, 3);
    out.push_back(streamId);
    be(out, length, 2);
    out.push_back(0x81);  // MPEG-2 PES, original
    out.push_back(pts >= 0 ? 0x80 : 0x00);
    out.push_back(uint8_t(headerData));
    if (pts >= 0)
        timestamp(out, 0x2, uint64_t(pts));
    out.insert(out.end(), prefix.begin(), prefix.end());
    out.insert(out.end(), payload, payload + n);
}

// Program stream map naming the video stream's coding and the audio stream.
void streamMap(Bytes& out, const PsmfMovie& movie) {
    Bytes body;
    body.push_back(0x80);  // current, version 0
    body.push_back(0x01);
    be(body, 0, 2);  // no program stream info
    Bytes map;
    map.push_back(movie.videoStreamType);
    map.push_back(0xE0);
    be(map, 0, 2);
    if (!movie.pcm.empty() || !movie.atracFrames.empty()) {
        map.push_back(0x80);  // private data
        map.push_back(0xBD);
        be(map, 0, 2);
    }
    be(body, map.size(), 2);
    body.insert(body.end(), map.begin(), map.end());
    be(body, 0, 4);  // CRC, not checked by readers of this stream
    be(out, 0x000001BC, 4);
    be(out, body.size(), 2);
    out.insert(out.end(), body.begin(), body.end());
}

uint8_t lpcmRateCode(uint32_t rate) {
    switch (rate) {
        case 96000:
            return 1;
        case 44100:
            return 2;
        case 32000:
            return 3;
        default:
            return 0;  // 48000
    }
}

constexpr uint32_t kAtracSamples = 2048;  // a channel, per frame

bool hasSound(const PsmfMovie& movie) {
    return !movie.pcm.empty() || !movie.atracFrames.empty();
}

}  // namespace

Bytes atracUnitHeader(int channels, size_t frameBytes) {
    Bytes h = {0x0F, 0xD0};
    // Channels sit above a 10-bit size in units of 8 bytes, less one, so a frame must be a
    // non-zero multiple of 8 and at most 8192 bytes. Two channels and 744 bytes give 2 << 10 | 92
    // = 0x085C.
    be(h, uint32_t(channels & 7) << 10 | uint32_t(frameBytes / 8 - 1), 2);
    be(h, 0, 4);
    return h;
}

Bytes buildPsmfHeader(const PsmfMovie& movie, uint32_t streamSize) {
    Bytes h(kHeaderSize, 0);
    std::memcpy(h.data(), "PSMF0015", 8);
    putBe(h, 8, kHeaderSize, 4);
    putBe(h, 12, streamSize, 4);
    const uint32_t streams = hasSound(movie) ? 2 : 1;
    putBe(h, 0x50, 8 + 16 * streams + 2, 4);
    const uint64_t start = 90000 / 10;  // first presentation at 0.1 s, as the stream stamps it
    putBe(h, 0x54, start, 4);
    // End of the last picture's display period: 60 pictures of 3003 ticks end at 9000 + 180180 =
    // 189180.
    putBe(h, 0x58, start + uint64_t(movie.frames.size()) * movie.frameTicks, 4);
    putBe(h, 0x5C, kMuxRate, 4);
    putBe(h, 0x60, streams, 2);
    uint8_t* v = h.data() + 0x62;
    v[0] = 0xE0;
    // Size in 16-pixel blocks, rounded up, so 480x272 is stored as 30 and 17. One byte each limits
    // a side to 4080 pixels.
    v[12] = uint8_t((movie.width + 15) / 16);
    v[13] = uint8_t((movie.height + 15) / 16);
    putBe(h, 0x62 + 14, movie.frameTicks, 2);
    if (streams == 2) {
        uint8_t* a = h.data() + 0x72;
        a[0] = 0xBD;
        // Must equal the first prefix byte the muxer puts in its sound packets: 0xA0 for LPCM,
        // 0x00 for ATRAC3plus.
        a[1] = movie.pcm.empty() ? 0x00 : 0xA0;
        a[12] = uint8_t(movie.channels);
        putBe(h, 0x72 + 14, movie.sampleRate / 10, 2);
    }
    return h;
}

Bytes muxProgramStream(const PsmfMovie& movie) {
    Bytes out;
    const int64_t start = 90000 / 10;
    // At least 1, because the sample count and the packet size below are divided by it.
    const size_t channels = size_t(std::max(movie.channels, 1));
    const size_t audioFrames = movie.pcm.size() / channels;
    size_t audioAt = 0;  // sample frames written
    uint8_t lpcmFrame = 0;
    auto writeAudioUpTo = [&](size_t end) {
        while (audioAt < end) {
            // Whole sample frames per packet, so that no frame is split: 1008 for mono, 504 for
            // stereo.
            const size_t perPacket = kMaxPayload / (2 * channels);
            const size_t n = std::min(end - audioAt, perPacket);
            Bytes prefix = {0xA0, 1, 0x00, 0x04};  // sub-stream, one frame, first unit at 4
            // The counter runs 0 to 31; the byte's own wrap at 256 falls on a multiple of 32, so
            // the sequence has no jump.
            prefix.push_back(lpcmFrame++ & 0x1F);
            prefix.push_back(uint8_t((lpcmRateCode(movie.sampleRate) << 4) | (channels - 1)));
            prefix.push_back(0x80);
            Bytes samples;
            samples.reserve(n * channels * 2);
            for (size_t i = audioAt * channels; i < (audioAt + n) * channels; ++i)
                be(samples, uint16_t(movie.pcm[i]), 2);
            // Worked out from the running total, so rounding does not build up. At 44100 Hz a
            // packet starting at sample frame 504 is stamped 9000 + 1028 = 10028, and its pack
            // clock reads 1028, a tenth of a second earlier.
            const int64_t pts = start + int64_t(uint64_t(audioAt) * 90000 / movie.sampleRate);
            packHeader(out, uint64_t(std::max<int64_t>(0, pts - 9000)));
            pes(out, 0xBD, pts, samples.data(), samples.size(), prefix);
            audioAt += n;
        }
    };
    // ATRAC3plus: the units as one run of bytes, cut into packets as they come.
    Bytes units;
    for (const Bytes& f : movie.atracFrames) {
        const Bytes h = atracUnitHeader(movie.channels, f.size());
        units.insert(units.end(), h.begin(), h.end());
        units.insert(units.end(), f.begin(), f.end());
    }
    // The first frame's size stands for all of them, so the frames must be equally long. Zero is
    // never divided by, as writeSoundUpTo skips this path when there are no frames.
    const size_t unitBytes = movie.atracFrames.empty() ? 0 : 8 + movie.atracFrames[0].size();
    size_t unitsAt = 0;  // bytes written
    auto writeAtracUpTo = [&](size_t sampleEnd) {
        const size_t all = movie.atracFrames.size();
        // The comparison comes before the rounding up because the final call passes SIZE_MAX,
        // which would wrap when 2047 is added.
        const size_t frames = sampleEnd >= all * kAtracSamples
                                  ? all
                                  : (sampleEnd + kAtracSamples - 1) / kAtracSamples;
        const size_t end = frames * unitBytes;
        while (unitsAt < end) {
            const size_t n = std::min(end - unitsAt, kMaxPayload - 4);
            const Bytes prefix = {0x00, 0x00, 0x00, 0x00};  // sub-stream, three reserved
            // Stamped with the first unit that starts in the packet, if any.
            const size_t first = (unitsAt + unitBytes - 1) / unitBytes;
            // With 752-byte units and six due in one call, the second packet starts at byte 2012,
            // inside unit 2. Unit 3 starts at 2256, within the packet, so the stamp is unit 3's,
            // 9000 + 12538. A unit starting exactly at the packet's end belongs to the next one.
            const int64_t pts =
                first * unitBytes < unitsAt + n
                    ? start + int64_t(uint64_t(first) * kAtracSamples * 90000 / movie.sampleRate)
                    : -1;
            // The clock follows the unit already under way at the packet's first byte, which may
            // be earlier than the stamped one.
            packHeader(out, uint64_t(std::max<int64_t>(
                                0, start +
                                       int64_t(uint64_t(unitsAt / unitBytes) * kAtracSamples *
                                               90000 / movie.sampleRate) -
                                       9000)));
            pes(out, 0xBD, pts, units.data() + unitsAt, n, prefix);
            unitsAt += n;
        }
    };
    auto writeSoundUpTo = [&](size_t sampleEnd) {
        // LPCM wins if both kinds of sound are filled in, as it does in the header.
        if (!movie.pcm.empty())
            writeAudioUpTo(std::min(sampleEnd, audioFrames));
        else if (!movie.atracFrames.empty())
            writeAtracUpTo(sampleEnd);
    };
    // The sound of video frame k: the sample frames up to the end of its display period.
    auto soundEnd = [&](size_t k) {
        // Counted from the start of the movie, so fractions are not lost picture by picture: 3003
        // ticks at 44100 Hz give 1471 for k = 1 and 2942 for k = 2.
        return size_t(uint64_t(k) * movie.frameTicks * movie.sampleRate / 90000);
    };
    packHeader(out, 0);
    streamMap(out, movie);
    for (size_t k = 0; k < movie.frames.size(); ++k) {
        writeSoundUpTo(soundEnd(k + 1 + size_t(movie.audioLeadFrames)));
        const Bytes& au = movie.frames[k];
        const int64_t pts = start + int64_t(k) * movie.frameTicks;
        // A 5000-byte picture goes out as 2016, 2016 and 968 bytes with a stamp on the first
        // packet alone. The at == 0 test lets an empty picture still send one stamped packet
        // without payload.
        for (size_t at = 0; at < au.size() || at == 0; at += kMaxPayload) {
            const size_t n = std::min(kMaxPayload, au.size() - at);
            packHeader(out, uint64_t(std::max<int64_t>(0, pts - 9000)));
            pes(out, 0xE0, at == 0 ? pts : -1, au.data() + at, n);
            if (au.empty())
                break;
        }
    }
    // Sends whatever sound outlasts the pictures; both writers clip the limit to what they hold.
    writeSoundUpTo(SIZE_MAX);
    be(out, 0x000001B9, 4);  // program end
    return out;
}

Bytes buildPsmf(const PsmfMovie& movie) {
    const Bytes stream = muxProgramStream(movie);
    Bytes out = buildPsmfHeader(movie, uint32_t(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

}  // namespace kitbuild
