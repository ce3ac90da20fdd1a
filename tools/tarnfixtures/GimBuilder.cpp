/*
 * Lays out GIM images in zero-filled buffers and puts them, or camera, sprite and projection
 * records, into Chunk values. gim packs one pixel buffer per level, imageBlock sets a header and
 * level table before them, and wrap nests the image and optional palette in the picture and root
 * blocks; surface then carries the finished bytes in a chunk. Sizes are settled before a buffer is
 * made, because put16 overwrites bytes and never grows it. Offsets have different bases: block
 * fields count from their block, level offsets from the image header, and the camera motion's
 * pointers from the chunk start.
 */
#include "tools/tarnfixtures/GimBuilder.h"

#include <algorithm>
#include <cstring>

#include "tools/tarnfixtures/SpriteBuilder.h"

namespace tarnfix {

namespace {

// Bits per texel. The format indexes the table directly, so it must be 0 to 5.
int bitsOf(int format) {
    static constexpr int kBits[6] = {16, 16, 16, 32, 4, 8};
    return kBits[format];
}
// Texels that fill one 16-byte row in the format, for example 32 texels of 4 bits or 4 texels of
// 32 bits.
int minWidthOf(int format) {
    static constexpr int kMin[6] = {8, 8, 8, 4, 32, 16};
    return kMin[format];
}

// Little-endian; bits above the low 16 are dropped, and both bytes must already exist in the
// buffer.
void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// Writes the 16-byte block header. Bytes 2 and 3 are not touched, so they stay zero only because
// callers pass zero-filled buffers.
void block(Bytes& b, size_t at, uint32_t id, uint32_t size, uint32_t child, uint32_t data) {
    put16(b, at, id);
    putU32(b, at + 4, size);
    putU32(b, at + 8, child);
    putU32(b, at + 12, data);
}

struct Level {
    Bytes pixels;
};

// Packs one level linearly with a 16-byte pitch, then swizzles it when asked.
Bytes packLevel(const GimImage& img, int level, int bufferWidth, int rows) {
    const int bits = bitsOf(img.format);
    // Rounded up to whole 16-byte units: 10 texels of 16 bits are 20 bytes, so the pitch is 32.
    const size_t pitch = (size_t(bufferWidth) * size_t(bits) / 8 + 15) & ~size_t(15);
    // Swizzling copies blocks of 8 rows, so the row count is padded to a multiple of 8; otherwise
    // the last block would read past the linear buffer.
    const int paddedRows = img.swizzle ? (rows + 7) & ~7 : rows;
    Bytes out(pitch * size_t(paddedRows), 0);
    const int step = 1 << level;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < bufferWidth; ++x) {
            const int sx = x * step, sy = y * step;
            // The buffer can be wider than the reduced image, since gim raises narrow levels to a
            // minimum width. Positions with no source texel stay zero. At level 2 the step is 4,
            // so texel (3, 1) comes from (12, 4).
            if (sx >= img.width || sy >= img.height)
                continue;
            const uint32_t t = img.texels[size_t(sy) * size_t(img.width) + size_t(sx)];
            const size_t row = size_t(y) * pitch;
            switch (bits) {
                case 4: {
                    uint8_t& b = out[row + size_t(x) / 2];
                    // The even column goes in the low nibble and the odd one in the high nibble,
                    // each keeping its neighbour: writing 5 at x = 1 over 0x03 gives 0x53.
                    b = uint8_t(x & 1 ? (b & 0x0F) | ((t & 15) << 4) : (b & 0xF0) | (t & 15));
                    break;
                }
                case 8:
                    out[row + size_t(x)] = uint8_t(t);
                    break;
                case 16:
                    put16(out, row + size_t(x) * 2, t);
                    break;
                default:
                    putU32(out, row + size_t(x) * 4, t);
                    break;
            }
        }
    }
    if (!img.swizzle)
        return out;
    // Each 16-byte by 8-row block becomes 128 consecutive bytes, blocks going left to right and
    // then down. With a pitch of 32, linear offset 32 (row 1 of the first block) moves to 16, and
    // linear offset 16 (the second block) moves to 128.
    Bytes sw(out.size(), 0);
    size_t at = 0;
    for (int by = 0; by < paddedRows; by += 8)
        for (size_t bx = 0; bx < pitch; bx += 16)
            for (int r = 0; r < 8; ++r, at += 16)
                std::memcpy(&sw[at], &out[size_t(by + r) * pitch + bx], 16);
    return sw;
}

