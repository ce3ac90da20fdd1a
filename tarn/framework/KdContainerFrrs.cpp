#include "tarn/framework/KdContainerFrrs.h"

KdContainerFrrs::KdContainerFrrs(SvChunkHeader* c) : KdContainer(c) {
    SetTag("CFRR");
    if (IsFailed())
        return;
    countdown = 0;
    flags |= kReady;
}
