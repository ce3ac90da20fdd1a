#include "platform/kit/MovieDecoder.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "platform/base/CpuFeatures.h"
#include "platform/kit/AheadThreads.h"
#include "platform/kit/AtracStream.h"
#include "platform/kit/PsmfPacketReader.h"
#include "platform/kit/PsmfSoundReader.h"

#include "platform/kit/MediaLibs.h"

namespace kit {

bool MemoryMovieSource::readAt(uint64_t offset, void* dst, size_t n) {
    if (offset > size_ || n > size_ - offset)
        return false;
    if (n != 0)
        std::memcpy(dst, data_ + offset, n);
    return true;
}

namespace {

// Packets read for one picture at most: a stream that gives no picture for this long is broken.
constexpr int kMaxPacketsPerPicture = 4096;
// ATRAC3plus sound is read ahead of the pictures by this many frames' time, as the multiplex
// carries it, so that the mixer never waits on the next picture.
constexpr uint64_t kSoundLeadFrames = 8;
// Pictures decoded ahead at most (the probe's pictures among them, so that the decoding never
// waits behind them), as many as kAheadBytes of 4:2:0 pictures hold but at least
// kMinAheadPictures; and the largest file read whole at open to be decoded ahead.
constexpr size_t kAheadPictures = 16, kMinAheadPictures = 4;
constexpr uint64_t kAheadBytes = 8u << 20;
constexpr uint64_t kAheadFileBytes = 64u << 20;
constexpr uint32_t kEarlySteps = 2;  // taken at open before decoding ahead starts
// Decoding by GOP: the GOPs read whole ahead of the one being handed out, the decoders beside
// the one handing out, and the most a decoder's pictures not handed out yet may take.
constexpr uint32_t kGopsAhead = 2;
constexpr int kGopDecoders = 2;
constexpr uint64_t kGopAheadBytes = 8u << 20;
// Units read ahead after each step at most, so that a step is never held up behind many.
constexpr size_t kUnitsReadAhead = 8;

uint8_t clamp8(int v) {
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
const bool g_avx2 = host::cpu::avx2();

// A colour channel's sum shifted down and held to 0..255, as clamp8 gives it.
__attribute__((target("avx2"))) inline __m256i channel8(__m256i sum) {
    return _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(sum, 8), _mm256_setzero_si256()),
                            _mm256_set1_epi32(255));
}

// Two 16-bit pairs a lane weighed by the pair (w0, w1) and summed in 32 bits.
__attribute__((target("avx2"), always_inline)) inline __m256i pairWeights(int w0, int w1) {
    return _mm256_set1_epi32(int((uint32_t(uint16_t(w1)) << 16) | uint16_t(w0)));
}

// A colour channel of sixteen pixels: the luma sums of the low and the high half of each
// 128-bit lane plus the chroma sums of their pixels, shifted down and packed to 16 bits in
// pixel order.
__attribute__((target("avx2"), always_inline)) inline __m256i channel16(__m256i lumaLo,
                                                                        __m256i lumaHi,
                                                                        __m256i chromaLo,
                                                                        __m256i chromaHi) {
    return _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(lumaLo, chromaLo), 8),
                              _mm256_srai_epi32(_mm256_add_epi32(lumaHi, chromaHi), 8));
}

// convertRow's pixels sixteen at a time for `rows` (1 or 2) rows of one chroma row, the same
// integer formulas in 16-bit products summed in 32-bit lanes: each chroma sample's sums are
// worked out once for the four pixels it colours. Returns the pixels done in each row.
__attribute__((target("avx2"))) int convertRowPairAvx2(uint32_t* const line[2],
                                                       const uint8_t* const py[2], int rows,
                                                       const uint8_t* pu, const uint8_t* pv,
                                                       int n) {
    const __m256i kOne = _mm256_set1_epi16(1), kOpaque = _mm256_set1_epi16(255);
    const __m256i wy = pairWeights(298, 128 - 298 * 16);  // (y, 1): 298 (y - 16) + 128
    const __m256i wr = pairWeights(0, 409), wg = pairWeights(-100, -208), wb = pairWeights(516, 0);
    const __m128i k128 = _mm_set1_epi16(128);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        // The eight (d, e) pairs in order, their sums, each then twice in the order of the
        // luma sums' halves.
        const __m128i d = _mm_sub_epi16(
            _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pu + x / 2))), k128);
        const __m128i e = _mm_sub_epi16(
            _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pv + x / 2))), k128);
        const __m256i de = _mm256_setr_m128i(_mm_unpacklo_epi16(d, e), _mm_unpackhi_epi16(d, e));
        const __m256i cr = _mm256_madd_epi16(de, wr), cg = _mm256_madd_epi16(de, wg),
                      cb = _mm256_madd_epi16(de, wb);
        const __m256i crLo = _mm256_unpacklo_epi32(cr, cr), crHi = _mm256_unpackhi_epi32(cr, cr);
        const __m256i cgLo = _mm256_unpacklo_epi32(cg, cg), cgHi = _mm256_unpackhi_epi32(cg, cg);
        const __m256i cbLo = _mm256_unpacklo_epi32(cb, cb), cbHi = _mm256_unpackhi_epi32(cb, cb);
        for (int row = 0; row < rows; ++row) {
            const __m256i y = _mm256_cvtepu8_epi16(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(py[row] + x)));
            const __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi16(y, kOne), wy);
            const __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi16(y, kOne), wy);
            const __m256i r = channel16(lo, hi, crLo, crHi);
            const __m256i g = channel16(lo, hi, cgLo, cgHi);
            const __m256i b = channel16(lo, hi, cbLo, cbHi);
            // Bytes clamped to 0..255, then r g b a in each word.
            const __m256i rb = _mm256_packus_epi16(r, b), ga = _mm256_packus_epi16(g, kOpaque);
            const __m256i rg = _mm256_unpacklo_epi8(rb, ga), ba = _mm256_unpackhi_epi8(rb, ga);
            const __m256i first = _mm256_unpacklo_epi16(rg, ba),
                          second = _mm256_unpackhi_epi16(rg, ba);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(line[row] + x),
                                _mm256_permute2x128_si256(first, second, 0x20));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(line[row] + x + 8),
                                _mm256_permute2x128_si256(first, second, 0x31));
        }
    }
    return x;
}

// convertRow's pixels from `x` on eight at a time; returns the pixels done.
__attribute__((target("avx2"))) int convertRowAvx2(uint32_t* line, const uint8_t* py,
                                                   const uint8_t* pu, const uint8_t* pv, int x,
                                                   int n) {
    const __m256i k16 = _mm256_set1_epi32(16), k128 = _mm256_set1_epi32(128);
    const __m256i pairs = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    for (; x + 8 <= n; x += 8) {
        int64_t yBits;
        int32_t uBits, vBits;
        std::memcpy(&yBits, py + x, 8);
        std::memcpy(&uBits, pu + x / 2, 4);
        std::memcpy(&vBits, pv + x / 2, 4);
        const __m256i y = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(yBits));
        const __m256i u =
            _mm256_permutevar8x32_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi32_si128(uBits)), pairs);
        const __m256i v =
            _mm256_permutevar8x32_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi32_si128(vBits)), pairs);
        const __m256i c = _mm256_mullo_epi32(_mm256_sub_epi32(y, k16), _mm256_set1_epi32(298));
        const __m256i d = _mm256_sub_epi32(u, k128), e = _mm256_sub_epi32(v, k128);
        const __m256i r = channel8(_mm256_add_epi32(
            _mm256_add_epi32(c, _mm256_mullo_epi32(e, _mm256_set1_epi32(409))), k128));
        const __m256i g = channel8(_mm256_add_epi32(
            _mm256_sub_epi32(_mm256_sub_epi32(c, _mm256_mullo_epi32(d, _mm256_set1_epi32(100))),
                             _mm256_mullo_epi32(e, _mm256_set1_epi32(208))),
            k128));
        const __m256i b = channel8(_mm256_add_epi32(
            _mm256_add_epi32(c, _mm256_mullo_epi32(d, _mm256_set1_epi32(516))), k128));
        const __m256i words = _mm256_or_si256(
            _mm256_or_si256(r, _mm256_slli_epi32(g, 8)),
            _mm256_or_si256(_mm256_slli_epi32(b, 16), _mm256_set1_epi32(int(0xFF000000u))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + x), words);
    }
    return x;
}
#endif

// One row of a 4:2:0 picture as opaque RGBA words (red in the low byte), from pixel x on:
// pixel x from luma py[x] and chroma pu[x / 2], pv[x / 2].
void convertRow(uint32_t* line, const uint8_t* py, const uint8_t* pu, const uint8_t* pv, int x,
                int n) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (g_avx2)
        x = convertRowAvx2(line, py, pu, pv, x, n);
#endif
    for (; x < n; ++x) {
        const int c = 298 * (py[x] - 16), d = pu[x / 2] - 128, e = pv[x / 2] - 128;
        const uint8_t r = clamp8((c + 409 * e + 128) >> 8);
        const uint8_t g = clamp8((c - 100 * d - 208 * e + 128) >> 8);
        const uint8_t b = clamp8((c + 516 * d + 128) >> 8);
        line[x] = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
    }
}

