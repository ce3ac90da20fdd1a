/*
 * Runs a scrolling list or grid: entries_ holds the items, rows_ the places on the main layout,
 * and top_ is the entry in the first place. Tick drives phase_: 0 opening, 1 taking input, 2
 * playing a decision, 3 decided, 4 cancelled at once, 5 closing, 6 closed. The main layout is
 * stepped first, because fixed parts and entries are drawn at its parts; the focus, the entries
 * and the scroll bar follow. Entry states are 0 idle, 1 opening, 2 closing, 3 and 7 leading to 4
 * (focused), 5 leading to 0, and 6 decided. Create must precede calls that look up anchors.
 */
#include "standard/ui/ListControl.h"

#include <cstdio>
#include <cstring>

#include "standard/core/AppGlobals.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/CapacityRefusal.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/LayoutPart.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvSprite.h"

namespace {

constexpr char kLogOwner[] = "list control";

int32_t Max(int32_t a, int32_t b) {
    return a > b ? a : b;
}

}  // namespace

ListControl::~ListControl() {
    Release();
}

CHeap* ListControl::Heap() const {
    return heap_ != nullptr ? heap_ : MemCurrentHeap();
}

DrawObjectQlvBase* ListControl::Create(const uint8_t* item, const QlvTextureSet* resource,
                                       PadInput* pad, uint32_t flags, int32_t rowCapacity,
                                       int32_t entryCapacity, int32_t columns, int32_t cancelResult,
                                       CHeap* heap) {
    heap_ = heap;
    if (item != nullptr) {
        main_ = QlvManager::CreateDrawObject(item, resource, Heap());
        if (main_ != nullptr) {
            main_->SelectAnimationById(QlvAnimIdForState(1, 0));
        }
    }
    flags_ = flags;
    // Leaving by a direction reports the same result as cancel unless leaveResult_ is changed
    // later.
    cancelResult_ = leaveResult_ = cancelResult;
    if ((flags & kFlagSwapAxes) != 0) {
        // buttons_[0] and [1] go back and forward by a row, [2] and [3] by a column or page. With
        // this flag left and right take the row steps.
        buttons_[0] = kPadLeft;
        buttons_[1] = kPadRight;
        buttons_[2] = kPadUp;
        buttons_[3] = kPadDown;
    }
    {
        // The block ends the heap switch right after the allocations. Old arrays are dropped, but
        // not the parts their entries point to.
        HeapScope scope(Heap());
        delete[] rows_;
        delete[] entries_;
        rows_ = rowCapacity > 0 ? new RowSlot[static_cast<size_t>(rowCapacity)]() : nullptr;
        entries_ = entryCapacity > 0 ? new Entry[static_cast<size_t>(entryCapacity)]() : nullptr;
    }
    rowCapacity_ = rowCapacity > 0 ? rowCapacity : 0;
    entryCapacity_ = entryCapacity > 0 ? entryCapacity : 0;
    rowCount_ = entryCount_ = 0;
    columns_ = columns;
    extraSlot_ = {};
    pad_ = pad;
    return main_;
}

void ListControl::CreateFrameLayout(const uint8_t* item, const QlvTextureSet* resource,
                                    int32_t partId) {
    // The anchor points into the frame, so both are replaced together. StepMain makes the anchor's
    // transform the origin of the main layout.
    DrawObjectQlvBase::Destroy(frame_);
    frame_ = item != nullptr ? QlvManager::CreateDrawObject(item, resource, Heap()) : nullptr;
    frameAnchor_ = frame_ != nullptr ? frame_->FindPartById(partId) : nullptr;
}

void ListControl::CreateFrameLayoutNamed(const uint8_t* item, const QlvTextureSet* resource,
                                         const char* partName) {
    DrawObjectQlvBase::Destroy(frame_);
    frame_ = item != nullptr ? QlvManager::CreateDrawObject(item, resource, Heap()) : nullptr;
    frameAnchor_ =
        frame_ != nullptr && partName != nullptr ? frame_->FindPartByName(partName) : nullptr;
}

// Moves a fixed part that was already added to another place. fixedId is the value AddFixedPart
// returned; an unknown id changes nothing.
void ListControl::SetFixedPartAnchor(int32_t fixedId, int32_t partId) {
    for (ListLink* l = fixedParts_.first; l != nullptr; l = l->next) {
        FixedPart* f = l->Get<FixedPart>();
        if (f->id == fixedId) {
            f->anchor = MainPart(partId);
            return;
        }
    }
}

QlvPart* ListControl::MainPartNamed(const char* name) const {
    return main_ != nullptr && name != nullptr ? main_->FindPartByName(name) : nullptr;
}

bool ListControl::AddRow(int32_t partId, int32_t openDelay, int32_t closeDelay) {
    return AddRowAt(MainPart(partId), openDelay, closeDelay);
}

bool ListControl::AddRowNamed(const char* partName, int32_t openDelay, int32_t closeDelay) {
    return AddRowAt(MainPartNamed(partName), openDelay, closeDelay);
}

