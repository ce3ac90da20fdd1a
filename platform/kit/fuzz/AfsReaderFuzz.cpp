// AFS table reader, ADX header and decoder, and the ATRAC3plus container over arbitrary bytes.
#include <cstdint>
#include <vector>

#include "platform/kit/AdxStream.h"
#include "platform/kit/AfsArchive.h"
#include "platform/kit/AtracStream.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/kitbuilders/KitBuilders.h"

// Well-formed inputs for each reader, so that mutation starts from bytes that already get past the
// signature checks.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<int16_t> pcm(300);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t((i * 37) % 2000 - 1000);
    // The 300 values make 150 stereo frames, so the frame numbers 32 and 140 both lie within the
    // sound.
    const kitbuild::AdxEncoded adx = kitbuild::encodeAdx(pcm, 2, 44100, 32, 140);
    return {
        kitbuild::buildAfs({{"one", {1, 2, 3}}, {"two", adx.file}}),
        kitbuild::buildAfs({{"", kitbuild::Bytes(10, 9)}}, false),
        adx.file,
        kitbuild::buildAt3(2, 44100, 0x180, kitbuild::Bytes(0x300, 0), 4096, 0, 100, 2000),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The copy has the exact input size, so a memory checker can notice a read one byte past the
    // end.
    std::vector<uint8_t> input(data, data + size);
    kit::AfsArchive a;
    if (a.parse(input.data(), input.size(), input.size())) {
        for (uint32_t i = 0; i < a.count(); ++i) {
            const kit::AfsArchive::Entry* e = a.entry(i);
            // Touching an entry's last byte proves its range lies in the input. Empty entries are
            // skipped, as they have no last byte, and volatile keeps the read from being optimized
            // away.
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
        // The cap of 64 calls, at most 16384 frames, ends the run even for a stream that loops.
        for (int i = 0; i < 64 && why == kit::AdxDecoder::Result::Ok; ++i)
            d.decode(input.data(), input.size(), out.data(), 256, true, why);
    }
    kit::AtracHeader at3;
    if (kit::parseAtracHeader(input.data(), input.size(), at3)) {
        // The header may describe more bytes than were given, so the last data byte is read only
        // when the whole stream fits.
        volatile uint8_t last = at3.streamBytes() <= input.size() && at3.dataSize
                                    ? input[at3.dataOffset + at3.dataSize - 1]
                                    : 0;
        (void)last;
    }
    return 0;
}
