#include "standard/human3d/EditFaceMaker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanServices.h"
#include "standard/human3d/ScreenQuadObject.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/TextureImage.h"
#include "standard/sys/TextureManager.h"
#include "standard/wq/tests/PixelCheck.h"
#include "standard/wq/wqDrawObject.h"
#include "tools/stdfixtures/FigureFixtures.h"
#include "tools/stdfixtures/InstallSetFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class EditFaceMakerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        MemPushHeap(MemRootHeap(kHeapInstance));
    }
    void TearDown() override {
        MemPopHeap();
        GetMemoryManager().Term();
    }

    // A "UVPL" palette entry: 16 header bytes, then the colours.
    static stdfix::Bytes Palette(std::initializer_list<uint32_t> colours) {
        stdfix::Bytes b = {'U', 'V', 'P', 'L'};
        b.resize(16, 0);
        for (uint32_t c : colours) {
            stdfix::appendU32(b, c);
        }
        return b;
    }
    // File 32 of plain rectangles: a skin-coloured base face, darker parts A-C, part D in
    // blue, part E in green, the pair images in red, the fixed image and the corners clear.
    static stdfix::Bytes ColouredFacePack() {
        std::vector<stdfix::PackEntry> e(121);
        auto image = [](uint16_t w, uint16_t h, uint8_t index) {
            return stdfix::textureImage(w, h, 3, 0x8C00, index);
        };
        e[0].data = e[1].data = stdfix::Bytes(32, 0);
        for (int i = 2; i <= 4; ++i)
            e[i].data = image(32, 32, 0);
        for (int i = 5; i <= 16; ++i)
            e[i].data = Palette({0});
        e[17].data = image(32, 32, 0);
        e[18].data = Palette({0});
        for (int i = 19; i <= 38; ++i)
            e[i].data = image(32, 32, 1);
        for (int i = 39; i <= 48; ++i)
            e[i].data = image(128, 32, 2);
        for (int i = 49; i <= 58; ++i)
            e[i].data = image(64, 32, 3);
        for (int i = 59; i <= 68; ++i)
            e[i].data = image(32, 32, 2);
        for (int i = 69; i <= 78; ++i)
            e[i].data = image(32, 64, 2);
        for (int i = 79; i <= 88; ++i)
            e[i].data = image(64, 32, 3);
        for (int i = 89; i <= 98; ++i)
            e[i].data = image(128, 128, 1);
        for (int i = 99; i <= 112; ++i) {
            e[i].data = Palette({0, 0xFF2020E0u, 0xFF30C040u, 0x80E08020u});
        }
        for (int i = 113; i <= 120; ++i) {
            e[i].data = Palette({0, 0xFF90B8E8u, 0xC0305070u, 0x80203040u});
        }
        return stdfix::buildPack(e, false, 16);
    }
    // A face-only maker given `pack` as its file 32: true once it has built the head.
    static bool BuildFrom(EditFaceMaker* m, const stdfix::Bytes& pack) {
        m->Init(MemRootHeap(kHeapInstance), 1);
        auto* file = const_cast<FileBase*>(m->File(32));
        if (file == nullptr) {
            return false;
        }
        void* data = MemAllocAligned(pack.size(), 16);
        std::memcpy(data, pack.data(), pack.size());
        file->SetData(data, static_cast<int32_t>(pack.size()));
        return m->IsReady() && m->HeadModel() != nullptr;
    }
    // The coloured face of `ColouredFacePack` (pair images 2 tilted 12, parts D and E) composed
    // by a face-only maker; the pack stays allocated in `*pack` for the caller to free.
    static bool ComposeColouredFace(EditFaceMaker* m, void** pack) {
        const stdfix::Bytes bytes = ColouredFacePack();
        *pack = MemAllocAligned(bytes.size(), 16);
        std::memcpy(*pack, bytes.data(), bytes.size());
        m->Init(MemRootHeap(kHeapInstance), 1);
        m->SetPairImages(2);
        m->SetPairTilt(12);
        m->SetPartD(1);
        m->SetPartE(1);
        m->SetPartEColour(3);
        return m->ComposeFaceTexture(*pack, static_cast<uint32_t>(bytes.size()));
    }
    // File 32 of `FacePack` with the head shape and head model in entries 0 and 1.
    static stdfix::Bytes HeadPack(const stdfix::ModelObjectDesc& shape,
                                  const stdfix::ModelObjectDesc& model) {
        std::vector<stdfix::PackEntry> e = DataPackEntries(FacePack());
        for (int i = 0; i < 2; ++i) {
            stdfix::ModelImageDesc image;
            image.chunks = {stdfix::modelObjectChunk(i == 0 ? shape : model)};
            e[static_cast<size_t>(i)].data = stdfix::modelImage(image);
        }
        return stdfix::buildPack(e, false, 16);
    }
    static std::vector<stdfix::PackEntry> DataPackEntries(const stdfix::Bytes& pack) {
        std::vector<stdfix::PackEntry> e(DataPack::GetCount(pack.data()));
        for (uint32_t i = 0; i < e.size(); ++i) {
            const auto* at = static_cast<const uint8_t*>(DataPack::GetEntry(pack.data(), i));
            e[i].data.assign(at,
                             at + DataPack::GetEntrySize(pack.data(), static_cast<uint16_t>(i)));
        }
        return e;
    }
    // File 32 with every image of index 0 (a clear colour in every palette) but the pair
    // images, of index 1 (opaque red in the part colour palettes).
    static stdfix::Bytes FacePack() {
        std::vector<stdfix::PackEntry> e(121);
        auto image = [](uint16_t w, uint16_t h, uint8_t index) {
            return stdfix::textureImage(w, h, 3, 0x8C00, index);
        };
        e[0].data = e[1].data = stdfix::Bytes(32, 0);
        for (int i = 2; i <= 4; ++i)
            e[i].data = image(32, 32, 0);
        for (int i = 5; i <= 16; ++i)
            e[i].data = Palette({0});
        e[17].data = image(32, 32, 0);
        e[18].data = Palette({0});
        for (int i = 19; i <= 38; ++i)
            e[i].data = image(32, 32, 1);
        for (int i = 39; i <= 48; ++i)
            e[i].data = image(128, 32, 0);
        for (int i = 49; i <= 58; ++i)
            e[i].data = image(64, 32, 0);
        for (int i = 59; i <= 68; ++i)
            e[i].data = image(32, 32, 0);
        for (int i = 69; i <= 78; ++i)
            e[i].data = image(32, 64, 0);
        for (int i = 79; i <= 88; ++i)
            e[i].data = image(64, 32, 0);
        for (int i = 89; i <= 98; ++i)
            e[i].data = image(128, 128, 0);
        for (int i = 99; i <= 112; ++i)
            e[i].data = Palette({0, 0xFF0000FFu});
        for (int i = 113; i <= 120; ++i)
            e[i].data = Palette({0});
        return stdfix::buildPack(e, false, 16);
    }
};

