/*
 * Makes small test movies from generated content: moving pictures encoded to H.264 through
 * libavcodec, with stepped tones as LPCM or silent ATRAC3plus frames. makeMovie encodes the
 * pictures, adds sound of about the same duration and hands both to the PSMF builder; an empty
 * result means failure. Pictures pass through samplePicture, conversion to YUV, the encoder and
 * drain, which strips SEI units. The libavutil log level is process-wide and is changed along the
 * way.
 */
#include "tools/moviemaker/MovieMaker.h"

#include <cmath>
#include <cstring>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace moviemaker {

namespace {

uint8_t clamp8(int v) {
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Annex-B access unit without its SEI units (the encoder's own version and settings text).
kitbuild::Bytes withoutSei(const uint8_t* p, size_t n) {
    kitbuild::Bytes out;
    size_t i = 0;
    // Accepts 00 00 01 and 00 00 00 01. The longer form matches at its first zero, so that zero
    // stays with the unit it introduces.
    auto startCode = [&](size_t at) {
        return at + 3 <= n && p[at] == 0 && p[at + 1] == 0 &&
               (p[at + 2] == 1 || (at + 4 <= n && p[at + 2] == 0 && p[at + 3] == 1));
    };
    while (i < n) {
        if (!startCode(i)) {
            ++i;
            continue;
        }
        const size_t nal = i + (p[i + 2] == 1 ? 3 : 4);
        size_t end = nal;
        while (end < n && !startCode(end))
            ++end;
        // The low five bits of the byte after the start code are the unit type, and 6 is SEI. The
        // nal < n test covers a start code at the very end of the buffer.
        if (nal < n && (p[nal] & 0x1F) != 6)
            out.insert(out.end(), p + i, p + end);
        i = end;
    }
    return out;
}

struct Encoder {
    AVCodecContext* ctx = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Runs on every early return of encodeVideo; the libav free functions accept pointers that are
    // still null. A copy of this struct would free the same objects twice.
    ~Encoder() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
    }
};

bool fail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return false;
}

bool drain(Encoder& e, std::vector<kitbuild::Bytes>& frames) {
    for (;;) {
        const int rc = avcodec_receive_packet(e.ctx, e.packet);
        // Neither code is a failure: EAGAIN means the encoder wants another picture, EOF that a
        // flushed encoder has nothing left.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            return false;
        frames.push_back(withoutSei(e.packet->data, size_t(e.packet->size)));
        av_packet_unref(e.packet);
    }
}

bool encodeVideo(const MovieRecipe& recipe, std::vector<kitbuild::Bytes>& frames,
                 std::string* error) {
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr)
        return fail(error, "libavcodec has no H.264 encoder (libx264)");
    Encoder e;
    e.ctx = avcodec_alloc_context3(codec);
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.ctx || !e.frame || !e.packet)
        return fail(error, "out of memory");
    // H.264 codes whole 16x16 macroblocks, so a height of 270 is drawn and encoded as 272. The
    // PSMF header rounds the same way.
    const int w = (recipe.width + 15) / 16 * 16, h = (recipe.height + 15) / 16 * 16;
    e.ctx->width = w;
    e.ctx->height = h;
    e.ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    e.ctx->time_base = AVRational{recipe.frameTicks, 90000};
    e.ctx->framerate = AVRational{90000, recipe.frameTicks};
    e.ctx->gop_size = 30;
    e.ctx->max_b_frames = recipe.bFrames;
    e.ctx->thread_count = 1;
    av_opt_set(e.ctx->priv_data, "preset", "veryfast", 0);
    av_opt_set(e.ctx->priv_data, "profile", "main", 0);
    av_opt_set(e.ctx->priv_data, "crf", "30", 0);
    // Threads are pinned to one because x264's output can vary with their number. repeat-headers
    // puts the parameter sets in the stream at each keyframe, so they travel inside the access
    // units. With B-frames the lookahead is one picture longer than the run of them.
    const std::string params =
        recipe.bFrames > 0
            ? "threads=1:sliced-threads=0:lookahead-threads=1:sync-lookahead=0:b-adapt=0:"
              "repeat-headers=1:rc-lookahead=" +
                  std::to_string(recipe.bFrames + 1) + ":bframes=" + std::to_string(recipe.bFrames)
            : "threads=1:sliced-threads=0:lookahead-threads=1:rc-lookahead=0:sync-lookahead=0:"
              "bframes=0:repeat-headers=1";
    av_opt_set(e.ctx->priv_data, "x264-params", params.c_str(), 0);
    if (avcodec_open2(e.ctx, codec, nullptr) < 0)
        return fail(error, "the H.264 encoder refused the settings");
    e.frame->format = AV_PIX_FMT_YUV420P;
    e.frame->width = w;
    e.frame->height = h;
    if (av_frame_get_buffer(e.frame, 0) < 0)
        return fail(error, "out of memory");
    for (int n = 0; n < recipe.frames; ++n) {
        // The encoder may still hold a reference to the last picture's buffer. This gives the
        // frame its own copy in that case, so drawing does not alter a queued picture.
        if (av_frame_make_writable(e.frame) < 0)
            return fail(error, "out of memory");
        const std::vector<uint32_t> rgba = samplePicture(n, w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t c = rgba[size_t(y) * size_t(w) + size_t(x)];
                const int r = int(c & 0xFF), g = int(c >> 8 & 0xFF), b = int(c >> 16 & 0xFF);
                // BT.601 in limited range: black becomes 16 and white 219 + 16 = 235, while greys
                // give 128 in both chroma planes.
                e.frame->data[0][y * e.frame->linesize[0] + x] =
                    clamp8(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
                // True when x and y are both even, so each 2x2 block takes its chroma from its top
                // left pixel.
                if ((x | y) % 2 == 0) {
                    e.frame->data[1][y / 2 * e.frame->linesize[1] + x / 2] =
                        clamp8(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
                    e.frame->data[2][y / 2 * e.frame->linesize[2] + x / 2] =
                        clamp8(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
                }
            }
        }
        e.frame->pts = n;
        if (avcodec_send_frame(e.ctx, e.frame) < 0 || !drain(e, frames))
            return fail(error, "the H.264 encoder failed");
    }
    // A null frame starts the flush; without it, pictures the encoder holds back, as it does for
    // B-frames, would be missing.
    if (avcodec_send_frame(e.ctx, nullptr) < 0 || !drain(e, frames))
        return fail(error, "the H.264 encoder failed");
    // The muxer stamps by position, so there must be one access unit per picture. The count also
    // relies on the caller passing an empty vector.
    if (frames.size() != size_t(recipe.frames))
        return fail(error, "the H.264 encoder lost frames");
    return true;
}

// True when libavcodec's ATRAC3plus decoder takes the frame and gives 2048 samples a channel.
bool atracDecodes(const kitbuild::Bytes& frame, int channels) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ATRAC3P);
    if (codec == nullptr)
        return false;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    AVPacket* packet = av_packet_alloc();
    AVFrame* out = av_frame_alloc();
    kitbuild::Bytes padded(frame);
    // libavcodec may read past the end of a packet, so zeroed padding follows the frame;
    // packet->size leaves it out.
    padded.resize(frame.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    bool ok = false;
    if (ctx && packet && out) {
        // A bare frame has no container to describe it, so rate, frame size and channels are set
        // before the decoder is opened.
        ctx->sample_rate = 44100;
        ctx->block_align = int(frame.size());
        av_channel_layout_default(&ctx->ch_layout, channels);
        if (avcodec_open2(ctx, codec, nullptr) == 0) {
            packet->data = padded.data();
            packet->size = int(frame.size());
            ok = avcodec_send_packet(ctx, packet) == 0 && avcodec_receive_frame(ctx, out) == 0 &&
                 out->nb_samples == 2048;
        }
    }
    av_frame_free(&out);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    return ok;
}

}  // namespace

