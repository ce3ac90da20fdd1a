#pragma once
// The screen quad node: one textured quad in screen space, anchored to the display or
// following the screen position of its owner, drawn with its own depth, priority and blend.
#include <cstdint>

#include "tarn/sv/SvPrim.h"
#include "tarn/sv/node/EffectNode.h"

constexpr int32_t kEffectNodeScreenQuad = 10039;

class EffectNodeScreenQuad : public EffectNodeBase {
  public:
    explicit EffectNodeScreenQuad(FrEffectContext* ctx, FrEntityBlock* ent, FrElementBlock* elem,
                                  const FrNodeDef* nd)
        : EffectNodeBase(ctx, ent, elem, nd) {
        state |= kDrawable;
    }
    int32_t OnStart(SvMatrix* world, float dt) override;
    int32_t OnUpdate(SvMatrix* world, float dt) override;
    int32_t OnDraw(const SvMatrix* world, float) override;

    const SvTexturedVertex* Vertices() const { return vertices_; }
    bool Visible() const { return visible_ != 0; }
    // The priority a draw over attributes of `current` priority uses.
    int32_t DrawPriority(int32_t current) const {
        return current + priority_ < 0 ? 0 : current + priority_;
    }

  private:
    uint32_t record() const;
    void compute(const SvMatrix* world);

    int32_t placement_ = 0;
    int32_t priority_ = 0;
    int32_t blend_ = 0;
    float depth_ = 0.0f;
    float rect_[4] = {};
    SvTexturedVertex vertices_[4] = {};
    int32_t visible_ = 0;
};