bool ListControl::AddRowAt(QlvPart* anchor, int32_t openDelay, int32_t closeDelay) {
    if (rowCount_ >= rowCapacity_) {
        LogCapacityRefused(kLogOwner, "row slot", rowCapacity_);
        return false;
    }
    RowSlot& r = rows_[rowCount_++];
    // Clearing the slot leaves the delays of phases 1 to 4 at 0; index 0 belongs to opening, 5 and
    // 6 to closing.
    r = {};
    r.part = anchor;
    r.delays[0] = openDelay;
    r.delays[5] = r.delays[6] = closeDelay;
    return true;
}

bool ListControl::AttachRowPart(LayoutPart* part, int32_t alternate) {
    if (entryCount_ >= entryCapacity_) {
        LogCapacityRefused(kLogOwner, "entry", entryCapacity_);
        return false;
    }
    Entry& e = entries_[entryCount_++];
    // An entry attached during opening joins in state 1; later it starts idle, without an opening
    // animation.
    e = {part, phase_ == 0 ? 1 : 0, alternate};
    Apply(e);
    return true;
}

void ListControl::SetRowPart(int32_t index, LayoutPart* part, int32_t alternate) {
    if (!IsEntry(index)) {
        return;
    }
    entries_[index] = {part, phase_ == 0 ? 1 : 0, alternate};
    Apply(entries_[index]);
}

// Changes the stored value and leaves the part alone: the next active tick applies it, or
// ApplyRowState does so at once.
void ListControl::SetRowValue(int32_t index, int32_t alternate) {
    if (IsEntry(index)) {
        entries_[index].alternate = alternate;
    }
}

void ListControl::ApplyRowState(int32_t index) {
    if (IsEntry(index)) {
        Apply(entries_[index]);
    }
}

// The extra row lives outside entries_ and does not scroll: it has its own place and is reached
// when the cursor equals index. EntryAt looks in the entries first, so index must not be one of
// theirs.
void ListControl::SetExtraRow(int32_t partId, LayoutPart* part, int32_t index, int32_t openDelay,
                              int32_t closeDelay) {
    extraSlot_ = {};
    extraSlot_.part = main_ != nullptr ? main_->FindPartById(partId) : nullptr;
    extraSlot_.delays[0] = openDelay;
    extraSlot_.delays[5] = extraSlot_.delays[6] = closeDelay;
    extraEntry_ = {part, phase_ == 0 ? 1 : 0, 0};
    Apply(extraEntry_);
    extraIndex_ = index;
}

int32_t ListControl::AddFixedPart(int32_t partId, LayoutPart* part, int32_t openDelay,
                                  int32_t closeDelay) {
    return AddFixedPartAt(MainPart(partId), part, openDelay, closeDelay);
}

int32_t ListControl::AddFixedPartNamed(const char* partName, LayoutPart* part, int32_t openDelay,
                                       int32_t closeDelay) {
    return AddFixedPartAt(MainPartNamed(partName), part, openDelay, closeDelay);
}

int32_t ListControl::AddFixedPartAt(QlvPart* anchor, LayoutPart* part, int32_t openDelay,
                                    int32_t closeDelay) {
    FixedPart* f;
    {
        HeapScope scope(Heap());
        f = new FixedPart;
    }
    if (f == nullptr) {
        return -1;  // the heap has logged its shortage
    }
    f->anchor = anchor;
    f->part = part;
    f->delays[0] = openDelay;
    f->delays[5] = f->delays[6] = closeDelay;
    // Ids count up and freeing the parts does not reset the counter, so an old id does not name a
    // newer part.
    f->id = nextFixedId_++;
    fixedParts_.Append(&f->link, f);
    if (part != nullptr) {
        part->SetState(1, 0);
    }
    return f->id;
}

void ListControl::FreeFixedParts() {
    while (fixedParts_.first != nullptr) {
        FixedPart* f = fixedParts_.first->Get<FixedPart>();
        // The link sits inside the FixedPart, so it has to leave the list before the delete;
        // unlinking also moves first on, which lets the loop end.
        f->link.Unlink();
        delete f;
    }
}

void ListControl::ResetCursor() {
    // Empties the list for refilling: the row places and the arrays stay, and AttachRowPart starts
    // again at entry 0.
    entryCount_ = 0;
    extraIndex_ = kNoExtraRow;
    top_ = 0;
    cursor_ = 0;
    decided_ = -1;
}

ListControl::Entry* ListControl::EntryAt(int32_t i) {
    // Entries win over the extra row; null means that the index names neither, and SetState then
    // does nothing.
    if (IsEntry(i)) {
        return &entries_[i];
    }
    return HasExtra() && i == extraIndex_ ? &extraEntry_ : nullptr;
}

int32_t ListControl::GetEntryState(int32_t i) const {
    return const_cast<ListControl*>(this)->EntryAt(i) != nullptr
               ? const_cast<ListControl*>(this)->EntryAt(i)->state
               : -1;
}

void ListControl::Apply(Entry& e) {
    if (e.part != nullptr) {
        e.part->SetState(e.state, e.alternate);
    }
}

void ListControl::SetState(int32_t i, int32_t state) {
    if (Entry* e = EntryAt(i)) {
        e->state = state;
        Apply(*e);
    }
}

