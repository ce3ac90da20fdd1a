/*
 * Keeps the map objects, each owning a byte block made of a 64-byte record head and a payload,
 * filed by instance id and area. Objects come from a database image, from Add or from
 * CreateObject, and end in destroy, which undoes the filing and frees the block. Id, area and
 * flags exist both as fields and inside the record, so a change has to reach both. The leader
 * sends the ids of its enabled synchronised objects, and the other machines enable or disable
 * theirs to match. Landform lookups close the file and share no state with the objects.
 */
#include "tarn/slg/map/SlgMapDataServer.h"

#include <cstdio>
#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/battle/SlgBattleAreaManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapPacketServer.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tarn/slg/map/SlgUnitPlacementPoint.h"
#include "tarn/yq/YqLog.h"

namespace {

SlgMapDataServer* g_server = nullptr;
// The next free instance id. A new server restarts it at 257, and a loaded database replaces it
// with the number stored in its data head.
int32_t g_nextInstanceId = 257;

constexpr uint32_t kChunkHeader = 24;
constexpr int32_t kStrongholdKind = 4;
// The size of the record head alone; the 16-bit payload size at offset 4 of a record is counted on
// top of it.
constexpr uint32_t kRecordHeader = 64;

uint32_t readBigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Copying bytes lets the value be written at any offset of the block, whatever its alignment.
void put16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

void put32(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}

// Gives a type slot only when its record is present, so callers may read type->record after a
// single null test. The id -1 stands for no type.
const BmRecordSlot* typeOf(int32_t mapObjectId) {
    const BmRecordSlot* type = mapObjectId == -1 ? nullptr : BmGetMapObjectInfo(mapObjectId);
    return type && type->record ? type : nullptr;
}

// The type's flag bits and the state flags they are copied to.
constexpr uint32_t kTypeFlagCopies[][2] = {
    {0x1, 0x1000}, {0x8, 0x800}, {0x2, 0x400},   {0x4, 0x200},  {0x10, 0x100},
    {0x20, 0x80},  {0x40, 0x40}, {0x1000, 0x20}, {0x100, 0x10}, {0x200, 0x8},
};

// Without a network process the machine counts as leader, so it passes the test in SendObjectList
// and ignores received lists.
bool isLeader() {
    const NetworkProcess* process = NetworkProcess::GetInstance();
    return !process || process->IsLeader();
}

}  // namespace

// Changes the field and mirrors the whole word to offset 20 of the record. With flags 0x1010,
// switching 0x10 off leaves 0x1000 in both places. Without a record just the field changes.
void SlgMapDataObject::SetStateFlags(uint16_t bits, bool on) {
    flags = static_cast<uint16_t>(on ? flags | bits : flags & ~bits);
    if (record)
        put16(record + 20, flags);
}

// This word has no field of its own: it lives in the first two bytes of the record, so without a
// record it reads as 0 and SetWorkBits has no effect.
uint16_t SlgMapDataObject::GetWorkWord() const {
    return record ? static_cast<uint16_t>(BmRd16(record, 0)) : 0;
}

void SlgMapDataObject::SetWorkBits(uint16_t bits, bool on) {
    if (!record)
        return;
    const uint16_t w = GetWorkWord();
    put16(record, static_cast<uint16_t>(on ? w | bits : w & ~bits));
}

uint16_t SlgMapDataObject::GetStateWord() const {
    return record ? static_cast<uint16_t>(BmRd16(record, 2)) : 0;
}

// Works like SetWorkBits, on the second word of the record, leaving the bits outside the mask as
// they were.
void SlgMapDataObject::SetStateWordBits(uint16_t bits, bool on) {
    if (!record)
        return;
    const uint16_t w = GetStateWord();
    put16(record + 2, static_cast<uint16_t>(on ? w | bits : w & ~bits));
}

int32_t SlgMapDataObject::GetParamByte() const {
    return record ? record[19] : 0;
}

void SlgMapDataObject::SetParamByte(uint8_t value) {
    if (record)
        record[19] = value;
}

