/*
 * Drives one main layout instance together with the sub-layouts and text boxes that hang on its
 * parts. Create comes first, then the Alloc calls that fix the capacities, then the Add calls that
 * use them up; sub-parts and boxes are addressed afterwards by the order they were added. A follow
 * flag on the main instance and on each sub-part decides whether it plays once and holds its last
 * frame or loops, and Update reports when the held ones have finished. Draw places everything from
 * the main instance's current parts, and Submit adds the instances to the scene.
 */
#include "standard/ui/PanelPart.h"

#include <cstdio>

#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/CapacityRefusal.h"
#include "standard/ui/ControlTextBox.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"

namespace {

constexpr char kLogOwner[] = "panel part";

}  // namespace

PanelPart::~PanelPart() {
    Release();
}

// Without a heap from Create this is whatever heap is current at the call, so allocation and
// release then have to run under the same one.
CHeap* PanelPart::Heap() const {
    return heap_ != nullptr ? heap_ : MemCurrentHeap();
}

DrawObjectQlvBase* PanelPart::NewInstance(const uint8_t* item,
                                          const QlvTextureSet* resource) const {
    return item != nullptr ? QlvManager::CreateDrawObject(item, resource, Heap()) : nullptr;
}

// heap_ is stored first because NewInstance reads it through Heap(). A previous main_ is
// overwritten without being destroyed, so a reused part needs Release before this.
DrawObjectQlvBase* PanelPart::Create(const uint8_t* item, const QlvTextureSet* resource,
                                     CHeap* heap) {
    heap_ = heap;
    main_ = NewInstance(item, resource);
    return main_;
}

void PanelPart::Release() {
    for (int32_t k = 0; k < subPartCount_; ++k) {
        DrawObjectQlvBase::Destroy(subParts_[k].instance);
    }
    // The fonts first, then the sub-parts and the boxes.
    if (subParts_ != nullptr || textBoxes_.Allocated()) {
        // The sub-part array was allocated with this heap current, so it is deleted the same way.
        HeapScope scope(Heap());
        textBoxes_.ReleaseFonts();
        delete[] subParts_;
        textBoxes_.Release(Heap());
    }
    subParts_ = nullptr;
    subPartCount_ = subPartCapacity_ = 0;
    attachSlots_.Reset();
    // The main instance goes last: the sub-parts' anchors are parts of it.
    DrawObjectQlvBase::Destroy(main_);
    main_ = nullptr;
}

// Detaches the main instance from the cursor for good: nothing sets follow_ back to 1, so SetState
// stops selecting animations and Update loops this one.
void PanelPart::PlayAnimation(int32_t id) {
    follow_ = 0;
    if (main_ != nullptr) {
        main_->SelectAnimationById(id);
    }
    mainDone_ = 0;
}

void PanelPart::AllocAttachSlots(int32_t n) {
    attachSlots_.Alloc(main_, Heap(), n);
}

// Frees just the old array, not the instances in it, so this belongs before the first AddSubPart.
// The value-initialised entries start with null pointers.
void PanelPart::AllocSubParts(int32_t n) {
    HeapScope scope(Heap());
    delete[] subParts_;
    subParts_ = n > 0 ? new SubPart[static_cast<size_t>(n)]() : nullptr;
    subPartCapacity_ = n > 0 ? n : 0;
    subPartCount_ = 0;
}

QlvPart* PanelPart::AddSubPartSlot(int32_t partId) {
    return AddSubPartSlotAt(main_ != nullptr ? main_->FindPartById(partId) : nullptr);
}

QlvPart* PanelPart::AddSubPartSlotNamed(const char* partName) {
    return AddSubPartSlotAt(
        main_ != nullptr && partName != nullptr ? main_->FindPartByName(partName) : nullptr);
}

// An anchor that was not found still uses up a slot, which keeps the later indices as the caller
// counts them. Null therefore means either a missing part or a full array.
QlvPart* PanelPart::AddSubPartSlotAt(QlvPart* anchor) {
    if (subPartCount_ >= subPartCapacity_) {
        LogCapacityRefused(kLogOwner, "sub-part", subPartCapacity_);
        return nullptr;
    }
    subParts_[subPartCount_++] = {1, anchor, nullptr, 0};
    return anchor;
}

