#pragma once
// The sound server: the process "SoundServer" that owns the game's sound state on the sound
// layer. Two stream channels (0 music and streamed effects from "TN_STREAM.AFS" or music in
// memory, 1 voices from "TN_VOICE.AFS" or voice packs), effect sheets bound to ports 1 to 3,
// 32 sound objects for playing effects, music loaded part by part into a memory area, voice
// packs, category levels and masters, the switch to volatile memory and the release of sound
// data when the memory or the power manager asks for it.
// Module of tarn_psp above the framework; it may use tarn/framework, tarn/sv, tarn/yq and the
// sound layer. The game reaches it through BmSound and BmVoice (KdSoundService).
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/sv/layers/WjSound.h"
#include "tarn/yq/sound/BmSoundData.h"
#include "tarn/yq/sound/KdSoundLevels.h"
#include "tarn/yq/sound/KdSoundService.h"
#include "tarn/yq/sound/Ux.h"

class YqAfsPartitionLoader;
class KdSoundVmClient;
class KdSoundPowerClient;

// One playing effect.
class SoundObject : public WjSound {
  public:
    static constexpr uint16_t kActive = 0x8000;
    static constexpr uint16_t kKeepWhileSilent = 0x200;
    static constexpr uint16_t kRestartPending = 0x100;
    static constexpr uint16_t kLevelDue = 0x80;
    static constexpr uint16_t kIgnoreCategory = 0x40;
    static constexpr uint16_t kPositioned = 0x4;
    static constexpr uint16_t kPanChanged = 0x2;
    static constexpr uint16_t kVolumeChanged = 0x1;

    // The added fields back to their start values.
    void Clear();

    float restartTimer = 0.0f;
    uint16_t word0 = 0;
    uint16_t word1 = 0;
    uint16_t state = 0;
    int32_t handle = 0;
    int32_t effectId = -1;
    int32_t serial = 0;
    int16_t port = 0;
    uint8_t byte0 = 0;
    uint8_t kind = 0;  // 0 two-dimensional, 2 positioned
    float master = 1.0f;
    int32_t attenuation = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    int32_t objectDirection = 0;
    float fixedRatio = -1.0f;
    UxCueParam param{};
};

class KdSoundServer : public Task, public KdSoundService {
  public:
    // Flags.
    static constexpr uint32_t kReleaseRequested = 0x1000;
    static constexpr uint32_t kVolatileMode = 0x4000;
    static constexpr uint32_t kSheetsLoading = 0x40;
    static constexpr uint32_t kMusicLoading = 0x80;
    static constexpr uint32_t kPacksLoading = 0x20;
    static constexpr uint32_t kMusicStartPending = 0x100;
    static constexpr uint32_t kMusicFading = 0x200;
    static constexpr uint32_t kMusicSwitching = 0x400;
    static constexpr uint32_t kMusicOnMemory = 0x800;
    static constexpr uint32_t kMusicMasterChanged = 0x1;
    static constexpr uint32_t kEffectMasterChanged = 0x2;
    static constexpr uint32_t kVoiceMasterChanged = 0x4;
    static constexpr uint32_t kReady = 0x10000000;
    // Boot states.
    static constexpr int16_t kBootArchives = 0;
    static constexpr int16_t kBootHandles = 1;
    static constexpr int16_t kBootFailed = -1;
    static constexpr int16_t kBootWaitIdle = 1000;
    static constexpr int16_t kBootSwitchMemory = 1001;
    static constexpr int16_t kBootSuspended = 2000;

    static constexpr int kObjects = 32;
    static constexpr uint32_t kMusicAreaSize = 0x100000;
    static constexpr uint32_t kEffectAreaSize = 0x80000;

