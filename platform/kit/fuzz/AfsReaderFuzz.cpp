// AFS table reader and ADX header/decoder over arbitrary bytes.
#include <cstdint>
#include <vector>

#include "platform/kit/AdxStream.h"
#include "platform/kit/AfsArchive.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/kitbuilders/KitBuilders.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<int16_t> pcm(300);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t((i * 37) % 2000 - 1000);
    const kitbuild::AdxEncoded adx = kitbuild::encodeAdx(pcm, 2, 44100, 32, 140);
    return {
        kitbuild::buildAfs({{"one", {1, 2, 3}}, {"two", adx.file}}),
        kitbuild::buildAfs({{"", kitbuild::Bytes(10, 9)}}, false),
        adx.file,
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> input(data, data + size);
    kit::AfsArchive a;
    if (a.parse(input.data(), input.size(), input.size())) {
        for (uint32_t i = 0; i < a.count(); ++i) {
            const kit::AfsArchive::Entry* e = a.entry(i);
            volatile uint8_t sink = e->size ? input[e->offset + e->size - 1] : 0;
            (void)sink;
            a.find(e->name);
        }
    }
    kit::AdxHeader h;
    if (kit::parseAdxHeader(input.data(), input.size(), h)) {
        kit::AdxDecoder d;
        d.reset(h);
        std::vector<int16_t> out(256 * h.channels);
        kit::AdxDecoder::Result why = kit::AdxDecoder::Result::Ok;
        for (int i = 0; i < 64 && why == kit::AdxDecoder::Result::Ok; ++i)
            d.decode(input.data(), input.size(), out.data(), 256, true, why);
    }
    return 0;
}
