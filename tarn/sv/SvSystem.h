#pragma once
// Process-level start and stop of the graphics library, before and after every other service
// of the program: the VFPU attribute of the calling thread, the core message table, the scratch
// stack over the block the framework hands over, the random streams.
#include <cstdint>

// `sizeWord` points at the scratch block's size; `scratch` is the block. Returns 1.
int SvProcessStartup(const uint32_t* sizeWord, void* scratch);
void SvProcessShutdown();
// The scratch size word kept by SvProcessStartup (0 before).
uint32_t SvProcessScratchSize();