// The side is the payload byte at offset 28, so the payload needs at least 29 bytes. Other kinds
// and shorter payloads give -1.
int32_t SlgMapDataObject::GetStrongholdOwnerSide() const {
    if (kind != 4 || GetPayloadSize() <= 28)
        return -1;
    return BmRd8(GetPayload(), 28);
}

int32_t SlgMapDataObject::GetEntityId() const {
    return record ? BmRd32(record, 12) : 0;
}

int32_t SlgMapDataObject::GetSceneCode() const {
    return record ? BmRd8(record, 16) : 0;
}

int32_t SlgMapDataObject::GetTarget() const {
    return record ? BmRd8(record, 18) : 0;
}

// Three floats at offsets 24, 28 and 32 of the record; zeros without a record.
void SlgMapDataObject::GetPosition(float out[3]) const {
    for (uint32_t i = 0; i < 3; ++i)
        out[i] = record ? BmRdF(record, 24 + 4 * i) : 0.0f;
}

// Three 32-bit integers at offsets 36, 40 and 44, directly after the position.
void SlgMapDataObject::GetRotation(int32_t out[3]) const {
    for (uint32_t i = 0; i < 3; ++i)
        out[i] = record ? BmRd32(record, 36 + 4 * i) : 0;
}

// The 12 bytes are the three floats that GetPosition reads back; nothing outside the record is
// told of the move.
void SlgMapDataObject::SetPosition(const float in[3]) {
    if (record)
        std::memcpy(record + 24, in, 12);
}

void SlgMapDataObject::SetRotation(const int32_t in[3]) {
    if (record)
        std::memcpy(record + 36, in, 12);
}

// The newest server becomes the instance even when another exists, and it restarts the id counter
// and takes over the object list packets.
SlgMapDataServer::SlgMapDataServer() {
    if (g_server)
        YqPrintWarning("[WRR] multi create SlgMapDataServer");
    g_server = this;
    g_nextInstanceId = 257;
    SlgSetMapObjectListHandler(&SlgMapReceiveObjectListPacket);
}

SlgMapDataServer::~SlgMapDataServer() {
    // destroy unfiles the object, so the head moves on with each pass until the list is empty.
    while (SlgMapDataObject* o = set_.ListHead(-1))
        destroy(o);
    // A server that has been replaced must not clear the pointer and handler that now belong to
    // its successor.
    if (g_server == this) {
        g_server = nullptr;
        SlgSetMapObjectListHandler(nullptr);
    }
}

SlgMapDataServer* SlgMapDataServer::GetInstance() {
    return g_server;
}

SlgMapDataServer* SlgMapDataServer::Create() {
    // The new server registers itself in its constructor, so returning an existing one first
    // avoids a second registration.
    return g_server ? g_server : new SlgMapDataServer();
}

void SlgMapDataServer::Destroy() {
    delete g_server;
}

int32_t SlgMapDataServer::GetNextInstanceId() {
    return g_nextInstanceId;
}

int32_t SlgMapDataServer::TakeNextInstanceId() {
    return g_nextInstanceId++;
}

// Gives the object a block of its own, copied from `record` or zeroed when that is null. A given
// record must have `recordSize` readable bytes. The object is not filed yet; the caller sets its
// id and area and then calls insert.
SlgMapDataObject* SlgMapDataServer::makeObject(const uint8_t* record, uint32_t recordSize) {
    auto* block = new uint8_t[recordSize];
    auto* o = new SlgMapDataObject();
    if (record)
        std::memcpy(block, record, recordSize);
    else
        std::memset(block, 0, recordSize);
    o->record = block;
    o->recordSize = recordSize;
    return o;
}

// The byte counters follow the set: an object outside the valid areas counts in the total alone.
void SlgMapDataServer::insert(SlgMapDataObject* o) {
    totalBytes_ += o->recordSize;
    if (SlgMapObjectSet<SlgMapDataObject>::IsArea(o->area))
        areaBytes_[o->area] += o->recordSize;
    set_.Insert(o);
}

