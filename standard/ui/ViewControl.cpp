/*
 * Drives one menu view built on a main layout instance: it plays the opening, waits for a pad
 * answer, shows that answer and plays the closing. Create comes first, since it supplies the heap
 * and the main layout in which later calls look up their anchor parts. The Alloc calls then fix
 * the capacities, and the Add calls fill the entries in order, which gives each entry its index.
 * Open starts the step machine, Tick advances the animations and moves the steps, and Submit puts
 * the instances into the scene. SetAllStates switches the animations to the phase that goes with a
 * step.
 */
#include "standard/ui/ViewControl.h"

#include <cstdio>
#include <vector>

#include "standard/core/AppGlobals.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageFormatter.h"
#include "standard/ui/CapacityRefusal.h"
#include "standard/ui/ControlTextBox.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/LayoutPart.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvSprite.h"

namespace {

// Selected on the main and parts instances as they are created, so they have an animation before
// SetAllStates picks one by state.
constexpr int32_t kOpenAnimation = 0x10002;

constexpr char kLogOwner[] = "view control";

// The 2D context the parts' transforms go into; none in a bare test.
void LoadPart(const QlvPart* part) {
    if (gDraw2DContext == nullptr) {
        return;
    }
    // The reset keeps one part's position from adding to the last one's: after parts at (10, 20)
    // and (30, 5) the second stands at (30, 5), not (40, 25). A null part leaves the plain reset
    // transform.
    gDraw2DContext->ResetTransform();
    if (part != nullptr) {
        float x, y;
        part->GetPosition(&x, &y);
        gDraw2DContext->Translate(x, y);
    }
}

}  // namespace

ViewControl::~ViewControl() {
    Release();
}

DrawObjectQlvBase* ViewControl::NewInstance(const uint8_t* item, const QlvTextureSet* resource) {
    if (item == nullptr) {
        return nullptr;
    }
    return QlvManager::CreateDrawObject(item, resource, heap_);
}

// Stores the heap, pad, flags and mode that the other methods rely on, even when the item is null
// and no main layout results. Without a main layout FindPart finds nothing, so every later Add
// call is refused.
DrawObjectQlvBase* ViewControl::Create(const uint8_t* item, const QlvTextureSet* resource,
                                       PadInput* pad, uint32_t flags, int32_t mode, CHeap* heap) {
    heap_ = heap != nullptr ? heap : MemCurrentHeap();
    main_ = NewInstance(item, resource);
    if (main_ != nullptr) {
        main_->SelectAnimationById(kOpenAnimation);
        for (int32_t i = 0; i < main_->PartCount(); ++i) {
            QlvPart& p = main_->Root()[i];
            p.SetSortByte(0, p.GetSortByte(1));
        }
    }
    pad_ = pad;
    flags_ = flags;
    mode_ = mode;
    return main_;
}

// The parts instance is created on the heap that Create stored. The part found here is the one
// whose position AnimationTick loads before it updates the main layout; when the id is not found,
// the main layout stays at the reset transform.
DrawObjectQlvBase* ViewControl::CreatePartsInstance(const uint8_t* item,
                                                    const QlvTextureSet* resource, int32_t partId) {
    parts_ = NewInstance(item, resource);
    if (parts_ != nullptr) {
        parts_->SelectAnimationById(kOpenAnimation);
        partsRoot_ = parts_->FindPartById(partId);
    }
    return parts_;
}

void ViewControl::SetPartsRoot(int32_t partId) {
    partsRoot_ = parts_ != nullptr ? parts_->FindPartById(partId) : nullptr;
}

// Starts an empty slot array on the control's heap, so slot indices handed out before no longer
// hold. With n of zero or less there is no array and the capacity is 0, which makes AddSlotAt
// refuse every slot.
void ViewControl::AllocPartSlots(int32_t n) {
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    delete[] slots_;
    slots_ = n > 0 ? new PartSlot[static_cast<size_t>(n)]() : nullptr;
    slotCapacity_ = n > 0 ? n : 0;
    slotCount_ = 0;
}

