/*
 * Ties a map entity to its data object and its collision, and keeps the bound entities in one
 * server that walks them for area changes, turn and phase events and removal. Attach finds or
 * makes the data object and files the link; Detach undoes this and also runs from the destructor.
 * An entity is either destroyed at once or marked, and a later purge then kills its task. For
 * drawing, the server carries camera and screen settings from environment 1 over to environment 0
 * and keeps a stack of the current layer. The last two functions pick ids at random and disable
 * the map objects that were not picked.
 */
#include "tarn/slg/map/SlgMapEntity.h"

#include <algorithm>
#include <new>
#include <vector>

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/GameApplication.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmMapSceneInfo.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tarn/slg/map/SlgMapSceneServers.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvPvs.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/yq/YqLog.h"

namespace {
SlgMapEntityServer* g_entities = nullptr;
}  // namespace

// ---- the link ----------------------------------------------------------------------------

SlgMapEntity::~SlgMapEntity() {
    Detach();
}

// Forgets the collision only when it is the one held, so a late call from a collision already
// replaced leaves the newer binding alone.
void SlgMapEntity::ClearCollision(SlgMapCollision* collision) {
    if (collision_ == collision)
        collision_ = nullptr;
}

// Null for owner kinds other than 2 and 3; DestroyEntity then falls back to GetOwner.
Task* SlgMapEntity::GetOwnerTask() const {
    const uint32_t kind = ownerKind();
    return kind == 2 || kind == 3 ? owner_ : nullptr;
}

// False when already bound, when both ids are 0, or when no object is found and the entity has no
// parameters. True does not prove that data_ is set: it is also the answer without a data server
// and when CreateObject gives nothing. An instance id other than 0 takes precedence over the
// entity id.
bool SlgMapEntity::Attach(int32_t instanceId, int32_t entityId, int32_t sceneCode, int32_t area,
                          int32_t payloadSize) {
    if (data_)
        return false;
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    if (!server)
        return true;
    SlgMapDataObject* object = nullptr;
    // The search by instance id leaves out disabled objects, while the one by entity id takes them
    // too, so a disabled object found by its entity is bound again instead of being made a second
    // time.
    if (instanceId != 0)
        object = server->FindObject(instanceId, false);
    else if (entityId != 0)
        object = server->FindObjectByEntity(entityId, sceneCode, area, true);
    else
        return false;
    param_ = GetEntityParam();
    if (!object) {
        if (!param_)
            return false;
        // The new object takes the next run-time id, even when the caller asked for an instance id
        // that was not found.
        object = server->CreateObject(SlgMapDataServer::TakeNextInstanceId(), param_->mapObjectId,
                                      entityId, sceneCode, area, payloadSize);
        if (object) {
            // Written in both directions, because CreateObject has already copied flag bits from
            // the type: an entity whose parameters lack the bit must have it cleared.
            object->SetStateFlags(SlgMapDataObject::kSynchronised,
                                  (param_->flags & SlgMapEntityParam::kSynchronised) != 0);
            object->SetParamByte(param_->param);
        }
    }
    if (param_) {
        const int32_t f = param_->flags;
        // The four bits are cleared first so that they reflect the current parameters alone; the
        // other bits of flags_ stay as they are.
        flags_ &= ~(kNeverCulled | kSubstituteIds | kLightmapLit | kOverLayer);
        if (f & SlgMapEntityParam::kNeverCulled)
            flags_ |= kNeverCulled;
        if (f & SlgMapEntityParam::kSubstituteIds)
            flags_ |= kSubstituteIds;
        if (f & SlgMapEntityParam::kLightmapLit)
            flags_ |= kLightmapLit;
        if (f & SlgMapEntityParam::kOverLayer)
            flags_ |= kOverLayer;
    }
    if (!object)
        return true;
    // From here on GetInstanceId and GetArea answer from the object; before, both give 0. The link
    // is therefore bound first and filed in the server afterwards.
    data_ = object;
    if (SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance())
        if (SlgMapCollision* c = collisions->FindCollision(object->instanceId)) {
            collision_ = c;
            c->SetEntity(this);
        }
    if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance())
        entities->AddEntity(this);
    return true;
}

