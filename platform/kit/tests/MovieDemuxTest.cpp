// Our program stream walk and picture probe against libavformat's demultiplexer with its stream
// probe: over movies of every kind our movie tool writes (and a few it does not: bidirectional
// pictures, padding and unknown packets, damaged pictures), every picture byte, every sound
// sample and the sound's format come out the same, call by call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include "platform/base/HostAllocator.h"
#include "platform/kit/MovieDecoder.h"
#include "platform/kit/PsmfHeader.h"
#include "tools/kitbuilders/KitBuilders.h"
#include "tools/moviemaker/MovieMaker.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kWidth = 480, kHeight = 272;

// The general path: libavformat's MPEG program stream demultiplexer and stream probe, with
// the same decoders, over the program stream behind the header.
class ReferenceDecoder {
  public:
    ~ReferenceDecoder() {
        avcodec_free_context(&video_);
        avcodec_free_context(&audio_);
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        if (format_)
            avformat_close_input(&format_);
        if (io_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
    }

    bool open(const Bytes& movie, const kit::PsmfInfo& info) {
        stream_.assign(movie.begin() + info.headerSize,
                       movie.begin() + info.headerSize + info.streamSize);
        av_log_set_level(AV_LOG_QUIET);
        auto* buffer = static_cast<uint8_t*>(av_malloc(32 * 1024));
        io_ = avio_alloc_context(buffer, 32 * 1024, 0, this, &read, nullptr, &seek);
        format_ = avformat_alloc_context();
        format_->pb = io_;
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        format_->probesize = 256 * 1024;
        format_->max_analyze_duration = 2 * AV_TIME_BASE;
        if (avformat_open_input(&format_, nullptr, av_find_input_format("mpeg"), nullptr) < 0 ||
            avformat_find_stream_info(format_, nullptr) < 0)
            return false;
        const kit::PsmfStream& v = info.streams[info.videoIndex];
        for (unsigned i = 0; i < format_->nb_streams; ++i) {
            const AVStream* st = format_->streams[i];
            if (videoStream_ < 0 && st->id == 0x100 + v.streamId &&
                st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                videoStream_ = int(i);
            if (audioStream_ < 0 && info.audioIndex >= 0 && info.streams[info.audioIndex].lpcm() &&
                st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                audioStream_ = int(i);
        }
        if (videoStream_ < 0 || !openCodec(videoStream_, AV_CODEC_ID_H264, video_))
            return false;
        if (audioStream_ >= 0 && !openCodec(audioStream_, AV_CODEC_ID_PCM_DVD, audio_))
            return false;
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        return true;
    }
    bool hasSound() const { return audio_ != nullptr; }
    int sampleRate() const { return audio_ ? audio_->sample_rate : 0; }
    int channels() const { return audio_ ? audio_->ch_layout.nb_channels : 0; }
    int width() const { return width_; }  // of the last picture
    int height() const { return height_; }

    // As MovieDecoder::next (the picture converted by the decoder under test's own rule is not
    // needed: the YUV planes are compared).
    kit::MovieDecoder::Next next(std::vector<uint8_t>& yuv, std::vector<int16_t>& pcm) {
        for (int packets = 0; packets < 4096; ++packets) {
            const int got = avcodec_receive_frame(video_, frame_);
            if (got == 0) {
                planes(yuv);
                av_frame_unref(frame_);
                return kit::MovieDecoder::Next::Picture;
            }
            if (got == AVERROR_EOF)
                return kit::MovieDecoder::Next::End;
            if (got != AVERROR(EAGAIN) || draining_)
                return kit::MovieDecoder::Next::Error;
            if (av_read_frame(format_, packet_) < 0) {
                draining_ = true;
                avcodec_send_packet(video_, nullptr);
                if (audio_) {
                    avcodec_send_packet(audio_, nullptr);
                    while (avcodec_receive_frame(audio_, frame_) == 0) {
                        sound(pcm);
                        av_frame_unref(frame_);
                    }
                }
                continue;
            }
            if (packet_->stream_index == videoStream_) {
                avcodec_send_packet(video_, packet_);
            } else if (packet_->stream_index == audioStream_ &&
                       avcodec_send_packet(audio_, packet_) >= 0) {
                while (avcodec_receive_frame(audio_, frame_) == 0) {
                    sound(pcm);
                    av_frame_unref(frame_);
                }
            }
            av_packet_unref(packet_);
        }
        return kit::MovieDecoder::Next::Error;
    }

  private:
    static int read(void* opaque, uint8_t* buf, int size) {
        auto* m = static_cast<ReferenceDecoder*>(opaque);
        const size_t n = std::min(m->stream_.size() - m->at_, size_t(size));
        if (n == 0)
            return AVERROR_EOF;
        std::memcpy(buf, m->stream_.data() + m->at_, n);
        m->at_ += n;
        return int(n);
    }
    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* m = static_cast<ReferenceDecoder*>(opaque);
        if (whence == AVSEEK_SIZE)
            return int64_t(m->stream_.size());
        int64_t to = offset;
        if ((whence & ~AVSEEK_FORCE) == SEEK_CUR)
            to = int64_t(m->at_) + offset;
        else if ((whence & ~AVSEEK_FORCE) == SEEK_END)
            to = int64_t(m->stream_.size()) + offset;
        if (to < 0 || uint64_t(to) > m->stream_.size())
            return AVERROR(EINVAL);
        m->at_ = size_t(to);
        return to;
    }
    bool openCodec(int stream, AVCodecID want, AVCodecContext*& ctx) {
        const AVCodecParameters* par = format_->streams[stream]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(want);
        if (codec == nullptr || par->codec_id != want)
            return false;
        ctx = avcodec_alloc_context3(codec);
        if (ctx == nullptr || avcodec_parameters_to_context(ctx, par) < 0)
            return false;
        ctx->thread_count = 1;
        return avcodec_open2(ctx, codec, nullptr) == 0;
    }
    void planes(std::vector<uint8_t>& yuv) {
        width_ = frame_->width;
        height_ = frame_->height;
        yuv.clear();
        for (int p = 0; p < 3; ++p) {
            const int w = p == 0 ? frame_->width : frame_->width / 2;
            const int h = p == 0 ? frame_->height : frame_->height / 2;
            for (int y = 0; y < h; ++y) {
                const uint8_t* row = frame_->data[p] + y * frame_->linesize[p];
                yuv.insert(yuv.end(), row, row + w);
            }
        }
    }
    void sound(std::vector<int16_t>& pcm) const {
        const int ch = audio_->ch_layout.nb_channels;
        ASSERT_EQ(frame_->format, AV_SAMPLE_FMT_S16);
        const auto* s = reinterpret_cast<const int16_t*>(frame_->data[0]);
        pcm.insert(pcm.end(), s, s + size_t(frame_->nb_samples) * size_t(ch));
    }

    Bytes stream_;
    size_t at_ = 0;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    int videoStream_ = -1, audioStream_ = -1;
    int width_ = 0, height_ = 0;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    bool draining_ = false;
};

uint8_t clamp8(int v) {
    return uint8_t(std::clamp(v, 0, 255));
}

// The reference's w x h picture as the kit's RGBA (BT.601 studio range), cropped or padded
// with black to outW x outH.
std::vector<uint8_t> rgbaOf(const std::vector<uint8_t>& yuv, int w, int h, int outW = kWidth,
                            int outH = kHeight) {
    std::vector<uint8_t> out(size_t(outW) * size_t(outH) * 4);
    const uint8_t* py = yuv.data();
    const uint8_t* pu = py + size_t(w) * size_t(h);
    const uint8_t* pv = pu + size_t(w / 2) * size_t(h / 2);
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            uint8_t* o = out.data() + (size_t(y) * size_t(outW) + size_t(x)) * 4;
            o[3] = 0xFF;
            if (x >= w || y >= h)
                continue;
            const int c = 298 * (py[y * w + x] - 16);
            const int d = pu[(y / 2) * (w / 2) + x / 2] - 128;
            const int e = pv[(y / 2) * (w / 2) + x / 2] - 128;
            o[0] = clamp8((c + 409 * e + 128) >> 8);
            o[1] = clamp8((c - 100 * d - 208 * e + 128) >> 8);
            o[2] = clamp8((c + 516 * d + 128) >> 8);
        }
    }
    return out;
}

