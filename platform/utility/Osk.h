#pragma once
// The on-screen keyboard: one or more input fields with a description, an initial text and an
// output buffer of UTF-16 units, the character sets the field accepts and its limit. Headless,
// the pad script's TEXT lines type into the first field; START or the confirm button enters
// the text, the back button cancels (the initial text stays).
// Part of platform/utility.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "platform/utility/UtilityCommon.h"

// Character sets of a field (0: all).
constexpr int PSP_UTILITY_OSK_INPUTTYPE_ALL = 0x00000000;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_LATIN_DIGIT = 0x00000001;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_LATIN_SYMBOL = 0x00000002;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_LATIN_LOWERCASE = 0x00000004;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_LATIN_UPPERCASE = 0x00000008;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_JAPANESE_DIGIT = 0x00000100;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_JAPANESE_SYMBOL = 0x00000200;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_JAPANESE_LOWERCASE = 0x00000400;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_JAPANESE_UPPERCASE = 0x00000800;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_JAPANESE_HIRAGANA = 0x00001000;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_JAPANESE_HALF_KATAKANA = 0x00002000;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_JAPANESE_KATAKANA = 0x00004000;
constexpr int PSP_UTILITY_OSK_INPUTTYPE_JAPANESE_KANJI = 0x00008000;

// Results of a field.
constexpr int PSP_UTILITY_OSK_RESULT_UNCHANGED = 0;
constexpr int PSP_UTILITY_OSK_RESULT_CANCELLED = 1;
constexpr int PSP_UTILITY_OSK_RESULT_CHANGED = 2;

struct SceUtilityOskData {
    int32_t unk_00;
    int32_t unk_04;
    int32_t language;
    int32_t unk_12;
    int32_t inputtype;  // character sets
    int32_t lines;
    int32_t unk_24;
    guest::GuestPtr<uint16_t> desc;    // description, zero-terminated UTF-16
    guest::GuestPtr<uint16_t> intext;  // initial text
    int32_t outtextlength;             // units of the output buffer
    guest::GuestPtr<uint16_t> outtext;
    int32_t result;        // written by the keyboard
    int32_t outtextlimit;  // characters the player may type
};
static_assert(sizeof(SceUtilityOskData) == 52);
static_assert(offsetof(SceUtilityOskData, inputtype) == 16);
static_assert(offsetof(SceUtilityOskData, desc) == 28);
static_assert(offsetof(SceUtilityOskData, outtext) == 40);
static_assert(offsetof(SceUtilityOskData, outtextlimit) == 48);

struct SceUtilityOskParams {
    pspUtilityDialogCommon base;
    int32_t datacount;
    guest::GuestPtr<SceUtilityOskData> data;
    int32_t state;
    int32_t unk_60;
};
static_assert(sizeof(SceUtilityOskParams) == 64);
static_assert(offsetof(SceUtilityOskParams, data) == 52);

int sceUtilityOskInitStart(SceUtilityOskParams* params);
int sceUtilityOskGetStatus();
int sceUtilityOskUpdate(int frames);
int sceUtilityOskShutdownStart();

namespace host {

// The script whose TEXT lines the keyboard reads (by default the one of --input).
class PadScript;
void setKeyboardScript(const PadScript& script);

}  // namespace host
