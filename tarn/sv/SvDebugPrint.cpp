/*
 * Keeps one global print state over work memory supplied by the caller and turns formatted text
 * into textured sprites. SvInitPrint lays out that memory and builds the font, SvPrint appends two
 * vertices per character to the current vertex buffer, and SvPrintFrameEnd draws the queue,
 * empties it and switches to the other buffer. Size and colour are read when text is queued, so a
 * setter affects later SvPrint calls only. While the state is not ready, printing does nothing.
 */
#include "tarn/sv/SvDebugPrint.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvPrintFont.h"
#include "tarn/sv/SvRenderState.h"

namespace {

SvPrintState g_print{0, 0, 0xFFFFFFFFu, 16, 16, 0, 0, 0, {}, 0, nullptr, nullptr, {}, {}, {}};

uint32_t align64(uint64_t v) {
    return uint32_t((v + 63) & ~uint64_t(63));
}

// Fills the shared text buffer and tells whether there is text to lay out. Overlong output is cut,
// not refused: with textSize 16 the size passed is 15, so at most 14 characters survive.
bool format(const char* fmt, va_list args) {
    if (!g_print.active || !g_print.ready || !fmt || !g_print.text || g_print.textSize <= 1)
        return false;
    std::vsnprintf(g_print.text, size_t(g_print.textSize - 1), fmt, args);
    g_print.text[g_print.textSize - 1] = 0;
    return true;
}

}  // namespace

uint32_t SvPrintWorkSize(const SvPrintConfig* config) {
    if (!config || config->maxChars < 0 || config->textSize < 0)
        return 0;
    // Each part is rounded up to 64 bytes just as SvInitPrint places it, so the two must change
    // together.
    return align64(uint64_t(config->maxChars) * 96) + align64(uint64_t(config->textSize)) +
           align64(kSvPrintFontChunkBytes);
}

SvPrintState& SvGetPrintState() {
    return g_print;
}

int SvInitPrint(const SvPrintConfig* config, void* work) {
    g_print.active = 1;
    g_print.ready = 0;
    g_print.colour = 0xFFFFFFFF;
    g_print.width = g_print.height = 16;
    g_print.count = 0;
    g_print.current = 0;
    auto* base = static_cast<uint8_t*>(work);
    if (!config || !base || config->maxChars <= 0 || config->textSize <= 0) {
        g_print.vertices[0] = g_print.vertices[1] = nullptr;
        g_print.text = nullptr;
        std::printf("SvInitPrint: cannot init work buffer.");
        return 0;
    }
    g_print.maxChars = config->maxChars;
    g_print.textSize = config->textSize;
    // Each character takes 48 bytes, two vertices, in each buffer. With maxChars 10 and textSize
    // 100 the buffers start at 0 and 480, the text at 960 and the font at 1088.
    const uint32_t half = uint32_t(config->maxChars) * 48;
    g_print.vertices[0] = base;
    g_print.vertices[1] = base + half;
    g_print.text = reinterpret_cast<char*>(base + align64(uint64_t(config->maxChars) * 96));
    g_print.font =
        base + align64(uint64_t(config->maxChars) * 96) + align64(uint64_t(config->textSize));
    g_print.texture = SvTexImage{};
    g_print.clut = SvClutImage{};
    SvBuildPrintFont(g_print.font);
    auto* chunk = reinterpret_cast<SvChunkHeader*>(g_print.font);
    if (!SvTexImageFromHtsf(&g_print.texture, &g_print.clut, chunk)) {
        std::printf("SvInitPrint: cannot create texture.");
        return 0;
    }
    g_print.smallClut = g_print.clut;
    g_print.smallClut.desc.shift = 1;
    g_print.ready = 1;
    const SvTexturePair pair{&g_print.texture, &g_print.clut};
    SvTextureListSet(&pair, 1);
    g_print.width = g_print.height = 12;
    return 1;
}

void SvTermPrint() {
    // The images are released before the state is overwritten, which drops the last record of
    // them. smallClut is a copy of clut and is only cleared; the work memory stays with the
    // caller.
    SvTexImageRelease(&g_print.texture);
    SvClutImageRelease(&g_print.clut);
    g_print.smallClut = SvClutImage{};
    g_print = {0, 0, 0xFFFFFFFFu, 16, 16, 0, 0, 0, {}, 0, nullptr, nullptr, {}, {}, {}};
}

void SvPrintf(const char* fmt, ...) {
    if (!g_print.active || !g_print.ready || !fmt)
        return;
    // Without a laid-out text buffer the console line is formatted on the stack.
    char local[512];
    char* text = g_print.text && g_print.textSize > 1 ? g_print.text : local;
    const size_t size = text == local ? sizeof local : size_t(g_print.textSize);
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, size - 1, fmt, args);
    va_end(args);
    text[size - 1] = 0;
    std::printf("%s", text);
    std::fflush(stdout);
}

