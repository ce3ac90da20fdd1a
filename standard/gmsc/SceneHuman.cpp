/*
 * Turns scene poses into settings on a bound figure and into the matrix that places it. Callers
 * bind first; the other methods do nothing of note while unbound. Pose, SetVisibility and
 * SetupCloseUp change the turn, position or local matrix and finish with Place, which combines
 * them. LookAt reads that placement, so it belongs after them in a frame.
 */
#include "standard/gmsc/SceneHuman.h"

#include <algorithm>
#include <cmath>

#include "standard/gmsc/SceneDrawables.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/wq/wqMotion.h"

namespace {

// Scene units to drawn units, for the figure's size and its positions alike: 100 scene units
// become 2.
constexpr float kScale = 0.02f;

// A pose's time on its motion: half its script frames, kept inside the motion.
float MotionTime(const SceneHumanPose& pose) {
    // Time 50 becomes 25, or 20 on a motion that ends at 20. Without a motion the half is returned
    // as it is.
    float t = pose.time * 0.5f;
    if (pose.motion != nullptr) {
        t = t < pose.motion->start ? pose.motion->start : t;
        t = t > pose.motion->end ? pose.motion->end : t;
    }
    return t;
}

}  // namespace

void SceneHuman::Bind(HumanFigure* figure) {
    if (bound_ != 0 || figure == nullptr) {
        return;
    }
    figure_ = figure;
    // The scene sets the motion time each frame; the figure's own clock stands still.
    figure_->SetSpeed(0.0f);
    figure_->SetBlendEnable(0);
    figure_->SetAlphaEnable(0);
    wqMatIdentity(&local_);
    blendWords_[0] = blendWords_[1] = 0;
    face_ = hand_ = 0;
    closeUp_ = 0;
    shown_ = 0;
    alpha_ = 1.0f;
    bound_ = 1;
    Place();
}

// The figure is only let go, not deleted; its owner must keep it alive until this call.
void SceneHuman::Unbind() {
    figure_ = nullptr;
    bound_ = 0;
    shown_ = 0;
}

void SceneHuman::SetVisibility(int32_t highlight, int32_t mode) {
    if (bound_ == 0) {
        return;
    }
    highlight_ = highlight != 0 ? 1 : 0;
    shown_ = 1;
    float shift[2] = {0.0f, 0.0f};
    if (mode == 1 || mode == 2) {
        WqPose root = {};
        // Mode 1 takes the root at time 0, so the motion's own travel still shows. Mode 2 takes it
        // at the current frame and cancels the travel, so it needs a call after each Pose.
        figure_->SampleNode1(&root, mode == 1 ? 0.0f : figure_->GetFrame());
        // The shift is applied after the scale in local_, hence the factor here: a root at x 50
        // gives -1. Height is not shifted.
        shift[0] = -root.translation.x * kScale;
        shift[1] = -root.translation.z * kScale;
    }
    WqMatrix scale;
    wqMatScaling(&scale, kScale, kScale, kScale);
    WqMatrix move;
    wqMatTranslation(&move, shift[0], 0.0f, shift[1]);
    wqMatMultiply(&local_, &move, &scale);
    Place();
}

