#include "standard/sys/event_scene_index.h"

int32_t event_scene_index(int32_t code) {
    // Codes 1-14 in order; the other codes have no event scene.
    static constexpr int8_t kIndex[15] = {-1, 0, 1, 2, 2, 3, 4, 15, 16, 17, 5, 5, 6, 7, 7};
    if (code < 0 || code > 14) {
        return -1;
    }
    return kIndex[code];
}