DrawObjectQlvBase* PanelPart::AddSubPart(int32_t partId, const uint8_t* item,
                                         const QlvTextureSet* resource) {
    // Checked here as well, since the null from AddSubPartSlot is ambiguous and a full array would
    // make the replacement below hit the last existing sub-part.
    if (subPartCount_ >= subPartCapacity_) {
        LogCapacityRefused(kLogOwner, "sub-part", subPartCapacity_);
        return nullptr;
    }
    AddSubPartSlot(partId);
    return ReplaceSubPart(subPartCount_ - 1, item, resource);
}

// Destroys the old instance, so pointers to it end here; a null item leaves the slot empty. follow
// goes back to 1, which is why the two AndPlay variants start their animation after this call.
DrawObjectQlvBase* PanelPart::ReplaceSubPart(int32_t k, const uint8_t* item,
                                             const QlvTextureSet* resource) {
    SubPart* s = SubPartAt(k);
    if (s == nullptr) {
        return nullptr;
    }
    s->follow = 1;
    DrawObjectQlvBase::Destroy(s->instance);
    s->instance = NewInstance(item, resource);
    if (s->instance != nullptr && s->anchor != nullptr) {
        s->instance->SetPartsSortOrder(s->anchor->GetSortByte(1));
    }
    s->done = 0;
    return s->instance;
}

DrawObjectQlvBase* PanelPart::ReplaceSubPartAndPlay(int32_t k, const uint8_t* item,
                                                    const QlvTextureSet* resource,
                                                    int32_t animationId) {
    DrawObjectQlvBase* instance = ReplaceSubPart(k, item, resource);
    PlaySubPartAnimation(k, animationId);
    return instance;
}

DrawObjectQlvBase* PanelPart::ReplaceSubPartAndPlayNamed(int32_t k, const uint8_t* item,
                                                         const QlvTextureSet* resource,
                                                         const char* animationName) {
    DrawObjectQlvBase* instance = ReplaceSubPart(k, item, resource);
    if (instance != nullptr) {
        if (animationName != nullptr) {
            instance->SelectAnimationByName(animationName);
        }
        instance->SetTime(0);
        SubPart* s = SubPartAt(k);
        s->follow = 0;
        s->done = 0;
    }
    return instance;
}

const DrawObjectQlvBase* PanelPart::SubPartInstance(int32_t k) const {
    const SubPart* s = SubPartAt(k);
    return s != nullptr ? s->instance : nullptr;
}

void PanelPart::PlaySubPartAnimation(int32_t k, int32_t animationId) {
    SubPart* s = SubPartAt(k);
    if (s == nullptr || s->instance == nullptr) {
        return;
    }
    s->instance->SelectAnimationById(animationId);
    s->instance->SetTime(0);
    s->follow = 0;
    s->done = 0;
}

void PanelPart::AllocTextBoxes(int32_t n) {
    if (main_ == nullptr) {
        return;
    }
    textBoxes_.Alloc(Heap(), n);
}

bool PanelPart::AddTextBox(int32_t partA, int32_t partB, const char16_t* text, int32_t align,
                           int32_t maxChars, int32_t fontSize) {
    ControlTextBox* box = textBoxes_.AddBetweenParts(main_, attachSlots_, kLogOwner, partA, partB,
                                                     Heap(), text, align, maxChars);
    if (box == nullptr) {
        return false;
    }
    box->font.SetSize(fontSize);
    // The box hangs on part a, while Draw takes its colour from part b.
    main_->AttachById(attachSlots_.Take(), partA, box);
    return true;
}

void PanelPart::SetText(int32_t k, const char16_t* text) {
    if (main_ != nullptr) {
        textBoxes_.ShowText(k, text);
    }
}

const Font* PanelPart::TextBoxFont(int32_t k) const {
    return textBoxes_.FontAt(k);
}

// Restarts the animation only on a change: SetState(1, 0) twice selects it once, and SetState(0,
// 0) on a new part selects nothing, as both stored values start at 0. While a fixed animation
// plays, state_ keeps its last followed value.
void PanelPart::SetState(int32_t state, int32_t alternate) {
    if (main_ != nullptr && follow_ != 0 && (state != state_ || alternate != lastAlternate_)) {
        state_ = state;
        main_->SelectAnimationById(QlvAnimIdForState(state, alternate));
        main_->SetTime(0);
        mainDone_ = 0;
    }
    lastAlternate_ = alternate;
}

