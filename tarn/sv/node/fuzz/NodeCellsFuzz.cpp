// The render node classes over arbitrary node data: the bytes become a definition and its
// parameter cells in guest memory (addresses in them may point anywhere), and a node of each
// class is made, stepped, commanded and destroyed without reading outside guest memory.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/sv/node/EffectNode.h"
#include "tarn/sv/node/tests/NodeOwners.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqHeap.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/NodeCellBuilder.h"

namespace {

// Size of the block for the definition and its cells, which is also the most input bytes used. The
// node heap of kHeap bytes follows directly after it.
constexpr uint32_t kData = 0x4000;
constexpr uint32_t kHeap = 0x10000;

// State shared by all inputs. The heap is optional because it can be built only once its guest
// memory has been allocated.
struct Arena {
    uint32_t base = 0;
    std::optional<YqHeap> heap;
    // A texture list of one texture object with two empty entries.
    SvTexture* texture = nullptr;
    const SvTexImage* images[2] = {};
    const SvClutImage* cluts[2] = {};
};

Arena& arena() {
    static Arena a;
    // A zero base marks the arena as not yet built. The platform reset must come before the
    // allocation, and it runs only once, so base and the heap stay in place between inputs.
    if (a.base == 0) {
        host::resetPlatform();
        const SceUID id = sceKernelAllocPartitionMemory(kPartitionUser, "fuzz", PSP_SMEM_Low,
                                                        kData + kHeap, nullptr);
        auto* p = static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(id));
        a.base = guest::toGuest(p);
        a.heap.emplace(p + kData, kHeap, 16);
        FrInitialize(&*a.heap);
        SvTextureSurface* none[2] = {nullptr, nullptr};
        a.texture = new SvTexture(2, none);
        a.texture->count = 2;
        // The lists point into the static arena and so outlive the nodes. Their entries are null,
        // so entries 0 and 1 are in range yet have no image.
        a.texture->images = a.images;
        a.texture->cluts = a.cluts;
    }
    return a;
}

// The order matters: the first input word modulo 15 picks the entry, and the seeds name entries by
// index. Seed 13, for example, selects 10039, the screen quad.
constexpr int32_t kTypes[] = {10022, 10025, 10026, 10027, 10029, 10030, 10032, 10033,
                              10034, 10035, 10036, 10037, 10024, 10039, 10028};
constexpr uint32_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

// A definition at the block start, then cells: key lists of two keys and plain values.
std::vector<uint8_t> seed(uint8_t type) {
    // Built in the arena itself, so that the addresses in the cells are real ones. They hold again
    // when the fuzzer copies the bytes back to the same base.
    const uint32_t base = arena().base;
    std::vector<uint8_t> out(kData, 0);
    uint8_t* host = static_cast<uint8_t*>(guest::toHost(base));
    std::memset(host, 0, kData);
    // Starts past the 16-byte definition head, which is written last because it needs the address
    // of the cells.
    tarnfix::NodeCellBuilder b(base + 32, kData - 32);
    using tarnfix::cellFloat;
    const std::vector<uint32_t> k1 = {cellFloat(1),
                                      cellFloat(2),
                                      cellFloat(3),
                                      1,
                                      cellFloat(0.5f),
                                      cellFloat(2),
                                      1,
                                      1,
                                      cellFloat(1),
                                      cellFloat(0),
                                      cellFloat(2),
                                      0,
                                      1};
    const uint32_t list = b.KeyList({k1, k1});
    const uint32_t params = b.Cells({list, list, list, list, 0, 0, 3, 1});
    const uint32_t def[4] = {uint32_t(type), cellFloat(0), cellFloat(-1), params};
    std::memcpy(host, def, sizeof def);
    std::memcpy(out.data(), host, kData);
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {seed(0), seed(2), seed(9), seed(11), seed(12), seed(13), seed(14)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Arena& a = arena();
    uint8_t* host = static_cast<uint8_t*>(guest::toHost(a.base));
    // Clearing first leaves zeros after a short input, so no bytes of the previous input can
    // affect this run.
    std::memset(host, 0, kData);
    std::memcpy(host, data, size < kData ? size : kData);
    // The first 16 bytes: flags, start, end, cells, as seeds write them.
    uint32_t head[4];
    std::memcpy(head, host, sizeof head);
    FrNodeDef def{};
    // Copied as raw bits, so the times can take any pattern, NaN included.
    std::memcpy(&def.start, &head[1], 4);
    std::memcpy(&def.end, &head[2], 4);
    def.cells = head[3];
    // One word gives both the class and the flags: 0x1D is 29, so entry 14 and flags 1.
    const int32_t type = kTypes[head[0] % kTypeCount];
    def.flags = head[0] >> 4;
    def.type = type;
    const FrNodeClassDesc* c = EffectNodeFindClass(type);
    if (!c)
        std::abort();
    NodeOwners owners{{1, 1, 1, 1}, {1, 1, 1, 1}};
    owners.element.spawnNumber = uint16_t(def.flags);
    owners.entity.clock = 0.25f;
    // The lowest flag bit chooses between kind 8 and kind 0, so inputs reach both ways the screen
    // quad treats a texture entry out of range.
    owners.element.kind = (def.flags & 1) ? 8 : 0;
    owners.element.textures = &a.texture;
    owners.element.textureCount = 1;
    // The storage belongs to this function: create builds the node in it and destroy only ends the
    // node, so it is freed here on both paths.
    void* storage = FrAlloc(c->size);
    FrNode* n = c->create(storage, &owners.context, &owners.entity, &owners.element, &def);
    if (!n) {
        FrFree(storage);
        return 0;
    }
    SvMatrix m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // The clock starts at 0.25 and moves on after the draw, so the eighth step sees 3.75. The
    // command comes after the fourth step, which leaves four more to run in the state it causes.
    for (int i = 0; i < 8; ++i) {
        nodeStep(n, &m, 0.5f);
        n->OnDraw(&m, 0.0f);
        owners.entity.clock += 0.5f;
        if (i == 3)
            n->Command(1, int32_t(def.flags & 0xF) | int32_t(def.flags & 0x30000));
    }
    c->destroy(n);
    FrFree(storage);
    // A node still counted after destroy is a leak, and aborting makes the fuzzer report the
    // input.
    if (FrGetLiveCount(FrLive::Node) != 0)
        std::abort();
    return 0;
}
