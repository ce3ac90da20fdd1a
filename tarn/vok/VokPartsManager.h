#pragma once
// "VPGR": the task that hands out the ids of the 2D parts and files every live part under its
// id in 16 buckets (id & 15).
#include <cstdint>

#include "tarn/framework/Task.h"

class VokParts;

class VokPartsManager : public Task {
  public:
    explicit VokPartsManager(Task* parent);
    ~VokPartsManager() override;

    // The manager task under `parent`; null when no memory is left.
    static VokPartsManager* Create(Task* parent);
    static VokPartsManager* GetInstance();

    // The next id; after 2147483647 the counter goes on at 0x10000000.
    int32_t NextId();
    // Starts a packet of that vertex kind in the open primitive batch.
    static int SetPrimKind(int kind);

    void Register(VokParts* part);
    void Unregister(VokParts* part);
    // The live part of an id, or null.
    VokParts* Find(int32_t id) const;
    VokParts* BucketHead(int bucket) const {
        return bucket >= 0 && bucket < 16 ? buckets_[bucket] : nullptr;
    }

    void SetNextIdForTest(int32_t id) { nextId_ = id; }

  private:
    int32_t nextId_ = 1;
    VokParts* buckets_[16] = {};
};
