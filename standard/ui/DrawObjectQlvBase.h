#pragma once
// DrawObjectQlvBase: the run-time instance of one item of a QLV layout: the tree of part nodes
// built from the item's part records, with the sprite nodes, quads and colour blocks the parts
// draw with, one animation player per animation record and an animation clock, optional
// attachment slots that draw foreign objects at a part's place in the sort order, and part
// modifiers. All of it lives in one block on the heap it was built on. Each frame a screen
// advances the clock, updates the tree (parts evaluate their tracks and write their sprite
// nodes) and links the owned scene objects into the current scene, where layer 13 sorts them by
// their 32-bit keys.
// Module of the screen framework; it reads the relocated layout image.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/SceneObject.h"

class CHeap;
class PartModifier;
class QlvAttachment;
class QlvSpriteNode;
class QlvSpriteQuad;
class QlvTextureSet;
class AttachedDrawable;

// One animation record of an item: its name key, the record and its end frame.
class QlvAnimationPlayer {
  public:
    DECLARE_HEAP_ALLOCATED
    explicit QlvAnimationPlayer(const uint8_t* record);
    virtual ~QlvAnimationPlayer() = default;
    uint32_t GetNameKey() const { return key_; }
    const char* GetName() const { return name_; }
    int32_t GetId() const { return id_; }
    int32_t GetEndFrame() const { return endFrame_; }
    const uint8_t* GetRecord() const { return record_; }
    bool MatchName(const char* name, uint32_t key) const;
    // The first part track of the part number, else none.
    const uint8_t* FindTrack(int16_t number) const;

  private:
    uint32_t key_;
    const char* name_;
    int32_t id_;
    int32_t endFrame_;
    const uint8_t* record_;
};

class DrawObjectQlvBase : public DrawObjectGroup {
  public:
    DECLARE_HEAP_ALLOCATED
    // 60 Hz ticks the clock advances each program frame.
    static constexpr int32_t kTicksPerFrame = 2;

    DrawObjectQlvBase() = default;
    // The instance must have been released.
    ~DrawObjectQlvBase() override;

    virtual void LinkToScene();
    // Builds everything from the item record (28 bytes, relocated). False, with nothing built,
    // when the item holds no parts.
    virtual bool Build(const uint8_t* item, const QlvTextureSet* textureSet, CHeap* heap);
    // Destroys all it built and frees the block.
    virtual void Release();
    // 0 when found, 1 when not.
    virtual int32_t SelectAnimationByName(const char* name);
    virtual int32_t SelectAnimationById(int32_t id);
    virtual void SetTime(int32_t t) { time_ = local_ = t; }
    virtual void JumpToEnd();
    virtual void ApplyPartTransformByName(const char* name, uint32_t keep);
    virtual void ApplyPartTransformById(int32_t id, uint32_t keep);
    // Updates the part tree and writes the sprite nodes (nothing while drawing is suppressed).
    virtual void Update();
    // Advances the clock; 1 when finished (always without an animation).
    virtual int32_t Advance(int32_t start = 0);
    virtual void SetSpeed(int32_t speed) { speed_ = speed; }
    virtual int32_t GetTime() const { return time_; }
    virtual int32_t GetLocalTime() const { return local_; }
    virtual void CreateAttachments(int32_t n);
    virtual QlvPart* AttachByName(int32_t slot, const char* name, AttachedDrawable* object);
    virtual QlvPart* AttachById(int32_t slot, int32_t id, AttachedDrawable* object);
    virtual QlvPart* SetPartModifierByName(const char* name, PartModifier* modifier);
    virtual QlvPart* SetPartModifierById(int32_t id, PartModifier* modifier);

    void SetPartsSortOrder(uint8_t b) { SetSortByte(1, b); }
    void SetPartsSortPriority(uint8_t b) { SetSortByte(2, b); }
    void SetPartsSortLayer(uint8_t b) { SetSortByte(3, b); }
    void CopySortOrderToPriority();
    // Pre-order: a part before its children, its children before its next sibling.
    QlvPart* FindPartByName(const char* name) const;
    QlvPart* FindPartById(int32_t id) const;
    int32_t GetAnimationId() const;
    const char* GetAnimationName() const;
    const QlvAnimationPlayer* GetAnimationPlayer() const { return current_; }

    // Null-safe helpers of the screens.
    static void AddToScene(DrawObjectQlvBase* instance);
    static void PlayAnimation(DrawObjectQlvBase* instance, int32_t id);
    static void Destroy(DrawObjectQlvBase* instance);
    // With a part, its whole transform becomes the 2D context's; update, advance from 0; 1 when
    // finished (rewound first when `loop`).
    static int32_t UpdateAtPart(const QlvPart* part, DrawObjectQlvBase* instance, bool loop);
    // Links to the scene and counts the submissions.
    void AddToScene() override {
        ++submits_;
        LinkToScene();
    }
    int32_t SubmitCount() const { return submits_; }

    int32_t PartCount() const { return partCount_; }
    int32_t SpriteNodeCount() const { return nodeCount_; }
    int32_t QuadCount() const { return quadCount_; }
    int32_t ColourBlockCount() const { return colourCount_; }
    int32_t AnimationCount() const { return playerCount_; }
    QlvPart* Root() const { return partCount_ > 0 ? &parts_[0] : nullptr; }
    QlvPart* Part(int32_t i) const { return i >= 0 && i < partCount_ ? &parts_[i] : nullptr; }
    QlvSpriteNode* SpriteNode(int32_t i) const;
    const QlvTextureSet* GetTextureSet() const { return textureSet_; }

  private:
    void SetSortByte(int32_t n, uint8_t b);
    void Select(QlvAnimationPlayer* found);
    void UpdateChain(QlvPart* part, Draw2DContext& ctx, float frame, int32_t depth);
    QlvPart* Attach(int32_t slot, QlvPart* part, AttachedDrawable* object);

    int32_t time_ = 0;
    int32_t local_ = 0;
    int32_t speed_ = 1;
    void* block_ = nullptr;
    QlvPart* parts_ = nullptr;
    int32_t partCount_ = 0;
    QlvSpriteNode* nodes_ = nullptr;
    int32_t nodeCount_ = 0;
    QlvSpriteQuad* quads_ = nullptr;
    int32_t quadCount_ = 0;
    uint32_t* colours_ = nullptr;
    int32_t colourCount_ = 0;
    QlvAnimationPlayer* players_ = nullptr;
    int32_t playerCount_ = 0;
    QlvAttachment* attachments_ = nullptr;
    int32_t attachmentCount_ = 0;
    CHeap* heap_ = nullptr;
    const QlvTextureSet* textureSet_ = nullptr;
    const uint8_t* item_ = nullptr;
    QlvAnimationPlayer* current_ = nullptr;
    int32_t submits_ = 0;
};

// Animation id of a cursor state: 0x10001 + state, or 0x10009 + state with the alternate flag;
// states 0..7 (and 8..15 without the flag) have one, others give -1.
int32_t QlvAnimIdForState(int32_t state, int32_t alternate);
