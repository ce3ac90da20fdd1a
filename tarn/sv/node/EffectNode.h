#pragma once
// The game's render node classes of the node library: colour, transform and texture animators
// that change their owner's matrix, colour or texture coordinates each step. They share the
// parameter cells of node data, the time bases, the random sources and the key player.
// Module of tarn_psp; it may use tarn/ferrolin, tarn/sv (with its object layer) and
// platform/mem.
#include <cstdint>

#include "tarn/ferrolin/FrNode.h"
#include "tarn/ferrolin/FrNodeRegistry.h"

class FrEntity;

// Type numbers.
constexpr int32_t kEffectNodeColorKeys = 10022;
constexpr int32_t kEffectNodeSpin = 10025;
constexpr int32_t kEffectNodeScaleKeys = 10026;
constexpr int32_t kEffectNodeScaleKeysRandom = 10027;
constexpr int32_t kEffectNodeAccelMove = 10029;
constexpr int32_t kEffectNodeVelocityMove = 10030;
constexpr int32_t kEffectNodeMoveKeys = 10032;
constexpr int32_t kEffectNodeDrift = 10033;
constexpr int32_t kEffectNodeRandomVelocityMove = 10034;
constexpr int32_t kEffectNodeMoveKeysRandom = 10035;
constexpr int32_t kEffectNodeRandomDrift = 10036;
constexpr int32_t kEffectNodeUvScroll = 10037;
constexpr int32_t kEffectNodeBillboard = 10038;

// The factory of a class built here, or null.
const FrNodeClassDesc* EffectNodeFindClass(int32_t type);

// The frame every class shares.
class EffectNodeBase : public FrNode {
  public:
    static constexpr uint32_t kSteppedOnce = 0x1;
    static constexpr uint32_t kFlagBit1 = 0x2;

    explicit EffectNodeBase(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                            const FrNodeDef* nd)
        : FrNode(ctx, ent, elem, nd) {}
    // AfterEnd of the animators: the definition's hold bit; without it running clears.
    int32_t OnUpdateAfterEnd(SvMatrix* world, float dt) override;

  protected:
    uint32_t cellWord(int32_t k) const { return FrCellWord(params, k); }
    float cellFloat(int32_t k) const { return FrCellFloat(params, k); }
    int32_t cellInt(int32_t k) const { return int32_t(cellWord(k)); }
    // The time of a time-base mode (0 node, 1 second owner, 2 minus the group's start, 3 also
    // minus the definition's start).
    float timeBase(int32_t mode) const;
    // Starts a random draw of `mode`; values then come from random().
    void beginDraw(int32_t mode);
    float random(float lo, float hi);
    bool running() const { return (flags & (kRunning | kFailed)) == kRunning; }
    // The owner entity when it has a model, else null.
    FrEntity* modelEntity() const;
    // The model node the owner entity's definition names (its index selector 0: the index, 1:
    // looked up through the model; other selectors name none), or -1.
    int32_t attachedNode() const;

    int32_t randomMode_ = 0;
    int32_t randomIndex_ = 0;
};

// The key player of the key-framed classes: from, to and output of up to three values.
struct EffectKeyPlayer {
    uint32_t list = 0;   // guest address of {count, cells}
    uint32_t count = 0;  // keys
    uint32_t keys = 0;   // guest address of the key cells
    int32_t index = 0;
    uint32_t record = 0;  // the current key record's cells
    float from[4] = {};
    float to[4] = {};
    float output[4] = {};
    float remaining = 0.0f;
    float pending = 0.0f;
    float duration = 0.0f;
    float power = 1.0f;
    int32_t mode = 0;
    int32_t ease = 0;
    int32_t cont = 0;

    // Reads the key list of a cell value; false when it is missing or empty.
    bool Open(uint32_t listAddress);
    // The record cells of key i.
    uint32_t Record(int32_t i) const;
};

// The interpolation weight for elapsed e of duration d with power p, mode m and ease flag f.
float EffectKeyWeight(float e, float d, float p, int32_t m, int32_t f);

// Scale and move keys, plain or with random key values.
class EffectNodeKeys : public EffectNodeBase {
  public:
    enum class Kind { Scale, ScaleRandom, Move, MoveRandom };
    EffectNodeKeys(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                   const FrNodeDef* nd, Kind kind);
    int32_t OnStart(SvMatrix* world, float dt) override;
    int32_t OnUpdate(SvMatrix* world, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* world, float dt) override;
    int32_t Command(int32_t code, int32_t argument) override;
    const float* Output() const { return player_.output; }
    int32_t KeyIndex() const { return player_.index; }

