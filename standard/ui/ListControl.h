#pragma once
// ListControl: the cursor list of a list-kind screen: visible row slots on a main layout, a
// longer sequence of entries (layout parts) scrolling through them, an optional extra row
// outside the scrolling, and fixed parts. It moves the cursor by the pad (rows, columns, page
// steps, wraps on fresh presses only), plays the cursor, decide and cancel sounds, drives the
// entries' cursor states and reports the cursor and the decision to its screen.
// Module of the screen framework; it uses the layout instances, layout parts, the pad input
// and the menus' sounds.
#include <cstdint>

#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"

class CHeap;
class QlvTextureSet;
class DrawObjectQlvBase;
class LayoutPart;
class PadInput;
class QlvPart;

class ListControl {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kFlagKeepRow = 0x1;
    static constexpr uint32_t kFlagCancelAtOnce = 0x2;
    static constexpr uint32_t kFlagNoDecide = 0x4;
    static constexpr uint32_t kFlagNoCancel = 0x8;
    static constexpr uint32_t kFlagLeaveByDirection = 0x10;
    static constexpr uint32_t kFlagNoVerticalWrap = 0x20;
    static constexpr uint32_t kFlagNoHorizontalWrap = 0x40;
    static constexpr uint32_t kFlagScroll = 0x80;
    static constexpr uint32_t kFlagSwapAxes = 0x100;
    static constexpr uint32_t kFlagWrapInRow = 0x200;
    static constexpr uint32_t kFlagDecideAtOnce = 0x400;
    static constexpr int32_t kNoExtraRow = -10;

    ListControl() = default;
    virtual ~ListControl();

    // The main instance (none without an item) in its opening animation; the row slots and
    // entries on the heap.
    DrawObjectQlvBase* Create(const uint8_t* item, const QlvTextureSet* resource, PadInput* pad,
                              uint32_t flags, int32_t rowCapacity, int32_t entryCapacity,
                              int32_t columns, int32_t cancelResult, CHeap* heap);
    // The frame layout that places the whole list: its part is the main layout's origin.
    void CreateFrameLayout(const uint8_t* item, const QlvTextureSet* resource, int32_t partId);
    void CreateFrameLayoutNamed(const uint8_t* item, const QlvTextureSet* resource,
                                const char* partName);
    // Re-anchors the first fixed part with that id.
    void SetFixedPartAnchor(int32_t fixedId, int32_t partId);
    // A row slot at the main layout's part (or at the origin without a main layout). None (and
    // a log line) past the capacity.
    bool AddRow(int32_t partId, int32_t openDelay, int32_t closeDelay);
    bool AddRowNamed(const char* partName, int32_t openDelay, int32_t closeDelay);
    void ClearRows() { rowCount_ = 0; }
    // An entry; false (and a log line) past the capacity.
    bool AttachRowPart(LayoutPart* part, int32_t alternate);
    void SetRowPart(int32_t index, LayoutPart* part, int32_t alternate);
    void SetRowValue(int32_t index, int32_t alternate);
    void ApplyRowState(int32_t index);
    void SetExtraRow(int32_t partId, LayoutPart* part, int32_t index, int32_t openDelay,
                     int32_t closeDelay);
    // A fixed part at the main layout's part; its id.
    int32_t AddFixedPart(int32_t partId, LayoutPart* part, int32_t openDelay, int32_t closeDelay);
    int32_t AddFixedPartNamed(const char* partName, LayoutPart* part, int32_t openDelay,
                              int32_t closeDelay);
    void FreeFixedParts();
    // The scroll bar (at a main-layout part, its knob between the track parts) and the two
    // scroll arrows; shown only while there are more entries than row slots.
    void CreateScrollBar(int32_t barAnchorId, const uint8_t* barItem,
                         const QlvTextureSet* barResource, int32_t trackTopId,
                         int32_t trackBottomId, const uint8_t* knobItem,
                         const QlvTextureSet* knobResource);
    void CreateArrows(int32_t upAnchorId, const uint8_t* upItem, const QlvTextureSet* upResource,
                      int32_t downAnchorId, const uint8_t* downItem,
                      const QlvTextureSet* downResource);
    void SetCancelRow(int32_t row) { cancelRow_ = row; }
    // Only with fewer than two columns.
    void SetPageStep(int32_t n) {
        if (columns_ < 2) {
            pageStep_ = n;
        }
    }
    void SetColumns(int32_t n) { columns_ = n; }
    // The option word given at creation, changed while the list runs.
    void SetFlags(uint32_t flags) { flags_ = flags; }
    uint32_t GetFlags() const { return flags_; }
    void ResetCursor();
    void HideCursor() { cursor_ = -1; }

    // One frame; writes the decided index, the cursor, the decided slot and, on a decision,
    // the decided slot's screen position. Bit 0 of `mode`: unfocused.
    int32_t Tick(int32_t* decided, int32_t* cursor, int32_t* slot, float position[2], int32_t mode);
    void Submit();
    void SetLayer(uint8_t layer);
    void SetCursor(int32_t index);
    void Reactivate();
    void Resume();
    void Reopen();
    void Close();
    void Release();

