/*
 * Looks a play style up in the master data and gathers what a panel needs to show it, with blanks
 * standing in for whatever is absent.
 */
#include "standard/menu/match/tactics/PlayStyleTexts.h"

#include <cstring>

#include "standard/sim/sim_records.h"

namespace {

constexpr int32_t kFirstKindAnimation = 49;
const char16_t kBlank[] = u"";

}  // namespace

bool PlayStyleTexts::Read(int32_t style, int32_t* kind, int32_t skills[5]) {
    const uint8_t* master = style != 0 ? sim_play_style_master(style) : nullptr;
    if (master == nullptr) {
        return false;
    }
    // Copied bytewise because the record is a plain byte block; the skills take bytes 24 to 43.
    std::memcpy(kind, master + 4, sizeof *kind);
    *kind = *kind < 0 ? 0 : *kind > 2 ? 2 : *kind;
    std::memcpy(skills, master + 24, 5 * sizeof(int32_t));
    return true;
}

// Everything is cleared first, so a failed Read leaves blank texts and animation -1. Kind 2 gives
// animation 51.
void PlayStyleTexts::Fill(int32_t id, const MessageTable& names, const MessageTable& skillNames) {
    style = id;
    animation = -1;
    for (const char16_t*& t : text) {
        t = kBlank;
    }
    int32_t kind = 0;
    int32_t skills[5] = {};
    if (!Read(id, &kind, skills)) {
        return;
    }
    animation = kFirstKindAnimation + kind;
    const char16_t* name = MessageTable::GetText(&names, id, nullptr);
    text[0] = name != nullptr ? name : kBlank;
    for (int32_t k = 0; k < 5; ++k) {
        const char16_t* s =
            skills[k] != 0 ? MessageTable::GetText(&skillNames, skills[k], nullptr) : nullptr;
        text[k + 1] = s != nullptr ? s : kBlank;
    }
}
