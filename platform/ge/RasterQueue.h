#pragma once
// Primitives in screen space waiting to be rasterised, with the render setup of the draw each
// came from. A flush draws them in list order; large batches are split into bands of rows,
// each band drawn by one host thread in list order, so the bytes written are the same whatever
// the number of threads.
// Module of the host layer's GE; it may use platform/base and platform/texture.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/base/HostAllocator.h"
#include "platform/ge/GeRaster.h"

namespace ge {

// Which way a flush that could use every core's raster thread goes: cut into bands over them,
// or drawn on the calling thread. Each way's pace (host nanoseconds per unit of queued work) is
// kept from the flushes it drew, and the faster is taken; the slower is tried again now and then,
// to follow the machine's load. On a busy machine a woken helper waits for a core, or is preempted
// holding its band, and the threads lose. The pace decides timing only: both ways write the
// same bytes.
class FlushPace {
  public:
    // `threadsFirst`: the threads' way is measured first; else the calling thread's, and the
    // threads are tried kProbeAfter flushes later (a run with few such flushes starts no helper).
    explicit FlushPace(bool threadsFirst = true) : threadsFirst_(threadsFirst) {}
    // Whether the next such flush uses the threads.
    bool threaded();
    // What threaded() would answer but for a try of the slower way.
    bool prefersThreads() const;
    // Notes how long the flush threaded() was asked for took: `ns` for `work` units.
    void note(int64_t ns, uint64_t work);

    // Flushes before the slower way is tried again: kProbeAfter, doubled up to kProbeMost each
    // time it stays the slower (a try can cost many flushes' time on a busy machine).
    static constexpr int kProbeAfter = 16;
    static constexpr int kProbeMost = 1024;
    // The calling thread's way is tried only while the threads gain less than this.
    static constexpr double kProbeSerialBelow = 2.0;

  private:
    double pace_[2] = {0, 0};  // [threaded]: ns a work unit, 0 until measured
    int sinceProbe_ = 0, probeAfter_ = kProbeAfter;
    bool threaded_ = false, probing_ = false;  // the last answer, and whether it was a try
    bool threadsFirst_;
};

class RasterQueue {
  public:
    HOST_ALLOCATED
    RasterQueue() = default;
    RasterQueue(const RasterQueue&) = delete;
    RasterQueue& operator=(const RasterQueue&) = delete;
    ~RasterQueue();
    // Starts the primitives of one draw, rasterised with `setup`; `sameAsLast` when it is the
    // setup of the last beginDraw unchanged (still queued, it is not copied again).
    void beginDraw(const RasterSetup& setup, bool sameAsLast = false);
    void triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    void sprite(const ScreenVertex& a, const ScreenVertex& b);
    void line(const ScreenVertex& a, const ScreenVertex& b);
    void point(const ScreenVertex& v);

    bool empty() const { return prims_.empty(); }
    size_t size() const { return prims_.size(); }
    // Whether the queued primitives may write any of the guest bytes [addr, addr + bytes).
    bool mayWrite(uint32_t addr, uint64_t bytes) const;

    // Draws everything queued and empties the queue; returns the pixels drawn. Adds the
    // primitives and pixels of each path to `stats` when given. With more than one raster
    // thread, the queue's own drawing thread may have drawn the primitives in list order while
    // they were queued: the call returns once every one is in memory.
    uint64_t flush(RasterStats* stats = nullptr);
    // Forgets everything queued (waiting for the drawing thread first).
    void discard();

  private:
    enum class Kind : uint8_t { Triangle, Sprite, Line, Point };
    struct Prim {
        Prim() {}  // left unset: push() fills what the kind uses
        Kind kind;
        uint32_t setup;
        int yLo, yHi;  // rows the primitive may touch
        int yCount;  // the row whose band counts it in the stats (a triangle: its first pixel row)
        uint32_t work;  // pixels it covers at most, for the cut into bands
        ScreenVertex v[3];
    };
    void push(Kind kind, int vertices, const ScreenVertex* const* v);
    // The batch just grew large enough for bands: wakes their workers while the list goes on.
    void prepareBands();
    // Whether the clear sprite from `a` to `b` would change nothing the last clears queued
    // left (then it is not queued); notes it as the last clear otherwise.
    bool clearChangesNothing(const RasterSetup& s, const ScreenVertex& a, const ScreenVertex& b);
    // Keeps of the last clears' fill what a draw with `s` queued after them cannot change: the
    // depth while it writes none, the stencil bits while it has no stencil test or logic op.
    void drawnOverLastClear(const RasterSetup& s);
    static void drawBand(void* self, int band);
    // Draws the bands of cutBands() taken from nextBand_ until none is left.
    void drawBands();
    void drawPrim(const Prim& p, Rasterizer& r) const;
    // Draws primitives i and i + 1 at once when they are two triangles of one layer over held
    // rows (see Rasterizer::trianglePair); false, with nothing drawn, otherwise.
    static bool drawPair(const Prim* prims, uint32_t i, bool holding, Rasterizer& r);
    // Draws the clear strips from primitive i that lie side by side (fast clears of one draw and
    // one fill making one rectangle, at most `most` of them) as one clear; returns how many it
    // drew, 0 (nothing drawn) when fewer than two.
    static uint32_t drawClearStrips(const Prim* prims, const RasterSetup* setups, uint32_t i,
                                    uint32_t most, Rasterizer& r);

