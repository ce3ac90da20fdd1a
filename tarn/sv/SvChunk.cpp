/*
 * Reads trees of tagged data chunks that lie in memory and rewrites their data in place for use.
 * Lookups walk a chunk's child list by its header sizes; the fix-ups find an information chunk
 * there, or for version 0 a pointer table right behind the chunk, and run its packed codes over
 * the data. Tables are first walked without writing and then applied, so a refused table changes
 * nothing. Bits in the header's flags record which steps are done, since repeating one would spoil
 * the data. The check and building functions work on single chunks.
 */
#include "tarn/sv/SvChunk.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvError.h"

namespace {

constexpr int kMaxTreeDepth = 64;  // deeper nesting is taken as broken data

uint8_t* bytesOf(SvChunkHeader* c) {
    return reinterpret_cast<uint8_t*>(c);
}
const uint8_t* bytesOf(const SvChunkHeader* c) {
    return reinterpret_cast<const uint8_t*>(c);
}

bool aligned4(const void* p) {
    return (reinterpret_cast<uintptr_t>(p) & 3u) == 0;
}

// Bytes from p to the end of the guest memory it lies in (VRAM or main memory); 0 for any other
// memory, where a chunk's tables reach no further than the chunk itself.
uint64_t memoryAfter(const uint8_t* p) {
    if (!guest::contains(p))
        return 0;
    // The uncached alias of an address names the same memory, so that bit is dropped before the
    // ranges are compared.
    const uint32_t a = guest::toGuest(p) & ~guest::kUncachedBit;
    if (a >= guest::kVramBase && a < guest::kVramBase + guest::kVramSize)
        return guest::kVramBase + guest::kVramSize - a;
    if (a >= guest::kMainBase && a < guest::kMainEnd)
        return guest::kMainEnd - a;
    return 0;
}

// The reach of a chunk's fix-up from `from` (inside the chunk): the rest of the memory the
// chunk lives in, or the rest of the chunk outside guest memory.
uint64_t reachFrom(const SvChunkHeader* c, const uint8_t* from) {
    // Zero means the chunk is not in guest memory, and then only its own bytes count: with
    // dataOffset 32 and size 100, a start 32 bytes in leaves 100.
    if (const uint64_t m = memoryAfter(from))
        return m;
    const uint64_t used = uint64_t(from - reinterpret_cast<const uint8_t*>(c));
    const uint64_t extent = uint64_t(c->dataOffset) + c->size;
    return extent > used ? extent - used : 0;
}

uint32_t minHeaderSize(const SvChunkHeader* c) {
    return SvChunkVersion(c) ? kSvChunkHeaderSizeV1 : kSvChunkHeaderSizeV0;
}

// Range of a chunk's child list: [first child, end of data area).
struct ChildRange {
    uint8_t* begin;
    uint8_t* end;
};

// Version 0 has no separate size for its own data, so the whole data area counts as the list. In
// version 1 the children follow the own data: dataOffset 32, ownSize 40 and size 100 give a list
// from byte 72 to byte 132. Without children the range is empty and stands at the end.
ChildRange childRange(SvChunkHeader* c) {
    uint8_t* data = bytesOf(c) + c->dataOffset;
    uint8_t* end = data + c->size;
    if (SvChunkVersion(c) == 0)
        return {c->size ? data : end, end};
    return {c->ownSize < c->size ? data + c->ownSize : end, end};
}

// Checks the header at `pos` that must end by `end`.
bool headerFits(const uint8_t* pos, const uint8_t* end) {
    // Room for the smallest header is checked before any field is read. The own size is looked at
    // last, when a version-1 header is known to be whole.
    if (!aligned4(pos) || end - pos < static_cast<ptrdiff_t>(kSvChunkHeaderSizeV0))
        return false;
    const auto* c = reinterpret_cast<const SvChunkHeader*>(pos);
    if (c->dataOffset < minHeaderSize(c))
        return false;
    // Added in 64 bits, as two large 32-bit values could wrap round to a small sum and pass.
    if (uint64_t(c->dataOffset) + c->size > uint64_t(end - pos))
        return false;
    return SvChunkVersion(c) == 0 || c->ownSize <= c->size;
}

bool isEnd(const uint8_t* pos) {
    return std::memcmp(pos, "EOFC", 4) == 0;
}

// Checks a run of sibling chunks and, by calling itself, the version-1 children below them; the
// depth limit keeps broken nesting from using up the stack. The list is good when it reaches EOFC
// or when less than one header is left.
bool checkList(const uint8_t* pos, const uint8_t* end, int depth) {
    if (depth > kMaxTreeDepth)
        return false;
    while (end - pos >= static_cast<ptrdiff_t>(kSvChunkHeaderSizeV0)) {
        if (!aligned4(pos))
            return false;
        if (isEnd(pos))
            return true;
        if (!headerFits(pos, end))
            return false;
        auto* c = const_cast<SvChunkHeader*>(reinterpret_cast<const SvChunkHeader*>(pos));
        // A version-0 data area may be plain data; only version-1 child lists are structural.
        if (SvChunkVersion(c) == 1) {
            const ChildRange r = childRange(c);
            if (!checkList(r.begin, r.end, depth + 1))
                return false;
        }
        // headerFits has made sure that this step is at least one header long and ends inside the
        // list, so the loop moves on and pos stays within bounds.
        pos += uint64_t(c->dataOffset) + c->size;
    }
    return true;
}

// ---- Packed values and the shared block walk ----

struct Cursor {
    const uint8_t* p;
    const uint8_t* end;
    bool ok = true;