void SceneHuman::Pose(const SceneHumanPose& pose, const SceneHumanPose* second, float weight) {
    if (bound_ == 0) {
        return;
    }
    figure_->SetMotion(pose.motion);
    const float t = MotionTime(pose);
    figure_->SetFrame(t);
    figure_->mirror[0] = pose.mirror != 0 ? 1 : 0;
    face_ = pose.face;
    hand_ = pose.hand;
    blendWords_[0] = pose.face;
    if (second != nullptr) {
        figure_->SetBlendMotion(second->motion);
        figure_->SetBlendFrames(t, MotionTime(*second), weight);
        figure_->SetBlendEnable(1);
        figure_->mirror[1] = second->mirror != 0 ? 1 : 0;
        blendWords_[1] = second->face;
        // The second pose's place seen from the first, in the second pose's own turn.
        const float dx = second->position[0] - pose.position[0];
        const float dz = second->position[2] - pose.position[2];
        WqMatrix turn;
        wqMatRotationY(&turn, -second->angle);
        // With a second angle of 0 the turn is the identity, so a second pose 30 units further
        // along x gives the offset (30, 0, 0). Unlike in Place, the offset stays in scene units.
        const WqVector offset = {turn.m[0] * dx + turn.m[8] * dz, 0.0f,
                                 turn.m[2] * dx + turn.m[10] * dz, 1.0f};
        // The 16-bit cast wraps the difference to the short way round: 30000 minus -30000 is
        // 60000, which becomes -5536.
        figure_->SetBlendOffset(offset, static_cast<int16_t>(pose.angle - second->angle));
    } else {
        figure_->SetBlendEnable(0);
        blendWords_[1] = 0;
    }
    figure_->SetVariantA(face_);
    figure_->SetVariantB(hand_);
    position_[0] = pose.position[0];
    position_[1] = pose.position[1];
    position_[2] = pose.position[2];
    angle_ = pose.angle;
    figure_->SetPoseDue();
    Place();
}

// Holds only until the next Pose, which sets its own face and hand values. The blend words are not
// changed.
void SceneHuman::SetExpression(int32_t part, int32_t code) {
    if (bound_ == 0) {
        return;
    }
    const int32_t value = SceneExpressionValue(part, code);
    if (part == 0) {
        face_ = value;
        figure_->SetVariantA(value);
    } else {
        hand_ = value;
        figure_->SetVariantB(value);
    }
}

void SceneHuman::SetupCloseUp(const WqMotion* motion, int32_t shown, int32_t modeCode) {
    if (bound_ == 0) {
        return;
    }
    figure_->SetBlendEnable(0);
    figure_->SetMotion(motion);
    figure_->SetFrame(0.0f);
    figure_->SetPoseDue();
    closeUp_ = 1;
    WqMatrix scale;
    wqMatScaling(&scale, kScale, kScale, kScale);
    WqMatrix turn;
    wqMatRotationY(&turn, -16383);
    WqMatrix grow;
    wqMatScaling(&grow, 1.6f, 1.6f, 1.6f);
    WqMatrix move;
    wqMatTranslation(&move, 0.0f, -6.8f, -3.0f);
    WqMatrix a;
    // The steps apply as scale, near quarter turn, 1.6 growth, then move, so the figure ends at
    // scale 0.032 while the move keeps its full length. Position and angle are zeroed below, which
    // makes the placement equal this matrix.
    wqMatMultiply(&a, &turn, &scale);
    WqMatrix b;
    wqMatMultiply(&b, &grow, &a);
    wqMatMultiply(&local_, &move, &b);
    position_[0] = position_[1] = position_[2] = 0.0f;
    angle_ = 0;
    shown_ = shown != 0 ? 1 : 0;
    // Mode code 3 sets face and hands to 1 and other codes below 5 set 0; from 5 up both keep
    // their values.
    if (modeCode < 5) {
        face_ = hand_ = modeCode == 3 ? 1 : 0;
        figure_->SetVariantA(face_);
        figure_->SetVariantB(hand_);
    }
    Place();
}

float SceneHuman::FadeStep() {
    if (bound_ == 0) {
        return 0.0f;
    }
    highlight_ = 0;
    const float t = figure_->GetFrame();
    alpha_ = SceneFadeAlpha(t);
    figure_->SetAlphaEnable(1);
    figure_->SetAlpha(alpha_);
    return t;
}

