// Native and resource data checks over arbitrary bytes, then an instance run of every checked
// native image: nothing is read outside the image, and a checked image plays without faults.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "tarn/ferrolin/Fr.h"
#include "tarn/yq/YqHeap.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"

namespace {

// The arena is one block: 64 KiB for the image, then 512 KiB for the heap. Longer inputs are cut
// to kData, so they can't run into the heap.
constexpr uint32_t kData = 0x10000;
constexpr uint32_t kHeap = 0x80000;

// A node that reads its cells and moves its element.
class ProbeNode : public FrNode {
  public:
    using FrNode::FrNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override {
        // Reading cell 0 makes playback follow parameter data that came from the input bytes.
        m->m[3][0] += FrCellFloat(params, 0) * dt;
        return 0;
    }
};
int32_t probeType() {
    return 1;
}

// Built once and shared by every input of the process, so whatever an input leaves behind is still
// there for the next one.
struct Arena {
    uint8_t* data = nullptr;
    std::optional<YqHeap> heap;
    FrNodeRegistry* registry = nullptr;
};

Arena& arena() {
    static Arena a;
    // The data pointer doubles as the "already built" flag. The order matters: the platform reset
    // comes before the allocation, and the heap must exist before FrInitialize receives it.
    if (!a.data) {
        host::resetPlatform();
        const SceUID id = sceKernelAllocPartitionMemory(kPartitionUser, "fuzz", PSP_SMEM_Low,
                                                        kData + kHeap, nullptr);
        a.data = static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(id));
        a.heap.emplace(a.data + kData, kHeap, 16);
        FrInitialize(&*a.heap);
        a.registry = new FrNodeRegistry();
        FrRegisterNodeClass(a.registry, &FrNodeCreate<ProbeNode>, &FrNodeDestroy<ProbeNode>,
                            &probeType, uint32_t(sizeof(ProbeNode)));
    }
    return a;
}

// A small effect with a link, an event, a nested list cell, and two entities with different flags,
// so that mutations start from data that uses many parts of the format.
std::vector<tarnfix::FxEffect> tree() {
    using namespace tarnfix;
    FxElement el;
    el.interval = 0.5f;
    el.lifetimeMin = 2.0f;
    el.layers = {{0, 0, {FxNode{1, 0, 0.0f, -1.0f, {fxFloat(1.0f), fxList({fxInt(3)})}}}}};
    FxEntity en;
    en.flags = 0x101;
    en.lifetime = 3.0f;
    en.links = {{0x3, 0, 1}};
    en.elements = {el, el};
    FxEntity second;
    second.flags = 0;
    second.elements = {el};
    FxEffect e;
    e.events = {{0.5f, 1, 2}};
    e.entities = {en, second};
    return {e};
}

bool inside(const void* p, const uint8_t* image, uint32_t size) {
    // The range is half open: image + size is already outside. Callers therefore test the first
    // and the last byte of an object, not its end pointer.
    const auto* b = static_cast<const uint8_t*>(p);
    return b >= image && b < image + size;
}

}  // namespace

// The native seeds cover both values of the builder's flag; the resource seed has one empty chunk
// and one of 32 bytes.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {tarnfix::buildNativeData(tree(), false), tarnfix::buildNativeData(tree(), true),
            tarnfix::buildResourceData({{1, {}}, {2, tarnfix::Bytes(32, 0)}}, true)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Arena& a = arena();
    const uint32_t n = uint32_t(size < kData ? size : kData);
    // Clearing the whole area removes the tail of a longer earlier input, so a result depends on
    // the current bytes alone.
    std::memset(a.data, 0, kData);
    std::memcpy(a.data, data, n);
    // The tag selects the resource path. Inputs shorter than four bytes can't hold it and go to
    // the native check.
    if (n >= 4 && std::memcmp(a.data, "FRRS", 4) == 0) {
        void* image = FrCheckResourceData(a.data, n);
        for (uint32_t i = 0; image && i < FrGetResourceCount(image); ++i) {
            void* chunk = FrGetResourceChunk(image, i);
            // A null chunk is accepted, but any other must have at least its first 16 bytes,
            // offsets 0 to 15, within the image.
            if (chunk && (!inside(chunk, a.data, n) ||
                          !inside(static_cast<uint8_t*>(chunk) + 15, a.data, n)))
                std::abort();
        }
        FrForgetData(a.data);
        return 0;
    }
    void* image = FrCheckNativeData(a.data, n);
    if (!image)
        return 0;
    for (uint32_t i = 0; i < FrGetEffectCount(image); ++i) {
        const FrEffectDef* d = FrGetEffectDef(image, i);
        // d + 1 points just past the definition, so one byte less is its last byte.
        if (!d || !inside(d, a.data, n) ||
            !inside(reinterpret_cast<const uint8_t*>(d + 1) - 1, a.data, n))
            std::abort();
    }
    auto* library = new FrLibrary(image, n);
    if (FrGetEffectCount(image) > 0) {
        auto* instance = new FrEffectInstance(1.0f);
        if (instance->Start(library, 0, 0, a.registry)) {
            // Six steps of 0.5 cover 3 time units, the lifetime of the first seed entity, and
            // bound the run for effects that never finish.
            for (int f = 0; f < 6 && !instance->IsFinished(); ++f) {
                instance->Update(nullptr, nullptr, nullptr, 0, 0.5f);
                instance->Draw();
            }
        }
        delete instance;
    }
    delete library;
    FrForgetData(a.data);
    // Both counts must be back at zero once the instance is deleted; otherwise a leaked element or
    // node would be carried into the next input.
    if (FrGetLiveCount(FrLive::Element) != 0 || FrGetLiveCount(FrLive::Node) != 0)
        std::abort();
    return 0;
}
