/*
 * Runs a menu of cells placed over a QLV layout: it plays the opening, moves a cursor by pad
 * input, reports a decision or a cancel and plays the closing. Create comes first, since cells and
 * boxes are tied to parts of main_; then Tick runs once a frame and Submit links the instances it
 * updated into the scene. phase_ steers Tick, cursor_ and the cells' state fields carry the focus,
 * and the search methods turn a button into a target cell. StatePart wraps one layout instance
 * that changes its animation with its state number.
 */
#include "standard/ui/GridControl.h"

#include <cstdio>

#include "standard/core/AppGlobals.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/CapacityRefusal.h"
#include "standard/ui/ControlTextBox.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/QlvManager.h"

namespace {

constexpr char kLogOwner[] = "grid control";

}  // namespace

GridControl::~GridControl() {
    Release();
}

CHeap* GridControl::Heap() const {
    return heap_ != nullptr ? heap_ : MemCurrentHeap();
}

DrawObjectQlvBase* GridControl::Create(const uint8_t* item, const QlvTextureSet* resource,
                                       PadInput* pad, uint32_t flags, int32_t directionMode,
                                       int32_t cursor, int32_t cancelResult, int32_t glideLength,
                                       CHeap* heap, int32_t columns) {
    heap_ = heap;
    if (item != nullptr) {
        main_ = QlvManager::CreateDrawObject(item, resource, Heap());
        if (main_ != nullptr) {
            // DrawAt and DrawFrameAt read byte 0 of a part as the priority for what they draw
            // there, so it has to be filled from byte 1 before the first frame.
            for (int32_t i = 0; i < main_->PartCount(); ++i) {
                QlvPart& p = main_->Root()[i];
                p.SetSortByte(0, p.GetSortByte(1));
            }
            main_->SelectAnimationById(AnimationFor(1));
        }
    }
    flags_ = flags;
    mode_ = directionMode;
    cursor_ = previous_ = cursor;
    cancelResult_ = leaveResult_ = cancelResult;
    glideLength_ = glideLength;
    columns_ = columns;
    pad_ = pad;
    return main_;
}

// The carrier is a second layout, one part of which moves the whole control: DrawCarrier adds that
// part's position to the 2D context. A null item just removes the carrier.
void GridControl::CreateCarrierLayout(const uint8_t* item, const QlvTextureSet* resource,
                                      int32_t partId) {
    DrawObjectQlvBase::Destroy(carrier_);
    carrier_ = item != nullptr ? QlvManager::CreateDrawObject(item, resource, Heap()) : nullptr;
    carrierPart_ = nullptr;
    if (carrier_ != nullptr) {
        carrier_->SelectAnimationById(AnimationFor(1));
        carrierPart_ = carrier_->FindPartById(partId);
    }
}

void GridControl::CreateCursorFrame(const uint8_t* item, const QlvTextureSet* resource,
                                    int32_t priorityPartId) {
    DrawObjectQlvBase::Destroy(frame_);
    frame_ = item != nullptr ? QlvManager::CreateDrawObject(item, resource, Heap()) : nullptr;
    // The part is looked up in main_, not in the frame, so Create must have run; DrawFrameAt
    // copies its priority to the frame.
    framePriorityPart_ = main_ != nullptr ? main_->FindPartById(priorityPartId) : nullptr;
}

// Has to run before main_ is updated, because the translation it leaves in the context shifts what
// is drawn after it. It clears finished while the carrier is still playing but does not set it to
// true, so the caller starts it as true.
void GridControl::DrawCarrier(bool loop, bool* finished) {
    if (gDraw2DContext != nullptr) {
        gDraw2DContext->ResetTransform();
    }
    if (carrier_ == nullptr) {
        return;
    }
    carrier_->Update();
    const bool done = carrier_->Advance() != 0;
    if (done && loop) {
        carrier_->SetTime(0);
    }
    if (finished != nullptr && !done) {
        *finished = false;
    }
    if (carrierPart_ != nullptr && gDraw2DContext != nullptr) {
        float x, y;
        carrierPart_->GetPosition(&x, &y);
        gDraw2DContext->Translate(x, y);
    }
}

void GridControl::DrawFrameAt(float x, float y, bool loop) {
    frameX_ = x;
    frameY_ = y;
    if (frame_ == nullptr) {
        return;
    }
    if (framePriorityPart_ != nullptr) {
        frame_->SetPartsSortPriority(framePriorityPart_->GetSortByte(0));
    }
    if (gDraw2DContext != nullptr) {
        // Frame parts' positions already hold the carrier's offset: place, do not add.
        gDraw2DContext->PushTransform();
        gDraw2DContext->CurrentTransform().tx = x;
        gDraw2DContext->CurrentTransform().ty = y;
    }
    frame_->Update();
    if (frame_->Advance() != 0 && loop) {
        frame_->SetTime(0);
    }
    if (gDraw2DContext != nullptr) {
        gDraw2DContext->PopTransform();
    }
}

// A cell without a frame part, or an index that is no cell, puts the frame at 0, 0.
void GridControl::DrawFrameAtCell(int32_t cell, bool loop) {
    float x = 0, y = 0;
    if (IsCell(cell) && cells_[cell].framePart != nullptr) {
        cells_[cell].framePart->GetPosition(&x, &y);
    }
    DrawFrameAt(x, y, loop);
}

