#include "tarn/framework/BindedResource.h"

#include <new>

#include "tarn/framework/BindedResourceLoader.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/SvChunk.h"

namespace {
// Bound objects a binding may name.
constexpr uint32_t kMaxBound = 4096;
}  // namespace

BindedResource::BindedResource(SvChunkHeader* c, const char* root, const char* path)
    : KdContainer(c) {
    SetTag("CBRS");
    if (IsFailed())
        return;
    // The table is the body of the chunk inside this one's body; both must lie in the chunk.
    uint8_t* body = GetBody();
    const uint32_t bodySize = GetBodySize();
    auto* inner = reinterpret_cast<SvChunkHeader*>(body);
    if (!body || bodySize < 32 || (reinterpret_cast<uintptr_t>(body) & 3) ||
        !SvChunkHeaderSane(inner) || SvChunkExtent(inner) > bodySize) {
        flags |= kFailed;
        return;
    }
    SvResolveChunk(inner);
    uint8_t* table = SvChunkOwnData(inner);
    if (!table || SvChunkOwnDataSize(inner) < 16 ||
        reinterpret_cast<uint32_t*>(table)[3] > kMaxBound) {
        flags |= kFailed;
        return;
    }
    table_ = reinterpret_cast<uint32_t*>(table);
    ResourceServer* server = ResourceServer::GetInstance();
    Task* parent = server ? server->GetTask() : nullptr;
    if (parent)
        loader_ = new BindedResourceLoader(parent, this, table_, root, path);
    if (!loader_) {
        table_ = nullptr;
        flags |= kFailed;
    }
}

BindedResource::~BindedResource() {
    killLoader();
}

void BindedResource::killLoader() {
    if (loader_)
        loader_->Kill();
    loader_ = nullptr;
}

void BindedResource::Release() {
    killLoader();
    KdContainer::Release();
}

KdContainer* BindedResource::GetObject(int32_t i) const {
    KdContainer* o = loader_ ? loader_->GetMade(i) : nullptr;
    return o ? o->AddRef() : nullptr;
}

int32_t BindedResource::GetObjectCount() const {
    return loader_ ? loader_->GetMadeCount() : 0;
}