TEST_F(EditFaceMakerTest, AStoredBlockIsBoundedAsTheSettersBoundIt) {
    EditFaceMaker m;
    FaceParams p = {};
    p.hairStyle = 500;
    p.hairColour = 77;
    p.glasses = 11;
    p.skinTone = 9;
    p.baseFace = 10;
    p.pairImages = 11;
    p.pairColour = 14;
    p.pairSpacing = 4;
    p.pairTilt = -16;
    p.partA = 10;
    p.cornerColour = 12;
    p.cornerImage = 3;
    p.partD = 11;
    p.partEColour = 200;
    p.pairHeight = -4;
    p.sliders[0] = 21;
    p.sliders[26] = -20;
    m.SetFaceParams(reinterpret_cast<const uint8_t*>(&p));
    const FaceParams& q = m.Params();
    EXPECT_EQ(q.hairStyle, 0);
    EXPECT_EQ(q.hairColour, 77);  // checked where it is used
    EXPECT_EQ(q.glasses, 0);
    EXPECT_EQ(q.skinTone, 0);
    EXPECT_EQ(q.baseFace, 0);
    EXPECT_EQ(q.pairImages, 1);
    EXPECT_EQ(q.pairColour, 0);
    EXPECT_EQ(q.pairSpacing, 0);
    EXPECT_EQ(q.pairTilt, 0);
    EXPECT_EQ(q.partA, 0);
    EXPECT_EQ(q.cornerColour, 0);
    EXPECT_EQ(q.cornerImage, 0);
    EXPECT_EQ(q.partD, 0);
    EXPECT_EQ(q.partEColour, 0);
    EXPECT_EQ(q.pairHeight, 0);
    EXPECT_EQ(q.sliders[0], 0);
    EXPECT_EQ(q.sliders[26], -20);
    // In-range values stay.
    m.SetSkinTone(8);
    m.SetPairTilt(-15);
    m.SetGlasses(10);
    EXPECT_EQ(m.Params().skinTone, 8);
    EXPECT_EQ(m.Params().pairTilt, -15);
    EXPECT_EQ(m.Params().glasses, 10);
}

