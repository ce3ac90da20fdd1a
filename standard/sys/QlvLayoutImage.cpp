/*
 * Validates loaded images and turns their stored offsets into guest addresses. For a layout image,
 * a Walker follows the tables from the head down to the keys and part trees, collecting two lists:
 * the pointer words to relocate and the byte ranges that must stay unchanged. Only when the whole
 * walk succeeds and the lists do not overlap are the pointer words rewritten. The texture queries
 * accept offsets or addresses, but do no bounds checks and so need a checked image. The record
 * table has its own check and relocation, which must be called in that order.
 */
#include "standard/sys/QlvLayoutImage.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "standard/core/ByteOrder.h"

namespace {

// Copying the bytes lets the word lie at any offset, aligned or not.
void Put32(uint8_t* p, uint64_t at, uint32_t v) {
    std::memcpy(p + at, &v, 4);
}

// Walks the words of a layout image without changing it: checks every table, count and index
// and collects the pointer words to relocate. A pointer word that shares a byte with a count,
// an index or another pointer word makes the image invalid, since relocating it would change
// what the walk read.
class Walker {
  public:
    Walker(const uint8_t* image, uint32_t size, uint32_t base)
        : image_(image), size_(size), base_(base) {}

    bool Run() {
        // 16 head bytes and the 16-byte record after them must exist before the counts at offsets
        // 20 and 28 can be read.
        if (size_ < kQlvHeadSize + 16) {
            return false;
        }
        const uint64_t rec = kQlvHeadSize;
        // Counts are registered as fields, so that a pointer word lying over one is refused by
        // Disjoint.
        Field(rec + 4, 4);
        Field(rec + 12, 4);
        uint32_t items = LeU32(image_, rec + 4);
        uint32_t textures = LeU32(image_, rec + 12);
        uint64_t itemTable, textureTable;
        if (!Table(rec + 0, items, kQlvItemSize, &itemTable) ||
            !Table(rec + 8, textures, kQlvTextureSize, &textureTable)) {
            return false;
        }
        for (uint32_t i = 0; i < items; ++i) {
            if (!Item(itemTable + uint64_t(i) * kQlvItemSize)) {
                return false;
            }
        }
        for (uint32_t t = 0; t < textures; ++t) {
            uint64_t tr = textureTable + uint64_t(t) * kQlvTextureSize;
            uint64_t name;
            // The word at +8 is only range-checked and relocated; the name at +4 is also followed.
            if (!Pointer(tr + 4, &name) || !Pointer(tr + 8, nullptr)) {
                return false;
            }
            if (name != 0) {
                // Pointer has ensured name < size_, so the search length is at least 1 and ends
                // with the image.
                const void* end = std::memchr(image_ + name, 0, size_ - name);
                if (end == nullptr) {
                    return false;
                }
                // The name must survive relocation: no pointer word inside it.
                Field(
                    name,
                    static_cast<uint32_t>(static_cast<const uint8_t*>(end) - (image_ + name)) + 1);
            }
        }
        return Disjoint();
    }

    const std::vector<uint32_t>& Pointers() const { return pointers_; }

  private:
    // Offset inside the image of the pointer word at `at` (0 for a null word); relocates it.
    bool Pointer(uint64_t at, uint64_t* offset) {
        if (at + 4 > size_) {
            return false;
        }
        // A word at or above base_ is taken as an address, a smaller one as an offset. With base
        // 0x08800000, both 0x200 and 0x08800200 yield offset 0x200. The two forms can be told
        // apart only if base_ is 0 or not below the image size.
        uint32_t v = LeU32(image_, at);
        uint64_t off = v;
        if (v != 0 && v >= base_) {
            off = uint64_t(v) - base_;  // already relocated
        }
        if (v != 0 && off >= size_) {
            return false;
        }
        // Null words are recorded too, so they take part in the overlap test; the relocation loop
        // leaves them at 0.
        pointers_.push_back(static_cast<uint32_t>(at));
        if (offset != nullptr) {
            *offset = v == 0 ? 0 : off;
        }
        return true;
    }

    // A table pointer word with `count` records of `recordSize` bytes that must fit.
    bool Table(uint64_t at, uint32_t count, uint32_t recordSize, uint64_t* offset) {
        // The table size is computed in 64 bits, so a huge count cannot wrap round and appear to
        // fit.
        if (!Pointer(at, offset)) {
            return false;
        }
        // An empty table may have a null or unaligned pointer, since none of its records is read.
        if (count == 0) {
            return true;
        }
        // Records hold 32-bit words: a table must be word-aligned to be read in place.
        return *offset != 0 && *offset % 4 == 0 && *offset + uint64_t(count) * recordSize <= size_;
    }