  private:
    // Loads key i; 0 for a key of duration 0 (the output then is its value).
    int32_t load(int32_t i, bool redraw);
    bool randomKeys() const { return kind_ == Kind::ScaleRandom || kind_ == Kind::MoveRandom; }
    Kind kind_;
    EffectKeyPlayer player_;
};

template <EffectNodeKeys::Kind K>
class EffectNodeKeysOf : public EffectNodeKeys {
  public:
    explicit EffectNodeKeysOf(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                              const FrNodeDef* nd)
        : EffectNodeKeys(ctx, ent, elem, nd, K) {}
};
using EffectNodeScaleKeys = EffectNodeKeysOf<EffectNodeKeys::Kind::Scale>;
using EffectNodeScaleKeysRandom = EffectNodeKeysOf<EffectNodeKeys::Kind::ScaleRandom>;
using EffectNodeMoveKeys = EffectNodeKeysOf<EffectNodeKeys::Kind::Move>;
using EffectNodeMoveKeysRandom = EffectNodeKeysOf<EffectNodeKeys::Kind::MoveRandom>;

class EffectNodeColorKeys : public EffectNodeBase {
  public:
    explicit EffectNodeColorKeys(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                                 const FrNodeDef* nd);
    int32_t OnStart(SvMatrix* world, float dt) override;
    int32_t OnUpdate(SvMatrix* world, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* world, float dt) override;
    int32_t Command(int32_t code, int32_t argument) override;
    float Output(int channel) const { return channels_[channel & 3].output[0]; }
    bool Stopped(int channel) const { return stopped_[channel & 3]; }

  private:
    int32_t load(int channel, int32_t i);
    void step(int channel, float dt);
    EffectKeyPlayer channels_[4];
    bool stopped_[4] = {};
};

class EffectNodeSpin : public EffectNodeBase {
  public:
    explicit EffectNodeSpin(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                            const FrNodeDef* nd)
        : EffectNodeBase(ctx, ent, elem, nd) {}
    int32_t OnStart(SvMatrix* world, float dt) override;
    int32_t OnUpdate(SvMatrix* world, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* world, float dt) override;
    const int32_t* Angles() const { return angles_; }

  private:
    void draw();
    float speed_[3] = {};
    int32_t angles_[3] = {};
};

// Moves: acceleration, velocity, drift and their random forms.
class EffectNodeMove : public EffectNodeBase {
  public:
    enum class Kind { Accel, Velocity, Drift, RandomVelocity, RandomDrift };
    EffectNodeMove(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                   const FrNodeDef* nd, Kind kind)
        : EffectNodeBase(ctx, ent, elem, nd), kind_(kind) {}
    int32_t OnStart(SvMatrix* world, float dt) override;
    int32_t OnUpdate(SvMatrix* world, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* world, float dt) override;
    const SvVector& Offset() const { return offset_; }

  private:
    void draw();
    Kind kind_;
    SvVector speed_{0, 0, 0, 0};
    SvVector offset_{0, 0, 0, 0};
};

template <EffectNodeMove::Kind K>
class EffectNodeMoveOf : public EffectNodeMove {
  public:
    explicit EffectNodeMoveOf(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                              const FrNodeDef* nd)
        : EffectNodeMove(ctx, ent, elem, nd, K) {}
};
using EffectNodeAccelMove = EffectNodeMoveOf<EffectNodeMove::Kind::Accel>;
using EffectNodeVelocityMove = EffectNodeMoveOf<EffectNodeMove::Kind::Velocity>;
using EffectNodeDrift = EffectNodeMoveOf<EffectNodeMove::Kind::Drift>;
using EffectNodeRandomVelocityMove = EffectNodeMoveOf<EffectNodeMove::Kind::RandomVelocity>;
using EffectNodeRandomDrift = EffectNodeMoveOf<EffectNodeMove::Kind::RandomDrift>;

class EffectNodeUvScroll : public EffectNodeBase {
  public:
    explicit EffectNodeUvScroll(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                                const FrNodeDef* nd)
        : EffectNodeBase(ctx, ent, elem, nd) {}
    int32_t OnUpdate(SvMatrix* world, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* world, float dt) override;
    float U() const { return u_; }
    float V() const { return v_; }

  private:
    float u_ = 0.0f;
    float v_ = 0.0f;
};

// Places the owner in front of its camera, facing it.
class EffectNodeBillboard : public EffectNodeBase {
  public:
    explicit EffectNodeBillboard(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                                 const FrNodeDef* nd);
    int32_t OnStart(SvMatrix* world, float dt) override;
    int32_t OnUpdate(SvMatrix* world, float dt) override;
    const SvMatrix& Matrix() const { return matrix_; }

  private:
    SvMatrix matrix_;
};
