/*
 * Turns model and motion chunks into drawable instances: a motion frame becomes a pose, the pose
 * becomes node matrices, and a draw records the instance in packets taken from frame memory.
 * Setters mostly store their input and raise dirty flags; the evaluation runs later, when a getter
 * or a draw finds the result stale. A draw has two stages: queue() hangs a list of packets on a
 * draw entry, then the entry's prepare step picks levels and culls before the draw step walks the
 * same list for a pass. Packets point at the instance's matrices and at the model, so both must
 * outlive the entry.
 */
#include "tarn/sv/object/SvModel.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvGeScreen.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/SvStateCache.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/model/SvModelDraw.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvGraphicsHeap.h"
#include "tarn/sv/object/SvMorph.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

constexpr uint32_t kMaterialBlockBytes = 48;

bool wellFormed(SvChunkHeader* chunk, const char* tag) {
    return chunk && SvChunkHeaderSane(chunk) && SvChunkIsTag(chunk, tag);
}

// The chunk goes into the container unchanged (flags bit 0, or a header that keeps it whole).
bool copyWhole(SvChunkHeader* chunk, uint32_t flags) {
    // This test comes first because the keep-whole bit is read from the chunk itself, which may be
    // null or malformed.
    if (!wellFormed(chunk, "HMDL"))
        return false;
    if (flags & 1)
        return true;
    return SvModelData::GetKeepWholeBit(chunk) != 0;
}

// EvaluateMatrices installs this for the length of one matrix build, with the instance as context.
// It edits the node's matrix in place, and the node's kind selects how. A node without a bound
// override is left alone, so even kinds 4 to 11, which read nothing from the override, depend on
// one being bound.
void constraintHook(void* context, int index, SvMatrix* m, uint32_t) {
    auto* o = static_cast<SvModelObject*>(context);
    SvModel* model = o->block.model;
    if (!model || !model->overrides || index < 0 || index >= model->nodeCount ||
        !o->constraintKinds)
        return;
    const SvMatrix* c = model->overrides[index];
    if (!c)
        return;
    switch (o->constraintKinds[index]) {
        case 0:
            SvMtxMultiply(m, c, m);
            break;
        case 1:
            *m = *c;
            break;
        // Kinds 2 and 3 are complements: 2 takes the translation row from the constraint and keeps
        // the node's rotation and scale, 3 takes the upper three rows and keeps the node's
        // position.
        case 2:
            for (int k = 0; k < 3; ++k)
                m->m[3][k] = c->m[3][k];
            break;
        case 3:
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 4; ++k)
                    m->m[r][k] = c->m[r][k];
            break;
        case 4:
            m->m[3][0] = m->m[3][1] = m->m[3][2] = 0.0f;
            break;
        // Drops rotation and scale but keeps row 3, so the node stays where it is and takes the
        // axes of the space it is built in.
        case 5:
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 4; ++k)
                    m->m[r][k] = r == k ? 1.0f : 0.0f;
            break;
        // Kinds 6 to 8 zero two of the translation's components and leave one free: 6 keeps z, 7
        // keeps x, 8 keeps y. Kinds 9 to 11 zero a single one, x, y or z.
        case 6:
            m->m[3][0] = m->m[3][1] = 0.0f;
            break;
        case 7:
            m->m[3][1] = m->m[3][2] = 0.0f;
            break;
        case 8:
            m->m[3][0] = m->m[3][2] = 0.0f;
            break;
        case 9:
            m->m[3][0] = 0.0f;
            break;
        case 10:
            m->m[3][1] = 0.0f;
            break;
        case 11:
            m->m[3][2] = 0.0f;
            break;
        default:
            break;
    }
}

// Replacing a NaN also matters to setBlend, which compares the clamped weight with the stored one:
// a NaN differs from itself and would mark the pose dirty on each call.
float clampWeight(float w) {
    if (!(w <= 1.0f))
        return 1.0f;  // above 1 or not a number
    return w < 0.0f ? 0.0f : w;
}

void identityPose(SvJointPose* out) {
    SvPoseNeutral(out);
}

}  // namespace

// ---- SvModel ----

SvModel::SvModel(SvChunkHeader* chunk, uint32_t flags)
    : SvObject(copyWhole(chunk, flags ? flags : 1) ? chunk : nullptr) {
    SetTag("HMDL");
    if (IsFailed())
        return;
    // A malformed chunk gets this far because copyWhole returned false for it and the base class
    // was handed null, the same as for a chunk whose structure alone is to be copied. In this
    // constructor the plain name flags is the parameter with the bind options; the object's state
    // bits are this->flags.
    if (!wellFormed(chunk, "HMDL")) {
        SvReportObjectError(3, 82);
        flags = 0;
        this->flags |= kSvObjectFailed;
        return;
    }
    if (flags == 0)
        flags = 1;
    if (SvModelData::GetCopyGeometryBit(chunk))
        flags |= 2;
    SvChunkHeader* source = nullptr;
    // The container is empty when the chunk is not kept whole. It is then sized for the structure,
    // which is copied into its own data, and the chunk passed in goes to Bind as the second
    // source.
    if (!container) {
        const uint32_t size = SvModelData::CopySize(chunk);
        if (!size || !AllocContainer(size))
            return;  // neither created nor failed
        SvModelData::CopyStructure(SvChunkOwnData(container), chunk);
        source = chunk;
    }
    // The structure starts at a different place in the two cases: a structure copy is a chunk
    // nested in the container's own data, while a chunk kept whole is the container itself.
    SvChunkHeader* structure =
        source ? reinterpret_cast<SvChunkHeader*>(SvChunkOwnData(container)) : container;
    if (!SvModelData::Bind(&data, structure, source, flags)) {
        SvReportObjectError(3, 82);
        this->flags |= kSvObjectFailed;
        return;
    }
    // Set as soon as Bind has succeeded and before the kind is checked, because the destructor
    // unbinds on this flag alone. A model that fails below with error 83 is still unbound that
    // way.
    valid = 1;
    // Maps the data kind to the draw kind, with 3 and 4 swapped: data kind 3 draws as 4 and data
    // kind 4 as 3. Kinds outside 1 to 4 give 0, which fails the object below.
    static const uint8_t kinds[5] = {0, 1, 2, 4, 3};
    const int kind = SvModelData::GetKind(&data);
    drawKind = kind >= 1 && kind <= 4 ? kinds[kind] : 0;
    nodeCount = SvModelData::GetNodeCount(&data);
    // The three bits stand for passes 0, 1 and 2: SvModelDraw tests 0x20000 shifted left by the
    // pass, so pass 1 looks for 0x40000.
    if (data.flags & kSvModelOpaque)
        passBits |= 0x20000;
    if (data.flags & kSvModelAlpha)
        passBits |= 0x40000;
    if (data.flags & kSvModelBlend)
        passBits |= 0x80000;
    if (!drawKind) {
        SvReportObjectError(3, 83);
        this->flags |= kSvObjectFailed;
        return;
    }
    dataReady = 1;
    countdown = 1;
    this->flags |= kSvObjectCreated;
}

