#pragma once
// SceneHuman: a scene actor's person as the scene controller poses it: the drawable figure it
// is bound to, its local matrix (the visibility mode's shift at 0.02 scale, or the close-up's
// frame), the draw mode, the expressions, the fade and the placement of its pose.
// Module of the match scene scripts.
#include <cstdint>

#include "standard/wq/wqMath.h"

class HumanFigure;
struct WqMotion;

// One pose: the motion, its time in script frames (two a motion frame), the face and hand
// values, where it plays (scene units), its turn (16-bit angle) and mirror flag.
struct SceneHumanPose {
    const WqMotion* motion = nullptr;
    float time = 0.0f;
    int32_t face = 0;
    int32_t hand = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    int32_t angle = 0;
    int32_t mirror = 0;
};

class SceneHuman {
  public:
    // Once: a second bind keeps the first figure; null leaves it unbound.
    void Bind(HumanFigure* figure);
    void Unbind();
    int32_t Bound() const { return bound_; }
    HumanFigure* Figure() const { return figure_; }

    // Shown in the highlighted or plain draw mode; modes 1 and 2 shift the figure so that its
    // root (at motion time 0, or now) stands over the pose's point; the local matrix is the
    // shift at scale 0.02.
    void SetVisibility(int32_t highlight, int32_t mode);
    // The pose, with a second one blended in by `weight` when given.
    void Pose(const SceneHumanPose& pose, const SceneHumanPose* second, float weight);
    // Part 0 the face, 1 the hands; codes 0..6 (others give 0).
    void SetExpression(int32_t part, int32_t code);
    // The close-up of a player motion: the motion from its start, facing the screen.
    void SetupCloseUp(const WqMotion* motion, int32_t shown, int32_t modeCode);
    // The fade of a close-up over its motion time; the alpha set, the motion time returned.
    float FadeStep();
    // Turns the head toward a point (scene units) by `weight`: at once on the first frame, later
    // its yaw eases a quarter of the way each call; pitch and tilt are kept in bounds.
    void LookAt(const WqVector& target, int32_t first, float weight);
    // The head faces its motion again.
    void ClearLook();
    int32_t HeadYaw() const { return headYaw_; }
    int32_t HeadPitch() const { return headPitch_; }
    // Hidden until the next SetVisibility.
    void Hide() { shown_ = 0; }

    // The figure's placement this frame: the pose's point and turn over the local matrix.
    const WqMatrix& Placement() const { return placement_; }
    const WqMatrix& Local() const { return local_; }
    int32_t Shown() const { return bound_ != 0 && shown_ != 0; }
    int32_t Highlighted() const { return highlight_; }
    int32_t Face() const { return face_; }
    int32_t Hand() const { return hand_; }
    int32_t CloseUp() const { return closeUp_; }
    float Alpha() const { return alpha_; }
    // The two blend words: the first and second pose's motion values.
    int32_t BlendWord(int32_t i) const { return blendWords_[i & 1]; }

  private:
    void Place();
    HumanFigure* figure_ = nullptr;
    int32_t bound_ = 0;
    int32_t shown_ = 0;
    int32_t highlight_ = 0;
    int32_t closeUp_ = 0;
    int32_t face_ = 0;
    int32_t hand_ = 0;
    int32_t blendWords_[2] = {0, 0};
    int32_t headYaw_ = 0;
    int32_t headPitch_ = 0;
    float alpha_ = 1.0f;
    float position_[3] = {0.0f, 0.0f, 0.0f};
    int32_t angle_ = 0;
    WqMatrix local_ = {};
    WqMatrix placement_ = {};
};
