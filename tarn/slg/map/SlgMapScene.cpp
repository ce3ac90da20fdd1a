/*
 * Loads, switches and tears down the map of a battle. Work runs as messages: a handler keeps its
 * progress in the record's reserved field and returns 0 to be called again, or 1 when it is done.
 * SlgMapScene owns the map servers and drives one common unit plus a constant and a variable unit
 * per area, and each SlgMapSceneUnit turns a package into a built scene with its entities and
 * collisions. SlgMapStartLoad, SlgMapIsLoaded and SlgMapEnd take a scene through a battle's start,
 * polled loading and end.
 */
#include "tarn/slg/map/SlgMapScene.h"

#include <cstring>

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/MessageServer.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfoTypeTable.h"
#include "tarn/gameinfo/BmMapSceneInfo.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/battle/SlgBattleAreaManager.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/map/EnMapSandbag.h"
#include "tarn/slg/map/EnMapStronghold.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/map/SlgMapPacketServer.h"
#include "tarn/slg/map/SlgMapSceneServers.h"
#include "tarn/slg/map/SlgUnitPlacementPoint.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvPvs.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// The scene's entities have their resources; a map entity that loads only once its area asks
// for it (MESSAGE_ID_ENTITY_RS_LOAD, after this wait) counts while it has not been asked yet.
bool entitiesReady(const KdScene* scene) {
    // Starts true and can only fall, so a scene without links is ready at once.
    bool ready = true;
    scene->ForEachLink([&](QzLink* l) {
        auto* e = dynamic_cast<KdEntity*>(l);
        if (e && (e->GetStatus() & Task::kStatusReady))
            return;
        auto* m = dynamic_cast<SlgMapEntity*>(e);
        if (m && !(m->GetFlags() & SlgMapEntity::kRequested))
            return;
        ready = false;
    });
    return ready;
}

// Set by the SlgMapScene constructor and cleared by the destructor only if it still points at that
// object. With two scenes the later one is the instance.
SlgMapScene* g_scene = nullptr;

KdScene* createScene(const void* image, uint32_t size) {
    return SceneServer::CreateScene(image, size);
}
void destroyScene(KdScene* scene) {
    SceneServer::DestroyScene(scene);
}
const SlgMapSceneFactory kSceneServerFactory = {&createScene, &destroyScene};
// Held by value, so a factory passed to SlgMapSetSceneFactory need not outlive the call.
SlgMapSceneFactory g_factory = kSceneServerFactory;

// A zero id or an absent server counts as failed, which the waiting handlers treat as an end, so
// nothing waits for a resource that cannot come.
int32_t status(uint64_t id) {
    ResourceServer* rs = ResourceServer::GetInstance();
    return id && rs ? rs->GetResourceStatus(id) : kRcsvStatusFailed;
}
int32_t type(uint64_t id) {
    ResourceServer* rs = ResourceServer::GetInstance();
    return id && rs ? rs->GetResourceType(id) : 0;
}
// A unit calls this when it sets one of kSceneEnabled, kEntityPack and kCollisionPack, and calls
// disable when it clears that flag, which keeps the two balanced.
void enable(uint64_t id) {
    if (ResourceServer* rs = ResourceServer::GetInstance(); rs && id)
        rs->EnableResource(id);
}
void disable(uint64_t id) {
    if (ResourceServer* rs = ResourceServer::GetInstance(); rs && id)
        rs->DisableResource(id);
}

// The low half goes through uint32_t first, or a negative value would be sign-extended over the
// high half: low -1 and high 1 give 0x1FFFFFFFF.
uint64_t joinId(int32_t low, int32_t high) {
    return uint64_t(uint32_t(high)) << 32 | uint32_t(low);
}
// Pack 0 takes words 0 and 1, pack 1 takes words 2 and 3, low word first. The unit tracks pack 0
// with kEntityPack and pack 1 with kCollisionPack.
uint64_t packId(const BmMapAreaParam& p, int32_t which) {
    return joinId(p.words[2 * which], p.words[2 * which + 1]);
}

// A plain function because SlgMapScene::OnStart hands it to BmMapSceneInfo as a callback. It gives
// -1 when no scene is alive.
int32_t currentAreaOfScene() {
    return g_scene ? g_scene->GetCurrentArea() : -1;
}

}  // namespace

// Null brings the built-in factory back. A scene is destroyed through whichever factory is set at
// that time, so change it only while no unit holds a scene.
void SlgMapSetSceneFactory(const SlgMapSceneFactory* factory) {
    g_factory = factory ? *factory : kSceneServerFactory;
}

// The counts of groups 0 to 2 are the signed bytes 20 to 22 of the area record, so group 2 reads
// byte 22 and a byte of 0xFF comes back as -1. A null record or any other group gives 0.
int32_t SlgMapGetKeepCount(const uint8_t* areaRecord, int32_t group) {
    if (!areaRecord || group < 0 || group > 2)
        return 0;
    return static_cast<int8_t>(areaRecord[20 + group]);
}

// ---- scene unit --------------------------------------------------------------------------

namespace {
// The bare task a scene's entities are built under.
class SlgMapEntityRoot : public Task {
  public:
    // Gives KillMarkedEntities one parent to walk and entityDestroy one task to kill, apart from
    // the unit itself.
    explicit SlgMapEntityRoot(Task* parent) : Task(parent) { SetTag(YqMakeTag("MENR")); }
};

// Ids are local to the class: 10002 is the abort here but the creation of the common scene in the
// table of SlgMapScene. The null row ends the table.
const KdMessageMapEntry kUnitMap[] = {
    {10000, "MESSAGE_ID_START", KdHandler(&SlgMapSceneUnit::OnStart), "SlgMapSceneUnit"},
    {10001, "MESSAGE_ID_STOP", KdHandler(&SlgMapSceneUnit::OnStop), "SlgMapSceneUnit"},
    {10002, "MESSAGE_ID_ABORT", KdHandler(&SlgMapSceneUnit::OnAbort), "SlgMapSceneUnit"},
    {10003, "MESSAGE_ID_ENTITY_DESTORY", KdHandler(&SlgMapSceneUnit::OnEntityDestroy),
     "SlgMapSceneUnit"},
    {10004, "MESSAGE_ID_COLLISION_DESTORY", KdHandler(&SlgMapSceneUnit::OnCollisionDestroy),
     "SlgMapSceneUnit"},
    {10005, "MESSAGE_ID_ENTITY_RS_LOAD", KdHandler(&SlgMapSceneUnit::OnEntityRsLoad),
     "SlgMapSceneUnit"},
    {10006, "MESSAGE_ID_ENTITY_RS_UNLOAD", KdHandler(&SlgMapSceneUnit::OnEntityRsUnload),
     "SlgMapSceneUnit"},
    {10007, "MESSAGE_ID_COLLISION_RS_LOAD", KdHandler(&SlgMapSceneUnit::OnCollisionRsLoad),
     "SlgMapSceneUnit"},
    {10008, "MESSAGE_ID_COLLISION_RS_UNLOAD", KdHandler(&SlgMapSceneUnit::OnCollisionRsUnload),
     "SlgMapSceneUnit"},
    {0, nullptr, nullptr, nullptr},
};
}  // namespace

// Nothing is loaded here; the unit waits for its first message. The layer is kept for the start
// that ChangeStatus sends, and the area is -1 for the common unit.
SlgMapSceneUnit::SlgMapSceneUnit(Task* parent, uint64_t sceneId, int32_t area, int32_t testRoot,
                                 int32_t kind, uint32_t layer)
    : KdUnit(parent), sceneId_(sceneId), layer_(layer), kind_(kind), area_(area) {
    SetTag(kTag);
    if (testRoot)
        flags_ |= kTestRoot;
    AddMessageMap(kUnitMap);
    ClearFlags(kSkipPhase1);
}

SlgMapSceneUnit::~SlgMapSceneUnit() {
    releaseAll();
}

// Releases on the first Kill only. The releaseAll in the destructor then finds nothing left to
// tear down.
void SlgMapSceneUnit::Kill() {
    if (!(GetFlags() & kKilled))
        releaseAll();
    KdUnit::Kill();
}

// The number that names the unit in the log: 1 for the common unit, 10 to 14 for the constant
// units and 20 to 24 for the variable ones, so area 3 of kind 2 gives 23. The area handlers of
// SlgMapScene compute the same codes.
uint32_t SlgMapSceneUnit::code() const {
    return kind_ == 0 ? 1u : uint32_t(area_ + (kind_ == 1 ? 10 : 20));
}

// False means that no record could be had and nothing was sent, so callers must leave their
// bookkeeping as it was. The parameter goes to ints[1], where OnStart reads its layers.
bool SlgMapSceneUnit::send(int32_t id, int32_t param) {
    KdMessageRecord* m = g_pMessageServer ? g_pMessageServer->AllocMessage(id) : nullptr;
    if (!m)
        return false;
    std::memset(m->ints, 0, sizeof m->ints);
    m->ints[1] = param;
    OnMessage(m);
    g_pMessageServer->ReleaseMessage(m);
    return true;
}