void SlgMapEntity::Detach() {
    if (collision_) {
        SlgMapCollision* c = collision_;
        // Emptied before the call, so that a call back into ClearCollision finds nothing to do.
        collision_ = nullptr;
        c->ClearEntity(this);
    }
    // The link leaves the set while data_ is still there, since its id and area are read through
    // it. The server's destructor clears filed_, so a link that outlives the server skips this
    // step.
    if (filed_)
        if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance())
            entities->RemoveEntity(this);
    data_ = nullptr;
    ClearCells();
}

// ---- visibility cells ----------------------------------------------------------------------

namespace {
constexpr uint32_t kCellVisible = 0x400;

// The cells of a sphere {x, y, z, -, r} or a box {corner, corner, margin} in the constant
// scene's visibility data of the area.
template <class Query>
void addCells(SlgMapEntity* link, const SvPvsHandle* pvs, Query query,
              void (SlgMapEntity::*merge)(const int32_t*, int32_t)) {
    if (!pvs)
        return;
    // The query runs twice: without a buffer it gives the number of records, then it fills a
    // buffer of that size. The smaller of the two counts is merged, so nothing past the buffer is
    // read.
    const int32_t n = query(nullptr, 0);
    if (n <= 0)
        return;
    auto* records = new (std::nothrow) SvPvsTargetRecord[size_t(n)];
    if (!records)
        return;
    const int32_t got = query(records, n);
    (link->*merge)(&records[0].ix, got < n ? got : n);
    delete[] records;
}
}  // namespace

void SlgMapEntity::ClearCells() {
    delete[] cells_;
    cells_ = nullptr;
    cellCount_ = 0;
}

// Appends the records not held yet, four integers each, and compares words 0, 1 and 2; word 3 is
// carried along but not compared. Holding (1,2,3), an input of (1,2,3), (4,5,6), (4,5,6) adds one
// record and cellCount_ goes from 1 to 2. When the larger array can't be allocated, the old cells
// stay in place.
void SlgMapEntity::mergeCells(const int32_t* records, int32_t count) {
    const auto same = [](const int32_t* a, const int32_t* b) {
        return a[0] == b[0] && a[2] == b[2] && a[1] == b[1];
    };
    const auto present = [&](const int32_t* r, const int32_t* in, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            if (same(in + 4 * i, r))
                return true;
        return false;
    };
    // New records, each once, in their order.
    std::vector<int32_t> fresh;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t* r = records + 4 * i;
        if (!present(r, cells_, cellCount_) && !present(r, fresh.data(), int32_t(fresh.size() / 4)))
            fresh.insert(fresh.end(), r, r + 4);
    }
    if (fresh.empty())
        return;
    const int32_t total = cellCount_ + int32_t(fresh.size() / 4);
    auto* grown = new (std::nothrow) int32_t[size_t(total) * 4];
    if (!grown)
        return;
    std::copy(cells_, cells_ + 4 * cellCount_, grown);
    std::copy(fresh.begin(), fresh.end(), grown + 4 * cellCount_);
    delete[] cells_;
    cells_ = grown;
    cellCount_ = total;
}

// Rebuilds the cell list from scratch, so it has to run again when the shapes have moved or the
// area has changed. The visibility bit is needed on the actor and on the shape as well. The result
// is true in all cases; without an actor, the bit, a scene or visibility data the list is simply
// left empty.
bool SlgMapEntity::RefreshCells(const KdCollisionActor* actor) {
    ClearCells();
    if (!actor || !(actor->GetFlags() & kCellVisible))
        return true;
    const SlgMapScene* scene = SlgMapScene::GetInstance();
    const SvPvsHandle* pvs = scene ? scene->GetAreaPvs(GetArea()) : nullptr;
    if (!pvs)
        return true;
    for (int32_t node = 0; node < actor->GetNodeCount(); ++node)
        for (KdCollisionShape* s = actor->GetFirstShape(node); s; s = s->GetNext()) {
            if (!(s->GetFlags() & kCellVisible))
                continue;
            const int32_t type = s->GetType();
            // A box is looked up by its bounding sphere, which can also reach cells the box itself
            // does not touch.
            if (type == kKdShapeSphere || type == kKdShapeBox) {
                // A sphere, or a shape that gives a centre and a radius.
                SvVector c;
                s->GetWorldCentre(&c);
                const float sphere[5] = {c.x, c.y, c.z, 0.0f, s->GetBoundingRadius()};
                addCells(
                    this, pvs,
                    [&](SvPvsTargetRecord* out, int32_t n) {
                        return pvs->QuerySphere(sphere, out, n);
                    },
                    &SlgMapEntity::mergeCells);
            } else if (type == kKdShapeCapsule) {
                // The box of its two end points and its radius.
                SvVector lo, hi;
                s->GetBounds(&lo, &hi);
                // The corners fill words 0-2 and 4-6; the margin in word 8 is 0, so the bounds are
                // used just as the shape gives them.
                const float box[9] = {lo.x, lo.y, lo.z, 0.0f, hi.x, hi.y, hi.z, 0.0f, 0.0f};
                addCells(
                    this, pvs,
                    [&](SvPvsTargetRecord* out, int32_t n) { return pvs->QueryBox(box, out, n); },
                    &SlgMapEntity::mergeCells);
            }
        }
    return true;
}