// The override table is owned here, but the matrices it points to belong to whoever bound them and
// are left alone.
SvModel::~SvModel() {
    if (valid)
        SvModelData::Unbind(&data);
    delete[] overrides;
    SvGraphicsHeapFree(bindInverse_);
}

// The slots belong to the model, so a change shows in each instance queued afterwards. Packets
// already queued keep the pointers they copied.
int SvModel::SetClut(SvModel* model, int slot, const SvClutSurface* palette) {
    if (!model || slot < 0 || slot >= kClutSlots)
        return 0;
    model->clutSlots[slot] = SvClutSurfaceImage(palette);
    return 1;
}

// Builds the inverse rest matrices on first use and keeps them for the model's life. When the
// memory cannot be had it returns null and stores nothing, so a later call tries again.
const SvMatrix* SvModel::BindInverse() {
    if (bindInverse_ || !valid || nodeCount <= 0)
        return bindInverse_;
    auto* out = static_cast<SvMatrix*>(
        SvGraphicsHeapAlloc(uint32_t(nodeCount) * uint32_t(sizeof(SvMatrix))));
    if (!out)
        return nullptr;
    for (int i = 0; i < nodeCount; ++i) {
        SvMatrix bind;
        ComputeNodeMatrix(&bind, i);
        // A node whose rest matrix has no inverse gets the identity, so the table has a usable
        // entry for each node.
        if (!SvMtxInverse(&out[i], &bind))
            SvMtxIdentity(&out[i]);
    }
    bindInverse_ = out;
    return out;
}

int SvModel::GetDataKind() const {
    return valid ? SvModelData::GetKind(&data) : 0;
}

// Gate for the calls that need a model of draw kind 1. Other models get the caller's error code
// reported and the caller's fallback value: FindNodeIndex gives -1, GetNodeId gives back the index
// it was passed, and GetCullRadius gives 0.
bool SvModel::normal(int code) const {
    if (valid && drawKind == 1)
        return true;
    SvReportObjectError(3, code);
    return false;
}

int SvModel::FindNodeIndex(uint32_t id) const {
    return normal(83) ? SvModelData::FindNode(&data, id) : -1;
}

uint32_t SvModel::GetNodeId(int i) const {
    return normal(83) ? SvModelData::GetNodeId(&data, i) : uint32_t(i);
}

float SvModel::GetCullRadius() const {
    return normal(83) ? SvModelData::GetValue16(&data) : 0.0f;
}

// Stores the pointer and not a copy, so the matrix must stay alive until UnbindNodeOverride. The
// table is made on the first binding, and the empty parentheses of the new expression start it
// with null entries, which the constraint hook reads as no override.
int SvModel::BindNodeOverride(int i, const SvMatrix* record) {
    if (!normal(83) || i < 0 || i >= nodeCount)
        return 0;
    if (!overrides) {
        overrides = new (std::nothrow) const SvMatrix*[size_t(nodeCount)]();
        if (!overrides)
            return 0;
    }
    overrides[i] = record;
    return 1;
}

int SvModel::UnbindNodeOverride(int i) {
    if (!normal(83) || i < 0 || i >= nodeCount)
        return 0;
    if (overrides)
        overrides[i] = nullptr;
    return 1;
}

int SvModel::ComputeNodeMatrix(SvMatrix* out, int node) const {
    return ComputeNodeMatrixAt(out, nullptr, node, 0.0f);
}

// Computes one node straight from the keys or the rest pose, without an instance's buffers. It
// walks from the node up to node 0 and multiplies the local matrices in that order: for node 5
// with parent 2 under node 0, the factors are those of 5, 2 and 0. With a motion, the node index
// serves as the track index.
int SvModel::ComputeNodeMatrixAt(SvMatrix* out, const SvMotion* motion, int node,
                                 float frame) const {
    SvMtxIdentity(out);
    const SvMeshStructure* mesh = SvModelData::Mesh(&data, 0);
    const uint16_t* flags = SvModelData::NodeFlags(mesh);
    if (!valid || !mesh || node < 0 || node >= nodeCount)
        return 0;
    int ok = 1;
    int steps = 0;
    // The step limit ends the walk even if the parent table contains a loop.
    for (int i = node; steps <= nodeCount; ++steps) {
        SvMatrix local;
        if (motion) {
            // A track that cannot be read leaves the identity in local, so the walk goes on with a
            // harmless factor and the result merely reports 0.
            if (!motion->GetNodeMatrixAt(&local, i, frame))
                ok = 0;
        } else {
            SvJointPose rest;
            SvModelData::GetRestPose(&rest, &data, i);
            SvPoseToMatrix(&local, &rest, flags ? flags[i] : 0xE000);
        }
        SvMtxMultiply(out, out, &local);
        if (i == 0)
            break;
        const int p = SvModelData::GetParentIndex(&data, 0, i);
        // A missing parent counts as node 0, so the root's matrix is multiplied in before the walk
        // ends.
        i = p > 0 ? p : 0;
    }
    return ok;
}

// ---- SvMotion ----

SvMotion::SvMotion(SvChunkHeader* chunk) : SvObject(wellFormed(chunk, "HMOT") ? chunk : nullptr) {
    SetTag("HMOT");
    if (!IsFailed() && container)
        motion = SvMotionData::FromChunk(container);
    if (!motion) {
        SvReportObjectError(3, 85);
        flags |= kSvObjectFailed;
        return;
    }
    valid = 1;
    dataReady = 1;
    flags |= kSvObjectCreated;
}

int SvMotion::GetDataKind() const {
    return valid ? int(motion->flags & 15u) : 0;
}

// The output is a neutral pose whenever 0 is returned, so a caller that ignores the result still
// has something usable.
int SvMotion::GetNodeKeyAt(SvJointPose* out, int track, float frame) const {
    SvPoseNeutral(out);
    const SvChannelSet* ch = valid ? SvMotionData::Channels(motion) : nullptr;
    const uint16_t* cf = valid ? SvMotionData::ChannelFlags(motion) : nullptr;
    if (!ch || !cf || track < 0 || uint32_t(track) >= motion->channelCount)
        return 0;
    SvSampleElement(out, &ch[track], frame, motion->length);
    // Sampled rotations need not have unit length, so they are scaled back unless the channel is
    // flagged as already unit. For example (0, 0, 0, 2) becomes (0, 0, 0, 1). A zero quaternion
    // cannot be scaled and becomes the identity rotation, which avoids a division by zero.
    if (!(cf[track] & kSvNodeUnitQuat)) {
        SvQuat& q = out->r;
        const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        q = len > 0.0f ? SvQuat{q.x / len, q.y / len, q.z / len, q.w / len} : SvQuat{0, 0, 0, 1};
    }
    return 1;
}

