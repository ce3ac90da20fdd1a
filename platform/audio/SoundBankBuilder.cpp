/*
 * Turns PCM samples into ADPCM blocks by exhaustive search and assembles waves, tones and programs
 * into the two parts of a sound bank. encodeAdpcm tries each filter and shift through encodeBlock
 * and carries the winner's decoder history into the next block. Its output goes to addWave, whose
 * offset the caller puts in a tone; the tone's index then goes to addProgram. header() lays the
 * collected records out with the current body size, so it has to be called after the last wave,
 * tone and program are added.
 */
#include "platform/audio/SoundBankBuilder.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/audio/AdpcmDecoder.h"

namespace host {

namespace {

// Encodes 28 samples with one filter and shift, tracking the decoder's history; returns the
// squared error.
int64_t encodeBlock(const int16_t* in, int filter, int shift, int& h1, int& h2, uint8_t* out) {
    const int f0 = AdpcmDecoder::kFilters[filter][0];
    const int f1 = AdpcmDecoder::kFilters[filter][1];
    int64_t err = 0;
    out[0] = static_cast<uint8_t>((filter << 4) | shift);
    std::memset(out + 2, 0, 14);
    for (int i = 0; i < kAdpcmBlockSamples; ++i) {
        // The history holds decoded samples, not input ones, so the prediction matches what the
        // decoder will have and errors do not build up unseen. Adding 32 rounds the division by
        // 64.
        const int predicted = (h1 * f0 + h2 * f1 + 32) >> 6;
        const int residual = in[i] - predicted;
        // Nibble n decodes to (n << 12 as int16) >> shift; pick the nearest.
        int best = 0;
        int bestErr = std::numeric_limits<int>::max();
        for (int n = -8; n <= 7; ++n) {
            const int value = (n * 4096) >> shift;
            const int e = std::abs(value - residual);
            if (e < bestErr) {
                bestErr = e;
                best = n;
            }
        }
        const int sample = std::clamp(((best * 4096) >> shift) + predicted, -32768, 32767);
        err += int64_t{sample - in[i]} * (sample - in[i]);
        // Two samples share a byte, the even one in the low nibble: samples 0 and 1 fill out[2],
        // 26 and 27 fill out[15]. The OR needs those bytes cleared beforehand.
        out[2 + i / 2] |= static_cast<uint8_t>((best & 0x0F) << ((i & 1) * 4));
        h2 = h1;
        h1 = sample;
    }
    return err;
}

}  // namespace

std::vector<uint8_t> encodeAdpcm(const std::vector<int16_t>& pcm, int loopStartBlock) {
    // Rounds up to whole blocks: 29 samples give 2 blocks, the second padded with 27 zeros. Empty
    // input still gives one silent block, so there is a last block to carry the end flag.
    const size_t blocks =
        std::max<size_t>(1, (pcm.size() + kAdpcmBlockSamples - 1) / kAdpcmBlockSamples);
    std::vector<uint8_t> out(blocks * kAdpcmBlockBytes, 0);
    int h1 = 0, h2 = 0;
    for (size_t b = 0; b < blocks; ++b) {
        int16_t in[kAdpcmBlockSamples] = {};
        for (int i = 0; i < kAdpcmBlockSamples; ++i) {
            const size_t k = b * kAdpcmBlockSamples + i;
            in[i] = k < pcm.size() ? pcm[k] : 0;
        }
        int64_t bestErr = std::numeric_limits<int64_t>::max();
        uint8_t best[kAdpcmBlockBytes] = {};
        int bestH1 = 0, bestH2 = 0;
        for (int filter = 0; filter < 5; ++filter) {
            for (int shift = 0; shift <= 12; ++shift) {
                // Each of the 65 trials starts from the same history, on copies; only the winner's
                // history is kept.
                int t1 = h1, t2 = h2;
                uint8_t trial[kAdpcmBlockBytes] = {};
                const int64_t err = encodeBlock(in, filter, shift, t1, t2, trial);
                if (err < bestErr) {
                    bestErr = err;
                    std::memcpy(best, trial, sizeof best);
                    bestH1 = t1;
                    bestH2 = t2;
                }
            }
        }
        h1 = bestH1;
        h2 = bestH2;
        std::memcpy(&out[b * kAdpcmBlockBytes], best, sizeof best);
    }
    // A start block past the end is treated like no loop. In a one-block loop both writes hit the
    // same flag byte, which is why they OR.
    if (loopStartBlock >= 0 && static_cast<size_t>(loopStartBlock) < blocks) {
        out[loopStartBlock * kAdpcmBlockBytes + 1] |= kAdpcmFlagLoopStart;
        out[(blocks - 1) * kAdpcmBlockBytes + 1] |= kAdpcmFlagEnd | kAdpcmFlagRepeat;
    } else {
        out[(blocks - 1) * kAdpcmBlockBytes + 1] |= kAdpcmFlagEnd;
    }
    return out;
}

uint32_t SoundBankBuilder::addWave(const std::vector<uint8_t>& adpcm) {
    const uint32_t offset = static_cast<uint32_t>(body_.size());
    body_.insert(body_.end(), adpcm.begin(), adpcm.end());
    // Padding to 16 bytes keeps the next wave's offset aligned: a body of 40 bytes grows to 48.
    body_.resize((body_.size() + 15) & ~size_t{15}, 0);
    return offset;
}

uint32_t SoundBankBuilder::addTone(const SsToneRecord& tone) {
    tones_.push_back(tone);
    return static_cast<uint32_t>(tones_.size() - 1);
}

uint32_t SoundBankBuilder::addProgram(uint32_t firstTone, uint32_t toneCount, uint32_t note,
                                      uint8_t volume, uint8_t pan) {
    SsProgramRecord p{};
    p.firstTone = firstTone;
    p.toneCount = toneCount;
    p.volume = volume;
    p.pan = pan;
    p.note = note;
    programs_.push_back(p);
    return static_cast<uint32_t>(programs_.size() - 1);
}

std::vector<uint8_t> SoundBankBuilder::header() const {
    const uint32_t progOffset = sizeof(SsProgramHeader);
    const uint32_t progSize =
        sizeof(SsSectionHeader) + static_cast<uint32_t>(programs_.size() * sizeof(SsProgramRecord));
    // The tone section follows the programs directly. One program and two tones give offsets 32
    // and 160 and a header of 256 bytes.
    const uint32_t toneOffset = progOffset + progSize;
    const uint32_t toneSize =
        sizeof(SsSectionHeader) + static_cast<uint32_t>(tones_.size() * sizeof(SsToneRecord));
    std::vector<uint8_t> out(toneOffset + toneSize, 0);
    SsProgramHeader head{};
    std::memcpy(head.magic, "SPHD", 4);
    head.headerSize = static_cast<uint32_t>(out.size());
    head.bodySize = static_cast<uint32_t>(body_.size());
    head.version = kSsBankVersion;
    head.toneSectionOffset = toneOffset;
    head.programSectionOffset = progOffset;
    std::memcpy(out.data(), &head, sizeof head);
    SsSectionHeader section{};
    std::memcpy(section.magic, "PROG", 4);
    section.size = progSize;
    section.count = static_cast<uint32_t>(programs_.size());
    section.recordSize = sizeof(SsProgramRecord);
    std::memcpy(out.data() + progOffset, &section, sizeof section);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!programs_.empty()) {
        std::memcpy(out.data() + progOffset + sizeof section, programs_.data(),
                    programs_.size() * sizeof(SsProgramRecord));
    }
    std::memcpy(section.magic, "TONE", 4);
    section.size = toneSize;
    section.count = static_cast<uint32_t>(tones_.size());
    section.recordSize = sizeof(SsToneRecord);
    std::memcpy(out.data() + toneOffset, &section, sizeof section);
    if (!tones_.empty()) {
        std::memcpy(out.data() + toneOffset + sizeof section, tones_.data(),
                    tones_.size() * sizeof(SsToneRecord));
    }
    return out;
}

}  // namespace host
