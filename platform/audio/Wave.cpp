// The wave output library (sceWave*): ports written a grain at a time by the games' sound
// threads, mixed by the mixer alongside the hardware channels.
#include "platform/audio/Audio.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/OutputChannel.h"
#include "platform/base/HostAllocator.h"

namespace host {

namespace {

struct WaveState {
    OutputChannel ports[SCE_WAVE_PORT_MAX];
    bool initialised = false;
    bool started = false;
    int priority = 0;
};

// Built on first use in memory from hostAlloc and not freed here, so the port addresses given to
// the mixer stay good. The ports are added in the initialiser alone; later init and exit calls
// just clear and mark them, so no port is added twice.
WaveState& wave() {
    static WaveState* w = [] {
        auto* s = ::new (hostAlloc(sizeof(WaveState), alignof(WaveState))) WaveState;
        for (OutputChannel& p : s->ports) {
            mixerAddOutput(&p);
        }
        return s;
    }();
    return *w;
}

// Shared gate of the port calls: null means `err` holds the code to return, otherwise `err` is
// left alone. The library state is tested first, so a bad index before sceWaveInit gives
// kErrorWaveNotInitialized.
OutputChannel* port(int index, int& err) {
    if (!wave().initialised) {
        err = kErrorWaveNotInitialized;
        return nullptr;
    }
    if (index < 0 || index >= SCE_WAVE_PORT_MAX) {
        err = kErrorWaveInvalidPort;
        return nullptr;
    }
    return &wave().ports[index];
}

void dropPorts(bool reserved) {
    for (OutputChannel& p : wave().ports) {
        p.clear();
        p.reserved = reserved;
        p.sampleCount = SCE_WAVE_DEFAULT_SAMPLES;
        // Woken last, so that a released writer finds its port already cleared.
        p.waiters.wakeAll();
    }
}

}  // namespace

// Has no check of `initialised`, unlike sceWaveExit, so it works in either state.
void resetWave() {
    dropPorts(false);
    wave().initialised = false;
    wave().started = false;
}

}  // namespace host

int sceWaveInit() {
    host::WaveState& w = host::wave();
    // A repeated init succeeds without touching the ports, which keeps queued grains and chosen
    // sample counts.
    if (!w.initialised) {
        host::dropPorts(true);
        w.initialised = true;
    }
    return 0;
}

int sceWaveExit() {
    host::WaveState& w = host::wave();
    if (!w.initialised) {
        return kErrorWaveNotInitialized;
    }
    host::dropPorts(false);
    w.initialised = false;
    w.started = false;
    return 0;
}

int sceWaveStart(int threadPriority) {
    host::WaveState& w = host::wave();
    if (!w.initialised) {
        return kErrorWaveNotInitialized;
    }
    if (threadPriority < 1 || threadPriority > 126) {
        return kErrorWaveInvalidPriority;
    }
    w.started = true;
    w.priority = threadPriority;
    return 0;
}

int sceWaveAudioSetSample(int port, int samples) {
    int err = 0;
    host::OutputChannel* p = host::port(port, err);
    if (!p) {
        return err;
    }
    // 1024 passes as 16 x 64, while 100 leaves 36 and is refused. A refused size leaves the port's
    // former count in place.
    if (samples < PSP_AUDIO_SAMPLE_MIN || samples > PSP_AUDIO_SAMPLE_MAX || samples % 64 != 0) {
        return kErrorWaveInvalidSize;
    }
    p->sampleCount = samples;
    return 0;
}

int sceWaveAudioWriteBlocking(int port, int leftVolume, int rightVolume, const void* buffer) {
    int err = 0;
    host::OutputChannel* p = host::port(port, err);
    if (!p) {
        return err;
    }
    if (leftVolume < 0 || leftVolume > PSP_AUDIO_VOLUME_MAX || rightVolume < 0 ||
        rightVolume > PSP_AUDIO_VOLUME_MAX) {
        return kErrorWaveInvalidVolume;
    }
    const int r =
        host::writeOutput(*p, leftVolume, rightVolume, buffer, true, kErrorAudioChannelBusy);
    // Callers see 0 or a negative error, not the writer's own success value.
    return r < 0 ? r : 0;
}

int sceWaveAudioGetRestSample(int port) {
    int err = 0;
    host::OutputChannel* p = host::port(port, err);
    return p ? p->rest() : err;
}
