#pragma once
// The club emblem design model: the 23-byte design (nine form and figure choices, fourteen
// colour indices into the 84-entry colour table), its setters and the twenty presets, the
// layers a change marks for redrawing and the per-frame redraw of the marked layers, and the
// two pixel helpers of the layer renderers (the colour ramp and the blend into a 64 x 64
// image). Drawing a layer and composing the result textures is the renderer's, given as an
// `EmblemLayerRenderer`.
// Module of the screen framework; it uses the file objects of the system services.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class FileBase;
class EditEmblemMaker;

constexpr int32_t kEmblemDesignSize = 23;
constexpr int32_t kEmblemPresetCount = 20;

// The maker's eight part image tables; each entry holds the image id of one part picture.
enum EmblemPartTable : int32_t {
    kEmblemBaseFormImages = 0,     // 30: base forms 0..29
    kEmblemBaseVariantImages = 1,  // 120: form x 4 + variant
    kEmblemFigure2Images = 2,      // 21
    kEmblemFigure3Images = 3,      // 101
    kEmblemFigure4Images = 4,      // 31
    kEmblemFigure5Images = 5,      // 21
    kEmblemChoiceImages = 6,       // 30: the choices of bytes 6, 7 and 8
    kEmblemPresetImages = 7,       // 20
    kEmblemPartTables = 8,
};
// Entries of a table; 0 for a number outside 0..7.
int32_t EmblemPartTableSize(int32_t table);

// What the emblem maker's renderer does for it: wait for the GE, its one-time set-up once the
// files have loaded, redraw one layer (1..5) of the current design, compose the results.
class EmblemLayerRenderer {
  public:
    virtual ~EmblemLayerRenderer() = default;
    virtual void WaitDrawIdle() = 0;
    virtual void SetUp(EditEmblemMaker& maker) = 0;
    virtual void RedrawLayer(EditEmblemMaker& maker, int32_t layer) = 0;
    virtual void Compose(EditEmblemMaker& maker) = 0;
};

class EditEmblemMaker {
  public:
    DECLARE_HEAP_ALLOCATED

    EditEmblemMaker();
    virtual ~EditEmblemMaker() = default;

    // The maker's files (the second only in two-file mode) and its renderer.
    void SetFiles(FileBase* first, FileBase* second);
    void SetRenderer(EmblemLayerRenderer* renderer) { renderer_ = renderer; }
    // File 0 (the parts) or 1 (the presets); none outside.
    FileBase* File(int32_t n) const { return n == 0 || n == 1 ? files_[n] : nullptr; }

    void SetBaseForm(int32_t v) { SetByte(0, v); }
    void SetBaseVariant(int32_t v) { SetByte(1, v); }
    void SetFigure2(int32_t v) { SetByte(2, v); }
    void SetFigure3(int32_t v) { SetByte(3, v); }
    void SetFigure4(int32_t v) { SetByte(4, v); }
    void SetFigure5(int32_t v) { SetByte(5, v); }
    void SetChoice6(int32_t v) { SetByte(6, v); }
    void SetChoice7(int32_t v) { SetByte(7, v); }
    void SetChoice8(int32_t v) { SetByte(8, v); }
    // Colours 9..22: byte n.
    void SetColor(int32_t n, int32_t v) {
        if (n >= 9 && n < kEmblemDesignSize) {
            SetByte(n, v);
        }
    }
    void SetColor9(int32_t v) { SetByte(9, v); }
    void SetColor10(int32_t v) { SetByte(10, v); }
    void SetColor11(int32_t v) { SetByte(11, v); }
    void SetColor12(int32_t v) { SetByte(12, v); }
    void SetColor13(int32_t v) { SetByte(13, v); }
    void SetColor14(int32_t v) { SetByte(14, v); }
    void SetColor15(int32_t v) { SetByte(15, v); }
    void SetColor16(int32_t v) { SetByte(16, v); }
    void SetColor17(int32_t v) { SetByte(17, v); }
    void SetColor18(int32_t v) { SetByte(18, v); }
    void SetColor19(int32_t v) { SetByte(19, v); }
    void SetColor20(int32_t v) { SetByte(20, v); }
    void SetColor21(int32_t v) { SetByte(21, v); }
    void SetColor22(int32_t v) { SetByte(22, v); }
    // A value beyond the byte's range is stored as 0; a changed byte marks its layer.
    void SetByte(int32_t n, int32_t value);

