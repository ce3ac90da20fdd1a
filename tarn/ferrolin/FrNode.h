#pragma once
// The node base `FrNode`: one behaviour of an effect element, born from a node definition and
// driven by its element in the update pass (`FrNodeTick`) and the draw pass (`FrNodeDrawTick`),
// which run a class's start, update, end and after-end operations from the definition's time
// window. Also the blocks a node reads of its owners and the helpers many classes share.
#include <cstddef>
#include <cstdint>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrData.h"
#include "tarn/sv/SvMath.h"

class FrLibrary;
class FrNodeRegistry;
class FrEntity;
class FrElement;
class FrEffectInstance;
class SvCamera;
class SvEnv;
class SvScreen;
struct SvLightSet;
class SvTexture;
class SvMotionSource;
class YqCurve;

// The callback of an effect instance: (kind, value a, value b, time, event time); kind 0 a
// timed event, 1 an entity creation notice, 2 an element creation notice.
using FrEventFn = void (*)(int32_t kind, int32_t a, int32_t b, float time, float eventTime);
// The callback of events that hand over a matrix: (kind 3, matrix, model node, frame).
using FrMatrixEventFn = void (*)(int32_t kind, const SvMatrix* matrix, int32_t node, float frame);

// A request record of the instance's scratch list (spawn on request): matrix, then the keys.
struct FrScratchRecord {
    SvMatrix matrix;
    int32_t groupId;
    int32_t elementId;
    FrScratchRecord* next;
};

// The block of an effect instance shared by its entities, elements and nodes.
struct FrEffectContext {
    SvMatrix world;
    SvMatrix view;
    FrLibrary* library;
    FrNodeRegistry* registry;
    const FrEffectDef* def;
    int32_t startValue;
    int32_t startAux;
    SvEnv* env;
    SvCamera* camera;
    SvScreen* projection;
    int32_t envValue;
    FrEventFn callback;
    FrMatrixEventFn matrixCallback;
    float initialStep;
    float frameStep;
    int32_t reserved;
    int32_t entityWords[3];
    float colour[4];
    int32_t followView;
    int32_t counter;
    int32_t selector;
    int32_t colourSwitch;  // element colours follow the context colour
    uint8_t drawAttribute;
    int32_t flag200;
    int32_t capacity;
    FrScratchRecord* scratch;
    SvLightSet* lights;  // the environment's light set, or null
    int32_t errorWord;   // 1 once an element met a node type without a class
    int32_t shadowWord;  // negative: none
    FrEffectInstance* instance;
};

// What nodes see of their entity.
struct FrEntityBlock {
    SvMatrix base;
    const FrEntityDef* def;
    float clock;
    int32_t word52;
    int32_t flagBit2;
    int32_t flagBit9;
    int32_t startValue;
    int32_t startAux;
    FrEntity* entity;
    SvMotionSource* motionSource;  // what plays the motion the entity follows; null: none
};

// Element flags halfword.
constexpr uint16_t kFrElementColourWritten = 0x2;
constexpr uint16_t kFrElementMatrixFrozen = 0x4;
constexpr uint16_t kFrElementSpeedOn = 0x10;
constexpr uint16_t kFrElementObjectNotOwned = 0x20;

// What nodes see of their element.
struct FrElementBlock {
    float colour[4];
    float colour2[4];
    const FrElementDef* def;
    void* kindObject;
    void* secondObject;
    int32_t zero0;
    void* spritePlayer;
    int32_t kind;
    const FrResourceList* lists;
    void* billboard;
    int32_t textureEntry;
    float uv[4];  // left, top, right, bottom
    int32_t lookupValue;
    int32_t zero1;
    int32_t minusOne;
    float speed;
    uint16_t spawnCount;
    uint16_t spawnNumber;  // also the element's random seed
    uint16_t flags;
    uint16_t pad;
    float texOffset[2];  // a model's texture offset of entry 0
    // The element's texture list of resource ids (a sprite's list 0, a model's list 5), set by
    // the element; without one, the texture objects its owner gave the block.
    const FrResourceList* textureList;
    SvTexture* const* textures;
    int32_t textureCount;
    const SvTexture* texture;  // the texture object the element draws with (entry textureEntry)
    FrElement* element;
};

// Reads of cell k (the 32-bit word at byte 8k + 4) of the cells at a guest address; 0 for
// cells outside guest memory.
uint32_t FrCellWord(uint32_t cells, int32_t k);
float FrCellFloat(uint32_t cells, int32_t k);

class FrNode : public FrAllocator {
  public:
    // Flags.
    static constexpr uint32_t kFailed = kFrBroken;
    static constexpr uint32_t kRunning = 0x10000000u;
    static constexpr uint32_t kDeleted = 0x08000000u;
    // State bits.
    static constexpr uint32_t kStarted = 0x01;
    static constexpr uint32_t kDrawStarted = 0x02;
    static constexpr uint32_t kEnded = 0x04;
    static constexpr uint32_t kDrawEnded = 0x08;
    static constexpr uint32_t kActive = 0x10;
    static constexpr uint32_t kController = 0x20;
    static constexpr uint32_t kDrawable = 0x40;
    // Definition flags.
    static constexpr uint32_t kKeepAfterEnd = 0x1;
    static constexpr uint32_t kVisible = 0x2;
    static constexpr uint32_t kUnscaledTime = 0x4;
    static constexpr uint32_t kModeFlag = 0x8;