// Image or palette block: 16-byte block header, 48-byte image header, level table, pixels.
Bytes imageBlock(uint32_t id, int format, int width, int height, int levelType,
                 const std::vector<Bytes>& levels, int bppAlign) {
    // Four bytes per level, padded to 16 so the pixels stay aligned: one to four levels take 16
    // bytes, five take 32.
    const uint32_t tableBytes = uint32_t((levels.size() * 4 + 15) & ~size_t(15));
    uint32_t pixelBytes = 0;
    for (const Bytes& l : levels)
        pixelBytes += uint32_t(l.size());
    const uint32_t size = 16 + 48 + tableBytes + pixelBytes;
    Bytes b(size, 0);
    // Nothing is nested here, so the child offset equals the block's own size and points just past
    // its end.
    block(b, 0, id, size, size, 16);
    const size_t h = 16;
    put16(b, h, 48);
    put16(b, h + 4, uint32_t(format));
    put16(b, h + 6, 0);
    put16(b, h + 8, uint32_t(width));
    put16(b, h + 10, uint32_t(height));
    put16(b, h + 12, uint32_t(bppAlign));
    put16(b, h + 14, 16);
    put16(b, h + 16, 1);
    put16(b, h + 18, 2);
    putU32(b, h + 24, 48);
    putU32(b, h + 28, 48 + tableBytes);
    putU32(b, h + 32, 48 + tableBytes + pixelBytes);
    putU32(b, h + 36, 0);
    put16(b, h + 40, uint32_t(levelType));
    put16(b, h + 42, uint32_t(levels.size()));
    put16(b, h + 46, 1);  // one frame
    // Level offsets count from the image header, which sits 16 bytes into the block; hence the
    // copy goes to h + at while the table stores at alone. With one level the table holds 64 and
    // the pixels start at block byte 80.
    uint32_t at = 48 + tableBytes;
    for (size_t i = 0; i < levels.size(); ++i) {
        putU32(b, h + 48 + i * 4, at);
        std::memcpy(&b[h + at], levels[i].data(), levels[i].size());
        at += uint32_t(levels[i].size());
    }
    return b;
}

Bytes paletteBlock(int paletteFormat, const std::vector<uint32_t>& entries) {
    // Palette format 3 has 32-bit entries; any other value is written as 16-bit.
    const int bits = paletteFormat == 3 ? 32 : 16;
    Bytes data((entries.size() * size_t(bits) / 8 + 15) & ~size_t(15), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (bits == 16)
            put16(data, i * 2, entries[i]);
        else
            putU32(data, i * 4, entries[i]);
    }
    // A palette is stored as an image one row high, its width being the entry count.
    return imageBlock(5, paletteFormat, int(entries.size()), 1, 0, {data}, bits);
}

Bytes wrap(const std::vector<Bytes>& children) {
    // Block sizes include their own 16-byte header, so the picture starts at 16 before its
    // children are added. The children follow one another without gaps; imageBlock keeps their
    // sizes multiples of 16 because its table and packed pixel rows are.
    uint32_t picture = 16;
    for (const Bytes& c : children)
        picture += uint32_t(c.size());
    Bytes out(16 + 16 + picture, 0);
    // The 12 bytes are 11 characters and the terminating zero; the last four bytes of the 16-byte
    // file header stay zero.
    std::memcpy(out.data(), "MIG.00.1PSP", 12);
    block(out, kGimRootBlock, 2, 16 + picture, 16, 16);
    block(out, kGimPictureBlock, 3, picture, 16, 16);
    size_t at = kGimImageBlock;
    for (const Bytes& c : children) {
        std::memcpy(&out[at], c.data(), c.size());
        at += c.size();
    }
    return out;
}

// Smallest power of two not below v: 20 gives 32, and both 0 and 1 give 1.
uint32_t pow2(int v) {
    uint32_t p = 1;
    while (p < uint32_t(v))
        p <<= 1;
    return p;
}

Chunk surface(const char* tag, const Bytes& gimData) {
    Chunk c;
    c.tag = tag;
    c.own.assign(32, 0);
    putU32(c.own, 0, 1);
    c.own.insert(c.own.end(), gimData.begin(), gimData.end());
    return c;
}

Bytes floats(std::initializer_list<float> values) {
    Bytes b;
    for (float f : values) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        appendU32(b, u);
    }
    return b;
}

}  // namespace

Bytes gim(const GimImage& img) {
    const int bits = bitsOf(img.format);
    std::vector<Bytes> levels;
    // Level sizes as a reader derives them: the buffer width starts at the width and is
    // halved, then raised to the format's minimum; rows halve down to 1.
    int bw = img.width, rows = img.height;
    uint32_t w2 = pow2(img.width), h2 = pow2(img.height);
    for (int i = 0; i < std::max(1, img.levels); ++i) {
        levels.push_back(packLevel(img, i, bw, std::max(rows, 1)));
        // Tested after the level is stored, so the level that reaches a limit is still written. An
        // 8 x 8 image of format 3 with five levels requested gets four: rows 8, 4, 2, 1 and buffer
        // widths 8, 4, 4, 4.
        if (w2 < 2 || h2 < 2 || bw < 2 || rows < 2)
            break;
        w2 /= 2;
        h2 /= 2;
        rows /= 2;
        bw = std::max(bw / 2, minWidthOf(img.format));
    }
    // A level count asked for beyond what the sizes allow still lists every level written.
    std::vector<Bytes> children;
    // The level type follows the number of levels requested, while the count in the header is the
    // number actually packed.
    children.push_back(
        imageBlock(4, img.format, img.width, img.height, img.levels > 1 ? 1 : 0, levels, bits));
    if (img.palette)
        children.push_back(paletteBlock(img.paletteFormat, img.entries));
    return wrap(children);
}

