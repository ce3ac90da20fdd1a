#pragma once
// The map data objects the units read: instance id, kind (4 stronghold, 12 a second gimmick
// kind, 40 and 41 the user and NPC unit placement points), a 16-bit flag word, the stronghold's
// owner side and rate class, found by instance id. The mission's map database file adds them,
// each with its record (64-byte header, then its payload); the server holds no more than its
// table.
#include <cstdint>
#include <vector>

struct SlgMapDataObject {
    int32_t instanceId = -1;
    int32_t kind = 0;
    uint16_t flags = 0;
    int8_t ownerSide = -1;
    // The stronghold's rate class (-1 none).
    int8_t rateClass = -1;
    // The battle area the object stands in (-1 none).
    int8_t area = -1;
    // The record read from the map database (null for an object added otherwise) and its size.
    const uint8_t* record = nullptr;
    uint32_t recordSize = 0;

    // The payload behind the header, null when there is none; its length in bytes.
    const uint8_t* GetPayload() const { return record && recordSize > 64 ? record + 64 : nullptr; }
    uint32_t GetPayloadSize() const { return record && recordSize > 64 ? recordSize - 64 : 0; }
    // The header's position (three floats at 24) and rotation (three angles at 36); zero
    // without a record.
    void GetPosition(float out[3]) const;
    void GetRotation(int32_t out[3]) const;
};

class SlgMapDataServer {
  public:
    static constexpr int32_t kMaxObjects = 256;

    static SlgMapDataServer* GetInstance();
    // Makes the server (once); Destroy removes it.
    static SlgMapDataServer* Create();
    static void Destroy();

    // A copy of `object` in the table; null when the table is full or the id is taken.
    SlgMapDataObject* Add(const SlgMapDataObject& object);
    SlgMapDataObject* Find(int32_t instanceId);
    int32_t GetCount() const { return count_; }
    SlgMapDataObject* GetObject(int32_t i) { return i >= 0 && i < count_ ? &objects_[i] : nullptr; }
    // Reads a map database image ("TSMP" chunk, version 4): every record becomes an object in
    // file order, its kind the first word of its map-object type record. False for an image
    // that is not a database of this version; a record that does not fit the image ends it.
    bool LoadDatabase(const void* image, uint32_t size);
    // The first instance id objects made at run time take (257 until a database names one).
    int32_t GetNextInstanceId() const { return nextInstanceId_; }

  private:
    SlgMapDataObject objects_[kMaxObjects];
    int32_t count_ = 0;
    int32_t nextInstanceId_ = 257;
    bool fullLogged_ = false;
    std::vector<std::vector<uint8_t>> records_;
};

// The battle's map steps: the mission's map file ("mission_%03d.tpm" under
// "/data/resource/map") read into a new server, its placement points registered; the server's
// end with the battle. A mission without a map file reads nothing.
void SlgMapStartLoad(int32_t mission);
int SlgMapIsLoaded();
void SlgMapEnd();

// The landform attribute (0..10) at a point of a battle area; -1 where the map gives none.
using SlgLandformQuery = int32_t (*)(int32_t area, float x, float z);
void SlgMapSetLandformQuery(SlgLandformQuery query);
int32_t SlgMapGetLandformAttribute(int32_t area, float x, float z);
