/*
 * Checks a textured screen quad and a screen disc by reading back their vertices and, for drawing,
 * the GE words that Draw emits. The fixture registers one 64 x 32 texture with its own texture
 * manager, and the quad tests name it by id_ in the config before Setup places the quad.
 */
#include "standard/human3d/ScreenQuadObject.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/TextureManager.h"
#include "standard/wq/tests/GeWords.h"
#include "standard/wq/wqMath.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

constexpr uint32_t kImage = guest::kUserBase + 0x100000;

class ScreenQuadObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        // The manager is built in the fixture's own aligned bytes, so TearDown runs its destructor
        // by hand instead of using delete.
        gTextureManager = new (managerMemory_) TextureManager;
        const stdfix::Bytes image = stdfix::textureImage(64, 32, 3, 0x8000);
        std::memcpy(guest::toHost(kImage), image.data(), image.size());
        id_ = gTextureManager->Register(&texture_, guest::toHost(kImage),
                                        static_cast<uint32_t>(image.size()), 4, 1, 0, 0);
        ASSERT_GE(id_, 0);
    }
    void TearDown() override {
        // Unregister goes through the global, so the texture must leave before the manager is
        // destroyed and the pointer cleared.
        gTextureManager->Unregister(id_);
        gTextureManager->~TextureManager();
        gTextureManager = nullptr;
    }
    alignas(TextureManager) uint8_t managerMemory_[sizeof(TextureManager)];
    Texture texture_;
    int32_t id_ = -1;
};

TEST_F(ScreenQuadObjectTest, TexelsOfSetupAndSetTexels) {
    ScreenQuadObject q(12);
    ScreenQuadConfig c;
    c.textureId = id_;
    c.imageWidth = 64;
    c.imageHeight = 32;
    c.sortKey = 77;
    q.Setup(c, {10, 20, 74, 52});
    // Setup ends the texels one short of the image size, (64 - 1) / 64 across and (32 - 1) / 32
    // down, while SetTexels takes its edges as given, so 64 / 64 is 1.
    EXPECT_FLOAT_EQ(q.Vertex(3).u, 63.0f / 64.0f);
    EXPECT_FLOAT_EQ(q.Vertex(0).v, 31.0f / 32.0f);
    EXPECT_FLOAT_EQ(q.Vertex(0).x, 10.0f);
    EXPECT_FLOAT_EQ(q.Vertex(0).y, 52.0f);
    EXPECT_FLOAT_EQ(q.Vertex(1).y, 20.0f);
    EXPECT_EQ(q.QuadObject().GetSortKey(), 77u);
    q.SetTexels(0, 0, 64, 32);
    EXPECT_FLOAT_EQ(q.Vertex(3).u, 1.0f);
    EXPECT_FLOAT_EQ(q.Vertex(0).v, 1.0f);
    EXPECT_FLOAT_EQ(q.Vertex(1).u, 0.0f);
    q.SetVertexColour(2, 0x44332211u);
    // The vertex holds the colour's four bytes in reverse order.
    EXPECT_EQ(q.Vertex(2).colour, 0x11223344u);
}

TEST_F(ScreenQuadObjectTest, AnUnknownTextureKeepsTheQuadHidden) {
    ScreenQuadObject q(12);
    ScreenQuadConfig c;
    c.textureId = id_ + 50;
    q.Setup(c, {0, 0, 8, 8});
    EXPECT_EQ(q.QuadObject().vertices, nullptr);
    EXPECT_FALSE(q.QuadObject().groupLink.Linked());
    EXPECT_TRUE(wqtest::GeWords([&] {
                    const_cast<ScreenQuadObject::Quad&>(q.QuadObject()).Draw();
                }).empty());
}

TEST_F(ScreenQuadObjectTest, DiscRimAndClampedWedges) {
    ScreenDiscObject d(13);
    // Both indices are clamped: wedge 40 becomes 15, the last of 48 / 3 = 16 wedges, and corner -3
    // becomes 0, the centre that Fill writes at 15 x 3 = 45.
    d.SetWedgeColour(40, -3, 0x12345678u);
    EXPECT_EQ(d.DiscObject().colours[15][0], 0x12345678u);
    const auto words =
        wqtest::GeWords([&] { const_cast<ScreenDiscObject::Disc&>(d.DiscObject()).Draw(); });
    EXPECT_FALSE(words.empty());
    ScreenDiscVertex v[48];
    d.DiscObject().Fill(v);
    // Wedge 0: the centre, then its first rim point at 91 angle units and radius 100.
    EXPECT_EQ(v[0].x, 240);
    EXPECT_EQ(v[0].y, 136);
    EXPECT_EQ(v[0].z, -1);
    // Half a degree off the axis, 240 + 100 x cos is 339.996 and the fraction is dropped; y shifts
    // by only 0.87 and stays 136.
    EXPECT_EQ(v[1].x, 339);
    EXPECT_EQ(v[1].y, 136);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
    // The last wedge's second rim point lies at 360.5 degrees.
    EXPECT_EQ(v[47].x, 339);
    EXPECT_EQ(v[45].colour, 0x12345678u);
}

}  // namespace
