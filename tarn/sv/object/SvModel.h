#pragma once
// Model and motion objects: models made from "HMDL" chunks, node motions made from "HMOT"
// chunks, and the model instance the game places and draws. The instance keeps its pose and
// node matrices up to date lazily (setters only mark it dirty) and queues itself in the current
// draw environment as a chain of draw packets, one per instance of its child tree.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/motion/SvMotionEval.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvObject.h"

class SvMorph;
class SvCamera;
class SvClutSurface;
struct SvClutImage;
struct SvRenderAttr;
struct SvDrawEntry;
struct SvModelWorkHeader;
struct SvDrawHooks;
class SvEnv;

class SvModel : public SvObject {
  public:
    SvModelData data{};
    int32_t valid = 0;
    uint32_t spare = 0;
    uint8_t drawKind = 0;
    int32_t nodeCount = 0;
    uint32_t passBits = 0;
    // Node constraint records handed in for the next matrix build (per node, or null).
    const SvMatrix** overrides = nullptr;
    // Palette slots: texture entry i of every draw of the model takes the colour table in slot
    // i (null: the entry's own). A draw keeps the slots it was queued with.
    static constexpr int kClutSlots = 8;
    const SvClutImage* clutSlots[kClutSlots] = {};

    // Flags bit 0: copy the chunk unchanged (flags 0 count as 1); bit 1 copies geometry to
    // local memory. Errors 82 (bad chunk) and 83 (bad data kind).
    SvModel(SvChunkHeader* chunk, uint32_t flags);
    ~SvModel() override;
    int GetDataKind() const override;

    // Puts a palette into a palette slot (null empties it); 0 for a null model or a slot
    // outside 0..7.
    static int SetClut(SvModel* model, int slot, const SvClutSurface* palette);
    int FindNodeIndex(uint32_t id) const;
    uint32_t GetNodeId(int i) const;
    float GetCullRadius() const;
    int BindNodeOverride(int i, const SvMatrix* record);
    int UnbindNodeOverride(int i);
    // The matrix of one node from the data alone: the local matrices of the node and its
    // ancestors up to node 0, from the rest poses or the motion's keys at the frame.
    int ComputeNodeMatrix(SvMatrix* out, int node) const;
    int ComputeNodeMatrixAt(SvMatrix* out, const class SvMotion* motion, int node,
                            float frame) const;
    // The inverse bind matrices of the nodes (from the rest poses), made from the graphics heap
    // on first use and kept with the model; null when they cannot be made.
    const SvMatrix* BindInverse();

  private:
    bool normal(int code) const;
    SvMatrix* bindInverse_ = nullptr;
};

class SvMotion : public SvObject {
  public:
    const SvMotionData* motion = nullptr;
    int32_t valid = 0;

    // Error 85 when the chunk is no node motion.
    explicit SvMotion(SvChunkHeader* chunk);
    int GetDataKind() const override;
    float GetLength() const { return valid ? motion->length : 0.0f; }
    float GetRate() const { return valid ? SvMotionData::GetRate(motion) : 1.0f; }
    int GetTrackCount() const { return valid ? int(motion->channelCount) : 0; }
    // Translation, rotation and scale of a track at the frame; a missing track gives the neutral
    // key and 0.
    int GetNodeKeyAt(SvJointPose* out, int track, float frame) const;
    // The local matrix of that key; a missing track reports error 102 and gives 0.
    int GetNodeMatrixAt(SvMatrix* out, int track, float frame) const;
};

class SvMaterialMotion;
class SvModelObject;

// The part of an instance every packet copies.
struct SvModelDrawBlock {
    uint32_t lightMask;
    float cullRadius;
    SvModel* model;
    SvObject* texture;
    SvMotion* motion;
    float frame;
    int16_t textureIndex;
    int16_t level;
    SvMorph* morph;
    uint32_t spare;
    SvMotion* blendMotion;
    float blendFrame;
    float blendWeight;
    float scrollU[4];
    float scrollV[4];
    uint32_t material[12];
    // Multiplier of the material colour (r, g, b, a) of this draw.
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Draw hooks (null: none) and draw mode (1: the full material path) of the mesh draw.
    const SvDrawHooks* hooks = nullptr;
    int32_t drawMode = 1;
    // The two further draw values (SvSetOverridePair) while this instance draws.
    int32_t overridePair[2] = {0, 0};
};

