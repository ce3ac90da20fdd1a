/*
 * Builds one layout instance from item data and keeps a cursor layout, sub-layouts and text and
 * message boxes tied to its parts. Create comes first, then the Alloc calls, then the Add calls,
 * since parts are looked up in the main instance and the arrays have fixed capacities. Per frame,
 * SetState picks animations from the requested state, Update advances them and reports whether
 * they have finished, Draw places the pieces at their anchors and Submit adds them to the scene.
 * Without a main instance most calls do nothing, and Update reports finished.
 */
#include "standard/ui/ListPart.h"

#include <cstdio>
#include <vector>

#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/MessageFormatter.h"
#include "standard/ui/CapacityRefusal.h"
#include "standard/ui/ControlTextBox.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"

namespace {

// Draws the instance with the part's place as the origin.
void DrawAt(const QlvPart* anchor, DrawObjectQlvBase* instance) {
    if (instance == nullptr) {
        return;
    }
    // An anchor supplies the transform from its drawn state, and the push and pop keep it from
    // leaking into whatever is drawn next. Without an anchor or a context the instance is updated
    // under the transform already in force.
    if (anchor != nullptr && gDraw2DContext != nullptr) {
        gDraw2DContext->PushTransform();
        gDraw2DContext->SetTransform(anchor->GetDrawnState(), 255);
        instance->Update();
        gDraw2DContext->PopTransform();
        return;
    }
    instance->Update();
}

}  // namespace

// Falls back to the current heap at the moment of the call, so with a null heap_ the same heap has
// to be current in Release as in the Alloc calls.
CHeap* ListPart::Heap() const {
    return heap_ != nullptr ? heap_ : MemCurrentHeap();
}

DrawObjectQlvBase* ListPart::NewInstance(const uint8_t* item, const QlvTextureSet* resource) const {
    return item != nullptr ? QlvManager::CreateDrawObject(item, resource, Heap()) : nullptr;
}

// Overwrites main_ without destroying it, so a part that is created again needs Release first.
// follow_ is left as it was.
DrawObjectQlvBase* ListPart::Create(const uint8_t* item, const QlvTextureSet* resource,
                                    CHeap* heap) {
    heap_ = heap;
    main_ = NewInstance(item, resource);
    // Static, so the message appears once per run for all parts together, not once per part.
    static bool missingItemLogged = false;
    if (item == nullptr && !missingItemLogged) {
        missingItemLogged = true;
        std::fprintf(stderr, "list part: layout item missing, the part shows nothing\n");
    }
    state_ = 0;
    cursorState_ = 0;
    return main_;
}

// Text boxes and message boxes draw on the same slots, one each: 3 text boxes and 2 message boxes
// need n = 5. Needs Create first, because the slots are allocated for main_.
void ListPart::AllocAttachSlots(int32_t n) {
    attachSlots_.Alloc(main_, Heap(), n);
}

void ListPart::AllocTextBoxes(int32_t n) {
    if (main_ == nullptr) {
        return;
    }
    textBoxes_.Alloc(Heap(), n);
}

bool ListPart::AddTextBox(int32_t partA, int32_t partB, const char16_t* text, int32_t align,
                          int32_t maxChars, int32_t fontSize) {
    if (main_ == nullptr) {
        return false;
    }
    ControlTextBox* box = AddTextBoxAt(main_->FindPartById(partA), main_->FindPartById(partB), text,
                                       align, maxChars, fontSize);
    if (box == nullptr) {
        return false;
    }
    // The slot is taken only once the box exists, so a refused box uses up no slot. AddTextBoxAt
    // has already checked that one is free.
    main_->AttachById(attachSlots_.Take(), partA, box);
    return true;
}

bool ListPart::AddTextBoxNamed(const char* partA, const char* partB, const char16_t* text,
                               int32_t align, int32_t maxChars, int32_t fontSize) {
    ControlTextBox* box =
        AddTextBoxAt(FindPartNamed(partA), FindPartNamed(partB), text, align, maxChars, fontSize);
    if (box == nullptr) {
        return false;
    }
    // main_ needs no check here: without it FindPartNamed gives null, AddTextBoxAt returns null
    // and the function has already left.
    main_->AttachByName(attachSlots_.Take(), partA, box);
    return true;
}

