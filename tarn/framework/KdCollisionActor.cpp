/*
 * Builds, stores and places the collision shapes of one entity. Records of an attached KdMcl
 * become shapes: BuildFromMcl first gives every bounding sphere a node of its own, then the other
 * records are sorted into those nodes by node id, and AddFromMcl adds more to nodes that already
 * exist. UpdateCacheMatrix then copies the entity's matrices for the nodes and points shapes at
 * the copies. The node table, its shape lists and the matrix cache belong to the actor and are
 * dropped together by ReleaseShapes. The top byte of group_ is the server group, and the low 24
 * bits collect category flags.
 */
#include "tarn/framework/KdCollisionActor.h"

#include <cmath>
#include <cstring>
#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionBox.h"
#include "tarn/framework/KdCollisionCapsule.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/KdMcl.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr char kHeapText[] = "[KdCollisionActor] KdCollisionHeapAlloc Failed.";

// One known collision kind with the category flags its shapes get. The flags are also merged into
// the low 24 bits of the actor's group_, so they must stay clear of the top byte.
struct KindRow {
    uint32_t kind;
    int32_t flags;  // 0: no shape
};
constexpr KindRow kKinds[] = {
    {KdMclKind("MPCM"), 0x204}, {KdMclKind("MPCR"), 0x294}, {KdMclKind("MPRY"), 0x210},
    {KdMclKind("MPDC"), 0x400}, {KdMclKind("MPEV"), 0x40},  {KdMclKind("MPLD"), 0x234},
    {KdMclKind("MPMC"), 0x20C}, {KdMclKind("MPMR"), 0x29C}, {KdMclKind("MPMV"), 0x208},
    {KdMclKind("MPTO"), 0x21C}, {KdMclKind("UNMV"), 0x108}, {KdMclKind("UNRY"), 0x110},
    {KdMclKind("BSPH"), 0},     {KdMclKind("NULL"), 0},
};

// Built on first use and kept for the whole run, so GetBaseMatrix can hand out its address.
const SvMatrix& identity() {
    static const SvMatrix m = [] {
        SvMatrix i;
        SvMtxIdentity(&i);
        return i;
    }();
    return m;
}

}  // namespace

// group_ starts with 0xFF in its top byte, which reads as group -1, so this first SetGroup joins
// group 0 without trying to leave one.
KdCollisionActor::KdCollisionActor(KdEntity* entity) : entity_(entity) {
    SetGroup(0);
}

// The matrix cache is freed here and again inside ReleaseShapes, so the pointer has to be nulled
// in between. The linked KdMcl objects are not deleted: each only has its owner cleared, so that
// it does not keep pointing at a dead actor.
KdCollisionActor::~KdCollisionActor() {
    KdCollisionHeapFree(cache_);
    cache_ = nullptr;
    ReleaseShapes();
    if (KdCollisionServer* server = KdCollisionServer::GetInstance())
        server->LeaveGroup(this);
    while (links_) {
        MclLink* link = links_;
        links_ = link->next;
        if (link->mcl)
            link->mcl->SetOwner(nullptr);
        KdCollisionHeapFree(link);
    }
}

// Moves the actor to another server group and keeps the category flags in the low 24 bits. Only
// the low byte of g counts, read as signed: 5 stores 0x05 and joins group 5, while -1 stores 0xFF
// and 200 stores 0xC8 (-56), and both of these leave the actor in no group. Without a server the
// number is just stored.
void KdCollisionActor::SetGroup(int32_t g) {
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    if (GetGroup() >= 0 && server)
        server->LeaveGroup(this);
    group_ = (group_ & 0x00FFFFFFu) | (static_cast<uint32_t>(g & 0xFF) << 24);
    if (static_cast<int8_t>(g & 0xFF) >= 0 && server)
        server->JoinGroup(this, static_cast<int8_t>(g & 0xFF));
}

int32_t KdCollisionActor::GetUserValue(int32_t i) const {
    return (i >= 0 && i < 2) ? user_[i] : 0;
}

void KdCollisionActor::SetUserValue(int32_t i, int32_t v) {
    if (i >= 0 && i < 2)
        user_[i] = v;
}