kitbuild::Bytes silentAtrac3plusFrame(int channels, size_t bytes) {
    // Most trial lengths are expected to be refused, so decoder messages are silenced. The level
    // stays quiet after the return.
    av_log_set_level(AV_LOG_QUIET);
    // Where the empty unit ends depends on the codec's field widths: each length is tried.
    for (size_t zeros = 0; zeros < 400 && zeros + 3 < bytes * 8; ++zeros) {
        kitbuild::Bytes f(bytes, 0xFF);  // ones after the unit: the terminator
        // A zero bit, then two bits that are 00 for mono or 01 otherwise. With two channels and
        // zeros = 5 the first byte is 0x20 and the rest stay 0xFF. The loop's bound leaves at
        // least one bit set at the end.
        const int head[3] = {0, 0, channels == 1 ? 0 : 1};
        for (size_t i = 0; i < 3 + zeros; ++i) {
            if (i >= 3 || head[i] == 0)
                f[i / 8] &= uint8_t(~(0x80 >> (i % 8)));
        }
        if (atracDecodes(f, channels))
            return f;
    }
    // Reached when no length decodes, which includes having no ATRAC3plus decoder at all.
    return {};
}

std::vector<uint32_t> samplePicture(int n, int width, int height) {
    std::vector<uint32_t> px(size_t(width) * size_t(height));
    // The remainders keep the 64-pixel square inside the picture, its right edge at most width -
    // 17. Width must be above 120 and height above 100.
    const int sx = 40 + (n * 7) % (width - 120), sy = 30 + (n * 5) % (height - 100);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int r = (x + n * 4) & 0xFF, g = (y * 255) / height, b = 128 + ((x + y) & 0x3F);
            if (x >= sx && x < sx + 64 && y >= sy && y < sy + 64)
                r = g = b = 240;
            // A bar that grows with the picture number and restarts every 64 pictures; at width
            // 480 it gains 7 pixels a picture. It is drawn last, so it covers the square.
            if (y >= height - 16 && x < (n % 64) * (width / 64))
                r = 255, g = 200, b = 0;
            px[size_t(y) * size_t(width) + size_t(x)] =
                uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
        }
    }
    return px;
}

