/*
 * Checks a movie's fixed header fields, then its stream table, and gives the result to the caller
 * as one PsmfInfo. The checks run in order and the first that fails ends the parse with its
 * reason. Nothing is read beyond the bytes given, and the header and stream sizes are not compared
 * with the length of the file here.
 */
#include "platform/kit/PsmfHeader.h"

#include <cstring>

#include "platform/kit/KitBytes.h"

namespace kit {

namespace {

// Returns false so that a check can refuse and leave in one statement; a null `why` drops the
// reason.
bool refuse(std::string* why, const char* reason) {
    if (why)
        *why = reason;
    return false;
}

constexpr size_t kTableAt = 0x62;
constexpr size_t kEntrySize = 16;

}  // namespace

bool parsePsmfHeader(const uint8_t* p, size_t size, PsmfInfo& out, std::string* why) {
    if (p == nullptr || size < kTableAt)
        return refuse(why, "file shorter than a movie header");
    if (std::memcmp(p, "PSMF", 4) != 0)
        return refuse(why, "not a PSMF movie");
    PsmfInfo info;
    if (p[4] != '0' || p[5] != '0' || p[6] != '1' || p[7] < '2' || p[7] > '5')
        return refuse(why, "unknown PSMF version");
    info.version = 10 + uint32_t(p[7] - '0');
    info.headerSize = be32(p + 8);
    info.streamSize = be32(p + 12);
    if (info.headerSize < PsmfInfo::kMinHeaderSize || info.headerSize > (1u << 20))
        return refuse(why, "bad header size");
    // The fields read above lie below kTableAt. With at most 16 streams the table ends by 0x62 +
    // 16 * 16 = 0x162, inside the 0x800 bytes required here, so the loop below needs no bounds
    // check.
    if (size < PsmfInfo::kMinHeaderSize)
        return refuse(why, "file shorter than a movie header");
    if (info.streamSize == 0)
        return refuse(why, "empty stream");
    info.startTicks = be32(p + 0x54);
    info.endTicks = be32(p + 0x58);
    info.muxRate = be32(p + 0x5C);
    info.streamCount = be16(p + 0x60);
    if (info.streamCount == 0 || info.streamCount > PsmfInfo::kMaxStreams)
        return refuse(why, "bad stream count");
    // Two streams need 8 + 16 * 2 + 2 = 42.
    const uint64_t tableLength = be32(p + 0x50);
    if (tableLength != 8 + kEntrySize * info.streamCount + 2)
        return refuse(why, "stream table length does not match its count");
    if (info.endTicks < info.startTicks)
        return refuse(why, "presentation ends before it starts");
    for (uint32_t i = 0; i < info.streamCount; ++i) {
        const uint8_t* e = p + kTableAt + kEntrySize * i;
        PsmfStream& s = info.streams[i];
        s.streamId = e[0];
        s.subId = e[1];
        if (s.video()) {
            // Sizes are stored in units of 16 pixels: 30 gives 480, 17 gives 272.
            s.width = uint16_t(e[12] * 16);
            s.height = uint16_t(e[13] * 16);
            s.frameTicks = be16(e + 14);
            if (s.width == 0 || s.height == 0 || s.width > 512 || s.height > 512)
                return refuse(why, "bad picture size");
            if (s.frameTicks < 900 || s.frameTicks > 9000)  // 10..100 frames a second
                return refuse(why, "bad frame rate");
            if (info.videoIndex < 0)
                info.videoIndex = int(i);
        } else if (s.lpcm() || s.atrac()) {
            s.channels = e[12];
            // 4410 stands for 44100 Hz.
            s.sampleRate = uint32_t(be16(e + 14)) * 10;
            if (s.channels < 1 || s.channels > 2 || s.sampleRate < 8000 || s.sampleRate > 96000)
                return refuse(why, "bad audio format");
            if (info.audioIndex < 0)
                info.audioIndex = int(i);
        } else {
            return refuse(why, "unknown stream kind");
        }
    }
    if (info.videoIndex < 0)
        return refuse(why, "no video stream");
    // Written only after every check, so a refused header leaves `out` as it was.
    out = info;
    return true;
}

}  // namespace kit