// Reads the object's area and size to undo what insert added, so neither may change while the
// object is filed.
void SlgMapDataServer::remove(SlgMapDataObject* o) {
    set_.Remove(o);
    totalBytes_ -= o->recordSize;
    if (SlgMapObjectSet<SlgMapDataObject>::IsArea(o->area))
        areaBytes_[o->area] -= o->recordSize;
}

void SlgMapDataServer::destroy(SlgMapDataObject* o) {
    remove(o);
    // A stronghold entry bound to the object reads no owner once it is gone.
    if (BmBattleInfo* battle = o->kind == kStrongholdKind ? BmGetBattleInfo() : nullptr)
        for (int32_t i = 0; i < battle->strongholdCount; ++i)
            if (battle->strongholds[i].mapObject == o->record)
                battle->strongholds[i].mapObject = nullptr;
    // The stronghold entries hold the address of this block, which is why they are cleared before
    // it is freed.
    delete[] o->record;
    delete o;
}

uint32_t SlgMapDataServer::GetTotalBytes(int32_t area) const {
    return SlgMapObjectSet<SlgMapDataObject>::IsArea(area) ? areaBytes_[area] : totalBytes_;
}

// Files a copy of the given object and returns that copy, or null for id 0 or an id already filed.
// The caller keeps its own object and record.
SlgMapDataObject* SlgMapDataServer::Add(const SlgMapDataObject& object) {
    if (object.instanceId == 0 || set_.Find(object.instanceId))
        return nullptr;
    // A missing record, or one shorter than the 64-byte head, is replaced by a zeroed head.
    const bool copy = object.record && object.recordSize >= kRecordHeader;
    SlgMapDataObject* o =
        makeObject(copy ? object.record : nullptr, copy ? object.recordSize : kRecordHeader);
    if (!o)
        return nullptr;
    // The assignment below overwrites the block pointer and size with the caller's. They are saved
    // here and put back after it; otherwise both objects would point at one block and destroy
    // would free the caller's.
    uint8_t* record = o->record;
    const uint32_t recordSize = o->recordSize;
    *o = object;
    o->record = record;
    o->recordSize = recordSize;
    // The copied links belong to the source object's place in its lists and mean nothing for the
    // copy.
    o->hashNext = o->allNext = o->areaNext = nullptr;
    // The fields win over the copied bytes: id, area and flags are written into the record so both
    // agree.
    put32(record + 8, o->instanceId);
    record[17] = static_cast<uint8_t>(o->area);
    put16(record + 20, o->flags);
    // A zeroed head would hold type id 0, which typeOf would look up; -1 marks no type.
    if (!copy)
        put32(record + 60, -1);
    insert(o);
    return o;
}