    FrNode(FrEffectContext* context, FrEntityBlock* entityBlock, FrElementBlock* elementBlock,
           const FrNodeDef* def);
    ~FrNode() override;

    int IsModeActive() override;
    virtual int32_t OnStart(SvMatrix* m, float dt);
    virtual int32_t OnUpdate(SvMatrix* m, float dt);
    virtual int32_t OnFinish(SvMatrix* m, float dt);
    virtual int32_t OnUpdateAfterEnd(SvMatrix* m, float dt);
    virtual int32_t OnUpdateCommon(SvMatrix* m, float dt);
    virtual int32_t OnDrawStart(const SvMatrix* m, float dt);
    virtual int32_t OnDraw(const SvMatrix* m, float dt);
    virtual int32_t OnDrawEnd(const SvMatrix* m, float dt);
    virtual int32_t OnDrawAfterEnd(const SvMatrix* m, float dt);
    virtual int32_t OnDrawCommon(const SvMatrix* m, float dt);
    virtual int32_t Command(int32_t code, int32_t argument);
    virtual void AddParameter(int32_t index, float value);
    virtual void ClearParameters();
    virtual void StopEmission();
    virtual void StartEmission();

    bool IsVisible() const { return def && (def->flags & kVisible); }
    float GetLocalTime() const;
    // 0 local time, 1 entity clock, 2 minus the element's start, 3 also minus the node's.
    float GetTimeByKind(int32_t kind) const;
    // The node's frame time: the instance's fixed step with unscaled time, else the context
    // step (times the element speed when its speed flag is on).
    float FrameTime() const;
    void FreezeElementMatrix();
    void SetElementSpeed(float s);
    void ClearElementSpeed();
    void MarkAsController() { state |= kController; }
    bool IsControllerNode() const { return (state & kController) != 0; }

    // Position modes 0-4 of a vector on a matrix.
    void ApplyPosition(SvMatrix* m, int32_t mode, const SvVector* v) const;
    // Modes 5 and 6: the vector turned to face away from a light of the context's light set
    // (the given index, or the first present one (5) or the first point or spot light (6)),
    // added to the translation (5) or to the light's position (6). Others do nothing.
    void ApplyLightAim(SvMatrix* m, int32_t mode, const SvVector* v, int32_t lightIndex) const;

    FrLibrary* library;
    const FrNodeDef* def;
    const FrNodeDef* def2;
    uint32_t state;
    float time;
    FrNode* next;
    const FrElementDef* elementDef;
    FrEffectContext* context;
    FrEntityBlock* entityBlock;
    FrElementBlock* elementBlock;
    uint32_t params;  // guest address of the parameter cells, 0 without
};

void FrNodeTick(FrNode* node, SvMatrix* m, float dt);
void FrNodeDrawTick(FrNode* node, const SvMatrix* m, float dt);

// ---- Helpers ----
// Truncation toward zero, saturated at the int32 range (NaN gives 0).
int32_t FrTruncInt(float f);
void FrCombineVector(SvVector* out, int32_t op, const SvVector* value, const SvVector* base);
float FrEase(int32_t mode, int32_t fromEnd, float t, float duration, float power);
float FrLimitValue(int32_t mode, float v, float lo, float hi);
// Yaw and pitch of a direction in 16-bit angle units; the pitch in radians.
float FrDirectionToAngles(int32_t out[3], float x, float y, float z);
uint8_t FrRandomByte(uint32_t i);
float FrRandomUnitAt(uint32_t i);
float FrNextRandomUnit();
void FrClampColor(float rgba[4]);
// Screen anchors over a display of w x h, by anchor mode 0-7 (modes table {0, 1, 2, 0x16, 6,
// 0x1A, 0xA, 0}: bit 0 full width, bit 2 a 16:9 area, bit 3 a 4:3 area, bit 4 its left side;
// other modes behave as 0): the horizontal anchor, the area's width, the vertical anchor.
float FrScreenAnchorX(int32_t mode, float w, float h);
float FrScreenAreaWidth(int32_t mode, float w, float h);
float FrScreenAnchorY(int32_t mode, float h);
// The curve sampled at `count` even steps over [0, length] as one line primitive in colour
// `colour` (an ABGR word), under `matrix` when given; nothing for fewer than 2 points.
void FrDrawCurveLine(const YqCurve* curve, const SvMatrix* matrix, int32_t count, uint32_t colour,
                     float length);
// The rotation rows back to identity; the translation stays.
void FrResetRotation(SvMatrix* m);
// Texel sizes w x h of a texture's first image in screen units of a screen's 2D aspect; 0 for
// a texture without images.
void FrTexelsToScreen(const SvScreen* screen, const SvTexture* texture, float* outX, float* outY,
                      float w, float h);
