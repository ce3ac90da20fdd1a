/*
 * Makes the container ready at once unless the base constructor failed it.
 */
#include "tarn/framework/KdContainerChunk.h"

KdContainerChunk::KdContainerChunk(SvChunkHeader* c) : KdContainer(c) {
    SetTag("SCBN");
    if (IsFailed())
        return;
    countdown = 0;
    flags |= kReady;
}
