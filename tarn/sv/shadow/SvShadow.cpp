/*
 * Walks a shape chunk, records pointers to its parts and wraps the result in an object. SvShadow's
 * constructor runs SvShapeLoad on its own state; a rejected chunk leaves that state cleared and
 * loaded at 0, which makes Attach return 0. The state points into the chunk and copies nothing, so
 * the chunk must outlive it.
 */
#include "tarn/sv/shadow/SvShadow.h"

#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"

namespace {

int failShape(SvShapeState* s) {
    SvShapeClear(s);
    SvReportError(3, 76);
    return 0;
}

}  // namespace

int SvShapeLoad(SvShapeState* s, SvChunkHeader* chunk) {
    SvShapeClear(s);
    if (!chunk || !SvChunkHeaderSane(chunk) || !SvChunkIsTag(chunk, "HSHP"))
        return failShape(s);
    // Every child is read only inside the shape chunk: "SVSH" first, then sections to "EOFC".
    const uint64_t extent = SvChunkExtent(chunk);
    auto* const base = reinterpret_cast<uint8_t*>(chunk);
    SvChunkHeader* child = SvChunkFirstChild(chunk);
    for (int index = 0; child; ++index, child = SvChunkNextSibling(child)) {
        const uint64_t at = uint64_t(reinterpret_cast<uint8_t*>(child) - base);
        // The order of the tests matters: the header must fit inside the extent before its fields
        // are read for the sanity check and the child's own extent.
        if (at + kSvChunkHeaderSizeV1 > extent || !SvChunkHeaderSane(child) ||
            at + SvChunkExtent(child) > extent)
            return failShape(s);
        if (index == 0) {
            if (!SvChunkIsTag(child, "SVSH"))
                return failShape(s);
            s->shape = child;
            continue;
        }
        if (SvChunkIsTag(child, "EOFC"))
            break;
        if (!SvChunkIsTag(child, "SVSS") && !SvChunkIsTag(child, "SVSG"))
            return failShape(s);
        // Sections past the eighth are still checked but not kept: a shape with ten loads with
        // sectionCount 8.
        if (s->sectionCount < 8)
            s->sections[s->sectionCount++] = child;
    }
    // Only the break on "EOFC" leaves child set. A chunk that runs out of siblings first, or has
    // no children, ends here with null and is refused.
    if (!child || !s->shape)
        return failShape(s);
    s->chunk = chunk;
    s->loaded = 1;
    return 1;
}

void SvShapeClear(SvShapeState* s) {
    std::memset(s, 0, sizeof *s);
}

void SvShapeRelease(SvShapeState* s) {
    SvShapeClear(s);
}

int SvShapeAttach(SvShapeState*, void*) {
    return 1;
}

SvShadow::SvShadow(SvChunkHeader* chunk) : SvObject(nullptr) {
    SetTag("HSHT");
    if (IsFailed())
        return;
    SvShapeClear(&shape);
    if (!SvShapeLoad(&shape, chunk)) {
        SvReportObjectError(3, 94);
        flags |= kSvObjectFailed;
        return;
    }
    loaded = 1;
    flags |= kSvObjectCreated;
    countdown = 0;
    state = 1;
}

SvShadow::~SvShadow() {
    if (loaded)
        SvShapeRelease(&shape);
    loaded = 0;
}

int SvShadow::Attach(void* model, void* argument) {
    if (!model || !argument || !loaded)
        return 0;
    return SvShapeAttach(&shape, model);
}
