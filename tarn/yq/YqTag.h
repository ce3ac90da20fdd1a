#pragma once
// Four-character tag words (the bytes in memory order, as the first word of tagged objects)
// and caller tags (the code address that asked for an allocation or printed a line).
#include <cstdint>

// Tag word whose bytes in memory read the four characters in order.
constexpr uint32_t YqMakeTag(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

constexpr uint32_t kYqTagDead = YqMakeTag("DEAD");

// Writes a tag word so that the store survives the end of the object's lifetime (destructors
// mark objects "DEAD" for the memory that stays behind).
inline void YqWriteTag(uint32_t* word, uint32_t tag) {
    *static_cast<volatile uint32_t*>(word) = tag;
}
inline uint32_t YqReadTag(const uint32_t* word) {
    return *static_cast<const volatile uint32_t*>(word);
}

// A code address as a 32-bit caller tag: its offset from the start of the program image, so
// that the value is the same in every run of one build.
uint32_t YqCodeAddress(const void* code);

// Caller tag of the current function's caller; used where a caller tag of 0 is given.
#define YQ_CALLER() YqCodeAddress(__builtin_return_address(0))
