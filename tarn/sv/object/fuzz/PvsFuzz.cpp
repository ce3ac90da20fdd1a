// Visibility files over arbitrary bytes: the loader must refuse cell tables, record streams and
// key tables that leave their chunks, and the queries on what it accepts must read only inside.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvPvs.h"
#include "tarn/sv/object/fuzz/ObjectFuzzHeap.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/PvsBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 16;

// `base` comes first so that the heap and object manager exist before the input buffer and are
// destroyed after it.
struct World {
    ObjectFuzzHeap base{size_t(4u << 20)};
    GuestBuffer input{kCapacity + 4096};
};

World& world() {
    static World w;
    return w;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    PvsFile f;
    f.viewCount[0] = f.viewCount[1] = f.viewCount[2] = 2;
    f.targetCount[0] = 3;
    f.targetCount[1] = 2;
    f.nodeCount = 40;
    f.cells = {{true, {0x5, 0x80}, true, {0x3F}},
               {},
               {true, {0x2}, false, {}},
               {false, {}, true, {0x1, 0x2}}};
    // The second seed is the first plus a key table, so both layouts are covered. Its last key
    // needs more than 32 bits, and it names node 39, the last of the 40.
    PvsFile keyed = f;
    keyed.keyTable = true;
    keyed.keys = {{5, 1}, {12, 2}, {0x100000003ull, 39}};
    return {pvsFile(f), pvsFile(keyed)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The minimum is the version 1 header, so the checks below have a full header to read. Longer
    // inputs than the buffer was sized for stop here, before the copy.
    if (size > kCapacity || size < kSvChunkHeaderSizeV1)
        return 0;
    World& w = world();
    std::memcpy(w.input.data(), data, size);
    auto* c = w.input.as<SvChunkHeader>();
    // The loader's checks: the tree, and the file's first chunk within what was read.
    if (!SvChunkCheckTree(c, size) || SvChunkExtent(c) > size)
        return 0;
    auto* pvs = new SvPvs(c);
    // A null handle means the file was refused, and then there is nothing to query.
    if (const SvPvsHandle* h = pvs->GetHandle()) {
        // Walks a 3 x 3 x 3 grid with coordinates -7, 0 and 7: x changes fastest, then z, then y.
        // For i = 14, x = (2 - 1) * 7 = 7, y = (1 - 1) * 7 = 0 and z = (1 - 1) * 7 = 0.
        for (int i = 0; i < 27; ++i) {
            const float p[3] = {float(i % 3 - 1) * 7.0f, float(i / 9 - 1) * 7.0f,
                                float(i / 3 % 3 - 1) * 7.0f};
            SvPvsCell* cell;
            int32_t ix, iy, iz;
            // The cell and its three indices start uninitialised and are used only when the lookup
            // succeeds.
            if (h->FindCell(&cell, &ix, &iy, &iz, p)) {
                // Node numbers run to 69, past the 40 nodes of the seeds, so the test also meets
                // numbers out of range.
                for (uint32_t n = 0; n < 70; n += 3)
                    SvPvsTestNode(&cell, n);
                SvPvsTestTargetCell(&cell, ix, iy, iz);
                SvPvsTestTargetCell(&cell, 2, 1, 1);
            }
            const float sphere[5] = {p[0], p[1], p[2], 0, 9.0f};
            // The 8 passed to both queries is the length of this array and has to change with it.
            SvPvsTargetRecord out[8];
            h->QuerySphere(sphere, out, 8);
            // The corners are p and -p, so a positive coordinate gives them in reversed order, and
            // at i = 13 both lie at the origin.
            const float box[9] = {p[0], p[1], p[2], 0, -p[0], -p[1], -p[2], 0, 1.0f};
            h->QueryBox(box, out, 8);
            uint32_t node;
            h->LookupNodeKey(&node, uint32_t(i * 7), uint32_t(i & 1));
        }
        const uint32_t nodes[] = {0, 3, 39};
        pvs->ValidateNodes(nodes, 3);
    }
    // The release only queues the object; the update deletes it, so that the heap does not fill up
    // over many inputs.
    pvs->Release();
    SvObjectManager::Update();
    return 0;
}