    // A buffer the queued draws write: bytes [lo, hi), row r at base + r * rowBytes.
    struct Target {
        const uint8_t *lo, *hi, *base;
        size_t rowBytes;
    };
    void addTarget(const uint8_t* base, size_t rowBytes, int rows);

    host::HostVector<RasterSetup> setups_;
    host::HostVector<Target> targets_;
    // Whether every queued write to a row of the screen lands in bytes no other row's writes
    // touch: false when two buffers overlap with rows at different places (bands of rows
    // would then share bytes), and the queue is drawn on one thread.
    bool bandsDisjoint_ = true;
    host::HostVector<Prim> prims_;
    bool readElsewhere_ = false;  // another thread drew the queued primitives
    // The rectangle the clears queued last filled, and what the draws since left of their fill.
    struct LastClear {
        bool valid = false;
        const uint8_t* fb;
        int fbStride;
        host::PixelFormat fbFormat;
        const uint16_t* zb;
        int zbStride;
        ClearFill fill;
        PixelRect rect;
    };
    LastClear lastClear_;
    uint64_t unchangedPixels_ = 0;  // pixels of the clears not queued, counted as drawn
    uint64_t unchangedClears_ = 0;  // those clears' rectangles
    uint32_t writeLo_ = 0, writeHi_ = 0;
    uint64_t work_ = 0;  // pixels the queued primitives cover at most, for the choice of threads
    int yLo_ = 0, yHi_ = -1;
    // Bands of a threaded flush: band b is rows [bandStart_[b], bandStart_[b + 1]) and draws
    // the primitives bandPrims_[bandFirst_[b] .. bandFirst_[b + 1]) in list order, of those
    // from primitive `from` on.
    void cutBands(int count, uint32_t from = 0);
    // The rows the bands draw with (none: drawn in memory), and rows held before the first
    // banded primitive that each band writes out before it draws (none: nothing held).
    HeldRows* bandHeld_ = nullptr;
    HeldRows* bandOut_ = nullptr;
    host::HostVector<int> bandStart_;
    host::HostVector<uint32_t> bandFirst_, bandPrims_;
    // cutBands()'s own, kept for their room.
    host::HostVector<uint32_t> bandFill_;
    host::HostVector<int64_t> rowDelta_;
    host::HostVector<uint64_t> bandPixels_, rowWork_;
    host::HostVector<RasterStats> bandStats_;
    bool counting_ = false;  // the flush under way counts by path
    host::HostVector<int> rowBand_;
    // Rows held as runs while a flush draws (see HeldRows): when every queued draw has the one
    // frame buffer (of one format) and depth buffer, and a one-colour layer or a picture that
    // tests one depth without writing it follows a queued clear.
    bool startHolding();
    HeldRows held_;
    bool holding_ = false;
    bool clearQueued_ = false;
    bool layerQueued_ = false;
    bool pictureQueued_ = false;
    // The ways of the batches under kLargeWork (the calling thread's measured first) and of
    // those at or above it.
    FlushPace paces_[2] = {FlushPace(false), FlushPace(true)};

