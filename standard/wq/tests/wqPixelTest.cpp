// Pictures of the library's draws rendered by the platform's GE, against golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/host/PlatformReset.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/human3d/MotionPlayer.h"
#include "standard/wq/tests/ModelLoad.h"
#include "standard/wq/tests/PixelCheck.h"
#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqMaterial.h"
#include "standard/wq/wqNode.h"
#include "standard/wq/wqPrim.h"
#include "standard/wq/wqTexture.h"
#include "tools/stdfixtures/FigureFixtures.h"

namespace {

using stdfix::Bytes;
using stdfix::ModelObjectDesc;
using wqtest::Picture;
using wqtest::PutFloat;

// Draws small scenes through the library, runs the resulting GE list on the host and compares the
// 128 x 128 picture with a golden image. The fixture carries the shared state: a GE sink and a
// matrix palette that the library points at between SetUp and TearDown. Begin opens a list and
// sets the camera, light and buffers, the test's draws append to that list, and End closes it,
// runs it and copies the pixels out. Three tests draw the same model both from a prepared display
// list and directly, and require identical pixels. Models, textures and motions are built in
// memory and placed at set guest addresses.
constexpr uint32_t kList = guest::kUserBase + 0x100000;
// These regions are reused by the tests, so loading a second item of the same kind overwrites the
// first. From kImage to kTable they start 0x100000 bytes apart.
constexpr uint32_t kImage = guest::kUserBase + 0x300000;
constexpr uint32_t kTextureFile = guest::kUserBase + 0x400000;
constexpr uint32_t kDl = guest::kUserBase + 0x500000;
constexpr uint32_t kTable = guest::kUserBase + 0x600000;
constexpr uint32_t kClut = guest::kUserBase + 0x680000;
constexpr uint32_t kMotion = guest::kUserBase + 0x780000;
// An offset into video memory, not a guest address. The picture's 128 rows of 512 four-byte pixels
// end at 0x40000, well below it.
constexpr uint32_t kDepth = 0x110000;
constexpr int kSize = 128;

// Red goes in the low byte and alpha is full: Rgba(220, 40, 40) gives 0xFF2828DC.
uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b) {
    return r | g << 8 | b << 16 | 0xFF000000u;
}

