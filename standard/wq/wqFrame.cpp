/*
 * Turns render settings into graphics commands for one registered sink and keeps copies of some of
 * them in globals that other code can read. The command and state helpers go through two small
 * wrappers that drop the call while no sink is set, so the cached values still change without one.
 * Screen setup has to come before the projection, because the frustum planes are worked out from
 * both. The rest is debug colours packed into 32-bit words, error output, memory copies and a
 * registered matrix buffer.
 */
#include "standard/wq/wqFrame.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqLight.h"

namespace {

// Borrowed pointer: it is never freed here, so the sink must outlive its registration or be
// replaced with null first.
WqGeSink* gSink = nullptr;

// Arguments are cut to 24 bits, so callers may pass wider words, but anything above bit 23 is
// lost.
void Cmd(uint8_t c, uint32_t a) {
    if (gSink != nullptr) {
        gSink->Command(c, a & 0xffffff);
    }
}

void State(int s, bool on) {
    if (gSink != nullptr) {
        gSink->SetState(s, on);
    }
}

uint8_t Component(float v) {
    if (v < 0.0f) {
        return 0;
    }
    // Written as a negated comparison so that not-a-number, which fails every ordered comparison,
    // gives 255 instead of reaching the cast, where it would be undefined.
    if (!(v <= 1.0f)) {
        return 255;
    }
    // Truncates rather than rounds: 0.5 gives 127.5 and so 127; only 1.0 itself reaches 255.
    return static_cast<uint8_t>(v * 255.0f);
}

// A command argument holds 24 bits, so the top byte of the colour word travels in a command of its
// own.
void MaterialColour(uint32_t word) {
    Cmd(0x55, word & 0xffffff);
    Cmd(0x58, word >> 24);
    Cmd(0x56, word & 0xffffff);
    Cmd(0x57, word & 0xffffff);
}

const float kPalette8[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},
                               {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}};
// Entries 6 to 8 are the same white, so those three indices cannot be told apart on screen; entry
// 9 is black.
const float kPalette10[10][3] = {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0},
                                 {1, 0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}};

}  // namespace

WqScreenRect wqScreenRect;
WqScreenRect wqScreenCentreRect;
WqScreenSize wqScreenSize;
WqMatrix wqProjectionMatrix;
int32_t wqProjectionIsOrtho = 0;
WqPlane2 wqFrustumSidePlanes[4];
// Maps x from -1..1 to 0..1 and y likewise but flipped: x = -1 gives 0, y = 1 gives 0. The zero
// third column ignores the input z.
WqMatrix wqEnvBaseMatrix = {{0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 1, 1}};
WqRenderStateCache wqRenderState;

// Each address is split in two: bits 24-27 go in the 0x10 command, the low 24 bits in the next
// one. Address 0x08A12340 becomes 0x080000 and 0xA12340. Both addresses share 0x10, so it must be
// sent again right before the second. The primitive command comes last because it starts the draw
// with the state set so far. Only 16 bits of the count survive, so it must stay below 65536.
void WqGeSink::DrawIndexed(int primitive, uint32_t vertexType, int count, const void* indices,
                           const void* vertices) {
    const uint32_t i = guest::toGuest(indices);
    const uint32_t v = guest::toGuest(vertices);
    Command(0x12, vertexType & 0xFFFFFF);
    Command(0x10, (i >> 8) & 0x0F0000);
    Command(0x02, i & 0xFFFFFF);
    Command(0x10, (v >> 8) & 0x0F0000);
    Command(0x01, v & 0xFFFFFF);
    Command(0x04, static_cast<uint32_t>(primitive) << 16 | (static_cast<uint32_t>(count) & 0xFFFF));
}

void wqSetGeSink(WqGeSink* sink) {
    gSink = sink;
}

WqGeSink* wqGetGeSink() {
    return gSink;
}

void wqWritebackRange(const void* p, uint32_t size) {
    if (gSink != nullptr && p != nullptr && size != 0) {
        gSink->WritebackRange(p, size);
    }
}