// The movie's MPEG-4 AVC access units and LPCM packets in stream order, as a program stream
// demultiplexer with a full picture parser hands them out: each picture packet's payload goes
// through libavcodec's parser, whose units come out before the next packet is read; the parser
// is flushed at the stream's end. LPCM packets come as they are met, behind their sub-stream
// id and the three bytes before the header the sound decoder reads.
class StreamUnits {
    static_assert(PsmfPacketReader::kPadding >= AV_INPUT_BUFFER_PADDING_SIZE);

  public:
    HOST_ALLOCATED
    StreamUnits(MovieSource& source, uint64_t base, uint64_t length, uint8_t videoId, int lpcmSub)
        : packets_(source, base, length), videoId_(videoId), lpcmSub_(lpcmSub) {}
    ~StreamUnits() {
        if (parser_)
            av().av_parser_close(parser_);
        av().avcodec_free_context(&parserCtx_);
    }
    StreamUnits(const StreamUnits&) = delete;
    StreamUnits& operator=(const StreamUnits&) = delete;

    bool open() {
        parser_ = av().av_parser_init(AV_CODEC_ID_H264);
        // The parser reads and sets only the context's public fields: a context without the
        // decoder's private state (about a megabyte, zeroed) serves it.
        parserCtx_ = av().avcodec_alloc_context3(nullptr);
        if (parserCtx_ != nullptr) {
            parserCtx_->codec_type = AVMEDIA_TYPE_VIDEO;
            parserCtx_->codec_id = AV_CODEC_ID_H264;
        }
        return parser_ != nullptr && parserCtx_ != nullptr;
    }

    enum class Kind { Picture, Sound, End };
    // The next unit; its bytes stay valid to the next call.
    Kind next(const uint8_t*& data, size_t& size) {
        for (;;) {
            while (left_ > 0) {
                uint8_t* out = nullptr;
                int outSize = 0;
                const int used =
                    av().av_parser_parse2(parser_, parserCtx_, &out, &outSize, at_, int(left_),
                                          AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
                const size_t n = size_t(std::clamp(used, 0, int(left_)));
                at_ += n;
                left_ -= n;
                if (outSize > 0) {
                    data = out;
                    size = size_t(outSize);
                    return Kind::Picture;
                }
                if (n == 0)
                    left_ = 0;  // a parser that takes nothing takes nothing more
            }
            if (flushing_) {
                uint8_t* out = nullptr;
                int outSize = 0;
                av().av_parser_parse2(parser_, parserCtx_, &out, &outSize, nullptr, 0,
                                      AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
                if (outSize > 0) {
                    data = out;
                    size = size_t(outSize);
                    return Kind::Picture;
                }
                flushing_ = false;
                ended_ = true;
            }
            if (ended_)
                return Kind::End;
            PsmfPacketReader::Packet p;
            std::string why;  // damage past the start ends the stream, as its end does
            if (packets_.next(p, why) != PsmfPacketReader::Got::Packet) {
                flushing_ = true;
                continue;
            }
            if (p.streamId == videoId_) {
                at_ = p.payload;
                left_ = p.size;
            } else if (lpcmSub_ >= 0 && p.streamId == kPrivateStream1 && p.size >= kLpcmSkip &&
                       p.payload[0] == lpcmSub_) {
                data = p.payload + kLpcmSkip;
                size = p.size - kLpcmSkip;
                return Kind::Sound;
            }
        }
    }

  private:
    static constexpr uint8_t kPrivateStream1 = 0xBD;
    // Sub-stream id, frame count and first unit's offset: the LPCM header follows.
    static constexpr size_t kLpcmSkip = 4;

    PsmfPacketReader packets_;
    uint8_t videoId_;
    int lpcmSub_;  // -1: no LPCM stream wanted
    AVCodecParserContext* parser_ = nullptr;
    AVCodecContext* parserCtx_ = nullptr;
    const uint8_t* at_ = nullptr;
    size_t left_ = 0;
    bool flushing_ = false, ended_ = false;
};

// Hands bytes to a decoder as a packet of its own (the decoder copies them).
int sendBytes(AVCodecContext* ctx, AVPacket* packet, const uint8_t* data, size_t size) {
    packet->data = const_cast<uint8_t*>(data);
    packet->size = int(size);
    const int rc = av().avcodec_send_packet(ctx, packet);
    packet->data = nullptr;
    packet->size = 0;
    return rc;
}

// Whether an access unit holds a slice of an IDR picture: no picture from it on refers to one
// before it.
bool holdsIdrSlice(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 3 < size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            if ((data[i + 3] & 0x1F) == 5)
                return true;
            i += 2;
        }
    }
    return false;
}

// The only picture layout converted.
bool fourTwoZero(const AVFrame* f) {
    return f->format == AV_PIX_FMT_YUV420P || f->format == AV_PIX_FMT_YUVJ420P;
}

// A picture decoded whole: 4:2:0, nothing concealed or damaged.
bool wholePicture(const AVFrame* f) {
    return fourTwoZero(f) && f->decode_error_flags == 0 && (f->flags & AV_FRAME_FLAG_CORRUPT) == 0;
}

// Bytes of units a stream probe reads at most, and the pictures its decoder must give before
// the reorder delay it found is taken (more for larger delays).
constexpr uint64_t kProbeBytes = 256 * 1024;
constexpr int kProbePictures = 7;  // a probe's pictures when the delay is under 3
bool delayGuessed(const AVCodecContext* ctx, int pictures) {
    return pictures >= (ctx->has_b_frames < 3 ? kProbePictures : ctx->has_b_frames < 4 ? 18 : 20);
}

// What a probe of the stream's start finds: the picture decoder's parameters after it has
// decoded the first pictures (its reorder delay among them, so that the real decoder puts out
// its first pictures as late as the stream needs) and the LPCM sound's. When that decoder put
// out a picture for each picture unit at once, has no reorder delay and holds nothing more, it
// is what the real decoder would be after the same units: it is kept (`decoder`) with those
// pictures (`firstPictures`), so that they are not decoded twice.
struct StreamProbe {
    AVCodecParameters* video = nullptr;
    AVCodecParameters* sound = nullptr;
    AVCodecContext* decoder = nullptr;
    host::HostVector<AVFrame*> firstPictures;
    ~StreamProbe() {
        av().avcodec_parameters_free(&video);
        av().avcodec_parameters_free(&sound);
        av().avcodec_free_context(&decoder);
        for (AVFrame*& f : firstPictures)
            av().av_frame_free(&f);
    }

    bool run(MovieSource& source, uint64_t base, uint64_t length, uint8_t videoId, int lpcmSub) {
        StreamUnits units(source, base, length, videoId, lpcmSub);
        AVCodecContext* pictures = openDecoder(av(), AV_CODEC_ID_H264, nullptr);
        AVPacket* packet = av().av_packet_alloc();
        AVFrame* frame = av().av_frame_alloc();
        bool ok = pictures && packet && frame && units.open();
        bool sawPicture = false, guessed = false, soundDone = lpcmSub < 0;
        bool oneForOne = ok;  // every picture unit sent gave one picture at once
        int decoded = 0;
        uint64_t bytes = 0;
        while (ok && !(guessed && soundDone) && bytes < kProbeBytes) {
            const uint8_t* data = nullptr;
            size_t size = 0;
            const auto kind = units.next(data, size);
            if (kind == StreamUnits::Kind::End) {
                // The stream is shorter than the probe: the decoder gives what it holds.
                oneForOne = false;
                av().avcodec_send_packet(pictures, nullptr);
                while (!delayGuessed(pictures, decoded) &&
                       av().avcodec_receive_frame(pictures, frame) == 0) {
                    av().av_frame_unref(frame);
                    ++decoded;
                }
                break;
            }
            bytes += size;
            if (kind == StreamUnits::Kind::Sound) {
                if (!soundDone)
                    soundDone = probeSound(packet, frame, data, size);
                continue;
            }
            sawPicture = true;
            guessed = delayGuessed(pictures, decoded);
            if (guessed)
                continue;
            if (sendBytes(pictures, packet, data, size) < 0)
                oneForOne = false;
            if (av().avcodec_receive_frame(pictures, frame) == 0) {
                if (oneForOne) {
                    AVFrame* kept = av().av_frame_alloc();
                    if (kept == nullptr) {
                        oneForOne = false;
                    } else {
                        av().av_frame_move_ref(kept, frame);
                        firstPictures.push_back(kept);
                    }
                }
                av().av_frame_unref(frame);
                ++decoded;
            } else {
                oneForOne = false;
            }
            guessed = delayGuessed(pictures, decoded);
        }
        if (ok && sawPicture) {
            video = av().avcodec_parameters_alloc();
            if (video == nullptr || av().avcodec_parameters_from_context(video, pictures) < 0)
                av().avcodec_parameters_free(&video);
        }
        // Kept only when nothing more comes out without another unit.
        if (video != nullptr && oneForOne && guessed && pictures->has_b_frames == 0 &&
            av().avcodec_receive_frame(pictures, frame) == AVERROR(EAGAIN)) {
            decoder = pictures;
            pictures = nullptr;
        } else {
            for (AVFrame*& f : firstPictures)
                av().av_frame_free(&f);
            firstPictures.clear();
        }
        av().av_frame_free(&frame);
        av().av_packet_free(&packet);
        av().avcodec_free_context(&pictures);
        return video != nullptr;
    }

