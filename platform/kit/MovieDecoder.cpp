#include "platform/kit/MovieDecoder.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "platform/kit/AtracStream.h"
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

constexpr int kIoBuffer = 32 * 1024;
// Packets read for one picture at most: a stream that gives no picture for this long is broken.
constexpr int kMaxPacketsPerPicture = 4096;
// ATRAC3plus sound is read ahead of the pictures by this many frames' time, as the multiplex
// carries it, so that the mixer never waits on the next picture.
constexpr uint64_t kSoundLeadFrames = 8;

uint8_t clamp8(int v) {
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
const bool g_avx2 = __builtin_cpu_supports("avx2");

// A colour channel's sum shifted down and held to 0..255, as clamp8 gives it.
__attribute__((target("avx2"))) inline __m256i channel8(__m256i sum) {
    return _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(sum, 8), _mm256_setzero_si256()),
                            _mm256_set1_epi32(255));
}

// convertRow's pixels eight at a time, the same integer formulas in 32-bit lanes; returns the
// pixels done.
__attribute__((target("avx2"))) int convertRowAvx2(uint32_t* line, const uint8_t* py,
                                                   const uint8_t* pu, const uint8_t* pv, int n) {
    const __m256i k16 = _mm256_set1_epi32(16), k128 = _mm256_set1_epi32(128);
    const __m256i pairs = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    int x = 0;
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

// One row of a 4:2:0 picture as opaque RGBA words (red in the low byte): pixel x from luma
// py[x] and chroma pu[x / 2], pv[x / 2].
void convertRow(uint32_t* line, const uint8_t* py, const uint8_t* pu, const uint8_t* pv, int n) {
    int x = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (g_avx2)
        x = convertRowAvx2(line, py, pu, pv, n);
#endif
    for (; x < n; ++x) {
        const int c = 298 * (py[x] - 16), d = pu[x / 2] - 128, e = pv[x / 2] - 128;
        const uint8_t r = clamp8((c + 409 * e + 128) >> 8);
        const uint8_t g = clamp8((c - 100 * d - 208 * e + 128) >> 8);
        const uint8_t b = clamp8((c + 516 * d + 128) >> 8);
        line[x] = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
    }
}

}  // namespace

struct MovieDecoder::Impl {
    HOST_ALLOCATED  // made on the kit's guest thread, outlives any game heap
        MovieSource* source = nullptr;
    uint64_t base = 0, length = 0, at = 0;  // the program stream within the source
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1, audioStream = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    bool draining = false;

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
    std::string soundTrouble;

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

    // Decodes ATRAC3plus frames until `wanted` samples a channel are out or the sound ends.
    // A frame the codec refuses becomes a frame of silence, so the sound keeps its time.
    void pumpAtrac(host::HostVector<int16_t>& pcm, uint64_t wanted) {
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
        av().avcodec_free_context(&video);
        av().avcodec_free_context(&audio);
        av().av_packet_free(&packet);
        av().av_frame_free(&frame);
        if (format)
            av().avformat_close_input(&format);
        if (io) {
            av().av_freep(&io->buffer);
            av().avio_context_free(&io);
        }
    }

