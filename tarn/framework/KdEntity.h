#pragma once
// The placed object of the framework: a unit that owns a graphics model instance, a position and
// rotation with a lazily rebuilt world matrix, an evaluated pose and per-node matrices (rebuilt
// when a model, motion, frame or pose edit marks them), its link registered in the scene it was
// built in. Entity classes register creators under type names; scenes create entities by name.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/layers/QzLink.h"
#include "tarn/sv/motion/SvMotionEval.h"

class SvModel;
class SvMotion;
class SvModelObject;
class SvObject;

class KdEntity : public KdUnit, public QzLink {
  public:
    explicit KdEntity(Task* parent);
    ~KdEntity() override;

    void DrawBegin() override { Draw(); }
    virtual void Draw();

    virtual void EvaluatePose();
    virtual void UpdateNodeMatrices();
    virtual void UpdateWorldMatrix();
    virtual int UpdateMatrices();

    // 1, or 0 when a buffer could not be allocated (the entity is then left without a model).
    virtual int SetModel(SvModel* model);
    virtual void SetMotion(SvMotion* motion);
    virtual void SetFrame(float frame);
    virtual void SetTextureIndex(int32_t index);
    virtual void SetTexture(SvObject* texture);
    virtual void OnModelChanged(SvModel*) {}
    virtual void OnMotionChanged(SvMotion*) {}
    virtual void OnFrameChanged() {}
    virtual void OnTextureIndexChanged() {}
    virtual void OnTextureChanged() {}

    // Local reference point (the origin, w = 1, by default).
    virtual void GetLocalReferencePoint(SvVector* out);
    // Float query of the entity (1.0 by default; the collision layer's radius).
    virtual float GetCollisionRadius() { return 1.0f; }
    virtual int32_t GetIntegerQuery() { return 0; }

    virtual SvVector* GetPositionRef() { return &position_; }
    virtual SvRot* GetRotationRef() { return &rotation_; }
    // World matrix: translation to the position, then rotations about Z, Y and X.
    virtual const SvMatrix* GetMatrix();
    // The node-matrix buffer without an update (null without a model).
    virtual SvMatrixBuffer* GetNodeMatrices() { return nodes_; }
    // Matrix of node i brought up to date; null without matrices or for i outside the nodes.
    virtual SvMatrix* GetNodeMatrix(int32_t i);
    virtual SvPoseBuffer* GetPose();
    virtual const SvVector* GetNodeTranslation(int32_t i);
    virtual const SvQuat* GetNodeRotation(int32_t i);
    virtual const SvVector* GetNodeScale(int32_t i);
    // Copies m over node i until the next rebuild; 1 without matrices.
    virtual int SetNodeMatrix(int32_t i, const SvMatrix* m);

    void SetNodeTranslation(int32_t i, const SvVector* v);
    void SetNodeRotation(int32_t i, const SvQuat* q);
    // Blends the motion at the frame into the pose with the weight.
    void BlendMotion(SvMotion* motion, float frame, float weight);

    // Code that moves the entity through the references marks the matrix for a rebuild.
    void MarkMatrixDirty() { worldDirty_ = 1; }
    int32_t GetNodeCount() const { return nodes_ ? nodes_->count : 0; }
    // Node matrices without a model (all identity; 0 removes them); 1/0.
    int SetNodeCount(int32_t n);
    int HasModel() const { return GetNodeCount() > 0; }
    SvModel* GetModel() const { return model_; }
    SvObject* GetTexture() const { return texture_; }
    SvMotion* GetMotion() const { return motion_; }
    float GetFrame() const { return frame_; }
    SvModelObject* GetModelObject() const { return object_; }
    int PoseDirty() const { return poseDirty_; }
    int NodesDirty() const { return nodesDirty_; }

    // World position: the local reference point (w = 1) through the world matrix; the matrix.
    const SvMatrix* GetWorldPosition(SvVector* out);
    float GetBoundingRadius() const { return boundingRadius_; }
    void SetBoundingRadius(float r) { boundingRadius_ = r; }

  private:
    void freeBuffers();
    void allocFailed();
    SvJointPose* element(int32_t i);

    SvMatrix world_;
    SvVector position_ = {0.0f, 0.0f, 0.0f, 1.0f};
    SvRot rotation_ = {0, 0, 0, 0};
    SvModelObject* object_ = nullptr;
    SvModel* model_ = nullptr;
    SvMotion* motion_ = nullptr;
    int32_t textureIndex_ = 0;
    SvObject* texture_ = nullptr;
    float frame_ = 0.0f;
    int16_t nodeCountSeen_ = -1;
    SvPoseBuffer* pose_ = nullptr;
    SvMatrixBuffer* nodes_ = nullptr;
    int32_t poseDirty_ = 0;
    int32_t nodesDirty_ = 0;
    int32_t worldDirty_ = 1;
    float boundingRadius_ = 0.0f;
};

// ---- Creators by type name ----
using KdEntityCreateFunction = KdEntity* (*)(Task* parent);

struct KdEntityCreator {
    KdEntityCreator* prev;
    KdEntityCreator* next;
    const char* name;
    KdEntityCreateFunction create;
    uint32_t flags;
    uint32_t hash;
};

// The sum of the name's characters as signed bytes.
uint32_t KdEntityNameHash(const char* name);

// A static object of a registering class: registers its record for the program's life.
class KdEntityCreatorHolder {
  public:
    explicit KdEntityCreatorHolder(KdEntityCreator* record);
    ~KdEntityCreatorHolder();
    KdEntityCreatorHolder(const KdEntityCreatorHolder&) = delete;
    KdEntityCreatorHolder& operator=(const KdEntityCreatorHolder&) = delete;
    KdEntityCreator* record = nullptr;
};

void KdEntityRegisterCreator(KdEntityCreatorHolder* holder, KdEntityCreator* record);
// The entity of a link's type name: 0 silently when the creator's flags miss the mask; 0 with a
// warning when the name is not registered or its creator makes nothing.
KdEntity* KdEntityCreateByName(Task* parent, const char* typeName, uint32_t flagsMask);
