/*
 * Writes the refusal to stderr and returns; checking the limit and dropping the entry stay with
 * the caller.
 */
#include "standard/ui/CapacityRefusal.h"

#include <cstdio>

void LogCapacityRefused(const char* owner, const char* what, int32_t capacity) {
    std::fprintf(stderr, "%s: %s past its capacity of %d refused\n", owner, what,
                 static_cast<int>(capacity));
}
