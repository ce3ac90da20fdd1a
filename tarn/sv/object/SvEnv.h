#pragma once
// The draw environment: draw calls append entries (world matrix, captured render attributes
// and light set, a draw step) and a render computes each entry's view matrix, sorts the entries
// by group and depth and runs their draw steps pass by pass. Also the attribute and light
// stacks, the per-frame reset of every env, the frame end that restores the default screen and
// the debug print's state stack.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvObject.h"
#include "tarn/sv/object/SvRenderAttr.h"

class SvCamera;
class SvScreen;
class SvEnv;
class SvMatrixStack;
struct SvTexImage;
struct SvClutImage;
struct SvDrawEntry;

using SvDrawStep = int (*)(SvDrawEntry* entry, SvEnv* env, int pass);
using SvPrepareStep = void (*)(SvDrawEntry* entry, SvEnv* env);

constexpr uint32_t kSvPassBits = 0xE0000u;
constexpr uint32_t kSvEntryNoCamera = 0x8000u;
constexpr uint32_t kSvEntryCulled = 0x80000000u;  // set by a pre-draw step for this frame

struct alignas(16) SvDrawEntry {
    SvMatrix world;
    SvMatrix view;
    SvDrawStep step;
    void* data;
    uint32_t flags;
    uint32_t groupKey;
    uint32_t layerMask;
    SvPrepareStep prepare;

    // Pass 0, 1 or 2 (opaque, alpha-tested, blended).
    static void AddPass(SvDrawEntry* entry, int pass);
};

struct SvSortRecord {
    uint32_t depthKey;
    uint32_t groupKey;
    SvDrawEntry* entry;
    int32_t runLength;
};

// Chunk of an attribute or light stack: 30 entries.
struct SvStackChunk {
    SvStackChunk* next;
    int32_t count;
    void* entries[30];
};

struct SvVolumeSlot {
    uint32_t code;  // bit 31: used
    uint32_t sortWord;
};

class SvEnv : public SvObject {
  public:
    SvEnv* envPrev = nullptr;
    SvEnv* envNext = nullptr;
    SvCamera* camera = nullptr;
    SvScreen* screen = nullptr;
    uint32_t word0 = 0;
    const SvTexImage* texImage = nullptr;
    const SvClutImage* texClut = nullptr;
    uint32_t resetWord = 0;
    SvMatrix view;
    SvRenderAttr initialAttr;
    SvRenderAttr* attr = nullptr;
    int32_t attrShared = 0;
    const SvRenderAttr* lastCommon = nullptr;
    const SvRenderAttr* last3D = nullptr;
    const SvRenderAttr* last2D = nullptr;
    SvLightSet initialLights;
    SvLightSet* lights = nullptr;
    int32_t lightsShared = 0;
    const SvLightSet* lastLights = nullptr;
    uint32_t lastLightMask = 1023;
    SvMatrixStack* matrices = nullptr;
    SvStackChunk* attrStack = nullptr;
    SvStackChunk* lightStack = nullptr;
    void* entryBlock = nullptr;
    int32_t capacity = 0;
    SvDrawEntry* entries = nullptr;
    SvSortRecord* sorted = nullptr;
    int32_t entryCount = 0;
    SvVolumeSlot volumes[8] = {};
    // The camera whose view `view` holds while another than the env's own is selected
    // (SvEnvSelectCamera; null: the own camera), and the own view kept meanwhile.
    SvCamera* selectedCamera = nullptr;
    SvMatrix ownView{};

    explicit SvEnv(int capacity);
    ~SvEnv() override;

    // 1, or 0 (error 115, failed) when the stack or the entry block cannot be made.
    int SetCapacity(int capacity);
    void Reset();

