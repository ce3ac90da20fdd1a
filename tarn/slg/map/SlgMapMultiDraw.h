#pragma once
// Multi-draw nodes: one shared model per node whose pieces (up to 32 breakable pieces, or 16
// mines of two parts) are shown, placed, faded and lit one by one and drawn with one model
// draw. The server keeps every node by area, steps, animates and draws them for the map scene
// and deletes the nodes that were released.
#include <cstdint>
#include <vector>

#include "tarn/sv/SvMath.h"

class SvModel;
class SvModelObject;
class SvObject;
class SlgMapPalletAnimationSimple;
struct SvMatrixBuffer;

class SlgMapMultiDrawBase {
  public:
    static constexpr uint32_t kNotLive = 0x80000000u;
    static constexpr uint32_t kFailed = 0x40000000u;
    static constexpr uint32_t kReady = 0x20000000u;
    static constexpr uint32_t kRequested = 0x8000u;
    static constexpr uint32_t kReleasedMark = 0x80000000u;

    // Registers with the server (when there is one); area 0..4 also files it by area.
    SlgMapMultiDrawBase(int32_t kind, int32_t area);
    virtual ~SlgMapMultiDrawBase();
    SlgMapMultiDrawBase(const SlgMapMultiDrawBase&) = delete;
    SlgMapMultiDrawBase& operator=(const SlgMapMultiDrawBase&) = delete;

    virtual void AddInstance(int32_t) {}
    virtual void RemoveInstance(int32_t) {}
    virtual bool HasInstance(int32_t) const { return false; }
    virtual bool Equals(const SlgMapMultiDrawBase& other) const = 0;
    virtual void SetInstanceMatrix(int32_t n, const SvMatrix& m) = 0;
    virtual void Step() {}
    virtual void Animate() {}
    virtual void Draw() {}
    virtual void SetInstanceVisible(int32_t n, bool on) = 0;
    virtual bool IsInstanceHidden(int32_t n) const = 0;
    virtual void SetInstanceAlpha(int32_t n, float alpha) = 0;
    virtual bool IsTranslucent() const { return false; }
    virtual void SetInstanceLight(int32_t n, int32_t set) = 0;
    virtual void Hook() {}

    // Lowers the reference count; at 0 or below the node moves to the released list (once).
    void Release();
    void AddRef() { ++refCount_; }
    // Hides piece n when ready, removes the instance and releases the node.
    void DetachInstance(int32_t n);

    uint32_t GetTag() const { return tag_; }
    uint32_t GetFlags() const { return flags_; }
    int32_t GetKind() const { return kind_; }
    int32_t GetArea() const { return area_; }
    int32_t GetRefCount() const { return refCount_; }
    uint32_t GetReleasedMark() const { return released_; }
    const SvMatrix& GetMatrix() const { return matrix_; }
    void SetMatrix(const SvMatrix& m) { matrix_ = m; }

  protected:
    uint32_t tag_;
    uint32_t flags_ = 0;
    int32_t kind_;

  private:
    friend class SlgMapMultiDrawServer;
    int32_t refCount_ = 1;
    uint32_t released_ = 0;
    int32_t area_;
    SvMatrix matrix_;
};

// A node over its ten resource ids: model, texture, palette set, spare, four palette CLUTs and
// the palette parameters (word 0 of id 8 the speed as a float, word 1 the mode).
class SlgMapMultiDrawNode : public SlgMapMultiDrawBase {
  public:
    static constexpr int kIdCount = 10;
    SlgMapMultiDrawNode(int32_t kind, int32_t area, const uint64_t* ids);
    ~SlgMapMultiDrawNode() override;

    bool Equals(const SlgMapMultiDrawBase& other) const override;
    void Step() override;
    void Animate() override;
    void Draw() override;
    virtual void BindInstanceNodes() = 0;

    int32_t GetState() const { return state_; }
    uint64_t GetId(int i) const { return i >= 0 && i < kIdCount ? ids_[i] : 0; }
    SvModelObject* GetModelObject() const { return object_; }
    SvMatrixBuffer* GetWorkBuffer() const { return work_; }
    SlgMapPalletAnimationSimple* GetPalletAnimation() const { return palette_; }

