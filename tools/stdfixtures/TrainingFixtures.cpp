/*
 * Builds the layouts and texts of the training, tactics and team detail screens. The helpers each
 * return items for one panel, made of numbered parts that serve as places for other content; the
 * pack functions set them beside small carrier items that give the panels' positions. The id
 * functions list which messages a file holds, and the label builders turn those lists into texts.
 * trainingFiles joins both halves and pairs each result with its file number. Part ids must stay
 * distinct within an item, and several loops depend on that when they pick parts by id.
 */
#include "tools/stdfixtures/TrainingFixtures.h"

#include <string>
#include <utility>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/InformationFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/ReportFixtures.h"
#include "tools/stdfixtures/TacticsFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"
#include "tools/stdfixtures/TopicFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;

std::vector<QlvItemDesc> analysisParts(const std::vector<int32_t>& states) {
    std::vector<QlvItemDesc> items;
    // The two panels share one geometry and differ in their base: the team panel is item 0 with
    // parts 1..9, the player panel item 10 with parts 11..19.
    for (int32_t base : {0, 10}) {
        std::vector<ItemPart> p;
        for (int32_t k = 0; k < 3; ++k) {
            p.push_back({base + 1 + k, 75.0f + 145.0f * static_cast<float>(k), 62, 0xFFFFFFFFu});
        }
        for (int32_t k = 0; k < 3; ++k) {
            const float x = 10.0f + 145.0f * static_cast<float>(k);
            // A text area is given by two parts at its opposite corners, here 130 by 16. For base
            // 10 and k = 1 these are part 16 at (155, 122) and part 17 at (285, 138). The other
            // panels of this file use the same pairing.
            p.push_back({base + 4 + 2 * k, x, 122});
            p.push_back({base + 5 + 2 * k, x + 130, 138});
        }
        items.push_back(colouredItem(base == 0 ? "team_analysis" : "player_analysis", base, 440,
                                     180, base == 0 ? 0xFF203048u : 0xFF302040u, p, states,
                                     kTicks));
        // The charts and comments keep their own colours, not the panel's.
        items.back().parts[0].inherit = kKeepAllButColour;
    }
    return items;
}

// The rest mark: dim without a rest (0), bright with one (1), grey when passed (2).
QlvItemDesc restMark() {
    // No states are passed in; the loop below adds the animations 0, 1 and 2, whose ids are the
    // three values the mark can show.
    QlvItemDesc item = colouredItem("rest_mark", 100, 16, 16, 0xFFE0E040u, {}, {}, kTicks);
    const uint32_t colours[3] = {0x60404040u, 0xFFE0E040u, 0xFF707070u};
    for (int32_t id = 0; id < 3; ++id) {
        QlvAnimDesc a{{}, "", id, kTicks};
        a.tracks = {{0, {{5, 2, {{0, 0, colours[id]}}}}}};
        item.anims.push_back(a);
    }
    return item;
}

std::vector<QlvItemDesc> restParts(const std::vector<int32_t>& states) {
    std::vector<ItemPart> p;
    // Eight columns, 54 apart and 50 wide; the last ends at x 434 of the panel's 440. Each kind of
    // place has its own block of ids, with two ids per column for text corners: column 3 has 4 as
    // its background, 16 and 17 as its first text and 73 as one of its single places.
    for (int32_t c = 0; c < 8; ++c) {
        const float x = 6.0f + 54.0f * static_cast<float>(c);
        p.push_back({1 + c, x, 40, 0xFF405060u, 50, 120});
        p.push_back({10 + 2 * c, x + 2, 64});
        p.push_back({11 + 2 * c, x + 48, 76});
        p.push_back({30 + 2 * c, x + 2, 84});
        p.push_back({31 + 2 * c, x + 48, 96});
        p.push_back({50 + 2 * c, x + 2, 104});
        p.push_back({51 + 2 * c, x + 48, 116});
        p.push_back({70 + c, x + 2, 44});
        p.push_back({90 + c, x + 9, 126});
        p.push_back({110 + c, x + 32, 44});
    }
    // These places are two columns apart, and their partners 84..87 sit one column further, so
    // together they stand over the eight columns: 80 at x 6, 84 at x 60, 81 at x 114.
    for (int32_t i = 0; i < 4; ++i) {
        const float x = 6.0f + 108.0f * static_cast<float>(i);
        p.push_back({80 + i, x, 12});
        p.push_back({84 + i, x + 54, 12});
    }
    return {colouredItem("rest_grid", 0, 440, 180, 0xFF203040u, p, states, kTicks), restMark(),
            colouredItem("rest_week", 101, 40, 12, 0xFFC0C0C0u, {}, idRange(114, 117), kTicks),
            colouredItem("rest_month", 102, 40, 12, 0xFF80C0E0u, {}, idRange(120, 131), kTicks)};
}

