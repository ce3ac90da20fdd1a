#pragma once
// The map data objects the units read: instance id, kind (4 stronghold, 12 a second gimmick
// kind), a 16-bit flag word, the stronghold's owner side and rate class, found by instance id. The
// map loader adds them; the server holds no more than its table.
#include <cstdint>

struct SlgMapDataObject {
    int32_t instanceId = -1;
    int32_t kind = 0;
    uint16_t flags = 0;
    int8_t ownerSide = -1;
    // The stronghold's rate class (-1 none).
    int8_t rateClass = -1;
    // The battle area the object stands in (-1 none).
    int8_t area = -1;
};

class SlgMapDataServer {
  public:
    static constexpr int32_t kMaxObjects = 64;

    static SlgMapDataServer* GetInstance();
    // Makes the server (once); Destroy removes it.
    static SlgMapDataServer* Create();
    static void Destroy();

    // A copy of `object` in the table; null when the table is full or the id is taken.
    SlgMapDataObject* Add(const SlgMapDataObject& object);
    SlgMapDataObject* Find(int32_t instanceId);
    int32_t GetCount() const { return count_; }

  private:
    SlgMapDataObject objects_[kMaxObjects];
    int32_t count_ = 0;
};

// The landform attribute (0..10) at a point of a battle area; -1 where the map gives none.
using SlgLandformQuery = int32_t (*)(int32_t area, float x, float z);
void SlgMapSetLandformQuery(SlgLandformQuery query);
int32_t SlgMapGetLandformAttribute(int32_t area, float x, float z);
