#pragma once
// Followers of a unit's nodes: a list, newest first, of objects that the unit notifies (each
// gets the event, the list's owner value and the caller's two arguments) and that compute
// their matrices from a node of the unit. The transform kind adds its own transform: an offset
// and a turn about y (16-bit angle units), applied in the node's frame.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class BmUnit;
class SvMotion;

class BmNodeFollower {
  public:
    virtual ~BmNodeFollower() = default;
    virtual void Notify(int32_t event, int32_t ownerValue, int32_t a, int32_t b);

    BmNodeFollower* next = nullptr;
    int32_t ownerValue = 0;
    int32_t words[4] = {};
    int32_t node = -1;  // negative: the unit's default node
};

class BmNodeTransformFollower : public BmNodeFollower {
  public:
    // The node's matrix (from the unit's model at the frame when a motion is given, else from
    // the entity's node matrices), with the own transform when it is used, then through the
    // unit's world matrix when asked. 1, or 0 when the node has no matrix.
    int Compute(SvMatrix* out, BmUnit* unit, const SvMotion* motion, float frame,
                int withWorld) const;

    SvVector offset{0, 0, 0, 1};
    int32_t turn = 0;
    int32_t useOwnTransform = 0;
};

class BmNodeFollowerList {
  public:
    ~BmNodeFollowerList() { Destroy(); }
    // Takes the follower (allocated with new) at the head.
    void Add(BmNodeFollower* follower);
    void Notify(int32_t event, int32_t a, int32_t b);
    // Destroys every follower.
    void Destroy();
    BmNodeFollower* GetFirst() const { return head_; }

    int32_t ownerValue = 0;

  private:
    BmNodeFollower* head_ = nullptr;
};
