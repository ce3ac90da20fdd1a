// The transform, producer, controller, camera and surface node classes over arbitrary node
// data: the bytes become a definition and its parameter cells in guest memory (addresses in
// them may point anywhere), and a node of each class is made, ticked in both passes, fed,
// commanded and destroyed without reading outside guest memory or hanging.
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
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/yq/YqHeap.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/NodeCellBuilder.h"

namespace {

// The block starts with 16 KB for the input, followed directly by the 256 KB heap. Input beyond
// kData is cut off.
constexpr uint32_t kData = 0x4000;
constexpr uint32_t kHeap = 0x40000;

// An input picks its class by position in this table, modulo the 65 entries: a low byte of 79
// gives index 14, which is type 20. Inserting or reordering entries changes the class that a
// stored input reaches.
constexpr int32_t kTypes[] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,
                              13,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,
                              40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  60,  61,
                              62,  63,  150, 300, 301, 302, 303, 450, 451, 452, 550, 612, 650,
                              700, 701, 702, 703, 704, 705, 706, 707, 708, 709, 710, 711, 712};
constexpr uint32_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

struct Arena {
    uint32_t base = 0;
    std::optional<YqHeap> heap;
    SvCamera* camera = nullptr;
    SvScreen* screen = nullptr;
};

// Builds the platform, heap, camera and screen on the first call and returns the same ones
// afterwards; a base of 0 means not built yet.
Arena& arena() {
    static Arena a;
    if (a.base == 0) {
        host::resetPlatform();
        const SceUID id = sceKernelAllocPartitionMemory(kPartitionUser, "fuzz", PSP_SMEM_Low,
                                                        kData + kHeap, nullptr);
        auto* p = static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(id));
        a.base = guest::toGuest(p);
        a.heap.emplace(p + kData, kHeap, 16);
        FrInitialize(&*a.heap);
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
        a.camera = new SvCamera();
        a.screen = new SvScreen();
    }
    return a;
}

// A definition head {type pick and flags, start, end, cells} at the block start, then cells:
// every value a key list of two keys whose records hold small numbers.
std::vector<uint8_t> seed(uint32_t pick) {
    const uint32_t base = arena().base;
    uint8_t* host = static_cast<uint8_t*>(guest::toHost(base));
    std::memset(host, 0, kData);
    // Cells start 32 bytes in, which leaves room for the 16-byte head written at the block start
    // once the cell address is known.
    tarnfix::NodeCellBuilder b(base + 32, kData - 32);
    using tarnfix::cellFloat;
    std::vector<uint32_t> record;
    // Every third cell is the integer 0 or 1 and the others are floats: cells 0 to 3 hold 0, 0.5,
    // 1.0 and 1.
    for (int i = 0; i < 20; ++i)
        record.push_back(i % 3 == 0 ? uint32_t(i & 1) : cellFloat(0.5f * float(i)));
    const uint32_t list = b.KeyList({record, record});
    std::vector<uint32_t> cells(20, list);
    // Odd cells become plain floats, so list addresses and numbers alternate.
    for (size_t i = 1; i < cells.size(); i += 2)
        cells[i] = cellFloat(float(i));
    const uint32_t params = b.Cells(cells);
    const uint32_t head[4] = {pick, cellFloat(0), cellFloat(-1), params};
    std::memcpy(host, head, sizeof head);
    // The addresses inside the seed are absolute guest addresses. They resolve because an input is
    // copied back to the same arena base.
    return std::vector<uint8_t>(host, host + kData);
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    // Every fourth class gets a seed, 17 in all, and the low four bits of the index double as
    // flags: index 20 gives 0x414.
    for (uint32_t i = 0; i < kTypeCount; i += 4)
        seeds.push_back(seed(i | (uint32_t(i & 0xF) << 8)));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Arena& a = arena();
    uint8_t* host = static_cast<uint8_t*>(guest::toHost(a.base));
    // Clearing first makes a short input read as padded with zeros and removes what the previous
    // input left.
    std::memset(host, 0, kData);
    std::memcpy(host, data, size < kData ? size : kData);
    uint32_t head[4];
    std::memcpy(head, host, sizeof head);
    FrNodeDef def{};
    std::memcpy(&def.start, &head[1], 4);
    std::memcpy(&def.end, &head[2], 4);
    def.cells = head[3];
    def.type = kTypes[(head[0] & 0xFF) % kTypeCount];
    def.flags = (head[0] >> 8) & 0xF;
    const FrNodeClassDesc* c = FrNodesFindClass(def.type);
    // The type comes from kTypes, not directly from the input, so a missing class means that the
    // table and the class lookup disagree.
    if (!c)
        std::abort();

    FrEffectContext context{};
    SvMtxIdentity(&context.world);
    SvMtxIdentity(&context.view);
    context.frameStep = context.initialStep = 0.5f;
    if (head[0] & 0x1000) {
        context.camera = a.camera;
        context.projection = a.screen;
    }
    FrEntityBlock entity{};
    entity.clock = 0.25f;
    FrElementBlock element{};
    // The two fields overlap in the head, so the number is the count divided by 16: a count of 52
    // gives the number 3.
    element.spawnCount = uint16_t(head[0] >> 16);
    element.spawnNumber = uint16_t(head[0] >> 20);
    element.kind = (head[0] & 0x2000) ? 8 : 5;

    void* storage = FrAlloc(c->size);
    if (!storage)
        return 0;
    FrNode* n = c->create(storage, &context, &entity, &element, &def);
    SvMatrix m;
    // Each round feeds a single input, cycling through 0 to 3, because the parameters are cleared
    // first. Round 2 ticks with a zero step although the clocks still move.
    for (int i = 0; i < 8; ++i) {
        SvMtxIdentity(&m);
        n->ClearParameters();
        n->AddParameter(i & 3, 0.5f * float(i));
        n->time += 0.5f;
        entity.clock += 0.5f;
        FrNodeTick(n, &m, i == 2 ? 0.0f : 0.5f);
        FrNodeDrawTick(n, &m, 0.5f);
        // Sent once, halfway, so that four more rounds run on the commanded node.
        if (i == 3)
            n->Command(int32_t(head[0] >> 24) & 1, int32_t(head[0] >> 25));
    }
    // The storage was allocated separately from create, so it is freed separately after destroy.
    c->destroy(n);
    FrFree(storage);
    // A node still counted here outlived its destroy call, which is reported as a crash.
    if (FrGetLiveCount(FrLive::Node) != 0)
        std::abort();
    return 0;
}
