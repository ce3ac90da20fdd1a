#include "tarn/framework/BindedResource.h"

#include <new>

#include "tarn/framework/BindedResourceLoader.h"
#include "tarn/sv/SvChunk.h"

namespace {
// Bound objects a binding may name.
constexpr uint32_t kMaxBound = 4096;
}  // namespace

BindedResource::BindedResource(SvChunkHeader* c, const char* root, const char* path)
    : BindedContainer(c, "CBRS") {
    if (IsFailed())
        return;
    // The table is the body of the chunk inside this one's body; both must lie in the chunk.
    SvChunkHeader* inner = tableChunk();
    if (!inner)
        return;
    uint8_t* table = SvChunkOwnData(inner);
    if (!table || SvChunkOwnDataSize(inner) < 16 ||
        reinterpret_cast<uint32_t*>(table)[3] > kMaxBound) {
        flags |= kFailed;
        return;
    }
    table_ = reinterpret_cast<uint32_t*>(table);
    if (Task* parent = loaderParent())
        loader_ = new BindedResourceLoader(parent, this, table_, root, path);
    if (!loader_) {
        table_ = nullptr;
        flags |= kFailed;
    }
}

BindedResourceLoader* BindedResource::GetLoader() const {
    return static_cast<BindedResourceLoader*>(loader_);
}

KdContainer* BindedResource::GetObject(int32_t i) const {
    KdContainer* o = loader_ ? GetLoader()->GetMade(i) : nullptr;
    return o ? o->AddRef() : nullptr;
}

int32_t BindedResource::GetObjectCount() const {
    return loader_ ? GetLoader()->GetMadeCount() : 0;
}
