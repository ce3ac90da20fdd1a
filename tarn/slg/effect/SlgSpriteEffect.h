#pragma once
// The two bases of the built-in hit effects: `SlgSpriteEffect`, camera-facing sprites with size
// and colour ramps and an optional model, and `SlgComposedEffect`, textured planes and model
// elements each driven by its own component list. Times advance by the soft step.
#include <cstdint>

#include "tarn/slg/effect/SlgEffectComponent.h"
#include "tarn/slg/effect/SlgSoftEffect.h"

class KdContainer;
class SvModelObject;

struct SlgEffectElement {
    int32_t kind;  // sprites: the quad list; planes: the blend and texture variant
    uint32_t colour;
    float rampDuration;
    float width, height;  // current half extents
    float depthOffset;
    float endWidth, endHeight;
    float startWidth, startHeight;
    SlgElementState state;
};

struct SlgModelElement {
    int32_t modelIndex;
    int32_t textureEntry;  // 15 also selects alpha blending
    SvModel* model;
    SvModelObject* object;
    SlgElementState state;
};

struct SlgSpriteModel {
    SvModel* model;
    SvMatrix matrix;
    SvModelObject* object;
    float colour[4];
    float rate[3];
};

class SlgSpriteEffect {
  public:
    SlgSpriteEffect();
    virtual ~SlgSpriteEffect();
    SlgSpriteEffect(const SlgSpriteEffect&) = delete;
    SlgSpriteEffect& operator=(const SlgSpriteEffect&) = delete;

    virtual void Animate(float dt, float time, float end);
    virtual void UpdateColors();
    // 0 once the time reached the end time.
    virtual int Step(float dt);
    virtual void BuildSprites(SlgQuadList* lists, const SvVector* eye, const SvVector* up);
    // The model record's model object under its matrix, additive, in its colour.
    virtual void DrawModel();
    virtual void Draw() {}
    virtual void SetPosition(const SvVector* v);
    void GetPosition(SvVector* out) const;
    virtual void SetDirection(const SvVector*) {}
    virtual void SetResources(SvObject* textureSet, SvModel* model);
    virtual void LoadModels(KdContainer*) {}

    float time = 0.0f;
    float endTime = 0.0f;
    SvVector position = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t roll = 0;
    int32_t elementCount = 0;
    int32_t counts[2] = {0, 0};  // composed: the spawner and model element counts
    int32_t fadeCount = 0;
    SlgEffectElement* elements = nullptr;
    SlgColorFade* fades = nullptr;
    void* modelRecord = nullptr;  // sprites: SlgSpriteModel; composed: the model elements
    SvObject* textureSet = nullptr;

  protected:
    SlgSpriteModel* spriteModel() const { return static_cast<SlgSpriteModel*>(modelRecord); }
};

// The blend mode and texture entry of a composed effect's plane kind.
void SlgComposedPlaneMode(int32_t kind, int32_t* blend, int32_t* entry);

class SlgComposedEffect : public SlgSpriteEffect {
  public:
    // The init record's second and third words: position and direction (each may be null).
    struct Init {
        void* spare;
        const SvVector* position;
        const SvVector* direction;
    };
    explicit SlgComposedEffect(const Init* init);
    ~SlgComposedEffect() override;

    void Animate(float, float, float) override {}
    void UpdateColors() override {}
    int Step(float dt) override;
    // Writes the active planes' local quads and draws them in a batch of their own.
    void BuildSprites(SlgQuadList* lists, const SvVector* eye, const SvVector* up) override;
    void DrawModel() override;
    // The texture set and every model element's model object from the soft effect file.
    void LoadModels(KdContainer* data) override;
    void SetPosition(const SvVector* v) override;
    void SetDirection(const SvVector* v) override { direction = *v; }
    void SetResources(SvObject*, SvModel*) override {}
    // Planes (with their four vertices) and model elements by the counts the kind set; each
    // element starts active at the effect's position.
    void AllocElements();
    virtual void ApplyComponents(float dt);
    // The turn about Z a plane takes before its components (0: none).
    virtual int32_t planeRoll(int32_t plane) const;
    void AdvanceElementTimes(float dt);

    int32_t planeCount() const { return elementCount; }
    int32_t modelCount() const { return counts[1]; }
    SlgModelElement* models() const { return static_cast<SlgModelElement*>(modelRecord); }

    SlgQuadVertex* planeVertices = nullptr;
    SlgEffectSpawner** spawners = nullptr;
    SvVector direction = {0.0f, 0.0f, 0.0f, 1.0f};
};
