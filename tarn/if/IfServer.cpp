/*
 * Runs the shared state of the interface: the single server instance, the top of the part tree,
 * the cache slots handed to products in blocks, the registered managers and the resources.
 * Released parts are swept from the tree in phase 1. Resources are counted per slot: a range is
 * loaded, polled until ready, and released once for each load. Map slots get their names completed
 * just before loading, while textures loaded by name go into a separate list that is released as a
 * whole. Army storage handed in belongs to the server from then on.
 */
#include "tarn/if/IfServer.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsRoot.h"
#include "tarn/if/IfProduct.h"
#include "tarn/if/IfReapPass.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

IfServer* g_instance = nullptr;
int32_t g_serial = 0;
int32_t g_hideLimit = 3;
int32_t g_resetWord = 0;

constexpr int kMissionMapSlot = 49;
constexpr int kAreaMapSlot = 50;
constexpr int kSmallAreaMapSlot = 55;

// end -1 means the single slot `first`.
void range(int32_t first, int32_t end, int32_t* from, int32_t* to) {
    *from = first < 0 ? 0 : first;
    *to = end == -1 ? first + 1 : end;
    if (*to > IfServer::kResourceSlots)
        *to = IfServer::kResourceSlots;
}

}  // namespace

IfServer* IfServer::GetInstance() {
    return g_instance;
}

// Only forgets the pointer; the server itself is not deleted, and the next GetOrCreate makes
// another.
void IfServer::ClearInstance() {
    g_instance = nullptr;
}

int32_t IfServer::NextSerial() {
    // The value before the increment is returned, so the first serial is 0.
    return g_serial++;
}

int32_t IfServer::GetHideLimit() {
    return g_hideLimit;
}

void IfServer::SetHideLimit(int32_t limit) {
    g_hideLimit = limit;
}

void IfServer::ClearResetWord() {
    g_resetWord = 0;
}

IfServer* IfServer::GetOrCreate(Task* parent) {
    if (g_instance)
        return g_instance;
    auto* server = new IfServer(parent);
    if (!server)
        return nullptr;
    g_instance = server;
    // The top root has no owner and no cache block (id -1). If it cannot be allocated the server
    // is still returned, and Phase1Begin then does nothing.
    server->serverRoot_ = new (std::nothrow) IfPartsRoot(nullptr, -1);
    if (server->serverRoot_) {
        server->serverRoot_->ClearFlag(kIfHidden);
        server->serverRoot_->SetName("if_server");
    }
    return server;
}

Task* IfServer::ProcessCreate(Task* parent, const char*, int32_t, int32_t) {
    return GetOrCreate(parent);
}

IfServer::IfServer(Task* parent) : Task(parent) {
    SetTag(0x52534649u);  // "IFSR"
    ClearFlags(kSkipPhase1);
    SetStatus(GetStatus() | kStatusReady);
}

IfServer::~IfServer() {
    IfParts* root = serverRoot_;
    // The member is cleared first, so nothing that runs during the deletion can reach the dying
    // tree through it.
    serverRoot_ = nullptr;
    delete root;
    ReleaseLoadedTextures();
    for (int32_t slot = kResourceSlots - 1; slot >= 0; --slot)
        while (resourceIds_[slot])
            releaseSlot(slot);
    FreeArmyStorage();
    for (IfManager*& m : managers_)
        m = nullptr;
    // After ClearInstance the global may already name a newer server, which must stay.
    if (g_instance == this)
        g_instance = nullptr;
}

void IfServer::Phase1Begin() {
    if (!serverRoot_)
        return;
    IfReapPass reap;
    serverRoot_->Accept(&reap);
}

IfParts* IfServer::GetCache(int32_t slot) const {
    return slot >= 0 && slot < kCacheSlots ? partsCache_[slot] : nullptr;
}

void IfServer::SetCache(int32_t slot, IfParts* part) {
    if (slot >= 0 && slot < kCacheSlots)
        partsCache_[slot] = part;
}

