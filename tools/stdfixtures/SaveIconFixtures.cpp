/*
 * Makes a one-colour PNG in memory: solidPng writes the raw rows, compresses them with zlib and
 * wraps them in header, data and end chunks through pngChunk, which uses putBe32 for PNG's
 * big-endian numbers.
 */
#include "tools/stdfixtures/SaveIconFixtures.h"

#include <zlib.h>

namespace stdfix {

namespace {

void putBe32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

void pngChunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts the data alone, while the checksum below also covers the four type
    // letters.
    putBe32(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBe32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

}  // namespace

Bytes solidPng(int32_t width, int32_t height, uint32_t rgb) {
    Bytes rows;
    for (int32_t y = 0; y < height; ++y) {
        rows.push_back(0);  // no filter
        for (int32_t x = 0; x < width; ++x) {
            rows.push_back(static_cast<uint8_t>(rgb >> 16));
            rows.push_back(static_cast<uint8_t>(rgb >> 8));
            rows.push_back(static_cast<uint8_t>(rgb));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    // compress replaces packedSize, at first the worst-case room, with the size used; a failure
    // gives an empty result.
    if (compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size())) !=
        Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBe32(header, static_cast<uint32_t>(width));
    putBe32(header, static_cast<uint32_t>(height));
    // Bit depth 8, colour type 2 (RGB), the standard compression and filter methods, no
    // interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", {});
    return out;
}

}  // namespace stdfix
