/*
 * Carries a running origin and rotation through the part tree. Enter moves them to a part before
 * its children are visited, and Leave takes the same amounts off again. The two must therefore run
 * in pairs, even for a part that Enter skipped.
 */
#include "tarn/if/IfTransformPass.h"

#include "tarn/if/IfParts.h"
#include "tarn/if/IfServer.h"

int IfTransformPass::Enter(IfNode* node) {
    IfParts* p = node->AsParts();
    if (!p)
        return 1;
    if ((p->HasFlag(kIfClosed) && !p->HasFlag(kIfDirty | kIfPlaying)) ||
        p->GetHideLevel() >= IfServer::GetHideLimit()) {
        p->SetFlag(kIfSkipped);
        return 0;
    }
    IfParts* parent = p->GetParentParts();
    if (!p->GetParent() || (parent && parent->HasFlag(kIfDirty)) ||
        p->HasFlag(kIfDirty | kIfPlaying | kIfTicking)) {
        // Marking the part dirty makes its children update too; Leave clears the flag after them.
        p->SetFlag(kIfDirty);
        p->UpdateTransform(&origin_, rotation_);
    }
    if (p->HasChildren()) {
        origin_ = p->GetWorldPosition();
        origin_.z += 10.0f;
        rotation_ += p->GetAngle();
    }
    return 1;
}

int IfTransformPass::Leave(IfNode* node) {
    IfParts* p = node->AsParts();
    if (!p)
        return 1;
    if (p->HasFlag(kIfSkipped)) {
        p->ClearFlag(kIfSkipped | kIfDirty);
        return 0;
    }
    if (p->HasChildren()) {
        const SvVector& pos = p->GetPosition();
        const SvVector& pivot = p->GetPivotOffset();
        SvVector local{pos.x + pivot.x, pos.y + pivot.y, pos.z + pivot.z, 1.0f};
        const int32_t parentRotation = rotation_ - p->GetAngle();
        if (parentRotation != 0)
            IfRotateZ(&local, &local, parentRotation);
        origin_.x -= local.x;
        origin_.y -= local.y;
        origin_.z -= local.z;
        origin_.z -= 10.0f;
        rotation_ -= p->GetAngle();
    }
    // The small steps taken below a part are kept: with two leaf children, its next sibling starts
    // 0.03 higher.
    origin_.z += 0.01f;
    p->ClearFlag(kIfDirty);
    return 1;
}