    // Expects the whole 28-byte item to lie in the image, which the item table check in Run
    // ensures. The animation count can therefore be read before any pointer is checked.
    bool Item(uint64_t item) {
        uint64_t parts, pictures, subPictures, anims;
        Field(item + 24, 4);
        uint32_t animCount = LeU32(image_, item + 24);
        if (!Pointer(item + 0, nullptr) || !Pointer(item + 8, &parts) ||
            !Pointer(item + 12, &pictures) || !Pointer(item + 16, &subPictures) ||
            !Table(item + 20, animCount, kQlvAnimSize, &anims)) {
            return false;
        }
        // Each level's Table call proves that its records fit before the next loop reads them:
        // animations, tracks, channels, then keys.
        for (uint32_t a = 0; a < animCount; ++a) {
            uint64_t ar = anims + uint64_t(a) * kQlvAnimSize;
            Field(ar + 16, 4);
            uint32_t trackCount = LeU32(image_, ar + 16);
            uint64_t tracks;
            if (!Pointer(ar + 0, nullptr) || !Table(ar + 12, trackCount, kQlvTrackSize, &tracks)) {
                return false;
            }
            // Part tracks of channels; each channel's keys must lie inside the image.
            for (uint32_t t = 0; t < trackCount; ++t) {
                uint64_t tr = tracks + uint64_t(t) * kQlvTrackSize;
                // Covers the first four bytes of the track, which include the channel count at +2.
                Field(tr, 4);
                uint32_t channelCount = LeU16(image_, tr + 2);
                uint64_t channels;
                if (!Table(tr + 4, channelCount, kQlvChannelSize, &channels)) {
                    return false;
                }
                for (uint32_t c = 0; c < channelCount; ++c) {
                    uint64_t ch = channels + uint64_t(c) * kQlvChannelSize;
                    Field(ch, 4);
                    uint32_t keyCount = LeU16(image_, ch + 2);
                    uint64_t keys;
                    if (!Table(ch + 4, keyCount, kQlvKeySize, &keys)) {
                        return false;
                    }
                    // Key data is protected as a whole. A count of 0 registers an empty range,
                    // which marks nothing; the largest, 65535 keys of 16 bytes, still fits 32
                    // bits.
                    Field(keys, keyCount * kQlvKeySize);
                }
            }
        }
        if (parts == 0) {
            return true;
        }
        return PartTree(parts, pictures, subPictures);
    }

    // The part at index 0 is the root; child and sibling indices (0 none) name further parts. Each
    // part is visited once; a part reached twice makes the image invalid.
    bool PartTree(uint64_t parts, uint64_t pictures, uint64_t subPictures) {
        // No part count is read, so the limit is the number of whole records up to the image's
        // end: 900 bytes left give 900 / 48 = 18 possible parts.
        uint64_t capacity = (size_ - parts) / kQlvPartSize;
        if (capacity == 0 || parts % 4 != 0) {
            return false;
        }
        // Kept across the items' trees: storage for the largest, not a pair of vectors each.
        std::vector<bool>& seen = seen_;
        std::vector<uint32_t>& pending = pending_;
        seen.assign(static_cast<size_t>(capacity), false);
        pending.assign(1, 0);
        while (!pending.empty()) {
            uint32_t index = pending.back();
            pending.pop_back();
            // Refusing a part already seen also ends the walk on cyclic links, after at most
            // `capacity` visits.
            if (index >= capacity || seen[index]) {
                return false;
            }
            seen[index] = true;
            uint64_t part = parts + uint64_t(index) * kQlvPartSize;
            if (!Pointer(part, nullptr)) {
                return false;
            }
            // Bytes 8..47 of the part hold the indices read below; the pointer word at 0 stays
            // outside the range.
            Field(part + 8, 40);
            uint16_t picture = LeU16(image_, part + 10);
            // 0xFFFF stands for a part without a picture.
            if (picture != 0xFFFF) {
                uint64_t pr = pictures + uint64_t(picture) * kQlvPictureSize;
                if (pictures == 0 || pictures % 4 != 0 || pr + kQlvPictureSize > size_) {
                    return false;
                }
                // The two ranges protect the 36-byte picture except bytes 16..19, the pattern
                // table pointer, which has to change.
                Field(pr, 16);
                Field(pr + 20, 16);
                uint32_t patterns = LeU16(image_, pr + 14);
                uint64_t table;
                if (!Table(pr + 16, patterns, kQlvPatternSize, &table)) {
                    return false;
                }
                Field(table, patterns * kQlvPatternSize);
            }
            // The part's fixed quads: sub-pictures first .. first + count - 1.
            uint64_t subEnd = uint64_t(LeU16(image_, part + 12)) + LeU16(image_, part + 14);
            // With first 3 and count 2, subEnd is 5, so five records of 56 bytes, 280 in all, must
            // fit after subPictures. A count of 0 skips the test.
            if (LeU16(image_, part + 14) != 0 &&
                (subPictures == 0 || subPictures % 4 != 0 ||
                 subPictures + subEnd * kQlvSubPictureSize > size_)) {
                return false;
            }
            uint16_t child = LeU16(image_, part + 44);
            uint16_t sibling = LeU16(image_, part + 46);
            // Index 0 can mean "none" because it is the root, which no part may name as child or
            // sibling.
            if (sibling != 0) {
                pending.push_back(sibling);
            }
            if (child != 0) {
                pending.push_back(child);
            }
        }
        return true;
    }