void ListControl::SetAllStates(int32_t state, bool skipCursor) {
    if (main_ != nullptr) {
        main_->SelectAnimationById(QlvAnimIdForState(state, 0));
    }
    for (ListLink* l = fixedParts_.first; l != nullptr; l = l->next) {
        FixedPart* f = l->Get<FixedPart>();
        f->state = state;
        if (f->part != nullptr) {
            f->part->SetState(state, 0);
        }
    }
    for (int32_t i = 0; i < entryCount_; ++i) {
        // Reactivate uses skipCursor so that the row under the cursor keeps its state.
        if (!(skipCursor && i == cursor_)) {
            entries_[i].state = state;
            Apply(entries_[i]);
        }
    }
    if (HasExtra() && !(skipCursor && cursor_ == extraIndex_)) {
        extraEntry_.state = state;
        Apply(extraEntry_);
    }
}

// Bit 0 of mode means that the list has no focus. cursorHidden_ remembers the last answer, so the
// losing (5) and gaining (3) states are set once per change; set on each tick, they would keep the
// row from settling in 0 or 4. With keepClosing, a row in state 2 goes on closing when the focus
// comes back.
void ListControl::Focus(int32_t mode, bool moved, bool keepClosing) {
    if ((mode & 1) != 0) {
        if (cursorHidden_ == 0) {
            SetState(cursor_, 5);
            cursorHidden_ = 1;
        }
        return;
    }
    if (cursorHidden_ != 0 || moved) {
        Entry* e = EntryAt(cursor_);
        if (e != nullptr && !(keepClosing && e->state == 2)) {
            SetState(cursor_, 3);
        }
        cursorHidden_ = 0;
    }
}

bool ListControl::Pressed(int32_t button) const {
    return pad_ != nullptr && pad_->IsPressed(button);
}

bool ListControl::PressedOrRepeat(int32_t button) const {
    return pad_ != nullptr && (pad_->IsPressed(button) || pad_->IsRepeat(button));
}

// Returns the new cursor for this tick's buttons. A wrap round an end needs a fresh press and a
// repeat stops there, so holding a button does not run round the list. The four directions work on
// the same c in turn, so two at once add up.
int32_t ListControl::Move(int32_t c, bool* changed) {
    const int32_t c0 = c;
    const int32_t e = entryCount_;
    const int32_t cols = columns_ < 1 ? 1 : columns_;
    const bool extra = HasExtra();
    const int32_t x = extraIndex_;
    const int32_t last = EndPosition();
    const bool wrapRow = (flags_ & kFlagWrapInRow) != 0;
    const bool noVWrap = (flags_ & kFlagNoVerticalWrap) != 0;
    const bool noHWrap = (flags_ & kFlagNoHorizontalWrap) != 0;
    // Scroll mode has no separate cursor: the window moves and its top is returned as the cursor.
    // With 10 entries and 4 rows top_ stops at 6.
    if ((flags_ & kFlagScroll) != 0) {
        if (PressedOrRepeat(buttons_[0]) && top_ > 0) {
            --top_;
        }
        if (PressedOrRepeat(buttons_[1]) && e > rowCount_ && top_ < e - rowCount_) {
            ++top_;
        }
        *changed = top_ != c0;
        return top_;
    }
    if (PressedOrRepeat(buttons_[0])) {
        const bool fresh = Pressed(buttons_[0]);
        if (extra && c == x) {
            c = e - 1;
        } else {
            c -= cols;
            if (c < 0) {
                if (fresh && !noVWrap) {
                    // With wrapRow the column is kept: 9 entries in 3 columns take 1 to 1 - 3 + 9
                    // = 7. Otherwise the extra row comes next if there is one, else the last
                    // entry.
                    c = wrapRow ? c + e : extra ? x : e - 1;
                } else {
                    c += cols;
                }
            }
        }
    }
    if (PressedOrRepeat(buttons_[1])) {
        const bool fresh = Pressed(buttons_[1]);
        if (extra && c == x) {
            if (fresh && !noVWrap) {
                c = 0;
            }
        } else {
            c += cols;
            if (c >= e) {
                if (extra) {
                    // The extra row lies below the last line and is reached from any column, by a
                    // repeat too.
                    c = x;
                } else if (fresh && !noVWrap) {
                    // The way back with 9 entries in 3 columns: 7 + 3 = 10 becomes 1.
                    c = wrapRow ? c - e : 0;
                } else {
                    c -= cols;
                }
            }
        }
    }
    if (PressedOrRepeat(buttons_[2])) {
        const bool fresh = Pressed(buttons_[2]);
        // A page step replaces the column moves. The cursor stops at 0 before it wraps: from 3
        // with step 5 it goes to 0, and the next fresh press takes it to the last position.
        if (pageStep_ >= 1) {
            if (extra && c == x) {
                c = e - 1;
            } else if (c == 0) {
                if (fresh && !noHWrap) {
                    c = last;
                }
            } else {
                c = Max(c - pageStep_, 0);
            }
        } else if (cols > 1 && !((flags_ & kFlagKeepRow) != 0 && c0 % cols == 0)) {
            // kFlagKeepRow has already stopped a move past the row's edge, judged by the column
            // held at the start of the tick.
            if (extra && c == x) {
                c = e - 1;
            } else {
                --c;
                if (!wrapRow) {
                    if (c < 0) {
                        c = fresh && !noHWrap ? last : 0;
                    }
                } else if (c == -1 || c % cols == cols - 1) {
                    // Stepping left out of a row lands in the last column above it. With 3
                    // columns, 3 becomes 2, and adding 3 gives 5, the end of its own row; a repeat
                    // goes back to 3. -1 is tested by itself because -1 % 3 is -1 in C++, not 2.
                    c = fresh ? c + cols : c + 1;
                }
            }
        }
    }
    if (PressedOrRepeat(buttons_[3])) {
        const bool fresh = Pressed(buttons_[3]);
        if (pageStep_ >= 1) {
            if (extra && c == x) {
                if (fresh && !noHWrap) {
                    c = 0;
                }
            } else {
                const int32_t from = c;
                c += pageStep_;
                if (c >= e) {
                    if (extra) {
                        c = x;
                    } else {
                        // A step past the end first stops on the last entry, and a fresh press
                        // from there wraps. With 10 entries and step 4, 7 goes to 9 and then to 0.
                        c = from == e - 1 && fresh && !noHWrap ? 0 : e - 1;
                    }
                }
            }
        } else if (cols > 1 && !((flags_ & kFlagKeepRow) != 0 && c0 % cols == cols - 1)) {
            if (extra && c == x) {
                if (fresh && !noHWrap) {
                    c = 0;
                }
            } else {
                ++c;
                if (!wrapRow) {
                    if (c >= e) {
                        c = extra ? x : fresh && !noHWrap ? 0 : e - 1;
                    }
                } else if (c % cols == 0) {
                    // The mirror case: with 3 columns, 5 becomes 6, and a fresh press goes back to
                    // 3 while a repeat stays on 5.
                    c = fresh ? c - cols : c - 1;
                }
            }
        }
    }
    // A wrap inside a short last row can name a place past the last entry.
    if (wrapRow && !(extra && c == x)) {
        // With 8 entries in 3 columns, left from 6 gives 5 and then 5 + 3 = 8, which is cut to 7.
        c = c >= e ? e - 1 : c < 0 ? 0 : c;
    }
    *changed = c != c0;
    return c;
}

