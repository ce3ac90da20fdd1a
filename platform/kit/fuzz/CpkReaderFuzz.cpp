// CPK reader and member unpacking over arbitrary bytes: a parse that succeeds must give
// entries that extract within their bounds, and nothing may read outside the input.
#include <cstdint>
#include <vector>

#include "platform/kit/CpkArchive.h"
#include "platform/kit/CpkCompression.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/kitbuilders/KitBuilders.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    kitbuild::Bytes text(3000);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = uint8_t("abcabcabdabcx"[i % 13] + (i / 500));
    return {
        kitbuild::buildCpk({{"", "a.bin", text, true}, {"d", "b.txt", {1, 2, 3}, false}}, 64),
        kitbuild::buildCpk({{"x/y", "c", kitbuild::Bytes(600, 7), true}}, 16),
        kitbuild::cpkCompress(text),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> input(data, data + size);  // exact size: any overread is caught
    kit::CpkArchive a;
    if (a.parse(input.data(), input.size())) {
        for (const kit::CpkArchive::Entry& e : a.entries()) {
            if (e.unpackedSize > (1u << 20))
                continue;
            std::vector<uint8_t> out(e.unpackedSize);
            kit::CpkArchive::extract(e, input.data(), input.size(), out.data(), out.size());
            a.find(e.path);
        }
    }
    // The unpacker on its own, as a member would reach it.
    const int64_t n = kit::cpkUnpackedSize(input.data(), input.size());
    if (n > 0 && n <= (1 << 20)) {
        std::vector<uint8_t> out(static_cast<size_t>(n));
        kit::cpkDecompress(input.data(), input.size(), out.data(), out.size());
    }
    return 0;
}
