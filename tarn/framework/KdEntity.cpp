/*
 * Keeps an entity's model, pose, node matrices and world matrix in step, and creates entities by
 * type name. Setters store and mark: a new model, motion or frame marks pose and nodes, a pose
 * edit marks the nodes, and the world matrix has a mark of its own. Draw or a getter later
 * rebuilds what is marked, the pose before the nodes because node matrices are computed from it.
 * Creators sit in 31 hash chains that static holders fill and KdEntityCreateByName searches.
 */
#include "tarn/framework/KdEntity.h"

#include <cstring>
#include <new>

#include "tarn/framework/KdScene.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvGraphicsHeap.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

KdEntity::KdEntity(Task* parent) : KdUnit(parent), QzLink(KdScene::GetCurrent()) {
    SetTag(YqMakeTag("ENTY"));
    SvMtxIdentity(&world_);
    // On failure the entity lives on with the error status and a null object_, which is why the
    // other methods test it.
    object_ = new (std::nothrow) SvModelObject();
    if (!object_)
        allocFailed();
}

// model_, motion_ and texture_ are not released here; the entity only points at them.
KdEntity::~KdEntity() {
    delete object_;
    freeBuffers();
}

void KdEntity::allocFailed() {
    YqPrintError("KdEntity: memory alloc failed.\n");
    SetStatus(GetStatus() | kStatusError);
}

void KdEntity::freeBuffers() {
    SvGraphicsHeapFree(pose_);
    SvGraphicsHeapFree(nodes_);
    pose_ = nullptr;
    nodes_ = nullptr;
}