  protected:
    SvModel* model_ = nullptr;
    SvModelObject* object_ = nullptr;
    SvMatrixBuffer* work_ = nullptr;
    SlgMapPalletAnimationSimple* palette_ = nullptr;

  private:
    bool check();
    void build();
    uint64_t ids_[kIdCount] = {};
    int32_t state_ = 0;
};

// The piece-addressed nodes: code `first` + k of the kind's node codes gives piece slot
// slotOf(code); the shown and fading masks carry the bit of the piece's model node index.
class SlgMapMultiDrawPieces : public SlgMapMultiDrawNode {
  public:
    static constexpr uint8_t kNoSlot = 255;
    SlgMapMultiDrawPieces(int32_t kind, int32_t area, const uint64_t* ids);

    void AddInstance(int32_t n) override;
    void RemoveInstance(int32_t n) override;
    bool HasInstance(int32_t n) const override;
    void SetInstanceMatrix(int32_t n, const SvMatrix& m) override;
    void SetInstanceVisible(int32_t n, bool on) override;
    bool IsInstanceHidden(int32_t n) const override;
    void SetInstanceAlpha(int32_t n, float alpha) override;
    bool IsTranslucent() const override { return (shown_ & fading_) != 0; }
    void SetInstanceLight(int32_t n, int32_t set) override;
    void BindInstanceNodes() override;

    // Model node index of piece slot n, or kNoSlot.
    uint8_t GetSlot(int32_t n) const { return n >= 0 && n < 32 ? slots_[n] : kNoSlot; }
    uint32_t GetShownMask() const { return shown_; }
    uint32_t GetFadingMask() const { return fading_; }
    uint32_t GetInstanceMask() const { return instances_; }

  protected:
    // The piece slot of a model node code, or -1 outside the kind's range.
    virtual int32_t SlotOfCode(uint32_t code) const = 0;

  private:
    // The model node index of piece n when the operation may touch it, else -1.
    int32_t nodeOf(int32_t n) const;
    uint8_t slots_[32];
    uint32_t shown_ = 0;
    uint32_t fading_ = 0;
    uint32_t instances_ = 0;
};

class SlgMapMultiDrawBreakable : public SlgMapMultiDrawPieces {
  public:
    SlgMapMultiDrawBreakable(int32_t area, const uint64_t* ids);
    // The node that now holds the instance, or null (bad area, no ids, duplicate instance).
    static SlgMapMultiDrawBreakable* Create(int32_t area, int32_t instance, const uint64_t* ids);

  protected:
    int32_t SlotOfCode(uint32_t code) const override;
};

class SlgMapMultiDrawMine : public SlgMapMultiDrawPieces {
  public:
    SlgMapMultiDrawMine(int32_t area, const uint64_t* ids);
    static SlgMapMultiDrawMine* Create(int32_t area, int32_t instance, const uint64_t* ids);

  protected:
    int32_t SlotOfCode(uint32_t code) const override;
};

class SlgMapMultiDrawServer {
  public:
    SlgMapMultiDrawServer();
    virtual ~SlgMapMultiDrawServer();
    SlgMapMultiDrawServer(const SlgMapMultiDrawServer&) = delete;
    SlgMapMultiDrawServer& operator=(const SlgMapMultiDrawServer&) = delete;
    static SlgMapMultiDrawServer* GetInstance();

    // Steps every node, then deletes the released ones.
    void StepAll();
    void AnimateArea(int32_t area);
    void DrawArea(int32_t area);
    // The first node (newest first) other than `node` that equals it, or null.
    SlgMapMultiDrawBase* FindEqualNode(const SlgMapMultiDrawBase* node) const;
    void DeleteReleased();

    int32_t GetCount() const { return int32_t(all_.size()); }
    int32_t GetAreaCount(int32_t area) const;
    int32_t GetReleasedCount() const { return int32_t(released_.size()); }
    uint32_t GetTag() const { return tag_; }

  private:
    friend class SlgMapMultiDrawBase;
    void add(SlgMapMultiDrawBase* node);
    void remove(SlgMapMultiDrawBase* node);
    void moveToReleased(SlgMapMultiDrawBase* node);
    uint32_t tag_;
    std::vector<SlgMapMultiDrawBase*> all_;  // newest first
    std::vector<SlgMapMultiDrawBase*> areas_[5];
    std::vector<SlgMapMultiDrawBase*> released_;
};