// For 480 by 272 the centred rectangle spans -240 to 239 and -136 to 135, one less on the positive
// side. The frustum planes are not refreshed here; they follow at the next wqComputeFrustumPlanes
// or wqSetProjection.
void wqInitScreen(const int size[2]) {
    const float w = static_cast<float>(size[0]);
    const float h = static_cast<float>(size[1]);
    const int hw = size[0] / 2, hh = size[1] / 2;
    wqScreenRect = {10000.0f, 1.0f, w - 1.0f, 0.0f, h - 1.0f, 0.0f};
    wqScreenCentreRect = {10000.0f,
                          1.0f,
                          static_cast<float>(size[0] - 1 - hw),
                          static_cast<float>(-hw),
                          static_cast<float>(size[1] - 1 - hh),
                          static_cast<float>(-hh)};
    wqScreenSize = {static_cast<float>(hw), static_cast<float>(hh), w, h};
}

// Needs non-zero half sizes and non-zero P[0] and P[5], as it divides by them.
void wqComputeFrustumPlanes() {
    const float* P = wqProjectionMatrix.m;
    const float hw = wqScreenSize.halfWidth, hh = wqScreenSize.halfHeight;
    const WqScreenRect& r = wqScreenCentreRect;
    // Scales the pair (1, t) to unit length and applies the sign: t = 0.75 gives s = 1.25 and the
    // pair 0.8, 0.6.
    auto plane = [](float t, float sign) {
        const float s = std::sqrt(1.0f + t * t);
        return WqPlane2{sign / s, sign * t / s};
    };
    // Only the exact value 1 selects the orthographic form; any other value is treated as
    // perspective.
    if (wqProjectionIsOrtho != 1) {
        wqFrustumSidePlanes[0] = plane((P[9] - r.top / hh) / P[5], 1.0f);
        wqFrustumSidePlanes[1] = plane((P[9] - r.bottom / hh) / P[5], -1.0f);
        wqFrustumSidePlanes[2] = plane((P[8] + r.right / hw) / P[0], 1.0f);
        wqFrustumSidePlanes[3] = plane((P[8] + r.left / hw) / P[0], -1.0f);
    } else {
        // Here the pair is not a unit normal but an edge distance and the offset of the view
        // centre, both in view units; their sum is the edge position. Readers must check
        // wqProjectionIsOrtho before using the planes.
        wqFrustumSidePlanes[0] = {(r.top / -hh) / P[5], -P[13] / P[5]};
        wqFrustumSidePlanes[1] = {-(r.bottom / hh) / P[5], -P[13] / P[5]};
        wqFrustumSidePlanes[2] = {(r.left / -hw) / P[0], -P[12] / P[0]};
        wqFrustumSidePlanes[3] = {-(r.right / hw) / P[0], -P[12] / P[0]};
    }
}

void wqLoadProjectionMatrix() {
    if (gSink != nullptr) {
        gSink->LoadMatrix(0, wqProjectionMatrix);
    }
}

// The matrix and the mode are stored first because the plane computation reads both globals.
void wqSetProjection(const WqMatrix* matrix, int32_t ortho) {
    wqProjectionMatrix = *matrix;
    wqProjectionIsOrtho = ortho;
    wqComputeFrustumPlanes();
    wqLoadProjectionMatrix();
}

void wqSetBlendEnable(int on) {
    State(kWqStateBlend, on != 0);
}

// The factors are packed unmasked, so src and dst must each fit in four bits or they spill into
// the next field. The cache keeps the fixed colours whole, while the commands carry their low 24
// bits.
void wqSetBlendFunc(int op, int src, int dst, uint32_t srcFix, uint32_t dstFix) {
    wqRenderState.blendOp = op;
    wqRenderState.blendSrc = src;
    wqRenderState.blendDst = dst;
    wqRenderState.blendSrcFix = srcFix;
    wqRenderState.blendDstFix = dstFix;
    Cmd(0xDF, static_cast<uint32_t>(src | dst << 4 | op << 8));
    Cmd(0xE0, srcFix);
    Cmd(0xE1, dstFix);
}

void wqSetDepthMask(int mask) {
    wqRenderState.depthMask = mask;
    Cmd(0xE7, static_cast<uint32_t>(mask));
}

void wqSetEnvBaseMatrix(const WqMatrix* matrix) {
    wqEnvBaseMatrix = *matrix;
}

