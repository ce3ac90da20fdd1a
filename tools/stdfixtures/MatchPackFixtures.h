#pragma once
// The sample match preview pack (file 169): "game_before_layout" (item 0, the parts carrier at
// part 1) and "game_before_parts" (item 0 for cup matches: logo slot 4, emblem slots 5 and 6,
// the round line 2..3, the names 7..10 and the mark slots 11 and 12; item 13 for league matches:
// the round line 15..16, emblem slots 17 and 18, the names 19..22, the mark slots 23 and 24;
// item 25 the result mark with animation 27). Each item is a coloured quad.
// Tool module; it uses the layout builders of this folder.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// Colours (0xAARRGGBB) of the preview's league and cup panels.
constexpr uint32_t kGameBeforeLeagueColour = 0xFF284060u;
constexpr uint32_t kGameBeforeCupColour = 0xFF602840u;

Bytes gameBeforePack();

// Colours of the score sheet's score panel and event row.
constexpr uint32_t kGameAfterScoreColour = 0xFF203048u;
constexpr uint32_t kGameAfterRowColour = 0xFFD0D8E0u;
// Colour of the match figures' and rankings' rows, under their white texts.
constexpr uint32_t kGameAfterListRowColour = 0xFF405068u;

// Colours of the supporter and income reports' panels and of a supporter rating.
constexpr uint32_t kGameAfterReportColour = 0xFF304830u;
constexpr uint32_t kGameAfterRatingColour = 0xFFC0A030u;

// The sample match result pack (file 168): "game_after_layout" (item 41: the scroll bar slot 44,
// the arrows 45, rows 49..53 from (20, 90) 30 apart, the score slot 54 at (140, 20), the places
// 55 and 56) and "game_after_parts" (the five score panels 105, 109, 115, 120 and 209 with
// their digit parts, the digit items 135, 147 and 159, the place panel 222 with digits 49, the
// event row 93 with its side marks, minute, names and marker parts, the side marks 61 and 63,
// the markers 79, 81 and 341, the scroll bar 65 and 77, the arrows 67 and 72, the best player 312
// with parts 314..317, the frame parts 255 and the page and ranking selectors 171 and 262 with
// their cursors 227 and 278); the rating
// list's item 57 (the header slot 58 at (20, 40), the bar 59, the arrows 60 and rows 64..70 from
// (20, 70) 24 apart) with its header 228 (the club name 235..236, three captions 238..243), row
// 244 (the position icon 246, name 247..248, rating 249..250, comment 251) and bar 350; the
// income report (layout item 0 carrying parts item 0 at part 1: captions 3..10, values 11..24),
// the supporter report (layout item 2 carrying parts item 25 at part 3: comments 28, 30, 32 and
// 34, figures 36..43) and the ratings (parts items 89 with 361 and 362, and 91 with 363 and 364,
// at layout item 2's parts 5..8 and 4); the match figures' item 84 (the header slot 85 at
// (20, 38), rows 86..92 from (20, 62) 20 apart) with its header 318 (the club names 327..330)
// and row 333 (caption 337..338, the sides' values 335..336 and 339..340); the rankings' item 71
// (the header slot 72 at (20, 44), the bar 73, the arrows 74 and rows 78..83 from (20, 70) 24
// apart) with its header 279 (captions 284..291), row 292 (the colour strip 295, the trend
// arrow's place 294, rank 296..297, position icon 304, name 298..299, club 300..301, value
// 302..303), trend arrow 345 (animations 346..348) and bar 352.
Bytes gameAfterPack();
// The sample condition icon pack (file 153): "condition_icon_S" (items 0, 9, 18 and 27, each
// with the seven animations of its line, item + 1 .. item + 7).
Bytes conditionIconPack();
// The sample article text file (file 423): a pack of 19 message tables, entry n holding ids
// 0..99 (the champion page's entry 10, the profiles' entries 7, 9, 13 and 14 and the
// competition reports' 15, 17 and 18 ids 0..599, the club pair's entry 6 0..299, the column's
// entry 16 0..299 and 1000..1006) with their labels "F423.T<n>.<id>".
Bytes articleTextFile();