void KdCollisionActor::SetDynamic(int flag) {
    if (flag)
        flags_ &= ~kStatic;
    else
        flags_ |= kStatic;
    // Shapes from records get their world data cached at creation only if the actor is static, so
    // the present ones no longer fit the new mode. The caller has to build the shapes again after
    // this call, even when the flag did not change.
    ReleaseShapes();
}

// Replaces the node table with n empty nodes, dropping all present shapes. With n below 1 or a
// failed allocation the actor is left with no nodes, which callers detect through nodes_.
void KdCollisionActor::AllocateNodes(int32_t n) {
    ReleaseShapes();
    if (n < 1)
        return;
    auto* nodes = static_cast<KdCollisionNode*>(
        KdCollisionHeapAlloc(static_cast<uint32_t>(n) * sizeof(KdCollisionNode)));
    if (!nodes) {
        ErrorDialogPrintf(kKdErrCollisionHeap, kHeapText);
        return;
    }
    // Zero bytes give each node an empty shape list, a count of 0 and no cells.
    std::memset(nodes, 0, static_cast<size_t>(n) * sizeof(KdCollisionNode));
    nodes_ = nodes;
    nodeCount_ = n;
}

// Deletes every shape and the node table. It may be called at any time, also when nothing is
// allocated, because the pointers and the count are reset together.
void KdCollisionActor::ReleaseShapes() {
    for (int32_t i = 0; i < nodeCount_ && nodes_; ++i) {
        KdCollisionShape* s = nodes_[i].first;
        while (s) {
            // The link has to be read before the shape that holds it is deleted.
            KdCollisionShape* next = s->GetNext();
            delete s;
            s = next;
        }
    }
    KdCollisionHeapFree(nodes_);
    nodes_ = nullptr;
    nodeCount_ = 0;
    // The cache is sized for nodeCount_ + 1 matrices, so it cannot outlive the node table.
    // UpdateCacheMatrix allocates a new one when needed.
    KdCollisionHeapFree(cache_);
    cache_ = nullptr;
}

KdCollisionNode* KdCollisionActor::GetNode(int32_t i) const {
    return (nodes_ && i >= 0 && i < nodeCount_) ? &nodes_[i] : nullptr;
}

// A node has no id of its own: it is known by the node id of the first shape in its list, normally
// the bounding sphere. A negative id means node 0.
KdCollisionNode* KdCollisionActor::FindNode(int32_t nodeId) const {
    if (nodeId < 0)
        return GetNode(0);
    for (int32_t i = 0; i < nodeCount_; ++i)
        if (nodes_[i].first && nodes_[i].first->GetNodeId() == nodeId)
            return &nodes_[i];
    return nullptr;
}

KdCollisionShape* KdCollisionActor::GetFirstShape(int32_t i) const {
    KdCollisionNode* n = GetNode(i);
    return n ? n->first : nullptr;
}

// Only the head of the list is looked at. The kBounding flag is what justifies the cast, so it
// must be given to no shape class other than the sphere.
KdCollisionSphere* KdCollisionActor::GetBoundingSphere(int32_t i) const {
    KdCollisionShape* s = GetFirstShape(i);
    return (s && (s->GetFlags() & KdCollisionShape::kBounding)) ? static_cast<KdCollisionSphere*>(s)
                                                                : nullptr;
}

// Finds the next shape that shares at least one bit with mask. To walk all matches, pass the last
// result as after; the search then goes on in that shape's own list and i is ignored.
KdCollisionShape* KdCollisionActor::FindShape(uint32_t mask, KdCollisionShape* after,
                                              int32_t i) const {
    KdCollisionShape* s = after ? after->GetNext() : GetFirstShape(i);
    for (; s; s = s->GetNext())
        if (s->GetFlags() & mask)
            return s;
    return nullptr;
}

float KdCollisionActor::GetNodeRadius(int32_t i) const {
    KdCollisionSphere* s = GetBoundingSphere(i);
    return s ? s->GetRadius() : 0.0f;
}

// The cells of a node form a 64-bit set split over two words; one common bit in either word is
// enough.
int KdCollisionActor::NodeTouchesCells(uint32_t lo, uint32_t hi, int32_t i) const {
    KdCollisionNode* n = GetNode(i);
    return n ? ((n->cells[0] & lo) | (n->cells[1] & hi)) != 0 : 0;
}

