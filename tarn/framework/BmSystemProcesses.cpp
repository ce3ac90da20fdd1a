/*
 * Provides small system services: a request to end the game, a default set of lights and text
 * drawn with the handheld's system font. BmLightServer points a screen's binding at its own lights
 * wherever the caller gives none. For text, opening the font installs a glyph function; the
 * texture maker uses it to fill a grey 8-bit buffer, then widens that to 32-bit pixels. Without a
 * glyph source the texture comes out blank.
 */
#include "tarn/framework/BmSystemProcesses.h"

#include <cstring>

#include "platform/font/Font.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

BmLightServer* g_lightServer = nullptr;
BmLibFontGlyphSource g_glyphs = nullptr;
constexpr uint32_t kLightMask = 1023;

// The open system font and the baseline of the text rows, in pixels from the top.
SceFontLibHandle g_fontLib = nullptr;
SceFontHandle g_font = nullptr;
int32_t g_baseline = 0;

void* fontAlloc(void*, uint32_t size) {
    return YqAlloc(size);
}

void fontFree(void*, void* block) {
    if (block)
        YqFree(block);
}

int drawSystemGlyph(uint16_t code, uint8_t* buffer, int32_t width, int32_t height, int32_t x) {
    if (!g_font)
        return kErrorFontInvalidParameter;
    if (width > 0xFFFF || height > 0xFFFF)
        return kErrorFontInvalidParameter;
    SceFontCharInfo info{};
    if (int r = sceFontGetCharInfo(g_font, code, &info))
        return r;
    // The library takes positions in 1/64 pixel. Subtracting bitmapTop from the baseline puts
    // glyphs of different heights on one line: baseline 15 and top 12 give row 3, passed as 192.
    // One byte per pixel makes the row length equal to the width.
    SceFontGlyphImage image{PSP_FONT_PIXELFORMAT_8,
                            (x + info.bitmapLeft) * 64,
                            (g_baseline - info.bitmapTop) * 64,
                            static_cast<uint16_t>(width),
                            static_cast<uint16_t>(height),
                            static_cast<uint16_t>(width),
                            0,
                            buffer};
    return sceFontGetCharGlyphImage(g_font, code, &image);
}

}  // namespace

// No task is made: the call sets the end bit in the game state, and null is its normal result.
Task* BmExitProcessCreate(Task*, const char*, int32_t, int32_t) {
    *KdSystemGameState() |= kKdGameStateEnd;
    return nullptr;
}

SystemMonitor::SystemMonitor(Task* parent, int32_t, int32_t) : Task(parent) {
    SetTag(YqMakeTag("SMON"));
    SetStatus(GetStatus() | kStatusReady);
}

