/*
 * Packs in-memory structures into a bit stream and restores them, driven by field tables. All
 * calls share the one cursor gStream, so a single stream is open at a time: SaveBitBegin sets it,
 * SavePackRecord or SaveUnpackRecord moves it on, SaveBitEnd drops it. The two walks take fields,
 * nested records and padding in the same order and must move the cursor by the same number of
 * bits, since a difference in one field would shift everything after it. Packing only ORs bits in,
 * so the buffer must be zero beforehand.
 */
#include "standard/sys/SaveRecordPacker.h"

#include <cstring>

namespace {

// Both tables are indexed by type code, so a code is checked against kSaveLink before it is used
// here. A nested record has size 0 because its own table gives the sizes.
constexpr uint32_t kElementSize[9] = {1, 1, 2, 2, 4, 4, 4, 0, 4};
constexpr bool kElementSigned[9] = {true, false, true, false, true, false, false, false, false};

// The n >= 32 case is needed because shifting a 32-bit value by 32 is undefined. MaskOf(5) is
// 0x1F.
constexpr uint32_t MaskOf(uint32_t n) {
    return n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1u);
}

// The one cursor of the program: the stream start, the byte being filled or read, and how many
// of its bits are still free (8 down to 1).
struct SaveBitStream {
    uint8_t* start = nullptr;
    uint8_t* current = nullptr;
    uint32_t freeBits = 8;
};
SaveBitStream gStream;

// A partly used last byte is not counted: after 13 bits the result is 1.
uint32_t Consumed() {
    return gStream.current == nullptr ? 0u : static_cast<uint32_t>(gStream.current - gStream.start);
}

void PutBits(uint32_t value, uint32_t n) {
    // Most significant first, as many bits per step as the current byte has free.
    while (n > 0) {
        const uint32_t take = n < gStream.freeBits ? n : gStream.freeBits;
        // With 3 bits free, the 5-bit value 10110 goes out in two steps: 101 into the low bits of
        // this byte, then 10 into the top two bits of the next, which leaves 6 free.
        const uint32_t part = (value >> (n - take)) & MaskOf(take);
        *gStream.current |= static_cast<uint8_t>(part << (gStream.freeBits - take));
        gStream.freeBits -= take;
        n -= take;
        if (gStream.freeBits == 0) {
            ++gStream.current;
            gStream.freeBits = 8;
        }
    }
}

uint32_t TakeBits(uint32_t n) {
    uint32_t value = 0;
    while (n > 0) {
        const uint32_t take = n < gStream.freeBits ? n : gStream.freeBits;
        const uint32_t part =
            (static_cast<uint32_t>(*gStream.current) >> (gStream.freeBits - take)) & MaskOf(take);
        value = (take >= 32 ? 0u : (value << take)) | part;
        gStream.freeBits -= take;
        n -= take;
        if (gStream.freeBits == 0) {
            ++gStream.current;
            gStream.freeBits = 8;
        }
    }
    return value;
}

// Padding: 8-bit zero groups from wherever the fields ended; whole bytes are stepped over when
// the cursor is byte-aligned (the buffer is zero already).
void PutPad(uint32_t bytes) {
    if (gStream.freeBits == 8) {
        gStream.current += bytes;
        return;
    }
    const uint32_t free = gStream.freeBits;
    gStream.current += bytes;  // each group fills the rest of one byte and the head of the next
    gStream.freeBits = free;
}

// Reading can share PutPad because it only moves the cursor and never touches the buffer.
void SkipPad(uint32_t bytes) {
    PutPad(bytes);
}

// Stores the instance at base and calls itself for nested records, each of which adds its own
// padding. A field it cannot code is passed over without moving the cursor.
void PackWalk(const uint8_t* base, const SaveRecordDesc* desc) {
    for (uint32_t f = 0; f < desc->fieldCount; ++f) {
        const SaveFieldDesc& field = desc->fields[f];
        if (field.type == kSaveNested) {
            if (field.nested == nullptr) {
                continue;
            }
            for (uint32_t k = 0; k < field.count; ++k) {
                // Nested instances lie stride bytes apart in memory: with offset 16 and stride 12,
                // element 2 is read at base + 40.
                PackWalk(base + field.offset + k * field.nested->stride, field.nested);
            }
            continue;
        }
        if (field.type > kSaveLink) {
            continue;
        }
        const uint32_t size = kElementSize[field.type];
        const uint32_t bits = field.bits & 0xFF;
        if (bits == 0 || bits > 32) {
            continue;
        }
        const uint8_t* element = base + field.offset;
        if (size == 1 && bits == 8) {
            // Byte blocks: the common case of the large records.
            if (gStream.freeBits == 8) {
                std::memcpy(gStream.current, element, field.count);
                gStream.current += field.count;
            } else {
                // Each byte fills the free low bits of one stream byte and the head of the next.
                const uint32_t free = gStream.freeBits;
                uint8_t* out = gStream.current;
                for (uint32_t k = 0; k < field.count; ++k, ++out) {
                    // With 3 bits free, 0xB7 leaves 101 in out[0] and 0xB8 in out[1]. Each byte
                    // uses exactly 8 bits, so freeBits stays as it was and only the pointer is
                    // written back.
                    out[0] = static_cast<uint8_t>(out[0] | (element[k] >> (8 - free)));
                    out[1] = static_cast<uint8_t>(out[1] | (element[k] << free));
                }
                gStream.current = out;
            }
            continue;
        }
        for (uint32_t k = 0; k < field.count; ++k, element += size) {
            SaveWriteBits(element, size, bits);
        }
    }
    PutPad(desc->padBytes);
}

