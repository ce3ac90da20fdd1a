/*
 * Draws numbered instances of a map object through the nodes of one model. A draw node requests
 * its resources, waits for them over its steps, then builds a matrix buffer and a draw object; an
 * instance is one model node with its own matrix and hidden flag in that buffer. Nodes enter the
 * server's lists on construction and leave them on destruction; the server steps them together but
 * animates and draws them by area. With a server, the last release only queues a node, and StepAll
 * deletes it at its end.
 */
#include "tarn/slg/map/SlgMapMultiDraw.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapPalletAnimation.h"
#include "tarn/slg/map/SlgMapSceneServers.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvGraphicsHeap.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgMapMultiDrawServer* g_server = nullptr;

constexpr uint16_t kNodeHidden = 0x0004;
constexpr uint32_t kBreakableFirst = 0x8001400u;
constexpr uint32_t kMineBodyFirst = 0x8002710u;
constexpr uint32_t kMinePartFirst = 0x8002720u;
constexpr uint32_t kTranslucentFlags = 0x410000u;

bool validArea(int32_t area) {
    return area >= 0 && area < 5;
}

void erase(std::vector<SlgMapMultiDrawBase*>& list, SlgMapMultiDrawBase* node) {
    list.erase(std::remove(list.begin(), list.end(), node), list.end());
}

// The materials of the mesh of node index `node` (all three lists) in every level of the model.
template <class F>
void forEachMaterial(SvModel* model, int32_t node, F&& f) {
    if (!model)
        return;
    for (int lod = 0; lod < model->data.lodCount && lod < 4; ++lod) {
        const SvMeshStructure* mesh = SvModelData::Mesh(&model->data, lod);
        const SvMeshRecord* meshes = mesh ? SvModelData::Meshes(mesh) : nullptr;
        // The unsigned comparison also turns away a negative node index.
        if (meshes && uint32_t(node) < mesh->meshCount)
            SvForEachMeshMaterial(&meshes[node],
                                  [&f](const SvMaterial& m) { f(const_cast<SvMaterial&>(m)); });
    }
}

// The shared part of both kinds' Create.
template <class Node>
Node* createNode(int32_t area, int32_t instance, const uint64_t* ids, const char* name) {
    // Constructing the node already registers it with the server, so the search for an equal node
    // has to leave out the new one. The result is the new node or, if an equal one exists, that
    // one with a further reference.
    if (!validArea(area) || !ids)
        return nullptr;
    auto* made = new (std::nothrow) Node(area, ids);
    if (!made)
        return nullptr;
    SlgMapMultiDrawServer* server = SlgMapMultiDrawServer::GetInstance();
    SlgMapMultiDrawBase* equal = server ? server->FindEqualNode(made) : nullptr;
    if (!equal)
        return made;
    made->Release();
    if (equal->HasInstance(instance)) {
        ErrorDialogPrintf(6051, "%s", name);
        return nullptr;
    }
    equal->AddRef();
    equal->AddInstance(instance);
    return static_cast<Node*>(equal);
}

}  // namespace

// ---- Node base ----

SlgMapMultiDrawBase::SlgMapMultiDrawBase(int32_t kind, int32_t area)
    : tag_(YqMakeTag("MMDB")), kind_(kind), area_(area) {
    SvMtxIdentity(&matrix_);
    if (g_server)
        g_server->add(this);
}

SlgMapMultiDrawBase::~SlgMapMultiDrawBase() {
    // Takes the node out of all three lists; the loops that delete until a list is empty depend on
    // it.
    if (g_server)
        g_server->remove(this);
    YqWriteTag(&tag_, kYqTagDead);
}

void SlgMapMultiDrawBase::Release() {
    // The mark keeps a node from being queued twice if Release is called again after the count has
    // reached zero.
    if (--refCount_ > 0 || (released_ & kReleasedMark))
        return;
    released_ |= kReleasedMark;
    // Without a server no one would delete it later.
    if (g_server)
        g_server->moveToReleased(this);
    else
        delete this;
}

void SlgMapMultiDrawBase::DetachInstance(int32_t n) {
    if (flags_ & kReady)
        SetInstanceVisible(n, false);
    RemoveInstance(n);
    // Comes last, because without a server it may delete the node at once.
    Release();
}

// ---- Node over resources ----