// Does not check k, so callers must pass an index below slotCount_. The old instance is destroyed
// first, and a null item therefore leaves the slot in place but empty.
DrawObjectQlvBase* ViewControl::FillSlot(int32_t k, const uint8_t* item,
                                         const QlvTextureSet* resource, int32_t animationId,
                                         const char* animationName) {
    PartSlot& slot = slots_[k];
    DrawObjectQlvBase::Destroy(slot.instance);
    slot.instance = NewInstance(item, resource);
    if (slot.instance != nullptr) {
        // A null name means the animation is chosen by id. A name without characters selects
        // nothing, and the new instance stays as it was created.
        if (animationName == nullptr) {
            slot.instance->SelectAnimationById(animationId);
        } else if (animationName[0] != '\0') {
            slot.instance->SelectAnimationByName(animationName);
        }
        // The instance sorts with the part it sits on. The part cannot be null here, because
        // AddSlotAt and SetPartSlotAnchor both refuse a null one.
        slot.instance->SetPartsSortPriority(slot.part->GetSortPriority());
        slot.instance->SetPartsSortLayer(layer_);
    }
    return slot.instance;
}

// Null can mean two things: no slot was added, or the slot was added but no instance could be made
// for it. In the second case the slot still counts and can be filled later with
// ReplacePartInstance.
DrawObjectQlvBase* ViewControl::AddInstanceAt(QlvPart* anchor, const uint8_t* item,
                                              const QlvTextureSet* resource, int32_t animationId,
                                              const char* animationName) {
    if (AddSlotAt(anchor) == nullptr) {
        return nullptr;
    }
    return FillSlot(slotCount_ - 1, item, resource, animationId, animationName);
}

DrawObjectQlvBase* ViewControl::ReplacePartInstance(int32_t k, const uint8_t* item,
                                                    const QlvTextureSet* resource,
                                                    int32_t animationId) {
    return k >= 0 && k < slotCount_ ? FillSlot(k, item, resource, animationId, nullptr) : nullptr;
}

DrawObjectQlvBase* ViewControl::ReplacePartInstanceNamed(int32_t k, const uint8_t* item,
                                                         const QlvTextureSet* resource,
                                                         const char* animationName) {
    if (k < 0 || k >= slotCount_) {
        return nullptr;
    }
    // A null name is swapped for a literal so that FillSlot does not read it as a request for
    // animation id 0.
    return FillSlot(k, item, resource, 0, animationName != nullptr ? animationName : "");
}

DrawObjectQlvBase* ViewControl::AddPartInstance(int32_t partId, const uint8_t* item,
                                                const QlvTextureSet* resource,
                                                int32_t animationId) {
    return AddInstanceAt(FindPart(partId), item, resource, animationId, nullptr);
}

DrawObjectQlvBase* ViewControl::AddPartInstanceNamed(int32_t partId, const uint8_t* item,
                                                     const QlvTextureSet* resource,
                                                     const char* animationName) {
    return AddInstanceAt(FindPart(partId), item, resource, 0,
                         animationName != nullptr ? animationName : "");
}

DrawObjectQlvBase* ViewControl::AddPartInstanceByName(const char* partName, const uint8_t* item,
                                                      const QlvTextureSet* resource,
                                                      const char* animationName) {
    return AddInstanceAt(FindPartNamed(partName), item, resource, 0,
                         animationName != nullptr ? animationName : "");
}

// Every way of adding a slot ends here. A slot starts visible and without an instance, and its
// index is the count before the call: the third slot added is index 2. A full array is logged and
// left unchanged.
QlvPart* ViewControl::AddSlotAt(QlvPart* part) {
    if (part == nullptr) {
        return nullptr;
    }
    if (slotCount_ >= slotCapacity_) {
        LogCapacityRefused(kLogOwner, "part slot", slotCapacity_);
        return nullptr;
    }
    slots_[slotCount_++] = {part, nullptr, 0};
    return part;
}

QlvPart* ViewControl::AddPartSlot(int32_t partId) {
    return AddSlotAt(FindPart(partId));
}

