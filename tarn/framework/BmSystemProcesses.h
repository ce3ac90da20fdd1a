#pragma once
// Small system processes of the boot table: "Exit" (winds the game down), the system monitor
// and the light server, and the glyph access of the system font.
#include <cstdint>

#include "tarn/framework/Task.h"

// "Exit": its creation sets the stop bit of the game-state word and makes no task.
Task* BmExitProcessCreate(Task* parent, const char* name, int32_t first, int32_t second);

class SystemMonitor : public Task {
  public:
    SystemMonitor(Task* parent, int32_t first, int32_t second);
    int32_t bars[16][8][7] = {};
    float x = 196.0f, y = 240.0f, barHeight = 9.0f, barWidth = 64.0f;
    int32_t visible = 1;
};

// A light of the graphics layer as the light server keeps it.
struct BmLight {
    int32_t kind;  // 0 ambient, 1 directional
    float colour[4];
    float direction[3];
};

// The lights bound to a screen.
struct BmLightBinding {
    uint32_t mask;
    const BmLight* lights[3];
};

class BmLightServer : public Task {
  public:
    BmLightServer(Task* parent, int32_t first, int32_t second);
    ~BmLightServer() override;

    static BmLightServer* GetInstance();
    int ApplyLights(BmLightBinding* screen, int32_t index);
    int ApplyLightsWith(BmLightBinding* screen, int32_t index, const BmLight* ambient,
                        const BmLight* light1, const BmLight* light2);

    BmLight ambient;
    BmLight directional[2];
    int32_t lastApplied = -1;
};

// Glyphs of the system font: a font opener sets the glyph source; without one the buffer stays
// clear. The source draws one UTF-16 glyph into an 8-bit buffer at (x, 0); nonzero on error.
using BmLibFontGlyphSource = int (*)(uint16_t code, uint8_t* buffer, int32_t width, int32_t height,
                                     int32_t x);
void BmLibFontSetGlyphSource(BmLibFontGlyphSource source);
// The system font as the glyph source: opened once "libfont.prx" runs (false, and the buffer
// stays clear, when the library or the font cannot be opened), closed before it stops.
bool BmLibFontOpen();
void BmLibFontClose();
void BmLibFontGetGlyphs(uint8_t* buffer, uint32_t size, int32_t width, int32_t height,
                        const uint16_t* text);

struct BmTextTexture {
    int32_t width;     // power of two, up to 512
    int32_t height;    // 32
    uint32_t* pixels;  // width x 32 in 32-bit colour (YqAlloc)
};
// The texture of a text, 20 pixels per character (width 20 n - 2, height 18); 0 when the text
// is empty or wider than 512. Free the pixels with YqFree.
int BmLibFontMakeTextTexture(BmTextTexture* out, int32_t* outHeight, int32_t* outWidth,
                             const uint16_t* text);
