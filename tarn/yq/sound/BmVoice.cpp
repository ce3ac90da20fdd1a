/*
 * Starts, stops and queries voices on channel 1 and streams on channel 0 of the sound server. No
 * state is kept here: the server is fetched anew on each call that needs it. PlayVoice prefers the
 * archive table and falls back to voice packs, which LoadVoicePack has to bring in beforehand.
 */
#include "tarn/yq/sound/BmVoice.h"

#include <cstdio>

#include "tarn/yq/sound/BmSoundTables.h"
#include "tarn/yq/sound/KdSoundService.h"

int32_t BmVoice::PlayVoice(int32_t id, int32_t priority, float volume, float fadeOut) {
    KdSoundService* s = KdSoundGetService();
    if (!s)
        return 0;
    // A voice in the table is settled here: the server's answer is returned even when it is 0, and
    // the packs are not tried.
    if (const BmVoiceRow* row = FindVoice(id))
        return s->PlayStream(1, priority, id, row->file, volume, fadeOut, 0.0f);
    // Names the voice by its id and passes -1 for pack and request, the reverse of PlayPackVoice,
    // which passes -1 for the voice id.
    if (s->PlayPackVoice(-1, -1, id, priority, volume, fadeOut))
        return 1;
    BmSoundLogError("[BmVoice] error: voice id %d is not exist.\n", id);
    return 0;
}

int32_t BmVoice::PlayPackVoice(int32_t pack, int32_t request, int32_t priority, float volume,
                               float fadeOut) {
    KdSoundService* s = KdSoundGetService();
    if (!s)
        return 0;
    if (s->PlayPackVoice(pack, request, -1, priority, volume, fadeOut))
        return 1;
    BmSoundLogError("[BmVoice] error: voice req id %d is not exist.\n", request);
    return 0;
}

void BmVoice::StopVoice(float fade) {
    if (KdSoundService* s = KdSoundGetService())
        s->StopChannel(1, fade);
}

int32_t BmVoice::IsVoicePlaying() {
    KdSoundService* s = KdSoundGetService();
    return s ? s->IsChannelBusy(1) : 0;
}

int32_t BmVoice::GetVoiceStatus() {
    KdSoundService* s = KdSoundGetService();
    return s ? s->GetChannelStatus(1) : 0;
}

int32_t BmVoice::GetVoiceIndex() {
    KdSoundService* s = KdSoundGetService();
    return s ? s->GetChannelIndex(1) : -1;
}

void BmVoice::SetVoicePan(float pan) {
    if (KdSoundService* s = KdSoundGetService())
        s->SetChannelPan(1, pan);
}

// Looks only in the archive table and needs no server; a voice that exists only in a loaded pack
// answers 0.
int32_t BmVoice::Exists(int32_t id) {
    return FindVoice(id) ? 1 : 0;
}

int32_t BmVoice::LoadVoicePack(int32_t pack) {
    KdSoundService* s = KdSoundGetService();
    if (!s)
        return 0;
    char file[32];
    // Pack 12 gives "tn_voice_0012.mvp". Even the longest int32_t, 11 characters, makes a name of
    // 24 and fits.
    std::snprintf(file, sizeof file, "tn_voice_%04d.mvp", pack);
    return s->LoadVoicePack(file, pack);
}

int32_t BmVoice::IsVoicePackLoaded(int32_t pack) {
    KdSoundService* s = KdSoundGetService();
    return s ? s->IsVoicePackLoaded(pack) : 0;
}

void BmVoice::ReleaseVoicePacks() {
    if (KdSoundService* s = KdSoundGetService())
        s->ReleaseVoicePacks();
}

int32_t BmVoice::PlayStream(int32_t id, float volume, float fadeOut) {
    KdSoundService* s = KdSoundGetService();
    if (!s)
        return 0;
    const BmStreamRow* row = FindStream(id);
    if (!row) {
        BmSoundLogError("[BmVoice] error: stream id %d is not exist.\n", id);
        return 0;
    }
    // Streams are scaled down, so volume 1.0 reaches the server as 0.85, while voices pass
    // unscaled. The server gets both the stream id and its archive index, for example 21 and 2.
    return s->PlayStream(0, 0, id, row->file, volume * 0.85f, fadeOut, 0.0f);
}

void BmVoice::StopStream(float fade) {
    if (KdSoundService* s = KdSoundGetService())
        s->StopChannel(0, fade);
}

int32_t BmVoice::IsStreamPlaying() {
    KdSoundService* s = KdSoundGetService();
    return s ? s->IsChannelBusy(0) : 0;
}

int32_t BmVoice::GetStreamStatus() {
    KdSoundService* s = KdSoundGetService();
    return s ? s->GetChannelStatus(0) : 0;
}