    struct Sheet {
        uint64_t resource = 0;
        uint8_t* placed = nullptr;
        int32_t bank = 0;
        int32_t sheet = 0;
        int32_t portGroup = 0;
        int32_t loadStep = 0;
        int32_t done = 0;
        Sheet* next = nullptr;
    };
    struct Pack {
        uint64_t resource = 0;
        uint8_t* placed = nullptr;
        int32_t pack = 0;
        Pack* next = nullptr;
    };
    struct Channel {
        YqAfsPartitionLoader* loader = nullptr;
        void* work = nullptr;
        const void* queuedData = nullptr;
        int32_t category = 0;
        int32_t current = -1;
        int32_t queued = -1;
        int32_t queuedFile = -1;
        float queuedFadeIn = 0.0f;
        int32_t playing = 0;
        int32_t stopping = 0;
        float volume = 1.0f;
        int32_t priority = 0;
        // Set by a start: the handle's status is read again by the layer's next update, so
        // the step right after a start does not take the old status for an end.
        int32_t fresh = 0;
    };

    KdSoundServer(Task* parent, int32_t first, int32_t second);
    ~KdSoundServer() override;

    void Phase2Begin() override;
    void DebugUpdateBegin() override;
    void DebugDrawBegin() override;

    // ---- KdSoundService ----
    int32_t LoadSeSheet(const char* file, int32_t sheet, int32_t portGroup) override;
    void PurgeSeSheet(int32_t sheet, int32_t force) override;
    int32_t IsSeLoadDone(int32_t sheet) override;
    int32_t IsSeSheetLoaded(int32_t sheet) override;
    int32_t LoadVoicePack(const char* file, int32_t pack) override;
    int32_t IsVoicePackLoaded(int32_t pack) override;
    void ReleaseVoicePacks() override;
    int32_t PlayStream(int32_t channel, int32_t priority, int32_t index, int32_t file, float volume,
                       float fadeOut, float fadeIn) override;
    int32_t PlayPackVoice(int32_t pack, int32_t request, int32_t voice, int32_t priority,
                          float volume, float fadeOut) override;
    int32_t StopChannel(int32_t channel, float time) override;
    int32_t IsChannelBusy(int32_t channel) override;
    int32_t GetChannelStatus(int32_t channel) override;
    int32_t GetChannelIndex(int32_t channel) override;
    void SetChannelPan(int32_t channel, float pan) override;
    int32_t LoadBgm(int32_t id, const char* file, float fade) override;
    void StartBgm() override;
    void FadeOutBgm(float time) override;
    int32_t GetBgmId() override;
    int32_t IsBgmPlaying() override;
    int32_t GetBgmStatus() override;
    int32_t PlaySe(int32_t portGroup, int32_t id, int32_t sheet, int32_t ignoreCategory,
                   float volume, float pan) override;
    int32_t PlaySe3D(int32_t portGroup, int32_t id, int32_t sheet, const float* position,
                     int32_t keepWhileSilent, int32_t attenuation, float volume,
                     float fixedRatio) override;
    int32_t StopSe(int32_t handle, int32_t keepTracking) override;
    int32_t SetSeVolume(int32_t handle, float volume) override;
    int32_t IsSePlaying(int32_t handle) override;
    void StopAllSe(int32_t keepTracking) override;

    // ---- Direct calls ----
    int32_t GetSheetBank(int32_t sheet) const;
    void SetBgmLevel(float level);
    void SetMusicLevelOffset(float offset) override { SetBgmLevel(offset); }
    void SetSeLevel(float level);
    void SetMusicMaster(float v);
    void SetEffectMaster(float v);
    void SetVoiceMaster(float v);
    void SetVolatileMode(int32_t on);
    int32_t IsReady() const { return (flags_ & kReady) != 0; }
    void RequestRelease();
    int32_t Suspend();
    int32_t Resume();
    // The sound test's effect area: every sheet is then placed there. Null purges the sheets
    // placed there and restores the normal 512 KB area.
    void SetTestArea(uint8_t* base, uint32_t capacity);