QlvPart* ViewControl::AddPartSlotNamed(const char* partName) {
    return AddSlotAt(FindPartNamed(partName));
}

void ViewControl::PlayPartAnimation(int32_t k, int32_t animationId) {
    if (k >= 0 && k < slotCount_ && slots_[k].instance != nullptr) {
        slots_[k].instance->SelectAnimationById(animationId);
    }
}

// A hidden slot is neither advanced by AnimationTick nor put into the scene by Submit, so its
// animation goes on from where it stopped once it is shown again.
void ViewControl::SetPartSlotHidden(int32_t k, int32_t hidden) {
    if (k >= 0 && k < slotCount_) {
        slots_[k].hidden = hidden;
    }
}

int32_t ViewControl::IsPartSlotHidden(int32_t k) const {
    return k >= 0 && k < slotCount_ ? slots_[k].hidden : 0;
}

DrawObjectQlvBase* ViewControl::SetPartSlotItem(int32_t k, const uint8_t* item,
                                                const QlvTextureSet* resource,
                                                int32_t animationId) {
    return ReplacePartInstance(k, item, resource, animationId);
}

// The new position takes effect at the next AnimationTick. The sort priority was copied from the
// old anchor in FillSlot and stays until the slot is filled again. An unknown part id keeps the
// old anchor.
void ViewControl::SetPartSlotAnchor(int32_t k, int32_t partId) {
    QlvPart* part = FindPart(partId);
    if (k >= 0 && k < slotCount_ && part != nullptr) {
        slots_[k].part = part;
    }
}

void ViewControl::DestroyPartInstance(int32_t k) {
    if (k >= 0 && k < slotCount_) {
        DrawObjectQlvBase::Destroy(slots_[k].instance);
        slots_[k].instance = nullptr;
    }
}

int32_t ViewControl::PartSlotAnimation(int32_t k) const {
    return (k >= 0 && k < slotCount_ && slots_[k].instance != nullptr)
               ? slots_[k].instance->GetAnimationId()
               : -1;
}

// Empties the slots but keeps them with their anchors and indices, so they can be filled again
// without being added anew.
void ViewControl::DestroyPartInstances() {
    for (int32_t k = 0; k < slotCount_; ++k) {
        DrawObjectQlvBase::Destroy(slots_[k].instance);
        slots_[k].instance = nullptr;
    }
}

void ViewControl::AllocSubParts(int32_t n) {
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    delete[] subParts_;
    subParts_ = n > 0 ? new SubPart[static_cast<size_t>(n)]() : nullptr;
    subPartCapacity_ = n > 0 ? n : 0;
    subPartCount_ = 0;
}

bool ViewControl::AddSubPartSlotAt(QlvPart* part) {
    if (part == nullptr) {
        return false;
    }
    if (subPartCount_ >= subPartCapacity_) {
        LogCapacityRefused(kLogOwner, "sub-part", subPartCapacity_);
        return false;
    }
    // The state starts at 1, the one Open sets, so a layout part put in before the view opens
    // begins with the opening. The offset starts at zero.
    subParts_[subPartCount_++] = {1, part, nullptr, 0.0f, 0.0f};
    return true;
}

bool ViewControl::AddSubPartSlot(int32_t partId) {
    return AddSubPartSlotAt(FindPart(partId));
}

bool ViewControl::AddSubPartSlotNamed(const char* partName) {
    return AddSubPartSlotAt(FindPartNamed(partName));
}

void ViewControl::SetSubPartAnchor(int32_t k, int32_t partId) {
    QlvPart* part = FindPart(partId);
    if (k >= 0 && k < subPartCount_ && part != nullptr) {
        subParts_[k].part = part;
    }
}

bool ViewControl::AddSubPart(int32_t partId, LayoutPart* layoutPart) {
    if (!AddSubPartSlot(partId)) {
        return false;
    }
    SetSubPart(subPartCount_ - 1, layoutPart);
    return true;
}