// Names longer than the buffers are cut off. A null name is stored as empty, which Tick reads as
// no page animation for that direction.
void GridControl::SetPageAnimNames(const char* backward, const char* forward) {
    std::snprintf(backwardAnim_, sizeof backwardAnim_, "%s", backward != nullptr ? backward : "");
    std::snprintf(forwardAnim_, sizeof forwardAnim_, "%s", forward != nullptr ? forward : "");
}

// Text boxes and message boxes draw from the same slots, so n has to cover both: three text boxes
// and two message boxes need 5.
void GridControl::AllocAttachSlots(int32_t n) {
    attachSlots_.Alloc(main_, Heap(), n);
}

void GridControl::AllocTextBoxes(int32_t n) {
    if (main_ == nullptr) {
        return;
    }
    textBoxes_.Alloc(Heap(), n);
}

bool GridControl::AddTextBox(int32_t partA, int32_t partB, const char16_t* text, int32_t align,
                             int32_t maxChars) {
    ControlTextBox* box = textBoxes_.AddBetweenParts(main_, attachSlots_, kLogOwner, partA, partB,
                                                     Heap(), text, align, maxChars);
    if (box == nullptr) {
        return false;
    }
    main_->AttachById(attachSlots_.Take(), partA, box);
    return true;
}

int32_t GridControl::SetText(int32_t index, const char16_t* text) {
    return main_ != nullptr ? textBoxes_.SetText(index, text) : 0;
}

void GridControl::SetTextBoxFontSize(int32_t index, int32_t size) {
    textBoxes_.SetFontSize(index, size);
}

const Font* GridControl::TextBoxFont(int32_t index) const {
    return textBoxes_.FontAt(index);
}

void GridControl::PlaceTextBoxes() {
    textBoxes_.Place();
    messageBoxes_.Place();
}

void GridControl::AllocMessageBoxes(int32_t n) {
    if (main_ == nullptr) {
        return;
    }
    messageBoxes_.Alloc(Heap(), n);
}

bool GridControl::AddMessageBox(int32_t partId) {
    QlvPart* part = main_ != nullptr ? main_->FindPartById(partId) : nullptr;
    if (part == nullptr) {
        return false;
    }
    // Both capacities are tested before Take and Add, so a refusal uses up neither a slot nor a
    // box.
    if (messageBoxes_.Full()) {
        LogCapacityRefused(kLogOwner, "message box", messageBoxes_.Capacity());
        return false;
    }
    if (attachSlots_.Full()) {
        LogCapacityRefused(kLogOwner, "attachment", attachSlots_.Capacity());
        return false;
    }
    main_->AttachById(attachSlots_.Take(), partId, &messageBoxes_.Add(part, Heap(), 0));
    return true;
}

void GridControl::SetMessageBoxMessage(int32_t index, const MessageTable* table, int32_t firstId,
                                       int32_t page) {
    messageBoxes_.SetMessage(index, table, firstId, page);
}

void GridControl::SetMessageBoxStyle(int32_t index, int32_t style) {
    messageBoxes_.SetStyle(index, style);
}

const MessageTextWindow* GridControl::MessageBoxWindow(int32_t index) const {
    return messageBoxes_.Window(index);
}

void GridControl::AllocCells(int32_t n) {
    HeapScope scope(Heap());
    delete[] cells_;
    cells_ = n > 0 ? new Cell[static_cast<size_t>(n)]() : nullptr;
    cellCapacity_ = n > 0 ? n : 0;
    cellCount_ = 0;
}

// Part ids that are not found give null parts and the cell is still added; without a cell part it
// draws at the context's current transform.
bool GridControl::AddCell(int32_t id, int32_t cellPartId, LayoutPart* part, int32_t framePartId,
                          int32_t alternate) {
    QlvPart* cellPart = main_ != nullptr ? main_->FindPartById(cellPartId) : nullptr;
    QlvPart* framePart = main_ != nullptr ? main_->FindPartById(framePartId) : nullptr;
    return AddCellAt(id, cellPart, part, framePart, alternate);
}

bool GridControl::AddCellNamed(int32_t id, const char* cellPartName, LayoutPart* part,
                               const char* framePartName, int32_t alternate) {
    auto find = [this](const char* name) {
        return main_ != nullptr && name != nullptr ? main_->FindPartByName(name) : nullptr;
    };
    return AddCellAt(id, find(cellPartName), part, find(framePartName), alternate);
}

// Cells are numbered in the order of adding. cursor_ and decided_ hold that index, not id, which
// plays no part in the navigation.
bool GridControl::AddCellAt(int32_t id, QlvPart* cellPart, LayoutPart* part, QlvPart* framePart,
                            int32_t alternate) {
    if (cellCount_ >= cellCapacity_) {
        LogCapacityRefused(kLogOwner, "cell", cellCapacity_);
        return false;
    }
    Cell& c = cells_[cellCount_++];
    c = {};
    c.id = id;
    c.alternate = alternate;
    c.cellPart = cellPart;
    c.part = part;
    c.state = 1;
    c.framePart = framePart;
    if (part != nullptr) {
        part->SetState(1, alternate);
    }
    return true;
}

