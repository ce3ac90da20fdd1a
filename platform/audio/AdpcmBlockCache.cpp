/*
 * Keeps decoded ADPCM blocks in a direct-mapped table. decode() hashes the block bytes and the
 * decoder's history to one slot, copies the samples out on a full match, and otherwise decodes and
 * overwrites that slot. prefetch() picks the slot the same way, and clear() outdates entries by
 * moving the generation on.
 */
#include "platform/audio/AdpcmBlockCache.h"

#include <cstring>

namespace host {

uint32_t AdpcmBlockCache::slotOf(const uint8_t* block, int16_t hist1, int16_t hist2) {
    uint64_t lo, hi;
    std::memcpy(&lo, block, 8);
    std::memcpy(&hi, block + 8, 8);
    uint64_t x = lo * 0x9E3779B97F4A7C15ull ^ hi;
    x = (x ^ (uint64_t(uint16_t(hist1)) | uint64_t(uint16_t(hist2)) << 16)) * 0xC2B2AE3D27D4EB4Full;
    return uint32_t(x >> 32) & (kEntries - 1);
}

void AdpcmBlockCache::prefetch(const uint8_t* block, int16_t hist1, int16_t hist2) const {
    if (entries_.empty())
        return;
    const Entry* e = &entries_[slotOf(block, hist1, hist2)];
    __builtin_prefetch(e);
    // An entry is 80 bytes (16 + 4 + 4 + 56), more than a 64-byte cache line, so its last byte is
    // prefetched too.
    __builtin_prefetch(reinterpret_cast<const char*>(e) + sizeof(Entry) - 1);
}

uint8_t AdpcmBlockCache::decode(AdpcmDecoder& decoder, const uint8_t* block, int16_t* out) {
    // The history is within 16 bits: every sample the decoder keeps is one it gave out.
    const int16_t h1 = int16_t(decoder.history1()), h2 = int16_t(decoder.history2());
    if (entries_.empty())
        entries_.resize(kEntries, Entry{});
    Entry& e = entries_[slotOf(block, h1, h2)];
    // Different keys can share a slot, so the whole key is compared, not the hash.
    if (e.generation == generation_ && e.hist1 == h1 && e.hist2 == h2 &&
        std::memcmp(e.bytes, block, kAdpcmBlockBytes) == 0) {
        std::memcpy(out, e.samples, sizeof e.samples);
        // The history after a block is its last two samples.
        decoder.setHistory(out[kAdpcmBlockSamples - 1], out[kAdpcmBlockSamples - 2]);
        return block[1];
    }
    const uint8_t flags = decoder.decodeBlock(block, out);
    std::memcpy(e.bytes, block, kAdpcmBlockBytes);
    // The key is the history from before decodeBlock(), which has since moved the decoder's own
    // on.
    e.hist1 = h1;
    e.hist2 = h2;
    e.generation = generation_;
    std::memcpy(e.samples, out, sizeof e.samples);
    return flags;
}

void AdpcmBlockCache::clear() {
    // Generation 0 marks empty entries, so on wrap-around the stamps are wiped and counting
    // restarts at 1.
    if (++generation_ == 0) {
        for (Entry& e : entries_)
            e.generation = 0;
        generation_ = 1;
    }
}

}  // namespace host