// The slot remembers the last state from SetAllStates, so a layout part put in late joins the
// phase the view is in. Passing null empties the slot, and the slot then no longer delays the end
// of a phase.
void ViewControl::SetSubPart(int32_t k, LayoutPart* layoutPart) {
    if (k < 0 || k >= subPartCount_) {
        return;
    }
    SubPart& s = subParts_[k];
    s.layoutPart = layoutPart;
    if (layoutPart != nullptr) {
        layoutPart->SetState(s.state, 0);
        layoutPart->SetPriority(s.part->GetSortPriority());
        layoutPart->SetLayer(layer_);
    }
}

// The offset is added to the anchor's position: with the anchor at (100, 40) and an offset of (5,
// -3), the layout part is drawn at (105, 37).
void ViewControl::SetSubPartOffset(int32_t k, const float point[2]) {
    if (k >= 0 && k < subPartCount_) {
        subParts_[k].x = point[0];
        subParts_[k].y = point[1];
    }
}

const LayoutPart* ViewControl::SubPartLayout(int32_t k) const {
    return k >= 0 && k < subPartCount_ ? subParts_[k].layoutPart : nullptr;
}

QlvPart* ViewControl::FindPart(int32_t partId) const {
    return main_ != nullptr ? main_->FindPartById(partId) : nullptr;
}

QlvPart* ViewControl::FindPartNamed(const char* partName) const {
    return main_ != nullptr && partName != nullptr ? main_->FindPartByName(partName) : nullptr;
}

// Needs the main layout, so Create must have run. Text boxes, message boxes and attached objects
// all draw on this one pool, so n has to cover their sum: two text boxes, one message box and one
// object need 4.
void ViewControl::AllocAttachSlots(int32_t n) {
    attachSlots_.Alloc(main_, heap_, n);
}

bool ViewControl::TakeAttachSlot(int32_t* slot) {
    if (attachSlots_.Full()) {
        LogCapacityRefused(kLogOwner, "attachment", attachSlots_.Capacity());
        return false;
    }
    *slot = attachSlots_.Take();
    return true;
}

void ViewControl::AllocTextBoxes(int32_t n) {
    textBoxes_.Alloc(heap_ != nullptr ? heap_ : MemCurrentHeap(), n);
}

// Makes the box and takes its attachment slot but leaves the attaching to the caller, which knows
// whether the part is addressed by id or by name. The slot is written only when a box is returned.
ControlTextBox* ViewControl::AddTextBoxAt(QlvPart* a, QlvPart* b, const char16_t* text,
                                          int32_t align, int32_t maxChars, int32_t* slot) {
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    // Room for the box is checked before an attachment slot is taken, so a refused box does not
    // use up a slot that another kind of attachment could have had.
    if (textBoxes_.Full()) {
        LogCapacityRefused(kLogOwner, "text box", textBoxes_.Capacity());
        return nullptr;
    }
    if (!TakeAttachSlot(slot)) {
        return nullptr;
    }
    return &textBoxes_.Add(a, b, heap_, text, align, maxChars);
}

bool ViewControl::AddTextBox(int32_t partA, int32_t partB, const char16_t* text, int32_t align,
                             int32_t maxChars) {
    int32_t slot;
    ControlTextBox* box =
        AddTextBoxAt(FindPart(partA), FindPart(partB), text, align, maxChars, &slot);
    if (box == nullptr) {
        return false;
    }
    // The main layout needs no null test here: a box is returned only when both parts were found,
    // and they are looked up in the main layout. The box hangs on part A; part B only goes into
    // its making.
    main_->AttachById(slot, partA, box);
    return true;
}

bool ViewControl::AddTextBoxNamed(const char* partA, const char* partB, int32_t align,
                                  int32_t maxChars) {
    int32_t slot;
    ControlTextBox* box =
        AddTextBoxAt(FindPartNamed(partA), FindPartNamed(partB), nullptr, align, maxChars, &slot);
    if (box == nullptr) {
        return false;
    }
    main_->AttachByName(slot, partA, box);
    return true;
}

void ViewControl::SetText(int32_t k, const char16_t* text) {
    textBoxes_.SetText(k, text);
}

void ViewControl::SetTextBoxFontSize(int32_t k, int32_t size) {
    textBoxes_.SetFontSize(k, size);
}