// The program stream with `extra` put in front of its packet number `at` (pack headers count
// as packets), the header's stream size made to match.
Bytes insertBeforePacket(const Bytes& movie, size_t at, const Bytes& extra) {
    kit::PsmfInfo info;
    EXPECT_TRUE(kit::parsePsmfHeader(movie.data(), movie.size(), info));
    size_t pos = info.headerSize, seen = 0;
    while (pos + 4 <= movie.size() && seen < at) {
        const uint8_t code = movie[pos + 3];
        if (code == 0xBA)
            pos += 14 + (movie[pos + 13] & 7);
        else
            pos += 6 + size_t(movie[pos + 4] << 8 | movie[pos + 5]);
        ++seen;
    }
    Bytes out(movie.begin(), movie.begin() + ptrdiff_t(pos));
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), movie.begin() + ptrdiff_t(pos), movie.end());
    const uint32_t size = info.streamSize + uint32_t(extra.size());
    for (int i = 0; i < 4; ++i)
        out[12 + size_t(i)] = uint8_t(size >> (24 - 8 * i));
    return out;
}

// A packet of `id` with an MPEG-2 header and `n` bytes of `fill`.
Bytes packet(uint8_t id, size_t n, uint8_t fill) {
    Bytes p = {0, 0, 1, id, uint8_t((n + 3) >> 8), uint8_t(n + 3), 0x81, 0x00, 0x00};
    p.insert(p.end(), n, fill);
    return p;
}