    // Packed value; `kind` receives bits 4-5 of the first byte.
    uint32_t packed(uint32_t mask, uint32_t* kind = nullptr) {
        // A failure sticks: later reads return 0 without moving, so a caller can read several
        // values and test ok once.
        if (!ok || p >= end) {
            ok = false;
            return 0;
        }
        const uint8_t b = *p;
        if (kind)
            *kind = (b >> 4) & 3u;
        const uint32_t len = b >> 6;
        if (len == 3) {
            SvReportError(3, kSvErrBadChunkResolve);
            ok = false;
            return 0;
        }
        const ptrdiff_t need = len == 0 ? 1 : len == 1 ? 2 : 4;
        if (end - p < need) {
            ok = false;
            return 0;
        }
        // The mask strips the length bits, and with 15 the kind bits too. Bytes 0x41 0x2C with
        // mask 63 give 1 * 256 + 44 = 300; bytes 0x52 0x10 with mask 15 give kind 1 and value 528.
        uint32_t v = b & mask;
        for (ptrdiff_t i = 1; i < need; ++i)
            v = (v << 8) | p[i];
        p += need;
        return v;
    }
};

enum class TableKind { Enrs, Ccrs, Bprs };

struct UnitOp {
    uint32_t unitSize;
    int op;  // table-specific
};

void reverseBytes(uint8_t* p, uint32_t n) {
    for (uint32_t i = 0; i < n / 2; ++i) {
        const uint8_t t = p[i];
        p[i] = p[n - 1 - i];
        p[n - 1 - i] = t;
    }
}

// Changes one colour unit in place. Mode 0 reverses the order of all components, while the other
// mode swaps only the first and the third. With the three components of 5-6-5 both are the same
// change, so that case does not look at the mode.
void convertColour(uint8_t* p, int kind, int mode) {
    switch (kind) {
        case 0:  // four 32-bit components
            if (mode == 0) {
                uint8_t t[16];
                std::memcpy(t, p, 16);
                for (int w = 0; w < 4; ++w)
                    std::memcpy(p + 4 * w, t + 4 * (3 - w), 4);
            } else {
                uint8_t t[4];
                std::memcpy(t, p, 4);
                std::memcpy(p, p + 8, 4);
                std::memcpy(p + 8, t, 4);
            }
            break;
        case 1:  // 32-bit colour
            if (mode == 0) {
                reverseBytes(p, 4);
            } else {
                const uint8_t t = p[0];
                p[0] = p[2];
                p[2] = t;
            }
            break;
        case 2: {  // 5-5-5-1
            const uint16_t v = SvLoadU16(p);
            uint16_t r;
            // Mode 0 turns 0xF801 into 0x801F; the other mode turns 0x001F into 0x7C00 and keeps
            // the top bit and the middle five.
            if (mode == 0)
                r = uint16_t(((v & 1u) << 15) | (((v >> 1) & 0x1Fu) << 10) |
                             (((v >> 6) & 0x1Fu) << 5) | ((v >> 11) & 0x1Fu));
            else
                r = uint16_t((v & 0x83E0u) | ((v & 0x1Fu) << 10) | ((v >> 10) & 0x1Fu));
            SvStoreU16(p, r);
            break;
        }
        case 3: {  // 5-6-5
            const uint16_t v = SvLoadU16(p);
            SvStoreU16(p, uint16_t((v & 0x07E0u) | ((v & 0x1Fu) << 11) | ((v >> 11) & 0x1Fu)));
            break;
        }
        case 5: {  // 4-4-4-4
            const uint16_t v = SvLoadU16(p);
            uint16_t r;
            // From 0x1234, mode 0 makes 0x4321 and the other mode 0x1432.
            if (mode == 0)
                r = uint16_t(((v & 0xFu) << 12) | (((v >> 4) & 0xFu) << 8) |
                             (((v >> 8) & 0xFu) << 4) | (v >> 12));
            else
                r = uint16_t((v & 0xF0F0u) | ((v & 0xFu) << 8) | ((v >> 8) & 0xFu));
            SvStoreU16(p, r);
            break;
        }
        default:
            break;
    }
}

// Must cover the same kinds as convertColour. A size of 0 marks an unknown kind, for which
// walkTable refuses the table.
uint32_t colourUnitSize(uint32_t kind) {
    switch (kind) {
        case 0:
            return 16;
        case 1:
            return 4;
        case 2:
        case 3:
        case 5:
            return 2;
        default:
            return 0;
    }
}

// Walks an ENRS, CCRS or BPRS table from the fixed chunk's own data at `base`; every unit must
// lie within `limit` bytes of base (the memory the data lives in). The walk's work (element
// visits and converted bytes) is bounded by the same size, so a looping table is refused.
// With apply false nothing is written. Returns the error code, or 0 on success.
int walkTable(TableKind kind, SvChunkHeader* info, uint8_t* base, uint64_t limit, int colourMode,
              bool apply) {
    const int badCode = kind == TableKind::Enrs   ? kSvErrBadEndian
                        : kind == TableKind::Ccrs ? kSvErrBadColor
                                                  : kSvErrBadInverted;
    uint8_t* table = SvChunkOwnData(info);
    const uint32_t tableSize = SvChunkOwnDataSize(info);
    if (!table || tableSize < 8)
        return badCode;
    if (kind == TableKind::Bprs) {
        // A BPRS table must have the top bit of its first word set and the four bits below it
        // clear.
        const uint32_t flags = SvLoadU32(table);
        if (!(flags & 0x80000000u) || (flags & 0x78000000u))
            return badCode;
    }
    const uint32_t blocks = SvLoadU32(table + 4);
    // A table without blocks has nothing to do and passes, even when it is too short to hold any
    // codes.
    if (blocks == 0)
        return 0;
    const uint32_t start = kind == TableKind::Bprs ? 32 : 16;
    if (tableSize < start)
        return badCode;
    Cursor cur{table + start, table + tableSize};
    // Compares by subtracting, so that no sum of position and length can overflow.
    auto inside = [&](uint64_t at, uint64_t n) { return at <= limit && n <= limit - at; };
    uint64_t work = 0;
    uint64_t position = 0;
    for (uint32_t b = 0; b < blocks; ++b) {
        // A block's start counts from the start of the block before it, so the position also moves
        // for a block that is then passed over as empty.
        position += cur.packed(63);
        const uint32_t elements = cur.packed(63);
        const uint32_t stride = cur.packed(63);
        const uint32_t records = cur.packed(63);
        if (!cur.ok)
            return badCode;
        const uint8_t* elementList = cur.p;
        if (elements == 0 || records == 0)
            continue;
        for (uint32_t r = 0; r < records; ++r) {
            // With position 16 and stride 32, record 2 starts at 80. An element offset of 4 and
            // three 2-byte units then cover bytes 84 to 89, and the next element's offset counts
            // from 90.
            uint64_t running = position + uint64_t(r) * stride;
            // The records of a block share one element list, so the cursor goes back to its start
            // for each of them. After the last record it stands at the next block.
            cur.p = elementList;
            for (uint32_t e = 0; e < elements; ++e) {
                uint32_t unitSize = 0, count = 0, op = 0, elemKind = 0;
                uint64_t offset = 0;
                if (kind == TableKind::Enrs) {
                    offset = cur.packed(15, &elemKind);
                    count = cur.packed(63);
                    if (cur.ok && elemKind == 3)
                        return kSvErrBadEndian;
                    // Kinds 0, 1 and 2 are units of 2, 4 and 8 bytes. A read that was cut off
                    // leaves through the shared test below.
                    unitSize = 2u << elemKind;
                } else if (kind == TableKind::Ccrs) {
                    offset = cur.packed(63);
                    count = cur.packed(63);
                    op = cur.packed(63);
                    unitSize = colourUnitSize(op);
                    if (cur.ok && unitSize == 0)
                        return kSvErrBadColor;
                } else {
                    offset = cur.packed(15, &elemKind);
                    count = cur.packed(63);
                    // Elements here must be of kind 3, and their count is in units of 8 bytes.
                    if (cur.ok && elemKind != 3)
                        return kSvErrBadInverted;
                    unitSize = 8;
                }
                if (!cur.ok)
                    return badCode;
                running += offset;
                const uint64_t bytes = uint64_t(count) * unitSize;
                // The extra 1 charges elements with a count of 0 as well; without it a huge record
                // count could keep the loop busy and never reach the bound.
                work += 1 + bytes;
                if (!inside(running, bytes) || work > limit)
                    return badCode;
                if (apply) {
                    uint8_t* p = base + running;
                    for (uint32_t u = 0; u < count; ++u, p += unitSize) {
                        if (kind == TableKind::Enrs)
                            reverseBytes(p, unitSize);
                        else if (kind == TableKind::Ccrs)
                            convertColour(p, int(op), colourMode);
                        else
                            for (uint32_t i = 0; i < 8; ++i)
                                p[i] = uint8_t(~p[i]);
                    }
                }
                running += bytes;
            }
        }
    }
    return 0;
}

// The tables count from the fixed chunk's own data and may reach anything after it in the
// memory the chunk lives in.
void fixRange(SvChunkHeader* c, uint8_t** base, uint64_t* limit) {
    *base = bytesOf(c) + c->dataOffset;
    *limit = reachFrom(c, *base);
}

// Runs a table over the chunk: validate, then apply. Reports and returns 0 on failure.
int runTable(TableKind kind, SvChunkHeader* chunk, SvChunkHeader* info, int colourMode) {
    uint8_t* base;
    uint64_t limit;
    fixRange(chunk, &base, &limit);
    // The dry run comes first because a table refused halfway would leave the data partly
    // converted, with no record of which part.
    if (int code = walkTable(kind, info, base, limit, colourMode, false)) {
        SvReportError(3, code);
        return 0;
    }
    walkTable(kind, info, base, limit, colourMode, true);
    return 1;
}

// Locates an information chunk among the children; reports not-found and broken lists.
SvChunkHeader* findInfo(SvChunkHeader* chunk, const char* tag, int notFoundCode) {
    SvChunkHeader* found = nullptr;
    // A missing chunk and a broken list both end in null; only the report tells them apart.
    switch (SvChunkFindChild(chunk, tag, &found)) {
        case SvChunkFind::Found:
            return found;
        case SvChunkFind::NotFound:
            SvReportError(1, notFoundCode);
            return nullptr;
        case SvChunkFind::Broken:
            SvReportError(3, kSvErrBadChunkResolve);
            return nullptr;
    }
    return nullptr;
}

// ---- POF0 ----

// The POF0 code walk over [codes, codes + n): listed words must lie within `limit` bytes of base.
// With apply, adds `add` to each listed nonzero word; the values themselves are not bounded.
bool pofWalk(uint8_t* base, const uint8_t* codes, uint32_t n, uint32_t add, uint64_t limit,
             bool apply) {
    const uint8_t* p = codes;
    const uint8_t* end = codes + n;
    uint64_t index = 0;
    while (p < end) {
        // A byte of kind 0 is padding. It is skipped here because SvReadTableStep expects a
        // nonzero kind.
        if ((*p >> 6) == 0) {
            ++p;
            continue;
        }
        uint32_t step;
        if (!SvReadTableStep(p, end, step))
            return false;
        // Steps count 32-bit words from the word listed before: codes 0x42, 0x81, 0x00 are steps 2
        // and 256, for the words at bytes 8 and 1032.
        index += step;
        const uint64_t at = index * 4;
        if (at + 4 > limit)
            return false;
        uint8_t* word = base + at;
        // Zero stays zero, so a null pointer does not turn into the chunk's address. The unsigned
        // sum wraps, so a move to a lower address can be given as a large value.
        const uint32_t v = SvLoadU32(word);
        if (v != 0 && apply)
            SvStoreU32(word, v + add);
    }
    return true;
}

// The words a chunk's pointer table may patch: those of the chunk itself. Memory after it belongs
// to whatever follows the loaded file (a heap block's header, another object).
uint64_t pointerReach(SvChunkHeader* chunk) {
    const uint64_t reach = reachFrom(chunk, bytesOf(chunk));
    const uint64_t extent = SvChunkExtent(chunk);
    return extent < reach ? extent : reach;
}

// Checks the whole table first, then applies it: broken codes change no word (reported).
bool pofApply(uint8_t* base, const uint8_t* codes, uint32_t n, uint32_t add, uint64_t limit) {
    if (!pofWalk(base, codes, n, add, limit, false)) {
        SvReportError(3, kSvErrBadChunkResolve);
        return false;
    }
    pofWalk(base, codes, n, add, limit, true);
    return true;
}

// The pointer table of a chunk: its codes and their length, or false (reported).
bool findPointerTable(SvChunkHeader* chunk, const uint8_t** codes, uint32_t* n) {
    SvChunkHeader* pof = nullptr;
    if (SvChunkVersion(chunk) == 0) {
        const uint64_t extent = SvChunkExtent(chunk);
        const uint64_t reach = memoryAfter(bytesOf(chunk));
        uint8_t* next = bytesOf(chunk) + extent;
        // The conditions run in this order so that the tag is compared only when a small header
        // fits in the memory and starts on a word boundary. Outside guest memory the reach is 0,
        // so a version-0 chunk there gets the not-found report.
        if (reach < extent || reach - extent < kSvChunkHeaderSizeV0 || !aligned4(next) ||
            isEnd(next) || std::memcmp(next, "POF0", 4) != 0) {
            SvReportError(1, kSvErrPointerNotFound);
            return false;
        }
        pof = reinterpret_cast<SvChunkHeader*>(next);
        // This table lies behind the chunk and not in a list that was walked, so its header gets
        // the same size tests here that headerFits makes for children.
        if (pof->dataOffset < minHeaderSize(pof) ||
            uint64_t(pof->dataOffset) + pof->size > reach - extent ||
            (SvChunkVersion(pof) && pof->ownSize > pof->size)) {
            SvReportError(3, kSvErrBadChunkResolve);
            return false;
        }
    } else {
        pof = findInfo(chunk, "POF0", kSvErrPointerNotFound);
        if (!pof)
            return false;
    }
    const uint8_t* data = SvChunkOwnData(pof);
    const uint32_t own = SvChunkOwnDataSize(pof);
    if (!data || own < 4) {
        SvReportError(3, kSvErrBadChunkResolve);
        return false;
    }
    // The first word is a length that counts its own four bytes, so 10 means six bytes of codes
    // and 4 means none. Data after that length is not read as codes.
    const uint32_t length = SvLoadU32(data);
    if (length < 4 || length > own) {
        SvReportError(3, kSvErrBadChunkResolve);
        return false;
    }
    *codes = data + 4;
    *n = length - 4;
    return true;
}

}  // namespace

