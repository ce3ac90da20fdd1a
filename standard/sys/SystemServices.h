#pragma once
// The least of the system services that the application object creates in its fixed order:
// the file device with its data roots, the texture manager, the tutorial trigger, the system
// font and the sound system's per-frame step. The files issue completes them.
#include <cstdint>

#include "standard/app/MemoryManager.h"
#include "standard/sys/FileDevice.h"
#include "standard/sys/TextureManager.h"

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
