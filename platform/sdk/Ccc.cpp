/*
 * Both converters walk zero-terminated text character by character, re-encode it, and stop at the
 * terminator or at the first character that no longer fits. UTF-8 input is decoded by decodeUtf8,
 * while UTF-16 surrogate pairs are joined in the loop itself. Malformed input in either direction
 * becomes g_errorChar, so sceCccSetErrorCharUTF16 affects later conversions both ways.
 */
#include "platform/sdk/Ccc.h"

namespace {

SceWChar16 g_errorChar = 0xFFFD;

// Decodes one character at s; advances s past it (past one byte when malformed, which then
// gives -1). Overlong forms, surrogates and values above U+10FFFF are malformed.
int32_t decodeUtf8(const SceUChar8*& s) {
    const uint32_t b0 = *s++;
    if (b0 < 0x80)
        return int32_t(b0);
    // min is the smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
    // rejected as overlong.
    int extra;
    uint32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return -1;
    }
    // s stays just past the lead byte until the whole sequence checks out, so E2 41 gives one
    // error and then a normal 'A'.
    const SceUChar8* p = s;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return -1;  // also stops at the terminator
        cp = cp << 6 | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    s = p + extra;
    return int32_t(cp);
}

}  // namespace

int sceCccUTF8toUTF16(SceWChar16* dst, SceSize count, const SceUChar8* src) {
    if (dst == nullptr || src == nullptr)
        return SCE_CCC_ERROR_INVALID_POINTER;
    if (count == 0)
        return 0;
    SceSize n = 0;
    while (*src != 0) {
        int32_t cp = decodeUtf8(src);
        if (cp < 0)
            cp = g_errorChar;
        const SceSize units = cp > 0xFFFF ? 2 : 1;
        // One unit stays reserved for the terminator; the early return for count 0 keeps count - 1
        // from wrapping.
        if (n + units > count - 1)
            break;
        if (units == 2) {
            // U+1F600 leaves 0xF600, giving D83D and DE00.
            const uint32_t v = uint32_t(cp) - 0x10000;
            dst[n++] = SceWChar16(0xD800 | (v >> 10));
            dst[n++] = SceWChar16(0xDC00 | (v & 0x3FF));
        } else {
            dst[n++] = SceWChar16(cp);
        }
    }
    dst[n] = 0;
    return int(n);
}

int sceCccUTF16toUTF8(SceUChar8* dst, SceSize count, const SceWChar16* src) {
    if (dst == nullptr || src == nullptr)
        return SCE_CCC_ERROR_INVALID_POINTER;
    if (count == 0)
        return 0;
    SceSize n = 0;
    while (*src != 0) {
        uint32_t cp = *src++;
        // Peeking at *src is within the text: cp was not zero, so at worst this reads the
        // terminator.
        if (cp >= 0xD800 && cp <= 0xDBFF && *src >= 0xDC00 && *src <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*src++ - 0xDC00);
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = g_errorChar;
        uint8_t buf[4];
        SceSize len;
        if (cp < 0x80) {
            buf[0] = uint8_t(cp), len = 1;
        } else if (cp < 0x800) {
            buf[0] = uint8_t(0xC0 | cp >> 6), buf[1] = uint8_t(0x80 | (cp & 0x3F)), len = 2;
        } else if (cp < 0x10000) {
            buf[0] = uint8_t(0xE0 | cp >> 12), buf[1] = uint8_t(0x80 | ((cp >> 6) & 0x3F));
            buf[2] = uint8_t(0x80 | (cp & 0x3F)), len = 3;
        } else {
            buf[0] = uint8_t(0xF0 | cp >> 18), buf[1] = uint8_t(0x80 | ((cp >> 12) & 0x3F));
            buf[2] = uint8_t(0x80 | ((cp >> 6) & 0x3F)), buf[3] = uint8_t(0x80 | (cp & 0x3F));
            len = 4;
        }
        // len counts bytes, so U+FFFD needs three free besides the terminator.
        if (n + len > count - 1)
            break;
        for (SceSize i = 0; i < len; ++i)
            dst[n++] = buf[i];
    }
    dst[n] = 0;
    return int(n);
}

SceWChar16 sceCccSetErrorCharUTF16(SceWChar16 code) {
    const SceWChar16 previous = g_errorChar;
    g_errorChar = code;
    return previous;
}