bool SlgMapEntity::AreCellsVisible(SvPvsCell* const* viewCell) const {
    for (int32_t i = 0; i < cellCount_; ++i) {
        const int32_t* c = cells_ + 4 * i;
        if (!SvPvsTestTargetCell(viewCell, c[0], c[2], c[1]))
            return false;
    }
    // Also reached with an empty list, so an entity without visibility cells passes the test.
    return true;
}

void SlgMapEntity::ApplyLodDistances(SvModelData* data) {
    if (!data || !(data->flags & kSvModelMultiLod))
        return;
    // The distances go in with their sign turned, as the clip distances do in BeginDraw: 50
    // becomes -50.
    for (int i = 0; i < 3; ++i)
        SvModelData::SetLodDistance(data, i, -g_BmSceneSettings.distances[0][i]);
}

int32_t SlgMapEntity::GetKind() const {
    return data_ ? data_->GetKind() : -1;
}

// The test compares the entity's parameters, but the report prints the data object's kind first,
// which is -1 while the link is unbound. Without parameters the answer is false and nothing is
// reported.
bool SlgMapEntity::CheckKind(int32_t mapObjectId) {
    const SlgMapEntityParam* p = param_ ? param_ : GetEntityParam();
    if (!p)
        return false;
    if (p->mapObjectId == mapObjectId)
        return true;
    ErrorDialogPrintf(5010, "%d/%d", static_cast<int>(GetKind()), static_cast<int>(mapObjectId));
    return false;
}

int32_t SlgMapEntity::GetInstanceId() const {
    return data_ ? data_->instanceId : 0;
}

int32_t SlgMapEntity::GetArea() const {
    return data_ ? data_->area : 0;
}

// Variants 0 to 5 have neighbouring absent bits, so variant 2 tests kAbsentVariant0 << 2. Missing
// parameters, missing battle info or a variant outside that range count as present.
bool SlgMapEntity::IsInMapVariant() {
    const SlgMapEntityParam* p = param_ ? param_ : GetEntityParam();
    const BmBattleInfo* info = BmGetBattleInfo();
    if (!p || !info)
        return true;
    const int32_t variant = info->GetMapVariant();
    if (variant < 0 || variant >= 6)
        return true;
    return (p->flags & (SlgMapEntityParam::kAbsentVariant0 << variant)) == 0;
}

// Leaves the set's links alone, so it can be called during a walk over the entities. Both flags
// are needed: PurgeMarkedEntities returns at once unless kPurgePending is set, and then kills only
// entities that carry the mark.
void SlgMapEntity::MarkForRemoval() {
    flags_ |= kMarkedForRemoval;
    if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance())
        entities->SetFlags(SlgMapEntityServer::kPurgePending);
}

uint64_t SlgMapEntity::ResolveResourceId(uint64_t id) const {
    if (!id || !(flags_ & kSubstituteIds))
        return id;
    const BmMapSceneInfo* info = BmMapSceneInfo::GetInstance();
    const uint64_t substitute = info ? info->FindResourceId(id) : 0;
    // A lookup that gives 0 means there is no substitute, and the entity's own id is kept.
    return substitute ? substitute : id;
}

// Pushes a copy of the current layer and turns the copy to environment 0. EndOverLayer tests the
// same flag and the same server, so kOverLayer must not change between the two calls or the stack
// depth drifts.
void SlgMapEntity::BeginOverLayer() const {
    SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    if (!(flags_ & kOverLayer) || !entities)
        return;
    entities->PushEnvLayer();
    entities->SetEnvLayer(0);
}