// A 8888 texture of `levels` levels from `size`, each a checker of 8 cells across in a colour
// of its own, swizzled level by level.
Bytes CheckerLevels(uint32_t size, int levels) {
    const uint32_t colours[3] = {Rgba(220, 40, 40), Rgba(40, 200, 60), Rgba(50, 80, 230)};
    Bytes out;
    for (int l = 0; l < levels; ++l) {
        // Each level halves the edge: 64, 32, 16. For three levels from 64 the output holds 16384
        // + 4096 + 1024 = 21504 bytes.
        const uint32_t n = size >> l;
        Bytes linear(4 * n * n);
        for (uint32_t y = 0; y < n; ++y) {
            for (uint32_t x = 0; x < n; ++x) {
                // Multiplying before dividing maps a pixel to its cell in integers: with n = 64, x
                // = 9 gives 72 / 64 = cell 1. An edge below 8 would skip cells.
                const bool dark = ((x * 8 / n) + (y * 8 / n)) % 2 == 0;
                const uint32_t c = dark ? colours[l % 3] : Rgba(240, 240, 240);
                std::memcpy(&linear[4 * (y * n + x)], &c, 4);
            }
        }
        // Swizzling depends on the row length in bytes, which differs per level, so it must happen
        // before the levels are joined.
        Bytes s = stdfix::swizzled(linear, 4 * n, n);
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

void Floats(Bytes& b, std::initializer_list<float> v) {
    for (float f : v) {
        PutFloat(b, f);
    }
}

// A quad as one strip of four vertices: texture coordinates, normal, position (floats).
stdfix::ModelVertexListDesc Quad(float uvScale) {
    stdfix::ModelVertexListDesc v;
    // Float texture coordinates, normal and position, in the order the GE reads them. That is 2 +
    // 3 + 3 floats, hence the stride of 32; the three must change together.
    v.vertexType = 3 | 3 << 5 | 3 << 7;
    v.stride = 32;
    v.strips = {4};
    // Left and right columns, bottom before top, so that four strip vertices form two triangles
    // covering the square.
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& c : corners) {
        // Coordinates run from 0 to 2 * uvScale: a scale of 0.5 covers the texture once. The
        // normals lean outwards with x, so the light varies across the flat quad, and they are not
        // of unit length.
        Floats(v.vertices, {(c[0] + 1) * uvScale, (c[1] + 1) * uvScale, c[0] * 0.6f, 0.3f, 1.0f,
                            c[0], c[1], 0});
    }
    return v;
}

ModelObjectDesc QuadObject(uint32_t materialFlags, float uvScale) {
    ModelObjectDesc d;
    d.objectFlags = 1;
    d.paletteCount = 1;
    stdfix::ModelMaterialDesc m;
    m.flags = materialFlags;
    // Ambient and diffuse are greys, so any hue in the picture comes from the texture, the light
    // or the fog.
    m.ambient = 0x303030;
    m.diffuse = 0xE0E0E0;
    d.materials = {m};
    d.vertexLists = {Quad(uvScale)};
    stdfix::ModelSubObjectDesc s;
    s.flags = 0x101;
    s.meshes = {stdfix::ModelMeshDesc{}};
    d.subobjects = {s};
    return d;
}

class WqPixelTest : public ::testing::Test {
  protected:
    // Library settings live outside the fixture and would carry over from an earlier test, so fog,
    // material cache and texture table are put in a known state here. The platform is reset before
    // sceGuInit sets up on top of it.
    void SetUp() override {
        host::resetPlatform();
        sceGuInit();
        wqSetFogMode(0);
        wqSetGeSink(&sink_);
        wqInitLights();
        wqSetMatrixPaletteBuffer(palette_, 32);
        wqResetMaterialCache();
        wqSetTextureTable(nullptr);
    }
    // The sink and the palette are members of the fixture and die with it, so the library must let
    // go of both pointers here. Fog and the CLUT pool are cleared for the tests that do not set
    // them.
    void TearDown() override {
        wqSetGeSink(nullptr);
        wqSetMatrixPaletteBuffer(nullptr, 0);
        wqSetTextureTable(nullptr);
        wqSetFogMode(0);
        wqInitClutPool(nullptr, 0, nullptr, 0);
    }
    // Starts a frame: a 128 x 128 picture at the top-left of the buffer, a 60-degree
    // perspective, one white directional light.
    void Begin() {
        sceGuStart(GU_SEND, guest::toHost(kList), 0x100000);
        // The null pointer means offset 0 of video memory. End reads from that place with the same
        // 512-pixel stride, so the two must agree.
        sceGuDrawBuffer(GU_PSM_8888, nullptr, 512);
        sceGuDepthBuffer(reinterpret_cast<void*>(uintptr_t{kDepth}), 512);
        // The viewport is centred on 2048 in the GE's drawing space. Subtracting the offset of
        // 1984 puts that centre at pixel 64, the middle of the picture.
        sceGuOffset(2048 - kSize / 2, 2048 - kSize / 2);
        sceGuViewport(2048, 2048, kSize, kSize);
        sceGuScissor(0, 0, kSize, kSize);
        sceGuEnable(GU_SCISSOR_TEST);
        // Depth is reversed: near maps to 65535 and far to 0. That is why the test passes on
        // greater or equal and the buffer is cleared to 0; changing one of the three alone would
        // hide the wrong surfaces.
        sceGuDepthRange(65535, 0);
        sceGuDepthFunc(GU_GEQUAL);
        sceGuEnable(GU_DEPTH_TEST);
        sceGuClearColor(Rgba(16, 16, 24));
        sceGuClearDepth(0);
        sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
        sceGuTexScale(1, 1);
        sceGuTexOffset(0, 0);
        sceGuTexFunc(GU_TFX_MODULATE, 1);
        WqMatrix p, identity;
        // Angles count 65536 to a full turn, so 10923 is 60 degrees.
        wqMatPerspective(&p, 10923, 1.0f, 1.0f, 100.0f);
        wqMatIdentity(&identity);
        sink_.LoadMatrix(0, p);
        // The view matrix is the identity, so the matrices given to the draws place models
        // straight in view space, looking down negative z. The light directions below are in that
        // space too.
        sink_.LoadMatrix(1, identity);
        sink_.LoadMatrix(3, identity);
        wqSetLightViewMatrix(&identity);
        wqSetLightType(0, kWqLightDirectional);
        wqSetLightDirection(0, -0.2f, -0.9f, -0.5f);
        wqSetLightColour(0, 1, 1, 1);
        wqSetLightEnable(0, 1);
        wqSetAmbientColour(0.25f, 0.25f, 0.25f);
        // Comes after the light and ambient settings so that the finished values go into the list.
        wqUploadLights();
    }
    // The list must be closed before it is run, and run before the pixels are read. The result
    // check is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    Picture End() {
        sceGuFinish();
        EXPECT_EQ(host::geExecuteList(kList), host::GeRunResult::Finished);
        Picture p;
        p.width = p.height = kSize;
        p.rgba.resize(4 * kSize * kSize);
        const auto* fb = guest::toHost<const uint8_t>(guest::kVramBase);
        for (int y = 0; y < kSize; ++y) {
            // Drops the unused part of each row: row y moves from byte 2048 * y of the buffer to
            // byte 512 * y of the picture.
            std::memcpy(&p.rgba[4 * y * kSize], fb + 4 * 512 * y, 4 * kSize);
        }
        for (size_t i = 3; i < p.rgba.size(); i += 4) {
            // The fourth byte of a frame buffer pixel holds stencil, not colour, so it is made
            // opaque and takes no part in the comparisons.
            p.rgba[i] = 0xFF;
        }
        return p;
    }
    // A quad receding from the viewer: tilted back about x, `distance` in front.
    static WqMatrix Receding(float distance, int32_t tilt, float y = -0.2f) {
        WqMatrix r, m;
        wqMatRotationX(&r, tilt);
        wqMatTranslation(&m, 0, y, -distance);
        WqMatrix out;
        // The rotation is applied first and the translation second, so the quad tilts about its
        // own centre. A tilt of -11000 is about -60 degrees.
        wqMatMultiply(&out, &m, &r);
        return out;
    }
    // The texture table of one texture built from a texture file put at kTextureFile.
    WqTextureTable* OneTexture(const stdfix::TextureFileDesc& desc, int32_t minCode) {
        Bytes file = stdfix::textureFile(desc);
        std::memcpy(guest::toHost(kTextureFile), file.data(), file.size());
        WqTextureTable* table = nullptr;
        wqInitTextureTable(&table, 1, guest::toHost(kTable));
        EXPECT_EQ(wqCreateTexture(wqTextureTableEntry(table, 0), guest::toHost(kTextureFile),
                                  static_cast<uint32_t>(file.size()), minCode, 0, 0, 0),
                  1);
        return table;
    }
    GuGeSink sink_;
    // The size must match the count of 32 passed in SetUp.
    WqMatrix palette_[32];
};

