/*
 * Links menu entries into ordered lists under their parents and gives each tree one shared context
 * for focus, active page, decision and print state. The root creates and owns that context and its
 * entries borrow the pointer, so destruction and Kill must clear what still points at the item. In
 * drawing, the root sets the print position first, shown items print and move it down, and the
 * root restores the print settings at the end.
 */
#include "tarn/vok/DebugMenuItem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tarn/sv/SvDebugPrint.h"
#include "tarn/vok/DebugMenu.h"
#include "tarn/yq/YqTag.h"

namespace {

// Null becomes an empty string and longer text is cut to 63 characters; `out` must hold kTextSize
// bytes.
void copyText(char* out, const char* text) {
    std::snprintf(out, DebugMenuItem::kTextSize, "%s", text ? text : "");
}

}  // namespace

DebugMenuItem::DebugMenuItem(DebugMenuItem* parent, int32_t id, const char* label,
                             const char* format, Task* owner)
    : Task(parent ? static_cast<Task*>(parent) : owner), id_(id) {
    SetTag(YqMakeTag("VDMB"));
    copyText(label_, label);
    copyText(format_, format);
    if (id != 0 && parent) {
        parentItem_ = parent;
        // Walks to the null link at the end, so entries keep their creation order and an empty
        // list needs no case of its own.
        DebugMenuItem** link = &parent->firstChildItem_;
        DebugMenuItem* last = nullptr;
        while (*link) {
            last = *link;
            link = &(*link)->nextItem_;
        }
        *link = this;
        prevItem_ = last;
        context_ = parent->context_;
        if (context_ && !context_->focus)
            context_->focus = this;
    } else {
        // An item with id 0 starts a tree of its own even under a parent: it becomes the parent's
        // task child but not an entry in its list.
        context_ = new DebugMenuContext();
        ownsContext_ = true;
        context_->root = this;
        ClearDecision();
    }
    ClearFlags(kSkipDerivedA | kSkipDerivedB);
}

// With parentItem_ null, a child deleted later returns at once from unlinkItem and does not write
// into this item.
DebugMenuItem::~DebugMenuItem() {
    // Entries are deleted with the task tree; drop the links so no list keeps this item.
    for (DebugMenuItem* c = firstChildItem_; c; c = c->nextItem_)
        c->parentItem_ = nullptr;
    if (ownsContext_)
        detachContext(this, context_);
    unlinkItem();
    if (context_ && !ownsContext_) {
        if (context_->focus == this)
            context_->focus = nullptr;
        if (context_->active == static_cast<DebugMenuItem*>(this))
            context_->active = nullptr;
        if (context_->decided == this)
            context_->decided = nullptr;
    }
    if (ownsContext_)
        delete context_;
}

// Entries outlive their root's destructor body (the task tree deletes them after it), and
// killed entries have already left the item lists: walk the task tree.
void DebugMenuItem::detachContext(Task* task, const DebugMenuContext* context) {
    for (Task* t = task->GetFirstChild(); t; t = t->GetNextSibling()) {
        // The context comparison spares nested trees, which own a different one.
        if (auto* item = dynamic_cast<DebugMenuItem*>(t); item && item->context_ == context)
            item->context_ = nullptr;
        detachContext(t, context);
    }
}

void DebugMenuItem::unlinkItem() {
    if (!parentItem_)
        return;
    if (prevItem_)
        prevItem_->nextItem_ = nextItem_;
    else
        parentItem_->firstChildItem_ = nextItem_;
    if (nextItem_)
        nextItem_->prevItem_ = prevItem_;
    parentItem_ = prevItem_ = nextItem_ = nullptr;
}

void DebugMenuItem::SetLabel(const char* label) {
    copyText(label_, label);
}

void DebugMenuItem::SetFormat(const char* format) {
    copyText(format_, format);
}

DebugMenuItem* DebugMenuItem::FindById(int32_t id) {
    if (id_ == id)
        return this;
    for (DebugMenuItem* c = firstChildItem_; c; c = c->nextItem_)
        if (DebugMenuItem* found = c->FindById(id))
            return found;
    return nullptr;
}

int32_t DebugMenuItem::CountItems() const {
    int32_t n = 0;
    for (DebugMenuItem* c = firstChildItem_; c; c = c->nextItem_)
        ++n;
    return n;
}

