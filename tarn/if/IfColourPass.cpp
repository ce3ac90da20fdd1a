/*
 * Writes both stored values to parts and walks on through other nodes.
 */
#include "tarn/if/IfColourPass.h"

#include "tarn/if/IfParts.h"

int IfColourPass::Enter(IfNode* node) {
    if (IfParts* p = node->AsParts()) {
        p->SetColourScale(scale_);
        p->SetAlpha(alpha_);
    }
    return 1;
}
