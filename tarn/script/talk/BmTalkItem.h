#pragma once
// The talk item base: a tagged item of a talk scene with its transform block, a child list of
// item ids (grown by a fixed step, at most 255 slots) and a free value word. The per-frame walk
// resolves colour and tone down the tree and asks the item manager for draws; the world matrix
// sums the translations, scales and rotations up the parent links.
#include <cstdint>

#include "tarn/script/talk/BmTalkItemState.h"

class SvObject;
class SvTexture;
class SvClutSurface;

class BmTalkItem {
  public:
    static constexpr uint32_t kSetUp = 0x20000000u;
    static constexpr uint32_t kShown = 0x10000000u;
    static constexpr uint32_t kFinished = 0x08000000u;
    static constexpr uint32_t kHidden = 0x00000100u;

    explicit BmTalkItem(int32_t growth);
    virtual ~BmTalkItem();
    BmTalkItem(const BmTalkItem&) = delete;
    BmTalkItem& operator=(const BmTalkItem&) = delete;

    virtual int Update() { return 0; }
    virtual int Draw() { return 0; }
    virtual float GetWidth() { return 0.0f; }
    virtual float GetHeight() { return 0.0f; }
    virtual void SetColor(uint32_t) {}

    uint32_t GetTag() const { return tag_; }
    const uint32_t* TagWord() const { return &tag_; }
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }
    BmTalkItemState& State() { return state_; }
    const BmTalkItemState& State() const { return state_; }
    uint8_t GetId() const { return state_.id; }
    uint32_t GetValue() const { return value_; }
    void SetValue(uint32_t v) { value_ = v; }

    int SetParent(uint8_t parentId);
    int AddChild(uint8_t childId);
    int DeleteChild(uint8_t childId);
    void ReleaseChildren();
    int UpdateTree(BmTalkItemState* parent);
    // Rebuilds the world matrix from the block and its ancestors; clears the dirty flag.
    void BuildWorldMatrix();

    int32_t GetChildCapacity() const { return capacity_; }
    uint8_t GetChild(int32_t slot) const {
        return slot >= 0 && slot < capacity_ ? children_[slot] : 0;
    }

    // The palette copy that toning made (null until a tone other than the identity).
    const SvClutSurface* GetPaletteCopy() const { return palette_; }

    // Writes `source` (count entries of r, g, b, a bytes) toned into `copy`.
    static void ApplyToneToClut(const uint8_t* source, uint8_t* copy, uint32_t count,
                                const BmTalkTone& tone);

  protected:
    void SetTag(const char (&tag)[5]);
    int32_t reallocateChildren();

    // Palette toning of a textured kind: makes the palette copy of entry `entry` of `texture`
    // on the first tone that is not the identity, rewrites it on every later tone change.
    void UpdateToning(SvTexture* texture, int32_t entry);
    void ReleaseToning();

  private:
    uint32_t tag_;
    uint32_t flags_ = 0;
    BmTalkItemState state_;
    int32_t capacity_ = 0;
    uint8_t* children_ = nullptr;
    int32_t lastSlot_ = 0;
    int32_t growth_ = 0;
    uint32_t value_ = TALK_VALUE_KEEP;
    SvClutSurface* palette_ = nullptr;
    SvTexture* toned_ = nullptr;
};