  private:
    // The first LPCM packet gives the sound's rate, channels and format.
    bool probeSound(AVPacket* packet, AVFrame* frame, const uint8_t* data, size_t size) {
        AVCodecContext* ctx = openDecoder(av(), AV_CODEC_ID_PCM_DVD, nullptr);
        bool got = false;
        if (ctx && sendBytes(ctx, packet, data, size) >= 0 &&
            av().avcodec_receive_frame(ctx, frame) == 0) {
            av().av_frame_unref(frame);
            sound = av().avcodec_parameters_alloc();
            got = sound != nullptr && av().avcodec_parameters_from_context(sound, ctx) >= 0;
            if (!got)
                av().avcodec_parameters_free(&sound);
        }
        av().avcodec_free_context(&ctx);
        return got;
    }
};

// YUV 4:2:0 to RGBA (BT.601, studio range), cropped or padded to the asked size.
bool convertPicture(const AVFrame* frame, uint8_t* rgba, int width, int height, int pitch,
                    std::string& why) {
    if (!fourTwoZero(frame)) {
        why = "unsupported picture format";
        return false;
    }
    const int w = std::min(width, frame->width), h = std::min(height, frame->height);
    auto lineAt = [&](int y) {
        return reinterpret_cast<uint32_t*>(rgba + size_t(y) * size_t(pitch));
    };
    // Rows two at a time, the pair of one chroma row.
    for (int y = 0; y < h; y += 2) {
        const int rows = std::min(2, h - y);
        uint32_t* const line[2] = {lineAt(y), rows > 1 ? lineAt(y + 1) : nullptr};
        const uint8_t* const py[2] = {frame->data[0] + y * frame->linesize[0],
                                      frame->data[0] + (y + rows - 1) * frame->linesize[0]};
        const uint8_t* pu = frame->data[1] + (y / 2) * frame->linesize[1];
        const uint8_t* pv = frame->data[2] + (y / 2) * frame->linesize[2];
        int x = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        if (g_avx2)
            x = convertRowPairAvx2(line, py, rows, pu, pv, w);
#endif
        for (int row = 0; row < rows; ++row) {
            convertRow(line[row], py[row], pu, pv, x, w);
            std::fill(line[row] + w, line[row] + width, 0xFF000000u);
        }
    }
    for (int y = std::max(h, 0); y < height; ++y)
        std::fill(lineAt(y), lineAt(y) + width, 0xFF000000u);
    return true;
}

// One job run on a parked host thread beside the caller, which waits for it (at the latest when
// this goes); one that cannot start is left to the caller.
class BesideJob {
  public:
    HOST_ALLOCATED
    BesideJob() = default;
    BesideJob(const BesideJob&) = delete;
    BesideJob& operator=(const BesideJob&) = delete;
    ~BesideJob() { wait(); }
    bool start(void (*job)(void*), void* arg) {
        job_ = job;
        arg_ = arg;
        started_ = kit::startAhead(&BesideJob::run, this);
        return started_;
    }
    void wait() {
        if (!started_)
            return;
        std::unique_lock<std::mutex> hold(lock_);
        done_.wait(hold, [&] { return finished_; });
        started_ = false;
    }

  private:
    static void run(void* self) {
        auto* b = static_cast<BesideJob*>(self);
        b->job_(b->arg_);
        std::lock_guard<std::mutex> hold(b->lock_);
        b->finished_ = true;
        b->done_.notify_all();
    }
    void (*job_)(void*) = nullptr;
    void* arg_ = nullptr;
    bool started_ = false, finished_ = false;
    std::mutex lock_;
    std::condition_variable done_;
};

// The ATRAC3plus decoder's tables are made at its first open (about 0.7 ms): once a process, on
// the thread that decoded the first movie, after its stream, so that a later movie with that
// sound does not make them on the kit's thread at its open.
void makeSoundTablesOnce() {
    static std::atomic<bool> made{false};
    if (made.exchange(true, std::memory_order_relaxed))
        return;
    AtracHeader h;
    h.channels = 2;
    h.sampleRate = 44100;
    h.blockAlign = 0x178;
    AtracDecoder().open(h);
}

}  // namespace

struct ResidentBeside::Job {
    HOST_ALLOCATED
    void* p = nullptr;
    size_t bytes = 0;
    BesideJob run;  // the last member: waited for before the others go
    static void make(void* self) {
        const auto* j = static_cast<const Job*>(self);
        makeResident(j->p, j->bytes);
    }
};

ResidentBeside::ResidentBeside() = default;
ResidentBeside::~ResidentBeside() = default;

void ResidentBeside::start(void* p, size_t bytes) {
    wait();
    job_ = std::make_unique<Job>();
    job_->p = p;
    job_->bytes = bytes;
    job_->run.start(&Job::make, job_.get());
}

void ResidentBeside::wait() {
    job_.reset();
}

struct MovieDecoder::Impl {
    HOST_ALLOCATED  // made on the kit's guest thread, outlives any game heap
        MovieSource* source = nullptr;
    // The whole file, when it was read at open to be decoded ahead.
    host::HostVector<uint8_t> whole;
    std::unique_ptr<MemoryMovieSource> wholeSource;
    uint64_t base = 0, length = 0;  // the program stream within the source
    std::unique_ptr<StreamUnits> units;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    bool draining = false;
    // The probe's pictures of the first picture units, which `video` (the probe's decoder)
    // was given already: each is handed out as its unit comes again.
    host::HostVector<AVFrame*> probed;
    size_t probedUnits = 0, probedOut = 0;  // units met again, pictures handed out

    // ATRAC3plus sound, read beside the demultiplexer.
    std::unique_ptr<PsmfSoundReader> atracReader;
    AtracDecoder atrac;
    int atracChannels = 0;
    uint32_t atracRate = 0;
    uint16_t atracBlockAlign = 0;
    uint64_t atracSamples = 0;  // a channel, decoded so far
    bool atracEnd = false;
    host::HostVector<uint8_t> unit;
    bool unitHeld = false;  // `unit` holds the first frame, read at open
    host::HostString soundTrouble;

    void noteSound(const std::string& why) {
        if (soundTrouble.empty())
            soundTrouble = why;
    }

    // Opens the ATRAC3plus stream: its first unit gives the frame size.
    bool openAtrac(const PsmfStream& s, uint64_t streamBase, uint64_t streamLength) {
        atracReader = std::make_unique<PsmfSoundReader>(*source, streamBase, streamLength, s.subId);
        std::string why;
        int channels = 0;
        if (atracReader->next(unit, channels, why) != PsmfSoundReader::Got::Frame) {
            noteSound(why.empty() ? "no ATRAC3plus unit in the stream" : why);
            return false;
        }
        if (channels != s.channels) {
            noteSound("its ATRAC3plus units name another channel count than its header");
            return false;
        }
        AtracHeader h;
        h.channels = s.channels;
        h.sampleRate = s.sampleRate;
        h.blockAlign = uint16_t(unit.size());
        if (!atrac.open(h)) {
            noteSound("the ATRAC3plus decoder refused the stream");
            return false;
        }
        atracChannels = s.channels;
        atracRate = s.sampleRate;
        atracBlockAlign = h.blockAlign;
        unitHeld = true;
        return true;
    }

    // Samples a channel of ATRAC3plus sound decoded by the time `pictureCount` pictures are out.
    uint64_t atracWanted(uint64_t pictureCount) const {
        return (pictureCount + kSoundLeadFrames) * frameTicks * atracRate / 90000;
    }

    // The sound the first picture asks for, decoded beside the stream probe, and what went
    // wrong in it: appended, and noted, at the first pumpAtrac() (the first picture's or the
    // stream's end, both asking for at least as much).
    bool earlyHeld = false;
    host::HostVector<int16_t> earlyPcm;
    host::HostString earlyTrouble;

    static void pumpEarlyJob(void* self) { static_cast<Impl*>(self)->pumpEarly(); }
    void pumpEarly() {
        const host::HostString before = soundTrouble;
        pumpAtrac(earlyPcm, atracWanted(1));
        if (soundTrouble != before) {
            earlyTrouble = soundTrouble;  // noted only where the first picture's sound is
            soundTrouble = before;
        }
        earlyHeld = true;
    }

    // Decodes ATRAC3plus frames until `wanted` samples a channel are out or the sound ends.
    // A frame the codec refuses becomes a frame of silence, so the sound keeps its time.
    void pumpAtrac(host::HostVector<int16_t>& pcm, uint64_t wanted) {
        if (earlyHeld) {
            earlyHeld = false;
            pcm.insert(pcm.end(), earlyPcm.begin(), earlyPcm.end());
            earlyPcm = {};
            if (soundTrouble.empty())
                soundTrouble = earlyTrouble;
        }
        while (atracReader && !atracEnd && atracSamples < wanted) {
            if (!unitHeld) {
                std::string why;
                int channels = 0;
                const auto got = atracReader->next(unit, channels, why);
                if (got != PsmfSoundReader::Got::Frame) {
                    if (got == PsmfSoundReader::Got::Error)
                        noteSound(why);
                    atracEnd = true;
                    break;
                }
            }
            unitHeld = false;
            const size_t before = pcm.size();
            if (unit.size() != atracBlockAlign || !atrac.decodeFrame(unit.data(), pcm)) {
                noteSound("an ATRAC3plus frame that cannot be decoded (played as silence)");
                pcm.resize(before);
                pcm.resize(before + AtracHeader::kSamplesPerFrame * size_t(atracChannels), 0);
            }
            atracSamples += (pcm.size() - before) / size_t(atracChannels);
        }
    }