// Shows message firstId + page, so a firstId of 200 with page 3 gives message 203. A null table or
// a negative firstId clears the box instead.
void ViewControl::SetTextBoxMessage(int32_t k, const MessageTable* table, int32_t firstId,
                                    int32_t page) {
    Font* box = textBoxes_.FontAt(k);
    if (box == nullptr) {
        return;
    }
    Font& font = *box;
    const int32_t capacity = font.GetCapacity();
    // One zero element more than the capacity given to the formatter, so the text still ends when
    // all of that capacity is filled. It also makes the buffer a valid empty text when no message
    // is formatted.
    std::vector<char16_t> text(static_cast<size_t>(capacity > 0 ? capacity : 0) + 1, u'\0');
    if (table != nullptr && firstId >= 0) {
        MessageFormatToBuffer(text.data(), capacity, *table, firstId + page);
    }
    font.Clear();
    font.SetText(text.data());
}

const Font* ViewControl::TextBoxFont(int32_t k) const {
    return textBoxes_.FontAt(k);
}

// The array holds plain pointers: freeing it does not delete the objects, which remain the
// caller's and have to outlive their use by the main layout.
void ViewControl::AllocAttachedObjects(int32_t n) {
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    delete[] attached_;
    attached_ = n > 0 ? new AttachedDrawable*[static_cast<size_t>(n)]() : nullptr;
    attachedCapacity_ = n > 0 ? n : 0;
    attachedCount_ = 0;
}

// The part is looked up by the caller and serves only as proof that it exists; the attaching goes
// by name when partName is given and by id otherwise.
bool ViewControl::AttachObjectAt(QlvPart* part, AttachedDrawable* object, int32_t partId,
                                 const char* partName) {
    if (part == nullptr) {
        return false;
    }
    if (attachedCount_ >= attachedCapacity_) {
        LogCapacityRefused(kLogOwner, "attached object", attachedCapacity_);
        return false;
    }
    int32_t slot;
    if (!TakeAttachSlot(&slot)) {
        return false;
    }
    // Recorded only after both the object array and the attachment pool had room, so a refused
    // call leaves the list as it was.
    attached_[attachedCount_++] = object;
    if (partName != nullptr) {
        main_->AttachByName(slot, partName, object);
    } else {
        main_->AttachById(slot, partId, object);
    }
    return true;
}

bool ViewControl::AttachObject(int32_t partId, AttachedDrawable* object) {
    return AttachObjectAt(FindPart(partId), object, partId, nullptr);
}

bool ViewControl::AttachObjectNamed(const char* partName, AttachedDrawable* object) {
    return AttachObjectAt(FindPartNamed(partName), object, 0, partName);
}

void ViewControl::AllocMessageBoxes(int32_t n) {
    messageBoxes_.Alloc(heap_ != nullptr ? heap_ : MemCurrentHeap(), n);
}

// The checks run in the order part, box room, attachment slot, so that a failure at one of them
// has not yet taken anything from the pools.
bool ViewControl::AddMessageBox(int32_t partId, int32_t fontSize) {
    QlvPart* part = FindPart(partId);
    if (part == nullptr) {
        return false;
    }
    if (messageBoxes_.Full()) {
        LogCapacityRefused(kLogOwner, "message box", messageBoxes_.Capacity());
        return false;
    }
    int32_t slot;
    if (!TakeAttachSlot(&slot)) {
        return false;
    }
    main_->AttachById(slot, partId, &messageBoxes_.Add(part, heap_, fontSize));
    return true;
}

bool ViewControl::AddMessageBoxWithMessage(int32_t partId, const MessageTable* table,
                                           int32_t firstId, int32_t page, int32_t fontSize) {
    if (!AddMessageBox(partId, fontSize)) {
        return false;
    }
    // The box just added is the last one, so its index is the count less one.
    SetMessageBoxMessage(messageBoxes_.Count() - 1, table, firstId, page);
    return true;
}

void ViewControl::SetMessageBoxMessage(int32_t k, const MessageTable* table, int32_t firstId,
                                       int32_t page) {
    messageBoxes_.SetMessage(k, table, firstId, page);
}