void SceneHuman::LookAt(const WqVector& target, int32_t first, float weight) {
    if (bound_ == 0) {
        return;
    }
    // 16-bit angle units per radian, 65536 / (2 * pi), so a quarter turn is 16384.
    constexpr float kUnits = 10430.378f;
    WqMatrix head;
    figure_->GetHeadMatrixUnturned(&placement_, &head);
    // The target in the head's frame; its columns carry the scale, which the normalising drops.
    const float p[3] = {target.x * kScale - head.m[12], target.y * kScale - head.m[13],
                        target.z * kScale - head.m[14]};
    float d[3];
    for (int32_t c = 0; c < 3; ++c) {
        d[c] = head.m[4 * c] * p[0] + head.m[4 * c + 1] * p[1] + head.m[4 * c + 2] * p[2];
    }
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A target at the head itself has no direction, so the previous turn stays. The negated test
    // also catches a length that is not a number.
    if (!(length > 1e-6f)) {
        return;
    }
    for (float& v : d) {
        v /= length;
    }
    const float yawRadians = std::atan2(d[0], d[2]);
    const float s = std::sin(yawRadians);
    const float c = std::cos(yawRadians);
    // The distance in the horizontal plane; dividing by the larger of sine and cosine stays clear
    // of zero. Sides 0.6 and 0.8 give 0.8 / 0.8 = 1.
    const float horizontal = std::fabs(s) > std::fabs(c) ? d[0] / s : d[2] / c;
    // A target above gives a negative pitch. Six tenths of the angle is used, up to about 15
    // degrees: 20 degrees up gives -12, 30 gives -15.
    const float pitch =
        std::clamp(-(std::atan2(d[1], horizontal) * kUnits) * 0.6f, -2730.0f, 2730.0f);
    // The head's own tilt: how far its up axis leans off the vertical, signed by its side axis.
    const float up[3] = {head.m[4], head.m[5], head.m[6]};
    const float lean = std::sqrt(up[0] * up[0] + up[2] * up[2]);
    float side =
        0.45f * std::atan2(lean, std::fabs(up[1])) * kUnits * (head.m[1] < 0.0f ? -1.0f : 1.0f);
    // Pitch and tilt both turn about x, so their sum is held to about 10 degrees by adjusting the
    // tilt. Pitch 1500 with tilt 600 makes 2100, so the tilt becomes 320.
    if (std::fabs(pitch + side) > 1820.0f) {
        side = std::clamp(pitch + side, -1820.0f, 1820.0f) - pitch;
    }
    const float yaw = std::clamp(yawRadians * kUnits, -10922.0f, 10922.0f);
    headPitch_ = static_cast<int32_t>(pitch * weight);
    if (first != 0) {
        headYaw_ = static_cast<int32_t>(yaw * weight);
    } else {
        // From 0 toward 1000 the yaw goes to 250, then 437. Integer division stops the easing once
        // the gap is under 4 units.
        headYaw_ += (static_cast<int32_t>(yaw * weight) - headYaw_) / 4;
    }
    WqQuat tilt;
    wqQuatFromAxisAngle(&tilt, static_cast<int32_t>(side * weight), 1.0f, 0.0f, 0.0f);
    WqQuat turn;
    wqQuatFromAxisAngle(&turn, headYaw_, 0.0f, 1.0f, 0.0f);
    WqQuat nod;
    wqQuatFromAxisAngle(&nod, headPitch_, 1.0f, 0.0f, 0.0f);
    WqQuat a;
    wqQuatMultiply(&a, &tilt, &turn);
    WqQuat q;
    wqQuatMultiply(&q, &a, &nod);
    figure_->SetHeadTurn(&q);
}

// The stored yaw remains, so the next LookAt should pass a nonzero `first` to avoid easing from
// the old angle.
void SceneHuman::ClearLook() {
    if (bound_ != 0) {
        figure_->SetHeadTurn(nullptr);
    }
}

// Must run after any change to local_, position_ or angle_. The turn acts about the pose's point
// because the move comes last, and the position is scaled here since the scale in local_ does not
// reach it.
void SceneHuman::Place() {
    WqMatrix turn;
    wqMatRotationY(&turn, angle_);
    WqMatrix turned;
    wqMatMultiply(&turned, &turn, &local_);
    WqMatrix move;
    wqMatTranslation(&move, position_[0] * kScale, position_[1] * kScale, position_[2] * kScale);
    wqMatMultiply(&placement_, &move, &turned);
}
