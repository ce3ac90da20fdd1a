// Any bytes as a particle stream node's definition: the first 36 words are its cells (a size or
// colour key cell below 8 becomes a key list of that many records from the bytes after them),
// the next byte the number of frames it runs, each of a step from the bytes that follow. The
// node makes its arrays or disables itself, then emits, moves and writes its sprites: nothing
// reads or writes outside its arrays and the data, whatever the bytes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrData.h"
#include "tarn/if/slg/SlgParticleStreamNode.h"
#include "tarn/yq/YqHeap.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/NodeCellBuilder.h"

namespace {

using tarnfix::cellFloat;

struct World {
    World() {
        host::resetPlatform();
        area = std::make_unique<tarnfix::GuestBuffer>(size_t(0x100000));
        heap.emplace(area->data() + 0x20000, 0xE0000, 16);
        FrInitialize(&*heap);
    }
    std::unique_ptr<tarnfix::GuestBuffer> area;
    std::optional<YqHeap> heap;
};

World& world() {
    static World w;
    return w;
}

uint32_t word(const uint8_t* data, size_t size, size_t& at) {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i)
        w |= uint32_t(at < size ? data[at++] : 0) << (8 * i);
    return w;
}

std::vector<uint8_t> seedOf(const std::vector<uint32_t>& cells, uint8_t frames) {
    std::vector<uint8_t> out;
    for (uint32_t c : cells)
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(c >> (8 * i)));
    out.push_back(frames);
    for (int i = 0; i < frames; ++i)
        out.push_back(uint8_t(8 + i * 16));
    return out;
}

std::vector<uint32_t> sample() {
    std::vector<uint32_t> c(36, 0);
    c[0] = cellFloat(1.0f);
    c[1] = cellFloat(0.25f);
    c[2] = 3;
    c[3] = cellFloat(2.0f);
    c[4] = cellFloat(1.0f);
    c[6] = cellFloat(0.5f);
    c[7] = 1;
    c[8] = c[9] = 2;
    c[11] = 3;
    c[15] = c[18] = cellFloat(10.0f);
    c[25] = 1;
    c[27] = cellFloat(90.0f);
    c[28] = 2;
    c[29] = 1;
    c[31] = cellFloat(1.0f);
    c[33] = cellFloat(4.0f);
    return c;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<uint32_t> noSheet = sample();
    noSheet[8] = 0;
    std::vector<uint32_t> huge = sample();
    huge[0] = cellFloat(1e30f);
    huge[2] = 0x7FFFFFFF;
    return {seedOf(sample(), 12), seedOf(noSheet, 2), seedOf(huge, 3)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    tarnfix::NodeCellBuilder cells(guest::toGuest(w.area->data()), 0x20000);
    size_t at = 0;
    std::vector<uint32_t> values(36);
    for (uint32_t& v : values)
        v = word(data, size, at);
    for (int k : {28, 29}) {
        if (values[size_t(k)] >= 8)
            continue;
        std::vector<std::vector<uint32_t>> records(values[size_t(k)]);
        for (auto& r : records)
            for (int i = 0; i < 5; ++i)
                r.push_back(word(data, size, at));
        values[size_t(k)] = cells.KeyList(records);
    }
    const uint32_t def = cells.Definition(FrNode::kVisible, 0.0f, -1.0f, cells.Cells(values));
    FrEffectContext context{};
    FrEntityBlock entity{};
    FrElementBlock element{};
    auto* node =
        new SlgParticleStreamNode(&context, &entity, &element, FrPtr<const FrNodeDef>(def));
    SvMatrix m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const int frames = at < size ? data[at++] : 0;
    for (int i = 0; i < frames; ++i) {
        const float dt = float(at < size ? data[at++] : 1) / 64.0f;
        node->time += dt;
        m.m[3][0] += dt;
        FrNodeTick(node, &m, dt);
        node->Draw();
    }
    delete node;
    return 0;
}