std::vector<QlvItemDesc> practiceParts(const std::vector<int32_t>& states) {
    std::vector<ItemPart> p;
    // Row i has its text corners at 2 + 2i and 3 + 2i and three small places from 20 + 3i. Row 2
    // starts at y 50 with parts 6 and 7 and with 26..28 at x 160, 174 and 188. The blocks end at
    // 17 and 43, below the 50 where the next one starts.
    for (int32_t i = 0; i < 8; ++i) {
        const float y = 10.0f + 20.0f * static_cast<float>(i);
        p.push_back({2 + 2 * i, 10, y});
        p.push_back({3 + 2 * i, 150, y + 16});
        for (int32_t j = 0; j < 3; ++j) {
            p.push_back({20 + 3 * i + j, 160.0f + 14.0f * static_cast<float>(j), y + 2});
        }
    }
    for (int32_t k = 0; k < 6; ++k) {
        p.push_back({50 + k, 230, 14.0f + 26.0f * static_cast<float>(k)});
    }
    QlvItemDesc bar = colouredItem("practice_bar", 61, 180, 12, 0xFF40C060u, {}, {0}, kTicks);
    // The bar gets a second animation, id 1, which runs for 50 ticks instead of kTicks and has no
    // tracks of its own.
    bar.anims.push_back({{}, "", 1, 50});
    return {colouredItem("practice_window", 0, 440, 180, 0xFF283038u, p, states, kTicks),
            colouredItem("practice_pip", 60, 10, 10, 0xFFE0E040u, {}, idRange(50, 51), kTicks),
            bar};
}

// The slot grids (item 0: three slots, item 20: one) and the info view (item 40).
std::vector<QlvItemDesc> slotParts(const std::vector<int32_t>& states) {
    std::vector<QlvItemDesc> items;
    // One loop makes both grids, and the slot count drives the ids as well as the height: 80 for
    // three slots, 32 for one. The first grid uses parts 1..3, 10..21 and 30..32, the second 21
    // and 30..33.
    for (int32_t base : {0, 20}) {
        const int32_t slots = base == 0 ? 3 : 1;
        std::vector<ItemPart> p;
        for (int32_t i = 0; i < slots; ++i) {
            const float y = 6.0f + 24.0f * static_cast<float>(i);
            p.push_back({base + 1 + i, 4, y, 0xFF405060u, 212, 22});
            p.push_back({base + 10 + 4 * i, 10, y + 3});
            p.push_back({base + 11 + 4 * i, 110, y + 19});
            p.push_back({base + 12 + 4 * i, 112, y + 3});
            p.push_back({base + 13 + 4 * i, 196, y + 19});
            // The marks have fixed ids, without the base. In the one-slot grid 30 is already the
            // first text corner, so a mark there would clash with it.
            if (slots > 1) {
                p.push_back({30 + i, 200, y + 6, 0xFFFFFFFFu, 10, 10});
            }
        }
        items.push_back(colouredItem(base == 0 ? "training_slots" : "special_training_slot", base,
                                     220, static_cast<int16_t>(8 + 24 * slots), 0xFF283848u, p,
                                     states, kTicks));
        items.back().parts[0].inherit = kKeepAllButColour;
        for (QlvPartDesc& part : items.back().parts) {
            // The slot count has to be tested along with the id, because in the one-slot grid the
            // parts 30..32 are text corners and would otherwise be named as marks.
            if (slots > 1 && part.id >= 30 && part.id <= 32) {
                part.name = "mark_" + std::to_string(part.id - 30);
            }
        }
    }
    items.push_back(colouredItem(
        "training_info", 40, 220, 82, 0xFF303040u,
        {{41, 8, 4}, {42, 210, 20}, {43, 8, 22}, {44, 210, 38}, {45, 8, 42}}, states, kTicks));
    items.back().parts[0].inherit = kKeepAllButColour;
    return items;
}

}  // namespace