bool ListPart::AddTextBoxMessage(int32_t partA, int32_t partB, const MessageTable* table,
                                 int32_t firstId, int32_t page, int32_t align, int32_t maxChars,
                                 int32_t fontSize) {
    // One unit more than maxChars, all zero, so the text still ends in a zero when maxChars units
    // are filled: maxChars 20 gives 21 units. A negative maxChars counts as 0 and gives a buffer
    // of one.
    std::vector<char16_t> text(static_cast<size_t>(maxChars > 0 ? maxChars : 0) + 1, u'\0');
    // Without a table or with a negative firstId the box is still added, with empty text.
    // Otherwise firstId 100 and page 2 show message 102.
    if (table != nullptr && firstId >= 0) {
        MessageFormatToBuffer(text.data(), maxChars, *table, firstId + page);
    }
    return AddTextBox(partA, partB, text.data(), align, maxChars, fontSize);
}

QlvPart* ListPart::FindPartId(int32_t id) const {
    return main_ != nullptr ? main_->FindPartById(id) : nullptr;
}

QlvPart* ListPart::FindPartNamed(const char* name) const {
    return main_ != nullptr && name != nullptr ? main_->FindPartByName(name) : nullptr;
}

ControlTextBox* ListPart::AddTextBoxAt(QlvPart* a, QlvPart* b, const char16_t* text, int32_t align,
                                       int32_t maxChars, int32_t fontSize) {
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    // Both capacities are checked before anything is taken, so a refusal leaves boxes and slots in
    // step. The log names the box capacity if that is used up, otherwise the slot capacity.
    if (textBoxes_.Full() || attachSlots_.Full()) {
        LogCapacityRefused("list part", "text box",
                           textBoxes_.Full() ? textBoxes_.Capacity() : attachSlots_.Capacity());
        return nullptr;
    }
    ControlTextBox& box = textBoxes_.Add(a, b, Heap(), text, align, maxChars);
    box.font.SetSize(fontSize);
    return &box;
}

void ListPart::SetText(int32_t index, const char16_t* text) {
    if (main_ != nullptr) {
        textBoxes_.ShowText(index, text);
    }
}

void ListPart::AllocMessageBoxes(int32_t n) {
    if (main_ == nullptr) {
        return;
    }
    messageBoxes_.Alloc(Heap(), n);
}

bool ListPart::AddMessageBox(int32_t partId, int32_t fontSize) {
    QlvPart* part = FindPartId(partId);
    if (part == nullptr) {
        return false;
    }
    if (messageBoxes_.Full() || attachSlots_.Full()) {
        LogCapacityRefused(
            "list part", "message box",
            messageBoxes_.Full() ? messageBoxes_.Capacity() : attachSlots_.Capacity());
        return false;
    }
    // The new box is attached at the same part it was built for, using the slot whose availability
    // was checked above.
    main_->AttachById(attachSlots_.Take(), partId, &messageBoxes_.Add(part, Heap(), fontSize));
    return true;
}

void ListPart::SetMessageBoxMessage(int32_t index, const MessageTable* table, int32_t firstId,
                                    int32_t page) {
    messageBoxes_.SetMessage(index, table, firstId, page);
}

void ListPart::SetMessageBoxStyle(int32_t index, int32_t style) {
    messageBoxes_.SetStyle(index, style);
}

const MessageTextWindow* ListPart::MessageBoxWindow(int32_t index) const {
    return messageBoxes_.Window(index);
}

const Font* ListPart::TextBoxFont(int32_t index) const {
    return textBoxes_.FontAt(index);
}

