/*
 * Updates the timer of visited parts flagged kIfTimer and returns 1 for every node.
 */
#include "tarn/if/IfTimerPass.h"

#include "tarn/if/IfParts.h"

int IfTimerPass::Enter(IfNode* node) {
    IfParts* p = node->AsParts();
    if (p && p->HasFlag(kIfTimer))
        p->UpdateTimer();
    return 1;
}
