#include "standard/human3d/EmblemComposer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/FaceEditPreview.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/TextureImage.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/wq/tests/PixelCheck.h"
#include "standard/wq/wqPrim.h"
#include "tools/stdfixtures/EmblemFixtures.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// The pictures: every shape white (index 1); variants split into region 1 (left), region 2
// (right) and, in the bottom 8 rows, index 3 (the shape's colour); pattern n all n; every
// layer picture index 7 (colour 7 of its ramp: its second colour).
stdfix::EmblemPartDesc Parts() {
    stdfix::EmblemPartDesc d;
    d.shape = [](int, int, int) { return uint8_t{1}; };
    d.shapeColour = [](int i) { return i == 1 ? 0xFFFFFFFFu : 0u; };
    d.variant = [](int, int x, int y) { return uint8_t(y >= 56 ? 3 : x < 32 ? 0 : 1); };
    d.pattern = [](int n, int, int) { return uint8_t(n); };
    const auto seven = [](int, int, int) { return uint8_t{7}; };
    d.layer1 = d.layer2 = d.layer3 = d.layer4 = seven;
    return d;
}

class EmblemComposerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        HeapScope scope(heap_);
        gTextureManager = new TextureManager;
        gPaletteSlots = new PaletteSlots;
        gPaletteSlots->LoadResidentFrom(nullptr, 0);  // registers the slots only
    }
    void TearDown() override {
        {
            HeapScope scope(heap_);
            composer_.Term();
            for (FileBase* f : files_) {
                MemFree(f->GetData());
                delete f;
            }
            delete gPaletteSlots;
            delete gTextureManager;
            gPaletteSlots = nullptr;
            gTextureManager = nullptr;
        }
        GetMemoryManager().Term();
    }
    FileBase* Loaded(const stdfix::Bytes& bytes) {
        HeapScope scope(heap_);
        void* data = MemAllocAligned(bytes.size() + 16, 16);
        std::memcpy(data, bytes.data(), bytes.size());
        auto* file = new FileBase;
        file->SetData(data, static_cast<int32_t>(bytes.size()));
        files_.push_back(file);
        return file;
    }
    // The maker over the files, set up and updated once.
    void Build(const stdfix::EmblemPartDesc& parts, const uint8_t* design, bool presets) {
        ASSERT_TRUE(composer_.Init(heap_));
        maker_.SetFiles(Loaded(stdfix::emblemPartFile(parts)),
                        presets ? Loaded(stdfix::emblemPresetFile()) : nullptr);
        maker_.SetRenderer(&composer_);
        maker_.SetDesign(design);
        ASSERT_TRUE(maker_.IsReady());
        maker_.Update();
    }
    static Rgba Pixel(const uint8_t* image, int x, int y) {
        const int w = static_cast<int>(TextureImageWidth(image));
        const int h = static_cast<int>(TextureImageHeight(image));
        std::vector<Rgba> linear(static_cast<size_t>(w * h));
        TextureUnswizzle32(linear.data(), TextureImagePixels(const_cast<uint8_t*>(image)),
                           static_cast<uint32_t>(w), static_cast<uint32_t>(h));
        return linear[static_cast<size_t>(y * w + x)];
    }
    CHeap* heap_ = nullptr;
    EmblemComposer composer_;
    EditEmblemMaker maker_;
    std::vector<FileBase*> files_;
};

TEST_F(EmblemComposerTest, PartPicturesFillTheMakersEightTables) {
    uint8_t design[23] = {};
    Build(Parts(), design, true);
    // 30 + 120 + 21 + 101 + 31 + 21 + 30 + 20 pictures.
    EXPECT_EQ(composer_.RegisteredParts(), 374);
    const struct {
        int32_t table, last;
    } tables[] = {{kEmblemBaseFormImages, 29}, {kEmblemBaseVariantImages, 119},
                  {kEmblemFigure2Images, 20},  {kEmblemFigure3Images, 100},
                  {kEmblemFigure4Images, 30},  {kEmblemFigure5Images, 20},
                  {kEmblemChoiceImages, 29},   {kEmblemPresetImages, 19}};
    std::vector<int32_t> ids;
    for (const auto& t : tables) {
        for (int32_t i : {0, t.last}) {
            const int32_t id = maker_.PartImageId(t.table, i);
            ASSERT_GE(id, 0) << t.table << " " << i;
            ASSERT_NE(gTextureManager->Find(id), nullptr);
            ids.push_back(id);
        }
    }
    for (size_t i = 1; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], ids[i - 1]);
    }
    // The layer pictures draw through palette slots 86..89 (layer 1 .. layer 4).
    const int32_t slotOf[4] = {86, 87, 88, 89};
    for (int32_t layer = 0; layer < 4; ++layer) {
        const Texture* t =
            gTextureManager->Find(maker_.PartImageId(kEmblemFigure2Images + layer, 0));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->table->entries[0].palette,
                  guest::toGuest(gPaletteSlots->GetLarge(slotOf[layer])));
    }
    // Other files make the tables the new files' (unregistered until those are set up).
    maker_.SetFiles(nullptr, nullptr);
    EXPECT_EQ(maker_.BaseFormImageId(0), -1);
    EXPECT_FALSE(maker_.IsReady());
}

