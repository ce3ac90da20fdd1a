#pragma once
// The battle debug menu's switches as the battle reads them: a value by group and name through
// the reader the debug menu installs; 0 while no reader is installed.
#include "tarn/vok/DebugValue.h"

using SlgDebugReader = DebugValue (*)(const char* group, const char* name);
void SlgSetDebugReader(SlgDebugReader reader);
DebugValue SlgGetDebugValue(const char* group, const char* name);
// The integer of a switch (0 off).
int SlgIsDebugSwitchOn(const char* group, const char* name);
