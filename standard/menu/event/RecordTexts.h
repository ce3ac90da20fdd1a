#pragma once
// The texts the records and magazine screens keep: a copy of a text (or of an ASCII string)
// into a buffer of theirs, cut to its capacity with the terminator.
// Module of the event menus, shared with the records and magazine.
#include <cstddef>

inline void CopyRecordText(char16_t* out, size_t capacity, const char16_t* text) {
    size_t i = 0;
    for (; text != nullptr && text[i] != 0 && i + 1 < capacity; ++i) {
        out[i] = text[i];
    }
    out[i] = 0;
}

inline void AsciiRecordText(char16_t* out, size_t capacity, const char* text) {
    size_t i = 0;
    for (; text[i] != 0 && i + 1 < capacity; ++i) {
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    }
    out[i] = 0;
}
