#pragma once
// UniformEdit3D: the 3D preview of the club's uniform editor (task row 11): two mannequins of
// one human model, side 0 in kit 0 and side 1 in kit 1 of the edited appearance, with the stock
// head. The editor sets single kit fields (styles, designs, colours, number style and colours),
// picks one of five preset pairs, turns the view and frames one of 21 view modes.
// Module of the 3D presentation; it uses the human model and figures, the stock head, the
// texture manager, the file layer, the random streams and the camera and light slots.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/HumanParts.h"
#include "standard/human3d/SceneEffects.h"
#include "standard/human3d/StockHead.h"
#include "standard/sys/TextureManager.h"

class CHeap;
class FileBase;
class HumanModel;

struct UniformEditView {
    int32_t x = 0, y = 0, w = 480, h = 272;
};

class UniformEdit3D {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kEditPackFile = 55;
    static constexpr int32_t kNumberPackFile = 49;
    static constexpr int32_t kDesignTextures = 140;
    static constexpr int32_t kNumberTextures = 20;
    static constexpr int32_t kPresets = 5;
    static constexpr int32_t kModes = 21;
    // The twenty kit fields, in the order of the preset bytes.
    enum KitField : int32_t {
        kPartStyle2,
        kShirtDesign,
        kBodyStyle,
        kShirtColour1,
        kShirtColour2,
        kShirtColour3,
        kPartStyle1,
        kStyleWord1,
        kShortsDesign,
        kShortsColour1,
        kShortsColour2,
        kShortsColour3,
        kStyleWord2,
        kSocksDesign,
        kSocksColour1,
        kSocksColour2,
        kNumberStyle,
        kNumberColour1,
        kNumberColour2,
        kNumberColour3,
        kKitFields
    };
    // The colour fields the club-edit controllers reach by index 0-10.
    static const KitField kColourFields[11];

    UniformEdit3D();
    virtual ~UniformEdit3D();

    void Init(CHeap* heap, const TeamAppearance* appearance, int32_t clubId);
    void Term();
    // Steps the loads; once ready registers the edit textures (once) and rebuilds the marked
    // figures.
    int32_t IsReady();
    // Scene slot 1.
    void Draw();
    void SetMode(int32_t mode);
    void SetViewBoth0(int32_t x, int32_t y, int32_t w, int32_t h) { viewBoth0 = {x, y, w, h}; }
    void SetViewBoth1(int32_t x, int32_t y, int32_t w, int32_t h) { viewBoth1 = {x, y, w, h}; }
    void SetViewSingle(int32_t x, int32_t y, int32_t w, int32_t h) { viewSingle = {x, y, w, h}; }
    // The low 16 bits of delta, signed, in tenths of a degree.
    void Rotate(int32_t delta);
    // One field of side 0 (kit 0) or 1 (kit 1); designs and number styles are clamped into the
    // edit textures' ranges.
    void SetKitField(KitField field, int32_t side, int32_t value);
    int32_t KitFieldValue(KitField field, int32_t side) const;
    void ApplyRandomPreset();
    void CopyKit0ToKit1();
    // A 320-byte appearance of preset n (clamped into 0..4); it becomes the current preset.
    static void MakePresetAppearance(uint8_t* buffer, int32_t n);
    static int32_t CurrentPreset();
    static void SetCurrentPreset(int32_t n);

    HumanFigure& Figure(int32_t side) { return figure[side & 1]; }
    HumanModel* Human() const { return human; }
    const TeamAppearance& Appearance() const { return appearance; }
    int32_t DesignTextureId(int32_t i) const { return designTexture[i].id; }
    int32_t NumberTextureId(int32_t i) const { return numberTexture[i].id; }

    CHeap* heap = nullptr;
    HumanFigure figure[2];
    HumanFigureList figureList;
    HumanModel* human = nullptr;
    StockHead person;
    FileBase* editPack = nullptr;
    FileBase* numberPack = nullptr;
    Texture designTexture[kDesignTextures];
    Texture numberTexture[kNumberTextures];
    UniformEditView viewBoth0;
    UniformEditView viewBoth1;
    UniformEditView viewSingle;
    int32_t mode = 0;
    TeamAppearance appearance = {};
    int32_t registered = 0;
    WqMatrix worldMatrix;
    float angle = 0.0f;
    float zoom = 0.0f;
    int32_t rebuild[2] = {};

  private:
    static void ApplyPresetKit(KitRecord* kit, const uint8_t bytes[20]);
    int32_t* Field(KitField field, int32_t side);
    static int32_t* FieldOf(KitRecord& kit, KitField field);
    void RegisterTextures();
    void RebuildFigure(int32_t side);
    bool PacksLoaded() const;
};