TEST_F(EmblemComposerTest, ADamagedEntryLeavesOnlyItsTableUnregistered) {
    stdfix::EmblemPartDesc parts = Parts();
    parts.shortEntry = 3;  // 50 of the 101 layer 2 pictures
    uint8_t design[23] = {};
    Build(parts, design, false);
    EXPECT_EQ(maker_.Figure3ImageId(0), -1);
    EXPECT_GE(maker_.Figure2ImageId(0), 0);
    EXPECT_GE(maker_.BaseFormImageId(29), 0);
    EXPECT_EQ(maker_.PresetImageId(0), -1);  // no preset file outside edit mode
    EXPECT_EQ(composer_.RegisteredParts(), 374 - 101 - 20);
}

TEST_F(EmblemComposerTest, BaseRegionsLayersAndTheSmallEmblem) {
    // Shape 0, variant 0, region patterns 0, 1, 2; region colours 3 and 24 / 31 and 45 /
    // 80 and 83; layer 2 (byte 3) picture 5 in colours 0 and 52; the other layers off. Colours
    // 3, 45 and 52 of the emblem table are (255, 0, 0), (0, 127, 255) and (31, 31, 223).
    uint8_t design[23] = {0,  0,  0,  5, 0, 0, 0,  1, 2, 3, 24, 31,
                          45, 80, 83, 0, 0, 0, 52, 0, 0, 0, 0};
    Build(Parts(), design, false);
    const uint8_t* large = composer_.LargeImage();
    const Rgba red = {255, 0, 0, 255};        // colour 3
    const Rgba sky = {0, 127, 255, 255};      // colour 45
    const Rgba blue = {31, 31, 223, 255};     // colour 52 (layer 2's second colour)
    const Rgba white = {255, 255, 255, 255};  // the shape
    EXPECT_EQ(Pixel(large, 4, 4), red);       // region 1, pattern 0: its first colour
    EXPECT_EQ(Pixel(large, 60, 4), sky);      // region 2, pattern 1: its second colour
    EXPECT_EQ(Pixel(large, 60, 50), sky);
    EXPECT_EQ(Pixel(large, 20, 60), white);  // index 3 keeps the shape's colour
    EXPECT_EQ(Pixel(large, 20, 20), blue);   // layer 2 over (16, 16)..(47, 47)
    EXPECT_EQ(Pixel(large, 47, 47), blue);
    EXPECT_EQ(Pixel(large, 4, 48), red);
    // The small emblem: (x, y) of 0..21 takes the large one's (x * 64 / 21, y * 64 / 21).
    const uint8_t* small = composer_.SmallImage();
    EXPECT_EQ(Pixel(small, 1, 1), red);     // (3, 3)
    EXPECT_EQ(Pixel(small, 10, 10), blue);  // (30, 30)
    EXPECT_EQ(Pixel(small, 25, 5), Rgba({0, 0, 0, 0}));
    EXPECT_EQ(Pixel(small, 5, 22), Rgba({0, 0, 0, 0}));
    // The manager takes copies of both.
    EditEmblemManager manager;
    manager.Init();
    manager.SetEmblemImages(0, large, small);
    EXPECT_EQ(std::memcmp(manager.GetEmblemImage(0), large, EmblemComposer::kLargeBytes), 0);
    EXPECT_EQ(std::memcmp(manager.GetSmallEmblemImage(0), small, EmblemComposer::kSmallBytes), 0);
    EXPECT_EQ(Pixel(manager.GetSmallEmblemImage(1), 1, 1), Rgba({0, 0, 0, 0}));
    manager.SetEmblemImages(2, large, small);  // no slot 2: nothing
    EXPECT_EQ(manager.GetEmblemImage(2), nullptr);
    manager.Term();
}

