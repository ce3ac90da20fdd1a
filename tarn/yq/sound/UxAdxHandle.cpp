/*
 * Drives one playback handle of the kit, either ADX or ATRAC3plus, through a single set of calls.
 * A create call tears down whatever the object held, obtains a work area, makes the kit handle and
 * sets it to the maximum level; starts, stops and level changes then go to whichever of the two
 * kit pointers is set. A fade is only recorded when it is requested and advances in Update, which
 * also refreshes the cached status and error, so Update has to be called regularly.
 */
#include "tarn/yq/sound/UxAdxHandle.h"

#include <cmath>
#include <cstring>

#include "tarn/yq/YqHeap.h"
#include "tarn/yq/sound/Ux.h"
#include "tarn/yq/sound/UxLayer.h"

namespace {

int32_t clampRaw(int32_t raw) {
    return raw > 0 ? 0 : (raw < ADXT_MIN_VOL ? ADXT_MIN_VOL : raw);
}

}  // namespace

UxAdxHandle::UxAdxHandle(int32_t index) : index_(index) {
    std::memcpy(tag_, "BASE", 4);
}

UxAdxHandle::~UxAdxHandle() {
    Destroy();
    std::memcpy(tag_, "DEAD", 4);
}

// With 2 channels at 44100 and 1 stream, one stream needs 2 * 44 * 25000 / 44 = 50000 bytes; two
// of them plus 2048 divide down to 49 sectors, or 100352 bytes, and the per-channel part and tail
// bring the total to 133604.
int32_t UxAdxHandle::WorkSize(int32_t channels, int32_t rate, int32_t streams) {
    const int32_t perStream = channels * (rate / 1000) * 25000 / 44;
    return 2048 * ((perStream * (streams + 1) + 2048) / 2048) + 16576 * channels + 100;
}

// The curve is quadratic: with a range of 0 to -960, level 0.5 gives d = 0.5 and -960 * 0.25 =
// -240, which is -24 dB. Exactly 0 bypasses the curve and takes the kit's own minimum.
int32_t UxAdxHandle::LevelToKit(float level, int16_t maxLevel, int16_t minLevel) {
    if (level == 0.0f)
        return ADXT_MIN_VOL;
    float c = level > 1.0f ? 1.0f : level;
    if (c < 0.0f)
        c = 0.0f;
    const float d = 1.0f - c;
    return int32_t(float(maxLevel) + float(minLevel - maxLevel) * (d * d));
}

float UxAdxHandle::KitToLevel(int32_t raw, int16_t maxLevel, int16_t minLevel) {
    // Equal limits would divide by zero below.
    if (raw == ADXT_MIN_VOL || minLevel == maxLevel)
        return 0.0f;
    // Inverse of LevelToKit: -240 in a range of 0 to -960 gives q = 0.25 and level 0.5. A raw
    // value above maxLevel makes q negative, which is held at 0 so the root stays defined.
    const float q = float(raw - maxLevel) / float(minLevel - maxLevel);
    return 1.0f - std::sqrt(q < 0.0f ? 0.0f : q);
}

int32_t UxAdxHandle::TakeWork(void* work, int32_t size) {
    workSize_ = size;
    // A caller's buffer must hold at least `size` bytes, because that is the size the kit is told.
    // It stays the caller's: kOwnsWork is set only for the heap block, and Destroy frees nothing
    // without it.
    if (work) {
        work_ = work;
        return 0;
    }
    work_ = YqAlloc(uint32_t(size));
    if (!work_)
        return kUxErrorNoKitHandle;
    flags_ |= kOwnsWork;
    return 0;
}

int32_t UxAdxHandle::CreateAdx(int32_t channels, int32_t rate, int32_t streams, void* work,
                               int32_t reloadSectors, int16_t maxLevel, int16_t minLevel) {
    Destroy();
    const int32_t size = WorkSize(channels, rate, streams);
    if (TakeWork(work, size) != 0)
        return kUxErrorNoKitHandle;
    channels_ = channels;
    streams_ = streams;
    rate_ = rate;
    kind_ = 0;
    adx_ = adxt_Create(channels, work_, size);
    if (!adx_) {
        // Also frees the work area if TakeWork took it from the heap.
        Destroy();
        return kUxErrorNoKitHandle;
    }
    maxLevel_ = maxLevel;
    minLevel_ = minLevel;
    SetRaw(maxLevel_);
    if (reloadSectors > 0)
        adxt_SetReloadSct(adx_, reloadSectors);
    flags_ |= kCreated;
    return 0;
}

int32_t UxAdxHandle::CreateAtrac(int32_t channels, int32_t decoderSlot, int32_t streams,
                                 bool onMemory, void* work, int16_t maxLevel, int16_t minLevel) {
    Destroy();
    // Playing from memory uses a fixed size, whatever the channel and stream counts.
    const int32_t size = onMemory ? kWorkSizeOnMemory : WorkSize(channels, 44100, streams);
    if (TakeWork(work, size) != 0)
        return kUxErrorNoKitHandle;
    channels_ = channels;
    streams_ = streams;
    rate_ = 44100;
    kind_ = 1;
    atrac_ = ADXATR_Create(channels, work_, size, decoderSlot);
    if (!atrac_) {
        Destroy();
        return kUxErrorNoKitHandle;
    }
    maxLevel_ = maxLevel;
    minLevel_ = minLevel;
    SetRaw(maxLevel_);
    flags_ |= kCreated;
    return 0;
}