// Scrolls by whole lines, just far enough to show the cursor. rowCount_ counts places, not lines,
// so a grid of 3 lines and 3 columns has 9.
void ListControl::Follow() {
    const int32_t slots = rowCount_;
    const int32_t cols = columns_ < 1 ? 1 : columns_;
    if (HasExtra() && cursor_ == extraIndex_) {
        // The extra row follows the entries, so the window goes to its end to show the last of
        // them beside it.
        if (entryCount_ > slots) {
            top_ = entryCount_ - slots;
        }
    } else if (cursor_ >= 0 && slots > 0) {
        if (cursor_ < top_) {
            // Rounded down to the start of a line: with 3 columns, cursor 4 gives top 3.
            top_ = cursor_ / cols * cols;
        } else if (cursor_ - top_ >= slots) {
            // Adds the lines that are missing. With 9 places, 3 columns and top 3, cursor 14 lies
            // 2 places past the first hidden one, so (2 / 3 + 1) * 3 = 3 moves top to 6 and shows
            // 6 to 14.
            top_ += ((cursor_ - top_ - slots) / cols + 1) * cols;
        }
    }
}

void ListControl::DrawAt(QlvPart* part, LayoutPart* layoutPart) {
    if (layoutPart == nullptr) {
        return;
    }
    if (part != nullptr && gDraw2DContext != nullptr) {
        gDraw2DContext->PushTransform();
        // The part's drawn transform already holds the screen's origin.
        gDraw2DContext->SetTransform(part->GetDrawnState(), 255);
        layoutPart->SetPriority(part->GetSortByte(0));
        layoutPart->Draw();
        gDraw2DContext->PopTransform();
        return;
    }
    // Without an anchor or a context the part is drawn under the transform already set, and its
    // priority is left alone.
    layoutPart->Draw();
}

// Tells whether the main animation has ended; no layout, or a call without advance, counts as
// ended so that it holds nothing up. The active phase does not advance, so the layout rests at its
// time while the rows move.
bool ListControl::StepMain(bool advance, bool loop) {
    // The frame is drawn at the origin (never advanced) and its anchor becomes the origin.
    if (frame_ != nullptr) {
        frame_->Update();
        if (frameAnchor_ != nullptr && gDraw2DContext != nullptr) {
            gDraw2DContext->SetTransform(frameAnchor_->GetDrawnState(), 255);
        }
    }
    if (main_ == nullptr) {
        return true;
    }
    main_->Update();
    if (!advance) {
        return true;
    }
    const bool done = main_->Advance() != 0;
    if (done && loop) {
        main_->SetTime(0);
    }
    return done;
}

