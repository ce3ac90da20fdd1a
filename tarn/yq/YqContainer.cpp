/*
 * Converts the offsets stored in a row-table chunk into guest addresses and back, in place, and
 * hands the element chunks to handlers looked up by tag. The kSvChunkResolved flag tells which
 * form the words are in; the helpers take the same fact as their `resolved` argument. Resolve,
 * Visit and Unresolve check the layout with validate, walk the entries with forEachEntry and reach
 * the handlers through callHandlers. Handlers run while the words are addresses: after the
 * conversion in Resolve, before it in Unresolve. A nested container takes the same path when its
 * own handler record is in the registry.
 */
#include "tarn/yq/YqContainer.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvError.h"

namespace {

uint8_t* bytesOf(SvChunkHeader* c) {
    return reinterpret_cast<uint8_t*>(c);
}

bool isContainer(SvChunkHeader* c) {
    return c && SvChunkIsTag(c, "YQCA") && SvChunkHeaderSane(c);
}

// Offset from the container's header of a row-list or element word (an address once resolved).
uint64_t offsetOf(SvChunkHeader* c, uint32_t word, bool resolved) {
    // The subtraction stays in 32 bits, so an address below the container becomes a huge offset
    // for the range tests to catch: container at 0x1000, word 0x0FF0 gives 0xFFFFFFF0.
    return resolved ? uint64_t(uint32_t(word - guest::toGuest(c))) : word;
}

// Checks the row table, the element lists and the element chunks (before a resolve, and before
// a resolved container's addresses are followed: file data may carry the resolved bit).
bool validate(SvChunkHeader* c, bool resolved) {
    uint8_t* data = SvChunkOwnData(c);
    const uint32_t own = SvChunkOwnDataSize(c);
    if (!data || own < 8)
        return false;
    const uint64_t extent = SvChunkExtent(c);
    const uint64_t dataStart = c->dataOffset;
    const uint32_t rows = SvLoadU32(data);
    // Widened to 64 bits because 0x20000000 rows times 8 would wrap to 0 and pass.
    if (8 + uint64_t(rows) * 8 > own)
        return false;
    // List offsets count from the header, the table from the data start: data offset 16 and two
    // rows end the table at 16 + 8 + 16 = 40.
    const uint64_t tableEnd = dataStart + 8 + uint64_t(rows) * 8;  // from the header
    std::vector<std::pair<uint64_t, uint64_t>> lists;
    for (uint32_t r = 0; r < rows; ++r) {
        const uint32_t word = SvLoadU32(data + 8 + 8 * r);
        const uint32_t count = SvLoadU32(data + 12 + 8 * r);
        if (word == 0 || count == 0)
            continue;
        const uint64_t offset = offsetOf(c, word, resolved);
        const uint64_t end = offset + uint64_t(count) * 4;
        // A list that began inside the row table would have its entries converted over the row
        // words themselves.
        if ((offset & 3u) != 0 || end > extent || offset < tableEnd)
            return false;
        lists.emplace_back(offset, end);
        for (uint32_t j = 0; j < count; ++j) {
            const uint32_t entry = SvLoadU32(bytesOf(c) + offset + 4 * j);
            if (entry == 0)
                continue;
            const uint64_t e = offsetOf(c, entry, resolved);
            // The header has to fit before it is read; the element's full extent is tested from
            // that header afterwards.
            if ((e & 3u) != 0 || e + kSvChunkHeaderSizeV0 > extent)
                return false;
            auto* element = reinterpret_cast<SvChunkHeader*>(bytesOf(c) + e);
            if (!SvChunkHeaderSane(element) || e + SvChunkExtent(element) > extent)
                return false;
        }
    }
    // Each entry is converted once: element lists must not share words.
    std::sort(lists.begin(), lists.end());
    // With the lists sorted by start, comparing neighbours is enough: [40,48) and [44,52) fail
    // because 44 < 48, while [40,48) and [48,56) pass. A shared word would get the base added
    // twice.
    for (size_t i = 1; i < lists.size(); ++i)
        if (lists[i].first < lists[i - 1].second)
            return false;
    return true;
}

// Calls `fn` with every element entry word of every row list. Lists are followed only while
// they lie inside the container: element handlers may change the data under the walk.
template <class Fn>
void forEachEntry(SvChunkHeader* c, bool resolved, Fn fn) {
    uint8_t* data = SvChunkOwnData(c);
    const uint64_t own = SvChunkOwnDataSize(c);
    const uint64_t extent = SvChunkExtent(c);
    const uint32_t rows = SvLoadU32(data);
    // The row count is read once before the loop, but the list word and element count are loaded
    // afresh per row, so both are tested again here.
    for (uint32_t r = 0; r < rows && 8 + 8 * (uint64_t(r) + 1) <= own; ++r) {
        const uint32_t list = SvLoadU32(data + 8 + 8 * r);
        const uint32_t count = SvLoadU32(data + 12 + 8 * r);
        if (list == 0)
            continue;
        const uint64_t at = offsetOf(c, list, resolved);
        // A list that fails the test is skipped without a report, and the walk goes on with the
        // next row.
        if ((at & 3u) != 0 || at + uint64_t(count) * 4 > extent)
            continue;
        for (uint32_t j = 0; j < count; ++j)
            fn(bytesOf(c) + at + 4 * j);
    }
}

// The element chunk an entry names, when it lies inside the container.
SvChunkHeader* elementAt(SvChunkHeader* c, uint32_t entry, bool resolved) {
    if (!entry)
        return nullptr;
    const uint64_t e = offsetOf(c, entry, resolved);
    if ((e & 3u) != 0 || e + kSvChunkHeaderSizeV1 > SvChunkExtent(c))
        return nullptr;
    return reinterpret_cast<SvChunkHeader*>(bytesOf(c) + e);
}

// Needs a resolved container. `which` picks the callback: 0 resolve, 1 visit, anything else
// unresolve.
void callHandlers(SvChunkHeader* c, YqChunkHandlerRegistry* registry, int which) {
    if (!registry)
        return;
    forEachEntry(c, true, [&](uint8_t* word) {
        SvChunkHeader* e = elementAt(c, SvLoadU32(word), true);
        if (!e)
            return;
        // An element whose tag has no record is passed over; that is not an error.
        YqChunkHandler* h = YqChunkHandlerFind(registry, YqChunkTagValueOf(e));
        if (!h)
            return;
        YqChunkHandlerFn fn = which == 0 ? h->resolve : which == 1 ? h->visit : h->unresolve;
        // The handler's result is dropped, so a failing element neither stops the walk nor changes
        // what the container returns.
        if (fn)
            fn(e, registry, 0, 0);
    });
}

// These three adapters give the container functions the handler signature. They pass the registry
// on, so nested containers look up handlers in the same one.
int resolveCb(SvChunkHeader* e, YqChunkHandlerRegistry* r, int, int) {
    return YqContainerResolve(e, r);
}
int visitCb(SvChunkHeader* e, YqChunkHandlerRegistry* r, int, int) {
    return YqContainerVisit(e, r);
}
int unresolveCb(SvChunkHeader* e, YqChunkHandlerRegistry* r, int, int) {
    return YqContainerUnresolve(e, r);
}

YqChunkHandler g_containerHandler{nullptr, YqChunkTagValue("YQCA"), resolveCb, visitCb,
                                  unresolveCb};

}  // namespace