struct SvModelDrawPacket {
    SvModelDrawBlock block;
    uint32_t passBits;
    SvModelDrawPacket* next;
    SvModelDrawPacket* parent;
    const SvRenderAttr* attr;
    const SvLightSet* lights;
    uint32_t drawOption;
    SvMatrixBuffer* matrices;
    void* materialBlock;
    SvMaterialState* materialState;
    int32_t level;
    void* extra;
    uint32_t extraLength;
    // The update of a level with mesh records (node matrices, flags, skin palette), made by the
    // pre-draw step in frame memory; null otherwise.
    SvModelWorkHeader* work;
    // The env's camera when the item was queued: the first item's is the entry's.
    SvCamera* camera;
    // The model's palette slots when the item was queued.
    const SvClutImage* cluts[SvModel::kClutSlots];
};

// Model draws queued in a draw environment. Each entry is seen through the camera its first
// packet was queued under (SvEnvSelectCamera; the env's own camera again after it). The
// pre-draw step culls the whole entry by the first packet's bounding sphere (radius > 0) around
// the entry's view position against the current projection (kSvEntryCulled), else chooses each
// packet's level of detail and updates the levels with mesh records (node matrices, billboards,
// skin palette, and node culling when the entry has no sphere). The draw step binds each
// packet's texture object and draws its meshes through the model's draw routine; the step of
// the other kinds selects the camera, lights and draw values and draws nothing.
void SvModelPreDraw(SvDrawEntry* entry, SvEnv* env);
int SvModelDraw(SvDrawEntry* entry, SvEnv* env, int pass);
int SvModelObjectDrawOtherStep(SvDrawEntry* entry, SvEnv* env, int pass);

class SvModelObject : public SvObject {
  public:
    SvModelDrawBlock block{};
    SvModelObject* parent = nullptr;
    SvModelObject* firstChild = nullptr;
    SvModelObject* nextSibling = nullptr;
    uint32_t drawOption = 0;
    void* extra = nullptr;
    uint32_t extraLength = 0;
    uint32_t spare2 = 0;
    SvMotion* overlayMotion = nullptr;
    int32_t overlayNode = 0;
    float overlayFrame = 0.0f;
    float overlayWeight = 0.0f;
    SvMaterialMotion* materialMotion = nullptr;
    float materialFrame = 0.0f;
    SvMotion* previousMotion = nullptr;
    float previousFrame = 0.0f;
    SvPoseController* controller = nullptr;
    int32_t controllerEnabled = 0;
    SvPoseBuffer* pose = nullptr;
    SvMatrixBuffer* matrices = nullptr;
    void* materialBlock = nullptr;
    int32_t poseDirty = 1, matricesDirty = 1, materialDirty = 1, blendUsed = 0;
    SvMaterialState* materialState = nullptr;
    SvPoseBuffer* workPose = nullptr;
    SvPoseBuffer* storedPose = nullptr;
    SvMotion* lastBlended = nullptr;
    int32_t secondPoseMode = 0;
    int32_t skipOnce = 0;
    uint16_t* marks = nullptr;
    int32_t* constraintKinds = nullptr;
    SvMatrix* constraints = nullptr;

    SvModelObject();
    explicit SvModelObject(SvModel* model, SvObject* texture = nullptr);
    ~SvModelObject() override;

    // 1 when a new material-motion state was made.
    int SetModel(SvModel* model);
    void SetMotion(SvMotion* motion);
    void SetTexture(SvObject* texture);
    void SetTextureIndex(int i) { block.textureIndex = int16_t(i); }
    // The colour multiplier the next draws take (each draw keeps the one it was queued with).
    void SetColour(const float rgba[4]) {
        for (int c = 0; c < 4; ++c)
            block.colour[c] = rgba[c];
    }
    int Bind(SvModel* model, SvMotion* motion, SvObject* texture);
    void SetOverridePair(int32_t a, int32_t b) {
        block.overridePair[0] = a;
        block.overridePair[1] = b;
    }
    void SetMorph(SvMorph* morph) { block.morph = morph; }
    int SetMaterialMotion(SvMaterialMotion* motion);

