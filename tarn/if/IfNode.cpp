/*
 * Keeps an owned, ordered child list and the parent links that mirror it. The node methods change
 * the list first and set or clear the link afterwards, so a failed allocation leaves the link as
 * it was. The list owns its cells only; the nodes in them are deleted by DeleteChildren, which the
 * node destructor runs.
 */
#include "tarn/if/IfNode.h"

#include <new>

#include "tarn/if/IfVisitor.h"

IfNodeList::~IfNodeList() {
    Clear();
}

void IfNodeList::Clear() {
    while (head_) {
        Cell* c = head_;
        head_ = c->next;
        delete c;
    }
    count_ = 0;
}

int IfNodeList::Append(IfNode* item) {
    return Insert(item, count_);
}

int IfNodeList::Insert(IfNode* item, int32_t position) {
    auto* c = new (std::nothrow) Cell{nullptr, nullptr, item};
    if (!c)
        return 0;
    // An empty list ignores the position. The lone cell is its own previous link, which keeps the
    // last cell reachable from the head.
    if (!head_) {
        c->prev = c;
        head_ = c;
    } else if (position < 0) {
        c->prev = head_->prev;
        c->next = head_;
        head_->prev = c;
        head_ = c;
    } else {
        // The walk stops at the last cell. With items A, B, C, position 0 gives A, new, B, C, and
        // position 3 or more appends.
        Cell* after = head_;
        for (int32_t i = 0; i < position && after->next; ++i)
            after = after->next;
        c->prev = after;
        c->next = after->next;
        if (after->next)
            after->next->prev = c;
        else
            head_->prev = c;  // the new last cell
        after->next = c;
    }
    ++count_;
    return 1;
}

void IfNodeList::Remove(IfNode* item) {
    for (Cell* c = head_; c; c = c->next) {
        if (c->item != item)
            continue;
        if (c == head_) {
            head_ = c->next;
            // The new head takes over the link to the last cell.
            if (head_)
                head_->prev = c->prev;
        } else {
            c->prev->next = c->next;
            if (c->next)
                c->next->prev = c->prev;
            else
                head_->prev = c->prev;
        }
        delete c;
        --count_;
        return;
    }
}

IfNode* IfNodeList::GetAt(int32_t index) const {
    if (index < 0)
        return nullptr;
    Cell* c = head_;
    for (int32_t i = 0; c && i < index; ++i)
        c = c->next;
    return c ? c->item : nullptr;
}

int32_t IfNodeList::IndexOf(const IfNode* item) const {
    int32_t i = 0;
    for (Cell* c = head_; c; c = c->next, ++i)
        if (c->item == item)
            return i;
    return -1;
}

IfNode::~IfNode() {
    DeleteChildren();
}

void IfNode::DeleteChildren() {
    while (IfNodeList::Cell* c = children_.GetHead()) {
        IfNode* child = c->item;
        children_.Remove(child);
        if (child) {
            // The link is cleared before the delete, so the child's destructor does not come back
            // to this list.
            child->parent_ = nullptr;
            delete child;
        }
    }
}

int IfNode::Accept(IfVisitor* visitor) {
    // A zero from Enter skips the children, but Leave still runs and gives the result.
    if (visitor->Enter(this)) {
        // The next cell is read before the call, so a visitor may unlink the current child.
        for (IfNodeList::Cell* c = children_.GetHead(); c;) {
            IfNodeList::Cell* next = c->next;
            if (c->item)
                c->item->Accept(visitor);
            c = next;
        }
    }
    return visitor->Leave(this);
}

void IfNode::AddChild(IfNode* node) {
    if (!node)
        return;
    if (children_.Append(node))
        node->parent_ = this;
}

void IfNode::RemoveChild(IfNode* node) {
    if (!node)
        return;
    children_.Remove(node);
    // A node that has since moved to another parent keeps its new link.
    if (node->parent_ == this)
        node->parent_ = nullptr;
}

void IfNode::InsertChild(IfNode* node, int32_t position) {
    if (!node)
        return;
    if (children_.Insert(node, position))
        node->parent_ = this;
}