void ViewControl::SetMessageBoxFontSize(int32_t k, int32_t size) {
    messageBoxes_.SetFontSize(k, size);
}

void ViewControl::SetMessageBoxStyle(int32_t k, int32_t style) {
    messageBoxes_.SetStyle(k, style);
}

const MessageTextWindow* ViewControl::MessageBoxWindow(int32_t k) const {
    return messageBoxes_.Window(k);
}

// The states used here are 1 for opening, 0 for waiting, 6 for a given answer and 2 for closing.
// Instances in part slots are left out; they run their own animations and are changed through
// PlayPartAnimation.
void ViewControl::SetAllStates(int32_t state) {
    if (parts_ != nullptr) {
        parts_->SelectAnimationById(QlvAnimIdForState(state, 0));
    }
    // With kFlagOwnAnimation the main layout keeps the animation it has, and AnimationTick
    // accordingly does not wait for it.
    if (main_ != nullptr && (flags_ & kFlagOwnAnimation) == 0) {
        main_->SelectAnimationById(QlvAnimIdForState(state, 0));
    }
    for (int32_t k = 0; k < subPartCount_; ++k) {
        // Stored even for an empty sub-part, because SetSubPart hands it to a layout part that
        // arrives later.
        subParts_[k].state = state;
        if (subParts_[k].layoutPart != nullptr) {
            subParts_[k].layoutPart->SetState(state, 0);
        }
    }
}

// Advances everything by one tick and returns true when the parts instance, the main layout and
// all layout parts have finished together. While waiting, each one that ends is started again, so
// the view keeps moving until an answer comes. Without a main layout nothing advances and the
// result is false.
bool ViewControl::AnimationTick(bool waiting) {
    if (main_ == nullptr) {
        return false;
    }
    bool finished = true;
    if (parts_ != nullptr) {
        parts_->Update();
        const bool done = parts_->Advance() != 0;
        if (waiting && done) {
            parts_->SetTime(0);
        }
        finished = done;
        // Loaded after the parts instance has advanced and before the main layout updates, so the
        // main layout follows the moving part it sits on within the same tick.
        LoadPart(partsRoot_);
    } else {
        LoadPart(nullptr);
    }
    main_->Update();
    const bool mainDone = main_->Advance() != 0;
    if (waiting && mainDone) {
        main_->SetTime(0);
    }
    if (!mainDone && (flags_ & kFlagOwnAnimation) == 0) {
        finished = false;
    }
    // Slot instances loop in every phase, not only while waiting, and have no say in the result: a
    // looping decoration would otherwise keep the opening or closing from ending.
    for (int32_t k = 0; k < slotCount_; ++k) {
        if (slots_[k].instance != nullptr && slots_[k].hidden == 0) {
            LoadPart(slots_[k].part);
            slots_[k].instance->Update();
            if (slots_[k].instance->Advance() != 0) {
                slots_[k].instance->SetTime(0);
            }
        }
    }
    // Text boxes follow their parts unless the screen is unseen.
    if (gDraw2DContext == nullptr || !gDraw2DContext->IsDrawSuppressed()) {
        textBoxes_.Place();
        messageBoxes_.Place();
    }
    for (int32_t k = 0; k < subPartCount_; ++k) {
        SubPart& s = subParts_[k];
        if (s.layoutPart == nullptr) {
            continue;
        }
        LoadPart(s.part);
        if (gDraw2DContext != nullptr) {
            // Comes on top of the anchor's translation that LoadPart has just set, so the order of
            // the two calls matters.
            gDraw2DContext->Translate(s.x, s.y);
        }
        // Drawn while its transform is loaded, since the next turn of the loop resets it, and
        // before the update, so the last step of an animation is still shown before Restart.
        s.layoutPart->Draw();
        const bool done = s.layoutPart->Update(0);
        if (waiting && done) {
            s.layoutPart->Restart();
        }
        if (!done) {
            finished = false;
        }
    }
    return finished;
}

