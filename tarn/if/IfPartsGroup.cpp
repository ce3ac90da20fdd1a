/*
 * Implements the lists, gauges and buttons that react to the pad or show a value. A list offers
 * the pad bits to its selected entry first; if that does not use them, it moves selected_ and
 * top_, lays out the window and then announces the selection to its owner. The data list keeps
 * this control flow but treats an index as a data row, bound to whichever child currently shows
 * it. Buttons pass state to their children and report a decision by message.
 */
#include "tarn/if/IfPartsGroup.h"

#include <cstring>
#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/if/IfFlagPass.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfSound.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqHeap.h"

namespace {

constexpr int32_t kListSound = 3;
constexpr int32_t kButtonSound = 1;
// A button with this flag skips the sound and state 6; its message is still governed by
// silentDecide_.
constexpr uint32_t kSilentButton = 0x80000;

// Both words become 0 without a manager or a routed pad, so the key handlers simply see no keys.
void readPad(uint32_t* pressed, uint32_t* repeat) {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    *pressed = pad ? pad->GetPressed() : 0;
    *repeat = pad ? pad->GetRepeat() : 0;
}

}  // namespace

// ---- IfPartsGroup ----

int32_t IfPartsGroup::GetEntryCount() {
    return GetChildren().GetCount();
}

// Here an index is the child's position; IfPartsDataList overrides this to take a data row, so
// shared code must go through this method rather than the child list.
IfParts* IfPartsGroup::GetEntryPart(int32_t index) {
    if (index < 0 || index >= GetChildren().GetCount())
        return nullptr;
    IfNode* n = GetChildren().GetAt(index);
    return n ? n->AsParts() : nullptr;
}

// The index is stored and sent as given, without a range check. With -1 no part is marked as
// selected, but the owner still gets the message.
void IfPartsGroup::SetSelected(int32_t index) {
    const auto mark = [](IfParts* e, int32_t state) {
        if (!e)
            return;
        e->SetState(state);
        // IfPartsButton::SetState already sets kIfPlaying on its children, so the flag is added
        // here for other kinds.
        if (e->GetKind() != kIfKindButton)
            e->SetFlag(kIfPlaying);
    };
    // The old entry is marked first so that selecting the same index again ends in state 3, not 5.
    mark(GetEntryPart(selected_), 5);
    mark(GetEntryPart(index), 3);
    selected_ = index;
    IfMessage m(kIfMsgSelection);
    m.value.i = index;
    Notify(&m);
}

// Shows the entries from top_ up to, but not including, top_ + visible_. With top_ 2 and visible_
// 3, entries 2, 3 and 4 take row keys 0, 1 and 2, and the others are closed. Must run after a
// change to top_, visible_ or the children.
void IfPartsGroup::Relayout() {
    const int32_t n = GetChildren().GetCount();
    for (int32_t i = 0; i < n; ++i) {
        IfNode* node = GetChildren().GetAt(i);
        IfParts* e = node ? node->AsParts() : nullptr;
        if (!e)
            continue;
        if (i < top_ || i >= top_ + visible_) {
            e->SetFlag(kIfClosed);
        } else {
            e->ClearFlag(kIfClosed);
            e->SetLocator(GetRowKey(i - top_), -1);
        }
    }
    SetFlag(kIfDirty);
}

int IfPartsGroup::Update() {
    uint32_t pressed, repeat;
    readPad(&pressed, &repeat);
    return HandleKeys(pressed, repeat);
}