void SlgMapEntity::EndOverLayer() const {
    SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    if ((flags_ & kOverLayer) && entities)
        entities->PopEnvLayer();
}

void SlgMapEntity::Draw(SvModelObject* model, int32_t, SvMatrixBuffer* nodes) {
    if (!model)
        return;
    const float radius = model->block.cullRadius;
    // The view test needs a positive radius, the environment server, an owner, a camera and a
    // screen; if one is missing, the model is drawn untested. The sphere sits at the owner's world
    // position, so the radius has to cover the model as measured from there.
    if (radius > 0.0f && g_pEnvServer && owner_) {
        const SlgMapEntityServer* server = SlgMapEntityServer::GetInstance();
        const int32_t layer = server ? server->GetLayer() : 1;
        SvCamera* camera = g_pEnvServer->GetCamera(layer);
        SvScreen* screen = g_pEnvServer->GetScreen(layer);
        if (camera && screen) {
            SvVector centre;
            owner_->GetWorldPosition(&centre);
            if (!SvIsSphereInView(&screen->projection, camera->GetViewMatrix(), &centre, radius))
                return;
        }
    }
    // Chosen after the view test, so a model out of view does not change the selected lightmap; a
    // negative lightmap_ selects nothing.
    if ((flags_ & kLightmapLit) && lightmap_ >= 0)
        if (SlgMapLightmap* lightmap = SlgMapLightmap::GetInstance())
            lightmap->Select(lightmap_, 1);
    if (nodes)
        model->DrawWithNodeMatrices(nodes);
    else
        model->Draw();
}

// ---- the server --------------------------------------------------------------------------

SlgMapEntityServer::SlgMapEntityServer() {
    if (g_entities)
        YqPrintWarning("[WRR] multi create SlgMapEntityServer");
    g_entities = this;
    screen_ = new (std::nothrow) SvScreen();
    if (screen_)
        SvViewport::SetRect(&screen_->viewport, 0.0f, 0.0f, SvGetDisplayWidth(),
                            SvGetDisplayHeight());
}

SlgMapEntityServer::~SlgMapEntityServer() {
    if (KdEnv* env = g_pEnvServer ? g_pEnvServer->GetRoot(0) : nullptr) {
        // SetArea may have left this screen in environment 0. The pointer has to go before the
        // delete below, and screen mode 3, which went with it, falls back to 2.
        if (screen_ && env->ownScreen == screen_) {
            env->ownScreen = nullptr;
            if (env->GetScreenMode() == 3)
                env->SetScreenMode(2);
        }
    }
    delete screen_;
    screen_ = nullptr;
    // Links still filed are no longer: they must not reach into the set when they detach.
    for (SlgMapEntity* e = set_.ListHead(-1); e; e = e->allNext)
        e->filed_ = false;
    // A later server may have taken over as the current one; its pointer is then left alone.
    if (g_entities == this)
        g_entities = nullptr;
    tag_ = kDead;
}

SlgMapEntityServer* SlgMapEntityServer::GetInstance() {
    return g_entities;
}

void SlgMapEntityServer::AddEntity(SlgMapEntity* e) {
    if (!e || e->filed_)
        return;
    // filed_ mirrors membership in the set: it stops a second insertion here and a removal of an
    // unfiled link in RemoveEntity.
    set_.Insert(e);
    e->filed_ = true;
}

void SlgMapEntityServer::RemoveEntity(SlgMapEntity* e) {
    if (!e || !e->filed_)
        return;
    set_.Remove(e);
    e->filed_ = false;
}

void SlgMapEntityServer::DestroyEntity(SlgMapEntity* e) {
    if (!e)
        return;
    // Unfiled before data_ is dropped and before the kill, so that a Detach brought on by the
    // task's end finds filed_ false and leaves the set alone.
    RemoveEntity(e);
    // The entity goes with its task; its data object stays in the database and may go first.
    e->data_ = nullptr;
    Task* owner = e->GetOwnerTask();
    if (!owner)
        owner = e->GetOwner();
    if (!owner)
        YqErrorTrap();
    owner->Kill();
}

