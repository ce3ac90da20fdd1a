// Tagged save blocks over arbitrary save data: reading must refuse damaged heads, tags, sizes
// and tails without touching bytes outside the buffer, and blocks written into what is left
// must read back as written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tarn/framework/BmSaveStream.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/SaveBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 16;
constexpr uint32_t kTags[] = {BmSaveTag("DIGB"), BmSaveTag("SFLG"), BmSaveTag("GCAR")};

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<uint8_t> flags(5, 0x5A), values(64);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = uint8_t(i * 7);
    return {saveStream({{"DIGB", std::vector<uint8_t>(20, 1)}, {"SFLG", flags}, {"GCAR", values}}),
            saveStream({{"SFLG", {}}, {"GCAR", std::vector<uint8_t>(3, 9)}})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GuestBuffer buffer(kCapacity);
    static bool quiet = [] {
        YqLogInit();
        YqLogSetOutputLevel(0);
        return true;
    }();
    (void)quiet;
    if (size > kCapacity)
        return 0;
    std::memcpy(buffer.data(), data, size);

    // Read the stored blocks in the order the game writes them, any stored size accepted.
    BmSaveStream in;
    BmSaveStreamInit(&in, buffer.data(), uint32_t(size));
    for (int i = 0; i < 64; ++i) {
        void* block = BmSaveStreamRead(&in, 0, kTags[i % 3]);
        if (!block)
            break;
        const uint32_t stored = BmSaveStreamBlockSize(block);
        const uint64_t end = uint64_t(static_cast<uint8_t*>(block) - buffer.data()) + stored;
        if (end > size)
            std::abort();  // a block handed out past the data
    }

    // Write blocks sized by the input into the rest of the buffer and read them back.
    const size_t start = (size + 15) & ~size_t(15);
    const uint32_t room = uint32_t(kCapacity - start);
    BmSaveStream out;
    BmSaveStreamInit(&out, buffer.data() + start, room);
    std::vector<std::pair<uint32_t, uint8_t*>> written;
    for (size_t i = 0; i + 1 < size && i < 16; i += 2) {
        const uint32_t blockSize = uint32_t(data[i]) << 4 | data[i + 1];
        auto* p = static_cast<uint8_t*>(BmSaveStreamWrite(&out, blockSize, kTags[i % 3]));
        if (!p)
            break;
        std::memset(p, data[i], blockSize);
        written.emplace_back(blockSize, p);
    }
    BmSaveStream back;
    BmSaveStreamInit(&back, buffer.data() + start, room);
    for (size_t i = 0; i < written.size(); ++i) {
        void* p = BmSaveStreamRead(&back, written[i].first, kTags[(2 * i) % 3]);
        if (p != written[i].second)
            std::abort();  // a written block does not read back
    }
    return 0;
}