// Returns 1 when the frame's keys were used, by the entry or by the list. Without a selected part
// the keys move nothing.
int IfPartsGroup::HandleKeys(uint32_t pressed, uint32_t repeat) {
    const int32_t d = selected_;
    const int32_t count = GetEntryCount();
    IfParts* entry = GetEntryPart(d);
    if (!entry)
        return IfParts::Update();
    // The entry goes first, so a button that takes the decide key ends the list's handling for
    // this frame.
    if (entry->Update())
        return 1;
    (void)pressed;
    static constexpr uint32_t kKeys[3][2] = {
        {kIfPadUp, kIfPadDown}, {kIfPadLeft, kIfPadRight}, {kIfPadPageBack, kIfPadPageForward}};
    const uint32_t* keys = kKeys[orientation_ == 1 ? 1 : 0];
    int32_t next;
    if (repeat & keys[0]) {
        next = d - 1;
        if (next < 0) {
            if (wrap_) {
                next = count - 1;
                // Wrapping to the end scrolls only if the last entry is out of view. With 10
                // entries, 4 visible and top_ 0, next is 9 and top_ becomes 6; with 3 entries it
                // stays 0 instead of going negative.
                if (next >= top_ + visible_)
                    top_ = count - visible_;
            } else {
                next = 0;
            }
        }
        if (next < top_)
            top_ = next;
        // At the end of a list that does not wrap, next equals d: no sound plays, though the key
        // still counts as used.
        if (next != d)
            IfPlaySe(kListSound);
    } else if (repeat & keys[1]) {
        next = d + 1;
        if (next >= count) {
            if (wrap_) {
                next = 0;
                top_ = 0;
            } else {
                next = count - 1;
            }
        }
        // Scrolls just far enough to make the new entry the last visible one: next 5 with 4
        // visible gives top_ 2.
        if (next >= top_ + visible_)
            top_ = next - visible_ + 1;
        if (next != d)
            IfPlaySe(kListSound);
    } else if (orientation_ == 0 && paging_ && (repeat & kKeys[2][0])) {
        IfPlaySe(kListSound);
        next = d - visible_ < 0 ? 0 : d - visible_;
        if (next < top_)
            top_ = next;
    } else if (orientation_ == 0 && paging_ && (repeat & kKeys[2][1])) {
        IfPlaySe(kListSound);
        // A page is visible_ entries, cut off at the list's end: from 8 with 4 visible and 10
        // entries, next is 9 rather than 12, and top_ becomes 6.
        next = d + visible_ > count - 1 ? count - 1 : d + visible_;
        if (next >= top_ + visible_)
            top_ = next - visible_ + 1;
    } else {
        return IfParts::Update();
    }
    // Layout comes before selection because a data list finds its parts through top_. Moving from
    // row 4 to 5 with 5 visible sets top_ to 1; row 4 is then shown by child 3, and that child
    // must get state 5.
    Relayout();
    SetSelected(next);
    return 1;
}

// Adding does not select: the first child of an empty list stays unselected until SetSelected is
// called.
void IfPartsGroup::AddChild(IfParts* child) {
    if (!child)
        return;
    child->Attach(this, child->GetLocatorKey(), child->GetLocatorScene());
    Relayout();
}

void IfPartsGroup::InsertChild(IfParts* child, int32_t position) {
    if (!child)
        return;
    child->AttachAt(this, position, child->GetLocatorKey(), child->GetLocatorScene());
    // A window at the list's start stays there: a new first entry shows instead of scrolling
    // out above it.
    if (top_ > 0 && position < top_)
        ++top_;
    Relayout();
    // An insertion ahead of the selection shifts it by one. With selected_ 3 and a child put in at
    // 1, the selected part now stands at 4, and the owner is told the new index.
    if (position < selected_)
        SetSelected(selected_ + 1);
}

void IfPartsGroup::RemoveChild(IfParts* child) {
    const int32_t position = child ? GetChildren().IndexOf(child) : -1;
    if (position < 0)
        return;  // not a direct child
    // Keeps the same entries in view: with top_ 3, removing entry 1 makes the old entry 3 number
    // 2, so top_ follows to 2.
    if (position < top_)
        --top_;
    child->SetFlag(kIfReleased);
    child->Detach();
    Relayout();
}

void IfPartsGroup::RemoveChildAt(int32_t index) {
    RemoveChild(GetEntryPart(index));
}

