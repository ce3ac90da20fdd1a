#pragma once
// StadiumObject: the scene controller's stadium, the 3D stadium of the presentation set up
// once from the graphic resources' stadium model, its crowd cheering with the playing scene's
// side flags, animated every frame and linked into the scene being drawn.
// Module of the match scene scripts; it uses the 3D presentation's stadium.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/Stadium.h"

class StadiumModel;

class StadiumObject {
  public:
    DECLARE_HEAP_ALLOCATED
    StadiumObject() = default;
    ~StadiumObject() { Unbind(); }
    StadiumObject(const StadiumObject&) = delete;
    StadiumObject& operator=(const StadiumObject&) = delete;

    // Once, from a model that has finished loading; 0 when it cannot be bound (the stadium is
    // then not drawn).
    int32_t Bind(const StadiumModel* model);
    // Waits for the GE before the draw lists go.
    void Unbind();
    int32_t Bound() const { return bound_; }
    // The three side inputs of the crowd: side 0's stand, side 1's, the neutral stand.
    void SetSides(int32_t first, int32_t second, int32_t third);
    void Step();
    void Draw();
    const Stadium& Get() const { return stadium_; }

  private:
    Stadium stadium_;
    int32_t bound_ = 0;
};
