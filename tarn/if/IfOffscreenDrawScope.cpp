#include "tarn/if/IfOffscreenDrawScope.h"

#include "tarn/if/IfManager.h"
#include "tarn/if/IfParts.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/texture/SvTarget.h"

IfOffscreenDrawScope::IfOffscreenDrawScope(SvEnv* env, const SvObject* target,
                                           const SvObject* depthTarget)
    : env_(env ? env : SvGetCurrentEnv()), target_(target), depthTarget_(depthTarget) {
    savedSlg_ = IfManager::IsSlgActive();
    IfManager::SetSlgActive(1);
    if (!env_)
        return;
    SvMatrix identity;
    SvMtxIdentity(&identity);
    SvEnv::SetMatrix(env_, &identity);
    if (SvRenderAttr* attr = SvEnv::GetWritableAttr(env_)) {
        savedPriority_ = attr->sortWord;
        attr->sortWord = uint16_t(savedPriority_ - 20);
    }
    SvSetCurrentEnv(env_);
    batchOpen_ = SvPrimBatchBegin(2);
}

IfOffscreenDrawScope::~IfOffscreenDrawScope() {
    if (env_) {
        if (SvRenderAttr* attr = SvEnv::GetWritableAttr(env_))
            attr->sortWord = savedPriority_;
        if (batchOpen_)
            SvPrimBatchEnd();
        SvTargetEnable(1);
        SvTargetSetSource(0, target_);
        SvTargetSetDestination(depthTarget_);
        SvTargetFlush();
        env_->Render(0xFFFFFFFFu, 1);
        SvTargetEnable(0);
        SvTargetSetSource(0, nullptr);
        SvTargetSetDestination(nullptr);
    }
    IfManager::SetSlgActive(savedSlg_);
}

int IfOffscreenDrawScope::Accepts(IfParts* part) {
    return part->HasFlag(kIfScopeSkip) ? 0 : 1;
}