// Reserves the first free run of slots long enough for the product's block and makes its root
// there. A count of 0 or less, or a failed search, still yields a root, with id -1 and no cache
// entry.
IfParts* IfServer::CreateRoot(IfProduct* owner, int16_t idCount) {
    int32_t base = -1;
    if (idCount > 0) {
        const int32_t need = BlockSize(idCount);
        int32_t slot = 0;
        while (slot < kCacheSlots) {
            IfParts* held = partsCache_[slot];
            if (held) {
                IfProduct* o = held->GetOwner();
                // The walk jumps from block to block by the owner's size, so an occupied slot it
                // lands on must hold a root whose id equals that slot. Anything else means the
                // layout cannot be followed and the search stops.
                if (held->GetKind() != kIfKindRoot || !o || o->GetIdCount() < 1 ||
                    held->GetId() != slot) {
                    YqPrintWarning("IfServer: Parts Cash Error.");
                    break;
                }
                // Skipping the whole block matters because its slots may still be empty though
                // reserved.
                slot += BlockSize(o->GetIdCount());
                continue;
            }
            if (slot + need > kCacheSlots) {
                YqPrintWarning("IfServer: Parts Cash No Memory.");
                break;
            }
            // The whole block must be free: a hole left by a nested product may be too short.
            int32_t busy = -1;
            for (int32_t k = slot; k < slot + need && busy < 0; ++k)
                if (partsCache_[k])
                    busy = k;
            if (busy < 0) {
                base = slot;
                break;
            }
            // Resumes at the occupied slot, which the next round checks as the head of a block.
            // With 4 slots needed at 8 and slot 10 taken, the search goes on from 10.
            slot = busy;
        }
        if (base < 0 && slot >= kCacheSlots)
            YqPrintWarning("IfServer: Parts Cash No Memory.");
    }
    auto* root = new (std::nothrow) IfPartsRoot(owner, int16_t(base));
    if (root && base >= 0)
        partsCache_[base] = root;
    return root;
}

// Closes the gap left by a block by moving all later entries down by count, then empties the tail.
// With base 8 and count 4, slot 12 moves to 8 and the last four slots become null.
void IfServer::CompactCache(int32_t base, int32_t count) {
    if (base < 0 || count <= 0 || base >= kCacheSlots)
        return;
    if (count > kCacheSlots - base)
        count = kCacheSlots - base;
    for (int32_t slot = base + count; slot < kCacheSlots; ++slot) {
        IfParts* p = partsCache_[slot];
        partsCache_[slot - count] = p;
        // A root's id is its slot number, which CreateRoot relies on, so it moves with the entry:
        // 12 becomes 8. Other parts keep their ids.
        if (p && p->GetKind() == kIfKindRoot && p->GetId() == slot)
            p->SetId(int16_t(slot - count));
    }
    for (int32_t slot = kCacheSlots - count; slot < kCacheSlots; ++slot)
        partsCache_[slot] = nullptr;
}

void IfServer::ClearCache() {
    for (IfParts*& p : partsCache_)
        p = nullptr;
}

int IfServer::RegisterManager(IfManager* manager, int32_t slot) {
    // An occupied slot is refused, never overwritten; the holder must unregister first.
    if (slot < 0 || slot >= kManagerSlots || managers_[slot])
        return 0;
    managers_[slot] = manager;
    return 1;
}

int IfServer::UnregisterManager(IfManager* manager, int32_t slot) {
    if (slot < 0 || slot >= kManagerSlots || managers_[slot] != manager)
        return 0;
    managers_[slot] = nullptr;
    return 1;
}

IfManager* IfServer::GetManager(int32_t slot) const {
    return slot >= 0 && slot < kManagerSlots ? managers_[slot] : nullptr;
}

IfManager* IfServer::GetFirstManager() const {
    for (IfManager* m : managers_)
        if (m)
            return m;
    return nullptr;
}

const char* IfServer::GetResourceName(int32_t slot) const {
    // An uncompleted map slot falls through and yields the raw format from the table.
    if (slot >= kMissionMapSlot && slot < kMissionMapSlot + 11 && formatted_[slot - 49][0])
        return formatted_[slot - kMissionMapSlot];
    const ResourceRow* row = GetResourceRow(slot);
    return row ? row->name : nullptr;
}