    ~Impl() {
        stopConverting();
        stopAhead();
        stopGops();
        units.reset();
        for (AVFrame*& f : probed)
            av().av_frame_free(&f);
        av().avcodec_free_context(&video);
        av().avcodec_free_context(&audio);
        av().av_packet_free(&packet);
        av().av_frame_free(&frame);
    }

    void decodeSound(host::HostVector<int16_t>& pcm, const uint8_t* data, size_t size) {
        if (sendBytes(audio, packet, data, size) < 0)
            return;  // a damaged sound packet is dropped; the picture goes on
        while (av().avcodec_receive_frame(audio, frame) == 0) {
            appendSound(pcm);
            av().av_frame_unref(frame);
        }
    }

    void appendSound(host::HostVector<int16_t>& pcm) {
        const int ch = audio->ch_layout.nb_channels;
        const int n = frame->nb_samples;
        if (ch < 1 || ch > 2 || n <= 0)
            return;
        const size_t at = pcm.size();
        pcm.resize(at + size_t(n) * size_t(ch));
        int16_t* out = pcm.data() + at;
        const auto fmt = AVSampleFormat(frame->format);
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < ch; ++c) {
                int16_t s = 0;
                switch (fmt) {
                    case AV_SAMPLE_FMT_S16:
                        s = reinterpret_cast<const int16_t*>(frame->data[0])[i * ch + c];
                        break;
                    case AV_SAMPLE_FMT_S16P:
                        s = reinterpret_cast<const int16_t*>(frame->data[c])[i];
                        break;
                    case AV_SAMPLE_FMT_S32:
                        s = int16_t(reinterpret_cast<const int32_t*>(frame->data[0])[i * ch + c] >>
                                    16);
                        break;
                    case AV_SAMPLE_FMT_S32P:
                        s = int16_t(reinterpret_cast<const int32_t*>(frame->data[c])[i] >> 16);
                        break;
                    case AV_SAMPLE_FMT_FLTP: {
                        const float f = reinterpret_cast<const float*>(frame->data[c])[i];
                        s = int16_t(std::clamp(f, -1.0f, 1.0f) * 32767.0f);
                        break;
                    }
                    default:
                        break;
                }
                out[i * ch + c] = s;
            }
        }
    }

    // Decoding by GOP. When the probe's decoder was kept (each picture unit gives its picture at
    // once), the stream is cut before each IDR picture after the probe's: the GOPs after the
    // first are decoded by decoders of their own beside the thread that steps, which takes each
    // unit's picture from there. A fresh decoder given a GOP from its IDR picture gives what
    // `video` gives after the GOPs before while both give each unit's picture whole at once and
    // hold nothing at the GOP's end. At the first unit that does not (or at the second GOP when
    // the first, decoded by `video`, did not), `video` is given the units decoded apart, as
    // step() would have given them, and decodes the rest of the stream itself.
    struct GopJob {
        HOST_ALLOCATED
        host::HostVector<host::HostVector<uint8_t>> units;  // its picture units in order
        // Under GopDecoding::lock: a picture for each unit decoded whole so far, those the
        // thread that steps took, whether decoding is over and whether it gave every unit's
        // picture and held nothing at the end.
        host::HostVector<AVFrame*> pictures;
        size_t taken = 0;
        bool done = false, whole = false;
    };
    struct GopDecoding {
        HOST_ALLOCATED
        std::mutex lock;
        std::condition_variable changed;
        host::HostDeque<std::unique_ptr<GopJob>> jobs;  // the GOPs after the first, read whole
        size_t taken = 0;                               // jobs a decoder took
        int running = 0, idle = 0;                      // decoders, waiting ones among them
        bool allRead = false;
        bool scanned = false;     // the second GOP's early scan is over
        GopJob* early = nullptr;  // the second GOP as the early scan read it (jobs[0])
        // The first GOP from the stream's start, decoded on frame threads; its pictures of the
        // probe's units are not kept.
        std::unique_ptr<GopJob> first;
        std::atomic<bool> stop{false};
        std::atomic<bool> firstUnwanted{false};  // `video` led the first GOP to its end
    };
    // A unit read ahead of step(); its bytes are the job's unit `index`, else `bytes`.
    struct ReadUnit {
        HOST_ALLOCATED
        StreamUnits::Kind kind = StreamUnits::Kind::End;
        uint32_t gop = 0;
        GopJob* job = nullptr;
        size_t index = 0;
        host::HostVector<uint8_t> bytes;
    };
    std::unique_ptr<GopDecoding> gops;  // from the open on, when the stream is decoded by GOP
    bool byGop = false;                 // pictures still come from the GOPs' decoders
    bool firstApart = false;            // the first GOP's pictures come from its frame threads
    // While the first GOP's frame threads have not given the picture of a unit `video` had every
    // unit before, `video` decodes it (leads) as step() would: `led` tells whether its picture
    // is to come or came (the receive after it must give nothing), `videoFed` the first GOP's
    // units `video` had, `ledWhole` whether every picture it led came whole.
    enum class Led { None, Sent, Out };
    bool leadFirst = true;
    Led led = Led::None;
    size_t videoFed = 0;
    bool videoBehind = false;  // a picture came from the frame threads: `video` lacks its unit
    bool ledWhole = true;
    std::atomic<uint32_t> gopsApart{0};
    std::atomic<uint32_t> firstThreaded{0};  // the first GOP's pictures from its frame threads
    host::HostDeque<ReadUnit> queued;
    ReadUnit unitOut;  // the unit step() has
    std::unique_ptr<GopJob> openJob;
    // GOPs' bytes read by the thread that steps, when their pictures come from elsewhere.
    host::HostVector<std::unique_ptr<GopJob>> spare;
    uint32_t openGop = 0, stepGop = 0;  // the GOP being read, the GOP step()'s pictures are of
    uint32_t picturesRead = 0;
    bool readEnd = false;
    AVFrame* pending = nullptr;  // the sent unit's picture from its GOP's decoder
    bool flushed = false;
    // What `video` gave for the first GOP's units: each a whole picture at once.
    bool firstGopWhole = true, sentFirst = false;
    int framesSinceSend = 0;
    uint8_t videoId = 0;

    // Starts reading and decoding the second GOP beside the stream probe, cut as it is when the
    // probe's decoder is kept (its pictures then number kProbePictures).
    void startEarlyGop(uint8_t id) {
        gops = std::make_unique<GopDecoding>();
        videoId = id;
        std::lock_guard<std::mutex> hold(gops->lock);
        ++gops->running;
        if (!kit::startAhead(&Impl::earlyGopJob, this)) {
            --gops->running;
            gops->scanned = true;
        }
        gops->first = std::make_unique<GopJob>();
        ++gops->running;
        if (!kit::startAhead(&Impl::firstGopJob, this)) {
            --gops->running;
            gops->first.reset();
        }
    }
    // Without a kept probe decoder the stream is not decoded by GOP.
    void dropGops() {
        stopGops();
        gops.reset();
    }
    void startGops() {
        if (!gops)
            gops = std::make_unique<GopDecoding>();
        byGop = true;
        firstApart = gops->first != nullptr && probed.size() == size_t(kProbePictures);
        videoFed = probed.size();
    }
    static void earlyGopJob(void* self) { static_cast<Impl*>(self)->earlyGop(); }
    void earlyGop() {
        std::unique_ptr<GopJob> job = scanSecondGop();
        GopDecoding& d = *gops;
        {
            std::lock_guard<std::mutex> hold(d.lock);
            d.scanned = true;
            d.changed.notify_all();
            if (job && !d.stop) {
                d.early = job.get();
                d.jobs.push_back(std::move(job));
            }
        }
        decodeGops();
    }
    std::unique_ptr<GopJob> scanSecondGop() {
        StreamUnits scan(*source, base, length, videoId, -1);
        if (!scan.open())
            return nullptr;
        std::unique_ptr<GopJob> job;
        for (uint32_t n = 0; !gops->stop; ++n) {
            const uint8_t* data = nullptr;
            size_t size = 0;
            const auto kind = scan.next(data, size);
            if (kind == StreamUnits::Kind::End)
                break;
            if (kind != StreamUnits::Kind::Picture)
                continue;
            if (n >= uint32_t(kProbePictures) && holdsIdrSlice(data, size)) {
                if (job)
                    break;
                job = std::make_unique<GopJob>();
            }
            if (job)
                job->units.emplace_back(data, data + size);
        }
        return gops->stop ? nullptr : std::move(job);
    }
    static void gopDecoderJob(void* self) { static_cast<Impl*>(self)->decodeGops(); }
    // A GOP decoder's thread: the jobs no decoder took, in order, until the stream is read.
    void decodeGops() {
        GopDecoding& d = *gops;
        std::unique_lock<std::mutex> hold(d.lock);
        for (;;) {
            ++d.idle;
            d.changed.wait(hold, [&] { return d.stop || d.taken < d.jobs.size() || d.allRead; });
            --d.idle;
            if (d.stop || d.taken == d.jobs.size())
                break;
            GopJob& job = *d.jobs[d.taken++];
            hold.unlock();
            decodeGop(job, true);
            hold.lock();
        }
        --d.running;
        d.changed.notify_all();
    }
    // Decodes a GOP on a decoder of its own, giving it the units as step() gives `video` its
    // units, each unit's picture published as it comes; `ahead`, at most kGopAheadBytes of
    // pictures the thread that steps did not take yet.
    void decodeGop(GopJob& job, bool ahead) {
        GopDecoding& d = *gops;
        AVCodecContext* ctx = openDecoder(av(), AV_CODEC_ID_H264, nullptr);
        AVPacket* pkt = av().av_packet_alloc();
        AVFrame* more = av().av_frame_alloc();
        bool whole = ctx && pkt && more;
        size_t held = SIZE_MAX;  // pictures held untaken at most, from the first one's size
        for (size_t i = 0; whole && i < job.units.size(); ++i) {
            if (ahead && i > 0) {
                std::unique_lock<std::mutex> hold(d.lock);
                d.changed.wait(hold, [&] { return d.stop || i - job.taken < held; });
            }
            AVFrame* f = d.stop ? nullptr : av().av_frame_alloc();
            const host::HostVector<uint8_t>& u = job.units[i];
            whole = f && sendBytes(ctx, pkt, u.data(), u.size()) == 0 &&
                    av().avcodec_receive_frame(ctx, f) == 0 && wholePicture(f) &&
                    av().avcodec_receive_frame(ctx, more) == AVERROR(EAGAIN);
            if (!whole) {
                av().av_frame_free(&f);
                break;
            }
            if (i == 0) {
                const uint64_t bytes =
                    uint64_t(std::max(f->width, 1)) * uint64_t(std::max(f->height, 1)) * 3 / 2;
                held = size_t(std::max<uint64_t>(kGopAheadBytes / bytes, 2));
            }
            std::lock_guard<std::mutex> hold(d.lock);
            job.pictures.push_back(f);
            d.changed.notify_all();
        }
        if (whole) {
            av().avcodec_send_packet(ctx, nullptr);
            whole = av().avcodec_receive_frame(ctx, more) == AVERROR_EOF && ctx->has_b_frames == 0;
        }
        av().av_frame_free(&more);
        av().av_packet_free(&pkt);
        av().avcodec_free_context(&ctx);
        std::lock_guard<std::mutex> hold(d.lock);
        job.whole = whole;
        job.done = true;
        d.changed.notify_all();
    }
    static void firstGopJob(void* self) {
        Impl& m = *static_cast<Impl*>(self);
        m.decodeFirstGop(*m.gops->first);
        std::lock_guard<std::mutex> hold(m.gops->lock);
        --m.gops->running;
        m.gops->changed.notify_all();
    }
    // Decodes the first GOP from the stream's start on frame threads, each unit tagged with its
    // number. It is whole while every picture comes out in unit order, whole, from a decoder
    // without reorder delay, and nothing more comes at its end: then each is the picture the
    // probe's decoder gives for that unit at once. Its pictures beyond the probe's are
    // published as they come, at most kGopAheadBytes of them not taken yet.
    void decodeFirstGop(GopJob& job) {
        GopDecoding& d = *gops;
        StreamUnits scan(*source, base, length, videoId, -1);
        AVCodecContext* ctx = takeFirstGopDecoder();
        if (ctx == nullptr)
            ctx = openDecoder(av(), AV_CODEC_ID_H264, nullptr, kFirstGopThreads);
        AVPacket* pkt = av().av_packet_alloc();
        AVFrame* f = av().av_frame_alloc();
        bool whole = ctx && pkt && f && scan.open();
        size_t out = 0, held = SIZE_MAX;
        // Collects what came out; the last receive's code, or AVERROR_INVALIDDATA for a
        // picture out of order, damaged or reordered.
        auto collect = [&]() -> int {
            for (;;) {
                const int rc = av().avcodec_receive_frame(ctx, f);
                if (rc != 0)
                    return rc;
                if (f->pts != int64_t(out) || !wholePicture(f) || ctx->has_b_frames != 0) {
                    av().av_frame_unref(f);
                    return AVERROR_INVALIDDATA;
                }
                AVFrame* kept = nullptr;
                if (out >= size_t(kProbePictures)) {
                    if ((kept = av().av_frame_alloc()) == nullptr) {
                        av().av_frame_unref(f);
                        return AVERROR(ENOMEM);
                    }
                    av().av_frame_move_ref(kept, f);
                    if (held == SIZE_MAX) {
                        const uint64_t bytes = uint64_t(std::max(kept->width, 1)) *
                                               uint64_t(std::max(kept->height, 1)) * 3 / 2;
                        held = size_t(std::max<uint64_t>(kGopAheadBytes / bytes, 2));
                    }
                } else {
                    av().av_frame_unref(f);
                }
                std::lock_guard<std::mutex> hold(d.lock);
                job.pictures.push_back(kept);
                ++out;
                d.changed.notify_all();
            }
        };
        for (uint32_t n = 0; whole && !d.stop && !d.firstUnwanted; ++n) {
            const uint8_t* data = nullptr;
            size_t size = 0;
            if (scan.next(data, size) != StreamUnits::Kind::Picture ||
                (n >= uint32_t(kProbePictures) && holdsIdrSlice(data, size)))
                break;
            {
                std::unique_lock<std::mutex> hold(d.lock);
                d.changed.wait(hold, [&] {
                    return d.stop || d.firstUnwanted || held == SIZE_MAX ||
                           job.pictures.size() < std::max<size_t>(job.taken, kProbePictures) + held;
                });
                job.units.emplace_back(data, data + size);
            }
            pkt->pts = int64_t(n);
            int rc;
            while ((rc = sendBytes(ctx, pkt, data, size)) == AVERROR(EAGAIN) &&
                   collect() == AVERROR(EAGAIN)) {
            }
            whole = rc == 0 && collect() == AVERROR(EAGAIN);
        }
        if (whole && !d.stop && !d.firstUnwanted) {
            av().avcodec_send_packet(ctx, nullptr);
            whole = collect() == AVERROR_EOF && out == job.units.size() && ctx->has_b_frames == 0;
        }
        av().av_frame_free(&f);
        av().av_packet_free(&pkt);
        av().avcodec_free_context(&ctx);
        std::lock_guard<std::mutex> hold(d.lock);
        job.whole = whole && !d.stop && !d.firstUnwanted;
        job.done = true;
        d.changed.notify_all();
    }
    // The first GOP's picture of picture unit `i` (past the probe's), waited for; null when its
    // frame threads gave none whole or read other bytes for it, or, with `lead` set, when it is
    // not there yet and `video` is to decode it.
    AVFrame* pictureFirst(size_t i, const uint8_t* data, size_t size, bool& lead) {
        GopDecoding& d = *gops;
        GopJob& job = *d.first;
        std::unique_lock<std::mutex> hold(d.lock);
        if (leadFirst && !videoBehind && job.pictures.size() <= i && !job.done) {
            lead = true;
            job.taken = i + 1;  // the frame threads go on past it
            d.changed.notify_all();
            return nullptr;
        }
        d.changed.wait(hold, [&] { return job.pictures.size() > i || job.done; });
        if (job.pictures.size() <= i || job.units[i].size() != size ||
            (size != 0 && std::memcmp(job.units[i].data(), data, size) != 0))
            return nullptr;
        job.taken = i + 1;
        d.changed.notify_all();
        return std::exchange(job.pictures[i], nullptr);
    }
    // Whether the first GOP's frame threads gave it whole to its end.
    bool firstWhole() {
        GopDecoding& d = *gops;
        std::unique_lock<std::mutex> hold(d.lock);
        d.changed.wait(hold, [&] { return d.first->done; });
        return d.first->whole;
    }
    // Gives `video` the first GOP's units past the probe's whose pictures came from its frame
    // threads, as step() would have; from then on `video` decodes the first GOP.
    void catchUpFirst() {
        if (!firstApart)
            return;
        firstApart = false;
        GopDecoding& d = *gops;
        GopJob& job = *d.first;
        {
            std::unique_lock<std::mutex> hold(d.lock);
            d.stop = true;
            d.changed.notify_all();
            d.changed.wait(hold, [&] { return job.done; });
        }
        for (size_t i = videoFed; i < job.taken; ++i) {
            sendBytes(video, packet, job.units[i].data(), job.units[i].size());
            while (av().avcodec_receive_frame(video, frame) == 0)
                av().av_frame_unref(frame);
        }
    }
    void stopGops() {
        if (!gops)
            return;
        GopDecoding& d = *gops;
        std::unique_lock<std::mutex> hold(d.lock);
        d.stop = true;
        d.changed.notify_all();
        d.changed.wait(hold, [&] { return d.running == 0; });
        for (auto& job : d.jobs)
            for (AVFrame*& f : job->pictures)
                av().av_frame_free(&f);
        if (d.first)
            for (AVFrame*& f : d.first->pictures)
                av().av_frame_free(&f);
        av().av_frame_free(&pending);
    }

    // Reads units while step() needs one (one whose GOP is read whole when it is decoded
    // apart), or, reading ahead, while fewer than kGopsAhead GOPs after step()'s are read (at
    // most `most` units then).
    void readUnits(bool ahead, size_t most = SIZE_MAX) {
        while (!readEnd &&
               (queued.empty() || (byGop && openJob && queued.front().job == openJob.get()) ||
                (ahead && byGop && openGop <= stepGop + kGopsAhead && most-- > 0)))
            readUnit();
    }
    void readUnit() {
        const uint8_t* data = nullptr;
        size_t size = 0;
        ReadUnit u;
        u.kind = units->next(data, size);
        if (u.kind == StreamUnits::Kind::End) {
            readEnd = true;
            closeGop();
            std::lock_guard<std::mutex> hold(gops->lock);
            gops->allRead = true;
            gops->changed.notify_all();
        } else if (u.kind == StreamUnits::Kind::Picture && byGop) {
            if (picturesRead++ >= probed.size() && holdsIdrSlice(data, size)) {
                closeGop();
                ++openGop;
                openJob = std::make_unique<GopJob>();
            }
            u.gop = openGop;
            if (openJob) {
                u.job = openJob.get();
                u.index = openJob->units.size();
                openJob->units.emplace_back(data, data + size);
            } else {
                u.index = picturesRead - 1;
                u.bytes.assign(data, data + size);
            }
        } else {
            u.bytes.assign(data, data + size);
        }
        queued.push_back(std::move(u));
    }
    // Hands the GOP read whole to the decoders, starting one when none waits.
    void closeGop() {
        if (!openJob)
            return;
        GopDecoding& d = *gops;
        std::unique_lock<std::mutex> hold(d.lock);
        if (openGop == 1) {
            // The early scan's second GOP serves when it holds the same units.
            d.changed.wait(hold, [&] { return d.scanned; });
            if (d.early != nullptr) {
                if (d.early->units != openJob->units)
                    stopApart(hold);
                spare.push_back(std::move(openJob));
                return;
            }
        }
        if (!byGop) {
            spare.push_back(std::move(openJob));
            return;
        }
        d.jobs.push_back(std::move(openJob));
        d.changed.notify_all();
        if (!d.stop && d.idle == 0 && d.running < kGopDecoders) {
            ++d.running;
            if (!kit::startAhead(&Impl::gopDecoderJob, this))
                --d.running;  // the GOP is decoded when step() comes to it
        }
    }
    void stopApart(std::unique_lock<std::mutex>&) {
        byGop = false;
        gops->stop = true;
        gops->changed.notify_all();
    }
    StreamUnits::Kind nextUnit(const uint8_t*& data, size_t& size) {
        if (!gops)
            return units->next(data, size);
        readUnits(false);
        if (queued.empty())
            return StreamUnits::Kind::End;
        unitOut = std::move(queued.front());
        queued.pop_front();
        const auto& bytes = unitOut.job ? unitOut.job->units[unitOut.index] : unitOut.bytes;
        data = bytes.data();
        size = bytes.size();
        return unitOut.kind;
    }
    // The picture of unit `i` of the GOP `g` (from 1) decoded apart, waited for; null when it
    // gave none whole at once, or, for its first unit, when the GOP before held a picture at its
    // end. A GOP no decoder is left to take is decoded here.
    AVFrame* pictureApart(uint32_t g, size_t i) {
        GopDecoding& d = *gops;
        std::unique_lock<std::mutex> hold(d.lock);
        if (i == 0 && g > 1) {
            GopJob& before = *d.jobs[g - 2];
            d.changed.wait(hold, [&] { return before.done; });
            if (!before.whole)
                return nullptr;
        }
        GopJob& job = *d.jobs[g - 1];
        if (d.running == 0 && d.taken == g - 1) {
            ++d.taken;
            hold.unlock();
            decodeGop(job, false);
            hold.lock();
        }
        d.changed.wait(hold, [&] { return job.pictures.size() > i || job.done; });
        if (job.pictures.size() <= i)
            return nullptr;
        job.taken = i + 1;
        d.changed.notify_all();
        return std::exchange(job.pictures[i], nullptr);
    }
    // step() gives the unit `unitOut` of a GOP after the first: its picture from its decoder,
    // or `video` takes the units before it that were decoded apart and decodes from it on.
    bool sendApart() {
        const uint32_t g = unitOut.gop;
        const bool afterWhole =
            g > 1 || unitOut.index > 0 ||
            (firstApart ? (videoBehind ? firstWhole() : ledFirstWhole())
                        : firstGopWhole && (!sentFirst || framesSinceSend == 1) &&
                              video->has_b_frames == 0);
        pending = afterWhole ? pictureApart(g, unitOut.index) : nullptr;
        if (pending != nullptr) {
            if (unitOut.index == 0)
                gopsApart.fetch_add(1, std::memory_order_relaxed);
            stepGop = g;
            return true;
        }
        leaveFirst();
        for (uint32_t h = 1; h <= g; ++h) {
            const auto& us = gops->jobs[h - 1]->units;
            const size_t n = h < g ? us.size() : unitOut.index;
            for (size_t i = 0; i < n; ++i) {
                sendBytes(video, packet, us[i].data(), us[i].size());
                while (av().avcodec_receive_frame(video, frame) == 0)
                    av().av_frame_unref(frame);
            }
        }
        stepGop = g;
        return false;
    }
    // A unit of the first GOP past the probe's: its picture from the frame threads, or `video`
    // leads it, or `video` takes the units before it and decodes from it on.
    bool sendFirst(const uint8_t* data, size_t size) {
        bool lead = false;
        pending = pictureFirst(unitOut.index, data, size, lead);
        if (pending != nullptr) {
            firstThreaded.fetch_add(1, std::memory_order_relaxed);
            videoBehind = true;
            return true;
        }
        if (lead) {
            sendBytes(video, packet, data, size);  // one that gives no picture: receiveLed()
            videoFed = unitOut.index + 1;
            led = Led::Sent;
            return true;
        }
        leaveFirst();
        return false;
    }
    // Whether `video`, which had every unit of the first GOP, gave each its picture whole at
    // once and holds nothing; the first GOP's frame threads are not wanted any more.
    bool ledFirstWhole() {
        {
            std::lock_guard<std::mutex> hold(gops->lock);
            gops->firstUnwanted = true;
            gops->changed.notify_all();
        }
        return ledWhole && video->has_b_frames == 0;
    }
    // The first GOP's pictures come from `video` from now on.
    void leaveFirst() {
        {
            std::unique_lock<std::mutex> hold(gops->lock);
            stopApart(hold);
        }
        catchUpFirst();
    }
    // What `video` gives after a unit it led: its one picture, then nothing; else `video` goes
    // on alone from there, as step() would.
    int receiveLed(AVFrame* f) {
        const int got = av().avcodec_receive_frame(video, f);
        if (led == Led::Sent && got == 0) {
            led = Led::Out;
            ledWhole = ledWhole && wholePicture(f) && video->has_b_frames == 0;
            return 0;
        }
        const bool held = !(led == Led::Out && got == AVERROR(EAGAIN));
        led = Led::None;
        if (held)
            leaveFirst();
        return got;
    }
    void sendPicture(const uint8_t* data, size_t size) {
        if (byGop && unitOut.gop > 0 && sendApart())
            return;
        if (byGop && unitOut.gop == 0 && firstApart && sendFirst(data, size))
            return;
        const int rc = sendBytes(video, packet, data, size);
        if (byGop) {
            firstGopWhole = firstGopWhole && rc == 0 && (!sentFirst || framesSinceSend == 1);
            sentFirst = true;
            framesSinceSend = 0;
        }
    }
    int receivePicture(AVFrame* f) {
        if (led != Led::None)
            return receiveLed(f);
        if (byGop && (stepGop > 0 || firstApart)) {
            if (pending == nullptr)
                return flushed ? AVERROR_EOF : AVERROR(EAGAIN);
            av().av_frame_move_ref(f, pending);
            av().av_frame_free(&pending);
            return 0;
        }
        const int got = av().avcodec_receive_frame(video, f);
        if (byGop && got == 0) {
            ++framesSinceSend;
            firstGopWhole = firstGopWhole && wholePicture(f);
        }
        return got;
    }
    // At the stream's end: a GOP decoded apart ends as `video` would when its decoder held
    // nothing at the end; else `video` is given what it holds.
    void flushPictures() {
        if (byGop && stepGop == 0 && firstApart) {
            if (videoBehind && firstWhole()) {
                flushed = true;
                return;
            }
            leaveFirst();  // `video`, which had every unit, or after them, gives what it holds
        }
        if (byGop && stepGop > 0) {
            GopDecoding& d = *gops;
            std::unique_lock<std::mutex> hold(d.lock);
            GopJob& last = *d.jobs[stepGop - 1];
            d.changed.wait(hold, [&] { return last.done; });
            if (last.whole) {
                flushed = true;
                return;
            }
            stopApart(hold);
            hold.unlock();
            catchUpFirst();
            for (uint32_t h = 1; h <= stepGop; ++h) {
                for (const auto& u : d.jobs[h - 1]->units) {
                    sendBytes(video, packet, u.data(), u.size());
                    while (av().avcodec_receive_frame(video, frame) == 0)
                        av().av_frame_unref(frame);
                }
            }
        }
        av().avcodec_send_packet(video, nullptr);
    }

    uint32_t pictures = 0;    // pictures step() gave
    uint32_t frameTicks = 0;  // of a picture, in 90 kHz ticks

    // Decodes up to the next picture, left in `out`; sound decoded on the way is appended to
    // `pcm`. The order of everything read, decoded and appended is next()'s.
    Next step(AVFrame* out, host::HostVector<int16_t>& pcm, std::string& why) {
        for (int packets = 0; packets < kMaxPacketsPerPicture; ++packets) {
            int got;
            if (probedOut < probedUnits) {
                av().av_frame_move_ref(frame, probed[probedOut++]);
                got = 0;
            } else {
                got = receivePicture(frame);
            }
            if (got == 0) {
                if (!fourTwoZero(frame)) {
                    av().av_frame_unref(frame);
                    why = "unsupported picture format";
                    return Next::Error;
                }
                if (out != frame)
                    av().av_frame_move_ref(out, frame);
                ++pictures;
                pumpAtrac(pcm, atracWanted(pictures));
                return Next::Picture;
            }
            if (got == AVERROR_EOF) {
                pumpAtrac(pcm, UINT64_MAX);
                return Next::End;
            }
            if (got != AVERROR(EAGAIN)) {
                why = "picture decoder failed";
                return Next::Error;
            }
            if (draining) {
                why = "picture decoder did not drain";
                return Next::Error;
            }
            const uint8_t* data = nullptr;
            size_t size = 0;
            const auto kind = nextUnit(data, size);
            if (kind == StreamUnits::Kind::End) {
                draining = true;
                flushPictures();
                if (audio) {
                    av().avcodec_send_packet(audio, nullptr);
                    while (av().avcodec_receive_frame(audio, frame) == 0) {
                        appendSound(pcm);
                        av().av_frame_unref(frame);
                    }
                }
                continue;
            }
            if (kind == StreamUnits::Kind::Picture && probedUnits < probed.size())
                ++probedUnits;  // its picture is the probe's
            else if (kind == StreamUnits::Kind::Picture)
                sendPicture(data, size);  // a damaged picture is skipped
            else
                decodeSound(pcm, data, size);
        }
        why = "no picture in the stream";
        return Next::Error;
    }

    // What step() gave, as the decoding thread hands it over.
    struct Stepped {
        HOST_ALLOCATED
        Next kind = Next::Error;
        AVFrame* picture = nullptr;
        host::HostVector<int16_t> pcm;
        host::HostString why, soundTrouble;
    };
    // The decoding ahead: step() after step() on a host thread until the stream ends, at most
    // aheadPictures ahead of the caller.
    struct Ahead {
        HOST_ALLOCATED
        std::mutex lock;
        std::condition_variable changed;
        host::HostDeque<std::unique_ptr<Stepped>> ready;
        bool stop = false, finished = false;
    };
    std::unique_ptr<Ahead> ahead;
    // Asks a thread's job to stop and waits until it is over.
    template <class Job>
    static void stopThread(Job& j) {
        std::unique_lock<std::mutex> hold(j.lock);
        j.stop = true;
        j.changed.notify_all();
        j.changed.wait(hold, [&] { return j.finished; });
    }
    // The first steps, taken at open (the caller asks for them at once), so that the decoding
    // thread starts on the ones after them from the open on.
    host::HostDeque<std::unique_ptr<Stepped>> early;

    static void aheadJob(void* self) {
        Ahead& a = *static_cast<Impl*>(self)->ahead;
        static_cast<Impl*>(self)->decodeAhead();
        {
            std::lock_guard<std::mutex> hold(a.lock);
            a.finished = true;
            a.changed.notify_all();
        }
        makeSoundTablesOnce();
    }
    void decodeAhead() {
        Ahead& a = *ahead;
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(a.lock);
                // Full, it waits until half are taken, so that the caller does not wake it at
                // each picture.
                if (a.ready.size() >= aheadPictures)
                    a.changed.wait(hold, [&] { return a.stop || a.ready.size() <= refillAt(); });
                if (a.stop)
                    return;
            }
            auto s = stepped();
            const bool more = s->kind == Next::Picture;
            {
                std::lock_guard<std::mutex> hold(a.lock);
                a.ready.push_back(std::move(s));
                a.changed.notify_all();
            }
            if (!more)
                return;
            if (gops)
                readUnits(true, kUnitsReadAhead);
        }
    }
    // The next step, as a decoding thread hands it over.
    std::unique_ptr<Stepped> stepped() {
        auto s = std::make_unique<Stepped>();
        s->picture = av().av_frame_alloc();
        std::string why;
        s->kind = s->picture ? step(s->picture, s->pcm, why) : Next::Error;
        s->why = s->picture ? why : "out of memory";
        s->soundTrouble = soundTrouble;
        return s;
    }
    // Takes the first steps, then starts decoding ahead from the next (when the host has a
    // thread for it; else the pictures after them are decoded within each call).
    void startAheadAtOpen() {
        if (!probed.empty())
            startGops();
        for (uint32_t i = 0; i < kEarlySteps; ++i) {
            early.push_back(stepped());
            if (early.back()->kind != Next::Picture)
                return;  // the stream gave all it has
        }
        startAhead();
    }
    size_t aheadPictures = kMinAheadPictures;
    size_t refillAt() const { return aheadPictures / 2; }
    // Starts decoding ahead; false (nothing started) when the host has no thread for it.
    bool startAhead() {
        const uint64_t pictureBytes =
            uint64_t(std::max(video->width, 1)) * uint64_t(std::max(video->height, 1)) * 3 / 2;
        aheadPictures = size_t(
            std::clamp<uint64_t>(kAheadBytes / pictureBytes, kMinAheadPictures, kAheadPictures));
        ahead = std::make_unique<Ahead>();
        if (!kit::startAhead(&Impl::aheadJob, this)) {
            ahead.reset();
            return false;
        }
        return true;
    }
    // The next step's result from the decoding thread, waiting for it.
    std::unique_ptr<Stepped> takeAhead() {
        Ahead& a = *ahead;
        std::unique_lock<std::mutex> hold(a.lock);
        a.changed.wait(hold, [&] { return !a.ready.empty(); });
        auto s = std::move(a.ready.front());
        a.ready.pop_front();
        if (a.ready.size() <= refillAt())
            a.changed.notify_all();
        return s;
    }
    void stopAhead() {
        for (auto& e : early)
            av().av_frame_free(&e->picture);
        early.clear();
        if (!ahead)
            return;
        stopThread(*ahead);
        for (auto& s : ahead->ready)
            av().av_frame_free(&s->picture);
        ahead.reset();
    }

    // Pictures next() gave to be written later, in the order given: each taken off `queue`
    // once written, by the thread of its own or by a caller that waits for its buffer and finds
    // it not started. A picture is not started while one before it into the same buffer is
    // queued.
    struct Conversion {
        AVFrame* picture = nullptr;
        uint8_t* rgba = nullptr;
        int width = 0, height = 0, pitch = 0;
        uint64_t number = 0;
        bool started = false;
    };
    struct Converting {
        HOST_ALLOCATED
        std::mutex lock;
        std::condition_variable changed;
        host::HostDeque<Conversion> queue;
        bool stop = false, finished = false;
        uint64_t given = 0;
        // The first picture that may start (into `rgba` only, when given), else the end.
        host::HostDeque<Conversion>::iterator startable(const uint8_t* rgba = nullptr) {
            for (auto it = queue.begin(); it != queue.end(); ++it) {
                if (rgba != nullptr && it->rgba != rgba)
                    continue;
                const bool after = std::any_of(
                    queue.begin(), it, [&](const Conversion& j) { return j.rgba == it->rgba; });
                if (!it->started && !after)
                    return it;
                if (rgba != nullptr)
                    break;
            }
            return queue.end();
        }
        // Writes the picture at `it` (started by the caller), `hold` released meanwhile.
        void write(host::HostDeque<Conversion>::iterator it, std::unique_lock<std::mutex>& hold) {
            it->started = true;
            Conversion job = *it;
            hold.unlock();
            std::string why;
            convertPicture(job.picture, job.rgba, job.width, job.height, job.pitch, why);
            av().av_frame_free(&job.picture);
            hold.lock();
            queue.erase(std::find_if(queue.begin(), queue.end(),
                                     [&](const Conversion& j) { return j.number == job.number; }));
            changed.notify_all();
        }
    };
    std::unique_ptr<Converting> converting;

    static void convertJob(void* self) {
        Converting& c = *static_cast<Impl*>(self)->converting;
        std::unique_lock<std::mutex> hold(c.lock);
        for (;;) {
            c.changed.wait(hold, [&] {
                return c.startable() != c.queue.end() || (c.stop && c.queue.empty());
            });
            const auto it = c.startable();
            if (it == c.queue.end())
                break;  // stopped with everything written
            c.write(it, hold);
        }
        c.finished = true;
        c.changed.notify_all();
    }
    // Leaves `picture` (a 4:2:0 one, taken over) to be written into `rgba` later; false, with
    // nothing taken, when the host has no thread for it.
    bool convertLater(AVFrame*& picture, uint8_t* rgba, int width, int height, int pitch) {
        if (!converting) {
            converting = std::make_unique<Converting>();
            if (!kit::startAhead(&Impl::convertJob, this))
                converting->finished = true;
        }
        Converting& c = *converting;
        std::lock_guard<std::mutex> hold(c.lock);
        if (c.finished)
            return false;
        c.queue.push_back({std::exchange(picture, nullptr), rgba, width, height, pitch, ++c.given});
        c.changed.notify_all();
        return true;
    }
    // Writes the pictures into `rgba` the thread has not started, waits for the others.
    void waitWritten(const uint8_t* rgba) {
        if (!converting)
            return;
        Converting& c = *converting;
        std::unique_lock<std::mutex> hold(c.lock);
        for (;;) {
            const auto it = c.startable(rgba);
            if (it != c.queue.end()) {
                c.write(it, hold);
                continue;
            }
            if (std::none_of(c.queue.begin(), c.queue.end(),
                             [&](const Conversion& j) { return j.rgba == rgba; }))
                return;
            c.changed.wait(hold);
        }
    }
    // Writes every picture left to be written, then lets the thread go.
    void stopConverting() {
        if (!converting)
            return;
        stopThread(*converting);
        converting.reset();
    }
};