// ---- Navigation ----

bool SvChunkIsTag(const SvChunkHeader* chunk, const char* tag) {
    return chunk && std::memcmp(chunk->tag, tag, 4) == 0;
}

int SvChunkVersion(const SvChunkHeader* chunk) {
    return (chunk->flags & kSvChunkVersionMask) ? 1 : 0;
}

// Null stands for no own data; a version-1 chunk may still have children then.
uint8_t* SvChunkOwnData(SvChunkHeader* chunk) {
    return SvChunkOwnDataSize(chunk) ? bytesOf(chunk) + chunk->dataOffset : nullptr;
}

uint32_t SvChunkOwnDataSize(const SvChunkHeader* chunk) {
    return SvChunkVersion(chunk) ? chunk->ownSize : chunk->size;
}

// The header returned has not been checked, and plain data in a version-0 chunk can yield one too.
// SvChunkFindChild checks each header as it goes.
SvChunkHeader* SvChunkFirstChild(SvChunkHeader* chunk) {
    // A child starts on a word boundary with room for its header; plain data does not.
    const ChildRange r = childRange(chunk);
    return aligned4(r.begin) && r.end - r.begin >= static_cast<ptrdiff_t>(kSvChunkHeaderSizeV0)
               ? reinterpret_cast<SvChunkHeader*>(r.begin)
               : nullptr;
}