bool ListControl::StepFixedParts(bool loop) {
    bool all = true;
    for (ListLink* l = fixedParts_.first; l != nullptr; l = l->next) {
        FixedPart* f = l->Get<FixedPart>();
        if (f->part == nullptr) {
            continue;
        }
        DrawAt(f->anchor, f->part);
        // The delay is chosen by the phase. Update runs even if an earlier part is unfinished, so
        // the parts all keep moving.
        const bool done = f->part->Update(phase_ >= 0 && phase_ < 7 ? f->delays[phase_] : 0);
        if (done && loop) {
            f->part->Restart();
        }
        all = all && done;
    }
    return all;
}

// With loop a finished part is restarted, with activeRules it goes on according to its state, and
// with neither it rests on its last frame. Opening and closing use neither, since they end when
// all parts are finished together.
bool ListControl::StepEntries(bool activeRules, bool loop) {
    bool all = true;
    auto step = [&](Entry& e, const RowSlot* slot) {
        if (e.part == nullptr) {
            return;
        }
        // An entry outside the window has no slot. It is not drawn but is still updated, so a
        // state change completes out of sight, and it counts in the result.
        if (slot != nullptr) {
            DrawAt(slot->part, e.part);
        }
        const int32_t delay =
            slot != nullptr && phase_ >= 0 && phase_ < 7 ? slot->delays[phase_] : 0;
        const bool done = e.part->Update(delay);
        all = all && done;
        if (!done) {
            return;
        }
        if (loop) {
            e.part->Restart();
        } else if (activeRules) {
            if (e.state == 0 || e.state == 4) {
                e.part->Restart();
            } else if (e.state == 3 || e.state == 7) {
                e.state = 4;
                Apply(e);
            } else if (e.state == 5) {
                e.state = 0;
                Apply(e);
            }
        }
    };
    for (int32_t i = 0; i < entryCount_; ++i) {
        const bool visible = i >= top_ && i < top_ + rowCount_;
        // With top_ 3 and 4 rows, entries 3 to 6 are visible and entry 5 uses rows_[2].
        step(entries_[i], visible ? &rows_[i - top_] : nullptr);
    }
    if (HasExtra()) {
        step(extraEntry_, &extraSlot_);
    }
    return all;
}

QlvPart* ListControl::MainPart(int32_t id) const {
    return main_ != nullptr ? main_->FindPartById(id) : nullptr;
}

void ListControl::CreateScrollBar(int32_t barAnchorId, const uint8_t* barItem,
                                  const QlvTextureSet* barResource, int32_t trackTopId,
                                  int32_t trackBottomId, const uint8_t* knobItem,
                                  const QlvTextureSet* knobResource) {
    // The anchors are parts of main_, so Create has to come first. The two track parts mark the
    // range in which ScrollStep places the knob.
    barAnchor_ = MainPart(barAnchorId);
    trackTop_ = MainPart(trackTopId);
    trackBottom_ = MainPart(trackBottomId);
    DrawObjectQlvBase::Destroy(bar_);
    DrawObjectQlvBase::Destroy(knob_);
    bar_ =
        barItem != nullptr ? QlvManager::CreateDrawObject(barItem, barResource, Heap()) : nullptr;
    knob_ = knobItem != nullptr ? QlvManager::CreateDrawObject(knobItem, knobResource, Heap())
                                : nullptr;
    knobEnd_ = knob_ != nullptr ? knob_->FindPartById(0x10001) : nullptr;
    knobBody_ = knob_ != nullptr ? knob_->FindPartById(0x10002) : nullptr;
}

// The end part keeps its height with its lower edge at the knob's end; the body's lower edge
// meets the end part's upper edge. Corners 1 and 3 are the lower ones.
void ListControl::StretchKnob() {
    // Called after the knob is drawn at knobY_. With knobY_ 40, length 60 and an end part 8 high,
    // the end covers 92 to 100 and the body stops at 92; without an end part the body runs to 100.
    const float bottom = knobY_ + knobLength_;
    float endTop = bottom;
    QlvSpriteNode* end = knobEnd_ != nullptr ? knobEnd_->GetSpriteNode() : nullptr;
    if (end != nullptr && end->MainQuad() != nullptr) {
        Draw2DPoint c[4];
        end->GetCorners(c);
        const float h = c[1].y - c[0].y;
        endTop = bottom - h;
        c[0].y = c[2].y = endTop;
        c[1].y = c[3].y = bottom;
        end->SetCorners(c);
    }
    QlvSpriteNode* body = knobBody_ != nullptr ? knobBody_->GetSpriteNode() : nullptr;
    if (body != nullptr && body->MainQuad() != nullptr) {
        Draw2DPoint c[4];
        body->GetCorners(c);
        // The upper corners are written back unchanged, so the body is stretched and not moved.
        c[1].y = c[3].y = endTop;
        body->SetCorners(c);
    }
}