    void SetFrame(float f);
    float GetMotionLastFrame() const;
    void SetMaterialMotionFrame(float f);
    float GetMaterialMotionLastFrame() const;
    void BlendFromPrevious(float frame, float weight);
    void SetBlendWeight(float weight);
    void EndBlend();
    // The motion blender: each slot's motion is layered over the pose at the current frame with
    // its weight. Binding a motion made for another model (its channel count differs from the
    // node count) reports (3, 100) and binds nothing; null unbinds. 0 outside the slots.
    static constexpr int kBlendSlots = 8;
    int SetBlendMotion(int slot, SvMotion* motion);
    int SetBlendWeight(int slot, float weight);
    SvMotion* blendSlotMotion[kBlendSlots] = {};
    float blendSlotWeight[kBlendSlots] = {};
    // The weight table is the blend slots' weights; it takes writes (SvSetWeightIfEnabled) only
    // while bit kWeightsEnabled of weightFlags is set.
    static constexpr uint32_t kWeightsEnabled = 0x8000;
    uint32_t weightFlags = 0;
    // The second motion laid over the pose (from node `node`, 0: the whole model) with `weight`;
    // null takes it off.
    void SetOverlayMotion(SvMotion* motion, int node, float weight);
    void SetOverlayFrame(float f);

    void SetLevel(int level);
    void SetTextureScroll(int layer, float u, float v);
    void GetTextureScroll(int layer, float* u, float* v) const;
    void SetTextureScrollAll(float u, float v);

    static int AttachChild(SvModelObject* parent, SvModelObject* child);
    static int DetachChild(SvModelObject* parent, SvModelObject* child);
    static int DetachAllChildren(SvModelObject* parent);

    int GetNodeCount() const { return matrices ? matrices->count : 0; }
    const SvMatrix* GetNodeMatrix(int i);
    int CopyNodeMatrix(SvMatrix* out, int i);
    int TransformNodeMatrix(SvMatrix* out, const SvMatrix* m, int i);
    int SetNodeMatrix(int i, const SvMatrix* m);
    int GetNodePose(SvJointPose* out, int i);
    int SetNodePose(int i, const SvJointPose* p, uint16_t bits);
    int ComputeNodeMatrix(SvMatrix* out, int i) const;

    SvMatrix* SetNodeConstraint(int i, int reset, int kind);
    void SetNodeConstraintKind(int i, int kind);
    void ClearNodeConstraint(int i) { SetNodeConstraintKind(i, -1); }
    int SetNodeMark(int i, int on);

    int Draw();
    int DrawWithMatrix(const SvMatrix* m);
    int DrawWithNodeMatrices(SvMatrixBuffer* buffer);
    int DrawInGroup6();
    int DrawInGroup10();
    int Touch(int) { return 1; }

    void SetPoseController(SvPoseController* c, int enabled);
    int Level() const { return block.level < 0 ? 0 : block.level; }
    int EvaluatePose();
    int EvaluateMatrices(const SvMatrix* root = nullptr);

  private:
    void freeBuffers();
    void markDirty() { poseDirty = matricesDirty = 1; }
    void setBlend(SvMotion* motion, float frame, float weight);
    int queue(SvEnv* env, SvModelDrawPacket* parentPacket, SvModelDrawPacket** head,
              SvModelDrawPacket** tail, uint32_t* passUnion, bool siblings);
    int draw(int groupA, int groupB, bool attachDraw);
    bool needsMatrices() const { return matricesDirty || (controller && controllerEnabled); }
    bool needsPose() const { return poseDirty || (controller && controllerEnabled); }
};

// Finds the node with the id in the instance's model (its level of detail) and sets bit 18 of
// its record with the user value the node hook gets, or clears that bit. The records are the
// model's: every instance of it sees the change. Both return 1.
int SvNodeSetUserValue(SvModelObject* object, uint32_t id, uint32_t value);
// Entry i of the object's weight table takes w when the table is enabled; 1 when written.
int SvSetWeightIfEnabled(SvModelObject* object, int i, float w);
int SvNodeClearUserValue(SvModelObject* object, uint32_t id);
