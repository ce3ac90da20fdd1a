#pragma once
// DrawObjectQlvBase: the run-time instance of one item of a QLV layout, in the least form its
// first users need: the part tree with part ids and screen positions, the animation clock
// with selection by id or name and the end frames of the item's animations, the sort bytes of
// every part, attachment slots that bind part modifiers to parts, and a draw that places the
// tree and calls the bound modifiers in tree order. The layout's sprites, the animation
// channels and the scene linking come with the full draw runtime.
// Module of the screen framework; it reads the relocated layout image.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/QlvPart.h"

class CHeap;
class PartModifier;

class DrawObjectQlvBase {
  public:
    DECLARE_HEAP_ALLOCATED
    // Frames of 60 Hz ticks the clock advances each program frame.
    static constexpr int32_t kTicksPerFrame = 2;

    DrawObjectQlvBase() = default;
    virtual ~DrawObjectQlvBase();
    // Builds the tree of the item record (28 bytes, pointer words relocated). False when the
    // record holds no parts.
    bool Build(const uint8_t* item, const void* textureSet, CHeap* heap);
    void Release();
    static void Destroy(DrawObjectQlvBase* object);

    // 0 when found, 1 when not.
    int32_t SelectAnimationById(int32_t id);
    int32_t SelectAnimationByName(const char* name);
    void SetTime(int32_t t) { time_ = local_ = t; }
    int32_t GetTime() const { return time_; }
    // The clock at the current animation's last frame (nothing without an animation).
    void JumpToEnd() {
        if (current_ >= 0) {
            SetTime(animations_[current_].endFrame);
        }
    }
    // Advances the clock; 1 when finished (always without an animation).
    int32_t Advance(int32_t start = 0);
    int32_t GetAnimationId() const;
    const char* GetAnimationName() const;
    // Places the parts; then the bound modifiers draw their parts.
    void Update();
    void Draw();
    // Counts the submission and draws the bound modifiers at once (the least scene linking).
    void AddToScene() {
        ++submits_;
        Draw();
    }
    int32_t SubmitCount() const { return submits_; }

    void CreateAttachments(int32_t n);
    QlvPart* AttachById(int32_t slot, int32_t partId, PartModifier* modifier);
    QlvPart* FindPartById(int32_t id) const;
    void SetPartsSortPriority(uint8_t b) { SetSortByte(2, b); }
    void SetPartsSortLayer(uint8_t b) { SetSortByte(3, b); }
    void SetPartsSortOrder(uint8_t b) { SetSortByte(1, b); }
    int32_t PartCount() const { return partCount_; }
    QlvPart* Root() const { return partCount_ > 0 ? &parts_[0] : nullptr; }

  private:
    struct Animation {
        const char* name;
        uint32_t key;
        int32_t id;
        int32_t endFrame;
    };
    void SetSortByte(int32_t n, uint8_t b);
    int32_t BuildChain(uint32_t index, int32_t depth);
    void PlaceChain(QlvPart* part, float x, float y);
    void DrawChain(QlvPart* part);
    void Select(int32_t found);

    CHeap* heap_ = nullptr;
    const uint8_t* item_ = nullptr;
    const uint8_t* partRecords_ = nullptr;
    const uint8_t* pictures_ = nullptr;
    QlvPart* parts_ = nullptr;
    int32_t partCount_ = 0;
    int32_t partCapacity_ = 0;
    Animation* animations_ = nullptr;
    int32_t animationCount_ = 0;
    int32_t current_ = -1;
    int32_t time_ = 0;
    int32_t local_ = 0;
    int32_t speed_ = 1;
    QlvPart** attachments_ = nullptr;
    int32_t attachmentCount_ = 0;
    int32_t submits_ = 0;
};

// Animation id of a cursor state: 0x10001 + state, or 0x10009 + state with the alternate flag;
// states 0..7 (and 8..15 without the flag) have one, others give -1.
int32_t QlvAnimIdForState(int32_t state, int32_t alternate);
