// The kit's decoders beside the distribution's shared libraries, which this program links too
// (the movie maker's encoder uses them): each side calls its own.
#include <dlfcn.h>
#include <gtest/gtest.h>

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

}  // namespace
