// Bound resources over arbitrary bytes: a binding chunk whose inner table does not lie in it is
// refused, and the load buffer walking the bytes as a model file hands over only items whose
// name and data lie in them, whatever chunks the items hold.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/framework/BindedResource.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/QzLoadBuffer.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/fuzz/FuzzInput.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqHeap.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/ResourceBuilder.h"

using namespace tarnfix;

namespace {
constexpr size_t kCapacity = 1u << 16;

void start() {
    kdtest::startHost(0);
    BmGameHeapsCreate();
}

// The model file from memory; objects are made and released at once.
class MemoryFile : public kdfuzz::MemoryFile<QzLoadBufferClient> {
  public:
    using kdfuzz::MemoryFile<QzLoadBufferClient>::MemoryFile;
    int LoadEntry(QzLoadItem* item, uint8_t* body) override {
        const auto* b = reinterpret_cast<const uint8_t*>(body);
        const auto* d = item->data;
        if (!b || d < b || reinterpret_cast<const uint8_t*>(item->name) < b)
            __builtin_trap();
        if (KdContainer* o = ResourceServer::CreateObject(int32_t(item->kind), "", item->data,
                                                          item->dataSize, 0))
            o->Release();
        return ++calls_ % 3 == 0 ? 2 : 1;
    }

  private:
    int calls_ = 0;
};

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const Bytes wall = build(mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 2)}));
    return {
        build(bindingChunk(3)),
        mmfFile({{"A.CCL", 6, 0, wall}, {"B.DAT", 10, 0x80000000u, wall}, {"C.X", 9, 0, wall}})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = (start(), true);
    (void)started;
    static GuestBuffer buffer(kCapacity);
    static GuestBuffer work(4096);
    SvChunkHeader* chunk = kdfuzz::copyChunk(buffer, data, size);
    if (!chunk)
        return 0;
    if (SvChunkCheckTree(chunk, size)) {
        auto* r = new BindedResource(chunk, "root+", "x.bnd");
        if (const uint32_t* table = r->GetTable()) {
            const auto* t = reinterpret_cast<const uint8_t*>(table);
            if (t < buffer.data() || t + 16 > buffer.data() + size)
                __builtin_trap();
        }
        r->Release();
    }
    MemoryFile file(data, size);
    QzLoadBuffer load(&file);
    if (load.Open("root+", "x.MMF", work.data(), 4096, 256))
        for (int i = 0; i < 64 && load.Step() == QzLoadBuffer::kBusy; ++i) {
        }
    return 0;
}