// Sends its blend and depth-mask commands directly, so wqRenderState keeps the values of the last
// wqSetBlendFunc and wqSetDepthMask. The blend word equals op 0, src 2, dst 3, which is 0x32.
void wqSetDebugDrawState() {
    State(kWqStateCullFace, false);
    State(kWqStateLighting, false);
    State(kWqStateFog, false);
    State(kWqStateBlend, true);
    Cmd(0xDF, 2 | 3 << 4 | 0 << 8);
    Cmd(0xE0, 0);
    Cmd(0xE1, 0);
    State(kWqStateDepthTest, true);
    Cmd(0xDE, 7);
    State(kWqStateStencilTest, false);
    State(kWqStateLogicOp, false);
    State(kWqStateColourTest, false);
    State(kWqStateAlphaTest, false);
    Cmd(0xE7, 0);
    Cmd(0xE8, 0);
}

uint32_t wqColourWord(float r, float g, float b, float a) {
#if defined(__SSE2__)
    // The four channels at once: below 0 gives 0, above 1 or not a number 255, else the
    // truncated product with 255 (which lies in 0..255).
    const __m128 v = _mm_setr_ps(r, g, b, a);
    const __m128i below = _mm_castps_si128(_mm_cmplt_ps(v, _mm_setzero_ps()));
    const __m128i above = _mm_castps_si128(_mm_cmpnle_ps(v, _mm_set1_ps(1.0f)));
    // Lanes out of integer range or not a number convert to 0x80000000; the next step clears them,
    // and those above 1 are then set to 255.
    __m128i t = _mm_cvttps_epi32(_mm_mul_ps(v, _mm_set1_ps(255.0f)));
    t = _mm_andnot_si128(_mm_or_si128(below, above), t);
    t = _mm_or_si128(t, _mm_and_si128(above, _mm_set1_epi32(255)));
    // Both packs saturate, but every lane is already in 0..255, so they only narrow; red ends up
    // in the lowest byte.
    t = _mm_packus_epi16(_mm_packs_epi32(t, t), t);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(t));
#else
    return wqColourWordPerChannel(r, g, b, a);
#endif
}

// Must agree with the vector path above: (1, 0.5, 0, 1) gives 0xFF007FFF in both.
uint32_t wqColourWordPerChannel(float r, float g, float b, float a) {
    return static_cast<uint32_t>(Component(r)) | static_cast<uint32_t>(Component(g)) << 8 |
           static_cast<uint32_t>(Component(b)) << 16 | static_cast<uint32_t>(Component(a)) << 24;
}

uint32_t wqSetDebugSeedColor(int32_t seed) {
    // A repeatable 31-bit generator seeded from the number (never the host's randomness).
    uint32_t state = static_cast<uint32_t>(seed) * 986956175u;
    float c[3];
    for (float& v : c) {
        state = state * 1103515245u + 12345u;
        // The lowest bit of the state is dropped and the other 31 are scaled to 0..1. Rounding to
        // float can reach exactly 1.0, which still packs to 255.
        v = static_cast<float>((state >> 1) & 0x7fffffff) * (1.0f / 2147483648.0f);
    }
    const uint32_t word = wqColourWord(c[0], c[1], c[2], 1.0f);
    MaterialColour(word);
    return word;
}

uint32_t wqSetDebugColor1(int32_t a) {
    return wqSetDebugSeedColor(a);
}

// Different pairs can share a colour: (1, 0) and (0, 7) both give seed 7. The sum is unsigned so
// that it wraps instead of overflowing.
uint32_t wqSetDebugColor2(int32_t a, int32_t b) {
    return wqSetDebugSeedColor(
        static_cast<int32_t>(static_cast<uint32_t>(a) * 7u + static_cast<uint32_t>(b)));
}

uint32_t wqSetDebugColor3(int32_t a, int32_t b, int32_t c) {
    return wqSetDebugSeedColor(static_cast<int32_t>(static_cast<uint32_t>(a) * 10007u +
                                                    static_cast<uint32_t>(b) * 7u +
                                                    static_cast<uint32_t>(c)));
}

uint32_t wqSetDebugPaletteColor(int32_t index) {
    uint32_t i = static_cast<uint32_t>(index);
    // A negative index becomes a huge unsigned number, so it too ends at entry 7.
    if (i > 7) {
        i = 7;
    }
    const uint32_t word = wqColourWord(kPalette8[i][0], kPalette8[i][1], kPalette8[i][2], 1.0f);
    MaterialColour(word);
    return word;
}