int SvMotion::GetNodeMatrixAt(SvMatrix* out, int track, float frame) const {
    SvMtxIdentity(out);
    if (!valid)
        return 0;
    SvJointPose key;
    if (!GetNodeKeyAt(&key, track, frame)) {
        SvReportObjectError(3, 102);
        return 0;
    }
    // The flags can be indexed without a test here, since GetNodeKeyAt succeeds only when the
    // table exists and the track is within it.
    SvPoseToMatrix(out, &key, SvMotionData::ChannelFlags(motion)[track]);
    return 1;
}

// ---- SvModelObject ----

SvModelObject::SvModelObject() {
    SetTag("HOB3");
    // 1023 sets bits 0 to 9, which covers the main light's bit 0 and the bits 2 to 9 of lights 0
    // to 7. The level of -1 further down leaves the choice to levelOf, which picks one by depth.
    block.lightMask = 1023;
    block.textureIndex = -1;
    block.level = -1;
}

SvModelObject::SvModelObject(SvModel* model, SvObject* texture) : SvModelObject() {
    Bind(model, nullptr, texture);
    countdown = 0;
    if (!IsFailed())
        flags |= kSvObjectCreated;
}

// Children are detached, not deleted, so that none keeps a pointer to this object, and the object
// leaves its own parent's list for the same reason. The buffers, the pose controller and the
// material state are owned and go with it; the model, motions and texture are not.
SvModelObject::~SvModelObject() {
    DetachAllChildren(this);
    if (parent)
        DetachChild(parent, this);
    freeBuffers();
    delete controller;
    SvGraphicsHeapFree(materialState);
}

// The pointers are cleared after the release because SetModel takes a null pointer as the sign
// that a buffer has to be allocated.
void SvModelObject::freeBuffers() {
    for (void* b :
         {static_cast<void*>(matrices), materialBlock, static_cast<void*>(pose),
          static_cast<void*>(workPose), static_cast<void*>(storedPose), static_cast<void*>(marks),
          static_cast<void*>(constraintKinds), static_cast<void*>(constraints)})
        SvGraphicsHeapFree(b);
    matrices = nullptr;
    materialBlock = nullptr;
    pose = workPose = storedPose = nullptr;
    marks = nullptr;
    constraintKinds = nullptr;
    constraints = nullptr;
}

// Binds a model and sizes the per-node buffers for it. The return value is that of
// SetMaterialMotion, so it says nothing about the model: without a material motion the result is 0
// even when the model was bound and its buffers were made.
int SvModelObject::SetModel(SvModel* model) {
    const int old = matrices ? matrices->count : 0;
    block.model = model;
    const float radius = model && model->valid ? SvModelData::GetValue16(&model->data) : 0.0f;
    // A radius of 300 or more is stored as 0, which means no culling sphere: 299 stays, 300
    // becomes 0. SvModelPreDraw then asks for culling node by node instead.
    block.cullRadius = radius >= 300.0f ? 0.0f : radius;
    const int n = model && model->valid ? model->nodeCount : 0;
    // With an unchanged node count the buffers stay, and so do the constraints, marks and
    // controller set for the former model. Another count releases them.
    if (n <= 0 || n != old) {
        freeBuffers();
        delete controller;
        controller = nullptr;
        controllerEnabled = 0;
    }
    if (n > 0) {
        const SvModelData* d = &model->data;
        if (!matrices || !materialBlock || !pose) {
            void* mb = SvGraphicsHeapAlloc(SvMatrixBuffer::GetSize(d));
            void* mat = SvGraphicsHeapAlloc(kMaterialBlockBytes);
            void* pb = SvGraphicsHeapAlloc(SvPoseBuffer::GetSize(d));
            // The three blocks are taken together or not at all. A partial success is given back,
            // which leaves the pointers null, and the evaluation functions return 0 while they
            // are.
            if (mb && mat && pb) {
                matrices = SvMatrixBuffer::Init(mb, d);
                materialBlock = mat;
                std::memset(mat, 0, kMaterialBlockBytes);
                pose = SvPoseBuffer::Init(pb, d);
            } else {
                SvGraphicsHeapFree(mb);
                SvGraphicsHeapFree(mat);
                SvGraphicsHeapFree(pb);
            }
        }
        if (!workPose || !storedPose) {
            void* a = SvGraphicsHeapAlloc(SvPoseBuffer::GetSize(d));
            void* b = SvGraphicsHeapAlloc(SvPoseBuffer::GetSize(d));
            // This pair is optional: without a work pose, EvaluatePose builds directly in the main
            // pose.
            if (a && b) {
                workPose = SvPoseBuffer::Init(a, d);
                storedPose = SvPoseBuffer::Init(b, d);
            } else {
                SvGraphicsHeapFree(a);
                SvGraphicsHeapFree(b);
            }
        }
        if (!constraintKinds) {
            constraintKinds = static_cast<int32_t*>(SvGraphicsHeapAlloc(uint32_t(n) * 4));
            constraints = static_cast<SvMatrix*>(SvGraphicsHeapAlloc(uint32_t(n) * 64));
            if (constraintKinds && constraints) {
                for (int i = 0; i < n; ++i) {
                    // Kind -1 means no constraint; EvaluateMatrices binds overrides just for nodes
                    // with another kind.
                    constraintKinds[i] = -1;
                    SvMtxIdentity(&constraints[i]);
                }
            } else {
                SvGraphicsHeapFree(constraintKinds);
                SvGraphicsHeapFree(constraints);
                constraintKinds = nullptr;
                constraints = nullptr;
            }
        }
        if (!marks) {
            marks = static_cast<uint16_t*>(SvGraphicsHeapAlloc(uint32_t(n) * 2));
            if (marks)
                std::memset(marks, 0, size_t(n) * 2);
        }
    }
    markDirty();
    return SetMaterialMotion(materialMotion);
}

// Remembers the outgoing motion and frame for BlendFromPrevious. This happens even when the motion
// is the same, so setting one motion twice makes it its own predecessor. The current frame is not
// reset.
void SvModelObject::SetMotion(SvMotion* motion) {
    previousMotion = block.motion;
    previousFrame = block.frame;
    if (motion != block.motion)
        markDirty();
    block.motion = motion;
}

