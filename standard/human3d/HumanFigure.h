#pragma once
// HumanFigure: the drawable 3D person: a skinned body with three levels of detail built from a
// skeleton and up to 15 part chunks, a head drawn through a CharacterModel, and a ground model,
// driven by one motion with an optional second motion blended in. Per frame the owner steps
// the motion, chooses the level of detail and, while visible, prepares the draw, which links
// body, head and ground model into the current scene.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/CharacterModel.h"
#include "standard/human3d/HumanPartSet.h"
#include "standard/human3d/ModelObject.h"
#include "standard/human3d/MotionPlayer.h"
#include "standard/human3d/PartsModelObject.h"

class HumanFigure {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kNodes = 22;
    static constexpr int32_t kMatrices = 20;
    static constexpr int32_t kSlots = 15;
    static constexpr int32_t kLevels = 3;
    static constexpr int8_t kOutsideView = 4;
    static constexpr uint32_t kHairListBytes = 964;
    static constexpr uint32_t kHeadListBytes = 696;
    static constexpr uint32_t kGroundListBytes = 244;
    static constexpr uint32_t kBodyListBytes = 3664;
    static constexpr float kViewRadius = 12.0f;

    // The projected radius of a sphere through the current camera (1/16 pixel units; 0 when it
    // cannot be projected). The default projects through the world stack top and the library's
    // projection.
    using ProjectedRadiusSource = float (*)(const WqVector* centre, float radius);
    static void SetProjectedRadiusSource(ProjectedRadiusSource source);
    static float ProjectedRadius(const WqVector* centre, float radius);

    HumanFigure();
    virtual ~HumanFigure() = default;

    void Setup(const HumanPartSet* parts);
    void Release();

    float StepMotion();
    float StepMotionAndPose();
    void UpdateLod();
    void PrepareDraw();

    void SetMotion(const WqMotion* motion);
    void SetPlacementMatrix(const WqMatrix* m);
    void SetFrame(float f) { player_.time = f; }
    float GetFrame() const { return player_.time; }
    float GetMotionLastFrame() const { return motion_ != nullptr ? player_.EndFrame() : 0.0f; }
    void SetSpeed(float s) { player_.speed = s; }
    void SetBlendMotion(const WqMotion* motion);
    void SetBlendFrames(float a, float b, float weight) { player_.SetBlend(a, b, weight); }
    void SetBlendOffset(const WqVector& offset, int32_t yaw) {
        blendOffset_ = offset;
        blendYaw_ = yaw;
    }
    void SetBlendEnable(int32_t on) { player_.SetBlending(on); }
    void SampleNode1(WqPose* out, float frame) { SampleRootNode(out, 1, frame); }
    void SampleNode2(WqPose* out, float frame) { SampleRootNode(out, 2, frame); }

    const WqVector& GetRootPosition() const { return pose_[1].translation; }
    const WqPose& GetNode12Record() const { return pose_[12]; }
    void GetNodeWorldMatrix(int32_t node, const WqMatrix* parent, WqMatrix* out) const;
    // A turn of the head node on top of its motion (null: none); the head joint's matrix
    // without that turn.
    static constexpr int32_t kHeadNode = 12;
    void SetHeadTurn(const WqQuat* turn);
    void GetHeadMatrixUnturned(const WqMatrix* parent, WqMatrix* out) const;

    void SetVariantA(int32_t i);
    void SetVariantB(int32_t i);
    void SetHeight(int32_t h) { height = h < 150 ? 150 : (h > 202 ? 202 : h); }
    void SetHeadFlag(int32_t v) { head_.hairDrawn = v; }
    void SetAlphaEnable(int32_t on);
    void SetAlpha(float a);
    void SetScissor(int16_t x, int16_t y, int16_t w, int16_t h);
    void EnableScissor(int32_t on);
    void SetScreenCentre(int16_t x, int16_t y);
    void EnableScreenCentre(int32_t on);
    void SetViewport(int16_t x, int16_t y, int16_t w, int16_t h);
    void EnableViewport(int32_t on);

    static float HeightToScale(int32_t h) {
        return static_cast<float>(h - 150) * 0.25f / 52.0f + 0.85f;
    }
    static int32_t ScaleToHeight(float s) {
        return static_cast<int32_t>((s - 0.85f) * 52.0f * 4.0f + 150.0f);
    }

