#include "tarn/if/IfFocusPass.h"

#include "tarn/if/IfParts.h"

int IfFocusPass::Enter(IfNode* node) {
    IfParts* p = node->AsParts();
    if (done_ || !p)
        return done_ ? 0 : 1;
    if (!p->HasFlag(kIfFocus))
        return 1;
    done_ = 1;
    IfNode* target = nullptr;
    IfNode* parent = p->GetParent();
    const IfNodeList::Cell* cell = nullptr;
    if (parent)
        for (const IfNodeList::Cell* c = parent->GetChildren().GetHead(); c; c = c->next)
            if (c->item == p) {
                cell = c;
                break;
            }
    switch (direction_) {
        case 2:
            if (p->HasChildren())
                target = p->GetChildren().GetHead()->item;
            break;
        case 1:
            if (cell && cell->next)
                target = cell->next->item;
            break;
        case -1:
            if (cell && cell->prev && cell->prev != cell)
                target = cell->prev->item;
            break;
        case -2:
            target = parent;
            break;
        default:
            break;
    }
    IfParts* next = target ? target->AsParts() : nullptr;
    if (next) {
        p->ClearFlag(kIfFocus);
        next->SetFlag(kIfFocus);
    }
    focus_ = next ? next : p;  // an unmoved focus stays the result
    return 0;
}
