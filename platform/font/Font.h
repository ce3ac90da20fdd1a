#pragma once
// The console's font library: libraries made with the caller's memory and file callbacks,
// the system's fonts found by style (size, resolution, family, style, language) and opened by
// index, fonts from the caller's files or memory, font and character metrics (26.6 fixed
// point), and glyph images drawn into the caller's 4- or 8-bit pages with its bytes per line,
// whole or clipped. The calls answer the "not linked" code until "libfont.prx" is loaded and
// started through platform/module. The system fonts are Debian's (see FontTable.cpp), drawn by
// FreeType at fixed settings so that glyph bytes repeat run after run.
// Module of the host layer; it may use platform/base, platform/mem, platform/io,
// platform/module and FreeType.
#include <cstdint>

#include "platform/base/Types.h"

// ---- Result codes ----
constexpr int kErrorFontOutOfMemory = static_cast<int>(0x80460001);
constexpr int kErrorFontInvalidLibId = static_cast<int>(0x80460002);
constexpr int kErrorFontInvalidParameter = static_cast<int>(0x80460003);
constexpr int kErrorFontHandleOpen = static_cast<int>(0x80460004);
constexpr int kErrorFontFileOpen = static_cast<int>(0x80460005);
constexpr int kErrorFontFileClose = static_cast<int>(0x80460006);
constexpr int kErrorFontFileRead = static_cast<int>(0x80460007);
constexpr int kErrorFontFileSeek = static_cast<int>(0x80460008);
constexpr int kErrorFontTooManyOpenFonts = static_cast<int>(0x80460009);
constexpr int kErrorFontDataIncorrect = static_cast<int>(0x8046000B);
// The library's calls before its module is loaded and started.
constexpr int kErrorLibraryNotLinked = static_cast<int>(0x8002013A);

// ---- Style codes ----
constexpr uint16_t PSP_FONT_FAMILY_SANS_SERIF = 1;
constexpr uint16_t PSP_FONT_FAMILY_SERIF = 2;
constexpr uint16_t PSP_FONT_STYLE_REGULAR = 1;
constexpr uint16_t PSP_FONT_STYLE_ITALIC = 2;
constexpr uint16_t PSP_FONT_STYLE_BOLD = 5;
constexpr uint16_t PSP_FONT_STYLE_BOLD_ITALIC = 6;
constexpr uint16_t PSP_FONT_LANGUAGE_JAPANESE = 1;
constexpr uint16_t PSP_FONT_LANGUAGE_LATIN = 2;
constexpr uint16_t PSP_FONT_LANGUAGE_KOREAN = 3;

// Pixel formats of a glyph page.
constexpr uint32_t PSP_FONT_PIXELFORMAT_4 = 0;      // 4 bits, the left pixel in the low nibble
constexpr uint32_t PSP_FONT_PIXELFORMAT_4_REV = 1;  // 4 bits, the left pixel in the high nibble
constexpr uint32_t PSP_FONT_PIXELFORMAT_8 = 2;      // 8 bits

struct SceFontLib;
struct SceFontObject;
using SceFontLibHandle = SceFontLib*;
using SceFontHandle = SceFontObject*;

// The caller's callbacks. `userData` is the record's first field, handed back to each.
struct SceFontNewLibParams {
    void* userDataAddr;
    uint32_t numFonts;    // fonts open at once
    void* cacheDataAddr;  // not used
    void* (*allocFuncAddr)(void* userData, uint32_t size);
    void (*freeFuncAddr)(void* userData, void* block);
    // Returns a file handle (nullptr on failure, with the error in *errorCode).
    void* (*openFuncAddr)(void* userData, const char* fileName, uint32_t* errorCode);
    int32_t (*closeFuncAddr)(void* userData, void* handle);
    // Reads size x count bytes; returns the count of whole items read.
    uint32_t (*readFuncAddr)(void* userData, void* handle, void* buffer, uint32_t size,
                             uint32_t count, uint32_t* errorCode);
    int32_t (*seekFuncAddr)(void* userData, void* handle, uint32_t offset, int whence);
    int32_t (*onErrorFuncAddr)(void* userData, int32_t errorCode);
    int32_t (*whenDoneReadFuncAddr)(void* userData, int32_t status);
};

struct SceFontStyle {
    float fontH;  // size in points
    float fontV;
    float fontHRes;  // resolution in dots per inch
    float fontVRes;
    float fontWeight;
    uint16_t fontFamily;
    uint16_t fontStyle;
    uint16_t fontStyleSub;
    uint16_t fontLanguage;
    uint16_t fontRegion;
    uint16_t fontCountry;
    char fontName[64];
    char fontFileName[64];
    uint32_t fontAttributes;
    uint32_t fontExpire;
};
static_assert(sizeof(SceFontStyle) == 168);