TEST_F(WqPixelTest, LitMipMappedObjectPreparedAndDirect) {
    stdfix::TextureFileDesc tex;
    tex.format = 0x8103;  // 8888, mip-mapped, swizzled
    tex.width = tex.height = 64;
    tex.pixels = CheckerLevels(64, 3);
    WqTextureTable* table = OneTexture(tex, 2);
    // Three levels were supplied, and the count leaves out the first.
    ASSERT_EQ(wqTextureTableEntry(table, 0)->mipCount, 2);
    const WqObject* o = wqtest::LoadObject(QuadObject(0x20000, 0.5f), kImage);
    auto* dl = guest::toHost<WqDlObject>(kDl);
    // The build returns the bytes it wrote, which must equal the size that callers reserve from
    // wqDlObjectSize.
    ASSERT_EQ(wqBuildDlObject(dl, o, table), wqDlObjectSize(o));
    // Near, the first level; far and small, a smaller one.
    const WqMatrix worlds[2] = {Receding(2.8f, -11000, -0.45f), Receding(12.0f, -9000, 2.2f)};

    Begin();
    for (const WqMatrix& world : worlds) {
        wqDrawDlObjectSingle(dl, &world, nullptr, 0x80000000u, 0, 0);
    }
    Picture prepared = End();
    wqtest::ExpectGolden("lit_mipmapped_object", prepared);

    // The same model drawn directly (one strip per vertex list) gives the same pixels.
    Begin();
    for (const WqMatrix& world : worlds) {
        wqDrawObjectSingle(o, &world, nullptr, 0x80000000u, 0);
    }
    Picture direct = End();
    EXPECT_TRUE(direct.rgba == prepared.rgba);
}

