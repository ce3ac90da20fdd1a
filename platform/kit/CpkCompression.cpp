/*
 * Unpacks one compressed archive member in a single call. The size query runs first and proves
 * that header, coded bits and raw prefix lie inside the input; the later pointer steps rest on
 * that. The output loop then moves from the last byte down while the bit reader walks down the
 * coded bytes, and it fails once the bits run out.
 */
#include "platform/kit/CpkCompression.h"

#include <cstring>

#include "platform/kit/KitBytes.h"

namespace kit {

namespace {

class BackwardBits {
  public:
    BackwardBits(const uint8_t* data, size_t size) : data_(data), pos_(size) {}
    // False when the coded bytes run out.
    bool get(int n, uint32_t& out) {
        // With n at most 13, have_ stays below 21, so cur_ never loses bits still needed; the mask
        // below drops the used ones above them.
        while (have_ < n) {
            if (pos_ == 0)
                return false;
            cur_ = (cur_ << 8) | data_[--pos_];
            have_ += 8;
        }
        out = uint32_t(cur_ >> (have_ - n)) & ((1u << n) - 1);
        have_ -= n;
        return true;
    }

  private:
    const uint8_t* data_;
    size_t pos_;
    uint64_t cur_ = 0;
    int have_ = 0;
};

}  // namespace

bool cpkIsCompressed(const uint8_t* p, size_t size) {
    return p != nullptr && size >= 16 && std::memcmp(p, "CRILAYLA", 8) == 0;
}

int64_t cpkUnpackedSize(const uint8_t* p, size_t size) {
    if (!cpkIsCompressed(p, size))
        return -1;
    // Kept in 64 bits so that a huge coded size cannot wrap the sum below.
    const uint64_t coded = le32(p + 12);
    if (16 + coded + kCpkRawPrefix > size)
        return -1;
    return int64_t(le32(p + 8)) + int64_t(kCpkRawPrefix);
}

bool cpkDecompress(const uint8_t* p, size_t size, uint8_t* dst, size_t capacity) {
    const int64_t total = cpkUnpackedSize(p, size);
    if (total < 0 || dst == nullptr || uint64_t(total) > capacity)
        return false;
    const size_t coded = le32(p + 12);
    std::memcpy(dst, p + 16 + coded, kCpkRawPrefix);
    BackwardBits bits(p + 16, coded);
    int64_t w = total - 1;  // next byte to write, moving down to kCpkRawPrefix
    static constexpr int kLengthFields[] = {2, 3, 5, 8};
    while (w >= int64_t(kCpkRawPrefix)) {
        uint32_t flag;
        if (!bits.get(1, flag))
            return false;
        if (flag == 0) {
            uint32_t literal;
            if (!bits.get(8, literal))
                return false;
            dst[w--] = uint8_t(literal);
            continue;
        }
        uint32_t distance;
        if (!bits.get(13, distance))
            return false;
        // Distance 0 means three bytes above w. At the start nothing is written there, so a copy
        // as the first item is refused.
        int64_t from = w + int64_t(distance) + 3;
        if (from >= total)
            return false;
        uint64_t length = 3;
        uint32_t field = 0;
        bool more = true;
        for (const int n : kLengthFields) {
            if (!bits.get(n, field))
                return false;
            // Fields 3, 7 and 4 give a length of 3 + 3 + 7 + 4 = 17.
            length += field;
            if (field != (1u << n) - 1) {
                more = false;
                break;
            }
        }
        while (more) {
            if (!bits.get(8, field))
                return false;
            length += field;
            more = field == 255;
        }
        if (int64_t(length) > w - int64_t(kCpkRawPrefix) + 1)
            return false;  // would run into the raw prefix
        // Copied byte by byte because source and target may overlap: distance 0 repeats the last
        // three bytes written.
        for (uint64_t i = 0; i < length; ++i)
            dst[w--] = dst[from--];
    }
    return true;
}

}  // namespace kit
