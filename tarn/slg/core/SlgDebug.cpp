#include "tarn/slg/core/SlgDebug.h"

#include "tarn/vok/SlgDebugMenu.h"

namespace {
SlgDebugReader g_reader = nullptr;
}  // namespace

void SlgSetDebugReader(SlgDebugReader reader) {
    g_reader = reader;
}

DebugValue SlgGetDebugValue(const char* group, const char* name) {
    return g_reader ? g_reader(group, name) : SlgDebugMenu::GetValueByLabel(name);
}

int SlgIsDebugSwitchOn(const char* group, const char* name) {
    return SlgGetDebugValue(group, name).GetInt() != 0;
}