// Appends the shape to the node's list. With no node given, node 0 is used, and a table of one
// node is made if the actor has none.
void KdCollisionActor::AddShape(KdCollisionShape* shape, KdCollisionNode* node) {
    if (!shape)
        return;
    if (!node) {
        if (!nodes_)
            AllocateNodes(1);
        node = GetNode(0);
        if (!node)
            return;
    }
    shape->SetNext(nullptr);
    if (!node->first) {
        node->first = shape;
    } else {
        // Appending at the tail keeps the bounding sphere at the head, where GetBoundingSphere and
        // FindNode expect it, and lets AddFromContainer tell new shapes from old ones by count.
        KdCollisionShape* s = node->first;
        while (s->GetNext())
            s = s->GetNext();
        s->SetNext(shape);
    }
    ++node->shapeCount;
    // group_ thus holds the union of the flags of all shapes added, next to the group number in
    // the top byte.
    group_ |= shape->GetFlags() & 0x00FFFFFFu;
}

// Common end of the Add methods: the shape is given its owner, then joins the node's list, which
// owns it from there on.
KdCollisionShape* KdCollisionActor::finishShape(KdCollisionShape* shape, KdCollisionNode* node) {
    if (!shape)
        return nullptr;
    shape->SetOwner(this);
    AddShape(shape, node);
    return shape;
}

KdCollisionShape* KdCollisionActor::AddSphere(const KdMclEntry* entry, uint32_t flags,
                                              KdCollisionNode* node) {
    return finishShape(new KdCollisionSphere(entry, flags), node);
}

KdCollisionShape* KdCollisionActor::AddCapsule(const KdMclEntry* entry, uint32_t flags,
                                               KdCollisionNode* node) {
    return finishShape(new KdCollisionCapsule(entry, flags), node);
}

KdCollisionShape* KdCollisionActor::AddBox(const KdMclEntry* entry, uint32_t flags,
                                           KdCollisionNode* node) {
    return finishShape(new KdCollisionBox(entry, flags), node);
}

KdCollisionShape* KdCollisionActor::AddSphere(int32_t nodeId, const SvVector* centre,
                                              uint32_t flags, const int32_t* attributes,
                                              float radius, KdCollisionNode* node) {
    return finishShape(new KdCollisionSphere(this, nodeId, centre, flags, attributes, radius),
                       node);
}

KdCollisionShape* KdCollisionActor::AddBox(int32_t nodeId, const SvVector* centre,
                                           const SvRot* rotation, const SvVector* halfExtents,
                                           uint32_t flags, const int32_t* attributes,
                                           KdCollisionNode* node) {
    return finishShape(
        new KdCollisionBox(this, nodeId, centre, rotation, halfExtents, flags, attributes), node);
}

// Picks the shape class from the record's shape type. An unknown type is reported and gives null.
KdCollisionShape* KdCollisionActor::CreateShapeFromRecord(const KdMclEntry* entry, uint32_t flags,
                                                          KdCollisionNode* node) {
    KdCollisionShape* shape = nullptr;
    switch (KdMcl::ShapeTypeOf(entry)) {
        case kKdShapeSphere:
            shape = AddSphere(entry, flags, node);
            break;
        case kKdShapeCapsule:
            shape = AddCapsule(entry, flags, node);
            break;
        case kKdShapeBox:
            shape = AddBox(entry, flags, node);
            break;
        default:
            YqPrintWarning("KdCollisionActor::Unknown Shape Type");
            return nullptr;
    }
    // A static actor's shapes are cached once, here, after finishShape has set their owner.
    if (shape && (flags_ & kStatic))
        shape->CacheWorld();
    return shape;
}

// A result of 0 is a known kind that needs no shape here, such as BSPH, and differs from -1 for an
// unknown one.
int32_t KdCollisionActor::KindFlags(uint32_t kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return row.flags;
    return -1;
}

