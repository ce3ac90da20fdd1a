#pragma once
// "TEXT": a text box, a grid of character cells (columns x lines) filled by printing Shift-JIS
// text with inline format codes ("@" or "\"), turned into glyph sprites each frame: styles per
// character, line alignment, decorations (outlines, shadows), character effects, a line-by-line
// reveal, scrolling and clipping.
#include <cstdint>

#include "tarn/sv/SvPrim.h"
#include "tarn/vok/VokGlyphCache.h"
#include "tarn/vok/VokTextStyle.h"

class SvTextureSurface;
class SvVertexBuffer;
class VokTextPart;

struct VokTextCell {
    float time;  // glyph time
    uint8_t code;
    uint8_t spare;
    int16_t style;  // -1: none
};
static_assert(sizeof(VokTextCell) == 8);

struct VokTextLine {
    VokTextCell* cells;
    float spacing;
    float height;
    int16_t align;  // 0 left, 1 centre, 2 right, 3 and more: on from where the line before ended
    uint16_t doubleCount;
    uint16_t singleCount;
    uint16_t doubleQuads;
    uint16_t singleQuads;
};

// Where a build writes its sprites: two vertex arrays (single-byte and double-byte glyphs) with
// their capacities and counts, and the glyph texture of each.
struct VokGlyphArrays {
    SvTexturedVertex* single;
    SvTexturedVertex* dbl;
    int capacity;
    int singleCount;
    int doubleCount;
    SvTextureSurface* singleTexture;
    SvTextureSurface* doubleTexture;
};

class VokTextBox : public VokGlyphCache {
  public:
    static constexpr uint32_t kReady = 0x20000000u;
    static constexpr uint32_t kVertical = 0x8000u;
    static constexpr uint32_t kKanaSize = 0x4000u;
    static constexpr uint32_t kClip = 0x2000u;
    static constexpr uint32_t kRaw = 0x1000u;
    static constexpr uint32_t kTrimEnd = 0x800u;
    static constexpr uint32_t kEffects = 0x400u;
    static constexpr uint32_t kEffects2 = 0x200u;
    static constexpr uint32_t kDrawn = 0x100u;
    static constexpr uint32_t kNoRegistration = 0x80u;
    static constexpr uint32_t kKeepBuffers = 8u;
    static constexpr uint32_t kSettled = 4u;

    char tag[4];
    uint32_t flags = 0;
    VokTextCell* cells = nullptr;
    VokTextLine* lineRecords = nullptr;
    int32_t columns = 0;
    int32_t lines = 0;
    float originX = 0.0f, originY = 0.0f;
    float width = 640.0f, height = 480.0f;
    // Current style settings.
    float size = 12.0f;
    float spacing = 0.0f;
    float decorationOffset = 1.0f;
    uint32_t colour = 0xffffffffu;
    uint32_t decorationColour = 0xff000000u;
    int32_t decorationType = 0;
    int32_t verticalAlign = 0;
    int32_t fontSlot = 0;
    int32_t effectKind = 0;
    float effectParams[3] = {};
    float effectTime = 0.0f;
    // Current line settings.
    int16_t lineAlign = 0;
    float lineSpacing = 2.0f;
    float lineHeight = 12.0f;
    float kanaSize = 12.0f;
    VokTextBox* prev = nullptr;
    VokTextBox* next = nullptr;
    VokTextBox* partPrev = nullptr;
    VokTextBox* partNext = nullptr;
    VokTextPart* part = nullptr;
    uint16_t singleTotal = 0;
    uint16_t doubleTotal = 0;
    float scrollX = 0.0f, scrollY = 0.0f;
    float viewWidth = 640.0f, viewHeight = 480.0f;
    int32_t line = 0;
    int32_t column = 0;
    uint32_t modulation = 0xffffffffu;
    const uint32_t* endList = nullptr;  // three header words (the third its count), then bytes
    float typingClock = 0.0f;
    float typingInterval = 0.0f;
    float textTime = 0.0f;
    int32_t noEffects = 1;
    int32_t reserved[2] = {0, -1};
    int32_t revealActive = 0;
    float revealSpeed = 1.0f;
    float revealProgress = 0.0f;
    int32_t revealLine = -1;
    uint32_t appliedModulation = 0xffffffffu;

    VokTextBox(int columns, int lines);
    virtual ~VokTextBox();
    VokTextBox(const VokTextBox&) = delete;
    VokTextBox& operator=(const VokTextBox&) = delete;

    // 1, or 0 after error report 8300 (the box then has no grid).
    int SetBufferSize(int columns, int lines);
    void Clear();
    void Print(const char* text);

    void SetLineHeight(float v);
    void SetLineSpacing(float v);
    void SetLineAlign(int v);
    // Shares a list of line-end characters (reference counted by its third word); null: none.
    void SetEndList(uint32_t* list);

    float GetLineWidth(int line) const;
    float GetWidth() const;
    float GetHeight() const;
    int GetCapacity() const;
    void SetColour(uint32_t modulation);
    bool IsFinished() const;

    // Adds the sprites of the glyphs of one font slot. 0 when the build stopped early (buffer
    // overflow, texture mismatch, a missing replacement glyph); the rest is not drawn this frame.
    int BuildVertices(int fontSlot, VokGlyphArrays* out, float frameTime);
    // Draws the box on its own.
    void Draw(int noBatch = 0);

    void DestroyBuffers();
    const VokTextCell* Cell(int line, int column) const;

  private:
    void releaseCells();
    void newLine();
    void putChar(uint8_t code);
    void putDouble(uint8_t lead, uint8_t trail);
    void stepColumn();
    void syncLine();
    int styleNow(uint32_t code, float sizeNow);
    const char* formatCode(const char* p);
    void drawArrays(const VokGlyphArrays& a, bool runs, const SvMatrix* m);
};

// Frame step of the framework (display-refresh ticks this frame; 1 without settings).
float VokFrameTime();