void IfServer::loadSlot(int32_t slot) {
    const ResourceRow* row = GetResourceRow(slot);
    if (!row) {
        YqPrintWarning("IfServer: no resource row for slot %d.", int(slot));
        return;
    }
    // Only the first reference creates and enables the resource. If creation fails the count is
    // not raised, so a later load tries again.
    if (resourceRefs_[slot] <= 0) {
        const uint64_t id = RcsvCreateResource(row->type, row->directory, GetResourceName(slot));
        if (!id) {
            YqPrintWarning("IfServer: resource slot %d (%s) could not be created.", int(slot),
                           GetResourceName(slot));
            return;
        }
        RcsvEnableResource(id);
        resourceIds_[slot] = id;
        resourceRefs_[slot] = 0;
    }
    ++resourceRefs_[slot];
}

void IfServer::releaseSlot(int32_t slot) {
    if (!resourceIds_[slot])
        return;
    if (--resourceRefs_[slot] <= 0) {
        if (ResourceServer* s = ResourceServer::GetInstance()) {
            s->DisableResource(resourceIds_[slot]);
            s->DestroyResource(resourceIds_[slot]);
        }
        resourceIds_[slot] = 0;
        resourceRefs_[slot] = 0;
    }
}

// Loads slots first to end - 1: (50, 55) covers 50 to 54, and (49, -1) covers 49 alone.
void IfServer::LoadResources(int32_t first, int32_t end) {
    int32_t from, to;
    range(first, end, &from, &to);
    for (int32_t slot = from; slot < to; ++slot)
        loadSlot(slot);
}

void IfServer::ReleaseResources(int32_t first, int32_t end) {
    int32_t from, to;
    range(first, end, &from, &to);
    for (int32_t slot = to - 1; slot >= from; --slot)
        releaseSlot(slot);
}

// Only a slot still enabling answers 0. Empty slots, including those whose creation failed, count
// as ready, as does everything when there is no resource server.
int IfServer::AreResourcesReady(int32_t first, int32_t end) {
    int32_t from, to;
    range(first, end, &from, &to);
    ResourceServer* s = ResourceServer::GetInstance();
    for (int32_t slot = from; slot < to; ++slot)
        if (resourceIds_[slot] && s &&
            s->GetResourceStatus(resourceIds_[slot]) == kRcsvStatusEnabling)
            return 0;
    return 1;
}

void* IfServer::resourceObject(uint64_t id) const {
    ResourceServer* s = ResourceServer::GetInstance();
    if (!s || !id)
        return nullptr;
    // The built object is preferred; the raw data is the fallback for resources without one.
    if (void* object = s->GetObject(id))
        return object;
    return s->GetData(id);
}

void* IfServer::GetTexture(int32_t slot) const {
    return slot >= 0 && slot < kResourceSlots ? resourceObject(resourceIds_[slot]) : nullptr;
}

KdContainer* IfServer::GetResourceContainer(int32_t slot) const {
    ResourceServer* s = ResourceServer::GetInstance();
    const uint64_t id = slot >= 0 && slot < kResourceSlots ? resourceIds_[slot] : 0;
    // Unlike GetTexture, this gives null rather than raw data when there is no object.
    return s && id ? s->GetObject(id) : nullptr;
}

uint64_t IfServer::GetTextureId(int32_t slot) const {
    return slot >= 0 && slot < kResourceSlots ? resourceIds_[slot] : 0;
}

int16_t IfServer::GetResourceRefs(int32_t slot) const {
    return slot >= 0 && slot < kResourceSlots ? resourceRefs_[slot] : 0;
}

void IfServer::LoadMissionMap(int32_t mapNumber) {
    // A slot in use keeps the name it was loaded under.
    if (resourceRefs_[kMissionMapSlot] <= 0)
        std::snprintf(formatted_[0], sizeof(formatted_[0]), GetResourceRow(kMissionMapSlot)->name,
                      int(mapNumber));
    LoadResources(kMissionMapSlot, -1);
}

int IfServer::AreMissionMapResourcesReady() {
    // Covers slots 49 to 59, so area maps of both sizes are waited for as well.
    return AreResourcesReady(kMissionMapSlot, kMissionMapSlot + 11);
}

void IfServer::ReleaseMissionMap() {
    ReleaseResources(kMissionMapSlot, -1);
}