    // Only records the range; Disjoint cuts it to the image size.
    void Field(uint64_t at, uint32_t bytes) { fields_.push_back({at, bytes}); }

    bool Disjoint() {
        // One mark per image byte: 0 free, 1 field. Fields are marked first, so every pointer word
        // is tested against all of them.
        std::vector<uint8_t> marks(size_, 0);
        for (const auto& [at, bytes] : fields_) {
            const uint64_t end = std::min<uint64_t>(at + bytes, size_);
            if (at < end) {
                std::memset(marks.data() + at, 1, static_cast<size_t>(end - at));
            }
        }
        // A pointer word's first byte marked 2 and its others 3: a word met again is dropped,
        // one that overlaps a field or another word fails.
        size_t kept = 0;
        for (uint32_t at : pointers_) {
            // Parts may share a picture, so the same pointer word can be collected twice. After a
            // word at 64, another 64 is skipped, while 66 finds a 3 and fails.
            if (marks[at] == 2) {
                continue;
            }
            for (uint32_t b = at; b < at + 4; ++b) {
                if (marks[b] != 0) {
                    return false;
                }
            }
            marks[at] = 2;
            std::memset(marks.data() + at + 1, 3, 3);
            // Compacts the list in place; `kept` never passes the entry being read.
            pointers_[kept++] = at;
        }
        pointers_.resize(kept);
        return true;
    }

    const uint8_t* image_;
    uint32_t size_;
    uint32_t base_;
    std::vector<uint32_t> pointers_;
    std::vector<std::pair<uint64_t, uint32_t>> fields_;
    std::vector<bool> seen_;
    std::vector<uint32_t> pending_;
};

}  // namespace

bool QlvLayoutCheck(const uint8_t* image, uint32_t size, uint32_t base) {
    if (image == nullptr) {
        return false;
    }
    return Walker(image, size, base).Run();
}

bool QlvLayoutCheckAndRelocate(uint8_t* image, uint32_t size, uint32_t base) {
    if (image == nullptr) {
        return false;
    }
    Walker walker(image, size, base);
    // The walk ends before the first write, so a refused image stays unchanged.
    if (!walker.Run()) {
        return false;
    }
    for (uint32_t at : walker.Pointers()) {
        uint32_t v = LeU32(image, at);
        // Words already at or above base are left alone, which makes a repeated call harmless.
        if (v != 0 && v < base) {
            Put32(image, at, v + base);
        }
    }
    return true;
}

void QlvLayoutRelocate(uint8_t* image, uint32_t size, uint32_t base) {
    QlvLayoutCheckAndRelocate(image, size, base);
}

uint32_t QlvLayoutTextureCount(const uint8_t* image) {
    return LeU32(image, kQlvHeadSize + 12);
}

// n must be below QlvLayoutTextureCount. The table and name words are each brought back to an
// offset if relocated; with base 0 both forms are equal. The result points into the image and
// lives as long as it does.
const char* QlvLayoutTextureName(const uint8_t* image, uint32_t base, uint32_t n) {
    uint32_t table = LeU32(image, kQlvHeadSize + 8);
    if (table >= base && base != 0) {
        table -= base;
    }
    uint32_t name = LeU32(image, uint64_t(table) + uint64_t(n) * kQlvTextureSize + 4);
    if (name == 0) {
        return nullptr;
    }
    if (name >= base && base != 0) {
        name -= base;
    }
    return reinterpret_cast<const char*>(image + name);
}

bool RelocTableCheck(const uint8_t* data, uint32_t size) {
    if (data == nullptr || size < 24) {
        return false;
    }
    // 64-bit values keep the size test from wrapping. A table at 24 with 2 records of 76 bytes
    // needs 24 + 152 = 176 bytes.
    uint64_t table = LeU32(data, 16);
    uint64_t count = LeU32(data, 20);
    if (table < 24 || table + count * kRelocRecordWords * 4 > size) {
        return false;
    }
    for (uint64_t r = 0; r < count; ++r) {
        for (uint32_t w = 4; w < kRelocRecordWords; ++w) {
            // Words 4..18 of a record are offsets; one equal to size, just past the end, is
            // accepted.
            if (LeU32(data, table + r * kRelocRecordWords * 4 + w * 4) > size) {
                return false;
            }
        }
    }
    return true;
}

// Adds base to every offset word without testing for zero or an earlier relocation, so it must run
// just once per image. The table offset is read before its word is overwritten.
void RelocTableRelocate(uint8_t* data, uint32_t base) {
    uint32_t table = LeU32(data, 16);
    uint32_t count = LeU32(data, 20);
    Put32(data, 16, table + base);
    for (uint32_t r = 0; r < count; ++r) {
        for (uint32_t w = 4; w < kRelocRecordWords; ++w) {
            uint64_t at = uint64_t(table) + uint64_t(r) * kRelocRecordWords * 4 + w * 4;
            Put32(data, at, LeU32(data, at) + base);
        }
    }
}
