/*
 * Answers the game's questions about system parameters from the host's settings, and checks those
 * settings for the program's start. Each integer parameter is a row of kIntParams, which ties its
 * id to a settings key, a default and a range; lookups and the check share parseValue, so both
 * accept the same texts. System parameter calls read the settings afresh each time, whereas the
 * sceImpose calls work on a language and button pair that is loaded once and can then be changed
 * by the game.
 */
#include "platform/utility/SystemParam.h"

#include <cstring>
#include <optional>

#include "platform/base/HostOptions.h"
#include "platform/base/Log.h"
#include "platform/base/SettingKeys.h"

namespace {

// The position is the parameter's value, so "japanese" is 0 and "chinese_simplified" is 11.
// Reordering changes what games receive, and the length must match the loop in parseValue and the
// range in kIntParams.
constexpr const char* kLanguages[] = {
    "japanese",
    "english",
    "french",
    "spanish",
    "german",
    "italian",
    "dutch",
    "portuguese",
    "russian",
    "korean",
    "chinese_traditional",
    "chinese_simplified",
};

// Both min and max are allowed values.
struct IntParam {
    int id;
    const char* key;
    int defaultValue;
    int min;
    int max;
};

// impose() dereferences the language and confirm_button rows without a null check, so those two
// must stay.
constexpr IntParam kIntParams[] = {
    {PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL, "adhoc_channel", 0, 0, 11},
    {PSP_SYSTEMPARAM_ID_INT_WLAN_POWERSAVE, "wlan_power_save", 0, 0, 1},
    {PSP_SYSTEMPARAM_ID_INT_DATE_FORMAT, "date_format", 0, 0, 2},
    {PSP_SYSTEMPARAM_ID_INT_TIME_FORMAT, "time_format", 0, 0, 1},
    {PSP_SYSTEMPARAM_ID_INT_TIMEZONE, "timezone", 540, -720, 840},
    {PSP_SYSTEMPARAM_ID_INT_DAYLIGHTSAVINGS, "daylight_saving", 0, 0, 1},
    {PSP_SYSTEMPARAM_ID_INT_LANGUAGE, "language", 0, 0, 11},
    {PSP_SYSTEMPARAM_ID_INT_UNKNOWN, "confirm_button", 0, 0, 1},
};

constexpr const char* kNicknameKey = "nickname";
constexpr const char* kDefaultNickname = "Player";
constexpr size_t kMaxNickname = 127;

// The settings keys this module reads, declared so that the program entry refuses any other.
[[maybe_unused]] const bool g_keysDeclared = [] {
    // Runs during static initialisation, which puts the keys in place before main looks at the
    // settings.
    for (const IntParam& p : kIntParams)
        host::acceptSettingKey(p.key);
    host::acceptSettingKey(kNicknameKey);
    // These are not rows of kIntParams, so the loop above does not cover them; a new key of this
    // kind has to be added by hand.
    for (const char* key : {"mac", "adhoc_port_base", "adhoc_address", "adhoc_lockstep"})
        host::acceptSettingKey(key);
    return true;
}();

// Accepts digits with an optional leading minus: "-720" gives -720, while "-", "+5" and "1.5" are
// refused. Six characters at most keep v below 1000000, so it cannot overflow.
std::optional<int> parseInt(const std::string& s) {
    if (s.empty() || s.size() > 6)
        return std::nullopt;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size())
        return std::nullopt;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return s[0] == '-' ? -v : v;
}

// Value of a setting, or nullopt when it is not valid for the parameter.
std::optional<int> parseValue(const IntParam& p, const std::string& text) {
    std::optional<int> v;
    if (p.id == PSP_SYSTEMPARAM_ID_INT_LANGUAGE) {
        for (int i = 0; i < 12; ++i) {
            if (text == kLanguages[i])
                v = i;
        }
    } else if (p.id == PSP_SYSTEMPARAM_ID_INT_UNKNOWN) {
        if (text == "circle")
            v = PSP_SYSTEMPARAM_BUTTON_CIRCLE;
        else if (text == "cross")
            v = PSP_SYSTEMPARAM_BUTTON_CROSS;
    }
    // Names are tried first and numbers still work: "english" and "1" both give 1. Names must
    // match exactly, so "English" is refused.
    if (!v)
        v = parseInt(text);
    if (!v || *v < p.min || *v > p.max)
        return std::nullopt;
    // Inside the range 0..11 only 0, 1, 6 and 11 are accepted, so 5 passes the line above and
    // fails here.
    if (p.id == PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL && *v != 0 && *v != 1 && *v != 6 && *v != 11)
        return std::nullopt;
    return v;
}

