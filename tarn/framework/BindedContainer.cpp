/*
 * Ties a loader task's life to its resource, killing it on release and on destruction, and finds
 * the table chunk inside the body.
 */
#include "tarn/framework/BindedContainer.h"

#include <cstdint>

#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/Task.h"
#include "tarn/sv/SvChunk.h"

BindedContainer::BindedContainer(SvChunkHeader* c, const char* tag) : KdContainer(c) {
    SetTag(tag);
}

BindedContainer::~BindedContainer() {
    killLoader();
}

void BindedContainer::killLoader() {
    if (loader_)
        loader_->Kill();
    loader_ = nullptr;
}

void BindedContainer::Release() {
    killLoader();
    KdContainer::Release();
}

SvChunkHeader* BindedContainer::tableChunk() {
    uint8_t* body = GetBody();
    const uint32_t bodySize = GetBodySize();
    auto* inner = reinterpret_cast<SvChunkHeader*>(body);
    // Size and alignment are checked before the header is read, and the extent before the chunk is
    // resolved, so a chunk reaching past the body is marked failed and left unresolved.
    if (!body || bodySize < 32 || (reinterpret_cast<uintptr_t>(body) & 3) ||
        !SvChunkHeaderSane(inner) || SvChunkExtent(inner) > bodySize) {
        flags |= kFailed;
        return nullptr;
    }
    SvResolveChunk(inner);
    return inner;
}

Task* BindedContainer::loaderParent() {
    ResourceServer* server = ResourceServer::GetInstance();
    return server ? server->GetTask() : nullptr;
}
