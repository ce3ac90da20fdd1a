// The kit's decoders beside the distribution's shared libraries, which this program links too
// (the movie maker's encoder uses them): each side calls its own.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/kit/MediaLibs.h"

namespace {

const void* objectOf(const void* code) {
    Dl_info where{};
    return dladdr(code, &where) != 0 ? where.dli_fbase : nullptr;
}

TEST(MediaLibs, TheKitAndTheDistributionEachCallTheirOwnDecoders) {
    ASSERT_NE(kit::mediaLibs(), nullptr);
    const kit::MediaLibs& kit = kit::av();
    // Both sides have the decoders the kit uses.
    for (AVCodecID id : {AV_CODEC_ID_H264, AV_CODEC_ID_ATRAC3P, AV_CODEC_ID_PCM_DVD}) {
        EXPECT_NE(kit.avcodec_find_decoder(id), nullptr) << id;
        EXPECT_NE(::avcodec_find_decoder(id), nullptr) << id;
    }
#if KIT_MEDIA_STATIC
    // The kit's are in this program and have no other decoder; the distribution's are in its
    // library and have the others.
    const void* program = objectOf(reinterpret_cast<const void*>(&objectOf));
    EXPECT_EQ(objectOf(reinterpret_cast<const void*>(kit.avcodec_find_decoder)), program);
    EXPECT_EQ(objectOf(reinterpret_cast<const void*>(kit.av_frame_alloc)), program);
    EXPECT_NE(objectOf(reinterpret_cast<const void*>(&::avcodec_find_decoder)), program);
    EXPECT_NE(objectOf(reinterpret_cast<const void*>(&::av_frame_alloc)), program);
    EXPECT_EQ(kit.avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO), nullptr);
    EXPECT_NE(::avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO), nullptr);
    // Each side's decoder is its own object, opened by its own side's functions.
    const AVCodec* ours = kit.avcodec_find_decoder(AV_CODEC_ID_H264);
    const AVCodec* theirs = ::avcodec_find_decoder(AV_CODEC_ID_H264);
    EXPECT_NE(ours, theirs);
    AVCodecContext* ctx = kit.avcodec_alloc_context3(ours);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(kit.avcodec_open2(ctx, ours, nullptr), 0);
    kit.avcodec_free_context(&ctx);
#else
    // Loaded at run time, the kit's functions are the distribution's.
    EXPECT_EQ(objectOf(reinterpret_cast<const void*>(kit.avcodec_find_decoder)),
              objectOf(dlsym(RTLD_DEFAULT, "avcodec_find_decoder")));
    EXPECT_EQ(kit.avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO),
              ::avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO));
#endif
}

// The distribution's functions, in the kit's table.
kit::MediaLibs distributionLibs() {
    kit::MediaLibs libs;
#define KIT_MEDIA_DISTRIBUTION(library, name) libs.name = &::name;
    KIT_MEDIA_FUNCTIONS(KIT_MEDIA_DISTRIBUTION)
#undef KIT_MEDIA_DISTRIBUTION
    return libs;
}

struct Decoded {
    std::vector<int> codes;      // per packet: the send's result, then each receive's
    std::vector<uint8_t> bytes;  // every plane of every frame received
};

// Decodes the packets one after another with one side's decoder, as the kit opens it.
Decoded decodeAll(const kit::MediaLibs& av, AVCodecID id, int channels, int rate, int blockAlign,
                  const std::vector<std::vector<uint8_t>>& packets) {
    Decoded out;
    av.av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = av.avcodec_find_decoder(id);
    AVCodecContext* ctx = av.avcodec_alloc_context3(codec);
    AVPacket* packet = av.av_packet_alloc();
    AVFrame* frame = av.av_frame_alloc();
    EXPECT_TRUE(codec && ctx && packet && frame);
    if (codec && ctx && packet && frame) {
        ctx->sample_rate = rate;
        ctx->block_align = blockAlign;
        av.av_channel_layout_default(&ctx->ch_layout, channels);
        EXPECT_EQ(av.avcodec_open2(ctx, codec, nullptr), 0);
        for (const auto& p : packets) {
            std::vector<uint8_t> padded(p.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
            std::memcpy(padded.data(), p.data(), p.size());
            packet->data = padded.data();
            packet->size = int(p.size());
            out.codes.push_back(av.avcodec_send_packet(ctx, packet));
            int r;
            while ((r = av.avcodec_receive_frame(ctx, frame)) == 0) {
                out.codes.push_back(frame->nb_samples);
                const bool planar = av.av_sample_fmt_is_planar(AVSampleFormat(frame->format));
                const int planes = planar ? channels : 1;
                const size_t bytes = size_t(frame->nb_samples) * 4 * (planar ? 1 : channels);
                for (int c = 0; c < planes; ++c)
                    out.bytes.insert(out.bytes.end(), frame->data[c], frame->data[c] + bytes);
                av.av_frame_unref(frame);
            }
            out.codes.push_back(r);
        }
    }
    av.av_frame_free(&frame);
    av.av_packet_free(&packet);
    av.avcodec_free_context(&ctx);
    return out;
}

// The ATRAC3plus decoder's floating-point paths, which no sample data reaches: frames of seeded
// noise behind a valid start bit decode to the same samples, and fail alike, on both sides.
// The load sets aside one picture decoder for the first movie's first GOP: handed out once, as
// openDecoder opens it. (ctest runs each case in a process of its own: nothing took it yet.)
TEST(MediaLibs, TheFirstGopDecoderIsSetAsideOnce) {
    ASSERT_NE(kit::mediaLibs(), nullptr);
    AVCodecContext* aside = kit::takeFirstGopDecoder();
    ASSERT_NE(aside, nullptr);
    EXPECT_EQ(kit::takeFirstGopDecoder(), nullptr);
    AVCodecContext* opened = kit::openDecoder(kit::av(), AV_CODEC_ID_H264, nullptr, 3);
    ASSERT_NE(opened, nullptr);
    for (AVCodecContext* c : {aside, opened}) {
        EXPECT_EQ(c->codec_id, AV_CODEC_ID_H264);
        EXPECT_EQ(c->thread_count, 3);
        EXPECT_EQ(c->active_thread_type, FF_THREAD_FRAME);
        EXPECT_EQ(c->frame_number, 0);
    }
    kit::av().avcodec_free_context(&aside);
    kit::av().avcodec_free_context(&opened);
}

TEST(MediaLibs, AtracNoiseDecodesToTheDistributionsSamples) {
    ASSERT_NE(kit::mediaLibs(), nullptr);
    const kit::MediaLibs theirs = distributionLibs();
    for (int channels : {1, 2}) {
        std::mt19937 noise(uint32_t(7 + channels));
        std::vector<std::vector<uint8_t>> packets(200, std::vector<uint8_t>(0x180));
        for (auto& p : packets) {
            for (uint8_t& b : p)
                b = uint8_t(noise());
            p[0] &= 0x7F;  // the start bit
        }
        const Decoded a =
            decodeAll(kit::av(), AV_CODEC_ID_ATRAC3P, channels, 44100, 0x180, packets);
        const Decoded b = decodeAll(theirs, AV_CODEC_ID_ATRAC3P, channels, 44100, 0x180, packets);
        EXPECT_EQ(a.codes, b.codes) << channels;
        EXPECT_TRUE(a.bytes == b.bytes) << channels;
        EXPECT_GE(a.bytes.size(), size_t(20 * 2048 * 4 * channels)) << "too few frames decoded";
    }
}

}  // namespace