SlgMapEntity* SlgMapEntityServer::FindEntity(int32_t instanceId) const {
    // 0 is what GetInstanceId gives for an unbound link, so it is refused with a warning instead
    // of being looked up.
    if (instanceId == 0) {
        YqPrintWarning("[ERR] arg invalid. instance_id=%d", static_cast<int>(instanceId));
        return nullptr;
    }
    return set_.Find(instanceId);
}

// A null prev starts at the head of the list; passing the last result goes on from there, with the
// same area. prev must still be filed, because its own link leads to the next entity. Kind -1
// accepts any kind.
SlgMapEntity* SlgMapEntityServer::GetNextEntity(SlgMapEntity* prev, int32_t area,
                                                int32_t kind) const {
    SlgMapEntity* e =
        prev ? SlgMapObjectSet<SlgMapEntity>::ListNext(prev, area) : set_.ListHead(area);
    for (; e; e = SlgMapObjectSet<SlgMapEntity>::ListNext(e, area))
        if (kind == -1 || e->GetKind() == kind)
            return e;
    return nullptr;
}

SlgMapEntity* SlgMapEntityServer::GetEntityByIndex(int32_t index, int32_t area,
                                                   int32_t kind) const {
    if (index < 0)
        return nullptr;
    if (kind == -1)
        return set_.At(area, index);
    // With a kind given, the index counts matching entities only. For kinds 4, 7, 4 and index 1 of
    // kind 4, the first match lowers index to 0 and the third entity is returned.
    for (SlgMapEntity* e = GetNextEntity(nullptr, area, kind); e; e = GetNextEntity(e, area, kind))
        if (index-- == 0)
            return e;
    return nullptr;
}

int32_t SlgMapEntityServer::CountEntities(int32_t area, int32_t kind) const {
    if (kind == -1)
        return set_.Count(area);
    int32_t n = 0;
    for (SlgMapEntity* e = GetNextEntity(nullptr, area, kind); e; e = GetNextEntity(e, area, kind))
        ++n;
    return n;
}

void SlgMapEntityServer::DestroyAreaEntities(int32_t area) {
    // The set takes -1 as the list of all entities, so without this check a call with -1 would
    // destroy those of every area.
    if (!SlgMapObjectSet<SlgMapEntity>::IsArea(area))
        return;
    for (SlgMapEntity* e = set_.ListHead(area); e;) {
        // Read before the call, since DestroyEntity takes e out of the list and its links can't be
        // followed afterwards.
        SlgMapEntity* next = e->areaNext;
        DestroyEntity(e);
        e = next;
    }
}

void SlgMapEntityServer::DestroyAllEntities() {
    for (SlgMapEntity* e = set_.ListHead(-1); e;) {
        SlgMapEntity* next = e->allNext;
        DestroyEntity(e);
        e = next;
    }
}

void SlgMapEntityServer::PurgeMarkedEntities() {
    // Spares the walk over all entities while no purge has been asked for.
    if (!(flags_ & kPurgePending))
        return;
    for (SlgMapEntity* e = set_.ListHead(-1); e;) {
        SlgMapEntity* next = e->allNext;
        if (e->GetFlags() & SlgMapEntity::kMarkedForRemoval)
            DestroyEntity(e);
        e = next;
    }
    flags_ &= ~kPurgePending;
}

void SlgMapEntityServer::SetArea(int32_t area) {
    if (!SlgMapObjectSet<SlgMapEntity>::IsArea(area))
        return;
    // The clip distances are only stored here; BeginDraw puts them into the projection. Without
    // scene info the earlier distances stay in use.
    area_ = area;
    if (const BmMapSceneInfo* info = BmMapSceneInfo::GetInstance()) {
        clipNear_ = info->GetAreaParam(area).floats[0];
        clipFar_ = info->GetAreaParam(area).floats[1];
    }
    // Environment 0 gets the server's own screen, so its clip planes can differ from those of
    // environment 1.
    if (KdEnv* over = g_pEnvServer ? g_pEnvServer->GetRoot(0) : nullptr; over && screen_) {
        over->SetScreenMode(3);
        over->ownScreen = screen_;
    }
    if (SlgMapLightmap* lightmap = SlgMapLightmap::GetInstance())
        lightmap->Refresh();
    // Updates the entities filed under the new area only; the others keep the lighting they have.
    for (SlgMapEntity* e = set_.ListHead(area); e; e = e->areaNext)
        e->UpdateLighting();
}