std::vector<QlvItemDesc> trainingKindListLayoutItems() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    std::vector<ItemPart> p = {{171, 10, 26}, {178, 10, 138}};
    // The rows are 17 apart for row items 16 high. The sixth starts at y 121 and ends at 137, just
    // above part 178 at 138; part 171 lies 10 above the first row, which is the height of the
    // header item.
    for (int32_t r = 0; r < 6; ++r) {
        p.push_back({172 + r, 10, 36.0f + 17.0f * static_cast<float>(r)});
    }
    for (const ItemPart& q : std::vector<ItemPart>{
             {179, 222, 36}, {180, 222, 36}, {181, 222, 130}, {182, 222, 30}, {183, 222, 138}}) {
        p.push_back(q);
    }
    QlvItemDesc list =
        colouredItem("training_kind_list", 170, 0, 0, 0xFFFFFFFFu, p, states, kTicks);
    list.parts[0].inherit = kKeepAllButColour;
    return {list};
}

std::vector<QlvItemDesc> trainingKindListPartItems() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    std::vector<QlvItemDesc> items = {
        colouredItem("training_kind_header", 130, 210, 10, 0xFF505860u, {}, states, kTicks)};
    // Two variants of the same row in different shades. Their parts follow the base, 133..137 and
    // 141..145, so changing one offset moves the same place in both.
    for (int32_t base : {132, 140}) {
        items.push_back(colouredItem("training_kind_row_" + std::to_string(base), base, 210, 16,
                                     base == 132 ? 0xFF34404Cu : 0xFF3C4858u,
                                     {{base + 1, 0, 0},
                                      {base + 2, 4, 1},
                                      {base + 3, 150, 15},
                                      {base + 4, 152, 1},
                                      {base + 5, 206, 15}},
                                     states, kTicks));
        items.back().parts[0].inherit = kKeepAllButColour;
    }
    return items;
}

Bytes trainingPack() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    // A carrier has no size of its own and serves to place panels through its parts. Both parts of
    // this one lie at (20, 50), so whatever is placed at them appears at the same spot.
    std::vector<QlvItemDesc> carrier = {colouredItem("analysis_carrier", 0, 0, 0, 0xFFFFFFFFu,
                                                     {{1, 20, 50}, {2, 20, 50}}, states, kTicks)};
    std::vector<QlvItemDesc> restCarrier = {
        colouredItem("rest_carrier", 0, 0, 0, 0xFFFFFFFFu, {{1, 20, 50}}, states, kTicks)};
    std::vector<QlvItemDesc> slotCarrier = {colouredItem("special_training_carrier", 0, 0, 0,
                                                         0xFFFFFFFFu, {{1, 240, 26}, {2, 240, 112}},
                                                         states, kTicks)};
    // Each screen takes two neighbouring entries, one for the layout and one for its parts. The
    // rest carrier is used twice, since the practice window sits at the same position.
    return namedLayoutPack({{"analysis_layout", carrier},
                            {"analysis_parts", analysisParts(states)},
                            {"rest_layout", restCarrier},
                            {"rest_parts", restParts(states)},
                            {"practice_window_layout", restCarrier},
                            {"practice_window_parts", practiceParts(states)},
                            {"special_training_layout", slotCarrier},
                            {"special_training_parts", slotParts(states)}});
}

Bytes tacticsPack() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    struct Panel {
        const char* name;
        float x, y;
        int16_t w, h;
        uint32_t colour;
    };
    const Panel panels[4] = {{"pitch", 236, 36, 224, 210, 0xFF2E7D32u},
                             {"top_bar", 0, 0, 480, 22, 0xFF202830u},
                             {"team_window", 236, 248, 224, 22, 0xFF303848u},
                             {"graph", 30, 70, 180, 120, 0xFF404060u}};
    std::vector<QlvItemDesc> items;
    std::vector<ItemPart> places;
    // The panel's index gives two ids: item i, and the carrier's part i + 1 that holds its
    // position. The items themselves know nothing of where they stand.
    for (int32_t i = 0; i < 4; ++i) {
        const Panel& p = panels[i];
        items.push_back(colouredItem(p.name, i, p.w, p.h, p.colour, {}, states, kTicks));
        places.push_back({i + 1, p.x, p.y});
    }
    // The carrier places the four panels at its parts 1..4.
    items.push_back(colouredItem("tactics_carrier", 10, 0, 0, 0xFFFFFFFFu, places, states, kTicks));
    std::vector<NamedLayout> layouts = {{"tactics", items}};
    // The formation system lists: the list (item 0) with rows at parts 1..8, 22 pixels apart;
    // the row items of the three system styles and three option groups with their cursor,
    // icon and text places; item 18 the cursor frame.
    std::vector<ItemPart> rows;
    // The eighth row starts at y 164 and ends at 184, within the list's height of 190.
    for (int32_t r = 1; r <= 8; ++r) {
        rows.push_back({r, 20, 10.0f + 22.0f * static_cast<float>(r - 1)});
    }
    std::vector<QlvItemDesc> systemParts;
    // Each row takes ids from its base up to base + 5, so 12 reaches 17 and the second group
    // starts at 20. That leaves 18 free for the cursor, which has the same 160 by 20 size as a
    // row.
    for (int32_t item : {0, 6, 12, 20, 26, 32}) {
        const std::vector<ItemPart> row = {
            {item + 2, 0, 0}, {item + 3, 4, 2}, {item + 4, 30, 2}, {item + 5, 150, 14}};
        systemParts.push_back(colouredItem("system_row_" + std::to_string(item), item, 160, 20,
                                           0xFF304050u, row, states, kTicks));
    }
    systemParts.push_back(
        colouredItem("system_cursor", 18, 160, 20, 0x80FFFFFFu, {}, states, kTicks));
    layouts.push_back(
        {"system_menu_layout",
         {colouredItem("system_list", 0, 200, 190, 0xFF202830u, rows, states, kTicks)}});
    layouts.push_back({"system_menu_parts", systemParts});
    // The elements are moved into the pack's list, so they must not be read again after the loop.
    for (NamedLayout& l : reportTacticsLayouts()) {
        layouts.push_back(std::move(l));
    }
    for (NamedLayout& l : tacticsScreenLayouts()) {
        layouts.push_back(std::move(l));
    }
    return namedLayoutPack(layouts);
}

