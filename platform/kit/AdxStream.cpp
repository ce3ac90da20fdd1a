/*
 * Parses ADX headers and decodes their blocks into interleaved 16-bit samples. parseAdxHeader
 * checks the fields and derives the coefficients, and its result must go through AdxDecoder::reset
 * before decoding. decode then walks a sample position forward, calling decodeBlock whenever that
 * position leaves the block held in samples_. Blocks must be decoded in order, because each one
 * starts from the prediction history the previous one left; looping therefore restores a saved
 * history.
 */
#include "platform/kit/AdxStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/kit/KitBytes.h"

namespace kit {

// Both results are truncated to 12 fraction bits. For 500 Hz at 44100 Hz, c is about 0.8953,
// giving 7334 and -3283.
void adxCoefficients(uint32_t highpass, uint32_t rate, int32_t& coef1, int32_t& coef2) {
    const double a = std::sqrt(2.0) - std::cos(2.0 * M_PI * double(highpass) / double(rate));
    const double b = std::sqrt(2.0) - 1.0;
    const double c = (a - std::sqrt((a + b) * (a - b))) / b;
    coef1 = int32_t(c * 2.0 * 4096.0);
    coef2 = int32_t(-(c * c) * 4096.0);
}

// A partly used last block counts whole: 33 stereo samples take 2 blocks per channel, so 2 * 2 *
// 18 = 72 bytes after dataOffset.
uint64_t AdxHeader::streamBytes() const {
    const uint64_t blocks = (uint64_t(totalSamples) + samplesPerBlock() - 1) / samplesPerBlock();
    return dataOffset + blocks * channels * blockSize;
}

// Writes out only on success, so a failed parse leaves the caller's header unchanged.
bool parseAdxHeader(const uint8_t* p, size_t size, AdxHeader& out) {
    if (p == nullptr || size < 0x14 || be16(p) != 0x8000)
        return false;
    AdxHeader h;
    h.dataOffset = uint32_t(be16(p + 2)) + 4;
    h.encoding = p[4];
    h.blockSize = p[5];
    h.sampleBits = p[6];
    h.channels = p[7];
    h.sampleRate = be32(p + 8);
    h.totalSamples = be32(p + 12);
    h.highpass = be16(p + 16);
    h.version = p[18];
    // These checks come before any use of the values: the offset range keeps the signature compare
    // inside the buffer, and 4 sample bits with 18-byte blocks fix samplesPerBlock at 32.
    if (h.encoding != 3 || h.blockSize != 18 || h.sampleBits != 4 || h.channels == 0 ||
        h.channels > kAdxMaxChannels || h.sampleRate == 0 || h.sampleRate > 192000 ||
        h.dataOffset < 0x14 || h.dataOffset > size || (h.version != 3 && h.version != 4))
        return false;
    if (std::memcmp(p + h.dataOffset - 6, "(c)CRI", 6) != 0)
        return false;
    // Loop fields, where the header is long enough to hold them.
    const uint32_t loopAt = h.version == 3 ? 0x18 : 0x24;
    // The 20 loop bytes must end before the signature, so version 3 needs a dataOffset of at least
    // 50 and version 4 at least 62. An empty or overlong loop range leaves loop false and the
    // stream plays once.
    if (loopAt + 20 <= h.dataOffset - 6 && be32(p + loopAt) != 0) {
        h.loopStart = be32(p + loopAt + 4);
        h.loopEnd = be32(p + loopAt + 12);
        h.loop = h.loopStart < h.loopEnd && h.loopEnd <= h.totalSamples;
    }
    adxCoefficients(h.highpass, h.sampleRate, h.coef1, h.coef2);
    out = h;
    return true;
}

// Needs a header that parseAdxHeader accepted, since samplesPerBlock divides by sampleBits. The
// block number ~0 matches no real block and forces a decode on first use.
void AdxDecoder::reset(const AdxHeader& header) {
    h_ = header;
    position_ = 0;
    block_ = ~0u;
    std::memset(hist_, 0, sizeof hist_);
    std::memset(loopHist_, 0, sizeof loopHist_);
    loopSaved_ = false;
    loops_ = 0;
    samples_.assign(size_t(h_.samplesPerBlock()) * h_.channels, 0);
}

// Counts to the end of the frame holding the position: at sample 40 in stereo that is block 1, so
// dataOffset + 2 * 36 bytes.
uint64_t AdxDecoder::bytesNeeded() const {
    const uint64_t b = position_ / h_.samplesPerBlock();
    return h_.dataOffset + (b + 1) * h_.channels * h_.blockSize;
}

// The channels' blocks of one frame, their samples worked out side by side: each channel's
// prediction waits on its own previous sample only. The samples are kept frame by frame.
template <int Channels>
void AdxDecoder::decodeChannels(const uint8_t* blocks, uint32_t spb) {
    int32_t scale[Channels], h1[Channels], h2[Channels];
    for (int c = 0; c < Channels; ++c) {
        scale[c] = be16(blocks + size_t(c) * h_.blockSize) & 0x1FFF;
        h1[c] = hist_[c][0];
        h2[c] = hist_[c][1];
    }
    const int32_t coef1 = h_.coef1, coef2 = h_.coef2;
    int16_t* const out = samples_.data();
    for (uint32_t i = 0; i < spb; ++i) {
        for (int c = 0; c < Channels; ++c) {
            // The high nibble comes first. Nibbles are signed, so 0xE is -2; with scale 100 and a
            // prediction of 50 the sample is -150.
            const uint8_t byte = blocks[size_t(c) * h_.blockSize + 2 + i / 2];
            int32_t nib = (i & 1) ? (byte & 0x0F) : (byte >> 4);
            if (nib & 8)
                nib -= 16;
            const int32_t pred = (coef1 * h1[c] + coef2 * h2[c]) >> 12;
            const int32_t v = std::clamp(nib * scale[c] + pred, -32768, 32767);
            out[size_t(i) * Channels + c] = int16_t(v);
            // The clamped value enters the history, so later predictions build on exactly what was
            // output.
            h2[c] = h1[c];
            h1[c] = v;
        }
    }
    for (int c = 0; c < Channels; ++c) {
        hist_[c][0] = h1[c];
        hist_[c][1] = h2[c];
    }
}

// Changes nothing when the frame is not fully loaded, so the caller can try again with more data.
bool AdxDecoder::decodeBlock(const uint8_t* data, size_t available) {
    const uint32_t spb = h_.samplesPerBlock();
    const uint32_t b = position_ / spb;
    const uint64_t at = h_.dataOffset + uint64_t(b) * h_.channels * h_.blockSize;
    if (at + uint64_t(h_.channels) * h_.blockSize > available)
        return false;
    // Saved on the first pass, before the loop's start block alters the history. It depends on the
    // header alone, so looping can still be switched on later.
    if (h_.loop && !loopSaved_ && b == h_.loopStart / spb) {
        std::memcpy(loopHist_, hist_, sizeof hist_);
        loopSaved_ = true;
    }
    const uint8_t* blocks = data + at;
    if (h_.channels == 2)
        decodeChannels<2>(blocks, spb);
    else
        decodeChannels<1>(blocks, spb);
    block_ = b;
    return true;
}

int AdxDecoder::decode(const uint8_t* data, size_t available, int16_t* out, int frames, bool loop,
                       Result& why) {
    why = Result::Ok;
    const uint32_t spb = h_.samplesPerBlock();
    const bool looping = loop && h_.loop;
    int done = 0;
    while (done < frames) {
        const uint32_t end = looping ? h_.loopEnd : h_.totalSamples;
        // Also catches looping switched on after the position has passed loopEnd: it jumps back at
        // once.
        if (position_ >= end) {
            if (!looping) {
                why = Result::End;
                break;
            }
            // Back to the loop start with the prediction state it had there.
            position_ = h_.loopStart;
            std::memcpy(hist_, loopHist_, sizeof hist_);
            // Forces a fresh decode even if the start block is still held, because the restored
            // history must be carried through that block before the next one.
            block_ = ~0u;
            ++loops_;
            const uint32_t b = position_ / spb;
            // With loopStart 40, block 1 is decoded from sample 32 and the copy below begins 8
            // samples into it.
            if (b * spb != position_) {
                // Re-decode the start block from its beginning, then skip into it.
                const uint32_t keep = position_;
                position_ = b * spb;
                if (!decodeBlock(data, available)) {
                    position_ = keep;
                    why = Result::NeedData;
                    break;
                }
                position_ = keep;
            }
        }
        if (block_ != position_ / spb && !decodeBlock(data, available)) {
            why = Result::NeedData;
            break;
        }
        const uint32_t in = position_ % spb;
        // Stops at whichever comes first: the block's end, the caller's request or the end of the
        // stream or loop.
        const uint32_t n = std::min<uint32_t>({spb - in, uint32_t(frames - done), end - position_});
        std::memcpy(out + size_t(done) * h_.channels, samples_.data() + size_t(in) * h_.channels,
                    size_t(n) * h_.channels * sizeof(int16_t));
        done += int(n);
        position_ += n;
    }
    return done;
}

}  // namespace kit
