// The in-match draw callbacks over recording draw services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/pkb/core/PkbDrawCallbacks.h"
#include "standard/sys/Font.h"
#include "standard/ui/DrawObject2D.h"

namespace {

struct Quad {
    uint32_t colour;
    float x0, y0, x1, y1, u0, v0, u1, v1, depth;
};

// What the recording services have seen, in call order. Only depth goes the other way: a test sets
// it and the drawDepth service hands it to the callback.
struct Recorded {
    float depth = -1.0f;
    std::vector<const void*> windows;
    std::vector<const void*> objects;
    std::vector<std::pair<const WqTextureTable*, int32_t>> selected;
    std::vector<Quad> quads;
} gRec;

class DrawCallbacks : public ::testing::Test {
  protected:
    void SetUp() override {
        // Starting from an empty record keeps one test's draws out of the next. The recorders
        // capture nothing and reach the record through this global.
        gRec = Recorded{};
        PkbDrawServices s;
        s.drawDepth = [] { return gRec.depth; };
        s.drawTextWindow = [](MessageTextWindow* w) { gRec.windows.push_back(w); };
        s.selectTexture = [](const WqTextureTable* set, int32_t index) {
            gRec.selected.emplace_back(set, index);
        };
        s.drawTexturedQuad = [](uint32_t colour, float x0, float y0, float x1, float y1, float u0,
                                float v0, float u1, float v1, float depth) {
            gRec.quads.push_back({colour, x0, y0, x1, y1, u0, v0, u1, v1, depth});
        };
        s.drawObject2D = [](const DrawObject2D* o) { gRec.objects.push_back(o); };
        PkbSetDrawServices(&s);
    }
    // Takes the recorders out again, so that no later draw in the process reaches them.
    void TearDown() override { PkbSetDrawServices(nullptr); }
};

// Stand-ins for the objects the callbacks only hand on.
const auto* kSet = reinterpret_cast<const WqTextureTable*>(0x1000);
auto* const kWindowA = reinterpret_cast<MessageTextWindow*>(0x2000);
auto* const kWindowB = reinterpret_cast<MessageTextWindow*>(0x3000);

TEST_F(DrawCallbacks, SpriteDrawsTheCentredFullTextureQuadOnlyWithASetAndAnIndex) {
    // Index 0 counts as a real texture, while -1 means no image. The last case has a good index
    // but no set, which must also draw nothing.
    struct Case {
        const WqTextureTable* set;
        int32_t index;
        bool drawn;
    } cases[] = {{kSet, 3, true}, {kSet, 0, true}, {kSet, -1, false}, {nullptr, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Every case needs an empty record, since the counts below expect exactly one selection
        // and one quad.
        gRec = Recorded{};
        SpriteCallback sprite;
        sprite.SetPosition(100, 50);
        sprite.SetImage(40, 20, c.set, c.index, -30.0f);
        sprite.Apply(nullptr);
        if (!c.drawn) {
            EXPECT_TRUE(gRec.selected.empty());
            EXPECT_TRUE(gRec.quads.empty());
            continue;
        }
        ASSERT_EQ(gRec.selected.size(), 1u);
        EXPECT_EQ(gRec.selected[0].first, kSet);
        EXPECT_EQ(gRec.selected[0].second, c.index);
        ASSERT_EQ(gRec.quads.size(), 1u);
        const Quad& q = gRec.quads[0];
        // The position is the centre of the quad: 100 with width 40 spans 80 to 120, and 50 with
        // height 20 spans 40 to 60.
        EXPECT_EQ(q.x0, 80.0f);
        EXPECT_EQ(q.y0, 40.0f);
        EXPECT_EQ(q.x1, 120.0f);
        EXPECT_EQ(q.y1, 60.0f);
        EXPECT_EQ(q.u0, 0.0f);
        EXPECT_EQ(q.v0, 0.0f);
        EXPECT_EQ(q.u1, 1.0f);
        EXPECT_EQ(q.v1, 1.0f);
        EXPECT_EQ(q.depth, -30.0f);
    }
    // A new sprite has no image: nothing is drawn.
    SpriteCallback fresh;
    gRec = Recorded{};
    fresh.Apply(nullptr);
    EXPECT_TRUE(gRec.quads.empty());
}

TEST_F(DrawCallbacks, TextWindowKeepsItsTargetOnNullAndDrawsOnlyWhileEnabled) {
    TextWindowCallback cb;
    cb.Apply(nullptr);  // no target yet
    EXPECT_TRUE(gRec.windows.empty());
    cb.SetTarget(kWindowA);
    // Null leaves window A in place, so the next Apply draws A. Together with B that makes two
    // entries, and the disabled Apply at the end adds none.
    cb.SetTarget(nullptr);
    cb.Apply(nullptr);
    cb.SetTarget(kWindowB);
    cb.Apply(nullptr);
    cb.SetEnabled(false);
    cb.Apply(nullptr);
    EXPECT_EQ(gRec.windows, (std::vector<const void*>{kWindowA, kWindowB}));
}

TEST_F(DrawCallbacks, FontTakesTheDepthCurrentWhenItDrawsAndANullTargetDrawsNothing) {
    Font text;
    text.SetDepth(-5.0f);
    FontCallback cb;
    cb.SetTarget(&text);
    // The target is set once and the depth changes between draws, so a depth stored in SetTarget
    // would fail from the second round on.
    for (float depth : {-1000.0f, -30.0f, -1.0f}) {
        gRec.depth = depth;
        cb.Apply(nullptr);
        EXPECT_EQ(text.GetDepth(), depth);
    }
    cb.SetEnabled(false);
    gRec.depth = -30.0f;
    // The font gets a depth different from the service's -30, so an unchanged -5 proves that the
    // disabled callback did not touch it.
    text.SetDepth(-5.0f);
    cb.Apply(nullptr);
    EXPECT_EQ(text.GetDepth(), -5.0f);
    cb.SetEnabled(true);
    // Here null does replace the target, unlike in the text window callback, and the last Apply
    // has to cope with having none.
    cb.SetTarget(nullptr);
    EXPECT_EQ(cb.GetTarget(), nullptr);
    cb.Apply(nullptr);
}

TEST_F(DrawCallbacks, DrawObjectDrawsItsTargetWhileEnabled) {
    DrawObject2D object;
    DrawObjectCallback cb;
    // Of the three calls to Apply, this one has no target yet and the last one is disabled, so a
    // single entry is expected.
    cb.Apply(nullptr);
    cb.SetTarget(&object);
    cb.Apply(nullptr);
    cb.SetEnabled(false);
    cb.Apply(nullptr);
    EXPECT_EQ(gRec.objects, (std::vector<const void*>{&object}));
}

TEST_F(DrawCallbacks, WithoutServicesNothingIsDrawnAndTheGapIsSaidOnce) {
    // Removes the services that SetUp installed, leaving the callbacks with nothing to draw
    // through.
    PkbSetDrawServices(nullptr);
    SpriteCallback sprite;
    sprite.SetImage(8, 8, kSet, 1, -1.0f);
    TextWindowCallback window;
    window.SetTarget(kWindowA);
    Font text;
    text.SetDepth(-5.0f);
    FontCallback font;
    font.SetTarget(&text);
    ::testing::internal::CaptureStderr();
    // The second round repeats the same three calls and must stay silent: six calls, yet three
    // lines of output, one from each kind of callback.
    for (int i = 0; i < 2; ++i) {
        sprite.Apply(nullptr);
        window.Apply(nullptr);
        font.Apply(nullptr);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    // With no service to ask for the current depth, the font keeps the one it had.
    EXPECT_EQ(text.GetDepth(), -5.0f);
    EXPECT_TRUE(gRec.quads.empty() && gRec.windows.empty());
    size_t lines = 0;
    for (char ch : said) {
        lines += ch == '\n' ? 1 : 0;
    }
    EXPECT_EQ(lines, 3u) << said;
}

TEST_F(DrawCallbacks, EveryKindIsDestroyedThroughTheBase) {
    // The order matters: the memory manager is initialised before the heap scope opens, and the
    // scope outlives each new and delete below.
    host::resetPlatform();
    GetMemoryManager().Init();
    HeapScope scope(MemRootHeap(kHeapMode));
    PartModifier* kinds[] = {new TextWindowCallback, new FontCallback, new SpriteCallback,
                             new DrawObjectCallback};
    for (PartModifier* m : kinds) {
        m->Apply(nullptr);  // defaults draw nothing
        // Deleting through the base pointer relies on a virtual destructor in PartModifier.
        delete m;
    }
    EXPECT_TRUE(gRec.quads.empty() && gRec.windows.empty() && gRec.objects.empty());
}

}  // namespace
