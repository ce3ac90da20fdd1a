#include "tarn/sv/object/SvScreenMotion.h"

#include "tarn/sv/SvChunk.h"

SvScreenMotion::SvScreenMotion(SvChunkHeader* chunk)
    : SvObject(chunk && SvChunkHeaderSane(chunk) && SvChunkIsTag(chunk, "HSCM") ? chunk : nullptr) {
    SetTag("HSCM");
    if (IsFailed())
        return;
    if (!container) {
        flags |= kSvObjectFailed;
        return;
    }
    countdown = 1;
    flags |= kSvObjectCreated;
}
