#include "standard/gmsc/SceneHuman.h"

#include "standard/gmsc/SceneDrawables.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/wq/wqMotion.h"

namespace {

constexpr float kScale = 0.02f;

// A pose's time on its motion: half its script frames, kept inside the motion.
float MotionTime(const SceneHumanPose& pose) {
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
        figure_->SampleNode1(&root, mode == 1 ? 0.0f : figure_->GetFrame());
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
        const WqVector offset = {turn.m[0] * dx + turn.m[8] * dz, 0.0f,
                                 turn.m[2] * dx + turn.m[10] * dz, 1.0f};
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
    wqMatMultiply(&a, &turn, &scale);
    WqMatrix b;
    wqMatMultiply(&b, &grow, &a);
    wqMatMultiply(&local_, &move, &b);
    position_[0] = position_[1] = position_[2] = 0.0f;
    angle_ = 0;
    shown_ = shown != 0 ? 1 : 0;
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

void SceneHuman::Place() {
    WqMatrix turn;
    wqMatRotationY(&turn, angle_);
    WqMatrix turned;
    wqMatMultiply(&turned, &turn, &local_);
    WqMatrix move;
    wqMatTranslation(&move, position_[0] * kScale, position_[1] * kScale, position_[2] * kScale);
    wqMatMultiply(&placement_, &move, &turned);
}