// A strip of two quads skinned to bones 0 and 1: the bottom row follows bone 0, the middle
// row both halves, the top row bone 1. Vertex colours, unlit.
ModelObjectDesc SkinnedStrip() {
    stdfix::ModelVertexListDesc v;
    v.type = 0x10000;
    Bytes elements, colours;
    // The weight of bone 0 per row. One weight is stored for two bones, and bone 1 takes the rest,
    // so the middle row is shared half and half.
    const float weight[3] = {1.0f, 0.5f, 0.0f};
    const uint32_t rgb[3][3] = {{230, 60, 40}, {240, 200, 40}, {60, 200, 90}};
    for (int row = 0; row < 3; ++row) {
        for (float x : {-0.3f, 0.3f}) {
            Floats(elements, {x, static_cast<float>(row - 1), 0});
            // The two bone indices, between the position and the weight: 12 + 4 + 4 + 4 = 24 bytes
            // an element.
            stdfix::appendU32(elements, 0);
            stdfix::appendU32(elements, 1);
            PutFloat(elements, weight[row]);
            Floats(colours,
                   {rgb[row][0] / 255.0f, rgb[row][1] / 255.0f, rgb[row][2] / 255.0f, 1.0f});
        }
    }
    v.slots[0] = {0x401, 6, elements};
    v.slots[1] = {8, 6, colours};
    v.streamMask = 3;
    v.attributeCount = 2;
    v.strips = {6};
    for (uint16_t i = 0; i < 6; ++i) {
        // The index is pushed twice because a vertex names one element in each of the two streams,
        // position and colour.
        v.indices.push_back(i);
        v.indices.push_back(i);
    }
    ModelObjectDesc d;
    d.objectFlags = 0x10001;
    d.paletteCount = 2;
    stdfix::ModelMaterialDesc m;
    m.flags = 0x10002;  // untextured, unlit
    d.materials = {m};
    d.vertexLists = {v};
    stdfix::ModelSubObjectDesc s;
    s.flags = 0x201;
    s.meshes = {stdfix::ModelMeshDesc{}};
    d.subobjects = {s};
    return d;
}

TEST_F(WqPixelTest, SkinnedStreamedObjectAtTwoPoses) {
    const WqObject* o = wqtest::LoadObject(SkinnedStrip(), kImage);
    auto* dl = guest::toHost<WqDlObject>(kDl);
    ASSERT_EQ(wqBuildDlObject(dl, o, nullptr), wqDlObjectSize(o));
    WqMatrix rest[2];
    wqMatTranslation(&rest[0], 0, 0, -3);
    // With equal matrices for both bones the weights have no effect, so the rest pose shows the
    // strip undeformed.
    rest[1] = rest[0];
    WqMatrix bent[2] = {rest[0], rest[0]};
    WqMatrix turn;
    wqMatRotationZ(&turn, 8192);  // an eighth of a turn about the middle joint
    // The turn happens in model space, where the middle row lies at y = 0, before the strip is
    // moved back by 3. In that row a vertex at x = 0.3 blends 0.3 with 0.212 and lands at x =
    // 0.256.
    wqMatMultiply(&bent[1], &rest[0], &turn);
    const struct {
        const char* name;
        const WqMatrix* pose;
    } poses[] = {{"skinned_stream_rest", rest}, {"skinned_stream_bent", bent}};
    std::vector<uint8_t> first;
    for (const auto& pose : poses) {
        Begin();
        wqDrawDlObject(dl, pose.pose, nullptr, 0x80000000u, 0x20, 0);
        Picture prepared = End();
        wqtest::ExpectGolden(pose.name, prepared);
        Begin();
        wqDrawObject(o, pose.pose, nullptr, 0x80000000u, 0x20);
        EXPECT_TRUE(End().rgba == prepared.rgba) << pose.name;
        // The first pose is kept and the second must differ from it, so a draw that ignored the
        // palette would fail even if both routes agreed.
        if (first.empty()) {
            first = prepared.rgba;
        } else {
            EXPECT_FALSE(first == prepared.rgba);
        }
    }
}

