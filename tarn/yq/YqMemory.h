#pragma once
// Byte and word memory helpers.
#include <cstddef>
#include <cstdint>

// Overlap-safe byte copy: nothing when equal, forwards when dst lies below src, else backwards.
void YqMemMove(void* dst, const void* src, size_t length);
void YqMemSet(void* dst, int byte, size_t length);
void YqMemSet32(void* dst, uint32_t word, size_t count);