    static int read(void* opaque, uint8_t* buf, int size) {
        auto* m = static_cast<Impl*>(opaque);
        const uint64_t left = m->length - m->at;
        const size_t n = size_t(std::min<uint64_t>(left, uint64_t(size)));
        if (n == 0)
            return AVERROR_EOF;
        if (!m->source->readAt(m->base + m->at, buf, n))
            return AVERROR(EIO);
        m->at += n;
        return int(n);
    }
    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* m = static_cast<Impl*>(opaque);
        if (whence == AVSEEK_SIZE)
            return int64_t(m->length);
        int64_t to = offset;
        if ((whence & ~AVSEEK_FORCE) == SEEK_CUR)
            to = int64_t(m->at) + offset;
        else if ((whence & ~AVSEEK_FORCE) == SEEK_END)
            to = int64_t(m->length) + offset;
        if (to < 0 || uint64_t(to) > m->length)
            return AVERROR(EINVAL);
        m->at = uint64_t(to);
        return to;
    }

    bool openCodec(int stream, AVCodecID want, AVCodecContext*& ctx) {
        const AVCodecParameters* par = format->streams[stream]->codecpar;
        const AVCodec* codec = av().avcodec_find_decoder(want);
        if (codec == nullptr || par->codec_id != want)
            return false;
        ctx = av().avcodec_alloc_context3(codec);
        if (ctx == nullptr || av().avcodec_parameters_to_context(ctx, par) < 0)
            return false;
        ctx->thread_count = 1;  // decoding stays on the kit's thread
        return av().avcodec_open2(ctx, codec, nullptr) == 0;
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

    void decodeSound(host::HostVector<int16_t>& pcm) {
        if (av().avcodec_send_packet(audio, packet) < 0)
            return;  // a damaged sound packet is dropped; the picture goes on
        while (av().avcodec_receive_frame(audio, frame) == 0) {
            appendSound(pcm);
            av().av_frame_unref(frame);
        }
    }

    // YUV 4:2:0 to RGBA (BT.601, studio range), cropped or padded to the asked size.
    bool convert(uint8_t* rgba, int width, int height, int pitch, std::string& why) {
        if (frame->format != AV_PIX_FMT_YUV420P && frame->format != AV_PIX_FMT_YUVJ420P) {
            why = "unsupported picture format";
            return false;
        }
        const int w = std::min(width, frame->width), h = std::min(height, frame->height);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<uint32_t*>(rgba + size_t(y) * size_t(pitch));
            if (y >= h) {
                std::fill(line, line + width, 0xFF000000u);
                continue;
            }
            const uint8_t* py = frame->data[0] + y * frame->linesize[0];
            const uint8_t* pu = frame->data[1] + (y / 2) * frame->linesize[1];
            const uint8_t* pv = frame->data[2] + (y / 2) * frame->linesize[2];
            convertRow(line, py, pu, pv, w);
            std::fill(line + w, line + width, 0xFF000000u);
        }
        return true;
    }
};

MovieDecoder::MovieDecoder() = default;
MovieDecoder::~MovieDecoder() = default;

void MovieDecoder::close() {
    impl_.reset();
    pictures_ = 0;
}

