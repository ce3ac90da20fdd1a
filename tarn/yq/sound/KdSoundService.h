#pragma once
// The sound server's operations as the game sound interface (BmSound, BmVoice) reaches them.
// The server (tarn/yq/sound/server, above the framework) installs itself while it exists; with
// none installed every call of the interface answers its failure value.
#include <cstdint>

class KdSoundService {
  public:
    virtual ~KdSoundService() = default;

    // Sheets (files under "/data/resource/sound/se").
    virtual int32_t LoadSeSheet(const char* file, int32_t sheet, int32_t portGroup) = 0;
    virtual void PurgeSeSheet(int32_t sheet, int32_t force) = 0;
    virtual int32_t IsSeLoadDone(int32_t sheet) = 0;
    virtual int32_t IsSeSheetLoaded(int32_t sheet) = 0;
    // Voice packs (files under "/data/resource/sound/voice").
    virtual int32_t LoadVoicePack(const char* file, int32_t pack) = 0;
    virtual int32_t IsVoicePackLoaded(int32_t pack) = 0;
    virtual void ReleaseVoicePacks() = 0;
    // Stream channels (0 music and streamed effects, 1 voices).
    virtual int32_t PlayStream(int32_t channel, int32_t priority, int32_t index, int32_t file,
                               float volume, float fadeOut, float fadeIn) = 0;
    virtual int32_t PlayPackVoice(int32_t pack, int32_t request, int32_t voice, int32_t priority,
                                  float volume, float fadeOut) = 0;
    virtual int32_t StopChannel(int32_t channel, float time) = 0;
    virtual int32_t IsChannelBusy(int32_t channel) = 0;
    virtual int32_t GetChannelStatus(int32_t channel) = 0;
    virtual int32_t GetChannelIndex(int32_t channel) = 0;
    virtual void SetChannelPan(int32_t channel, float pan) = 0;
    // Music: `file` is the first part's name under "/data/resource/sound/bgm".
    virtual int32_t LoadBgm(int32_t id, const char* file, float fade) = 0;
    virtual void StartBgm() = 0;
    virtual void FadeOutBgm(float time) = 0;
    virtual int32_t GetBgmId() = 0;
    virtual int32_t IsBgmPlaying() = 0;
    virtual int32_t GetBgmStatus() = 0;
    // A new music level offset: the music level ramps to it from where it stands.
    virtual void SetMusicLevelOffset(float offset) = 0;
    // Effects: the handle, 0 when not started.
    virtual int32_t PlaySe(int32_t portGroup, int32_t id, int32_t sheet, int32_t ignoreCategory,
                           float volume, float pan) = 0;
    virtual int32_t PlaySe3D(int32_t portGroup, int32_t id, int32_t sheet, const float* position,
                             int32_t keepWhileSilent, int32_t attenuation, float volume,
                             float fixedRatio) = 0;
    virtual int32_t StopSe(int32_t handle, int32_t keepTracking) = 0;
    virtual int32_t SetSeVolume(int32_t handle, float volume) = 0;
    virtual int32_t IsSePlaying(int32_t handle) = 0;
    virtual void StopAllSe(int32_t keepTracking) = 0;
};

// The installed server, or null.
KdSoundService* KdSoundGetService();
void KdSoundSetService(KdSoundService* service);
