/*
 * Builds the sample layout packs and message tables of several menus as byte arrays. The layout
 * builders collect anchor parts with computed positions, describe items through item() and pass
 * the named lists to namedLayoutPack; the text builders turn page ids into messages for
 * messageTable. The screens look items, parts and animations up by id, so a changed number would
 * break a lookup. saveMenuFiles calls seven of the builders and pairs their bytes with file ids.
 */
#include "tools/stdfixtures/SaveMenuFixtures.h"

#include "tools/stdfixtures/ReportFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

using PartAt = NamedPart;

// An item whose root (id 1000 + item id, picture of w x h when w > 0) has the parts as its
// children, with animations of kSaveAnimTicks.
QlvItemDesc item(const std::string& name, int32_t id, int16_t w, int16_t h,
                 const std::vector<PartAt>& parts, const std::vector<int32_t>& anims,
                 const std::vector<std::string>& named = {}) {
    return partsItem(name, id, w, h, parts, anims, kSaveAnimTicks, named);
}

// Shared by the access, save, screenshot and option packs; the install and office packs make
// longer lists of their own.
const std::vector<int32_t> kShows = {0x10000, 0x10001, 0x10002, 0x10003};

// The item's picture in one colour (0xAARRGGBB), so the sample runs show the pieces apart.
QlvItemDesc tinted(QlvItemDesc it, uint32_t colour) {
    // The item comes in by value, so the caller's own copy keeps its colours. An item without
    // pictures passes through unchanged.
    for (QlvPictureDesc& p : it.pictureList) {
        for (uint32_t& c : p.corners) {
            c = colour;
        }
    }
    return it;
}

// A list item's anchors: the arrows, the scroll bar with its track and four row slots one
// under the other.
std::vector<PartAt> listAnchors(int32_t up, int32_t down, int32_t bar, int32_t trackTop,
                                int32_t trackBottom, int32_t firstRow) {
    std::vector<PartAt> v = {{up, 420, 34},
                             {down, 420, 226},
                             {bar, 446, 44},
                             {trackTop, 446, 44},
                             {trackBottom, 446, 216}};
    // Row ids run on from firstRow, 46 apart in y: with firstRow 8, part 11 lies at 40 + 138 =
    // 178.
    for (int32_t r = 0; r < 4; ++r) {
        v.push_back({firstRow + r, 60, 40.0f + 46.0f * static_cast<float>(r)});
    }
    return v;
}

// A 48 x 32 item without parts. officePack calls this instead of item() because its loop variable
// is named item and hides the function.
QlvItemDesc QlvItemDescFor(const std::string& name, int32_t id, const std::vector<int32_t>& anims) {
    return item(name, id, 48, 32, {}, anims);
}
constexpr int32_t kOptionPack = 228;

}  // namespace

Bytes accessPack() {
    return namedLayoutPack({
        {"layout", {item("access_window", 0, 240, 64, {{1, 120, 32}}, kShows)}},
        {"parts", {item("access_text", 0, 200, 16, {}, kShows)}},
    });
}