// Offers the record to the entity first, even when there is no node for it. A nonzero answer means
// the entity has taken the record: its flags are merged into group_ and no shape is built here.
// Otherwise the kind decides; a record of kind MPEV, for example, gives a shape with flags 0x40
// and sets the same bit in group_.
void KdCollisionActor::CreateShapeForKind(const KdMclEntry* entry, KdCollisionNode* node) {
    const uint32_t kind = KdMcl::KindOf(entry);
    if (auto* owner = dynamic_cast<KdCollisionEntity*>(entity_)) {
        const uint32_t claimed = owner->ClaimCollisionKind(kind, entry);
        if (claimed) {
            group_ |= claimed & 0x00FFFFFFu;
            return;
        }
    }
    if (!node)
        return;
    const int32_t flags = KindFlags(kind);
    if (flags < 0) {
        YqPrintWarning("[KdCollisionActor] Unknown collision kind (%c%c%c%c)\n",
                       static_cast<char>(kind >> 24), static_cast<char>(kind >> 16),
                       static_cast<char>(kind >> 8), static_cast<char>(kind));
        return;
    }
    if (flags)
        CreateShapeFromRecord(entry, static_cast<uint32_t>(flags), node);
    group_ |= static_cast<uint32_t>(flags);
}

// Links the collection at the head of the list and becomes its owner. One that is already linked
// is not added twice and still counts as success; 0 means null or a failed allocation.
int KdCollisionActor::AttachMcl(KdMcl* mcl) {
    if (!mcl)
        return 0;
    for (MclLink* l = links_; l; l = l->next)
        if (l->mcl == mcl)
            return 1;
    auto* link = static_cast<MclLink*>(KdCollisionHeapAlloc(sizeof(MclLink)));
    if (!link) {
        ErrorDialogPrintf(kKdErrCollisionHeap, kHeapText);
        return 0;
    }
    link->prev = nullptr;
    link->next = links_;
    link->mcl = mcl;
    if (links_)
        links_->prev = link;
    links_ = link;
    mcl->SetOwner(this);
    return 1;
}

// Unlinking also drops all shapes of the actor, including those made from other collections that
// stay linked, so the shapes must be built again. A collection that is not linked changes nothing.
void KdCollisionActor::DetachMcl(KdMcl* mcl) {
    for (MclLink* l = links_; l; l = l->next) {
        if (l->mcl != mcl)
            continue;
        if (l->prev)
            l->prev->next = l->next;
        else
            links_ = l->next;
        if (l->next)
            l->next->prev = l->prev;
        KdCollisionHeapFree(l);
        ReleaseShapes();
        return;
    }
}

// With a single bounding sphere all records go to node 0, whatever their node id. With several,
// the id selects the node: if the spheres have ids 3 and 7, a record with id 7 goes to the second
// node, and one with id 5 finds none, so it is offered to the entity but makes no shape.
void KdCollisionActor::shapesFromRecords(KdMcl* mcl, int32_t boundingCount) {
    for (int32_t i = 0; i < mcl->GetRecordCount(); ++i) {
        KdMclEntry* e = mcl->GetRecord(i);
        const int32_t id = KdMcl::NodeIdOf(e);
        if (id < 0)
            continue;
        CreateShapeForKind(e, boundingCount == 1 ? GetNode(0) : FindNode(id));
    }
}

// Rebuilds the shapes in two passes. The bounding spheres come first because they must head their
// lists and because FindNode needs them to place the other records. A collection without bounding
// spheres replaces nothing; its records are added to the present nodes, if there are any.
void KdCollisionActor::BuildFromMcl(KdMcl* mcl) {
    if (!mcl)
        return;
    AttachMcl(mcl);
    const int32_t n = mcl->CountBoundingSpheres();
    if (n == 0) {
        if (nodes_)
            AddFromMcl(mcl);
        return;
    }
    AllocateNodes(n);
    if (!nodes_)
        return;
    int32_t made = 0;
    for (int32_t i = 0; i < mcl->GetRecordCount() && made < n; ++i) {
        KdMclEntry* e = mcl->GetRecord(i);
        if (KdMcl::KindOf(e) != KdMclKind("BSPH") || KdMcl::NodeIdOf(e) < 0)
            continue;
        KdCollisionShape* s = AddSphere(e, KdCollisionShape::kBounding, &nodes_[made]);
        ++made;
        // The sphere of model node 0 sets the entity's radius, measured from the node's origin to
        // the far side of the sphere: a centre at (3, 4, 0) with radius 2 gives 5 + 2 = 7.
        if (s && s->GetNodeId() == 0 && entity_) {
            auto* sphere = static_cast<KdCollisionSphere*>(s);
            SvVector c;
            sphere->GetLocalCentre(&c);
            entity_->SetBoundingRadius(SvVec3Magnitude(&c) + sphere->GetRadius());
        }
    }
    // The BSPH records are met again in this pass, but their kind has flags 0, so no second sphere
    // is made from them.
    shapesFromRecords(mcl, n);
    if (KdCollisionServer* server = KdCollisionServer::GetInstance())
        server->UpdateCells(this);
}