    int32_t GetPhase() const { return phase_; }
    int32_t GetCursor() const { return cursor_; }
    int32_t GetTop() const { return top_; }
    int32_t GetDecided() const { return decided_; }
    int32_t GetEntryCount() const { return entryCount_; }
    int32_t GetEntryCapacity() const { return entryCapacity_; }
    int32_t GetEntryState(int32_t i) const;
    // The row value (alternate state) of an entry; -1 outside the entries.
    int32_t GetEntryAlternate(int32_t i) const {
        return i >= 0 && i < entryCount_ ? entries_[i].alternate : -1;
    }
    int32_t GetUpTimer() const { return upTimer_; }
    int32_t GetDownTimer() const { return downTimer_; }
    bool IsCursorHidden() const { return cursorHidden_ != 0; }
    const DrawObjectQlvBase* Frame() const { return frame_; }
    const DrawObjectQlvBase* UpArrow() const { return upArrow_; }
    const DrawObjectQlvBase* DownArrow() const { return downArrow_; }
    const DrawObjectQlvBase* Knob() const { return knob_; }
    // Screen y at which the knob was last drawn.
    float KnobY() const { return knobY_; }
    // Screen length of the knob when it was last drawn: the track length x slots / entries.
    float KnobLength() const { return knobLength_; }

  private:
    struct RowSlot {
        QlvPart* part;
        int32_t delays[7];
    };
    struct Entry {
        LayoutPart* part;
        int32_t state;
        int32_t alternate;
    };
    struct FixedPart {
        DECLARE_HEAP_ALLOCATED
        QlvPart* anchor = nullptr;
        LayoutPart* part = nullptr;
        int32_t state = 1;
        int32_t delays[7] = {};
        int32_t id = 0;
        ListLink link;
    };

    bool HasExtra() const { return extraIndex_ != kNoExtraRow; }
    bool IsEntry(int32_t i) const { return i >= 0 && i < entryCount_; }
    Entry* EntryAt(int32_t i);
    void SetState(int32_t i, int32_t state);
    void Apply(Entry& e);
    void SetAllStates(int32_t state, bool skipCursor);
    void Focus(int32_t mode, bool moved, bool keepClosing);
    int32_t Move(int32_t c0, bool* changed);
    void Follow();
    // Draws and updates the visible entries and the extra entry; true when all finished.
    bool StepEntries(bool activeRules, bool loop);
    bool StepFixedParts(bool loop);
    bool StepMain(bool advance, bool loop);
    bool AnimationStep(int32_t mode);
    void ScrollStep();
    void StretchKnob();
    QlvPart* MainPart(int32_t id) const;
    QlvPart* MainPartNamed(const char* name) const;
    bool AddRowAt(QlvPart* anchor, int32_t openDelay, int32_t closeDelay);
    int32_t AddFixedPartAt(QlvPart* anchor, LayoutPart* part, int32_t openDelay,
                           int32_t closeDelay);
    void DecidedStep(int32_t mode);
    void DrawAt(QlvPart* part, LayoutPart* layoutPart);
    int32_t EndPosition() const { return HasExtra() ? extraIndex_ : entryCount_ - 1; }
    bool Pressed(int32_t button) const;
    bool PressedOrRepeat(int32_t button) const;
    CHeap* Heap() const;

    int32_t phase_ = 0;
    int32_t nextFixedId_ = 0;
    IntrusiveList fixedParts_;
    RowSlot* rows_ = nullptr;
    Entry* entries_ = nullptr;
    RowSlot extraSlot_ = {};
    Entry extraEntry_ = {};
    int32_t extraIndex_ = kNoExtraRow;
    DrawObjectQlvBase* main_ = nullptr;
    PadInput* pad_ = nullptr;
    uint32_t flags_ = 0;
    int32_t rowCapacity_ = 0;
    int32_t rowCount_ = 0;
    int32_t entryCapacity_ = 0;
    int32_t entryCount_ = 0;
    int32_t columns_ = 1;
    int32_t top_ = 0;
    int32_t cursor_ = 0;
    int32_t decided_ = -1;
    int32_t cancelResult_ = -1;
    int32_t leaveResult_ = -1;
    int32_t cancelRow_ = -1;
    int32_t pageStep_ = 0;
    int32_t upTimer_ = 0;
    int32_t downTimer_ = 0;
    DrawObjectQlvBase* frame_ = nullptr;
    QlvPart* frameAnchor_ = nullptr;
    QlvPart* barAnchor_ = nullptr;
    DrawObjectQlvBase* bar_ = nullptr;
    QlvPart* trackTop_ = nullptr;
    QlvPart* trackBottom_ = nullptr;
    DrawObjectQlvBase* knob_ = nullptr;
    float knobY_ = 0.0f;
    float knobLength_ = 0.0f;
    QlvPart* knobEnd_ = nullptr;   // knob part 0x10001
    QlvPart* knobBody_ = nullptr;  // knob part 0x10002
    QlvPart* upAnchor_ = nullptr;
    QlvPart* downAnchor_ = nullptr;
    DrawObjectQlvBase* upArrow_ = nullptr;
    DrawObjectQlvBase* downArrow_ = nullptr;
    int32_t cursorHidden_ = 1;
    int32_t buttons_[4] = {4, 5, 6, 7};
    CHeap* heap_ = nullptr;
};
