#pragma once
// The draw walk of one product: loads the identity matrix, lowers the environment's draw
// priority by 20 and makes it current, and opens a primitive batch on layer 2 for the walk;
// parts flagged 0x40000 are not drawn. The destructor restores the priority and closes the
// batch.
#include <cstdint>

#include "tarn/if/IfDrawPass.h"

class SvEnv;

// Vertex kinds of the parts in the battle-draw batch. Part positions are screen pixels, so the
// batch takes the screen-space kinds (2D projection): the world-space ones would go through the
// environment's perspective and place the parts around the screen centre at a depth's scale.
constexpr int kIfBatchTextured = 3;
constexpr int kIfBatchColoured = 4;

class IfDrawScope : public IfDrawPass {
  public:
    explicit IfDrawScope(SvEnv* env = nullptr);
    ~IfDrawScope() override;
    int Accepts(IfParts* part) override;

  protected:
    // Restores the priority and closes the batch, once, ahead of the destructor.
    void Close();

    SvEnv* env_;

  private:
    int32_t batchOpen_ = 0;
    int32_t closed_ = 0;
    uint16_t savedPriority_ = 0;
};