TEST_F(EditFaceMakerTest, SlidersMoveAndScaleTheShapeNodes) {
    WqPose source[30];
    std::memset(source, 0, sizeof source);
    for (WqPose& p : source) {
        p.scale = {1, 1, 1, 1};
    }
    WqPose working[30];
    FaceParams p = {};
    for (int8_t& s : p.sliders) {
        s = 0;
    }
    EditFaceMaker::DeformPoses(p, source, working, 30);
    EXPECT_EQ(std::memcmp(working, source, sizeof source), 0);
    p.sliders[26] = 20;
    EditFaceMaker::DeformPoses(p, source, working, 30);
    EXPECT_FLOAT_EQ(working[18].scale.y, 1.5f);
    EXPECT_FLOAT_EQ(working[18].scale.x, 1.0f);
    p.sliders[26] = 0;
    p.sliders[10] = -20;  // nodes 9 and 12 apart along x
    EditFaceMaker::DeformPoses(p, source, working, 30);
    EXPECT_FLOAT_EQ(working[9].translation.x, -0.03f);
    EXPECT_FLOAT_EQ(working[12].translation.x, 0.03f);
    // Entries of nodes beyond the shape's count are skipped.
    EditFaceMaker::DeformPoses(p, source, working, 10);
    EXPECT_FLOAT_EQ(working[9].translation.x, -0.03f);
}

// The head model's vertices follow the deformed shape nodes: a two-matrix record gives
// Ma p w + Mb p (1 - w), a four-matrix record the weighted sum, a matrix index past the shape's
// nodes adds nothing; a model mesh with fewer vertices than records takes only its own.
TEST_F(EditFaceMakerTest, TheHeadModelIsSkinnedToTheSliders) {
    stdfix::HeadShapeMesh two;
    two.records = {{{1, 2, 3}, {18, 0, 0, 0}, {0.5f, 0, 0, 0}},
                   {{0, 1, 0}, {18, 18, 0, 0}, {1.0f, 0, 0, 0}}};
    stdfix::HeadShapeMesh four;
    four.twoMatrix = false;
    four.records = {{{2, -1, 0.5f}, {18, 0, 40, 0}, {0.25f, 0.75f, 1.0f, 0}},
                    {{5, 5, 5}, {0, 0, 0, 0}, {1, 0, 0, 0}}};
    const stdfix::Bytes bytes =
        HeadPack(stdfix::headShape(20, 0.01f, {two, four}), stdfix::headModel({2, 1}));
    EditFaceMaker m;
    ASSERT_TRUE(BuildFrom(&m, bytes));
    auto position = [&](int32_t mesh, int32_t v, int c) {
        const WqObject* o = m.HeadModel();
        const auto* sub = guest::toHost<WqSubObject>(o->subObjects);
        const auto* meshes = guest::toHost<WqMesh>(sub->meshes);
        const auto* table = guest::toHost<WqTableEntry>(o->vertexLists);
        const auto* vl = guest::toHost<WqVertexList>(table[meshes[mesh].vertexList].record);
        float f = 0;
        std::memcpy(&f, guest::toHost<uint8_t>(vl->vertices) + 16 * v + 4 + 4 * c, 4);
        return f;
    };
    // Node 18 stands at y 0.18; slider 26 adds its y scale.
    const struct {
        int8_t slider;
        float y0, y1, y2;
    } cases[] = {
        {0, 0.5f * (2 + 0.18f) + 0.5f * 2, 1.18f, 0.25f * (-1 + 0.18f) + 0.75f * -1},
        {20, 0.5f * (3 + 0.18f) + 0.5f * 2, 1.68f, 0.25f * (-1.5f + 0.18f) + 0.75f * -1},
    };
    for (const auto& c : cases) {
        m.SetSlider(26, c.slider);
        ASSERT_EQ(m.ApplyShape(), 1);
        EXPECT_FLOAT_EQ(position(0, 0, 0), 1.0f) << int(c.slider);
        EXPECT_FLOAT_EQ(position(0, 0, 1), c.y0);
        EXPECT_FLOAT_EQ(position(0, 0, 2), 3.0f);
        EXPECT_FLOAT_EQ(position(0, 1, 1), c.y1);
        EXPECT_FLOAT_EQ(position(1, 0, 0), 2.0f);
        EXPECT_FLOAT_EQ(position(1, 0, 1), c.y2);
        EXPECT_FLOAT_EQ(position(1, 0, 2), 0.5f);
    }
    m.Term();
}