// An index outside 0..9 returns 0 and leaves the material colour as it was. A valid one never
// returns 0, since its alpha byte is 255.
uint32_t wqSetDebugFormatColorIndex(int32_t index) {
    if (index < 0 || index > 9) {
        return 0;
    }
    const uint32_t word =
        wqColourWord(kPalette10[index][0], kPalette10[index][1], kPalette10[index][2], 1.0f);
    MaterialColour(word);
    return word;
}

// The type bits 0x3C0F are tested first and win when both groups are present; a type with neither
// returns 0 and sets nothing.
uint32_t wqSetDebugFormatColor(const WqTableEntry* entry) {
    if (entry == nullptr || entry->record == 0) {
        return 0;
    }
    uint32_t word1;
    std::memcpy(&word1, guest::toHost<const uint8_t>(entry->record) + 4, 4);
    if (entry->type & 0x3C0Fu) {
        if (word1 & 0x600) {
            // The three-bit field at bit 14 gives 0..7, hence indices 1..8: word 0x8200 has field
            // 2 and picks entry 3, yellow.
            return wqSetDebugFormatColorIndex(static_cast<int32_t>(1 + (word1 & 0x1C000) / 0x4000));
        }
        return wqSetDebugFormatColorIndex(0);
    }
    if (entry->type & 0xFF0000u) {
        // Expects at most one of bits 9-13 to be set; any combination falls to the default, black.
        switch (word1 & 0x3E00) {
            case 0:
                return wqSetDebugFormatColorIndex(0);
            case 0x200:
                return wqSetDebugFormatColorIndex(1);
            case 0x400:
                return wqSetDebugFormatColorIndex(2);
            case 0x800:
                return wqSetDebugFormatColorIndex(3);
            case 0x1000:
                return wqSetDebugFormatColorIndex(4);
            case 0x2000:
                return wqSetDebugFormatColorIndex(8);
            default:
                return wqSetDebugFormatColorIndex(9);
        }
    }
    return 0;
}

void wqSetMaterialColourWord(uint32_t word) {
    MaterialColour(word);
}

// Only reports; control returns to the caller.
void wqAssertionReport(const char* source) {
    wqReportError("%s: assertion failure\n", source);
}

// Text beyond 127 characters is cut off. The finished text is printed with fputs, so percent signs
// in it are not interpreted again.
void wqReportError(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fputs(buffer, stdout);
}

// Copies upwards byte by byte, so when dst overlaps src from above, bytes already written are read
// again and repeat.
void wqMemCopy(void* dst, const void* src, uint32_t n) {
    auto* d = static_cast<uint8_t*>(dst);
    const auto* s = static_cast<const uint8_t*>(src);
    for (uint32_t i = 0; i < n; ++i) {
        d[i] = s[i];
    }
}

// The byte count is rounded down to whole words, so 10 copies 8; overlapping ranges are handled.
void wqMemCopyWords(void* dst, const void* src, uint32_t n) {
    std::memmove(dst, src, (n / 4) * 4);
}

// Expands a 24-bit float, the top 24 bits of an ordinary one: 0x3F8000 becomes 0x3F800000, which
// is 1.0. The top byte of the argument is discarded.
float wqGeFloat(uint32_t bits) {
    const uint32_t b = bits << 8;
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

// Elements 3, 7, 11 and 12-15 of dst, including the translation, keep their values.
void wqMatCopyRotation(WqMatrix* dst, const WqMatrix* src) {
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            dst->m[4 * c + r] = src->m[4 * c + r];
        }
    }
}

void wqSetDefaultLights(float r, float g, float b) {
    wqSetAmbientColour(r, g, b);
    wqUploadLights();
}

namespace {
WqMatrix* gMatrixBuffer = nullptr;
uint32_t gMatrixBufferCount = 0;
}  // namespace

// Stores just the pointer and count, so the buffer must stay alive while registered.
void wqRegisterMatrixBuffer(WqMatrix* buffer, uint32_t count) {
    gMatrixBuffer = buffer;
    gMatrixBufferCount = count;
}

// Before any registration this returns null with a count of 0; count itself may be null.
WqMatrix* wqRegisteredMatrixBuffer(uint32_t* count) {
    if (count != nullptr) {
        *count = gMatrixBufferCount;
    }
    return gMatrixBuffer;
}