// Boxes and slots go before main_, since they are attached to it. heap_ is kept, so Heap() still
// names the heap the arrays came from.
void ListPart::Release() {
    messageBoxes_.Release(Heap());
    textBoxes_.Release(Heap());
    attachSlots_.Reset();
    DrawObjectQlvBase::Destroy(main_);
    DrawObjectQlvBase::Destroy(cursor_);
    // activeCursor_ is only a second pointer to cursor_, so it is cleared here and not destroyed
    // separately.
    main_ = cursor_ = activeCursor_ = nullptr;
    for (int32_t i = 0; i < subPartCount_; ++i) {
        DrawObjectQlvBase::Destroy(subParts_[i].instance);
    }
    if (subParts_ != nullptr) {
        HeapScope scope(Heap());
        delete[] subParts_;
    }
    subParts_ = nullptr;
    subPartCount_ = subPartCapacity_ = 0;
}

// Detaches the main instance from the state: with follow_ at 0, SetState no longer selects its
// animation and Update loops it. Nothing in this class sets follow_ back to 1.
void ListPart::PlayAnimation(int32_t id) {
    if (main_ != nullptr) {
        follow_ = 0;
        main_->SelectAnimationById(id);
    }
}

void ListPart::PlayAnimationNamed(const char* name) {
    if (main_ != nullptr && name != nullptr) {
        follow_ = 0;
        main_->SelectAnimationByName(name);
    }
}

void ListPart::SetCursorLayout(int32_t partId, const uint8_t* item, const QlvTextureSet* resource) {
    SetCursorLayoutAt(main_ != nullptr ? main_->FindPartById(partId) : nullptr, item, resource);
}

void ListPart::SetCursorLayoutNamed(const char* partName, const uint8_t* item,
                                    const QlvTextureSet* resource) {
    SetCursorLayoutAt(FindPartNamed(partName), item, resource);
}

// The new cursor layout stays hidden until SetState gets a state from 3 to 7. activeCursor_ has to
// be cleared because it may point to the instance just destroyed. A null anchor is allowed: the
// cursor is then drawn without a part's transform.
void ListPart::SetCursorLayoutAt(QlvPart* anchor, const uint8_t* item,
                                 const QlvTextureSet* resource) {
    cursorAnchor_ = anchor;
    DrawObjectQlvBase::Destroy(cursor_);
    activeCursor_ = nullptr;
    cursor_ = NewInstance(item, resource);
}

// The array never grows afterwards, so n must cover all sub-parts to be added. With n of 0 or less
// there is no array, and AppendSubPart refuses at capacity 0.
void ListPart::AllocSubParts(int32_t n) {
    HeapScope scope(Heap());
    delete[] subParts_;
    subParts_ = n > 0 ? new SubPart[static_cast<size_t>(n)]() : nullptr;
    subPartCapacity_ = n > 0 ? n : 0;
    subPartCount_ = 0;
}

ListPart::SubPart* ListPart::AppendSubPart(QlvPart* anchor, const uint8_t* item,
                                           const QlvTextureSet* resource) {
    if (subPartCount_ >= subPartCapacity_) {
        LogCapacityRefused("list part", "sub-part", subPartCapacity_);
        return nullptr;
    }
    SubPart& s = subParts_[subPartCount_++];
    // In field order: enabled, following, state 0, anchor, instance, not done. The entry is used
    // up even if the item is null and no instance results, so indices keep matching the order of
    // the Add calls.
    s = {1, 1, 0, anchor, NewInstance(item, resource), 0};
    if (s.instance != nullptr) {
        if (s.anchor != nullptr) {
            // The sort order is read from the anchor once, here; a later change of the anchor's
            // sort byte does not reach the sub-part.
            s.instance->SetPartsSortOrder(s.anchor->GetSortByte(1));
        }
        s.instance->SetPartsSortLayer(layer_);
    }
    return &s;
}

DrawObjectQlvBase* ListPart::AddSubPart(int32_t partId, const uint8_t* item,
                                        const QlvTextureSet* resource) {
    SubPart* s = AppendSubPart(FindPartId(partId), item, resource);
    // Null can mean two things: no room, or an entry that was added without an instance.
    return s != nullptr ? s->instance : nullptr;
}

