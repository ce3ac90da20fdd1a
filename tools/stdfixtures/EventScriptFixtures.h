#pragma once
// Builders of event-script files ("evt", files 66-81): a 16-byte header, the record table's
// offset and count, 76-byte script records and, after them, each record's instruction stream
// and side tables laid out in record order. Also the sample disc's scripts and their message
// files (306-323).
// Tool module; it uses the byte helpers of StdFixtures and the message tables of TextFixtures.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

using Record4 = std::array<uint8_t, 4>;

struct EventScriptDesc {
    uint32_t id = 0;
    uint8_t personMode = 0;
    uint8_t background = 1;  // keep the background
    uint8_t music = 0;       // no music
    Record4 person0{};
    Record4 person1{};
    std::vector<uint16_t> stream;
    std::vector<Record4> messages;        // {kind, motion, id low, id high}
    std::vector<Record4> personCommands;  // {command, person code, value, 0}
    std::vector<Record4> commands;        // the derived controller's
    std::vector<Record4> conditions;      // {condition low, high, target low, high}
    std::vector<std::array<uint16_t, 3>> yesNo;
    std::vector<std::array<uint16_t, 7>> three;
    std::vector<std::array<uint16_t, 9>> four;
    std::vector<uint16_t> effects;
    std::vector<uint16_t> musicCodes;
    std::vector<Record4> personChanges;  // person descriptors
    std::vector<Record4> variants;       // {variable, count, first low, first high}
};

// One instruction: opcode (0..31) in bits 11-15, operand (0..2047) below.
constexpr uint16_t evOp(uint32_t opcode, uint32_t operand = 0) {
    return static_cast<uint16_t>((opcode & 31u) << 11 | (operand & 0x7FFu));
}
// A message record of kind byte `kind`, motion code `motion` and message id `id`.
Record4 evMessage(uint8_t kind, uint16_t id, uint8_t motion = 0);

Bytes eventScriptImage(const std::vector<EventScriptDesc>& scripts);

// One step of a script: 'L' a line (message id `value`), 'C' a command (code `value`), 'J' a
// conditional jump (condition `value`, instruction `target`), anything else the end.
struct EvStep {
    char kind;
    uint8_t value;
    uint16_t target = 0;
};
// A script of those steps, without people.
EventScriptDesc assembledScript(uint32_t id, const std::vector<EvStep>& steps);

// The talk and negotiation panels' packs: 147 ("parts" item 0 with the cells 3-5 and frames
// 6-8, the row item 9 with its text parts 12 and 13 and number part 14, the number item 15
// with animations 16-18), 150 ("parts" item 120 with the tab cells 124 and 125
// and the frame 126, animations "L_move" and "R_move" as well), 166 ("layout" item 0; "parts" the
// 21 title items 0, 4, ..., 80), 203
// ("layout" item 0; "parts" item 0 with the cell parts 2 and 3 and the frame part 4) and 251
// ("parts" item 0 with the cells 3 and 4, frame 9, text parts 5 and 6 and message part 13),
// and 257 ("layout" item 0 with part 1; "parts" item 0 with the text parts 2 and 3 and the
// message part 4), their items animated by the cursor states 0x10000..0x10010; 422, six
// message tables whose message n of table t reads "Demand t-n"; 412 and 413, the tutorial
// names "Tutorial n" and texts (n 0..9); 244 ("sponsor_layout" item 21 with part 23,
// "sponsor_parts" item 0) and 152 ("layout" item 0 with part 1, "parts" item 0 with part 2).
std::vector<std::pair<int32_t, Bytes>> talkPanelPacks();
// The conference texts (file 420), a pack of seven message tables: entry 0 the commitment
// titles and entry 1 the result texts (kinds 0..138; the result text of kind 0 is empty),
// entry 3 the supporters' voices (0..138), entry 4 the board messages (pages 0..9), entry 6
// the voice arguments (0..11); entries 2 and 5 are empty. Every text is its label
// "F420.T<entry>.<id>". Pack 252 (in talkPanelPacks): "supporter_questionnaire" item 0 with
// the class and style parts 1 and 2 and the name parts 3 and 4, animations 0..9 as well; pack
// 225, the introduction's panel: "layout" item 0, "parts" item 0 with the title parts 2 and 3,
// the emblem anchor 4, the text part 7 and the bound parts 9 and 11.
Bytes conferenceTextPack();
// The event screens' layouts of the common pack 155: the logo forms "sponsor_logo" and
// "competition_logo_l" (item 0); the digit wheels' "money_setting_layout" (item 0 with parts 2
// and 4, open and close animations 65538 and 65539) and "money_setting_parts" (wheel parts 41
// with the title anchors 43, 44 and the wheel anchors 45..56; the years' 14 with 16..19; the
// digit template 26 (rolls 27, 28), the cursor templates 29 (30, 31; arrows 33, 34) and 35
// (36, 37; arrows 39, 40)).
std::vector<NamedLayout> eventCommonLayouts();

// The sample disc's pack 198: "layout" with the choice lists' items 4 (four rows: header part 5,
// rows 6-9, footer 10) and 11 (three rows: 12, 13-15, 16); "parts" with the offer grids 32 and
// 47, their cell items 67 and 69, the lists' header 71, row 74 (cursor part 76, number part 77,
// text part 78), footer 80 and number 119 (animations 120-123), and the meter: item 140 (the
// turn at part 141, the last-turn flag at 142, the bar from part 143 at x 20 to part 144 at x
// 220, the segments at 145-147, the marker at 148) and the items drawn at them: 150
// (animations 9-13), 151 (15, 16), 152 (18, 19, 65537) and 153 (30, 31, 65537); the talk
// picker's tab row 118 (tab parts 90-93, 102-105, 114-117). The club editor's items join them
// (addClubEditLayouts).
Bytes eventPanelPack();

// The talk options' texts (file 345): "Talk option N" for the ids 1000-1303 (four options of
// the contract talk's four categories), 2000-2302 and 3000-3302 (three each).
Bytes talkOptionTexts();

// The sample disc's event files 66-81 and their message files 306-323, by file id.
std::vector<std::pair<int32_t, Bytes>> sampleEventFiles();

}  // namespace stdfix
