/*
 * Links debug widgets into menus and shares one menu context among them. A root allocates the
 * context and the others copy its pointer, so the root must outlive their use of it. Destruction
 * reverses this: children, list link, current item, then the context.
 */
#include "tarn/vok/DebugWidget.h"

#include <new>

DebugWidget::DebugWidget(Task* parentTask, DebugWidget* root, const char* label, const char* text)
    : Task(parentTask), root_(root), label_(label ? label : ""), text_(text ? text : "") {
    if (root) {
        context_ = root->context_;
    } else {
        // This allocation may fail and leave the context null, which is why the destructor tests
        // it before use.
        context_ = new (std::nothrow) DebugMenuContext{this, nullptr, nullptr, 0, 1, nullptr};
        ownsContext_ = true;
    }
    // Items of a menu are its child widgets, in order.
    if (auto* parent = dynamic_cast<DebugWidget*>(parentTask)) {
        parentWidget_ = parent;
        DebugWidget** link = &parent->firstItem_;
        while (*link)
            link = &(*link)->nextItem_;
        *link = this;
    }
}

DebugWidget::~DebugWidget() {
    // Children go first, while the context they share still exists.
    while (Task* child = GetFirstChild())
        delete child;
    // A widget deleted on its own must leave its parent's list, or later walks would follow a
    // dangling pointer.
    if (DebugWidget* parent = parentWidget_) {
        for (DebugWidget** link = &parent->firstItem_; *link; link = &(*link)->nextItem_)
            if (*link == this) {
                *link = nextItem_;
                break;
            }
    }
    if (context_ && context_->currentItem == this)
        context_->currentItem = nullptr;
    if (ownsContext_)
        delete context_;
    context_ = nullptr;
}