bool SlgMapSceneUnit::Abort() {
    // Raised before the message goes out, so that handlers still waiting skip their work from now
    // on; OnAbort lowers it again. Aborts add up: with two pending, messages are skipped until the
    // second has been handled.
    ++ct_;
    if (send(kAbort, 0))
        return true;
    // No abort message will come to lower the count, and a count left raised would make all later
    // messages skip.
    --ct_;
    return false;
}

// Sends the messages that lead from status_ to target, building before tearing down. Each step is
// noted in status_ as soon as it is sent, not when it is finished, so a later call plans from
// where the queue will end up. When a send fails, status_ covers just the steps sent before it.
bool SlgMapSceneUnit::ChangeStatus(uint32_t target) {
    if (target == status_)
        return true;
    if (IsBusy())
        YqPrintWarning("[WRR]<SlgMapSceneUnit>%X message busy. target=0x%X, cur=0x%X", code(),
                       target, status_);
    // A stop releases entities and collisions together, so a target of 0 needs none of the single
    // steps below.
    if (target == 0) {
        if (!send(kStop, 0))
            return false;
        status_ = 0;
        return true;
    }
    if (target & kEntitiesBuilt) {
        if (!(status_ & kEntitiesBuilt)) {
            if (!send(kStart, int32_t(layer_)))
                return false;
            // A start builds both halves even when only entities are asked for. The collisions are
            // then taken down again by the last branch of this method.
            status_ |= kEntitiesBuilt | kCollisionsBuilt;
        }
        if ((target & kEntityResources) && !(status_ & kEntityResources)) {
            if (!send(kEntityRsLoad, 0))
                return false;
            status_ |= kEntityResources;
        }
    }
    // Collisions are built only by a start, and a start needs kEntitiesBuilt in the target. A
    // target with collisions alone can therefore be reached only from a status that already has
    // them.
    if ((target & kCollisionsBuilt) && (status_ & kCollisionsBuilt) &&
        (target & kCollisionResources) && !(status_ & kCollisionResources)) {
        if (!send(kCollisionRsLoad, 0))
            return false;
        status_ |= kCollisionResources;
    }
    // The entities either stay and lose their resources, or go altogether. Destroying them drops
    // kEntityResources too, so no unload is sent first.
    if ((target & kEntitiesBuilt) && !(target & kEntityResources) && (status_ & kEntityResources)) {
        if (!send(kEntityRsUnload, 0))
            return false;
        status_ &= ~kEntityResources;
    } else if (!(target & kEntitiesBuilt) && (status_ & kEntitiesBuilt)) {
        if (!send(kEntityDestroy, 0))
            return false;
        status_ &= ~(kEntitiesBuilt | kEntityResources);
    }
    if ((target & kCollisionsBuilt) && !(target & kCollisionResources) &&
        (status_ & kCollisionResources)) {
        if (!send(kCollisionRsUnload, 0))
            return false;
        status_ &= ~kCollisionResources;
    } else if (!(target & kCollisionsBuilt) && (status_ & kCollisionsBuilt)) {
        if (!send(kCollisionDestroy, 0))
            return false;
        status_ &= ~(kCollisionsBuilt | kCollisionResources);
    }
    // A difference left here means a target that no sequence above can reach, such as resources
    // without the entities or collisions they belong to.
    if (status_ == target)
        return true;
    flags_ |= kFailed;
    YqErrorTrap();
}

// Tested first by the handlers other than OnAbort, which must run to bring ct_ down. They return 1
// for a skipped message, so it is finished without touching the scene.
bool SlgMapSceneUnit::skipped(const char* name) {
    if (ct_ <= 0)
        return false;
    YqPrintWarning("[MAP]%X %s. skip! ct=%d", code(), name, static_cast<int>(ct_));
    return true;
}

int SlgMapSceneUnit::OnStart(KdMessageRecord* m) {
    if (skipped("MESSAGE_ID_START"))
        return 1;
    const uint32_t layers = uint32_t(m->ints[1]);
    // The step lives in the message and not in the unit. After a return of 0 the next call enters
    // the switch at the stored step and does not repeat the ones before it.
    uint32_t& step = m->reserved;
    switch (step) {
        case 0:
            YqPrintWarning("[MAP]%X MESSAGE_ID_START. layer_id=%d", code(),
                           static_cast<int>(layers));
            // The layers are a mask of the bits 1, 2 and 4, so 7 is the highest value that can be
            // built.
            if (sceneId_ == 0 || layers > 7) {
                flags_ |= kFailed;
                return 1;
            }
            // The flag keeps a second start from enabling the package again, as entityDestroy
            // disables it just once.
            if (!(flags_ & kSceneEnabled)) {
                enable(sceneId_);
                flags_ |= kSceneEnabled;
            }
            step = 1;
            [[fallthrough]];
        case 1: {
            const int32_t s = status(sceneId_);
            // A package that failed to load never becomes ready: the unit fails.
            if (s == kRcsvStatusFailed) {
                flags_ |= kFailed;
                return 1;
            }
            if (s != kRcsvStatusLoaded)
                return 0;
            step = 2;
            [[fallthrough]];
        }
        case 2:
            // A scene left from an earlier start is kept, and step 10 then only adds the layers it
            // does not have yet.
            if (!scene_) {
                if (type(sceneId_) != kRcsvTypePackage)
                    ErrorDialogPrintf(6042, "SlgMapSceneUnit");
                ResourceServer* rs = ResourceServer::GetInstance();
                scene_ = rs ? g_factory.create(rs->GetData(sceneId_), rs->GetDataSize(sceneId_))
                            : nullptr;
                if (!scene_) {
                    flags_ |= kFailed;
                    return 1;
                }
                if (!root_)
                    root_ = new SlgMapEntityRoot(this);
            }
            step = 10;
            [[fallthrough]];
        case 10: {
            // Only layers not built before go into the mask: with layer 1 loaded, a request for 5
            // builds just 4. Bits 1 and 2 are also remembered in layer_ for the start that
            // ChangeStatus sends, but 4 is not, so a unit made with layer 0 and started with 5 is
            // later started again with 1.
            uint32_t fresh = 0;
            for (uint32_t bit : {1u, 2u, 4u}) {
                if (!(layers & bit) || (loaded_ & bit))
                    continue;
                loaded_ |= bit;
                fresh |= bit;
                if (bit != 4)
                    layer_ |= bit;
            }
            // The mask, the resource root, the type tables and the parent must all be set before
            // Build, which creates the entities from them.
            scene_->SetEntityFlagsMask(fresh);
            scene_->SetResourceRoot((flags_ & kTestRoot) ? 1 : 0);
            // Every kind binds the game information's three type registries to its scene.
            if (!(flags_ & kTypesBound)) {
                scene_->RegisterTypeTable(BmGetMapParameterTypeTable());
                scene_->RegisterTypeTable(BmGetMergeTypeTable());
                scene_->RegisterTypeTable(BmGetGameInfoTypeTable());
                flags_ |= kTypesBound;
            }
            scene_->SetEntityParent(root_);
            scene_->Build();
            // Entities that already carry the removal mark are killed before the wait for
            // resources begins.
            KillMarkedEntities();
            step = 11;
            [[fallthrough]];
        }
        case 11:
            if (!entitiesReady(scene_))
                return 0;
            // Set last, because the resource handlers take a missing exist flag as a failure. One
            // build makes both halves, so both are reported.
            flags_ |= kEntitiesExist | kCollisionsExist;
            status_ |= kEntitiesBuilt | kCollisionsBuilt;
            return 1;
        default:
            YqErrorTrap();
    }
}

int SlgMapSceneUnit::OnStop(KdMessageRecord*) {
    if (skipped("MESSAGE_ID_STOP"))
        return 1;
    YqPrintWarning("[MAP]%X MESSAGE_ID_STOP.", code());
    releaseAll();
    return 1;
}

// Releases everything, whatever step the unit had reached, and then takes back the one count that
// Abort added. When it reaches zero, the messages sent after the abort run normally again.
int SlgMapSceneUnit::OnAbort(KdMessageRecord*) {
    YqPrintWarning("[MAP]%X MESSAGE_ID_ABORT.", code());
    releaseAll();
    if (ct_ > 0)
        --ct_;
    return 1;
}

int SlgMapSceneUnit::OnEntityDestroy(KdMessageRecord*) {
    if (skipped("MESSAGE_ID_ENTITY_DESTORY"))
        return 1;
    entityDestroy();
    return 1;
}

int SlgMapSceneUnit::OnCollisionDestroy(KdMessageRecord*) {
    if (skipped("MESSAGE_ID_COLLISION_DESTORY"))
        return 1;
    collisionDestroy();
    return 1;
}

