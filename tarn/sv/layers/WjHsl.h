#pragma once
// HSL documents ("GHSL" chunks): a byte-coded tree of named containers with key/value members
// and ordered children, plain values and one shared string table, read in place. Every read is
// bounded by the chunk's own data, and an offset that does not move forward ends the walk.
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"

// Lead-byte kinds (top two bits).
constexpr uint8_t kHslContainer = 0x00;
constexpr uint8_t kHslMember = 0x40;
constexpr uint8_t kHslValue = 0x80;
constexpr uint8_t kHslEnd = 0xC0;

// Value types.
constexpr int32_t kHslInteger = 0;
constexpr int32_t kHslNumber = 1;
constexpr int32_t kHslString = 2;
constexpr int32_t kHslNone = 3;

// A position in a document: the element, the string table and the end of the own data (guest
// addresses). The null handle has no element.
struct HslHandle {
    guest::GuestPtr<const uint8_t> element;
    guest::GuestPtr<const uint8_t> strings;
    uint32_t end = 0;

    bool IsNull() const { return !element; }
};

// {type, value}: an integer as it is, a string as the guest address of its text (0 when the
// index has no string), type 3 with 0.
struct HslResult {
    int32_t type = kHslNone;
    uint32_t value = 0;
};

// The root container of a "GHSL" chunk; false (handle null) for another tag, a string table
// outside the own data or a string without its terminating zero.
bool HslOpen(HslHandle* out, SvChunkHeader* chunk);
HslHandle HslClearHandle(HslHandle* handle);
uint8_t HslKind(uint8_t lead);
// Signed little-endian number of 1 to 4 bytes (other widths give 0).
int32_t HslReadNumber(const uint8_t* bytes, int width);
// Guest address of string `index` (0 without a table or for an index not below the count).
uint32_t HslGetString(const HslHandle& handle, int32_t index);
HslResult HslMakeValue(const HslHandle& handle, int32_t type, int32_t raw);

HslResult HslGetValue(const HslHandle& handle);
int32_t HslCountChildren(const HslHandle& handle);
int32_t HslCountNamed(const HslHandle& handle, const char* name);
HslHandle HslGetChild(const HslHandle& handle, int32_t index);
HslHandle HslGetNamedChild(const HslHandle& handle, const char* name, int32_t index);
HslHandle HslNext(const HslHandle& handle);
HslResult HslGetMember(const HslHandle& handle, const char* name);
