#pragma once
// The console's system utilities: the message dialog, save data, the on-screen keyboard, the
// screenshot and the web viewer (with the network libraries it starts), all on one common
// frame (start, status, update, shutdown; one at a time), drawn over the game through the GE
// with text from the system font, answered with the pad (scripted headless); and the system
// parameters. Saves and pictures live in the memory-stick folder, written through sceIo.
// Module of the host layer; it may use platform/base, platform/mem, platform/kernel,
// platform/io, platform/ctrl, platform/display, platform/ge, platform/backend, platform/font
// and platform/module.
#include "platform/utility/HtmlViewer.h"
#include "platform/utility/MsgDialog.h"
#include "platform/utility/NetLibraries.h"
#include "platform/utility/Osk.h"
#include "platform/utility/SaveData.h"
#include "platform/utility/Screenshot.h"
#include "platform/utility/SystemParam.h"
#include "platform/utility/UtilityCommon.h"
