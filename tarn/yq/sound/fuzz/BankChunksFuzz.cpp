// The bank chunk walk over arbitrary bytes: it must stay inside the block and hand out only
// chunk data that lies wholly inside it, with sizes that stay inside it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "tarn/yq/sound/UxBankRegistry.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

void put(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    std::memcpy(&b[at], &v, 4);
}

// A block of one 16-byte "PHDC" chunk, a "PEFC" chunk and "EOFC"; `rule` selects the second
// size word of the block.
std::vector<uint8_t> seed(bool rule) {
    std::vector<uint8_t> b(32 + 48 + 80 + 32, 0);
    put(b, 4, uint32_t(b.size() - 32));
    put(b, 8, 32);
    if (rule) {
        put(b, 12, 0x10000000u);
        put(b, 20, 0);
    }
    std::memcpy(&b[32], "PHDC", 4);
    put(b, 36, 16);
    put(b, 40, 32);
    std::memcpy(&b[80], "PEFC", 4);
    put(b, 84, 48);
    put(b, 88, 32);
    std::memcpy(&b[160], "EOFC", 4);
    put(b, 168, 32);
    return b;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {seed(false), seed(true)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block(data, data + size);
    UxBankChunks chunks;
    if (!UxWalkBankChunks(block.data(), uint32_t(block.size()), chunks))
        return 0;
    const uint8_t* end = block.data() + block.size();
    const std::pair<const uint8_t*, uint32_t> parts[] = {{chunks.phdc, chunks.phdcSize},
                                                         {chunks.pbdc, chunks.pbdcSize},
                                                         {chunks.psmf, chunks.psmfSize}};
    for (const auto& [p, n] : parts) {
        if (p && (p < block.data() || p > end || n > size_t(end - p)))
            std::abort();
    }
    if (chunks.effect && (chunks.effect < block.data() || chunks.effect + 32 > end))
        std::abort();
    return 0;
}