Bytes savePack() {
    // "layout": the list items of the three request kinds (1, 8, others) and the choice
    // grid, each with the anchor parts their screens name.
    auto anchors = [](int32_t first, int32_t last, float y0) {
        // Both ends are included and each part lies 8 below the one before: anchors(3, 9, 40) puts
        // part 3 at y = 40 and part 9 at y = 88.
        std::vector<PartAt> v;
        for (int32_t id = first; id <= last; ++id) {
            v.push_back({id, 40, y0 + 8.0f * static_cast<float>(id - first)});
        }
        return v;
    };
    // Each list item carries its frame anchor (the frame style part) at the top left.
    auto list = [](std::vector<PartAt> v, int32_t frame) {
        v.insert(v.begin(), PartAt{frame, 40, 24});
        return v;
    };
    // The frame 1, the grid 2, the arrows, bar and track 3..7 and the rows 8..11 use up the ids
    // before the next item, 12. The slot list does the same with 13..22 before item 23, so the
    // numbering leaves no gap for another part in either.
    std::vector<PartAt> choice = list(listAnchors(3, 4, 5, 6, 7, 8), 1);
    choice.push_back({2, 40, 20});  // the choice grid
    std::vector<QlvItemDesc> layout = {
        item("choice_list", 0, 0, 0, choice, kShows),
        item("slot_list", 12, 0, 0, list(listAnchors(14, 15, 16, 17, 18, 19), 13), kShows),
        item("finish_list", 23, 0, 0, list(listAnchors(25, 26, 27, 28, 29, 30), 24), kShows),
    };
    // "parts": the frame, the slot rows (season and versus team), the record row, the marks,
    // digits, gauges and arrows, the finish button and the choice grid.
    const std::vector<std::string> onOff = {"on", "off"};
    // Parts 34..44 are plain anchors, while 93..96 also carry names. The other rows use some of
    // 93..96 again, so a part id is unique within its item only.
    std::vector<PartAt> slotRow = anchors(34, 44, 0);
    slotRow.push_back({93, 8, 4, "pos_save_num_10"});
    slotRow.push_back({94, 16, 4, "pos_save_num_01"});
    slotRow.push_back({95, 200, 4, "1st_color"});
    slotRow.push_back({96, 208, 4, "2nd_color"});
    std::vector<PartAt> teamRow = anchors(53, 60, 0);
    teamRow.push_back({95, 200, 4, "1st_color"});
    teamRow.push_back({96, 208, 4, "2nd_color"});
    std::vector<PartAt> recordRow = anchors(16, 25, 0);
    recordRow.push_back({93, 8, 4, "pos_save_num_10"});
    recordRow.push_back({94, 16, 4, "pos_save_num_01"});
    // The record row alone has animations 11 and 12, and it goes without 0x10000. Names such as
    // "on" and "off" enter through item()'s last argument, which stays empty for the other items.
    std::vector<QlvItemDesc> parts = {
        tinted(item("frame", 0, 400, 224, {}, kShows), 0xFF283058u),
        item("choice_grid", 2, 0, 0, anchors(3, 9, 40), kShows),
        item("record_row", 10, 320, 40, recordRow, {11, 12, 0x10001, 0x10002, 0x10003}),
        tinted(item("slot_row", 28, 320, 40, slotRow, kShows, onOff), 0xFF2A7F62u),
        item("team_row", 47, 320, 40, teamRow, kShows, onOff),
        item("half_mark", 63, 16, 8, {}, kShows, {"zenhan", "kouhan"}),
        tinted(item("row_cursor", 66, 320, 6, {}, kShows), 0xFFE0A020u),
        item("arrow", 67, 16, 8, {}, kShows),
        item("knob", 71, 8, 16, {}, kShows),
        item("bar", 73, 8, 160, {}, kShows),
        item("player_mark", 74, 16, 16, {}, kShows, {"edit", "down"}),
        item("finish_list", 78, 0, 0, {{80, 200, 230}}, kShows),
        item("finish_button", 82, 120, 24, {{84, 0, 0}}, kShows),
        item("finish_cursor", 85, 120, 24, {}, kShows),
        item("gauge_a", 90, 64, 8, {{1, 0, 0, "bar"}}, kShows, {"stay"}),
        item("gauge_b", 91, 64, 8, {{1, 0, 0, "bar"}}, kShows, {"stay"}),
        tinted(item("digit", 92, 8, 12, {{1, 0, 0, "num"}}, kShows), 0xFFF0E040u),
    };
    return namedLayoutPack({
        {"circle_layout", {item("circle", 0, 32, 32, {{1, 440, 240}}, kShows)}},
        {"circle_parts",
         {item("mark_write", 0, 16, 16, {}, kShows), item("mark_read", 1, 16, 16, {}, kShows),
          item("mark_erase", 2, 16, 16, {}, kShows)}},
        {"layout", layout},
        {"parts", parts},
    });
}

Bytes menuMessageFile() {
    // 6000: the player directory selection's guide.
    std::vector<int32_t> pages = {10, 100, 101, 6000, 9000, 9001, 9010};
    for (int32_t p = 5000; p <= 5009; ++p) {
        pages.push_back(p);
    }
    for (int32_t p = 7000; p <= 7009; ++p) {
        pages.push_back(p);
    }
    std::vector<MessageDesc> messages;
    for (int32_t p : pages) {
        messages.push_back({p, u16("page " + std::to_string(p)), {}, {}});
    }
    return messageTable(messages);
}

