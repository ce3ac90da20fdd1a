/*
 * Starts from the calling thread's affinity mask and removes its current core.
 */
#include "platform/base/HostThreadPlacement.h"

#include <sched.h>

namespace host {

bool placeBesideCaller(pthread_attr_t& attr) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int here = sched_getcpu();
    // With a single allowed core, clearing it would leave an empty set, so attr stays untouched.
    if (here < 0 || here >= CPU_SETSIZE || sched_getaffinity(0, sizeof cores, &cores) != 0 ||
        !CPU_ISSET(here, &cores) || CPU_COUNT(&cores) < 2)
        return false;
    CPU_CLR(here, &cores);
    return pthread_attr_setaffinity_np(&attr, sizeof cores, &cores) == 0;
}

}  // namespace host