// The movie with one byte in the middle of every fifth picture packet's payload changed, or
// of the picture packets from `from` to `to` only.
Bytes damagePictures(const Bytes& movie, size_t from = SIZE_MAX, size_t to = SIZE_MAX) {
    kit::PsmfInfo info;
    EXPECT_TRUE(kit::parsePsmfHeader(movie.data(), movie.size(), info));
    Bytes out = movie;
    size_t pos = info.headerSize, pictures = 0;
    while (pos + 9 <= movie.size() && movie[pos + 3] != 0xB9) {
        if (movie[pos + 3] == 0xBA) {
            pos += 14 + (movie[pos + 13] & 7);
            continue;
        }
        const size_t length = size_t(movie[pos + 4] << 8 | movie[pos + 5]);
        const size_t payload = 9 + movie[pos + 8];
        if (movie[pos + 3] == 0xE0 && 6 + length > payload + 100) {
            const size_t n = pictures++;
            if (from == SIZE_MAX ? n % 5 == 2 : n >= from && n <= to)
                out[pos + payload + 60] ^= 0x5A;
        }
        pos += 6 + length;
    }
    return out;
}

struct Case {
    const char* name;
    moviemaker::MovieRecipe recipe;
};
struct Movie {
    std::string name;
    Bytes bytes;
};
// The movies of the cases, named by the case, its picture count and its bidirectional pictures.
std::vector<Movie> moviesOf(const std::vector<Case>& cases) {
    std::vector<Movie> movies;
    for (const Case& c : cases) {
        std::string error;
        Bytes m = moviemaker::makeMovie(c.recipe, &error);
        EXPECT_FALSE(m.empty()) << error;
        movies.push_back({std::string(c.name) + " x" + std::to_string(c.recipe.frames) + " b" +
                              std::to_string(c.recipe.bFrames),
                          std::move(m)});
    }
    return movies;
}

