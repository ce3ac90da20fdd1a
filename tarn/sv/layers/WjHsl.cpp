/*
 * Reads a compact tree of containers, members and values in place from a "GHSL" chunk. HslOpen
 * checks the string table once and yields a handle on the first element; the other calls decode
 * elements on demand and return new handles or values, without building a tree in memory. A handle
 * carries the string table, the element's position and the end of the data, and decode checks each
 * element against that end. Failed lookups give a null handle, an empty result or 0.
 */
#include "tarn/sv/layers/WjHsl.h"

#include <cstring>

#include "tarn/sv/SvBytes.h"
#include "tarn/yq/YqLog.h"

namespace {

// One decoded element. Addresses are guest addresses; `next` is 0 when there is none.
struct Element {
    uint8_t kind = 0;
    int32_t name = -1;  // container: name index; member: key index
    int32_t type = kHslNone;
    // The number as read; for a string it is an index into the string table, resolved by
    // HslMakeValue.
    int32_t value = 0;
    uint32_t members = 0;     // container: first byte after its header
    uint32_t firstChild = 0;  // container
    uint32_t next = 0;        // container: its end; value: behind it
};

const uint8_t* host(uint32_t address) {
    return guest::toHost<const uint8_t>(address);
}

// Reads a number of (field + 1) bytes at `at`, moving `at` past it; false past the end.
bool number(uint32_t& at, uint32_t end, unsigned field, int32_t& out) {
    // Callers shift the lead byte so that the wanted width lies in the low two bits; the mask
    // drops the rest. Field value 2 means three bytes.
    const int width = int(field & 3u) + 1;
    if (uint64_t(at) + unsigned(width) > end)
        return false;
    out = HslReadNumber(host(at), width);
    at += unsigned(width);
    return true;
}

// The position `offset` bytes after `lead`: 0 unless it moves forward and stays in the data.
uint32_t forward(uint32_t lead, int32_t offset, uint32_t end) {
    // Requiring a positive offset makes each step advance, so damaged data cannot send a walk
    // round in circles. The result may equal end, which decode then rejects.
    if (offset <= 0 || uint64_t(lead) + uint32_t(offset) > end)
        return 0;
    return lead + uint32_t(offset);
}

void outOfRange() {
    YqPrintError("[HSL] Out of Range");
}

// Decodes the element at `at`. A member where an element is expected is "Unknown Code".
bool decode(uint32_t at, uint32_t end, Element& e, bool memberAllowed = false) {
    if (at == 0 || at >= end) {
        outOfRange();
        return false;
    }
    const uint8_t lead = *host(at);
    e.kind = HslKind(lead);
    uint32_t p = at + 1;
    switch (e.kind) {
        case kHslContainer: {
            int32_t child = 0;
            int32_t last = 0;
            // The low six bits of the lead byte give three widths. With bits 01 00 10 the name
            // takes 2 bytes, the child offset 1 and the end offset 3, so the members start 7 bytes
            // after the lead.
            if (!number(p, end, lead >> 4, e.name) || !number(p, end, lead >> 2, child) ||
                !number(p, end, lead, last))
                break;
            e.members = p;
            // Both offsets count from the lead byte, not from the end of the header.
            e.firstChild = forward(at, child, end);
            e.next = forward(at, last, end);
            if (!e.firstChild || !e.next)
                break;
            return true;
        }
        case kHslMember:
            if (!memberAllowed) {
                YqPrintError("[HSL]Unknown Code");
                return false;
            }
            // The low two bits are the type here, so a member has just two numbers: its key index
            // and its value.
            e.type = lead & 3;
            if (!number(p, end, lead >> 4, e.name) || !number(p, end, lead >> 2, e.value))
                break;
            e.next = p;
            return true;
        case kHslValue:
            e.type = lead & 3;
            if (!number(p, end, lead >> 2, e.value))
                break;
            e.next = p;
            return true;
        default:  // end of a child list; its back reference is not followed
            // With the low bit clear a number follows, read only to check that it fits. `next`
            // stays 0, so nothing continues behind an end mark.
            if (!(lead & 1)) {
                int32_t back = 0;
                if (!number(p, end, lead >> 2, back))
                    break;
            }
            return true;
    }
    outOfRange();
    return false;
}

bool nameIs(const HslHandle& h, int32_t index, const char* name) {
    const uint32_t s = HslGetString(h, index);
    return s && name && std::strcmp(guest::toHost<const char>(s), name) == 0;
}

HslHandle at(const HslHandle& h, uint32_t address) {
    HslHandle r = h;
    // Only the position changes; the string table and the end carry over from the source handle.
    r.element = guest::GuestPtr<const uint8_t>(host(address));
    return r;
}

// Walks the children of the container at `h`, calling `visit(address, element)` until it
// answers true; returns whether it did.
template <class Visit>
bool walkChildren(const HslHandle& h, Visit&& visit) {
    Element c;
    if (h.IsNull() || !decode(h.element.address(), h.end, c) || c.kind != kHslContainer)
        return false;
    for (uint32_t p = c.firstChild; p;) {
        Element e;
        // An end mark finishes the list normally; a decoding error also stops it, so callers see
        // the children read so far.
        if (!decode(p, h.end, e) || e.kind == kHslEnd)
            return false;
        if (visit(p, e))
            return true;
        // A container's `next` lies behind its whole subtree, so only direct children are visited.
        p = e.next;  // always forward: the walk ends
    }
    return false;
}

}  // namespace

