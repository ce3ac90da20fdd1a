#pragma once
// Attach points of an entity: places on it (a model node with an offset, or a fixed point) that
// effects and followers ask for. A list updates its points from the entity it holds.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvMath.h"

class KdEntity;
class SvMotion;

class BmAttachPoint {
  public:
    // Points live in the default heap (16-aligned); deleting frees them there.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    explicit BmAttachPoint(int32_t node = -1) : nodeIndex(node) {}
    virtual ~BmAttachPoint() = default;
    virtual void Update(int world, KdEntity* entity, int useMotion, const SvMotion* motion);
    virtual int32_t GetKind() const { return 0; }
    virtual int32_t GetQuery2() const { return 0; }
    // The point's four floats, or null for none.
    virtual const SvVector* GetPoint() const { return nullptr; }
    virtual int32_t GetQuery4() const { return 0; }
    virtual int32_t GetQuery5() const { return 0; }
    virtual int32_t GetQuery6() const { return 0; }

    BmAttachPoint* next = nullptr;
    int32_t words[9] = {};
    int32_t nodeIndex;
};

// A point that follows a model node of the entity: the offset through the node's matrix (or
// added to the node's position alone when translate-only).
class BmNodeAttachPoint : public BmAttachPoint {
  public:
    BmNodeAttachPoint(int32_t node, const SvVector& offset, int translateOnly)
        : BmAttachPoint(node), offset(offset), translateOnly(translateOnly) {}
    // The node's matrix from the motion at the entity's frame when useMotion is set and a
    // motion is given, else the entity's own; with world set, then through the entity's world
    // matrix. Without a node matrix the offset stands in the entity's space.
    void Update(int world, KdEntity* entity, int useMotion, const SvMotion* motion) override;
    int32_t GetKind() const override { return 3; }
    const SvVector* GetPoint() const override { return &point; }

    SvVector offset;
    SvVector point{0, 0, 0, 1};
    int32_t translateOnly;
};

class BmFixedAttachPoint : public BmAttachPoint {
  public:
    explicit BmFixedAttachPoint(const SvVector& at) : point(at) {}
    int32_t GetKind() const override { return 3; }
    const SvVector* GetPoint() const override { return &point; }

    SvVector point;
};

// The points of one entity, newest first; the list owns them.
class BmAttachPointList {
  public:
    explicit BmAttachPointList(KdEntity* entity = nullptr) : entity(entity) {}
    virtual ~BmAttachPointList() { Clear(); }
    BmAttachPointList(const BmAttachPointList&) = delete;
    BmAttachPointList& operator=(const BmAttachPointList&) = delete;
    // Takes the point (ignores null).
    void Add(BmAttachPoint* point);
    // Point i in list order, or null.
    BmAttachPoint* Get(int32_t i) const;
    void Update(int world, int useMotion, const SvMotion* motion);
    void Clear();

    BmAttachPoint* first = nullptr;
    KdEntity* entity;
};
