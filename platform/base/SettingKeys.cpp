/*
 * Keeps one process-wide list of setting names and tests command-line entries against it.
 * Declarations append to the list, lookups scan it linearly, and the check stops at the first
 * entry whose name is not there.
 */
#include "platform/base/SettingKeys.h"

#include <algorithm>

#include "platform/base/HostAllocator.h"

namespace host {

namespace {

// Filled at static initialisation, on the host thread; read-only afterwards.
HostVector<const char*>& keys() {
    // A function-local static is built on first use, so declarations made by other files' static
    // initialisers find a constructed list.
    static HostVector<const char*> list;
    return list;
}

}  // namespace

void acceptSettingKey(const char* key) {
    if (key != nullptr && *key != '\0' && !settingKeyAccepted(key))
        keys().push_back(key);
}

bool settingKeyAccepted(std::string_view key) {
    for (const char* k : keys()) {
        if (key == k)
            return true;
    }
    return false;
}

std::vector<std::string> acceptedSettingKeys() {
    std::vector<std::string> out(keys().begin(), keys().end());
    std::sort(out.begin(), out.end());
    return out;
}

bool checkSettingKeys(const std::vector<std::string>& settings, std::string& error) {
    for (const std::string& entry : settings) {
        // Without '=' find gives npos and the whole entry is the key; "language=1" gives
        // "language".
        const std::string_view key = std::string_view(entry).substr(0, entry.find('='));
        if (settingKeyAccepted(key))
            continue;
        error = "unknown --set key '" + std::string(key) + "' (known keys:";
        const std::vector<std::string> known = acceptedSettingKeys();
        if (known.empty())
            error += " none";
        for (const std::string& k : known)
            error += " " + k;
        error += ")";
        return false;
    }
    return true;
}

}  // namespace host