SlgMapMultiDrawNode::SlgMapMultiDrawNode(int32_t kind, int32_t area, const uint64_t* ids)
    : SlgMapMultiDrawBase(kind, area) {
    tag_ = YqMakeTag("MMDN");
    flags_ |= kNotLive;
    if (ids)
        std::memcpy(ids_, ids, sizeof(ids_));
}

SlgMapMultiDrawNode::~SlgMapMultiDrawNode() {
    delete palette_;
    palette_ = nullptr;
    delete object_;
    object_ = nullptr;
    SvGraphicsHeapFree(work_);
    work_ = nullptr;
    // Gives back what Step enabled, once for each nonzero id. A node that never requested its
    // resources has nothing to give back.
    if (flags_ & kRequested) {
        flags_ &= ~kRequested;
        if (ResourceServer* rs = ResourceServer::GetInstance())
            for (int i = 0; i < 3; ++i)
                if (ids_[i])
                    rs->DisableResource(ids_[i]);
    }
}

bool SlgMapMultiDrawNode::Equals(const SlgMapMultiDrawBase&) const {
    // Nodes are never shared: every Create builds its own node (an open point of the design).
    return false;
}

// Loads as a state machine: 0 requests, 1 waits, 2 checks and builds, 10 is done. The cases fall
// through, so a node whose resources are there at once finishes in a single step. Without a
// resource server no resource is waited for and the check fails.
void SlgMapMultiDrawNode::Step() {
    if (palette_)
        palette_->Step();
    ResourceServer* rs = ResourceServer::GetInstance();
    switch (state_) {
        case 0:
            if (!(flags_ & kRequested) && rs) {
                for (int i = 0; i < 3; ++i)
                    if (ids_[i])
                        rs->EnableResource(ids_[i]);
                flags_ |= kRequested;
            }
            // A palette animation is made only when no palette set is given and at least one of
            // the ids 4 to 7 is; it also receives the texture id.
            if (!ids_[2] && (ids_[4] || ids_[5] || ids_[6] || ids_[7])) {
                const uint64_t block[6] = {ids_[4], ids_[5], ids_[6], ids_[7], ids_[1], 1};
                delete palette_;
                palette_ = new (std::nothrow) SlgMapPalletAnimationSimple(block);
            }
            state_ = 1;
            [[fallthrough]];
        case 1:
            // Only the enabling state holds the node back. Any other status goes on to check,
            // which reports a resource that is not loaded.
            for (int i = 0; i < 3; ++i)
                if (ids_[i] && rs && rs->GetResourceStatus(ids_[i]) == kRcsvStatusEnabling)
                    return;
            if (palette_ && (palette_->GetFlags() & SlgMapPalletAnimationSimple::kNotLive))
                return;
            state_ = 2;
            [[fallthrough]];
        case 2:
            if (check())
                build();
            else
                flags_ |= kFailed;
            if (palette_) {
                float speed;
                // One id packs two values: the low 32 bits are those of a float speed, the high 32
                // bits an integer. 0x000000033F800000 gives 3 and 1.0.
                const uint32_t word0 = uint32_t(ids_[8]);
                std::memcpy(&speed, &word0, sizeof(speed));
                palette_->SetParameters(int32_t(ids_[8] >> 32), speed);
            }
            // Set after a failure as well: it means only that loading has ended, so Draw still
            // tests object_ and work_.
            flags_ |= kReady;
            flags_ &= ~kNotLive;
            state_ = 10;
            return;
        default:
            return;
    }
}

// Model and texture ids are required, the palette set may be zero. A resource that is not loaded
// or has the wrong type does not end the loop, so further ones are reported in the same pass.
bool SlgMapMultiDrawNode::check() {
    static const int32_t kTypes[3] = {kRcsvTypeModel, kRcsvTypeTexture, kRcsvTypePaletteSet};
    ResourceServer* rs = ResourceServer::GetInstance();
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        if (!ids_[i]) {
            if (i < 2) {
                ErrorDialogPrintf(5011, "SlgMapMultiDrawNode");
                return false;
            }
            continue;
        }
        if (!rs || rs->GetResourceStatus(ids_[i]) != kRcsvStatusLoaded) {
            ErrorDialogPrintf(6040, "SlgMapMultiDrawNode");
            ok = false;
        } else if (rs->GetResourceType(ids_[i]) != kTypes[i]) {
            ErrorDialogPrintf(6042, "SlgMapMultiDrawNode");
            ok = false;
        }
    }
    if (palette_) {
        const uint32_t f = palette_->GetFlags();
        if (!(f & SlgMapPalletAnimationSimple::kReady) ||
            (f & SlgMapPalletAnimationSimple::kFailed)) {
            ErrorDialogPrintf(6040, "SlgMapMultiDrawNode %x", 0x20000000u);
            ok = false;
        }
    }
    return ok;
}

