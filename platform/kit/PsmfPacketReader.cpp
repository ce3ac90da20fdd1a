/*
 * Walks the program stream from start code to start code and hands out one packet's payload a
 * call. Each round of the walk moves at_ forward, sets end_ or returns, so it cannot stall on
 * damaged data. Reads go through readAt, which holds them to the stream's length and serves the
 * small ones from a window.
 */
#include "platform/kit/PsmfPacketReader.h"

#include <algorithm>
#include <cstring>

#include "platform/kit/KitBytes.h"
#include "platform/kit/MovieDecoder.h"

namespace kit {

namespace {

// Bytes searched for the next packet start before the stream counts as damaged.
constexpr uint64_t kMaxResync = 64 * 1024;
constexpr size_t kWindow = 32 * 1024;

}  // namespace

PsmfPacketReader::PsmfPacketReader(MovieSource& source, uint64_t base, uint64_t length)
    : source_(source), base_(base), length_(length) {}

// Reads n bytes at a stream offset, all or none. The length test subtracts instead of adding, so a
// huge `at` cannot wrap round.
bool PsmfPacketReader::readAt(uint64_t at, void* dst, size_t n) {
    if (at > length_ || n > length_ - at)
        return false;
    if (n == 0)
        return true;
    if (n > kWindow)
        return source_.readAt(base_ + at, dst, n);
    // The window is refilled from `at` itself: with bytes 0 to 32767 held, 4 bytes at 32766 reload
    // it from 32766. It then holds at least n bytes, as n fits both kWindow and what is left of
    // the stream.
    if (at < windowAt_ || at + n > windowAt_ + window_.size()) {
        window_.resize(size_t(std::min<uint64_t>(kWindow, length_ - at)));
        windowAt_ = at;
        if (!source_.readAt(base_ + at, window_.data(), window_.size())) {
            // An empty window makes the next read go to the source again, not to bytes of a failed
            // read.
            window_.clear();
            return false;
        }
    }
    std::memcpy(dst, window_.data() + (at - windowAt_), n);
    return true;
}

PsmfPacketReader::Got PsmfPacketReader::next(Packet& out, std::string& why) {
    uint64_t skipped = 0;
    while (!end_) {
        uint8_t b[14];
        if (!readAt(at_, b, 4)) {
            end_ = true;
            break;
        }
        // Moves on by single bytes, as a start code may begin at any offset.
        if (b[0] != 0 || b[1] != 0 || b[2] != 1 || b[3] < 0xB9) {
            if (++skipped > kMaxResync) {
                why = "no packet start in the movie's stream";
                return Got::Error;
            }
            ++at_;
            continue;
        }
        skipped = 0;
        const uint8_t code = b[3];
        if (code == 0xB9) {  // program end
            end_ = true;
            break;
        }
        if (code == 0xBA) {  // pack header, MPEG-2 or MPEG-1
            if (!readAt(at_, b, 14)) {
                end_ = true;
                break;
            }
            // The low three bits of byte 13 count the stuffing bytes behind an MPEG-2 pack header:
            // 2 makes it 16 bytes long.
            if ((b[4] & 0xC0) == 0x40)
                at_ += 14 + (b[13] & 7);
            else if ((b[4] & 0xF0) == 0x20)
                at_ += 12;
            else
                ++at_;  // not a pack header after all
            continue;
        }
        if (!readAt(at_ + 4, b + 4, 2)) {
            end_ = true;
            break;
        }
        const size_t length = be16(b + 4);
        packet_.resize(length + kPadding);
        std::memset(packet_.data() + length, 0, kPadding);
        if (!readAt(at_ + 6, packet_.data(), length)) {
            end_ = true;  // a packet cut by the stream's end
            break;
        }
        // Moved on before the form is checked, so that a skipped packet is not met again.
        at_ += 6 + length;
        // MPEG-2 packet header: two flag bytes and the length of the header data.
        if (length < 3 || (packet_[0] & 0xC0) != 0x80)
            continue;
        // Five bytes of header data put the payload at offset 8.
        const size_t payload = 3 + size_t(packet_[2]);
        if (payload > length)
            continue;
        out.streamId = code;
        out.payload = packet_.data() + payload;
        out.size = length - payload;
        return Got::Packet;
    }
    return Got::End;
}

}  // namespace kit
