// A body part's texture table made the way the human model and the appearance make theirs
// (the texture manager's table, registered textures copied in) drawn through the software GE:
// the table is one the 3D library reads, so each quad shows its own texture.
#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <cstring>
#include <new>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/ModelObject.h"
#include "standard/sys/TextureImage.h"
#include "standard/sys/TextureManager.h"
#include "standard/wq/tests/PixelCheck.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqTexture.h"
#include "tools/stdfixtures/ModelFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

constexpr uint32_t kModel = guest::kUserBase + 0x500000;
constexpr int kTextures = 3;
constexpr uint16_t kSide = 16;

// Colours 0xAABBGGRR of texture i: stripes of its colour and white, four texels wide.
const uint32_t kColours[kTextures] = {0xFF2828DCu, 0xFF3CC828u, 0xFFE65032u};

class PartTextureTablePixelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        MemPushHeap(MemRootHeap(kHeapMode));
        gTextureManager = new TextureManager;
        ge_.StartGe();
        wqInitLights();
        wqSetMatrixPaletteBuffer(palette_, 32);
        for (int i = 0; i < kTextures; ++i) {
            // 16 x 16 texels of 32-bit colour, stored swizzled (the library's default for it).
            stdfix::Bytes image = stdfix::textureImage(kSide, kSide, 3, kTextureKindDirect);
            stdfix::Bytes linear(4u * kSide * kSide);
            for (uint32_t y = 0; y < kSide; ++y) {
                for (uint32_t x = 0; x < kSide; ++x) {
                    const uint32_t c = (x / 4) % 2 == 0 ? kColours[i] : 0xFFF0F0F0u;
                    std::memcpy(&linear[4 * (y * kSide + x)], &c, 4);
                }
            }
            const stdfix::Bytes s = stdfix::swizzled(linear, 4 * kSide, kSide);
            std::memcpy(image.data() + 32, s.data(), s.size());
            images_[i] = MemAllocAligned(static_cast<uint32_t>(image.size()), 16);
            std::memcpy(images_[i], image.data(), image.size());
            // The human model's textures register with (5, 1, 0, 0).
            ids_[i] = gTextureManager->Register(&textures_[i], images_[i],
                                                static_cast<uint32_t>(image.size()), 5, 1, 0, 0);
            ASSERT_GE(ids_[i], 0);
        }
        stdfix::ModelImageDesc desc;
        desc.chunks = {stdfix::modelObjectChunk(stdfix::texturedQuadsObject(kTextures, 0.45f))};
        const stdfix::Bytes bytes = stdfix::modelImage(desc);
        std::memcpy(guest::toHost(kModel), bytes.data(), bytes.size());
        part_ = new ModelObject;
        ASSERT_TRUE(part_->SetModel(guest::toHost(kModel), static_cast<uint32_t>(bytes.size())));
    }
    void TearDown() override {
        delete part_;
        for (int i = 0; i < kTextures; ++i) {
            gTextureManager->Unregister(ids_[i]);
            MemFree(images_[i]);
        }
        delete gTextureManager;
        gTextureManager = nullptr;
        wqSetMatrixPaletteBuffer(nullptr, 0);
        ge_.StopGe();
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // The part's table, entry i a copy of texture i.
    TextureTable* Fill(TextureTable* t) {
        for (int i = 0; i < kTextures; ++i) {
            gTextureManager->CopyTextureObject(t, static_cast<uint32_t>(i), ids_[i]);
        }
        return t;
    }
    // One frame of the part built over `table` and drawn 3 m in front of the camera.
    wqtest::Picture Draw(const TextureTable* table) {
        part_->BindTextures(table);
        EXPECT_TRUE(part_->Setup(MemRootHeap(kHeapMode)));
        ge_.BeginFrame(0x203040);
        WqMatrix projection, identity, world;
        wqMatPerspective(&projection, 8192, 480.0f / 272.0f, 1.0f, 100.0f);
        wqMatIdentity(&identity);
        wqGetGeSink()->LoadMatrix(0, projection);
        wqGetGeSink()->LoadMatrix(1, identity);
        wqMatTranslation(&world, 0.0f, 0.0f, -3.0f);
        part_->Draw(&world);
        wqtest::Picture p;
        p.width = GeFrameHarness::kWidth;
        p.height = GeFrameHarness::kHeight;
        p.rgba = ge_.EndFrame();
        const uint32_t clear = GeFrameHarness::Pixel(p.rgba, 0, 0);
        int drawn = 0;
        for (int y = 0; y < GeFrameHarness::kHeight; ++y) {
            for (int x = 0; x < GeFrameHarness::kWidth; ++x) {
                drawn += GeFrameHarness::Pixel(p.rgba, x, y) != clear ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, 5000);
        return p;
    }
    GeFrameHarness ge_;
    WqMatrix palette_[32];
    Texture textures_[kTextures];
    void* images_[kTextures] = {};
    int32_t ids_[kTextures] = {};
    ModelObject* part_ = nullptr;
};

// Each quad shows its own texture: its colour stripes beside white ones.
TEST_F(PartTextureTablePixelTest, EachQuadShowsItsTextureFromTheManagersTable) {
    TextureTable* table = Fill(gTextureManager->CreateTextureTable(kTextures));
    ASSERT_NE(table, nullptr);
    const wqtest::Picture p = Draw(table);
    wqtest::ExpectGolden("part_texture_table", p);
    const uint32_t clear = GeFrameHarness::Pixel(p.rgba, 0, 0);
    // Along the middle row, each quad's texels: some of its colour (its red, green or blue
    // leading), some of the white stripes (grey under the material's colour).
    for (int i = 0; i < kTextures; ++i) {
        int coloured = 0, white = 0;
        const int centre = GeFrameHarness::kWidth / 2 + (i - 1) * 120;
        for (int x = centre - 40; x <= centre + 40; ++x) {
            const uint32_t c = GeFrameHarness::Pixel(p.rgba, x, GeFrameHarness::kHeight / 2);
            ASSERT_NE(c, clear) << i << " " << x;
            const uint32_t ch[3] = {c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF};  // r, g, b
            if (ch[0] > 0xA0 && ch[1] > 0xA0 && ch[2] > 0xA0) {
                ++white;
            } else if (ch[i] > ch[(i + 1) % 3] + 0x40 && ch[i] > ch[(i + 2) % 3] + 0x40) {
                ++coloured;
            }
        }
        EXPECT_GT(coloured, 10) << i;
        EXPECT_GT(white, 10) << i;
    }
    part_->Release();
    gTextureManager->DestroyTextureTable(table);
}

// A table of three entries at the end of its block, with the bytes before and after it
// poisoned: building and drawing the part reads its entries only (under the address
// sanitizer, a read outside stops the test).
TEST_F(PartTextureTablePixelTest, DrawingReadsNoMemoryOutsideTheEntries) {
    constexpr uint32_t kGuard = 256;
    const uint32_t bytes = TextureTableBytes(kTextures);
    auto* block = static_cast<uint8_t*>(MemAllocAligned(2 * kGuard + bytes, 16));
    ASSERT_NE(block, nullptr);
    TextureTable* table = Fill(TextureManager::CreateTable(block + kGuard, kTextures));
    const WqTextureTable* library = TextureManager::LibraryTable(table);
    ASSERT_EQ(library->count, kTextures);
    ASSERT_EQ(library->entries, guest::toGuest(block + kGuard + 8));
    ASAN_POISON_MEMORY_REGION(block, kGuard);
    ASAN_POISON_MEMORY_REGION(block + kGuard + bytes, kGuard);
    const wqtest::Picture p = Draw(table);
    ASAN_UNPOISON_MEMORY_REGION(block, 2 * kGuard + bytes);
    // The same picture as the table from the manager's own allocation.
    TextureTable* plain = Fill(gTextureManager->CreateTextureTable(kTextures));
    EXPECT_TRUE(Draw(plain).rgba == p.rgba);
    part_->Release();
    gTextureManager->DestroyTextureTable(plain);
    MemFree(block);
}

}  // namespace