    // The 23 bytes, each bounded as SetByte bounds it; marks every layer.
    void SetDesign(const uint8_t* design);
    // Preset n (20 or more: preset 0).
    void SetPreset(int32_t n);
    // Updates until idle, at most three times, then copies the design out.
    void GetDesign(uint8_t* out);
    const uint8_t* Design() const { return design_; }

    bool IsReady();
    bool IsIdle();
    bool IsLayerDirty(int32_t layer) const { return layer >= 1 && layer <= 5 && dirty_[layer - 1]; }
    void Update();

    // Part image tables: every entry -1 (an unregistered texture) until the renderer's set-up
    // stores the id of the picture it registered; an entry outside its table is refused.
    bool SetPartImageId(int32_t table, int32_t index, int32_t id);
    // The image id of a choice; an index outside its table reads entry 0 (a variant's form and
    // variant each on their own).
    int32_t BaseFormImageId(int32_t form) const;
    int32_t BaseVariantImageId(int32_t form, int32_t variant) const;
    int32_t Figure2ImageId(int32_t n) const { return PartImageId(kEmblemFigure2Images, n); }
    int32_t Figure3ImageId(int32_t n) const { return PartImageId(kEmblemFigure3Images, n); }
    int32_t Figure4ImageId(int32_t n) const { return PartImageId(kEmblemFigure4Images, n); }
    int32_t Figure5ImageId(int32_t n) const { return PartImageId(kEmblemFigure5Images, n); }
    int32_t ChoiceImageId(int32_t n) const { return PartImageId(kEmblemChoiceImages, n); }
    int32_t PresetImageId(int32_t n) const { return PartImageId(kEmblemPresetImages, n); }
    int32_t PartImageId(int32_t table, int32_t index) const;

    // The renderer's result images: 0 the composite, 1 the base, 2..5 layers 2..5 (figures 2..5);
    // -1 until the renderer stores the id of the texture it registered.
    static constexpr int32_t kLayerImages = 6;
    bool SetLayerImageId(int32_t n, int32_t id);
    int32_t LayerImageId(int32_t n) const {
        return n >= 0 && n < kLayerImages ? layerImages_[n] : -1;
    }

  private:
    static constexpr int32_t kPartImageEntries = 374;
    int32_t partImages_[kPartImageEntries];
    int32_t layerImages_[kLayerImages] = {-1, -1, -1, -1, -1, -1};
    FileBase* files_[2] = {};
    bool setUp_ = false;
    bool dirty_[5] = {};
    uint8_t design_[kEmblemDesignSize] = {};
    EmblemLayerRenderer* renderer_ = nullptr;
};

// Byte n's range (values above it are stored as 0) and layer.
int32_t EmblemDesignByteLimit(int32_t n);
int32_t EmblemDesignByteLayer(int32_t n);
const uint8_t* EmblemPreset(int32_t n);

struct EmblemRgba {
    uint8_t r, g, b, a;
};
// 24 entries: q to r over 0..7, r to black over 7..15, q to black over 16..23; alpha 255.
void BuildEmblemRamp(EmblemRgba* out24, const EmblemRgba& q, const EmblemRgba& r);
// Blends a width x height RGBA block into a 64 x 64 RGBA image at (x, y); pixels outside the
// image are skipped.
void BlendEmblemImage(EmblemRgba* image64, const EmblemRgba* source, int32_t width, int32_t height,
                      int32_t x, int32_t y);
// The palette slot of work image n: 86 + n for 0..3, else 86.
int32_t EmblemPaletteSlot(int32_t n);