void SvModelObject::SetTexture(SvObject* texture) {
    block.texture = texture;
    block.textureIndex = -1;
}

int SvModelObject::Bind(SvModel* model, SvMotion* motion, SvObject* texture) {
    const int r = SetModel(model);
    SetMotion(motion);
    SetTexture(texture);
    return r;
}

// Starts over with a fresh state on each call, also when SetModel passes the motion already in
// place. The result is 0 for a null motion or when the state cannot be allocated, and draws then
// use a colour factor of 1.
int SvModelObject::SetMaterialMotion(SvMaterialMotion* motion) {
    const bool changed = motion != materialMotion;
    materialMotion = motion;
    SvGraphicsHeapFree(materialState);
    materialState = nullptr;
    if (!motion)
        return 0;
    materialState = static_cast<SvMaterialState*>(SvGraphicsHeapAlloc(sizeof(SvMaterialState)));
    if (!materialState)
        return 0;
    SvMaterialState::Reset(materialState);
    // A new state is evaluated at the next draw, whether or not the motion changed.
    (void)changed;
    materialDirty = 1;
    return 1;
}

void SvModelObject::SetFrame(float f) {
    if (f != block.frame) {
        block.frame = f;
        markDirty();
    }
}

float SvModelObject::GetMotionLastFrame() const {
    return block.motion ? block.motion->GetLength() : 0.0f;
}

void SvModelObject::SetMaterialMotionFrame(float f) {
    if (f != materialFrame) {
        materialFrame = f;
        materialDirty = 1;
    }
}

float SvModelObject::GetMaterialMotionLastFrame() const {
    return materialFrame;
}

void SvModelObject::setBlend(SvMotion* motion, float frame, float weight) {
    // Clamping comes before the comparison, so passing 1.5 twice compares 1 with 1 the second time
    // and does not rebuild the pose.
    weight = clampWeight(weight);
    if (motion != block.blendMotion || frame != block.blendFrame || weight != block.blendWeight)
        markDirty();
    block.blendMotion = motion;
    block.blendFrame = frame;
    block.blendWeight = weight;
}

// Expects SetMotion to have been called for the new motion first, since that call supplies the
// motion to blend from.
void SvModelObject::BlendFromPrevious(float frame, float weight) {
    setBlend(previousMotion, frame, weight);
}

// Acts only while no blend motion is set. A draw clears the blend motion, so calling this before
// each draw starts the blend again with the new weight, while a blend set up by BlendFromPrevious
// for the coming draw is left as it is.
void SvModelObject::SetBlendWeight(float weight) {
    if (!block.blendMotion)
        setBlend(previousMotion, previousFrame, weight);
}

int SvModelObject::SetBlendMotion(int slot, SvMotion* motion) {
    if (slot < 0 || slot >= kBlendSlots)
        return 0;
    // The channel count must equal the node count because the slot's motion is layered over the
    // whole pose, channel by node. A null motion skips the checks and empties the slot.
    if (motion && (!motion->valid || !block.model || !block.model->valid ||
                   int(motion->motion->channelCount) != block.model->nodeCount)) {
        SvReportObjectError(3, 100);
        return 0;
    }
    if (blendSlotMotion[slot] != motion)
        poseDirty = matricesDirty = 1;
    blendSlotMotion[slot] = motion;
    return 1;
}

// Unlike the single blend's weight, this one is stored unclamped. EvaluatePose skips a slot whose
// weight is zero or negative.
int SvModelObject::SetBlendWeight(int slot, float weight) {
    if (slot < 0 || slot >= kBlendSlots)
        return 0;
    if (blendSlotWeight[slot] != weight)
        poseDirty = matricesDirty = 1;
    blendSlotWeight[slot] = weight;
    return 1;
}

int SvSetWeightIfEnabled(SvModelObject* object, int i, float w) {
    if (!object || !(object->weightFlags & SvModelObject::kWeightsEnabled))
        return 0;
    return object->SetBlendWeight(i, w);
}

// A node above 0 limits the overlay to that node's subtree; 0 or less applies it to the whole
// pose.
void SvModelObject::SetOverlayMotion(SvMotion* motion, int node, float weight) {
    if (motion == overlayMotion && node == overlayNode && weight == overlayWeight)
        return;
    overlayMotion = motion;
    overlayNode = node;
    overlayWeight = weight;
    markDirty();
}

void SvModelObject::SetOverlayFrame(float f) {
    if (f != overlayFrame) {
        overlayFrame = f;
        markDirty();
    }
}

void SvModelObject::EndBlend() {
    // A draw clears the blend motion itself but leaves the blended pose in the buffers and sets
    // blendUsed. Testing both makes sure that pose is rebuilt when the blend ends after a draw.
    if (block.blendMotion || blendUsed) {
        markDirty();
        blendUsed = 0;
    }
    block.blendMotion = nullptr;
}

// The level feeds the pose, the matrices and the material motion's evaluation, so all three are
// marked stale.
void SvModelObject::SetLevel(int level) {
    if (level != block.level) {
        block.level = int16_t(level);
        markDirty();
        materialDirty = 1;
    }
}

void SvModelObject::SetTextureScroll(int layer, float u, float v) {
    if (layer < 0 || layer >= 4) {
        SvReportError(3, 29);
        return;
    }
    block.scrollU[layer] = u;
    block.scrollV[layer] = v;
}

void SvModelObject::GetTextureScroll(int layer, float* u, float* v) const {
    const bool ok = layer >= 0 && layer < 4;
    *u = ok ? block.scrollU[layer] : 0.0f;
    *v = ok ? block.scrollV[layer] : 0.0f;
}

void SvModelObject::SetTextureScrollAll(float u, float v) {
    for (int i = 0; i < 4; ++i)
        SetTextureScroll(i, u, v);
}

// The child goes to the front of the list, so the one attached last is queued first. It leaves a
// former parent beforehand, because an object has one sibling link and can be in one list only.
// Only attaching an object to itself is refused; the caller must not attach an ancestor, since
// queue() recurses through the children.
int SvModelObject::AttachChild(SvModelObject* p, SvModelObject* child) {
    if (!p || !child || child == p)
        return 0;
    if (child->parent)
        DetachChild(child->parent, child);
    child->nextSibling = p->firstChild;
    p->firstChild = child;
    child->parent = p;
    return 1;
}

int SvModelObject::DetachChild(SvModelObject* p, SvModelObject* child) {
    if (!p || !child)
        return 0;
    // Walking the links instead of the objects lets the first child be removed by the same
    // assignment as a later one.
    for (SvModelObject** link = &p->firstChild; *link; link = &(*link)->nextSibling)
        if (*link == child) {
            *link = child->nextSibling;
            child->nextSibling = nullptr;
            child->parent = nullptr;
            return 1;
        }
    return 0;
}

