#pragma once
// The --set keys this program reads. Each module that reads a setting declares its keys (at
// static initialisation, in the file that reads them, so a linked reader always declares them);
// the program entry refuses any other key, so a misspelt setting is never ignored.
// Module of the host layer's base; it may use only the C++ standard library.
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Declares `key` (a literal that outlives the program) as read by this program.
void acceptSettingKey(const char* key);
// Declares a key at static initialisation: `const host::SettingKey kLanguage{"language"};`
struct SettingKey {
    explicit SettingKey(const char* name) : key(name) { acceptSettingKey(name); }
    const char* key;
};

bool settingKeyAccepted(std::string_view key);
// The declared keys, sorted (for messages).
std::vector<std::string> acceptedSettingKeys();

// Checks the keys of `settings` ("key=value" entries); false with a message naming the first
// unknown key and the known ones in `error`.
bool checkSettingKeys(const std::vector<std::string>& settings, std::string& error);

}  // namespace host