TEST(MovieDemux, PicturesAndSoundAreLibavformatsByteForByte) {
    std::vector<Case> cases;
    moviemaker::MovieRecipe base;
    base.frames = 12;
    cases.push_back({"lpcm mono 32000", base});
    moviemaker::MovieRecipe r = base;
    r.channels = 2;
    r.sampleRate = 48000;
    cases.push_back({"lpcm stereo 48000", r});
    r = base;
    r.sampleRate = 44100;
    r.frames = 40;  // past the probe's first pictures, a second group of pictures
    cases.push_back({"lpcm 44100, 40 pictures", r});
    r = base;
    r.audio = false;
    cases.push_back({"no sound", r});
    r = base;
    r.atrac3plus = true;
    r.channels = 2;
    cases.push_back({"atrac3plus", r});
    for (int frames : {1, 2, 3, 7, 8}) {
        r = base;
        r.width = 64;
        r.height = 32;
        r.frames = frames;
        cases.push_back({"64x32", r});
    }
    for (int b : {1, 2, 3}) {
        r = base;
        r.frames = 24;
        r.bFrames = b;
        cases.push_back({"bidirectional pictures", r});
    }

    std::vector<Movie> movies = moviesOf(cases);
    ASSERT_FALSE(HasFailure());
    const Bytes plain = movies[0].bytes;
    // Packets either reader steps over: padding, another video stream, MPEG-1 form, another
    // private stream's sub-stream, a private stream 2.
    movies.push_back({"padding", insertBeforePacket(plain, 3, packet(0xBE, 500, 0xFF))});
    movies.push_back({"other video", insertBeforePacket(plain, 5, packet(0xE1, 200, 0x00))});
    movies.push_back({"private 2", insertBeforePacket(plain, 9, packet(0xBF, 100, 0x11))});
    Bytes otherSub = packet(0xBD, 64, 0x00);
    otherSub[9] = 0x20;  // a sub-picture sub-stream id
    movies.push_back({"other sub-stream", insertBeforePacket(plain, 7, otherSub)});
    // Damaged pictures: the decoders see the bytes as they are.
    movies.push_back({"damaged pictures", damagePictures(movies[2].bytes)});

    for (const Movie& m : movies) {
        SCOPED_TRACE(m.name);
        kit::PsmfInfo info;
        ASSERT_TRUE(kit::parsePsmfHeader(m.bytes.data(), m.bytes.size(), info));
        ReferenceDecoder ref;
        ASSERT_TRUE(ref.open(m.bytes, info));
        kit::MemoryMovieSource source(m.bytes.data(), m.bytes.size());
        kit::MovieDecoder decoder;
        std::string why;
        ASSERT_TRUE(decoder.open(source, why)) << why;
        const bool lpcm = info.audioIndex >= 0 && info.streams[info.audioIndex].lpcm();
        if (lpcm) {
            EXPECT_TRUE(decoder.hasSound());
            EXPECT_EQ(decoder.hasSound(), ref.hasSound());
            EXPECT_EQ(decoder.sampleRate(), ref.sampleRate());
            EXPECT_EQ(decoder.channels(), ref.channels());
        }
        std::vector<uint8_t> picture(size_t(kWidth) * kHeight * 4), yuv;
        host::HostVector<int16_t> pcm;
        std::vector<int16_t> refPcm;
        int pictures = 0;
        for (;;) {
            const auto got = decoder.next(picture.data(), kWidth, kHeight, kWidth * 4, pcm, why);
            const auto want = ref.next(yuv, refPcm);
            ASSERT_EQ(int(got), int(want)) << "at picture " << pictures << ": " << why;
            if (got != kit::MovieDecoder::Next::Picture)
                break;
            ASSERT_EQ(picture, rgbaOf(yuv, ref.width(), ref.height())) << "picture " << pictures;
            if (lpcm) {
                ASSERT_EQ(std::vector<int16_t>(pcm.begin(), pcm.end()), refPcm)
                    << "sound after picture " << pictures;
            }
            ++pictures;
        }
        if (lpcm) {
            EXPECT_EQ(std::vector<int16_t>(pcm.begin(), pcm.end()), refPcm);
        }
        EXPECT_GT(pictures, 0);
    }
}

// Pictures cropped or padded to any size: rows in pairs and alone, runs of 16, 8 and fewer
// pixels, each the reference's pixel.
TEST(MovieDemux, PicturesOfAnySizeGiveTheReferencesPixels) {
    moviemaker::MovieRecipe r;
    r.frames = 3;
    const std::vector<Movie> movies = moviesOf({{"480x272", r}});
    ASSERT_FALSE(HasFailure());
    const Bytes& movie = movies[0].bytes;
    kit::PsmfInfo info;
    ASSERT_TRUE(kit::parsePsmfHeader(movie.data(), movie.size(), info));
    const std::pair<int, int> sizes[] = {{480, 272}, {472, 271}, {470, 3},  {31, 1},
                                         {17, 2},    {5, 5},     {488, 273}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ReferenceDecoder ref;
        ASSERT_TRUE(ref.open(movie, info));
        kit::MemoryMovieSource source(movie.data(), movie.size());
        kit::MovieDecoder decoder;
        std::string why;
        ASSERT_TRUE(decoder.open(source, why)) << why;
        std::vector<uint8_t> picture(size_t(w) * size_t(h) * 4), yuv;
        host::HostVector<int16_t> pcm;
        std::vector<int16_t> refPcm;
        for (int n = 0; n < 3; ++n) {
            ASSERT_EQ(decoder.next(picture.data(), w, h, w * 4, pcm, why),
                      kit::MovieDecoder::Next::Picture);
            ASSERT_EQ(ref.next(yuv, refPcm), kit::MovieDecoder::Next::Picture);
            ASSERT_EQ(picture, rgbaOf(yuv, ref.width(), ref.height(), w, h)) << "picture " << n;
        }
    }
}

