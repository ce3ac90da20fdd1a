#pragma once
// The player card's further files: pack 231 (the profile and directory layouts), the page
// texts (files 357 trait names, 363 comments, 364 play-style names, 396 skill names), the
// profile texts (362) and directory package (425) of the players named, and the two resource
// sets that carry them (279: the page texts; 282: pack 231 and files 362 and 425). Every text
// is its label (TextFixtures.h), so a test reads which id a box shows.
// Tool module; it uses the layout and pack builders of this folder.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

// File 231: "profile_layout" (item 0, carrying part 1), "profile_parts" (item 0: parts 2..4),
// "meikan_layout" (item 0, part 1) and "meikan_parts" (item 0 with parts 4..29; the club item 30
// with animations 31..66, the digit item 68 with 69..78, the position item 80 with 81..84; the
// scrolling text's item 95 with its text parts 97..98, arrow anchors 99..100 and bar parts
// 101..103, the bar 91, the thumb 93 with its pieces 65537..65538 and the arrow 86 with the
// animations "move", "go" and "end").
Bytes playerProfilePack();
// File 362: a profile text for each of the players, and the text U+00D7 (a profile held back)
// for each of the withheld ones.
Bytes playerProfileTexts(const std::vector<int32_t>& players,
                         const std::vector<int32_t>& withheld = {});
// File 425: six text tables, each with a text for each of the players; entry 5's texts (the long
// directory texts) run over `kDirectoryTextLines` lines, the first line the label.
constexpr int32_t kDirectoryTextLines = 14;
Bytes playerDirectoryPackage(const std::vector<int32_t>& players);
std::vector<MessageDesc> directoryLongTexts(const std::vector<int32_t>& players);
// Files 357, 363, 364 and 396 and, from them, 362 and 425 of the players (profiles for
// `profiles`, held back for `withheld`, directory entries for `directory`), pack 231 and the
// sets 279 and 282.
std::vector<std::pair<int32_t, Bytes>> playerCardFiles(const std::vector<int32_t>& profiles,
                                                       const std::vector<int32_t>& directory,
                                                       const std::vector<int32_t>& withheld = {});

}  // namespace stdfix