// Map 3, area 1, variant 0 fills slot 51 with tnif_ba_map03_02a.htx, or slot 56 with
// tnif_ba_map03_02a_s.htx when small. Without battle info the letter is a.
void IfServer::LoadAreaMap(int32_t mapNumber, int32_t area, int small) {
    if (area < 0 || area > 4)
        return;
    const int32_t slot = (small ? kSmallAreaMapSlot : kAreaMapSlot) + area;
    const BmBattleInfo* info = BmGetBattleInfo();
    const char variant = char('a' + (info ? info->GetMapVariant() : 0));
    // Renaming a slot in use would make its name disagree with the resource it holds.
    if (resourceRefs_[slot] <= 0)
        std::snprintf(formatted_[slot - kMissionMapSlot], sizeof(formatted_[0]),
                      GetResourceRow(slot)->name, int(mapNumber), variant);
    LoadResources(slot, -1);
}

void IfServer::LoadAreaMaps(int32_t mapNumber, int small) {
    for (int32_t area = 0; area < 5; ++area)
        if (BmBattleInfoHasArea(area))
            LoadAreaMap(mapNumber, area, small);
}

int IfServer::AreAreaMapsReady(int small) {
    const int32_t first = small ? kSmallAreaMapSlot : kAreaMapSlot;
    // Areas that LoadAreaMaps skipped have empty slots and do not hold this up.
    return AreResourcesReady(first, first + 5);
}

void IfServer::ReleaseAreaMaps(int small) {
    const int32_t first = small ? kSmallAreaMapSlot : kAreaMapSlot;
    ReleaseResources(first, first + 5);
}

uint64_t IfServer::LoadTexture(const char* directory, const char* fileName) {
    // The limit is tested first, so a full list answers 0 even for a texture it already holds.
    if (textureCount_ >= kMaxTextures) {
        YqPrintWarning("IfServer: Texture Load Error.");
        return 0;
    }
    const uint64_t id = RcsvCreateResource(kRcsvTypeTexture, directory, fileName);
    if (!id)
        return 0;
    // An id already listed means the same texture was asked for again; the list keeps one entry
    // and one reference for it.
    for (int32_t i = 0; i < textureCount_; ++i)
        if (loadedTextures_[i] == id) {
            ResourceServer::GetInstance()->DestroyResource(id);  // the extra reference
            return id;
        }
    RcsvEnableResource(id);
    loadedTextures_[textureCount_++] = id;
    return id;
}

void* IfServer::GetLoadedTexture(uint64_t id) const {
    ResourceServer* s = ResourceServer::GetInstance();
    if (!id || !s || s->GetResourceStatus(id) == kRcsvStatusEnabling)
        return nullptr;
    return resourceObject(id);
}

// Ends every id LoadTexture has given out, however many callers share it.
void IfServer::ReleaseLoadedTextures() {
    ResourceServer* s = ResourceServer::GetInstance();
    for (int32_t i = 0; i < textureCount_; ++i)
        if (s) {
            s->DisableResource(loadedTextures_[i]);
            s->DestroyResource(loadedTextures_[i]);
        }
    textureCount_ = 0;
}

// Takes ownership: records must come from new[] and the buffers from the Yq heap. The old storage
// is freed first, so the pointers already held must not be passed in again.
void IfServer::SetArmyStorage(BmArmyInfo* records, uint8_t* const* buffers) {
    FreeArmyStorage();
    armyRecords_ = records;
    for (int i = 0; i < kArmyForces; ++i)
        armyData_[i] = buffers ? buffers[i] : nullptr;
}

void IfServer::FreeArmyStorage() {
    delete[] armyRecords_;
    armyRecords_ = nullptr;
    for (int i = 0; i < kArmyForces; ++i) {
        if (armyData_[i])
            YqFree(armyData_[i]);
        armyData_[i] = nullptr;
        armyPresent_[i] = 0;
    }
}

void IfServer::SetArmyData(int32_t force, const void* data, float x, float y) {
    if (force < 0 || force >= kArmyForces)
        return;
    if (!data || !armyRecords_ || !armyData_[force]) {
        YqPrintWarning("IfServer: SetArmyData: no army storage for force %d.", int(force));
        return;
    }
    // Reads kArmyDataBytes from data, and the force's buffer must be at least that large.
    std::memcpy(armyData_[force], data, kArmyDataBytes);
    armyPresent_[force] = 1;
    // The record is bound to the server's copy, not the caller's data; force 2 passes 2048 as its
    // first argument.
    armyRecords_[force].BindArmyData(force * 1024, armyData_[force], x, y);
}