// Tells whether the pad gives an answer under the current mode. The two results may be written
// even when it returns false, so they count only on true; without a pad they are not written at
// all. The value is 0 unless a mode sets 1, and a sound of -1 means none.
bool ViewControl::TestAnswer(int32_t* value, int32_t* sound) const {
    if (pad_ == nullptr) {
        return false;
    }
    const PadInput& p = *pad_;
    *value = 0;
    *sound = 2;
    switch (mode_) {
        case 1:
            *sound = -1;
            return p.IsPressed(kPadR);
        case 2:
            *sound = -1;
            // Both buttons give the value 0 here, so the caller cannot tell them apart; mode 5 is
            // the one that separates enter from cancel.
            return p.IsPressed(kPadR) || p.IsCancelPressed();
        case 3:
            *value = 1;
            return p.IsCancelPressed();
        case 4:
            *sound = 0;
            return p.IsEnterPressed();
        case 5:
            // Enter is tested first and wins when both buttons are pressed in the same tick: the
            // value stays 0. Cancel alone gives 1.
            if (p.IsEnterPressed()) {
                return true;
            }
            *value = 1;
            return p.IsCancelPressed();
        case 6:
            *sound = 0;
            return p.IsPressed(kPadStart);
        case 7:
            return p.IsPressed(kPadStart) || p.IsCancelPressed();
        case 8:
            return p.IsPressed(kPadSelect) || p.IsCancelPressed();
        case 9:
            return p.IsPressed(kPadUp);
        case 10:
            return p.IsPressed(kPadDown);
        case 11:
            return p.IsPressed(kPadSquare);
        default:
            return false;
    }
}

// Negative effects are skipped, which is how modes 1 and 2 answer without a sound.
void ViewControl::Sound(int32_t effect) const {
    if (effect >= 0 && (flags_ & kFlagSilent) == 0) {
        MenuPlaySe(effect);
    }
}