// A file-like source: bytes read through readAt only, failing from `failFrom` on.
class ReadOnlySource : public kit::MovieSource {
  public:
    ReadOnlySource(const Bytes& bytes, uint64_t failFrom) : bytes_(bytes), failFrom_(failFrom) {}
    uint64_t size() const override { return bytes_.size(); }
    bool readAt(uint64_t offset, void* dst, size_t n) override {
        if (offset > bytes_.size() || n > bytes_.size() - offset || offset + n > failFrom_)
            return false;
        std::memcpy(dst, bytes_.data() + offset, n);
        return true;
    }

  private:
    const Bytes& bytes_;
    uint64_t failFrom_;
};

// Decoding ahead on a host thread gives, call by call, what decoding within each call gives:
// the result, the picture, the sound appended, the reason and the sound's trouble, past the
// end; for sources in memory, files read whole and files that cannot be (which stream). The
// first ATRAC3plus sound of a movie in memory is decoded beside the stream probe at open.
TEST(MovieDemux, DecodingAheadGivesWhatDecodingInEachCallGives) {
    // Pictures, bidirectional pictures, ATRAC3plus sound (or LPCM), size.
    auto recipe = [](int frames, int bFrames, bool atrac, int width, int height) {
        moviemaker::MovieRecipe r;
        r.frames = frames;
        r.bFrames = bFrames;
        r.atrac3plus = atrac;
        r.channels = atrac ? 2 : 1;
        r.width = width;
        r.height = height;
        return r;
    };
    const std::vector<Case> recipes = {{"lpcm", recipe(40, 0, false, 480, 272)},
                                       {"atrac3plus", recipe(40, 0, true, 480, 272)},
                                       {"bidirectional pictures", recipe(40, 2, false, 480, 272)},
                                       {"64x32", recipe(3, 0, false, 64, 32)}};
    std::vector<Movie> movies = moviesOf(recipes);
    ASSERT_FALSE(HasFailure());
    movies.push_back({"damaged pictures", damagePictures(movies[0].bytes)});
    // The ATRAC3plus stream's second unit loses its sync word: the sound ends, told once.
    Bytes badSound = movies[1].bytes;
    size_t found = 0, at = 0x800;
    for (; at + 1 < badSound.size(); ++at)
        if (badSound[at] == 0x0F && badSound[at + 1] == 0xD0 && ++found == 2)
            break;
    ASSERT_EQ(found, 2u);
    badSound[at] = 0x55;
    movies.push_back({"damaged atrac3plus", badSound});
    // A stream cut after its first pictures: the header still names the whole length.
    Bytes cut = movies[0].bytes;
    cut.resize(cut.size() * 2 / 3);
    kit::PsmfInfo info;
    ASSERT_TRUE(kit::parsePsmfHeader(movies[0].bytes.data(), movies[0].bytes.size(), info));
    const uint32_t streamSize = uint32_t(cut.size() - info.headerSize);
    for (int i = 0; i < 4; ++i)
        cut[12 + size_t(i)] = uint8_t(streamSize >> (24 - 8 * i));
    movies.push_back({"cut stream", cut});

    enum class From { Memory, File, FailingFile };
    int failingPlayed = 0;  // failing files that opened, so streamed to their failure
    for (const Movie& m : movies) {
        for (From from : {From::Memory, From::File, From::FailingFile}) {
            SCOPED_TRACE(m.name + (from == From::Memory ? " in memory"
                                   : from == From::File ? " as a file"
                                                        : " as a file failing near its end"));
            const uint64_t failFrom =
                from == From::FailingFile ? m.bytes.size() * 7 / 8 : UINT64_MAX;
            kit::MemoryMovieSource memory(m.bytes.data(), m.bytes.size());
            ReadOnlySource file(m.bytes, failFrom), inlineFile(m.bytes, failFrom);
            kit::MovieSource& aheadSource =
                from == From::Memory ? static_cast<kit::MovieSource&>(memory) : file;
            kit::MovieDecoder ahead, each;
            each.setDecodeAhead(false);
            std::string whyAhead, whyEach;
            const bool opened = each.open(inlineFile, whyEach);
            ASSERT_EQ(ahead.open(aheadSource, whyAhead), opened);
            ASSERT_EQ(whyAhead, whyEach);
            if (!opened) {
                EXPECT_EQ(from, From::FailingFile) << whyEach;
                continue;
            }
            failingPlayed += from == From::FailingFile;
            EXPECT_FALSE(each.decodingAhead());
            EXPECT_EQ(ahead.hasSound(), each.hasSound());
            EXPECT_EQ(ahead.sampleRate(), each.sampleRate());
            EXPECT_EQ(ahead.channels(), each.channels());
            // Sound decoded at open for the first picture is told with that picture.
            EXPECT_EQ(ahead.soundTrouble(), each.soundTrouble());
            EXPECT_EQ(ahead.width(), each.width());
            EXPECT_EQ(ahead.height(), each.height());
            // The ahead decoder's pictures go into two buffers in turn, two calls in three
            // written later: each buffer holds its last picture once written() for it returns,
            // and at the latest once the movie is closed.
            const size_t bytes = size_t(kWidth) * kHeight * 4;
            std::vector<uint8_t> pa[2] = {std::vector<uint8_t>(bytes, 1),
                                          std::vector<uint8_t>(bytes, 1)};
            std::vector<uint8_t> pe(bytes, 2), want[2] = {pa[0], pa[1]};
            host::HostVector<int16_t> pcmAhead, pcmEach;
            int calls = 0, after = 0;
            for (; after < 3 && calls < 200; ++calls) {
                std::vector<uint8_t>& into = pa[calls % 2];
                const auto a = ahead.next(into.data(), kWidth, kHeight, kWidth * 4, pcmAhead,
                                          whyAhead, calls % 3 != 2);
                const auto e = each.next(pe.data(), kWidth, kHeight, kWidth * 4, pcmEach, whyEach);
                ASSERT_EQ(int(a), int(e)) << "call " << calls;
                ASSERT_EQ(whyAhead, whyEach) << "call " << calls;
                ASSERT_EQ(pcmAhead, pcmEach) << "call " << calls;
                ASSERT_EQ(ahead.soundTrouble(), each.soundTrouble()) << "call " << calls;
                ASSERT_EQ(ahead.picturesDecoded(), each.picturesDecoded());
                // The thread decodes from the open on; failing files stream.
                EXPECT_EQ(ahead.decodingAhead(), from != From::FailingFile) << "call " << calls;
                if (a == kit::MovieDecoder::Next::Picture)
                    want[calls % 2] = pe;
                else
                    ++after;
                if (calls % 4 == 3) {
                    for (int b : {1, 0}) {
                        ahead.written(pa[b].data());
                        ASSERT_EQ(pa[b], want[b]) << "call " << calls << " buffer " << b;
                    }
                }
            }
            EXPECT_EQ(after, 3);
            EXPECT_GT(ahead.picturesDecoded(), 0u);
            ahead.close();
            EXPECT_EQ(pa[0], want[0]);
            EXPECT_EQ(pa[1], want[1]);
        }
    }
    EXPECT_GT(failingPlayed, 0);
    // Closed while its thread decodes and pictures are left to be written: the threads stop
    // with the movie, the pictures written.
    kit::MemoryMovieSource source(movies[0].bytes.data(), movies[0].bytes.size());
    kit::MovieDecoder decoder;
    std::string why;
    std::vector<uint8_t> picture(size_t(kWidth) * kHeight * 4);
    for (int taken : {0, 2, 3, 5}) {
        ASSERT_TRUE(decoder.open(source, why)) << why;
        host::HostVector<int16_t> pcm;
        for (int i = 0; i < taken; ++i)
            ASSERT_EQ(decoder.next(picture.data(), kWidth, kHeight, kWidth * 4, pcm, why, true),
                      kit::MovieDecoder::Next::Picture);
        EXPECT_TRUE(decoder.decodingAhead()) << taken;
    }
    decoder.close();
    EXPECT_FALSE(decoder.decodingAhead());
}