// The order matters: the pack ids are read before ResetAreaParam, and the scene is destroyed
// before the package whose data it was created from is disabled. Each part is tested on its own,
// so a unit that stopped halfway through its start can pass through here as well.
void SlgMapSceneUnit::entityDestroy() {
    YqPrintWarning("[MAP]%X MESSAGE_ID_ENTITY_DESTORY.", code());
    BmMapSceneInfo* info = BmMapSceneInfo::GetInstance();
    // The common unit has area -1, so it has no area parameters to read or reset and no area
    // entities to destroy.
    const bool area = area_ >= 0 && area_ < 5;
    if (info && area) {
        if (flags_ & kEntityPack)
            disable(packId(info->GetAreaParam(area_), 0));
        if (flags_ & kCollisionPack)
            disable(packId(info->GetAreaParam(area_), 1));
    }
    flags_ &= ~(kEntityPack | kCollisionPack);
    // Only the area is passed, not the unit, so this call does not tell the constant unit's
    // entities from the variable unit's.
    if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance(); entities && area)
        entities->DestroyAreaEntities(area_);
    if (scene_) {
        scene_->DisablePvs();
        g_factory.destroy(scene_);
        scene_ = nullptr;
        flags_ &= ~kTypesBound;
    }
    if (flags_ & kSceneEnabled) {
        disable(sceneId_);
        flags_ &= ~kSceneEnabled;
    }
    if (root_) {
        root_->Kill();
        root_ = nullptr;
    }
    if (info && area)
        info->ResetAreaParam(area_);
    flags_ &= ~(kEntitiesExist | kEntitiesLoaded);
    status_ &= ~(kEntitiesBuilt | kEntityResources);
    // Without this the next start would take its layers for built ones and mask them all out.
    loaded_ = 0;
}

// Leaves the scene and its package alone, as entityDestroy releases those. The collision pack is
// not given back here either, but in entityDestroy or OnEntityRsUnload.
void SlgMapSceneUnit::collisionDestroy() {
    YqPrintWarning("[MAP]%X MESSAGE_ID_COLLISION_DESTORY.", code());
    if (SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance())
        collisions->DestroyAreaCollisions(area_);
    flags_ &= ~(kCollisionsExist | kCollisionsLoaded);
    status_ &= ~(kCollisionsBuilt | kCollisionResources);
}

// Shared by stop, abort, Kill and the destructor. The test keeps an untouched unit out of the
// teardown, which goes by area and would otherwise reset the area's parameters and destroy its
// entities for nothing.
void SlgMapSceneUnit::releaseAll() {
    if (scene_ || root_ || (flags_ & (kSceneEnabled | kEntitiesExist | kCollisionsExist)) ||
        status_) {
        entityDestroy();
        collisionDestroy();
    }
    flags_ &= ~(kEntitiesExist | kEntitiesLoaded | kCollisionsExist | kCollisionsLoaded);
    status_ = 0;
    loaded_ = 0;
}

// Flags the area's entities as requested, then waits in two stages: first for the entities, then
// for the area's packs. The common unit has no area and is done at once.
int SlgMapSceneUnit::OnEntityRsLoad(KdMessageRecord* m) {
    if (skipped("MESSAGE_ID_ENTITY_RS_LOAD"))
        return 1;
    SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    if (!entities || area_ < 0 || area_ > 4)
        return 1;
    BmMapSceneInfo* info = BmMapSceneInfo::GetInstance();
    uint32_t& step = m->reserved;
    switch (step) {
        case 0:
            YqPrintWarning("[MAP]%X MESSAGE_ID_ENTITY_RS_LOAD.", code());
            if (!(flags_ & kEntitiesExist)) {
                flags_ |= kFailed;
                return 1;
            }
            // The walk takes the area and no unit, so the message of either unit of the area sets
            // the flag on all entities listed for it.
            for (SlgMapEntity* e = entities->GetNextEntity(nullptr, area_, -1); e;
                 e = entities->GetNextEntity(e, area_, -1))
                e->SetFlags(SlgMapEntity::kRequested);
            // The constant scene's visibility data culls the area's entities while loaded.
            if (kind_ == 1 && scene_)
                scene_->EnablePvs();
            // Both units of an area come through here, but only the constant one enables the
            // packs, so a pack is not enabled twice for one area.
            if (kind_ == 1 && info) {
                if (!(flags_ & kEntityPack)) {
                    enable(packId(info->GetAreaParam(area_), 0));
                    flags_ |= kEntityPack;
                }
                if (!(flags_ & kCollisionPack)) {
                    enable(packId(info->GetAreaParam(area_), 1));
                    flags_ |= kCollisionPack;
                }
            }
            step = 1;
            [[fallthrough]];
        case 1:
            // The first entity without kLoaded ends the call. The next call walks the list from
            // its start, so entities that came or went in the meantime are counted correctly.
            for (SlgMapEntity* e = entities->GetNextEntity(nullptr, area_, -1); e;
                 e = entities->GetNextEntity(e, area_, -1))
                if (!(e->GetFlags() & SlgMapEntity::kLoaded))
                    return 0;
            step = 2;
            [[fallthrough]];
        case 2:
            // Only packs that this unit enabled are waited for. In the variable unit both bits are
            // clear and the loop passes straight through.
            if (info)
                for (int32_t which = 0; which < 2; ++which) {
                    const uint64_t id = packId(info->GetAreaParam(area_), which);
                    const uint32_t bit = which == 0 ? kEntityPack : kCollisionPack;
                    // A pack that failed to load is not waited for.
                    if ((flags_ & bit) && id && status(id) == kRcsvStatusEnabling)
                        return 0;
                }
            flags_ |= kEntitiesLoaded;
            status_ |= kEntityResources;
            return 1;
        default:
            YqErrorTrap();
    }
}

// Reverses OnEntityRsLoad: it withdraws the requests and the packs once, then waits until no
// entity of the area has kLoaded. kEntitiesExist stays set, so the resources can be loaded again
// without a new start.
int SlgMapSceneUnit::OnEntityRsUnload(KdMessageRecord* m) {
    if (skipped("MESSAGE_ID_ENTITY_RS_UNLOAD"))
        return 1;
    SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    uint32_t& step = m->reserved;
    if (step == 0) {
        YqPrintWarning("[MAP]%X MESSAGE_ID_ENTITY_RS_UNLOAD.", code());
        if (entities)
            for (SlgMapEntity* e = entities->GetNextEntity(nullptr, area_, -1); e;
                 e = entities->GetNextEntity(e, area_, -1))
                e->ClearFlags(SlgMapEntity::kRequested);
        if (scene_)
            scene_->DisablePvs();
        if (BmMapSceneInfo* info = BmMapSceneInfo::GetInstance(); info && area_ >= 0 && area_ < 5) {
            if (flags_ & kEntityPack)
                disable(packId(info->GetAreaParam(area_), 0));
            if (flags_ & kCollisionPack)
                disable(packId(info->GetAreaParam(area_), 1));
        }
        flags_ &= ~(kEntityPack | kCollisionPack);
        step = 1;
    }
    if (entities)
        for (SlgMapEntity* e = entities->GetNextEntity(nullptr, area_, -1); e;
             e = entities->GetNextEntity(e, area_, -1))
            if (e->GetFlags() & SlgMapEntity::kLoaded)
                return 0;
    flags_ &= ~kEntitiesLoaded;
    status_ &= ~kEntityResources;
    return 1;
}

// Follows the pattern of the entity load, but here kReady ends the wait and no pack is touched. It
// needs kCollisionsExist from OnStart, and without a collision server it finishes at once.
int SlgMapSceneUnit::OnCollisionRsLoad(KdMessageRecord* m) {
    if (skipped("MESSAGE_ID_COLLISION_RS_LOAD"))
        return 1;
    SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    uint32_t& step = m->reserved;
    if (step == 0) {
        YqPrintWarning("[MAP]%X MESSAGE_ID_COLLISION_RS_LOAD.", code());
        if (!(flags_ & kCollisionsExist)) {
            flags_ |= kFailed;
            return 1;
        }
        if (collisions)
            for (SlgMapCollision* c = collisions->GetNextCollision(nullptr, area_, -1); c;
                 c = collisions->GetNextCollision(c, area_, -1))
                c->SetFlags(SlgMapCollision::kRequested);
        step = 1;
    }
    if (collisions)
        for (SlgMapCollision* c = collisions->GetNextCollision(nullptr, area_, -1); c;
             c = collisions->GetNextCollision(c, area_, -1))
            if (!(c->GetFlags() & SlgMapCollision::kReady))
                return 0;
    flags_ |= kCollisionsLoaded;
    status_ |= kCollisionResources;
    return 1;
}

// Clears the requests once and waits until no collision of the area is ready. kCollisionsExist is
// kept, so a later load needs no rebuilt scene.
int SlgMapSceneUnit::OnCollisionRsUnload(KdMessageRecord* m) {
    if (skipped("MESSAGE_ID_COLLISION_RS_UNLOAD"))
        return 1;
    SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    uint32_t& step = m->reserved;
    if (step == 0) {
        YqPrintWarning("[MAP]%X MESSAGE_ID_COLLISION_RS_UNLOAD.", code());
        if (collisions)
            for (SlgMapCollision* c = collisions->GetNextCollision(nullptr, area_, -1); c;
                 c = collisions->GetNextCollision(c, area_, -1))
                c->ClearFlags(SlgMapCollision::kRequested);
        step = 1;
    }
    if (collisions)
        for (SlgMapCollision* c = collisions->GetNextCollision(nullptr, area_, -1); c;
             c = collisions->GetNextCollision(c, area_, -1))
            if (c->GetFlags() & SlgMapCollision::kReady)
                return 0;
    flags_ &= ~kCollisionsLoaded;
    status_ &= ~kCollisionResources;
    return 1;
}

