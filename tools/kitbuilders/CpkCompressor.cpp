/*
 * Compresses data into the CRILAYLA form, leaving the first 256 bytes raw. Coding runs from the
 * last byte down, and each step emits either a literal or a copy from higher positions, which the
 * decoder has already restored. Candidates for copies come from hash chains that are extended as
 * the write position falls. BitWriter collects the codes, and its bytes are reversed at the end
 * because decoding reads them backwards.
 */
#include <algorithm>
#include <cstring>

#include "tools/kitbuilders/KitBuilders.h"

namespace kitbuild {

namespace {

class BitWriter {
  public:
    // Writes the low n bits of value, highest first.
    void put(uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i) {
            cur_ = uint8_t(cur_ << 1 | ((value >> i) & 1));
            if (++have_ == 8) {
                bytes.push_back(cur_);
                cur_ = 0;
                have_ = 0;
            }
        }
    }
    // Fills the last partial byte with zero bits on the right. Must run before bytes is read, or
    // up to seven bits would be missing.
    void flush() {
        if (have_ > 0)
            bytes.push_back(uint8_t(cur_ << (8 - have_)));
        have_ = 0;
    }
    Bytes bytes;

  private:
    uint8_t cur_ = 0;
    int have_ = 0;
};

constexpr size_t kPrefix = 0x100;
// The distance field has 13 bits and stores the distance less 3.
constexpr size_t kMaxDistance = 8191 + 3;
constexpr int kChainSteps = 48;

}  // namespace

// Greedy coder working from the end of the data towards byte 256, as the decoder fills it.
Bytes cpkCompress(const Bytes& data) {
    if (data.size() < kPrefix)
        return {};
    const size_t n = data.size();
    // Chains of earlier-inserted (higher) positions by the three bytes ending there.
    std::vector<int64_t> head(1 << 16, -1), next(n, -1);
    // Different triples can share a key, so a chain entry is only a candidate until its bytes are
    // compared. p must be at least 2.
    auto key = [&](size_t p) {
        return (uint32_t(data[p]) << 8 ^ uint32_t(data[p - 1]) << 4 ^ data[p - 2]) & 0xFFFF;
    };
    BitWriter bits;
    int64_t inserted = int64_t(n);  // positions >= this are in the chains
    int64_t w = int64_t(n) - 1;
    while (w >= int64_t(kPrefix)) {
        // Positions at least 3 above w may be sources.
        while (inserted - 1 >= w + 3) {
            --inserted;
            if (inserted >= 2) {
                const uint32_t k = key(size_t(inserted));
                next[size_t(inserted)] = head[k];
                head[k] = inserted;
            }
        }
        size_t bestLen = 0, bestFrom = 0;
        // Stops a match at byte 256, so the raw prefix is never coded.
        const size_t maxLen = size_t(w) - kPrefix + 1;
        if (w >= 2 && maxLen >= 3) {
            int64_t cand = head[key(size_t(w))];
            for (int step = 0; cand >= 0 && step < kChainSteps; ++step, cand = next[size_t(cand)]) {
                // Positions are inserted from high to low, so a chain runs from the nearest
                // candidate to the farthest, and everything after this one is too far as well.
                if (size_t(cand - w) > kMaxDistance)
                    break;
                size_t len = 0;
                // The source may run down into the bytes being matched. That is valid because the
                // decoder has restored each of them by the time it is copied.
                while (len < maxLen && data[size_t(w) - len] == data[size_t(cand) - len])
                    ++len;
                if (len > bestLen) {
                    bestLen = len;
                    bestFrom = size_t(cand);
                }
            }
        }
        if (bestLen >= 3) {
            bits.put(1, 1);
            bits.put(uint32_t(bestFrom - size_t(w) - 3), 13);
            size_t v = bestLen - 3;
            bool more = true;
            // The length less 3 is spread over fields of 2, 3, 5 and 8 bits, and a full field
            // means another follows. Length 12 leaves 9: the first field holds 3, the second 6,
            // which is not full and ends it. Length 6 needs a second field of 0.
            for (const int f : {2, 3, 5, 8}) {
                const size_t max = (size_t(1) << f) - 1;
                const size_t x = std::min(v, max);
                bits.put(uint32_t(x), f);
                v -= x;
                if (x != max) {
                    more = false;
                    break;
                }
            }
            // Reached when all four fields were full, at 296 or more. Bytes of 255 continue the
            // length, and a smaller one, possibly 0, ends it.
            while (more) {
                const size_t x = std::min<size_t>(v, 255);
                bits.put(uint32_t(x), 8);
                v -= x;
                more = x == 255;
            }
            w -= int64_t(bestLen);
        } else {
            bits.put(0, 1);
            bits.put(data[size_t(w)], 8);
            --w;
        }
    }
    bits.flush();
    // The decoder reads the coded bytes from the last one backwards.
    Bytes coded(bits.bytes.rbegin(), bits.bytes.rend());
    Bytes out(16, 0);
    std::memcpy(out.data(), "CRILAYLA", 8);
    // The unpacked size excludes the 256 raw bytes, which are appended after the coded ones.
    const uint32_t unpacked = uint32_t(n - kPrefix), size = uint32_t(coded.size());
    for (int i = 0; i < 4; ++i) {
        out[8 + i] = uint8_t(unpacked >> (8 * i));
        out[12 + i] = uint8_t(size >> (8 * i));
    }
    out.insert(out.end(), coded.begin(), coded.end());
    out.insert(out.end(), data.begin(), data.begin() + kPrefix);
    return out;
}

}  // namespace kitbuild
