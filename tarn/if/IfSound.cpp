/*
 * Counts each requested effect and keeps its id before passing it to BmSound; -1 means none was
 * asked for since start or reset.
 */
#include "tarn/if/IfSound.h"

#include "tarn/yq/sound/BmSound.h"

namespace {
int32_t g_plays = 0;
int32_t g_last = -1;
}  // namespace

void IfPlaySe(int32_t id) {
    ++g_plays;
    g_last = id;
    BmSound::PlaySe(id, 0, 1.0f, 0.0f);
}

int32_t IfSePlayCount() {
    return g_plays;
}

int32_t IfLastSe() {
    return g_last;
}

void IfResetSeCount() {
    g_plays = 0;
    g_last = -1;
}
