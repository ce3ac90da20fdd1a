#pragma once
// The sprite batch of the 2D layout quads: the last texture table, texture slot, blend, clamp
// and filter modes sent to the 3D library's screen-space primitives, so that quads of equal
// state share one primitive batch. The GE frame manager keeps the one batch of the program
// (its suspend and reset calls forward here); anything that draws another way wraps its
// drawing in Suspend and Reset.
// Module of the screen framework; it draws through the 3D library.
#include <cstdint>

struct WqTextureTable;

// One vertex of a sprite quad as the textured primitives take it (colour 0xRRGGBBAA).
struct SpriteVertex {
    float x, y;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(SpriteVertex) == 20);

class SpriteBatch {
  public:
    // No texture, slot -1, blend 1, clamp 1 and 1, filter 0, suspended.
    void Reset();
    // Ends the open primitive batch unless already suspended.
    void Suspend();
    // Draws four strip-ordered vertices; a quad whose four alphas are 0 is skipped without
    // touching the batch. Without a table or with a negative slot the quad is untextured.
    void DrawQuad(const WqTextureTable* table, int32_t slot, const SpriteVertex* v4, int32_t blend,
                  int32_t clampU, int32_t clampV, int32_t filter);

    bool IsSuspended() const { return suspended_; }
    // Figures: batches started and quads drawn since the counters were cleared.
    uint32_t Batches() const { return batches_; }
    uint32_t Quads() const { return quads_; }
    void ClearCounters() { batches_ = quads_ = 0; }

  private:
    const WqTextureTable* table_ = nullptr;
    int32_t slot_ = -1;
    int32_t blend_ = 1;
    int32_t clampU_ = 1;
    int32_t clampV_ = 1;
    int32_t filter_ = 0;
    bool suspended_ = true;
    uint32_t batches_ = 0;
    uint32_t quads_ = 0;
};

// The program's sprite batch.
SpriteBatch& SharedSpriteBatch();
