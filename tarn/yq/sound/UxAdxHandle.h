#pragma once
// One stream handle of the sound layer: drives one handle of the kit's ADX or ATRAC3plus
// player, maps a linear level 0..1 onto the kit's range in tenths of a decibel, and runs timed
// fades counted in the layer's time steps.
#include <cstdint>

#include "platform/kit/AdxPlayer.h"
#include "platform/kit/AtracPlayer.h"

class UxAdxHandle {
  public:
    static constexpr uint32_t kOwnsWork = 0x1;
    static constexpr uint32_t kError = 0x2;
    static constexpr uint32_t kFading = 0x8;
    static constexpr uint32_t kFadeRises = 0x10;
    static constexpr uint32_t kStopAtFadeEnd = 0x20;
    static constexpr uint32_t kCreated = 0x80;
    static constexpr int32_t kWorkSizeOnMemory = 147936;

    explicit UxAdxHandle(int32_t index);
    virtual ~UxAdxHandle();
    UxAdxHandle(const UxAdxHandle&) = delete;
    UxAdxHandle& operator=(const UxAdxHandle&) = delete;

    // Work-area bytes of an ADX handle.
    static int32_t WorkSize(int32_t channels, int32_t rate, int32_t streams);
    // Kit level for a linear level, and back.
    static int32_t LevelToKit(float level, int16_t maxLevel, int16_t minLevel);
    static float KitToLevel(int32_t raw, int16_t maxLevel, int16_t minLevel);

    int32_t CreateAdx(int32_t channels, int32_t rate, int32_t streams, void* work,
                      int32_t reloadSectors, int16_t maxLevel, int16_t minLevel);
    int32_t CreateAtrac(int32_t channels, int32_t decoderSlot, int32_t streams, bool onMemory,
                        void* work, int16_t maxLevel, int16_t minLevel);
    void Destroy();
    int32_t StartAfs(int32_t partitionId, int32_t fileIndex);
    int32_t StartMem(const void* data);
    int32_t Stop();
    int32_t SetLevel(float level);  // cancels a fade
    float GetLevel() const;
    int32_t SetPan(float pan);
    int32_t Fade(bool stopAtEnd, float duration, float target);
    // Error word, fade step and status; true when the handle is idle (stopped, ended or empty).
    bool Update(float timeStep);

    bool HasKitHandle() const { return adx_ || atrac_; }
    int32_t GetStatus() const { return status_; }
    int32_t GetError() const { return error_; }
    uint32_t GetFlags() const { return flags_; }
    int32_t GetWorkSize() const { return workSize_; }
    int32_t GetKind() const { return kind_; }
    const char* GetTag() const { return tag_; }
    int32_t GetIndex() const { return index_; }
    ADXT GetAdx() const { return adx_; }
    ADXATR GetAtrac() const { return atrac_; }

  private:
    int32_t ApplyLevel(float level);
    int32_t SetRaw(int32_t raw);
    int32_t TakeWork(void* work, int32_t size);
    void CancelFade() { flags_ &= ~(kFading | kFadeRises | kStopAtFadeEnd); }

    char tag_[4];
    int32_t index_;
    ADXT adx_ = nullptr;
    ADXATR atrac_ = nullptr;
    int32_t status_ = 0;
    void* work_ = nullptr;
    int32_t workSize_ = 0;
    int32_t channels_ = 2;
    int32_t streams_ = 1;
    int32_t rate_ = 48000;
    int32_t error_ = 0;
    int16_t maxLevel_ = 0;
    int16_t minLevel_ = -960;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    float fadeStart_ = 0;
    float fadeEnd_ = 0;
    int32_t kind_ = 0;
    uint32_t flags_ = 0;
};
