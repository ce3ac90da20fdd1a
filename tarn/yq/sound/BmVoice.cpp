#include "tarn/yq/sound/BmVoice.h"

#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

int32_t g_streamState = 0;
int32_t g_streamId = -1;

}  // namespace

void BmVoice::PlayStream(int32_t id, float volume, int32_t fade) {
    BmSoundRecord("PlayStream", id, fade, volume * 0.85f, 0);
    if (id < 0 || id >= kStreamCount) {
        YqPrintf("[BmVoice] error: stream id %d is not exist.\n", id);
        return;
    }
    g_streamId = id;
    g_streamState = 1;
}

void BmVoice::StopStream(int32_t fade) {
    BmSoundRecord("StopStream", fade, 0, 0, 0);
    g_streamState = 0;
    g_streamId = -1;
}

int32_t BmVoice::CheckPlayStream() {
    return g_streamState > 0 ? 1 : 0;
}

int32_t BmVoice::GetStreamState() {
    return g_streamState;
}

void BmVoice::StopVoice(int32_t fade) {
    BmSoundRecord("StopVoice", fade, 0, 0, 0);
}

void BmVoice::Reset() {
    g_streamState = 0;
    g_streamId = -1;
}

void BmVoice::SetStreamState(int32_t state) {
    g_streamState = state;
}