MovieDecoder::MovieDecoder() = default;
MovieDecoder::~MovieDecoder() = default;

void MovieDecoder::close() {
    impl_.reset();
    pictures_ = 0;
    width_ = height_ = sampleRate_ = channels_ = 0;
    hasSound_ = false;
    soundTrouble_.clear();
    final_ = Next::Picture;
    finalWhy_.clear();
}

bool MovieDecoder::isOpen() const {
    return impl_ != nullptr;
}

bool MovieDecoder::decodingAhead() const {
    return impl_ && impl_->ahead;
}

uint32_t MovieDecoder::gopsDecodedApart() const {
    return impl_ ? impl_->gopsApart.load(std::memory_order_relaxed) : 0;
}

uint32_t MovieDecoder::firstGopPicturesThreaded() const {
    return impl_ ? impl_->firstThreaded.load(std::memory_order_relaxed) : 0;
}

bool MovieDecoder::open(MovieSource& source, std::string& why) {
    close();
    uint8_t head[PsmfInfo::kMinHeaderSize];
    const uint64_t size = source.size();
    if (size < sizeof head || !source.readAt(0, head, sizeof head)) {
        why = "file shorter than a movie header";
        return false;
    }
    if (!parsePsmfHeader(head, sizeof head, info_, &why))
        return false;
    if (info_.fileSize() > size) {
        why = "file cut short (" + std::to_string(size) + " of " +
              std::to_string(info_.fileSize()) + " bytes)";
        return false;
    }
    // Decoding ahead reads the bytes from another thread: a file is read whole first (reads
    // cost no virtual time, so nothing the game sees changes), before the wait for the decoder
    // libraries; one that cannot be is streamed.
    bool ahead = decodeAhead_ && source.bytes() != nullptr;
    host::HostVector<uint8_t> whole;
    if (decodeAhead_ && !ahead && size <= kAheadFileBytes) {
        whole.resize(size_t(size));
        if (source.readAt(0, whole.data(), size_t(size)))
            ahead = true;
        else
            whole = {};
    }
    if (mediaLibs() == nullptr) {
        why = "the movie decoder libraries cannot be loaded";
        return false;
    }
    av().av_log_set_level(AV_LOG_QUIET);  // failures come back through the player's status
    auto m = std::make_unique<Impl>();
    m->source = &source;
    m->leadFirst = leadFirstGop_;
    if (!whole.empty()) {
        m->whole = std::move(whole);
        m->wholeSource = std::make_unique<MemoryMovieSource>(m->whole.data(), m->whole.size());
        m->source = m->wholeSource.get();
    }
    MovieSource& from = *m->source;
    m->base = info_.headerSize;
    m->length = info_.streamSize;
    m->frameTicks = frameTicks();
    const PsmfStream& v = info_.streams[info_.videoIndex];
    const int lpcmSub = info_.audioIndex >= 0 && info_.streams[info_.audioIndex].lpcm()
                            ? info_.streams[info_.audioIndex].subId
                            : -1;
    // ATRAC3plus sound: the first picture's sound is decoded beside the probe when the bytes
    // are in memory.
    const bool atrac = info_.audioIndex >= 0 && info_.streams[info_.audioIndex].atrac();
    if (atrac && !m->openAtrac(info_.streams[info_.audioIndex], m->base, m->length))
        m->atracReader.reset();  // the pictures play without sound
    if (ahead && from.bytes() != nullptr)
        m->startEarlyGop(v.streamId);
    BesideJob soundStart;
    if (m->atracReader && from.bytes() != nullptr)
        soundStart.start(&Impl::pumpEarlyJob, m.get());
    StreamProbe probe;
    const bool probed = probe.run(from, m->base, m->length, v.streamId, lpcmSub);
    soundStart.wait();
    if (!probed) {
        why = "no decodable MPEG-4 AVC picture stream";
        return false;
    }
    if (probe.decoder != nullptr) {
        std::swap(m->video, probe.decoder);
        m->probed.swap(probe.firstPictures);
    } else if ((m->video = openDecoder(av(), AV_CODEC_ID_H264, probe.video)) == nullptr) {
        why = "no decodable MPEG-4 AVC picture stream";
        return false;
    }
    if (m->gops && m->probed.empty())
        m->dropGops();
    if (lpcmSub >= 0 && probe.sound != nullptr) {
        m->audio = openDecoder(av(), AV_CODEC_ID_PCM_DVD, probe.sound);
        if (m->audio == nullptr)
            m->noteSound("its LPCM sound cannot be decoded");  // the pictures play without it
    }
    m->units = std::make_unique<StreamUnits>(from, m->base, m->length, v.streamId,
                                             m->audio ? lpcmSub : -1);
    m->packet = av().av_packet_alloc();
    m->frame = av().av_frame_alloc();
    if (!m->packet || !m->frame || !m->units->open()) {
        why = "out of memory";
        return false;
    }
    width_ = m->video->width;
    height_ = m->video->height;
    hasSound_ = m->audio || m->atracReader;
    sampleRate_ = !hasSound_ ? 0 : m->audio ? m->audio->sample_rate : int(m->atracRate);
    channels_ = !hasSound_ ? 0 : m->audio ? m->audio->ch_layout.nb_channels : m->atracChannels;
    soundTrouble_ = m->soundTrouble;
    if (ahead)
        m->startAheadAtOpen();
    impl_ = std::move(m);
    return true;
}

