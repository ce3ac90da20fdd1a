// Texture files and palette chunks from untrusted bytes: a texture is created only from an
// image that holds its level 0 and palette, its list never leaves its 24 words, and palettes
// are read only inside their chunk.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqTexture.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/ModelFixtures.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    stdfix::TextureFileDesc direct;
    direct.format = 0x8103;
    direct.width = direct.height = 16;
    // A full chain of levels at 4 bytes a pixel, from 16 x 16 (1024 bytes) through 8 x 8, 4 x 4
    // and 2 x 2 down to 1 x 1 (4 bytes).
    direct.imageBytes = 1024 + 256 + 64 + 16 + 4;
    stdfix::TextureFileDesc indexed;
    indexed.format = 0x8B01;
    indexed.width = indexed.height = 16;
    indexed.imageBytes = 512 + 256 + 64;
    indexed.before = {"TIPS"};
    return {stdfix::textureFile(direct), stdfix::textureFile(indexed), stdfix::paletteChunk(3, 17),
            stdfix::paletteChunk(0, 16)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The platform and the palette pool are set up for the first input and then kept, so pool
    // contents carry over from one input to the next.
    static bool ready = false;
    constexpr uint32_t kData = guest::kUserBase + 0x100000;
    constexpr uint32_t kClut = guest::kUserBase + 0x200000;
    if (!ready) {
        host::resetPlatform();
        wqInitClutPool(guest::toHost(kClut), 2, guest::toHost(kClut + 512), 2);
        ready = true;
    }
    // The 64 KiB cap keeps the copied input well below the palette pool, which starts 1 MiB after
    // it.
    if (size > 0x10000) {
        return 0;
    }
    uint8_t* image = guest::toHost<uint8_t>(kData);
    if (size != 0) {
        std::memcpy(image, data, size);
    }
    uint32_t n = static_cast<uint32_t>(size);
    WqTexture tex{};
    tex.format = 0x8003;
    if (wqCreateTexture(&tex, image, n, 5, 1, 0, 0) == 1) {
        // The count is tested first, so the last word is looked up only when the count fits the
        // array. That word must be the GE return command, because the list is run by a call.
        if (tex.commandCount > kWqTextureCommandWords ||
            tex.commands[tex.commandCount - 1] != 0x0B000000u) {
            std::fprintf(stderr, "TextureChunkFuzz: texture list overflows\n");
            std::abort();
        }
    }
    WqTextureHeader h{};
    if (const uint8_t* entries = wqReadPaletteChunk(&h, image, n)) {
        // Format 3 has 4-byte entries and the others 2-byte ones: 17 entries of format 3 need 68
        // bytes.
        uint32_t bytes = h.height * ((h.format & 0xFF) == 3 ? 4u : 2u);
        if (entries + bytes > image + n) {
            std::fprintf(stderr, "TextureChunkFuzz: palette past its chunk\n");
            std::abort();
        }
        wqLoadClut(h.format & 0xFF, h.height, 0, entries);
    }
    return 0;
}
