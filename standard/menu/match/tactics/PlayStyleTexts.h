#pragma once
// The texts of a play style shown by the tactics and the event menus: its name (file 364), the
// names of its five effects (file 396) and its level animation.
// Module of the match menus; it uses the season's play-style master.
#include <cstdint>

#include "standard/sys/MessageTable.h"

// The texts of one style: its name (file 364) and its five skills' names (file 396), blank
// for style 0 or a skill 0; its kind animation 49..51 on part 1 (-1 for style 0).
struct PlayStyleTexts {
    static constexpr int32_t kTexts = 6;
    // The style's kind (clamped to 0..2) and its five skill ids; false for style 0 or an id
    // without a master record.
    static bool Read(int32_t style, int32_t* kind, int32_t skills[5]);
    void Fill(int32_t style, const MessageTable& names, const MessageTable& skills);
    int32_t style = 0;
    int32_t animation = -1;
    const char16_t* text[kTexts] = {};
};