void KdCollisionActor::AddFromMcl(KdMcl* mcl) {
    if (!mcl)
        return;
    AttachMcl(mcl);
    if (nodes_)
        shapesFromRecords(mcl, nodeCount_);
}

void KdCollisionActor::BuildFromContainer(KdContainerCollision* container) {
    if (container)
        BuildFromMcl(container->GetMcl());
}

void KdCollisionActor::AddFromContainer(KdContainerCollision* container, const SvModel* source) {
    if (!container)
        return;
    if (!source) {
        AddFromMcl(container->GetMcl());
        return;
    }
    // Shapes are appended to their node's list: those past the counts before are new.
    const int32_t n = nodeCount_;
    // The counts are taken before anything is added, and a failed allocation returns with the
    // actor unchanged.
    int32_t* before = n > 0 ? new (std::nothrow) int32_t[size_t(n)] : nullptr;
    if (n > 0 && !before)
        return;
    for (int32_t i = 0; i < n; ++i)
        before[i] = nodes_[i].shapeCount;
    AddFromMcl(container->GetMcl());
    for (int32_t i = 0; i < n && i < nodeCount_; ++i) {
        // Only new shapes may be translated, since the older ones are not numbered by this source
        // model. With 3 shapes before and 5 now, three are skipped and the last two resolved.
        KdCollisionShape* s = nodes_[i].first;
        for (int32_t k = 0; s && k < before[i]; ++k)
            s = s->GetNext();
        for (; s; s = s->GetNext())
            ResolveNodeIndex(source, s);
    }
    delete[] before;
}

// Translates a node number by way of the node id: if node 4 of the source has id 20 and the
// entity's model has id 20 at index 9, the shape moves to node 9. On failure the shape keeps its
// number and 0 is returned.
int KdCollisionActor::ResolveNodeIndex(const SvModel* source, KdCollisionShape* shape) {
    const SvModel* model = entity_ ? entity_->GetModel() : nullptr;
    if (!source || !model || !shape)
        return 0;
    // A node number outside the source model names no node (its id would read as 0).
    const int32_t from = shape->GetNodeId();
    const int32_t index =
        from >= 0 && from < source->nodeCount ? model->FindNodeIndex(source->GetNodeId(from)) : -1;
    if (index >= 0 && index < model->nodeCount) {
        shape->SetNodeId(index);
        return 1;
    }
    ErrorDialogPrintf(kKdErrNodeIndex,
                      "[KdCollisionActor] MCL Bud Node Index. [%d] / NodeCount = [%d]", int(index),
                      int(model->nodeCount));
    return 0;
}

// Refreshes the matrix copies and node centres from the entity. A frozen actor keeps those of the
// last update.
void KdCollisionActor::UpdateCacheMatrix() {
    if (flags_ & kFrozen)
        return;
    if (!entity_) {
        YqPrintError("[KdCollisionActor]Update Cache Matrix without Entity.");
        return;
    }
    if (!cache_) {
        // Slot 0 is the entity's matrix and slot 1 + i that of node i, so three nodes take four
        // matrices.
        const uint32_t size = static_cast<uint32_t>(nodeCount_ + 1) * sizeof(SvMatrix);
        cache_ = static_cast<SvMatrix*>(KdCollisionHeapAlloc(size));
        if (!cache_) {
            ErrorDialogPrintf(kKdErrCollisionHeap, kHeapText);
            return;
        }
        std::memset(cache_, 0, size);
    }
    cache_[0] = *entity_->GetMatrix();
    for (int32_t i = 0; i < nodeCount_; ++i) {
        KdCollisionSphere* s = GetBoundingSphere(i);
        const int32_t id = s ? s->GetNodeId() : 0;
        // A node without a bounding sphere, or an entity without a model, falls back to the
        // entity's matrix.
        const SvMatrix* node =
            (s && id >= 0 && entity_->HasModel()) ? entity_->GetNodeMatrix(id) : nullptr;
        cache_[1 + i] = node ? *node : *entity_->GetMatrix();
        if (s) {
            SvVector c;
            s->GetLocalCentre(&c);
            c.w = 1.0f;
            SvMtxTransformPoint(&nodes_[i].centre, &cache_[1 + i], &c);
            nodes_[i].centre.w = 1.0f;
        } else {
            SvMtxGetTranslation(&nodes_[i].centre, &cache_[1 + i]);
            nodes_[i].centre.w = 1.0f;
        }
        // A node can hold shapes of other model nodes, since a single-sphere build puts everything
        // in node 0. Only shapes of this node's id, or with a negative id, may follow its matrix.
        for (KdCollisionShape* sh = nodes_[i].first; sh; sh = sh->GetNext())
            if (sh->GetNodeId() == id || sh->GetNodeId() < 0)
                sh->SetSourceMatrix(&cache_[1 + i]);
    }
}

