#pragma once
// System parameters (nickname, language, confirm button, date and time formats, time zone,
// ad hoc channel, power save) read from the host settings (--set key=value) with the console's
// defaults, and the system overlay's language mode.
// Part of platform/utility (see Utility.h).
#include <cstdint>
#include <string>

// Parameter ids.
constexpr int PSP_SYSTEMPARAM_ID_STRING_NICKNAME = 1;
constexpr int PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL = 2;
constexpr int PSP_SYSTEMPARAM_ID_INT_WLAN_POWERSAVE = 3;
constexpr int PSP_SYSTEMPARAM_ID_INT_DATE_FORMAT = 4;
constexpr int PSP_SYSTEMPARAM_ID_INT_TIME_FORMAT = 5;
constexpr int PSP_SYSTEMPARAM_ID_INT_TIMEZONE = 6;  // minutes from UTC
constexpr int PSP_SYSTEMPARAM_ID_INT_DAYLIGHTSAVINGS = 7;
constexpr int PSP_SYSTEMPARAM_ID_INT_LANGUAGE = 8;
constexpr int PSP_SYSTEMPARAM_ID_INT_UNKNOWN = 9;  // confirm button: 0 circle, 1 cross

constexpr int PSP_SYSTEMPARAM_LANGUAGE_JAPANESE = 0;
constexpr int PSP_SYSTEMPARAM_LANGUAGE_ENGLISH = 1;
constexpr int PSP_SYSTEMPARAM_LANGUAGE_CHINESE_SIMPLIFIED = 11;
constexpr int PSP_SYSTEMPARAM_BUTTON_CIRCLE = 0;
constexpr int PSP_SYSTEMPARAM_BUTTON_CROSS = 1;

constexpr int kErrorSystemParamFail = static_cast<int>(0x80110103);
constexpr int kErrorImposeInvalidValue = static_cast<int>(0x80000107);

int sceUtilityGetSystemParamInt(int id, int* value);
// Copies the text with its terminator into `len` bytes, cut at a character boundary.
int sceUtilityGetSystemParamString(int id, char* str, int len);

// The system overlay's language and button assignment (initially the system parameters').
int sceImposeSetLanguageMode(int language, int buttonPreference);
int sceImposeGetLanguageMode(int* language, int* buttonPreference);

namespace host {

// The settings keys, each with its default:
//   nickname "Player", language 0 (or a name: japanese, english, french, spanish, german,
//   italian, dutch, portuguese, russian, korean, chinese_traditional, chinese_simplified),
//   confirm_button 0 (or circle, cross), adhoc_channel 0 (0, 1, 6, 11), wlan_power_save 0,
//   date_format 0 (0..2), time_format 0 (0 24-hour, 1 12-hour), timezone 540 (-720..840),
//   daylight_saving 0; for the ad hoc network also mac, adhoc_port_base, adhoc_address and
//   adhoc_lockstep (below).
// Checks every such setting of this run; false with the first bad one in `error`. A bad value
// read by a call falls back to the default with a warning.
bool checkSystemParamSettings(std::string& error);
// Back to the overlay mode of the settings (tests).
void resetSystemParams();

// The handheld's MAC address: setting "mac" (six two-digit hexadecimal bytes separated by
// colons, unicast, not all zero), by default derived from the nickname (a locally
// administered unicast address).
void systemMacAddress(uint8_t mac[6]);
// Parses the "mac" setting's form; false when `text` is not one.
bool parseMacAddress(const std::string& text, uint8_t mac[6]);
// The ad hoc network's host settings: "adhoc_port_base" (1024..65439, the first of the datagram
// ports) and "adhoc_address" (a dotted IPv4 address, `address` in network order).
bool parseAdhocPortBase(const std::string& text, uint16_t& base);
bool parseAdhocAddress(const std::string& text, uint32_t& address);
// "adhoc_lockstep": the loopback port (1024..65535) on which two programs run in turns.
bool parseAdhocLockstepPort(const std::string& text, uint16_t& port);

}  // namespace host
