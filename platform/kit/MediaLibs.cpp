#include "platform/kit/MediaLibs.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <x86intrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/base/HostAllocator.h"
#include "platform/base/HostThreadPlacement.h"
#include "platform/base/Log.h"
#include "platform/base/SharedLibrary.h"
#include "platform/kit/AheadThreads.h"

#if KIT_MEDIA_STATIC
// The decoders linked in, their symbols prefixed (tools/build-media-libs.sh).
extern "C" {
#define KIT_MEDIA_DECLARE(library, name) extern decltype(::name) kitav_##name;
KIT_MEDIA_FUNCTIONS(KIT_MEDIA_DECLARE)
#undef KIT_MEDIA_DECLARE
}
#endif

namespace kit {

namespace {

// Heap bytes the first movie's decoders take at once on the thread that opens it (pictures kept by
// the stream probe, the decoder's own buffers): about 3.4 MB for a 480x272 stream.
constexpr size_t kDecoderHeapBytes = 4 << 20;

// The decoders make their static tables at their first open: written over zero pages, whose
// first writes make every core running the process flush its TLB. Done here, beside the game,
// the picture decoder's by the one set aside for the first GOP, the ATRAC3plus decoder's (a
// movie's sound) by one opened and freed.
std::atomic<AVCodecContext*> g_firstGop{nullptr};

void openDecodersOnce(const MediaLibs& f) {
    g_firstGop.store(openDecoder(f, AV_CODEC_ID_H264, nullptr, kFirstGopThreads),
                     std::memory_order_release);
    const AVCodec* codec = f.avcodec_find_decoder(AV_CODEC_ID_ATRAC3P);
    AVCodecContext* ctx = codec != nullptr ? f.avcodec_alloc_context3(codec) : nullptr;
    if (ctx == nullptr)
        return;
    ctx->sample_rate = 44100;
    ctx->block_align = 2048;
    f.av_channel_layout_default(&ctx->ch_layout, 2);
    f.avcodec_open2(ctx, codec, nullptr);
    f.avcodec_free_context(&ctx);
}

#define KIT_STRING(x) #x
#define KIT_SONAME(base, major) "lib" base ".so." KIT_STRING(major)

struct Loaded {
    HOST_ALLOCATED
    MediaLibs functions;
    std::string why;  // empty when every function loaded
    bool ok = false;

#if KIT_MEDIA_STATIC
    void load() {
#define KIT_MEDIA_BIND(library, name) functions.name = &kitav_##name;
        KIT_MEDIA_FUNCTIONS(KIT_MEDIA_BIND)
#undef KIT_MEDIA_BIND
        ok = true;
    }
#else
    host::SharedLibrary avutil, avcodec;

    void load() {
        // avutil first: avcodec needs it.
        if (!avutil.open({KIT_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR)}, why) ||
            !avcodec.open({KIT_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR)}, why))
            return;
#define KIT_MEDIA_RESOLVE(library, name) \
    functions.name = reinterpret_cast<decltype(&::name)>(library.symbol(#name, why));
        KIT_MEDIA_FUNCTIONS(KIT_MEDIA_RESOLVE)
#undef KIT_MEDIA_RESOLVE
        ok = why.empty();
    }
#endif
};

// The libraries load on a host thread of their own: their static initialisers allocate, and on
// a guest thread operator new is the game's heap. Linked in, they have nothing to load: the
// thread only makes the first decoders' heap resident. Its result is taken (and a failure logged)
// by the first caller that needs the functions.
class Loader {
  public:
    void start() {
        std::lock_guard<std::mutex> hold(lock_);
        startLocked();
    }

    const Loaded* get() {
        if (const Loaded* l = done_.load(std::memory_order_acquire))
            return l;
        std::lock_guard<std::mutex> hold(lock_);
        if (done_.load(std::memory_order_relaxed) == nullptr) {
            Loaded* l = joinLocked();
            if (l == nullptr) {
                host::log(host::LogLevel::Error,
                          "movies and ATRAC3plus sound cannot play: the host thread that loads "
                          "them cannot start");
                l = new Loaded;  // nothing loaded
            } else if (!l->ok) {
                host::log(host::LogLevel::Error, "movies and ATRAC3plus sound cannot play: %s",
                          l->why.c_str());
            }
            // Kept to the end: decoders may outlive statics.
            done_.store(l, std::memory_order_release);
        }
        return done_.load(std::memory_order_relaxed);
    }

    // A load started but never used must not run on while the process exits.
    static void joinAtExit() {
        std::lock_guard<std::mutex> hold(instance.lock_);
        instance.joinLocked();
    }

    static Loader instance;