bool MovieDecoder::isOpen() const {
    return impl_ != nullptr;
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
    if (mediaLibs() == nullptr) {
        why = "the movie decoder libraries cannot be loaded";
        return false;
    }
    av().av_log_set_level(AV_LOG_QUIET);  // failures come back through the player's status
    auto m = std::make_unique<Impl>();
    m->source = &source;
    m->base = info_.headerSize;
    m->length = info_.streamSize;
    auto* buffer = static_cast<uint8_t*>(av().av_malloc(kIoBuffer));
    m->io = buffer ? av().avio_alloc_context(buffer, kIoBuffer, 0, m.get(), &Impl::read, nullptr,
                                             &Impl::seek)
                   : nullptr;
    if (m->io == nullptr) {
        av().av_free(buffer);
        why = "out of memory";
        return false;
    }
    m->format = av().avformat_alloc_context();
    if (m->format == nullptr) {
        why = "out of memory";
        return false;
    }
    m->format->pb = m->io;
    m->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    m->format->probesize = 256 * 1024;
    m->format->max_analyze_duration = 2 * AV_TIME_BASE;
    if (av().avformat_open_input(&m->format, nullptr, av().av_find_input_format("mpeg"), nullptr) <
        0) {
        why = "not an MPEG program stream";  // avformat_open_input freed the context
        return false;
    }
    if (av().avformat_find_stream_info(m->format, nullptr) < 0) {
        why = "no stream information";
        return false;
    }
    const PsmfStream& v = info_.streams[info_.videoIndex];
    for (unsigned i = 0; i < m->format->nb_streams; ++i) {
        const AVStream* st = m->format->streams[i];
        if (m->videoStream < 0 && st->id == 0x100 + v.streamId &&
            st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            m->videoStream = int(i);
        if (m->audioStream < 0 && info_.audioIndex >= 0 && info_.streams[info_.audioIndex].lpcm() &&
            st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            m->audioStream = int(i);
    }
    if (m->videoStream < 0 || !m->openCodec(m->videoStream, AV_CODEC_ID_H264, m->video)) {
        why = "no decodable MPEG-4 AVC picture stream";
        return false;
    }
    if (m->audioStream >= 0 && !m->openCodec(m->audioStream, AV_CODEC_ID_PCM_DVD, m->audio)) {
        av().avcodec_free_context(&m->audio);
        m->audioStream = -1;  // the pictures play without sound
        m->noteSound("its LPCM sound cannot be decoded");
    }
    if (info_.audioIndex >= 0 && info_.streams[info_.audioIndex].atrac() &&
        !m->openAtrac(info_.streams[info_.audioIndex], m->base, m->length)) {
        m->atracReader.reset();  // the pictures play without sound
    }
    m->packet = av().av_packet_alloc();
    m->frame = av().av_frame_alloc();
    if (!m->packet || !m->frame) {
        why = "out of memory";
        return false;
    }
    impl_ = std::move(m);
    return true;
}

int MovieDecoder::width() const {
    return impl_ ? impl_->video->width : 0;
}
int MovieDecoder::height() const {
    return impl_ ? impl_->video->height : 0;
}
uint32_t MovieDecoder::frameTicks() const {
    return info_.videoIndex >= 0 ? info_.streams[info_.videoIndex].frameTicks : 0;
}
bool MovieDecoder::hasSound() const {
    return impl_ && (impl_->audio || impl_->atracReader);
}
int MovieDecoder::sampleRate() const {
    if (!hasSound())
        return 0;
    return impl_->audio ? impl_->audio->sample_rate : int(impl_->atracRate);
}
int MovieDecoder::channels() const {
    if (!hasSound())
        return 0;
    return impl_->audio ? impl_->audio->ch_layout.nb_channels : impl_->atracChannels;
}
const std::string& MovieDecoder::soundTrouble() const {
    static const std::string none;
    return impl_ ? impl_->soundTrouble : none;
}

MovieDecoder::Next MovieDecoder::next(uint8_t* rgba, int width, int height, int pitch,
                                      host::HostVector<int16_t>& pcm, std::string& why) {
    if (!impl_) {
        why = "no movie open";
        return Next::Error;
    }
    Impl& m = *impl_;
    for (int packets = 0; packets < kMaxPacketsPerPicture; ++packets) {
        const int got = av().avcodec_receive_frame(m.video, m.frame);
        if (got == 0) {
            const bool ok = m.convert(rgba, width, height, pitch, why);
            av().av_frame_unref(m.frame);
            if (!ok)
                return Next::Error;
            ++pictures_;
            m.pumpAtrac(pcm, (pictures_ + kSoundLeadFrames) * frameTicks() * m.atracRate / 90000);
            return Next::Picture;
        }
        if (got == AVERROR_EOF) {
            m.pumpAtrac(pcm, UINT64_MAX);
            return Next::End;
        }
        if (got != AVERROR(EAGAIN)) {
            why = "picture decoder failed";
            return Next::Error;
        }
        if (m.draining) {
            why = "picture decoder did not drain";
            return Next::Error;
        }
        const int rc = av().av_read_frame(m.format, m.packet);
        if (rc < 0) {  // the end of the stream (or data the demultiplexer gives up on)
            m.draining = true;
            av().avcodec_send_packet(m.video, nullptr);
            if (m.audio) {
                av().avcodec_send_packet(m.audio, nullptr);
                while (av().avcodec_receive_frame(m.audio, m.frame) == 0) {
                    m.appendSound(pcm);
                    av().av_frame_unref(m.frame);
                }
            }
            continue;
        }
        if (m.packet->stream_index == m.videoStream)
            av().avcodec_send_packet(m.video, m.packet);  // a damaged picture is skipped
        else if (m.packet->stream_index == m.audioStream)
            m.decodeSound(pcm);
        av().av_packet_unref(m.packet);
    }
    why = "no picture in the stream";
    return Next::Error;
}

}  // namespace kit
