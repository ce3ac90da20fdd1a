// Canvas and render block readers over arbitrary chunk bytes: a block is taken only whole (a
// refused chunk leaves the live block as it was), and every taken block is version 2.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tarn/script/text/BmCanvasData.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/CanvasParamBuilder.h"

using namespace tarnfix;

// Gives the fuzzer one file for each reader from the default structs, copied byte for byte, and
// one for each from a version 1 payload, so that mutation starts near both layouts.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    CanvasData c;
    BmCanvasDefaultCanvas(&c);
    RenderData r;
    BmCanvasDefaultRender(&r);
    const auto* cb = reinterpret_cast<const uint8_t*>(&c);
    const auto* rb = reinterpret_cast<const uint8_t*>(&r);
    return {canvasParamFile("TCCP", Bytes(cb, cb + sizeof c)),
            canvasParamFile("TCRP", Bytes(rb, rb + sizeof r)),
            canvasParamFile("TCCP", canvasV1Payload({})),
            canvasParamFile("TCRP", renderV1Payload({}))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GuestBuffer buffer(4096);
    // Inputs over the 4096 bytes of the buffer are skipped, not cut.
    if (size > buffer.size())
        return 0;
    // The buffer is static and shared by all runs; clearing it keeps bytes of an earlier, longer
    // input from affecting this one.
    std::memset(buffer.data(), 0, buffer.size());
    std::memcpy(buffer.data(), data, size);
    const auto* chunk = buffer.as<SvChunkHeader>();
    CanvasData c, cBefore;
    // The fill pattern and the copy reveal a reader that refuses a chunk after writing part of it.
    std::memset(&c, 0xA5, sizeof c);
    cBefore = c;
    if (BmCanvasReadCanvas(chunk, size, &c)) {
        if (c.version != 2 || std::memcmp(data, "TCCP", 4) != 0)
            std::abort();
    } else if (std::memcmp(&c, &cBefore, sizeof c) != 0) {
        std::abort();
    }
    // The same chunk goes to the second reader. Each demands its own tag, so no input may be taken
    // by both.
    RenderData r, rBefore;
    std::memset(&r, 0x5A, sizeof r);
    rBefore = r;
    if (BmCanvasReadRender(chunk, size, &r)) {
        if (r.version != 2 || std::memcmp(data, "TCRP", 4) != 0)
            std::abort();
    } else if (std::memcmp(&r, &rBefore, sizeof r) != 0) {
        std::abort();
    }
    return 0;
}
