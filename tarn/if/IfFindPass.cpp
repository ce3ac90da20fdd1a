#include "tarn/if/IfFindPass.h"

#include "tarn/if/IfParts.h"

int IfFindPass::Enter(IfNode* node) {
    IfParts* p = node->AsParts();
    if (!p || done_)
        return 1;
    if (p->GetId() == id_) {
        found_ = p;
        done_ = 1;
    }
    return 1;
}
