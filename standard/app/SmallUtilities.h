#pragma once
// Small shared helpers: index clamp, pair sorts by key, next power of two, bounded string copy,
// and reading the GE viewport back to project points onto the screen.
#include <cstddef>
#include <cstdint>

struct KeyPair {
    int32_t value;
    int32_t key;
};

struct ViewportRecord {
    float scaleX, scaleY, scaleZ;
    float centreX, centreY, centreZ;
    float offsetX, offsetY;
};

void ClampIndex(int32_t* value, int32_t count);
void SortPairsAscending(KeyPair* pairs, int32_t count);
void SortPairsDescending(KeyPair* pairs, int32_t count);
uint32_t NextPowerOfTwo(uint32_t value);
size_t StrCopyBounded(char* destination, const char* source, int32_t size);
void GeFloatFromCommand(uint32_t* out, uint32_t command);
void GeFixedFromCommand(float* out, uint32_t command);
// Reads commands 66-71 and 76-77 through `getCmd` (the GE's current command words).
void GeReadViewport(ViewportRecord* out, unsigned int (*getCmd)(int));
int ProjectToViewport(float* out, const float* clip, const ViewportRecord* viewport);
int ViewportToScreen(float* out, const float* point, const ViewportRecord* viewport);
