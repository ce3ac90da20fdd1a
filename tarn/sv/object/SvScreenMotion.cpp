/*
 * Loads a screen motion from the object's container, and the destructor releases what was loaded.
 */
#include "tarn/sv/object/SvScreenMotion.h"

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"

SvScreenMotion::SvScreenMotion(SvChunkHeader* chunk)
    : SvObject(chunk && SvChunkHeaderSane(chunk) ? chunk : nullptr) {
    SetTag("HSCM");
    // The order matters: the loader runs only when the container is there.
    if (IsFailed() || !container || !SvScreenMotionLoad(&data, container)) {
        data = nullptr;
        SvReportObjectError(3, 109);
        flags |= kSvObjectFailed;
        return;
    }
    flags |= kSvObjectCreated;
}

SvScreenMotion::~SvScreenMotion() {
    SvScreenMotionRelease(&data);
}
