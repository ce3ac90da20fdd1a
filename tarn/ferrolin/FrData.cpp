/*
 * Checks effect and resource data images in place and then gives access to their entries. A check
 * validates the header, turns the offsets named by the POF0 list into guest addresses, walks the
 * tree below the entries for bounds while swapping value words of big-endian files, and finally
 * marks the image as prepared and records its address. Accessors that follow pointers or read
 * entry numbers require both the mark and the record, so an image has to pass its check first. The
 * image is modified, and the results point into it, so its memory must outlive them.
 */
#include "tarn/ferrolin/FrData.h"

#include <cstring>

#include "tarn/yq/YqLog.h"

namespace {

// Used as a byte offset: native entries start at byte 48, and no image may be shorter than this.
constexpr uint32_t kHeaderWords = 48;
// Also a byte offset, of the first resource entry.
constexpr uint32_t kResourceEntries = 44;
constexpr int kAccepted = 32;

// The images the checks accepted (a prepared bit alone, as a file may carry it, is not trusted).
struct Accepted {
    uint32_t address;
    uint32_t size;
};
Accepted g_accepted[kAccepted] = {};
// The records form a ring. Once 32 images are recorded, the next one takes the slot this index
// names, and the image recorded there is no longer accepted by the accessors.
int g_acceptedNext = 0;

bool wasAccepted(const void* image) {
    const uint32_t a = guest::toGuest(image);
    for (const Accepted& e : g_accepted)
        if (e.address == a && a != 0)
            return true;
    return false;
}

void accept(const void* image, uint32_t size) {
    // Dropping an earlier record of the same address first keeps one record per image.
    FrForgetData(image);
    g_accepted[g_acceptedNext] = {guest::toGuest(image), size};
    g_acceptedNext = (g_acceptedNext + 1) % kAccepted;
}

uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// Reverses the byte order: 0x11223344 becomes 0x44332211.
uint32_t swap32(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// The walk over one image: bounds of every structure and the byte swap of its value words.
class Walk {
  public:
    Walk(uint8_t* image, uint32_t size, bool swap)
        : image_(image),
          base_(guest::toGuest(image)),
          size_(size),
          swap_(swap),
          budget_(size / 4) {}

    // A pointer word naming `bytes` inside the image (4-aligned); null otherwise.
    uint8_t* at(uint32_t pointer, uint64_t bytes) const {
        // Each record is visited once in a sound file: shared records cannot multiply the work.
        if (budget_ == 0)
            return nullptr;
        --budget_;
        if (pointer < base_ || (pointer & 3) != 0)
            return nullptr;
        const uint64_t offset = pointer - base_;
        // The sum is taken in 64 bits, so a huge count from the file cannot wrap round and pass
        // the test.
        if (offset + bytes > size_)
            return nullptr;
        return image_ + offset;
    }
    // Swaps the words [first, last] (byte offsets) of a record.
    void values(uint8_t* record, uint32_t first, uint32_t last) const {
        if (!swap_)
            return;
        for (uint32_t o = first; o <= last; o += 4)
            store(record + o, swap32(load(record + o)));
    }
    // The pointer array of a list {count, pointer}; null when it does not fit (a count of 0 is
    // fine with any pointer).
    uint8_t* array(uint32_t count, uint32_t pointer, bool& ok) const {
        ok = true;
        if (count == 0)
            return nullptr;
        uint8_t* a = at(pointer, uint64_t(count) * 4);
        ok = a != nullptr;
        return a;
    }

    // Checks a list of 8-byte cells, each a type word and a second word. Type 4 makes the second
    // word a pointer to another list of count and pointer; for other types it is a plain value.
    // Depth starts at 0 for a node, and lists nested deeper than the limit are refused.
    bool cells(uint32_t count, uint32_t pointer, int depth) const {
        if (depth > kFrCellNestLimit)
            return false;
        if (count == 0)
            return true;
        uint8_t* c = at(pointer, uint64_t(count) * 8);
        if (!c)
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t* cell = c + 8 * i;
            // The type must be in host order before it decides how the second word is treated.
            values(cell, 0, 0);
            if (load(cell) != 4)
                values(cell, 4, 4);
            else {
                uint8_t* nested = at(load(cell + 4), 8);
                if (!nested)
                    return false;
                values(nested, 0, 0);
                if (!cells(load(nested), load(nested + 4), depth + 1))
                    return false;
            }
        }
        return true;
    }

    bool node(uint32_t pointer) const {
        uint8_t* n = at(pointer, sizeof(FrNodeDef));
        if (!n)
            return false;
        // Covers the words up to the cell count at 20; the pointer at 24 is left as relocation
        // made it.
        values(n, 0, 20);
        return cells(load(n + 20), load(n + 24), 0);
    }

    bool layer(uint32_t pointer) const {
        uint8_t* l = at(pointer, sizeof(FrLayerDef));
        if (!l)
            return false;
        values(l, 0, 8);
        values(l, 16, 16);
        bool ok;
        uint8_t* nodes = array(load(l + 16), load(l + 20), ok);
        for (uint32_t i = 0; ok && i < load(l + 16); ++i)
            ok = node(load(nodes + 4 * i));
        return ok;
    }

    bool element(uint32_t pointer) const {
        uint8_t* e = at(pointer, sizeof(FrElementDef));
        if (!e)
            return false;
        // This range includes the kind at 140, which has to be swapped before it selects the lists
        // below.
        values(e, 0, 148);
        const uint32_t kind = load(e + 140);
        // Bit j says that the kind uses list j. For example 0x1F for kind 10 means lists 0 to 4,
        // and 0x7F means all seven.
        uint32_t lists;
        switch (kind) {
            case 0:
                lists = 0x7F;
                break;
            case 4:
            case 5:
            case 6:
            case 7:
            case 8:
                lists = 0x03;
                break;
            case 9:
                lists = 0x01;
                break;
            case 10:
                lists = 0x1F;
                break;
            default:
                return false;
        }
        for (uint32_t j = 0; j < 7; ++j) {
            // The seven list heads of 8 bytes run from 160 to 215, directly before the layer count
            // at 216.
            uint8_t* list = e + 160 + 8 * j;
            if (!(lists & (1u << j))) {
                // Unused by the kind: nothing reads it.
                store(list, 0);
                continue;
            }
            values(list, 0, 0);
            bool ok;
            uint8_t* records = array(load(list), load(list + 4), ok);
            if (!ok)
                return false;
            // Records hold one word, except those of list 1 of kind 6, which hold two; the bounds
            // check and the swap both follow this size.
            const uint32_t words = (kind == 6 && j == 1) ? 2 : 1;
            for (uint32_t i = 0; i < load(list); ++i) {
                uint8_t* r = at(load(records + 4 * i), 4 * words);
                if (!r)
                    return false;
                values(r, 0, 4 * (words - 1));
            }
        }
        values(e, 216, 216);
        bool ok;
        uint8_t* layers = array(load(e + 216), load(e + 220), ok);
        for (uint32_t i = 0; ok && i < load(e + 216); ++i)
            ok = layer(load(layers + 4 * i));
        return ok;
    }

    bool entity(uint32_t pointer) const {
        uint8_t* d = at(pointer, sizeof(FrEntityDef));
        if (!d)
            return false;
        // The ranges step around the pointers at 44 and 68. The counts at 40 and 64 are swapped
        // here because the lists below read them.
        values(d, 0, 40);
        values(d, 48, 52);
        values(d, 64, 64);
        bool ok;
        uint8_t* links = array(load(d + 40), load(d + 44), ok);
        for (uint32_t i = 0; ok && i < load(d + 40); ++i) {
            uint8_t* l = at(load(links + 4 * i), 12);
            ok = l != nullptr;
            if (ok)
                values(l, 0, 8);
        }
        if (!ok)
            return false;
        uint8_t* elements = array(load(d + 64), load(d + 68), ok);
        for (uint32_t i = 0; ok && i < load(d + 64); ++i)
            ok = element(load(elements + 4 * i));
        return ok;
    }

    // The data of a chunk at a pointer word, holding at least `bytes`.
    uint8_t* chunkData(uint32_t pointer, uint32_t bytes) const {
        uint8_t* c = at(pointer, 24);
        if (!c)
            return nullptr;
        // The word at 12 decides where the chunk keeps its data size: at 20 when it is 0x10000000
        // or more, otherwise at 4. These header words are read without swapping, even in a
        // big-endian file.
        const uint32_t dataSize = load(c + 12) >= 0x10000000u ? load(c + 20) : load(c + 4);
        if (dataSize == 0 || dataSize < bytes)
            return nullptr;
        // The data offset counts from the start of the chunk. The sum may wrap in 32 bits, so the
        // result goes through the bounds check again.
        return at(pointer + load(c + 8), dataSize);
    }

    bool effect(uint32_t pointer) const {
        uint8_t* d = chunkData(pointer, sizeof(FrEffectDef));
        if (!d)
            return false;
        // Ends at the event count at 32; the entity count at 40 follows separately because the
        // word between them is a pointer.
        values(d, 0, 32);
        values(d, 40, 40);
        bool ok;
        uint8_t* events = array(load(d + 32), load(d + 36), ok);
        for (uint32_t i = 0; ok && i < load(d + 32); ++i) {
            uint8_t* ev = at(load(events + 4 * i), 12);
            ok = ev != nullptr;
            if (ok)
                values(ev, 0, 8);
        }
        if (!ok)
            return false;
        uint8_t* entities = array(load(d + 40), load(d + 44), ok);
        for (uint32_t i = 0; ok && i < load(d + 40); ++i)
            ok = entity(load(entities + 4 * i));
        return ok;
    }

    // The pointer list of the POF0 chunk at `offset`: checks every named word lies in the
    // image and holds 0 or an offset inside it, then relocates them.
    bool relocate(uint32_t offset) const {
        if ((offset & 3) != 0 || uint64_t(offset) + 16 > size_)
            return false;
        const uint8_t* chunk = image_ + offset;
        const uint32_t dataOffset = load(chunk + 8);
        const uint64_t start = uint64_t(offset) + dataOffset;
        // The list may not start inside the 16-byte chunk header, and its length word must lie in
        // the image.
        if (dataOffset < 16 || start + 4 > size_)
            return false;
        const uint8_t* list = image_ + start;
        const uint32_t length = load(list);
        if (length < 4 || start + length > size_)
            return false;
        // The first pass checks the list and writes nothing, so a refused list leaves the image
        // unchanged. The second pass adds the base address.
        for (int pass = 0; pass < 2; ++pass) {
            const uint8_t* p = list + 4;
            const uint8_t* end = list + length;
            uint64_t word = 0;
            while (p < end && (*p >> 6) != 0) {
                // The top two bits give the size of a step: 1 for one byte, 2 for two, 3 for four,
                // and 0 ends the list. The remaining bits are a distance in words from the
                // previous position. Byte 0x4C has code 1 and distance 12, so from the start it
                // names byte 48; bytes 0x81 0x02 give distance 258, or 1032 bytes.
                const uint32_t code = *p >> 6;
                const uint32_t bytes = code == 1 ? 1 : code == 2 ? 2 : 4;
                if (p + bytes > end)
                    return false;
                uint32_t distance = *p & 0x3Fu;
                for (uint32_t b = 1; b < bytes; ++b)
                    distance = (distance << 8) | p[b];
                p += bytes;
                word += distance;
                const uint64_t at = word * 4;
                if (at + 4 > size_)
                    return false;
                uint8_t* w = image_ + at;
                const uint32_t v = load(w);
                // Before relocation a word holds an offset, so it must be below the image size. An
                // offset of 0 passes and stays 0 in the second pass, which keeps null pointers
                // null.
                if (pass == 0 && v >= size_)
                    return false;
                if (pass == 1 && v != 0)
                    store(w, v + base_);
            }
        }
        return true;
    }

  private:
    uint8_t* image_;
    uint32_t base_;
    uint32_t size_;
    bool swap_;
    // Mutable because the const walking methods spend it.
    mutable uint32_t budget_;
};

struct Kind {
    const char* tag;
    const char* name;
    const char* longName;
};
constexpr Kind kNative{"FRDA", "FRDA", "Ferrolin Native Data"};
constexpr Kind kResource{"FRRS", "FRRS", "Ferrolin Resource Data"};

// The entries and every tree below them, swapping value words with `swap`.
bool tree(uint8_t* b, uint32_t size, bool swap, bool native) {
    const uint32_t count = load(b + 36);
    const uint32_t first = native ? kHeaderWords : kResourceEntries;
    if (first + uint64_t(count) * 8 > size)
        return false;
    Walk walk(b, size, swap);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* entry = b + first + 8 * i;
        // Each entry is a pointer followed by its number; just the number is swapped.
        walk.values(entry, 4, 4);
        const uint32_t pointer = load(entry);
        // A resource entry may be null and is otherwise tested for 16 readable bytes, whereas a
        // native entry must lead to a complete effect.
        const bool ok = native ? walk.effect(pointer) : pointer == 0 || walk.at(pointer, 16);
        if (!ok)
            return false;
    }
    return true;
}

