/*
 * Keeps a fixed table of header pointers in order of registration, with the used entries packed at
 * the front. The headers are not copied, so each must stay readable until it is unregistered.
 */
#include "tarn/sv/object/SvObjectRegistry.h"

#include <cstring>

namespace {

struct Registry {
    bool started = false;
    int count = 0;
    const void* entries[kSvObjectRegistrySize] = {};
};
Registry g_registry;

// Compares addresses, not tags, so two headers with the same tag can both be registered.
int find(const void* header) {
    for (int i = 0; i < g_registry.count; ++i)
        if (g_registry.entries[i] == header)
            return i;
    return -1;
}

}  // namespace

void SvObjectRegistryStart() {
    g_registry = Registry{};
    g_registry.started = true;
}

int SvObjectRegistryStop() {
    const int left = g_registry.count;
    g_registry = Registry{};
    return left;
}

int SvObjectRegistryIsStarted() {
    return g_registry.started ? 1 : 0;
}

int SvObjectRegistryRegister(const void* header) {
    if (!g_registry.started || !header)
        return 0;
    if (find(header) >= 0)
        return 1;
    if (g_registry.count >= kSvObjectRegistrySize)
        return 0;
    g_registry.entries[g_registry.count++] = header;
    return 1;
}

int SvObjectRegistryUnregister(const void* header) {
    const int i = find(header);
    if (i < 0)
        return 0;
    // Closes the gap and keeps the order: removing entry 1 of 4 moves entries 2 and 3 down and
    // clears slot 3.
    for (int k = i + 1; k < g_registry.count; ++k)
        g_registry.entries[k - 1] = g_registry.entries[k];
    g_registry.entries[--g_registry.count] = nullptr;
    return 1;
}

// With equal tags the one registered first is found.
const void* SvObjectRegistryFind(const char* tag) {
    for (int i = 0; i < g_registry.count; ++i)
        if (std::memcmp(g_registry.entries[i], tag, 4) == 0)
            return g_registry.entries[i];
    return nullptr;
}

int SvObjectRegistryCount() {
    return g_registry.count;
}
