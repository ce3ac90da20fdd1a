/*
 * Backs the map entity template with shared steps that take an owner and its link, then gives the
 * collision-object instance its texture and model handling. Parameters are read while the entity
 * is constructed, resources load over repeated calls as `step` advances, and drawing is refused
 * until the ready status and the link's loaded flag are both set. A texture built here over a file
 * image belongs to the entity through `madeTexture_`, so binding, releasing and destruction go
 * through one release path.
 */
#include "tarn/slg/map/SlgMapEntityBase.h"

#include <new>

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"
#include "tarn/slg/map/SlgMapParamBlock.h"
#include "tarn/slg/map/SlgMapSceneServers.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"

bool SlgMapEntityBaseOps::ReadParam(KdEntity* owner, SlgMapEntityParam* out) {
    static constexpr const char* kName = "SlgMapEntityBase";
    // The block: map object id, flags and the parameter byte.
    SlgMapParamBlock block;
    // Three 4-byte words at offsets 0, 4 and 8 are read, hence the 12-byte minimum. On failure
    // `out` is untouched, so a fresh record keeps object id -1 and zero flags.
    if (!owner || !block.Read(owner, kName, 0) || block.GetSize() < 12)
        return false;
    out->mapObjectId = block.GetInt(0);
    out->flags = block.GetInt(4);
    // Only the low byte of the word survives: 0x1FF is kept as 0xFF.
    out->param = static_cast<uint8_t>(block.GetInt(8));
    return true;
}

bool SlgMapEntityBaseOps::CanDraw(KdEntity* owner, const SlgMapEntity* link) {
    if (!(owner->GetStatus() & Task::kStatusReady) || !(link->GetFlags() & SlgMapEntity::kLoaded))
        return false;
    return IsInShownArea(link) && owner->visible != 0 && owner->GetModelObject() != nullptr;
}

bool SlgMapEntityBaseOps::IsInShownArea(const SlgMapEntity* link) {
    const SlgMapEntityServer* server = SlgMapEntityServer::GetInstance();
    // Without an entity server there is no shown area to compare, so the area test passes.
    return !server || ((server->GetFlags() & SlgMapEntityServer::kCloseUp) &&
                       server->GetArea() == link->GetArea());
}

void SlgMapEntityBaseOps::Draw(KdEntity* owner, SlgMapEntity* link, int32_t mode,
                               SvModelObject* model, SvMatrixBuffer* nodes) {
    const SlgMapEntityServer* server = SlgMapEntityServer::GetInstance();
    // The world matrix must be in the current env before the link draws; without a server or env
    // only this step is skipped.
    if (SvEnv* env = server ? server->GetEnv() : nullptr)
        SvEnv::SetMatrix(env, owner->GetMatrix());
    link->Draw(model ? model : owner->GetModelObject(), mode, nodes);
}

void SlgMapEntityBaseOps::UpdateLighting(KdEntity* owner, SlgMapEntity* link) {
    if (SvModel* model = owner->GetModel())
        SlgMapEntity::ApplyLodDistances(&model->data);
    owner->UpdateMatrices();
    // An entity that isn't lightmap-lit keeps the index it already had; a lit one gets -1 when no
    // lightmap exists.
    if (!(link->GetFlags() & SlgMapEntity::kLightmapLit))
        return;
    const SlgMapLightmap* lightmap = SlgMapLightmap::GetInstance();
    const SvVector* p = owner->GetPositionRef();
    const float position[3] = {p->x, p->y, p->z};
    link->SetLightmapIndex(lightmap ? lightmap->GetIndexFor(link->GetArea(), position) : -1);
}

int32_t SlgMapObjectEntity::GetRecordFlag8() const {
    const SlgMapDataObject* o = GetDataObject();
    return o && (o->flags & 0x8) && !(o->flags & 0x8000) ? 1 : 0;
}

void SlgMapObjectEntity::GetGroundPoint(SvVector* out) {
    SlgPutOnGround(SlgMapEntity::GetArea(), out, nullptr, GetPositionRef());
}

int SlgMapObjectEntity::IsActive() const {
    const SlgMapDataObject* o = GetDataObject();
    return o && o->GetParamByte() != 0 && !(o->flags & 0x8000) ? 1 : 0;
}

