/*
 * Gathers the payloads of one sub-stream into a run of bytes and cuts whole sound units from it.
 * next() tries the bytes it holds first and calls readPacket only when they are too few, so a unit
 * may span packets and a packet may hold several units. pendingAt_ marks where the next unit
 * starts.
 */
#include "platform/kit/PsmfSoundReader.h"

#include <algorithm>
#include <cstring>

#include "platform/kit/KitBytes.h"

namespace kit {

namespace {

// Packets walked for one unit at most.
constexpr int kMaxPacketsPerUnit = 4096;
constexpr uint8_t kPrivateStream1 = 0xBD;
constexpr size_t kPrivateHeader = 4;  // sub-stream id and three reserved bytes

}  // namespace

PsmfSoundReader::PsmfSoundReader(MovieSource& source, uint64_t base, uint64_t length, uint8_t subId)
    : packets_(source, base, length), subId_(subId) {}

// Also returns true at the stream's end, having appended nothing; next() tells that case by end_.
bool PsmfSoundReader::readPacket(std::string& why) {
    while (!end_) {
        PsmfPacketReader::Packet p;
        const auto got = packets_.next(p, why);
        if (got == PsmfPacketReader::Got::Error)
            return false;
        if (got == PsmfPacketReader::Got::End) {
            end_ = true;
            break;
        }
        if (p.streamId != kPrivateStream1 || p.size < kPrivateHeader || p.payload[0] != subId_)
            continue;
        pending_.insert(pending_.end(), p.payload + kPrivateHeader, p.payload + p.size);
        return true;
    }
    return true;
}

PsmfSoundReader::Got PsmfSoundReader::next(host::HostVector<uint8_t>& frame, int& channels,
                                           std::string& why) {
    for (int packets = 0; packets <= kMaxPacketsPerUnit; ++packets) {
        const size_t have = pending_.size() - pendingAt_;
        if (have >= kUnitHeader) {
            // Taken anew each round, since appending a packet may move the buffer.
            const uint8_t* h = pending_.data() + pendingAt_;
            // pendingAt_ stays where it is, so later calls give the same error.
            if (h[0] != 0x0F || h[1] != 0xD0) {
                why = "a sound unit without its header";
                return Got::Error;
            }
            const uint16_t word = be16(h + 2);
            // A word of 0x082E gives 2 channels and (46 + 1) * 8 = 376 bytes.
            const size_t bytes = (size_t(word & 0x3FF) + 1) * 8;
            if (have >= kUnitHeader + bytes) {
                channels = (word >> 10) & 7;
                frame.assign(h + kUnitHeader, h + kUnitHeader + bytes);
                pendingAt_ += kUnitHeader + bytes;
                // The frame is copied out before this, as erasing moves the bytes `h` points at.
                // Waiting for 64 KiB spares a move for each unit.
                if (pendingAt_ >= 64 * 1024) {  // drop what has been handed out
                    pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(pendingAt_));
                    pendingAt_ = 0;
                }
                return Got::Frame;
            }
        }
        // Checked after the held bytes, so units left over at the stream's end are still handed
        // out. Left-over bytes short of a unit are an error, not a clean end.
        if (end_) {
            if (have == 0)
                return Got::End;
            why = "the sound stream ends inside a unit";
            return Got::Error;
        }
        if (!readPacket(why))
            return Got::Error;
    }
    why = "no whole sound unit in the stream";
    return Got::Error;
}

}  // namespace kit