int SvModelObject::DetachAllChildren(SvModelObject* p) {
    if (!p)
        return 0;
    while (SvModelObject* c = p->firstChild) {
        p->firstChild = c->nextSibling;
        c->nextSibling = nullptr;
        c->parent = nullptr;
    }
    return 1;
}

// Takes ownership of the controller. Passing the one already set changes just the enabled value
// and deletes nothing. SetModel deletes the controller when the node count changes, so it has to
// be set again after that.
void SvModelObject::SetPoseController(SvPoseController* c, int enabled) {
    if (c != controller)
        delete controller;
    controller = c;
    controllerEnabled = enabled;
}

// Picks a base pose from the two motions, one motion, a work pose kept from before or the rest
// pose, then adds the blend slots and the overlay, and runs the controller last. Work happens in
// workPose where there is one and is copied to pose at the end.
int SvModelObject::EvaluatePose() {
    SvModel* model = block.model;
    if (!pose || !model || !model->valid)
        return 0;
    const SvModelData* d = &model->data;
    const int lod = Level() < d->lodCount ? Level() : 0;
    const SvMotionData* m = block.motion && block.motion->valid ? block.motion->motion : nullptr;
    const SvMotionData* b =
        block.blendMotion && block.blendMotion->valid ? block.blendMotion->motion : nullptr;
    SvPoseBuffer* target = workPose ? workPose : pose;
    bool built = false;
    if (m && b) {
        // In this mode the blend starts from the stored pose instead of a second motion, so the
        // blend motion's own data and frame are not sampled.
        if (secondPoseMode && workPose && storedPose) {
            SvPoseBuffer::BlendMotion(workPose, d, lod, storedPose, m, block.frame,
                                      block.blendWeight);
        } else {
            SvPoseBuffer::SetFromMotionBlend(target, d, lod, b, m, block.blendFrame, block.frame,
                                             block.blendWeight);
            lastBlended = block.motion;
        }
        built = true;
    } else if (m) {
        // skipOnce keeps the present content of the work pose for this one evaluation instead of
        // sampling the motion over it.
        if (workPose && skipOnce)
            skipOnce = 0;
        else
            SvPoseBuffer::SetFromMotion(target, d, lod, m, block.frame);
        lastBlended = nullptr;
        secondPoseMode = 0;
        built = true;
    } else if (workPose && skipOnce) {
        skipOnce = 0;
        SvPoseBuffer::Copy(pose, workPose);
        target = pose;
    } else {
        SvPoseBuffer::SetFromRest(pose, d, lod);
        target = pose;
    }
    // The slots are sampled at the main motion's frame and layered in place, each on the result of
    // those before it. A slot that applies also lets the overlay through when the base is the rest
    // pose.
    for (int i = 0; i < kBlendSlots; ++i)
        if (blendSlotMotion[i] && blendSlotMotion[i]->valid && blendSlotWeight[i] > 0.0f) {
            SvPoseBuffer::LayerMotion(target, blendSlotMotion[i]->motion, target, block.frame,
                                      blendSlotWeight[i]);
            built = true;
        }
    // The overlay needs a pose built by a motion or a blend slot; a bare rest pose, or a work pose
    // kept without a motion, does not get it.
    if (built && overlayMotion && overlayMotion->valid) {
        if (overlayNode > 0)
            SvPoseBuffer::LayerMotionSubtree(target, d, lod, overlayNode, overlayMotion->motion,
                                             target, overlayFrame, overlayWeight);
        else
            SvPoseBuffer::LayerMotion(target, overlayMotion->motion, target, overlayFrame,
                                      overlayWeight);
    }
    if (target != pose)
        SvPoseBuffer::Copy(pose, target);
    // The controller runs after the copy, so where a work pose exists its changes stay out of it.
    if (controller && controllerEnabled)
        SvPoseControllerRun(controller, pose);
    poseDirty = 0;
    return 1;
}

// Rebuilds the node matrices from the pose, optionally under a root matrix, which queue() uses to
// hang a child from its parent's node 0. A stale pose is evaluated first, since the matrices are
// derived from it.
int SvModelObject::EvaluateMatrices(const SvMatrix* root) {
    SvModel* model = block.model;
    if (!matrices || !pose || !model || !model->valid)
        return 0;
    // The hook is global and carries this instance as context, so it must be taken out again
    // below, before another instance builds its matrices.
    SvSetNodeMatrixHook(constraintHook, this, constraintKinds);
    bool handed = false;
    if (constraintKinds && constraints)
        for (int i = 0; i < matrices->count; ++i)
            if (constraintKinds[i] != -1) {
                // Overrides live in the model, which other instances may share. They are therefore
                // bound for this build alone and removed after it; left in place, they would point
                // into this instance's buffer.
                model->BindNodeOverride(i, &constraints[i]);
                handed = true;
            }
    if (needsPose())
        EvaluatePose();
    if (marks)
        SvPoseBuffer::MergeFlags(pose, marks, pose->count);
    const int lod = Level() < model->data.lodCount ? Level() : 0;
    SvMatrixBuffer::SetFromPoseRoot(matrices, &model->data, lod, pose, root);
    matricesDirty = 0;
    SvSetNodeMatrixHook(nullptr, nullptr, nullptr);
    if (handed)
        for (int i = 0; i < matrices->count; ++i)
            if (constraintKinds[i] != -1)
                model->UnbindNodeOverride(i);
    return 1;
}

// The pointer leads into the instance's own buffer: the next evaluation overwrites the matrix, and
// a SetModel that frees the buffers makes the pointer invalid.
const SvMatrix* SvModelObject::GetNodeMatrix(int i) {
    if (i < 0 || i >= GetNodeCount())
        return nullptr;
    if (needsMatrices() && !EvaluateMatrices())
        return nullptr;
    return &matrices->matrices[i];
}

int SvModelObject::CopyNodeMatrix(SvMatrix* out, int i) {
    // A null output turns the call into a request to bring the matrices up to date.
    if (!out)
        return needsMatrices() ? EvaluateMatrices() : (matrices != nullptr);
    const SvMatrix* m = GetNodeMatrix(i);
    if (!m) {
        SvMtxIdentity(out);
        return 0;
    }
    *out = *m;
    return 1;
}

int SvModelObject::TransformNodeMatrix(SvMatrix* out, const SvMatrix* m, int i) {
    const SvMatrix* n = GetNodeMatrix(i);
    if (!n) {
        SvMtxIdentity(out);
        return 0;
    }
    SvMtxMultiply(out, n, m);
    return 1;
}