// Checks the image fully before it creates an object, so a refused image leaves the set, the
// counters and the next id unchanged. The image is copied record by record and need not outlive
// the call.
bool SlgMapDataServer::LoadDatabase(const void* image, uint32_t size) {
    const auto* chunk = static_cast<const uint8_t*>(image);
    if (!chunk || size < kChunkHeader || readBigEndian32(chunk) != 0x54534D50u) {  // "TSMP"
        ErrorDialogPrintf(6030, "Not DB File");
        return false;
    }
    const uint32_t flags = static_cast<uint32_t>(BmRd32(chunk, 12));
    // Any of the top four flag bits moves the data size from offset 4 to offset 20. Flags of
    // 0x10000000 shift down to 1 and select offset 20, which still lies within the 24-byte header
    // checked above.
    const uint32_t dataSize = static_cast<uint32_t>(BmRd32(chunk, flags >> 28 ? 20 : 4));
    // The offset is tested against the image size before it is subtracted from it. Adding offset
    // and size instead could wrap past 32 bits and let a huge offset through.
    const uint32_t dataAt = static_cast<uint32_t>(BmRd32(chunk, 8));
    // The data block, its 16-byte head included, must lie inside the image; a size of 0
    // locates no block.
    if (dataSize < 16 || dataAt > size || dataSize > size - dataAt) {
        ErrorDialogPrintf(6030, "Not DB File");
        return false;
    }
    const uint8_t* data = chunk + dataAt;
    // Another version stops the load, while another revision is reported and the load goes on.
    if (data[0] != 4) {
        ErrorDialogPrintf(6032, "DB Ver.%d != %d", 4, static_cast<int>(data[0]));
        return false;
    }
    if (data[1] != 0)
        ErrorDialogPrintf(6033, "DB Rev.%d != %d", 0, static_cast<int>(data[1]));
    const uint32_t length = static_cast<uint32_t>(BmRd32(data, 4));
    // The record area and every record must fit the data block; otherwise nothing is loaded.
    bool fits = length <= dataSize - 16;
    // Walks the records by their sizes. With a length of 144 the end is 160: a record with 16
    // payload bytes takes 80 and moves `at` from 16 to 96, and a record without payload takes the
    // last 64.
    for (uint32_t at = 16; fits && at < 16 + length;) {
        // The head must fit before the payload size inside it may be read.
        fits = 16 + length - at >= kRecordHeader;
        if (!fits)
            break;
        const uint32_t recordSize = kRecordHeader + static_cast<uint16_t>(BmRd16(data, at + 4));
        fits = recordSize <= 16 + length - at;
        at += recordSize;
    }
    if (!fits) {
        YqPrintWarning("[SLG][Map] The map database's records run past its data.");
        ErrorDialogPrintf(6030, "Not DB File");
        return false;
    }
    g_nextInstanceId = BmRd32(data, 8);
    totalBytes_ = 0;
    std::memset(areaBytes_, 0, sizeof areaBytes_);
    // The walk above has proved these steps stay inside the data, so this loop needs no further
    // bounds checks.
    for (uint32_t at = 16; at < 16 + length;) {
        const uint8_t* r = data + at;
        const uint32_t recordSize = kRecordHeader + static_cast<uint16_t>(BmRd16(r, 4));
        at += recordSize;
        SlgMapDataObject* o = makeObject(r, recordSize);
        if (!o)
            continue;
        // Lookups use these fields, so they are taken from the record before insert files the
        // object.
        o->instanceId = BmRd32(r, 8);
        o->area = BmRd8(r, 17);
        o->flags = static_cast<uint16_t>(BmRd16(r, 20));
        o->type = typeOf(BmRd32(r, 60));
        // Without a type record the kind is -1, the same number that means any kind in a search.
        o->kind = o->type ? BmRd32(o->type->record, 0) : -1;
        o->category = o->kind == kStrongholdKind ? 2 : 0;
        // Has to follow the kind, which GetStrongholdOwnerSide tests first.
        o->ownerSide = static_cast<int8_t>(o->GetStrongholdOwnerSide());
        insert(o);
    }
    return true;
}

// Id 0 is logged and gives null. A disabled object is found only on request, though it stays filed
// until it is destroyed.
SlgMapDataObject* SlgMapDataServer::FindObject(int32_t instanceId, bool includeDisabled) {
    if (instanceId == 0) {
        YqPrintWarning("[ERR] arg invalid. instance_id=%d", static_cast<int>(instanceId));
        return nullptr;
    }
    SlgMapDataObject* o = set_.Find(instanceId);
    return o && (includeDisabled || !o->IsDisabled()) ? o : nullptr;
}

SlgMapDataObject* SlgMapDataServer::FindObjectByEntity(int32_t entityId, int32_t sceneCode,
                                                       int32_t area, bool includeDisabled) {
    // Unlike the listing methods, this search needs a real area; an invalid one does not fall back
    // to all objects.
    if (!SlgMapObjectSet<SlgMapDataObject>::IsArea(area) || entityId == 0) {
        YqPrintWarning("[ERR] arg invalid. qz_entity_id=%d, area_index=%d",
                       static_cast<int>(entityId), static_cast<int>(area));
        return nullptr;
    }
    for (SlgMapDataObject* o = set_.ListHead(area); o; o = o->areaNext)
        if (o->GetEntityId() == entityId &&
            static_cast<int8_t>(o->GetSceneCode()) == static_cast<int8_t>(sceneCode) &&
            (includeDisabled || !o->IsDisabled()))
            return o;
    return nullptr;
}