DrawObjectQlvBase* ListPart::AddSubPartNamed(const char* partName, const uint8_t* item,
                                             const QlvTextureSet* resource) {
    SubPart* s = AppendSubPart(FindPartNamed(partName), item, resource);
    return s != nullptr ? s->instance : nullptr;
}

DrawObjectQlvBase* ListPart::AddSubPartNamedAnimation(int32_t partId, const uint8_t* item,
                                                      const QlvTextureSet* resource,
                                                      const char* animationName) {
    SubPart* s = AppendSubPart(FindPartId(partId), item, resource);
    if (s == nullptr) {
        return nullptr;
    }
    // Not following means SetState skips this sub-part and Update loops its animation without
    // waiting for it.
    s->follow = 0;
    if (s->instance != nullptr && animationName != nullptr) {
        s->instance->SelectAnimationByName(animationName);
    }
    return s->instance;
}

DrawObjectQlvBase* ListPart::AddSubPartWithNumber(int32_t partId, const uint8_t* item,
                                                  const QlvTextureSet* resource,
                                                  int32_t animationId) {
    SubPart* s = AppendSubPart(FindPartId(partId), item, resource);
    if (s == nullptr) {
        return nullptr;
    }
    s->follow = 0;
    if (s->instance != nullptr) {
        s->instance->SelectAnimationById(animationId);
    }
    return s->instance;
}

// Keeps the entry's index, anchor, enabled flag and state, and swaps only the instance. Order and
// layer are set again because the new instance has not received them.
DrawObjectQlvBase* ListPart::ReplaceSubPart(int32_t index, const uint8_t* item,
                                            const QlvTextureSet* resource, int32_t animationId) {
    if (index < 0 || index >= subPartCount_) {
        return nullptr;
    }
    SubPart& s = subParts_[index];
    HeapScope scope(Heap());
    DrawObjectQlvBase::Destroy(s.instance);
    s.instance = NewInstance(item, resource);
    s.follow = 0;
    s.done = 0;
    if (s.instance != nullptr) {
        if (s.anchor != nullptr) {
            s.instance->SetPartsSortOrder(s.anchor->GetSortByte(1));
        }
        s.instance->SetPartsSortLayer(layer_);
        s.instance->SelectAnimationById(animationId);
    }
    return s.instance;
}

// Takes the sub-part out of state following for good, rewinds it and clears done, so IsSubPartDone
// then tells about the new animation.
void ListPart::SetSubPartNumber(int32_t index, int32_t animationId) {
    if (index < 0 || index >= subPartCount_ || subParts_[index].instance == nullptr) {
        return;
    }
    SubPart& s = subParts_[index];
    s.instance->SelectAnimationById(animationId);
    s.instance->SetTime(0);
    s.follow = 0;
    s.done = 0;
}

int32_t ListPart::SubPartAnimation(int32_t index) const {
    return index >= 0 && index < subPartCount_ && subParts_[index].instance != nullptr
               ? subParts_[index].instance->GetAnimationId()
               : -1;
}

bool ListPart::IsSubPartDone(int32_t index) const {
    return index >= 0 && index < subPartCount_ && subParts_[index].done != 0;
}

void ListPart::SetSubPartAnimationNamed(int32_t index, const char* name) {
    if (index < 0 || index >= subPartCount_ || subParts_[index].instance == nullptr ||
        name == nullptr) {
        return;
    }
    SubPart& s = subParts_[index];
    s.instance->SelectAnimationByName(name);
    s.instance->SetTime(0);
    s.follow = 0;
    s.done = 0;
}

void ListPart::SetSubPartEnabled(int32_t index, int32_t flag) {
    if (index >= 0 && index < subPartCount_) {
        subParts_[index].enabled = flag;
    }
}

// Tells whether a request s may replace the current state c. Repeats are refused, as are 3 while
// in 4 and 5 while in 0. The order matters: from 3 to 4 is accepted, from 4 to 3 is not.
bool ListPart::Accept(int32_t s, int32_t c) {
    return !(s == c || (s == 3 && c == 4) || (s == 5 && c == 0));
}