// Movies of 1, 2, 3 and more GOPs of 30 pictures decoded ahead give, call by call, what one
// decoder within each call gives; the GOPs after the first come from decoders of their own
// unless a GOP's pictures do not come out one for each unit at once. The first GOP's pictures
// past the probe's come from its frame threads, or, by turns, from the probe's decoder while
// the frame threads have not given them yet.
TEST(MovieDemux, GopsDecodedApartGiveWhatOneDecoderGives) {
    auto recipe = [](int frames, int bFrames, bool atrac) {
        moviemaker::MovieRecipe r;
        r.frames = frames;
        r.bFrames = bFrames;
        r.atrac3plus = atrac;
        r.channels = atrac ? 2 : 1;
        return r;
    };
    struct Apart {
        const char* name;
        moviemaker::MovieRecipe recipe;
        size_t damageFrom, damageTo;  // picture packets damaged (SIZE_MAX: none)
        uint32_t apart;               // GOPs decoded apart
        uint32_t threaded;            // first-GOP pictures from frame threads
    };
    // A GOP is 30 pictures; the probe's 7 come from the probe's decoder.
    const std::vector<Apart> cases = {
        {"one gop", recipe(30, 0, false), SIZE_MAX, SIZE_MAX, 0, 23},
        {"one gop, atrac3plus", recipe(30, 0, true), SIZE_MAX, SIZE_MAX, 0, 23},
        {"two gops", recipe(60, 0, false), SIZE_MAX, SIZE_MAX, 1, 23},
        {"two gops and a picture", recipe(61, 0, false), SIZE_MAX, SIZE_MAX, 2, 23},
        {"four gops", recipe(100, 0, false), SIZE_MAX, SIZE_MAX, 3, 23},
        {"three gops, atrac3plus", recipe(75, 0, true), SIZE_MAX, SIZE_MAX, 2, 23},
        {"bidirectional pictures", recipe(75, 2, false), SIZE_MAX, SIZE_MAX, 0, 0},
        {"first gop damaged", recipe(60, 0, false), 12, 12, 0, 4},
        {"first gop damaged at its end", recipe(30, 0, false), 29, 29, 0, 21},
        {"third gop damaged", recipe(100, 0, false), 70, 70, 2, 23},
    };
    for (const auto& [c, lead] : [&] {
             std::vector<std::pair<Apart, bool>> runs;
             for (bool lead : {false, true})
                 for (const Apart& c : cases)
                     runs.emplace_back(c, lead);
             return runs;
         }()) {
        SCOPED_TRACE(std::string(c.name) + (lead ? ", led" : ""));
        std::string error;
        Bytes movie = moviemaker::makeMovie(c.recipe, &error);
        ASSERT_FALSE(movie.empty()) << error;
        if (c.damageFrom != SIZE_MAX)
            movie = damagePictures(movie, c.damageFrom, c.damageTo);
        kit::MemoryMovieSource source(movie.data(), movie.size()),
            again(movie.data(), movie.size());
        kit::MovieDecoder ahead, each;
        each.setDecodeAhead(false);
        ahead.setLeadFirstGop(lead);
        std::string whyAhead, whyEach;
        ASSERT_TRUE(each.open(again, whyEach)) << whyEach;
        ASSERT_TRUE(ahead.open(source, whyAhead)) << whyAhead;
        std::vector<uint8_t> pa(size_t(kWidth) * kHeight * 4, 1), pe(pa.size(), 2);
        host::HostVector<int16_t> pcmAhead, pcmEach;
        int calls = 0, after = 0;
        for (; after < 2 && calls < 300; ++calls) {
            const auto a = ahead.next(pa.data(), kWidth, kHeight, kWidth * 4, pcmAhead, whyAhead);
            const auto e = each.next(pe.data(), kWidth, kHeight, kWidth * 4, pcmEach, whyEach);
            ASSERT_EQ(int(a), int(e)) << "call " << calls;
            ASSERT_EQ(whyAhead, whyEach) << "call " << calls;
            ASSERT_EQ(pcmAhead, pcmEach) << "call " << calls;
            ASSERT_EQ(ahead.soundTrouble(), each.soundTrouble()) << "call " << calls;
            if (a == kit::MovieDecoder::Next::Picture)
                ASSERT_EQ(pa, pe) << "call " << calls;
            else
                ++after;
        }
        EXPECT_EQ(ahead.picturesDecoded(), each.picturesDecoded());
        EXPECT_EQ(ahead.gopsDecodedApart(), c.apart);
        if (lead)  // as many as the frame threads gave first
            EXPECT_LE(ahead.firstGopPicturesThreaded(), c.threaded);
        else
            EXPECT_EQ(ahead.firstGopPicturesThreaded(), c.threaded);
        EXPECT_EQ(each.gopsDecodedApart(), 0u);
        EXPECT_EQ(each.firstGopPicturesThreaded(), 0u);
    }
}

}  // namespace