// Built byte by byte, so the result does not depend on host byte order and matches
// YqChunkTagValue: "YQCA" gives 0x59514341.
uint32_t YqChunkTagValueOf(const SvChunkHeader* chunk) {
    const auto* t = reinterpret_cast<const uint8_t*>(chunk->tag);
    return uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | uint32_t(t[3]);
}

// The record is linked in, not copied: it must outlive the registry's use of it, and its single
// `next` allows it in one list of one registry at a time. Pushing to the front lets a later record
// hide an earlier one with the same tag in that list.
void YqChunkHandlerAdd(YqChunkHandlerRegistry* registry, int list, YqChunkHandler* handler) {
    if (!registry || !handler || list < 0 || list >= kYqChunkHandlerLists)
        return;
    handler->next = registry->lists[list];
    registry->lists[list] = handler;
}

YqChunkHandler* YqChunkHandlerFind(const YqChunkHandlerRegistry* registry, uint32_t tag) {
    if (!registry)
        return nullptr;
    for (YqChunkHandler* head : registry->lists)
        for (YqChunkHandler* h = head; h; h = h->next)
            if (h->tag == tag)
                return h;
    return nullptr;
}

int YqContainerResolve(SvChunkHeader* c, YqChunkHandlerRegistry* registry) {
    if (!isContainer(c))
        return 0;
    // A container that is already resolved counts as success, and its handlers are not called
    // again.
    if (c->flags & kSvChunkResolved)
        return 1;
    if (!validate(c, false)) {
        SvReportError(3, kSvErrBadChunkResolve);
        return 0;
    }
    const uint32_t base = guest::toGuest(c);
    // Entries are converted before the row words, because the walk still reads the row words as
    // offsets. With the base at 0x1000 an entry of 0x40 becomes 0x1040; zero stays zero and keeps
    // meaning "no element".
    forEachEntry(c, false, [&](uint8_t* word) {
        if (const uint32_t e = SvLoadU32(word))
            SvStoreU32(word, base + e);
    });
    uint8_t* data = SvChunkOwnData(c);
    const uint32_t rows = SvLoadU32(data);
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* word = data + 8 + 8 * r;
        if (const uint32_t o = SvLoadU32(word))
            SvStoreU32(word, base + o);
    }
    // Set before the handlers run, since the walk below reads addresses and the element accessors
    // return nothing without the flag.
    c->flags |= kSvChunkResolved;
    callHandlers(c, registry, 0);
    return 1;
}