namespace {
SvEnv* envOf(int32_t index) {
    return g_pEnvServer ? g_pEnvServer->GetRoot(index) : nullptr;
}
}  // namespace

void SlgMapEntityServer::BeginDraw() {
    SetEnvLayer(1);
    KdEnv* view = g_pEnvServer ? g_pEnvServer->GetRoot(1) : nullptr;
    KdEnv* over = g_pEnvServer ? g_pEnvServer->GetRoot(0) : nullptr;
    if (view && over && view != over) {
        // Environment 0 follows the camera of environment 1: in mode 3 it shares the same
        // ownCamera pointer, in mode 1 it is left as it is, and any other mode puts it in mode 2.
        const int32_t mode = view->GetCameraMode();
        if (mode == 3) {
            over->SetCameraMode(3);
            over->ownCamera = view->ownCamera;
        } else if (mode != 1) {
            over->SetCameraMode(2);
        }
    }
    const SvScreen* source = g_pEnvServer ? g_pEnvServer->GetScreen(1) : nullptr;
    // Copies the viewport and projection anew at each BeginDraw, so changes to the view's screen
    // reach environment 0 too. The comparison keeps screen_ from being copied onto itself.
    if (source && screen_ && source != screen_) {
        screen_->viewport = source->viewport;
        const SvProjection& from = source->projection;
        SvProjection& to = screen_->projection;
        const float fov = SvProjection::GetFov(&from);
        // A field of view of 0 is treated like type 1, so type 0 is set only with a usable angle.
        if (SvProjection::GetType(&from) == 1 || fov == 0.0f) {
            SvProjection::SetType(&to, 1);
            SvProjection::SetFov(&to, 0.0f);
        } else {
            SvProjection::SetType(&to, 0);
            SvProjection::SetFov(&to, fov);
        }
        float x, y;
        SvProjection::GetCenter(&from, &x, &y);
        SvProjection::SetCenter(&to, x, y);
        SvProjection::GetAspect(&from, &x, &y);
        SvProjection::SetAspect(&to, x, y);
        screen_->screen2D = source->screen2D;
        // Near and far are the two values not taken from the view: they come from SetArea with the
        // sign turned, so a clipNear_ of 10 is set as -10.
        SvProjection::SetNear(&to, -clipNear_);
        SvProjection::SetFar(&to, -clipFar_);
    }
    KdEnv* envs[2] = {view, over};
    for (int i = 0; i < 2; ++i) {
        pushed_[i] = false;
        // When both roots are the same environment it is pushed once. pushed_ records what was
        // done, so EndDraw pops just that.
        if (!envs[i] || (i == 1 && envs[1] == envs[0]))
            continue;
        SvEnv::PushLightSet(envs[i]);
        SvEnv::PushAttr(envs[i]);
        // Written after PushAttr, so the earlier sort word comes back with PopAttr.
        if (SvRenderAttr* attr = SvEnv::GetWritableAttr(envs[i]))
            attr->sortWord = 31;
        pushed_[i] = true;
    }
}

// Pops in the reverse order of BeginDraw, attributes before lights. pushed_[0] belongs to
// environment 1 and pushed_[1] to environment 0. Clearing the marks makes a second call without a
// BeginDraw do nothing.
void SlgMapEntityServer::EndDraw() {
    for (int i = 0; i < 2; ++i) {
        SvEnv* env = envOf(i == 0 ? 1 : 0);
        if (!pushed_[i] || !env)
            continue;
        SvEnv::PopAttr(env);
        SvEnv::PopLightSet(env);
        pushed_[i] = false;
    }
}

// Replaces the top of the layer stack without changing its depth; a caller that wants the old
// layer back has to push first.
SvEnv* SlgMapEntityServer::SetEnvLayer(int32_t index) {
    layers_[depth_] = index;
    SvEnv* env = envOf(index);
    SvSetCurrentEnv(env);
    return env;
}

SvEnv* SlgMapEntityServer::GetEnv() const {
    return envOf(layers_[depth_]);
}