// Runs only after check has passed, so rs is not null here. Members are assigned once both
// allocations have succeeded; a failed node keeps object_, work_ and model_ null, which the other
// methods test.
void SlgMapMultiDrawNode::build() {
    ResourceServer* rs = ResourceServer::GetInstance();
    auto* model = dynamic_cast<SvModel*>(rs->GetResource(ids_[0]));
    if (!model) {
        ErrorDialogPrintf(6040, "SlgMapMultiDrawNode");
        flags_ |= kFailed;
        return;
    }
    void* block = SvGraphicsHeapAlloc(SvMatrixBuffer::GetSize(&model->data));
    auto* object = block ? new (std::nothrow) SvModelObject() : nullptr;
    if (!object) {
        SvGraphicsHeapFree(block);
        flags_ |= kFailed;
        return;
    }
    model_ = model;
    work_ = SvMatrixBuffer::Init(block, &model->data);
    SvMatrixBuffer::SetFromRest(work_, &model->data, 0);
    object_ = object;
    object_->SetModel(model);
    // A palette set (id 2) is checked but not combined: the texture keeps its own palettes.
    SvObject* texture = rs->GetResource(ids_[1]);
    if (palette_ && palette_->GetTexture())
        texture = palette_->GetTexture();
    object_->SetTexture(texture);
    object_->block.cullRadius = 0.0f;
    object_->SetLevel(0);
    // Needs model_ and work_; from here on nodeOf can find the instances.
    BindInstanceNodes();
}

void SlgMapMultiDrawNode::Animate() {
    if (palette_)
        palette_->Update();
}

void SlgMapMultiDrawNode::Draw() {
    if (!(flags_ & kReady))
        return;
    if (palette_)
        palette_->Apply();
    if (!object_ || !work_)
        return;
    SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    SvEnv* env = entities ? entities->GetEnv() : nullptr;
    if (!env)
        return;
    SvRenderAttr* attr = nullptr;
    uint32_t before = 0;
    uint8_t blend = 0;
    // Stays null for an opaque node, and the restoring after the draw depends on that.
    if (IsTranslucent() && (attr = SvEnv::GetWritableAttr(env))) {
        before = attr->flags;
        blend = attr->blendMode;
        attr->flags |= kTranslucentFlags;
        attr->blendMode = 3;
    }
    SvEnv::SetMatrix(env, &GetMatrix());
    object_->DrawWithNodeMatrices(work_);
    if (attr) {
        // Takes away the bits added above: with 0x10000 before, the flags became 0x410000 and the
        // AND gives 0x10000 again. Without it, later draws with the same attributes would keep the
        // translucent settings.
        attr->flags &= before;
        attr->blendMode = blend;
    }
}

// ---- Pieces ----

SlgMapMultiDrawPieces::SlgMapMultiDrawPieces(int32_t kind, int32_t area, const uint64_t* ids)
    : SlgMapMultiDrawNode(kind, area, ids) {
    // Until BindInstanceNodes runs no slot has a node, so the instance setters do nothing on a
    // node that is not built.
    std::memset(slots_, kNoSlot, sizeof(slots_));
}

void SlgMapMultiDrawPieces::AddInstance(int32_t n) {
    // Instances are bits of one 32 bit mask; other numbers are ignored, which also avoids an
    // undefined shift.
    if (n >= 0 && n < 32)
        instances_ |= 1u << n;
}
void SlgMapMultiDrawPieces::RemoveInstance(int32_t n) {
    if (n >= 0 && n < 32)
        instances_ &= ~(1u << n);
}
bool SlgMapMultiDrawPieces::HasInstance(int32_t n) const {
    return n >= 0 && n < 32 && (instances_ >> n & 1u);
}

// Translates an instance number into the index of its model node, or -1 when none is bound.
// Callers use the index on work_ without another check, so it must stay below work_->count.
int32_t SlgMapMultiDrawPieces::nodeOf(int32_t n) const {
    const uint8_t slot = GetSlot(n);
    if (slot == kNoSlot || !work_ || slot >= work_->count)
        return -1;
    return slot;
}