// Runs one tick of the step machine. It returns 1 when the opening ends and while the view rests
// as answered or closed, and 0 while it waits or an animation still runs.
int32_t ViewControl::Tick(int32_t* answerOut) {
    // Copied before the step runs, so an answer taken in this call reaches the caller through
    // answerOut at the next one.
    if (answerOut != nullptr) {
        *answerOut = answer;
    }
    switch (step) {
        case kOpening:
            if (AnimationTick(false)) {
                step = kWaiting;
                SetAllStates(0);
                return 1;
            }
            // A start press ends the opening early and returns 1 just as a finished opening does,
            // so the caller sees no difference.
            if ((flags_ & kFlagStartSkips) != 0 && pad_ != nullptr && pad_->IsPressed(kPadStart)) {
                step = kWaiting;
                SetAllStates(0);
                Sound(0);
                return 1;
            }
            return 0;
        case kWaiting: {
            // The result is ignored: finished animations loop in this step, and only an answer or
            // the time limit ends it.
            AnimationTick(true);
            int32_t value;
            int32_t sound;
            if (TestAnswer(&value, &sound)) {
                if ((flags_ & kFlagConsume) != 0) {
                    pad_->Consume();
                }
                // The answer's animation has to play before the caller gets a 1: the step goes to
                // kShowingAnswer now and to kAnswered once everything has finished.
                SetAllStates(6);
                step = kShowingAnswer;
                Sound(sound);
                answer = value;
            }
            // The step is tested again because an answer may just have been taken above; an answer
            // on the very last tick thus wins over the time limit.
            if ((flags_ & kFlagTimeLimit) != 0 && step == kWaiting) {
                timeLimit -= MenuFrameStep();
                if (timeLimit <= 0) {
                    // The pad has to be tested here, unlike above, because the time can run out
                    // without one, while TestAnswer is true only with a pad.
                    if ((flags_ & kFlagConsume) != 0 && pad_ != nullptr) {
                        pad_->Consume();
                    }
                    SetAllStates(6);
                    // The answer is not touched when time runs out, so after Open it still reads
                    // -1, which tells a timeout from the pad answers 0 and 1.
                    step = kShowingAnswer;
                }
            }
            return 0;
        }
        // Both steps share the code, so the animations keep being advanced after the answer has
        // been shown and the result is reported again on later ticks.
        case kShowingAnswer:
        case kAnswered:
            if (AnimationTick(false)) {
                step = kAnswered;
                return 1;
            }
            return 0;
        case kClosing:
        case kClosed:
            if (AnimationTick(false)) {
                step = kClosed;
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

void ViewControl::Submit() {
    // The parts instance is the backdrop the main layout sits on: it goes first, under the
    // layout's text boxes and slots.
    if (parts_ != nullptr) {
        parts_->AddToScene();
    }
    if (main_ != nullptr) {
        main_->AddToScene();
    }
    for (int32_t k = 0; k < slotCount_; ++k) {
        if (slots_[k].instance != nullptr && slots_[k].hidden == 0) {
            slots_[k].instance->AddToScene();
        }
    }
    // Text boxes, message boxes and attached objects have no loop here because they hang on parts
    // of the main layout.
    for (int32_t k = 0; k < subPartCount_; ++k) {
        if (subParts_[k].layoutPart != nullptr) {
            subParts_[k].layoutPart->Submit();
        }
    }
}

// The layer is kept for instances and layout parts that come later, which take it in FillSlot and
// SetSubPart. Create does not apply it, so for the main layout this call has to follow Create.
void ViewControl::SetLayer(uint8_t layer) {
    layer_ = layer;
    if (main_ != nullptr) {
        main_->SetPartsSortLayer(layer);
    }
    for (int32_t k = 0; k < slotCount_; ++k) {
        if (slots_[k].instance != nullptr) {
            slots_[k].instance->SetPartsSortLayer(layer);
        }
    }
    for (int32_t k = 0; k < subPartCount_; ++k) {
        if (subParts_[k].layoutPart != nullptr) {
            subParts_[k].layoutPart->SetLayer(layer);
        }
    }
}

void ViewControl::Open() {
    SetAllStates(1);
    answer = -1;
    step = kOpening;
    // Counted down by MenuFrameStep only in the waiting step and only with kFlagTimeLimit: at a
    // frame step of 2 it lasts 45 waiting ticks.
    timeLimit = 90;
}

// Goes straight back to waiting for a new answer without playing the opening, so Tick does not
// return the 1 that marks its end.
void ViewControl::Reopen() {
    SetAllStates(0);
    answer = -1;
    step = kWaiting;
}

// May be called from any step. The answer is kept, so it can still be read while the view closes.
void ViewControl::Close() {
    SetAllStates(2);
    step = kClosing;
}

// Can be called more than once, as the destructor does after an earlier call: the pointers are
// cleared and the counts set to zero at the end.
void ViewControl::Release() {
    // Has to come before the slot array is freed, because it reaches the instances through that
    // array. The main layout also goes before the boxes attached to it.
    DestroyPartInstances();
    DrawObjectQlvBase::Destroy(main_);
    DrawObjectQlvBase::Destroy(parts_);
    main_ = nullptr;
    parts_ = nullptr;
    partsRoot_ = nullptr;
    if (slots_ != nullptr || subParts_ != nullptr || textBoxes_.Allocated() ||
        attached_ != nullptr || messageBoxes_.Allocated()) {
        // The text fonts and the message boxes first, then the arrays in their order.
        CHeap* heap = heap_ != nullptr ? heap_ : MemCurrentHeap();
        // The arrays were made under the same heap, so they are freed with it current again. The
        // block is skipped when nothing was allocated.
        HeapScope scope(heap);
        textBoxes_.ReleaseFonts();
        messageBoxes_.Release(heap);
        delete[] slots_;
        delete[] subParts_;
        textBoxes_.Release(heap);
        delete[] attached_;
    }
    slots_ = nullptr;
    subParts_ = nullptr;
    attached_ = nullptr;
    attachedCount_ = attachedCapacity_ = 0;
    // The attachment slots belonged to the main layout just destroyed, so a new Create needs
    // AllocAttachSlots again before anything can be attached.
    attachSlots_.Reset();
    slotCount_ = slotCapacity_ = subPartCount_ = subPartCapacity_ = 0;
}