// Nothing here tells where the list ends: the caller must stop at EOFC or at the end of the
// parent's data.
SvChunkHeader* SvChunkNextSibling(SvChunkHeader* chunk) {
    return reinterpret_cast<SvChunkHeader*>(bytesOf(chunk) + SvChunkExtent(chunk));
}

uint64_t SvChunkExtent(const SvChunkHeader* chunk) {
    return uint64_t(chunk->dataOffset) + chunk->size;
}

bool SvChunkHeaderSane(const SvChunkHeader* chunk) {
    if (!chunk || !aligned4(chunk))
        return false;
    if (chunk->dataOffset < minHeaderSize(chunk))
        return false;
    // A fix-up may have rewritten a header checked before: the chunk must still lie in its
    // memory.
    const uint64_t memory = memoryAfter(bytesOf(chunk));
    // Zero means the chunk is outside guest memory, where there is no bound to compare with.
    if (memory != 0 && SvChunkExtent(chunk) > memory)
        return false;
    return SvChunkVersion(chunk) == 0 || chunk->ownSize <= chunk->size;
}

// Looks at direct children only and gives the first match. Damage behind the match goes unnoticed,
// and a list that runs out without EOFC counts as not found. The result pointer is cleared first,
// so it is null unless Found is returned.
SvChunkFind SvChunkFindChild(SvChunkHeader* chunk, const char* tag, SvChunkHeader** found) {
    *found = nullptr;
    if (!SvChunkHeaderSane(chunk))
        return SvChunkFind::Broken;
    const ChildRange r = childRange(chunk);
    uint8_t* pos = r.begin;
    while (r.end - pos >= static_cast<ptrdiff_t>(kSvChunkHeaderSizeV0)) {
        if (!aligned4(pos))
            return SvChunkFind::Broken;
        if (isEnd(pos))
            return SvChunkFind::NotFound;
        if (!headerFits(pos, r.end))
            return SvChunkFind::Broken;
        auto* c = reinterpret_cast<SvChunkHeader*>(pos);
        if (std::memcmp(c->tag, tag, 4) == 0) {
            *found = c;
            return SvChunkFind::Found;
        }
        pos += SvChunkExtent(c);
    }
    return SvChunkFind::NotFound;
}

