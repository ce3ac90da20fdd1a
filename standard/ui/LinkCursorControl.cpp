/*
 * Runs a menu cursor that follows per-entry links, as a state machine advanced by Tick. phase_
 * goes from 4 (opening) to 0 (taking input); a decision leads through 5 to 2, a cancel or Close
 * through 1 to 3, and Resume and Reopen lead back to 0 and 4. Entry states reach the parts through
 * Apply: 1 opening, 0 idle, 3 gaining the cursor, 4 holding it, 5 losing it, 6 decided, 2 closing.
 * Create and AllocEntries come before AddEntry, which needs the main layout for its anchors and a
 * free place in the array.
 */
#include "standard/ui/LinkCursorControl.h"

#include <cstdio>

#include "standard/core/AppGlobals.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/CapacityRefusal.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/LayoutPart.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/QlvManager.h"

LinkCursorControl::~LinkCursorControl() {
    Release();
}

CHeap* LinkCursorControl::Heap() const {
    return heap_ != nullptr ? heap_ : MemCurrentHeap();
}

DrawObjectQlvBase* LinkCursorControl::Create(const uint8_t* item, const QlvTextureSet* resource,
                                             PadInput* pad, uint32_t flags, int32_t cursor,
                                             int32_t cancelResult, CHeap* heap) {
    heap_ = heap;
    flags_ = flags;
    if (item != nullptr) {
        main_ = QlvManager::CreateDrawObject(item, resource, Heap());
        if (main_ != nullptr) {
            main_->SelectAnimationById(0x10002);
        }
    }
    cursor_ = cursor;
    cancelResult_ = cancelResult;
    pad_ = pad;
    return main_;
}

void LinkCursorControl::AllocEntries(int32_t n) {
    HeapScope scope(Heap());
    // The old entries go, but not their parts, which the array merely points to.
    delete[] entries_;
    entries_ = n > 0 ? new Entry[static_cast<size_t>(n)]() : nullptr;
    entryCapacity_ = n > 0 ? n : 0;
    entryCount_ = 0;
}

bool LinkCursorControl::AddEntry(int32_t partId, LayoutPart* part, int32_t id, int32_t up,
                                 int32_t down, int32_t left, int32_t right, int32_t alternate) {
    if (entryCount_ >= entryCapacity_) {
        LogCapacityRefused("link cursor", "entry", entryCapacity_);
        return false;
    }
    Entry& e = entries_[entryCount_++];
    // State 1 matches the opening phase. A null anchor means that the part is drawn without an
    // offset of its own. Links are ids, so a neighbour may be added later.
    e = {id,
         alternate,
         main_ != nullptr ? main_->FindPartById(partId) : nullptr,
         part,
         1,
         0,
         {up, down, left, right}};
    Apply(e);
    return true;
}

LinkCursorControl::Entry* LinkCursorControl::FindEntry(int32_t id) const {
    // Decorations carry id -1; this test keeps them from being found, so the cursor cannot focus
    // one.
    if (id < 0) {
        return nullptr;
    }
    for (int32_t i = 0; i < entryCount_; ++i) {
        if (entries_[i].id == id) {
            return &entries_[i];
        }
    }
    return nullptr;
}

int32_t LinkCursorControl::GetState(int32_t id) const {
    const Entry* e = FindEntry(id);
    return e != nullptr ? e->state : -1;
}

void LinkCursorControl::SetEntrySound(int32_t id, int32_t flag) {
    if (Entry* e = FindEntry(id)) {
        e->sound = flag;
    }
}

void LinkCursorControl::SetCursor(int32_t id) {
    if (phase_ == 4 || id == cursor_) {
        return;
    }
    if (Entry* old = FindEntry(cursor_)) {
        // States are just written here, and the next active Tick applies them. The old entry drops
        // to 0 without the losing animation of state 5.
        old->state = 0;
    }
    if (Entry* e = FindEntry(id)) {
        e->state = 3;
    }
    cursor_ = id;
}

void LinkCursorControl::Apply(Entry& e) {
    if (e.part != nullptr) {
        e.part->SetState(e.state, e.alternate);
    }
}