// Fills a gap in the grid. The cell has no parts but takes an index, so the cells after it keep
// their row and column: with 3 columns and a gap at 1, the next cell is 2, the last in its row.
bool GridControl::AddDisabledCell(int32_t id) {
    if (cellCount_ >= cellCapacity_) {
        LogCapacityRefused(kLogOwner, "cell", cellCapacity_);
        return false;
    }
    Cell& c = cells_[cellCount_++];
    c = {};
    c.id = id;
    c.disabled = 1;
    c.state = 1;
    return true;
}

void GridControl::SetCellDisabled(int32_t index, int32_t flag) {
    if (IsCell(index)) {
        cells_[index].disabled = flag;
    }
}

void GridControl::SetCellLocked(int32_t index, int32_t flag) {
    if (IsCell(index)) {
        cells_[index].locked = flag;
    }
}

void GridControl::SetCellValue(int32_t index, int32_t flag) {
    if (IsCell(index)) {
        cells_[index].alternate = flag;
    }
}

void GridControl::ApplyCellState(int32_t index) {
    if (IsCell(index) && cells_[index].part != nullptr) {
        cells_[index].part->SetState(cells_[index].state, cells_[index].alternate);
    }
}

void GridControl::AllocFixedParts(int32_t n) {
    HeapScope scope(Heap());
    delete[] fixed_;
    fixed_ = n > 0 ? new FixedPart[static_cast<size_t>(n)]() : nullptr;
    fixedCapacity_ = n > 0 ? n : 0;
    fixedCount_ = 0;
}

// Returns the part's index, or -1 when full. A null part still uses up an entry.
int32_t GridControl::AddFixedPart(int32_t partId, LayoutPart* part) {
    if (fixedCount_ >= fixedCapacity_) {
        LogCapacityRefused(kLogOwner, "fixed part", fixedCapacity_);
        return -1;
    }
    fixed_[fixedCount_] = {main_ != nullptr ? main_->FindPartById(partId) : nullptr, part,
                           part != nullptr ? 1 : 0};
    if (part != nullptr) {
        part->SetState(1, 0);
    }
    return fixedCount_++;
}

int32_t GridControl::AnimationFor(int32_t state) const {
    // States 0..2 go through the stateAnimations_ table; other states use the common id, so 5
    // gives 0x10001 + 5 = 0x10006.
    return state >= 0 && state < 3 ? stateAnimations_[state] : QlvAnimIdForState(state, 0);
}

// The search includes i itself, so callers pass cursor_ - 1 to look before the cursor. That may be
// -1, which is no cell and reads as none found.
int32_t GridControl::PreviousEnabled(int32_t i) const {
    if (!IsCell(i)) {
        return -1;
    }
    for (; i >= 0; --i) {
        if (Enabled(i)) {
            return i;
        }
    }
    return -1;
}

int32_t GridControl::NextEnabled(int32_t i) const {
    if (!IsCell(i)) {
        return -1;
    }
    for (; i < cellCount_; ++i) {
        if (Enabled(i)) {
            return i;
        }
    }
    return -1;
}

// Keeps i when it is enabled, otherwise scans its row from the left. With 4 columns and cell 6
// disabled it tries 4 to 7 in order; the count test covers a short last row.
int32_t GridControl::FirstInRow(int32_t i) const {
    if (!IsCell(i)) {
        return -1;
    }
    if (Enabled(i)) {
        return i;
    }
    const int32_t start = Row(i) * Columns();
    for (int32_t j = start; j < start + Columns() && j < cellCount_; ++j) {
        if (Enabled(j)) {
            return j;
        }
    }
    return -1;
}

// Walks from i in strides of s until an enabled cell turns up. Leaving the grid at the top falls
// back to the first enabled cell, at the bottom to the last one.
int32_t GridControl::StepSearch(int32_t i, int32_t s) const {
    if (!IsCell(i)) {
        return -1;
    }
    if (Enabled(i)) {
        return i;
    }
    // A stride of 0 would test the same cell forever.
    if (s == 0) {
        return -1;
    }
    for (int32_t j = i + s;; j += s) {
        if (j < 0) {
            return NextEnabled(0);
        }
        if (j >= cellCount_) {
            return PreviousEnabled(cellCount_ - 1);
        }
        if (Enabled(j)) {
            return j;
        }
    }
}

// Tries i's row, then the rows above it. With kFlagKeepColumn the stride is the distance from the
// cursor, which is one row for a direct neighbour, so the search stays in the column until it runs
// off the grid. When the bottom row is short, i may lie past the last cell: nothing is found there
// and the loop goes up a row.
int32_t GridControl::RowAbove(int32_t i) const {
    for (; i >= 0; i -= Columns()) {
        const int32_t r =
            (flags_ & kFlagKeepColumn) != 0 ? StepSearch(i, i - cursor_) : FirstInRow(i);
        if (r >= 0) {
            return r;
        }
    }
    return -1;
}

