#pragma once
// The match scene's small presentation objects: the figure list that prepares the scene's
// figures each frame, a full-screen darkening fade and a corner shade, the one-shot effect
// models, the afterimages that leave fading copies of a figure's pose behind it, and the
// weather streaks drawn from a particle emitter.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/NodeMotionModelObject.h"
#include "standard/human3d/PaletteModelObject.h"
#include "standard/pkb/judge/PkbParticleEmitter.h"
#include "standard/ui/SceneObject.h"
#include "standard/wq/wqMath.h"
#include "standard/wq/wqMotion.h"

class HumanFigure;

class HumanFigureList {
  public:
    static constexpr int32_t kSlots = 37;
    HumanFigureList() = default;
    ~HumanFigureList() { count_ = 0; }
    // At the end of the list; past the last slot the last one is overwritten.
    void Add(HumanFigure* figure);
    // After every figure's UpdateLod: each visible figure poses, then prepares its draw.
    void PrepareAll();
    int32_t Count() const { return count_; }
    HumanFigure* Get(int32_t i) const { return slots_[i]; }
    // Empties the list (the figures stay their owners').
    void Release() { count_ = 0; }

  private:
    HumanFigure* slots_[kSlots] = {};
    int32_t count_ = 0;
    int32_t order_[kSlots][2] = {};
};

// A full-screen black quad whose alpha rises by 20 a step to 210 while on and falls to 0.
class ScreenDimmer : public DrawObjectGroup {
  public:
    DECLARE_HEAP_ALLOCATED
    class Quad : public SceneObject {
      public:
        Quad() : SceneObject(9) {}
        void Draw() override;
        int16_t level = 0;
        int32_t on = 0;
    };
    ScreenDimmer() { Append(&quad_); }
    ~ScreenDimmer() override { Remove(&quad_); }
    void Reset();
    void SetOn(int32_t on) { quad_.on = on; }
    void Step();
    int16_t Level() const { return quad_.level; }
    Quad& GetQuad() { return quad_; }

  private:
    Quad quad_;
};

// Darkened screen corners: four fans of ten vertices.
class CornerShade : public DrawObjectGroup {
  public:
    DECLARE_HEAP_ALLOCATED
    class Quads : public SceneObject {
      public:
        Quads() : SceneObject(11) {}
        void Draw() override;
    };
    CornerShade() { Append(&quads_); }
    ~CornerShade() override { Remove(&quads_); }
    Quads& GetQuads() { return quads_; }

  private:
    Quads quads_;
};

// The effect resource's ten words for one one-shot model: a model, a node motion and a
// material motion for each of the three variants, and the texture table.
struct OneShotResources {
    const WqObject* models[3];
    const WqMotion* nodeMotions[3];
    const WqMotion* materialMotions[3];
    const void* textures;
};

// Lives in guest memory (the GE reads its work blocks).
class OneShotModel {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kWorkBytes = 1168;
    static constexpr int32_t kPoses = 8;  // 384 bytes of poses

    OneShotModel() { SetPosition(position_); }
    virtual ~OneShotModel() = default;
    OneShotModel(const OneShotModel&) = delete;
    OneShotModel& operator=(const OneShotModel&) = delete;

    void Setup(const OneShotResources& r);
    // Variant 0-2 (any other plays 0) from frame 1.
    void Play(int32_t variant, int32_t value);
    void SetPosition(const WqVector& p);
    void Step();
    void Draw();
    void Release();

    bool IsPlaying() const { return stopped_ == 0; }
    int32_t Variant() const { return variant_; }
    int32_t Value() const { return value_; }
    float Frame() const { return frame_; }
    NodeMotionModelObject& Object() { return object_; }
    const WqMatrix& Placement() const { return placement_; }

  private:
    void Bind(int32_t variant);
    OneShotResources res_ = {};
    bool usable_[3] = {false, false, false};
    alignas(16) uint8_t work_[3][kWorkBytes] = {};
    WqMatrix palette_[kPoses];
    WqPose poses_[kPoses];
    WqMatrix placement_;
    WqVector position_ = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t stopped_ = 1;
    int32_t variant_ = 0;
    int32_t value_ = 0;
    float frame_ = 0.0f;
    bool refused_ = false;
    NodeMotionModelObject object_;
};

class AfterimageSet {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kSlots = 10;
    static constexpr int32_t kVersusSlots = 5;
    static constexpr int32_t kMatrices = 20;
    static constexpr int32_t kLife = 10;

    AfterimageSet() = default;
    virtual ~AfterimageSet() = default;
    AfterimageSet(const AfterimageSet&) = delete;
    AfterimageSet& operator=(const AfterimageSet&) = delete;

    void Setup(const WqObject* model, const void* textures);
    // The 20 local node matrices of a figure.
    void SetSource(const WqMatrix* matrices) { source_ = matrices; }
    void Capture();
    void Fade();
    void Draw();
    void Clear();
    void Release();

    bool IsActive(int32_t slot) const { return active_[slot] != 0; }
    int32_t Age(int32_t slot) const { return age_[slot]; }
    int32_t WriteIndex() const { return write_; }
    PaletteModelObject& Object(int32_t slot) { return objects_[slot]; }
    const WqMatrix& World(int32_t slot, int32_t i) const { return world_[slot][i]; }

  private:
    const WqObject* model_ = nullptr;
    const void* textures_ = nullptr;
    const WqMatrix* source_ = nullptr;
    WqMatrix stored_[kSlots][kMatrices];
    WqMatrix world_[kSlots][kMatrices];
    PaletteModelObject objects_[kSlots];
    int32_t active_[kSlots] = {};
    int32_t age_[kSlots] = {};
    int32_t write_ = 0;
};

class WeatherStreaks : public DrawObjectGroup {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kMaxLines = 128;
    static const PkbEmitterConfig kConfig;
    class Lines : public SceneObject {
      public:
        Lines() : SceneObject(11) {}
        void Draw() override;
        PkbParticleEmitter* emitter = nullptr;
        bool linked = false;
    };
    WeatherStreaks() = default;
    ~WeatherStreaks() override { Remove(&lines_); }
    void Setup(int32_t mode);
    void Step();
    void AddToScene() override;
    void Release();
    int32_t Mode() const { return mode_; }
    PkbParticleEmitter& Emitter() { return emitter_; }
    Lines& GetLines() { return lines_; }

  private:
    int32_t mode_ = 0;
    PkbParticleEmitter emitter_;
    Lines lines_;
};