    // Drawing while the list runs: with more than one raster thread, a thread of the queue's
    // own draws the primitives of a batch in list order as they are queued, the held rows
    // taken when the last batch would have taken them and given up (written out) at the first
    // draw they cannot serve. A batch is drawn by whichever claims it first: that thread, or
    // the flush when the thread has not started on it (drawn then as without the thread). One
    // thread draws a batch, in list order, so the bytes are those of the flush alone.
    enum : uint32_t { kOpen = 0, kByStream = 1, kByFlush = 2 };
    // Publishes the primitives queued so far to the drawing thread.
    void publish();
    // Wakes the drawing thread when it sleeps (but after late wakes, see wakeSkips_).
    void wakeThread();
    // Waits for the batch the drawing thread claimed; true when it is drawn, false when the
    // flush must draw it (the batch is then the flush's). A drawing thread still well behind
    // is stopped at a primitive and the rest drawn in bands (cutBands_ of them), by it and the
    // calling thread.
    bool takeBack();
    // Draws primitives [from, end) in bands on this thread and the drawing thread, which stopped
    // before `from`.
    void drawRestInBands(uint32_t from);
    // Ends the batch: the next one can be claimed.
    void nextBatch();
    // Draws the claimed batch on the drawing thread, its primitives as they are published.
    void drawStream();
    // Whether a batch that starts with a clear of `first` may hold its rows, and whether a
    // draw of `s` can go on holding rows taken for `held`.
    static bool streamHolds(const RasterSetup& first);
    static bool streamKeepsHolding(const RasterSetup& held, const RasterSetup& s);
    static void* streamMain(void* self);
    void streamLoop();
    // Flushes now, keeping what it drew for the next flush: the queue's storage must grow,
    // which it cannot while the drawing thread reads it.
    void splitBatch();
    bool streaming_ = false;                         // this batch is published
    bool woke_ = false;                              // its first primitive woke the drawing thread
    bool paced_ = false;                             // streamPaces_ chose how this batch is drawn
    bool nextChosen_ = false, nextStreams_ = false;  // the next batch's way, chosen early
    // The time of this batch's first primitive, when paced.
    std::chrono::steady_clock::time_point batchStart_;
    // Drawing while queued against the flush: after a batch large enough for bands ([1]: the
    // next is likely as large, and the flush may cut it so; the flush measured first) and after
    // others ([0]).
    FlushPace streamPaces_[2] = {FlushPace(true), FlushPace(false)};
    int wakeSkips_ = 0, wakeBackoff_ = 0;
    bool holdNext_ = false;  // the last batch would have held its rows
    // The last batch was large enough that the next goes to the flush (which may cut it into
    // bands); large enough for bands at all (the next is then paced by streamPaces_[1]).
    bool bandNext_ = false, midNext_ = false;
    // Each on its own cache line: the queueing thread writes its own members all the time.
    alignas(64) std::atomic<uint32_t> published_{0};
    alignas(64) std::atomic<uint32_t> owner_{0};  // batch number << 2 | who draws it
    std::atomic<bool> closed_{false}, done_{false}, stop_{false}, sleeping_{false};
    // The flush asks the drawing thread to stop at its next primitive (cut_); it tells where
    // it stopped (kNoStop until then), then takes bands once bandsReady_.
    static constexpr uint32_t kNoStop = ~0u;
    std::atomic<bool> cut_{false}, bandsReady_{false};
    std::atomic<uint32_t> stopAt_{kNoStop};
    std::atomic<int> nextBand_{0};
    int cutBands_ = 0;  // bands the rest of the last batch taken back was drawn in
    // The drawing thread's own: its held rows and what it drew of its batch.
    struct alignas(64) StreamSide {
        HeldRows held;
        bool holding = false;  // where it stopped, held rows of the batch's first setup
        uint64_t pixels = 0;
        RasterStats stats;
    };
    StreamSide stream_;
    // The primitives the drawing thread has drawn of its batch, for the flush's cut.
    alignas(64) std::atomic<uint32_t> streamAt_{0};
    uint64_t carriedPixels_ = 0;  // drawn by split batches, for the next flush
    RasterStats carriedStats_;
    alignas(64) bool threadStarted_ = false;
    bool threadFailed_ = false;
    pthread_t thread_{};
    std::mutex sleepLock_;
    std::condition_variable wake_;
    bool kicked_ = false;  // under sleepLock_: woken for a batch to come
};

// Tests: every flush waits for the queue's drawing thread to draw its batch (when it has
// more than one raster thread), the count of batches that thread drew, and the count of
// flushes cut into bands.
void setRasterStreamAlways(bool on);
uint64_t rasterStreamedBatches();
uint64_t rasterBandedFlushes();
// Tests: with `at` > 0, the drawing thread waits at primitive `at` of a batch for its flush,
// which always stops it there and draws the rest in bands; the count of batches so drawn.
void setRasterStreamCutAt(uint32_t at);
uint64_t rasterCutBatches();

}  // namespace ge
