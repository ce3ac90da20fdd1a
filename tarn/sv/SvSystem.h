#pragma once
// Start and stop of the graphics library's system layer (before any graphics object).
#include <cstdint>

// Stores the configuration word, links the core message table, resets the random streams.
// Returns 1.
int SvSystemStart(const uint32_t* config, uint32_t argument);
void SvSystemStop();
// The configuration word stored by SvSystemStart (0 before).
uint32_t SvSystemConfigWord();