const SvMatrix* KdCollisionActor::FindBaseMatrix() const {
    if (entity_)
        return entity_->GetMatrix();
    return cache_;
}

const SvMatrix* KdCollisionActor::GetBaseMatrix() const {
    const SvMatrix* m = FindBaseMatrix();
    return m ? m : &identity();
}

// Uses the centre stored by UpdateCacheMatrix while a cache exists, else works it out from the
// bounding sphere. An index with no node leaves out untouched, so callers should set it
// beforehand.
void KdCollisionActor::GetNodeReferencePoint(SvVector* out, int32_t i) const {
    KdCollisionNode* n = GetNode(i);
    if (!n)
        return;
    if (cache_) {
        *out = n->centre;
        return;
    }
    KdCollisionSphere* s = GetBoundingSphere(i);
    if (entity_ && s) {
        SvVector c;
        s->GetLocalCentre(&c);
        c.w = 1.0f;
        const SvMatrix* node = (s->GetNodeId() >= 0 && entity_->HasModel())
                                   ? entity_->GetNodeMatrix(s->GetNodeId())
                                   : nullptr;
        if (node)
            SvMtxTransformPoint(out, node, &c);
        else
            *out = c;
        return;
    }
    *out = n->centre;
}

void KdCollisionActor::GetNodeWorldCentre(SvVector* out, int32_t i) const {
    SvVector p{0.0f, 0.0f, 0.0f, 1.0f};
    GetNodeReferencePoint(&p, i);
    p.w = 1.0f;
    SvMtxTransformPoint(out, GetBaseMatrix(), &p);
    out->w = 1.0f;
}

// The cast gives null for a missing entity as well as for one that is not a KdCollisionEntity; the
// contact is then dropped.
void KdCollisionActor::NotifyContact(int32_t a, int32_t b, KdCollisionHit* hit) {
    if (auto* owner = dynamic_cast<KdCollisionEntity*>(entity_))
        owner->OnContact(a, b, hit);
}

void KdCollisionActor::NotifyTouch(int32_t attribute, KdCollisionHit* record) {
    if (auto* owner = dynamic_cast<KdCollisionEntity*>(entity_))
        owner->OnTouch(attribute, record);
}

// Tests the shapes of node 0 only, and needs both this actor and the shape's owner to be enabled.
// With boundingOnly the mask is ignored and the bounding sphere alone decides. The push vector is
// filled by the tests but not passed on.
int KdCollisionActor::TouchesShape(uint32_t mask, KdCollisionShape* shape, int boundingOnly) const {
    if (!shape || !IsEnabled() || !shape->GetOwner() || !shape->GetOwner()->IsEnabled())
        return 0;
    SvVector push;
    const SvVector zero{0.0f, 0.0f, 0.0f, 0.0f};
    const uint32_t flags = kKdTestVertical | kKdTestHorizontal;
    if (boundingOnly) {
        KdCollisionSphere* b = GetBoundingSphere(0);
        return b ? b->TestShape(shape, &zero, &push, flags) : 0;
    }
    for (KdCollisionShape* s = GetFirstShape(0); s; s = s->GetNext())
        if ((s->GetFlags() & mask) && s->TestShape(shape, &zero, &push, flags))
            return 1;
    return 0;
}