DebugMenuItem* DebugMenuItem::ItemAt(int32_t index) const {
    DebugMenuItem* c = firstChildItem_;
    for (int32_t i = 0; c && i < index; ++i)
        c = c->nextItem_;
    return index < 0 ? nullptr : c;
}

// The loop ends because Kill unlinks the first entry each time; an override of Kill must still do
// so.
void DebugMenuItem::KillChildren() {
    while (firstChildItem_)
        firstChildItem_->Kill();
}

void DebugMenuItem::Kill() {
    if (GetFlags() & kKilled)
        return;
    if (context_) {
        // The focus moves to a neighbour before unlinkItem clears the sibling links: killing the
        // last of A, B, C hands it to B.
        if (context_->focus == this)
            context_->focus = nextItem_ ? nextItem_ : prevItem_;
        if (context_->active == static_cast<DebugMenuItem*>(this))
            context_->active = nullptr;
        if (context_->decided == this) {
            context_->decided = nullptr;
            context_->decidedParent = nullptr;
        }
    }
    KillChildren();
    unlinkItem();
    Task::Kill();
}

bool DebugMenuItem::IsShown() const {
    if (!context_ || !context_->open || !context_->active)
        return false;
    const DebugMenuItem* active = context_->active;
    return active == this || parentItem_ == active;
}

void DebugMenuItem::ReportDecision(int32_t kind) {
    // While holdDecision is set, the earlier decision stays as it was; otherwise the latest report
    // in the frame replaces it.
    if (!context_ || context_->holdDecision)
        return;
    context_->decided = this;
    context_->decidedParent = parentItem_;
    context_->decidedId = id_;
    context_->decisionKind = kind;
}

void DebugMenuItem::ClearDecision() {
    if (!context_ || context_->holdDecision)
        return;
    context_->decided = nullptr;
    context_->decidedParent = nullptr;
    context_->decidedId = -1;
    context_->decisionKind = 0;
}

// Counts each character as one line height wide: three characters at x 48 and height 12 reach 84.
// It reads printY, so it must run before the line advances.
void DebugMenuItem::grow(int32_t x, const char* text) {
    const int32_t h = context_->lineHeight;
    context_->extentX =
        std::max(context_->extentX, x + h * static_cast<int32_t>(std::strlen(text)));
    context_->extentY = std::max(context_->extentY, context_->printY + h);
}

void DebugMenuItem::printLine(const char* valueText) {
    DebugMenuContext* c = context_;
    SvPrint(static_cast<float>(c->printX), static_cast<float>(c->printY), "%s", label_);
    grow(c->printX, label_);
    if (valueText) {
        // Values line up because labelColumn counts characters: 10 columns at height 12 start the
        // value 120 right of printX.
        const int32_t x = c->printX + c->labelColumn * c->lineHeight;
        SvPrint(static_cast<float>(x), static_cast<float>(c->printY), "%s", valueText);
        grow(x, valueText);
    }
    c->printY += c->lineHeight;
}

void DebugMenuItem::DebugDrawBegin() {
    if (!context_ || context_->root != this)
        return;
    DebugMenuContext* c = context_;
    c->printX = c->extentX = c->originX;
    c->printY = c->extentY = c->originY;
    // The settings are read before SvSetPrintSize replaces the size, so that DebugDrawEnd can put
    // them back.
    c->savedColour = SvGetPrintColor();
    c->savedWidth = SvGetPrintWidth();
    c->savedHeight = SvGetPrintHeight();
    SvSetPrintSize(c->lineHeight);
}

void DebugMenuItem::DebugDrawEnd() {
    if (!context_ || context_->root != this)
        return;
    SvSetPrintColor(context_->savedColour);
    SvSetPrintWidth(context_->savedWidth);
    SvSetPrintHeight(context_->savedHeight);
}

DebugCommandItem::DebugCommandItem(DebugMenuItem* parent, int32_t id, const char* label)
    : DebugMenuItem(parent, id, label, "") {
    SetTag(YqMakeTag("VDIS"));
}

void DebugCommandItem::Input() {
    if (context_->pad && (context_->pad->pressed & kDebugPadDecide))
        ReportDecision(1);
}

void DebugCommandItem::DebugDrawBegin() {
    if (IsShown())
        printLine(nullptr);
}