// Takes the memory as a list that starts with this chunk, so siblings after it are checked as
// well; size bounds the whole list.
int SvChunkCheckTree(const SvChunkHeader* chunk, size_t size) {
    if (!chunk)
        return 0;
    const uint8_t* p = bytesOf(chunk);
    return checkList(p, p + size, 0) ? 1 : 0;
}

// ---- Fix-up ----

int SvResolveChunk(SvChunkHeader* chunk) {
    // Byte order comes first: the colour step reads 16-bit units and the pointer step adds to
    // 32-bit words, and both work on host-order values. A step that fails is reported and leaves
    // its flag bits as they were, yet the result is 1 either way, so the flags tell what was done.
    SvApplyEndianInfo(chunk);
    SvApplyColorOrder(chunk);
    if (!(chunk->flags & kSvChunkResolved))
        SvResolvePointers(chunk);
    return 1;
}

int SvApplyEndianInfo(SvChunkHeader* chunk) {
    if (!(chunk->flags & kSvChunkEndianPending))
        return 1;
    SvChunkHeader* enrs = findInfo(chunk, "ENRS", kSvErrEndianNotFound);
    if (!enrs)
        return 0;
    return SvApplyEndianInfoFrom(chunk, enrs);
}

// Takes the table from the caller, so it need not be a child of the chunk. The pending bit is not
// tested here, and a second run would swap the bytes back.
int SvApplyEndianInfoFrom(SvChunkHeader* chunk, SvChunkHeader* enrs) {
    if (!SvChunkIsTag(enrs, "ENRS") || !SvChunkHeaderSane(enrs) || !SvChunkHeaderSane(chunk)) {
        SvReportError(3, kSvErrBadEndian);
        return 0;
    }
    if (!runTable(TableKind::Enrs, chunk, enrs, 0))
        return 0;
    chunk->flags &= ~kSvChunkEndianPending;
    return 1;
}