    static int SetTexture(SvEnv* env, const SvTexImage* image, const SvClutImage* clut);
    // The single image of a texture surface (or entry 0 of a texture object), with palette
    // `index` of a CLUT object when given.
    static int SetTextureSurface(SvEnv* env, const SvObject* surface,
                                 const class SvClut* palettes = nullptr, int index = 0);
    static SvMatrix* PushMatrix(SvEnv* env);
    static SvMatrix* PopMatrix(SvEnv* env);
    static SvMatrix* GetMatrix(SvEnv* env);
    static void SetMatrix(SvEnv* env, const SvMatrix* m);

    // The current block, copied first when it is shared; null only when the copy fails.
    static SvRenderAttr* GetWritableAttr(SvEnv* env);
    static int PushAttr(SvEnv* env);
    static int PopAttr(SvEnv* env);
    static SvLightSet* GetWritableLightSet(SvEnv* env);
    static int PushLightSet(SvEnv* env);
    static int PopLightSet(SvEnv* env);
    // The current block for a draw entry to keep: marked shared.
    static SvRenderAttr* CaptureAttr(SvEnv* env);
    static SvLightSet* CaptureLightSet(SvEnv* env);

    // Next free entry (error 116 when full); a and b give the group key's codes.
    static SvDrawEntry* AllocDrawEntry(SvEnv* env, int a, int b);
    static SvDrawEntry* AllocGroup6Entry(SvEnv* env) { return AllocDrawEntry(env, 7, 6); }
    static SvDrawEntry* AllocGroup10Entry(SvEnv* env) { return AllocDrawEntry(env, 7, 10); }
    static int Apply3DAttr(SvEnv* env, const SvRenderAttr* block);
    static int Apply2DAttr(SvEnv* env, const SvRenderAttr* block);
    static int ApplyLightSet(SvEnv* env, const SvLightSet* set, uint32_t mask);

    static int DeclareVolume(SvEnv* env, int argument);
    static int DeclareVolumeEnd(SvEnv* env);
    static uint32_t GetVolumeCode(SvEnv* env, uint32_t sortWord);
    // A stencil shadow pass on the current layer (the sort word), recorded like a volume: kind 1
    // with a fill of `colour` (four floats), or 2 without, plus 256 or 512 under render flag 21
    // or 22. 1, or 0 when the env, a volume slot or the pass cannot be had. Defined by the shadow
    // pass module (tarn/sv/shadow), which its callers link.
    static int RequestShadowPass(SvEnv* env, const float* colour);
    static int RequestShadowPassNoFill(SvEnv* env);

    void FrameReset();
    // Queues nothing; draws the entries whose layer mask shares a bit with `layerMask`.
    virtual int Render(uint32_t layerMask, int clear);

    static SvEnv* ListHead();

  private:
    void freeBuffers();
    int declare(int kind, int argument, int severity);
};

// The depth key of a view-space z (the camera looks along -z).
uint32_t SvEnvDepthKey(float z);
// The entry's view matrix from its world matrix and an env view, with the camera-facing
// compositions its flags select.
void SvEnvEntryView(SvDrawEntry* entry, const SvMatrix* envView);
// Makes `camera` (null: the env's own camera) the one the env's view comes from for what draws
// next: the view and the library's view matrix are its, and the next light set loads in its
// view space. Nothing changes when it is already selected. 0 without an env.
int SvEnvSelectCamera(SvEnv* env, SvCamera* camera);

SvEnv* SvGetCurrentEnv();
void SvSetCurrentEnv(SvEnv* env);

void SvEnvFrameResetAll();
void SvEnvFrameEnd();
void SvEnvSystemInit();
void SvEnvSystemTerm();
void SvEnvClearList();
void SvGetDefaultViewportScale(float* x, float* y);
void SvSetDefaultViewportScale(float x, float y);
void SvGetDefaultViewportOffset(float* x, float* y);

// Debug print state stack (nodes from the frame heap).
int SvPushPrintState();
int SvPopPrintState();
int SvCheckPrintStack();
void SvClearPrintStack();
