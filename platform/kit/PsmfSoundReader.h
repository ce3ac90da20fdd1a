#pragma once
// The ATRAC3plus units of a PSMF movie's program stream (layout in PsmfHeader.h), read by a
// walk of its packets (PsmfPacketReader.h) of its own, beside the pictures'. Every length is
// checked against the packet and the stream, so a cut or damaged stream ends the sound, never the
// read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/HostAllocator.h"
#include "platform/kit/PsmfPacketReader.h"

namespace kit {

class MovieSource;

class PsmfSoundReader {
  public:
    HOST_ALLOCATED
    static constexpr size_t kUnitHeader = 8;
    // The program stream lies at [base, base + length) of the source.
    PsmfSoundReader(MovieSource& source, uint64_t base, uint64_t length, uint8_t subId);

    enum class Got { Frame, End, Error };
    // The next frame's bytes (without its unit header) and the channel count its header gives.
    // Error with `why` for a unit header that is not one or a packet that does not fit.
    Got next(host::HostVector<uint8_t>& frame, int& channels, std::string& why);

  private:
    bool readPacket(std::string& why);  // appends the next packet of the sub-stream

    PsmfPacketReader packets_;
    uint8_t subId_;
    bool end_ = false;
    host::HostVector<uint8_t> pending_;
    size_t pendingAt_ = 0;
};

}  // namespace kit
