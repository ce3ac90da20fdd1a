// MCL collision data over arbitrary chunk bytes: the reader must refuse record arrays and
// parameter blocks outside the chunk, and every shape an actor builds from what it
// accepts must answer its tests without reading elsewhere.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdMcl.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/fuzz/FuzzInput.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqHeap.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

using namespace tarnfix;

namespace {
constexpr size_t kCapacity = 1u << 16;

// Runs once, ahead of the first input, since the collision objects made below need the host and
// the game heaps.
void start() {
    kdtest::startHost(0);
    BmGameHeapsCreate();
}
}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {build(mclChunk({mclSphere("BSPH", 0, 0, 1, 0, 3), mclSphere("UNMV", 0, 0, 1, 0, 1),
                            mclCapsule("MPCM", 0, 0, 0, 0, 0, 2, 0, 0.5f),
                            mclBox("MPLD", 0, 0, 0, 0, 1, 1, 1, 4096)})),
            build(mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 2), mclSphere("BSPH", 3, 0, 0, 0, 2),
                            mclBox("MPMR", 3, 1, 0, 0, 0.5f, 2, 0.5f)}))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = (start(), true);
    (void)started;
    static GuestBuffer buffer(kCapacity);
    // The buffer is cleared before each copy, so nothing from an earlier input lies behind a
    // shorter one.
    SvChunkHeader* chunk = kdfuzz::copyChunk(buffer, data, size);
    if (!chunk)
        return 0;
    if (!SvChunkCheckTree(chunk, size))
        return 0;
    auto* mcl = new KdMcl;
    // A refusal skips the tests but still reaches the delete at the end, so the reader is freed on
    // both paths.
    if (mcl->Create(chunk)) {
        const uint64_t begin = buffer.address(), end = begin + size;
        for (int32_t i = 0; i < mcl->GetRecordCount(); ++i) {
            // Compared as guest addresses, with 32 bytes needed from the start: a record at end -
            // 32 passes and one at end - 31 traps.
            const uint64_t at = guest::toGuest(mcl->GetRecord(i)->record);
            if (at < begin || at + 32 > end)
                __builtin_trap();
            // A block the file names lies in the chunk too.
            if (const void* block = KdMcl::GeometryOf(mcl->GetRecord(i))) {
                // A null block is allowed and skips this test. One that is given has to fit by the
                // same 32-byte rule as the record.
                const uint64_t b = guest::toGuest(block);
                if (b < begin || b + 32 > end)
                    __builtin_trap();
            }
            // The values are not looked at; the call is made for the reads it does on accepted
            // data.
            uint32_t params[5];
            KdMcl::GetParams(mcl->GetRecord(i), params);
        }
        mcl->CountBoundingSpheres();
        auto* actor = new KdCollisionActor(nullptr);
        actor->SetFlags(KdCollisionActor::kStatic);
        actor->BuildFromMcl(mcl);
        // The parts of the ray agree with each other: from x = -5 to x = 5 the difference is 10,
        // the unit direction is (1, 0, 0) and the length is 10. Change them together.
        KdCollisionRay ray{{-5, 1, 0, 1}, {5, 1, 0, 1}, {10, 0, 0, 0}, {1, 0, 0, 0}, 10};
        const SvVector offset{0.5f, 0, 0.25f, 0};
        // Shapes form a linked list for each node, and a node without shapes gives null and is
        // passed over.
        for (int32_t n = 0; n < actor->GetNodeCount(); ++n)
            for (KdCollisionShape* s = actor->GetFirstShape(n); s; s = s->GetNext()) {
                SvVector c, lo, hi, push;
                KdCollisionRayHit hit;
                s->GetWorldCentre(&c);
                s->GetBounds(&lo, &hi);
                s->TestRay(&hit, &ray);
                s->TestSegment(&hit, &ray);
                // Starts again from the first shape, so pairs are tested in both orders and a
                // shape also meets itself. Three shapes on a node make 9 pairs, and with two flag
                // values 18 calls. Shapes of different nodes are not paired.
                for (KdCollisionShape* t = actor->GetFirstShape(n); t; t = t->GetNext()) {
                    s->TestShape(t, &offset, &push, 0x10001);
                    s->TestShape(t, &offset, &push, 0);
                }
            }
        // The actor goes first because its shapes were built from the reader, which is deleted
        // after it.
        delete actor;
    }
    delete mcl;
    return 0;
}
