// HSL cursor over arbitrary chunk bytes: opening must refuse damaged string tables, and every
// string it then hands out must lie inside the chunk.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/framework/HslCursor.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

using namespace tarnfix;

namespace {
constexpr size_t kCapacity = 1u << 20;
}

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    Chunk c;
    c.tag = "GHSL";
    appendU32(c.own, 8);
    appendU32(c.own, 0x80C00040);
    appendU32(c.own, 2);
    // These offsets fit counting from the word 2 above: that word and the two offsets take 12
    // bytes, and "one" with its zero takes 4 more, which puts "two" at 16.
    appendU32(c.own, 12);
    appendU32(c.own, 16);
    const char strings[] = "one\0two\0";
    c.own.insert(c.own.end(), strings, strings + sizeof strings);
    Chunk v0 = c;
    v0.version = 0;
    return {build(c), build(v0, false)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GuestBuffer buffer(kCapacity);
    if (size < kSvChunkHeaderSizeV1 || size > kCapacity)
        return 0;
    static size_t previous = 0;
    // Clears just the tail left by a longer earlier input, which costs less than wiping the whole
    // megabyte. After 100 bytes, an input of 60 clears bytes 60 to 99.
    if (previous > size)
        std::memset(buffer.data() + size, 0, previous - size);
    previous = size;
    std::memcpy(buffer.data(), data, size);
    auto* chunk = buffer.as<SvChunkHeader>();
    if (!SvChunkCheckTree(chunk, size))
        return 0;
    HslCursor cursor;
    if (!cursor.Open(chunk))
        return 0;
    const uint64_t end = buffer.address() + SvChunkExtent(chunk);
    // The count runs to 64 whatever the table holds, so indices past its end are tried too. A
    // result of 0 means no string and is accepted.
    for (uint32_t i = 0; i < 64; ++i) {
        const uint32_t s = cursor.String(i);
        if (s && (s < buffer.address() || s >= end))
            __builtin_trap();
        if (s)
            (void)std::strlen(cursor.StringText(i));
        (void)cursor.MakeValue(2, i);
    }
    return 0;
}