void KdEntity::GetLocalReferencePoint(SvVector* out) {
    SvVec4Set(out, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The old buffers go first, so pointers from GetPose or GetNodeMatrix are dead after this call.
// OnModelChanged runs for a bound model and for null, but not after a failed allocation.
int KdEntity::SetModel(SvModel* model) {
    freeBuffers();
    model_ = model;
    if (!model) {
        // The instance lets go of the model too, so nothing of it is drawn any more.
        if (object_)
            object_->SetModel(nullptr);
        OnModelChanged(nullptr);
        return 1;
    }
    void* p = SvGraphicsHeapAlloc(SvPoseBuffer::GetSize(&model->data));
    void* n = p ? SvGraphicsHeapAlloc(SvMatrixBuffer::GetSize(&model->data)) : nullptr;
    // n is null in both cases that lead here, so only p has to be given back.
    if (!p || !n) {
        // No half bind: both buffers go and the entity stays without a model.
        SvGraphicsHeapFree(p);
        model_ = nullptr;
        if (object_)
            object_->SetModel(nullptr);
        allocFailed();
        return 0;
    }
    pose_ = SvPoseBuffer::Init(p, &model->data);
    nodes_ = SvMatrixBuffer::Init(n, &model->data);
    if (object_)
        object_->SetModel(model);
    poseDirty_ = nodesDirty_ = 1;
    OnModelChanged(model);
    return 1;
}

void KdEntity::SetMotion(SvMotion* motion) {
    motion_ = motion;
    poseDirty_ = nodesDirty_ = 1;
    OnMotionChanged(motion);
}

void KdEntity::SetFrame(float frame) {
    frame_ = frame;
    poseDirty_ = nodesDirty_ = 1;
    OnFrameChanged();
}

void KdEntity::SetTextureIndex(int32_t index) {
    textureIndex_ = index;
    if (object_)
        object_->SetTextureIndex(index);
    OnTextureIndexChanged();
}

void KdEntity::SetTexture(SvObject* texture) {
    texture_ = texture;
    if (object_)
        object_->SetTexture(texture);
    OnTextureChanged();
}

void KdEntity::EvaluatePose() {
    if (!pose_ || !model_)
        return;
    // The instance must have as many nodes as the pose buffer was sized for; on a mismatch the
    // pose keeps its old contents.
    const int count = object_ ? object_->GetNodeCount() : 0;
    if (count <= 0 || count != pose_->count)
        return;
    if (motion_ && motion_->valid)
        SvPoseBuffer::SetFromMotion(pose_, &model_->data, 0, motion_->motion, frame_);
    else
        SvPoseBuffer::SetFromRest(pose_, &model_->data, 0);
}

// Does not clear nodesDirty_: the caller does so afterwards, since the pose step here sets it
// again. Buffers from SetNodeCount have no pose, so their matrices stay as written.
void KdEntity::UpdateNodeMatrices() {
    if (poseDirty_) {
        EvaluatePose();
        poseDirty_ = 0;
        nodesDirty_ = 1;
    }
    if (nodes_ && pose_ && model_)
        SvMatrixBuffer::SetFromPose(nodes_, &model_->data, 0, pose_);
}

void KdEntity::UpdateWorldMatrix() {
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxTranslate(&m, &m, &position_);
    SvMtxRotateZ(&m, &m, rotation_.z);
    SvMtxRotateY(&m, &m, rotation_.y);
    SvMtxRotateX(&m, &m, rotation_.x);
    world_ = m;
}

// Returns 1 if anything was rebuilt. After SetFrame the first call redoes pose and nodes and
// returns 1, and the next returns 0; a mere move redoes just the world matrix.
int KdEntity::UpdateMatrices() {
    int ran = 0;
    if (poseDirty_) {
        EvaluatePose();
        poseDirty_ = 0;
        nodesDirty_ = 1;
        ran = 1;
    }
    if (nodesDirty_) {
        UpdateNodeMatrices();
        nodesDirty_ = 0;
        ran = 1;
    }
    if (worldDirty_) {
        UpdateWorldMatrix();
        worldDirty_ = 0;
        ran = 1;
    }
    return ran;
}

const SvMatrix* KdEntity::GetMatrix() {
    if (worldDirty_) {
        UpdateWorldMatrix();
        worldDirty_ = 0;
    }
    return &world_;
}

SvMatrix* KdEntity::GetNodeMatrix(int32_t i) {
    if (!nodes_ || i < 0 || i >= nodes_->count)
        return nullptr;
    if (nodesDirty_) {
        UpdateNodeMatrices();
        nodesDirty_ = 0;
    }
    return &nodes_->matrices[i];
}

int KdEntity::SetNodeMatrix(int32_t i, const SvMatrix* m) {
    if (!nodes_)
        return 1;
    // GetNodeMatrix runs a pending rebuild first; otherwise that rebuild would later write over
    // the copied matrix.
    SvMatrix* to = GetNodeMatrix(i);
    if (!to || !m)
        return 0;
    *to = *m;
    return 1;
}

SvPoseBuffer* KdEntity::GetPose() {
    if (poseDirty_ && pose_) {
        EvaluatePose();
        poseDirty_ = 0;
        nodesDirty_ = 1;
    }
    return pose_;
}

SvJointPose* KdEntity::element(int32_t i) {
    SvPoseBuffer* p = GetPose();
    return p && i >= 0 && i < p->count ? &p->elements[i] : nullptr;
}

const SvVector* KdEntity::GetNodeTranslation(int32_t i) {
    SvJointPose* e = element(i);
    return e ? &e->t : nullptr;
}

const SvQuat* KdEntity::GetNodeRotation(int32_t i) {
    SvJointPose* e = element(i);
    return e ? &e->r : nullptr;
}

const SvVector* KdEntity::GetNodeScale(int32_t i) {
    SvJointPose* e = element(i);
    return e ? &e->s : nullptr;
}

// Writes to the pose without bringing it up to date, so with poseDirty_ set the pending evaluation
// still runs after this edit.
void KdEntity::SetNodeTranslation(int32_t i, const SvVector* v) {
    if (!pose_ || i < 0 || i >= pose_->count)
        return;
    pose_->elements[i].t = *v;
    // Translation edits mark 0x8000 and rotation edits 0x4000, so one node can carry both; other
    // flag bits are kept.
    pose_->flags[i] = uint16_t(pose_->flags[i] | 0x8000);
    nodesDirty_ = 1;
}

void KdEntity::SetNodeRotation(int32_t i, const SvQuat* q) {
    if (!pose_ || i < 0 || i >= pose_->count)
        return;
    pose_->elements[i].r = *q;
    pose_->flags[i] = uint16_t(pose_->flags[i] | 0x4000);
    nodesDirty_ = 1;
}

// The current pose is both input and output, so repeated calls build on each other. GetPose
// settles a pending evaluation first, and the blend lasts until the next one: blend after SetFrame
// or SetMotion, not before.
void KdEntity::BlendMotion(SvMotion* motion, float frame, float weight) {
    SvPoseBuffer* p = GetPose();
    if (!p || !model_ || !motion || !motion->valid)
        return;
    SvPoseBuffer::BlendMotion(p, &model_->data, 0, p, motion->motion, frame, weight);
    nodesDirty_ = 1;
}

void KdEntity::Draw() {
    SvEnv* env = SvGetCurrentEnv();
    if (!env || !object_)
        return;
    // Put back once the model is drawn, so a mask changed on the way does not reach the next
    // object.
    const uint32_t mask = env->attr ? env->attr->layerMask : 0xFFFFFFFFu;
    const int count = object_->GetNodeCount();
    if (count != nodeCountSeen_) {
        nodeCountSeen_ = int16_t(count);
        // The instance's model was swapped under the entity: take it over, buffers and all.
        if (object_->block.model != model_ || (pose_ && pose_->count != count))
            SetModel(object_->block.model);
        poseDirty_ = nodesDirty_ = worldDirty_ = 1;
    }
    UpdateMatrices();
    // Set without a push: the environment still holds this matrix when Draw returns.
    SvEnv::SetMatrix(env, GetMatrix());
    if (nodes_)
        object_->DrawWithNodeMatrices(nodes_);
    else
        object_->Draw();
    if (SvRenderAttr* a = SvEnv::GetWritableAttr(env))
        a->layerMask = mask;
}

int KdEntity::SetNodeCount(int32_t n) {
    freeBuffers();
    model_ = nullptr;
    if (n <= 0)
        return 1;
    void* block = SvGraphicsHeapAlloc(SvMatrixBuffer::GetSizeFor(n));
    if (!block) {
        allocFailed();
        return 0;
    }
    nodes_ = SvMatrixBuffer::InitFor(block, n);
    for (int32_t i = 0; i < n; ++i) {
        SvMtxIdentity(&nodes_->matrices[i]);
        nodes_->flags[i] = 0;
    }
    nodes_->valid = n;
    nodesDirty_ = 0;
    return 1;
}

const SvMatrix* KdEntity::GetWorldPosition(SvVector* out) {
    GetLocalReferencePoint(out);
    // Forced to 1 even if an override returned another w, so that the translation applies in full.
    out->w = 1.0f;
    const SvMatrix* m = GetMatrix();
    SvMtxTransformPoint(out, m, out);
    return m;
}

// ---- Creators ----

namespace {
// Zero before any constructor runs, so static holders in different source files can register in
// any order.
KdEntityCreator* g_buckets[31];
}

// "AB" gives 65 + 66 = 131 and bucket 131 % 31 = 7. "BA" gives the same, which is why the lookup
// also compares names. Bytes from 0x80 up count as negative and wrap in the unsigned sum; a null
// name gives 0.
uint32_t KdEntityNameHash(const char* name) {
    uint32_t h = 0;
    for (const char* p = name; p && *p; ++p)
        h += uint32_t(int32_t(static_cast<signed char>(*p)));
    return h;
}

// Links the caller's record itself, so the record must outlive its holder. It goes to the end of
// the chain: of two records with one name, the earlier registered is found.
void KdEntityRegisterCreator(KdEntityCreatorHolder* holder, KdEntityCreator* record) {
    holder->record = record;
    record->prev = record->next = nullptr;
    record->hash = KdEntityNameHash(record->name);
    KdEntityCreator** link = &g_buckets[record->hash % 31];
    KdEntityCreator* last = nullptr;
    while (*link) {
        last = *link;
        link = &(*link)->next;
    }
    *link = record;
    record->prev = last;
}

KdEntityCreatorHolder::KdEntityCreatorHolder(KdEntityCreator* r) {
    KdEntityRegisterCreator(this, r);
}

KdEntityCreatorHolder::~KdEntityCreatorHolder() {
    if (!record)
        return;
    // Without a prev the record should head its chain, and the bucket is rewritten only if it
    // does. The stored hash picks the bucket, so it must not change after registration.
    if (record->prev)
        record->prev->next = record->next;
    else if (g_buckets[record->hash % 31] == record)
        g_buckets[record->hash % 31] = record->next;
    if (record->next)
        record->next->prev = record->prev;
    record->prev = record->next = nullptr;
}

KdEntity* KdEntityCreateByName(Task* parent, const char* typeName, uint32_t mask) {
    const char* name = typeName ? typeName : "";
    const uint32_t hash = KdEntityNameHash(name);
    for (KdEntityCreator* c = g_buckets[hash % 31]; c; c = c->next) {
        if (c->hash != hash || std::strcmp(c->name, name) != 0)
            continue;
        // One common bit is enough, and a mask of 0 matches no creator. The first record with the
        // name decides: a miss here ends the search.
        if (!(c->flags & mask))
            return nullptr;
        if (KdEntity* e = c->create ? c->create(parent) : nullptr)
            return e;
        break;
    }
    YqPrintWarning("未登録のEntityがある: %s", name);
    return nullptr;
}