int SvModelObject::SetNodeMatrix(int i, const SvMatrix* m) {
    // GetNodeMatrix also evaluates stale matrices, which has to happen before the update or the
    // next evaluation would overwrite the new subtree. The replacement lasts until something marks
    // the matrices dirty again.
    if (!GetNodeMatrix(i) || !m)
        return 0;
    return SvMatrixBuffer::UpdateSubtree(matrices, &block.model->data, Level(), i, m);
}

int SvModelObject::GetNodePose(SvJointPose* out, int i) {
    if (!pose || i < 0 || i >= pose->count || (needsPose() && !EvaluatePose())) {
        identityPose(out);
        return 0;
    }
    *out = pose->elements[i];
    return 1;
}

int SvModelObject::SetNodePose(int i, const SvJointPose* p, uint16_t bits) {
    if (!pose || i < 0 || i >= pose->count)
        return 0;
    // The pose is brought up to date first, because a later evaluation would overwrite the element
    // set here. For the same reason only the matrices are marked stale and not the pose.
    if (needsPose())
        EvaluatePose();
    matricesDirty = 1;
    return SvPoseBuffer::SetElement(pose, i, p, bits);
}

// Uses just the model and the main motion at its frame. Blends, overlays, constraints, the
// controller and values set by SetNodePose do not show in the result.
int SvModelObject::ComputeNodeMatrix(SvMatrix* out, int i) const {
    if (!block.model) {
        SvMtxIdentity(out);
        return 0;
    }
    return block.motion ? block.model->ComputeNodeMatrixAt(out, block.motion, i, block.frame)
                        : block.model->ComputeNodeMatrix(out, i);
}

// Returns the constraint's matrix for the caller to fill. The dirty mark is set here and not when
// the matrix is written, so the caller should fill it before the next evaluation. Without reset
// the earlier matrix stays, and kind -1 switches the constraint off.
SvMatrix* SvModelObject::SetNodeConstraint(int i, int reset, int kind) {
    if (!constraintKinds || !constraints || i < 0 || i >= GetNodeCount())
        return nullptr;
    if (reset)
        SvMtxIdentity(&constraints[i]);
    constraintKinds[i] = kind;
    markDirty();
    return &constraints[i];
}

void SvModelObject::SetNodeConstraintKind(int i, int kind) {
    if (!constraintKinds || i < 0 || i >= GetNodeCount() || constraintKinds[i] == kind)
        return;
    constraintKinds[i] = kind;
    markDirty();
}

int SvModelObject::SetNodeMark(int i, int on) {
    if (!marks || i < 0 || i >= GetNodeCount())
        return 0;
    // A mark that is set needs no rebuild, since draw() merges the marks into the matrices each
    // time. Clearing one asks for a rebuild.
    if (on) {
        marks[i] = uint16_t(marks[i] | 4);
    } else {
        marks[i] = uint16_t(marks[i] & ~4u);
        markDirty();
    }
    return 1;
}

// ---- Drawing ----

namespace {

// The attachment table of a child item: its parent item's model and node matrices, in the
// space the child's matrices are built in. False when the parent has none to give.
bool installAttachSource(const SvModelDrawPacket* parent) {
    const SvModel* model = parent ? parent->block.model : nullptr;
    if (!model || !model->valid || !parent->matrices || parent->matrices->count <= 0)
        return false;
    SvMatrix identity;
    SvMtxIdentity(&identity);
    return SvSetAttachTable(&model->data, parent->matrices->matrices, &identity,
                            parent->matrices->count) == 1;
}

}  // namespace

// Appends one packet per object, depth first: an object, then its children, then its next sibling
// when siblings is set. A parent is thus evaluated and queued before its children, which build on
// its matrices. A failed frame allocation stops the walk and returns 0.
int SvModelObject::queue(SvEnv* env, SvModelDrawPacket* parentPacket, SvModelDrawPacket** head,
                         SvModelDrawPacket** tail, uint32_t* passUnion, bool siblings) {
    // Pass bits forced by the environment sit three places above the packet's: 0x100000 shifted
    // right by 3 is 0x20000, the bit of pass 0. If one of them is set, they replace the model's
    // own bits.
    const uint32_t selected = env->attr->flags & 0x700000u;
    for (SvModelObject* o = this; o; o = siblings ? o->nextSibling : nullptr) {
        if (o->matrices || o->constraintKinds || o->firstChild) {
            if (parentPacket && parentPacket->matrices && parentPacket->matrices->count > 0) {
                // The parent is the child's attachment source. The child builds from the
                // parent's node 0, so both sets of matrices lie in the parent's model space: an
                // attached node takes the parent's node matrix as it is.
                const bool source = installAttachSource(parentPacket);
                // A child is rebuilt at each draw without a look at its dirty flags, because the
                // parent's matrices may have moved.
                o->EvaluateMatrices(&parentPacket->matrices->matrices[0]);
                if (source)
                    SvSetAttachTable(nullptr, nullptr);
            } else if (o->needsMatrices()) {
                o->EvaluateMatrices();
            }
        }
        if (o->materialDirty && o->materialState) {
            if (o->materialMotion)
                o->materialMotion->Evaluate(o->materialState, o->materialFrame, o->Level());
            else
                SvMaterialState::Reset(o->materialState);
            o->materialDirty = 0;
        }
        auto* p = static_cast<SvModelDrawPacket*>(SvFrameAlloc(sizeof(SvModelDrawPacket)));
        if (!p)
            return 0;
        // Slot numbers are given out before the light set is captured, so that the capture
        // includes them.
        if (env->lights)
            SvLightSet::AssignSlots(env->lights);
        p->attr = SvEnv::CaptureAttr(env);
        p->lights = SvEnv::CaptureLightSet(env);
        p->camera = env->camera;
        // The block is copied by value, so later setter calls do not reach this packet. The
        // matrices and the material state further down are pointers, and rebuilding them before
        // the entry is drawn changes what it shows.
        p->block = o->block;
        for (int k = 0; k < SvModel::kClutSlots; ++k)
            p->cluts[k] = o->block.model ? o->block.model->clutSlots[k] : nullptr;
        p->matrices = o->matrices;
        p->materialBlock = o->materialBlock;
        p->materialState = o->materialState;
        p->drawOption = o->drawOption;
        p->level = 0;
        p->work = nullptr;
        p->extra = nullptr;
        p->extraLength = 0;
        if (o->extra && o->extraLength) {
            p->extra = SvFrameAlloc(o->extraLength);
            if (!p->extra)
                return 0;
            std::memcpy(p->extra, o->extra, o->extraLength);
            p->extraLength = o->extraLength;
        }
        // Cleared for each queued object; draw() sets it again afterwards, for the object it was
        // called on, if that object was blending.
        o->blendUsed = 0;
        const uint32_t bits = o->block.model ? o->block.model->passBits : 0;
        *passUnion |= bits;
        p->passBits = selected ? selected >> 3 : bits;
        p->next = nullptr;
        p->parent = parentPacket;
        if (*tail)
            (*tail)->next = p;
        else
            *head = p;
        *tail = p;
        if (o->firstChild && !o->firstChild->queue(env, p, head, tail, passUnion, true))
            return 0;
    }
    return 1;
}

