// Shadow shape chunks over arbitrary bytes: the shape loader must refuse bad chunks cleanly and
// read only inside the chunk it was given.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/shadow/SvShadow.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/ShapeBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 16;

GuestBuffer& input() {
    static GuestBuffer buffer(kCapacity + 4096);
    return buffer;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {
        build(hshp({1, 2, 3, 4}, {shapeSection("SVSS", {5, 6, 7, 8}), shapeSection("SVSG", {9})}),
              false),
        build(hshp({}, {}), false),
        build(hshp({1}, {shapeSection("SVSG", Bytes(40, 3))}), true),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kCapacity || size < kSvChunkHeaderSizeV1)
        return 0;
    uint8_t* base = input().data();
    // Bytes after the input are never part of a shape.
    std::memset(base + size, 0xA5, 4096);
    std::memcpy(base, data, size);
    auto* c = reinterpret_cast<SvChunkHeader*>(base);
    if (SvChunkExtent(c) > size)
        return 0;
    SvShapeState s{};
    if (SvShapeLoad(&s, c)) {
        const uint8_t* end = base + SvChunkExtent(c);
        for (int i = 0; i < s.sectionCount; ++i) {
            const auto* p = reinterpret_cast<const uint8_t*>(s.sections[i]);
            if (p < base || p + SvChunkExtent(s.sections[i]) > end)
                std::abort();
        }
    }
    return 0;
}
