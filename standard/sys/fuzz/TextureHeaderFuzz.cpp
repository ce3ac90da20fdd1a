// Texture images from untrusted bytes, in guest memory as a loaded file lies there: the header
// accessors and the texture entry built from them. An entry that builds points its pixels and
// palette inside the data it was given, with room for every pixel the header declares.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "standard/sys/TextureImage.h"
#include "standard/sys/TextureManager.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

constexpr uint32_t kImageAddress = guest::kUserBase;
constexpr uint32_t kMaxImage = 1u << 20;

[[noreturn]] void fail(const char* what, uint32_t value) {
    std::fprintf(stderr, "TextureHeaderFuzz: %s (0x%x)\n", what, value);
    std::abort();
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {
        stdfix::textureImage(4, 4, 3, kTextureKindDirect),
        stdfix::textureImage(8, 2, 1, kTextureKindDirect),
        stdfix::textureImage(16, 8, 0, kTextureKindPalette16),
        stdfix::textureImage(5, 3, 3, kTextureKindPalette32),
        stdfix::textureImage(32, 32, 3, kTextureKindIndex8),
        stdfix::textureImage(8, 8, 3, kTextureKindIndex4),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxImage)
        return 0;
    const uint32_t bytes = static_cast<uint32_t>(size);
    auto* image = static_cast<uint8_t*>(guest::toHost(kImageAddress));
    std::memcpy(image, data, size);
    // Whatever follows the data must not count as part of it.
    std::memset(image + size, 0xA5, 64);

    TextureObject entry{};
    if (!TextureBuildEntry(&entry, image, bytes, false))
        return 0;
    if (bytes < 32 || !TextureImageIsValid(image))
        fail("entry built from data that is no image", bytes);
    const uint32_t end = kImageAddress + bytes;
    const uint32_t format = TextureImageKind(image) | TextureImagePixelFormat(image);
    const uint64_t pixelBytes = (uint64_t(TextureImageWidth(image)) * TextureImageHeight(image) *
                                     uint32_t(TextureBitsPerPixel(format)) +
                                 7) /
                                8;
    if (entry.source != kImageAddress || entry.ownerWord != bytes)
        fail("entry names other data", entry.source);
    if (entry.pixels < kImageAddress + 32 || entry.pixels + pixelBytes > end)
        fail("pixels outside the data", entry.pixels);
    const uint32_t paletteBytes = TextureInlinePaletteBytes(image);
    if (paletteBytes != 0 && (entry.palette < kImageAddress + 32 ||
                              uint64_t(entry.palette) + paletteBytes > entry.pixels))
        fail("palette outside the data", entry.palette);
    if (paletteBytes == 0 && entry.palette != 0)
        fail("palette without an inline palette", entry.palette);
    return 0;
}