void MovieDecoder::written(const uint8_t* rgba) {
    if (impl_)
        impl_->waitWritten(rgba);
}

int MovieDecoder::width() const {
    return width_;
}
int MovieDecoder::height() const {
    return height_;
}
uint32_t MovieDecoder::frameTicks() const {
    return info_.videoIndex >= 0 ? info_.streams[info_.videoIndex].frameTicks : 0;
}
bool MovieDecoder::hasSound() const {
    return hasSound_;
}
int MovieDecoder::sampleRate() const {
    return sampleRate_;
}
int MovieDecoder::channels() const {
    return channels_;
}

MovieDecoder::Next MovieDecoder::next(uint8_t* rgba, int width, int height, int pitch,
                                      host::HostVector<int16_t>& pcm, std::string& why,
                                      bool writeLater) {
    if (!impl_) {
        why = "no movie open";
        return Next::Error;
    }
    if (final_ != Next::Picture) {
        if (final_ == Next::Error)
            why.assign(finalWhy_.data(), finalWhy_.size());
        return final_;
    }
    Impl& m = *impl_;
    Next got;
    AVFrame* picture = m.frame;
    std::unique_ptr<Impl::Stepped> s;
    if (!m.early.empty() || m.ahead) {
        if (!m.early.empty()) {
            s = std::move(m.early.front());
            m.early.pop_front();
        } else {
            s = m.takeAhead();
        }
        got = s->kind;
        pcm.insert(pcm.end(), s->pcm.begin(), s->pcm.end());
        if (got == Next::Error)
            why.assign(s->why.data(), s->why.size());
        if (soundTrouble_.empty() && !s->soundTrouble.empty())
            soundTrouble_ = s->soundTrouble;
        picture = s->picture;
    } else {
        got = m.step(m.frame, pcm, why);
        if (soundTrouble_.empty() && !m.soundTrouble.empty())
            soundTrouble_ = m.soundTrouble;
    }
    if (got == Next::Picture) {
        bool ok = true;
        // Decoding ahead, the picture is the step's own: it can be written later.
        if (!writeLater || !s || !fourTwoZero(picture) ||
            !m.convertLater(s->picture, rgba, width, height, pitch)) {
            m.waitWritten(rgba);  // the pictures given into it before come first
            ok = convertPicture(picture, rgba, width, height, pitch, why);
            av().av_frame_unref(picture);
        }
        if (ok)
            ++pictures_;
        else
            got = Next::Error;
    }
    if (s)
        av().av_frame_free(&s->picture);
    if (got != Next::Picture) {
        final_ = got;
        finalWhy_ = got == Next::Error ? host::HostString(why) : host::HostString();
    }
    return got;
}

}  // namespace kit
