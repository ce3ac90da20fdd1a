#include "platform/utility/DialogOverlay.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/base/HostAllocator.h"
#include "platform/base/Log.h"
#include "platform/font/FontRaster.h"
#include "platform/ge/Ge.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"

namespace host::utility {

namespace {

using namespace ge;

// Guest memory of the overlay: the command list, the vertices, the colour table and one
// 512 x 256 8-bit texture that holds every text of the box.
constexpr uint32_t kListBytes = 4096;
constexpr uint32_t kVertexBytes = 1024;
constexpr uint32_t kClutBytes = 1024;
constexpr int kTexWidth = 512;
constexpr int kTexHeight = 256;
constexpr uint32_t kTexBytes = kTexWidth * kTexHeight;
constexpr uint32_t kBlockBytes = kListBytes + kVertexBytes + kClutBytes + kTexBytes;

// The box on the 480 x 272 screen.
constexpr int kBoxX = 40, kBoxY = 48, kBoxW = 400, kBoxH = 176;
constexpr int kLineHeight = 20;
constexpr int kMargin = 12;
constexpr int kFontPixels = 16;

struct Overlay {
    SceUID block = -1;
    uint8_t* base = nullptr;
    std::unique_ptr<FontRaster> font;
    bool fontTried = false;
    // Host memory only: the game's heap sees the same blocks taken as without them.
    host::HostUnorderedMap<uint32_t, int> advances;  // whole pixels, by code
    // The runs of text the texture at `drawnOn` holds (each its pen x, baseline, length and
    // codes) and a copy of its bytes: a texture drawn again from the same runs is kept while
    // its bytes are still those.
    host::HostVector<uint32_t> drawn;
    host::HostVector<uint8_t> drawnBytes;
    const uint8_t* drawnOn = nullptr;
};

Overlay& overlay() {
    static Overlay o;
    return o;
}

struct Vertex {
    uint16_t u, v;
    uint32_t color;
    int16_t x, y, z;
    int16_t pad;
};
static_assert(sizeof(Vertex) == 16);
constexpr uint32_t kVertexType =
    (2u << VT_TC_SHIFT) | (7u << VT_COL_SHIFT) | (2u << VT_POS_SHIFT) | VT_THROUGH;

bool ensureMemory() {
    Overlay& o = overlay();
    if (o.base != nullptr)
        return true;
    const SceUID id = host::allocSystemBlock("SceUtilityOverlay", PSP_SMEM_High, kBlockBytes);
    if (id < 0) {
        log(LogLevel::Warning, "utility overlay: no memory (0x%08X)", static_cast<unsigned>(id));
        return false;
    }
    o.block = id;
    o.base = static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(id));
    // The colour table: white, alpha from the texel.
    auto* clut = reinterpret_cast<uint32_t*>(o.base + kListBytes + kVertexBytes);
    for (uint32_t i = 0; i < 256; ++i)
        clut[i] = (i << 24) | 0xFFFFFF;
    return true;
}

FontRaster* font() {
    Overlay& o = overlay();
    if (!o.fontTried) {
        o.fontTried = true;
        auto f = std::make_unique<FontRaster>();
        std::string error = "not installed (run tools/setup-host.sh)";
        const std::string path = systemFontPath("ipag.ttf");
        if (!path.empty() && f->openFile(path, kFontPixels, error))
            o.font = std::move(f);
        else
            log(LogLevel::Warning, "utility overlay: system font: %s", error.c_str());
    }
    return o.font.get();
}

// Draws a run of text into the texture with its baseline at y; returns the pen's end.
int drawText(uint8_t* tex, const uint32_t* codes, size_t count, int x, int baseline) {
    FontRaster* f = font();
    if (f == nullptr)
        return x;
    for (size_t i = 0; i < count; ++i) {
        const RasterGlyph g = f->glyph(codes[i]);
        const RasterGlyph& shown = g.found ? g : f->glyph(0x25A0);
        for (int gy = 0; gy < shown.height; ++gy) {
            const int ty = baseline - shown.top + gy;
            if (ty < 0 || ty >= kTexHeight)
                continue;
            for (int gx = 0; gx < shown.width; ++gx) {
                const int tx = x + shown.left + gx;
                if (tx < 0 || tx >= kTexWidth)
                    continue;
                uint8_t& t = tex[ty * kTexWidth + tx];
                t = std::max(t, shown.coverage[static_cast<size_t>(gy) * shown.width + gx]);
            }
        }
        x += (shown.advance64 + 32) / 64;
    }
    return x;
}

// A code's pen advance in whole pixels, as drawText moves the pen (a character the font lacks
// advances as the box drawn for it).
int advance(uint32_t code) {
    FontRaster* f = font();
    if (f == nullptr)
        return 0;
    auto& known = overlay().advances;
    if (const auto it = known.find(code); it != known.end())
        return it->second;
    const RasterGlyph g = f->glyph(code);
    const int px = ((g.found ? g.advance64 : f->glyph(0x25A0).advance64) + 32) / 64;
    known.emplace(code, px);
    return px;
}

int textWidth(const std::vector<uint32_t>& codes) {
    int w = 0;
    for (const uint32_t code : codes)
        w += advance(code);
    return w;
}

// Notes a run of text for the texture (drawn by drawRuns).
void addRun(host::HostVector<uint32_t>& runs, const std::vector<uint32_t>& codes, size_t from,
            size_t to, int x, int baseline) {
    font();  // opened where the text is laid out, as when each run was drawn at once
    runs.push_back(static_cast<uint32_t>(x));
    runs.push_back(static_cast<uint32_t>(baseline));
    runs.push_back(static_cast<uint32_t>(to - from));
    runs.insert(runs.end(), codes.begin() + static_cast<std::ptrdiff_t>(from),
                codes.begin() + static_cast<std::ptrdiff_t>(to));
}

// Fills the texture with the runs, unless it already holds exactly them.
void drawRuns(uint8_t* tex, host::HostVector<uint32_t>& runs) {
    Overlay& o = overlay();
    if (o.drawnOn == tex && runs == o.drawn && o.drawnBytes.size() == kTexBytes &&
        std::memcmp(tex, o.drawnBytes.data(), kTexBytes) == 0)
        return;
    std::memset(tex, 0, kTexBytes);
    for (size_t at = 0; at + 3 <= runs.size();) {
        const int x = static_cast<int>(runs[at]);
        const int baseline = static_cast<int>(runs[at + 1]);
        const size_t count = runs[at + 2];
        drawText(tex, runs.data() + at + 3, count, x, baseline);
        at += 3 + count;
    }
    o.drawn.swap(runs);
    o.drawnBytes.assign(tex, tex + kTexBytes);
    o.drawnOn = tex;
}

class ListWriter {
  public:
    explicit ListWriter(uint32_t* at) : words_(at) {}
    void put(uint8_t cmd, uint32_t arg) { words_[n_++] = word(cmd, arg & 0xFFFFFF); }
    void address(uint8_t cmd, uint32_t addr) {
        put(BASE, (addr >> 8) & 0xFF0000);
        put(cmd, addr & 0xFFFFFF);
    }
    size_t count() const { return n_; }

