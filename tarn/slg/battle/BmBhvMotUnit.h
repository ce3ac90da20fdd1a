#pragma once
// The motion behaviour unit: its state's motion set plays on the owner's motion controller
// (the base motion and four layers make five blend slots); a state change plays a transition
// graph whose track 0 fades the old motions out, track 1 the new set in, and tracks from 2 on
// add motions of their own. Time counts in ticks of 1/60 s.
#include <cstdint>

#include "tarn/slg/battle/BmBhv.h"

struct CBmBhvBlendSlot {
    int16_t motion = -1;
    int16_t trackId = -1;
    int16_t status = 0;  // 0 free, 1 started, 2 playing, 5 to be released
    uint8_t layerOrder = 255;
    uint8_t role = 255;   // 1 set track, 2 graph track, 0 settled, 255 none
    uint64_t handle = 0;  // 0: the controller's base motion
    bool base = false;
    float normWeight = 0.0f, weight = 0.0f, factor = 0.0f, speed = 1.0f;
};

class CBmBhvMotBlendInfo {
  public:
    static constexpr int32_t kSlots = 5;
    virtual ~CBmBhvMotBlendInfo() = default;
    virtual const char* GetClassName() const { return "CBmBhvMotBlendInfo"; }
    CBmBhvBlendSlot slots[kSlots];
    int32_t slotCount = kSlots;
    int32_t active = 0;
    CBmBhvOwner* owner = nullptr;
    KdMotionPlayer* controller = nullptr;
};

class CBmBhvCustom {
  public:
    virtual ~CBmBhvCustom() = default;
    virtual const char* GetClassName() const { return "CBmBhvCustom"; }
    int32_t mode = 1;
    int32_t targetState = -1;
    float params[5] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    float target = 0.0f, value = 0.0f;
    float limits[2] = {70.0f, 70.0f};
    int32_t nodeId = -1, nodeIndex = -1;
    CBmBhvMotUnit* unit = nullptr;
    int32_t currentState = -1, previousState = -1;
};

class CBmBhvMotUnit : public CBmBhvUnit {
  public:
    static constexpr int32_t kDefaultBlend = 10;

    explicit CBmBhvMotUnit(int32_t id);
    ~CBmBhvMotUnit() override;
    void ApplyTwist() override;
    int32_t RequestBehavior(int32_t id) override;
    void RenameId(int32_t kind, int32_t oldId, int32_t newId) override;
    void PrintAccepted(int32_t id) override;
    int32_t GetMemberId() override;
    void StartTransition() override;
    void UpdateMotion() override;
    void SettleBlend() override;

    void BindOwner(CBmBhvOwner* owner);
    void SetMoveRate(float rate) { moveRate = rate; }
    // 0 not in state `id` (or not in normal mode), 1 its transition plays, 2 its set plays, 3
    // its set reached its end at least once.
    int32_t QueryState(int32_t id) const;
    int IsSettled(int32_t id) const;
    int IsInState(int32_t id) const { return QueryState(id) != 0; }
    int IsOutOrDone(int32_t id) const;
    int IsRecovering() const;
    int CanInterrupt() const;
    // 4 no motion sets, 2 no set `id`, 3 switched.
    int32_t ChangeMotionSet(int32_t id, float start = 0.0f);
    void SetReverseMode();
    void SetForwardMode();
    void SetTwist(float a, float b, float c);
    float GetTwist() const { return twistAngle; }
    void SetCustom(int32_t mode, int32_t stateId);
    int IsCustomSettled() const;
    float GetSetDuration(int32_t id) const;
    SvMotion* GetSetMotion(int32_t id, int32_t n) const;
    // Node `node` of the n-th track's motion of set `id` at `time` ticks (negative: the last
    // frame) into `out`, through the owner's model; 0 without such a motion.
    int SampleSetMotion(int32_t id, int32_t n, SvMatrix* out, int32_t node, float time) const;
    // Looks the node up in the owner's model for the twist (its id and index in the custom
    // block); the reference node is the node itself until one is given.
    int SetTwistNode(uint32_t nodeId);

    CBmBhvMotionSet* FindSet(int32_t id) const;
    CBmBhvGraph* FindGraph(int16_t fk, int16_t fi, int16_t tk, int16_t ti) const;
    void ReleaseSlots();
    // The motion sets and graphs read from the image (cleared before a read).
    void ClearData();

    // Data read from the image.
    uint8_t* nodeBlock = nullptr;
    uint32_t stateNodeCount = 0;
    CBmBhvState* stateNodes = nullptr;
    CBmBhvMotionSet* setNodes = nullptr;
    CBmBhvGraph* graphNodes = nullptr;
    CBmBhvTrackNode* trackNodes = nullptr;
    int32_t graphCount = 0;
    CBmBhvGraph* graphs = nullptr;
    int32_t setCount = 0;
    CBmBhvMotionSet* sets = nullptr;

    CBmBhvGraph* currentGraph = nullptr;
    CBmBhvMotionSet* currentSet = nullptr;
    CBmBhvMotionSet* shownSet = nullptr;
    CBmBhvOwner* owner = nullptr;
    KdMotionPlayer* controller = nullptr;
    float moveRate = 0.0f;
    int32_t oneShotFinished = 0;
    int32_t sideCheck = 1;
    CBmBhvCustom custom;
    CBmBhvMotBlendInfo blend;

    float playSpeed = 1.0f;
    int32_t paused = 0;
    int32_t updateMode = 0;  // 0 normal, 4 waiting for a synch frame, 5 reverse
    int32_t phase = 0;
    static constexpr int32_t kMaxGraphTracks = 16;
    float graphWeights[kMaxGraphTracks] = {};
    float time = 0.0f;
    float duration = 0.0f;
    float toSetStart = 0.0f;
    int32_t graphEnd = 0;
    int32_t hold = 0;
    int32_t setEnd = 0;
    int32_t defaultGraph = 0;
    float twistAngle = 0.0f;
    float twistParams[3] = {};
    int32_t twistNode = -1;
    int32_t twistReferenceNode = -1;
    float controllerSpeed_ = 1.0f;

  private:
    float motionRate(const CBmBhvTrackNode* t) const;
    float trackDuration(const CBmBhvTrackNode* t) const;
    float setDuration(const CBmBhvMotionSet* set) const;
    void beginGraph();
    void buildDefaultGraph();
    void startTracks(const CBmBhvTrackList& list, int32_t role, int loop, float start);
    int32_t freeSlot() const;
    void releaseSlot(int32_t i);
    void advanceTime();
    void phaseMachine();
    void graphFrame();
    void setFrame(float newSetWeight);
    void applyLayers(int freeze);
    void applySpeed();
    void normaliseWeights();
    void setPlayMode(int type);

    CBmBhvGraph defaultGraph_;
    CBmBhvTrackNode defaultTracks_[2] = {};
    uint8_t defaultRecords_[2][28 + 3 * 8] = {};
};
