#pragma once
// GridControl: the cursor control of a grid-kind screen: a fixed set of cells on a main
// layout, each with its own place, a cursor that moves from cell to cell in one of five
// direction modes (tabs, a line across or down, a grid by rows or by columns), optionally
// gliding, cells that are disabled (skipped) or locked (not decidable), and fixed parts. It
// plays the cursor, decide and cancel sounds and reports the cursor and the decision.
// StatePart is the smallest layout part: one instance playing the animation of its state.
// Module of the screen framework; it uses the layout instances, layout parts, the pad input
// and the menus' sounds.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/ControlMessageBoxSet.h"
#include "standard/ui/ControlTextBoxSet.h"
#include "standard/ui/LayoutPart.h"

class CHeap;
class QlvTextureSet;
class DrawObjectQlvBase;
class Font;
class MessageTable;
class MessageTextWindow;
class PadInput;
class QlvPart;

class GridControl {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kFlagNoDecide = 0x4;
    static constexpr uint32_t kFlagNoCancel = 0x8;
    static constexpr uint32_t kFlagTriangleCancels = 0x10;
    static constexpr uint32_t kFlagCancelAtOnce = 0x20;
    static constexpr uint32_t kFlagLeaveByDirection = 0x40;
    static constexpr uint32_t kFlagNoWrap = 0x80;
    static constexpr uint32_t kFlagKeepRow = 0x100;
    static constexpr uint32_t kFlagOwnMainAnimation = 0x200;
    static constexpr uint32_t kFlagKeepColumn = 0x400;
    static constexpr uint32_t kFlagConsumeMoves = 0x800;

    GridControl() = default;
    virtual ~GridControl();

    DrawObjectQlvBase* Create(const uint8_t* item, const QlvTextureSet* resource, PadInput* pad,
                              uint32_t flags, int32_t directionMode, int32_t cursor,
                              int32_t cancelResult, int32_t glideLength, CHeap* heap,
                              int32_t columns);
    // The carrier drawn first, its part the origin of the main layout.
    void CreateCarrierLayout(const uint8_t* item, const QlvTextureSet* resource, int32_t partId);
    // The highlight of the cursor cell; its priority from the main layout's part.
    void CreateCursorFrame(const uint8_t* item, const QlvTextureSet* resource,
                           int32_t priorityPartId);
    void AllocCells(int32_t n);
    // A cell (state 1) at the main layout's parts; false (and a log line) past the capacity.
    bool AddCell(int32_t id, int32_t cellPartId, LayoutPart* part, int32_t framePartId,
                 int32_t alternate);
    // The same with the cell and frame parts found by name.
    bool AddCellNamed(int32_t id, const char* cellPartName, LayoutPart* part,
                      const char* framePartName, int32_t alternate);
    bool AddDisabledCell(int32_t id);
    void SetCellDisabled(int32_t index, int32_t flag);
    void SetCellLocked(int32_t index, int32_t flag);
    void SetCellValue(int32_t index, int32_t flag);
    void ApplyCellState(int32_t index);
    void AllocFixedParts(int32_t n);
    // The fixed part's index; -1 (and a log line) past the capacity.
    int32_t AddFixedPart(int32_t partId, LayoutPart* part);
    // Only with a main instance: attachment slots and text boxes spanning two of its parts.
    void AllocAttachSlots(int32_t n);
    void AllocTextBoxes(int32_t n);
    // False (and a log line) past a capacity, or without the parts.
    bool AddTextBox(int32_t partA, int32_t partB, const char16_t* text, int32_t align,
                    int32_t maxChars);
    bool AddEmptyTextBox(int32_t partA, int32_t partB, int32_t align, int32_t maxChars) {
        return AddTextBox(partA, partB, nullptr, align, maxChars);
    }
    // The font's SetText result; 0 without a main instance or box.
    int32_t SetText(int32_t index, const char16_t* text);
    void SetTextBoxFontSize(int32_t index, int32_t size);
    const Font* TextBoxFont(int32_t index) const;
    // Only with the main instance: message boxes (size index 0) at its parts, at the next
    // attach slot; page p of a message shows message first + p; the style is the window's
    // line-height kind. False (and a log line) past a capacity or without the part.
    void AllocMessageBoxes(int32_t n);
    bool AddMessageBox(int32_t partId);
    void SetMessageBoxMessage(int32_t index, const MessageTable* table, int32_t firstId,
                              int32_t page);
    void SetMessageBoxStyle(int32_t index, int32_t style);
    const MessageTextWindow* MessageBoxWindow(int32_t index) const;
    // The main layout's animations for moves back and forward in modes 1 and 2 (63
    // characters at most).
    void SetPageAnimNames(const char* backward, const char* forward);
    void SetCancelCell(int32_t index) { cancelCell_ = index; }
    // The main layout's animations of the idle, opening and closing states.
    void SetStateAnimations(int32_t idle, int32_t opening, int32_t closing) {
        stateAnimations_[0] = idle;
        stateAnimations_[1] = opening;
        stateAnimations_[2] = closing;
    }
    int32_t StateAnimation(int32_t state) const { return AnimationFor(state); }
    void SetPageStep(int32_t n) { pageStep_ = n; }

    int32_t Tick(int32_t* decided, int32_t* cursor, int32_t mode);
    void Submit();
    void SetLayer(uint8_t layer);
    void SetCursor(int32_t index, int32_t mode);
    int32_t SetCursorToFirstEnabled();
    void Reactivate();
    void Resume();
    void Reopen();
    void Close();
    void Release();