int YqContainerVisit(SvChunkHeader* c, YqChunkHandlerRegistry* registry) {
    // An unresolved container returns 0 without a report, unlike one that fails the check below.
    if (!isContainer(c) || !(c->flags & kSvChunkResolved))
        return 0;
    if (!validate(c, true)) {
        SvReportError(3, kSvErrBadChunkResolve);
        return 0;
    }
    callHandlers(c, registry, 1);
    return 1;
}

int YqContainerUnresolve(SvChunkHeader* c, YqChunkHandlerRegistry* registry) {
    if (!isContainer(c))
        return 0;
    if (!(c->flags & kSvChunkResolved))
        return 1;
    if (!validate(c, true)) {
        SvReportError(3, kSvErrBadChunkResolve);
        return 0;
    }
    // Handlers come first, while the entries can still be followed as addresses.
    callHandlers(c, registry, 2);
    const uint32_t base = guest::toGuest(c);
    // Entries again go before the row words: this walk finds the lists through row words that are
    // still addresses.
    forEachEntry(c, true, [&](uint8_t* word) {
        if (const uint32_t e = SvLoadU32(word))
            SvStoreU32(word, e - base);
    });
    uint8_t* data = SvChunkOwnData(c);
    const uint32_t rows = SvLoadU32(data);
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* word = data + 8 + 8 * r;
        if (const uint32_t a = SvLoadU32(word))
            SvStoreU32(word, a - base);
    }
    c->flags &= ~kSvChunkResolved;
    return 1;
}

// Works in both states and returns the stored count, which is not compared with the table size
// here; YqContainerElementCount does that for its row.
uint32_t YqContainerRowCount(SvChunkHeader* c) {
    if (!isContainer(c) || !SvChunkOwnData(c) || SvChunkOwnDataSize(c) < 8)
        return 0;
    return SvLoadU32(SvChunkOwnData(c));
}

uint32_t YqContainerElementCount(SvChunkHeader* c, uint32_t row) {
    if (!isContainer(c) || !(c->flags & kSvChunkResolved) || row >= YqContainerRowCount(c))
        return 0;
    // The row's whole pair must lie in the own data: row 2 needs 8 + 8 * 3 = 32 bytes.
    if (8 + 8 * (uint64_t(row) + 1) > SvChunkOwnDataSize(c))
        return 0;
    return SvLoadU32(SvChunkOwnData(c) + 12 + 8 * uint64_t(row));
}

SvChunkHeader* YqContainerElement(SvChunkHeader* c, uint32_t row, uint32_t column) {
    // Covers a wrong chunk, an unresolved container and a bad row too, since the count is 0 for
    // those.
    if (column >= YqContainerElementCount(c, row))
        return nullptr;
    const uint32_t list = SvLoadU32(SvChunkOwnData(c) + 8 + 8 * uint64_t(row));
    if (!list)
        return nullptr;
    // Follow only addresses inside the container.
    const uint64_t extent = SvChunkExtent(c);
    const uint64_t at = offsetOf(c, list, true) + 4 * uint64_t(column);
    if ((at & 3u) != 0 || at + 4 > extent)
        return nullptr;
    return elementAt(c, SvLoadU32(bytesOf(c) + at), true);
}

// Hands out one shared record. Add it to the registry to have nested containers processed.
YqChunkHandler* YqContainerHandler() {
    return &g_containerHandler;
}
