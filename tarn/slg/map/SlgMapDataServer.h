#pragma once
// The map database: one map data object for every placed object of the battle map (its
// 64-byte record header and payload byte for byte, read by offset), filed by instance id, area
// and insertion order; read from the mission's map file, made at run time, moved between areas,
// disabled, synchronised between members and purged.
#include <cstdint>

#include "tarn/slg/map/SlgMapObjectSet.h"

struct BmRecordSlot;
struct SlgNetCmdMapObjectStates;

struct SlgMapDataObject {
    int32_t instanceId = -1;
    // The first word of the bound map-object type record; -1 without one.
    int32_t kind = 0;
    // The state flags (record word 20): 0x2000 disabled, 0x4000 synchronised.
    uint16_t flags = 0;
    int8_t ownerSide = -1;
    // The stronghold's rate class (-1 none).
    int8_t rateClass = -1;
    // The battle area the object stands in (0..4; any other value none).
    int8_t area = -1;
    // The category the battle screens draw the object by: 2 a stronghold; 1, 3, 4, 6, 7 and
    // 10-16 other kinds of map picture; 0 none (not drawn).
    uint8_t category = 0;
    // The record: 64-byte header and payload, byte for byte as in the database (the server
    // keeps its own copy); its size.
    uint8_t* record = nullptr;
    uint32_t recordSize = 0;
    // Kept beside the record (in the file these header words carry no meaning or only the type
    // id): the set's links and the bound type record.
    SlgMapDataObject* hashNext = nullptr;
    SlgMapDataObject* allNext = nullptr;
    SlgMapDataObject* areaNext = nullptr;
    const BmRecordSlot* type = nullptr;

    static constexpr uint16_t kDisabled = 0x2000;
    static constexpr uint16_t kSynchronised = 0x4000;

    int32_t SetKey() const { return instanceId; }
    int32_t SetArea() const { return area; }
    int32_t GetKind() const { return kind; }
    bool IsDisabled() const { return (flags & kDisabled) != 0; }
    void SetDisabled(bool disabled) { SetStateFlags(kDisabled, disabled); }
    // Sets or clears state flags (the header's word 20 too).
    void SetStateFlags(uint16_t bits, bool on);
    // Header word 0, the gimmick work word (bit 15 busy while a break or repair runs), and
    // header word 2, the gimmick state word (bit 0 built); 0 without a record.
    static constexpr uint16_t kWorkBusy = 0x8000;
    static constexpr uint16_t kStateBuilt = 0x1;
    uint16_t GetWorkWord() const;
    void SetWorkBits(uint16_t bits, bool on);
    uint16_t GetStateWord() const;
    void SetStateWordBits(uint16_t bits, bool on);
    // Header byte 19: the parameter byte of the entity's map-object parameters.
    int32_t GetParamByte() const;
    void SetParamByte(uint8_t value);
    // Payload byte 28 of a stronghold (kind 4); -1 otherwise or without a payload.
    int32_t GetStrongholdOwnerSide() const;
    // The payload behind the header, null when there is none; its length in bytes.
    uint8_t* GetPayload() const { return record && recordSize > 64 ? record + 64 : nullptr; }
    uint32_t GetPayloadSize() const { return record && recordSize > 64 ? recordSize - 64 : 0; }
    int32_t GetEntityId() const;
    int32_t GetSceneCode() const;
    int32_t GetTarget() const;
    // The header's position (three floats at 24) and rotation (three angles at 36); zero
    // without a record.
    void GetPosition(float out[3]) const;
    void GetRotation(int32_t out[3]) const;
    void SetRotation(const int32_t in[3]);
    void SetPosition(const float in[3]);
};

// The map data objects of the running battle, one server at a time. Objects are filed by
// instance id, area and insertion order in a `SlgMapObjectSet`.
class SlgMapDataServer {
  public:
    // Becomes the current server; a second one logs "[WRR] multi create SlgMapDataServer" and
    // replaces the first.
    SlgMapDataServer();
    ~SlgMapDataServer();
    SlgMapDataServer(const SlgMapDataServer&) = delete;
    SlgMapDataServer& operator=(const SlgMapDataServer&) = delete;

    static SlgMapDataServer* GetInstance();
    // The current server, made when there is none; Destroy deletes it.
    static SlgMapDataServer* Create();
    static void Destroy();

    // A copy of `object` (its record copied too, or a header made from its fields); null when
    // the id is 0 or taken.
    SlgMapDataObject* Add(const SlgMapDataObject& object);
    // By instance id, disabled objects included.
    SlgMapDataObject* Find(int32_t instanceId) { return FindObject(instanceId, true); }
    int32_t GetCount() const { return set_.Count(-1); }
    // The i-th object in insertion order, disabled ones included.
    SlgMapDataObject* GetObject(int32_t i) { return set_.At(-1, i); }