Bytes teamDetailPack() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    std::vector<QlvItemDesc> layout = {
        colouredItem("team_detail_carrier", 0, 0, 0, 0xFFFFFFFFu, {{2, 20, 30}}, states, kTicks)};
    // The view: digit places 5..10, the flag 13, the emblem 20, the chart 21, the formation 24,
    // the badge 31, the text pairs.
    std::vector<ItemPart> p = {{5, 300, 20},   {6, 316, 20},  {7, 332, 20}, {8, 300, 50},
                               {9, 316, 50},   {10, 332, 50}, {13, 10, 40}, {20, 10, 80},
                               {21, 360, 140}, {24, 220, 90}, {31, 380, 20}};
    // The pairs are written out because their ids do not run on evenly: 13, 20 and 21 belong to
    // other places of the view. Pair k spans x 60 to 280 and is 16 high, with 22 from one to the
    // next.
    const int32_t pairs[5][2] = {{11, 12}, {14, 15}, {16, 17}, {18, 19}, {22, 23}};
    for (int32_t k = 0; k < 5; ++k) {
        const float y = 14.0f + 22.0f * static_cast<float>(k);
        p.push_back({pairs[k][0], 60, y});
        p.push_back({pairs[k][1], 280, y + 16});
    }
    // The two club colour bars, found by name.
    p.push_back({40, 10, 196, 0xFFFFFFFFu, 80, 10});
    p.push_back({41, 100, 196, 0xFFFFFFFFu, 80, 10});
    // The six sliders' places, found by name.
    for (int32_t i = 0; i < 6; ++i) {
        // Parts 50..55 run from y 128 to 193, just above the colour bars at 196.
        p.push_back({50 + i, 200, 128.0f + 13.0f * static_cast<float>(i)});
    }
    QlvItemDesc view = colouredItem("team_detail", 0, 440, 220, 0xFF203048u, p, states, kTicks);
    // The list of places carries no names, so they are set afterwards by id. Part 50 becomes
    // "pos_senjutsu_slider_L1" and 55 becomes "pos_senjutsu_slider_L6"; a changed id above must be
    // changed here too.
    for (QlvPartDesc& part : view.parts) {
        if (part.id == 40) {
            part.name = "1st_color";
        } else if (part.id == 41) {
            part.name = "2nd_color";
        } else if (part.id >= 50 && part.id <= 55) {
            part.name = "pos_senjutsu_slider_L" + std::to_string(part.id - 49);
        }
    }
    // The digit item is 14 wide and the view's digit places are 16 apart, which leaves 2 between
    // neighbouring digits.
    std::vector<QlvItemDesc> parts = {
        view, colouredItem("digit", 32, 14, 20, 0xFFE0E0E0u, {}, idRange(33, 42), kTicks),
        colouredItem("badge", 84, 24, 24, 0xFFE0C040u, {}, {0}, kTicks)};
    for (QlvItemDesc& item : teamDetailOtherItems()) {
        parts.push_back(std::move(item));
    }
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