int SvModelObject::draw(int groupA, int groupB, bool attachDraw) {
    SvModel* model = block.model;
    SvEnv* env = SvGetCurrentEnv();
    if (!model || !model->valid || !env)
        return 0;
    SvDrawEntry* e = SvEnv::AllocDrawEntry(env, groupA, groupB);
    if (!e)
        return 0;
    const bool normalKind = model->drawKind == 1;
    // queue() does not rebuild matrices that are still current, so marks set since the last build
    // are merged here. A rebuild picks them up through the pose.
    if (matrices && marks)
        SvMatrixBuffer::MergeFlags(matrices, marks, matrices->count);
    SvModelDrawPacket *head = nullptr, *tail = nullptr;
    uint32_t passUnion = 0;
    const bool chain = normalKind || groupB != 2;
    const bool queued = chain ? queue(env, nullptr, &head, &tail, &passUnion, true)
                              : queue(env, nullptr, &head, &tail, &passUnion, false);
    // A lone instance of another kind draws without its children.
    if (!chain && head)
        head->next = nullptr;
    // If queueing fails, the entry gets no packets, step or prepare function from here, yet the
    // call still returns 1.
    if (queued && head) {
        e->data = head;
        if (attachDraw)
            e->step = normalKind ? SvModelDraw : SvModelObjectDrawOtherStep;
        if (normalKind)
            e->prepare = SvModelPreDraw;
    }
    const uint32_t selected = env->attr->flags & 0x700000u;
    e->flags |= selected ? selected >> 3 : passUnion;
    // A blend motion lasts for one draw. It is cleared after queueing because the packet has
    // copied the block by then.
    if (block.blendMotion) {
        blendUsed = 1;
        block.blendMotion = nullptr;
    }
    return 1;
}

int SvModelObject::Draw() {
    return draw(7, 2, true);
}

int SvModelObject::DrawInGroup10() {
    return draw(7, 10, true);
}

int SvModelObject::DrawInGroup6() {
    // Only models of draw kind 2 get a draw step from this call; others leave the step as the
    // entry was allocated.
    return draw(7, 6, block.model && block.model->drawKind == 2);
}

int SvModelObject::DrawWithMatrix(const SvMatrix* m) {
    SvEnv* env = SvGetCurrentEnv();
    const SvMatrix* old = SvEnv::GetMatrix(env);
    if (!m || !old)
        return Draw();
    // The matrix in force is copied before the push, so the product does not depend on what the
    // push does to the stack. The pop runs whatever Draw returns, which keeps the depth balanced.
    const SvMatrix previous = *old;
    SvMatrix* top = SvEnv::PushMatrix(env);
    if (!top)
        return 0;
    SvMtxMultiply(top, m, &previous);
    const int r = Draw();
    SvEnv::PopMatrix(env);
    return r;
}

// Lends the caller's matrices to one draw and then restores the instance's own pointer and dirty
// flag. The packet keeps the pointer, so the buffer must stay alive until the entry has been
// drawn.
int SvModelObject::DrawWithNodeMatrices(SvMatrixBuffer* buffer) {
    SvMatrixBuffer* own = matrices;
    const int dirty = matricesDirty;
    matrices = buffer;
    matricesDirty = 0;
    const int r = Draw();
    matrices = own;
    matricesDirty = dirty;
    return r;
}

namespace {

bool drawable(const SvModelDrawPacket* p) {
    return p->block.model && p->block.model->valid;
}

// A negative level is chosen from the depth of the entry's origin in view space. A level that is
// too high is cut to the last one: with 3 levels, 5 becomes 2. EvaluatePose differs, as it falls
// back to level 0.
int levelOf(const SvModelDrawPacket* p, const SvDrawEntry* entry) {
    const SvModelData* d = &p->block.model->data;
    int lod = p->block.level;
    if (lod < 0)
        lod = SvModelData::SelectLodByDepth(d, entry->view.m[3][2]);
    return lod >= d->lodCount ? d->lodCount - 1 : lod;
}

// Prepares the item's work block in frame memory for its level. The work pointer is set only after
// a successful update, and SvModelDraw skips an item where it is null.
void updateMeshes(SvModelDrawPacket* p, const SvDrawEntry* entry, int cull) {
    const SvModelData* d = &p->block.model->data;
    p->work = nullptr;
    if (!SvModelHasMeshes(d, p->level))
        return;
    const uint32_t size = SvModelItemWorkSize(d, p->level);
    auto* work = size ? static_cast<SvModelWorkHeader*>(SvFrameAlloc(size)) : nullptr;
    if (!work)
        return;
    // The inverse rest matrices are fetched for skinned levels only, so other models do not pay
    // for building them.
    const SvMatrix* bind = SvModelIsSkinned(d, p->level) ? p->block.model->BindInverse() : nullptr;
    const SvMatrix* nodes = p->matrices ? p->matrices->matrices : nullptr;
    const int count = p->matrices ? p->matrices->count : 0;
    if (SvModelUpdateItem(work, d, p->level, nodes, count, bind, p->block.model->nodeCount,
                          &entry->view, cull))
        p->work = work;
}

}  // namespace

void SvModelPreDraw(SvDrawEntry* entry, SvEnv* env) {
    auto* first = static_cast<SvModelDrawPacket*>(entry->data);
    if (!first)
        return;
    // The entry is seen through the camera its first item was queued under.
    if (env && first->camera && first->camera != env->camera) {
        SvEnvSelectCamera(env, first->camera);
        SvEnvEntryView(entry, &env->view);
        SvEnvSelectCamera(env, nullptr);
    }
    if (first->block.cullRadius > 0.0f) {
        SvMatrix identity;
        SvMtxIdentity(&identity);
        const SvVector centre{entry->view.m[3][0], entry->view.m[3][1], entry->view.m[3][2], 1.0f};
        // The centre is the entry's origin and is already in view space, hence the identity
        // matrix. The first item's radius decides for the whole list: attached children vanish
        // with it, even where they reach outside the sphere.
        if (!SvIsSphereInView(&SvGeGetProjection(), &identity, &centre, first->block.cullRadius)) {
            entry->flags |= kSvEntryCulled;
            return;
        }
    }
    entry->flags &= ~kSvEntryCulled;
    // A sphere in view draws every node; without one the nodes are culled one by one.
    const int cull = first->block.cullRadius > 0.0f ? 0 : 1;
    for (auto* p = first; p; p = p->next)
        if (drawable(p)) {
            // The level has to be set before updateMeshes, which sizes and fills the work block by
            // it.
            p->level = levelOf(p, entry);
            updateMeshes(p, entry, cull);
        }
}