void SvPrint(float x, float y, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const bool ok = format(fmt, args);
    va_end(args);
    if (!ok)
        return;
    const float tw = float(SvTexImageGetWidth(&g_print.texture));
    const float th = float(SvTexImageGetHeight(&g_print.texture));
    if (tw <= 0.0f || th <= 0.0f)
        return;
    // One large glyph covers 16 x 16 texels. Sizes up to 6 x 8 switch to the small glyphs, whose
    // cells are half as wide and two thirds as high and start at voff.
    float du = 16.0f / tw, dv = 16.0f / th, voff = 0.0f;
    if (g_print.width <= 6 && g_print.height <= 8) {
        du = du * 6.0f / 12.0f;
        dv = dv * 8.0f / 12.0f;
        voff = 0.34375f;
    }
    auto* out = reinterpret_cast<SvTexturedVertex*>(g_print.vertices[g_print.current]);
    const float w = float(g_print.width), h = float(g_print.height);
    float px = x;
    // count carries over between calls, so maxChars limits the whole frame; characters beyond it
    // are dropped.
    for (const char* c = g_print.text; *c && g_print.count < g_print.maxChars; ++c) {
        const auto b = static_cast<uint8_t>(*c);
        // The low four bits pick the column, the high four the row: 'A' (0x41) is column 1, row 4.
        // Control characters are not special, so a newline also takes a cell.
        const float u = float(b & 15) * du, v = float(b >> 4) * dv + voff;
        SvTexturedVertex* pair = out + g_print.count * 2;
        pair[0] = {u, v, g_print.colour, px, y, -1.0f};
        pair[1] = {u + du, v + dv, g_print.colour, px + w, y + h, -1.0f};
        px += w;
        ++g_print.count;
    }
}

void SvSetPrintColor(uint32_t colour) {
    g_print.colour = colour;
}
uint32_t SvGetPrintColor() {
    return g_print.colour;
}
void SvSetPrintWidth(int width) {
    g_print.width = width;
}
void SvSetPrintHeight(int height) {
    g_print.height = height;
}
int SvGetPrintWidth() {
    return g_print.width;
}
int SvGetPrintHeight() {
    return g_print.height;
}
void SvSetPrintSize(int size) {
    g_print.width = g_print.height = size;
}
const uint8_t* SvGetPrintVertices() {
    return g_print.vertices[g_print.current];
}
int SvGetPrintCount() {
    return g_print.count;
}

void SvFlushPrint() {
    if (!g_print.active || g_print.count == 0 || !(g_print.texture.flags & kSvTexCreated))
        return;
    SvSetDepthWriteAll(0, 0, 1);
    SvSetDepthTest(0, 0, 0);
    SvGetRenderState().colourWriteMask = 0;  // every colour channel written
    SvSetAlphaRef(0.5f);
    // Entry 0 reads the large glyphs, entry 1 the small ones (the palette one bit higher).
    const SvTexturePair pairs[2] = {{&g_print.texture, &g_print.clut},
                                    {&g_print.texture, &g_print.smallClut}};
    SvTextureListSet(pairs, 2);
    const auto* v = reinterpret_cast<const SvTexturedVertex*>(g_print.vertices[g_print.current]);
    const float bigCell = 16.0f / float(SvTexImageGetWidth(&g_print.texture));
    // The vertices do not record their font, so it is read back from their width in u: large
    // glyphs span a full bigCell, small ones half of it.
    auto isSmall = [&](int i) { return v[2 * i + 1].u - v[2 * i].u < bigCell * 0.75f; };
    // One record per run of characters of one font, in queue order.
    for (int first = 0; first < g_print.count;) {
        // For two large characters followed by a small one, the first record takes 4 vertices with
        // entry 0 and the second takes 2, from vertex 4, with entry 1.
        const bool small = isSmall(first);
        int end = first + 1;
        while (end < g_print.count && isSmall(end) == small)
            ++end;
        SvPrimRecord record;
        SvPrimRecord::Init(&record, 21, 1);
        SvPrimRecord::SetTexture(&record, small ? 1 : 0);
        SvPrimRecord::SetTextureFilter(&record, 0);
        SvPrimRecord::SetBlendMode(&record, 3);
        SvPrimRecord::AddTextured(&record, v + 2 * first, (end - first) * 2, 2, nullptr);
        SvPrimRecord::Terminate(&record);
        SvPrimRecord::Execute(&record, nullptr);
        first = end;
    }
}

void SvPrintFrameEnd() {
    SvApplyRenderTarget(0);
    // Must come before the reset, because SvFlushPrint reads count and current. The switch below
    // then leaves the submitted vertices untouched while the next frame's text is queued.
    SvFlushPrint();
    g_print.count = 0;
    g_print.current ^= 1;
}