struct SceFontInfo {
    // 26.6 fixed point.
    int32_t maxGlyphWidthI;
    int32_t maxGlyphHeightI;
    int32_t maxGlyphAscenderI;
    int32_t maxGlyphDescenderI;
    int32_t maxGlyphLeftXI;
    int32_t maxGlyphBaseYI;
    int32_t minGlyphCenterXI;
    int32_t maxGlyphTopYI;
    int32_t maxGlyphAdvanceXI;
    int32_t maxGlyphAdvanceYI;
    // The same in pixels.
    float maxGlyphWidthF;
    float maxGlyphHeightF;
    float maxGlyphAscenderF;
    float maxGlyphDescenderF;
    float maxGlyphLeftXF;
    float maxGlyphBaseYF;
    float minGlyphCenterXF;
    float maxGlyphTopYF;
    float maxGlyphAdvanceXF;
    float maxGlyphAdvanceYF;
    // Largest bitmap in pixels.
    int16_t maxGlyphWidth;
    int16_t maxGlyphHeight;
    uint32_t charMapLength;
    uint32_t shadowMapLength;
    SceFontStyle fontStyle;
    uint8_t BPP;
    uint8_t pad[3];
};
static_assert(sizeof(SceFontInfo) == 264);

struct SceFontCharInfo {
    uint32_t bitmapWidth;
    uint32_t bitmapHeight;
    int32_t bitmapLeft;  // pen to the bitmap's left edge
    int32_t bitmapTop;   // baseline to the bitmap's top row (up is positive)
    // 26.6 fixed point.
    uint32_t sfp26Width;
    uint32_t sfp26Height;
    int32_t sfp26Ascender;
    int32_t sfp26Descender;
    int32_t sfp26BearingHX;
    int32_t sfp26BearingHY;
    int32_t sfp26BearingVX;
    int32_t sfp26BearingVY;
    int32_t sfp26AdvanceH;
    int32_t sfp26AdvanceV;
    int16_t shadowFlags;
    int16_t shadowId;
};
static_assert(sizeof(SceFontCharInfo) == 60);

// A page the glyph is drawn into. The pen (xPos64, yPos64, 1/64 pixel) is where the bitmap's
// top-left pixel lands; the caller adds the bearings it wants.
struct SceFontGlyphImage {
    uint32_t pixelFormat;
    int32_t xPos64;
    int32_t yPos64;
    uint16_t bufWidth;
    uint16_t bufHeight;
    uint16_t bytesPerLine;
    uint16_t pad;
    void* buffer;
};

// The library record and each open font are blocks of the caller's allocator.
SceFontLibHandle sceFontNewLib(SceFontNewLibParams* params, uint32_t* errorCode);
int sceFontDoneLib(SceFontLibHandle lib);
int sceFontSetAltCharacterCode(SceFontLibHandle lib, uint32_t charCode);
int sceFontGetNumFontList(SceFontLibHandle lib, uint32_t* errorCode);
int sceFontGetFontList(SceFontLibHandle lib, SceFontStyle* styles, int count);
// Index of the system font that matches the style best (language and family first, then
// style, then size), or a negative code.
int sceFontFindOptimumFont(SceFontLibHandle lib, const SceFontStyle* style, uint32_t* errorCode);
// Index of a system font that matches every given field (0 fields and sizes are "any"), or -1.
int sceFontFindFont(SceFontLibHandle lib, const SceFontStyle* style, uint32_t* errorCode);
int sceFontGetFontInfoByIndexNumber(SceFontLibHandle lib, SceFontStyle* style, int index);
// Opens system font `index`, a file of "flash0:" read whole through the library's open, seek,
// read and close callbacks (their failures answer 0x80460005..8); a library made without file
// callbacks reads it itself. `mode` 0 reads on demand, 1 keeps it in memory (the same here).
SceFontHandle sceFontOpen(SceFontLibHandle lib, int index, int mode, uint32_t* errorCode);
// A font file of the caller's, read through the library's open/read/seek/close callbacks.
SceFontHandle sceFontOpenUserFile(SceFontLibHandle lib, const char* fileName, int mode,
                                  uint32_t* errorCode);
SceFontHandle sceFontOpenUserMemory(SceFontLibHandle lib, const void* data, SceSize size,
                                    uint32_t* errorCode);
int sceFontClose(SceFontHandle font);
int sceFontGetFontInfo(SceFontHandle font, SceFontInfo* info);
// A character the font lacks answers with the library's replacement character.
int sceFontGetCharInfo(SceFontHandle font, uint32_t charCode, SceFontCharInfo* info);
int sceFontGetCharGlyphImage(SceFontHandle font, uint32_t charCode, SceFontGlyphImage* image);
// As above, writing only pixels inside the clip rectangle (page pixels).
int sceFontGetCharGlyphImage_Clip(SceFontHandle font, uint32_t charCode, SceFontGlyphImage* image,
                                  int clipX, int clipY, int clipWidth, int clipHeight);
int sceFontFlush(SceFontHandle font);
float sceFontPixelToPointH(SceFontLibHandle lib, float pixels, uint32_t* errorCode);
float sceFontPixelToPointV(SceFontLibHandle lib, float pixels, uint32_t* errorCode);
float sceFontPointToPixelH(SceFontLibHandle lib, float points, uint32_t* errorCode);
float sceFontPointToPixelV(SceFontLibHandle lib, float points, uint32_t* errorCode);

namespace host {

// No library open (tests).
void resetFonts();

}  // namespace host