namespace {

// The two further draw values are the item's while it draws; what was set before comes back
// after the entry.
struct PairScope {
    int32_t saved[2];
    // Reads the current values on construction, so the scope must be opened before an item sets
    // its own pair.
    PairScope() : saved{SvGetOverrides().pair[0], SvGetOverrides().pair[1]} {}
    ~PairScope() { SvSetOverridePair(saved[0], saved[1]); }
    PairScope(const PairScope&) = delete;
    PairScope& operator=(const PairScope&) = delete;
};

// The draw's colour multiplier: the material motion's colour times the instance's own.
void drawColour(const SvModelDrawPacket* p, float* out) {
    const float* material = p->materialState ? p->materialState->values : nullptr;
    // Example: an instance alpha of 0.5 with a material value of 0.5 draws at 0.25; without a
    // material state the factor is 1.
    for (int c = 0; c < 4; ++c)
        out[c] = p->block.colour[c] * (material ? material[c] : 1.0f);
}

void drawMeshes(const SvModelDrawPacket* p, int pass) {
    SvModelDrawItem item{};
    item.model = &p->block.model->data;
    item.lod = p->level;
    item.work = p->work;
    drawColour(p, item.globalColour);
    for (int k = 0; k < 4; ++k) {
        item.scroll[k][0] = p->block.scrollU[k];
        item.scroll[k][1] = p->block.scrollV[k];
    }
    item.hooks = p->block.hooks;
    item.drawMode = p->block.drawMode;
    // A morph item draws its morph object's vertices of this frame's parity under its weights
    // (the morph's targets are of the model's first level).
    SvMorph* morph = p->block.morph;
    // The morph is used only if it was made for this very model and the item draws level 0;
    // otherwise the model's own vertices are drawn.
    if (morph && morph->valid && morph->state.model == item.model && p->level == 0) {
        item.morphVertices = morph->Vertices(SvGetFrameCount(), &item.morphCount);
        item.morph = &morph->state;
    }
    SvBindItemTexture(p->block.texture, p->block.textureIndex, p->cluts, SvModel::kClutSlots);
    // A model may carry its own draw routine; SvModelDrawPass is the default.
    const SvModelDrawRoutine draw = item.model->draw ? item.model->draw : SvModelDrawPass;
    draw(&item, pass);
}

// What an entry selects for its items: its first item's camera while it draws, the camera's
// own again after it; the two further draw values likewise.
struct EntryScope {
    SvEnv* env;
    // As a member, this saves the pair before the constructor body selects the camera and restores
    // it after the destructor body has released the camera.
    PairScope pairs;
    EntryScope(SvEnv* e, const SvModelDrawPacket* first) : env(e) {
        SvEnvSelectCamera(env, first->camera);
    }
    ~EntryScope() { SvEnvSelectCamera(env, nullptr); }
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;
};

}  // namespace

int SvModelDraw(SvDrawEntry* entry, SvEnv* env, int pass) {
    auto* first = static_cast<SvModelDrawPacket*>(entry->data);
    // The culled flag counts only together with a radius, as SvModelPreDraw sets it for entries
    // with a sphere.
    if (!first || (first->block.cullRadius > 0.0f && (entry->flags & kSvEntryCulled)))
        return 1;
    const EntryScope scope(env, first);
    for (auto* p = first; p; p = p->next) {
        // Items of a level without mesh records (or whose update could not be had) draw nothing.
        if (!(p->passBits & (0x20000u << pass)) || !drawable(p) || !p->work)
            continue;
        // Attributes, lights and the pair are applied for each item, since each packet holds its
        // own and the item before has changed the current ones.
        if (p->attr)
            SvEnv::Apply3DAttr(env, p->attr);
        SvEnv::ApplyLightSet(env, p->lights, p->block.lightMask);
        SvSetOverridePair(p->block.overridePair[0], p->block.overridePair[1]);
        // The parent item stays the attachment source while the item draws.
        const bool source = p->parent && installAttachSource(p->parent);
        drawMeshes(p, pass);
        if (source)
            SvSetAttachTable(nullptr, nullptr);
    }
    return 1;
}

// Selects the first item's camera, its lights and its two further draw values; draws nothing.
int SvModelObjectDrawOtherStep(SvDrawEntry* entry, SvEnv* env, int pass) {
    (void)pass;
    auto* p = static_cast<SvModelDrawPacket*>(entry->data);
    if (!p)
        return 1;
    const EntryScope scope(env, p);
    if (p->attr)
        SvEnv::Apply3DAttr(env, p->attr);
    SvEnv::ApplyLightSet(env, p->lights, p->block.lightMask);
    SvSetOverridePair(p->block.overridePair[0], p->block.overridePair[1]);
    return 1;
}

namespace {

// Looks the node up in the mesh of the object's current level. The record belongs to the model's
// data, so a value written through one instance is seen by the others sharing the model, and other
// levels' records are not touched.
SvNodeRecord* userNode(SvModelObject* o, uint32_t id) {
    if (!o || !o->block.model || !o->block.model->valid)
        return nullptr;
    const SvMeshStructure* mesh = SvModelData::Mesh(&o->block.model->data, o->Level());
    const SvNodeRecord* nodes = SvModelData::Nodes(mesh);
    if (!nodes || !mesh->nodeCount)
        return nullptr;
    return const_cast<SvNodeRecord*>(SvNodeFind(nodes, id, int(mesh->nodeCount)));
}

}  // namespace

// Flag bit 18 marks the stored value as present. The result is 1 even when the node is not found.
int SvNodeSetUserValue(SvModelObject* o, uint32_t id, uint32_t value) {
    if (SvNodeRecord* n = userNode(o, id)) {
        n->flags |= 1u << 18;
        n->hookValue = value;
    }
    return 1;
}

int SvNodeClearUserValue(SvModelObject* o, uint32_t id) {
    // Clears just the flag; the old value stays in the record.
    if (SvNodeRecord* n = userNode(o, id))
        n->flags &= ~(1u << 18);
    return 1;
}