// A head shape whose node links run backwards (node 1 under node 2) deforms and skins nothing:
// the head model keeps its vertices.
TEST_F(EditFaceMakerTest, AHeadShapeLinkedOutOfOrderIsNotSkinned) {
    stdfix::HeadShapeMesh two;
    two.records = {{{1, 2, 3}, {1, 2, 0, 0}, {0.5f, 0, 0, 0}}};
    stdfix::ModelObjectDesc shape = stdfix::headShape(3, 0.1f, {two});
    shape.bones[1].parent = 2;
    const stdfix::Bytes bytes = HeadPack(shape, stdfix::headModel({1}));
    EditFaceMaker m;
    ASSERT_TRUE(BuildFrom(&m, bytes));
    EXPECT_EQ(m.ApplyShape(), 1);
    const WqObject* o = m.HeadModel();
    const auto* table = guest::toHost<WqTableEntry>(o->vertexLists);
    const auto* vl = guest::toHost<WqVertexList>(table[0].record);
    float x = 0;
    std::memcpy(&x, guest::toHost<uint8_t>(vl->vertices) + 4, 4);
    EXPECT_FLOAT_EQ(x, 9.0f);
    m.Term();
}

// The sample disc's face file: its head band (two halves of ten vertices, upper and lower ring
// alternating, stride 24 with the position at 12) stands as built with every slider at 0, and
// the jaw slider (26, node 18's y scale) stretches only the lower ring.
TEST_F(EditFaceMakerTest, TheSampleHeadFollowsTheJawSlider) {
    const stdfix::Bytes bytes = stdfix::editFaceFile();
    EditFaceMaker m;
    ASSERT_TRUE(BuildFrom(&m, bytes));
    const WqObject* o = m.HeadModel();
    const auto* table = guest::toHost<WqTableEntry>(o->vertexLists);
    auto y = [&](int list, int v) {
        const auto* vl = guest::toHost<WqVertexList>(table[list].record);
        float f = 0;
        std::memcpy(&f, guest::toHost<uint8_t>(vl->vertices) + 24 * v + 16, 4);
        return f;
    };
    const struct {
        int8_t slider;
        float upper, lower;
    } cases[] = {{0, 0.9f, -0.9f}, {20, 0.9f, 0.7f * -1.35f + 0.3f * -0.9f}};
    for (const auto& c : cases) {
        m.SetSlider(26, c.slider);
        ASSERT_EQ(m.ApplyShape(), 1);
        for (int list = 0; list < 2; ++list) {
            for (int v = 0; v < 10; v += 2) {
                EXPECT_FLOAT_EQ(y(list, v), c.upper) << int(c.slider) << " " << list << " " << v;
                EXPECT_FLOAT_EQ(y(list, v + 1), c.lower)
                    << int(c.slider) << " " << list << " " << v;
            }
        }
    }
    m.Term();
}