TEST_F(WqPixelTest, ClutPoolTextureUnderFog) {
    // A 4-bit texture whose 16 colours come from small slot 2 of the CLUT pool.
    wqInitClutPool(guest::toHost(kClut), 25, guest::toHost(kClut + 25 * 256), 4);
    uint32_t colours[16];
    for (uint32_t i = 0; i < 16; ++i) {
        // The casts lose nothing: at i = 15 the red is 235 and the green 65, and the blue peaks at
        // 93.
        colours[i] = Rgba(static_cast<uint8_t>(40 + 13 * i), static_cast<uint8_t>(200 - 9 * i),
                          static_cast<uint8_t>(60 + 11 * (i % 4)));
    }
    ASSERT_EQ(wqLoadClut(3, 16, 2, colours), 0);
    Bytes linear(16 * 32);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; x += 2) {
            // Cells are 4 x 4 pixels, and each row of cells starts 3 colours further on: pixel (0,
            // 4) has index 3. The modulo keeps the index within 4 bits.
            const auto index = [&](uint32_t px) { return ((px / 4) + (y / 4) * 3) % 16; };
            // Two pixels share a byte, the left one in the low half. At x = 4, y = 0 both have
            // index 1, giving 0x11.
            linear[y * 16 + x / 2] = static_cast<uint8_t>(index(x) | index(x + 1) << 4);
        }
    }
    stdfix::TextureFileDesc tex;
    tex.format = 0x8203;  // 4-bit indices, palette from the pool in 8888
    tex.width = tex.height = 32;
    tex.pixels = stdfix::swizzled(linear, 16, 32);
    WqTextureTable* table = OneTexture(tex, 0);
    WqTexture* t = wqTextureTableEntry(table, 0);
    // Points the texture's palette at the memory of slot 2, the slot loaded above; the two slot
    // numbers must match.
    wqSetTextureImage(t, guest::toHost(t->pixels), guest::toHost(wqClutSlot(0, 2)->memory), 2);
    const WqObject* o = wqtest::LoadObject(QuadObject(0x20000, 1.0f), kImage);
    auto* dl = guest::toHost<WqDlObject>(kDl);
    ASSERT_EQ(wqBuildDlObject(dl, o, table), wqDlObjectSize(o));
    WqMatrix world = Receding(3.5f, -12500);
    wqMatScaleLocal(&world, 1.6f, 3.0f, 1.0f);
    Begin();
    wqSetFogColour(0.45f, 0.55f, 0.75f);
    // The stretched quad reaches from about 0.7 to 6.3 in depth, so the fog begins partway along
    // it and has not quite become full at the far edge.
    wqSetFogRange(2.5f, 7.0f);
    wqSetFogMode(1);
    wqDrawDlObjectSingle(dl, &world, nullptr, 0x80000000u, 0, 0);
    wqtest::ExpectGolden("clut_texture_fog", End());
}

// Left shoulder and right knee swing, the spine turns: slerp keys at frames 0 and 20.
const WqMotion* FigureMotion() {
    stdfix::MotionDesc d;
    d.end = 20.0f;
    // Builds a track of two rotation keys about one axis (0 is x, 1 is y, 2 is z), from a0 at
    // frame 0 to a1 at frame 20.
    auto quatTrack = [](int32_t node, int32_t a0, int32_t a1, int axis) {
        stdfix::MotionTrackDesc t;
        t.kind = 0x4000;
        t.keyType = 1024 | 0x20000;
        t.target = node;
        t.loopEnd = 20.0f;
        // A key is its time and the four quaternion parts, five floats, so the stride is 20 bytes.
        t.keyStride = 20;
        for (auto [time, a] : {std::pair{0.0f, a0}, {20.0f, a1}}) {
            WqQuat q;
            wqQuatFromEuler(&q, axis == 0 ? a : 0, axis == 1 ? a : 0, axis == 2 ? a : 0, 0);
            for (float f : {time, q.x, q.y, q.z, q.w}) {
                PutFloat(t.keys, f);
            }
        }
        return t;
    };
    d.tracks = {quatTrack(1, 0, 3000, 2), quatTrack(5, -4000, 9000, 2), quatTrack(6, 0, 6000, 2),
                quatTrack(18, 0, -9000, 2)};
    stdfix::ModelImageDesc image;
    image.chunks = {stdfix::motionChunk(d)};
    const Bytes bytes = stdfix::modelImage(image);
    std::memcpy(guest::toHost(kMotion), bytes.data(), bytes.size());
    // Starts null so that a search that leaves it untouched shows up in the caller's null check.
    const void* root = nullptr;
    ModelFile::FindMotion(&root, guest::toHost(kMotion), static_cast<uint32_t>(bytes.size()));
    return static_cast<const WqMotion*>(root);
}