  private:
    // pthreads rather than std::thread: std::thread allocates its state through operator new.
    void startLocked() {
        if (started_ || done_.load(std::memory_order_relaxed) != nullptr)
            return;
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) != 0)
            return;
#if defined(__GLIBC__)
        // The decoders' picture buffers (hundreds of kilobytes each) come from the heap and,
        // freed, stay there for the next movie's, rather than each being mapped and zeroed
        // afresh and unmapped when freed.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
        // Heap for the first movie's decoders, set aside from this thread's heap: the loader
        // thread takes its first-touch faults beside the game (on the game's thread they hold up
        // the movie's start by a millisecond or two) and hands it back when the libraries are
        // ready, for the decoders' first allocations.
        reserve_ = std::malloc(kDecoderHeapBytes);
        host::placeBesideCaller(attr);  // the load goes on beside the game
        const int made = pthread_create(&thread_, &attr, &Loader::run, this);
        pthread_attr_destroy(&attr);
        if (made != 0) {
            std::free(reserve_);
            reserve_ = nullptr;
            return;
        }
        started_ = true;
        std::atexit(&Loader::joinAtExit);
    }
    // The loader thread's result, nullptr when none could start.
    Loaded* joinLocked() {
        startLocked();
        if (started_ && !joined_) {
            pthread_join(thread_, nullptr);
            joined_ = true;
        }
        return result_;
    }
    static void* run(void* self) {
        auto* loader = static_cast<Loader*>(self);
        // A byte written a page (the block's bytes mean nothing yet): each fault takes only
        // its own area's lock, not the whole memory map the game's own map changes wait for.
        if (auto* bytes = static_cast<volatile uint8_t*>(loader->reserve_)) {
            const auto page = size_t(sysconf(_SC_PAGESIZE));
            for (size_t at = 0; page != 0 && at < kDecoderHeapBytes; at += page)
                bytes[at] = 0;
        }
        auto* l = new Loaded;
        l->load();
        if (l->ok) {
            openDecodersOnce(l->functions);
            parkAheadThreads(kMovieAheadThreads);  // a movie's decoding threads, started here
        }
        std::free(loader->reserve_);
        loader->reserve_ = nullptr;
        loader->result_ = l;  // read after pthread_join
        return nullptr;
    }

    std::mutex lock_;
    std::atomic<Loaded*> done_{nullptr};
    Loaded* result_ = nullptr;
    void* reserve_ = nullptr;  // the decoders' heap until the load is done
    pthread_t thread_{};
    bool started_ = false;
    bool joined_ = false;
};

constinit Loader Loader::instance;

}  // namespace

void makeResident(void* p, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    // Each step holds the process's memory map for reading: a map change of another thread
    // waits for one step at most, not for the whole span.
    constexpr uintptr_t kStep = 64 << 10;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    if (p == nullptr || page == 0 || (page & (page - 1)) != 0)
        return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(page - 1);
    for (uintptr_t at = from; at < to; at += std::min(kStep, to - at))
        madvise(reinterpret_cast<void*>(at), std::min(kStep, to - at), MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

AVCodecContext* openDecoder(const MediaLibs& f, AVCodecID id, const AVCodecParameters* par,
                            int frameThreads) {
    const AVCodec* codec = f.avcodec_find_decoder(id);
    if (codec == nullptr)
        return nullptr;
    AVCodecContext* ctx = f.avcodec_alloc_context3(codec);
    if (ctx == nullptr)
        return nullptr;
    if (par != nullptr && f.avcodec_parameters_to_context(ctx, par) < 0) {
        f.avcodec_free_context(&ctx);
        return nullptr;
    }
    ctx->thread_count = frameThreads;  // 1: decoding stays on the caller's thread
    if (frameThreads > 1)
        ctx->thread_type = FF_THREAD_FRAME;
    if (f.avcodec_open2(ctx, codec, nullptr) != 0)
        f.avcodec_free_context(&ctx);
    return ctx;
}

AVCodecContext* takeFirstGopDecoder() {
    return g_firstGop.exchange(nullptr, std::memory_order_acq_rel);
}

void preloadMediaLibs() {
    Loader::instance.start();
}

const MediaLibs* mediaLibs() {
    const Loaded* l = Loader::instance.get();
    return l->ok ? &l->functions : nullptr;
}

}  // namespace kit

#if !KIT_MEDIA_STATIC && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// libhwy, which libavcodec pulls in, measures its timer's resolution in a static initialiser for
// its benchmarking helpers, which nothing here calls: 65,536 pairs of timer reads, about a quarter
// of the libraries' load. The programs export this definition (platform/kit/CMakeLists.txt), so
// the library's call finds it first: the same measurement (the most frequent difference between
// two fenced reads of the time stamp counter) from 256 pairs.
namespace hwy::platform {
uint64_t TimerResolution();
}

uint64_t hwy::platform::TimerResolution() {
    constexpr int kPairs = 256;
    uint64_t ticks[kPairs];
    for (uint64_t& t : ticks) {
        _mm_lfence();
        const uint64_t from = __rdtsc();
        _mm_lfence();
        const uint64_t to = __rdtsc();
        _mm_lfence();
        t = to - from;
    }
    std::sort(ticks, ticks + kPairs);
    uint64_t mode = ticks[0];
    int best = 0;
    for (int i = 0; i < kPairs;) {
        int j = i;
        while (j < kPairs && ticks[j] == ticks[i])
            ++j;
        if (j - i > best) {
            best = j - i;
            mode = ticks[i];
        }
        i = j;
    }
    return mode;
}
#endif
