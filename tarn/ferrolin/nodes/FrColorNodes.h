#pragma once
// The colour modulation nodes (types 200-207): each computes an RGBA colour every update and
// combines it into its element's primary or secondary colour (multiply, add or subtract);
// and the clear colour node (type 607), which hands the element's colour to the screen clear.
#include <cstdint>

#include "tarn/ferrolin/FrNode.h"
#include "tarn/ferrolin/nodes/FrNodeParams.h"

// target op= colour for all four components (0 multiply, 1 add, 2 subtract, other: none);
// the secondary colour with `second`, else the primary one, which is then marked written.
void FrColorApply(FrElementBlock* block, int32_t op, int32_t second, const float colour[4]);

class FrColorNode : public FrNode {
  public:
    FrColorNode(FrEffectContext* context, FrEntityBlock* entityBlock, FrElementBlock* elementBlock,
                const FrNodeDef* def, int32_t secondCell, int32_t opCell);
    // Not visible: stops applying. Returns the visible flag.
    int32_t OnUpdateAfterEnd(SvMatrix* m, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;

    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

  protected:
    // lo..hi of draw n by random mode (seeded from now for modes 0 and 1).
    float randomRange(int32_t mode, float lo, float hi, uint32_t n) const;
    int32_t secondCell_;
    int32_t opCell_;
};

class FrColorConstNode : public FrColorNode {
  public:
    FrColorConstNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
};

class FrColorPulseNode : public FrColorNode {
  public:
    FrColorPulseNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;

    float degreesPerUnit = 0.0f;
    float half[4] = {};
};

class FrColorRandomNode : public FrColorNode {
  public:
    FrColorRandomNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;

  private:
    void draw();
};

class FrColorWaveNode : public FrColorNode {
  public:
    FrColorWaveNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;

    float degreesPerUnit = 0.0f;
    float high[4] = {};
    float half[4] = {};
    float phase = 0.0f;
    int32_t firstDone = 0;

  private:
    void draw();
    void evaluate();
};

// One channel of a key node.
struct FrColorChannel {
    FrRecordList keys;
    int32_t index = 0;
    uint32_t key = 0;  // the current key's cells
    float output = 0.0f;
    float from = 0.0f;
    float to = 1.0f;
    float remaining = 0.0f;
    float carried = 0.0f;
    float duration = 0.0f;
    float power = 1.0f;
    int32_t stopped = 0;
};

class FrColorKeyNode : public FrColorNode {
  public:
    FrColorKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
    // Jump to a key: mode 1 key bits >> 16 of the channels in bits 0-3; mode 0 the current
    // keys' jump targets. The last load's result.
    int32_t Command(int32_t mode, int32_t bits) override;

    FrColorChannel channels[4];

  protected:
    FrColorKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el, const FrNodeDef* d,
                   int32_t timeKindCell, int32_t secondCell, int32_t opCell, bool random);
    // Loads key `index` of channel `ch`; 0 for a key of duration 0 (the output is its value).
    int32_t load(int ch, int32_t index, bool first, bool keepFrom);
    void run(float step);
    // Cells of a key record.
    int32_t easeCell_, durationCell_, flagCell_, continueCell_;
    int32_t timeKindCell_;
    bool random_;
};

class FrColorRandomKeyNode : public FrColorKeyNode {
  public:
    FrColorRandomKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                         const FrNodeDef* d);
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t Command(int32_t, int32_t) override { return 0; }

    int32_t firstDone = 0;
};

class FrColorDistanceNode : public FrColorNode {
  public:
    FrColorDistanceNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                        const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};

class FrColorAngleNode : public FrColorNode {
  public:
    FrColorAngleNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;

    SvVector axis{0, 0, 0, 0};
};

class FrClearColorNode : public FrNode {
  public:
    FrClearColorNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el, const FrNodeDef* d)
        : FrNode(c, e, el, d) {}
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};

// The colour of distance (or angle) keys {distance, R, G, B, A} at d: the first key at or
// beyond d, interpolated from the one before; before the first its colour, past the last the
// last's. False for an empty list.
bool FrColorAtDistance(const FrRecordList& keys, float d, float out[4]);
