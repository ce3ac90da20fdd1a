#pragma once
// The sprite particle emitter node: bursts at a fixed interval from a point, sphere or box
// around the owner, integrated and drawn as one billboard list of the primitive batch.
#include <cstdint>

#include "tarn/sv/SvPrim.h"
#include "tarn/sv/node/EffectNode.h"

class YqCurve;

constexpr int32_t kEffectNodeParticles = 10024;
constexpr int32_t kEffectNodeTrailParticles = 10028;

// Reports a node error (code, formatted text) through the game's error dialog once one is set.
using EffectNodeReportFn = void (*)(int32_t code, int32_t max, int32_t set);
void EffectNodeSetReport(EffectNodeReportFn fn);
void EffectNodeReport(int32_t code, int32_t max, int32_t set);

struct EffectParticle {
    float accel[4];
    float velocity[4];
    float position[4];
    float scaleTime;
    float colourTime;
    float life;
    float frameTimer;
    float width;
    float height;
    int32_t frame;
    int32_t rotation;
    int32_t dead;
    int32_t prev;  // pool indices, -1 for none
    int32_t next;
    int32_t reserved;
};
static_assert(sizeof(EffectParticle) == 96);

// A colour or scale key as read at Start: time and up to four values.
struct EffectParticleKey {
    float time;  // accumulated
    float v[4];
};

// The cell numbers of an emitter's parameters (-1: the emitter has none).
struct EffectParticleCells {
    int32_t kShape;
    int32_t kSpace;
    int32_t kCentre;
    int32_t kRadius;
    int32_t kBox;
    int32_t kWidth;
    int32_t kHeight;
    int32_t kKeepAspect;
    int32_t kScaleOn;
    int32_t kScaleKeys;
    int32_t kScaleLoop;
    int32_t kColourMode;
    int32_t kBlend;
    int32_t kCapacity;
    int32_t kInterval;
    int32_t kPerEmission;
    int32_t kLimitKind;
    int32_t kLimit;
    int32_t kRotationOn;
    int32_t kRotation;
    int32_t kFollow;
    int32_t kVelocityMode;
    int32_t kVelocity;
    int32_t kRadial;
    int32_t kAccel;
    int32_t kEndRule;
    int32_t kLifetime;
    int32_t kPrewarm;
    int32_t kColourKeys;
    int32_t kColourLoop;
    int32_t kTexAnim;
    int32_t kTexSlot;
    int32_t kTexEntry;
    int32_t kFrameTime;
    int32_t kFrameLoop;
    int32_t kColumns;
    int32_t kRows;
    int32_t kFirst;
    int32_t kLast;
    int32_t kRandomStart;
    int32_t kFilter;
    int32_t kPath;
    int32_t reportCode;
};

class EffectNodeParticles : public EffectNodeBase {
  public:
    explicit EffectNodeParticles(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                                 const FrNodeDef* nd);
    ~EffectNodeParticles() override;
    EffectNodeParticles(const EffectNodeParticles&) = delete;
    EffectNodeParticles& operator=(const EffectNodeParticles&) = delete;
    int32_t OnStart(SvMatrix* world, float dt) override;
    int32_t OnUpdate(SvMatrix* world, float dt) override;
    int32_t OnFinish(SvMatrix* world, float dt) override;
    int32_t OnDraw(const SvMatrix* world, float) override;
    void StopEmission() override;
    void StartEmission() override;

    int32_t LiveCount() const { return live_; }
    int32_t EmittedCount() const { return emitted_; }
    // The records written by the last draw.
    const SvBillboard* Vertices() const { return vertices_; }
    int32_t VertexCount() const { return written_; }
    const EffectParticle* Pool() const { return pool_; }
    int32_t FirstLive() const { return liveHead_; }

  protected:
    EffectNodeParticles(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                        const FrNodeDef* nd, const EffectParticleCells& cells, bool trail);
    // Emits one particle; at `at` (a path position) when given.
    void emitOne(const SvMatrix* world, const SvVector* at = nullptr);
    void cameraAxes();
    void recycle();
    bool limitAllows() const;
    EffectParticle* pool() { return pool_; }
    const EffectParticleCells* L_;
    bool trail_ = false;
    float step_ = 0.0f;
    int32_t emitting_ = 1;

  private:
    void release();
    bool readKeys(uint32_t list, int values, EffectParticleKey** out, int32_t* count);
    void emitBurst(const SvMatrix* world);
    void stepParticle(EffectParticle& p, float step);
    void advanceFrame(EffectParticle& p, float step) const;
    uint32_t colourOf(EffectParticle& p, float step) const;
    void scaleOf(EffectParticle& p, float step, float* sx, float* sy) const;
    void followRotation(EffectParticle& p) const;
    float rangeValue(int32_t cell);

    EffectParticle* pool_ = nullptr;
    SvBillboard* vertices_ = nullptr;
    int32_t capacity_ = 0;
    int32_t liveHead_ = -1;
    int32_t freeHead_ = -1;
    int32_t live_ = 0;
    int32_t written_ = 0;
    const SvTexture* texture_ = nullptr;
    int32_t entry_ = 0;
    int32_t blend_ = 0;
    int32_t frames_ = 1;
    int32_t columns_ = 1;
    int32_t rows_ = 1;
    float invColumns_ = 1.0f;
    float invRows_ = 1.0f;
    int32_t playMode_ = 0;
    float scalePeriod_ = 0.0f;
    float slope_[2] = {};
    float scale0_[2] = {1.0f, 1.0f};
    YqCurve* scaleCurve_ = nullptr;
    EffectParticleKey* colourKeys_ = nullptr;
    int32_t colourCount_ = 0;
    float colourPeriod_ = 0.0f;
    float timer_ = 0.0f;
    float emittedTime_ = 0.0f;
    int32_t emitted_ = 0;
    SvVector right_{1, 0, 0, 0};
    SvVector up_{0, 1, 0, 0};
    uint32_t byte_ = 0;
};

// Emits along the path its owner travelled since the previous frame.
class EffectNodeTrailParticles : public EffectNodeParticles {
  public:
    explicit EffectNodeTrailParticles(FrEffectContext* ctx, FrEntityBlock* ent,
                                      FrElementBlock* elem, const FrNodeDef* nd);
    ~EffectNodeTrailParticles() override;
    int32_t OnStart(SvMatrix* world, float dt) override;
    int32_t OnUpdate(SvMatrix* world, float dt) override;
    int32_t OnFinish(SvMatrix* world, float dt) override;
    // Code 0: the argument is the guest address of a vector added to every path point and live
    // particle; other codes are ignored.
    int32_t Command(int32_t code, int32_t argument) override;
    void Shift(const SvVector& by);
    int32_t PathFill() const { return fill_; }

  private:
    // The emitter's position this frame: the offset through the owner model's attached node,
    // else on the given matrix's translation.
    SvVector emitterPoint(const SvMatrix* world) const;
    SvVector points_[5] = {};
    int32_t pointCount_ = 2;
    int32_t fill_ = 0;
    bool latch_ = false;
    float running_ = 0.0f;
    YqCurve* path_ = nullptr;
};
