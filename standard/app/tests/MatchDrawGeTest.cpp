// The match's draw callbacks over the application's draw services, drawn through the GE.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/AppPkbInterfaces.h"
#include "standard/app/GuFrameDevice.h"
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
constexpr int kStride = 512;
constexpr uint32_t kClear = 0x101010;
constexpr uint32_t kTexel = 0x20C040;

class MatchDrawGe : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        HeapScope scope(MemRootHeap(kHeapInstance));
        list_ = MemAllocAligned(kListSize, 16);
        texture_ = MemAllocAligned(4096, 16);
        host::resetGe();
        sceGuInit();
        wqSetGeSink(&sink_);
        const int size[2] = {480, 272};
        wqInitScreen(size);
        AppPkbInstallDrawServices();
    }
    void TearDown() override {
        AppPkbRemoveDrawServices();
        wqSetGeSink(nullptr);
        MemFree(texture_);
        MemFree(list_);
        GetMemoryManager().Term();
    }
    // An 8 x 8 texture of one colour, alone in a texture table.
    const WqTextureTable* SolidTexture() {
        stdfix::TextureFileDesc desc;
        desc.format = 0x8003;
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
    // One frame: the clear, then each callback's draw; the picture as 0xRRGGBB words.
    template <class F>
    std::vector<uint32_t> Frame(F draw) {
        sceGuStart(GU_SEND, list_, kListSize);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, kStride);
        sceGuDepthBuffer(reinterpret_cast<void*>(uintptr_t{0x110000}), kStride);
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        sceGuScissor(0, 0, 480, 272);
        sceGuEnable(GU_SCISSOR_TEST);
        sceGuDepthRange(65535, 0);
        sceGuClearColor(0xFF000000u | kClear);
        sceGuClearDepth(0);
        sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
        WqMatrix projection;
        wqMatPerspective(&projection, 8192, 480.0f / 272.0f, 1.0f, 10000.0f);
        wqSetProjection(&projection, 0);
        ScreenDraw2D().ResetTransform();
        SharedSpriteBatch().Reset();
        draw();
        SharedSpriteBatch().Suspend();
        sceGuFinish();
        EXPECT_EQ(host::geExecuteList(guest::toGuest(list_)), host::GeRunResult::Finished);
        std::vector<uint32_t> out(480 * 272);
        const auto* fb = guest::toHost<const uint8_t>(guest::kVramBase);
        for (int y = 0; y < 272; ++y) {
            for (int x = 0; x < 480; ++x) {
                const uint8_t* p = fb + 4 * (kStride * y + x);
                out[480 * y + x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        }
        return out;
    }
    static uint32_t At(const std::vector<uint32_t>& picture, int x, int y) {
        return picture[480 * y + x];
    }

    void* list_ = nullptr;
    void* texture_ = nullptr;
    GuGeSink sink_;
};

TEST_F(MatchDrawGe, SpriteDrawsItsTextureCentredOnItsPositionOnlyWithAnIndex) {
    const WqTextureTable* set = SolidTexture();
    struct Case {
        int32_t index;
        uint32_t centre;
    } cases[] = {{0, kTexel}, {-1, kClear}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SpriteCallback sprite;
        sprite.SetPosition(100, 60);
        sprite.SetImage(40, 20, set, c.index, -1.0f);
        const std::vector<uint32_t> picture = Frame([&] { sprite.Apply(nullptr); });
        EXPECT_EQ(At(picture, 100, 60), c.centre);
        EXPECT_EQ(At(picture, 82, 52), c.centre);  // inside (80, 50) .. (120, 70)
        EXPECT_EQ(At(picture, 117, 67), c.centre);
        EXPECT_EQ(At(picture, 100, 75), kClear);  // below
        EXPECT_EQ(At(picture, 125, 60), kClear);  // right of it
    }
}

TEST_F(MatchDrawGe, DrawObjectDrawsItsTrianglesUnlessItsSkipWordIsSet) {
    DrawObject2D object;
    object.vertices[0] = {280, 80, 0xE03010FFu};
    object.vertices[1] = {340, 80, 0xE03010FFu};
    object.vertices[2] = {280, 140, 0xE03010FFu};
    DrawObjectCallback callback;
    callback.SetTarget(&object);
    for (int32_t skip : {0, 1}) {
        SCOPED_TRACE(skip);
        object.skip = skip;
        const std::vector<uint32_t> picture = Frame([&] { callback.Apply(nullptr); });
        EXPECT_EQ(At(picture, 290, 90), skip == 0 ? 0xE03010u : kClear);
        EXPECT_EQ(At(picture, 335, 135), kClear);  // the other half of the box
    }
}

}  // namespace
