#pragma once
// The save record packer: constant tables describe which members of an in-memory structure a
// save file stores, how many elements each has and how many bits each element takes; the
// packer walks a table to write a record as a bit stream into a zero-filled buffer and walks
// the same table to read it back. The stream carries no marks: writer and reader share tables.
// Module of the system services; it uses nothing beyond the standard library.
#include <cstdint>

struct SaveRecordDesc;

// Element type codes of a field.
enum : uint32_t {
    kSaveS8 = 0,
    kSaveU8 = 1,  // also 1-bit flags
    kSaveS16 = 2,
    kSaveU16 = 3,  // also UTF-16 characters
    kSaveS32 = 4,
    kSaveU32 = 5,
    kSaveU32b = 6,
    kSaveNested = 7,
    kSaveLink = 8,  // a 32-bit word the owning structure keeps as a link; stored as 32 bits
};

struct SaveFieldDesc {
    uint32_t type;
    uint32_t offset;  // of the member inside the structure
    uint32_t count;   // elements; 0 stores nothing
    uint32_t bits;    // low byte: bits per element in the stream, 0..32
    const SaveRecordDesc* nested;
};

struct SaveRecordDesc {
    uint32_t stride;        // bytes of one instance in memory
    uint32_t declaredSize;  // bytes the record reserves before its padding
    uint32_t padBytes;      // zero bytes written after the last field
    uint8_t fieldCount;
    const SaveFieldDesc* fields;
};

// Element size in memory and signedness of a type code (0 for a nested record or a bad code).
uint32_t SaveElementSize(uint32_t type);
bool SaveElementSigned(uint32_t type);

void SaveBitBegin(uint8_t* buffer);
void SaveBitEnd();
// Reserved size: declared size plus pad bytes.
uint32_t SaveRecordSize(const SaveRecordDesc* desc);
// Whole bytes from the start of the stream to the cursor after the call.
uint32_t SavePackRecord(const void* source, const SaveRecordDesc* desc);
uint32_t SaveUnpackRecord(void* destination, const SaveRecordDesc* desc);
// The element coders: only the element's own bytes are read or written.
void SaveWriteBits(const void* element, uint32_t elementSize, uint32_t bits);
void SaveReadBits(void* element, uint32_t bits, bool isSigned, uint32_t elementSize);
// Bits a record takes in the stream (its fields, nested records and padding).
uint64_t SaveRecordStreamBits(const SaveRecordDesc* desc);