// Stricter than Accept: a cursor in state 0 or 5 also refuses 2. So a cursor that is already in 0
// does not start the animation for 2.
bool ListPart::AcceptCursor(int32_t s, int32_t c) {
    return !(s == c || ((s == 5 || s == 2) && c == 0) || (s == 2 && c == 5) || (s == 3 && c == 4));
}

// Main instance, cursor and sub-parts each keep their own state and judge the request separately,
// so one may take it while another refuses.
void ListPart::SetState(int32_t s, int32_t alternate) {
    if (main_ == nullptr) {
        lastAlternate_ = alternate;
        return;
    }
    // State 1 hides the cursor at once, without a closing animation. States 3 to 7 show it, and
    // order and layer are applied at that moment; other states leave its visibility alone.
    if (s == 1) {
        activeCursor_ = nullptr;
    } else if (s >= 3 && s <= 7 && cursor_ != nullptr && activeCursor_ == nullptr) {
        activeCursor_ = cursor_;
        if (cursorAnchor_ != nullptr) {
            activeCursor_->SetPartsSortOrder(cursorAnchor_->GetSortByte(1));
        }
        activeCursor_->SetPartsSortLayer(layer_);
    }
    // A changed alternate reselects the animation even when the state is refused. With state_ 4, a
    // request for 3 and alternate going from 0 to 1, state_ stays 4 and the animation for state 4
    // with alternate 1 is selected.
    if (follow_ != 0 && (Accept(s, state_) || alternate != lastAlternate_)) {
        if (Accept(s, state_)) {
            state_ = s;
        }
        // A nonzero result leads to a substitute animation for states 3 to 7, jumped to its end so
        // that the part shows the final pose without playing the way there.
        if (main_->SelectAnimationById(QlvAnimIdForState(state_, alternate)) != 0 && state_ >= 3 &&
            state_ <= 7) {
            main_->SelectAnimationById(alternate != 0 ? 0x10009 : 0x10001);
            main_->JumpToEnd();
        }
    }
    if (activeCursor_ != nullptr && AcceptCursor(s, cursorState_)) {
        cursorState_ = s;
        // The cursor ignores alternate. Its substitute for state 2 plays from where selection
        // leaves it, while those for 3 to 7 jump to the end.
        if (activeCursor_->SelectAnimationById(QlvAnimIdForState(s, 0)) != 0 && s >= 2 && s <= 7) {
            activeCursor_->SelectAnimationById(s == 2 ? 0x10006 : 0x10005);
            if (s != 2) {
                activeCursor_->JumpToEnd();
            }
        }
    }
    for (int32_t i = 0; i < subPartCount_; ++i) {
        SubPart& p = subParts_[i];
        // A disabled sub-part misses the request and keeps its old state; once enabled it reacts
        // to the next request that Accept allows. A change of alternate alone does not reach
        // sub-parts.
        if (p.enabled == 0 || p.follow == 0 || !Accept(s, p.state)) {
            continue;
        }
        p.state = s;
        if (p.instance != nullptr) {
            p.instance->SelectAnimationById(QlvAnimIdForState(s, alternate));
            p.instance->SetTime(0);
            p.done = 0;
        }
    }
    lastAlternate_ = alternate;
}

void ListPart::Draw() {
    if (main_ == nullptr) {
        return;
    }
    // Goes first because the anchors are parts of main_, and DrawAt reads their drawn state.
    main_->Update();
    DrawAt(cursorAnchor_, activeCursor_);
    for (int32_t i = 0; i < subPartCount_; ++i) {
        if (subParts_[i].enabled != 0) {
            DrawAt(subParts_[i].anchor, subParts_[i].instance);
        }
    }
    textBoxes_.Place();
    messageBoxes_.Place();
}