int SvApplyColorOrder(SvChunkHeader* chunk) {
    // Orders 0 and 1 are passed on as the mode of convertColour and 2 means done, so success is
    // stored as 2 and a later call changes nothing.
    const uint32_t order = (chunk->flags & kSvChunkColorMask) >> kSvChunkColorShift;
    if (order == 2)
        return 1;
    if (order >= 3) {
        SvReportError(3, kSvErrBadChunkResolve);
        return 0;
    }
    SvChunkHeader* ccrs = findInfo(chunk, "CCRS", kSvErrColorNotFound);
    if (!ccrs)
        return 0;
    if (!runTable(TableKind::Ccrs, chunk, ccrs, int(order)))
        return 0;
    chunk->flags = (chunk->flags & ~kSvChunkColorMask) | (2u << kSvChunkColorShift);
    return 1;
}

int SvResolvePointers(SvChunkHeader* chunk) {
    // Adding the base twice would ruin the pointers, so a second call only reports and still
    // counts as success.
    if (chunk->flags & kSvChunkResolved) {
        SvReportError(1, kSvErrPointerApplied);
        return 1;
    }
    if (!SvChunkHeaderSane(chunk)) {
        SvReportError(3, kSvErrBadChunkResolve);
        return 0;
    }
    const uint8_t* codes;
    uint32_t n;
    if (!findPointerTable(chunk, &codes, &n))
        return 0;
    uint8_t* base = bytesOf(chunk);
    // The listed words hold offsets from the chunk's start: in a chunk at 0x08900000 the word 0x10
    // becomes 0x08900010.
    if (!pofApply(base, codes, n, guest::toGuest(base), pointerReach(chunk)))
        return 0;
    chunk->flags |= kSvChunkResolved;
    return 1;
}

