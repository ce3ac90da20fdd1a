/*
 * Loads and draws a batch of placed models from a table in the scene's package. The constructor
 * finds the table and checks its bounds; UpdateLoad, called from Phase2Begin, then enables the
 * resources, waits for them and builds the model objects, and Draw shows the batch once the ready
 * status is set. objects_ and placements_ share one index, so a placement without an object keeps
 * a null slot. Errors end in the same ready state, with fewer objects to draw or none.
 */
#include "tarn/framework/KdEntityStatic.h"

#include <new>

#include "platform/mem/GuestMemory.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/layers/QzPackage.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

KdEntityStatic::KdEntityStatic(Task* parent) : KdEntity(parent) {
    SetTag(YqMakeTag("ESTA"));
    // The table the link's "KdEntityStatic" entry binds: {count, placements}, both inside the
    // scene's package.
    QzPackage* package = GetPackage();
    const void* bound = package ? GetLinkedObject("KdEntityStatic", 0) : nullptr;
    if (bound) {
        table_ = static_cast<const uint32_t*>(package->GetData(guest::toGuest(bound), 8));
        const uint32_t n = table_ ? table_[0] : 0;
        // Bounding n by the image size keeps n * 96 from wrapping: an image of 960 bytes admits at
        // most 10 placements.
        if (n && n <= package->GetImageSize() / 96)
            placements_ = static_cast<KdStaticPlacement*>(package->GetData(table_[1], n * 96));
        count_ = placements_ ? int32_t(n) : 0;
        if (table_ && n && !placements_)
            YqPrintError("KdEntityStatic: placement table outside its package.");
    }
    ClearFlags(kSkipPhase2);
}

KdEntityStatic::~KdEntityStatic() {
    releaseObjects();
}

void KdEntityStatic::Kill() {
    releaseObjects();
    KdEntity::Kill();
}

// Leaves objects_ null and the count 0, so Kill followed by the destructor releases nothing twice.
void KdEntityStatic::releaseObjects() {
    for (int32_t i = 0; i < objectCount_; ++i)
        if (objects_[i])
            objects_[i]->Release();
    delete[] objects_;
    objects_ = nullptr;
    objectCount_ = 0;
}

// Stops with 1 at the first id for which fn returns nonzero; 0 means that no id did. Ids of 0 are
// skipped, and an id shared by several placements is passed once for each.
int KdEntityStatic::forEachId(int (*fn)(uint64_t, void*), void* user) const {
    for (int32_t i = 0; i < count_; ++i)
        for (uint64_t id : {placements_[i].ModelId(), placements_[i].TextureId()})
            if (id && fn(id, user))
                return 1;
    return 0;
}

// Ends loading after success and failure alike; step 5 matches no case of UpdateLoad, so later
// calls do nothing.
void KdEntityStatic::finish() {
    SetStatus(GetStatus() | kStatusReady);
    ClearFlags(kSkipDraw);
    step_ = 5;
}

