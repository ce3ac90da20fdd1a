/*
 * Keeps fixed tables of mine slots over map data objects and turns placement and removal into
 * network commands. A request is carried out at once on the leader and sent to the leader
 * otherwise; the leader changes its own record first and then sends the decision. Decisions arrive
 * through the packet handler in ApplyMineCommand, which brings records, entities, collisions and
 * the reported count in line. Requests are refused until the slots have been bound to existing
 * objects or given new ones, which sets kReady.
 */
#include "tarn/slg/map/SlgMapMineManager.h"

#include <cstring>
#include <new>

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgGimmickState.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgMapMineManager* g_mines = nullptr;
SlgMapMineEntityCreate g_createEntity = nullptr;
bool g_noEntityLogged = false;

// Payload layout used here: bytes 0 to 31 are filled with 0xFF on placement, 32 to 35 hold the
// type, 44 the side and 45 the slot. With the 64 byte header a record needs at least 112 bytes
// before fill writes to it.
constexpr uint32_t kPayloadSize = 48;
constexpr uint32_t kHeader = 64;

// Without a network process the local machine counts as the leader, so requests are decided here
// directly.
bool isLeader() {
    const NetworkProcess* n = NetworkProcess::GetInstance();
    return !n || n->IsLeader();
}

void receive(SlgNetCmdHeader* packet) {
    if (g_mines)
        g_mines->ApplyMineCommand(*reinterpret_cast<const SlgNetCmdMine*>(packet));
}

// A side's count reaches the game information only up to 8, and only for a side whose
// influence entry has kind 0 (word 1 of its phase record).
void reportCount(int32_t side, int32_t count) {
    const BmInfluenceInfo* influence = BmGetInfluenceInfo(int8_t(side));
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (count > 8 || !influence || !slg)
        return;
    int32_t kind;
    std::memcpy(&kind, influence->phase + 4, 4);
    if (kind == 0)
        slg->laidMines[side] = count;
}

bool laid(const SlgMapDataObject* o) {
    return o && (o->GetStateWord() & SlgMapMineManager::kLaid);
}

}  // namespace

void SlgMapSetMineEntityCreate(SlgMapMineEntityCreate create) {
    g_createEntity = create;
}

// Builds the slot tables with their ids but without records; those come later from Phase2Begin or
// CreateMineObjects. A second manager causes a warning and takes over as the instance.
SlgMapMineManager::SlgMapMineManager(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("MMMG"));
    if (g_mines)
        YqPrintWarning("[SlgMapMineManager] multi create SlgMapMineManager");
    g_mines = this;
    for (int32_t side = 0; side < kSides; ++side) {
        slots_[side] = new (std::nothrow) Slot[kSlots];
        // A side whose table could not be allocated stays null; validSlot then rejects it and the
        // other side keeps working.
        if (!slots_[side]) {
            flags_ |= kFailed;
            continue;
        }
        // The id follows from side and slot: side 1, slot 5 gives 1 * 80 + 5 + 1 = 86.
        // BindMineObjects compares against it.
        for (int32_t i = 0; i < kSlots; ++i)
            slots_[side][i] = {nullptr, InstanceIdOf(side, i)};
    }
    SlgSetBattlePacketHandler(6, 3, &receive);
    ClearFlags(kSkipPhase2);
}

SlgMapMineManager::~SlgMapMineManager() {
    DestroyMineObjects();
    for (Slot*& s : slots_) {
        delete[] s;
        s = nullptr;
    }
    if (g_mines == this) {
        g_mines = nullptr;
        SlgSetBattlePacketHandler(6, 3, nullptr);
    }
}

void SlgMapMineManager::Kill() {
    // A newer manager may have taken over the pointer and the packet handler, so only the current
    // one clears them. Done here, it stops packets from reaching a killed manager that is not yet
    // deleted.
    if (g_mines == this) {
        g_mines = nullptr;
        SlgSetBattlePacketHandler(6, 3, nullptr);
    }
    KdUnit::Kill();
}

SlgMapMineManager* SlgMapMineManager::GetInstance() {
    return g_mines;
}

