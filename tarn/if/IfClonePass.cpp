/*
 * Mirrors the walk in copyParent_, which Enter moves down to each new copy and Leave moves back
 * up, so copies hang as their originals do.
 */
#include "tarn/if/IfClonePass.h"

#include "tarn/if/IfParts.h"

int IfClonePass::Enter(IfNode* node) {
    IfParts* p = node->AsParts();
    if (!p)
        return 1;
    IfParts* copy = p->Clone(idOffset_);
    if (!copy)
        return 0;  // nothing to hang the subtree's copies on
    // The first copy is left unattached here; the caller fetches it with GetCopy.
    if (!copyRoot_)
        copyRoot_ = copy;
    else if (copyParent_)
        copy->Attach(copyParent_, p->GetLocatorKey(), 0);
    copyParent_ = copy;
    return 1;
}

int IfClonePass::Leave(IfNode* node) {
    IfParts* p = node->AsParts();
    if (p && copyParent_)
        copyParent_ = copyParent_->GetParentParts();
    return 1;
}
