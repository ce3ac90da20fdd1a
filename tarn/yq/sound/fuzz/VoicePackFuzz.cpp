// The voice-pack reader over arbitrary bytes: a pack it accepts has every entry's data inside
// the body, and a pack it refuses is left unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tarn/yq/sound/BmSoundData.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

void put(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    std::memcpy(&b[at], &v, 4);
}

std::vector<uint8_t> seed() {
    std::vector<uint8_t> b(32 + 8 + 32 + 16, 0);
    put(b, 4, 56);
    put(b, 8, 32);
    put(b, 36, 2);
    put(b, 44, 800101010);
    put(b, 52, 40);
    put(b, 60, 800101020);
    put(b, 68, 48);
    return b;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {seed()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> b(data, data + size);
    const uint32_t n = uint32_t(b.size());
    if (!BmFixVoicePack(b.data(), n, 0)) {
        if (size != 0 && std::memcmp(b.data(), data, size) != 0)
            std::abort();
        return 0;
    }
    uint32_t body = 0;
    if (!BmChunkBody(b.data(), n, body))
        std::abort();
    const uint32_t count = BmVoicePackCount(b.data());
    if (8 + uint64_t(count) * kBmVoiceEntrySize > body)
        std::abort();
    for (uint32_t i = 0; i < count; ++i)
        if (BmVoicePackEntry(b.data(), i).data >= body)
            std::abort();
    return 0;
}
