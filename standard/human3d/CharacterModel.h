#pragma once
// CharacterModel: the head of a person: a head model posed by a motion (with a periodic blink
// of one node), a hair model whose root nodes follow the head, and an optional accessory worn
// on the head. Owners that draw a body hand it the poses of the neck and head joints each frame.
// TiltAnimator: the blink's angle cycle.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/human3d/ModelObject.h"
#include "standard/human3d/PoseModelObject.h"
#include "standard/human3d/SkeletalModelObject.h"

class TiltAnimator {
  public:
    DECLARE_HEAP_ALLOCATED
    TiltAnimator() = default;
    virtual ~TiltAnimator() = default;
    void Step();

    int32_t counter = 0;
    int32_t restLength = 90;
    int32_t holdLength = 5;
    float angle = 0.0f;
    int32_t state = 0;
};

// Head model and texture table, hair model and texture table, accessory model and texture
// table, accessory switch, head and hair display-list objects.
struct CharacterDescription {
    const WqObject* head = nullptr;
    const void* headTextures = nullptr;
    const WqObject* hair = nullptr;
    const void* hairTextures = nullptr;
    const WqObject* accessory = nullptr;
    const void* accessoryTextures = nullptr;
    int32_t accessoryOn = 0;
    const WqDlObject* headDl = nullptr;
    const WqDlObject* hairDl = nullptr;
};

class CharacterModel {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kHeadNodes = 15;
    static constexpr int32_t kHairNodes = 12;
    // Degrees to 65536-per-turn angle units.
    static constexpr float kDegreesToAngle = 182.04443f;

    CharacterModel();
    virtual ~CharacterModel() = default;

    void Setup(const CharacterDescription* d);
    void Release();
    void Step();
    void SetExternalPose(int32_t on);
    void EvaluatePose();
    void SetMotion(const WqMotion* motion, float frame);
    void SetFrame(float frame) { head_.SetFrame(frame); }
    float GetFrame() const { return head_.GetFrame(); }
    void SetBlendMotion(const WqMotion* motion) { head_.player.secondMotion = motion; }
    const WqMotion* GetBlendMotion() const { return head_.player.secondMotion; }
    void SetBlendFrames(float frame, float blendFrame, float weight);
    void SetBlend(int32_t on);
    void SetParentMatrix(const WqMatrix* m);
    void SetLocalMatrix(const WqMatrix* m);
    void AddHeadPose(const WqPose* pose, int32_t i);
    void SetHeadTurn(float degrees);
    void SetAlpha(float a);
    void SetAlphaOverride(int32_t on);
    void SetScissorRect(int16_t cx, int16_t cy, int16_t w, int16_t h);
    void SetScissor(int32_t on);
    void SetScreenOffsetPos(int16_t x, int16_t y);
    void SetScreenOffset(int32_t on);
    void SetViewportRect(int16_t x, int16_t y, int16_t w, int16_t h);
    void SetViewport(int32_t on);
    void SetPaletteDraw(int32_t on);
    void SetHeadBlack();
    void SetHeadDrawables(const WqDlObject* dl, const WqObject* model, const void* textures);
    void Draw();

    const WqPose& HeadPose(int32_t i) const { return headPoses_[i]; }
    const WqPose& HairPose(int32_t i) const { return hairPoses_[i]; }
    // Palette matrix i (0..6) of the head, as its last draw built it.
    const WqMatrix& HeadPalette(int32_t i) const { return headPalette_[i]; }
    const WqQuat& HeadTurn() const { return headTurn_; }
    const TiltAnimator& Blink() const { return blink_; }
    SkeletalModelObject& Head() { return head_; }
    PoseModelObject& Hair() { return hair_; }
    ModelObject& Accessory() { return accessory_; }
    int32_t AccessoryBound() const { return accessoryBound_; }

    float headWidth = 1.0f;
    int32_t hairDrawn = 1;
    int32_t blinkAlwaysOn = 0;

  private:
    template <typename F>
    void ForParts(F f) {
        f(static_cast<ModelObjectBase&>(head_));
        f(static_cast<ModelObjectBase&>(hair_));
        if (accessoryBound_ != 0) {
            f(static_cast<ModelObjectBase&>(accessory_));
        }
    }

    CharacterDescription parts_;
    int32_t accessoryBound_ = 0;
    const WqMotion* headMotion_ = nullptr;
    WqPose hairPoses_[kHairNodes];
    WqMatrix hairPalette_[3];
    WqPose headPoses_[kHeadNodes];
    WqPose headBlendPoses_[kHeadNodes];
    WqMatrix headPalette_[7];
    const WqMatrix* local_ = nullptr;
    SkeletalModelObject head_;
    PoseModelObject hair_;
    ModelObject accessory_;
    TiltAnimator blink_;
    WqQuat headTurn_ = {0.0f, 0.0f, 0.0f, 1.0f};
};
