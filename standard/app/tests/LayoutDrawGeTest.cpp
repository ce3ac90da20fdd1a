// An animated item of the shared menu parts pack drawn through the GE at two times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvTextureSet.h"
#include "tools/stdfixtures/LayoutFixtures.h"

namespace {

class LayoutDrawGe : public ::testing::Test, protected GeFrameHarness {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        // The managers and the display list are made with the instance heap current, and TearDown
        // makes the same heap current again to release them.
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        StartGe();
        // Without this, LinkToScene in Frame would not reach the list that DrawLinked draws.
        CollectSceneLinks();
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            // Files are released while both managers still exist; the managers go after that.
            gFileManager->ReleaseAll();
            delete gFileManager;
            gFileManager = nullptr;
            delete gTextureManager;
            gTextureManager = nullptr;
            StopGe();
        }
        GetMemoryManager().Term();
    }
    // One frame: clear, the instance's sorted scene objects, and the picture.
    std::vector<uint8_t> Frame(DrawObjectQlvBase* o) {
        // BeginFrame empties the list of linked objects, so it has to run before LinkToScene.
        // DrawLinked then draws and empties that list, and EndFrame runs the GE list and reads the
        // pixels.
        BeginFrame();
        ScreenDraw2D().ResetTransform();
        o->Update();
        o->LinkToScene();
        DrawLinked();
        return EndFrame();
    }
    // Compares channel by channel and allows a difference of 3 in each: 0xFC0000 is near 0xFF0000,
    // 0xFB0000 is not.
    static bool Near(uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 3) {
                return false;
            }
        }
        return true;
    }
    CHeap* heap_ = nullptr;
};

}  // namespace

TEST_F(LayoutDrawGe, QuadsSitAtTheirPartsInTheirKeyColours) {
    const stdfix::Bytes bytes = stdfix::corePartsPack();
    HeapScope scope(heap_);
    void* data = MemAllocAligned(bytes.size(), 16);
    std::memcpy(data, bytes.data(), bytes.size());
    auto* pack = new QlvPack;
    pack->InitByPath("core_parts", heap_, 0);
    gFileManager->AddFile(nullptr, pack);
    pack->SetData(data, static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(pack->ResourceCount(), 34u);
    auto* cursor = dynamic_cast<QlvResource*>(pack->FindResource("QLV", "cursor"));
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(cursor->layout, nullptr);
    QlvTextureSet* set = QlvManager::Instantiate(cursor, heap_);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(wqTextureTableEntry(set->GetDrawTable(), 0)->data % 16, 0u);
    // The layout starts with two 32-bit words, the guest address of the items and their number.
    // The address has to go through toHost before it can be used as a pointer.
    uint32_t items;
    uint32_t itemCount;
    std::memcpy(&items, cursor->layout, 4);
    std::memcpy(&itemCount, cursor->layout + 4, 4);
    const uint8_t* item = QlvLayout::FindItemByName(
        {static_cast<const uint8_t*>(guest::toHost(items)), static_cast<int32_t>(itemCount)},
        "yes_no_cursor");
    ASSERT_NE(item, nullptr);
    DrawObjectQlvBase* o = QlvManager::CreateDrawObject(item, set, heap_);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->SelectAnimationById(0x10005), 0);

    // Frame 0: "frame" is red at base (40, 20) + (8, 4); the fixed quads green below it.
    std::vector<uint8_t> first = Frame(o);
    Write(first, "layout-frame0.png");
    // The quad's corner is at (40 + 8, 20 + 4) = (48, 24), so this point lies inside it. The same
    // point moved by 40, (104, 32), is background now and is covered in the last frame.
    EXPECT_TRUE(Near(Pixel(first, 64, 32), 0xFF0000)) << std::hex << Pixel(first, 64, 32);
    EXPECT_TRUE(Near(Pixel(first, 44, 48), 0x00FF00)) << std::hex << Pixel(first, 44, 48);
    EXPECT_TRUE(Near(Pixel(first, 56, 48), 0x00FF00)) << std::hex << Pixel(first, 56, 48);
    EXPECT_TRUE(Near(Pixel(first, 50, 48), 0x101010));  // between the fixed quads
    EXPECT_TRUE(Near(Pixel(first, 104, 32), 0x101010));
    // The counters are cleared at the start of DrawLinked, so they hold this one frame: "frame"
    // and the two fixed quads.
    EXPECT_EQ(SharedSpriteBatch().Quads(), 3u);  // "num" is hidden
    EXPECT_LE(SharedSpriteBatch().Batches(), 2u);

    // Frame 20: it has moved right by 40 and turned blue.
    o->JumpToEnd();
    std::vector<uint8_t> last = Frame(o);
    Write(last, "layout-frame20.png");
    EXPECT_TRUE(Near(Pixel(last, 104, 32), 0x0000FF)) << std::hex << Pixel(last, 104, 32);
    // The old place must show the clear colour again, which proves a move and not a second copy.
    EXPECT_TRUE(Near(Pixel(last, 64, 32), 0x101010)) << std::hex << Pixel(last, 64, 32);
    EXPECT_TRUE(Near(Pixel(last, 44, 48), 0x00FF00));
    // Rows just above the quad, whose top edge is at y = 24. A quad drawn a row too high would
    // colour 23.
    for (int y : {20, 22, 23}) {
        EXPECT_TRUE(Near(Pixel(last, 104, y), 0x101010))
            << y << " " << std::hex << Pixel(last, 104, y);
    }
    // Row 25 is just inside the top edge, and the points run across the width from 89, next to the
    // left edge at 48 + 40 = 88.
    for (int x : {89, 95, 100, 110, 119}) {
        EXPECT_TRUE(Near(Pixel(last, x, 25), 0x0000FF))
            << x << " " << std::hex << Pixel(last, x, 25);
    }
    // The object was created from the texture set, so it goes first.
    DrawObjectQlvBase::Destroy(o);
    QlvTextureSet::Destroy(set);
}
