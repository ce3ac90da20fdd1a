#pragma once
// The fallback count behind heapFallbacks(), kept apart from the operator definitions so that
// the program entry can report it without pulling those definitions into every program.
// Module of the host layer; it may use only the C++ standard library.
#include <cstddef>

namespace host {

// Counts one allocation of `size` bytes that a full game heap left to the host allocator, and
// logs the first since the last reset. Allocates nothing (it runs inside operator new).
void noteHeapFallback(std::size_t size, const char* heapName);

}  // namespace host