void UnpackWalk(uint8_t* base, const SaveRecordDesc* desc) {
    for (uint32_t f = 0; f < desc->fieldCount; ++f) {
        const SaveFieldDesc& field = desc->fields[f];
        if (field.type == kSaveNested) {
            if (field.nested == nullptr) {
                continue;
            }
            for (uint32_t k = 0; k < field.count; ++k) {
                UnpackWalk(base + field.offset + k * field.nested->stride, field.nested);
            }
            continue;
        }
        if (field.type > kSaveLink) {
            continue;
        }
        const uint32_t size = kElementSize[field.type];
        const uint32_t bits = field.bits & 0xFF;
        // Unlike in PackWalk, a width of 0 goes on from here: SaveReadBits then stores zero
        // without taking stream bits, so a member that was not saved is cleared.
        if (bits > 32) {
            continue;
        }
        uint8_t* element = base + field.offset;
        if (size == 1 && bits == 8) {
            if (gStream.freeBits == 8) {
                std::memcpy(element, gStream.current, field.count);
                gStream.current += field.count;
            } else {
                const uint32_t free = gStream.freeBits;
                const uint8_t* in = gStream.current;
                for (uint32_t k = 0; k < field.count; ++k, ++in) {
                    // Joins the two halves again: with 3 bits free, 101 from in[0] gives 0xA0,
                    // 0xB8 from in[1] gives 0x17, and together they make 0xB7.
                    element[k] = static_cast<uint8_t>((in[0] << (8 - free)) | (in[1] >> free));
                }
                gStream.current = const_cast<uint8_t*>(in);
            }
            continue;
        }
        const bool isSigned = kElementSigned[field.type];
        for (uint32_t k = 0; k < field.count; ++k, element += size) {
            SaveReadBits(element, bits, isSigned, size);
        }
    }
    SkipPad(desc->padBytes);
}

}  // namespace

uint32_t SaveElementSize(uint32_t type) {
    return type <= kSaveLink ? kElementSize[type] : 0u;
}

bool SaveElementSigned(uint32_t type) {
    return type <= kSaveLink && kElementSigned[type];
}

// No length is passed, so the caller must supply a buffer that holds the whole stream and keep it
// until SaveBitEnd.
void SaveBitBegin(uint8_t* buffer) {
    gStream.start = buffer;
    gStream.current = buffer;
    gStream.freeBits = 8;
}

void SaveBitEnd() {
    gStream.start = nullptr;
    gStream.current = nullptr;
    gStream.freeBits = 8;
}

// Taken from the table as declared, not summed from the fields.
uint32_t SaveRecordSize(const SaveRecordDesc* desc) {
    return desc == nullptr ? 0u : desc->declaredSize + desc->padBytes;
}

void SaveWriteBits(const void* element, uint32_t elementSize, uint32_t bits) {
    if (bits == 0 || bits > 32 || gStream.current == nullptr) {
        return;
    }
    uint32_t value = 0;
    const uint32_t size = elementSize > 4 ? 4u : elementSize;
    const auto* bytes = static_cast<const uint8_t*>(element);
    for (uint32_t i = 0; i < size; ++i) {
        // The lowest address supplies the lowest bits, so the element needs no alignment.
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    // Bits above the width are dropped: the signed byte -3 (0xFD) in 5 bits is stored as 11101.
    PutBits(value & MaskOf(bits), bits);
}

// A width above 32 leaves the element untouched, while a width of 0 or a closed stream sets it to
// zero.
void SaveReadBits(void* element, uint32_t bits, bool isSigned, uint32_t elementSize) {
    if (bits > 32) {
        return;
    }
    uint32_t value = 0;
    if (bits > 0 && gStream.current != nullptr) {
        value = TakeBits(bits);
        // Sign extension from the top stored bit: 11101 read as 5 signed bits becomes 0xFFFFFFFD,
        // whose low byte is -3 again.
        if (isSigned && ((value >> (bits - 1)) & 1u) != 0) {
            value |= ~MaskOf(bits);
        }
    }
    auto* bytes = static_cast<uint8_t*>(element);
    const uint32_t size = elementSize > 4 ? 4u : elementSize;
    for (uint32_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The cursor is not reset, so records can follow one another in one stream, and the result counts
// from SaveBitBegin, not from this record. A null argument writes nothing and returns the current
// position.
uint32_t SavePackRecord(const void* source, const SaveRecordDesc* desc) {
    if (source != nullptr && desc != nullptr && gStream.current != nullptr) {
        PackWalk(static_cast<const uint8_t*>(source), desc);
    }
    return Consumed();
}

uint32_t SaveUnpackRecord(void* destination, const SaveRecordDesc* desc) {
    if (destination != nullptr && desc != nullptr && gStream.current != nullptr) {
        UnpackWalk(static_cast<uint8_t*>(destination), desc);
    }
    return Consumed();
}

// Follows the skip rules of the walks, so it equals the distance the cursor moves. Three 5-bit
// elements and one pad byte give 3 * 5 + 8 = 23; a null nested table adds 0.
uint64_t SaveRecordStreamBits(const SaveRecordDesc* desc) {
    if (desc == nullptr) {
        return 0;
    }
    uint64_t bits = 0;
    for (uint32_t f = 0; f < desc->fieldCount; ++f) {
        const SaveFieldDesc& field = desc->fields[f];
        if (field.type == kSaveNested) {
            bits += static_cast<uint64_t>(field.count) * SaveRecordStreamBits(field.nested);
        } else if (field.type <= kSaveLink && (field.bits & 0xFF) <= 32) {
            bits += static_cast<uint64_t>(field.count) * (field.bits & 0xFF);
        }
    }
    return bits + 8ull * desc->padBytes;
}
