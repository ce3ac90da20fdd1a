/*
 * Picks and owns the program's single back end, and turns displayed frames into RGBA pixels,
 * hashes and PNG files. The back end is made on the first call to backend(), from the host options
 * and, for a window, from the factory registered before that call; setBackend() swaps it. The
 * frame functions keep no state between calls. frameToRgba() and frameHash() read the same
 * FrameView under the same rules for negative sizes, short strides, null pixels and unknown
 * formats, so a change to one belongs in the other too.
 */
#include "platform/backend/Backend.h"

#include <png.h>
// The hash state lives on the stack: its layout is part of the library's static interface.
#define XXH_STATIC_LINKING_ONLY
#include <xxh_x86dispatch.h>  // XXH3 on the widest vectors the processor has

#include <cstdio>
#include <cstring>

#include "platform/backend/NullBackend.h"
#include "platform/base/HostOptions.h"
#include "platform/base/Log.h"

namespace host {

namespace {

// The top bits are repeated in the low ones so that the range ends meet: 31 gives 248 | 7 = 255,
// and 16 gives 128 | 4 = 132. A plain shift would stop at 248.
uint8_t expand5(uint32_t v) {
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}
uint8_t expand6(uint32_t v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}
// Multiplying by 17 writes the nibble twice: 0xA becomes 0xAA, 0xF becomes 0xFF.
uint8_t expand4(uint32_t v) {
    return static_cast<uint8_t>(v * 17);
}

std::unique_ptr<Backend> g_backend;
WindowBackendFactory g_windowFactory = nullptr;

}  // namespace

std::vector<uint8_t> frameToRgba(const FrameView& frame) {
    const int w = frame.width > 0 ? frame.width : 0;
    const int h = frame.height > 0 ? frame.height : 0;
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4, 0);
    // Alpha is set here once, since the loops below write only o[0] to o[2]. It must come before
    // the early return, which hands back an opaque black picture.
    for (size_t i = 3; i < out.size(); i += 4)
        out[i] = 255;
    if (frame.pixels == nullptr || frame.format < 0 || frame.format > 3)
        return out;
    // A stride below the width counts as tightly packed rows.
    const int stride = frame.stride >= w ? frame.stride : w;
    const auto* base = static_cast<const uint8_t*>(frame.pixels);
    for (int y = 0; y < h; ++y) {
        uint8_t* o = out.data() + size_t(y) * size_t(w) * 4;
        if (frame.format == 3) {
            const uint8_t* row = base + size_t(y) * size_t(stride) * 4;
            for (int x = 0; x < w; ++x, o += 4) {
                o[0] = row[x * 4 + 0];
                o[1] = row[x * 4 + 1];
                o[2] = row[x * 4 + 2];
            }
            continue;
        }
        const uint8_t* row = base + size_t(y) * size_t(stride) * 2;
        for (int x = 0; x < w; ++x, o += 4) {
            uint16_t p;
            // Copying the two bytes avoids a misaligned 16-bit read, as the buffer arrives as an
            // untyped pointer.
            std::memcpy(&p, row + x * 2, 2);
            switch (frame.format) {
                case 0:  // 565: red in the low bits
                    o[0] = expand5(p & 0x1F);
                    o[1] = expand6((p >> 5) & 0x3F);
                    o[2] = expand5((p >> 11) & 0x1F);
                    break;
                case 1:  // 5551
                    o[0] = expand5(p & 0x1F);
                    o[1] = expand5((p >> 5) & 0x1F);
                    o[2] = expand5((p >> 10) & 0x1F);
                    break;
                default:  // 4444
                    o[0] = expand4(p & 0xF);
                    o[1] = expand4((p >> 4) & 0xF);
                    o[2] = expand4((p >> 8) & 0xF);
                    break;
            }
        }
    }
    return out;
}

uint64_t bytesHash(const void* data, size_t size) {
    return XXH3_64bits(data, size);
}

uint64_t frameHash(const FrameView& frame) {
    const int w = frame.width > 0 ? frame.width : 0;
    const int h = frame.height > 0 ? frame.height : 0;
    const bool valid = frame.pixels != nullptr && frame.format >= 0 && frame.format <= 3;
    const int format = valid ? frame.format : 3;
    const size_t pixelBytes = format == 3 ? 4 : 2;
    const size_t rowBytes = size_t(w) * pixelBytes;
    // The picture's shape leads, so equal bytes in another shape or format hash apart.
    const uint32_t shape[3] = {uint32_t(w), uint32_t(h), uint32_t(format)};
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    XXH3_64bits_update(&state, shape, sizeof shape);
    if (!valid) {
        // A black picture: its rows are zero, fed in blocks of a zero buffer.
        static const uint8_t zeros[4096] = {};
        // The default 480 x 272 view without pixels gives 522240 bytes: 127 full blocks and a last
        // one of 2048.
        size_t left = rowBytes * size_t(h);
        while (left > 0) {
            const size_t n = left < sizeof zeros ? left : sizeof zeros;
            XXH3_64bits_update(&state, zeros, n);
            left -= n;
        }
        return XXH3_64bits_digest(&state);
    }
    const int stride = frame.stride >= w ? frame.stride : w;
    const auto* base = static_cast<const uint8_t*>(frame.pixels);
    const size_t strideBytes = size_t(stride) * pixelBytes;
    // Without padding one update covers the picture. Both branches give the same hash, because
    // XXH3 streaming doesn't depend on how the input is split.
    if (strideBytes == rowBytes) {
        XXH3_64bits_update(&state, base, rowBytes * size_t(h));
    } else {
        for (int y = 0; y < h; ++y)
            XXH3_64bits_update(&state, base + size_t(y) * strideBytes, rowBytes);
    }
    return XXH3_64bits_digest(&state);
}

bool writePng(const std::string& path, const uint8_t* rgba, int width, int height,
              std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (width <= 0 || height <= 0 || rgba == nullptr)
        return fail("empty picture");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return fail("cannot create " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        // libpng accepts null here, so this covers a failure of either allocation.
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("out of memory writing " + path);
    }
    // libpng reports errors in the calls below by jumping back here. Keep png, info and f
    // unchanged after this point, and create no objects with destructors before png_write_end
    // returns.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("cannot write " + path);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba + size_t(y) * size_t(width) * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing writes out what stdio still buffers, so a full disk may only show up now.
    if (std::fclose(f) != 0)
        return fail("cannot write " + path);
    return true;
}

Backend& backend() {
    if (!g_backend) {
        if (options().window) {
            if (g_windowFactory == nullptr)
                fatal("--window: this program was built without a window back end");
            g_backend = g_windowFactory(options());
        } else
            g_backend = std::make_unique<NullBackend>(options());
    }
    return *g_backend;
}

// Only stores the pointer; a back end that already exists stays in use.
void setWindowBackendFactory(WindowBackendFactory factory) {
    g_windowFactory = factory;
}

// The old back end is flushed before it is destroyed, and references got earlier from backend()
// then dangle.
void setBackend(std::unique_ptr<Backend> backend) {
    if (g_backend)
        g_backend->flush();
    g_backend = std::move(backend);
}

}  // namespace host
