#include "tarn/if/IfFlagPass.h"

#include "tarn/if/IfParts.h"

int IfFlagPass::Enter(IfNode* node) {
    if (IfParts* p = node->AsParts())
        p->SetFlags((p->GetFlags() & keep_) | set_);
    return 1;
}
