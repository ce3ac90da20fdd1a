/*
 * Ends the process through fatal() when host memory cannot be had.
 */
#include "platform/base/HostAllocator.h"

#include "platform/base/Log.h"

namespace host {

void hostMemoryExhausted(std::size_t size) {
    fatal("host allocator exhausted (%zu bytes)", size);
}

}  // namespace host