// The same search downwards; an i beyond the last cell ends it at once, which is how a cursor in
// the bottom row gets -1.
int32_t GridControl::RowBelow(int32_t i) const {
    for (; i >= 0 && i < cellCount_; i += Columns()) {
        const int32_t r =
            (flags_ & kFlagKeepColumn) != 0 ? StepSearch(i, i - cursor_) : FirstInRow(i);
        if (r >= 0) {
            return r;
        }
    }
    return -1;
}

bool GridControl::Pressed(int32_t button) const {
    return pad_ != nullptr && pad_->IsPressed(button);
}

bool GridControl::PressedOrRepeat(int32_t button) const {
    return pad_ != nullptr && (pad_->IsPressed(button) || pad_->IsRepeat(button));
}

// Steps back over up to n enabled cells. At the front a fresh press wraps to the last enabled
// cell, while a held button stops there. Paging by 4 from cell 2 with all cells enabled goes to 1,
// then 0, then wraps, and the remaining step is dropped.
bool GridControl::MoveBack(int32_t* target, int32_t n, int32_t button) const {
    const int32_t from = *target;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t p = PreviousEnabled(*target - 1);
        if (p < 0) {
            if (Pressed(button) && (flags_ & kFlagNoWrap) == 0) {
                const int32_t w = PreviousEnabled(cellCount_ - 1);
                if (w >= 0) {
                    *target = w;
                }
            }
            break;
        }
        *target = p;
    }
    return *target != from;
}

bool GridControl::MoveForward(int32_t* target, int32_t n, int32_t button) const {
    const int32_t from = *target;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t p = NextEnabled(*target + 1);
        if (p < 0) {
            if (Pressed(button) && (flags_ & kFlagNoWrap) == 0) {
                const int32_t w = NextEnabled(0);
                if (w >= 0) {
                    *target = w;
                }
            }
            break;
        }
        *target = p;
    }
    return *target != from;
}

// Gives the cell the pressed directions lead to, or the cursor's own when there is none. The
// helpers below change t step by step; back and forward are set by line alone, so modes 4 and 5
// leave them untouched.
int32_t GridControl::Move(int32_t t, bool* back, bool* forward) const {
    const bool wrap = (flags_ & kFlagNoWrap) == 0;
    const int32_t cols = Columns();
    // Moves along the whole cell order without regard to rows. The second button pair pages by
    // pageStep_; mode 1 passes -1 and has no paging.
    auto line = [&](int32_t backButton, int32_t forwardButton, int32_t pageBack,
                    int32_t pageForward) {
        if (PressedOrRepeat(backButton)) {
            *back |= MoveBack(&t, 1, backButton);
        }
        if (PressedOrRepeat(forwardButton)) {
            *forward |= MoveForward(&t, 1, forwardButton);
        }
        if (pageStep_ > 0 && pageBack >= 0) {
            if (PressedOrRepeat(pageBack)) {
                *back |= MoveBack(&t, pageStep_, pageBack);
            }
            if (PressedOrRepeat(pageForward)) {
                *forward |= MoveForward(&t, pageStep_, pageForward);
            }
        }
    };
    // Across rows (or columns): the row-above / row-below searches with their wraps.
    auto across = [&](int32_t upButton, int32_t downButton) {
        if (PressedOrRepeat(upButton)) {
            int32_t r = RowAbove(t - cols);
            if (r < 0) {
                // The wrap starts in the bottom row at the cursor's column: 10 cells in 4 columns
                // with the cursor on 1 give 2 * 4 + 1 = 9. With a held button or wrapping off, the
                // cursor stays.
                r = Pressed(upButton) && wrap
                        ? RowAbove(Row(cellCount_ - 1) * cols + cursor_ % cols)
                        : cursor_;
            }
            t = r < 0 ? cursor_ : r;
        }
        if (PressedOrRepeat(downButton)) {
            int32_t r = RowBelow(t + cols);
            if (r < 0) {
                r = Pressed(downButton) && wrap ? RowBelow(cursor_ % cols) : cursor_;
            }
            t = r < 0 ? cursor_ : r;
        }
    };
    // Along a row: the previous and next cells, wrapping inside the cursor's row.
    auto along = [&](int32_t backButton, int32_t forwardButton) {
        const bool keepRow = (flags_ & kFlagKeepRow) != 0;
        const int32_t row = Row(cursor_);
        if (PressedOrRepeat(backButton)) {
            int32_t p = PreviousEnabled(t - 1);
            // Without kFlagKeepRow, stepping back from a row's first cell goes on into the row
            // above; with it, that counts as the end of the row.
            if (p < 0 || (keepRow && Row(p) != row)) {
                p = cursor_;
                if (Pressed(backButton) && wrap) {
                    int32_t end = row * cols + cols - 1;
                    // A short bottom row ends at the last cell, not at its last column.
                    end = end >= cellCount_ ? cellCount_ - 1 : end;
                    const int32_t w = PreviousEnabled(end);
                    if (w >= 0 && Row(w) == row) {
                        p = w;
                    }
                }
            }
            t = p;
        }
        if (PressedOrRepeat(forwardButton)) {
            int32_t p = NextEnabled(t + 1);
            if (p < 0 || (keepRow && Row(p) != row)) {
                p = cursor_;
                if (Pressed(forwardButton) && wrap) {
                    const int32_t w = NextEnabled(row * cols);
                    if (w >= 0 && Row(w) == row) {
                        p = w;
                    }
                }
            }
            t = p;
        }
    };
    switch (mode_) {
        case 1:
            line(kPadL, kPadR, -1, -1);
            break;
        case 2:
            line(kPadLeft, kPadRight, kPadUp, kPadDown);
            break;
        case 3:
            line(kPadUp, kPadDown, kPadLeft, kPadRight);
            break;
        case 4:
            across(kPadUp, kPadDown);
            along(kPadLeft, kPadRight);
            break;
        case 5:
            across(kPadLeft, kPadRight);
            along(kPadUp, kPadDown);
            break;
        default:
            break;
    }
    return t;
}

