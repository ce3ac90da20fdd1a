/*
 * Stacks message texts inside an animated layout item and derives scroll limits, thumb and arrows
 * from the line counts. Init comes first, since the other setup calls return at once without an
 * item; SetSlotCount and ReserveTextRows then make room for AddTextRow, and SetRowMessage fills
 * rows by index. Draw reads the pad, moves the offset and counts the lines again, so both its
 * scroll limit and Submit rely on the total of the latest completed count. Update advances the
 * animations of item, frame and thumb and reports when they end.
 */
#include "standard/ui/ScrollListPart.h"

#include <cmath>
#include <new>

#include "standard/sys/InputManager.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/ScreenFrameworkServices.h"

// Reads the depth at the moment of the call, so the text sorts with the part it is attached to.
// The window is null until AddTextRow links it.
void ScrollListRowModifier::Draw() {
    if (window != nullptr) {
        window->SetDepth(ScreenDrawDepth());
        window->Reveal();
    }
}

ScrollListPart::~ScrollListPart() {
    Release();
}

// An existing item is overwritten, not destroyed, so a second Init needs Release first.
// visibleLines is the view height in text lines and feeds the scroll limit, the thumb length and
// the down arrow.
void ScrollListPart::Init(const uint8_t* layoutItem, const QlvTextureSet* resource, PadInput* pad,
                          int32_t visibleLines, CHeap* heap) {
    visibleLines_ = visibleLines;
    pad_ = pad;
    heap_ = heap;
    item_ = QlvManager::CreateDrawObject(layoutItem, resource, heap);
}

// Slot numbering restarts at 0, so this belongs before the first AddTextRow; each text row takes
// one slot.
void ScrollListPart::SetSlotCount(int32_t n) {
    if (item_ == nullptr) {
        return;
    }
    slotCapacity_ = n;
    item_->CreateAttachments(n);
    slotsUsed_ = 0;
}

// Works once until Release. Each modifier keeps the address of its row's window, and the item is
// handed the modifier's address, so the rows must not move and the array never grows.
void ScrollListPart::ReserveTextRows(int32_t n) {
    if (item_ == nullptr || textRows_ != nullptr || n <= 0) {
        return;
    }
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    void* block = MemAlloc(sizeof(ScrollListTextRow) * static_cast<size_t>(n), __FILE__, __LINE__);
    if (block == nullptr) {
        return;
    }
    textRows_ = static_cast<ScrollListTextRow*>(block);
    // Every row is constructed now, used or not, which is why Release destroys by capacity.
    for (int32_t i = 0; i < n; ++i) {
        new (&textRows_[i]) ScrollListTextRow;
    }
    textRowCapacity_ = n;
    textRowCount_ = 0;
}

// The two parts mark opposite corners of the text area: Draw puts the text at partA and takes the
// distances to partB as the clip size. A call beyond the reserved rows is ignored. The row adds no
// lines until SetRowMessage marks it as shown.
void ScrollListPart::AddTextRow(int32_t partIdA, int32_t partIdB, int32_t windowKind) {
    if (item_ == nullptr || textRowCount_ >= textRowCapacity_) {
        return;
    }
    ScrollListTextRow& row = textRows_[textRowCount_];
    row.partA = item_->FindPartById(partIdA);
    row.partB = item_->FindPartById(partIdB);
    row.window.Create(heap_, windowKind);
    row.window.SetMode(MessageTextWindow::kModeClipped);
    row.window.SetLineHeightKind(3);
    row.modifier.window = &row.window;
    item_->AttachById(slotsUsed_, partIdA, &row.modifier);
    ++textRowCount_;
    ++slotsUsed_;
    row.shown = false;
    offset_ = 0;
}

void ScrollListPart::SetRowMessage(int32_t i, const MessageTable* table, int32_t messageId) {
    if (i < 0 || i >= textRowCount_) {
        return;
    }
    textRows_[i].window.SetMessageTable(table);
    textRows_[i].window.SetMessage(messageId);
    textRows_[i].shown = true;
    // The new text may have fewer lines than the old offset, so reading starts again at the top.
    offset_ = 0;
}

// The anchors are parts of the item, so Draw can move the separate frame and thumb objects to
// wherever the item's layout puts them. The end and stretch parts belong to the thumb itself and
// are used to size it.
void ScrollListPart::SetupScrollBar(int32_t frameAnchorId, const uint8_t* frameItem,
                                    const QlvTextureSet* frameResource, int32_t trackTopId,
                                    int32_t trackBottomId, const uint8_t* thumbItem,
                                    const QlvTextureSet* thumbResource) {
    if (item_ == nullptr) {
        return;
    }
    frameAnchor_ = item_->FindPartById(frameAnchorId);
    trackTop_ = item_->FindPartById(trackTopId);
    trackBottom_ = item_->FindPartById(trackBottomId);
    frame_ = QlvManager::CreateDrawObject(frameItem, frameResource, heap_);
    thumb_ = QlvManager::CreateDrawObject(thumbItem, thumbResource, heap_);
    if (thumb_ != nullptr) {
        thumbEnd_ = thumb_->FindPartById(kThumbEnd);
        thumbStretch_ = thumb_->FindPartById(kThumbStretch);
    }
}

