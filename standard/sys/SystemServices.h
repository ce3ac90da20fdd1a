#pragma once
// The system services that the application object creates in its fixed order: the file device
// with its data roots (FileDevice.h), the texture manager (TextureManager.h), the tutorial
// trigger (TutorialTrigger.h), the system font (SystemFont.h) and the sound system (sound.h).
// Texts are in MessageTexts.h and Font.h. The file objects and their manager are in FileBase.h and
// FileManager.h, pad input in InputManager.h, the system modules in ModuleSet.h. Module of the
// system services; it may use the program core, the pack reader, the season data, platform/io,
// platform/umd, platform/font, platform/ge, platform/audio, platform/ctrl, platform/utility,
// platform/module, platform/kernel and platform/sdk.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/sys/FileDevice.h"
#include "standard/sys/SystemFont.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/sys/sound.h"