// Called after each build and again when Phase1Begin sees a purge pending. Without an entity
// server or a root there is nothing to walk.
void SlgMapSceneUnit::KillMarkedEntities() {
    SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    if (!entities || !root_)
        return;
    // The scene's entities hang under the entity root: kill each whose link is marked.
    for (Task* t = root_->GetFirstChild(); t;) {
        // Taken before Kill, which may remove t from the list of siblings.
        Task* next = t->GetNextSibling();
        auto* entity = dynamic_cast<KdEntity*>(t);
        SlgMapEntity* link = entity ? dynamic_cast<SlgMapEntity*>(entity) : nullptr;
        if (link && (link->GetFlags() & SlgMapEntity::kMarkedForRemoval) &&
            !(t->GetFlags() & kKilled))
            t->Kill();
        t = next;
    }
}

// ---- map scene ---------------------------------------------------------------------------

namespace {
#define SLG_MAP_SCENE_ROW(id, name, fn) \
    { id, name, KdHandler(&SlgMapScene::fn), "SlgMapScene" }
// The eight EXEC rows share OnExec, which tells them apart by the message id.
const KdMessageMapEntry kSceneMap[] = {
    SLG_MAP_SCENE_ROW(10000, "MESSAGE_ID_START", OnStart),
    SLG_MAP_SCENE_ROW(10001, "MESSAGE_ID_STOP", OnStop),
    SLG_MAP_SCENE_ROW(10002, "MESSAGE_ID_COMMON_RS_CREATE", OnCommonRsCreate),
    SLG_MAP_SCENE_ROW(10003, "MESSAGE_ID_COMMON_RS_DESTROY", OnCommonRsDestroy),
    SLG_MAP_SCENE_ROW(10004, "MESSAGE_ID_CONSTRUCT_DB_PRE", OnConstructDbPre),
    SLG_MAP_SCENE_ROW(10005, "MESSAGE_ID_CONSTRUCT_DB_POST", OnConstructDbPost),
    SLG_MAP_SCENE_ROW(10006, "MESSAGE_ID_CLEANUP_DB", OnCleanupDb),
    SLG_MAP_SCENE_ROW(10007, "MESSAGE_ID_AREA_START", OnAreaStart),
    SLG_MAP_SCENE_ROW(10008, "MESSAGE_ID_AREA_STOP", OnAreaStop),
    SLG_MAP_SCENE_ROW(10009, "MESSAGE_ID_AREA_ABORT", OnAreaAbort),
    SLG_MAP_SCENE_ROW(10010, "MESSAGE_ID_AREA_CHANGE_STATUS", OnAreaChangeStatus),
    SLG_MAP_SCENE_ROW(10011, "MESSAGE_ID_CONSTRUCT_FROM_FILE", OnConstructFromFile),
    SLG_MAP_SCENE_ROW(10012, "MESSAGE_ID_RESOLVE_RANDOM", OnResolveRandom),
    SLG_MAP_SCENE_ROW(10013, "MESSAGE_ID_EXEC_AT_TURN_BEGIN", OnExec),
    SLG_MAP_SCENE_ROW(10014, "MESSAGE_ID_EXEC_AT_TURN_END", OnExec),
    SLG_MAP_SCENE_ROW(10015, "MESSAGE_ID_EXEC_AT_PHASE_BEGIN", OnExec),
    SLG_MAP_SCENE_ROW(10016, "MESSAGE_ID_EXEC_AT_PHASE_END", OnExec),
    SLG_MAP_SCENE_ROW(10017, "MESSAGE_ID_EXEC_AT_AMODE_BEGIN", OnExec),
    SLG_MAP_SCENE_ROW(10018, "MESSAGE_ID_EXEC_AT_AMODE_END", OnExec),
    SLG_MAP_SCENE_ROW(10019, "MESSAGE_ID_EXEC_AT_SNIPER_TMODE_BEGIN", OnExec),
    SLG_MAP_SCENE_ROW(10020, "MESSAGE_ID_EXEC_AT_SNIPER_TMODE_END", OnExec),
    {0, nullptr, nullptr, nullptr},
};
#undef SLG_MAP_SCENE_ROW
}  // namespace

// The servers are not made here but in OnStart, so code that uses one must allow for null until
// then, and again after a stop.
SlgMapScene::SlgMapScene(Task* parent, const SlgMapSceneSetup& setup)
    : KdUnit(parent), setup_(setup) {
    SetTag(kTag);
    if (g_scene)
        YqPrintWarning("[WRR] multi create SlgMapScene");
    g_scene = this;
    // testRoot_ holds one bit per unit: bit 0 for the common one, bits 1 to 5 for the constant and
    // bits 6 to 10 for the variable ones, so area 2 uses bits 3 and 8. A unit is given its bit
    // when it is created.
    if (setup.commonTestRoot)
        testRoot_ |= 1u;
    for (int32_t a = 0; a < 5; ++a) {
        if (setup.constantTestRoot[a])
            testRoot_ |= 1u << (a + 1);
        if (setup.variableTestRoot[a])
            testRoot_ |= 1u << (a + 6);
    }
    AddMessageMap(kSceneMap);
    // The scene overrides hooks of phase 1, phase 2 and drawing, so all three have to be switched
    // on.
    ClearFlags(kSkipPhase1 | kSkipPhase2 | kSkipDraw);
}

SlgMapScene::~SlgMapScene() {
    stopAll();
    if (g_scene == this)
        g_scene = nullptr;
}

SlgMapScene* SlgMapScene::GetInstance() {
    return g_scene;
}

// Tears down at once and not through a message, so it does not depend on the queue being processed
// again.
void SlgMapScene::Kill() {
    if (!(GetFlags() & kKilled))
        stopAll();
    KdUnit::Kill();
}

// Sends the scene a message and processes the queue straight away, so a handler that has nothing
// to wait for can be finished on return; the others go on in Phase1Begin. False means only that no
// record was available. A handler that fails shows it in kFailed.
bool SlgMapScene::post(int32_t id, int32_t p1, int32_t p2, int32_t p3) {
    KdMessageRecord* m = g_pMessageServer ? g_pMessageServer->AllocMessage(id) : nullptr;
    if (!m)
        return false;
    std::memset(m->ints, 0, sizeof m->ints);
    m->ints[1] = p1;
    m->ints[2] = p2;
    m->ints[3] = p3;
    OnMessage(m);
    g_pMessageServer->ReleaseMessage(m);
    ProcessMessages();
    return true;
}

// The 64-bit id travels as two ints, low half first, and OnConstructFromFile joins them again. The
// chain ends at the first message that cannot be posted.
bool SlgMapScene::ConstructFromFile(uint64_t resourceId) {
    return post(kConstructDbPre) &&
           post(kConstructFromFile, int32_t(uint32_t(resourceId)),
                int32_t(uint32_t(resourceId >> 32))) &&
           post(kConstructDbPost);
}

// The way to a database without a map file: the areas that have a scene are started and stopped in
// turn, between the same pre and post messages. The 1 given to StartArea makes the units start at
// once instead of only being created.
bool SlgMapScene::ConstructFromScenes(uint32_t layer) {
    if (mines_)
        mines_->CreateMineObjects();
    if (!post(kConstructDbPre))
        return false;
    for (int32_t a = 0; a < 5; ++a) {
        if (!setup_.constantScene[a] && !setup_.variableScene[a])
            continue;
        if (!StartArea(a, layer, 1) || !StopArea(a))
            return false;
    }
    return post(kConstructDbPost);
}

// The units raise their own abort counts first, so their waiting messages skip. The area's bit in
// aborted_ then keeps OnAreaChangeStatus from spawning mines until OnAreaAbort clears it. An area
// without units passes through.
bool SlgMapScene::AbortArea(int32_t area) {
    if (area < 0 || area > 4)
        return false;
    if (constant_[area] && !constant_[area]->Abort())
        return false;
    if (variable_[area] && !variable_[area]->Abort())
        return false;
    aborted_ |= 1u << area;
    return post(kAreaAbort, area);
}

// Seeds from -32767 to 65535 have their low 16 bits copied into both halves of a word: 5 gives
// 0x00050005 and -1 gives 0xFFFFFFFF. Any other seed is used as it stands, so 70000 fills both
// words unchanged.
SvRandom SlgMapScene::SeedStream(int32_t seed) {
    SvRandom r;
    SvRandomInit(&r);
    if ((seed >= 1 && seed <= 65535) || (seed >= -32767 && seed <= 0)) {
        const uint32_t q = uint32_t(seed) & 0xFFFFu;
        SvRandomSeed(&r, q | q << 16, q | q << 16);
    } else {
        SvRandomSeed(&r, uint32_t(seed), uint32_t(seed));
    }
    return r;
}

bool SlgMapScene::ResolveRandom(int32_t mode, int32_t seed) {
    // A seed of 0 asks for a random one. The added 1 turns a drawn 0 into 1, so the seed does not
    // stay 0.
    if (seed == 0)
        seed = int32_t(SvRandInt(32767)) + 1;
    SvRandom r = SeedStream(seed);
    // The drawn values are dropped. What counts is the state left in r, which goes into the
    // message and from which OnResolveRandom seeds its own streams.
    for (int i = 0; i < 20; ++i)
        SvRandomBelow(&r, 1);
    return post(kResolveRandom, mode, int32_t(r.low), int32_t(r.high));
}

