// Feeds arbitrary bytes as the sponsor master table (table 39: a row-count word, then rows of
// 32 bytes) to the sponsor screen's row reading: every row the count names, and rows past the
// bytes, resolve their references without reading outside the table.
#include <cstdint>
#include <cstring>
#include <vector>

#include "standard/menu/club/SponsorRows.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

volatile int32_t gSink;

void put32(std::vector<uint8_t>& t, size_t at, int32_t v) {
    std::memcpy(t.data() + at, &v, 4);
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    // Three rows, the second pointing at two optional records after the rows.
    std::vector<uint8_t> t(4 + 3 * 32 + 64, 0);
    put32(t, 0, 3);
    for (int32_t r = 0; r < 3; ++r) {
        put32(t, 4 + 32 * static_cast<size_t>(r), r);
        t[4 + 32 * static_cast<size_t>(r) + 16] = static_cast<uint8_t>(10 + r);
    }
    const size_t row1 = 36;
    put32(t, row1 + 20, static_cast<int32_t>(100 - row1));
    put32(t, row1 + 24, static_cast<int32_t>(132 - row1));
    put32(t, 100, 2);
    put32(t, 132, 17);
    seeds.push_back(t);
    // A row pointing past the table.
    std::vector<uint8_t> bad = t;
    put32(bad, row1 + 20, 4096);
    seeds.push_back(bad);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's bytes, so that a read past them is caught.
    std::vector<uint8_t> table(data, data + size);
    const uint32_t n = static_cast<uint32_t>(size);
    int32_t count = 0;
    if (size >= 4) {
        std::memcpy(&count, data, 4);
    }
    int32_t sum = 0;
    const uint32_t rows = count < 0 ? 0 : static_cast<uint32_t>(count);
    for (uint32_t r = 0; r < rows && r < 400; ++r) {
        sum += SponsorRowExtra(table.empty() ? nullptr : table.data(), n, 4 + 32 * r);
    }
    // Row places at and past the end of the bytes.
    sum += SponsorRowExtra(table.empty() ? nullptr : table.data(), n, n);
    sum += SponsorRowExtra(table.empty() ? nullptr : table.data(), n, n > 16 ? n - 16 : 0);
    gSink = sum;
    return 0;
}