    uint32_t GetFlags() const { return flags_; }
    int16_t GetBootState() const { return bootState_; }
    const BmSoundArea& MusicArea() const { return music_; }
    const BmSoundArea& EffectArea() const { return effects_; }
    const BmSoundArea& VoiceArea() const { return voices_; }
    const Channel& GetChannel(int i) const { return channels_[i & 1]; }
    const SoundObject& GetObject(int i) const { return objects_[i]; }
    int32_t GetActiveCount() const { return activeCount_; }
    int32_t GetEffectSerial() const { return effectSerial_; }
    void SetEffectSerial(int32_t serial) { effectSerial_ = serial; }
    const Sheet* FirstSheet() const { return sheets_; }
    const KdSoundCategory& MusicCategory() const { return musicLevel_; }
    const KdSoundCategory& EffectCategory() const { return effectLevel_; }
    // The model layer's listener singleton (made by the server; null when that failed).
    WjSoundListener* Listener() const { return WjSoundListener::GetInstance(); }
    int32_t GetDebugDisplay() const { return debugDisplay_; }
    // The debug display's rings of every playing positioned effect, flat around the listener in
    // the current draw environment: its near distance, its far distance, and its level (on the
    // near ring at full level, on the far ring when silent). 1 when every ring was queued.
    int DrawListenerRings() const;

  private:
    bool bootStep();
    void frameStep();
    void releaseStep();
    void progressSheets();
    void progressMusic();
    void progressPacks();
    void updateObjects();
    void updateChannel0();
    void updateChannel1();
    void updateMusicFade();
    void startQueued(int ch);
    // A start on a channel that plays: -1 when the start goes on (the old item stopped or none),
    // 0 refused (a voice of no higher priority), 1 queued behind a fade-out.
    int32_t takeOver(int ch, int32_t priority, int32_t index, int32_t file, const void* data,
                     float fadeOut, float fadeIn);
    void playOnMemory(int32_t index, const void* data, float volume, float fadeOut, float fadeIn);
    void createStreamHandle(int ch);
    void resetChannel(int ch);
    float categoryLevel(int32_t category) const;
    float effectFactor(const SoundObject& o) const;
    int32_t startObject(SoundObject& o);
    void endObject(SoundObject& o);
    SoundObject* findObject(int32_t handle);
    SoundObject* takeObject();
    // A free object with the fields every effect sets (null when not ready or none is free).
    SoundObject* newObject(int32_t portGroup, int32_t id, int32_t sheet, float volume);
    void unlinkSheet(Sheet* s, bool release);
    void purgeAllSheets();
    void purgePlacedSheets();
    void forgetPacks();
    void allocNormalAreas();
    void freeNormalAreas();
    void takeVolatileAreas();
    bool channelsIdle() const;
    void stopChannelsNow();

    uint32_t flags_ = 0;
    int16_t bootState_ = kBootArchives;
    int16_t releaseState_ = 0;
    int32_t effectSerial_ = 0;
    int16_t activeCount_ = 0;
    Sheet* sheets_ = nullptr;
    Pack* packs_ = nullptr;
    int32_t musicId_ = -1;
    int32_t loadingId_ = -1;
    uint64_t musicResource_ = 0;
    int16_t partCount_ = 0;
    int16_t partsLoaded_ = 0;
    float fadeLeft_ = 0.0f;
    float fadeTotal_ = 0.0f;
    float resumeDelay_ = 0.0f;
    int32_t resumeId_ = -1;
    int32_t resumeKind_ = 0;  // 1 stream, 2 music
    BmSoundArea music_;
    BmSoundArea effects_;
    BmSoundArea voices_;
    uint8_t* normalMusic_ = nullptr;
    uint8_t* normalEffects_ = nullptr;
    Channel channels_[2];
    SoundObject objects_[kObjects];
    KdSoundCategory effectLevel_;
    KdSoundCategory musicLevel_;
    float musicMaster_ = 1.0f;
    float effectMaster_ = 1.0f;
    float voiceMaster_ = 1.0f;
    KdSoundVmClient* vm_ = nullptr;
    KdSoundPowerClient* power_ = nullptr;
    int32_t testSwitch_ = 0;
    int32_t debugDisplay_ = 0;
    int16_t savedBootState_ = 0;
    bool reported_ = false;
};

extern KdSoundServer* g_pKdSoundServer;

// Links the process entry "SoundServer" (and the sound test processes) into the program.
void KdSoundServerLink();

// A ring of `radius` flat around the listener (in its horizontal plane) in the current draw
// environment; 1 when queued.
int KdSoundDrawListenerRing(float radius, uint32_t colour);