SlgMapDataObject* SlgMapDataServer::CreateObject(int32_t instanceId, int32_t mapObjectId,
                                                 int32_t entityId, int32_t sceneCode, int32_t area,
                                                 int32_t payloadSize) {
    if (instanceId == 0) {
        YqPrintWarning("[ERR] arg invalid. instance_id=%d, area_index=%d",
                       static_cast<int>(instanceId), static_cast<int>(area));
        return nullptr;
    }
    // Rounds the payload up to a multiple of 16: 20 becomes 32, and 0 or a negative size becomes
    // 0.
    const uint32_t payload = (static_cast<uint32_t>(payloadSize > 0 ? payloadSize : 0) + 15) & ~15u;
    // The size is stored in 16 bits, so 0xFFF0 is the largest rounded payload that passes.
    if (payload > 0xFFFF)
        return nullptr;
    SlgMapDataObject* o = makeObject(nullptr, kRecordHeader + payload);
    if (!o)
        return nullptr;
    uint8_t* r = o->record;
    r[16] = static_cast<uint8_t>(sceneCode);
    r[17] = static_cast<uint8_t>(area);
    put32(r + 8, instanceId);
    put32(r + 12, entityId);
    put16(r + 4, static_cast<uint16_t>(payload));
    o->instanceId = instanceId;
    o->area = static_cast<int8_t>(area);
    o->type = typeOf(mapObjectId);
    o->kind = o->type ? BmRd32(o->type->record, 0) : -1;
    o->category = o->kind == kStrongholdKind ? 2 : 0;
    // Without a type record the object has no type flags.
    const uint32_t typeFlags = o->type ? static_cast<uint32_t>(BmRd32(o->type->record, 4)) : 0;
    uint16_t flags = 0;
    // Each type bit that is set switches on its state bit. Type flags 0x9 hold 0x1 and 0x8, which
    // give 0x1000 and 0x800, together 0x1800.
    for (const auto& copy : kTypeFlagCopies)
        if (typeFlags & copy[0])
            flags = static_cast<uint16_t>(flags | copy[1]);
    o->flags = flags;
    put16(r + 20, flags);
    insert(o);
    return o;
}

// Finds disabled objects too, and returns false when the id is 0 or not filed. Pointers to the
// object or its record are invalid after a successful call.
bool SlgMapDataServer::DestroyObject(int32_t instanceId) {
    if (instanceId == 0) {
        YqPrintWarning("[ERR] arg invalid. instance_id=%d", static_cast<int>(instanceId));
        return false;
    }
    SlgMapDataObject* o = set_.Find(instanceId);
    if (!o)
        return false;
    destroy(o);
    return true;
}

bool SlgMapDataServer::MoveObjectToArea(int32_t instanceId, int32_t area) {
    SlgMapDataObject* o = instanceId ? set_.Find(instanceId) : nullptr;
    if (!o)
        return false;
    // The entity and the collision of the object are filed by its area: they move with it.
    SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    // Both are looked up and unfiled while the object still has its old area, and filed again once
    // the new one is set.
    SlgMapEntity* e = entities ? entities->FindEntity(instanceId) : nullptr;
    SlgMapCollision* c = collisions ? collisions->FindCollision(instanceId) : nullptr;
    if (e)
        entities->RemoveEntity(e);
    if (c)
        collisions->RemoveCollision(c);
    // The area may change only between remove and insert. Moving from area 1 to 3 takes the
    // object's bytes from the first counter and adds them to the other, leaving the total as it
    // was.
    remove(o);
    o->area = static_cast<int8_t>(area);
    o->record[17] = static_cast<uint8_t>(area);
    insert(o);
    if (e)
        entities->AddEntity(e);
    if (c)
        collisions->AddCollision(c);
    return true;
}