void SlgMapMineManager::Phase2Begin() {
    // Bound once: records of its own (a map without a database) are kept, not rebound away.
    if (step_ != 2)
        return;
    if (!(flags_ & kOwnRecords))
        BindMineObjects();
    step_ = 3;
    SetFlags(kSkipPhase2);
}

SlgMapDataObject* SlgMapMineManager::GetRecord(int32_t side, int32_t slot) const {
    return validSlot(side, slot) ? slots_[side][slot].record : nullptr;
}

// Does nothing while kOwnRecords is set. Without a data server the flags stay unchanged, so a
// later call can still succeed.
void SlgMapMineManager::CreateMineObjects() {
    if (flags_ & kOwnRecords)
        return;
    SlgMapDataServer* data = SlgMapDataServer::GetInstance();
    if (!data)
        return;
    for (int32_t side = 0; side < kSides; ++side) {
        if (!slots_[side])
            continue;
        for (int32_t i = 0; i < kSlots; ++i) {
            Slot& s = slots_[side][i];
            SlgMapDataObject* o =
                data->CreateObject(s.instanceId, kMineKind, 0, 0, -1, kPayloadSize);
            if (!o)
                continue;
            // Without a type table the object still is a mine.
            if (o->kind < 0)
                o->kind = kMineKind;
            o->SetParamByte(15);
            uint8_t* p = o->GetPayload();
            std::memset(p, 0, kPayloadSize);
            // RequestRemoveMine finds the slot again from these two bytes, given only the instance
            // id.
            p[44] = uint8_t(side);
            p[45] = uint8_t(i);
            s.record = o;
        }
    }
    flags_ |= kOwnRecords | kReady;
}

// Removes only objects made by CreateMineObjects; bound ones belong to the data server. If that
// server is already gone, just the pointers are cleared.
void SlgMapMineManager::DestroyMineObjects() {
    if (!(flags_ & kOwnRecords))
        return;
    SlgMapDataServer* data = SlgMapDataServer::GetInstance();
    for (Slot* side : slots_) {
        if (!side)
            continue;
        for (int32_t i = 0; i < kSlots; ++i) {
            if (side[i].record && data)
                data->DestroyObject(side[i].instanceId);
            side[i].record = nullptr;
        }
    }
    flags_ &= ~(kOwnRecords | kReady);
}

void SlgMapMineManager::BindMineObjects() {
    DestroyMineObjects();
    // DestroyMineObjects returns early for bound records, so the pointers of an earlier bind are
    // cleared here.
    for (Slot* side : slots_)
        if (side)
            for (int32_t i = 0; i < kSlots; ++i)
                side[i].record = nullptr;
    if (SlgMapDataServer* data = SlgMapDataServer::GetInstance()) {
        for (SlgMapDataObject* o = data->GetNextObject(nullptr, -1, kMineKind, false); o;
             o = data->GetNextObject(o, -1, kMineKind, false)) {
            const uint8_t* p = o->GetPayload();
            if (!p || o->GetPayloadSize() < kPayloadSize)
                continue;
            const int32_t side = int8_t(p[44]);
            const int32_t slot = p[45];
            // Side and slot in the payload must agree with the id: side 0, slot 3 is taken only
            // from an object with id 4. Other objects are skipped.
            if (validSlot(side, slot) && slots_[side][slot].instanceId == o->instanceId)
                slots_[side][slot].record = o;
        }
    }
    flags_ |= kReady;
}

int32_t SlgMapMineManager::FindFreeSlot(int32_t side, int32_t area, int32_t type) const {
    if (side < 0 || side >= kSides || !slots_[side] || area < 0 || area > 4)
        return -1;
    // Area 2 with type 4 searches slots 40 to 47, with other types 32 to 39. Area 4 ends at slot
    // 79, the last one, so larger areas are refused.
    const int32_t first = 16 * area + (type == 4 ? 8 : 0);
    for (int32_t i = first; i < first + 8; ++i)
        if (const SlgMapDataObject* o = slots_[side][i].record; o && !laid(o))
            return i;
    return -1;
}