TEST_F(EditFaceMakerTest, PairImagesLandWhereSpacingAndHeightPutThem) {
    const stdfix::Bytes bytes = FacePack();
    void* pack = MemAllocAligned(bytes.size(), 16);
    std::memcpy(pack, bytes.data(), bytes.size());
    ASSERT_TRUE(DataPack::Check(pack, static_cast<uint32_t>(bytes.size())));
    EditFaceMaker m;
    m.Init(MemRootHeap(kHeapInstance), 1);
    m.SetPairImages(1);
    m.SetPairSpacing(3);
    m.SetPairHeight(-3);
    ASSERT_TRUE(m.ComposeFaceTexture(pack, static_cast<uint32_t>(bytes.size())));
    const uint8_t* canvas = m.Canvas();
    int minX = 128, maxX = -1, minY = 128, maxY = -1, left = 0, right = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            if (canvas[4 * (y * 128 + x) + 3] != 0) {
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
                (x >= 45 ? right : left) += 1;
                if (x >= 45) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
            }
        }
    }
    EXPECT_EQ(minX, 45);
    EXPECT_EQ(maxX, 76);
    EXPECT_EQ(minY, 22);
    EXPECT_EQ(maxY, 53);
    EXPECT_EQ(right, 32 * 32);
    EXPECT_EQ(left, 32 * 32);  // pair image 2 at columns 7-38
    EXPECT_NE(canvas[4 * (22 * 128 + 7) + 3], 0);
    EXPECT_EQ(canvas[4 * (22 * 128 + 6) + 3], 0);
    // The texture is 16-bit red where the pairs are (swizzled blocks of 8 pixels by 8 rows).
    const uint8_t* texture = m.FaceTextureImage();
    EXPECT_EQ(TextureImageWidth(texture), 128u);
    MemFree(pack);
    m.Term();
}

// The built face texture, unswizzled and widened to 8-bit channels.
TEST_F(EditFaceMakerTest, FaceTextureGolden) {
    EditFaceMaker m;
    void* pack = nullptr;
    ASSERT_TRUE(ComposeColouredFace(&m, &pack));
    const uint8_t* pixels = m.FaceTextureImage() + 32;
    wqtest::Picture p;
    p.width = p.height = 128;
    p.rgba.resize(128 * 128 * 4);
    // Swizzled 16-bit rows: blocks of 16 bytes (8 pixels) by 8 rows.
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const int block = (y / 8) * 16 + x / 8;
            const int at = block * 128 + (y % 8) * 16 + (x % 8) * 2;
            const uint16_t c = static_cast<uint16_t>(pixels[at] | pixels[at + 1] << 8);
            uint8_t* o = &p.rgba[4 * (y * 128 + x)];
            o[0] = static_cast<uint8_t>((c & 0x1F) * 255 / 31);
            o[1] = static_cast<uint8_t>(((c >> 5) & 0x3F) * 255 / 63);
            o[2] = static_cast<uint8_t>((c >> 11) * 255 / 31);
            o[3] = 255;
        }
    }
    wqtest::ExpectGolden("face_texture", p);
    MemFree(pack);
    m.Term();
}

