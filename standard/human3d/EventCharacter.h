#pragma once
// EventCharacter: the drawn part of one event person: a skinned body posed by five body
// motions and blended between them, the head figure built from the person's appearance riding
// on the body's neck and head joints with five head motions (a loop from frame 45 while a
// gesture plays), an optional trophy held at the body's node 10, a placement of seven layouts
// (M = scale x turn x position), head turns toward and away from the partner, and translucency.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/CharacterModel.h"
#include "standard/human3d/ModelObject.h"
#include "standard/human3d/SkeletalModelObject.h"
#include "standard/wq/wqMath.h"

// Where a layout puts the person: position, uniform scale, turn and head turn in degrees, and
// the scissor rectangle (centre x, centre y, width, height) when it switches one on.
struct EventHumanLayout {
    float position[3];
    float scale;
    float yaw;
    float headYaw;
    int32_t scissorOn;
    int16_t scissor[4];
};
// Layout n (0-6); null for any other.
const EventHumanLayout* EventHumanLayoutOf(int32_t n);

// The five head and five body motions of a body set.
struct EventMotionSlots {
    static constexpr int32_t kSlots = 5;
    const WqMotion* head[kSlots] = {};
    const WqMotion* body[kSlots] = {};
};

// Everything the character is built from: the appearance's head pieces, the event body and
// its table, the motions and the trophy.
struct EventCharacterDescription {
    const WqObject* hair = nullptr;
    const void* hairTextures = nullptr;
    const WqObject* face = nullptr;
    const void* faceTextures = nullptr;
    const WqObject* headVariant = nullptr;
    const void* headVariantTextures = nullptr;
    const WqObject* body = nullptr;
    const void* bodyTextures = nullptr;
    int32_t headVariantOn = 0;
    EventMotionSlots motions;
    const WqObject* trophy = nullptr;
    const void* trophyTextures = nullptr;
    int32_t trophyOn = 0;
};

class EventCharacter {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kMaxNodes = 64;
    static constexpr int32_t kTrophyNode = 10;
    static constexpr float kRestBlendTime = 20.0f;
    static constexpr float kLoopFrame = 45.0f;

    EventCharacter();
    virtual ~EventCharacter() = default;
    EventCharacter(const EventCharacter&) = delete;
    EventCharacter& operator=(const EventCharacter&) = delete;

    // False (nothing set up) for a body without nodes or with more than kMaxNodes.
    bool Setup(const EventCharacterDescription& d);
    void Release();
    bool IsSetUp() const { return setUp_ != 0; }

    void SetLayout(int32_t n);
    void SetPosition(float x, float y, float z);
    void SetScale(float s);
    void SetYaw(float degrees);
    void SetHeadYaw(float degrees);
    void SetHeadWidth(float w) { headModel_.headWidth = w; }

    void SetMotions(int32_t slot) {
        SetBodyMotion(slot);
        SetHeadMotion(slot);
    }
    void SetBodyMotion(int32_t slot);
    void SetHeadMotion(int32_t slot);
    void SetMotionsNow(int32_t slot) {
        SetBodyMotionNow(slot);
        SetHeadMotionNow(slot);
    }
    void SetBodyMotionNow(int32_t slot);
    void SetHeadMotionNow(int32_t slot);
    void PlayMotion() { RestartHead(1); }
    void StopMotion() { RestartHead(0); }
    void TurnToward();
    void TurnBack();
    void ResetHeadTurn();
    void SetHeadTurn();

    // Every shown frame: head turn, motions, blends, head loop. Returns the head frame.
    float Update();
    // Draws the person unless its body lies outside the view volume.
    void Draw();
    // False when the body's bounding sphere, posed by the current body motion, lies outside
    // the view volume (a body without a sphere counts as in view).
    bool InView() const;
    void SetAlpha(float a);
    void EnableScissor(int32_t on);
    void SetScissorRect(int16_t cx, int16_t cy, int16_t w, int16_t h);

    int32_t Layout() const { return layout_; }
    float HeadYaw() const { return headYaw_; }
    float Yaw() const { return yaw_; }
    float Scale() const { return scale_; }
    const WqMatrix& Placement() const { return placement_; }
    const WqMatrix& TrophyMatrix() const { return trophyMatrix_; }
    // Palette matrix i (0..kMaxNodes - 1) of the body, as its last draw built it.
    const WqMatrix& NodeMatrix(int32_t i) const { return palette_[i]; }
    int32_t HeadSlot() const { return headSlot_; }
    int32_t HeadLoop() const { return headLoop_; }
    int32_t BodyBlending() const { return bodyBlending_; }
    int32_t HeadBlending() const { return headBlending_; }
    float BodyBlendTime() const { return bodyBlendTime_; }
    float HeadBlendTime() const { return headBlendTime_; }
    const WqMotion* BodyMotion() const { return body_.player.motion; }
    const WqMotion* HeadMotion() { return headModel_.Head().player.motion; }
    float HeadFrame() const { return headModel_.GetFrame(); }
    int32_t DrawCount() const { return draws_; }
    int32_t CulledCount() const { return culled_; }
    CharacterModel& Head() { return headModel_; }
    SkeletalModelObject& Body() { return body_; }
    ModelObject& Trophy() { return trophy_; }

  private:
    static int32_t Slot(int32_t n) { return n < 0 ? 0 : (n > 4 ? 4 : n); }
    void Place();
    void CommitHeadBlend();
    void RestartHead(int32_t loop);
    void StepHeadTurn();
    void StepBlends();

    const WqObject* bodyModel_ = nullptr;
    const void* bodyTextures_ = nullptr;
    EventMotionSlots motions_;
    const WqObject* trophyModel_ = nullptr;
    const void* trophyTextures_ = nullptr;
    int32_t trophyOn_ = 0;
    WqMatrix translation_;
    WqMatrix scaling_;
    WqMatrix rotation_;
    WqMatrix placement_;
    WqMatrix trophyMatrix_;
    WqPose poses_[kMaxNodes];
    WqPose blendPoses_[kMaxNodes];
    WqMatrix palette_[kMaxNodes];
    ModelObject trophy_;
    SkeletalModelObject body_;
    CharacterModel headModel_;
    const WqMotion* bodyNext_ = nullptr;
    int32_t headSlot_ = 0;
    int32_t headLoop_ = 0;
    int32_t layout_ = 0;
    int32_t turningBack_ = 0;
    int32_t turningToward_ = 0;
    float position_[3] = {};
    float scale_ = 1.0f;
    float yaw_ = 0.0f;
    float headYaw_ = 0.0f;
    float bodyBlendTime_ = kRestBlendTime;
    float headBlendTime_ = kRestBlendTime;
    int32_t bodyBlending_ = 0;
    int32_t headBlending_ = 0;
    int32_t turnCounter_ = 0;
    int32_t setUp_ = 0;
    int32_t draws_ = 0;
    int32_t culled_ = 0;
};
