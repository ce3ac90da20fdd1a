#pragma once
// Character code conversion between UTF-8 and UTF-16 as the console's conversion library
// offers it.
// Module of the host layer (platform/sdk); it may use platform/base.
#include <cstdint>

#include "platform/base/Types.h"

constexpr int32_t SCE_CCC_ERROR_INVALID_POINTER = int32_t(0x80000103);

// Converts the zero-terminated UTF-8 text at `src` into `dst`, which holds `count` UTF-16
// units; the result is always terminated when count > 0 and a character is never split.
// Malformed input becomes the error character. Returns the units written, terminator excluded.
int sceCccUTF8toUTF16(SceWChar16* dst, SceSize count, const SceUChar8* src);
// The reverse, `count` being the bytes that `dst` holds.
int sceCccUTF16toUTF8(SceUChar8* dst, SceSize count, const SceWChar16* src);
// The character that malformed input becomes (U+FFFD at start); returns the previous one.
SceWChar16 sceCccSetErrorCharUTF16(SceWChar16 code);
