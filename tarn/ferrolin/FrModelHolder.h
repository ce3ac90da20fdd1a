#pragma once
// The library's holder of one model instance: every model operation passes to the instance.
// The holder either made the instance (and releases it when it goes) or shares one that
// belongs to something else.
#include <cstdint>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/sv/SvMath.h"

class SvModel;
class SvModelObject;
class SvMorph;
class SvMotion;
class SvMaterialMotion;
class SvObject;

// A record of a model draw list: the model draws once per record, under its matrix.
struct FrModelDrawRecord {
    uint32_t flags;  // bit 31: the record is marked
    FrModelDrawRecord* next;
    const SvMatrix* matrix;
    float alpha;
    int32_t value;  // the draw value
    int32_t valueB = 0;
};

class FrModelHolder : public FrAllocator {
  public:
    // Shares `instance` (null: makes its own).
    explicit FrModelHolder(SvModelObject* instance = nullptr);
    ~FrModelHolder() override;
    // A holder of class T over a new model object of its own; null when either cannot be made.
    template <class T = FrModelHolder>
    static FrModelHolder* MakeOwn() {
        T* h = new T();
        if (h && !h->GetInstance()) {
            delete h;
            h = nullptr;
        }
        return h;
    }

    SvModelObject* GetInstance() const { return instance_; }
    int OwnsInstance() const { return ownsInstance_; }

    virtual int Draw();
    virtual SvModel* GetModel();
    virtual int SetModel(SvModel* model);
    virtual SvObject* GetTexture();
    virtual void SetTexture(SvObject* texture);
    virtual SvMotion* GetMotion();
    virtual void SetMotion(SvMotion* motion);
    virtual void SetFrame(float frame);
    virtual float GetFrame();
    virtual float GetLastFrame();
    virtual SvMorph* GetMorph();
    virtual void SetMorph(SvMorph* morph);
    // The second motion, laid over the whole model's pose with weight 1 (null takes it off).
    virtual SvMotion* GetSecondMotion();
    virtual void SetSecondMotion(SvMotion* motion);
    virtual void SetSecondMotionFrame(float frame);
    virtual SvMaterialMotion* GetMaterialMotion();
    virtual int SetMaterialMotion(SvMaterialMotion* motion);
    virtual void SetMaterialMotionFrame(float frame);
    virtual float GetMaterialMotionFrame();
    virtual float GetMaterialMotionLastFrame();
    virtual int AttachChild(SvModelObject* child);
    virtual int DetachChild(SvModelObject* child);
    virtual int DetachAllChildren();
    virtual void SetScrollAll(float u, float v);
    virtual void SetScroll(int layer, float u, float v);
    virtual void GetScroll(int layer, float* u, float* v);
    virtual void BlendFromPrevious(float frame, float weight);
    virtual void SetBlendWeight(float weight);
    virtual void EndBlend();
    virtual int GetNodeCount() const;
    virtual int CopyNodeMatrix(SvMatrix* out, int i);
    // Node i's matrix, then `m`, into `out`.
    virtual int TransformNodeMatrix(SvMatrix* out, const SvMatrix* m, int i);
    virtual int SetNodeMatrix(int i, const SvMatrix* m);
    virtual int ComputeNodeMatrix(SvMatrix* out, int i);
    // Root node 0 held (reset, kind 1); the constraint matrix.
    virtual SvMatrix* ConstrainRoot();
    virtual void FreeRoot();
    // The two arguments are not used.
    virtual int DrawWith(int32_t, int32_t);
    virtual int DrawInGroup6();
    virtual int DrawInGroup10();
    virtual void SetTextureIndex(int i);
    virtual int GetTextureIndex();
    virtual void SetDrawOption(uint32_t word);
    // Draws the model once per record of the chain, under the environment's matrix times the
    // record's, its material colour multiplied by `colour` (r, g, b, a; null: white) with the
    // alpha times the record's. The number of draws queued.
    virtual int DrawAtRecords(const FrModelDrawRecord* list, const float* colour);
    // Draws the model once at each of `count` matrices, under the environment's matrix. The
    // number of draws queued.
    virtual int DrawAtMatrices(const SvMatrix* matrices, int count);
    // Hands the object a resource each update: a model ("HMDL") becomes its model. 1 when taken.
    virtual int SetResource(SvObject* resource, const SvMatrix* m, float dt);
    // A host operation of the object by two arguments; the library's own holder has none (0).
    virtual int CallFunction(int32_t a, int32_t b);
    virtual int IsReady();
    virtual int SetNodeMark(int i, int on);
    // Stores `value` in word `k` (0, 1, 4 or 8) of the material block; the word it replaced.
    virtual uint32_t ExchangeMaterialWord(int k, uint32_t value);
    // -1 without a model.
    virtual int FindNodeIndex(uint32_t id);
    virtual void SetCullRadius(float radius);
    virtual void SetLevel(int level);
    virtual int GetLevel();
    virtual uint32_t GetLightMask();
    virtual void AddLightBits(uint32_t bits);
    virtual void RemoveLightBits(uint32_t bits);

  protected:
    SvModelObject* instance_;
    int32_t ownsInstance_;
};