int32_t SlgMapMineManager::CountLaid(int32_t side) const {
    int32_t n = 0;
    for (int32_t i = 0; i < kSlots; ++i)
        n += laid(GetRecord(side, i)) ? 1 : 0;
    return n;
}

void SlgMapMineManager::send(int32_t route, int32_t action, int32_t side, int32_t area,
                             int32_t slot, int32_t type, const float position[3],
                             int32_t rotation) {
    SlgNetCmdMine packet;
    packet.Init(uint8_t(route));
    packet.word8 = type;
    if (position)
        std::memcpy(packet.position, position, sizeof packet.position);
    packet.word24 = rotation;
    packet.mineField = int8_t(side);
    packet.action = int8_t(action);
    packet.byte30 = int8_t(area);
    packet.mineIndex = int8_t(slot);
    NetworkSendPacket(&packet.header);
}

// Writes a placement into the record, on the leader from place and on other members from the
// received decision. The position must not be null.
void SlgMapMineManager::fill(int32_t side, int32_t slot, int32_t area, int32_t type,
                             const float position[3], int32_t rotation) {
    SlgMapDataObject* o = GetRecord(side, slot);
    if (!o || o->recordSize < kHeader + kPayloadSize)
        return;
    // All 16 bits are cleared first, so that kExploded from an earlier use of the slot does not
    // survive.
    o->SetStateWordBits(0xFFFF, false);
    o->SetStateWordBits(kLaid | kArmed, true);
    if (SlgMapDataServer* data = SlgMapDataServer::GetInstance())
        data->MoveObjectToArea(o->instanceId, area);
    std::memcpy(o->record + 24, position, 12);
    const int32_t rot[3] = {0, rotation, 0};
    std::memcpy(o->record + 36, rot, 12);
    uint8_t* p = o->GetPayload();
    std::memset(p, 0xFF, 32);
    std::memcpy(p + 32, &type, 4);
    p[44] = uint8_t(side);
    p[45] = uint8_t(slot);
}

int SlgMapMineManager::place(int32_t side, int32_t area, int32_t type, const float position[3],
                             int32_t rotation) {
    const int32_t slot = FindFreeSlot(side, area, type);
    if (slot < 0)
        return 0;
    // The slot is laid before the packet goes out, so a further request handled before the
    // decision arrives cannot pick it again.
    fill(side, slot, area, type, position, rotation);
    send(0, 0, side, area, slot, type, position, rotation);
    return 1;
}

void SlgMapMineManager::remove(int32_t side, int32_t slot, int32_t action) {
    SlgMapDataObject* o = GetRecord(side, slot);
    // Guards against double removal: the first call clears kArmed with the low four bits, so a
    // second request for the same mine sends nothing.
    if (!o || !(o->GetStateWord() & kArmed))
        return;
    o->SetStateWordBits(0xF, false);
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    send(0, action, side, 0, slot, 1, zero, 0);
}

int SlgMapMineManager::RequestPlaceMine(int32_t side, int32_t type, int32_t area,
                                        const float position[3], int32_t rotation) {
    if (!(flags_ & kReady) || side < 0 || side >= kSides || !position)
        return 0;
    if (isLeader())
        return place(side, area, type, position, rotation);
    // The slot is sent as 255, since the leader picks one itself in place. The 1 returned here
    // means that the request was sent, not that a slot was free.
    send(2, 0, side, area, 255, type, position, rotation);
    return 1;
}

// Returns 1 when the id names a mine with a valid slot, even if it is no longer armed and remove
// does nothing. Action 2, chosen when plain is false, also marks the mine as exploded.
int SlgMapMineManager::RequestRemoveMine(int32_t instanceId, bool plain) {
    SlgMapDataServer* data = SlgMapDataServer::GetInstance();
    SlgMapDataObject* o = (flags_ & kReady) && data ? data->Find(instanceId) : nullptr;
    const uint8_t* p = o && o->kind == kMineKind && o->GetPayloadSize() >= kPayloadSize
                           ? o->GetPayload()
                           : nullptr;
    if (!p)
        return 0;
    const int32_t side = int8_t(p[44]);
    const int32_t slot = p[45];
    if (!validSlot(side, slot))
        return 0;
    const int32_t action = plain ? 1 : 2;
    if (isLeader())
        remove(side, slot, action);
    else
        send(2, action, side, 0, slot, 1, nullptr, 0);
    return 1;
}