// Tells whether a pressed or repeating direction has nowhere to go. It ignores wrapping, and Tick
// asks it before Move, so with kFlagLeaveByDirection a press at the edge leaves instead of
// wrapping. The paging buttons of modes 2 and 3 do not count.
bool GridControl::WouldLeave() const {
    const int32_t cols = Columns();
    const bool keepRow = (flags_ & kFlagKeepRow) != 0;
    const int32_t row = Row(cursor_);
    auto noneBefore = [&] {
        const int32_t p = PreviousEnabled(cursor_ - 1);
        return p < 0 || (keepRow && Row(p) != row);
    };
    auto noneAfter = [&] {
        const int32_t p = NextEnabled(cursor_ + 1);
        return p < 0 || (keepRow && Row(p) != row);
    };
    auto line = [&](int32_t backButton, int32_t forwardButton) {
        return (PressedOrRepeat(backButton) && PreviousEnabled(cursor_ - 1) < 0) ||
               (PressedOrRepeat(forwardButton) && NextEnabled(cursor_ + 1) < 0);
    };
    auto grid = [&](int32_t up, int32_t down, int32_t back, int32_t forward) {
        return (PressedOrRepeat(up) && RowAbove(cursor_ - cols) < 0) ||
               (PressedOrRepeat(down) && RowBelow(cursor_ + cols) < 0) ||
               (PressedOrRepeat(back) && noneBefore()) || (PressedOrRepeat(forward) && noneAfter());
    };
    switch (mode_) {
        case 1:
            return line(kPadL, kPadR);
        case 2:
            return line(kPadLeft, kPadRight);
        case 3:
            return line(kPadUp, kPadDown);
        case 4:
            return grid(kPadUp, kPadDown, kPadLeft, kPadRight);
        case 5:
            return grid(kPadLeft, kPadRight, kPadUp, kPadDown);
        default:
            return false;
    }
}

void GridControl::SetCellState(int32_t i, int32_t state) {
    if (!IsCell(i)) {
        return;
    }
    cells_[i].state = state;
    if (cells_[i].part != nullptr) {
        cells_[i].part->SetState(state, cells_[i].alternate);
    }
}

// skipCursor leaves the cursor's cell as it is, which Reactivate relies on. With
// kFlagOwnMainAnimation the main layout keeps the animation it has.
void GridControl::SetAllStates(int32_t state, bool skipCursor) {
    if (carrier_ != nullptr) {
        carrier_->SelectAnimationById(AnimationFor(state));
    }
    if (main_ != nullptr && (flags_ & kFlagOwnMainAnimation) == 0) {
        main_->SelectAnimationById(AnimationFor(state));
    }
    if (frame_ != nullptr) {
        frame_->SelectAnimationById(AnimationFor(state));
    }
    for (int32_t i = 0; i < cellCount_; ++i) {
        if (!(skipCursor && i == cursor_)) {
            SetCellState(i, state);
        }
    }
    for (int32_t k = 0; k < fixedCount_; ++k) {
        if (fixed_[k].part != nullptr) {
            fixed_[k].part->SetState(state, 0);
        }
    }
}

// Both callers of StepCells update main_ first, so the drawn transform read here is this frame's.
void GridControl::DrawAt(QlvPart* part, LayoutPart* layoutPart) {
    if (layoutPart == nullptr) {
        return;
    }
    if (part != nullptr && gDraw2DContext != nullptr) {
        gDraw2DContext->PushTransform();
        // The part's drawn transform already holds the carrier's offset.
        gDraw2DContext->SetTransform(part->GetDrawnState(), 255);
        layoutPart->SetPriority(part->GetSortByte(0));
        layoutPart->Draw();
        gDraw2DContext->PopTransform();
        return;
    }
    layoutPart->Draw();
}

// Mode bit 0 hides the cursor. The target gets state 3 on a move or when the cursor reappears, and
// state 5 once as it is hidden; cursorHidden_ keeps these from being set again each frame. On a
// move, Tick handles the cell left behind.
void GridControl::Focus(int32_t mode, int32_t target, bool moved) {
    if ((mode & 1) == 0) {
        if (moved || cursorHidden_ != 0) {
            SetCellState(target, 3);
        }
        cursorHidden_ = 0;
    } else if (cursorHidden_ == 0) {
        SetCellState(target, 5);
        cursorHidden_ = 1;
    }
}

