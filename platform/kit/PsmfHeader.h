#pragma once
// Header of the kit's PSMF movies: a big-endian block in front of an MPEG program stream that
// gives where the stream lies, its play time and its elementary streams.
//
//   0x00  "PSMF"                      0x04  version, four digits "0012".."0015"
//   0x08  header size (stream start)  0x0C  stream size in bytes
//   0x50  bytes of the table from 0x54 (8 + 16 x count + 2)
//   0x54  presentation start, 90 kHz  0x58  presentation end, 90 kHz
//   0x5C  mux rate in 50 bytes/s      0x60  stream count (16 bits, 1..16)
//   0x62  16 bytes per stream:
//         +0 stream id: 0xE0..0xEF video, 0xBD private stream 1 (audio)
//         +1 sub-stream id of an audio stream: 0xA0..0xAF 16-bit LPCM, 0x00..0x0F ATRAC3plus
//         +2..+11 zero
//         video: +12 width / 16, +13 height / 16, +14 frame duration in 90 kHz ticks (16 bits)
//         audio: +12 channels (1, 2), +13 0, +14 sample rate in Hz / 10 (16 bits)
//
// ATRAC3plus sound rides in private stream 1 packets whose payload is the sub-stream id, three
// reserved bytes and then a run of units that goes on across packets: each unit is an 8-byte
// header (0x0F 0xD0, a big-endian word of the channel count in bits 10-12 and the frame size
// in bytes / 8 - 1 in bits 0-9, four zero bytes) and one ATRAC3plus frame of 2048 samples a
// channel.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kit {

struct PsmfStream {
    uint8_t streamId = 0;
    uint8_t subId = 0;
    bool video() const { return streamId >= 0xE0 && streamId <= 0xEF; }
    bool lpcm() const { return streamId == 0xBD && subId >= 0xA0 && subId <= 0xAF; }
    bool atrac() const { return streamId == 0xBD && subId <= 0x0F; }
    // Video
    uint16_t width = 0, height = 0;
    uint16_t frameTicks = 0;
    // Audio
    uint8_t channels = 0;
    uint32_t sampleRate = 0;
};

struct PsmfInfo {
    static constexpr size_t kMinHeaderSize = 0x800;
    static constexpr size_t kMaxStreams = 16;
    uint32_t version = 0;  // 12..15
    uint32_t headerSize = 0;
    uint32_t streamSize = 0;
    uint32_t startTicks = 0, endTicks = 0;
    uint32_t muxRate = 0;
    uint32_t streamCount = 0;
    PsmfStream streams[kMaxStreams];
    int videoIndex = -1;  // first video stream
    int audioIndex = -1;  // first audio stream, -1 when silent
    uint64_t fileSize() const { return uint64_t(headerSize) + streamSize; }
};

// Reads the header from the first `size` bytes of a movie (at least kMinHeaderSize, or the
// whole header when it is larger). False with `why` when it is not a movie the kit plays.
bool parsePsmfHeader(const uint8_t* p, size_t size, PsmfInfo& out, std::string* why = nullptr);

}  // namespace kit
