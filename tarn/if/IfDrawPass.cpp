#include "tarn/if/IfDrawPass.h"

#include "tarn/if/IfParts.h"
#include "tarn/if/IfServer.h"
#include "tarn/sv/sprite/SvSpriteObject.h"

int IfDrawPass::nodeColour(IfParts* part, uint32_t* colour) {
    IfParts* parent = part->GetParentParts();
    if (!parent || !parent->GetSprite() || part->GetLocatorNode() == -1)
        return 0;
    return parent->GetSprite()->GetNodeColour(part->GetLocatorNode(), colour);
}

int IfDrawPass::Enter(IfNode* node) {
    IfParts* p = node->AsParts();
    if (!p)
        return 1;
    if (p->HasFlag(kIfHidden | kIfClosed) || p->GetHideLevel() >= IfServer::GetHideLimit())
        return 0;
    SvVector colour{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t c;
    if (nodeColour(p, &c)) {
        if (c < 0x01000000u)
            return 0;
        alpha_ *= float(c >> 24) / 255.0f;
        colour = {float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                  float((c >> 16) & 0xFF) / 255.0f, 1.0f};
    }
    if (Accepts(p) && !p->HasFlag(kIfNoDraw))
        p->Draw(&colour, alpha_);
    return p->HasFlag(kIfOwnChildren) ? 0 : 1;
}

int IfDrawPass::Leave(IfNode* node) {
    IfParts* p = node->AsParts();
    if (!p)
        return 1;
    // Only a part whose Enter multiplied the alpha divides it back: a skipped part did not.
    uint32_t c;
    if (!p->HasFlag(kIfHidden | kIfClosed) && p->GetHideLevel() < IfServer::GetHideLimit() &&
        nodeColour(p, &c) && c >= 0x01000000u)
        alpha_ = alpha_ * 255.0f / float(c >> 24);
    return 1;
}