// Draws and advances the cells and fixed parts, and returns true when none is still playing. With
// activeRules a finished state leads on: 3 or 7 to the held state 4, and 5 back to 0, while 4
// repeats and other states rest at their end.
bool GridControl::StepCells(bool activeRules, bool loop) {
    bool all = true;
    for (int32_t i = 0; i < cellCount_; ++i) {
        Cell& c = cells_[i];
        if (c.part == nullptr) {
            continue;
        }
        DrawAt(c.cellPart, c.part);
        const bool done = c.part->Update(0);
        all = all && done;
        if (!done) {
            continue;
        }
        if (loop) {
            c.part->Restart();
        } else if (activeRules) {
            if (c.state == 3 || c.state == 7) {
                SetCellState(i, 4);
            } else if (c.state == 5) {
                SetCellState(i, 0);
            } else if (c.state == 4) {
                c.part->Restart();
            }
        }
    }
    for (int32_t k = 0; k < fixedCount_; ++k) {
        if (fixed_[k].part == nullptr) {
            continue;
        }
        DrawAt(fixed_[k].anchor, fixed_[k].part);
        const bool done = fixed_[k].part->Update(0);
        if (done && (loop || activeRules)) {
            fixed_[k].part->Restart();
        }
        all = all && done;
    }
    return all;
}

// One frame of a phase without navigation; true when the carrier, main layout, cells and fixed
// parts have finished, with the cursor frame not counted. The carrier goes first for its
// translation, and main_ before the cells, which are placed by its parts.
bool GridControl::AnimationStep(int32_t mode, bool loop) {
    bool finished = true;
    DrawCarrier(loop, &finished);
    if (main_ != nullptr) {
        main_->Update();
        const bool done = main_->Advance() != 0;
        if (done && loop) {
            main_->SetTime(0);
        }
        // With kFlagOwnMainAnimation a main layout that is still playing does not delay the end of
        // the phase.
        if (!done && (flags_ & kFlagOwnMainAnimation) == 0) {
            finished = false;
        }
    }
    if ((mode & 1) != 0 && cursorHidden_ == 0) {
        SetCellState(cursor_, 5);
        cursorHidden_ = 1;
    } else if ((mode & 1) == 0 && cursorHidden_ != 0) {
        if (IsCell(cursor_) && cells_[cursor_].state != 2) {
            SetCellState(cursor_, 3);
        }
        cursorHidden_ = 0;
    }
    if (cursorHidden_ == 0) {
        DrawFrameAtCell(cursor_, loop);
    }
    const bool cellsDone = StepCells(false, loop);
    PlaceTextBoxes();
    return finished && cellsDone;
}