void ScrollListPart::SetupArrows(int32_t upAnchorId, const uint8_t* upItem,
                                 const QlvTextureSet* upResource, int32_t downAnchorId,
                                 const uint8_t* downItem, const QlvTextureSet* downResource) {
    if (item_ == nullptr) {
        return;
    }
    upAnchor_ = item_->FindPartById(upAnchorId);
    downAnchor_ = item_->FindPartById(downAnchorId);
    up_ = QlvManager::CreateDrawObject(upItem, upResource, heap_);
    down_ = QlvManager::CreateDrawObject(downItem, downResource, heap_);
}

// Can be repeated, since pointers and counts are cleared; the destructor relies on that after an
// explicit call. The item goes before the rows because it was given the addresses of their
// modifiers. The part pointers are dropped too, as they pointed into the destroyed objects.
void ScrollListPart::Release() {
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    for (DrawObjectQlvBase** o : {&item_, &frame_, &thumb_, &up_, &down_}) {
        DrawObjectQlvBase::Destroy(*o);
        *o = nullptr;
    }
    if (textRows_ != nullptr) {
        for (int32_t i = 0; i < textRowCapacity_; ++i) {
            textRows_[i].window.Release();
            // The rows were built by placement new in raw memory, so the destructor must be called
            // by hand before MemFree.
            textRows_[i].~ScrollListTextRow();
        }
        MemFree(textRows_);
        textRows_ = nullptr;
    }
    textRowCapacity_ = textRowCount_ = slotsUsed_ = slotCapacity_ = 0;
    frameAnchor_ = trackTop_ = trackBottom_ = thumbEnd_ = thumbStretch_ = nullptr;
    upAnchor_ = downAnchor_ = nullptr;
}

// Asking for the current state again does nothing, so repeated calls do not restart the animation;
// a different alternate alone does not count as a change.
void ScrollListPart::SetState(int32_t state, int32_t alternate) {
    if (item_ == nullptr || !active_ || state == state_) {
        return;
    }
    state_ = state;
    item_->SelectAnimationById(QlvAnimIdForState(state, alternate));
    item_->SetTime(0);
    finished_ = false;
}

// The countdown's value before the decrement picks the animation: from 2, two calls play "move",
// and the third plays "go" or "end" according to more. The countdown runs even when there is no
// arrow.
void ScrollListPart::DrawArrow(DrawObjectQlvBase* arrow, QlvPart* anchor, int32_t* countdown,
                               bool more) {
    const int32_t before = (*countdown)--;
    if (arrow == nullptr) {
        return;
    }
    arrow->SelectAnimationByName(before >= 1 ? "move" : (more ? "go" : "end"));
    if (anchor != nullptr) {
        float x;
        float y;
        anchor->GetPosition(&x, &y);
        if (arrow->Root() != nullptr) {
            arrow->Root()->SetPosition(x, y);
        }
        arrow->SetPartsSortPriority(anchor->GetSortPriority());
    }
    arrow->Update();
}

