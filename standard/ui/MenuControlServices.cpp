/*
 * Passes menu sound requests to the sound system after showing them to an optional observer, and
 * supplies a frame step that is at least 1 even when the installed source returns 0 or less.
 */
#include "standard/ui/MenuControlServices.h"

#include "standard/sys/sound.h"

namespace {

void (*gSoundObserver)(int32_t, int32_t) = nullptr;
int32_t (*gFrameStep)() = nullptr;

}  // namespace

void MenuPlaySe(int32_t effect) {
    MenuPlaySeOfBank(0, effect);
}

void MenuPlaySeOfBank(int32_t bank, int32_t effect) {
    if (gSoundObserver != nullptr) {
        gSoundObserver(bank, effect);
    }
    sound_play_se(bank, effect);
}

void MenuSoundSetObserver(void (*observer)(int32_t, int32_t)) {
    gSoundObserver = observer;
}

int32_t MenuFrameStep() {
    const int32_t step = gFrameStep != nullptr ? gFrameStep() : 2;
    return step < 1 ? 1 : step;
}

void MenuFrameStepSetSource(int32_t (*source)()) {
    gFrameStep = source;
}
