#pragma once
// ModelObjectBase: the shared part of the model draw objects that put 3D-library models into
// the layers of the current scene: the model, the matrices the world matrix is made from, the
// pass flags, the two passes (an opaque one in layer 10, a translucent one in layer 11, each a
// scene object with its own DrawSettings) and the visibility test. ModelPass: the common base
// of the passes.
// Module of the 3D presentation; it uses the 3D library and the screen framework's scene objects.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/DrawSettings.h"
#include "standard/ui/SceneObject.h"
#include "standard/wq/wqMath.h"

struct WqDlObject;
struct WqObject;
struct WqMotion;

class ModelPass : public SceneObject, public DrawSettings {
  public:
    static constexpr int kOpaqueLayer = 10;
    static constexpr int kTranslucentLayer = 11;
    explicit ModelPass(bool opaque)
        : SceneObject(opaque ? kOpaqueLayer : kTranslucentLayer), opaque_(opaque) {}
    bool IsOpaque() const { return opaque_; }
    // Subobjects of pass bits 0 and 2 (opaque) or 1 (translucent), rigid and skinned.
    uint32_t PassMask() const { return opaque_ ? 0x305u : 0x302u; }
    // Pass code of the prepared display-list draws.
    uint32_t PassCode() const { return opaque_ ? 5u : 2u; }

  protected:
    // The texture table, when given, becomes the current one.
    static void BindTextures(const void* textures);
    // The pass's draw through palette matrices, or through one matrix: the display list when
    // `dl` is given, else the drawing or the plain call by the pass's mode (`extraMode` with
    // the settings applied); the settings are restored after.
    void DrawPalette(const WqObject* model, const WqMatrix* palette, const WqDlObject* dl,
                     uint32_t extraMode);
    void DrawSingle(const WqObject* model, const WqMatrix* matrix, const WqDlObject* dl,
                    uint32_t extraMode);

  private:
    bool opaque_;
};

class ModelObjectBase {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kUnbound = static_cast<int32_t>(0x80000000u);

    ModelObjectBase() = default;
    virtual ~ModelObjectBase() = default;
    ModelObjectBase(const ModelObjectBase&) = delete;
    ModelObjectBase& operator=(const ModelObjectBase&) = delete;

    // Each writes both passes' settings (a missing pass is skipped).
    void SetColourOverride(int32_t on);
    void SetColour(float r, float g, float b);
    void SetAlphaOverride(int32_t on);
    void SetAlpha(float a);
    void SetFog(int32_t on);
    void SetFogColour(float r, float g, float b);
    void SetFogRange(float nearZ, float farZ);
    void SetScissor(int32_t on);
    void SetScissorRect(int16_t cx, int16_t cy, int16_t w, int16_t h);
    void SetScreenOffset(int32_t on);
    void SetScreenOffsetPos(int16_t x, int16_t y);
    void SetViewport(int32_t on);
    void SetViewportRect(int16_t x, int16_t y, int16_t w, int16_t h);
    void SetPaletteDraw(int32_t on);
    void SetPassLayers(int opaqueLayer, int translucentLayer);

    // `pair`: model and second word; nothing changes when it or its model is null.
    void BindModel(const void* const* pair, int32_t bindFlags);
    void Clear();
    void SetPassSettings(DrawSettings* opaque, DrawSettings* translucent) {
        opaqueSettings = opaque;
        translucentSettings = translucent;
    }
    void SetPasses(SceneObject* opaque, SceneObject* translucent) {
        opaquePass = opaque;
        translucentPass = translucent;
    }
    // 1 when the model is visible through `world` by the test kind.
    int32_t IsVisible(const WqMatrix* world) const;
    // The world matrix: parent x local, parent, stack top x local or the stack top.
    void ComputeWorld(WqMatrix* out) const;

    // Flag tests of the passes a set-up appends.
    static bool LinksOpaque(int32_t f) { return (f & 0x5) != 0; }
    static bool LinksTranslucent(int32_t f) { return (f & 0x2) != 0; }

    const WqObject* model = nullptr;
    const void* second = nullptr;
    const WqMotion* visibilityArgument = nullptr;
    float visibilityFrame = 0.0f;
    const WqMatrix* localMatrix = nullptr;
    const WqMatrix* parentMatrix = nullptr;
    int32_t flags = kUnbound;
    DrawSettings* opaqueSettings = nullptr;
    DrawSettings* translucentSettings = nullptr;
    SceneObject* opaquePass = nullptr;
    SceneObject* translucentPass = nullptr;
    int32_t visibilityTest = 0;
    float radius = 1.0f;

  protected:
    // Appends (or removes) the passes the flags choose.
    void AppendPasses(DrawObjectGroup& group, int32_t passFlags) const;
    void RemovePasses(DrawObjectGroup& group, int32_t passFlags) const;

  private:
    template <typename F>
    void ForSettings(F f) {
        if (opaqueSettings != nullptr) {
            f(*opaqueSettings);
        }
        if (translucentSettings != nullptr) {
            f(*translucentSettings);
        }
    }
};

// Builds an object's display list into a caller buffer of `capacity` bytes over a texture table
// (the current table stays current); null when the library's size for it is 0 or larger.
WqDlObject* BuildDlObjectInto(const WqObject* object, const void* textures, uint8_t* buffer,
                              uint32_t capacity);

// The world matrix stack the model objects draw under (the application's; a scratch stack
// holding identity while none is given).
wqMatrixStack* ModelWorldStack();
const WqMatrix* ModelStackTop();