// Only the constant unit is asked, even if the variable one has a scene too. The result is null
// while that unit is missing or has no scene built.
KdScene* SlgMapScene::GetAreaScene(int32_t area) const {
    const SlgMapSceneUnit* u = GetConstantUnit(area);
    return u ? u->GetScene() : nullptr;
}

const SvPvsHandle* SlgMapScene::GetAreaPvs(int32_t area) const {
    const KdScene* scene = GetAreaScene(area);
    return scene ? scene->GetPvsHandle() : nullptr;
}

SlgMapSceneUnit* SlgMapScene::GetConstantUnit(int32_t area) const {
    return area >= 0 && area < 5 ? constant_[area] : nullptr;
}

SlgMapSceneUnit* SlgMapScene::GetVariableUnit(int32_t area) const {
    return area >= 0 && area < 5 ? variable_[area] : nullptr;
}

// A missing unit counts as idle, which lets the handlers walk through slots that have no scene.
bool SlgMapScene::idle(SlgMapSceneUnit* unit) {
    return !unit || !unit->IsBusy();
}

// Copies a unit's failure up to the scene. It only ever sets the flag, so one good unit does not
// hide the failure of another.
void SlgMapScene::takeFailure(SlgMapSceneUnit* unit) {
    if (unit && unit->HasFailed())
        flags_ |= kFailed;
}

void SlgMapScene::shrink() {
    if (data_)
        data_->ShrinkToFit();
    if (entities_)
        entities_->ShrinkToFit();
    if (collisions_)
        collisions_->ShrinkToFit();
}

// Gives a reference so that OnAreaStart can create the unit right in its slot. Nothing is checked
// here: the handlers test the area first, and any kind other than 1 means the variable units.
SlgMapSceneUnit*& SlgMapScene::unitSlot(int32_t kind, int32_t area) {
    return kind == 1 ? constant_[area] : variable_[area];
}

// Frames ----------------------------------------------------------------------------------

void SlgMapScene::Phase1Begin() {
    // This may run OnStop, which deletes the servers, so their pointers are tested after this line
    // and not before it.
    ProcessMessages();
    if (entities_ && (entities_->GetFlags() & SlgMapEntityServer::kPurgePending)) {
        // Entities are held in two places, the server's lists and the tasks under each unit's
        // root, so both are purged in the same pass.
        entities_->PurgeMarkedEntities();
        for (SlgMapSceneUnit* u :
             {common_, constant_[0], constant_[1], constant_[2], constant_[3], constant_[4],
              variable_[0], variable_[1], variable_[2], variable_[3], variable_[4]})
            if (u)
                u->KillMarkedEntities();
    }
    if (collisions_)
        collisions_->Update();
    if (gimmicks_)
        gimmicks_->Update();
    if (multiDraw_)
        multiDraw_->StepAll();
    if (lightmap_)
        lightmap_->Update();
}

void SlgMapScene::Phase1End() {
    // Done at the end of phase 1, so that drawing uses the visibility found for the area that is
    // current now.
    if (entities_)
        cullArea(entities_->GetArea());
    if (packets_)
        packets_->Update();
}

void SlgMapScene::cullArea(int32_t area) {
    // Everything is made visible again first, because an earlier pass may have hidden it and the
    // returns below leave before anything is culled. When close-up is off, or the visibility data,
    // the camera or its cell is missing, the whole area therefore stays visible.
    for (SlgMapEntity* e = entities_->GetNextEntity(nullptr, area, -1); e;
         e = entities_->GetNextEntity(e, area, -1))
        if (KdEntity* owner = e->GetOwner())
            owner->visible = 1;
    if (!(entities_->GetFlags() & SlgMapEntityServer::kCloseUp))
        return;
    // Seen from the camera's view cell of the area's visibility data: an entity with a cell
    // outside the cell's visible set is hidden.
    const SvPvsHandle* pvs = GetAreaPvs(area);
    SvCamera* camera = g_pEnvServer ? g_pEnvServer->GetCamera(1) : nullptr;
    if (!pvs || !camera)
        return;
    SvVector eye;
    camera->GetPosition(&eye);
    const float point[3] = {eye.x, eye.y, eye.z};
    SvPvsCell* cell = nullptr;
    int32_t ix, iy, iz;
    if (!pvs->FindCell(&cell, &ix, &iy, &iz, point))
        return;
    for (SlgMapEntity* e = entities_->GetNextEntity(nullptr, area, -1); e;
         e = entities_->GetNextEntity(e, area, -1))
        if (KdEntity* owner = e->GetOwner(); owner && !e->AreCellsVisible(&cell))
            owner->visible = 0;
}

void SlgMapScene::Phase2Begin() {
    if (multiDraw_ && entities_)
        multiDraw_->AnimateArea(entities_->GetArea());
}

void SlgMapScene::DrawBegin() {
    if (entities_)
        entities_->BeginDraw();
    if (lightmap_)
        lightmap_->ResetDraw();
}

void SlgMapScene::DrawEnd() {
    // The area's shared drawing happens only in close-up and has to come before EndDraw, inside
    // the pair that DrawBegin opened.
    if (multiDraw_ && entities_ && (entities_->GetFlags() & SlgMapEntityServer::kCloseUp))
        multiDraw_->DrawArea(entities_->GetArea());
    if (lightmap_)
        lightmap_->ResetDraw();
    if (entities_)
        entities_->EndDraw();
}

// Handlers --------------------------------------------------------------------------------

int SlgMapScene::OnStart(KdMessageRecord*) {
    SlgMapRegisterGimmickEntities();
    // A server is made only if it is absent, so a second start keeps the existing ones with their
    // contents.
    if (!data_)
        data_ = new SlgMapDataServer();
    if (!collisions_)
        collisions_ = new SlgMapCollisionServer();
    if (!entities_)
        entities_ = new SlgMapEntityServer();
    if (!packets_)
        packets_ = new SlgMapPacketServer();
    // This server and the mine manager are given the scene, and stopAll ends these two with Kill
    // where it deletes the others.
    if (!gimmicks_)
        gimmicks_ = new SlgGimmickStateServer(this);
    if (!info_) {
        info_ = new BmMapSceneInfo();
        info_->areaIndex = &currentAreaOfScene;
    }
    if (!multiDraw_)
        multiDraw_ = new SlgMapMultiDrawServer();
    if (!mines_)
        mines_ = new SlgMapMineManager(this);
    if (!lightmap_)
        lightmap_ = new SlgMapLightmap();
    return 1;
}

// The units go first, because their teardown still uses the entity server, the collision server
// and the scene information that are deleted further down. All pointers are cleared, so OnStop,
// Kill and the destructor can each come through here, and a later start builds everything anew.
void SlgMapScene::stopAll() {
    for (SlgMapSceneUnit*& u : constant_)
        if (u) {
            u->Kill();
            u = nullptr;
        }
    for (SlgMapSceneUnit*& u : variable_)
        if (u) {
            u->Kill();
            u = nullptr;
        }
    if (common_) {
        common_->Kill();
        common_ = nullptr;
    }
    if (collisions_)
        collisions_->DestroyAllCollisions();
    if (entities_)
        entities_->DestroyAllEntities();
    delete collisions_;
    collisions_ = nullptr;
    delete entities_;
    entities_ = nullptr;
    delete data_;
    data_ = nullptr;
    delete packets_;
    packets_ = nullptr;
    if (gimmicks_) {
        gimmicks_->Kill();
        gimmicks_ = nullptr;
    }
    delete info_;
    info_ = nullptr;
    delete multiDraw_;
    multiDraw_ = nullptr;
    if (mines_) {
        mines_->Kill();
        mines_ = nullptr;
    }
    delete lightmap_;
    lightmap_ = nullptr;
    if (database_) {
        if (status(database_) == kRcsvStatusLoaded)
            disable(database_);
        database_ = 0;
    }
}

int SlgMapScene::OnStop(KdMessageRecord*) {
    stopAll();
    return 1;
}

// Starts the common unit with layer 1 and waits for it. If the setup names no common scene there
// is no unit to wait for, and the message ends in the same call.
int SlgMapScene::OnCommonRsCreate(KdMessageRecord* m) {
    uint32_t& step = m->reserved;
    switch (step) {
        case 0:
            if (info_)
                info_->ResetResources();
            // A unit that is already there is used again, since OnCommonRsDestroy stops the unit
            // but keeps it.
            if (setup_.commonScene && !common_)
                common_ = new SlgMapSceneUnit(this, setup_.commonScene, -1, testRoot_ & 1u, 0, 0);
            currentArea_ = -1;
            sceneCode_ = 1;
            YqPrintWarning("[MAP] common rs-scene create start.");
            if (common_) {
                common_->Start(1);
                // Processes the unit's queue now and not in its next phase, so a unit that has
                // nothing to wait for is already idle when step 1 asks.
                common_->ProcessMessages();
            }
            step = 1;
            [[fallthrough]];
        case 1:
            if (!idle(common_))
                return 0;
            YqPrintWarning("[MAP] common rs-scene create end.");
            takeFailure(common_);
            return 1;
        default:
            YqErrorTrap();
    }
}

