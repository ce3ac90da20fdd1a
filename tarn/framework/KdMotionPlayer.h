#pragma once
// Motion playback on one entity: a main motion with its frame, direction, speed and looping, up
// to four layered motions blended on top with fading weights (and four fade tracks), end and
// loop notifications, and root motion: the root node's movement is taken out of the pose and
// handed to the owner as a per-frame translation and rotation delta.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/model/SvModelData.h"

class KdEntity;
class SvMotion;

struct KdMotionTrack {
    SvJointPose endKey;      // track 0 at the motion's length
    SvJointPose currentKey;  // the root node's track at the current frame
    uint64_t id;
    int32_t type;  // 0 inactive, 1 once, 2 loop, 3 once backward, 4 loop backward
    SvMotion* motion;
    float frame, previousFrame;
    float length, rate, direction, speed;  // rate: the motion's frames a second
    uint32_t flags;  // bit 0 loops, bit 1 reached the end or wrapped, bit 31 in the last advance
    float weight, fade;
};

class KdMotionPlayer {
  public:
    static constexpr uint32_t kLoops = 1u, kEnded = 2u, kJustEnded = 1u << 31;

    explicit KdMotionPlayer(KdEntity* owner);
    virtual ~KdMotionPlayer() = default;
    // A one-shot main motion at its end (called every update while it stays there).
    virtual void OnMotionFinished() {}
    // The main motion wrapped.
    virtual void OnMotionLooped() {}

    void Play(SvMotion* motion, int type, int force, float startFrame);
    // The layer's id, or 0 without a motion or with all four layer tracks busy.
    uint64_t PlayLayer(SvMotion* motion, int type, float weight, float fade, float startFrame);
    int StopLayer(uint64_t id);
    int SetLayerWeight(uint64_t id, float w);
    int SetLayerSpeed(uint64_t id, float s);
    int SetLayerLoop(uint64_t id, int loop);
    int SetLayerType(uint64_t id, int type);
    int PromoteLayer(uint64_t id);
    int GetLayerSlot(uint64_t id) const;
    void SetMainFrame(float f) { main_.frame = f; }
    void SetMainSpeed(float s) { main_.speed = s; }
    void SetMainLoop(int loop);
    void SetMainType(int type) { SetTrackType(&main_, type); }
    int IsNearMainFrame(float x) const;
    static void SetTrackType(KdMotionTrack* track, int type);

    // dt: the time step in display ticks (2 at 30 frames a second).
    int Update(float dt);
    void AdvanceAll(float dt);
    void ApplyPose();
    void UpdateRootMotion();

    static void ResetTrack(KdMotionTrack* track);
    static void AdvanceTrack(KdMotionTrack* track, float dt);

    const KdMotionTrack& Main() const { return main_; }
    const KdMotionTrack& Layer(int i) const { return layers_[i]; }
    KdMotionTrack& FadeTrack(int i) { return fades_[i]; }
    const SvVector& RootTranslation() const { return rootT_; }
    const SvQuat& RootRotation() const { return rootR_; }
    void EnableRootMotion(int on, int node = 0) {
        rootEnabled_ = on;
        rootNode_ = node;
    }
    void SetSpeedScale(float s) { speedScale_ = s; }
    void SetAutoAdvance(int on) { autoAdvance_ = on; }

  private:
    void startTrack(KdMotionTrack* t, SvMotion* motion, int type, float start);
    void resetRoot();
    uint64_t nextId();
    KdMotionTrack* findLayer(uint64_t id);
    bool ownerHasMotion() const;

    KdEntity* owner_;
    SvVector rootT_;
    SvQuat rootR_;
    int32_t rootEnabled_ = 0;
    int32_t rootNode_ = 0;
    KdMotionTrack main_;
    KdMotionTrack fades_[4];
    KdMotionTrack layers_[4];
    uint64_t idCounter_ = 2;
    float speedScale_ = 1.0f;
    int32_t autoAdvance_ = 1;
};