std::vector<int16_t> sampleTones(uint32_t sampleRate, int channels, double seconds) {
    const size_t frames = size_t(seconds * sampleRate);
    std::vector<int16_t> pcm(frames * size_t(channels));
    static const int kNotes[] = {440, 494, 554, 587, 659, 740, 831, 880};
    double phase = 0;
    for (size_t i = 0; i < frames; ++i) {
        const int note = kNotes[(i * 4 / sampleRate) % 8];
        // The note changes four times a second. Adding to a running phase, instead of computing it
        // from i, keeps the wave continuous across the change.
        phase += 2.0 * 3.14159265358979323846 * note / sampleRate;
        const int16_t s = int16_t(std::lround(std::sin(phase) * 8000.0));
        for (int c = 0; c < channels; ++c)
            pcm[i * size_t(channels) + size_t(c)] = c == 0 ? s : int16_t(s / 2);
    }
    return pcm;
}

kitbuild::Bytes makeMovie(const MovieRecipe& recipe, std::string* error) {
    kitbuild::PsmfMovie movie;
    movie.width = recipe.width;
    movie.height = recipe.height;
    movie.frameTicks = recipe.frameTicks;
    if (!encodeVideo(recipe, movie.frames, error))
        return {};
    if (recipe.audio && recipe.atrac3plus) {
        const kitbuild::Bytes silent =
            silentAtrac3plusFrame(recipe.channels, recipe.atracFrameBytes);
        if (silent.empty()) {
            if (error)
                *error = "libavcodec has no ATRAC3plus decoder to check the frames with";
            return {};
        }
        movie.channels = recipe.channels;
        movie.sampleRate = 44100;
        // Rounded up to whole frames so the sound covers the pictures: 30 pictures of 3003 ticks
        // need 44144 samples, hence 22 frames of 2048. The rate is fixed at 44100, the one
        // atracDecodes checks with; recipe.sampleRate applies to LPCM.
        const uint64_t samples = uint64_t(recipe.frames) * recipe.frameTicks * 44100 / 90000;
        movie.atracFrames.assign(size_t((samples + 2047) / 2048), silent);
    } else if (recipe.audio) {
        movie.channels = recipe.channels;
        movie.sampleRate = recipe.sampleRate;
        movie.pcm = sampleTones(recipe.sampleRate, recipe.channels,
                                double(recipe.frames) * recipe.frameTicks / 90000.0);
    }
    return kitbuild::buildPsmf(movie);
}

}  // namespace moviemaker