// Returns true when nothing holds the owner back: the followed main animation, the shown cursor
// and the enabled following sub-parts have all reached their end.
bool ListPart::Update(int32_t delay) {
    // A part without its layout item has nothing to animate: it counts as finished, so the
    // list around it can still open and close.
    if (main_ == nullptr) {
        return true;
    }
    bool result;
    if (follow_ != 0) {
        result = main_->Advance(delay) != 0;
        // State 4 loops: the animation is rewound on reaching its end, and that call still reports
        // finished.
        if (result && state_ == 4) {
            main_->SetTime(0);
        }
    } else {
        // A fixed animation loops, gets no start delay and counts as finished at any time, since
        // waiting for a loop would never end.
        if (main_->Advance(0) != 0) {
            main_->SetTime(0);
        }
        result = true;
    }
    if (activeCursor_ != nullptr) {
        const bool done = activeCursor_->Advance(delay) != 0;
        if (done && cursorState_ == 4) {
            activeCursor_->SetTime(0);
        }
        if (!done) {
            // In state 0 the cursor stays shown until its animation has run out and is then
            // dropped. SetState can bring it back with a state from 3 to 7.
            result = false;
        } else if (cursorState_ == 0) {
            activeCursor_ = nullptr;
        }
    }
    for (int32_t i = 0; i < subPartCount_; ++i) {
        SubPart& p = subParts_[i];
        if (p.enabled == 0 || p.instance == nullptr) {
            continue;
        }
        if (p.follow != 0) {
            if (p.instance->Advance(delay) != 0) {
                p.done = 1;
            } else {
                result = false;
            }
        } else if (p.instance->Advance(0) != 0) {
            // Rewinding leaves done at 1, so it records that the loop has completed at least once.
            // This branch does not touch result.
            p.instance->SetTime(0);
            p.done = 1;
        }
    }
    return result;
}

// The priority is not stored, so it reaches only instances that exist now; call it again after
// adding or replacing sub-parts. The cursor gets it even while hidden.
void ListPart::SetPriority(uint8_t priority) {
    if (main_ != nullptr) {
        main_->SetPartsSortPriority(priority);
    }
    if (cursor_ != nullptr) {
        cursor_->SetPartsSortPriority(priority);
    }
    for (int32_t i = 0; i < subPartCount_; ++i) {
        if (subParts_[i].instance != nullptr) {
            subParts_[i].instance->SetPartsSortPriority(priority);
        }
    }
}

// Unlike the priority, the layer is remembered: sub-parts added later take it from layer_, and so
// does the cursor when SetState next shows it.
void ListPart::SetLayer(uint8_t layer) {
    layer_ = layer;
    if (main_ != nullptr) {
        main_->SetPartsSortLayer(layer);
    }
    for (int32_t i = 0; i < subPartCount_; ++i) {
        if (subParts_[i].instance != nullptr) {
            subParts_[i].instance->SetPartsSortLayer(layer);
        }
    }
}

// Rewinds what follows the state, and the shown cursor, without changing any state. Fixed
// animations are left out and keep looping.
void ListPart::Restart() {
    if (main_ != nullptr && follow_ != 0) {
        main_->SetTime(0);
    }
    if (activeCursor_ != nullptr) {
        activeCursor_->SetTime(0);
    }
    for (int32_t i = 0; i < subPartCount_; ++i) {
        SubPart& p = subParts_[i];
        if (p.enabled != 0 && p.follow != 0 && p.instance != nullptr) {
            p.instance->SetTime(0);
            p.done = 0;
        }
    }
}

void ListPart::Submit() {
    // Only submission depends on visible; Update and Draw ignore it, so the animations of a hidden
    // part keep running.
    if (visible == 0) {
        return;
    }
    if (main_ != nullptr) {
        main_->AddToScene();
    }
    if (activeCursor_ != nullptr) {
        activeCursor_->AddToScene();
    }
    for (int32_t i = 0; i < subPartCount_; ++i) {
        if (subParts_[i].enabled != 0 && subParts_[i].instance != nullptr) {
            subParts_[i].instance->AddToScene();
        }
    }
}
