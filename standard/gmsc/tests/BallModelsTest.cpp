// The scene's ball and shadow: the stadium resources of file 85 give their two records (or none
// from a file without them), the models are bound once, placed from the ball's matrix in match
// units and drawn through the software GE under the scene view.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "standard/app/tests/GeFrameHarness.h"
#include "standard/gmsc/BallModels.h"
#include "standard/gmsc/GmscControl.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/SceneProp.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/gmsc/tests/SceneFileTest.h"
#include "standard/gmsc/tests/SceneViewFrame.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/tests/StadiumArchives.h"
#include "standard/ui/CameraSet.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/SceneResourceFixtures.h"

namespace {

using stdfix::Bytes;

class BallModelsTest : public SceneFileTest {
  protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        StartStadiumServices();
    }
    void TearDown() override {
        delete balls_;
        delete g_;
        StopStadiumServices();
        SceneFileTest::TearDown();
    }
    // The graphic resources with file 85 read from `file`.
    void Load(const Bytes& file) {
        g_ = new GmscGraphicResource(heap_, heap_, heap_, heap_);
        g_->Start();
        g_->StartStages();
        g_->Step();
        EXPECT_EQ(g_->AreStadiumResourcesLoaded(), 0);
        ASSERT_EQ(Deliver(85, file), 1);
        g_->Step();
    }
    void Bind() {
        Load(stdfix::sceneBallModelSet());
        ResourceSetModel r[2];
        ASSERT_EQ(g_->GetStadiumRecords(r), 1);
        balls_ = new BallModels;
        ASSERT_EQ(balls_->Bind(r), 1);
    }

    GmscGraphicResource* g_ = nullptr;
    BallModels* balls_ = nullptr;
};

// A resource set of `models` plain models, each with a texture of its own.
Bytes ModelSet(int models, uint32_t version = 0x08120101) {
    stdfix::ResourceSetDesc d;
    d.version = version;
    for (int i = 0; i < models; ++i) {
        stdfix::ModelImageDesc m;
        m.chunks = {stdfix::stadiumPartChunk(1)};
        d.models.push_back(stdfix::modelImage(m));
        d.modelTextures.push_back({static_cast<uint16_t>(i)});
        d.textures.push_back(stdfix::textureImage(4, 4, 3, 0x8000, static_cast<uint8_t>(i)));
    }
    return stdfix::resourceSetPack(d);
}

TEST_F(BallModelsTest, FileEightyFiveGivesTheBallAndShadowOrNothing) {
    const struct {
        const char* what;
        Bytes file;
        int32_t records;
    } cases[] = {
        {"ball and shadow", stdfix::sceneBallModelSet(), 1},
        {"three models, the first two taken", ModelSet(3), 1},
        {"a set of one model", ModelSet(1), 0},
        {"a set of another version", ModelSet(2, 0x08120102), 0},
        {"an empty pack", stdfix::alignedPack({}), 0},
        {"four bytes", Bytes(4, 0xff), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.file);
        EXPECT_EQ(g_->AreStadiumResourcesLoaded(), 1);
        ResourceSetModel r[2] = {{&r, nullptr}, {&r, nullptr}};
        ASSERT_EQ(g_->GetStadiumRecords(r), c.records);
        if (c.records == 1) {
            EXPECT_NE(r[0].model, nullptr);
            EXPECT_NE(r[1].model, nullptr);
            EXPECT_NE(r[0].model, r[1].model);
            EXPECT_NE(r[0].table, nullptr);
            EXPECT_NE(r[1].table, nullptr);
        }
        delete g_;
        g_ = nullptr;
    }
}