// Steps fall through, so with all resources already loaded one call runs from step 0 to the end;
// otherwise step 1 returns and is tried again on the next call.
void KdEntityStatic::UpdateLoad() {
    ResourceServer* s = ResourceServer::GetInstance();
    switch (step_) {
        case 0:
            if (!table_ || !s) {
                finish();
                return;
            }
            forEachId(
                [](uint64_t id, void* server) {
                    static_cast<ResourceServer*>(server)->EnableResource(id);
                    return 0;
                },
                s);
            step_ = 1;
            [[fallthrough]];
        case 1:
            if (forEachId(
                    [](uint64_t id, void* server) {
                        return int(static_cast<ResourceServer*>(server)->GetResourceStatus(id) ==
                                   kRcsvStatusEnabling);
                    },
                    s))
                return;
            step_ = 2;
            [[fallthrough]];
        case 2:
            // One failed resource gives up the whole batch: no objects are made.
            if (forEachId(
                    [](uint64_t id, void* server) {
                        return int(static_cast<ResourceServer*>(server)->GetResourceStatus(id) ==
                                   kRcsvStatusFailed);
                    },
                    s)) {
                YqPrintError("KdEntityStatic: Resource init error.");
                finish();
                return;
            }
            step_ = 3;
            [[fallthrough]];
        case 3: {
            // At least one element, and zero-filled: releaseObjects and Draw rely on null in slots
            // that the loop skips or does not reach.
            objects_ = new (std::nothrow) SvModelObject*[count_ ? count_ : 1]();
            if (!objects_) {
                YqPrintError("KdEntityStatic: メモリ確保エラー");
                finish();
                return;
            }
            objectCount_ = count_;
            for (int32_t i = 0; i < count_; ++i) {
                const KdStaticPlacement& p = placements_[i];
                if (!p.ModelId())
                    continue;
                // A resource of another type casts to null, and the object is then given no model.
                auto* model = dynamic_cast<SvModel*>(s->GetResource(p.ModelId()));
                SvObject* texture = p.TextureId() ? s->GetResource(p.TextureId()) : nullptr;
                auto* o = new (std::nothrow) SvModelObject;
                if (!o) {
                    // The objects built so far are kept, and finish still runs, so they are drawn.
                    YqPrintError("KdEntityStatic: メモリ確保エラー");
                    break;
                }
                o->SetModel(model);
                o->SetTexture(texture);
                objects_[i] = o;
            }
            finish();
            return;
        }
        case 4:
            finish();
            return;
        default:
            return;
    }
}

void KdEntityStatic::PlacementMatrix(const KdStaticPlacement* p, SvMatrix* out) {
    SvMatrix m;
    SvMtxIdentity(&m);
    const SvVector at = {p->position[0], p->position[1], p->position[2], 1.0f};
    SvMtxTranslate(&m, &m, &at);
    if (p->flags & 0x80000000u) {
        SvQuat q;
        SvQuatSet(&q, p->rotation[0], p->rotation[1], p->rotation[2], p->rotation[3]);
        SvMtxRotateQuat(&m, &m, &q);
    } else {
        // Degrees become units of 65536 to a full turn: 90 * 182.04445 gives 16384.
        SvMtxRotateZ(&m, &m, int32_t(p->rotation[2] * 182.04445f));
        SvMtxRotateY(&m, &m, int32_t(p->rotation[1] * 182.04445f));
        SvMtxRotateX(&m, &m, int32_t(p->rotation[0] * 182.04445f));
    }
    // Row 3, the translation, is left out, so a scale of 2 enlarges the model where it stands
    // instead of moving it.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            m.m[row][col] *= p->scale[row];
    *out = m;
}

void KdEntityStatic::Draw() {
    // Hidden by the scene's visibility culling: nothing is drawn.
    SvEnv* env = SvGetCurrentEnv();
    if (!env || !(GetStatus() & kStatusReady) || !visible)
        return;
    // Kept for comparison and for putting back at the end; 127 is assumed when there are no
    // attributes.
    const uint16_t saved = env->attr ? env->attr->sortWord : 127;
    uint16_t current = saved;
    for (int32_t i = 0; i < objectCount_; ++i) {
        SvModelObject* o = objects_[i];
        if (!o)
            continue;
        SvMatrix m;
        PlacementMatrix(&placements_[i], &m);
        SvEnv::SetMatrix(env, &m);
        const auto value = uint16_t(placements_[i].attribute);
        // current follows successful writes only, so runs of equal values cost one write and the
        // restore below happens only when needed.
        if (value != current)
            if (SvRenderAttr* a = SvEnv::GetWritableAttr(env)) {
                a->sortWord = value;
                current = value;
            }
        o->Draw();
    }
    if (current != saved)
        if (SvRenderAttr* a = SvEnv::GetWritableAttr(env))
            a->sortWord = saved;
    // The environment is left at identity, not at the matrix it had before the batch.
    SvMatrix identity;
    SvMtxIdentity(&identity);
    SvEnv::SetMatrix(env, &identity);
}