int SvRebasePointers(SvChunkHeader* chunk, uint64_t address) {
    if (!(chunk->flags & kSvChunkResolved)) {
        SvReportError(1, kSvErrPointerNotApplied);
        return 0;
    }
    const uint8_t* codes;
    uint32_t n;
    if (!findPointerTable(chunk, &codes, &n))
        return 0;
    uint8_t* base = bytesOf(chunk);
    // The value is added to words that already hold addresses, so it acts as a distance: 0x100
    // turns 0x08900010 into 0x08900110. Only its low 32 bits count.
    const uint32_t add = static_cast<uint32_t>(address);
    if (!pofApply(base, codes, n, add, pointerReach(chunk)))
        return 0;
    return 1;
}

// The same patch for data without a chunk header. The caller gives the number of bytes from base
// in which listed words may lie, and extra is added to each nonzero word on top of the base
// address. Null input returns 0 without a report.
int SvApplyPointerOffsets(void* base, const uint8_t* codes, uint32_t byteCount, uint32_t extra,
                          uint32_t limit) {
    if (!base || !codes)
        return 0;
    auto* b = static_cast<uint8_t*>(base);
    const uint32_t add = guest::toGuest(b) + extra;
    return pofApply(b, codes, byteCount, add, limit) ? 1 : 0;
}

int SvRestoreInvertedBlocks(SvChunkHeader* chunk) {
    // Inverting again would undo the work, so the flag is tested first and set only after a full
    // run.
    if (chunk->flags & kSvChunkInvertedRestored)
        return 1;
    SvChunkHeader* bprs = findInfo(chunk, "BPRS", kSvErrInvertedNotFound);
    if (!bprs)
        return 0;
    if (!runTable(TableKind::Bprs, chunk, bprs, 0))
        return 0;
    chunk->flags |= kSvChunkInvertedRestored;
    return 1;
}

int SvDescrambleChunk(SvChunkHeader* chunk) {
    const uint32_t mode = (chunk->flags & kSvChunkScrambleMask) >> kSvChunkScrambleShift;
    // Other modes leave the data and the flags as they are and count as success.
    if (mode != 1 && mode != 2)
        return 1;
    if (!SvChunkHeaderSane(chunk)) {
        SvReportError(3, kSvErrBadChunkResolve);
        return 0;
    }
    uint8_t* data = SvChunkOwnData(chunk);
    uint32_t n = SvChunkOwnDataSize(chunk);
    // Mode 1 covers at most the first 512 bytes of the own data, mode 2 all of it. Version-1
    // children are left alone in both.
    if (mode == 1 && n > 512)
        n = 512;
    if (data)
        SvDescrambleBytes(data, data + n);
    chunk->flags &= ~kSvChunkScrambleMask;
    return 1;
}

void SvDescrambleBytes(uint8_t* begin, uint8_t* end) {
    uint8_t previous = kSvScrambleSeed;
    for (uint8_t* p = begin; p < end; ++p) {
        // The chain runs over stored bytes, so the old value is kept before it is overwritten:
        // stored 0x5A, 0x5B give 0x01 for the second byte. The first byte is combined with the
        // seed.
        const uint8_t stored = *p;
        *p = stored ^ previous;
        previous = stored;
    }
}

// Reads the same encoding as Cursor::packed but has no end to check against, so the caller must
// know that the value's bytes, up to four, are there. A bad length moves the cursor by one byte
// and returns 0, which is also a valid value.
uint32_t SvReadPackedValue(const uint8_t** cursor, uint32_t mask) {
    const uint8_t* p = *cursor;
    const uint32_t len = p[0] >> 6;
    if (len == 3) {
        SvReportError(3, kSvErrBadChunkResolve);
        *cursor = p + 1;
        return 0;
    }
    const int need = len == 0 ? 1 : len == 1 ? 2 : 4;
    uint32_t v = p[0] & mask;
    for (int i = 1; i < need; ++i)
        v = (v << 8) | p[i];
    *cursor = p + need;
    return v;
}

// ---- Checks ----