// The skinned figure of the tools builder, posed by the motion player at two times (the second
// mirrored over the left/right pairs), drawn prepared and directly through the streamed
// skinning, one batch of at most 8 bones a mesh.
TEST_F(WqPixelTest, PosedFigureAtTwoTimesOneMirrored) {
    const std::vector<std::vector<uint32_t>> batches = stdfix::skinnedFigureBatches();
    std::vector<uint32_t> all;
    for (const auto& bones : batches) {
        EXPECT_LE(bones.size(), 8u);
        all.insert(all.end(), bones.begin(), bones.end());
    }
    std::sort(all.begin(), all.end());
    // std::unique removes neighbours alone, so the sort above is needed to drop bones shared
    // between batches.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), 22u);
    ASSERT_GE(batches.size(), 3u);

    const WqObject* o = wqtest::LoadObject(stdfix::skinnedFigure(), kImage);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(static_cast<size_t>(guest::toHost<const WqSubObject>(o->subObjects)->meshCount),
              batches.size());
    // A plain object's node list is its index-form skeleton: the object is its node set.
    const auto* set = reinterpret_cast<const WqNodeSet*>(o);
    // The pose and palette arrays below have 22 entries, so a different count must stop the test
    // here.
    ASSERT_EQ(set->nodeCount, 22);
    auto* dl = guest::toHost<WqDlObject>(kDl);
    ASSERT_EQ(wqBuildDlObject(dl, o, nullptr), wqDlObjectSize(o));
    const WqMotion* motion = FigureMotion();
    ASSERT_NE(motion, nullptr);
    WqMatrix stackBuf[32];
    wqMatrixStack stack;
    wqMatStackInit(&stack, stackBuf, 32);
    WqPose poses[22];
    MotionPlayer player;
    const MotionPlayerSetup setup = {set, poses, motion, 0, nullptr};
    player.Setup(&setup);
    const struct {
        const char* name;
        float time;
        bool mirrored;
    } shots[] = {{"figure_pose_early", 4.0f, false}, {"figure_pose_late_mirrored", 16.0f, true}};
    std::vector<uint8_t> first;
    for (const auto& shot : shots) {
        // Both times fall between the keys. At frame 4 the track from -4000 to 9000 is a fifth of
        // the way, at -1400; at frame 16 it is at 6400.
        player.SetMotion(motion, shot.time);
        player.Apply();
        if (shot.mirrored) {
            for (const auto& pair : stdfix::kFigureMirrorPairs) {
                // Mirroring changes the poses in place, so it must come after Apply has written
                // them and before the palette is built from them.
                PoseMirror::MirrorPair(poses, pair[0], pair[1]);
            }
        }
        WqMatrix view;
        wqMatTranslation(&view, 0, 0.1f, -2.6f);
        WqMatrix palette[22];
        // The view is folded into the palette here, which fits the identity view matrix set by
        // Begin.
        wqNodeBuildPalette(palette, set, poses, &view, &stack);
        Begin();
        wqDrawDlObject(dl, palette, nullptr, 0x80000000u, 0x20, 0);
        Picture prepared = End();
        wqtest::ExpectGolden(shot.name, prepared);
        Begin();
        wqDrawObjectDrawWithNodes(o, palette, nullptr, 0x80000000u, 0x20);
        EXPECT_TRUE(End().rgba == prepared.rgba) << shot.name;
        if (first.empty()) {
            first = prepared.rgba;
        } else {
            EXPECT_FALSE(first == prepared.rgba);
        }
    }
}

