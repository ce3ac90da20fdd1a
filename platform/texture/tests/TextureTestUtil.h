#pragma once
// Helpers of the texture tests: texel images built in guest memory, in linear or swizzled
// storage, and a readable form of colours for failure messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "platform/texture/TextureSampler.h"

namespace host {
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace host

namespace texture_test {

using host::Rgba;

// Guest addresses reserved for the tests' texels.
constexpr uint32_t kTexBase = guest::kUserBase + 0x100000;

// A linear image of `bits` per texel, `bufferWidth` texels a row.
struct Image {
    int bits;
    uint32_t bufferWidth, height;
    std::vector<uint8_t> bytes;

    Image(int bits_, uint32_t bufferWidth_, uint32_t height_)
        : bits(bits_),
          bufferWidth(bufferWidth_),
          height(height_),
          bytes(size_t(rowBytes()) * height_) {}
    uint32_t rowBytes() const { return (bufferWidth * bits + 7) / 8; }

    void set(uint32_t x, uint32_t y, uint32_t raw) {
        uint8_t* row = bytes.data() + size_t(y) * rowBytes();
        if (bits == 4) {
            uint8_t& b = row[x / 2];
            b = (x & 1) ? uint8_t((b & 0x0F) | (raw << 4)) : uint8_t((b & 0xF0) | (raw & 0xF));
            return;
        }
        std::memcpy(row + x * (bits / 8), &raw, size_t(bits / 8));
    }

    // The GE's swizzled storage: blocks of 16 bytes by 8 rows, each block's rows contiguous,
    // blocks left to right, block rows top to bottom. Needs rows of whole blocks.
    std::vector<uint8_t> swizzled() const {
        const uint32_t rb = rowBytes();
        EXPECT_EQ(rb % 16, 0u);
        EXPECT_EQ(height % 8, 0u);
        std::vector<uint8_t> out(bytes.size());
        size_t o = 0;
        for (uint32_t by = 0; by < height / 8; ++by)
            for (uint32_t bx = 0; bx < rb / 16; ++bx)
                for (uint32_t r = 0; r < 8; ++r, o += 16)
                    std::memcpy(&out[o], &bytes[(by * 8 + r) * rb + bx * 16], 16);
        return out;
    }
};

inline void writeGuest(uint32_t addr, const std::vector<uint8_t>& data) {
    std::memcpy(guest::toHost(addr), data.data(), data.size());
}

inline void writeGuest(uint32_t addr, const void* data, size_t size) {
    std::memcpy(guest::toHost(addr), data, size);
}

inline host::TextureState stateFor(host::TextureFormat format, uint32_t addr, uint32_t width,
                                   uint32_t height, uint32_t bufferWidth) {
    host::TextureState s;
    s.format = format;
    s.levels[0] = {addr, bufferWidth, width, height};
    return s;
}

}  // namespace texture_test
