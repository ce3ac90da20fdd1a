/*
 * Sweeps released parts out of the tree in two steps: Enter stops the descent at a released part,
 * and Leave then deletes it and settles with its owning product.
 */
#include "tarn/if/IfReapPass.h"

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfProduct.h"
#include "tarn/if/IfServer.h"

int IfReapPass::Enter(IfNode* node) {
    IfParts* p = node->AsParts();
    return p && p->HasFlag(kIfReleased) ? 0 : 1;
}

int IfReapPass::Leave(IfNode* node) {
    IfParts* p = node->AsParts();
    if (!p || !p->HasFlag(kIfReleased))
        return 1;
    p->Detach();
    p->Detach();
    IfProduct* owner = p->GetKind() == kIfKindRoot ? p->GetOwner() : nullptr;
    int32_t base = -1, idCount = 0;
    // Id and count are copied while the part still exists; for a non-root, base stays -1 and no
    // cache block is closed up.
    if (owner) {
        base = p->GetId();
        idCount = owner->GetIdCount();
        IfMessage m(13);
        owner->OnMessage(p, &m);
    }
    delete p;
    if (owner) {
        if (owner->GetRoot() == p)
            owner->ClearRoot();
        IfServer* server = IfServer::GetInstance();
        if (server && base >= 0 && idCount > 0)
            server->CompactCache(base, IfServer::BlockSize(idCount));
    }
    return 1;
}
