/*
 * Moves a cursor through the entries of debug pages, opens and leaves sub-pages, and prints the
 * active page. The root's Update drives the whole tree: it clears the last decision, gives input
 * to the active page and then to the focused entry, both found through the shared context. Draw
 * leaves the print position indented for the entries, which print after it, and FinishDraw takes
 * the indent back.
 */
#include "tarn/vok/DebugMenu.h"

#include <algorithm>
#include <cstring>

#include "tarn/sv/SvDebugPrint.h"
#include "tarn/yq/YqTag.h"

DebugMenu::DebugMenu(DebugMenuItem* parent, int32_t id, const char* label, Task* owner)
    : DebugMenuItem(parent, id, label, "", owner) {
    SetTag(YqMakeTag("VDMN"));
    // During construction this reaches the empty DebugMenu::OnEnter, not an override in a derived
    // class.
    if (id == 0)
        Enter();
}

void DebugMenu::Refresh() {
    for (DebugMenuItem* c = firstChildItem_; c; c = c->GetNextItem())
        c->Refresh();
}

void DebugMenu::Select(int32_t index) {
    const int32_t count = CountItems();
    if (count == 0) {
        cursor_ = 0;
        if (context_)
            context_->focus = nullptr;
        return;
    }
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;
    cursor_ = index;
    if (context_)
        context_->focus = ItemAt(index);
}

void DebugMenu::Enter() {
    if (!context_)
        return;
    context_->active = this;
    OnEnter();
}

void DebugMenu::Input() {
    const DebugPadState* pad = context_ ? context_->pad : nullptr;
    if (!pad)
        return;
    if (context_->active == this) {
        if (pad->repeat & kDebugPadUp) {
            Select(cursor_ - 1);
        } else if (pad->repeat & kDebugPadDown) {
            Select(cursor_ + 1);
        } else if ((pad->pressed & kDebugPadBack) && parentItem_ && parentItem_->IsMenu()) {
            OnLeave();
            auto* up = static_cast<DebugMenu*>(parentItem_);
            // The parent kept its cursor, so selecting it again moves the focus from this page's
            // entries back to the parent's.
            up->Select(up->cursor_);
            up->Enter();
        }
    } else if (context_->focus == this && (pad->pressed & kDebugPadDecide)) {
        Select(0);
        Enter();
    }
}

void DebugMenu::Update() {
    if (!context_ || context_->root != this)
        return;
    ClearDecision();
    if (!started_) {
        started_ = true;
        SetStatus(GetStatus() | kStatusReady);
        return;
    }
    const bool canInput = context_->open && context_->pad && !(GetFlags() & kSkipDerivedB);
    if (DebugMenu* active = context_->active) {
        // Selecting again each frame repairs the focus after entries were killed: cursor 4 with
        // three entries left goes to 0.
        active->Select(active->cursor_);
        if (canInput)
            active->Input();
    }
    // A decision already reported, or kept by holdDecision, bars the entry's input; the last test
    // stops a page from handling the same input twice.
    if (canInput && context_->decisionKind == 0 && context_->focus &&
        static_cast<DebugMenuItem*>(context_->active) != context_->focus)
        context_->focus->Input();
}

void DebugMenu::Draw() {
    DebugMenuItem::DebugDrawBegin();
    shifted_ = false;
    if (!IsShown())
        return;
    printLine(nullptr);
    if (context_->active != this || !firstChildItem_)
        return;
    DebugMenuContext* c = context_;
    int32_t longest = 0;
    for (DebugMenuItem* e = firstChildItem_; e; e = e->GetNextItem())
        longest = std::max(longest, static_cast<int32_t>(std::strlen(e->GetLabel())));
    c->labelColumn = longest + 2;
    SvPrint(static_cast<float>(c->printX), static_cast<float>(c->printY), "----------");
    grow(c->printX, "----------");
    c->printY += c->lineHeight;
    // Entries are expected to take one line each: cursor 3 at line height 12 puts the mark 36
    // below the first entry.
    const int32_t cursorY = c->printY + cursor_ * c->lineHeight;
    SvPrint(static_cast<float>(c->printX), static_cast<float>(cursorY), ">");
    c->printX += 2 * c->lineHeight;
    shifted_ = true;
}

void DebugMenu::FinishDraw() {
    if (shifted_ && context_)
        context_->printX -= 2 * context_->lineHeight;
    shifted_ = false;
    DebugMenuItem::DebugDrawEnd();
}

DebugPadMenu::DebugPadMenu(DebugMenuItem* parent, int32_t id, const char* label, Task* owner)
    : DebugMenu(parent, id, label, owner) {
    SetTag(YqMakeTag("VDBP"));
}

void DebugPadMenu::Update() {
    DebugMenu::Update();
    const DebugPadState* pad = context_ ? context_->pad : nullptr;
    if (!pad || (holdMask && !(pad->held & holdMask)) || !(pad->pressed & toggleMask))
        return;
    if (!context_->active || !FindById(context_->active->GetId()))
        return;
    // Presses cycle open and overlay through 1,1 then 0,1 then 0,0 and back to 1,1.
    if (context_->open) {
        context_->open = 0;
    } else if (context_->overlay) {
        context_->overlay = 0;
    } else {
        context_->open = 1;
        context_->overlay = 1;
    }
}