void SlgMapMineManager::spawn(int32_t side, int32_t slot) {
    const SlgMapDataObject* o = GetRecord(side, slot);
    if (!o)
        return;
    const SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    // Keeps one entity per mine, so SpawnAreaMines can run again for the same area without
    // doubling them.
    if (entities && entities->FindEntity(o->instanceId))
        return;
    int32_t type = 0;
    std::memcpy(&type, o->GetPayload() + 32, 4);
    // Slot 42 with type 4 gives 42 % 8 + 16 = 18; slot 34 with another type gives 2.
    const int32_t variant = slot % 8 + (type == 4 ? 16 : 0);
    if (g_createEntity) {
        g_createEntity(this, o->instanceId, variant);
    } else if (!g_noEntityLogged) {
        g_noEntityLogged = true;
        YqPrintWarning("[SlgMapMineManager] no mine entity: laid mines are not drawn");
    }
}

void SlgMapMineManager::NoteMineGone(int32_t side) {
    if (side >= 0 && side < kSides)
        reportCount(side, CountLaid(side));
}

void SlgMapMineManager::SpawnAreaMines(int32_t area) {
    for (int32_t side = 0; side < kSides; ++side)
        for (int32_t i = 0; i < kSlots; ++i)
            if (const SlgMapDataObject* o = GetRecord(side, i); laid(o) && o->area == area)
                spawn(side, i);
}

void SlgMapMineManager::ApplyMineCommand(const SlgNetCmdMine& packet) {
    const int32_t side = packet.mineField;
    const int32_t slot = uint8_t(packet.mineIndex);
    const int32_t action = packet.action;
    if (side < 0 || side >= kSides)
        return;
    const uint8_t route = NetworkPacket::GetRoute(&packet.header);
    // Requests end here: the records of other members change only when the route 0 decision
    // arrives.
    if (route == 2) {
        if (!isLeader())
            return;
        if (action == 1 || action == 2)
            remove(side, slot, action);
        else if (action == 0)
            place(side, packet.byte30, packet.word8, packet.position, packet.word24);
        return;
    }
    // Decisions come from the leader only.
    const NetworkProcess* n = NetworkProcess::GetInstance();
    if (route != 0 || !validSlot(side, slot) ||
        (n && NetworkPacket::GetSender(&packet.header) != n->GetLeaderId()))
        return;
    SlgMapDataObject* o = slots_[side][slot].record;
    if (!o)
        return;
    if (action == 0) {
        // The leader already filled the record in place; filling it again could lay a mine that
        // was removed in the meantime.
        if (!isLeader())
            fill(side, slot, packet.byte30, packet.word8, packet.position, packet.word24);
        const SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
        // Mines of other areas get their entity later through SpawnAreaMines.
        if (entities && o->area == entities->GetArea())
            spawn(side, slot);
        reportCount(side, CountLaid(side));
    } else if (action == 1 || action == 2) {
        // The bit lies outside the low four, so it outlasts the clearing below and stays until
        // fill uses the slot again.
        if (action == 2)
            o->SetStateWordBits(kExploded, true);
        o->SetStateWordBits(0xF, false);
        if (SlgMapDataServer* data = SlgMapDataServer::GetInstance())
            data->MoveObjectToArea(o->instanceId, 255);
        // A mine entity that ends itself (its removal effect) takes its collision with it.
        SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
        SlgMapEntity* e = entities ? entities->FindEntity(o->instanceId) : nullptr;
        SlgGimmickEntity* mine = SlgGimmickEntityOf(e);
        // When no mine entity takes over the removal, entity and collision are destroyed here, the
        // collision being found by the same instance id.
        if (!(mine && mine->RemoveMine())) {
            if (e)
                entities->DestroyEntity(e);
            if (SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance())
                if (SlgMapCollision* c = collisions->FindCollision(o->instanceId))
                    collisions->DestroyCollision(c);
        }
        reportCount(side, CountLaid(side));
    }
}
