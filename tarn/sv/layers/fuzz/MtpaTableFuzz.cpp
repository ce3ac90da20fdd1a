// Text tables ("MTPA") over arbitrary bytes: the table must refuse bad sizes and offsets, and
// every text it answers must end inside the chunk it was given.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/layers/WjMtpaTable.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/MtpaBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 16;

GuestBuffer& guestBuffer() {
    static GuestBuffer buffer(kCapacity);
    return buffer;
}

void checkText(const char* s, const uint8_t* begin, size_t size) {
    if (!s)
        return;
    const auto* p = reinterpret_cast<const uint8_t*>(s);
    if (p < begin || p >= begin + size || !std::memchr(p, 0, size_t(begin + size - p)))
        std::abort();
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    MtpaDesc a;
    a.kinds = {1, 1, 2};
    a.records = {{7, {"seven", "sieben", "x"}}, {3, {"three", "", "y"}}, {11, {"eleven"}}};
    MtpaDesc b = a;
    b.masked = true;
    b.recordOrder = {2, 0, 1};
    MtpaDesc c;
    c.records = {{-1, {"none"}}, {0, {"zero"}}};
    return {build(mtpaChunk(a)), build(mtpaChunk(b)), build(mtpaChunk(c)), build(mtpaChunk({}))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 16 || size > kCapacity)
        return 0;
    GuestBuffer& buf = guestBuffer();
    std::memset(buf.data(), 0, buf.size());
    std::memcpy(buf.data(), data, size);
    auto* chunk = buf.as<SvChunkHeader>();
    // Loaders check the chunk tree against what they read before anything uses it.
    if (!SvChunkCheckTree(chunk, size))
        return 0;
    WjMtpaTable table(chunk);
    const int32_t columns = table.GetColumnCount();
    // The ids of the input's words and a few fixed ones, in every column and one past.
    for (size_t at = 0; at + 4 <= size && at < 4096; at += 4) {
        const int32_t id = SvLoadI32(buf.data(), ptrdiff_t(at));
        for (int32_t k = -1; k <= columns && k < 8; ++k)
            checkText(table.GetText(id, k, nullptr), buf.data(), size);
    }
    WjMtpaTable again(chunk);
    for (int32_t id : {0, 1, 3, 7, 11, -1})
        checkText(again.GetString(id, 0), buf.data(), size);
    return 0;
}