Bytes saveIconFile(uint32_t size) {
    Bytes b(size);
    for (uint32_t i = 0; i < size; ++i) {
        // The bytes run 3, 10, 17 and so on, cut to 8 bits: i = 37 gives 262, stored as 6. As 7 is
        // odd, the pattern repeats only after 256 bytes, so a copy shifted by fewer bytes differs.
        // Size 0 gives an empty result.
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return b;
}

Bytes screenshotBoardPack() {
    std::vector<PartAt> slots;
    // x comes from the id itself, so ids missing from the list leave a gap: part 4 lies at 44 and
    // part 11 at 86.
    for (int32_t id : {2, 3, 4, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 42}) {
        slots.push_back({id, 20.0f + 6.0f * static_cast<float>(id), 12});
    }
    // The header's part slots ride on the board item with the pitch and the panel slots.
    std::vector<PartAt> board = slots;
    // These parts take ids the first list skips. Once the last loop is done the board has each id
    // from 2 to 42 exactly once, and the next item is 43.
    for (int32_t id = 5; id <= 10; ++id) {
        board.push_back({id, 300, 40.0f + 30.0f * static_cast<float>(id - 5)});
    }
    for (int32_t id = 23; id <= 26; ++id) {
        board.push_back({id, 20.0f + 100.0f * static_cast<float>(id - 23), 30});
    }
    // The pitch: the keeper's place (27), the pitch corners (28 at column 0 row 0, 29 at
    // column 20 row 17) and the twelve bench places (30..41).
    board.push_back({27, 60, 240});
    // The two corners are 20 columns and 200 units apart in x, 17 rows and 170 units in y, so a
    // cell measures 10 x 10 and column 3, row 5 falls at (70, 110).
    board.push_back({28, 40, 60});
    board.push_back({29, 240, 230});
    // Six places make a row: 35 ends the first at (450, 200) and 36 starts the second at (300,
    // 230).
    for (int32_t id = 30; id <= 41; ++id) {
        board.push_back({id, 300.0f + 30.0f * static_cast<float>((id - 30) % 6),
                         200.0f + 30.0f * static_cast<float>((id - 30) / 6)});
    }
    std::vector<int32_t> panelAnims = {44, 45, 0x10000, 0x10001, 0x10002, 0x10003};
    // Numbered parts and animations follow their item's own id: month 65 takes animations from 66
    // on, member 117 has parts from 119 on. The two bars differ, with a single named part 1.
    return namedLayoutPack({
        {"layout", {item("board_layout", 0, 480, 272, {{0, 0, 0}}, kShows)}},
        {"parts",
         {item("board", 0, 480, 272, board, kShows),
          item("transfer", 43, 160, 28,
               {{47, 4, 4}, {48, 80, 12}, {49, 4, 14}, {50, 80, 24}, {51, 140, 4}}, panelAnims),
          item("digit_small", 53, 8, 12, {}, idRange(54, 63)),
          item("month", 65, 24, 12, {}, idRange(66, 77)),
          item("digit_month", 79, 8, 12, {}, idRange(80, 89)),
          item("digit", 91, 8, 12, {}, idRange(92, 101)),
          item("division", 103, 32, 12, {}, {104, 105}),
          item("formation", 107, 32, 12, {}, idRange(108, 115)),
          item("member", 117, 40, 24,
               {{119, 0, 0}, {120, 0, 16}, {121, 0, 20}, {123, 4, 4}, {124, 36, 14}}, kShows),
          item("member_small", 126, 32, 20,
               {{128, 0, 0}, {129, 0, 14}, {130, 0, 17}, {132, 4, 4}, {133, 30, 12}}, kShows),
          item("bar_a", 135, 32, 3, {{1, 0, 0, "Cast_0423"}}, kShows),
          item("bar_b", 136, 32, 3, {{1, 0, 0, "Cast_0424"}}, kShows)}},
    });
}

Bytes optionPack() {
    // The same rows serve the layout item and the top panel, so parts 1..7 have equal places in
    // both, with y from 60 to 180.
    std::vector<PartAt> rows;
    for (int32_t id = 1; id <= 7; ++id) {
        rows.push_back({id, 100, 40.0f + 20.0f * static_cast<float>(id)});
    }
    // Page 1's panel: the buttons at 10, 12 and 13, the row labels between 19 + 2r and 20 + 2r,
    // the lamps of row r at 30 + 3r .. 32 + 3r.
    std::vector<PartAt> settings = {{10, 20, 20}, {12, 120, 20}, {13, 220, 20}};
    // Row r = 4 has y = 164, its labels between parts 27 and 28 and its lamps 42..44 at x = 200,
    // 260 and 320. Those numbers are parts of item 8 and do not clash with the button items 42..44
    // of the same pack.
    for (int32_t r = 0; r < 5; ++r) {
        const float y = 60.0f + 26.0f * static_cast<float>(r);
        settings.push_back({19 + 2 * r, 20, y});
        settings.push_back({20 + 2 * r, 180, y + 18});
        for (int32_t k = 0; k < 3; ++k) {
            settings.push_back({30 + 3 * r + k, 200.0f + 60.0f * static_cast<float>(k), y});
        }
    }
    // Page 2's panel: the highlight at 55, the level parts at 56 and 57, the labels between
    // 58-59 and 60-61.
    const std::vector<PartAt> volume = {{55, 20, 20},  {56, 200, 30}, {57, 200, 70}, {58, 20, 30},
                                        {59, 180, 48}, {60, 20, 70},  {61, 180, 88}};
    const std::vector<int32_t> states = {0x10000, 0x10001, 0x10002, 0x10003, 0x10005};
    // The marker alone gets 85 and 86 as well, the numbers after its own id 84.
    std::vector<int32_t> marker = states;
    marker.push_back(85);
    marker.push_back(86);
    return namedLayoutPack({
        {"layout", {item("option_layout", 0, 480, 272, rows, kShows)}},
        {"parts",
         {item("option_top", 0, 240, 120, rows, kShows),
          item("option_settings", 8, 400, 200, settings, kShows),
          tinted(item("option_preset", 42, 90, 20, {}, states), 0xFF3060C0u),
          tinted(item("option_custom", 43, 90, 20, {}, states), 0xFF30A060u),
          tinted(item("option_confirm", 44, 90, 20, {}, states), 0xFFC08030u),
          tinted(item("option_lamp_low", 45, 16, 16, {}, states), 0xFF40C040u),
          tinted(item("option_lamp_high", 46, 16, 16, {}, states), 0xFFC04040u),
          tinted(item("option_lamp_mid", 47, 16, 16, {}, states), 0xFFC0C040u),
          item("option_volume", 53, 400, 120, volume, kShows),
          tinted(item("option_level", 64, 140, 16, {}, idRange(65, 71)), 0xFF4080C0u),
          tinted(item("option_marker", 84, 8, 20, {}, marker), 0xFFFFFF00u)}},
    });
}

Bytes installDataPack() {
    // All five items take these seven animations, but the names in stays go to the two option
    // items only.
    const std::vector<int32_t> anims = {0x10000, 0x10001, 0x10002, 0x10003,
                                        0x10004, 0x10005, 0x10006};
    const std::vector<std::string> stays = {"stay", "active_stay"};
    return namedLayoutPack({
        {"layout", {item("install_layout", 0, 480, 272, {}, anims)}},
        {"parts",
         {item("install_frame", 0, 300, 120, {{4, 20, 10}, {5, 280, 30}}, anims),
          item("install_cursor", 8, 120, 20, {}, anims),
          item("install_on", 9, 80, 20, {}, anims, stays),
          item("install_off", 10, 80, 20, {}, anims, stays)}},
    });
}

Bytes officePack() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    std::vector<PartAt> anchors;
    for (int32_t id = 1; id <= 7; ++id) {
        anchors.push_back({id, 40.0f + 60.0f * static_cast<float>(id), 120});
    }
    std::vector<QlvItemDesc> entries;
    for (int32_t item : {0, 4, 8, 12, 16, 20, 24, 28}) {
        entries.push_back(QlvItemDescFor("office_entry_" + std::to_string(item), item, states));
    }
    std::vector<PartAt> rows;
    for (int32_t id = 7; id <= 18; ++id) {
        rows.push_back({id, 300, 20.0f + 16.0f * static_cast<float>(id)});
    }
    // The status panel: digits at parts 15..20 (right to left), the gauge at 21 and 22, the
    // trend at 23.
    std::vector<PartAt> status = {{2, 0, 0}};
    // Part 15 is the rightmost digit at x = 120; each later part lies 12 further left, down to
    // part 20 at x = 60.
    for (int32_t id = 15; id <= 20; ++id) {
        status.push_back({id, 120.0f - 12.0f * static_cast<float>(id - 15), 8});
    }
    status.push_back({21, 8, 28});
    status.push_back({22, 8, 28});
    status.push_back({23, 140, 8});
    // The other items also use states, so the trend's three extra animations go onto a copy.
    std::vector<int32_t> trendAnims = states;
    for (int32_t a : {38, 39, 40}) {
        trendAnims.push_back(a);
    }
    std::vector<std::string> digitNames;
    for (int32_t d = 0; d <= 9; ++d) {
        digitNames.push_back(std::to_string(d));
    }
    // The gauge's parts form two sets of three, 32..34 and 35..37, alike in x and 8 apart in y.
    // "parts" and "sman_parts" both have items 0, 4, 8 and 12, since each named layout numbers its
    // own.
    return namedLayoutPack({
        {"layout", {item("office", 0, 480, 272, anchors, states)}},
        {"parts", entries},
        {"sman_layout",
         {item("sman_top", 0, 0, 0,
               {{2, 8, 8}, {3, 300, 8}, {4, 320, 8}, {5, 340, 8}, {6, 400, 240}}, states),
          item("sman", 1, 200, 200, rows, states)}},
        {"sman_parts",
         {item("club_status", 0, 160, 48, status, states),
          item("status_digit", 1, 10, 14, {}, states, digitNames),
          item("status_trend", 2, 12, 12, {}, trendAnims),
          item("status_gauge", 3, 0, 0,
               {{32, 4, 0}, {33, 0, 0}, {34, 70, 0}, {35, 4, 8}, {36, 0, 8}, {37, 70, 8}}, states),
          item("status_gauge_frame", 4, 74, 8, {}, states),
          item("notice_visit", 5, 16, 16, {}, states), item("notice_topic", 6, 16, 16, {}, states),
          item("notice_news", 7, 16, 16, {}, states),
          item("shortcut_button_panel", 8, 64, 20, {}, states),
          item("shortcut_frame", 9, 0, 0, {}, states),
          item("shortcut_row", 10, 180, 24, {{24, 0, 0}, {25, 4, 4}, {26, 24, 4}, {27, 170, 20}},
               states),
          item("shortcut_bar", 12, 8, 100, {}, states), item("shortcut_knob", 13, 8, 8, {}, states),
          item("shortcut_arrow", 14, 8, 8, {}, states)}},
        {"shortcut_button", {item("shortcut_icon", 0, 16, 16, {}, idRange(0, 8))}},
    });
}

