// The typed formatter over any bytes as a pack text: the output stays inside its buffer, ends
// in a zero, is a prefix of the whole result, and the reported length is the same whatever the
// buffer's size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tarn/script/text/MtpaFormat.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const char* texts[] = {"Turn %d", "%s joined.#Strength %05d, %x%%", "%n%s%d%f%.3f%-8s|%+X",
                           "%999.999f%", "plain text"};
    std::vector<std::vector<uint8_t>> seeds;
    for (const char* t : texts)
        seeds.emplace_back(t, t + std::strlen(t));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    const std::string format(reinterpret_cast<const char*>(data), size);  // up to the first 0
    const MtpaArg args[] = {-7, 1e300, "text", int32_t(0x80000000u), -0.5, nullptr};
    std::vector<char> whole(65536);
    const size_t n = MtpaFormat(whole.data(), whole.size(), format.c_str(), args, 6);
    if (n >= whole.size() || std::strlen(whole.data()) != n)
        std::abort();
    for (size_t cap : {size_t(1), size_t(7), size_t(64)}) {
        std::vector<char> small(cap + 1, '\x5a');
        if (MtpaFormat(small.data(), cap, format.c_str(), args, 6) != n)
            std::abort();
        const size_t kept = n < cap ? n : cap - 1;
        if (small[cap] != '\x5a' || std::strlen(small.data()) != kept ||
            std::memcmp(small.data(), whole.data(), kept) != 0)
            std::abort();
    }
    return 0;
}
