#include "tarn/framework/KdContainerFrda.h"

#include "tarn/ferrolin/FrNativeData.h"

KdContainerFrda::KdContainerFrda(SvChunkHeader* c) : KdContainer(c) {
    SetTag("CFRD");
    if (IsFailed())
        return;
    data_ = new FrNativeData(GetBody(), GetBodySize());
    if (!data_) {
        flags |= kFailed;
        return;
    }
    countdown = 0;
    flags |= kReady;
}

KdContainerFrda::~KdContainerFrda() {
    delete data_;
    data_ = nullptr;
}

void KdContainerFrda::ReleaseReferences() {
    if (data_)
        data_->ReleaseReference(1);
}
