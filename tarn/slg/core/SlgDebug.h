#pragma once
// The battle debug menu's switches as the battle reads them: a value by group and name, from
// the installed reader or else the menu's entry of that label; a switch the menu leaves at 0 is
// on when the run's setting "tarn.debug_switches" lists its label; 0 otherwise.
#include "tarn/vok/DebugValue.h"

using SlgDebugReader = DebugValue (*)(const char* group, const char* name);
void SlgSetDebugReader(SlgDebugReader reader);
DebugValue SlgGetDebugValue(const char* group, const char* name);
// The integer of a switch (0 off).
int SlgIsDebugSwitchOn(const char* group, const char* name);