Bytes gimPalette(int paletteFormat, const std::vector<uint32_t>& entries) {
    return wrap({paletteBlock(paletteFormat, entries)});
}

Chunk htsf(const Bytes& gimData) {
    return surface("HTSF", gimData);
}

Chunk hcsf(const Bytes& gimData) {
    return surface("HCSF", gimData);
}

Chunk hscr(float fov, float nearClip, float farClip, float cx, float cy, float ax, float ay,
           uint32_t type) {
    Chunk svsc;
    svsc.tag = "SVSC";
    // Eight floats and the type make 36 bytes; the resize fills the record to 48 with zeros.
    svsc.own = floats({0.0f, fov, nearClip, farClip, cx, cy, ax, ay});
    appendU32(svsc.own, type);
    svsc.own.resize(48, 0);
    Chunk c;
    c.tag = "HSCR";
    c.children.push_back(svsc);
    return c;
}

// Translates the short node form into the full sprite description and lets sprite() write it, with
// scenes and nodes kept in order.
Chunk hspr(const std::vector<std::vector<SpriteNodeDesc>>& scenes) {
    SpriteDesc d;
    for (const auto& nodes : scenes) {
        SpriteSceneDesc sc;
        for (size_t i = 0; i < nodes.size(); ++i) {
            SpriteNodeDesc2 n;
            n.id = nodes[i].id;
            n.parent = int32_t(nodes[i].parent);
            n.values[2] = nodes[i].marked ? 1 : 0;
            n.flags = 0;
            sc.nodes.push_back(n);
        }
        d.scenes.push_back(sc);
    }
    return sprite(d);
}

Chunk htex(const std::vector<Chunk>& surfaces) {
    Chunk c;
    c.tag = "HTEX";
    c.children = surfaces;
    return c;
}

Chunk hclt(const std::vector<Chunk>& palettes) {
    Chunk c;
    c.tag = "HCLT";
    c.children = palettes;
    return c;
}

// The record's length is not checked or padded: an 80-byte record needs 20 floats from the caller.
Chunk hcam(const std::vector<float>& record) {
    Chunk svca;
    svca.tag = "SVCA";
    for (float f : record) {
        const Bytes x = floats({f});
        svca.own.insert(svca.own.end(), x.begin(), x.end());
    }
    Chunk c;
    c.tag = "HCAM";
    c.children = {svca};
    return c;
}

// The number of bases must match the set bits of the mask; the function writes both as given
// without comparing them.
Chunk hcmt(uint64_t mask, const std::vector<float>& bases, float value) {
    // Motion data (24 bytes), the channel record at 24 (16 bytes), the base values at 40.
    Chunk svcm;
    svcm.tag = "SVCM";
    Bytes& b = svcm.own;
    appendU32(b, 0);
    appendU32(b, 0);
    const Bytes v = floats({value});
    b.insert(b.end(), v.begin(), v.end());
    appendU32(b, 0);
    appendU32(b, 0);
    appendU32(b, 0);  // channel record address
    appendU32(b, uint32_t(mask));
    appendU32(b, uint32_t(mask >> 32));
    appendU32(b, 0);  // no curves
    appendU32(b, 0);  // base values address
    for (float base : bases) {
        const Bytes f = floats({base});
        b.insert(b.end(), f.begin(), f.end());
    }
    // Pointer words and their targets count from the chunk start (32-byte header).
    putU32(b, 20, 32 + 24);
    // The pointers are filled in once the layout is complete: the word at 20 gets 56 and the word
    // at 36 gets 72. The pointer list names the places of those words, 52 and 68, also counted
    // from the chunk start.
    putU32(b, 36, 32 + 40);
    svcm.children = {pof0Chunk({32 + 20, 32 + 36})};
    Chunk c;
    c.tag = "HCMT";
    c.children = {svcm};
    return c;
}

Chunk solidTexture(uint32_t colour) {
    GimImage g;
    g.format = 3;
    g.width = 8;
    g.height = 8;
    g.texels.assign(64, colour);
    return htex({htsf(gim(g))});
}

}  // namespace tarnfix