// Returns the image when it is accepted and null otherwise. The cheap header tests come first, and
// the image is changed only after they pass.
uint8_t* check(void* image, uint32_t size, const Kind& kind) {
    if (!image) {
        YqPrintError("[Frk][Err]%s chunk is NULL.\n", kind.name);
        return nullptr;
    }
    auto* b = static_cast<uint8_t*>(image);
    if (size < kHeaderWords || !guest::contains(b, size) || (guest::toGuest(b) & 3) != 0 ||
        std::memcmp(b, kind.tag, 4) != 0) {
        YqPrintError("[Frk][Err]%s is wrong.\n", kind.name);
        return nullptr;
    }
    // An image that is already prepared must return here, because relocating it again would add
    // the base address a second time.
    if ((load(b + 12) & kFrDataPrepared) && wasAccepted(b))
        return b;
    const bool big = (load(b + 12) & kFrDataBigEndian) != 0;
    uint32_t version = load(b + 32), count = load(b + 36), pof = load(b + 40);
    // Swapped copies are used for the tests, and the header keeps its file order until relocation
    // has succeeded.
    if (big) {
        version = swap32(version);
        count = swap32(count);
        pof = swap32(pof);
    }
    if (version != kFrDataVersion) {
        YqPrintError("[Frk][Err]%s(%s) Version is incorrect.\n", kind.name, kind.longName);
        YqPrintError("[Frk][Err] -> Torvex : Ver%8d R%d.\n", 20070618, 1);
        // The version packs a revision into its last two decimal digits: 1234501 prints as version
        // 12345, revision 1.
        YqPrintError("[Frk][Err] -> %s    : Ver%8d R%d.\n", kind.name, int(version / 100),
                     int(version % 100));
        return nullptr;
    }
    const bool native = &kind == &kNative;
    const uint64_t entries = (native ? kHeaderWords : kResourceEntries) + uint64_t(count) * 8;
    if (entries > size || uint64_t(pof) + 4 > size || std::memcmp(b + pof, "POF0", 4) != 0) {
        YqPrintError("[Frk][Err]Not found POF0.\n");
        return nullptr;
    }
    // From here on the pointers are addresses. If a later step fails, the result is null but the
    // image stays modified, so another attempt needs a fresh copy of the data.
    if (!Walk(b, size, false).relocate(pof)) {
        YqPrintError("[Frk][Err]%s is wrong.\n", kind.name);
        return nullptr;
    }
    store(b + 32, version);
    store(b + 36, count);
    store(b + 40, pof);
    // A big-endian tree is swapped as it is walked; records of a file may overlap, so the
    // swapped tree is walked again as it now stands.
    bool ok = tree(b, size, big, native);
    if (ok && big)
        ok = tree(b, size, false, native);
    if (!ok) {
        YqPrintError("[Frk][Err]%s is wrong.\n", kind.name);
        return nullptr;
    }
    // The words are now in host order, so the big-endian bit is cleared together with setting the
    // prepared bit; leaving it would misdescribe the data.
    store(b + 12, (load(b + 12) & ~kFrDataBigEndian) | kFrDataPrepared);
    accept(b, size);
    return b;
}