void ListControl::CreateArrows(int32_t upAnchorId, const uint8_t* upItem,
                               const QlvTextureSet* upResource, int32_t downAnchorId,
                               const uint8_t* downItem, const QlvTextureSet* downResource) {
    upAnchor_ = MainPart(upAnchorId);
    downAnchor_ = MainPart(downAnchorId);
    DrawObjectQlvBase::Destroy(upArrow_);
    DrawObjectQlvBase::Destroy(downArrow_);
    upArrow_ =
        upItem != nullptr ? QlvManager::CreateDrawObject(upItem, upResource, Heap()) : nullptr;
    downArrow_ = downItem != nullptr ? QlvManager::CreateDrawObject(downItem, downResource, Heap())
                                     : nullptr;
}

void ListControl::ScrollStep() {
    // When everything fits there is nothing to scroll. Past this test entryCount_ is above 0,
    // which the divisions below need.
    if (entryCount_ <= rowCount_) {
        return;
    }
    // Draws at the part, advances and loops.
    auto run = [](DrawObjectQlvBase* o, const QlvPart* at, float x, float y) {
        if (o == nullptr) {
            return;
        }
        if (gDraw2DContext != nullptr) {
            gDraw2DContext->PushTransform();
            if (at != nullptr) {
                gDraw2DContext->SetTransform(at->GetDrawnState(), 255);
            } else {
                gDraw2DContext->Translate(x, y);
            }
        }
        if (at != nullptr) {
            o->SetPartsSortPriority(at->GetSortByte(0));
        }
        o->Update();
        if (o->Advance() != 0) {
            o->SetTime(0);
        }
        if (gDraw2DContext != nullptr) {
            gDraw2DContext->PopTransform();
        }
    };
    run(bar_, barAnchor_, 0.0f, 0.0f);
    if (knob_ != nullptr && trackTop_ != nullptr && trackBottom_ != nullptr) {
        float x0, y0, x1, y1;
        trackTop_->GetPosition(&x0, &y0);
        trackBottom_->GetPosition(&x1, &y1);
        // On a track from 100 to 300 with 20 entries, 5 rows and top_ 10, the knob starts at 200
        // and is 50 long. At the last top_, 15, it covers 250 to 300 and so ends exactly at the
        // track's end.
        knobY_ = y0 + (y1 - y0) * static_cast<float>(top_) / static_cast<float>(entryCount_);
        knobLength_ = (y1 - y0) * static_cast<float>(rowCount_) / static_cast<float>(entryCount_);
        run(knob_, nullptr, x0, knobY_);
        StretchKnob();
    }
    // "move" while the timer runs, then "go" while there is more to scroll to, else "end".
    auto arrow = [&](DrawObjectQlvBase* o, const QlvPart* at, int32_t* timer, bool more) {
        // The value is read before the countdown, so a timer of 10 gives ten steps of "move". It
        // also runs down when there is no arrow to draw.
        const int32_t t = *timer;
        if (*timer > 0) {
            --*timer;
        }
        if (o == nullptr) {
            return;
        }
        const char* name = t >= 1 ? "move" : more ? "go" : "end";
        const char* now = o->GetAnimationName();
        // Selected when the name changes and not on each step, so a running animation goes on.
        if (now == nullptr || std::strcmp(now, name) != 0) {
            o->SelectAnimationByName(name);
        }
        run(o, at, 0.0f, 0.0f);
    };
    arrow(upArrow_, upAnchor_, &upTimer_, top_ > 0);
    arrow(downArrow_, downAnchor_, &downTimer_, top_ + rowCount_ < entryCount_);
}

bool ListControl::AnimationStep(int32_t mode) {
    // The three steps run before their results are joined; a short circuit would leave rows
    // undrawn while the main layout is busy.
    const bool mainDone = StepMain(true, false);
    const bool fixedDone = StepFixedParts(false);
    Focus(mode, false, true);
    const bool entriesDone = StepEntries(false, false);
    ScrollStep();
    return mainDone && fixedDone && entriesDone;
}

// Serves the tick of a cancel at once: the parts loop on, with no closing state set.
void ListControl::DecidedStep(int32_t mode) {
    StepMain(true, true);
    StepFixedParts(true);
    Focus(mode, false, true);
    StepEntries(false, true);
    ScrollStep();
}