// Duplicates the top entry, so the current environment stays the same until SetEnvLayer is called.
// The bottom entry takes one of the kLayers places, which leaves room for kLayers - 1 pushes; one
// more is reported and dropped.
void SlgMapEntityServer::PushEnvLayer() {
    if (depth_ >= kLayers - 1) {
        ErrorDialogPrintf(6060, "env layer over");
        return;
    }
    layers_[depth_ + 1] = layers_[depth_];
    ++depth_;
}

void SlgMapEntityServer::PopEnvLayer() {
    if (depth_ <= 0) {
        ErrorDialogPrintf(6061, "env layer under");
        return;
    }
    const int32_t left = layers_[depth_--];
    // The environment is set again only when the layer really changes: popping 0 off a 1 makes
    // environment 1 current, popping 1 off a 1 does nothing more.
    if (layers_[depth_] != left)
        SvSetCurrentEnv(envOf(layers_[depth_]));
}

template <class F>
void SlgMapEntityServer::each(F f) {
    // The next link is read after f has run, so a handler must not unfile its own entity;
    // MarkForRemoval is the way to remove it from there.
    for (SlgMapEntity* e = set_.ListHead(-1); e; e = e->allNext)
        f(e);
}

void SlgMapEntityServer::ExecAtTurnBegin(int32_t value) {
    each([value](SlgMapEntity* e) { e->ExecAtTurnBegin(value); });
}
void SlgMapEntityServer::ExecAtTurnEnd(int32_t value) {
    each([value](SlgMapEntity* e) { e->ExecAtTurnEnd(value); });
}
void SlgMapEntityServer::ExecAtPhaseBegin(int32_t value) {
    // The phase value is cut to 8 bits, so 258 arrives as 2; the turn value is passed whole.
    each([value](SlgMapEntity* e) { e->ExecAtPhaseBegin(static_cast<uint8_t>(value)); });
}
void SlgMapEntityServer::ExecAtPhaseEnd(int32_t value) {
    each([value](SlgMapEntity* e) { e->ExecAtPhaseEnd(static_cast<uint8_t>(value)); });
}
void SlgMapEntityServer::ExecAtAmodeBegin() {
    each([](SlgMapEntity* e) { e->ExecAtAmodeBegin(); });
}
void SlgMapEntityServer::ExecAtAmodeEnd() {
    each([](SlgMapEntity* e) { e->ExecAtAmodeEnd(); });
}
void SlgMapEntityServer::ExecAtSniperTmodeBegin() {
    each([](SlgMapEntity* e) { e->ExecAtSniperTmodeBegin(); });
}
void SlgMapEntityServer::ExecAtSniperTmodeEnd() {
    each([](SlgMapEntity* e) { e->ExecAtSniperTmodeEnd(); });
}

// ---- random selection --------------------------------------------------------------------

int32_t SlgPickRandomIds(int32_t* picked, const int32_t* ids, int32_t count, int32_t n,
                         SvRandom* random) {
    // Without ids or a wanted number, picked stays untouched. Otherwise it needs room for the
    // smaller of count and n.
    if (count <= 0 || n <= 0)
        return 0;
    std::vector<bool> taken(size_t(count), false);
    int32_t got = 0;
    // k is the number of ids still free, and r names the r-th free one, so no position is picked
    // twice. With ids 5, 6, 7, 8, where 6 is taken, k is 3; r = 1 passes 5, skips 6 and picks 7.
    // If n exceeds count, all ids come out in random order.
    for (int32_t k = count; k >= 1 && got < n; --k) {
        int32_t r = static_cast<int32_t>(SvRandomBelow(random, uint32_t(k)));
        for (int32_t i = 0; i < count; ++i) {
            if (taken[size_t(i)])
                continue;
            if (r-- == 0) {
                taken[size_t(i)] = true;
                picked[got++] = ids[i];
                break;
            }
        }
    }
    return got;
}

// Picked ids are left as they are, not enabled. With pickedCount 0, all listed objects are
// disabled.
void SlgDisableUnpicked(const int32_t* picked, int32_t pickedCount, const int32_t* ids,
                        int32_t count) {
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    if (!server)
        return;
    for (int32_t i = 0; i < count; ++i) {
        bool keep = false;
        for (int32_t j = 0; j < pickedCount && !keep; ++j)
            keep = picked[j] == ids[i];
        if (keep)
            continue;
        // Ids without an object in the database are passed over.
        if (SlgMapDataObject* o = server->FindObject(ids[i], true))
            o->SetDisabled(true);
    }
}