// Comparing the tag as well keeps the native accessors from reading a resource image and the
// reverse, since their entries start at different offsets.
bool prepared(const void* image, const char* tag) {
    return image && std::memcmp(image, tag, 4) == 0 &&
           (load(static_cast<const uint8_t*>(image) + 12) & kFrDataPrepared) && wasAccepted(image);
}

}  // namespace

void* FrCheckNativeData(void* image, uint32_t size) {
    return check(image, size, kNative);
}

void* FrCheckResourceData(void* image, uint32_t size) {
    return check(image, size, kResource);
}

// Records are matched by address alone, so call this before the memory of an image is freed or
// reused. Afterwards the accessors refuse the image even though its prepared bit remains.
void FrForgetData(const void* image) {
    const uint32_t a = image ? guest::toGuest(image) : 0;
    for (Accepted& e : g_accepted)
        if (e.address == a)
            e = {0, 0};
}

// Needs just the tag, not a completed check; before the check the count is the raw word of the
// file.
uint32_t FrGetEffectCount(const void* image) {
    if (!image || std::memcmp(image, "FRDA", 4) != 0)
        return 0;
    return load(static_cast<const uint8_t*>(image) + 36);
}

// A result of 0 also stands for a failed request, so compare the index with the count when the
// difference matters.
uint32_t FrGetEffectNumber(const void* image, uint32_t i) {
    if (!prepared(image, "FRDA") || i >= FrGetEffectCount(image))
        return 0;
    return load(static_cast<const uint8_t*>(image) + kHeaderWords + 8 * i + 4);
}