// Returns 1 when a phase has reached its end, such as opened, decided or closed. The outputs are
// written after the phase code and hold this tick's values. slot is decided_ - top_, a row place
// when an entry inside the window was decided, and negative while decided_ is -1.
int32_t ListControl::Tick(int32_t* decided, int32_t* cursor, int32_t* slot, float position[2],
                          int32_t mode) {
    int32_t result = 0;
    switch (phase_) {
        case 0:
            // The added bit keeps the cursor's row unfocused for as long as the list opens.
            if (AnimationStep(mode | 1)) {
                SetAllStates(0, false);
                phase_ = 1;
                result = 1;
            }
            break;
        case 1: {
            bool cancel = false;
            bool leave = false;
            if ((flags_ & kFlagNoCancel) == 0 && pad_ != nullptr) {
                cancel = pad_->IsCancelPressed();
                if (!cancel && (flags_ & kFlagLeaveByDirection) != 0) {
                    // Going back from 0 or on from the last position leaves the list, by a repeat
                    // too. kFlagNoCancel turns this off together with cancel.
                    leave = (PressedOrRepeat(buttons_[0]) && cursor_ == 0) ||
                            (PressedOrRepeat(buttons_[1]) && cursor_ == EndPosition());
                }
            }
            bool toCancelRow = false;
            if (cancel || leave) {
                MenuPlaySe(2);
                if (cancelRow_ >= 0) {
                    // A cancel row takes the cursor and the list stays open.
                    toCancelRow = true;
                } else {
                    pad_->Consume();
                    decided_ = leave ? leaveResult_ : cancelResult_;
                    // At once, the result is reported now and the rows get no closing state.
                    // Otherwise the closing states are set and stepped in this same tick, so the
                    // frame is still drawn.
                    if ((flags_ & kFlagCancelAtOnce) != 0) {
                        phase_ = 4;
                        DecidedStep(mode);
                        result = 1;
                    } else {
                        SetAllStates(2, false);
                        if (AnimationStep(mode)) {
                            phase_ = 6;
                            result = 1;
                        } else {
                            phase_ = 5;
                        }
                    }
                    break;
                }
            }
            StepMain(false, false);
            StepFixedParts(true);
            const int32_t c0 = cursor_;
            const int32_t top0 = top_;
            bool changed = false;
            if (toCancelRow) {
                cursor_ = cancelRow_;
            } else if (entryCount_ > 0) {
                cursor_ = Move(cursor_, &changed);
                if (changed) {
                    MenuPlaySe(1);
                }
            }
            // Runs after a jump to the cancel row too, and before the decision, which needs the
            // final top_ to find the row's place.
            Follow();
            const bool moved = cursor_ != c0;
            if (entryCount_ > 0 || HasExtra()) {
                if (moved) {
                    // The old row is sent to 5 before Focus gives the new one its state.
                    SetState(c0, 5);
                }
                Focus(mode, moved, false);
            }
            if ((flags_ & kFlagNoDecide) == 0 && pad_ != nullptr && pad_->IsEnterPressed() &&
                (entryCount_ > 0 || (HasExtra() && cursor_ == extraIndex_)) && cursor_ >= 0) {
                pad_->Consume();
                MenuPlaySe(0);
                if ((flags_ & kFlagDecideAtOnce) == 0) {
                    SetState(cursor_, 6);
                }
                decided_ = cursor_;
                const int32_t s = cursor_ - top_;
                // The position is written for an entry standing in a row place; for the extra row
                // the caller's values stay as they were.
                if (IsEntry(cursor_) && s >= 0 && s < rowCount_ && rows_[s].part != nullptr &&
                    position != nullptr) {
                    rows_[s].part->GetPosition(&position[0], &position[1]);
                }
                phase_ = (flags_ & kFlagDecideAtOnce) != 0 ? 3 : 2;
            }
            // This also passes on alternates that SetRowValue changed since the last tick.
            for (int32_t i = 0; i < entryCount_; ++i) {
                Apply(entries_[i]);
            }
            if (HasExtra()) {
                Apply(extraEntry_);
            }
            if ((flags_ & kFlagScroll) == 0) {
                // The window has moved, so the arrow on that side plays "move" for ten steps.
                if (top_ < top0) {
                    upTimer_ = 10;
                } else if (top_ > top0) {
                    downTimer_ = 10;
                }
            }
            StepEntries(true, false);
            ScrollStep();
            // A decision with an animation answers 1 here, then 0 until the animation ends in
            // phase 2. One made at once answers 0 here and 1 from the next tick on.
            result = phase_ == 2 ? 1 : 0;
            break;
        }
        case 2: {
            StepMain(true, true);
            StepFixedParts(true);
            Focus(mode, false, true);
            Entry* decidedEntry = EntryAt(cursor_);
            // A decision without a part has nothing to play and ends in this tick.
            bool decidedDone = decidedEntry == nullptr || decidedEntry->part == nullptr;
            auto step = [&](Entry& e, const RowSlot* slotOf) {
                if (e.part == nullptr) {
                    return;
                }
                if (slotOf != nullptr) {
                    DrawAt(slotOf->part, e.part);
                }
                const bool done = e.part->Update(0);
                // The end of the decided row's animation ends the phase. Other rows may finish
                // losing the cursor but are not restarted.
                if (&e == decidedEntry) {
                    decidedDone = done;
                } else if (done && e.state == 5) {
                    e.state = 0;
                    Apply(e);
                }
            };
            for (int32_t i = 0; i < entryCount_; ++i) {
                const bool visible = i >= top_ && i < top_ + rowCount_;
                step(entries_[i], visible ? &rows_[i - top_] : nullptr);
            }
            if (HasExtra()) {
                step(extraEntry_, &extraSlot_);
            }
            ScrollStep();
            if (decidedDone) {
                phase_ = 3;
                result = 1;
            }
            break;
        }
        case 3:
        case 4:
            // The answer stays 1 on each tick until a call such as Resume, Reopen or Close changes
            // the phase.
            AnimationStep(mode);
            result = 1;
            break;
        case 5:
        case 6:
            if (AnimationStep(mode)) {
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
    if (slot != nullptr) {
        *slot = decided_ - top_;
    }
    return result;
}

void ListControl::Submit() {
    if (frame_ != nullptr) {
        frame_->AddToScene();
    }
    if (main_ != nullptr) {
        main_->AddToScene();
    }
    for (ListLink* l = fixedParts_.first; l != nullptr; l = l->next) {
        if (FixedPart* f = l->Get<FixedPart>(); f->part != nullptr) {
            f->part->Submit();
        }
    }
    // Entries outside the window were not drawn at a row place, so they are not submitted.
    for (int32_t i = top_; i < top_ + rowCount_ && i < entryCount_; ++i) {
        if (i >= 0 && entries_[i].part != nullptr) {
            entries_[i].part->Submit();
        }
    }
    if (HasExtra() && extraEntry_.part != nullptr) {
        extraEntry_.part->Submit();
    }
    // Opening and closing leave out the scroll bar and arrows, although ScrollStep goes on
    // updating them.
    if (phase_ >= 1 && phase_ <= 4 && entryCount_ > rowCount_) {
        for (DrawObjectQlvBase* o : {bar_, knob_, upArrow_, downArrow_}) {
            if (o != nullptr) {
                o->AddToScene();
            }
        }
    }
}

void ListControl::SetLayer(uint8_t layer) {
    for (DrawObjectQlvBase* o : {frame_, main_, bar_, knob_, upArrow_, downArrow_}) {
        if (o != nullptr) {
            o->SetPartsSortLayer(layer);
        }
    }
    for (ListLink* l = fixedParts_.first; l != nullptr; l = l->next) {
        if (FixedPart* f = l->Get<FixedPart>(); f->part != nullptr) {
            f->part->SetLayer(layer);
        }
    }
    // Entries outside the window are included, so they have the layer when they scroll in. Parts
    // attached later do not get it from here.
    for (int32_t i = 0; i < entryCount_; ++i) {
        if (entries_[i].part != nullptr) {
            entries_[i].part->SetLayer(layer);
        }
    }
    if (extraEntry_.part != nullptr) {
        extraEntry_.part->SetLayer(layer);
    }
}

// Moves the cursor without a sound or the losing animation, and does nothing during opening. top_
// is not touched; Follow brings the row into view on the next active tick.
void ListControl::SetCursor(int32_t index) {
    if (phase_ == 0 || index == cursor_) {
        return;
    }
    SetState(cursor_, 0);
    SetState(index, 3);
    cursor_ = index;
}

void ListControl::Reactivate() {
    SetAllStates(0, true);
    // decided_ may hold a cancel or leave result instead of an entry, so those results must differ
    // from the indexes that can be decided; an entry with the same number would not get its focus
    // back.
    if (decided_ >= 0 && decided_ != cancelResult_ && decided_ != leaveResult_ &&
        cursorHidden_ == 0) {
        SetState(decided_, 4);
    }
    decided_ = -1;
    phase_ = 1;
}

void ListControl::Resume() {
    SetAllStates(0, false);
    const bool real = decided_ >= 0 && decided_ != cancelResult_ && decided_ != leaveResult_;
    if ((phase_ == 2 || phase_ == 3) && real) {
        Entry* e = EntryAt(decided_);
        // A part with a nonzero tag gets state 7, which plays once and passes to 4; others go
        // straight to 4.
        SetState(decided_, e != nullptr && e->part != nullptr && e->part->GetTag() != 0 ? 7 : 4);
        cursor_ = decided_;
    } else if (phase_ == 4) {
        // After a cancel at once decided_ names no row, so the row under the cursor takes the
        // focus.
        SetState(cursor_, 4);
    }
    phase_ = 1;
    decided_ = -1;
}

void ListControl::Reopen() {
    SetAllStates(1, false);
    decided_ = -1;
    // Marking the cursor as hidden keeps Focus from sending its row to 5 during opening, and makes
    // the first focused tick afterwards give it state 3.
    cursorHidden_ = 1;
    phase_ = 0;
}

void ListControl::Close() {
    // decided_ stays, so Tick goes on reporting the last result while the list closes.
    SetAllStates(2, false);
    phase_ = 5;
}

void ListControl::Release() {
    DrawObjectQlvBase::Destroy(main_);
    main_ = nullptr;
    // These two point into knob_, which is destroyed next.
    knobEnd_ = knobBody_ = nullptr;
    for (DrawObjectQlvBase** o : {&frame_, &bar_, &knob_, &upArrow_, &downArrow_}) {
        DrawObjectQlvBase::Destroy(*o);
        *o = nullptr;
    }
    if (rows_ != nullptr || entries_ != nullptr) {
        // Follows the heap rule used in Create. The layout parts of the rows, the extra row and
        // the fixed parts are not deleted here.
        HeapScope scope(Heap());
        delete[] rows_;
        delete[] entries_;
    }
    rows_ = nullptr;
    entries_ = nullptr;
    FreeFixedParts();
    rowCapacity_ = rowCount_ = entryCapacity_ = entryCount_ = 0;
    columns_ = 0;
    extraIndex_ = kNoExtraRow;
}