const IntParam* intParam(int id) {
    for (const IntParam& p : kIntParams) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

// An unset key gives the default silently, a bad one gives it with a warning, so callers always
// get a value in range.
int readInt(const IntParam& p) {
    const std::string text = host::setting(p.key);
    if (text.empty())
        return p.defaultValue;
    if (const std::optional<int> v = parseValue(p, text))
        return *v;
    host::log(host::LogLevel::Warning, "bad setting %s=%s, using %d", p.key, text.c_str(),
              p.defaultValue);
    return p.defaultValue;
}

// The length counts bytes, not characters. An embedded zero byte is refused because the name is
// handed out as a C string, which would end there.
bool validNickname(const std::string& s) {
    return !s.empty() && s.size() <= kMaxNickname && s.find('\0') == std::string::npos;
}

std::string nickname() {
    const std::string text = host::setting(kNicknameKey);
    if (text.empty())
        return kDefaultNickname;
    if (validNickname(text))
        return text;
    host::log(host::LogLevel::Warning, "bad setting nickname (1..%zu bytes), using %s",
              kMaxNickname, kDefaultNickname);
    return kDefaultNickname;
}

struct Impose {
    bool set = false;
    int language = 0;
    int button = 0;
};

Impose& impose() {
    static Impose i;
    // Loaded on first use, not at static initialisation; from then on the settings are not
    // consulted again until resetSystemParams clears the flag.
    if (!i.set) {
        i.set = true;
        i.language = readInt(*intParam(PSP_SYSTEMPARAM_ID_INT_LANGUAGE));
        i.button = readInt(*intParam(PSP_SYSTEMPARAM_ID_INT_UNKNOWN));
    }
    return i;
}

}  // namespace

// Leaves value unwritten on failure. The language comes from the settings here, so
// sceImposeSetLanguageMode does not affect it.
int sceUtilityGetSystemParamInt(int id, int* value) {
    const IntParam* p = intParam(id);
    if (p == nullptr || value == nullptr)
        return kErrorSystemParamFail;
    *value = readInt(*p);
    return 0;
}

int sceUtilityGetSystemParamString(int id, char* str, int len) {
    if (id != PSP_SYSTEMPARAM_ID_STRING_NICKNAME || str == nullptr || len <= 0)
        return kErrorSystemParamFail;
    const std::string name = nickname();
    // One byte is kept for the terminator, so a len of 1 yields an empty string. A shortened name
    // still counts as success.
    size_t n = std::min(name.size(), static_cast<size_t>(len) - 1);
    // Never cut a UTF-8 sequence in two.
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
        --n;
    // Example: "aé" is the bytes 61 C3 A9. With len 3, n starts at 2, where A9 continues a
    // sequence, so n drops to 1 and only "a" is copied.
    std::memcpy(str, name.data(), n);
    str[n] = '\0';
    return 0;
}

int sceImposeSetLanguageMode(int language, int buttonPreference) {
    if (language < 0 || language > 11 || buttonPreference < 0 || buttonPreference > 1)
        return kErrorImposeInvalidValue;
    // Fetching the pair through impose() sets its flag first; otherwise the next read would load
    // the settings over the game's choice.
    Impose& i = impose();
    i.language = language;
    i.button = buttonPreference;
    return 0;
}

int sceImposeGetLanguageMode(int* language, int* buttonPreference) {
    if (language == nullptr || buttonPreference == nullptr)
        return kErrorImposeInvalidValue;
    const Impose& i = impose();
    *language = i.language;
    *buttonPreference = i.button;
    return 0;
}

namespace host {

// Stops at the first bad setting and describes it in error. Unset keys pass, and nothing is
// stored: the parsed values below are dropped, as only success matters.
bool checkSystemParamSettings(std::string& error) {
    for (const IntParam& p : kIntParams) {
        const std::string text = setting(p.key);
        if (!text.empty() && !parseValue(p, text)) {
            error = std::string("bad --set ") + p.key + "=" + text;
            return false;
        }
    }
    uint8_t mac[6];
    if (const std::string m = setting("mac"); !m.empty() && !parseMacAddress(m, mac)) {
        error = "bad --set mac=" + m +
                ": six hexadecimal bytes like 02:00:00:00:00:01 (unicast, not all zero)";
        return false;
    }
    uint16_t base = 0;
    if (const std::string b = setting("adhoc_port_base");
        !b.empty() && !parseAdhocPortBase(b, base)) {
        error = "bad --set adhoc_port_base=" + b + ": 1024..65439";
        return false;
    }
    uint32_t address = 0;
    if (const std::string a = setting("adhoc_address");
        !a.empty() && !parseAdhocAddress(a, address)) {
        error = "bad --set adhoc_address=" + a + ": an IPv4 address like 192.168.1.255";
        return false;
    }
    uint16_t lockstep = 0;
    if (const std::string l = setting("adhoc_lockstep");
        !l.empty() && !parseAdhocLockstepPort(l, lockstep)) {
        error = "bad --set adhoc_lockstep=" + l + ": a port 1024..65535";
        return false;
    }
    const std::string name = setting(kNicknameKey);
    if (!name.empty() && !validNickname(name)) {
        error = "bad --set nickname: at most 127 bytes";
        return false;
    }
    return true;
}

void resetSystemParams() {
    // Clears the flag along with the values, so the next use loads the settings again and the
    // game's own choice is forgotten.
    impose() = Impose{};
}

}  // namespace host