// One frame of the control. Phase 0 opens, 1 navigates, 2 plays the decision, 3 holds after it, 4
// holds after an immediate cancel, 5 closes and 6 is closed. The result is 1 on the frame the
// opening ends or a decision is made, and again once the decision or the closing has finished
// playing.
int32_t GridControl::Tick(int32_t* decided, int32_t* cursor, int32_t mode) {
    int32_t result = 0;
    switch (phase_) {
        case 0:
            // Bit 0 keeps the cursor hidden during the opening; the first navigation frame without
            // that bit then gives the cursor's cell state 3.
            if (AnimationStep(mode | 1, false)) {
                phase_ = 1;
                SetAllStates(0, false);
                result = 1;
            }
            break;
        case 1: {
            bool cancel = false;
            bool leave = false;
            // Cancel is not read during a glide, so the cursor frame completes its way first.
            if (gliding_ == 0 && (flags_ & kFlagNoCancel) == 0 && pad_ != nullptr &&
                pad_->Enabled2() != 0) {
                cancel = pad_->IsCancelPressed() ||
                         ((flags_ & kFlagTriangleCancels) != 0 && pad_->IsPressed(kPadTriangle));
                leave = !cancel && (flags_ & kFlagLeaveByDirection) != 0 && WouldLeave();
            }
            int32_t target = cursor_;
            bool toCancelCell = false;
            if (cancel || leave) {
                MenuPlaySe(2);
                // With a cancel cell set, cancelling moves the cursor there and the control stays
                // open; the target takes the normal path below with Move skipped.
                if (cancelCell_ >= 0) {
                    target = cancelCell_;
                    toCancelCell = true;
                } else {
                    pad_->Consume();
                    decided_ = leave ? leaveResult_ : cancelResult_;
                    if ((flags_ & kFlagCancelAtOnce) != 0) {
                        AnimationStep(mode, true);
                        phase_ = 4;
                        result = 1;
                    } else {
                        SetAllStates(2, false);
                        // The closing may be over on its first frame, for example with nothing to
                        // play; phase 5 is then skipped and the result is 1 at once.
                        if (AnimationStep(mode, false)) {
                            phase_ = 6;
                            result = 1;
                        } else {
                            phase_ = 5;
                        }
                    }
                    break;
                }
            }
            DrawCarrier(true, nullptr);
            if (main_ == nullptr) {
                break;
            }
            if (gliding_ != 0) {
                main_->Update();
                main_->Advance();
                // Between the two cells' frame parts, truncated to whole pixels.
                float ox = 0, oy = 0, nx = 0, ny = 0;
                if (IsCell(previous_) && cells_[previous_].framePart != nullptr) {
                    cells_[previous_].framePart->GetPosition(&ox, &oy);
                }
                if (IsCell(cursor_) && cells_[cursor_].framePart != nullptr) {
                    cells_[cursor_].framePart->GetPosition(&nx, &ny);
                }
                // The share runs from 1 at the old cell down towards 0. A glide of length 4 from x
                // 0 to x 100 draws at 0, 25, 50 and 75, and the frame after it draws at 100.
                const float share =
                    static_cast<float>(glideCounter_) / static_cast<float>(glideLength_);
                DrawFrameAt(static_cast<float>(static_cast<int32_t>(nx + (ox - nx) * share)),
                            static_cast<float>(static_cast<int32_t>(ny + (oy - ny) * share)), true);
                if (--glideCounter_ <= 0) {
                    gliding_ = 0;
                }
            } else {
                // Kept before the move: the frame is still drawn at the old cell this time, and a
                // glide starts from there.
                const int32_t frameCell = cursor_;
                main_->Update();
                if (main_->Advance() != 0) {
                    // A page animation that ended gives way to the normal one.
                    if (pageAnimation_ != 0) {
                        main_->SelectAnimationById(0x10001);
                        pageAnimation_ = 0;
                    }
                    main_->SetTime(0);
                }
                bool back = false;
                bool forward = false;
                if (!toCancelCell) {
                    target = Move(target, &back, &forward);
                }
                const bool moved = target != cursor_;
                if (moved) {
                    MenuPlaySe(mode_ == 1 ? 3 : 1);
                    if ((flags_ & kFlagConsumeMoves) != 0) {
                        pad_->Consume();
                    }
                }
                Focus(mode, target, moved);
                if (!moved) {
                    // Enter is tested on frames without a move, so a move made in the same frame
                    // wins.
                    if ((flags_ & kFlagNoDecide) == 0 && pad_ != nullptr &&
                        pad_->IsEnterPressed() && IsCell(cursor_) && cells_[cursor_].locked == 0) {
                        pad_->Consume();
                        MenuPlaySe(0);
                        SetCellState(cursor_, 6);
                        if (frame_ != nullptr) {
                            frame_->SelectAnimationById(0x10007);
                        }
                        decided_ = cursor_;
                        phase_ = 2;
                    }
                } else {
                    SetCellState(cursor_, 5);
                    // Modes 1 and 2 can show a page turn. When back and forward are equal, as on a
                    // jump to the cancel cell, there is no direction to show.
                    if ((flags_ & kFlagOwnMainAnimation) == 0 && (mode_ == 1 || mode_ == 2) &&
                        back != forward && (back ? backwardAnim_ : forwardAnim_)[0] != '\0') {
                        main_->SelectAnimationByName(back ? backwardAnim_ : forwardAnim_);
                        pageAnimation_ = 1;
                    }
                    if (glideLength_ > MenuFrameStep()) {
                        gliding_ = 1;
                        glideCounter_ = glideLength_;
                        previous_ = cursor_;
                    }
                    cursor_ = target;
                }
                DrawFrameAtCell(frameCell, true);
            }
            StepCells(true, false);
            PlaceTextBoxes();
            result = phase_ == 2 ? 1 : 0;
            break;
        }
        case 2:
            if (AnimationStep(mode, false)) {
                phase_ = 3;
                result = 1;
            }
            break;
        case 3:
        case 4:
            AnimationStep(mode, false);
            result = 1;
            break;
        case 5:
        case 6:
            if (AnimationStep(mode, false)) {
                phase_ = 6;
                result = 1;
            }
            break;
        default:
            break;
    }
    if (decided != nullptr) {
        *decided = decided_;
    }
    if (cursor != nullptr) {
        *cursor = cursor_;
    }
    return result;
}

void GridControl::Submit() {
    if (carrier_ != nullptr) {
        carrier_->AddToScene();
    }
    if (main_ != nullptr) {
        main_->AddToScene();
    }
    if (frame_ != nullptr && cursorHidden_ == 0) {
        frame_->AddToScene();
    }
    for (int32_t i = 0; i < cellCount_; ++i) {
        if (cells_[i].part != nullptr) {
            cells_[i].part->Submit();
        }
    }
    for (int32_t k = 0; k < fixedCount_; ++k) {
        if (fixed_[k].part != nullptr) {
            fixed_[k].part->Submit();
        }
    }
}

// Reaches what exists now; the Add calls do not pass the layer on to cells and fixed parts added
// later, so this comes after them.
void GridControl::SetLayer(uint8_t layer) {
    layer_ = layer;
    for (DrawObjectQlvBase* o : {carrier_, main_, frame_}) {
        if (o != nullptr) {
            o->SetPartsSortLayer(layer);
        }
    }
    for (int32_t i = 0; i < cellCount_; ++i) {
        if (cells_[i].part != nullptr) {
            cells_[i].part->SetLayer(layer);
        }
    }
    for (int32_t k = 0; k < fixedCount_; ++k) {
        if (fixed_[k].part != nullptr) {
            fixed_[k].part->SetLayer(layer);
        }
    }
}

