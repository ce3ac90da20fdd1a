#pragma once
// The container chunk "YQCA": element chunks in rows, whose offsets (from the container's
// header) the container turns into 32-bit guest addresses itself; each element is handed to a
// handler chosen by its tag from a registry owned by the caller.
//
// Own data: word 0 the row count R, word 1 reserved, R rows {element list offset, element
// count} from byte 8, then the element table. Offsets and counts are checked against the
// container's extent before anything is changed (graphics error 41 when broken).
#include <cstdint>

#include "tarn/sv/SvChunk.h"

struct YqChunkHandlerRegistry;
using YqChunkHandlerFn = int (*)(SvChunkHeader* element, YqChunkHandlerRegistry* registry, int,
                                 int);

struct YqChunkHandler {
    YqChunkHandler* next;
    uint32_t tag;  // the four tag characters as a big-endian number
    YqChunkHandlerFn resolve;
    YqChunkHandlerFn visit;
    YqChunkHandlerFn unresolve;
};

constexpr int kYqChunkHandlerLists = 5;
struct YqChunkHandlerRegistry {
    YqChunkHandler* lists[kYqChunkHandlerLists];
};

constexpr uint32_t YqChunkTagValue(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 |
           uint32_t(uint8_t(s[2])) << 8 | uint32_t(uint8_t(s[3]));
}
uint32_t YqChunkTagValueOf(const SvChunkHeader* chunk);

// Pushes a handler on the front of one of the five lists (0-4).
void YqChunkHandlerAdd(YqChunkHandlerRegistry* registry, int list, YqChunkHandler* handler);
// Searches the five lists in order for the first record with the tag.
YqChunkHandler* YqChunkHandlerFind(const YqChunkHandlerRegistry* registry, uint32_t tag);

int YqContainerResolve(SvChunkHeader* container, YqChunkHandlerRegistry* registry);
int YqContainerVisit(SvChunkHeader* container, YqChunkHandlerRegistry* registry);
int YqContainerUnresolve(SvChunkHeader* container, YqChunkHandlerRegistry* registry);
uint32_t YqContainerRowCount(SvChunkHeader* container);
uint32_t YqContainerElementCount(SvChunkHeader* container, uint32_t row);
SvChunkHeader* YqContainerElement(SvChunkHeader* container, uint32_t row, uint32_t column);
// The container's own handler record (tag "YQCA").
YqChunkHandler* YqContainerHandler();
