#pragma once
// The range ring overlay: a circle of dots around the screen centre, or for a negative range a
// capsule of two half circles, rebuilt on every value, never per frame.
#include <cstdint>
#include <memory>

#include "tarn/if/IfParts.h"
#include "tarn/sv/SvPrim.h"

class SlgIfRangeRing : public IfParts {
  public:
    static constexpr uint32_t kDotColour = 0xff0080ffu;

    SlgIfRangeRing(int16_t id, IfProduct* owner) : IfParts(id, owner, kIfKindSprite) {}

    // The radius becomes |value|: a ring for 0 and more, a capsule below 0.
    void SetUserValue(int32_t value) override;
    int32_t GetUserValue() override { return int32_t(radius_); }
    void Draw(const SvVector* colour, float alpha) override;
    void BuildRing();
    void BuildCapsule();

    float GetRadius() const { return radius_; }
    int GetVertexCount() const { return count_; }
    const SvColouredVertex* GetVertices() const { return vertices_.get(); }

  private:
    // Frees the old buffer, then allocates `count` vertices (none when memory runs out).
    SvColouredVertex* allocate(int count);
    void putDot(int dot, float x, float y);

    std::unique_ptr<SvColouredVertex[]> vertices_;
    float radius_ = 1.0f;
    int count_ = 0;
};
