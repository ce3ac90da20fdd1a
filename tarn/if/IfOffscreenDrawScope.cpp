/*
 * Redirects a part subtree's drawing into a texture for the lifetime of one scope object. The
 * constructor saves two shared mode values and sets both to 1.
 */
#include "tarn/if/IfOffscreenDrawScope.h"

#include "tarn/if/IfManager.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/texture/SvTarget.h"

IfOffscreenDrawScope::IfOffscreenDrawScope(SvEnv* env, const SvObject* target,
                                           const SvObject* depthTarget)
    : IfDrawScope(env, 0), target_(target), depthTarget_(depthTarget) {
    savedSlg_ = IfManager::IsSlgActive();
    IfManager::SetSlgActive(1);
    savedKinds_ = s_worldKinds;
    s_worldKinds = 1;
}

IfOffscreenDrawScope::~IfOffscreenDrawScope() {
    if (env_) {
        // The batch must be closed before the render, which then draws it with the target still
        // enabled.
        Close();
        SvTargetEnable(1);
        SvTargetSetSource(0, target_);
        SvTargetSetDestination(depthTarget_);
        SvTargetFlush();
        env_->Render(0xFFFFFFFFu, 1);
        SvTargetEnable(0);
        SvTargetSetSource(0, nullptr);
        SvTargetSetDestination(nullptr);
    }
    // Both saved values return even without an environment.
    s_worldKinds = savedKinds_;
    IfManager::SetSlgActive(savedSlg_);
}
