/*
 * Builds small MLX files in memory, loads them as KdMlxResource containers and checks what the
 * getters return for good, mixed and broken input. The helpers make single chunks, and load()
 * copies the built file to guest memory, creates the container through ResourceServer and steps it
 * until it is ready or failed. Loading needs the default heap and the graphics system with its
 * object and texture layers, which the fixture sets up first. A container from load() is released
 * by the test that asked for it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/KdMcl.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/KdTextureSurfaces.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

using namespace tarnfix;

namespace {

// The chunk's own data is one 32-bit value. With the tag HTEX that is no valid texture, which the
// failure test uses.
Chunk named(const char* tag, uint32_t value) {
    Chunk c;
    c.tag = tag;
    appendU32(c.own, value);
    return c;
}

// One image of 8 x 8 = 64 texels in a single colour, wrapped as one surface in one texture object,
// so the loaded texture has a count of 1.
Chunk texture(uint32_t colour) {
    GimImage g;
    g.format = 3;
    g.width = 8;
    g.height = 8;
    g.texels.assign(64, colour);
    return htex({htsf(gim(g))});
}

// One sphere and one box, which load as two collision records. The default format 3 is accepted;
// format 2 makes the container fail.
Chunk wall(uint32_t format = 3) {
    return mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 2), mclBox("MPMR", 0, 0, 0, 0, 1, 1, 1)},
                    format);
}

// The graphics system with its object and texture layers, and a default heap in guest memory.
class KdMlxResourceTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        area_ = std::make_unique<GuestBuffer>(size_t(1) << 20);
        heap_ = new (heapStorage_) YqHeap(area_->data(), uint32_t(area_->size()), 16);
        YqSetDefaultHeap(heap_);
        startProcess();
        svtest::testConfig(config_, 3);
        config_.word[7] = 0x20000;
        config_.word[8] = 0x40000;
        SvLinkObjectLayer();
        SvLinkTextureLayer();
        // The block is sized from config_, so the configuration words must be final before this
        // call, and SvSystemInit gets the same config_.
        block_ = std::make_unique<GuestBuffer>(SvSystemGetWorkSize(&config_));
        ASSERT_EQ(SvSystemInit(&config_, block_->data()), 1);
        device_ = SvGetDevice();
    }
    void TearDown() override {
        SvObjectManager::Update();
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
        SvSetTextureLayer(nullptr);
        // The default heap is cleared before the heap is destroyed, so the global never points at
        // a dead heap. The destructor is called by hand because the heap was built with placement
        // new in heapStorage_; area_, which holds its memory, is freed later with the fixture.
        YqSetDefaultHeap(nullptr);
        heap_->~YqHeap();
    }
    // An MLX container over a copy of the file in guest memory, stepped until it settles.
    KdMlxResource* load(const Chunk& file, int* steps = nullptr) {
        // The image stays in images_ until the fixture ends, so the data outlives the container.
        // Holding it by pointer keeps the reference b valid when the vector grows.
        images_.push_back(std::make_unique<GuestBuffer>(build(file, false)));
        GuestBuffer& b = *images_.back();
        auto* r = static_cast<KdMlxResource*>(
            ResourceServer::CreateObject(kRcsvTypeMlx, "mlx", b.data(), uint32_t(b.size()), 0));
        if (!r)
            return nullptr;
        int n = 0;
        // The limit of 20 steps ends the loop for a container that never settles; the caller's
        // flag checks then fail instead of the test hanging.
        while (n < 20 && !(r->flags & (KdContainer::kReady | KdContainer::kFailed))) {
            r->LoadStep();
            ++n;
        }
        if (steps)
            *steps = n;
        return r;
    }

    std::unique_ptr<GuestBuffer> area_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    YqHeap* heap_ = nullptr;
    std::vector<std::unique_ptr<GuestBuffer>> images_;
};

}  // namespace

TEST_F(KdMlxResourceTest, ObjectsByIndexAndKind) {
    int steps = 0;
    // Indices follow the order in the file and count the unknown ZZZZ chunk too: 0 is TKHS, 1 the
    // collision, 2 ZZZZ, 3 the texture and 4 the model. That gives five chunks, four of them
    // known.
    KdMlxResource* r = load(
        mlxFile({named("TKHS", 7), wall(), named("ZZZZ", 1), texture(~0u), hmdl({twoBoneBox()})}),
        &steps);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->flags & KdContainer::kReady);
    EXPECT_FALSE(r->flags & KdMlxResource::kLoading);
    EXPECT_EQ(steps, 3);  // open and read, build, finish
    EXPECT_EQ(std::string(r->tag, 4), "SCMX");
    EXPECT_EQ(r->IsReady(), 1);
    EXPECT_EQ(r->GetChunkCount(), 5);
    EXPECT_EQ(r->GetKnownCount(), 4);
    ASSERT_NE(r->GetChunkContainer(0), nullptr);
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(r->GetChunkContainer(0)->GetBody()), 7u);
    ASSERT_NE(r->GetCollision(1), nullptr);
    EXPECT_EQ(r->GetCollision(1)->GetMcl()->GetRecordCount(), 2);
    ASSERT_NE(r->GetTexture(3), nullptr);
    EXPECT_EQ(r->GetTexture(3)->count, 1);
    ASSERT_NE(r->GetModel(4), nullptr);
    EXPECT_EQ(r->GetModel(4)->nodeCount, 2);
    // Null for an unknown tag, another kind, and indices outside the chunks.
    const struct { int32_t index; } nulls[] = {{2}, {5}, {-1}};
    // Index 2 is the ZZZZ chunk, 5 is one past the last chunk and -1 lies before the first.
    for (const auto& n : nulls) {
        SCOPED_TRACE(n.index);
        EXPECT_EQ(r->GetChunkContainer(n.index), nullptr);
        EXPECT_EQ(r->GetCollision(n.index), nullptr);
        EXPECT_EQ(r->GetTexture(n.index), nullptr);
    }
    // Chunk 0 exists but is of another kind, so the typed getters answer null rather than an
    // object of the wrong type.
    EXPECT_EQ(r->GetModel(0), nullptr);
    EXPECT_EQ(r->GetCollision(0), nullptr);
    EXPECT_EQ(r->GetHcsfObject(3), nullptr);
    // The texture in chunk 3 is reached by its index and does not appear in the texture list; a
    // file of textures alone works the other way round.
    EXPECT_EQ(r->GetTextureListCount(), 0);
    // Once ready a step changes nothing.
    r->LoadStep();
    EXPECT_EQ(r->GetStep(), 4);
    r->Release();
}

TEST_F(KdMlxResourceTest, TextureOnlyAndUnknownOnlyFiles) {
    const struct {
        const char* what;
        std::vector<Chunk> files;
        int32_t textures;
    } cases[] = {
        {"all textures", {texture(0xFF0000FFu), texture(0xFF00FF00u)}, 2},
        {"unknown tags only", {named("ZZZZ", 1), named("ABCD", 2)}, 0},
        {"no chunks", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KdMlxResource* r = load(mlxFile(c.files));
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->flags & KdContainer::kReady);
        EXPECT_FALSE(r->HasChunkObjects());
        EXPECT_EQ(r->GetTextureListCount(), c.textures);
        // Even the two-texture file gives null by index, because its textures are reached through
        // GetTextureListEntry.
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(r->GetTexture(i), nullptr);
            EXPECT_EQ(r->GetChunkContainer(i), nullptr);
        }
        if (c.textures) {
            ASSERT_NE(r->GetTextureListEntry(1), nullptr);
            EXPECT_EQ(r->GetTextureListEntry(1)->count, 1);
        }
        r->Release();
    }
}

TEST_F(KdMlxResourceTest, AMotionSetGivesItsMotionsAsAList) {
    // The motions differ only in length, so the lengths 16 and 32 read back show that the list
    // keeps the file order.
    auto motion = [](float length) {
        MotionSpec m;
        m.length = length;
        m.channels = {poseChannel({{0.0f, {0, 0, 0, 0, 0, 0, 1}}})};
        return hmot(m);
    };
    KdMlxResource* r = load(mlxMotionSet({motion(16.0f), motion(32.0f)}));
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->flags & KdContainer::kReady);
    ASSERT_EQ(r->GetMotionCount(), 2);
    ASSERT_NE(r->GetMotionList(), nullptr);
    ASSERT_NE(r->GetMotionList()[1], nullptr);
    EXPECT_FLOAT_EQ(r->GetMotionList()[0]->GetLength(), 16.0f);
    EXPECT_FLOAT_EQ(r->GetMotionList()[1]->GetLength(), 32.0f);
    r->Release();
    // A file without motions has no list.
    KdMlxResource* files = load(mlxFile({texture(~0u)}));
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->GetMotionCount(), 0);
    EXPECT_EQ(files->GetMotionList(), nullptr);
    files->Release();
}

TEST_F(KdMlxResourceTest, OneFailingChunkOrABrokenFileFailsTheContainer) {
    // The first two files start with a good TKHS chunk before the bad one, so the null chunk 0
    // checked below shows that a failure also takes away the parts that were fine. The other two
    // are wrong in the header or the sections.
    const struct {
        const char* what;
        Chunk file;
    } cases[] = {
        {"old collision format", mlxFile({named("TKHS", 1), wall(2)})},
        {"bad texture", mlxFile({named("TKHS", 1), named("HTEX", 0)})},
        {"not an MLX header", mlxArchive(mlxHeader("XXXX", {0, -1, -1, -1, 0}), {{}})},
        {"files section missing", mlxArchive(mlxHeader("MLD0", {0, -1, -1, -1, 0}), {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KdMlxResource* r = load(c.file);
        // These files do get a container; the failure appears while it is stepped, unlike the data
        // further down, which is refused at creation.
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->IsFailed());
        EXPECT_FALSE(r->flags & (KdMlxResource::kLoading | KdContainer::kReady));
        EXPECT_EQ(r->GetStep(), -1);
        EXPECT_EQ(r->GetChunkContainer(0), nullptr);
        r->Release();
    }
    // Data that is no whole chunk makes no container.
    GuestBuffer junk(Bytes(16, 0xEE));
    EXPECT_EQ(ResourceServer::CreateObject(kRcsvTypeMlx, "mlx", junk.data(), 16, 0), nullptr);
    Bytes image = build(mlxFile({named("TKHS", 1)}), false);
    GuestBuffer cut(image);
    // The buffer holds the whole image and only the size passed is 4 bytes short, so the refusal
    // comes from comparing that size.
    EXPECT_EQ(ResourceServer::CreateObject(kRcsvTypeMlx, "mlx", cut.data(),
                                           uint32_t(image.size() - 4), 0),
              nullptr);
}

TEST_F(KdMlxResourceTest, TextureSurfacesShareEachObjectsFirstEntryOnce) {
    // The TKHS chunk keeps this from being a file of textures alone, for which GetTexture would
    // answer null.
    KdMlxResource* r = load(mlxFile({texture(~0u), texture(0xFF0000FFu), named("TKHS", 1)}));
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->GetTexture(0), nullptr);
    ASSERT_NE(r->GetTexture(1), nullptr);
    {
        // The set has room for one surface. Asking again for the same texture returns the surface
        // already made and needs no further room. The block ends the set before the container that
        // owns the textures is released.
        KdTextureSurfaces set(1);
        SvTextureSurface* s = set.Surface(r->GetTexture(0));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(std::string(s->tag, 4), "HTSF");
        EXPECT_EQ(s->image, r->GetTexture(0)->images[0]);
        EXPECT_EQ(set.Surface(r->GetTexture(0)), s);
        // Full: no second surface; no texture gives none.
        EXPECT_EQ(set.Surface(r->GetTexture(1)), nullptr);
        EXPECT_EQ(set.Surface(nullptr), nullptr);
    }
    r->Release();
}
