#pragma once
// ScrollListPart: a layout part that shows a column of message texts in a layout item and
// scrolls it line by line with the pad's up and down buttons, with a scroll bar whose thumb
// shows the visible share and two arrows that tell whether more text lies above or below.
// Module of the screen framework; it uses the layout instances, the text window and pad input.
#include <cstdint>

#include "standard/sys/MessageTextWindow.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/LayoutPart.h"
#include "standard/ui/QlvSprite.h"

class CHeap;
class MessageTable;
class PadInput;

// Reveals a row's text when the scene draws the row's part (attached at the part's place).
class ScrollListRowModifier : public AttachedDrawable {
  public:
    void Draw() override;
    MessageTextWindow* window = nullptr;
};

struct ScrollListTextRow {
    QlvPart* partA = nullptr;
    QlvPart* partB = nullptr;
    ScrollListRowModifier modifier;
    MessageTextWindow window;
    bool shown = false;
};

class ScrollListPart : public LayoutPart {
  public:
    static constexpr int32_t kButtonUp = 4;
    static constexpr int32_t kButtonDown = 5;
    static constexpr int32_t kThumbEnd = 65537;
    static constexpr int32_t kThumbStretch = 65538;

    ScrollListPart() = default;
    ~ScrollListPart() override;

    void Init(const uint8_t* layoutItem, const QlvTextureSet* resource, PadInput* pad,
              int32_t visibleLines, CHeap* heap);
    void SetSlotCount(int32_t n);
    void ReserveTextRows(int32_t n);
    void AddTextRow(int32_t partIdA, int32_t partIdB, int32_t windowKind);
    void SetRowMessage(int32_t i, const MessageTable* table, int32_t messageId);
    void SetupScrollBar(int32_t frameAnchorId, const uint8_t* frameItem,
                        const QlvTextureSet* frameResource, int32_t trackTopId,
                        int32_t trackBottomId, const uint8_t* thumbItem,
                        const QlvTextureSet* thumbResource);
    void SetupArrows(int32_t upAnchorId, const uint8_t* upItem, const QlvTextureSet* upResource,
                     int32_t downAnchorId, const uint8_t* downItem,
                     const QlvTextureSet* downResource);
    void Release();

    void SetState(int32_t state, int32_t alternate) override;
    void Draw() override;
    bool Update(int32_t delay) override;
    void SetPriority(uint8_t priority) override;
    void SetLayer(uint8_t layer) override;
    void Restart() override;
    void Submit() override;

    void SetActive(bool active) { active_ = active; }
    void SetVisible(bool visible) { visibleFlag_ = visible; }
    int32_t GetOffset() const { return offset_; }
    int32_t GetTotalLines() const { return totalLines_; }
    int32_t GetVisibleLines() const { return visibleLines_; }
    int32_t GetTextRowCount() const { return textRowCount_; }
    ScrollListTextRow* GetTextRow(int32_t i) {
        return i >= 0 && i < textRowCount_ ? &textRows_[i] : nullptr;
    }
    DrawObjectQlvBase* GetItem() const { return item_; }
    DrawObjectQlvBase* GetFrame() const { return frame_; }
    DrawObjectQlvBase* GetThumb() const { return thumb_; }
    DrawObjectQlvBase* GetUpArrow() const { return up_; }
    DrawObjectQlvBase* GetDownArrow() const { return down_; }

  private:
    void ForEachObject(void (*f)(DrawObjectQlvBase*, uint8_t), uint8_t value);
    void DrawArrow(DrawObjectQlvBase* arrow, QlvPart* anchor, int32_t* countdown, bool more);

    bool active_ = true;
    DrawObjectQlvBase* item_ = nullptr;
    int32_t state_ = -1;
    bool finished_ = false;
    ScrollListTextRow* textRows_ = nullptr;
    int32_t textRowCapacity_ = 0;
    int32_t textRowCount_ = 0;
    int32_t slotsUsed_ = 0;
    int32_t slotCapacity_ = 0;
    QlvPart* frameAnchor_ = nullptr;
    DrawObjectQlvBase* frame_ = nullptr;
    QlvPart* trackTop_ = nullptr;
    QlvPart* trackBottom_ = nullptr;
    DrawObjectQlvBase* thumb_ = nullptr;
    QlvPart* thumbEnd_ = nullptr;
    QlvPart* thumbStretch_ = nullptr;
    QlvPart* upAnchor_ = nullptr;
    QlvPart* downAnchor_ = nullptr;
    DrawObjectQlvBase* up_ = nullptr;
    DrawObjectQlvBase* down_ = nullptr;
    int32_t visibleLines_ = 1;
    int32_t totalLines_ = 1;
    int32_t offset_ = 0;
    int32_t upCountdown_ = 0;
    int32_t downCountdown_ = 0;
    bool visibleFlag_ = true;
    PadInput* pad_ = nullptr;
    CHeap* heap_ = nullptr;
};
