#pragma once
// The help window's guide lookups as the player lists use them (guide 1: triangle, the player
// card; guide 6: square, the formation board). The tables are the help window's own.
// Module of the player management menus; it uses the screen framework's help window.
#include <cstdint>

#include "standard/ui/HelpScreen.h"

// The "help_parts" item of guide part 0..26; -1 outside.
inline int32_t GuidePartItem(int32_t part) {
    return HelpScreen::HintItem(part);
}
// The part of a guide id shown alone or as one of two; -1 for guide -1 (or outside 0..19).
inline int32_t GuidePart(int32_t guide, bool alone) {
    return HelpScreen::HintOf(guide, !alone);
}
// The pad button that answers a guide (3 triangle, 2 square); -1 outside 0..19.
inline int32_t GuideButton(int32_t guide) {
    return HelpScreen::ButtonOf(guide);
}
// The sub-item of the guide frame that holds a part.
inline int32_t GuideLabelItem(int32_t part) {
    return HelpScreen::HintAnchor(part);
}