BmLightServer::BmLightServer(Task* parent, int32_t, int32_t) : Task(parent) {
    SetTag(YqMakeTag("BMTS"));
    ambient = {0, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    directional[0] = {1, {1.0f, 1.0f, 1.0f, 1.0f}, {0.41f, -0.79f, -0.45f}};
    directional[1] = {1, {1.0f, 1.0f, 1.0f, 1.0f}, {-0.41f, 0.79f, 0.45f}};
    g_lightServer = this;
    SetStatus(GetStatus() | kStatusReady);
}

BmLightServer::~BmLightServer() {
    if (g_lightServer == this)
        g_lightServer = nullptr;
}

BmLightServer* BmLightServer::GetInstance() {
    return g_lightServer;
}

int BmLightServer::ApplyLights(BmLightBinding* screen, int32_t index) {
    return ApplyLightsWith(screen, index, nullptr, nullptr, nullptr);
}

int BmLightServer::ApplyLightsWith(BmLightBinding* screen, int32_t index, const BmLight* a,
                                   const BmLight* l1, const BmLight* l2) {
    if (!screen)
        return -1;
    // The binding holds pointers, so a light passed in must outlive its use by the screen.
    BmLightBinding want{kLightMask,
                        {a ? a : &ambient, l1 ? l1 : &directional[0], l2 ? l2 : &directional[1]}};
    if (std::memcmp(screen, &want, sizeof(want)) != 0)
        *screen = want;
    lastApplied = index;
    return 0;
}

void BmLibFontSetGlyphSource(BmLibFontGlyphSource source) {
    g_glyphs = source;
}

bool BmLibFontOpen() {
    if (g_font)
        return true;
    SceFontNewLibParams params{nullptr, 1,       nullptr, fontAlloc, fontFree, nullptr,
                               nullptr, nullptr, nullptr, nullptr,   nullptr};
    uint32_t err = 0;
    g_fontLib = sceFontNewLib(&params, &err);
    if (!g_fontLib) {
        YqPrintError("[BmLibFont]:NewLib, %8.8x\n", static_cast<unsigned>(err));
        return false;
    }
    sceFontSetAltCharacterCode(g_fontLib, 0x25A0);
    SceFontStyle style{};
    style.fontH = style.fontV = 5.0f;
    style.fontFamily = PSP_FONT_FAMILY_SANS_SERIF;
    style.fontStyle = PSP_FONT_STYLE_REGULAR;
    style.fontLanguage = PSP_FONT_LANGUAGE_JAPANESE;
    const int index = sceFontFindOptimumFont(g_fontLib, &style, &err);
    SceFontInfo info{};
    if (index >= 0)
        g_font = sceFontOpen(g_fontLib, index, 0, &err);
    // A negative index leaves g_font null, so a failed search, open or info call ends here; the
    // close then gives back whatever was obtained.
    if (!g_font || sceFontGetFontInfo(g_font, &info) != 0) {
        YqPrintError("[BmLibFont]:Open, %8.8x\n", static_cast<unsigned>(err));
        BmLibFontClose();
        return false;
    }
    // The ascender is in 1/64 pixel: 960 gives a baseline of 15.
    g_baseline = info.maxGlyphAscenderI / 64;
    g_glyphs = drawSystemGlyph;
    return true;
}

void BmLibFontClose() {
    // A source set by someone else stays. The font is closed before the library it came from, and
    // clearing both handles lets a later open start afresh.
    if (g_glyphs == drawSystemGlyph)
        g_glyphs = nullptr;
    if (g_font)
        sceFontClose(g_font);
    if (g_fontLib)
        sceFontDoneLib(g_fontLib);
    g_font = nullptr;
    g_fontLib = nullptr;
}

void BmLibFontGetGlyphs(uint8_t* buffer, uint32_t size, int32_t width, int32_t height,
                        const uint16_t* text) {
    if (!buffer)
        return;
    // Cleared before the checks, so a call that cannot draw leaves a blank image, not old bytes.
    std::memset(buffer, 0, size);
    if (!g_glyphs || !text || width <= 0 || height <= 0 ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > size)
        return;
    // Characters advance by a fixed 20 pixels: a width of 64 takes at most four, at x 0, 20, 40
    // and 60. A glyph that fails is logged and the loop goes on.
    for (int32_t i = 0, x = 0; text[i] && x < width; ++i, x += 20) {
        int err = g_glyphs(text[i], buffer, width, height, x);
        if (err)
            YqPrintError("[BmLibFont]:GetGlyphImage, %8.8x\n", static_cast<unsigned>(err));
    }
}

int BmLibFontMakeTextTexture(BmTextTexture* out, int32_t* outHeight, int32_t* outWidth,
                             const uint16_t* text) {
    if (!out || !text)
        return 0;
    int32_t n = 0;
    while (text[n])
        ++n;
    if (n == 0)
        return 0;
    // The last character needs no 2-pixel gap after it. Five characters make 98 pixels and a
    // texture 128 wide; 25 make 498 and fit 512, while 26 make 518 and are refused.
    int32_t width = 20 * n - 2;
    int32_t texWidth = 1;
    while (texWidth < width)
        texWidth <<= 1;
    if (texWidth > 512)
        return 0;
    constexpr int32_t kRows = 32;
    uint32_t count = static_cast<uint32_t>(texWidth * kRows);
    auto* grey = static_cast<uint8_t*>(YqAlloc(count, YQ_CALLER()));
    auto* pixels = static_cast<uint32_t*>(YqAlloc(count * 4, YQ_CALLER()));
    if (!grey || !pixels) {
        if (grey)
            YqFree(grey, YQ_CALLER());
        if (pixels)
            YqFree(pixels, YQ_CALLER());
        return 0;
    }
    BmLibFontGetGlyphs(grey, count, texWidth, kRows, text);
    // Grey 0x80 becomes the opaque 0xFF808080, while 0 becomes a fully transparent pixel.
    for (uint32_t i = 0; i < count; ++i)
        pixels[i] = grey[i] ? 0xFF000000u + grey[i] * 0x010101u : 0u;
    // The grey buffer ends here, but the pixels pass to the caller through out and are the
    // caller's to free.
    YqFree(grey, YQ_CALLER());
    *out = {texWidth, kRows, pixels};
    if (outHeight)
        *outHeight = 18;
    if (outWidth)
        *outWidth = width;
    return 1;
}