void LinkCursorControl::SetAllStates(int32_t state) {
    if (main_ != nullptr) {
        main_->SelectAnimationById(QlvAnimIdForState(state, 0));
    }
    for (int32_t i = 0; i < entryCount_; ++i) {
        entries_[i].state = state;
        Apply(entries_[i]);
    }
}

bool LinkCursorControl::StepEntries(int32_t decidedId, bool activeRules, bool* decidedDone) {
    bool all = true;
    for (int32_t i = 0; i < entryCount_; ++i) {
        Entry& e = entries_[i];
        if (e.part == nullptr) {
            continue;
        }
        if (e.anchor != nullptr && gDraw2DContext != nullptr) {
            gDraw2DContext->PushTransform();
            float x, y;
            e.anchor->GetPosition(&x, &y);
            gDraw2DContext->Translate(x, y);
            e.part->SetPriority(e.anchor->GetSortByte(0));
            e.part->Draw();
            gDraw2DContext->PopTransform();
        } else {
            e.part->Draw();
        }
        const bool done = e.part->Update(0);
        // A finished decided entry is not restarted and rests on its last frame.
        if (decidedId >= 0 && e.id == decidedId) {
            if (decidedDone != nullptr) {
                *decidedDone = done;
            }
            all = all && done;
            continue;
        }
        all = all && done;
        // While opening or closing, a finished part rests until the others are done too.
        if (!done || (!activeRules && decidedId < 0)) {
            continue;
        }
        // Passing states lead to resting ones, 3 to 4 and 5 to 0; other states loop.
        if (e.state == 3) {
            e.state = 4;
            Apply(e);
        } else if (e.state == 5) {
            e.state = 0;
            Apply(e);
        } else {
            e.part->Restart();
        }
    }
    return all;
}

bool LinkCursorControl::AnimationStep() {
    if (gDraw2DContext != nullptr) {
        gDraw2DContext->ResetTransform();
    }
    bool mainDone = true;
    if (main_ != nullptr) {
        main_->Update();
        mainDone = main_->Advance() != 0;
    }
    // Stepped before the results are joined, so the entries are drawn even while the main layout
    // is unfinished.
    const bool entriesDone = StepEntries(-1, false, nullptr);
    return mainDone && entriesDone;
}

