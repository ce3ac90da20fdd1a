#pragma once
// Console side of the graphics library's debug print: SvPrintf writes formatted text to the
// console while the print facility is active and its font is ready.
#include <cstdint>

struct SvPrintState {
    int32_t active;  // set by the print start-up
    int32_t ready;   // set once the font texture exists
    uint32_t colour;
    int32_t width;
    int32_t height;
    int32_t count;
    int32_t maxChars;
    int32_t textSize;
};

SvPrintState& SvGetPrintState();
// Formats (at most 511 characters) and writes to the standard output while active and ready.
void SvPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
