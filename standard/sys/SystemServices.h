#pragma once
// The least of the system services that the application object creates in its fixed order:
// the file device with its data roots, the texture manager, the tutorial trigger, the system
// font and the sound system's per-frame step. The files issue completes them.
#include <cstdint>

#include "standard/app/MemoryManager.h"

class FileDevice {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr const char* kDiscRoot = "disc0:/PSP_GAME/USRDIR/";
    static constexpr const char* kDataRoot = "disc0:/PSP_GAME/USRDIR/append/korvath/";
    static constexpr const char* kInstallRoot = "ms0:/PSP/SAVEDATA/XKTS40217DAT/";
    static constexpr const char* kGameRoot = "ms0:/PSP/GAME/XKTS40217/";
    virtual ~FileDevice() = default;
};

class TextureManager {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int kBuckets = 256;
    virtual ~TextureManager() = default;
    void Init();
    void Term();
    int32_t Count() const { return count_; }

  private:
    void* buckets_[kBuckets] = {};
    int32_t count_ = 0;
};

class TutorialTrigger {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~TutorialTrigger() = default;
};

class SystemFont {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~SystemFont() = default;
    void Init() { initialised_ = 1; }
    void Term() { initialised_ = 0; }
    bool IsInitialised() const { return initialised_ != 0; }

  private:
    int32_t initialised_ = 0;
};

// Sound system: per-frame step and termination.
void sound_update();
void sound_term();