namespace {

// A most-significant-bit-first CRC of the width of `T`, computed a nibble at a time.
template <class T, uint32_t Poly>
T nibbleCrc(const uint8_t* bytes, size_t length, T start) {
    constexpr int kTop = 8 * sizeof(T) - 4;  // shift that brings the top nibble down
    static T table[16];
    static bool built = false;
    // Each width and polynomial has its own table, filled on the first call. An entry is what four
    // single-bit steps make of that nibble at the top of the register.
    if (!built) {
        for (uint32_t i = 0; i < 16; ++i) {
            T crc = T(i << kTop);
            for (int b = 0; b < 4; ++b)
                crc = (crc >> (kTop + 3)) ? T((crc << 1) ^ Poly) : T(crc << 1);
            table[i] = crc;
        }
        built = true;
    }
    T crc = start;
    for (size_t i = 0; i < length; ++i) {
        // The top four bits leave the register as the next nibble comes in, and the table supplies
        // their effect; the cast drops the bits shifted out. From start 0, the 16-bit sum of the
        // single byte 0x01 is 0x1021.
        crc = T((crc << 4) ^ table[(crc >> kTop) ^ (bytes[i] >> 4)]);
        crc = T((crc << 4) ^ table[(crc >> kTop) ^ (bytes[i] & 0xFu)]);
    }
    return crc;
}

}  // namespace

uint16_t SvCrc16(const uint8_t* bytes, size_t length, uint16_t start) {
    return nibbleCrc<uint16_t, 0x1021u>(bytes, length, start);
}

uint8_t SvCrc8(const uint8_t* bytes, size_t length, uint8_t start) {
    return nibbleCrc<uint8_t, 0x8Du>(bytes, length, start);
}

uint8_t SvChunkHeaderCrc(const SvChunkHeader* chunk) {
    const uint8_t* p = bytesOf(chunk);
    // Bytes 17 to 19 of the 32 are left out. The first sum is the start of the second, as if the
    // two pieces were joined.
    const uint8_t crc = SvCrc8(p, 17, 255);
    return SvCrc8(p + 20, 12, crc);
}

uint16_t SvChunkDataCrc(const SvChunkHeader* chunk) {
    const uint8_t* p = bytesOf(chunk);
    uint16_t crc = 0xFFFF;
    // A header longer than the standard one has its extra bytes summed too: with dataOffset 48
    // these are bytes 32 to 47.
    if (chunk->dataOffset > kSvChunkHeaderSizeV1)
        crc = SvCrc16(p + 32, chunk->dataOffset - 32, crc);
    // Only own data is summed, not the children. An own size beyond the data area counts as none,
    // so the sum does not read past that area.
    const uint32_t own = chunk->ownSize <= chunk->size ? chunk->ownSize : 0;
    return SvCrc16(p + chunk->dataOffset, own, crc);
}

// Without force, a chunk whose flags do not ask for checks passes at once, so a result of 1 does
// not prove that a sum was compared.
int SvChunkVerifyHeader(const SvChunkHeader* chunk, int force) {
    if (!force && !(chunk->flags & kSvChunkVerifyChecks))
        return 1;
    if (SvChunkVersion(chunk) == 0)
        return 0;  // a version-0 header has no check fields to verify
    return chunk->headerCheck == SvChunkHeaderCrc(chunk) ? 1 : 0;
}

int SvChunkVerify(const SvChunkHeader* chunk, int force) {
    if (!force && !(chunk->flags & kSvChunkVerifyChecks))
        return 1;
    if (!SvChunkVerifyHeader(chunk, 1))
        return 0;
    // The data sum reads as many bytes as the header states, so the header must pass both tests
    // first.
    if (!SvChunkHeaderSane(chunk))
        return 0;
    // A fix-up that rewrites own data changes this sum too, so the stored value fits only the data
    // it was made from.
    return chunk->dataCheck == SvChunkDataCrc(chunk) ? 1 : 0;
}

// ---- Building ----

void SvChunkInit(SvChunkHeader* header) {
    // Leaves an empty chunk: both sizes 0, a blank tag and just the version in the flags.
    std::memset(header, 0, sizeof(SvChunkHeader));
    std::memcpy(header->tag, "    ", 4);
    header->dataOffset = kSvChunkHeaderSizeV1;
    header->flags = kSvChunkVersion1;
}

// The sizes and the other flags stay as they were, since list walks stop at the tag without using
// them. SvChunkInitEnd clears them first.
void SvChunkSetEnd(SvChunkHeader* header) {
    std::memcpy(header->tag, "EOFC", 4);
    header->dataOffset = kSvChunkHeaderSizeV1;
    header->flags = (header->flags & ~kSvChunkVersionMask) | kSvChunkVersion1;
}

void SvChunkInitEnd(SvChunkHeader* header) {
    SvChunkInit(header);
    SvChunkSetEnd(header);
}