int SlgMapScene::OnCommonRsDestroy(KdMessageRecord* m) {
    uint32_t& step = m->reserved;
    switch (step) {
        case 0:
            if (common_) {
                currentArea_ = -1;
                sceneCode_ = 1;
                YqPrintWarning("[MAP] common rs-scene destroy start.");
                common_->Stop();
                common_->ProcessMessages();
            }
            step = 1;
            [[fallthrough]];
        case 1:
            if (!idle(common_))
                return 0;
            if (common_) {
                YqPrintWarning("[MAP] common rs-scene destroy end.");
                takeFailure(common_);
            }
            if (info_)
                info_->ResetResources();
            return 1;
        default:
            YqErrorTrap();
    }
}

int SlgMapScene::OnConstructDbPre(KdMessageRecord*) {
    // Clearing kResolved is what lets OnResolveRandom work on the new database, as it returns at
    // once while that flag is set.
    flags_ &= ~(kConstructed | kResolved);
    return 1;
}

int SlgMapScene::OnConstructDbPost(KdMessageRecord*) {
    // Posted last by both construct methods, so the flag goes up behind the messages that fill the
    // database.
    flags_ |= kConstructed;
    return 1;
}

// SlgMapIsLoaded posts this behind the random picking, which disables the objects that were not
// picked.
int SlgMapScene::OnCleanupDb(KdMessageRecord*) {
    if (data_)
        data_->PurgeDisabledObjects();
    return 1;
}

namespace {
// Both texts of an entry are printed with the same arguments, so their format specifiers must
// agree in number, type and order. The tables are indexed by kind - 1: entry 0 for the constant
// unit, entry 1 for the variable one.
struct AreaTexts {
    const char* start;
    const char* end;
};
const AreaTexts kLoadTexts[2] = {
    {"[MAP] constant area-scene load start. area=%d, scene=%d, layer=%d",
     "[MAP] constant area-scene load end. area=%d, scene=%d, layer=%d"},
    {"[MAP] variable area-scene load start. area=%d, scene=%d, layer=%d",
     "[MAP] variable area-scene load end. area=%d, scene=%d, layer=%d"},
};
const AreaTexts kUnloadTexts[2] = {
    {"[MAP] constant area-scene unload start. area=%d, scene=%d",
     "[MAP] constant area-scene unload end. area=%d, scene=%d"},
    {"[MAP] variable area-scene unload start. area=%d, scene=%d",
     "[MAP] variable area-scene unload end. area=%d, scene=%d"},
};
const AreaTexts kStatusTexts[2] = {
    {"[MAP] constant area-scene change_status start. area=%d, scene=%d, status=0x%X",
     "[MAP] constant area-scene change_status end. area=%d, scene=%d, status=0x%X"},
    {"[MAP] variable area-scene change_status start. area=%d, scene=%d, status=0x%X",
     "[MAP] variable area-scene change_status end. area=%d, scene=%d, status=0x%X"},
};
}  // namespace

// Takes the constant unit and then the variable one through their start. With now at 0 the units
// are only created and keep the layer for a later ChangeStatus; otherwise they start at once. For
// a unit that exists already, the layer counts only in an immediate start.
int SlgMapScene::OnAreaStart(KdMessageRecord* m) {
    const int32_t area = m->ints[1];
    const uint32_t layer = uint32_t(m->ints[2]);
    const int32_t now = m->ints[3];
    uint32_t& step = m->reserved;
    if (step == 0) {
        if (area < 0 || area > 4) {
            flags_ |= kFailed;
            return 1;
        }
        step = 10;
    }
    // Steps 10/11 for the constant unit, 20/21 for the variable one.
    while (step < 30) {
        // The step runs 10, 11, 20, 21, 30. A step that is a multiple of ten acts once and the one
        // after it only waits, so a call that resumes after a return of 0 does not start the unit
        // a second time.
        const int32_t kind = step < 20 ? 1 : 2;
        const uint64_t id = kind == 1 ? setup_.constantScene[area] : setup_.variableScene[area];
        const AreaTexts& texts = kLoadTexts[kind - 1];
        SlgMapSceneUnit*& unit = unitSlot(kind, area);
        const int32_t code = area + (kind == 1 ? 10 : 20);
        if (step % 10 == 0) {
            if (id) {
                if (!unit) {
                    const uint32_t bit = 1u << (area + (kind == 1 ? 1 : 6));
                    // For an immediate start the unit gets layer 0 here, and its OnStart then
                    // collects the layers that were really built.
                    unit = new SlgMapSceneUnit(this, id, area, (testRoot_ & bit) ? 1 : 0, kind,
                                               now ? 0 : layer);
                }
                currentArea_ = area;
                sceneCode_ = code;
                YqPrintWarning(texts.start, static_cast<int>(area), static_cast<int>(code),
                               static_cast<int>(layer));
                if (now) {
                    unit->Start(layer);
                    unit->ProcessMessages();
                }
            }
            // Advances even without a scene id, so an area with just one of the two scenes passes
            // through the steps of the other.
            ++step;
        }
        if (!idle(unit))
            return 0;
        if (id) {
            YqPrintWarning(texts.end, static_cast<int>(area), static_cast<int>(code),
                           static_cast<int>(layer));
            // A failed constant unit ends the message here, so the variable unit is not started
            // after it.
            if (unit && unit->HasFailed()) {
                flags_ |= kFailed;
                return 1;
            }
        }
        step = step < 20 ? 20 : 30;
    }
    return 1;
}

// Stops the units but leaves them in their slots, so a later start or change of status works on
// the same objects. The steps run as in OnAreaStart.
int SlgMapScene::OnAreaStop(KdMessageRecord* m) {
    const int32_t area = m->ints[1];
    uint32_t& step = m->reserved;
    if (step == 0) {
        if (area < 0 || area > 4) {
            flags_ |= kFailed;
            return 1;
        }
        step = 10;
    }
    while (step < 30) {
        const int32_t kind = step < 20 ? 1 : 2;
        SlgMapSceneUnit* unit = unitSlot(kind, area);
        const AreaTexts& texts = kUnloadTexts[kind - 1];
        const int32_t code = area + (kind == 1 ? 10 : 20);
        if (step % 10 == 0) {
            if (unit) {
                sceneCode_ = code;
                YqPrintWarning(texts.start, static_cast<int>(area), static_cast<int>(code));
                unit->Stop();
                unit->ProcessMessages();
            }
            ++step;
        }
        if (!idle(unit))
            return 0;
        if (unit) {
            YqPrintWarning(texts.end, static_cast<int>(area), static_cast<int>(code));
            // The failure is noted but does not end the loop, unlike in OnAreaStart, because the
            // other unit still has to be stopped.
            takeFailure(unit);
        }
        step = step < 20 ? 20 : 30;
    }
    // Done after both units are idle, when the area's objects have been released.
    shrink();
    return 1;
}

// Brings both units of the area to the same target. The variable unit gets it only after the
// constant one is idle, and a missing unit is passed over.
int SlgMapScene::OnAreaChangeStatus(KdMessageRecord* m) {
    const int32_t area = m->ints[1];
    const uint32_t target = uint32_t(m->ints[2]);
    uint32_t& step = m->reserved;
    if (step == 0) {
        if (area < 0 || area > 4) {
            flags_ |= kFailed;
            return 1;
        }
        step = 10;
    }
    while (step < 30) {
        const int32_t kind = step < 20 ? 1 : 2;
        SlgMapSceneUnit* unit = unitSlot(kind, area);
        const AreaTexts& texts = kStatusTexts[kind - 1];
        const int32_t code = area + (kind == 1 ? 10 : 20);
        if (step % 10 == 0) {
            if (unit) {
                sceneCode_ = code;
                YqPrintWarning(texts.start, static_cast<int>(area), static_cast<int>(code), target);
                // The unit compares the target with its own status_, so one that is already there
                // sends nothing.
                unit->ChangeStatus(target);
                unit->ProcessMessages();
            }
            ++step;
        }
        if (!idle(unit))
            return 0;
        if (unit) {
            YqPrintWarning(texts.end, static_cast<int>(area), static_cast<int>(code), target);
            takeFailure(unit);
        }
        step = step < 20 ? 20 : 30;
    }
    // Both bits must be in the target. An area marked as aborted gets no mines, since the abort
    // has its units release what the mines would stand in.
    if ((target & 0x8000) && (target & 0x4000) && mines_ && !(aborted_ & (1u << area)))
        mines_->SpawnAreaMines(area);
    shrink();
    return 1;
}

int SlgMapScene::OnAreaAbort(KdMessageRecord* m) {
    const int32_t area = m->ints[1];
    if (area < 0 || area > 4) {
        flags_ |= kFailed;
        return 1;
    }
    // The mark is removed only when neither unit is busy any more; a missing unit counts as
    // finished.
    const SlgMapSceneUnit* c = constant_[area];
    const SlgMapSceneUnit* v = variable_[area];
    if ((!c || c->GetBusyCount() < 1) && (!v || v->GetBusyCount() < 1)) {
        aborted_ &= ~(1u << area);
        shrink();
    }
    return 1;
}