// The same face texture registered and drawn 1:1 on a screen quad through the software GE: the
// 16-bit swizzled image as the GE reads it.
TEST_F(EditFaceMakerTest, FaceTextureOnAScreenQuadThroughTheGe) {
    alignas(TextureManager) static uint8_t managerMemory[sizeof(TextureManager)];
    gTextureManager = new (managerMemory) TextureManager;
    GeFrameHarness ge;
    ge.StartGe(0x10000);
    ge.CollectSceneLinks();
    EditFaceMaker m;
    void* pack = nullptr;
    ASSERT_TRUE(ComposeColouredFace(&m, &pack));
    Texture texture;
    const int32_t id = gTextureManager->Register(
        &texture, const_cast<uint8_t*>(m.FaceTextureImage()), 32800, 4, 1, 0, 0);
    ASSERT_GE(id, 0);
    auto* quad = new ScreenQuadObject(9);  // on the heap: the GE reads its texture
    ScreenQuadConfig config;
    config.textureId = id;
    config.imageWidth = 128.0f;
    config.imageHeight = 128.0f;
    quad->Setup(config, {176.0f, 72.0f, 304.0f, 200.0f});
    ge.BeginFrame();
    quad->LinkToScene();
    GeFrameHarness::DrawLinked();
    wqtest::Picture p;
    p.width = GeFrameHarness::kWidth;
    p.height = GeFrameHarness::kHeight;
    p.rgba = ge.EndFrame();
    wqtest::ExpectGolden("face_texture_ge", p);
    // Part D (blue, at (10, 64) of the face) and the skin of the base face inside the quad.
    const uint32_t partD = GeFrameHarness::Pixel(p.rgba, 176 + 20, 72 + 70);
    EXPECT_GT(partD & 0xFF, 0x80u) << std::hex << partD;
    EXPECT_LT(partD >> 16, 0x80u) << std::hex << partD;
    const uint32_t skin = GeFrameHarness::Pixel(p.rgba, 176 + 100, 72 + 120);
    EXPECT_GT(skin >> 16, (skin & 0xFF) + 0x20) << std::hex << skin;
    quad->Hide();
    delete quad;
    gTextureManager->Unregister(id);
    m.Term();
    MemFree(pack);
    ge.StopGe();
    gTextureManager->~TextureManager();
    gTextureManager = nullptr;
}

TEST_F(EditFaceMakerTest, SixteenBitColoursAndGlassesEntries) {
    const uint8_t grey[4] = {254, 254, 254, 255};
    const uint16_t c = EditFaceMaker::Rgb565(grey);
    EXPECT_EQ(c & 0x1F, 30);
    EXPECT_EQ((c >> 5) & 0x3F, 62);
    EXPECT_EQ(c >> 11, 30);
    const struct { int choice, entry; } glasses[] = {{1, 0}, {9, 8}, {10, 10}, {0, -1}, {11, -1}};
    for (const auto& g : glasses) {
        EXPECT_EQ(EditFaceMaker::GlassesEntry(g.choice), g.entry) << g.choice;
    }
}

TEST_F(EditFaceMakerTest, FaceOnlyModeNeverAsksForHairOrGlasses) {
    EditFaceMaker m;
    m.Init(MemRootHeap(kHeapInstance), 1);
    EXPECT_NE(m.File(32), nullptr);
    EXPECT_EQ(m.File(36), nullptr);
    EXPECT_EQ(m.File(37), nullptr);
    m.SetGlasses(3);
    EXPECT_FALSE(m.HasGlasses());
    EXPECT_EQ(m.GetHairModel(), nullptr);
    EXPECT_EQ(m.GetHairTextures(), nullptr);
    EXPECT_FALSE(m.IsReady());  // file 32 has not loaded
    EXPECT_EQ(m.ApplyShape(), 0);
    // Before the face is built the face model image is blank, of its size.
    const uint8_t* image = m.BuildFaceImage();
    ASSERT_NE(image, nullptr);
    std::vector<uint8_t> zero(EditFaceMaker::kFaceImageBytes, 0);
    EXPECT_EQ(std::memcmp(image, zero.data(), zero.size()), 0);
    m.Term();
    EXPECT_EQ(m.File(32), nullptr);
    EXPECT_EQ(m.Mode(), 1);

    EditFaceMaker full;
    full.Init(MemRootHeap(kHeapInstance), 0);
    EXPECT_NE(full.File(36), nullptr);
    EXPECT_NE(full.File(37), nullptr);
    full.Term();
}

TEST_F(EditFaceMakerTest, ManagerCopiesAreFreshEachTime) {
    EditFaceManager f;
    f.Init();
    EXPECT_EQ(f.GetFaceModelCopy(0), nullptr);
    std::vector<uint8_t> image(EditFaceManager::kFaceImageBytes, 7);
    f.SetFaceImage(1, image.data());
    uint8_t* copy = f.GetFaceModelCopy(1);
    ASSERT_NE(copy, nullptr);
    copy[100] = 99;
    copy = f.GetFaceModelCopy(1);
    EXPECT_EQ(copy[100], 7);
    EXPECT_EQ(EditFaceManager::GetFaceTextureSize(), 32800u);
    f.SetFaceImage(2, image.data());  // no slot 2
    f.Term();
}

}  // namespace