int32_t LinkCursorControl::Tick(int32_t* decided, int32_t* cursor, int32_t mode) {
    // The outputs are copied before the phase code runs, so a decision made below shows in them on
    // the next call.
    if (decided != nullptr) {
        *decided = decided_;
    }
    if (cursor != nullptr) {
        *cursor = cursor_;
    }
    switch (phase_) {
        case 4:
            if (AnimationStep()) {
                phase_ = 0;
                SetAllStates(0);
                if (Entry* e = FindEntry(cursor_)) {
                    // Not applied here; the first active tick passes state 3 to the part.
                    e->state = 3;
                }
                return 1;
            }
            return 0;
        case 1:
        case 3:
            if (AnimationStep()) {
                phase_ = 3;
                return 1;
            }
            return 0;
        case 2:
        case 5: {
            if (gDraw2DContext != nullptr) {
                gDraw2DContext->ResetTransform();
            }
            if (main_ != nullptr) {
                main_->Update();
                if (main_->Advance() != 0) {
                    main_->SetTime(0);
                }
            }
            const Entry* e = FindEntry(decided_);
            // StepEntries skips an entry without a part and leaves done untouched, so such a
            // decision has to count as finished from the start.
            bool done = e == nullptr || e->part == nullptr;
            StepEntries(decided_, true, &done);
            if (done) {
                phase_ = 2;
                return 1;
            }
            return 0;
        }
        case 0:
            break;
        default:
            return 0;
    }
    const int32_t old = cursor_;
    bool jumped = false;
    if ((flags_ & kFlagNoCancel) == 0 && pad_ != nullptr && pad_->IsCancelPressed()) {
        MenuPlaySe(2);
        // With a jump target, cancel moves the cursor there and the control stays open.
        if (cancelJump_ >= 0) {
            cursor_ = cancelJump_;
            jumped = true;
        } else {
            pad_->Consume();
            SetAllStates(2);
            decided_ = cancelResult_;
            // Stepping at once gets this frame drawn in the closing state.
            if (AnimationStep()) {
                phase_ = 3;
                return 1;
            }
            phase_ = 1;
            return 0;
        }
    }
    if (gDraw2DContext != nullptr) {
        gDraw2DContext->ResetTransform();
    }
    if (main_ != nullptr) {
        main_->Update();
        if (main_->Advance() != 0) {
            main_->SetTime(0);
        }
    }
    if (!jumped) {
        if (const Entry* from = FindEntry(cursor_)) {
            const int32_t buttons[4] = {kPadUp, kPadDown, kPadLeft, kPadRight};
            for (int32_t d = 0; d < 4; ++d) {
                // from stays the entry of the tick's start, so two directions in one frame do not
                // chain: with up and right both linked, right wins as the later one.
                const int32_t to = from->links[d];
                // A link to an id no entry has keeps the current cursor.
                if (pad_ != nullptr &&
                    (pad_->IsPressed(buttons[d]) || pad_->IsRepeat(buttons[d])) && to >= 0 &&
                    FindEntry(to) != nullptr) {
                    cursor_ = to;
                }
            }
        }
        if (cursor_ != old) {
            MenuPlaySe(1);
        }
    }
    const bool moved = cursor_ != old;
    const bool unfocused = (mode & 1) != 0;
    const bool becameUnfocused = unfocused && cursorHidden_ == 0;
    const bool becameFocused = !unfocused && cursorHidden_ != 0;
    // Losing the focus without a move sends the cursor's entry to 5 as well, and regaining it
    // sends it to 3.
    if (Entry* e = FindEntry(old); e != nullptr && (moved || becameUnfocused)) {
        e->state = 5;
    }
    if (Entry* e = FindEntry(cursor_); e != nullptr && (moved || becameFocused)) {
        e->state = 3;
    }
    if (Entry* e = FindEntry(cursor_);
        e != nullptr && pad_ != nullptr && !unfocused && pad_->IsEnterPressed()) {
        pad_->Consume();
        if (!((flags_ & kFlagAlternateSilent) != 0 && e->alternate != 0)) {
            MenuPlaySeOfBank(e->sound == 1 ? 5 : 0, 0);
        }
        decided_ = cursor_;
        e->state = 6;
        phase_ = 5;
    }
    // States set above and by SetCursor reach the parts here. This happens on each active tick, so
    // a part that restarted on an unchanged state would never finish its animation.
    for (int32_t i = 0; i < entryCount_; ++i) {
        Apply(entries_[i]);
    }
    cursorHidden_ = unfocused ? 1 : 0;
    StepEntries(-1, true, nullptr);
    return 0;
}

void LinkCursorControl::Submit() {
    if (main_ != nullptr) {
        main_->AddToScene();
    }
    for (int32_t i = 0; i < entryCount_; ++i) {
        if (entries_[i].part != nullptr) {
            entries_[i].part->Submit();
        }
    }
}

void LinkCursorControl::SetLayer(uint8_t layer) {
    if (main_ != nullptr) {
        main_->SetPartsSortLayer(layer);
    }
    for (int32_t i = 0; i < entryCount_; ++i) {
        if (entries_[i].part != nullptr) {
            entries_[i].part->SetLayer(layer);
        }
    }
}

void LinkCursorControl::Resume() {
    SetAllStates(0);
    decided_ = -1;
    if (Entry* e = FindEntry(cursor_)) {
        // Straight to 4, so the entry shows as focused without the gaining animation.
        e->state = 4;
        Apply(*e);
    }
    phase_ = 0;
}

void LinkCursorControl::Reopen() {
    // Input is ignored until the opening animations end; cursor_ is kept, so the same entry gets
    // the cursor again.
    SetAllStates(1);
    decided_ = -1;
    phase_ = 4;
}

void LinkCursorControl::Close() {
    // decided_ is left as it was, so GetDecided still gives the last result after closing.
    SetAllStates(2);
    phase_ = 1;
}

void LinkCursorControl::Release() {
    DrawObjectQlvBase::Destroy(main_);
    main_ = nullptr;
    if (entries_ != nullptr) {
        // Heap() follows the same rule as in AllocEntries: the given heap, or else the current
        // one. The parts are not deleted.
        HeapScope scope(Heap());
        delete[] entries_;
    }
    entries_ = nullptr;
    entryCount_ = entryCapacity_ = 0;
}
