#include "platform/ge/RasterQueue.h"

#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/base/HostThreadPlacement.h"
#include "platform/ge/RasterWorkers.h"

namespace ge {

namespace {
// A thread joins a flush for each this many pixels of work: a woken thread costs about as much
// as drawing a few tens of thousands of pixels.
constexpr uint64_t kWorkPerThread = 49152;
// Batches of less work (pixels covered) are drawn on the calling thread: every band sets up
// again each primitive it crosses and waking helpers costs tens of microseconds, so smaller menu
// flushes took longer on two threads than on one.
constexpr uint64_t kThreadedWork = 131072;
// Batches of at least this much work keep a pace of their own (see FlushPace): their bands gain
// more than those of smaller ones, which on a busy machine may lose while they still win.
constexpr uint64_t kLargeWork = 262144;
// Clear rectangles are filled at memory speed: they count this much less.
constexpr uint64_t kClearShare = 16;
// A layer of one colour at one depth over rows held as runs (see HeldRows) costs a few
// operations a row, whatever its width: it counts this much a row.
constexpr uint64_t kHeldRowWork = 16;
// Bands a threaded flush is cut into, per thread, and the fewest rows of a band: more bands
// even out the threads' shares, but each primitive is set up again in every band it crosses.
constexpr int kBandsPerThread = 2;
constexpr int kMinBandRows = 8;
// Bands are handed out in order, the first larger than the last: band k of n gets a share of
// the work in proportion to 1 + g (1 - 2k / (n - 1)), with g = kBandTaper / 5. A thread that
// joins late, or draws a band whose primitives cost more than counted, is then caught up by
// the small bands at the end rather than ending alone.
constexpr uint64_t kBandTaper = 4;

// Pixels of triangles of one colour (filled as words, see Rasterizer::fillTriangle) count this
// much less, and those of pictures drawn a texel to a pixel (copied a row of texels at a time)
// kRunShare less; those of a linear-filtered level (four texels mixed a pixel) kLinearCost more.
constexpr uint64_t kFillShare = 8;
// Clear strips the drawing thread draws as one at most: it waits for as many primitives after a
// clear (and for one after any other, which may make a pair with it).
constexpr uint32_t kStripsAtOnce = 32;
// A flush that finds the drawing thread still this much work (pixels covered) from the end of
// its batch stops it and draws the rest in kCutBands bands on both threads: the wait for one
// thread is longer than the cut's cost (each band sets up again the primitives it crosses).
constexpr uint64_t kCutWork = 32768;
constexpr int kCutBands = 4;
// Primitives the queueing thread publishes at a time.
constexpr size_t kPublishStep = 8;
// Primitives and draws a published batch holds before it is flushed to make room (its storage
// cannot grow while the drawing thread reads it); the room doubles at each such flush.
constexpr size_t kStreamPrims = 4096, kStreamSetups = 512;
// How long the drawing thread waits for the next batch before it sleeps: a woken thread starts
// tens of microseconds late, a list's drawing is about that long.
constexpr auto kStreamIdle = std::chrono::microseconds(150);
// Batches at most that find the drawing thread asleep and leave it so, after wakes that came too
// late (the flush drew the batch itself).
constexpr int kMostWakeSkips = 64;
constexpr uint64_t kRunShare = 4;
constexpr uint64_t kLinearCost = 4;
// A triangle in perspective is set up (edges, and texel and colour steps over 1/w) in about the
// time of this many pixels: the battle's close-ups queue hundreds of small ones a list, which
// took twice as long as their pixels alone counted.
constexpr uint64_t kTriangleSetupWork = 256;

// The work of a triangle covering `area` pixels: kLinearCost times its pixels for a linear
// level of many texel values, kFillShare less for one colour, kRunShare less for nearest texels of
// one colour at one w and one depth, else its pixels.
uint64_t triangleWork(const RasterSetup& s, const ScreenVertex* const* v, uint64_t area) {
    host::PreparedTexture::Level level;
    const bool oneLevel =
        s.textured && s.prepared.fixedLevel() && s.prepared.singleLevel(0.0f, level);
    if (oneLevel && level.linear && !level.uniform)
        return area * kLinearCost;
    if (!(s.fast || s.fast16) || s.clear || s.fog || s.secondary || s.alphaTest)
        return area;
    auto sameColour = [](const ScreenVertex& a, const ScreenVertex& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    if (!s.flat && (!sameColour(*v[0], *v[1]) || !sameColour(*v[0], *v[2])))
        return area;
    if (!s.textured)
        return area / kFillShare;
    if (!oneLevel)
        return area;
    if (level.uniform)
        return area / kFillShare;
    const bool oneW = s.through || (v[0]->invW == v[1]->invW && v[0]->invW == v[2]->invW);
    const bool oneZ = !s.depthTest || (v[0]->z == v[1]->z && v[0]->z == v[2]->z);
    return oneW && oneZ ? area / kRunShare : area;
}

// Whether a triangle is drawn as one colour at one depth: the layers of menus, which rows held
// as runs take a row at a time.
bool oneColourLayer(const RasterSetup& s, const ScreenVertex* const* v) {
    if (!(s.fast || s.fast16) || s.clear || s.fog || s.secondary || v[0]->z != v[1]->z ||
        v[0]->z != v[2]->z)
        return false;
    auto sameColour = [](const ScreenVertex& a, const ScreenVertex& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    if (!s.flat && (!sameColour(*v[0], *v[1]) || !sameColour(*v[0], *v[2])))
        return false;
    host::PreparedTexture::Level level;
    return !s.textured || (s.prepared.fixedLevel() && s.prepared.singleLevel(0.0f, level) &&
                           level.uniform && !level.linear);
}

// Whether a textured triangle tests one depth without writing it: a movie's picture, which
// tests a held clear's depth (see Rasterizer::fastTriangle).
bool testsOneDepth(const RasterSetup& s, const ScreenVertex* const* v) {
    return (s.fast || s.fast16) && s.textured && s.depthTest && !s.depthWrite && !s.clear &&
           !s.fog && !s.secondary && v[0]->z == v[1]->z && v[0]->z == v[2]->z;
}

inline int rowOf(float y, bool up) {
    if (!(std::fabs(y) < 1e6f))
        return up ? 1 << 20 : -(1 << 20);
    return up ? ceilToInt(y) + 1 : floorToInt(y) - 1;
}

// The first row whose pixel centre a triangle with top `y` covers, rounded as the rasteriser
// rounds its corners (to 1/16 pixel); where its rows start, unlike rowOf's margin.
inline int firstCentreRow(float y) {
    return int((int64_t(std::floor(y * 16.0f + 0.5f)) + 7) >> 4);
}
}  // namespace

namespace {
std::atomic<bool> g_streamAlways{false};
std::atomic<uint64_t> g_streamed{0};
std::atomic<uint64_t> g_banded{0};
std::atomic<uint32_t> g_cutAt{0};
std::atomic<uint64_t> g_cut{0};
}  // namespace

void setRasterStreamCutAt(uint32_t at) {
    g_cutAt.store(at);
}
uint64_t rasterCutBatches() {
    return g_cut.load();
}

void setRasterStreamAlways(bool on) {
    g_streamAlways.store(on);
}
uint64_t rasterStreamedBatches() {
    return g_streamed.load();
}
uint64_t rasterBandedFlushes() {
    return g_banded.load();
}

void RasterQueue::addTarget(const uint8_t* base, size_t rowBytes, int rows) {
    if (!bandsDisjoint_ || rows <= 0)
        return;
    const Target t{base, base + rowBytes * size_t(rows), base, rowBytes};
    for (Target& o : targets_) {
        if (t.lo >= o.hi || t.hi <= o.lo)
            continue;
        if (o.base != t.base || o.rowBytes != t.rowBytes) {
            bandsDisjoint_ = false;
            return;
        }
        o.hi = std::max(o.hi, t.hi);
        return;
    }
    constexpr size_t kMaxTargets = 16;
    if (targets_.size() == kMaxTargets) {
        bandsDisjoint_ = false;
        return;
    }
    targets_.push_back(t);
}

void RasterQueue::beginDraw(const RasterSetup& setup, bool sameAsLast) {
    if (sameAsLast && !setups_.empty())
        return;  // its targets and writes are noted already
    if (streaming_ && setups_.size() == setups_.capacity())
        splitBatch();
    setups_.push_back(setup);
    if (setup.clipY0 <= setup.clipY1) {
        addTarget(setup.fb, size_t(setup.fbStride) * size_t(setup.fbBpp), setup.clipY1 + 1);
        if (setup.zb)
            addTarget(reinterpret_cast<const uint8_t*>(setup.zb), size_t(setup.zbStride) * 2,
                      setup.clipY1 + 1);
    }
    if (setup.writeLo != setup.writeHi) {
        writeLo_ = writeLo_ == writeHi_ ? setup.writeLo : std::min(writeLo_, setup.writeLo);
        writeHi_ = std::max(writeHi_, setup.writeHi);
    }
}

bool RasterQueue::mayWrite(uint32_t addr, uint64_t bytes) const {
    if (prims_.empty() || writeLo_ == writeHi_ || bytes == 0)
        return false;
    return uint64_t(addr) < writeHi_ && uint64_t(addr) + bytes > writeLo_;
}

bool RasterQueue::clearChangesNothing(const RasterSetup& s, const ScreenVertex& a,
                                      const ScreenVertex& b) {
    PixelRect r;
    if (!spritePixels(s, s.clipY0, s.clipY1, a, b, r))
        return false;  // it draws nothing
    LastClear& last = lastClear_;
    if (s.zb && s.clipY1 >= 0) {
        // Depth rows inside the colour rows: a fill of one undoes the other's, nothing is left
        // out.
        const auto* fb = s.fb;
        const auto* zb = reinterpret_cast<const uint8_t*>(s.zb);
        const size_t rows = size_t(s.clipY1) + 1;
        if (zb < fb + rows * size_t(s.fbStride) * size_t(s.fbBpp) &&
            fb < zb + rows * size_t(s.zbStride) * 2) {
            last.valid = false;
            return false;
        }
    }
    const ClearFill fill = clearFillOf(s, b);
    const bool sameTargets = last.valid && last.fb == s.fb && last.fbStride == s.fbStride &&
                             last.fbFormat == s.fbFormat &&
                             (!fill.depth || (last.zb == s.zb && last.zbStride == s.zbStride));
    if (sameTargets) {
        const PixelRect& l = last.rect;
        if (r.x0 >= l.x0 && r.x1 <= l.x1 && r.y0 >= l.y0 && r.y1 <= l.y1 &&
            clearFillCovers(last.fill, fill)) {
            unchangedPixels_ += uint64_t(r.x1 - r.x0 + 1) * uint64_t(r.y1 - r.y0 + 1);
            ++unchangedClears_;
            return true;
        }
        // The strips of one clear side by side make one rectangle.
        const bool beside = r.y0 == l.y0 && r.y1 == l.y1 && (r.x0 == l.x1 + 1 || r.x1 + 1 == l.x0);
        const bool below = r.x0 == l.x0 && r.x1 == l.x1 && (r.y0 == l.y1 + 1 || r.y1 + 1 == l.y0);
        if ((beside || below) &&
            (!last.fill.depth || (last.zb == s.zb && last.zbStride == s.zbStride)) &&
            clearFillsEqual(last.fill, fill)) {
            last.rect = PixelRect{std::min(l.x0, r.x0), std::max(l.x1, r.x1), std::min(l.y0, r.y0),
                                  std::max(l.y1, r.y1)};
            return false;
        }
    }
    last = LastClear{true, s.fb, s.fbStride, s.fbFormat, s.zb, s.zbStride, fill, r};
    return false;
}

void RasterQueue::drawnOverLastClear(const RasterSetup& s) {
    LastClear& last = lastClear_;
    if (!last.valid)
        return;
    const bool writesDepth = s.depthTest && s.depthWrite;
    bool apart = !s.clear && s.fb == last.fb && s.fbStride == last.fbStride &&
                 s.fbFormat == last.fbFormat &&
                 (!writesDepth || (s.zb == last.zb && s.zbStride == last.zbStride));
    if (apart && last.zb) {
        // The draw's colour rows must miss the depth rows (and its depth rows the colour rows).
        const size_t rows = size_t(std::max(s.clipY1, last.rect.y1)) + 1;
        const auto* zb = reinterpret_cast<const uint8_t*>(last.zb);
        apart = zb >= s.fb + rows * size_t(s.fbStride) * size_t(s.fbBpp) ||
                s.fb >= zb + rows * size_t(last.zbStride) * 2;
    }
    if (!apart) {
        last.valid = false;
        return;
    }
    ClearFill& f = last.fill;
    if (writesDepth)
        f.depth = false;
    // The colour bits a draw may write: all but the stencil bits without a stencil test or
    // logic op (the write masks are not counted on).
    const bool wide = s.fbFormat == host::PixelFormat::P8888;
    const uint32_t all = wide ? 0xffffffffu : 0xffffu;
    const uint32_t colour =
        wide ? 0x00ffffffu : host::encodePixel(s.fbFormat, host::Rgba{255, 255, 255, 0}) & all;
    const uint32_t written = s.stencilTest || s.logicOpOn ? all : colour;
    if (f.colour) {
        f.keep |= written;
        for (auto& row : f.value)
            for (uint32_t& v : row)
                v &= ~written;
        f.colour = (f.keep & all) != all;
    }
    last.valid = f.colour || f.depth;
}

void RasterQueue::push(Kind kind, int vertices, const ScreenVertex* const* v) {
    if (streaming_ && prims_.size() == prims_.capacity()) {
        const RasterSetup current = setups_.back();
        splitBatch();
        beginDraw(current);
    }
    const RasterSetup& s = setups_.back();
    if (kind == Kind::Sprite && s.clear && s.fastClear) {
        if (clearChangesNothing(s, *v[0], *v[1]))
            return;
        clearQueued_ = true;
    } else {
        drawnOverLastClear(s);
    }
    float lo = v[0]->y, hi = v[0]->y, left = v[0]->x, right = v[0]->x;
    for (int i = 1; i < vertices; ++i) {
        lo = std::min(lo, v[i]->y);
        hi = std::max(hi, v[i]->y);
        left = std::min(left, v[i]->x);
        right = std::max(right, v[i]->x);
    }
    const int yLo = std::max(rowOf(lo, false), s.clipY0);
    const int yHi = std::min(rowOf(hi, true), s.clipY1);
    if (yLo > yHi)
        return;
    int x0 = std::max(rowOf(left, false), s.clipX0), x1 = std::min(rowOf(right, true), s.clipX1);
    uint64_t area = x0 <= x1 ? uint64_t(x1 - x0 + 1) * uint64_t(yHi - yLo + 1) : 0;
    uint64_t work = s.clear && s.fastClear   ? area / kClearShare
                    : kind == Kind::Triangle ? triangleWork(s, v, area)
                                             : area;
    if (clearQueued_ && kind == Kind::Triangle && oneColourLayer(s, v)) {
        layerQueued_ = true;
        work = std::min(work, uint64_t(yHi - yLo + 1) * kHeldRowWork);
    } else if (clearQueued_ && kind == Kind::Triangle && testsOneDepth(s, v)) {
        pictureQueued_ = true;
    }
    if (kind == Kind::Triangle && !s.through)
        work += kTriangleSetupWork;
    work_ += work;
    if ((work_ >= kThreadedWork && work_ - work < kThreadedWork) ||
        (work_ >= kLargeWork && work_ - work < kLargeWork))
        prepareBands();
    if (prims_.empty() || yLo < yLo_)
        yLo_ = yLo;
    if (prims_.empty() || yHi > yHi_)
        yHi_ = yHi;
    Prim& p = prims_.emplace_back();
    p.kind = kind;
    p.setup = uint32_t(setups_.size() - 1);
    p.yLo = yLo;
    p.yHi = yHi;
    // A band that holds none of a triangle's or sprite's rows rejects it as the general path's:
    // the band of its first row counts it, as one thread counts it once under the path that
    // draws it.
    p.yCount = !(std::fabs(lo) < 1e6f)  ? yLo
               : kind == Kind::Triangle ? std::clamp(firstCentreRow(lo), yLo, yHi)
               : kind == Kind::Sprite   ? std::clamp(ceilToInt(lo - 0.5f), yLo, yHi)
                                        : yLo;
    p.work = uint32_t(std::min<uint64_t>(work, 0xffffffffu));
    for (int i = 0; i < vertices; ++i)
        p.v[i] = *v[i];
    publish();
}

void RasterQueue::triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    const ScreenVertex* v[3] = {&a, &b, &c};
    push(Kind::Triangle, 3, v);
}
void RasterQueue::sprite(const ScreenVertex& a, const ScreenVertex& b) {
    const ScreenVertex* v[2] = {&a, &b};
    push(Kind::Sprite, 2, v);
}
void RasterQueue::line(const ScreenVertex& a, const ScreenVertex& b) {
    const ScreenVertex* v[2] = {&a, &b};
    push(Kind::Line, 2, v);
}
void RasterQueue::point(const ScreenVertex& v) {
    const ScreenVertex* p = &v;
    push(Kind::Point, 1, &p);
}

void RasterQueue::drawPrim(const Prim& p, Rasterizer& r) const {
    switch (p.kind) {
        case Kind::Triangle:
            r.triangle(p.v[0], p.v[1], p.v[2]);
            break;
        case Kind::Sprite:
            r.sprite(p.v[0], p.v[1]);
            break;
        case Kind::Line:
            r.line(p.v[0], p.v[1]);
            break;
        case Kind::Point:
            r.point(p.v[0]);
            break;
    }
}

bool RasterQueue::drawPair(const Prim* prims, uint32_t i, bool holding, Rasterizer& r) {
    const Prim &p = prims[i], &q = prims[i + 1];
    return holding && p.kind == Kind::Triangle && q.kind == Kind::Triangle && p.setup == q.setup &&
           (r.trianglePair(p.v, q.v) || r.texelRunPair(p.v, q.v));
}

uint32_t RasterQueue::drawClearStrips(const Prim* prims, const RasterSetup* setups, uint32_t i,
                                      uint32_t most, Rasterizer& r) {
    const Prim& p = prims[i];
    const RasterSetup& s = setups[p.setup];
    PixelRect rect;
    if (most < 2 || p.kind != Kind::Sprite || !s.clear || !s.fastClear ||
        !spritePixels(s, s.clipY0, s.clipY1, p.v[0], p.v[1], rect))
        return 0;
    // The fill comes from the second corner.
    auto sameFill = [](const ScreenVertex& a, const ScreenVertex& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.z == b.z;
    };
    uint32_t n = 1;
    float right = std::max(p.v[0].x, p.v[1].x);
    for (; n < most; ++n) {
        const Prim& q = prims[i + n];
        PixelRect next;
        if (q.kind != Kind::Sprite || q.setup != p.setup || !sameFill(p.v[1], q.v[1]) ||
            !spritePixels(s, s.clipY0, s.clipY1, q.v[0], q.v[1], next) || next.x0 != rect.x1 + 1 ||
            next.y0 != rect.y0 || next.y1 != rect.y1)
            break;
        rect.x1 = next.x1;
        right = std::max(q.v[0].x, q.v[1].x);
    }
    if (n < 2)
        return 0;
    // Pixels whose centres lie in [left, right) of the first strip's rows: those of the strips.
    ScreenVertex a = p.v[0], b = p.v[1];
    (a.x < b.x ? b : a).x = right;
    r.sprite(a, b);
    return n;
}

void RasterQueue::cutBands(int count, uint32_t from) {
    // Work per row: each primitive's spread evenly over its rows (a difference array).
    const int rows = yHi_ - yLo_ + 1;
    rowWork_.assign(size_t(rows) + 1, 0);
    host::HostVector<int64_t>& delta = rowDelta_;
    delta.assign(size_t(rows) + 1, 0);
    const uint32_t end = uint32_t(prims_.size());
    for (uint32_t i = from; i < end; ++i) {
        const Prim& p = prims_[i];
        const int64_t share = int64_t(p.work / uint32_t(p.yHi - p.yLo + 1)) + 1;
        delta[size_t(p.yLo - yLo_)] += share;
        delta[size_t(p.yHi - yLo_ + 1)] -= share;
    }
    uint64_t total = 0;
    int64_t running = 0;
    for (int r = 0; r < rows; ++r) {
        running += delta[size_t(r)];
        rowWork_[size_t(r)] = uint64_t(running);
        total += uint64_t(running);
    }
    // Rows cut where the running work passes the tapered shares of the bands so far: for the
    // first k bands of n, (k + g (k - k (k - 1) / (n - 1))) / n of the total.
    bandStart_.clear();
    bandStart_.push_back(yLo_);
    rowBand_.assign(size_t(rows), 0);
    const double n = double(count), g = double(kBandTaper) / 5.0;
    uint64_t done = 0;
    int start = 0;
    for (int r = 0; r < rows; ++r) {
        done += rowWork_[size_t(r)];
        const int band = int(bandStart_.size()) - 1;
        rowBand_[size_t(r)] = band;
        const double k = double(band + 1);
        const bool full =
            count > 1 && double(done) * n >= double(total) * (k + g * (k - k * (k - 1) / (n - 1)));
        if (full && r + 1 - start >= kMinBandRows && r + 1 < rows && band + 1 < count) {
            bandStart_.push_back(yLo_ + r + 1);
            start = r + 1;
        }
    }
    bandStart_.push_back(yHi_ + 1);
    // Each band's primitives, in list order.
    const size_t bands = bandStart_.size() - 1;
    bandFirst_.assign(bands + 1, 0);
    for (uint32_t i = from; i < end; ++i)
        for (int b = rowBand_[size_t(prims_[i].yLo - yLo_)];
             b <= rowBand_[size_t(prims_[i].yHi - yLo_)]; ++b)
            ++bandFirst_[size_t(b) + 1];
    for (size_t b = 0; b < bands; ++b)
        bandFirst_[b + 1] += bandFirst_[b];
    bandPrims_.resize(bandFirst_[bands]);
    host::HostVector<uint32_t>& next = bandFill_;
    next.assign(bandFirst_.begin(), bandFirst_.end() - 1);
    for (uint32_t i = from; i < end; ++i) {
        const Prim& p = prims_[i];
        for (int b = rowBand_[size_t(p.yLo - yLo_)]; b <= rowBand_[size_t(p.yHi - yLo_)]; ++b)
            bandPrims_[next[size_t(b)]++] = i;
    }
}

bool RasterQueue::startHolding() {
    if (!clearQueued_ || !(layerQueued_ || pictureQueued_) || !bandsDisjoint_)
        return false;
    // One colour buffer, and one depth buffer for the draws that use depth.
    const RasterSetup& first = setups_.front();
    const RasterSetup* depth = nullptr;
    int rows = 0;
    for (const RasterSetup& s : setups_) {
        if (s.fb != first.fb || s.fbStride != first.fbStride || s.fbFormat != first.fbFormat ||
            s.clipX1 >= 4096)
            return false;
        if (s.zb) {
            if (!depth)
                depth = &s;
            else if (s.zb != depth->zb || s.zbStride != depth->zbStride)
                return false;
        }
        rows = std::max(rows, s.clipY1 + 1);
    }
    if (!depth || rows <= 0)
        return false;
    // Colour and depth rows apart: a row's runs are stored in two places no other row touches.
    const auto* fb = first.fb;
    const auto* zb = reinterpret_cast<const uint8_t*>(depth->zb);
    if (zb < fb + size_t(rows) * size_t(first.fbStride) * size_t(first.fbBpp) &&
        fb < zb + size_t(rows) * size_t(depth->zbStride) * 2)
        return false;
    held_.begin(first.fb, first.fbStride, first.fbBpp, depth->zb, depth->zbStride, rows);
    return true;
}

void RasterQueue::drawBand(void* self, int band) {
    RasterQueue& q = *static_cast<RasterQueue*>(self);
    const int y0 = q.bandStart_[size_t(band)], y1 = q.bandStart_[size_t(band) + 1] - 1;
    uint64_t pixels = 0;
    RasterStats* stats = q.counting_ ? &q.bandStats_[size_t(band)] : nullptr;
    HeldRows* const held = q.bandHeld_;
    if (q.bandOut_)
        q.bandOut_->writeOut(y0, y1);
    const uint32_t end = q.bandFirst_[size_t(band) + 1];
    for (uint32_t k = q.bandFirst_[size_t(band)]; k < end; ++k) {
        const uint32_t i = q.bandPrims_[k];
        const Prim& p = q.prims_[i];
        Rasterizer r(q.setups_[p.setup], y0, y1);
        if (held)
            r.holdRows(held);
        // A primitive counts in the band of its first row.
        int counted = p.yCount >= y0 && p.yCount <= y1;
        uint32_t strips = 0;
        if (p.kind == Kind::Sprite && q.setups_[p.setup].clear) {
            uint32_t next = 1;  // the primitives in list order that follow in this band
            while (next < 32 && k + next < end && q.bandPrims_[k + next] == i + next)
                ++next;
            strips = q.drawClearStrips(q.prims_.data(), q.setups_.data(), i, next, r);
        }
        if (strips > 0) {
            for (uint32_t m = 1; m < strips; ++m) {
                const int first = q.prims_[i + m].yCount;
                counted += first >= y0 && first <= y1;
            }
            k += strips - 1;
        } else if (k + 1 < end && q.bandPrims_[k + 1] == i + 1 &&
                   q.drawPair(q.prims_.data(), i, held != nullptr, r)) {
            const int second = q.prims_[i + 1].yCount;
            counted += second >= y0 && second <= y1;
            ++k;
        } else {
            q.drawPrim(p, r);
        }
        pixels += r.pixels;
        if (stats) {
            stats->primitives[int(r.path)] += uint64_t(counted);
            stats->pixels[int(r.path)] += r.pixels;
        }
    }
    if (held)
        held->writeOut(y0, y1);
    q.bandPixels_[size_t(band)] = pixels;
}

void RasterQueue::drawBands() {
    const int bands = int(bandStart_.size()) - 1;
    for (int b = nextBand_.fetch_add(1, std::memory_order_relaxed); b < bands;
         b = nextBand_.fetch_add(1, std::memory_order_relaxed))
        drawBand(this, b);
}

uint64_t RasterQueue::flush(RasterStats* stats) {
    const bool paced = paced_, streamed = streaming_;
    paced_ = false;
    uint64_t pixels = unchangedPixels_ + carriedPixels_;
    if (stats) {
        stats->primitives[int(RasterPath::ClearSkipped)] += unchangedClears_;
        stats->pixels[int(RasterPath::ClearSkipped)] += unchangedPixels_;
        stats->add(carriedStats_);
    }
    carriedPixels_ = 0;
    carriedStats_ = RasterStats{};
    bool drawn = false;
    counting_ = stats != nullptr;
    if (streaming_)
        drawn = takeBack();
    if (drawn) {
        readElsewhere_ = true;
        pixels += stream_.pixels;
        if (stats)
            stats->add(stream_.stats);
        if (cutBands_ > 0) {
            for (uint64_t n : bandPixels_)
                pixels += n;
            if (stats)
                for (const RasterStats& b : bandStats_)
                    stats->add(b);
        }
    }
    if (woke_) {
        wakeBackoff_ = drawn ? 0 : std::min(std::max(wakeBackoff_ * 2, 1), kMostWakeSkips);
        wakeSkips_ = wakeBackoff_;
        woke_ = false;
    }
    // Read by the drawing thread when it claims the next batch.
    holdNext_ = clearQueued_ && (layerQueued_ || pictureQueued_) && bandsDisjoint_;
    bandNext_ = work_ >= kLargeWork && bandsDisjoint_;
    const bool afterMid = midNext_;  // which of streamPaces_ chose this batch's way
    midNext_ = work_ >= kThreadedWork && bandsDisjoint_;
    if (streaming_)
        nextBatch();
    RasterWorkers& workers = RasterWorkers::instance();
    if (!prims_.empty() && !drawn) {
        holding_ = startHolding();
        // With every core (setting 0) the pace picks the way; a count asked for is kept to.
        // Batches under kLargeWork alone start no helper: in a short run the threads' start
        // costs more than a few such batches gain.
        const bool mayThread = work_ >= kThreadedWork && bandsDisjoint_ &&
                               workers.threadCount() > 1 &&
                               (work_ >= kLargeWork || workers.started());
        const bool choice = mayThread && workers.threadsSetting() == 0;
        FlushPace& pace = paces_[work_ >= kLargeWork];
        const bool threaded = mayThread && (!choice || pace.threaded());
        const auto start =
            choice ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
        if (!threaded) {
            for (uint32_t i = 0; i < uint32_t(prims_.size()); ++i) {
                const Prim& p = prims_[i];
                Rasterizer r(setups_[p.setup]);
                if (holding_)
                    r.holdRows(&held_);
                uint32_t count = drawClearStrips(prims_.data(), setups_.data(), i,
                                                 uint32_t(prims_.size()) - i, r);
                if (count > 0) {
                    i += count - 1;
                } else if (i + 1 < prims_.size() && drawPair(prims_.data(), i, holding_, r)) {
                    count = 2;
                    ++i;
                } else {
                    count = 1;
                    drawPrim(p, r);
                }
                pixels += r.pixels;
                if (stats) {
                    stats->primitives[int(r.path)] += uint64_t(count);
                    stats->pixels[int(r.path)] += r.pixels;
                }
            }
            if (holding_)
                held_.writeOut(0, 1 << 20);
        } else {
            const int threads = int(
                std::clamp<uint64_t>(work_ / kWorkPerThread, 2, uint64_t(workers.threadCount())));
            cutBands(threads * kBandsPerThread);
            const int bands = int(bandStart_.size()) - 1;
            bandPixels_.assign(size_t(bands), 0);
            if (counting_)
                bandStats_.assign(size_t(bands), RasterStats{});
            bandHeld_ = holding_ ? &held_ : nullptr;
            bandOut_ = nullptr;
            workers.run(bands, &RasterQueue::drawBand, this, threads);
            readElsewhere_ = true;
            g_banded.fetch_add(1, std::memory_order_relaxed);
            for (uint64_t n : bandPixels_)
                pixels += n;
            if (counting_)
                for (const RasterStats& b : bandStats_)
                    stats->add(b);
        }
        if (choice)
            pace.note(std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count(),
                      work_);
    }
    // A batch the drawing thread came too late for says nothing of drawing while queued. Timed
    // from its first primitive: the list is read more slowly while the thread reads the batch
    // (the lines it shares with the queueing thread), which a time from the flush leaves out.
    if (paced && (drawn || !streamed))
        streamPaces_[afterMid].note(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now() - batchStart_)
                                        .count(),
                                    work_);
    // The next batch's way is chosen now: a sleeping drawing thread woken here starts while
    // the game runs, not tens of microseconds into the next list.
    nextChosen_ = false;
    if (threadStarted_ && !bandNext_ && RasterWorkers::instance().threadCount() > 1) {
        nextChosen_ = true;
        nextStreams_ = streamPaces_[midNext_].threaded();
        if (nextStreams_)
            wakeThread();
    }
    discard();
    return pixels;
}

void RasterQueue::prepareBands() {
    RasterWorkers& workers = RasterWorkers::instance();
    if (streaming_ || !bandsDisjoint_ || workers.threadCount() < 2 ||
        (work_ < kLargeWork && !workers.started()) ||
        (workers.threadsSetting() == 0 && !paces_[work_ >= kLargeWork].prefersThreads()))
        return;
    workers.prepare(int(std::min<uint64_t>(work_ / kWorkPerThread, workers.threadCount())) - 1);
}

bool FlushPace::prefersThreads() const {
    const double t = pace_[1], s = pace_[0];
    return t == 0 || s == 0 ? threadsFirst_ && t == 0 : t < s;
}

bool FlushPace::threaded() {
    const double t = pace_[1], s = pace_[0];
    if (t == 0 || s == 0) {
        if (!threadsFirst_ && s != 0 && ++sinceProbe_ < probeAfter_) {
            probing_ = false;
            return threaded_ = false;
        }
        sinceProbe_ = 0;
        probing_ = true;  // each way measured once, the threads first unless told otherwise
        return threaded_ = threadsFirst_ ? t == 0 : s != 0;
    }
    const bool faster = t < s;
    probing_ = (!faster || s < t * kProbeSerialBelow) && ++sinceProbe_ >= probeAfter_;
    if (probing_)
        sinceProbe_ = 0;
    return threaded_ = faster != probing_;
}

void FlushPace::note(int64_t ns, uint64_t work) {
    if (work == 0)
        return;
    const double x = double(std::max<int64_t>(ns, 1)) / double(work);
    double& p = pace_[threaded_ ? 1 : 0];
    if (!probing_) {
        p = p * 0.75 + x * 0.25;
        return;
    }
    // A try stands on its own: the last one may be long past.
    p = x;
    const bool won = pace_[threaded_ ? 0 : 1] == 0 || p < pace_[threaded_ ? 0 : 1];
    probeAfter_ = won ? kProbeAfter : std::min(probeAfter_ * 2, kProbeMost);
}

void RasterQueue::discard() {
    if (streaming_) {
        takeBack();
        nextBatch();
    }
    carriedPixels_ = 0;
    carriedStats_ = RasterStats{};
    paced_ = false;
    holding_ = false;
    clearQueued_ = false;
    layerQueued_ = false;
    pictureQueued_ = false;
    lastClear_.valid = false;
    unchangedPixels_ = 0;
    unchangedClears_ = 0;
    if (readElsewhere_) {
        // The lines another thread read are shared with its core: the next list's primitives,
        // stored a few words at a time, would each wait for their line to come back. Stored
        // whole lines at once here (a string store takes a line without fetching it), they
        // come back at a small part of the cost.
        std::memset(static_cast<void*>(prims_.data()), 0, prims_.size() * sizeof(Prim));
        readElsewhere_ = false;
    }
    prims_.clear();
    setups_.clear();
    writeLo_ = writeHi_ = 0;
    work_ = 0;
    targets_.clear();
    bandsDisjoint_ = true;
}

RasterQueue::~RasterQueue() {
    discard();
    if (threadStarted_) {
        stop_.store(true);
        { std::lock_guard<std::mutex> guard(sleepLock_); }
        wake_.notify_one();
        pthread_join(thread_, nullptr);
    }
}

void RasterQueue::publish() {
    if (!streaming_) {
        // A batch after one large enough for bands goes to the flush, which may cut it so.
        const bool always = g_streamAlways.load(std::memory_order_relaxed);
        if (prims_.size() != 1 || RasterWorkers::instance().threadCount() < 2 ||
            (bandNext_ && !always))
            return;
        // Drawing while queued, or by the flush: the faster of the two (see FlushPace). On a
        // busy machine the drawing thread waits for a core, or is preempted holding its batch.
        paced_ = !always;
        if (paced_)
            batchStart_ = std::chrono::steady_clock::now();
        const bool streams =
            always || (nextChosen_ ? nextStreams_ : streamPaces_[midNext_].threaded());
        nextChosen_ = false;
        if (!streams)
            return;
        if (!threadStarted_) {
            // A plain host thread: it never enters the guest kernel and allocates only host
            // memory (the held rows).
            pthread_attr_t attr;
            pthread_attr_init(&attr);
            host::placeBesideCaller(attr);  // never taking turns with the queueing thread
            const bool started =
                !threadFailed_ &&
                pthread_create(&thread_, &attr, &RasterQueue::streamMain, this) == 0;
            pthread_attr_destroy(&attr);
            if (!started) {
                threadFailed_ = true;
                return;  // drawn by the flush, as with one thread
            }
            threadStarted_ = true;
        }
        // Room enough that the drawing thread's reads stay in place (nothing is published yet).
        prims_.reserve(std::max(kStreamPrims, prims_.capacity()));
        setups_.reserve(std::max(kStreamSetups, setups_.capacity()));
        streaming_ = true;
        published_.store(1);
        // Woken at the last flush, the thread may have gone back to sleep since.
        if (!woke_ || sleeping_.load())
            wakeThread();
        return;
    }
    // In steps: each store costs the drawing thread a cache miss.
    if (prims_.size() % kPublishStep == 0)
        published_.store(uint32_t(prims_.size()), std::memory_order_release);
}

void RasterQueue::wakeThread() {
    if (!sleeping_.load())
        return;
    // A woken thread starts late: when the flushes keep coming first, it is woken less often
    // (a wake costs the queueing thread a system call).
    if (wakeSkips_ > 0 && !g_streamAlways.load(std::memory_order_relaxed)) {
        --wakeSkips_;
        return;
    }
    woke_ = true;
    {
        std::lock_guard<std::mutex> guard(sleepLock_);
        kicked_ = true;
    }
    wake_.notify_one();
}

bool RasterQueue::takeBack() {
    const uint32_t end = uint32_t(prims_.size());
    published_.store(end, std::memory_order_release);
    closed_.store(true, std::memory_order_release);
    cutBands_ = 0;
    uint32_t o = owner_.load(std::memory_order_acquire);
    if (g_streamAlways.load(std::memory_order_relaxed))
        while ((o & 3) == kOpen) {
            _mm_pause();
            o = owner_.load(std::memory_order_acquire);
        }
    if ((o & 3) == kOpen &&
        owner_.compare_exchange_strong(o, o | kByFlush, std::memory_order_acq_rel))
        return false;
    // Claimed by the drawing thread (its count of primitives drawn read after the claim).
    bool cut = g_cutAt.load(std::memory_order_relaxed) > 0;
    if (!cut && work_ >= kCutWork && bandsDisjoint_ && !done_.load(std::memory_order_relaxed)) {
        uint64_t rest = 0;
        for (uint32_t i = streamAt_.load(std::memory_order_relaxed); i < end && rest < kCutWork;
             ++i)
            rest += prims_[i].work;
        cut = rest >= kCutWork;
    }
    if (cut) {
        cut_.store(true, std::memory_order_release);
        uint32_t from;
        while ((from = stopAt_.load(std::memory_order_acquire)) == kNoStop &&
               !done_.load(std::memory_order_acquire))
            _mm_pause();
        // Stopped: it waits for the bands. Else it drew the whole batch.
        if (from != kNoStop)
            drawRestInBands(from);
    }
    while (!done_.load(std::memory_order_acquire))
        _mm_pause();
    return true;
}

void RasterQueue::drawRestInBands(uint32_t from) {
    // The drawing thread's held rows go on serving the rest when every draw left keeps them;
    // else each band writes its rows out first.
    HeldRows* held = stream_.holding ? &stream_.held : nullptr;
    bool keep = held != nullptr;
    const RasterSetup& first = setups_[prims_[0].setup];
    for (size_t s = prims_[from].setup; keep && s < setups_.size(); ++s)
        keep = streamKeepsHolding(first, setups_[s]);
    bandHeld_ = keep ? held : nullptr;
    bandOut_ = keep ? nullptr : held;
    cutBands(bandsDisjoint_ ? kCutBands : 1, from);
    const int bands = int(bandStart_.size()) - 1;
    bandPixels_.assign(size_t(bands), 0);
    if (counting_)
        bandStats_.assign(size_t(bands), RasterStats{});
    cutBands_ = bands;
    nextBand_.store(0, std::memory_order_relaxed);
    bandsReady_.store(true, std::memory_order_release);
    drawBands();
    g_cut.fetch_add(1, std::memory_order_relaxed);
}

void RasterQueue::nextBatch() {
    streaming_ = false;
    published_.store(0, std::memory_order_relaxed);
    closed_.store(false, std::memory_order_relaxed);
    done_.store(false, std::memory_order_relaxed);
    cut_.store(false, std::memory_order_relaxed);
    bandsReady_.store(false, std::memory_order_relaxed);
    stopAt_.store(kNoStop, std::memory_order_relaxed);
    const uint32_t batch = owner_.load(std::memory_order_relaxed) >> 2;
    owner_.store((batch + 1) << 2 | kOpen, std::memory_order_release);
}

void RasterQueue::splitBatch() {
    RasterStats stats;
    const uint64_t pixels = flush(&stats);
    carriedPixels_ = pixels;
    carriedStats_ = stats;
    prims_.reserve(prims_.capacity() * 2);
    setups_.reserve(setups_.capacity() * 2);
}

void* RasterQueue::streamMain(void* self) {
    static_cast<RasterQueue*>(self)->streamLoop();
    return nullptr;
}

void RasterQueue::streamLoop() {
    using Clock = std::chrono::steady_clock;
    // In total order with the store of sleeping_: a first primitive published meanwhile is seen
    // here, or its publisher sees the thread asleep and wakes it.
    auto claimable = [this] { return (owner_.load() & 3) == kOpen && published_.load() > 0; };
    Clock::time_point idleSince = Clock::now();
    for (uint32_t spins = 1;; ++spins) {
        if (stop_.load(std::memory_order_acquire))
            return;
        uint32_t o = owner_.load(std::memory_order_acquire);
        if ((o & 3) == kOpen && published_.load(std::memory_order_acquire) > 0) {
            streamAt_.store(0, std::memory_order_relaxed);  // seen by a flush after the claim
            if (owner_.compare_exchange_strong(o, o | kByStream, std::memory_order_acq_rel))
                drawStream();
            idleSince = Clock::now();
            continue;
        }
        if (spins % 256 == 0 && Clock::now() - idleSince > kStreamIdle) {
            std::unique_lock<std::mutex> guard(sleepLock_);
            sleeping_.store(true);
            wake_.wait(guard, [&] { return kicked_ || stop_.load() || claimable(); });
            kicked_ = false;
            sleeping_.store(false);
            idleSince = Clock::now();
            continue;
        }
        _mm_pause();
    }
}

bool RasterQueue::streamHolds(const RasterSetup& s) {
    if (!s.clear || !s.fastClear || !s.zb || s.clipX1 >= 4096 || s.clipY1 < 0)
        return false;
    const auto* fb = s.fb;
    const auto* zb = reinterpret_cast<const uint8_t*>(s.zb);
    const size_t rows = size_t(s.clipY1) + 1;
    return zb >= fb + rows * size_t(s.fbStride) * size_t(s.fbBpp) ||
           fb >= zb + rows * size_t(s.zbStride) * 2;
}

bool RasterQueue::streamKeepsHolding(const RasterSetup& h, const RasterSetup& s) {
    return s.fb == h.fb && s.fbStride == h.fbStride && s.fbFormat == h.fbFormat &&
           s.clipX1 < 4096 && s.clipY1 <= h.clipY1 &&
           (!s.zb || (s.zb == h.zb && s.zbStride == h.zbStride));
}

void RasterQueue::drawStream() {
    // The storage stays in place until done_; what is read of it was written before the
    // primitive that reads it was published.
    const Prim* prims = prims_.data();
    const RasterSetup* setups = setups_.data();
    StreamSide& side = stream_;
    side.pixels = 0;
    side.stats = RasterStats{};
    const Prim& first = prims[0];
    const RasterSetup& s0 = setups[first.setup];
    bool holding = holdNext_ && first.kind == Kind::Sprite && streamHolds(s0);
    if (holding)
        side.held.begin(s0.fb, s0.fbStride, s0.fbBpp, s0.zb, s0.zbStride, s0.clipY1 + 1);
    uint32_t checked = first.setup;
    uint32_t i = 0;
    const uint32_t cutAt = g_cutAt.load(std::memory_order_relaxed);
    bool stopped = false;
    for (;;) {
        const bool closed = closed_.load(std::memory_order_acquire);
        const uint32_t avail = published_.load(std::memory_order_acquire);
        while (i < avail) {
            if (cutAt > 0 && i >= cutAt)
                while (!cut_.load(std::memory_order_acquire))
                    _mm_pause();
            if (cut_.load(std::memory_order_acquire)) {
                stopped = true;
                break;
            }
            const Prim& p = prims[i];
            // A pair needs the primitive after it, a clear's strips the ones after it.
            if (!closed && (i + 1 >= avail || (p.kind == Kind::Sprite && setups[p.setup].clear &&
                                               i + kStripsAtOnce >= avail)))
                break;
            if (holding && p.setup != checked) {
                checked = p.setup;
                if (!streamKeepsHolding(s0, setups[p.setup])) {
                    side.held.writeOut(0, 1 << 20);
                    holding = false;
                }
            }
            Rasterizer r(setups[p.setup]);
            if (holding)
                r.holdRows(&side.held);
            uint32_t count =
                drawClearStrips(prims, setups, i, std::min(avail - i, kStripsAtOnce), r);
            if (count == 0) {
                if (i + 1 < avail && drawPair(prims, i, holding, r)) {
                    count = 2;
                } else {
                    count = 1;
                    drawPrim(p, r);
                }
            }
            i += count;
            streamAt_.store(i, std::memory_order_relaxed);
            side.pixels += r.pixels;
            side.stats.primitives[int(r.path)] += uint64_t(count);
            side.stats.pixels[int(r.path)] += r.pixels;
        }
        if (stopped || (closed && i >= avail))
            break;
        _mm_pause();
    }
    if (stopped) {
        // The flush draws the rest in bands, this thread too; the held rows are theirs.
        side.holding = holding;
        stopAt_.store(i, std::memory_order_release);
        while (!bandsReady_.load(std::memory_order_acquire))
            _mm_pause();
        drawBands();
    } else if (holding) {
        side.held.writeOut(0, 1 << 20);
    }
    g_streamed.fetch_add(1, std::memory_order_relaxed);
    done_.store(true, std::memory_order_release);
}

}  // namespace ge