bool HslOpen(HslHandle* out, SvChunkHeader* chunk) {
    // Cleared first, so each failure below leaves a null handle.
    HslClearHandle(out);
    if (!chunk || !SvChunkIsTag(chunk, "GHSL") || !SvChunkHeaderSane(chunk))
        return false;
    const uint32_t size = SvChunkOwnDataSize(chunk);
    const uint8_t* own = SvChunkOwnData(chunk);
    if (!own || size < 4)
        return false;
    const uint32_t tableOffset = SvLoadU32(own);
    if (uint64_t(tableOffset) + 4 > size)
        return false;
    const uint8_t* table = own + tableOffset;
    const uint64_t room = size - tableOffset;
    const uint32_t n = SvLoadU32(table);
    // The table is a count followed by that many offsets: 3 strings need 4 + 12 = 16 bytes. The
    // sum is made in 64 bits so a huge count cannot wrap.
    if (4 + uint64_t(n) * 4 > room)
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t o = SvLoadU32(table + 4 + 4 * uint64_t(i));
        // Offsets count from the table's start. Each string must begin and end with its zero byte
        // inside the data, which lets HslGetString and nameIs work without further bounds checks.
        if (o >= room || !std::memchr(table + o, 0, size_t(room - o)))
            return false;
    }
    out->strings = guest::GuestPtr<const uint8_t>(table);
    // The first element follows the 4-byte word that holds the table's offset.
    out->element = guest::GuestPtr<const uint8_t>(own + 4);
    out->end = guest::toGuest(own) + size;
    return true;
}

HslHandle HslClearHandle(HslHandle* handle) {
    *handle = HslHandle{};
    return *handle;
}

uint8_t HslKind(uint8_t lead) {
    return lead & 0xC0u;
}

int32_t HslReadNumber(const uint8_t* b, int width) {
    switch (width) {
        case 1:
            return int8_t(b[0]);
        case 2:
            return int16_t(uint16_t(b[0] | b[1] << 8));
        case 3: {
            const uint32_t v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16;
            // Extends the sign from bit 23: bytes FE FF FF read as 0xFFFFFE and become 0xFFFFFFFE,
            // which is -2.
            return (v & 0x800000u) ? int32_t(v | 0xFF000000u) : int32_t(v);
        }
        case 4:
            return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                           uint32_t(b[3]) << 24);
        default:
            return 0;
    }
}

uint32_t HslGetString(const HslHandle& handle, int32_t index) {
    if (!handle.strings)
        return 0;
    const uint8_t* table = handle.strings.get();
    // The cast turns a negative index into a huge one, so this single test rejects both ends.
    if (uint32_t(index) >= SvLoadU32(table))
        return 0;
    return handle.strings.address() + SvLoadU32(table + 4 + 4 * uint64_t(uint32_t(index)));
}

HslResult HslMakeValue(const HslHandle& handle, int32_t type, int32_t raw) {
    switch (type) {
        case kHslInteger:
        case kHslNumber:
            // The bits pass through unchanged for both types; a string instead yields its guest
            // address, or 0 for a bad index.
            return {type, uint32_t(raw)};
        case kHslString:
            return {type, HslGetString(handle, raw)};
        default:
            return {type, 0};
    }
}

HslResult HslGetValue(const HslHandle& handle) {
    Element e;
    // Members are allowed through so that one reports "Not Data" alone, without "Unknown Code"
    // before it.
    if (handle.IsNull() || !decode(handle.element.address(), handle.end, e, true) ||
        e.kind != kHslValue) {
        YqPrintError("[HSL] Not Data");
        return {};
    }
    return HslMakeValue(handle, e.type, e.value);
}

int32_t HslCountChildren(const HslHandle& handle) {
    int32_t n = 0;
    walkChildren(handle, [&](uint32_t, const Element&) {
        ++n;
        return false;
    });
    return n;
}

int32_t HslCountNamed(const HslHandle& handle, const char* name) {
    int32_t n = 0;
    walkChildren(handle, [&](uint32_t, const Element& e) {
        if (e.kind == kHslContainer && nameIs(handle, e.name, name))
            ++n;
        return false;
    });
    return n;
}

HslHandle HslGetChild(const HslHandle& handle, int32_t index) {
    uint32_t found = 0;
    int32_t i = 0;
    if (index >= 0)
        walkChildren(handle, [&](uint32_t p, const Element&) {
            if (i++ != index)
                return false;
            found = p;
            return true;
        });
    return found ? at(handle, found) : HslHandle{};
}

HslHandle HslGetNamedChild(const HslHandle& handle, const char* name, int32_t index) {
    uint32_t found = 0;
    int32_t i = 0;
    if (index >= 0)
        walkChildren(handle, [&](uint32_t p, const Element& e) {
            // The counter moves only when kind and name both match: among children A, B, A, index
            // 1 for "A" finds the third.
            if (e.kind != kHslContainer || !nameIs(handle, e.name, name) || i++ != index)
                return false;
            found = p;
            return true;
        });
    return found ? at(handle, found) : HslHandle{};
}

HslHandle HslNext(const HslHandle& handle) {
    Element e;
    if (handle.IsNull() || !decode(handle.element.address(), handle.end, e) || e.kind == kHslEnd ||
        e.next >= handle.end)
        return {};
    // The target is not decoded here. Behind the last child it may be the list's end mark, from
    // which a further call returns a null handle.
    return at(handle, e.next);
}

HslResult HslGetMember(const HslHandle& handle, const char* name) {
    Element c;
    if (handle.IsNull() || !decode(handle.element.address(), handle.end, c) ||
        c.kind != kHslContainer)
        return {};
    // Members lie directly behind the header; the first lead byte of another kind ends them. The
    // bound is tested before that byte is read.
    for (uint32_t p = c.members; p < handle.end && HslKind(*host(p)) == kHslMember;) {
        Element m;
        if (!decode(p, handle.end, m, true))
            break;
        if (nameIs(handle, m.name, name))
            return HslMakeValue(handle, m.type, m.value);
        p = m.next;
    }
    return {};
}