void ScrollListPart::Draw() {
    if (pad_ != nullptr) {
        // The limits use the line total of the previous Draw, as this one has not counted yet.
        // With 12 lines and 5 visible the offset stays within 0 to 7.
        if ((pad_->IsPressed(kButtonUp) || pad_->IsRepeat(kButtonUp)) && offset_ > 0) {
            --offset_;
        }
        if (visibleLines_ < totalLines_ &&
            (pad_->IsPressed(kButtonDown) || pad_->IsRepeat(kButtonDown)) &&
            offset_ < totalLines_ - visibleLines_) {
            ++offset_;
        }
    }
    if (item_ == nullptr) {
        return;
    }
    item_->Update();
    totalLines_ = 0;
    int32_t running = 0;
    for (int32_t i = 0; i < textRowCount_; ++i) {
        ScrollListTextRow& row = textRows_[i];
        if (row.partA == nullptr || row.partB == nullptr) {
            continue;
        }
        float ax;
        float ay;
        float bx;
        float by;
        row.partA->GetPosition(&ax, &ay);
        row.partB->GetPosition(&bx, &by);
        const int32_t lineHeight = row.window.GetLineHeight();
        row.window.SetBasePosition(static_cast<int32_t>(ax), static_cast<int32_t>(ay));
        row.window.SetPosition(static_cast<int32_t>(ax),
                               static_cast<int32_t>(ay) + running - lineHeight * offset_);
        // fabs keeps the size positive whichever side of partA the other part lies on.
        row.window.SetClipSize(static_cast<int32_t>(std::fabs(bx - ax)),
                               static_cast<int32_t>(std::fabs(by - ay)));
        row.window.SetColour(row.partA->GetTextColor());
        row.window.Draw();
        // A row without a message is still placed and drawn, but takes no room in the stack.
        if (row.shown) {
            totalLines_ += row.window.GetLineCount();
            running += row.window.GetLineCount() * lineHeight;
        }
    }
    if (frame_ != nullptr && frameAnchor_ != nullptr) {
        float x;
        float y;
        frameAnchor_->GetPosition(&x, &y);
        if (frame_->Root() != nullptr) {
            frame_->Root()->SetPosition(x, y);
        }
        frame_->SetPartsSortPriority(frameAnchor_->GetSortPriority());
        frame_->Update();
    }
    // With no line shown there is no share to show.
    if (thumb_ != nullptr && trackTop_ != nullptr && trackBottom_ != nullptr && totalLines_ > 0) {
        float tx;
        float ty;
        float bx;
        float by;
        trackTop_->GetPosition(&tx, &ty);
        trackBottom_->GetPosition(&bx, &by);
        const float span = by - ty;
        // For a track from 100 to 300 with 20 lines, 5 visible and offset 10, the thumb starts at
        // 200 and is 50 long; at the last offset, 15, it ends exactly at 300. The test for
        // totalLines_ above also keeps both divisions defined.
        const float y = ty + span * static_cast<float>(offset_) / static_cast<float>(totalLines_);
        const float length =
            span * static_cast<float>(visibleLines_) / static_cast<float>(totalLines_);
        if (thumb_->Root() != nullptr) {
            thumb_->Root()->SetPosition(tx, y);
        }
        thumb_->SetPartsSortPriority(trackTop_->GetSortPriority());
        thumb_->Update();
        if (thumbEnd_ != nullptr) {
            float ex;
            float ey;
            thumbEnd_->GetPosition(&ex, &ey);
            // The end part's bottom edge lands on the thumb's end, and the stretch part fills the
            // gap from its own top. With y 200, length 50 and an end part 8 high, endTop is 242; a
            // stretch part at 210 becomes 32 high.
            const float endTop = y + length - thumbEnd_->GetHeight();
            thumbEnd_->SetPosition(ex, endTop);
            if (thumbStretch_ != nullptr) {
                float sx;
                float sy;
                thumbStretch_->GetPosition(&sx, &sy);
                thumbStretch_->SetHeight(static_cast<int16_t>(endTop - sy));
            }
        }
    }
    DrawArrow(up_, upAnchor_, &upCountdown_, offset_ > 0);
    DrawArrow(down_, downAnchor_, &downCountdown_, offset_ + visibleLines_ < totalLines_);
    if (down_ != nullptr && down_->Advance() != 0) {
        down_->SetTime(0);
    }
}

// While active, returns true only if item, frame and thumb all report their end in this same call;
// finished_ follows the item alone. While inactive, the animations loop and the result is true.
bool ScrollListPart::Update(int32_t) {
    bool done = true;
    for (DrawObjectQlvBase* o : {item_, frame_, thumb_}) {
        if (o == nullptr) {
            continue;
        }
        // Advance is called before the && below, so an unfinished object does not stop the later
        // ones from advancing.
        const bool finished = o->Advance() != 0;
        if (active_) {
            if (o == item_ && finished) {
                finished_ = true;
            }
            done = done && finished;
        } else if (finished) {
            o->SetTime(0);
        }
    }
    return active_ ? done : true;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture; the value travels as an
// argument instead.
void ScrollListPart::ForEachObject(void (*f)(DrawObjectQlvBase*, uint8_t), uint8_t value) {
    for (DrawObjectQlvBase* o : {item_, frame_, thumb_, up_, down_}) {
        if (o != nullptr) {
            f(o, value);
        }
    }
}

// For frame, thumb and arrows this lasts until the next Draw, which copies the priority of their
// anchors where these exist.
void ScrollListPart::SetPriority(uint8_t priority) {
    ForEachObject([](DrawObjectQlvBase* o, uint8_t b) { o->SetPartsSortPriority(b); }, priority);
}

void ScrollListPart::SetLayer(uint8_t layer) {
    ForEachObject([](DrawObjectQlvBase* o, uint8_t b) { o->SetPartsSortLayer(b); }, layer);
}

// Replays the current state from its start, which SetState refuses to do for a state already set.
void ScrollListPart::Restart() {
    if (item_ == nullptr || !active_) {
        return;
    }
    for (DrawObjectQlvBase* o : {item_, frame_, thumb_}) {
        if (o != nullptr) {
            o->SetTime(0);
        }
    }
    finished_ = false;
}

void ScrollListPart::Submit() {
    if (!visibleFlag_ || item_ == nullptr) {
        return;
    }
    item_->AddToScene();
    // Bar and arrows appear only when the text overflows: 5 lines in a view of 5 leave them out.
    if (visibleLines_ < totalLines_) {
        for (DrawObjectQlvBase* o : {frame_, thumb_, up_, down_}) {
            if (o != nullptr) {
                o->AddToScene();
            }
        }
    }
}
