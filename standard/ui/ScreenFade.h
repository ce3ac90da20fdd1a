#pragma once
// ScreenFade: the one full-screen colour fade, updated early in every frame and drawn last.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class ScreenFade {
  public:
    DECLARE_HEAP_ALLOCATED

    enum State : int32_t { kClear = 0, kCovered = 1, kFadingIn = 2, kFadingOut = 3 };

    ScreenFade() = default;
    virtual ~ScreenFade() = default;
    void Init() {}
    void Term() {}
    // One frame: the step is frames per tick (vertical blanks per frame) / 60 seconds.
    void Update(int32_t framesPerTick = 2);
    void Draw();

    int32_t GetState() const { return state_; }
    bool IsClear() const { return state_ == kClear; }
    bool IsCovered() const { return state_ == kCovered; }
    void StartFadeIn(uint32_t colour, float seconds);
    void StartFadeOut(uint32_t colour, float seconds);
    void SetCovered(uint32_t colour);
    void SetClear();
    void Cover(uint32_t colour) { SetCovered(colour); }
    void Clear() { SetClear(); }
    void UpdateColour();

    uint32_t GetVertexColour() const { return vertexColour_; }
    float GetPosition() const { return position_; }
    float GetDuration() const { return duration_; }

  private:
    int32_t state_ = kClear;
    uint32_t colour_ = 0;
    uint32_t vertexColour_ = 0;
    float duration_ = 0.0f;
    float position_ = 0.0f;
};
