/*
 * Answers the battle's questions about debug switches. An installed reader decides alone; without
 * one the menu entry is looked up by label, the group being ignored, and the run's setting can
 * raise a zero to 1.
 */
#include "tarn/slg/core/SlgDebug.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/base/HostOptions.h"
#include "platform/base/SettingKeys.h"
#include "tarn/vok/SlgDebugMenu.h"

namespace {
SlgDebugReader g_reader = nullptr;

// The battle debug menu's switches a run turns on from the start: their labels, separated by
// commas, spaces left out or kept ("--set tarn.debug_switches=CalcDamageLog").
const host::SettingKey kDebugSwitchesKey{"tarn.debug_switches"};

std::string withoutSpaces(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

bool switchedOnBySetting(const char* name) {
    const std::string list = host::setting(kDebugSwitchesKey.key, "");
    if (list.empty())
        return false;
    const std::string label = withoutSpaces(name);
    // A missing comma makes end the list's length, so the next start lies past it and the loop
    // stops. For "A,B" the entries start at 0 and 2, then at is 4 and exceeds 3.
    for (size_t at = 0; at <= list.size();) {
        const size_t end = std::min(list.find(',', at), list.size());
        if (withoutSpaces(std::string_view(list).substr(at, end - at)) == label)
            return true;
        at = end + 1;
    }
    return false;
}
}  // namespace

void SlgSetDebugReader(SlgDebugReader reader) {
    g_reader = reader;
}

DebugValue SlgGetDebugValue(const char* group, const char* name) {
    if (g_reader)
        return g_reader(group, name);
    const DebugValue v = SlgDebugMenu::GetValueByLabel(name);
    // The setting can only turn a switch on: a nonzero menu value, or one of another type, is
    // returned untouched.
    if (v.type == DebugValue::kInt && v.payload.i == 0 && name && switchedOnBySetting(name))
        return DebugValue::Int(1);
    return v;
}

int SlgIsDebugSwitchOn(const char* group, const char* name) {
    return SlgGetDebugValue(group, name).GetInt() != 0;
}