void UxAdxHandle::Destroy() {
    // The kit handle goes first because it still uses the work area released below.
    if (adx_)
        adxt_Destroy(adx_);
    if (atrac_)
        ADXATR_Destroy(atrac_);
    adx_ = nullptr;
    atrac_ = nullptr;
    if ((flags_ & kOwnsWork) && work_)
        YqFree(work_);
    work_ = nullptr;
    workSize_ = 0;
    status_ = 0;
    error_ = 0;
    flags_ = 0;
}

int32_t UxAdxHandle::StartAfs(int32_t partitionId, int32_t fileIndex) {
    if (!HasKitHandle()) {
        uxLogError("[Ux] ADX handle is not create.\n");
        return 0;
    }
    // A fade left running could stop the new sound at its end. Cancelling leaves the level where
    // the fade had brought it.
    CancelFade();
    if (adx_) {
        adxt_StartAfs(adx_, partitionId, fileIndex);
    } else {
        ADXATR_SetLoopSw(atrac_, 0);
        ADXATR_StartAfs(atrac_, partitionId, fileIndex);
    }
    return 1;
}

int32_t UxAdxHandle::StartMem(const void* data) {
    if (!HasKitHandle()) {
        uxLogError("[Ux] ADX handle is not create.\n");
        return 0;
    }
    CancelFade();
    if (adx_)
        adxt_StartMem2(adx_, data);
    else
        ADXATR_StartMem2(atrac_, data);
    return 1;
}

int32_t UxAdxHandle::Stop() {
    if (!HasKitHandle())
        return kUxErrorNoKitHandle;
    CancelFade();
    return adx_ ? adxt_Stop(adx_) : ADXATR_Stop(atrac_);
}

int32_t UxAdxHandle::SetRaw(int32_t raw) {
    raw = clampRaw(raw);
    if (adx_)
        return adxt_SetOutVol(adx_, raw);
    if (atrac_)
        return ADXATR_SetOutVol(atrac_, raw);
    return kUxErrorNoKitHandle;
}

// Kept apart from SetLevel so that Update can step a fade without cancelling it.
int32_t UxAdxHandle::ApplyLevel(float level) {
    if (!HasKitHandle())
        return kUxErrorNoKitHandle;
    SetRaw(LevelToKit(level, maxLevel_, minLevel_));
    return 0;
}

int32_t UxAdxHandle::SetLevel(float level) {
    CancelFade();
    return ApplyLevel(level);
}

float UxAdxHandle::GetLevel() const {
    if (adx_)
        return KitToLevel(adxt_GetOutVol(adx_), maxLevel_, minLevel_);
    if (atrac_)
        return KitToLevel(ADXATR_GetOutVol(atrac_), maxLevel_, minLevel_);
    return 0.0f;
}

int32_t UxAdxHandle::SetPan(float pan) {
    // Pan exists only for the ADX player; an ATRAC3plus handle gets the error as well.
    if (!adx_) {
        uxLogError("[Ux] ADX handle is not create.\n");
        return kUxErrorNoKitHandle;
    }
    const float x = pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan);
    // Truncates toward zero, so a pan of 0.5 becomes 7.
    const int32_t value = int32_t(15.0f * x);
    if (channels_ == 2) {
        adxt_SetOutPan(adx_, 0, ADXT_PAN_AUTO);
        adxt_SetOutPan(adx_, 1, ADXT_PAN_AUTO);
    } else {
        adxt_SetOutPan(adx_, 0, value);
    }
    return 0;
}

int32_t UxAdxHandle::Fade(bool stopAtEnd, float duration, float target) {
    // Fades shorter than two time steps take effect at once.
    if (duration < 2.0f) {
        CancelFade();
        const int32_t r = SetLevel(target);
        return stopAtEnd ? Stop() : r;
    }
    CancelFade();
    if (stopAtEnd)
        flags_ |= kStopAtFadeEnd;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = duration;
    // Starting from the level read back from the kit lets a new fade take over from a running one
    // without a jump.
    fadeStart_ = GetLevel();
    fadeEnd_ = target;
    flags_ |= kFading;
    if (fadeEnd_ > fadeStart_)
        flags_ |= kFadeRises;
    return 0;
}

bool UxAdxHandle::Update(float timeStep) {
    if (!HasKitHandle())
        return true;
    if (adx_) {
        const int32_t code = adxt_GetErrCode(adx_);
        if (code != 0) {
            flags_ |= kError;
            // Codes other than -1 and -2 are folded into -999.
            error_ = code == -1 ? -1 : (code == -2 ? -2 : -999);
        } else {
            flags_ &= ~kError;
            error_ = 0;
        }
    } else {
        flags_ &= ~kError;
        error_ = 0;
    }
    if (flags_ & kFading) {
        fadeElapsed_ += timeStep;
        // From 0 to 1 over a duration of 4 with a time step of 1, successive updates set 0.25,
        // 0.5, 0.75 and 1.
        ApplyLevel(fadeStart_ + (fadeEnd_ - fadeStart_) * fadeElapsed_ / fadeDuration_);
        if (!(fadeElapsed_ < fadeDuration_)) {
            // Must be read before CancelFade clears the flag.
            const bool stop = flags_ & kStopAtFadeEnd;
            CancelFade();
            fadeElapsed_ = 0.0f;
            if (stop)
                Stop();
        }
    }
    // Read after the fade step, so a stop made there is already visible in this result.
    status_ = adx_ ? adxt_GetStat(adx_) : ADXATR_GetStat(atrac_);
    return status_ == ADXT_STAT_STOP || status_ == ADXT_STAT_PLAYEND;
}
