#include "tarn/if/IfDrawScope.h"

#include "tarn/if/IfParts.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"

int32_t IfDrawScope::s_worldKinds = 0;

int IfDrawScope::TexturedKind() {
    return s_worldKinds ? 1 : 3;
}

int IfDrawScope::ColouredKind() {
    return s_worldKinds ? 2 : 4;
}

IfDrawScope::IfDrawScope(SvEnv* env, int onScreen) : env_(env ? env : SvGetCurrentEnv()) {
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
    if (batchOpen_ && onScreen)
        SvPrimBatchAddEntryFlags(kSvEntryNoCamera);
}

IfDrawScope::~IfDrawScope() {
    Close();
}

void IfDrawScope::Close() {
    if (closed_)
        return;
    closed_ = 1;
    if (env_)
        if (SvRenderAttr* attr = SvEnv::GetWritableAttr(env_))
            attr->sortWord = savedPriority_;
    if (batchOpen_)
        SvPrimBatchEnd();
    batchOpen_ = 0;
}

int IfDrawScope::Accepts(IfParts* part) {
    return part->HasFlag(kIfScopeSkip) ? 0 : 1;
}