// Follows the entry to its chunk and adds the chunk's data offset, the same sum that the check
// tested in chunkData. The definition lies inside the image and is not a copy.
const FrEffectDef* FrGetEffectDef(const void* image, uint32_t i) {
    if (!prepared(image, "FRDA") || i >= FrGetEffectCount(image))
        return nullptr;
    const uint32_t pointer = load(static_cast<const uint8_t*>(image) + kHeaderWords + 8 * i);
    const auto* chunk = FrPtr<const uint8_t>(pointer);
    if (!chunk)
        return nullptr;
    return FrPtr<const FrEffectDef>(pointer + load(chunk + 8));
}

uint32_t FrGetResourceCount(const void* image) {
    if (!image || std::memcmp(image, "FRRS", 4) != 0)
        return 0;
    return load(static_cast<const uint8_t*>(image) + 36);
}

// Entry i lies at 44 + 8 * i, so entry 2 is read at byte 60. Null can mean a refused image or an
// index out of range.
void* FrGetResourceChunk(const void* image, uint32_t i) {
    if (!prepared(image, "FRRS") || i >= FrGetResourceCount(image))
        return nullptr;
    return FrPtr<void>(load(static_cast<const uint8_t*>(image) + kResourceEntries + 8 * i));
}

// The number is the second word of the entry, 4 bytes after its pointer; 0 is returned when the
// image or index is refused.
uint32_t FrGetResourceId(const void* image, uint32_t i) {
    if (!prepared(image, "FRRS") || i >= FrGetResourceCount(image))
        return 0;
    return load(static_cast<const uint8_t*>(image) + kResourceEntries + 8 * i + 4);
}
