#pragma once
// "VTXM": the text manager task. It owns what all text boxes share: the table of interned
// character styles (255 entries), eight font slots made from font binaries, thirty-two effect
// slots, the list of live text boxes, and the per-frame glyph registration with the fonts.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/vok/VokTextStyle.h"

class SvFont;
class VokTextBox;
class VokTextEffect;

class VokText : public Task {
  public:
    static constexpr uint32_t kReady = 0x20000000u;
    static constexpr uint32_t kFailed = 0x40000000u;
    static constexpr uint32_t kGlyphsDirty = 0x8000u;
    static constexpr uint32_t kFontsEndFrame = 0x4000u;
    static constexpr int kStyleCount = 255;
    static constexpr int kFontSlots = 8;
    static constexpr int kEffectSlots = 32;
    // Style index of a cell printed while the table was full: outside the table, it reads entry
    // 0 and holds no reference.
    static constexpr int kOverflowStyle = 255;

    struct StyleEntry {
        VokTextStyle style;
        uint16_t hash;
        uint8_t inUse;
        int32_t refs;
        StyleEntry* next;
        StyleEntry* prev;
    };

    // The font binary stays in use by the font (its glyph bitmaps are read in place).
    VokText(Task* parent, const void* fontBinary, uint32_t size);
    ~VokText() override;

    static VokText* Create(Task* parent, const void* fontBinary, uint32_t size);
    static VokText* GetInstance();

    // 1 when the slot (0..7) holds the new font; its old font is destroyed first.
    int LoadFont(int slot, const void* fontBinary, uint32_t size);
    void UnloadFont(int slot);
    SvFont* GetFont(int slot) const;

    // Slots 1..31 take the effect (owned; the previous one is destroyed); other slots answer 0.
    int SetEffect(int slot, VokTextEffect* effect);
    // The effect of a kind; an empty slot gives the default effect.
    VokTextEffect* GetEffect(int kind) const;
    void RegisterStandardEffects();

    int InternStyle(const VokTextStyle& style);
    void ReleaseStyle(int index);
    // Indexes outside 0..254 read entry 0.
    const VokTextStyle& GetStyle(int index) const;
    const StyleEntry& GetEntry(int index) const;
    int UsedStyleCount() const;
    static uint16_t HashStyle(const VokTextStyle& style);

    void MarkDirty();
    void RegisterGlyphs();
    void EndFrame();

    float GlyphAdvance(const VokTextStyle* style, uint32_t code, int fontSlot, float size) const;

    VokTextBox* FirstBox() const { return boxes_; }
    void LinkBox(VokTextBox* box);
    void UnlinkBox(VokTextBox* box);

    uint32_t State() const { return GetStatus(); }

  private:
    StyleEntry styles_[kStyleCount];
    StyleEntry* used_ = nullptr;
    StyleEntry* free_ = nullptr;
    SvFont* fonts_[kFontSlots] = {};
    VokTextEffect* effects_[kEffectSlots] = {};
    VokTextBox* boxes_ = nullptr;
};