// File 85's motion table gives the scene humans' common motions by id: the sample's stride
// (0..30) and idle (0..60); a record that names no motion leaves its id empty and keeps the
// rest; a set without motions, or an id outside the table, gives none.
TEST_F(BallModelsTest, FileEightyFiveGivesTheCommonMotionsById) {
    Load(stdfix::sceneBallModelSet());
    ASSERT_NE(g_->CommonMotion(0), nullptr);
    EXPECT_FLOAT_EQ(g_->CommonMotion(0)->start, 0.0f);
    EXPECT_FLOAT_EQ(g_->CommonMotion(0)->end, 30.0f);
    ASSERT_NE(g_->CommonMotion(1), nullptr);
    EXPECT_FLOAT_EQ(g_->CommonMotion(1)->end, 60.0f);
    EXPECT_EQ(g_->CommonMotion(2), nullptr);
    EXPECT_EQ(g_->CommonMotion(-1), nullptr);
    delete g_;
    g_ = nullptr;

    stdfix::ResourceSetDesc d;
    for (int i = 0; i < 2; ++i) {
        stdfix::ModelImageDesc m;
        m.chunks = {stdfix::stadiumPartChunk(1)};
        d.models.push_back(stdfix::modelImage(m));
        d.modelTextures.push_back({static_cast<uint16_t>(i)});
        d.textures.push_back(stdfix::textureImage(4, 4, 3, 0x8000, static_cast<uint8_t>(i)));
    }
    d.entries = {stdfix::sceneHumanMotion(1)};
    d.motions = {{3, 1}, {5, 1}, {99, 1}};  // a texture, the motion, past the pack
    Load(stdfix::resourceSetPack(d));
    ResourceSetModel r[2];
    EXPECT_EQ(g_->GetStadiumRecords(r), 1);
    EXPECT_EQ(g_->CommonMotion(0), nullptr);
    ASSERT_NE(g_->CommonMotion(1), nullptr);
    EXPECT_FLOAT_EQ(g_->CommonMotion(1)->end, 60.0f);
    EXPECT_EQ(g_->CommonMotion(2), nullptr);
    delete g_;
    g_ = nullptr;

    Load(ModelSet(2));
    EXPECT_EQ(g_->CommonMotion(0), nullptr);
}

TEST_F(BallModelsTest, BoundOnceAndPlacedInMatchUnits) {
    BallModels unbound;
    ResourceSetModel none[2] = {};
    EXPECT_EQ(unbound.Bind(nullptr), 0);
    EXPECT_EQ(unbound.Bind(none), 0);
    WqMatrix at;
    wqMatTranslation(&at, 100.0f, 5.0f, -50.0f);
    unbound.Place(at);
    EXPECT_EQ(unbound.BallMatrix().m[12], 0.0f);  // nothing placed while unbound

    Bind();
    const WqObject* ball = balls_->Ball().model;
    EXPECT_NE(ball, nullptr);
    EXPECT_NE(balls_->Shadow().model, nullptr);
    ResourceSetModel other[2] = {};
    ASSERT_EQ(g_->GetStadiumRecords(other), 1);
    std::swap(other[0], other[1]);
    EXPECT_EQ(balls_->Bind(other), 1);  // the first binding holds
    EXPECT_EQ(balls_->Ball().model, ball);
    EXPECT_EQ(static_cast<const void*>(ball), other[1].model);
    EXPECT_EQ(balls_->Ball().flags, 257);
    EXPECT_EQ(balls_->Shadow().flags, 258);

    // Turned a quarter about y at (100, 5, -50): scaled by 0.02 into the library's units; the
    // shadow flat under it at height 0.12.
    wqMatRotateY(&at, &at, 16384);
    balls_->Place(at);
    const WqMatrix& b = balls_->BallMatrix();
    EXPECT_NEAR(b.m[12], 2.0f, 1e-5f);
    EXPECT_NEAR(b.m[13], 0.1f, 1e-5f);
    EXPECT_NEAR(b.m[14], -1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(b.m[2]), 0.02f, 1e-5f);  // x turned onto z, scaled
    EXPECT_NEAR(b.m[0], 0.0f, 1e-5f);
    const WqMatrix& s = balls_->ShadowMatrix();
    EXPECT_NEAR(s.m[12], 2.0f, 1e-5f);
    EXPECT_NEAR(s.m[13], 0.0024f, 1e-6f);
    EXPECT_NEAR(s.m[14], -1.0f, 1e-5f);
    EXPECT_NEAR(s.m[0], 0.02f, 1e-6f);  // not turned
    EXPECT_NEAR(s.m[5], 0.02f, 1e-6f);

    balls_->Unbind();
    EXPECT_EQ(balls_->Bound(), 0);
    EXPECT_EQ(balls_->Ball().model, nullptr);
    EXPECT_EQ(balls_->Shadow().model, nullptr);
}