void IfPartsGroup::RemoveAllChildren() {
    // Detaching moves the next child to position 0, which is what lets the loop advance and end.
    while (IfParts* child = GetEntryPart(0)) {
        IfFlagPass release(~0u, kIfReleased);
        child->Accept(&release);
        child->Detach();
    }
    top_ = 0;
    Relayout();
    SetSelected(-1);
}

// ---- IfPartsRowList ----

void IfPartsRowList::GetLocatorOffset(SvVector* out, int32_t* locator) {
    *out = {0.0f, 0.0f, 0.0f, 1.0f};
    // Key 0 means no row. Unset table rows also hold 0, so searching for it would match one of
    // them.
    if (!locator || locator[0] == 0 || GetChildren().GetCount() == 0)
        return;
    // Only the first rowCount_ keys are searched, and the first match wins. A vertical list with
    // height 24 puts the key of row 2 at y 48; an unknown key keeps the zero offset.
    for (int32_t i = 0; i < rowCount_; ++i)
        if (rowKeys_[i] == locator[0]) {
            if (orientation_ == 1)
                out->x = GetWidth() * float(i);
            else
                out->y = GetHeight() * float(i);
            return;
        }
}

// ---- IfPartsDataList ----

IfPartsDataList::~IfPartsDataList() {
    if (data_)
        YqFree(data_);
}

// The old block goes first, so its rows are lost even if this call fails, and pointers obtained
// from GetRow no longer hold.
int IfPartsDataList::AllocRows(int32_t capacity, int32_t size) {
    if (data_)
        YqFree(data_);
    data_ = nullptr;
    rows_ = 0;
    capacity_ = rowSize_ = 0;
    // The product is taken in 64 bits so that the limit check sees its real size: 70000 x 40000
    // would not fit in 32.
    const int64_t bytes = int64_t(capacity) * int64_t(size);
    if (capacity <= 0 || size <= 0 || bytes > 0x7FFFFFFF)
        return bytes == 0 ? 1 : 0;
    data_ = static_cast<uint8_t*>(YqAlloc(uint32_t(bytes)));
    if (!data_)
        return 0;
    std::memset(data_, 0, size_t(bytes));
    capacity_ = capacity;
    rowSize_ = size;
    return 1;
}

// The source must hold at least rowSize_ bytes. The new row gets bound to a part at the next
// Relayout, which this does not call.
int IfPartsDataList::AppendRow(const void* data) {
    if (!data_ || !data || rows_ >= capacity_)
        return 0;
    std::memcpy(data_ + size_t(rows_) * size_t(rowSize_), data, size_t(rowSize_));
    ++rows_;
    return 1;
}

IfParts* IfPartsDataList::rowPart(int32_t i) {
    IfNode* n = i >= 0 && i < GetChildren().GetCount() ? GetChildren().GetAt(i) : nullptr;
    return n ? n->AsParts() : nullptr;
}

// Translates a data row into a child: with top_ 10, row 12 is child 2. Rows outside the window
// have no part and give null.
IfParts* IfPartsDataList::GetEntryPart(int32_t index) {
    const int32_t i = index - top_;
    return i >= 0 && i < visible_ ? rowPart(i) : nullptr;
}

// The children stay in place while the data moves under them: with top_ 10, child 0 shows row 10.
// Children beyond the last row are closed. The row pointer handed over points into the list's own
// block.
void IfPartsDataList::Relayout() {
    const int32_t parts = GetChildren().GetCount();
    for (int32_t i = 0; i < parts; ++i) {
        IfParts* row = rowPart(i);
        if (!row)
            continue;
        const int32_t r = i + top_;
        if (r >= 0 && r < rows_) {
            row->SetRowData(GetRow(r));
            row->SetFlag(kIfDirty);
            row->ClearFlag(kIfClosed);
        } else {
            row->SetFlag(kIfClosed);
        }
        // The key depends on the child's position, not on the data row, so scrolling never moves a
        // part.
        row->SetLocator(GetRowKey(i), -1);
    }
    SetFlag(kIfDirty);
}

