#pragma once
// Lights of the graphics library: the light set a draw entry captures (a main light and lights
// 0-7 with an enable mask and their GE slot numbers), the light object, light motions, material
// motions and the light system's start, which switches every GE light off.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/motion/SvMotionChunk.h"
#include "tarn/sv/object/SvObject.h"

class SvLight;

struct SvLightSet {
    uint32_t enableMask;  // bit 0 main light, bits 2-9 lights 0-7
    SvLight* mainLight;
    uint32_t spare;
    SvLight* lights[8];
    int32_t slots[8];

    static void Init(SvLightSet* set);
    static void SetMainLight(SvLightSet* set, SvLight* light);
    static void SetLight(SvLightSet* set, int i, SvLight* light);
    // Lights of types 3-5 numbered with GE slots from 3 upwards.
    static void AssignSlots(SvLightSet* set);
    // All slots off; then the selected lights switched on and loaded (in view space).
    static void Load(const SvLightSet* set, uint32_t mask, const SvMatrix* view);
    static void Enable(const SvLightSet* set, uint32_t mask);
};

// Switches GE light slots 1-10 off; returns 1.
int SvLightSystemInit();
int SvLightSystemTerm();
void SvLightsAllOff();

class SvLight : public SvObject {
  public:
    SvLightData data;

    SvLight();
    // Loaded from an "HLIT" chunk; mode 5 turns a type-4 light into type 5. Error 105 on failure.
    SvLight(SvChunkHeader* chunk, int mode);

    int GetType() const { return SvLightData::GetType(&data); }
    void SetPosition(const SvVector* p) { SvLightData::SetPosition(&data, p); }
    void SetDirection(const SvVector* d) { SvLightData::SetDirection(&data, d); }
    void GetPosition(SvVector* out) const;
    void GetDirection(SvVector* out) const;
    // Negative values become 0.
    void SetRange(float nearRange, float farRange);
    void SetAmbient(const float* colour);
    void SetDirectional(const SvVector* direction, const float* colour);
    static int ApplyMotion(SvLight* light, class SvLightMotion* motion);

  private:
    void defaults();
};

class SvLightMotion : public SvObject {
  public:
    const SvMotionHeader* motion = nullptr;
    float frame = 0.0f;

    // Error 106 when the chunk is no light motion.
    explicit SvLightMotion(SvChunkHeader* chunk);
    void SetFrame(float f) { frame = f; }
    float GetFrame() const { return frame; }
    // The light record's words at the frame (slot k is word k).
    void Evaluate(SvLightData* out) const;
};

// Own data of "SVMA" (first child of "HMAM"): one channel over the material block of a model
// instance (12 floats: colour multiplier r, g, b, a, then eight spare values; bit 63 is the
// first float).
struct SvMaterialMotionData {
    uint32_t flags;  // bits 0-3 data kind
    float end;       // end frame passed to the curves
    uint32_t words[2];
    SvChannelSet channel;
};
static_assert(sizeof(SvMaterialMotionData) == 32);

// The material-motion state of an instance.
struct SvMaterialState {
    float values[12];
    static void Reset(SvMaterialState* s);
};

class SvMaterialMotion : public SvObject {
  public:
    const SvMaterialMotionData* motion = nullptr;
    int32_t valid = 0;

    // An "HMAM" chunk whose first child is "SVMA"; error 88 otherwise.
    explicit SvMaterialMotion(SvChunkHeader* chunk);
    int GetDataKind() const override;
    void Evaluate(SvMaterialState* state, float frame, int level) const;
};