// The position of a list in the result is its table number in the pack, so the order of the
// returned lists matters. The first three tables hold the same ids and still differ in their
// texts, because the label contains the table number.
std::vector<std::vector<int32_t>> analysisTextIds() {
    std::vector<int32_t> params;
    for (int32_t r = 1; r <= 25; ++r) {
        params.push_back(100 * r);
    }
    for (int32_t b = 0; b <= 5; ++b) {
        params.push_back(2600 + b);
    }
    std::vector<int32_t> state;
    // Gives 100..109 up to 800..809. The single ids that follow start at 1000, so the two groups
    // do not overlap.
    for (int32_t t = 1; t <= 8; ++t) {
        for (int32_t b = 0; b <= 9; ++b) {
            state.push_back(100 * t + b);
        }
    }
    for (int32_t id : {1000, 1001, 1002, 2000, 2001, 3000, 3001, 4000, 6000, 6001, 6002, 6003, 8000,
                       9000, 10000}) {
        state.push_back(id);
    }
    std::vector<int32_t> advice;
    // For each g there are 16 ids from 10000 + 1000g and 6 from 20000 + 1000g: g = 2 gives
    // 12000..12015 and 22000..22005. The highest values, 18015 and 28005, stay below the next
    // group's start.
    for (int32_t g = 0; g < 9; ++g) {
        for (int32_t o = 0; o <= 15; ++o) {
            advice.push_back(10000 + 1000 * g + o);
        }
        for (int32_t o = 0; o <= 5; ++o) {
            advice.push_back(20000 + 1000 * g + o);
        }
    }
    for (int32_t b = 0; b <= 5; ++b) {
        advice.push_back(30000 + b);
    }
    std::vector<int32_t> team = {100, 200, 500, 600};
    for (int32_t o = 0; o < 6; ++o) {
        team.push_back(300 + o);
    }
    for (int32_t o = 0; o < 8; ++o) {
        team.push_back(400 + o);
    }
    return {params, params, params, state, advice, team};
}

std::vector<std::vector<int32_t>> trainingTextIds() {
    std::vector<int32_t> kinds;
    for (int32_t k = 0; k <= 30; ++k) {
        kinds.push_back(k);
    }
    std::vector<int32_t> special;
    for (int32_t k = 0; k <= 7; ++k) {
        special.push_back(k);
    }
    std::vector<int32_t> items;
    for (int32_t k = 0; k < 64; ++k) {
        items.push_back(k);
    }
    // Nine tables by position. The empty list at index 2 keeps the later ones in place, since
    // trainingTextPack writes that table itself; the lists at 5 and 6 become tables without
    // messages.
    return {kinds, kinds, {}, items, {9, 31, 49}, {}, {}, special, special};
}

std::vector<int32_t> trainingMessageIds() {
    std::vector<int32_t> ids;
    for (int32_t id = 10; id <= 15; ++id) {
        ids.push_back(id);
    }
    for (int32_t id = 20; id <= 23; ++id) {
        ids.push_back(id);
    }
    // Takes two ids per step of ten: 110, 111, 120, 121 and so on up to 141.
    for (int32_t popup = 110; popup <= 140; popup += 10) {
        ids.push_back(popup);
        ids.push_back(popup + 1);
    }
    for (int32_t id : {10100, 10101, 10102, 20100, 20101, 20102, 20103}) {
        ids.push_back(id);
    }
    return ids;
}

std::vector<std::pair<int32_t, Bytes>> trainingFiles() {
    std::vector<int32_t> bands;
    for (int32_t b = 0; b <= 8; ++b) {
        bands.push_back(b);
    }
    // These follow the ids 0..8 without a test for repeats; an id present in both would give two
    // messages in the table.
    for (int32_t id : clubCommentIds()) {
        bands.push_back(id);
    }
    std::vector<int32_t> styles;
    for (int32_t k = 1; k <= 41; ++k) {
        styles.push_back(k);
    }
    // For the label files the number appears twice, as the file's key and as the number inside its
    // texts, as in "F406.T0.5". Both must change together, or the labels would point to another
    // file; trainingTextPack has its number 428 built in.
    return {{253, tacticsPack()},
            {254, teamDetailPack()},
            {405, labelMessageTable(405, 0, bands)},
            {406, labelMessageTable(406, 0, styles)},
            {256, trainingPack()},
            {340, labelMessageTable(340, 0, trainingMessageIds())},
            {428, trainingTextPack(trainingTextIds())},
            {414, labelMessagePack(414, analysisTextIds())}};
}

}  // namespace stdfix
