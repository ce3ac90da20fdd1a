/*
 * Checks the geometry, colours and timing of the parts drawn over the battle: range ring, reticle,
 * trail ribbon, route strip and HP gauge. Most tests set a value or target on a part and compare
 * its built vertices with positions worked out by hand; others send parts through the placement
 * and draw passes and count batched vertices. The gauge tests hang a gauge under a recording
 * screen, tick it by hand and compare the messages that arrive there. The world view function and
 * the unit system are shared state, so tests that change them set them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>
#include <vector>

#include "tarn/if/IfDrawScope.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/slg/IfPartsLabel.h"
#include "tarn/if/slg/SlgIfHpGauge.h"
#include "tarn/if/slg/SlgIfOverlayDraw.h"
#include "tarn/if/slg/SlgIfOverlayPartFactory.h"
#include "tarn/if/slg/SlgIfRangeRing.h"
#include "tarn/if/slg/SlgIfReticle.h"
#include "tarn/if/slg/SlgIfRouteStrip.h"
#include "tarn/if/slg/SlgIfTrailRibbon.h"
#include "tarn/if/slg/tests/SlgIfTestSupport.h"
#include "tarn/if/tests/IfGraphicsTestSupport.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSurface.h"

using namespace slgiftest;

namespace {

// The centre of dot `i` (its four vertices lie 1 away in x and y).
SvVector dotCentre(const SvColouredVertex* v, int i) {
    // Vertices 0 and 3 are opposite corners of the dot's square, so their mean is its centre.
    return {(v[i * 4].x + v[i * 4 + 3].x) / 2, (v[i * 4].y + v[i * 4 + 3].y) / 2, 0, 1};
}

// A radius below 15 gives 16 dots, 15 to 29 gives 24 and from 30 on 32, at four vertices each. A
// negative value uses its magnitude as the radius and adds two dots, one for each half of the
// capsule: -14 gives 18 dots, or 72 vertices.
TEST(SlgIfRangeRingTest, DotCountFollowsTheRadiusAndANegativeValueDrawsTheCapsule) {
    struct Case {
        int32_t value;
        float radius;
        int vertices;
        bool capsule;
    };
    // The values sit on both sides of the steps at 15 and 30, where an off-by-one in the
    // comparison would show.
    for (const Case& c :
         {Case{0, 0, 64, false}, Case{14, 14, 64, false}, Case{15, 15, 96, false},
          Case{29, 29, 96, false}, Case{30, 30, 128, false}, Case{200, 200, 128, false},
          Case{-14, 14, 72, true}, Case{-15, 15, 104, true}, Case{-30, 30, 136, true}}) {
        SCOPED_TRACE(c.value);
        SlgIfRangeRing ring(0, nullptr);
        EXPECT_FLOAT_EQ(ring.GetRadius(), 1.0f);
        EXPECT_EQ(ring.GetVertexCount(), 0);
        ring.SetUserValue(c.value);
        EXPECT_FLOAT_EQ(ring.GetRadius(), c.radius);
        // The sign picks the shape but is not kept: after -14 the user value reads back as 14.
        EXPECT_EQ(ring.GetUserValue(), int32_t(c.radius));
        ASSERT_EQ(ring.GetVertexCount(), c.vertices);
        const SvColouredVertex* v = ring.GetVertices();
        for (int k = 0; k < c.vertices; ++k) {
            EXPECT_EQ(v[k].colour, 0xff0080ffu);
            EXPECT_EQ(v[k].z, 0.0f);
        }
        EXPECT_FLOAT_EQ(v[3].x - v[0].x, 2.0f);
        EXPECT_FLOAT_EQ(v[3].y - v[0].y, 2.0f);
        const int dots = c.vertices / 4;
        if (!c.capsule) {
            // Every dot lies at the radius from the screen centre; the first at angle 0.
            EXPECT_NEAR(dotCentre(v, 0).x, 240 + c.radius, 1e-3);
            EXPECT_NEAR(dotCentre(v, 0).y, 136, 1e-3);
            for (int i = 0; i < dots; ++i) {
                const SvVector p = dotCentre(v, i);
                EXPECT_NEAR(std::hypot(p.x - 240, p.y - 136), c.radius, 0.01);
            }
        } else {
            // Half the dots around (395, 136) from below to above, the rest around (85, 136).
            const int half = dots / 2;
            EXPECT_NEAR(dotCentre(v, 0).x, 395, 1e-3);
            EXPECT_NEAR(dotCentre(v, 0).y, 136 + c.radius, 1e-3);
            EXPECT_NEAR(dotCentre(v, half - 1).y, 136 - c.radius, 0.01);
            EXPECT_NEAR(dotCentre(v, half).x, 85, 1e-3);
            for (int i = 0; i < dots; ++i) {
                const SvVector p = dotCentre(v, i);
                const float cx = i < half ? 395.0f : 85.0f;
                EXPECT_NEAR(std::hypot(p.x - cx, p.y - 136), c.radius, 0.01);
                // The end dots of each arc lie straight above or below its centre, so rounding may
                // put them slightly on the wrong side; hence the 0.01.
                EXPECT_TRUE(i < half ? p.x >= cx - 0.01f : p.x <= cx + 0.01f) << i;
            }
        }
    }
}

// Going from 34 dots to 16 shows that the count shrinks with the new shape and no capsule dots
// linger. The first dot then lies at 240 + 10 = 250.
TEST(SlgIfRangeRingTest, ARebuildReplacesTheVertices) {
    SlgIfRangeRing ring(0, nullptr);
    ring.SetUserValue(-40);
    ASSERT_EQ(ring.GetVertexCount(), 136);
    ring.SetUserValue(10);
    ASSERT_EQ(ring.GetVertexCount(), 64);
    EXPECT_NEAR(dotCentre(ring.GetVertices(), 0).x, 250, 1e-3);
}

// A running display with the texture layer and a draw environment.
class SlgIfOverlayDrawTest : public iftest::IfGraphicsTest {
  protected:
    // The texture is destroyed while the graphics set-up of the base class still stands.
    void TearDown() override {
        if (tex_)
            SvTextureSurfaceDestroy(tex_, 1);
        iftest::IfGraphicsTest::TearDown();
    }
    // Draws `part` under a fresh top through the battle batch; the vertices of each packet.
    std::vector<int> drawBatched(IfParts* part) {
        // Placement has to run before drawing, since the draw pass uses the positions it leaves.
        // The runs are read while the draw scope is still open, and the batch is ended only after
        // the scope has closed. Callers pass a part made with new and do not touch it again, as
        // the tree it was attached to is deleted here.
        IfManager::SetSlgActive(1);
        auto* top = new IfParts(0, nullptr, 13);
        top->ClearFlag(kIfHidden);
        part->Attach(top, 0, 0);
        IfTransformPass place({0, 0, 0, 1}, 0);
        top->Accept(&place);
        std::vector<int> runs;
        {
            IfDrawScope scope(env_);
            top->Accept(&scope);
            runs = iftest::batchVertexRuns();
        }
        SvPrimBatchEnd();
        delete top;
        return runs;
    }
    // Call this at most once in a test: `tex_` remembers a single surface, and that is the one
    // TearDown destroys.
    SvTextureSurface* texture(uint32_t w, uint32_t h) {
        tex_ = SvTextureSurfaceCreate(w, h, 2, nullptr);
        return tex_;
    }
    SvTextureSurface* tex_ = nullptr;
};

TEST_F(SlgIfOverlayDrawTest, TheRingAndTheReticleDrawTheirBuiltVerticesThroughTheBatch) {
    auto* ring = new SlgIfRangeRing(1, nullptr);
    ring->SetUserValue(30);
    // The vertices are summed because the batch may spread them over several packets. Radius 30
    // gives 32 dots x 4 = 128; the reticle has 4 corners x 4 = 16.
    int total = 0;
    for (int n : drawBatched(ring))
        total += n;
    EXPECT_EQ(total, 128);
    auto* reticle = new SlgIfReticle(1, nullptr, texture(64, 16));
    reticle->SetUserValue(4);
    total = 0;
    for (int n : drawBatched(reticle))
        total += n;
    EXPECT_EQ(total, 16);
}

TEST_F(SlgIfOverlayDrawTest, ReticleCornersSitAtTheDistancePlusEightWithMirroredPieces) {
    SvTextureSurface* tex = texture(64, 32);
    ASSERT_NE(tex, nullptr);
    // The expected texture coordinates are divided by the image's own size, so they hold whatever
    // size the surface was given.
    const float w = float(SvTexImageGetWidth(tex->image));
    const float h = float(SvTexImageGetHeight(tex->image));
    SlgIfReticle reticle(0, nullptr, tex);
    EXPECT_FLOAT_EQ(reticle.GetDistance(), 1.0f);
    EXPECT_EQ(reticle.GetVertices(), nullptr);
    reticle.SetUserValue(20);
    EXPECT_FLOAT_EQ(reticle.GetDistance(), 20.0f);
    const SvTexturedVertex* v = reticle.GetVertices();
    ASSERT_NE(v, nullptr);
    // The corner lies 20 + 8 = 28 from the centre along the diagonal, which is about 19.8 in x and
    // in y; the first corner is therefore near (259.8, 155.8).
    const float d = 28.0f / std::sqrt(2.0f);
    struct Corner {
        float x, y;
        bool mirrorU, mirrorV;
    };
    // Order is lower right, lower left, upper left, upper right. The upper right one shows the
    // picture piece as stored, the others mirror it in u, v or both.
    const Corner corners[4] = {{240 + d, 136 + d, false, true},
                               {240 - d, 136 + d, true, true},
                               {240 - d, 136 - d, true, false},
                               {240 + d, 136 - d, false, false}};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const SvTexturedVertex* q = v + c * 4;
        // (-6, -6), (+6, -6), (-6, +6), (+6, +6) around the corner's point.
        const float dx[4] = {-6, 6, -6, 6}, dy[4] = {-6, -6, 6, 6};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(q[k].x, corners[c].x + dx[k], 0.01);
            EXPECT_NEAR(q[k].y, corners[c].y + dy[k], 0.01);
            EXPECT_EQ(q[k].z, 0.0f);
            EXPECT_EQ(q[k].colour, 0xffffffffu);
        }
        // The piece covers texels 52 to 64 across and 0 to 12 down. Mirroring swaps the two edges
        // of an axis and leaves the vertex positions alone.
        const float uLeft = corners[c].mirrorU ? 64 / w : 52 / w;
        const float uRight = corners[c].mirrorU ? 52 / w : 64 / w;
        const float vTop = corners[c].mirrorV ? 12 / h : 0;
        const float vBottom = corners[c].mirrorV ? 0 : 12 / h;
        EXPECT_FLOAT_EQ(q[0].u, uLeft);
        EXPECT_FLOAT_EQ(q[1].u, uRight);
        EXPECT_FLOAT_EQ(q[0].v, vTop);
        EXPECT_FLOAT_EQ(q[3].v, vBottom);
    }
    // Without a texture the distance is kept but no corners are built.
    SlgIfReticle bare(0, nullptr, nullptr);
    bare.SetUserValue(5);
    EXPECT_FLOAT_EQ(bare.GetDistance(), 5.0f);
    EXPECT_EQ(bare.GetVertices(), nullptr);
}

TEST(SlgIfTrailRibbonTest, TheHeadSnapsTheTailFollowsAndWidensUpToTheCap) {
    SlgIfTrailRibbon ribbon(0, nullptr, nullptr);
    ribbon.SetAlpha(1.0f);
    ribbon.SetTargets({0, 0, 0, 1}, {0, 0, 100, 1});
    ribbon.Draw(nullptr, 1.0f);
    EXPECT_FLOAT_EQ(ribbon.GetHead().z, 0.0f);
    // With a frame time of 1 the tail covers 0.6 of the way left to its target: 0.6 x 100 = 60 on
    // the first draw, then 60 + 0.6 x 40 = 84 on the second. The length factor of the width is
    // capped at 1, so a tail 60 away is as wide as one 30 away.
    EXPECT_FLOAT_EQ(ribbon.GetTail().z, 60.0f);
    const SvTexturedVertex* v = ribbon.GetVertices();
    // Along z the half widths stay on x: head 0.5, tail 1.5 x (30 / 30 + 0.2).
    EXPECT_FLOAT_EQ(v[0].x, 0.5f);
    EXPECT_FLOAT_EQ(v[7].x, -0.5f);
    EXPECT_FLOAT_EQ(v[2].x, 1.8f);
    EXPECT_FLOAT_EQ(v[5].x, -1.8f);
    EXPECT_FLOAT_EQ(v[2].z, 60.0f);
    // Alpha 80 at the head, half at the tail.
    EXPECT_EQ(v[0].colour, 80u * 0x1000000u + 0xffffffu);
    EXPECT_EQ(v[2].colour, 40u * 0x1000000u + 0xffffffu);
    EXPECT_EQ(v[1].u, 0.5f);
    EXPECT_EQ(v[1].v, 1.0f);
    ribbon.Draw(nullptr, 1.0f);
    EXPECT_FLOAT_EQ(ribbon.GetTail().z, 84.0f);
    // A short ribbon (here 3 long along x) narrows the tail: 1.5 x (3 / 30 + 0.2).
    SlgIfTrailRibbon shortOne(0, nullptr, nullptr);
    shortOne.SetTargets({0, 0, 0, 1}, {5, 0, 0, 1});
    shortOne.Draw(nullptr, 1.0f);
    // 0.6 of the 5 units to the target.
    EXPECT_FLOAT_EQ(shortOne.GetTail().x, 3.0f);
    EXPECT_NEAR(shortOne.GetVertices()[2].z, -0.45f, 1e-5);    // across is -z for +x
    EXPECT_EQ(shortOne.GetVertices()[0].colour, 0x00ffffffu);  // alpha scale 0 at first
}

// The impact marker's and the firing arc's world vertices are drawn where the view places them,
// in screen pixels; without a view or a picture nothing is drawn.
TEST(SlgIfTrailRibbonTest, TheWorldBandsAreDrawnWhereTheViewPlacesTheirPoints) {
    // A view writes a point's pixel position and returns whether it could place it. `shifted` has
    // a different offset on each axis and turns z upwards on the screen, so swapped axes or a lost
    // sign would show.
    struct View {
        static bool shifted(const SvVector& w, float* x, float* y) {
            *x = w.x + 100.0f;
            *y = 50.0f - w.z;
            return true;
        }
        static bool none(const SvVector&, float*, float*) { return false; }
    };
    // The image stays empty: here the parts need only a picture pointer that is not null to count
    // as on screen.
    SvTexImage image{};
    SlgIfTrailRibbon ribbon(0, nullptr, nullptr);
    ribbon.SetAlpha(1.0f);
    ribbon.SetTargets({0, 0, 0, 1}, {0, 0, 100, 1});
    // The view is set for all parts at once, not for one ribbon, and stays until replaced. The
    // test ends with null, which brings back the battle camera's view.
    SlgIfSetWorldView(&View::shifted);
    ribbon.Draw(nullptr, 1.0f);
    EXPECT_FALSE(ribbon.IsOnScreen()) << "no picture";
    ribbon.SetPicture(&image, nullptr);
    ribbon.Draw(nullptr, 1.0f);
    ASSERT_TRUE(ribbon.IsOnScreen());
    const SvTexturedVertex* world = ribbon.GetVertices();
    const SvTexturedVertex* screen = ribbon.GetScreenVertices();
    for (int i = 0; i < SlgIfTrailRibbon::kVertices; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(screen[i].x, world[i].x + 100.0f);
        EXPECT_FLOAT_EQ(screen[i].y, 50.0f - world[i].z);
        EXPECT_EQ(screen[i].z, 0.0f);
        EXPECT_EQ(screen[i].colour, world[i].colour);
        EXPECT_EQ(screen[i].u, world[i].u);
    }
    EXPECT_FLOAT_EQ(screen[0].x, 100.5f);  // the head's half width
    SlgIfSetWorldView(&View::none);
    ribbon.Draw(nullptr, 1.0f);
    EXPECT_FALSE(ribbon.IsOnScreen());
    // The firing arc likewise, moved by its position object.
    SlgIfSetWorldView(&View::shifted);
    SlgIfRouteStrip arc(0, nullptr, nullptr);
    for (int i = 0; i < SlgIfRouteStrip::kPoints; ++i)
        arc.SetPoint(i, {0, float(i), float(i) * 2, 1});
    // The position object is held by address, so it has to outlive the draws below.
    const SvVector origin{10.0f, 0.0f, 5.0f, 1.0f};
    arc.SetPositionObject(&origin);
    arc.Draw(nullptr, 1.0f);
    EXPECT_FALSE(arc.IsOnScreen()) << "no picture";
    arc.SetPicture(&image, nullptr);
    arc.Draw(nullptr, 1.0f);
    ASSERT_TRUE(arc.IsOnScreen());
    for (int i = 0; i < SlgIfRouteStrip::kPoints * 2; ++i) {
        SCOPED_TRACE(i);
        // The built vertices stay relative to the position object and its offset enters only on
        // the way to the screen: x gains 10 + 100 = 110, and y becomes 50 - (z + 5) = 45 - z.
        EXPECT_FLOAT_EQ(arc.GetScreenVertices()[i].x, arc.GetVertices()[i].x + 110.0f);
        EXPECT_FLOAT_EQ(arc.GetScreenVertices()[i].y, 45.0f - arc.GetVertices()[i].z);
    }
    // The battle camera's view: without the environment's screen and camera, nowhere.
    SlgIfSetWorldView(nullptr);
    ribbon.Draw(nullptr, 1.0f);
    arc.Draw(nullptr, 1.0f);
    EXPECT_FALSE(ribbon.IsOnScreen());
    EXPECT_FALSE(arc.IsOnScreen());
}

TEST(SlgIfRouteStripTest, UScrollsAlongHalfTheDistancesAndTheEndsFade) {
    SlgIfRouteStrip strip(0, nullptr, nullptr);
    EXPECT_EQ(strip.GetColour(), 0xffffffffu);
    strip.SetColour(0x12345678u);
    strip.SetSource(77);
    EXPECT_EQ(strip.GetSource(), 77u);
    for (int i = 0; i < SlgIfRouteStrip::kPoints; ++i)
        strip.SetPoint(i, {float(i) * 2, 0, 0, 1});
    strip.Draw(nullptr, 1.0f);
    const SvTexturedVertex* v = strip.GetVertices();
    // One alpha for each point: three points at either end fade, the rest are opaque. It replaces
    // the top byte given to SetColour, so 0x12 is lost and 0x345678 stays.
    const uint32_t alphas[27] = {0,   50,  100, 255, 255, 255, 255, 255, 255,
                                 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                 255, 255, 255, 255, 255, 255, 100, 50,  0};
    for (int i = 0; i < 27; ++i) {
        SCOPED_TRACE(i);
        // s grows by half of each 2-unit step; phase 0 at the first draw.
        EXPECT_FLOAT_EQ(v[i * 2].u, float(i) - 0.1f);
        EXPECT_EQ(v[i * 2].v, 0.0f);
        EXPECT_EQ(v[i * 2 + 1].v, 1.0f);
        EXPECT_EQ(v[i * 2].colour, (alphas[i] << 24) | 0x345678u);
        // The two sides of a point are set 1 apart from it in x, even though this strip itself
        // runs along x.
        EXPECT_FLOAT_EQ(v[i * 2].x, float(i) * 2 + 1);
        EXPECT_FLOAT_EQ(v[i * 2 + 1].x, float(i) * 2 - 1);
    }
    // The phase grows by a tenth of the frame time and wraps to 0 above 1.
    const float step = IfFrameTime() * 0.1f;
    EXPECT_FLOAT_EQ(strip.GetPhase(), step);
    // The expected phase is built up by the same float additions as the strip's own, so rounding
    // near 1 makes both wrap on the same draw.
    float phase = step;
    for (int n = 0; n < 20; ++n) {
        strip.Draw(nullptr, 1.0f);
        phase += step;
        if (phase > 1.0f)
            phase = 0.0f;
        EXPECT_FLOAT_EQ(strip.GetPhase(), phase);
    }
}

TEST(SlgIfOverlayPartFactoryTest, VariantsPickTheirClassesAndOthersGoToTheDefault) {
    SlgIfOverlayPartFactory& f = SlgIfOverlayPartFactory::Instance();
    ExpectSpriteClasses(f,
                        {{100, typeid(IfPartsLabel)},
                         {101, typeid(SlgIfRouteStrip)},
                         {102, typeid(SlgIfRangeRing)},
                         {103, typeid(SlgIfReticle)},
                         {104, typeid(SlgIfTrailRibbon)}},
                        kIfKindSprite);
    // 99 and 105 are the direct neighbours of the handled range 100 to 104.
    ExpectDefaultSprites(f, {0, 99, 105, 199});
}

// Product 20 here records the units of the gauges that report their display over.
class DoneRecorder : public SlgIfScreen {
  public:
    DoneRecorder(SlgInterfaceManager* manager, std::vector<int32_t>* done)
        : SlgIfScreen(manager, 20, 0), done_(done) {
        announce();
    }
    // The message is noted and still passed on, so the screen reacts to it as usual.
    int OnMessage(IfParts* sender, IfMessage* message) override {
        if (message->id == 93)
            done_->push_back(message->words[0].i);
        return SlgIfScreen::OnMessage(sender, message);
    }

  private:
    // Borrowed from the manager that creates this screen, which must outlive it.
    std::vector<int32_t>* done_;
};

class GaugeManager : public SlgInterfaceManager {
  public:
    explicit GaugeManager(Task* parent) : SlgInterfaceManager(parent) {}
    IfController* CreateProduct(int32_t id, IfParts* sender) override {
        // While one recorder is open a second request yields null, so a report is not noted twice.
        if (id == 20)
            return FindChildById(20) ? nullptr : new DoneRecorder(this, &done);
        return SlgInterfaceManager::CreateProduct(id, sender);
    }
    // Unit ids in order of arrival, repeats included, which lets a test count the reports.
    std::vector<int32_t> done;
};

class SlgIfHpGaugeTest : public SlgIfTest {
  protected:
    void SetUp() override {
        SlgIfTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be
        // looked for here before its objects are used.
        if (HasFatalFailure())
            return;
        // Scenes are numbered in the order they are added. All ten are needed so that scene 9, the
        // only one given a motion, exists; that motion's length of 100 leaves room for the frames
        // up to 100 checked below.
        for (int s = 0; s < 10; ++s)
            ASSERT_EQ(sprite_.AddScene(1), s);
        ASSERT_EQ(sprite_.AddMotion(9, 0, 100), 0);
        manager_ = new GaugeManager(root_);
        for (int i = 0; i < 200 && !manager_->IsReady(); ++i)
            frame();
        ASSERT_TRUE(manager_->IsReady());
        manager_->OpenScreen(20);
        frame();
        // Makes influence 0 the player's own, so units of influence 1 count as the other side's.
        BmGetSlgGameInfo()->GetSlice()->playerInfluence = 0;
    }
    // Attached below screen 20 so that the gauge's messages reach the recorder.
    SlgIfHpGauge* gauge() {
        auto* g = new SlgIfHpGauge(0, nullptr, &sprite_, nullptr);
        g->Attach(manager_->FindChildById(20), 0, 0);
        return g;
    }
    // Each call advances the gauge's timer by one frame time, with no need to run a whole frame.
    void place(SlgIfHpGauge* g) {
        const SvVector origin{0, 0, 0, 1};
        g->UpdateTransform(&origin, 0);
    }
    SvSprite sprite_;
    GaugeManager* manager_ = nullptr;
};

TEST_F(SlgIfHpGaugeTest, AFallFrom100To40Shows100Towards70ThenHolds40ThenReportsDone) {
    SlgUnit* u = unit(0, 100);
    ASSERT_EQ(u->GetMaxHp(), 100);
    SlgIfHpGauge* g = gauge();
    g->SetUserValue(u->GetUnitId());
    EXPECT_EQ(g->GetUserValue(), u->GetUnitId());
    EXPECT_TRUE(g->HasFlag(kIfPlaying | kIfLoopState0));
    EXPECT_FLOAT_EQ(g->GetAnimationFrame(), 100.0f);
    EXPECT_EQ(g->GetStartValue(), 100);
    EXPECT_EQ(g->GetDelta(), 0);
    // The HP falls after the gauge has taken 100 as its start value; the gauge finds the
    // difference of -60 at a later update.
    u->SetHp(40);
    // The counts below take one call as one unit of the timer, which is true only at this frame
    // time.
    ASSERT_EQ(IfFrameTime(), 1.0f);
    std::vector<float> shown;
    for (int t = 1; t <= 120; ++t) {
        place(g);
        shown.push_back(g->GetAnimationFrame());
    }
    EXPECT_EQ(g->GetStartValue(), 100);
    EXPECT_EQ(g->GetDelta(), -60);
    // Timer t: 100 - 60 t / 120 below 60, then 40.
    EXPECT_FLOAT_EQ(shown[0], 99.5f);
    EXPECT_FLOAT_EQ(shown[58], 70.5f);
    EXPECT_FLOAT_EQ(shown[59], 40.0f);
    EXPECT_FLOAT_EQ(shown[119], 40.0f);
    for (int t = 1; t < 59; ++t)
        EXPECT_LT(shown[size_t(t)], shown[size_t(t - 1)]);
    // Message 93 first when the timer reaches 120, then every frame.
    EXPECT_EQ(manager_->done, std::vector<int32_t>{u->GetUnitId()});
    place(g);
    EXPECT_EQ(manager_->done.size(), 2u);
    EXPECT_FLOAT_EQ(g->GetAnimationFrame(), 40.0f);
}

TEST_F(SlgIfHpGaugeTest, AGaugeThatCannotShowReportsDoneEveryFrame) {
    SlgUnit* mine = unit(0, 100);
    SlgUnit* theirs = unit(1, 100);
    struct Case {
        const char* what;
        int32_t unitId;
        bool sprite;
    };
    for (const Case& c : {Case{"no unit", -1, true}, Case{"gone", 12345, true},
                          Case{"other influence", theirs->GetUnitId(), true},
                          Case{"no sprite", mine->GetUnitId(), false}}) {
        SCOPED_TRACE(c.what);
        manager_->done.clear();
        auto* g = c.sprite ? gauge() : new SlgIfHpGauge(0, nullptr, nullptr, nullptr);
        if (!c.sprite)
            g->Attach(manager_->FindChildById(20), 0, 0);
        // Set beforehand so that its clearing by SetUserValue can be seen when no unit is found.
        g->SetFlag(kIfPlaying);
        g->SetUserValue(c.unitId);
        if (c.unitId == -1 || c.unitId == 12345) {
            EXPECT_FALSE(g->HasFlag(kIfPlaying));
        }
        place(g);
        place(g);
        // Without a unit it reports nothing: 93 for unit -1 would remove every gauge.
        EXPECT_EQ(manager_->done, std::vector<int32_t>(c.unitId == -1 ? 0 : 2, c.unitId));
        g->SetFlag(kIfReleased);
    }
    // The battle's focus unit shows no gauge either.
    manager_->done.clear();
    SlgIfHpGauge* g = gauge();
    // The first update reports nothing, which proves that the later report comes from the focus
    // and not from the unit or the sprite.
    g->SetUserValue(mine->GetUnitId());
    place(g);
    EXPECT_TRUE(manager_->done.empty());
    SlgUnitSystem::GetInstance()->SetFocusUnitId(mine->GetUnitId());
    place(g);
    EXPECT_EQ(manager_->done, std::vector<int32_t>{mine->GetUnitId()});
    SlgUnitSystem::GetInstance()->SetFocusUnitId(-1);
}

}  // namespace
