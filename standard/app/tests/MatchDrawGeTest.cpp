// The match's draw callbacks over the application's draw services, drawn through the GE.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/app/AppPkbInterfaces.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/MemoryManager.h"
#include "standard/pkb/core/PkbDrawCallbacks.h"
#include "standard/ui/DrawObject2D.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqLibrary.h"
#include "standard/wq/wqTexture.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace {

constexpr uint32_t kListSize = 0x40000;
constexpr uint32_t kClear = 0x101010;
// The texel bytes 0x20, 0xC0, 0x40 of SolidTexture, packed the way Pixel packs a read pixel.
constexpr uint32_t kTexel = 0x20C040;

// The callbacks are applied directly, so unlike a screen test this one collects no scene links.
class MatchDrawGe : public ::testing::Test, protected GeFrameHarness {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        HeapScope scope(MemRootHeap(kHeapInstance));
        StartGe(kListSize);
        // One block for both parts of SolidTexture: the table at the front, the texture file from
        // byte 1024. The file may take at most 3072 bytes.
        texture_ = MemAllocAligned(4096, 16);
        AppPkbInstallDrawServices();
    }
    void TearDown() override {
        // The draw services go before the texture memory and the display list they draw with.
        AppPkbRemoveDrawServices();
        MemFree(texture_);
        StopGe();
        GetMemoryManager().Term();
    }
    // An 8 x 8 texture of one colour, alone in a texture table.
    const WqTextureTable* SolidTexture() {
        stdfix::TextureFileDesc desc;
        desc.format = 0x8003;
        // 64 pixels for 8 x 8, each written as four bytes with full alpha.
        for (int i = 0; i < 64; ++i) {
            desc.pixels.insert(desc.pixels.end(), {0x20, 0xC0, 0x40, 0xFF});
        }
        const stdfix::Bytes file = stdfix::textureFile(desc);
        auto* memory = static_cast<uint8_t*>(texture_);
        std::memcpy(memory + 1024, file.data(), file.size());
        WqTextureTable* table = nullptr;
        wqInitTextureTable(&table, 1, memory);
        EXPECT_EQ(wqCreateTexture(wqTextureTableEntry(table, 0), memory + 1024,
                                  static_cast<uint32_t>(file.size()), 0, 0, 0, 0),
                  1);
        return table;
    }
    // One frame: the clear, then each callback's draw.
    template <class F>
    std::vector<uint8_t> Frame(F draw) {
        BeginFrame(kClear);
        ScreenDraw2D().ResetTransform();
        // DrawLinked is not used here, so the shared batch is reset and suspended by hand around
        // the draw. The suspend has to come while the list is still open, before EndFrame finishes
        // it.
        SharedSpriteBatch().Reset();
        draw();
        SharedSpriteBatch().Suspend();
        return EndFrame();
    }
    static uint32_t At(const std::vector<uint8_t>& picture, int x, int y) {
        return Pixel(picture, x, y);
    }

    void* texture_ = nullptr;
};

TEST_F(MatchDrawGe, SpriteDrawsItsTextureCentredOnItsPositionOnlyWithAnIndex) {
    const WqTextureTable* set = SolidTexture();
    struct Case {
        int32_t index;
        // Colour expected at the points inside the sprite. With index -1 nothing is drawn, so they
        // keep the clear colour.
        uint32_t centre;
    } cases[] = {{0, kTexel}, {-1, kClear}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SpriteCallback sprite;
        sprite.SetPosition(100, 60);
        sprite.SetImage(40, 20, set, c.index, -1.0f);
        const std::vector<uint8_t> picture = Frame([&] { sprite.Apply(nullptr); });
        // Exact comparison works because all texels are alike: sampling between two of them gives
        // the same colour.
        EXPECT_EQ(At(picture, 100, 60), c.centre);
        EXPECT_EQ(At(picture, 82, 52), c.centre);  // inside (80, 50) .. (120, 70)
        EXPECT_EQ(At(picture, 117, 67), c.centre);
        // The box ends at y = 70 and x = 120, so this point and the next lie 5 pixels outside it.
        EXPECT_EQ(At(picture, 100, 75), kClear);  // below
        EXPECT_EQ(At(picture, 125, 60), kClear);  // right of it
    }
}

TEST_F(MatchDrawGe, DrawObjectDrawsItsTrianglesUnlessItsSkipWordIsSet) {
    DrawObject2D object;
    // The colour word has red in its top byte and alpha in its lowest, so 0xE03010FF reads back as
    // 0xE03010. The three corners form a right triangle with legs of 60 pixels.
    object.vertices[0] = {280, 80, 0xE03010FFu};
    object.vertices[1] = {340, 80, 0xE03010FFu};
    object.vertices[2] = {280, 140, 0xE03010FFu};
    DrawObjectCallback callback;
    callback.SetTarget(&object);
    for (int32_t skip : {0, 1}) {
        SCOPED_TRACE(skip);
        // Set on the object after SetTarget, and the next Apply sees it, so the callback refers to
        // the object and does not hold a copy. The object must outlive the callback's use.
        object.skip = skip;
        const std::vector<uint8_t> picture = Frame([&] { callback.Apply(nullptr); });
        // Inside, since the distances from the right-angled corner add up to 10 + 10 = 20, below
        // 60. For (335, 135) they add up to 55 + 55 = 110, beyond the slanted side.
        EXPECT_EQ(At(picture, 290, 90), skip == 0 ? 0xE03010u : kClear);
        EXPECT_EQ(At(picture, 335, 135), kClear);  // the other half of the box
    }
}

}  // namespace
