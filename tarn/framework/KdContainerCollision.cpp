/*
 * Builds a KdMcl from the container chunk and owns it until destruction.
 */
#include "tarn/framework/KdContainerCollision.h"

#include "tarn/framework/KdMcl.h"
#include "tarn/yq/YqLog.h"

KdContainerCollision::KdContainerCollision(SvChunkHeader* c) : KdContainer(c) {
    SetTag("CNCL");
    if (IsFailed())
        return;
    mcl_ = new KdMcl;
    if (mcl_ && container && mcl_->Create(container)) {
        mclCreated_ = 1;
        countdown = 0;
        flags |= kReady;
        return;
    }
    // Reached when the allocation, the container or Create fails; mcl_ may still be set, and the
    // destructor deletes it.
    YqPrintWarning("KdContainerCollision : create failed");
    flags |= kFailed;
}

KdContainerCollision::~KdContainerCollision() {
    delete mcl_;
    mcl_ = nullptr;
}