void PanelPart::Draw() {
    if (main_ == nullptr) {
        return;
    }
    // This goes first so that the anchors' positions read below belong to this frame.
    main_->Update();
    for (int32_t k = 0; k < subPartCount_; ++k) {
        const SubPart& s = subParts_[k];
        if (s.instance == nullptr) {
            continue;
        }
        if (s.anchor != nullptr && gDraw2DContext != nullptr) {
            // The anchor's drawn position is on the screen already: it replaces the current
            // translation (composing it again would add the panel's own place twice).
            gDraw2DContext->PushTransform();
            float x, y;
            s.anchor->GetPosition(&x, &y);
            Draw2DState& current = gDraw2DContext->CurrentTransform();
            current.tx = x;
            current.ty = y;
            s.instance->Update();
            gDraw2DContext->PopTransform();
        } else {
            s.instance->Update();
        }
    }
    // The text takes part b's colour.
    for (int32_t k = 0; k < textBoxes_.Count(); ++k) {
        ControlTextBox& box = *textBoxes_.At(k);
        box.Place();
        box.font.SetColour(box.b->GetTextColor());
    }
}

// True when nothing that follows is still running. A looping main instance counts as finished at
// once, a following one only in a call where Advance reports the end; looping sub-parts never hold
// the result back, but one following sub-part still in motion makes it false.
bool PanelPart::Update(int32_t) {
    if (main_ == nullptr) {
        return false;
    }
    bool result;
    if (main_->Advance() != 0) {
        if (follow_ == 0) {
            main_->SetTime(0);
        } else {
            main_->JumpToEnd();  // a following animation holds its last frame
        }
        mainDone_ = 1;
        result = true;
    } else {
        result = follow_ == 0;
    }
    for (int32_t k = 0; k < subPartCount_; ++k) {
        SubPart& s = subParts_[k];
        if (s.instance == nullptr) {
            continue;
        }
        if (s.instance->Advance() != 0) {
            if (s.follow == 0) {
                s.instance->SetTime(0);
            } else {
                s.instance->JumpToEnd();
            }
            s.done = 1;
        } else if (s.follow != 0) {
            result = false;
        }
    }
    return result;
}

void PanelPart::SetPriority(uint8_t priority) {
    if (main_ == nullptr) {
        return;
    }
    main_->SetPartsSortPriority(priority);
    for (int32_t k = 0; k < subPartCount_; ++k) {
        if (subParts_[k].instance != nullptr) {
            subParts_[k].instance->SetPartsSortPriority(priority);
        }
    }
}

void PanelPart::SetLayer(uint8_t layer) {
    if (main_ == nullptr) {
        return;
    }
    main_->SetPartsSortLayer(layer);
    for (int32_t k = 0; k < subPartCount_; ++k) {
        if (subParts_[k].instance != nullptr) {
            subParts_[k].instance->SetPartsSortLayer(layer);
        }
    }
}

// Overrides the order that ReplaceSubPart copied from the anchor; a sub-part replaced later takes
// its anchor's order again.
void PanelPart::SetOrder(uint8_t order) {
    if (main_ == nullptr) {
        return;
    }
    main_->SetPartsSortOrder(order);
    for (int32_t k = 0; k < subPartCount_; ++k) {
        if (subParts_[k].instance != nullptr) {
            subParts_[k].instance->SetPartsSortOrder(order);
        }
    }
}

// Looping instances are left running; only those that play once and hold go back to frame 0.
void PanelPart::Restart() {
    if (main_ != nullptr && follow_ != 0) {
        main_->SetTime(0);
        mainDone_ = 0;
    }
    for (int32_t k = 0; k < subPartCount_; ++k) {
        if (subParts_[k].instance != nullptr && subParts_[k].follow != 0) {
            subParts_[k].instance->SetTime(0);
        }
    }
}

// Of this class's methods only this one tests `visible`, so Update still advances a hidden part.
void PanelPart::Submit() {
    if (visible == 0 || main_ == nullptr) {
        return;
    }
    main_->AddToScene();
    for (int32_t k = 0; k < subPartCount_; ++k) {
        if (subParts_[k].instance != nullptr) {
            subParts_[k].instance->AddToScene();
        }
    }
}

// Leaves follow alone, unlike PlaySubPartAnimation: a sub-part fresh from ReplaceSubPart plays
// once, holds its last frame and then reads as done.
void AnimPanelPart::StartSubPartAnimation(int32_t k, int32_t animationId) {
    SubPart* s = SubPartAt(k);
    if (s == nullptr || s->instance == nullptr) {
        return;
    }
    s->instance->SelectAnimationById(animationId);
    s->instance->SetTime(0);
    s->done = 0;
}

int32_t AnimPanelPart::IsSubPartDone(int32_t k) const {
    const SubPart* s = SubPartAt(k);
    return s != nullptr ? s->done : 0;
}