// Waits for the file (10) and for the old entities and collisions to go (11), then reads the
// database (20) and gives the file back (30). With an id of zero or a file that failed, nothing is
// read and the message still ends.
int SlgMapScene::OnConstructFromFile(KdMessageRecord* m) {
    uint32_t& step = m->reserved;
    switch (step) {
        case 0:
            database_ = joinId(m->ints[1], m->ints[2]);
            enable(database_);
            step = 10;
            [[fallthrough]];
        case 10: {
            const int32_t s = status(database_);
            // A file that failed to load is not read (there is nothing to wait for).
            if (database_ && s != kRcsvStatusLoaded && s != kRcsvStatusFailed)
                return 0;
            step = 11;
            [[fallthrough]];
        }
        case 11:
            // The database is not replaced while any entity or collision of the map is left.
            if ((entities_ && entities_->CountEntities(-1, -1) > 0) ||
                (collisions_ && collisions_->CountCollisions(-1, -1) > 0))
                return 0;
            step = 20;
            [[fallthrough]];
        case 20:
            if (database_ && data_ && status(database_) == kRcsvStatusLoaded) {
                if (type(database_) != kRcsvTypePackage)
                    ErrorDialogPrintf(6042, "SlgMapSceneUnit");
                ResourceServer* rs = ResourceServer::GetInstance();
                // The mine manager lets go of its objects before the load changes the database,
                // and binds them again afterwards.
                if (mines_)
                    mines_->DestroyMineObjects();
                if (!data_->LoadDatabase(rs->GetData(database_), rs->GetDataSize(database_)))
                    YqErrorTrap();
                if (mines_)
                    mines_->BindMineObjects();
                // Strongholds and placement points are looked up in the loaded objects, so both
                // calls must come after LoadDatabase.
                EnMapStronghold::BindStrongholdEntries(*data_);
                YqPrintWarning("[SLG][Map] Map objects:%d", static_cast<int>(data_->GetCount()));
                SlgRegisterPlacementPoints(*data_);
            }
            step = 30;
            [[fallthrough]];
        case 30:
            if (status(database_) == kRcsvStatusLoaded)
                disable(database_);
            database_ = 0;
            return 1;
        default:
            YqErrorTrap();
    }
}

// Picks which of the synchronised objects stay, then brings the members to one object list: 10 and
// 11 are a meeting point, 20 sends the list and 21 waits for it.
int SlgMapScene::OnResolveRandom(KdMessageRecord* m) {
    uint32_t& step = m->reserved;
    switch (step) {
        case 0: {
            if (flags_ & kResolved)
                return 1;
            const int32_t mode = m->ints[1];
            // Mode 0 keeps as many objects as the area record says and mode 1 keeps none. Any
            // other mode skips the picking and goes straight to the exchange.
            for (int32_t area = 0; area < 5 && data_ && (mode == 0 || mode == 1); ++area) {
                const BmBattleArea* entry = BmGetBattleArea(int8_t(area));
                if (!entry || !entry->record)
                    continue;
                // Seeded afresh for each area, so the picks of one area do not depend on the areas
                // before it. The three groups share the stream, so changing their order changes
                // what is picked.
                SvRandom r;
                SvRandomSeed(&r, uint32_t(m->ints[2]), uint32_t(m->ints[3]));
                for (int32_t group = 0; group < 3; ++group) {
                    // Holds at most 1024 candidates per group. The walk stops at that limit so
                    // that the arrays are not overrun, and objects past it are neither picked nor
                    // disabled.
                    int32_t ids[1024];
                    int32_t count = 0;
                    for (SlgMapDataObject* o = data_->GetNextObject(nullptr, area, -1, false);
                         o && count < 1024; o = data_->GetNextObject(o, area, -1, false)) {
                        if (!(o->flags & SlgMapDataObject::kSynchronised))
                            continue;
                        bool candidate = false;
                        // Group 0 takes objects of kind 2. Groups 1 and 2 take objects of kind 5
                        // that have an entity id, told apart by the payload word at byte 32, which
                        // must be 1 or 4. The required size of 36 is that offset plus the 4 bytes
                        // read.
                        if (group == 0) {
                            candidate = o->GetKind() == 2;
                        } else if (o->GetKind() == 5 && o->GetEntityId() != 0 &&
                                   o->GetPayloadSize() >= 36) {
                            int32_t word8 = 0;
                            std::memcpy(&word8, o->GetPayload() + 32, 4);
                            candidate = word8 == (group == 1 ? 1 : 4);
                        }
                        if (candidate)
                            ids[count++] = o->instanceId;
                    }
                    // With a count of 3 and 8 candidates, 3 ids are asked for and the candidates
                    // left out are disabled. A count of 0 asks for none.
                    const int32_t keep = mode == 0 ? SlgMapGetKeepCount(entry->record, group) : 0;
                    int32_t picked[1024];
                    const int32_t n = SlgPickRandomIds(picked, ids, count, keep, &r);
                    SlgDisableUnpicked(picked, n, ids, count);
                }
            }
            step = 10;
            [[fallthrough]];
        }
        case 10:
            // Raised before this member signals. The list goes out only after all have signalled,
            // so it cannot arrive before the flag is up, which would leave step 21 waiting for a
            // list that had already come.
            flags_ |= kWaitingList;
            SlgControlSendFlags(16);
            step = 11;
            [[fallthrough]];
        case 11:
            // Without a control object there is no member to wait for.
            if (g_pSlgControl && !SlgControlConsumeAll(16))
                return 0;
            step = 20;
            [[fallthrough]];
        case 20:
            if (data_) {
                data_->SendObjectList();
                // The leader's list is its own: it does not wait for the packets to come back.
                if (SlgIsLeader())
                    flags_ &= ~kWaitingList;
            }
            step = 21;
            [[fallthrough]];
        case 21:
            // A member that is not the leader gets past this only after kWaitingList has been
            // cleared from outside this method.
            if (data_ && (flags_ & kWaitingList))
                return 0;
            flags_ |= kResolved;
            return 1;
        default:
            YqErrorTrap();
    }
}

// Passes the message to the entity server and never waits. Turn messages hand over the full value
// and phase messages only its low byte, so 0x102 arrives as 2; the four mode messages carry no
// value.
int SlgMapScene::OnExec(KdMessageRecord* m) {
    if (!entities_)
        return 1;
    const int32_t v = m->ints[1];
    switch (m->id) {
        case kExecAtTurnBegin:
            entities_->ExecAtTurnBegin(v);
            break;
        case kExecAtTurnEnd:
            entities_->ExecAtTurnEnd(v);
            break;
        case kExecAtPhaseBegin:
            entities_->ExecAtPhaseBegin(v & 0xFF);
            break;
        case kExecAtPhaseEnd:
            entities_->ExecAtPhaseEnd(v & 0xFF);
            break;
        case kExecAtAmodeBegin:
            entities_->ExecAtAmodeBegin();
            break;
        case kExecAtAmodeEnd:
            entities_->ExecAtAmodeEnd();
            break;
        case kExecAtSniperTmodeBegin:
            entities_->ExecAtSniperTmodeBegin();
            break;
        case kExecAtSniperTmodeEnd:
            entities_->ExecAtSniperTmodeEnd();
            break;
        default:
            break;
    }
    return 1;
}

// ---- the battle's map steps --------------------------------------------------------------

namespace {

// State of the one map load, kept between polls. The scene pointer can outlast the object it
// points to, which is why the helpers below go through liveScene. The file id is zero once the
// file has been given back.
struct BootMap {
    SlgMapScene* scene = nullptr;
    Task* switcher = nullptr;
    uint64_t file = 0;
    int32_t step = 0;
};
BootMap g_boot;

// Compares the pointer with the registered instance without following it. The SlgMapScene
// destructor withdraws its registration, so a scene that has been deleted gives null here.
SlgMapScene* liveScene() {
    return g_boot.scene && SlgMapScene::GetInstance() == g_boot.scene ? g_boot.scene : nullptr;
}

// The battle area manager's switching, on the map scene.
int changeAreaStatus(int32_t area, uint32_t status) {
    SlgMapScene* scene = liveScene();
    // A 1 means that the message was posted, not that the area has reached the status; sceneBusy
    // tells when the work is over.
    return scene && scene->ChangeAreaStatus(area, status) ? 1 : 0;
}
int sceneBusy() {
    SlgMapScene* scene = liveScene();
    return scene && scene->IsBusy() ? 1 : 0;
}
void abortArea(int32_t area) {
    if (SlgMapScene* scene = liveScene())
        scene->AbortArea(area);
}
void areaChanged(int32_t area) {
    // The game information, the entity server and the AI take the new area before the unit hook
    // runs, so code behind the hook finds it in all three.
    if (BmSlgGameInfo* slg = BmGetSlgGameInfo())
        slg->currentBattleArea = static_cast<int8_t>(area);
    if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance())
        entities->SetArea(area);
    if (AISystem* ai = AISystem::GetInstance())
        ai->SetCurrentArea(area);
    if (const SlgBootUnitHooks& units = SlgGetBootUnitHooks(); units.areaChanged)
        units.areaChanged(area);
}
// The leader tells the others of a switch in a versus battle or while the AI acts.
void sendAreaPacket(int32_t area) {
    if (!SlgIsLeader() || (SlgGetMissionType() != 4 && !AISystem::IsActive()))
        return;
    SlgNetCmdBattleArea packet;
    packet.Init()->slot = static_cast<int8_t>(area);
    NetworkSendPacketToOthers(&packet.header);
}
// Filled by position, so the order must match the members of SlgAreaSceneHooks.
const SlgAreaSceneHooks kAreaHooks = {&changeAreaStatus, &sceneBusy,      &abortArea,
                                      &areaChanged,      &sendAreaPacket, &SlgKeepLocalArea};

