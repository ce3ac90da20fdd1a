#pragma once
// The draw walk of one product: loads the identity matrix, lowers the environment's draw
// priority by 20 and makes it current, and opens a primitive batch on layer 2 for the walk;
// parts flagged 0x40000 are not drawn. On screen the batch is drawn without the environment's
// camera (screen pixels stay screen pixels under the battle camera). The destructor restores the
// priority and closes the batch.
#include <cstdint>

#include "tarn/if/IfDrawPass.h"

class SvEnv;

class IfDrawScope : public IfDrawPass {
  public:
    explicit IfDrawScope(SvEnv* env = nullptr) : IfDrawScope(env, 1) {}
    ~IfDrawScope() override;
    int Accepts(IfParts* part) override;

    // Vertex kinds of the parts in the battle-draw batch. On screen the parts' positions are
    // screen pixels and go through the 2D projection (the screen-space kinds): the world-space
    // ones would go through the root environment's perspective camera and land around the
    // screen centre at half size. An off-screen scope's environment carries its own
    // orthographic screen for its canvas and takes the world-space kinds.
    static int TexturedKind();
    static int ColouredKind();

  protected:
    // While set, the batch kinds are the world-space ones (an off-screen canvas environment).
    static int32_t s_worldKinds;

    // `onScreen` 0: an off-screen canvas, whose batch goes through its environment's camera.
    IfDrawScope(SvEnv* env, int onScreen);

    // Restores the priority and closes the batch, once, ahead of the destructor.
    void Close();

    SvEnv* env_;

  private:
    int32_t batchOpen_ = 0;
    int32_t closed_ = 0;
    uint16_t savedPriority_ = 0;
};