TEST_F(WqPixelTest, LitAndUnlitSimpleBatches) {
    // The member order is the GE's vertex order, normal before position, and matches the format
    // 0x180 | 0x60 used below.
    struct V {
        float nx, ny, nz, x, y, z;
    };
    struct P {
        float x, y, z;
    };
    Begin();
    // Unlit: a flat floor in the diffuse colour; lit: a tilted square whose normal faces up.
    auto* floor = static_cast<P*>(wqAllocDisplayListMemory(4 * sizeof(P)));
    const P f[4] = {{-1.5f, -0.6f, -2}, {1.5f, -0.6f, -2}, {-1.5f, -0.6f, -6}, {1.5f, -0.6f, -6}};
    std::memcpy(floor, f, sizeof f);
    wqReset3D();
    // Settings made while no batch is active are just kept and take effect at wqBegin3D, so they
    // come first.
    wqSet3DLighting(0, 0xFF40A040, 0xFF000000, 0);
    // Positions without normals: the batch is drawn unlit in the diffuse colour.
    wqBegin3D(0x180, 0);
    wqDraw3D(4, floor, 4);
    wqReset3D();
    auto* lit = static_cast<V*>(wqAllocDisplayListMemory(4 * sizeof(V)));
    const V l[4] = {{0, 0.7f, 0.7f, -0.5f, -0.4f, 0},
                    {0, 0.7f, 0.7f, 0.5f, -0.4f, 0},
                    {0, 0.7f, 0.7f, -0.5f, 0.4f, -0.4f},
                    {0, 0.7f, 0.7f, 0.5f, 0.4f, -0.4f}};
    std::memcpy(lit, l, sizeof l);
    WqMatrix world;
    wqMatTranslation(&world, 0, 0.1f, -3);
    wqSet3DWorldMatrix(&world);
    wqSet3DLighting(1, 0xFFE08030, 0xFF302010, 0);
    wqBegin3D(0x180 | 0x60, 0);
    wqDraw3D(4, lit, 4);
    wqReset3D();
    wqtest::ExpectGolden("simple_batches", End());
}

TEST_F(WqPixelTest, TexturedTwoDimensionalBatchAndScreenLines) {
    const int size[2] = {kSize, kSize};
    // The line draws convert pixels to view space with this size, so it must equal the picture's.
    wqInitScreen(size);
    Begin();
    WqMatrix p;
    wqMatPerspective(&p, 10923, 1.0f, 1.0f, 100.0f);
    // Begin gave its projection to the sink alone. The line draws compute with the library's own
    // copy, so the same matrix is set here.
    wqSetProjection(&p, 0);
    stdfix::TextureFileDesc tex;
    tex.format = 0x8003;  // 8888
    tex.width = tex.height = 16;
    Bytes pixels;
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            stdfix::appendU32(pixels,
                              ((x / 4 + y / 4) % 2) != 0 ? Rgba(240, 220, 60) : Rgba(50, 90, 200));
        }
    }
    tex.imageBytes = static_cast<uint32_t>(pixels.size());
    tex.pixels = stdfix::swizzled(pixels, 64, 16);
    WqTextureTable* table = OneTexture(tex, 0);
    // Five 16-bit values, matching the format 2 | 2 << 7 passed to wqBegin2D.
    struct V2 {
        int16_t u, v, x, y, z;
    };
    auto* quad = static_cast<V2*>(wqAllocDisplayListMemory(2 * sizeof(V2)));
    quad[0] = {0, 0, 16, 16, 0};
    // A sprite is given by two opposite corners. 2D draws bypass the transform, so these are
    // texels and pixels: 16 texels spread over 56 pixels.
    quad[1] = {16, 16, 72, 72, 0};
    wqSet3DTexture(table, 0);
    wqBegin2D(2 | 2 << 7);
    wqDraw2D(6, quad, 2);  // sprites
    wqEnd2D();
    // Screen-space lines in front of the batch: a coloured strip and a one-colour cross.
    struct Pt {
        float x, y;
        uint32_t rgba;
    } strip[4] = {
        {8, 100, 0xFF2020FF}, {40, 80, 0x20FF20FF}, {80, 110, 0x2020FFFF}, {120, 90, 0xFFFFFFFF}};
    wqBeginPrim(1, 0);
    // Pixels are unprojected to the given depth so that the GE projects them back. With a
    // 60-degree view, (8, 100) at -5 becomes x = -56 / 64 * 5 / 1.732 = -2.53 and y = -1.62. A
    // depth nearer than the near distance would return 0 and draw nothing.
    EXPECT_EQ(wqDrawPrimLines(1, strip, 4, -5.0f), 1);
    const float cross[4][2] = {{90, 10}, {120, 40}, {120, 10}, {90, 40}};
    const float magenta[4] = {1.0f, 0.2f, 0.9f, 1.0f};
    wqBeginPrimLines(magenta, 0);
    // Kind 0 joins points in pairs, giving the two strokes of the cross, where kind 1 above makes
    // one connected strip.
    EXPECT_EQ(wqDrawPrimLines(0, cross, 4, -5.0f), 1);
    wqtest::ExpectGolden("screen_2d_and_lines", End());
}

}  // namespace