  private:
    uint32_t* words_;
    size_t n_ = 0;
};

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

void drawOverlay(const OverlayContent& content) {
    if (!ensureMemory())
        return;
    Overlay& o = overlay();
    uint8_t* tex = overlayTexture();
    host::HostVector<uint32_t> runs;

    // Text lines, wrapped to the box.
    const int textWidthMax = kBoxW - 2 * kMargin;
    int baseline = kMargin + 14;
    std::vector<std::string> lines;
    if (!content.title.empty())
        lines.push_back(content.title);
    lines.insert(lines.end(), content.lines.begin(), content.lines.end());
    const int buttonRow = kBoxH - kMargin - 4;
    for (const std::string& line : lines) {
        const std::vector<uint32_t> codes = decodeUtf8(line);
        size_t from = 0;
        do {
            // As many glyphs as fit the box's width.
            size_t to = from;
            int width = 0;
            while (to < codes.size() && codes[to] != '\n') {
                const int w = advance(codes[to]);
                if (width + w > textWidthMax)
                    break;
                width += w;
                ++to;
            }
            if (to == from && to < codes.size() && codes[to] != '\n')
                ++to;  // one glyph wider than the box still shows
            if (baseline < buttonRow - kLineHeight)
                addRun(runs, codes, from, to, kMargin, baseline);
            baseline += kLineHeight;
            from = to < codes.size() && codes[to] == '\n' ? to + 1 : to;
        } while (from < codes.size());
    }

    // Buttons, spread along the bottom row.
    struct Cell {
        int x, w;
    };
    std::vector<Cell> cells;
    const int n = static_cast<int>(content.buttons.size());
    for (int i = 0; i < n; ++i) {
        const std::vector<uint32_t> codes = decodeUtf8(content.buttons[i]);
        const int w = textWidth(codes);
        const int centre = kBoxW * (i + 1) / (n + 1);
        cells.push_back({centre - w / 2, w});
        addRun(runs, codes, 0, codes.size(), centre - w / 2, buttonRow);
    }
    drawRuns(tex, runs);

    // Vertices: the box, the highlight, the text.
    auto* v = reinterpret_cast<Vertex*>(o.base + kListBytes);
    int nv = 0;
    auto rect = [&](int x0, int y0, int x1, int y1, uint32_t color, int u0, int v0) {
        v[nv++] = {static_cast<uint16_t>(u0),
                   static_cast<uint16_t>(v0),
                   color,
                   static_cast<int16_t>(x0),
                   static_cast<int16_t>(y0),
                   0,
                   0};
        v[nv++] = {static_cast<uint16_t>(u0 + x1 - x0),
                   static_cast<uint16_t>(v0 + y1 - y0),
                   color,
                   static_cast<int16_t>(x1),
                   static_cast<int16_t>(y1),
                   0,
                   0};
    };
    rect(kBoxX, kBoxY, kBoxX + kBoxW, kBoxY + kBoxH, 0xD0302010, 0, 0);  // ABGR
    const int boxes = nv;
    if (content.selected >= 0 && content.selected < n) {
        const Cell& c = cells[content.selected];
        rect(kBoxX + c.x - 8, kBoxY + buttonRow - 16, kBoxX + c.x + c.w + 8, kBoxY + buttonRow + 6,
             0xC0A06020, 0, 0);
    }
    const int plain = nv;
    rect(kBoxX, kBoxY, kBoxX + kBoxW, kBoxY + kBoxH, 0xFFFFFFFF, 0, 0);

    // The list: save the game's GE state, draw, restore.
    static PspGeContext saved;
    sceGeSaveContext(&saved);
    auto* words = reinterpret_cast<uint32_t*>(o.base);
    ListWriter l(words);
    const uint32_t vAddr = guest::toGuest(v);
    const uint32_t clutAddr = guest::toGuest(o.base + kListBytes + kVertexBytes);
    const uint32_t texAddr = guest::toGuest(tex);
    // With no frame buffer set yet, the first one of VRAM at 512 pixels of 32 bits.
    if ((sceGeGetCmd(FRAMEBUFWIDTH) & 0x7FC) == 0) {
        l.put(FRAMEBUFPTR, 0);
        l.put(FRAMEBUFWIDTH, 512);
        l.put(FRAMEBUFPIXFORMAT, 3);
    }
    l.put(CLEARMODE, 0);
    l.put(DEPTHTEST, 0);
    l.put(ZWRITEDISABLE, 1);
    l.put(STENCILTEST, 0);
    l.put(ALPHATEST, 0);
    l.put(COLORTEST, 0);
    l.put(LOGICOPENABLE, 0);
    l.put(FOG, 0);
    l.put(CULL, 0);
    l.put(LIGHTING, 0);
    l.put(DITHER, 0);
    l.put(MASKRGB, 0);
    l.put(MASKALPHA, 0);
    l.put(SCISSOR1, 0);
    l.put(SCISSOR2, (271u << 10) | 479u);
    l.put(REGION1, 0);
    l.put(REGION2, (271u << 10) | 479u);
    l.put(BLEND, 1);
    l.put(BLENDMODE, (0u << 8) | (3u << 4) | 2u);  // add, source alpha, 1 - source alpha
    l.put(SHADEMODE, 0);
    l.put(VTYPE, kVertexType);
    l.put(TEXTURE, 0);
    l.address(VADDR, vAddr);
    l.put(PRIM, (6u << 16) | static_cast<uint32_t>(plain));
    l.put(TEXTURE, 1);
    l.put(TEXMODE, 0);
    l.put(TEXFORMAT, 5);  // 8-bit indexed
    l.put(CLUTFORMAT, 3u | (0xFFu << 8));
    l.put(CLUTADDR, clutAddr & 0xFFFFFF);
    l.put(CLUTADDRUPPER, (clutAddr >> 8) & 0xFF0000);
    l.put(LOADCLUT, 32);
    l.put(TEXADDR0, texAddr & 0xFFFFFF);
    l.put(TEXBUFWIDTH0, ((texAddr >> 8) & 0xFF0000) | kTexWidth);
    l.put(TEXSIZE0, (8u << 8) | 9u);
    l.put(TEXFILTER, 0);
    l.put(TEXWRAP, (1u << 8) | 1u);
    l.put(TEXFUNC, (1u << 8) | 0u);  // modulate, RGBA
    l.put(TEXFLUSH, 0);
    l.put(TEXSCALEU, 0x3F8000);  // 1.0
    l.put(TEXSCALEV, 0x3F8000);
    l.address(VADDR, vAddr + static_cast<uint32_t>(plain) * sizeof(Vertex));
    l.put(PRIM, (6u << 16) | static_cast<uint32_t>(nv - plain));
    l.put(FINISH, 0);
    l.put(END, 0);
    (void)boxes;
    const int qid = sceGeListEnQueue(words, nullptr, -1, nullptr);
    if (qid >= 0)
        sceGeListSync(qid, PSP_GE_SYNC_WAIT);
    sceGeRestoreContext(&saved);
}

uint8_t* overlayTexture() {
    Overlay& o = overlay();
    return o.base != nullptr ? o.base + kListBytes + kVertexBytes + kClutBytes : nullptr;
}

void releaseOverlay() {
    Overlay& o = overlay();
    o.drawnOn = nullptr;
    if (o.block >= 0)
        sceKernelFreePartitionMemory(o.block);
    o.block = -1;
    o.base = nullptr;
}

void resetOverlay() {
    // Guest memory was reset under it: forget the block without freeing it.
    overlay().drawnOn = nullptr;
    overlay().block = -1;
    overlay().base = nullptr;
}

}  // namespace host::utility
