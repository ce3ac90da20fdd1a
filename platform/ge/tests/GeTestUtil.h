#pragma once
// Helpers of the GE tests: a frame buffer and depth buffer in VRAM, lists recorded with the
// command-list library into guest memory and executed at once, and pixel reads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/mem/GuestMemory.h"
#include "platform/texture/TextureSampler.h"

namespace getest {

constexpr uint32_t kListAddr = 0x08900000;
constexpr uint32_t kDataAddr = 0x08A00000;
constexpr uint32_t kFbOffset = 0;
constexpr uint32_t kZbOffset = 0x110000;
constexpr int kStride = 512;

// A small deterministic generator for varied test lists.
struct Lcg {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
    bool chance(int percent) { return range(0, 99) < percent; }
};

struct Vtx2D {  // through mode: colour 8888, 16-bit position
    uint32_t colour;
    int16_t x, y, z, pad;
};
struct Vtx2DT {  // through mode: 16-bit texture coordinates, colour, 16-bit position
    uint16_t u, v;
    uint32_t colour;
    int16_t x, y, z, pad;
};
struct Vtx3D {  // float colour-less vertex with normal
    float nx, ny, nz;
    float x, y, z;
};

constexpr int kVt2D = GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D;
constexpr int kVt2DT = GU_TEXTURE_16BIT | GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D;

inline uint32_t rgba(int r, int g, int b, int a = 255) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

class GeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        host::setLogLevel(host::LogLevel::Warning);
        guest::clearArena();
        host::resetGe();
        sceGuInit();
        dataNext_ = kDataAddr;
    }

    // Starts a list for a later send and sets the buffers and a plain 2D state.
    void begin(int psm = GU_PSM_8888) {
        psm_ = psm;
        sceGuStart(GU_SEND, guest::toHost(kListAddr), 0x100000);
        sceGuDrawBuffer(psm, reinterpret_cast<void*>(uintptr_t(kFbOffset)), kStride);
        sceGuDepthBuffer(reinterpret_cast<void*>(uintptr_t(kZbOffset)), kStride);
        sceGuScissor(0, 0, 480, 272);
        sceGuEnable(GU_SCISSOR_TEST);
        sceGuShadeModel(GU_SMOOTH);
        sceGuDepthRange(65535, 0);
    }
    // Finishes the list and runs it on the GE at once.
    host::GeRunResult run() {
        sceGuFinish();
        return host::geExecuteList(kListAddr);
    }

    template <class T>
    T* alloc(size_t count) {
        uint32_t addr = dataNext_;
        dataNext_ += uint32_t((sizeof(T) * count + 15) & ~size_t(15));
        return static_cast<T*>(guest::toHost(addr));
    }

    host::Rgba pixel(int x, int y) const {
        auto* base = static_cast<uint8_t*>(guest::toHost(guest::kVramBase + kFbOffset));
        auto fmt = host::PixelFormat(psm_);
        int bpp = host::bytesPerPixel(fmt);
        uint32_t raw = 0;
        std::memcpy(&raw, base + (size_t(y) * kStride + x) * bpp, size_t(bpp));
        return host::decodePixel(fmt, raw);
    }
    // The pixels of the 480 x 272 screen whose red is 255.
    int fullRedPixels() const {
        int n = 0;
        for (int y = 0; y < 272; ++y)
            for (int x = 0; x < 480; ++x)
                n += pixel(x, y).r == 255;
        return n;
    }
    uint16_t depth(int x, int y) const {
        auto* z = static_cast<uint16_t*>(guest::toHost(guest::kVramBase + kZbOffset));
        return z[size_t(y) * kStride + x];
    }
    void clear(uint32_t colour, int depth = 0,
               int flags = GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT | GU_STENCIL_BUFFER_BIT) {
        sceGuClearColor(colour);
        sceGuClearDepth(unsigned(depth));
        sceGuClearStencil(colour >> 24);
        sceGuClear(flags);
    }
    void sprite2D(int x0, int y0, int x1, int y1, uint32_t colour, int z = 0) {
        auto* v = alloc<Vtx2D>(2);
        v[0] = {colour, int16_t(x0), int16_t(y0), int16_t(z), 0};
        v[1] = {colour, int16_t(x1), int16_t(y1), int16_t(z), 0};
        sceGuDrawArray(GU_SPRITES, kVt2D, 2, nullptr, v);
    }

    int psm_ = GU_PSM_8888;
    uint32_t dataNext_ = kDataAddr;
};

// A colour written 0xRRGGBB, with the alpha (stencil) `a`.
inline host::Rgba rgbOf(uint32_t rrggbb, uint8_t a = 0) {
    return host::Rgba{uint8_t(rrggbb >> 16), uint8_t(rrggbb >> 8), uint8_t(rrggbb), a};
}

// A colour as it lands in a buffer without the stencil test: the buffer keeps its alpha (the
// stencil), `a`.
inline host::Rgba keptAlpha(host::Rgba c, uint8_t a = 0) {
    c.a = a;
    return c;
}

inline bool near(host::Rgba a, host::Rgba b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

}  // namespace getest

namespace host {
inline std::ostream& operator<<(std::ostream& o, const Rgba& c) {
    return o << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace host