TEST_F(EmblemComposerTest, AnAllZeroBlockBuildsShapeZeroWithoutLayersAndTheSmallEmblemsEdges) {
    const uint8_t zero[23] = {};
    Build(Parts(), zero, false);
    const uint8_t* large = composer_.LargeImage();
    // Region 1 and 2 in colour 0 (255, 191, 191), the bottom rows the white shape; no layer
    // picture (all index 7) reaches it.
    const Rgba pink = {255, 191, 191, 255};
    const Rgba white = {255, 255, 255, 255};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(Pixel(large, x, y), y >= 56 ? white : pink) << x << "," << y;
        }
    }
    const uint8_t* small = composer_.SmallImage();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (x > 21 || y > 21) {
                ASSERT_EQ(Pixel(small, x, y), Rgba({0, 0, 0, 0})) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(Pixel(small, 21, 21), Pixel(large, 63, 63));
    EXPECT_EQ(Pixel(small, 21, 0), Pixel(large, 63, 0));
}

// The large and small emblem of one block drawn as textures through the software GE.
TEST_F(EmblemComposerTest, TheEmblemsOfOneBlockThroughTheGe) {
    stdfix::EmblemPartDesc parts = Parts();
    // A round shape, diagonal regions, striped patterns and layer pictures of their own.
    parts.shape = [](int, int x, int y) {
        const int dx = x - 32, dy = y - 32;
        return uint8_t(dx * dx + dy * dy < 31 * 31 ? 1 : 0);
    };
    parts.variant = [](int, int x, int y) { return uint8_t(x + y < 64 ? 0 : (x > y ? 1 : 2)); };
    parts.pattern = [](int n, int x, int) { return uint8_t(n == 1 ? (x / 4) % 2 : 0); };
    parts.layer2 = [](int, int x, int y) {
        return uint8_t(x > 8 && x < 24 && y > 8 && y < 24 ? 3 : 0);
    };
    parts.layer1 = [](int, int, int y) { return uint8_t(y < 6 ? 12 : 0); };
    const uint8_t design[23] = {0,  0,  1,  5,  0,  0, 0,  1, 0, 3, 24, 31,
                                45, 80, 83, 52, 70, 2, 52, 0, 0, 0, 0};
    Build(parts, design, false);
    HeapScope scope(heap_);
    GeFrameHarness ge;
    ge.StartGe();
    // In guest memory, so the GE reaches their tables.
    auto* large = new Texture;
    auto* small = new Texture;
    ASSERT_GE(gTextureManager->Register(large, composer_.LargeImage(), 16416, 1, 1, 0, 0), 0);
    ASSERT_GE(gTextureManager->Register(small, composer_.SmallImage(), 4128, 1, 1, 0, 0), 0);
    ge.BeginFrame(0x203040);
    wqSetPrimTexture(TextureManager::LibraryTable(large->table), 0);
    FaceEditPreview::DrawTexturedQuad(0xFFFFFFFF, 8, 8, 136, 136, 0, 0, 1, 1, -1.0f);
    wqSetPrimTexture(TextureManager::LibraryTable(small->table), 0);
    FaceEditPreview::DrawTexturedQuad(0xFFFFFFFF, 148, 8, 212, 72, 0, 0, 1, 1, -1.0f);
    const std::vector<uint8_t> frame = ge.EndFrame();
    ge.StopGe();
    delete large;
    delete small;
    wqtest::Picture p;
    p.width = 220;
    p.height = 144;
    for (int y = 0; y < p.height; ++y) {
        const uint8_t* row = &frame[size_t(4 * GeFrameHarness::kWidth * y)];
        p.rgba.insert(p.rgba.end(), row, row + 4 * p.width);
    }
    wqtest::ExpectGolden("emblem_large_small", p);
    // The backdrop shows around the quads and through the small emblem's transparent columns
    // and rows 22-31 (here from x = 148 + 44 and y = 8 + 44 on); the clear colour 0x203040 is
    // in GE order, red in the low byte.
    EXPECT_EQ(GeFrameHarness::Pixel(frame, 4, 4), 0x403020u);
    EXPECT_EQ(GeFrameHarness::Pixel(frame, 200, 20), 0x403020u);
    EXPECT_EQ(GeFrameHarness::Pixel(frame, 160, 60), 0x403020u);
    EXPECT_NE(GeFrameHarness::Pixel(frame, 160, 20), 0x403020u);
}

}  // namespace