Bytes mainMenuTextFile() {
    // Three groups share this one table: the pages listed here, the report's ids and the pair 750
    // and 751. A new page id has to differ from all of them.
    std::vector<MessageDesc> messages;
    for (int32_t p : {10, 11, 12, 13,  14,  15,  16,  50,  51,   52,  53,
                      54, 55, 56, 100, 300, 400, 401, 402, 1000, 4000}) {
        messages.push_back({p, u16("office " + std::to_string(p)), {}, {}});
    }
    // The month-end report's messages share the file.
    for (int32_t p : monthEndReportMessageIds()) {
        messages.push_back({p, u16("Report message " + std::to_string(p)), {}, {}});
    }
    // The game over's: 751 at the last step of a season year, else 750.
    messages.push_back({750, u16("The club has let you go."), {}, {}});
    messages.push_back({751, u16("The season is over, and so is your time here."), {}, {}});
    return messageTable(messages);
}

std::vector<std::pair<int32_t, Bytes>> saveMenuFiles() {
    // The order is not by id, as 228 comes after 339, so find a file by its number. accessPack
    // (137) and saveIconFile are not in the list and must be added by a caller that needs them.
    return {{197, installDataPack()},    {224, officePack()},          {339, mainMenuTextFile()},
            {kOptionPack, optionPack()}, {240, screenshotBoardPack()}, {kSavePack, savePack()},
            {341, menuMessageFile()}};
}

}  // namespace stdfix