constexpr uint32_t kInfoPageColour = 0xFFE8E0D0u;
// The sample article pack (file 202): "info_layout" (item 0, the page carriers at parts 1..4,
// item 5 with the carriers 6 and 7, all at (16, 16)) and "info_parts" (the match report 21:
// title 23..24, names 26..29, emblems 30 and 31 at (60, 40) and (340, 40), marks 32..33,
// digits 34..35, body 25; the club pair 56: title 58..59, names 61..64, emblems 65 and 66 as 30
// and 31, body 60; the champion page 36: title 38..39, name 41..42, body 40; the profile 8:
// title 10..11, photo 13 at (360, 150), emblem 14 at (300, 30), position icon 15, names 16..19,
// body 12; the column 44: title 46..47, body 48; the competition report 49: title 51..52, logo
// 54 at (350, 4), the part slot 55 at (350, 150), body 53; each body place at the page's corner;
// the body panels 81 (rows 83..120) and 128 (rows 130..167), rows 8 apart from (16, 70), with
// their arrows' places 125..126 and 172..173 and the arrows 6, 7 and 4; the score digits 70 with
// animations 71..80, the result marks 67 with 68 and 69, the outlook photo 175 and the national
// side's part 177 with 178 and 179).
Bytes infoPack();

// The sample option pack (file 173): "game_option_layout" (item 0, the frame with the
// background slot 1, the choice marks 2..4, the choice cursor 41, the rows 5..11 from (40, 60)
// 22 apart and each row's off and on markers 27 + 2i at x 300 and 28 + 2i at x 250) and
// "game_option_parts" (the background 0, the marks 42 and 43, the row 44, the off and on
// markers 45 and 46, the choice cursor 47), "option_menu_layout" (item 0, the panel's place 5
// at (140, 60)) and "option_menu_parts" (the panel 73 with the rows' places 75..77 from (10, 10)
// 30 apart, the level texts' boxes 78..81 and the values' places 82 and 83 at x 140; the row 44
// and the value 64 with the level animations 65..71). Each item is a coloured quad (the frames
// white, so that what sits at their parts keeps its own colour).
constexpr uint32_t kGameOptionBackColour = 0xFF202838u;
constexpr uint32_t kGameOptionRowColour = 0xFF506070u;
constexpr uint32_t kGameOptionOnColour = 0xFF30C030u;
constexpr uint32_t kGameOptionOffColour = 0xFFC03030u;
Bytes gameOptionPack();

// The sample match pack (file 167): the ten match layouts it carries ("game", "game2",
// "game_player", "game_skill", "game_eff", "time_gauge_parts", "time_gauge_layout", "cutin",
// "game_circle_parts", "game_circle_layout"), each one coloured quad, item 0; "game" also holds
// the match menus 252 (cells 257..263, label pairs 264..277) and 234 (cells 237..241, label
// pairs 242..251), panels at (240, 132), two columns 110 apart and rows 30 apart from (20, 20), and
// their cell frame 278. Names left out with `without` are not in the pack. The in-match overlays'
// items: "game" the board 5 (animations 6 and 7; the user indicators' places 12 and 13, the scores'
// 16 and 17, the clock's 20, the lamps' 21) and its frame 14, the score 25, clock digit 27, lamps
// 28, the banners 583 (side 0, closing 585) and 573 (side 1, 575), the head-up display's panel 58
// (rows 60..64, arrows 66 and 67, bar ends 68 and 69), row 70 (parts 72..76), row backgrounds 184,
// 188 and 192, arrow 83 (84, 85 and the three-frame press 86), bar 90 and position icon 406, the
// role choice 304 (cells 315..319, their text pairs 320..329, the players' names 311..314 and
// rows 360 and 361, the team name 333..334, places 331 and 332) with its cell frame 339, the
// player row 392, mark 421, role mark 410 and more-pairs marker 413, the substitution lists 367
// (rows 369..379) and 358 (rows 360..366) with their cursors 346 and 349 and pick markers 355
// and 352, and the substitution panel 380 (buttons' places 382 and 383) with its buttons 342
// and 344;
// "game2" the pop-ups 0, 17 (18) and 11 (12, 13), goal marks 24 (25, 26) and 29 (30, 31), pop-up
// frame 34 (35, 36) and event icon 37 (38..42); "game_player" the markers 0 and 26 (4, 14..17, 27),
// plate 32 (33..36, digit parts 39..41), decoration 42, highlight 54; "time_gauge_parts" label 0
// (places 2..8), digit 9 (10..19), gauge 22; "cutin" items 0 (parts 2, 3, 5, 6; three frames) and
// 7; "game_circle_layout" item 0 with part 1. Animations run a frame.
Bytes matchLayoutPack(const std::vector<std::string>& without = {});
// A venue's pack holding the "wipe" layout: item "game_wipe", a blue screen, its animations four
// frames long.
Bytes matchWipePack();
// The event texts of the head-up display: ids 100 x type + variant for types 0..127 (type
// 128 has none), one variant for types 0, 15, 19, 21, 22, 25-27, 46-53 and 104, five for 23
// and 28-37, three for the others; each text its label of table 0 of file 424.
Bytes hudEventTextTable();
// The sample match message pack (file 424): nine label tables, entry 0 the event texts, entry
// n > 0 holding ids 0..99.
Bytes matchMessagePack();

}  // namespace stdfix