bool SlgMapDataServer::passes(const SlgMapDataObject* o, int32_t kind, bool includeDisabled) {
    return (includeDisabled || !o->IsDisabled()) && (kind == -1 || o->kind == kind);
}

SlgMapDataObject* SlgMapDataServer::GetObjectByIndex(int32_t index, int32_t area, int32_t kind,
                                                     bool includeDisabled) {
    // Without a filter the set can answer by position, which saves the walk below.
    if (kind == -1 && includeDisabled)
        return set_.At(area, index);
    int32_t n = 0;
    for (SlgMapDataObject* o = set_.ListHead(area); o; o = set_.ListNext(o, area))
        if (passes(o, kind, includeDisabled) && n++ == index)
            return o;
    return nullptr;
}

// A null `prev` starts at the head of the list; otherwise the search goes on behind it, so `prev`
// must still be filed. To destroy objects during a walk, fetch the next one first.
SlgMapDataObject* SlgMapDataServer::GetNextObject(SlgMapDataObject* prev, int32_t area,
                                                  int32_t kind, bool includeDisabled) {
    for (SlgMapDataObject* o = prev ? set_.ListNext(prev, area) : set_.ListHead(area); o;
         o = set_.ListNext(o, area))
        if (passes(o, kind, includeDisabled))
            return o;
    return nullptr;
}

int32_t SlgMapDataServer::CountObjects(int32_t area, int32_t kind, bool includeDisabled) {
    if (kind == -1 && includeDisabled)
        return set_.Count(area);
    int32_t n = 0;
    // The test result adds 1 or 0.
    for (SlgMapDataObject* o = set_.ListHead(area); o; o = set_.ListNext(o, area))
        n += passes(o, kind, includeDisabled);
    return n;
}

// Searches the enabled strongholds of all areas for the id at payload offset 4, hence the minimum
// of 8 bytes. The result points into the object's own block and lasts as long as the object.
uint8_t* SlgMapDataServer::FindStronghold(int32_t strongholdId) {
    for (SlgMapDataObject* o = set_.ListHead(-1); o; o = o->allNext)
        if (passes(o, 4, false) && o->GetPayloadSize() >= 8 &&
            BmRd32(o->GetPayload(), 4) == strongholdId)
            return o->GetPayload();
    return nullptr;
}

// Passing the last result as `prev` continues the search and so visits all objects with the same
// target.
SlgMapDataObject* SlgMapDataServer::FindObjectByTarget(int32_t target, int32_t area,
                                                       SlgMapDataObject* prev,
                                                       bool includeDisabled) {
    for (SlgMapDataObject* o = GetNextObject(prev, area, -1, includeDisabled); o;
         o = GetNextObject(o, area, -1, includeDisabled))
        if (o->GetTarget() == static_cast<int8_t>(target))
            return o;
    return nullptr;
}

namespace {
SlgMapHasBindingQuery g_hasBinding = nullptr;
}  // namespace

// Installs an extra test for whether an id is still in use; null takes it out again.
void SlgMapSetBindingQuery(SlgMapHasBindingQuery query) {
    g_hasBinding = query;
}

namespace {
// An entity or a collision still holds the id.
bool isBound(int32_t instanceId) {
    // The installed query can only add a reason to keep the object: when it says no, the entity
    // and collision servers are still asked.
    if (g_hasBinding && g_hasBinding(instanceId))
        return true;
    const SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    const SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    return (entities && entities->FindEntity(instanceId)) ||
           (collisions && collisions->FindCollision(instanceId));
}
}  // namespace

bool SlgMapDataServer::PurgeDisabledObjects() {
    for (SlgMapDataObject* o = set_.ListHead(-1); o;) {
        // The successor is read first, because destroy frees the object that holds the link.
        SlgMapDataObject* next = o->allNext;
        // A disabled object that an entity or collision still uses is kept, and a later purge can
        // remove it once they are gone.
        if (o->IsDisabled() && !isBound(o->instanceId))
            destroy(o);
        o = next;
    }
    ShrinkToFit();
    return true;
}