    // Reads a map database image ("TSMP" chunk, version 4) of `size` bytes. A wrong magic, a
    // data size of 0, a record area or record running past the chunk: report 6030 and nothing
    // is loaded. Version other than 4: report 6032, nothing loaded. Revision other than 0:
    // report 6033 and the load goes on.
    bool LoadDatabase(const void* image, uint32_t size);
    // The instance id the next object made at run time takes (257, or the database's base).
    static int32_t GetNextInstanceId();
    static int32_t TakeNextInstanceId();

    SlgMapDataObject* FindObject(int32_t instanceId, bool includeDisabled);
    SlgMapDataObject* FindObjectByEntity(int32_t entityId, int32_t sceneCode, int32_t area,
                                         bool includeDisabled);
    // A new object of `payloadSize` bytes (rounded up to 16, zeroed) of the map-object type
    // `mapObjectId`, whose flag bits it copies into its state flags.
    SlgMapDataObject* CreateObject(int32_t instanceId, int32_t mapObjectId, int32_t entityId,
                                   int32_t sceneCode, int32_t area, int32_t payloadSize);
    bool DestroyObject(int32_t instanceId);
    bool MoveObjectToArea(int32_t instanceId, int32_t area);
    // Area outside 0..4: all areas; kind -1: any kind.
    SlgMapDataObject* GetObjectByIndex(int32_t index, int32_t area, int32_t kind,
                                       bool includeDisabled);
    SlgMapDataObject* GetNextObject(SlgMapDataObject* prev, int32_t area, int32_t kind,
                                    bool includeDisabled);
    int32_t CountObjects(int32_t area, int32_t kind, bool includeDisabled);
    uint8_t* FindStronghold(int32_t strongholdId);
    SlgMapDataObject* FindObjectByTarget(int32_t target, int32_t area, SlgMapDataObject* prev,
                                         bool includeDisabled);
    bool PurgeDisabledObjects();
    void ShrinkToFit() { set_.ShrinkToFit(); }
    // Bytes the objects hold (64 + payload each): all of them (area outside 0..4) or an area's.
    uint32_t GetTotalBytes(int32_t area) const;
    int32_t GetArrayCapacity(int32_t area) const { return set_.Capacity(area); }

    // The leader sends the ids of its enabled synchronised objects (packets 10/6, 32 ids each,
    // bit 31 on the first, bit 30 on the last); other members disable every synchronised object
    // on a first packet and enable the listed ones.
    void SendObjectList();
    void ReceiveObjectList(const SlgNetCmdMapObjectStates& packet);

  private:
    SlgMapDataObject* makeObject(const uint8_t* record, uint32_t recordSize);
    void insert(SlgMapDataObject* o);
    void remove(SlgMapDataObject* o);
    void destroy(SlgMapDataObject* o);
    static bool passes(const SlgMapDataObject* o, int32_t kind, bool includeDisabled);

    SlgMapObjectSet<SlgMapDataObject> set_;
    uint32_t totalBytes_ = 0;
    uint32_t areaBytes_[5] = {};
};

// Purging keeps a disabled object that an entity or a collision still holds; a query installed
// here may name further holders.
using SlgMapHasBindingQuery = bool (*)(int32_t instanceId);
void SlgMapSetBindingQuery(SlgMapHasBindingQuery query);

// The receive handler of packet 10/6 (the map object list).
struct SlgNetCmdHeader;
void SlgMapReceiveObjectListPacket(SlgNetCmdHeader* packet);

// The battle's map steps: the map scene made under the battle's manager group and started, the
// mission's map file read into its database (or the areas' scenes when there is none), the
// random selection resolved and the disabled objects purged; the map's end with the battle.
// Without a battle system only the database is read.
void SlgMapStartLoad(int32_t mission);
int SlgMapIsLoaded();
void SlgMapEnd();
// The battle's area manager (null before the map is loaded and after its end): battle states,
// the interface, the AI and packet receipt request area switches through it.
class SlgBattleAreaManager;
SlgBattleAreaManager* SlgMapGetAreaManager();

// The landform index of a landform code of the AI grid: 0->3, 1->1, 2->4, 3->0, 4->2, 5->5,
// 6->8, 7->8, 9->9, 10->7, 11->8, 12->8, any other -1.
int32_t SlgGetLandformIndex(int32_t code);
// The landform index of the AI grid cell under a position (-1 where there is none).
struct SvVector;
int32_t SlgGetLandformAt(const SvVector* position, int32_t area);

// The landform attribute (0..10) at a point of a battle area; -1 where the map gives none. A
// query installed answers instead of the AI grid.
using SlgLandformQuery = int32_t (*)(int32_t area, float x, float z);
void SlgMapSetLandformQuery(SlgLandformQuery query);
int32_t SlgMapGetLandformAttribute(int32_t area, float x, float z);