// Writes the state fields without telling the parts; StepCells acts on the new state once the
// part's animation ends. In phase 0 the states are left alone, since the end of the opening resets
// them to 0 and Focus then marks the cursor's cell.
void GridControl::SetCursor(int32_t index, int32_t mode) {
    if ((mode & 1) == 0 && phase_ != 0 && index != cursor_) {
        if (cursor_ >= 0 && IsCell(cursor_)) {
            cells_[cursor_].state = 0;
        }
        if (IsCell(index)) {
            cells_[index].state = 3;
        }
    }
    cursor_ = index;
}

// Returns 0 on success and 1 when no cell is enabled, in which case the cursor stays.
int32_t GridControl::SetCursorToFirstEnabled() {
    const int32_t first = NextEnabled(0);
    if (first < 0) {
        return 1;
    }
    SetCursor(first, 0);
    return 0;
}

// Goes back to navigation after a decision, with the decided cell put straight into the held state
// 4. A decided_ equal to the cancel or leave result is a code, not a cell, and is passed over.
void GridControl::Reactivate() {
    SetAllStates(0, true);
    if (decided_ >= 0 && decided_ != cancelResult_ && decided_ != leaveResult_ &&
        cursorHidden_ == 0) {
        SetCellState(decided_, 4);
    }
    decided_ = -1;
    phase_ = 1;
}

// Unlike Reactivate, this resets the cursor's cell too and restores the decided cell only from
// phases 2 and 3. A part with a nonzero tag gets state 7, which plays once before StepCells turns
// it into 4.
void GridControl::Resume() {
    SetAllStates(0, false);
    if ((phase_ == 2 || phase_ == 3) && decided_ >= 0 && decided_ != cancelResult_ &&
        decided_ != leaveResult_ && cursorHidden_ == 0 && IsCell(decided_)) {
        const LayoutPart* p = cells_[decided_].part;
        SetCellState(decided_, p != nullptr && p->GetTag() != 0 ? 7 : 4);
    }
    phase_ = 1;
    decided_ = -1;
}

void GridControl::Reopen() {
    SetAllStates(1, false);
    decided_ = -1;
    // Counts the cursor as hidden, so its cell gets state 3 when navigation starts.
    cursorHidden_ = 1;
    phase_ = 0;
}

// decided_ keeps its value, so Tick goes on reporting it during the closing.
void GridControl::Close() {
    SetAllStates(2, false);
    phase_ = 5;
}

// Can run again, as it does from the destructor: pointers are nulled and counts zeroed.
void GridControl::Release() {
    for (DrawObjectQlvBase** o : {&carrier_, &main_, &frame_}) {
        DrawObjectQlvBase::Destroy(*o);
        *o = nullptr;
    }
    carrierPart_ = framePriorityPart_ = nullptr;
    messageBoxes_.Release(Heap());
    textBoxes_.Release(Heap());
    attachSlots_.Reset();
    if (cells_ != nullptr || fixed_ != nullptr) {
        HeapScope scope(Heap());
        delete[] cells_;
        delete[] fixed_;
    }
    cells_ = nullptr;
    fixed_ = nullptr;
    cellCount_ = cellCapacity_ = fixedCount_ = fixedCapacity_ = 0;
}

// ---- StatePart ----

StatePart::~StatePart() {
    Release();
}

void StatePart::Create(const uint8_t* item, const QlvTextureSet* resource, CHeap* heap) {
    heap_ = heap;
    main_ = item != nullptr ? QlvManager::CreateDrawObject(item, resource, heap) : nullptr;
}

// Pins the animation: with fixed_ set, SetState goes on recording the state but no longer selects
// an animation.
void StatePart::PlayAnimation(int32_t id) {
    if (main_ != nullptr) {
        main_->SelectAnimationById(id);
        fixed_ = 1;
    }
}

void StatePart::Release() {
    DrawObjectQlvBase::Destroy(main_);
    main_ = nullptr;
}

// A repeated state is ignored, so its running animation is not restarted.
void StatePart::SetState(int32_t state, int32_t alternate) {
    if (main_ == nullptr || state == state_) {
        return;
    }
    if (fixed_ == 0) {
        main_->SelectAnimationById(QlvAnimIdForState(state, alternate));
        main_->SetTime(0);
    }
    state_ = state;
}

void StatePart::Draw() {
    // enabled_ is sampled here, so a change reaches Submit after the next Draw.
    visible_ = enabled_;
    if (main_ != nullptr) {
        main_->Update();
    }
}

// Moves the clock alone; Draw updates the layout's parts, which is why StepCells calls both.
bool StatePart::Update(int32_t) {
    return main_ != nullptr && main_->Advance() != 0;
}

void StatePart::SetPriority(uint8_t priority) {
    if (main_ != nullptr) {
        main_->SetPartsSortPriority(priority);
    }
}

void StatePart::SetLayer(uint8_t layer) {
    if (main_ != nullptr) {
        main_->SetPartsSortLayer(layer);
    }
}

void StatePart::Restart() {
    if (main_ != nullptr) {
        main_->SetTime(0);
    }
}

void StatePart::Submit() {
    if (main_ != nullptr && visible_ != 0) {
        main_->AddToScene();
    }
}