void IfPartsDataList::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    DrawSprite(colour, alpha);
}

// ---- Gauges ----

IfPartsGauge::IfPartsGauge(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
    : IfPartsGaugeBase(id, owner, sprite, texture) {
    vertices_ = static_cast<SvColouredVertex*>(YqAlloc(64));
    if (vertices_)
        std::memset(vertices_, 0, 64);
}

IfPartsGauge::~IfPartsGauge() {
    if (vertices_)
        YqFree(vertices_);
}

void IfPartsGauge::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    // The width is the value itself, not a share of the maximum: value 30 draws 30 units wide.
    if (vertices_)
        DrawRect(vertices_, GetColour(), float(value_), GetHeight());
}

// ---- IfPartsButton ----

int IfPartsButton::Update() {
    uint32_t pressed, repeat;
    readPad(&pressed, &repeat);
    return HandleKeys(pressed);
}

// Returning 1 also keeps an enclosing list from acting on the same keys, even when both the sound
// and the message are turned off.
int IfPartsButton::HandleKeys(uint32_t pressed) {
    if (!(pressed & kIfPadDecide))
        return IfParts::Update();
    if (!HasFlag(kSilentButton)) {
        IfPlaySe(kButtonSound);
        SetState(6);
    }
    if (silentDecide_ != 1) {
        IfMessage m(kIfMsgDecided);
        m.value.i = value_;
        Notify(&m);
    }
    return 1;
}

// Text children are left out, so they keep their own state while the others follow the button.
void IfPartsButton::SetState(int32_t state) {
    for (int32_t i = 0; i < GetChildren().GetCount(); ++i) {
        IfNode* n = GetChildren().GetAt(i);
        IfParts* c = n ? n->AsParts() : nullptr;
        if (c && c->GetKind() != kIfKindText) {
            c->SetState(state);
            c->SetFlag(kIfPlaying);
        }
    }
    IfParts::SetState(state);
}

// The new button shares the sprite and texture pointers of this one, or gets nulls if it has no
// sprite object. The result is null when allocation fails.
IfParts* IfPartsButton::CreateSameKind(int16_t idOffset) {
    SvSpriteObject* s = GetSprite();
    return new (std::nothrow) IfPartsButton(int16_t(GetId() + idOffset), GetOwner(),
                                            s ? s->sprite : nullptr, s ? s->texture : nullptr);
}

IfParts* IfPartsButton::Clone(int16_t idOffset) {
    IfParts* copy = IfParts::Clone(idOffset);
    // The value is a field of this class, so it is set on the copy here.
    if (copy)
        copy->SetUserValue(value_);
    return copy;
}

// ---- IfPartsAnimGauge ----

void IfPartsAnimGauge::SetUserValue(int32_t v) {
    SvSpriteObject* s = GetSprite();
    float frame = 0.0f;
    // With maximum 200, value 50 and a last frame of 60, the frame is 15. The tests avoid a
    // division by zero and a lookup without a scene. The frame is computed only here, so a later
    // change of maximum or motion shows after the next call.
    if (s && s->sprite && s->scene >= 0 && maximum_ != 0)
        frame = float(v) / float(maximum_) *
                SvSprite::GetLastFrameOfMotion(s->sprite, s->scene, s->motion);
    SetAnimationFrame(frame);
    value_ = v;
}

// ---- IfPartsHiddenButton ----

IfPartsHiddenButton::IfPartsHiddenButton(int16_t id, IfProduct* owner, SvSprite* sprite,
                                         SvObject* texture)
    : IfPartsButton(id, owner, sprite, texture) {
    // A failed allocation leaves block_ null, which the destructor allows for.
    block_ = YqAlloc(64);
    if (block_)
        std::memset(block_, 0, 64);
}

IfPartsHiddenButton::~IfPartsHiddenButton() {
    if (block_)
        YqFree(block_);
}
