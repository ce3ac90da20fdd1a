// The raster queue leaves out clears that change nothing the clears queued before them left
// (and the draws after those kept), and still counts their pixels as drawn (apart, as skipped
// clears, in the path counts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ge/Ge.h"
#include "platform/ge/RasterQueue.h"

namespace {

struct Clear {
    bool colour, stencil, depth;
    uint32_t rgbMask;  // bits kept
    int x0, x1;        // strip columns [x0, x1), 64 wide as a fast clear draws them
    uint8_t r, a;
    float z;
    int rowsDown = 0;  // the frame buffer starts this many rows down the first
};

struct Buffers {
    std::vector<uint32_t> fb = std::vector<uint32_t>(512 * 275, 0x12345678u);
    std::vector<uint16_t> zb = std::vector<uint16_t>(512 * 272, 0x1111);
};

ge::RasterSetup setupOf(Buffers& b, const Clear& c) {
    ge::RasterSetup s;
    s.fb = reinterpret_cast<uint8_t*>(b.fb.data() + c.rowsDown * 512);
    s.fbStride = 512;
    s.zb = b.zb.data();
    s.zbStride = 512;
    s.clipX0 = 0;
    s.clipX1 = 479;
    s.clipY0 = 0;
    s.clipY1 = 271;
    s.through = true;
    s.clear = s.fastClear = true;
    s.clearColour = c.colour;
    s.clearStencil = c.stencil;
    s.clearDepth = c.depth;
    s.rgbMask = c.rgbMask;
    return s;
}

ge::ScreenVertex at(float x, float y, const Clear& c) {
    ge::ScreenVertex v{};
    v.x = x;
    v.y = y;
    v.z = c.z;
    v.invW = 1;
    v.r = c.r;
    v.a = c.a;
    return v;
}

// Queues clear `c` with setup `s` as 64-pixel strips over rows [0, 272).
void queueStrips(ge::RasterQueue& q, const ge::RasterSetup& s, const Clear& c) {
    q.beginDraw(s);
    for (int x = c.x0; x < c.x1; x += 64)
        q.sprite(at(float(x), 0, c), at(float(std::min(x + 64, c.x1)), 272, c));
}

// Queues the clears, with a plain sprite after the first when `drawBetween`.
void queueClears(ge::RasterQueue& q, Buffers& b, const std::vector<Clear>& clears,
                 bool drawBetween) {
    for (size_t i = 0; i < clears.size(); ++i) {
        const Clear& c = clears[i];
        queueStrips(q, setupOf(b, c), c);
        if (i == 0 && drawBetween) {
            ge::RasterSetup plain = setupOf(b, c);
            plain.clear = plain.fastClear = false;
            q.beginDraw(plain);
            q.sprite(at(10, 10, c), at(20, 20, c));
        }
    }
}

TEST(RasterQueue, ClearsThatChangeNothingAreLeftOutButCounted) {
    const Clear full{true, true, true, 0, 0, 480, 40, 0, 0};
    const Clear depthStencil{false, true, true, 0, 0, 480, 99, 0, 0};
    struct Case {
        const char* name;
        std::vector<Clear> clears;
        bool drawBetween;
        size_t queued;
        uint64_t pixels;
    };
    const Case cases[] = {
        {"depth and stencil again", {full, depthStencil, depthStencil}, false, 8, 391680},
        {"the same clear again", {full, full}, false, 8, 261120},
        {"another depth", {full, {false, true, true, 0, 0, 480, 0, 0, 7}}, false, 16, 261120},
        {"another stencil", {full, {false, true, true, 0, 0, 480, 0, 9, 0}}, false, 16, 261120},
        {"another colour", {full, {true, false, false, 0, 0, 480, 41, 0, 0}}, false, 16, 261120},
        // The sprite between writes neither depth nor stencil.
        {"a draw in between", {full, depthStencil}, true, 9, 261220},
        {"a colour clear after a draw", {full, full}, true, 17, 261220},
        {"inside the first", {full, {false, true, true, 0, 64, 256, 0, 0, 0}}, false, 8, 182784},
        {"wider than the first",
         {{true, true, true, 0, 0, 256, 40, 0, 0}, depthStencil},
         false,
         8,
         200192},
        // The first kept bits the second writes.
        {"another buffer", {full, {true, true, true, 0, 0, 480, 40, 0, 0, 3}}, false, 16, 261120},
        {"masked first", {{true, true, true, 0x0000ff, 0, 480, 40, 0, 0}, full}, false, 16, 261120},
        {"masked second", {full, {true, true, true, 0x00ff00, 0, 480, 40, 0, 0}}, false, 8, 261120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffers b;
        ge::RasterQueue q;
        queueClears(q, b, c.clears, c.drawBetween);
        EXPECT_EQ(q.size(), c.queued);
        size_t strips = c.drawBetween ? 1 : 0;
        for (const Clear& k : c.clears)
            strips += size_t(k.x1 - k.x0 + 63) / 64;
        ge::RasterStats stats;
        EXPECT_EQ(q.flush(&stats), c.pixels);
        // The left-out strips are counted apart from the drawn ones.
        const int skipped = int(ge::RasterPath::ClearSkipped);
        EXPECT_EQ(stats.primitives[skipped], strips - c.queued);
        uint64_t drawn = 0;
        for (int i = 0; i < ge::kRasterPathCount; ++i)
            drawn += i == skipped ? 0 : stats.pixels[i];
        EXPECT_EQ(drawn + stats.pixels[skipped], c.pixels);
        EXPECT_EQ(stats.pixels[skipped] == 0, c.queued == strips);
        if (c.name == std::string("depth and stencil again")) {
            EXPECT_EQ(stats.pixels[skipped], 261120u);  // two of the three whole-screen clears
        }
        const Clear& last = c.clears.back();
        EXPECT_EQ(b.zb[size_t(100 * 512 + 70)], uint16_t(last.z));
    }
}

TEST(RasterQueue, ALeftOutClearLeavesTheBytesOfTheClearsBefore) {
    // Drawn with the queue's choice, and each clear flushed on its own.
    const std::vector<Clear> clears = {{true, true, true, 0, 0, 480, 40, 0, 0},
                                       {false, true, true, 0, 0, 480, 99, 0, 0},
                                       {true, false, true, 0, 64, 192, 40, 0, 0}};
    Buffers together, apart;
    ge::RasterQueue q;
    queueClears(q, together, clears, false);
    EXPECT_EQ(q.size(), 8u);
    q.flush();
    for (const Clear& c : clears) {
        queueClears(q, apart, {c}, false);
        q.flush();
    }
    EXPECT_EQ(together.fb, apart.fb);
    EXPECT_EQ(together.zb, apart.zb);
    EXPECT_EQ(together.fb[size_t(10 * 512 + 10)], 0x00000028u);
    EXPECT_EQ(together.fb[size_t(10 * 512 + 479)], 0x00000028u);
    EXPECT_EQ(together.fb[size_t(10 * 512 + 480)], 0x12345678u);
}

TEST(RasterQueue, AClearAfterADrawIsLeftOutOnlyWhenTheDrawKeptWhatTheClearWrites) {
    using host::PixelFormat;
    struct Case {
        const char* name;
        PixelFormat format;
        void (*draw)(ge::RasterSetup&);  // the sprite's setup between the two clears
        bool secondColour;               // the second clear writes colour too
        size_t queued;
    };
    auto plain = [](ge::RasterSetup&) {};
    auto depthTested = [](ge::RasterSetup& s) {
        s.depthTest = true;
        s.depthFunc = 1;
        s.depthWrite = false;
    };
    auto depthWritten = [](ge::RasterSetup& s) {
        s.depthTest = true;
        s.depthFunc = 1;
    };
    auto stencilled = [](ge::RasterSetup& s) {
        s.stencilTest = true;
        s.stencilFunc = 1;
        s.stencilRef = 0xff;
        s.zPass = 2;  // the reference replaces the stencil
    };
    auto logicOp = [](ge::RasterSetup& s) {
        s.logicOpOn = true;
        s.logicOp = 15;  // every bit set
    };
    auto otherTarget = [](ge::RasterSetup& s) { s.fb += 4 * 512 * 2; };
    auto clearMode = [](ge::RasterSetup& s) {
        s.clear = true;
        s.clearDepth = true;
    };
    const Case cases[] = {
        {"plain 8888", PixelFormat::P8888, plain, false, 9},
        {"plain 5551", PixelFormat::P5551, plain, false, 9},
        {"plain 4444", PixelFormat::P4444, plain, false, 9},
        // No stencil bits: the draw may have written every bit the first clear did.
        {"plain 5650", PixelFormat::P5650, plain, false, 17},
        {"depth tested, not written", PixelFormat::P5551, depthTested, false, 9},
        {"depth written", PixelFormat::P5551, depthWritten, false, 17},
        {"depth written 8888", PixelFormat::P8888, depthWritten, false, 17},
        {"stencil test 8888", PixelFormat::P8888, stencilled, false, 17},
        {"stencil test 5551", PixelFormat::P5551, stencilled, false, 17},
        {"stencil test 4444", PixelFormat::P4444, stencilled, false, 17},
        {"logic op", PixelFormat::P5551, logicOp, false, 17},
        {"logic op 8888", PixelFormat::P8888, logicOp, false, 17},
        {"colour cleared again", PixelFormat::P5551, plain, true, 17},
        {"colour cleared again 8888", PixelFormat::P8888, plain, true, 17},
        {"another target", PixelFormat::P5551, otherTarget, false, 17},
        {"a clear-mode sprite", PixelFormat::P8888, clearMode, false, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Clear first{true, true, true, 0, 0, 480, 40, 0, 0};
        const Clear second{c.secondColour, true, true, 0, 0, 480, 99, 0, 0};
        auto setup = [&](Buffers& b, const Clear& k) {
            ge::RasterSetup s = setupOf(b, k);
            s.fbFormat = c.format;
            s.fbBpp = c.format == PixelFormat::P8888 ? 4 : 2;
            s.stencilBits = c.format == PixelFormat::P8888   ? 8
                            : c.format == PixelFormat::P4444 ? 4
                            : c.format == PixelFormat::P5551 ? 1
                                                             : 0;
            return s;
        };
        auto draw = [&](Buffers& b, bool together) {
            ge::RasterQueue q;
            queueStrips(q, setup(b, first), first);
            if (!together)
                q.flush();
            ge::RasterSetup s = setup(b, first);
            s.clear = s.fastClear = false;
            c.draw(s);
            if (s.depthTest || s.clearDepth)
                s.zb = b.zb.data();
            q.beginDraw(s);
            Clear spot = first;
            spot.r = 200;
            spot.a = 0x80;
            spot.z = 500;
            q.sprite(at(10, 10, spot), at(30, 20, spot));
            if (!together)
                q.flush();
            queueStrips(q, setup(b, second), second);
            if (together) {
                EXPECT_EQ(q.size(), c.queued);
            }
            q.flush();
        };
        Buffers together, apart;
        draw(together, true);
        draw(apart, false);
        EXPECT_EQ(together.fb, apart.fb);
        EXPECT_EQ(together.zb, apart.zb);
    }
}

TEST(RasterQueue, ClearStripsSideBySideGiveTheBytesOfEachDrawnAlone) {
    struct Strip {
        float x0, x1, y0, y1;
        uint8_t r;
        float z;
    };
    struct Case {
        const char* name;
        std::vector<Strip> strips;
    };
    const Case cases[] = {
        {"one clear", {{0, 64, 0, 272, 7, 9}, {64, 128, 0, 272, 7, 9}, {128, 480, 0, 272, 7, 9}}},
        {"edges off the pixel centres",
         {{0.2f, 63.7f, 0, 272, 7, 9}, {63.9f, 130.4f, 0.3f, 272.2f, 7, 9}}},
        {"other rows", {{0, 64, 0, 272, 7, 9}, {64, 128, 0, 100, 7, 9}}},
        {"another colour", {{0, 64, 0, 272, 7, 9}, {64, 128, 0, 272, 8, 9}}},
        {"another depth", {{0, 64, 0, 272, 7, 9}, {64, 128, 0, 272, 7, 10}}},
        {"a gap", {{0, 64, 0, 272, 7, 9}, {70, 128, 0, 272, 7, 9}}},
        {"overlapping", {{0, 64, 0, 272, 7, 9}, {60, 128, 0, 272, 8, 9}}},
        {"right to left", {{64, 128, 0, 272, 7, 9}, {0, 64, 0, 272, 7, 9}}},
        {"past the clip", {{400, 470, 0, 272, 7, 9}, {470, 600, 0, 272, 7, 9}}},
    };
    for (const Case& c : cases) {
        for (int threads : {1, 4}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", threads " << threads);
            ge::setRasterThreads(threads);
            auto draw = [&](bool together) {
                Buffers b;
                ge::RasterQueue q;
                const Clear flags{true, true, true, 0, 0, 0, 0, 0, 0};
                // Together: the strips of one draw.
                for (const Strip& k : c.strips) {
                    if (!together || &k == &c.strips.front())
                        q.beginDraw(setupOf(b, flags));
                    ge::ScreenVertex a = at(k.x0, k.y0, flags), e = at(k.x1, k.y1, flags);
                    e.r = k.r;
                    e.z = k.z;
                    q.sprite(a, e);
                    if (!together)
                        q.flush();
                }
                // Sprites that pass no depth test, for work enough to be drawn in bands.
                ge::RasterSetup none = setupOf(b, flags);
                none.clear = none.fastClear = false;
                none.depthTest = true;
                none.depthFunc = 0;
                q.beginDraw(none);
                for (int i = 0; i < 3; ++i)
                    q.sprite(at(0, 0, flags), at(480, 272, flags));
                q.flush();
                return b;
            };
            const Buffers together = draw(true), apart = draw(false);
            EXPECT_EQ(together.fb, apart.fb);
            EXPECT_EQ(together.zb, apart.zb);
        }
    }
    ge::setRasterThreads(0);
}

TEST(RasterQueue, ClearsIntoADepthBufferInsideTheColourRowsAreAllDrawn) {
    // The depth rows lie in colour rows 100 on: a colour clear again writes over the depth.
    const Clear full{true, true, true, 0, 0, 480, 40, 0, 0x1234};
    const Clear colour{true, false, false, 0, 0, 480, 40, 0, 0};
    auto draw = [&](bool together) {
        Buffers b;
        ge::RasterQueue q;
        auto queue = [&](const Clear& c) {
            ge::RasterSetup s = setupOf(b, c);
            s.zb = reinterpret_cast<uint16_t*>(b.fb.data() + 100 * 512);
            queueStrips(q, s, c);
            if (!together)
                q.flush();
        };
        queue(full);
        queue(colour);
        if (together) {
            EXPECT_EQ(q.size(), 16u);
            q.flush();
        }
        return b.fb;
    };
    const std::vector<uint32_t> together = draw(true);
    EXPECT_EQ(together, draw(false));
    // Colour 40 over the depth 0x1234 two depth values make; the alpha (stencil) byte kept.
    EXPECT_EQ(together[size_t(100 * 512)], 0x12000028u);
}

TEST(RasterQueue, ADrawWhoseRowsReachTheDepthBufferKeepsTheNextDepthClear) {
    // The depth rows lie below colour row 280; the clears stop at row 271, the sprite between
    // them draws colour into rows 10 to 289.
    const Clear full{true, true, true, 0, 0, 480, 40, 0, 0x1234};
    const Clear depth{false, true, true, 0, 0, 480, 0, 0, 0x1234};
    auto draw = [&](bool together) {
        Buffers b;
        b.fb.resize(512 * 420, 0x12345678u);
        ge::RasterQueue q;
        auto clear = [&](const Clear& c) {
            ge::RasterSetup s = setupOf(b, c);
            s.zb = reinterpret_cast<uint16_t*>(b.fb.data() + 280 * 512);
            queueStrips(q, s, c);
            if (!together)
                q.flush();
        };
        clear(full);
        ge::RasterSetup s = setupOf(b, full);
        s.clear = s.fastClear = false;
        s.clipY1 = 299;
        q.beginDraw(s);
        q.sprite(at(10, 10, full), at(30, 290, full));
        if (!together)
            q.flush();
        clear(depth);
        if (together) {
            EXPECT_EQ(q.size(), 17u);
        }
        q.flush();
        return b.fb;
    };
    EXPECT_EQ(draw(true), draw(false));
}

// Which way flushes go as the two ways' paces, in ns a work unit, stand: 'T' for the threads,
// 'S' for the calling thread, one letter a flush.
std::string waysTaken(ge::FlushPace& pace, int flushes, double threadsNs, double serialNs) {
    std::string ways;
    for (int i = 0; i < flushes; ++i) {
        const bool threaded = pace.threaded();
        ways += threaded ? 'T' : 'S';
        pace.note(int64_t((threaded ? threadsNs : serialNs) * 1000), 1000);
    }
    return ways;
}

TEST(FlushPace, MeasuresBothWaysThenTakesTheFaster) {
    ge::FlushPace pace;
    // Threads three times faster: the calling thread's way is not tried again.
    EXPECT_EQ(waysTaken(pace, 40, 1, 3), "TS" + std::string(38, 'T'));
    ge::FlushPace slow;
    // Threads slower: tried after 16 flushes, then after 32, 64, ... as they stay slower.
    const std::string ways = waysTaken(slow, 2 + 16 + 32 + 64 + 1, 2, 1);
    std::string want = "TS";
    for (int gap : {16, 32, 64}) {
        want += std::string(size_t(gap - 1), 'S');
        want += 'T';
    }
    want += 'S';
    EXPECT_EQ(ways, want);
}

TEST(FlushPace, MeasuringTheCallingThreadFirstTriesTheThreadsAfterSixteenFlushes) {
    ge::FlushPace pace(false);
    EXPECT_FALSE(pace.prefersThreads());
    // Threads three times faster: measured at the 17th flush, then kept to.
    EXPECT_EQ(waysTaken(pace, 16, 1, 3), std::string(16, 'S'));
    EXPECT_FALSE(pace.prefersThreads());
    EXPECT_EQ(waysTaken(pace, 10, 1, 3), std::string(10, 'T'));
    EXPECT_TRUE(pace.prefersThreads());
    ge::FlushPace slow(false);
    // Threads slower: tried at the 17th flush, then after 32.
    EXPECT_EQ(waysTaken(slow, 1 + 16 + 32 + 1, 2, 1),
              std::string(16, 'S') + "T" + std::string(31, 'S') + "T" + "S");
}

TEST(FlushPace, FollowsALoadThatComesAndGoes) {
    ge::FlushPace pace;
    EXPECT_EQ(waysTaken(pace, 10, 1, 1.5), "TS" + std::string(8, 'T'));
    // The machine busy: the threads' first slow flush takes their pace past the calling
    // thread's.
    EXPECT_EQ(waysTaken(pace, 16, 4, 1.5), "T" + std::string(15, 'S'));
    // Idle again: the threads are tried 32 flushes after the last try (the calling thread's
    // first measure, which lost and doubled the wait) and win; the calling thread's way, which
    // they beat by less than twice, is then tried after 16 flushes, then after 32.
    EXPECT_EQ(waysTaken(pace, 60, 1, 1.5), std::string(7, 'S') + std::string(16, 'T') + "S" +
                                               std::string(31, 'T') + "S" + std::string(4, 'T'));
}

TEST(FlushPace, AFlushOfNoWorkLeavesThePaces) {
    ge::FlushPace pace;
    EXPECT_TRUE(pace.threaded());
    pace.note(5000, 0);
    EXPECT_TRUE(pace.threaded());  // still unmeasured: the threads again
}

}  // namespace