    int32_t GetPhase() const { return phase_; }
    int32_t GetCursor() const { return cursor_; }
    int32_t GetDecided() const { return decided_; }
    int32_t GetCellState(int32_t i) const { return IsCell(i) ? cells_[i].state : -1; }
    int32_t IsCellDisabled(int32_t i) const { return IsCell(i) ? cells_[i].disabled : 0; }
    bool IsGliding() const { return gliding_ != 0; }
    int32_t CellCount() const { return cellCount_; }
    const DrawObjectQlvBase* CursorFrame() const { return frame_; }
    const DrawObjectQlvBase* Main() const { return main_; }
    // Where the cursor frame was last drawn.
    float FrameX() const { return frameX_; }
    float FrameY() const { return frameY_; }

    // The searches over the cells; -1 when nothing is found.
    int32_t PreviousEnabled(int32_t i) const;
    int32_t NextEnabled(int32_t i) const;
    int32_t FirstInRow(int32_t i) const;
    int32_t StepSearch(int32_t i, int32_t s) const;
    int32_t RowAbove(int32_t i) const;
    int32_t RowBelow(int32_t i) const;

  private:
    struct Cell {
        int32_t id;
        int32_t disabled;
        int32_t alternate;
        int32_t locked;
        QlvPart* cellPart;
        LayoutPart* part;
        int32_t state;
        QlvPart* framePart;
    };
    struct FixedPart {
        QlvPart* anchor;
        LayoutPart* part;
        int32_t hasPart;
    };
    bool AddCellAt(int32_t id, QlvPart* cellPart, LayoutPart* part, QlvPart* framePart,
                   int32_t alternate);
    bool IsCell(int32_t i) const { return i >= 0 && i < cellCount_; }
    bool Enabled(int32_t i) const { return IsCell(i) && cells_[i].disabled == 0; }
    int32_t Row(int32_t i) const { return i / Columns(); }
    int32_t Columns() const { return columns_ < 1 ? 1 : columns_; }
    void SetCellState(int32_t i, int32_t state);
    void SetAllStates(int32_t state, bool skipCursor);
    int32_t AnimationFor(int32_t state) const;
    bool MoveBack(int32_t* target, int32_t n, int32_t button) const;
    bool MoveForward(int32_t* target, int32_t n, int32_t button) const;
    int32_t Move(int32_t target, bool* back, bool* forward) const;
    bool WouldLeave() const;
    bool AnimationStep(int32_t mode, bool loop);
    bool StepCells(bool activeRules, bool loop);
    void Focus(int32_t mode, int32_t target, bool moved);
    bool Pressed(int32_t button) const;
    bool PressedOrRepeat(int32_t button) const;
    void DrawAt(QlvPart* part, LayoutPart* layoutPart);
    // The carrier (advanced and looped) and the origin it gives; false without a main layout.
    void DrawCarrier(bool loop, bool* finished);
    void DrawFrameAt(float x, float y, bool loop);
    void DrawFrameAtCell(int32_t cell, bool loop);
    CHeap* Heap() const;

    void PlaceTextBoxes();
    ControlMessageBoxSet messageBoxes_;
    ControlTextBoxSet textBoxes_;
    ControlAttachSlots attachSlots_;
    char backwardAnim_[64] = {};
    char forwardAnim_[64] = {};
    int32_t pageAnimation_ = 0;
    DrawObjectQlvBase* carrier_ = nullptr;
    QlvPart* carrierPart_ = nullptr;
    DrawObjectQlvBase* frame_ = nullptr;
    QlvPart* framePriorityPart_ = nullptr;
    float frameX_ = 0, frameY_ = 0;
    DrawObjectQlvBase* main_ = nullptr;
    Cell* cells_ = nullptr;
    int32_t cellCount_ = 0;
    int32_t cellCapacity_ = 0;
    FixedPart* fixed_ = nullptr;
    int32_t fixedCount_ = 0;
    int32_t fixedCapacity_ = 0;
    int32_t columns_ = 1;
    PadInput* pad_ = nullptr;
    int32_t phase_ = 0;
    uint32_t flags_ = 0;
    int32_t mode_ = 1;
    int32_t cursor_ = 0;
    int32_t decided_ = -1;
    int32_t previous_ = 0;
    int32_t glideLength_ = 0;
    int32_t glideCounter_ = 0;
    int32_t gliding_ = 0;
    int32_t cancelResult_ = -1;
    int32_t leaveResult_ = -1;
    int32_t cancelCell_ = -1;
    int32_t pageStep_ = 0;
    int32_t cursorHidden_ = 1;
    int32_t stateAnimations_[3] = {0x10001, 0x10002, 0x10003};
    uint8_t layer_ = 0;
    CHeap* heap_ = nullptr;
};

class StatePart : public LayoutPart {
  public:
    StatePart() = default;
    ~StatePart() override;
    void Create(const uint8_t* item, const QlvTextureSet* resource, CHeap* heap);
    void PlayAnimation(int32_t id);
    void Release();
    void SetEnabled(int32_t flag) { enabled_ = flag; }

    void SetState(int32_t state, int32_t alternate) override;
    void Draw() override;
    bool Update(int32_t delay) override;
    void SetPriority(uint8_t priority) override;
    void SetLayer(uint8_t layer) override;
    void Restart() override;
    void Submit() override;
    int32_t GetTag() const override { return 0; }
    int32_t GetState() const { return state_; }

  private:
    DrawObjectQlvBase* main_ = nullptr;
    int32_t state_ = 0;
    int32_t fixed_ = 0;
    int32_t visible_ = 1;
    int32_t enabled_ = 1;
    CHeap* heap_ = nullptr;
};
