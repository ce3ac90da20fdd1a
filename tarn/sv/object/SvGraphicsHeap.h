#pragma once
// Graphics heap: the default heap of the platform layer, 16-byte aligned blocks.
#include <cstdint>

void* SvGraphicsHeapAlloc(uint32_t size);
void SvGraphicsHeapFree(void* block);