    // Whole pose of the motion: mirror, blend, height and body type.
    void EvaluatePose();
    void EvaluateRoot();

    const WqPose& Pose(int32_t i) const { return pose_[i]; }
    // Poses given from outside (a posed photo) over the first `count` nodes.
    void SetPoses(const WqPose* poses, int32_t count) {
        for (int32_t i = 0; poses != nullptr && i < count && i < kNodes; ++i) {
            pose_[i] = poses[i];
        }
    }
    const WqMatrix& WorldMatrix(int32_t i) const { return world_[i]; }
    int8_t Lod() const { return lod_; }
    int8_t ViewLod() const { return viewLod_; }
    int32_t Visible() const { return visible_; }
    // The next PrepareDraw poses the figure first.
    void SetPoseDue() { poseDue_ = 1; }
    // The 20 node matrices of the pose, before the placement.
    const WqMatrix* LocalMatrices() const { return local_; }
    const WqDlObject* BodyList(int32_t level) const { return bodyLists_[level]; }
    const WqObject* ActiveChunk(int32_t slot) const { return active_[slot]; }
    PartsModelObject& Body() { return body_; }
    CharacterModel& Head() { return head_; }
    ModelObject& Ground() { return ground_; }

    int32_t mirror[2] = {0, 0};
    int32_t forceLod = 0;
    int8_t forcedLod = 0;
    int32_t shadowOn = 1;
    int32_t variantA = 0;
    int32_t variantB = 0;
    int32_t height = 180;
    int32_t bodyType = 0;
    int32_t skinnedDraw = 1;

  private:
    void BuildLodDrawList(int32_t level);
    void ApplyLod(int32_t level);
    const WqObject* SlotChunk(int32_t slot, int32_t level) const;
    uint32_t SlotTable(int32_t slot) const;
    WqDlObject* BuildList(const WqObject* o, const void* textures, uint8_t* buffer, uint32_t size);
    void MirrorPose(WqPose* poses);
    void BlendAndScaleRoot(float keptX, float keptZ);
    void SampleRootNode(WqPose* out, int32_t node, float frame);

    WqMatrix local_[kMatrices];
    WqMatrix world_[kMatrices];
    WqPose pose_[kNodes];
    WqPose second_[kNodes];
    const WqObject* active_[kSlots] = {};
    const void* activeTables_[kSlots] = {};
    const WqObject* headChunk_ = nullptr;
    const void* headTable_ = nullptr;
    const WqObject* skeleton_ = nullptr;
    const WqDlObject* headList_ = nullptr;
    const WqDlObject* bodyList_ = nullptr;
    uint8_t hidden_[kSlots];
    HumanPartSet parts_ = {};
    int32_t setUp_ = 0;
    const WqMotion* motion_ = nullptr;
    const WqMotion* blendMotion_ = nullptr;
    PartsModelObject body_;
    CharacterModel head_;
    ModelObject ground_;
    MotionPlayer player_;
    const WqMatrix* placement_ = nullptr;
    WqMatrix groundMatrix_;
    int32_t posedThisStep_ = 0;
    int32_t poseDue_ = 0;
    WqVector blendOffset_ = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t blendYaw_ = 0;
    WqQuat headRest_ = {0.0f, 0.0f, 0.0f, 1.0f};
    WqQuat headTurn_ = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t headTurnOn_ = 0;
    int8_t lod_ = -1;
    int8_t viewLod_ = -1;
    int32_t forced_ = 0;
    int32_t framesSincePose_ = 0;
    int32_t visible_ = 0;
    int32_t poseDirty_ = 0;
    alignas(16) uint8_t hairBuffer_[kHairListBytes];
    alignas(16) uint8_t headBuffers_[kLevels][kHeadListBytes];
    alignas(16) uint8_t groundBuffer_[kGroundListBytes];
    const WqDlObject* hairList_ = nullptr;
    const WqDlObject* headLists_[kLevels] = {};
    const WqDlObject* groundList_ = nullptr;
    alignas(16) uint8_t bodyBuffers_[kLevels][kBodyListBytes];
    const WqDlObject* bodyLists_[kLevels] = {};
    int32_t rebuild_ = 0;
};
