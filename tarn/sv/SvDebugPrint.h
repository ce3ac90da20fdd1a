#pragma once
// The graphics library's debug print: formatted strings become textured sprites from the
// built-in 16 x 16-cell font, queued during the frame and drawn once at its end; SvPrintf
// writes formatted text to the console only.
#include <cstdint>

#include "tarn/sv/SvTexImage.h"

struct SvPrintConfig {
    int32_t maxChars;
    int32_t textSize;
};

struct SvPrintState {
    int32_t active;  // set by the print start-up
    int32_t ready;   // set once the font texture exists
    uint32_t colour;
    int32_t width;
    int32_t height;
    int32_t count;
    int32_t maxChars;
    int32_t textSize;
    uint8_t* vertices[2];
    int32_t current;
    char* text;
    uint8_t* font;  // the built-in "HTSF" chunk
    SvTexImage texture;
    SvClutImage clut;
    // The same palette read one bit higher: the small font's texels.
    SvClutImage smallClut;
};

// Work bytes for a configuration: both vertex buffers, the text buffer and the font chunk.
uint32_t SvPrintWorkSize(const SvPrintConfig* config);

SvPrintState& SvGetPrintState();
// 1 on success; 0 after printing why (the facility stays active but not ready).
int SvInitPrint(const SvPrintConfig* config, void* work);
void SvTermPrint();
void SvPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SvPrint(float x, float y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void SvSetPrintColor(uint32_t colour);
uint32_t SvGetPrintColor();
void SvSetPrintWidth(int width);
void SvSetPrintHeight(int height);
int SvGetPrintWidth();
int SvGetPrintHeight();
void SvSetPrintSize(int size);
// The vertices queued this frame (two per character) and their count of characters.
const uint8_t* SvGetPrintVertices();
int SvGetPrintCount();
void SvFlushPrint();
void SvPrintFrameEnd();
