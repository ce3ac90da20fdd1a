#pragma once
// The packets of a PSMF movie's MPEG program stream (layout in PsmfHeader.h), walked pack by
// pack: pack headers are stepped over, every other start code is a packet of a 16-bit length.
// Packets of MPEG-2 form are handed out with their header data behind them; others are
// skipped. Every length is checked against the stream, so a cut or damaged stream ends the
// walk, never the read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/HostAllocator.h"

namespace kit {

class MovieSource;

class PsmfPacketReader {
  public:
    HOST_ALLOCATED
    // The program stream lies at [base, base + length) of the source.
    PsmfPacketReader(MovieSource& source, uint64_t base, uint64_t length);

    // Zero bytes behind every payload, so that a decoder may read a little past its end.
    static constexpr size_t kPadding = 64;
    struct Packet {
        uint8_t streamId = 0;  // the start code's last byte: 0xE0.. video, 0xBD private 1
        const uint8_t* payload = nullptr;  // behind the header data; valid to the next call
        size_t size = 0;
    };
    enum class Got { Packet, End, Error };
    // Error with `why` when no packet start comes within a long run of bytes.
    Got next(Packet& out, std::string& why);

  private:
    bool readAt(uint64_t at, void* dst, size_t n);

    MovieSource& source_;
    uint64_t base_, length_, at_ = 0;
    bool end_ = false;
    host::HostVector<uint8_t> packet_;
    // Read-ahead of the stream, so that the walk's small reads do not each reach the file.
    host::HostVector<uint8_t> window_;
    uint64_t windowAt_ = 0;
};

}  // namespace kit