void SlgMapMultiDrawPieces::SetInstanceMatrix(int32_t n, const SvMatrix& m) {
    const int32_t node = nodeOf(n);
    if (node < 0)
        return;
    if (SvMatrix* at = SvMatrixBuffer::GetMatrix(work_, node))
        *at = m;
}

void SlgMapMultiDrawPieces::SetInstanceVisible(int32_t n, bool on) {
    const int32_t node = nodeOf(n);
    if (node < 0)
        return;
    const uint32_t bit = 1u << (node % 32);
    if (on) {
        work_->flags[node] &= uint16_t(~kNodeHidden);
        shown_ |= bit;
    } else {
        work_->flags[node] |= kNodeHidden;
        shown_ &= ~bit;
    }
}

// An instance without a node counts as not hidden.
bool SlgMapMultiDrawPieces::IsInstanceHidden(int32_t n) const {
    const int32_t node = nodeOf(n);
    return node >= 0 && (work_->flags[node] & kNodeHidden) != 0;
}

void SlgMapMultiDrawPieces::SetInstanceAlpha(int32_t n, float alpha) {
    const int32_t node = nodeOf(n);
    if (node < 0 || (flags_ & kFailed))
        return;
    // The materials get the clamped value: 1.5 becomes 1.0 and clears the fading bit, -0.2 becomes
    // 0.0 and sets it.
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    forEachMaterial(model_, node, [a](SvMaterial& m) { m.colourA[3] = a; });
    const uint32_t bit = 1u << (node % 32);
    if (alpha < 1.0f)
        fading_ |= bit;
    else
        fading_ &= ~bit;
}

void SlgMapMultiDrawPieces::SetInstanceLight(int32_t n, int32_t set) {
    const int32_t node = nodeOf(n);
    const SlgMapLightmap* lightmap = SlgMapLightmap::GetInstance();
    if (node < 0 || set < 0 || set > 7 || !lightmap)
        return;
    const SvLightSet* lights = lightmap->GetLightSet(set);
    if (!lights)
        return;
    const SvLight* directional = nullptr;
    for (const SvLight* l : lights->lights)
        if (l && SvLightData::GetType(&l->data) == 3) {
            directional = l;
            break;
        }
    // The first directional light's colour is the diffuse colour, the ambient light's the
    // ambient colour; the materials keep their own alpha.
    const SvLight* ambient = lights->mainLight;
    forEachMaterial(model_, node, [directional, ambient](SvMaterial& m) {
        for (int c = 0; c < 3; ++c) {
            // A missing light leaves its colour as it was. Channels are clamped, so 1.8 becomes
            // 1.0.
            if (directional)
                m.colourA[c] = std::clamp(directional->data.colourA[c], 0.0f, 1.0f);
            if (ambient)
                m.colourB[c] = std::clamp(ambient->data.colourA[c], 0.0f, 1.0f);
        }
    });
}

void SlgMapMultiDrawPieces::BindInstanceNodes() {
    if (!model_ || !work_)
        return;
    // The index is used on both the model's nodes and the buffer's flags, so the smaller count is
    // the limit.
    const int count = std::min<int>(work_->count, model_->nodeCount);
    for (int i = 0; i < count; ++i) {
        const int32_t slot = SlotOfCode(model_->GetNodeId(i));
        // The index is stored in a byte where kNoSlot means empty, so nodes from that index on
        // cannot be bound.
        if (slot < 0 || i >= kNoSlot)
            continue;
        // If two nodes map to the same slot the later one is kept, while both start hidden.
        slots_[slot] = uint8_t(i);
        work_->flags[i] |= kNodeHidden;
    }
}

SlgMapMultiDrawBreakable::SlgMapMultiDrawBreakable(int32_t area, const uint64_t* ids)
    : SlgMapMultiDrawPieces(1, area, ids) {
    tag_ = YqMakeTag("MMBK");
}
SlgMapMultiDrawBreakable* SlgMapMultiDrawBreakable::Create(int32_t area, int32_t instance,
                                                           const uint64_t* ids) {
    return createNode<SlgMapMultiDrawBreakable>(area, instance, ids, "SlgMapMultiDrawBreakable");
}
int32_t SlgMapMultiDrawBreakable::SlotOfCode(uint32_t code) const {
    // Code 0x8001405 gives slot 5; 0x8001420 is the first past the range and gives -1.
    return code >= kBreakableFirst && code < kBreakableFirst + 32 ? int32_t(code - kBreakableFirst)
                                                                  : -1;
}

