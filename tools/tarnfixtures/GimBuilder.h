#pragma once
// Builders of GIM images (formats 0-5, mipmap levels, palettes, swizzled pixel order) and of
// the "HTSF" texture-surface and "HCSF" CLUT-surface chunks that carry them, for tests and the
// sample disc. Tool module; it may use tools/tarnfixtures.
#include <cstdint>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct GimImage {
    int format = 0;  // 0 5-6-5, 1 5-5-5-1, 2 4-4-4-4, 3 8-8-8-8, 4 4-bit indexed, 5 8-bit indexed
    int width = 0;
    int height = 0;
    int levels = 1;        // with more than one the level type is 1 (mipmaps)
    bool swizzle = false;  // pixel order 1: 16-byte x 8-row blocks
    // Level-0 texels, row by row (colour words in the format's bit layout, or indices); the
    // smaller levels take every 2^i-th texel.
    std::vector<uint32_t> texels;
    bool palette = false;
    int paletteFormat = 3;  // 0-3 as the image formats
    std::vector<uint32_t> entries;
};

// Offsets inside a GIM as written, for tests that break one field.
constexpr uint32_t kGimRootBlock = 16;
constexpr uint32_t kGimPictureBlock = 32;
constexpr uint32_t kGimImageBlock = 48;
constexpr uint32_t kGimImageHeader = 64;

Bytes gim(const GimImage& image);
// A GIM holding only a palette (for "HCSF").
Bytes gimPalette(int paletteFormat, const std::vector<uint32_t>& entries);
// Surface chunks: own data = surface count 1, 0, six reserved words, then the GIM.
Chunk htsf(const Bytes& gimData);
Chunk hcsf(const Bytes& gimData);
// A texture file: "HTEX" (version 1, no own data, so its first surface sits at data offset 0)
// whose children are the given "HTSF" surfaces.
Chunk htex(const std::vector<Chunk>& surfaces);
// A texture chunk of one 8 x 8 surface of format 3 filled with `colour`.
Chunk solidTexture(uint32_t colour);
// A CLUT file: "HCLT" (version 1) whose children are the given "HCSF" palettes.
Chunk hclt(const std::vector<Chunk>& palettes);
// A camera: "HCAM" whose first child "SVCA" holds the 80-byte record (eye, target, up,
// rotation in radians, 16 further bytes).
Chunk hcam(const std::vector<float>& record);
// A camera motion: "HCMT" whose first child "SVCM" holds the motion data (word 2 the sampling
// float, word 5 the channel record) followed by a channel record of `mask` with one base value
// per set bit and no curves; its pointer words are listed in a "POF0" child.
Chunk hcmt(uint64_t mask, const std::vector<float>& bases, float value = 0.0f);
// "HSCR" with an "SVSC" child of the 48-byte projection record.
Chunk hscr(float fov, float nearClip, float farClip, float cx, float cy, float ax, float ay,
           uint32_t type);

// "HSPR" with an "SSPR" child: one scene per entry, each node given by its id, parent index
// (node record words 1 and 2) and marked bit (default values word 14 bit 0); pointers fixed up
// by a "POF0" child. SpriteBuilder.h writes whole sprites.
struct SpriteNodeDesc {
    uint32_t id;
    uint32_t parent;
    bool marked;
};
Chunk hspr(const std::vector<std::vector<SpriteNodeDesc>>& scenes);

}  // namespace tarnfix