// Under the controller's scene view with no scene camera (from over the near touch line
// towards (0, 10, 300)), a ball at that target is drawn at the middle of the screen and its
// shadow on the ground below it; nothing is drawn once it is unbound.
TEST_F(BallModelsTest, TheBallAndItsShadowAreDrawnUnderTheSceneView) {
    Bind();
    WqMatrix at;
    wqMatTranslation(&at, 0.0f, 10.0f, 300.0f);
    balls_->Place(at);
    SceneViewFrame view;
    auto count = SceneViewFrame::Count;
    const std::vector<uint8_t> drawn = view.Frame([this] { balls_->Draw(); });
    EXPECT_EQ(GeFrameHarness::Pixel(drawn, 240, 136), 0xF0F0F0u);
    const int32_t ball = count(drawn, 0xF0F0F0u, 0, 272);
    EXPECT_GT(ball, 40);
    EXPECT_EQ(count(drawn, 0xF0F0F0u, 120, 152), ball);  // all of it round the middle
    EXPECT_GT(count(drawn, 0x202020u, 150, 272), 10);
    EXPECT_EQ(count(drawn, 0x202020u, 0, 150), 0);
    balls_->Unbind();
    const std::vector<uint8_t> none = view.Frame([this] { balls_->Draw(); });
    EXPECT_EQ(count(none, 0xF0F0F0u, 0, 272) + count(none, 0x202020u, 0, 272), 0);
}

}  // namespace

namespace {

// 24-byte object items {model int16, actor int16, x, y, z, angle int32, flags int32}.
Bytes PropItems(const std::vector<std::array<float, 5>>& items) {
    Bytes b;
    for (const auto& i : items) {
        const size_t at = b.size();
        b.resize(at + 24, 0);
        const auto model = static_cast<int16_t>(i[0]);
        const auto actor = static_cast<int16_t>(i[1]);
        std::memcpy(&b[at], &model, 2);
        std::memcpy(&b[at + 2], &actor, 2);
        std::memcpy(&b[at + 4], &i[2], 4);
        std::memcpy(&b[at + 8], &i[3], 4);
        std::memcpy(&b[at + 12], &i[4], 4);
    }
    return b;
}

}  // namespace

// An event scene's prop: items without a model index, or with one past the models, are passed
// over; the first that names a model binds the prop at its point (scaled into 3D units) and
// gives its actor item; drawn there under the scene view. A scene without items unbinds it,
// and a cut-off item is not read.
TEST_F(BallModelsTest, AnEventScenesFirstModelledItemBindsTheProp) {
    Load(stdfix::sceneBallModelSet());
    ResourceSetModel r[2];
    ASSERT_EQ(g_->GetStadiumRecords(r), 1);
    GmscControl c;
    c.sceneProp = new SceneProp;
    const Bytes items = PropItems({{-1, 0, 0, 0, 0}, {2, 1, 0, 0, 0}, {0, 4, 0, 10, 300}});
    EXPECT_EQ(c.StageProp(items.data(), static_cast<uint32_t>(items.size()) - 1, r, 2), -1);
    EXPECT_EQ(c.sceneProp->Bound(), 0);
    ASSERT_EQ(c.StageProp(items.data(), static_cast<uint32_t>(items.size()), r, 2), 4);
    ASSERT_EQ(c.sceneProp->Bound(), 1);
    EXPECT_FLOAT_EQ(c.sceneProp->Local().m[12], 0.0f);
    EXPECT_FLOAT_EQ(c.sceneProp->Local().m[13], 0.2f);
    EXPECT_FLOAT_EQ(c.sceneProp->Local().m[14], 6.0f);
    EXPECT_FLOAT_EQ(c.sceneProp->Local().m[0], 0.02f);
    c.sceneProp->Step();
    SceneViewFrame view;
    const std::vector<uint8_t> drawn = view.Frame([&] { c.sceneProp->Draw(); });
    EXPECT_EQ(GeFrameHarness::Pixel(drawn, 240, 136), 0xF0F0F0u);
    EXPECT_EQ(c.StageProp(nullptr, 0, r, 2), -1);
    EXPECT_EQ(c.sceneProp->Bound(), 0);
    const std::vector<uint8_t> none = view.Frame([&] { c.sceneProp->Draw(); });
    EXPECT_EQ(SceneViewFrame::Count(none, 0xF0F0F0u, 0, 272), 0);
    delete c.sceneProp;
    c.sceneProp = nullptr;
}
