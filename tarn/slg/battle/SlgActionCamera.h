#pragma once
// The action camera as the battle's directors use it (a stand-in until the battle camera system
// places it): one instance while it runs, its placement request, camera kind, timer in frames of
// 1/60 s and its activation. It moves no camera yet.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class SlgActionCamera {
  public:
    static SlgActionCamera* GetInstance();
    // Starts the camera (the running one when there is one).
    static SlgActionCamera* Start();
    static void End();

    // A distance view: the look point seen from the side point, at a height and distance; with
    // the search the placement avoids walls.
    void SetDistanceViewSafe(const SvVector* look, const SvVector* side, float height,
                             float distance, int search);
    void StartTimer(float from) { timer_ = from; }
    // Advances the timer by a frame step (1/60 s units).
    void Step(float frames) { timer_ += frames; }
    // Whether the timer reached `frames` (the mode word is kept for the callers' form).
    int IsTimeUp(int32_t mode, float frames) const;
    void Activate() { active_ = 1; }
    int IsActive() const { return active_; }

    int32_t cameraKind = 0;
    SvVector look = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector side = {0.0f, 0.0f, 0.0f, 1.0f};
    float height = 0.0f;
    float distance = 0.0f;

  private:
    float timer_ = 0.0f;
    int active_ = 0;
};
