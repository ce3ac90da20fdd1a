#pragma once
// Writer of the sample PSMF movie: generated pictures (a moving gradient, a bouncing square and
// a bar that counts the frames) encoded as MPEG-4 AVC by FFmpeg's libavcodec with fixed
// settings, and a sequence of tones as 16-bit LPCM, multiplexed behind our PSMF header. The
// same settings give the same bytes on every run. libavcodec has no ATRAC3plus encoder, so a
// movie with ATRAC3plus sound carries frames of silence, the one kind written without one.
// Module of the tools; it may use tools/kitbuilders and FFmpeg's libavcodec.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kitbuilders/KitBuilders.h"

namespace moviemaker {

struct MovieRecipe {
    int width = 480, height = 272;
    int frames = 60;
    uint16_t frameTicks = 3003;  // 90 kHz ticks a frame: 29.97 frames a second
    // Bidirectional pictures between reference pictures (0: none): the access units then come
    // in decoding order and the decoder puts the pictures back in order.
    int bFrames = 0;
    bool audio = true;
    uint32_t sampleRate = 32000;
    int channels = 1;
    // ATRAC3plus sound (silence, at 44100 Hz, frames of `atracFrameBytes`) in place of the tones.
    bool atrac3plus = false;
    size_t atracFrameBytes = 0x180;
};

// The picture of frame `n` as 32-bit RGBA (R first), `width` x `height`.
std::vector<uint32_t> samplePicture(int n, int width, int height);
// The sound: a tone that steps up every quarter second, `seconds` long, interleaved.
std::vector<int16_t> sampleTones(uint32_t sampleRate, int channels, double seconds);

// An ATRAC3plus frame of `bytes` bytes that decodes to 2048 samples of silence a channel: a
// start bit, a channel unit of the stream's kind holding nothing coded, and the terminator.
// Empty when libavcodec's decoder is not there to confirm where the unit ends.
kitbuild::Bytes silentAtrac3plusFrame(int channels, size_t bytes);

// The encoded movie, or an empty buffer with `error` set when the encoder is not available.
kitbuild::Bytes makeMovie(const MovieRecipe& recipe, std::string* error = nullptr);

}  // namespace moviemaker
