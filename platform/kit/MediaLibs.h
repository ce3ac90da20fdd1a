#pragma once
// FFmpeg's decoding libraries, libavutil and libavcodec: the build's own static decoders, their
// symbols prefixed (tools/build-media-libs.sh), when the build found them; otherwise the
// distribution's shared libraries, opened at their first use, so that a run that plays no movie
// and no ATRAC3plus sound never maps them (mapping and relocating them and the libraries they
// pull in costs more at start than a short headless run takes).
// Module of the host layer (platform/kit); it may use platform/base and FFmpeg's headers.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
}

namespace kit {

#define KIT_MEDIA_FUNCTIONS(X)                  \
    X(avutil, av_channel_layout_default)        \
    X(avutil, av_frame_alloc)                   \
    X(avutil, av_frame_free)                    \
    X(avutil, av_frame_unref)                   \
    X(avutil, av_frame_move_ref)                \
    X(avutil, av_free)                          \
    X(avutil, av_freep)                         \
    X(avutil, av_log_set_level)                 \
    X(avutil, av_malloc)                        \
    X(avutil, av_sample_fmt_is_planar)          \
    X(avcodec, av_packet_alloc)                 \
    X(avcodec, av_packet_free)                  \
    X(avcodec, av_packet_unref)                 \
    X(avcodec, av_parser_close)                 \
    X(avcodec, av_parser_init)                  \
    X(avcodec, av_parser_parse2)                \
    X(avcodec, avcodec_alloc_context3)          \
    X(avcodec, avcodec_find_decoder)            \
    X(avcodec, avcodec_flush_buffers)           \
    X(avcodec, avcodec_free_context)            \
    X(avcodec, avcodec_open2)                   \
    X(avcodec, avcodec_parameters_alloc)        \
    X(avcodec, avcodec_parameters_free)         \
    X(avcodec, avcodec_parameters_from_context) \
    X(avcodec, avcodec_parameters_to_context)   \
    X(avcodec, avcodec_receive_frame)           \
    X(avcodec, avcodec_send_packet)

struct MediaLibs {
#define KIT_MEDIA_POINTER(library, name) decltype(&::name) name = nullptr;
    KIT_MEDIA_FUNCTIONS(KIT_MEDIA_POINTER)
#undef KIT_MEDIA_POINTER
};

// Starts loading the libraries on a host thread, so that their first use waits less; the load
// itself never allocates from a game heap, whichever thread asks for it.
void preloadMediaLibs();
// The libraries' functions, loaded once (thread-safe; it waits for a load started by
// preloadMediaLibs); nullptr when they cannot be loaded, the reason logged once as an error.
const MediaLibs* mediaLibs();
// Opens a decoder for `id` with `f`'s functions, `par` its parameters when given: decoding on
// the caller's thread with one frame thread, else on `frameThreads` frame threads; nullptr when
// it cannot.
AVCodecContext* openDecoder(const MediaLibs& f, AVCodecID id, const AVCodecParameters* par,
                            int frameThreads = 1);
// The frame threads a movie's first GOP is decoded on.
constexpr int kFirstGopThreads = 3;
// A picture decoder as openDecoder(f, AV_CODEC_ID_H264, nullptr, kFirstGopThreads) opens it,
// opened by the load beside the game and never used: the first movie's first GOP then starts
// without the millisecond or so its frame threads' set-up takes on fresh memory. nullptr once
// taken, or when the load opened none; the caller frees it.
AVCodecContext* takeFirstGopDecoder();
// Makes the pages wholly inside [p, p + bytes) resident, their bytes as they are, a few at a time;
// a host that cannot leaves them to their first writes.
void makeResident(void* p, size_t bytes);
// The loaded functions, for code past a successful mediaLibs() check.
inline const MediaLibs& av() {
    return *mediaLibs();
}

}  // namespace kit
