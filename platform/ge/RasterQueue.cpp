#include "platform/ge/RasterQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/RasterWorkers.h"

namespace ge {

namespace {
// Batches smaller than this (pixels covered) are drawn on the calling thread: waking the
// workers would cost more than it saves.
constexpr uint64_t kThreadedWork = 24000;
// Clear rectangles are filled at memory speed: they count this much less.
constexpr uint64_t kClearShare = 16;
constexpr int kBandRows = 8;

inline int rowOf(float y, bool up) {
    if (!(std::fabs(y) < 1e6f))
        return up ? 1 << 20 : -(1 << 20);
    return up ? int(std::ceil(y)) + 1 : int(std::floor(y)) - 1;
}
}  // namespace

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

void RasterQueue::beginDraw(const RasterSetup& setup) {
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

void RasterQueue::push(Kind kind, int vertices, const ScreenVertex* v) {
    const RasterSetup& s = setups_.back();
    Prim p;
    p.kind = kind;
    p.setup = uint32_t(setups_.size() - 1);
    float lo = v[0].y, hi = v[0].y, left = v[0].x, right = v[0].x;
    for (int i = 0; i < vertices; ++i) {
        p.v[i] = v[i];
        lo = std::min(lo, v[i].y);
        hi = std::max(hi, v[i].y);
        left = std::min(left, v[i].x);
        right = std::max(right, v[i].x);
    }
    p.yLo = std::max(rowOf(lo, false), s.clipY0);
    p.yHi = std::min(rowOf(hi, true), s.clipY1);
    if (p.yLo > p.yHi)
        return;
    int x0 = std::max(rowOf(left, false), s.clipX0), x1 = std::min(rowOf(right, true), s.clipX1);
    uint64_t area = x0 <= x1 ? uint64_t(x1 - x0 + 1) * uint64_t(p.yHi - p.yLo + 1) : 0;
    work_ += s.clear && s.fastClear ? area / kClearShare : area;
    if (prims_.empty() || p.yLo < yLo_)
        yLo_ = p.yLo;
    if (prims_.empty() || p.yHi > yHi_)
        yHi_ = p.yHi;
    prims_.push_back(p);
}

void RasterQueue::triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    const ScreenVertex v[3] = {a, b, c};
    push(Kind::Triangle, 3, v);
}
void RasterQueue::sprite(const ScreenVertex& a, const ScreenVertex& b) {
    const ScreenVertex v[2] = {a, b};
    push(Kind::Sprite, 2, v);
}
void RasterQueue::line(const ScreenVertex& a, const ScreenVertex& b) {
    const ScreenVertex v[2] = {a, b};
    push(Kind::Line, 2, v);
}
void RasterQueue::point(const ScreenVertex& v) {
    push(Kind::Point, 1, &v);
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

void RasterQueue::drawBand(void* self, int band) {
    RasterQueue& q = *static_cast<RasterQueue*>(self);
    const int y0 = q.yLo_ + band * q.bandRows_, y1 = y0 + q.bandRows_ - 1;
    uint64_t pixels = 0;
    for (const Prim& p : q.prims_) {
        if (p.yHi < y0 || p.yLo > y1)
            continue;
        Rasterizer r(q.setups_[p.setup], y0, y1);
        q.drawPrim(p, r);
        pixels += r.pixels;
    }
    q.bandPixels_[size_t(band)] = pixels;
}

uint64_t RasterQueue::flush() {
    uint64_t pixels = 0;
    RasterWorkers& workers = RasterWorkers::instance();
    if (!prims_.empty()) {
        if (work_ < kThreadedWork || !bandsDisjoint_ || workers.threadCount() == 1) {
            for (const Prim& p : prims_) {
                Rasterizer r(setups_[p.setup]);
                drawPrim(p, r);
                pixels += r.pixels;
            }
        } else {
            bandRows_ = kBandRows;
            const int bands = (yHi_ - yLo_ + bandRows_) / bandRows_;
            bandPixels_.assign(size_t(bands), 0);
            workers.run(bands, &RasterQueue::drawBand, this);
            for (uint64_t n : bandPixels_)
                pixels += n;
        }
    }
    discard();
    return pixels;
}

void RasterQueue::discard() {
    prims_.clear();
    setups_.clear();
    writeLo_ = writeHi_ = 0;
    work_ = 0;
    targets_.clear();
    bandsDisjoint_ = true;
}

}  // namespace ge