// Call repeatedly with the same `step` and `enabled`. The steps fall through, so resources that
// are already loaded can go from 0 to bound in one call. `step` stays at 2 after success, so the
// caller has to move it on or the next call binds again.
bool SlgMapObjectEntity::LoadModelAndTexture(int32_t& step, bool& enabled, uint64_t model,
                                             uint64_t texture, const char* name) {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (step == 0) {
        if (!(SlgMapEntity::GetFlags() & kRequested))
            return false;
        if (rs && !enabled) {
            for (uint64_t id : {model, texture})
                if (id)
                    rs->EnableResource(id);
            enabled = true;
        }
        step = 1;
    }
    if (step == 1) {
        // An id of 0 counts as loaded, so an object without a texture waits for its model alone.
        for (uint64_t id : {model, texture})
            if (!rs || (id && rs->GetResourceStatus(id) != kRcsvStatusLoaded))
                return false;
        step = 2;
    }
    if (step != 2 || !rs)
        return false;
    SetModel(dynamic_cast<SvModel*>(model ? rs->GetResource(model) : nullptr));
    BindTexture(texture);
    if (!GetModelObject()) {
        YqPrintWarning("[MAP] %s: no model object.", name);
        YqErrorTrap();
    }
    return true;
}

SlgMapObjectEntity::~SlgMapObjectEntity() {
    ReleaseTexture();
}

void SlgMapObjectEntity::BindTexture(uint64_t id) {
    // The release comes first because it nulls `madeTexture_`, and `TextureOf` writes that pointer
    // only when it tries to build a texture. For a resource that already is a texture it stays
    // null and nothing is deleted later.
    ReleaseTexture();
    SetTexture(SlgMapEntityBaseOps::TextureOf(id, &madeTexture_));
}

void SlgMapObjectEntity::ReleaseTexture() {
    // Detach before deleting, so the entity never points at a destroyed texture.
    SetTexture(nullptr);
    delete madeTexture_;
    madeTexture_ = nullptr;
}

void SlgMapObjectEntity::ReleaseModelAndTexture(bool& enabled, uint64_t model, uint64_t texture) {
    // `enabled` pairs this with the load's single enable; clearing it afterwards makes a second
    // call do nothing.
    if (enabled)
        if (ResourceServer* rs = ResourceServer::GetInstance())
            for (uint64_t id : {model, texture})
                if (id)
                    rs->DisableResource(id);
    enabled = false;
}

SvObject* SlgMapEntityBaseOps::CombinePalette(SvObject* texture, uint64_t paletteId, SvClut** clut,
                                              SvTexture** combined) {
    ResourceServer* rs = ResourceServer::GetInstance();
    auto* source = dynamic_cast<SvTexture*>(texture);
    auto* chunk = rs ? static_cast<SvChunkHeader*>(rs->GetData(paletteId)) : nullptr;
    const uint32_t size = rs ? rs->GetDataSize(paletteId) : 0;
    // A rejected input returns before the release, leaving the earlier `clut` and `combined`
    // alive.
    if (!source || !chunk || size < 32 || !SvChunkCheckTree(chunk, size))
        return nullptr;
    // The combined texture was made from the clut, so it is deleted first. Both pointers are
    // nulled, which lets the failure path below run this again without a double delete. `texture`
    // must not be the earlier `*combined`, as that object is gone before the new one is built from
    // `source`.
    auto release = [&] {
        delete *combined;
        *combined = nullptr;
        delete *clut;
        *clut = nullptr;
    };
    release();
    *clut = new (std::nothrow) SvClut(chunk);
    *combined = *clut && !(*clut)->IsFailed() && (*clut)->count > 0 ? new (std::nothrow)
                                                                          SvTexture(source, *clut)
                                                                    : nullptr;
    if (!*combined || (*combined)->IsFailed()) {
        release();
        return nullptr;
    }
    return *combined;
}

SvObject* SlgMapEntityBaseOps::TextureOf(uint64_t id, SvTexture** made) {
    ResourceServer* rs = ResourceServer::GetInstance();
    SvObject* o = rs && id ? rs->GetResource(id) : nullptr;
    if (!o || dynamic_cast<SvTexture*>(o))
        return o;
    // A texture file kept as its image: a texture object over it.
    const auto* chunk = static_cast<const SvChunkHeader*>(rs->GetData(id));
    // The size and chunk tree are checked before a texture is laid over the raw bytes; a 31-byte
    // file is refused here.
    if (!chunk || rs->GetDataSize(id) < 32 || !SvChunkCheckTree(chunk, rs->GetDataSize(id)))
        return nullptr;
    auto* t = new (std::nothrow) SvTexture(chunk);
    if (t && t->IsFailed()) {
        delete t;
        t = nullptr;
    }
    *made = t;
    return t;
}

bool SlgMapEntityBaseOps::PlaceScenery(KdEntity* owner, SlgMapEntity* link, SlgMapParamBlock* block,
                                       const char* name, const uint32_t* ids, int32_t count) {
    if (!block->Read(owner, name, 0))
        return false;
    bool restored = false;
    // Placement runs before the ids are resolved, so resolving uses the link flags as placement
    // left them. The resolved ids are written back into `block`, where the caller reads them.
    SlgMapPlaceEntity(owner, link, *block, 0, &restored);
    for (int32_t i = 0; i < count; ++i)
        block->SetId(ids[i], link->ResolveResourceId(block->GetId(ids[i])));
    return true;
}