void SlgMapDataServer::SendObjectList() {
    if (!isLeader())
        return;
    SlgNetCmdMapObjectStates packet;
    packet.Init();
    // This bit marks the first packet of a list, and 0x40000000 further down marks the last. A
    // list that fits one packet carries both, and an empty list is still sent so that receivers
    // learn of it.
    packet.flags = int32_t(0x80000000u);
    for (SlgMapDataObject* o = set_.ListHead(-1); o; o = o->allNext) {
        if (!(o->flags & SlgMapDataObject::kSynchronised) || o->IsDisabled())
            continue;
        // A full packet is sent only when another id needs room, so the final packet is left for
        // the send after the loop.
        if (packet.count == SlgNetCmdMapObjectStates::kMaxEntries) {
            NetworkSendPacket(&packet.header);
            packet.Init();
        }
        packet.entries[packet.count++] = static_cast<int16_t>(o->instanceId);
    }
    packet.flags |= 0x40000000;
    NetworkSendPacket(&packet.header);
}

// The first packet disables all synchronised objects, then each packet enables the ids it lists.
// If 300 and 301 are synchronised and only 300 is listed, 301 stays disabled. The packet with the
// first bit must therefore be handled before the others, or it would undo them.
void SlgMapDataServer::ReceiveObjectList(const SlgNetCmdMapObjectStates& packet) {
    if (isLeader() || !packet.IsValid())
        return;
    if (static_cast<uint32_t>(packet.flags) & 0x80000000u)
        for (SlgMapDataObject* o = set_.ListHead(-1); o; o = o->allNext)
            if (o->flags & SlgMapDataObject::kSynchronised)
                o->SetDisabled(true);
    for (int32_t i = 0; i < packet.count; ++i)
        if (SlgMapDataObject* o = set_.Find(packet.entries[i]))
            o->SetDisabled(false);
}

void SlgMapReceiveObjectListPacket(SlgNetCmdHeader* packet) {
    // The packet may sit anywhere in the receive buffer: read it through a copy.
    SlgNetCmdMapObjectStates list;
    std::memcpy(&list, packet, sizeof list);
    if (SlgMapPacketServer* packets = SlgMapPacketServer::GetInstance())
        packets->Receive(&list.header, list.IsValid());
    // The list is applied before the scene's wait ends below, so the scene goes on with the
    // updated objects.
    if (SlgMapDataServer* server = SlgMapDataServer::GetInstance())
        server->ReceiveObjectList(list);
    // The last packet ends the map scene's wait for the list.
    if (list.IsValid() && (static_cast<uint32_t>(list.flags) & 0x40000000u))
        if (SlgMapScene* scene = SlgMapScene::GetInstance())
            scene->ClearSceneFlags(SlgMapScene::kWaitingList);
}

namespace {
SlgLandformQuery g_landform = nullptr;
}  // namespace

// Replaces the source used by SlgMapGetLandformAttribute; null returns it to the AISystem lookup.
void SlgMapSetLandformQuery(SlgLandformQuery query) {
    g_landform = query;
}

int32_t SlgGetLandformIndex(int32_t code) {
    static constexpr int8_t kIndex[13] = {3, 1, 4, 0, 2, 5, 8, 8, -1, 9, 7, 8, 8};
    // Codes outside 0 to 12 give -1, as does code 8 within the table, so callers must handle -1
    // before using the result as an index.
    return code >= 0 && code <= 12 ? kIndex[code] : -1;
}

// The second argument is ignored: the position alone decides.
int32_t SlgGetLandformAt(const SvVector* position, int32_t) {
    return SlgGetLandformIndex(AISystem::GetLandformCodeAt(position));
}

int32_t SlgMapGetLandformAttribute(int32_t area, float x, float z) {
    if (g_landform)
        return g_landform(area, x, z);
    // The height is passed as 0, since the caller gives just x and z.
    const SvVector p = {x, 0.0f, z, 1.0f};
    return SlgGetLandformAt(&p, area);
}