SlgMapMultiDrawMine::SlgMapMultiDrawMine(int32_t area, const uint64_t* ids)
    : SlgMapMultiDrawPieces(3, area, ids) {
    tag_ = YqMakeTag("MMMN");
}
SlgMapMultiDrawMine* SlgMapMultiDrawMine::Create(int32_t area, int32_t instance,
                                                 const uint64_t* ids) {
    return createNode<SlgMapMultiDrawMine>(area, instance, ids, "SlgMapMultiDrawMine");
}
int32_t SlgMapMultiDrawMine::SlotOfCode(uint32_t code) const {
    if (code >= kMineBodyFirst && code < kMineBodyFirst + 16)
        return int32_t(code - kMineBodyFirst);
    // The second group follows the first in slot numbers: 0x8002713 gives 3, 0x8002723 gives 3 +
    // 16 = 19.
    if (code >= kMinePartFirst && code < kMinePartFirst + 16)
        return int32_t(code - kMinePartFirst) + 16;
    return -1;
}

// ---- Server ----

SlgMapMultiDrawServer::SlgMapMultiDrawServer() : tag_(YqMakeTag("MMDS")) {
    // A further server causes a warning and becomes the current one; nodes made later register
    // with it.
    if (g_server)
        YqPrintWarning("[WRR] multi create %s", "SlgMapMultiDrawServer");
    g_server = this;
}

SlgMapMultiDrawServer::~SlgMapMultiDrawServer() {
    // Each node leaves the lists as it is deleted; they must find this server.
    SlgMapMultiDrawServer* previous = g_server;
    g_server = this;
    // Ends because each deleted node takes itself out of all_ through the base destructor.
    while (!all_.empty())
        delete all_.front();
    DeleteReleased();
    g_server = previous == this ? nullptr : previous;
    YqWriteTag(&tag_, kYqTagDead);
}

SlgMapMultiDrawServer* SlgMapMultiDrawServer::GetInstance() {
    return g_server;
}

void SlgMapMultiDrawServer::add(SlgMapMultiDrawBase* node) {
    // New nodes go to the front, so an area is animated and drawn from newest to oldest. A node
    // with an invalid area is stepped but in no area's list.
    all_.insert(all_.begin(), node);
    if (validArea(node->area_))
        areas_[node->area_].insert(areas_[node->area_].begin(), node);
}

void SlgMapMultiDrawServer::remove(SlgMapMultiDrawBase* node) {
    erase(all_, node);
    if (validArea(node->area_))
        erase(areas_[node->area_], node);
    erase(released_, node);
}

void SlgMapMultiDrawServer::moveToReleased(SlgMapMultiDrawBase* node) {
    // Leaving all lists first means that the node is no longer stepped or drawn and stands only
    // once in released_.
    remove(node);
    released_.push_back(node);
}

void SlgMapMultiDrawServer::StepAll() {
    // A step may release its own node: walk a copy of the list.
    const std::vector<SlgMapMultiDrawBase*> nodes = all_;
    // A node released or deleted by an earlier step is no longer in all_, so its old pointer is
    // compared but not followed.
    for (SlgMapMultiDrawBase* node : nodes)
        if (std::find(all_.begin(), all_.end(), node) != all_.end())
            node->Step();
    DeleteReleased();
}

void SlgMapMultiDrawServer::AnimateArea(int32_t area) {
    if (!validArea(area))
        return;
    // Walks the list itself, unlike StepAll, so Animate must not create or release nodes.
    for (SlgMapMultiDrawBase* node : areas_[area])
        node->Animate();
}

void SlgMapMultiDrawServer::DrawArea(int32_t area) {
    if (!validArea(area))
        return;
    for (SlgMapMultiDrawBase* node : areas_[area])
        node->Draw();
}

SlgMapMultiDrawBase* SlgMapMultiDrawServer::FindEqualNode(const SlgMapMultiDrawBase* node) const {
    if (!node)
        return nullptr;
    // Released nodes have left all_, so they are not given out again.
    for (SlgMapMultiDrawBase* other : all_)
        if (other != node && other->Equals(*node))
            return other;
    return nullptr;
}

void SlgMapMultiDrawServer::DeleteReleased() {
    // Ends because the base destructor calls remove on the current server, which must therefore be
    // this one.
    while (!released_.empty())
        delete released_.front();
}

int32_t SlgMapMultiDrawServer::GetAreaCount(int32_t area) const {
    return validArea(area) ? int32_t(areas_[area].size()) : 0;
}
