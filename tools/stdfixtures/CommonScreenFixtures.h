#pragma once
// The layouts of the shared menu screens: the help panel and its 27 hints, the common menu
// lists and the popup list, the club list's emblem form and cursors (all in the common pack,
// file 155), and those of the sample menu packs the shared screens take (the yes/no prompt's
// items of pack 260 are built with the other items of that pack, TrialMenuFixtures).
// Tool module; it uses the layout builder of StdFixtures.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

using NamedLayout = std::pair<std::string, std::vector<QlvItemDesc>>;

// Colours (0xAARRGGBB) of the yes/no prompt: the panel, the two cells, the text part (parts
// take their item's colour times their own: the panel is light, so that the text keeps its
// yellow).
constexpr uint32_t kYesNoPanelColour = 0xFFE0E0F0u;
constexpr uint32_t kYesCellColour = 0xFF20C020u;
constexpr uint32_t kNoCellColour = 0xFFC02020u;
constexpr uint32_t kYesNoTextColour = 0xFFFFFF00u;

// An item whose root (id 1000 + item id) carries a w x h picture of the colour (none when w is
// 0) with the parts {id, x, y, colour, picture size} as its children, and animations of the
// ids (and names) each `ticks` long. Parts take their parent's colour times their own.
struct ItemPart {
    int32_t id;
    float x, y;
    uint32_t colour = 0xFFFFFFFFu;
    int16_t w = 0, h = 0;  // a picture of its own when w is not 0
};
// A part's inherit bits without the colour bit (0x20): its children keep their own colours (texts
// drawn in white on a coloured panel).
constexpr uint8_t kKeepAllButColour = 0x5F;
QlvItemDesc colouredItem(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                         const std::vector<ItemPart>& parts, const std::vector<int32_t>& anims,
                         uint16_t ticks, const std::vector<std::string>& named = {});

// Layouts the common pack gains: "help_layout" (item 0 with parts 2 and 3), "help_parts" (the
// 27 hint items), "cmn_menu_layout" (item 1: header slot 1 and rows 2..10; item 11: header
// slot 12, rows 13..18 and the sixth footer's part 104), "cmn_menu_parts" (header 0, rows 4 and
// 10, popup header 16, entry 17 with parts 19..21, footer 22), "cmn_menu_02_layout",
// "cmn_menu_02_parts" and "team_emblem_form" (item 0 the large emblem, 64 x 64, item 2, and
// item 4 with the named animation "dafault" and the home and away frames 107 and 108).
std::vector<NamedLayout> commonScreenLayouts();
// The player cards' layouts of the common pack: "man_photo" (item 0, 64 x 64),
// "condition_icon" (items 0, 9, 17, 18, 27, 34, 51 with animations 1..66) and
// "playstyle_icon" (item 0).
std::vector<NamedLayout> playerCardCommonLayouts();
// File 230: "layout" (item 0 with the carrying parts 6, 7, 9 and the hint anchor 10) and
// "parts": the hints 302 (START) and 301 (START and SELECT), the card roots
// 210, 239, 270 and 280 with their descriptors' parts (and, on 210, the flag card's 220..240; on
// 239 the style card's 249..265; on 280 the growth card's 290..300), the digit item 171 (animations
// 172..181) and the aptitude item 183 (184..186).
Bytes playerCardPack();
// The layouts the common screens take from the sample menu packs, bound to the pack's texture:
// 138 "layout" and "parts" (the yes/no cursor screen, as 260's with the "L_move" and
// "R_move" animations), 172 "loading" (item 0), 199 "team_layout" (item 0: fixed parts 1 and
// 2, rows 3..7 and 8, arrows 9 and 10, the bar 11 with its track 12..13) and "team_parts"
// (header 0, row 4 with parts 6..9, items 22, 24, 26, 30 and 32). None for other packs.
std::vector<std::pair<std::string, Bytes>> commonScreenPackLayouts(int32_t fileId,
                                                                   const std::string& texture);
// Items the common "cursor" layout gains: 1, 5, 21 and "select_board_cursor" (7).
std::vector<QlvItemDesc> commonScreenCursorItems();

// The yes/no prompt's "layout": the panel item 0 of the name (at (120, 88)) with the 240 x 96
// panel part 1, the cell anchors 2 and 3, the text part 4 and part 5, animated by the cursor
// states and the names. Its "parts": the "yes" and "no" cells, items 2 and 3.
std::vector<QlvItemDesc> yesNoLayoutItems(const std::string& name,
                                          const std::vector<std::string>& named);
std::vector<QlvItemDesc> yesNoPartItems();

// File 234, the formation board: "parts" item 0 (the 155 x 155 pitch with the zone corners 11
// and 12, the marker anchor 13 and the ring anchor 15), the marker 17 (digit places 23, 24, 25;
// animations 18..21), the ring 26 and the digit 29 (animations 30..39); "layout" item 0.
Bytes policyGraphPack();
// File 337, the personnel menus' texts: label texts of the hub's guides (10..16, 10000..10006,
// 100..102, 400, 401), the staff notice 10400, the player list's message 1000 and the staff
// changes' 410, 420 and 10010.
Bytes personnelTextTable();
// The year-end message file (441): the renewal list's 800 and its leaving question 810, the
// staff renewals' 500, 501, 510 (the manager) and 600, 601, 610 (the scout), the loan payment
// report's 900 (the sum due, placeholder kind 61: `MessageArgA` slot 0), the secretary
// selection's 700 and 710..755 (n + secretary 0..5), the annual report's and the year-end
// talks' lines.
Bytes renewalTextTable();
// The sample lines of file 441.
std::vector<SampleLine> yearEndSequenceLines();

// A pack of named layouts, each bound to a white 16 x 16 texture of its own.
Bytes namedLayoutPack(const std::vector<NamedLayout>& layouts);

}  // namespace stdfix