// The area manager's task: its switching runs in phase 1.
class SlgMapAreaSwitcher : public Task {
  public:
    explicit SlgMapAreaSwitcher(Task* parent) : Task(parent), manager(&kAreaHooks) {
        SetTag(SlgBattleAreaManager::kTag);
        ClearFlags(kSkipPhase1);
    }
    void Phase1Begin() override { manager.UpdateSwitch(); }
    SlgBattleAreaManager manager;
};

// Gives the manager only while its scene lives, because the switching works on that scene. The
// cast holds because SlgMapIsLoaded stores nothing but a SlgMapAreaSwitcher in this field.
SlgBattleAreaManager* areaManager() {
    auto* s = static_cast<SlgMapAreaSwitcher*>(g_boot.switcher);
    return s && liveScene() ? &s->manager : nullptr;
}

// Fills in only the area scenes; the common scene keeps its default. Areas without a record are
// left at their defaults as well, and without battle information the whole setup is.
SlgMapSceneSetup battleSetup() {
    SlgMapSceneSetup setup;
    const BmBattleInfo* info = BmGetBattleInfo();
    if (!info)
        return setup;
    for (int32_t a = 0; a < 5; ++a) {
        const BmBattleArea& area = info->areas[a];
        if (!area.record)
            continue;
        int32_t groundTest = 0, setTest = 0;
        // Copied with memcpy because the record is addressed as bytes, with no promise of
        // alignment. Any value other than zero turns the test root on.
        std::memcpy(&groundTest, area.record + 12, 4);
        std::memcpy(&setTest, area.record + 16, 4);
        setup.constantScene[a] = area.groundPackage;
        setup.constantTestRoot[a] = groundTest != 0;
        setup.variableScene[a] = area.setPackage;
        setup.variableTestRoot[a] = setTest != 0;
    }
    return setup;
}

// Gives back both the enabling and the resource itself. Clearing the id makes a further call do
// nothing, so each path that ends a load can call this without asking.
void dropFile() {
    if (!g_boot.file)
        return;
    if (ResourceServer* rs = ResourceServer::GetInstance()) {
        rs->DisableResource(g_boot.file);
        rs->DestroyResource(g_boot.file);
    }
    g_boot.file = 0;
}

// Without a battle system: the database alone, read once the file has loaded.
int loadDatabaseOnly() {
    ResourceServer* rs = ResourceServer::GetInstance();
    // Also the way out once the file has been dropped, so further polling keeps giving 1 without
    // loading again.
    if (!g_boot.file || !rs)
        return 1;
    const int32_t s = rs->GetResourceStatus(g_boot.file);
    if (s != kRcsvStatusLoaded && s != kRcsvStatusFailed)
        return 0;
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    if (s == kRcsvStatusLoaded && maps &&
        maps->LoadDatabase(rs->GetData(g_boot.file), rs->GetDataSize(g_boot.file))) {
        YqPrintWarning("[SLG][Map] Map objects:%d", static_cast<int>(maps->GetCount()));
        EnMapStronghold::BindStrongholdEntries(*maps);
        SlgRegisterPlacementPoints(*maps);
    } else if (s == kRcsvStatusFailed) {
        YqPrintWarning("[SLG][Map] No map file for the mission.");
    }
    dropFile();
    return 1;
}

}  // namespace

// Null until SlgMapIsLoaded has created the switcher in its step 3, and null again once the scene
// is gone.
SlgBattleAreaManager* SlgMapGetAreaManager() {
    return areaManager();
}

// Ends any earlier load, sets up the new one and returns without waiting; SlgMapIsLoaded does the
// rest. Without a manager group no scene is made, only the database server.
void SlgMapStartLoad(int32_t mission) {
    SlgMapEnd();
    Task* group = g_pSlgSystem ? g_pSlgSystem->GetManagerGroup() : nullptr;
    if (group) {
        g_boot.scene = new SlgMapScene(group, battleSetup());
        g_boot.scene->Start();
    } else {
        SlgMapDataServer::Create();
    }
    g_boot.step = 0;
    // A mission outside 0 to 288 leaves the file id at 0. With a scene, SlgMapIsLoaded then builds
    // the database from the area scenes; without one it has nothing to load.
    if (mission < 0 || mission > 288 || !ResourceServer::GetInstance())
        return;
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    g_boot.file = SlgOpenMissionMapFile(mission, slg && slg->IsTestMission(), false);
}

// Meant to be polled: 0 means call again, 1 means finished. A call goes on from g_boot.step and
// passes through as many steps as are ready, and after step 5 it keeps giving 1.
int SlgMapIsLoaded() {
    SlgMapScene* scene = g_boot.scene;
    if (!scene)
        return loadDatabaseOnly();
    switch (g_boot.step) {
        case 0: {
            ResourceServer* rs = ResourceServer::GetInstance();
            const int32_t s = g_boot.file && rs ? rs->GetResourceStatus(g_boot.file) : 0;
            if (s == kRcsvStatusEnabling)
                return 0;
            if (s == kRcsvStatusFailed) {
                YqPrintWarning("[SLG][Map] No map file for the mission.");
                dropFile();
            }
            // Without a usable file the database comes from the area scenes, built with layers 1
            // and 4 (mask 5). If a message cannot be posted the step stays as it is, and the next
            // poll tries again.
            if (!(g_boot.file ? scene->ConstructFromFile(g_boot.file)
                              : scene->ConstructFromScenes(5)))
                return 0;
            g_boot.step = 1;
            [[fallthrough]];
        }
        case 1:
            if (scene->IsBusy())
                return 0;
            // The scene is idle, so it has finished reading. Dropping the file any earlier could
            // take it away from OnConstructFromFile.
            dropFile();
            // Mode 0 takes the keep counts from the area records, and seed 0 has one drawn. The
            // cleanup is posted second because it purges what the picking has disabled.
            if (!scene->ResolveRandom(0, 0) || !scene->CleanupDatabase())
                return 0;
            g_boot.step = 2;
            [[fallthrough]];
        case 2:
            if (scene->IsBusy())
                return 0;
            // The areas: the common scene, and the units of every bound area made with layer 1
            // but not started (an area switch loads them).
            if (!scene->CreateCommonScene())
                return 0;
            // After ConstructFromScenes these units exist already, and a StartArea with 0 as its
            // last argument leaves them as they are.
            for (int32_t a = 0; a < 5; ++a)
                if (BmBattleInfoHasArea(a))
                    scene->StartArea(a, 1, 0);
            g_boot.step = 3;
            [[fallthrough]];
        case 3: {
            if (scene->IsBusy())
                return 0;
            // The saved current area is switched to; the battle goes on once it is current.
            auto* switcher = new SlgMapAreaSwitcher(scene->GetParent());
            // The switcher hangs beside the scene, under the same parent and not under the scene,
            // so SlgMapEnd has to kill it separately.
            g_boot.switcher = switcher;
            const int32_t saved = BmGetCurrentBattleArea();
            // A negative saved area means that none is set, and area 0 is requested instead.
            switcher->manager.RequestArea(saved >= 0 ? saved : 0);
            g_boot.step = 4;
            [[fallthrough]];
        }
        case 4: {
            const SlgBattleAreaManager* manager = areaManager();
            // A request can be pending before the switching begins, so both are tested. If the
            // scene has gone, the manager is null and the wait ends.
            if (manager && (manager->IsSwitching() || manager->GetRequestedArea() >= 0))
                return 0;
            g_boot.step = 5;
            return 1;
        }
        default:
            return 1;
    }
}

// Can be called with nothing loaded, as SlgMapStartLoad does before its first load. A scene that
// is no longer the live one is only forgotten, because its pointer must not be followed.
void SlgMapEnd() {
    dropFile();
    if (g_boot.scene) {
        if (SlgMapScene* scene = liveScene()) {
            if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance())
                entities->ClearFlags(SlgMapEntityServer::kCloseUp);
            // Status 0 makes the units release their content before the area is stopped. Both
            // calls only post messages, so units may still be at work when the loop moves on to
            // the next area.
            for (int32_t a = 0; a < 5; ++a)
                if (BmBattleInfoHasArea(a) && scene->ChangeAreaStatus(a, 0))
                    scene->StopArea(a);
            scene->DestroyCommonScene();
            scene->Stop();
            // The switcher goes before the scene is killed, since its phase 1 acts on that scene.
            if (g_boot.switcher)
                g_boot.switcher->Kill();
            // Kill does not wait for messages, so it also tears down whatever the ones posted
            // above have not got to yet.
            scene->Kill();
        }
        g_boot.scene = nullptr;
        g_boot.switcher = nullptr;
    } else {
        SlgMapDataServer::Destroy();
    }
    g_boot.step = 0;
}
