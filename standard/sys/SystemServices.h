#pragma once
// The system services that the application object creates in its fixed order: the file device
// with its data roots (FileDevice.h), the texture manager (TextureManager.h), and the tutorial
// trigger, the system font and the sound system's per-frame step, which are kept to what the
// frame calls. The file objects and their manager are in FileBase.h and FileManager.h, pad
// input in InputManager.h, the system modules in ModuleSet.h.
// Module of the system services; it may use the program core, the pack reader, the season
// data, platform/io, platform/umd, platform/font, platform/ge, platform/ctrl, platform/utility,
// platform/module, platform/kernel and platform/sdk.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/sys/FileDevice.h"
#include "standard/sys/SystemFont.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/TutorialTrigger.h"

// Sound system: per-frame step and termination.
void sound_update();
void sound_term();
