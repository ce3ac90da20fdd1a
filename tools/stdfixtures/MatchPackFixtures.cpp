#include "tools/stdfixtures/MatchPackFixtures.h"

#include <string>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/RecordFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 2;

std::vector<int32_t> stateAnims() {
    std::vector<int32_t> ids;
    for (int32_t id = 0x10000; id <= 0x10010; ++id) {
        ids.push_back(id);
    }
    return ids;
}

QlvItemDesc quad(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                 const std::vector<ItemPart>& parts = {}, std::vector<int32_t> anims = {}) {
    if (anims.empty()) {
        anims = stateAnims();
    }
    return colouredItem(name, id, w, h, colour, parts, anims, kTicks);
}

// An item whose texts keep their own colour (white) on it.
QlvItemDesc keepTextColour(QlvItemDesc item) {
    item.parts[0].inherit = kKeepAllButColour;
    return item;
}

// A report panel: its captions and figures keep their own colour (white) on the panel.
QlvItemDesc reportPanel(const std::string& name, int32_t id, int16_t h,
                        const std::vector<ItemPart>& parts) {
    return keepTextColour(quad(name, id, 440, h, kGameAfterReportColour, parts));
}

// A preview panel: the round line across the top, the two emblems left and right of the
// middle with the names under them and the result marks beside the names; what sits at its
// parts keeps its own colour.
QlvItemDesc previewPanel(const std::string& name, int32_t id, uint32_t colour, int32_t round,
                         int32_t emblem0, int32_t names, int32_t marks, int32_t logo) {
    std::vector<ItemPart> p = {{round, 40, 30},        {round + 1, 440, 50},  {emblem0, 100, 60},
                               {emblem0 + 1, 300, 60}, {names, 60, 140},      {names + 1, 220, 156},
                               {names + 2, 260, 140},  {names + 3, 420, 156}, {marks, 60, 160},
                               {marks + 1, 400, 160}};
    if (logo >= 0) {
        p.push_back({logo, 216, 100});
    }
    return keepTextColour(quad(name, id, 460, 220, colour, p));  // names and round line in white
}

std::vector<int32_t> range(int32_t first, int32_t last) {
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// A score panel: its digit parts 20 pixels apart along its top.
QlvItemDesc scorePanel(int32_t id, const std::vector<int32_t>& digits) {
    std::vector<ItemPart> p;
    for (size_t k = 0; k < digits.size(); ++k) {
        p.push_back({digits[k], 10.0f + 20.0f * static_cast<float>(k), 8});
    }
    return quad("score" + std::to_string(id), id, 200, 40, kGameAfterScoreColour, p);
}

// A strip of selector cells 100 apart with a caption pair each.
QlvItemDesc selectStrip(const std::string& name, int32_t id, int32_t firstCell, int32_t cells,
                        int32_t firstCaption) {
    std::vector<ItemPart> p;
    for (int32_t i = 0; i < cells; ++i) {
        const float x = 4.0f + 100.0f * static_cast<float>(i);
        p.push_back({firstCell + i, x, 2});
        p.push_back({firstCaption + 2 * i, x + 4, 4});
        p.push_back({firstCaption + 2 * i + 1, x + 92, 20});
    }
    return quad(name, id, static_cast<int16_t>(100 * cells + 8), 28, kGameAfterRowColour, p);
}

}  // namespace

Bytes gameAfterPack() {
    std::vector<ItemPart> slots = {{44, 464, 90}, {45, 464, 86}, {54, 140, 20},
                                   {55, 40, 30},  {56, 400, 30}, {43, 40, 236}};
    for (int32_t r = 0; r < 5; ++r) {
        slots.push_back({49 + r, 20, 90.0f + 30.0f * static_cast<float>(r)});
    }
    std::vector<ItemPart> ratingSlots = {{58, 20, 40}, {59, 464, 70}, {60, 464, 66}};
    for (int32_t r = 0; r < 7; ++r) {
        ratingSlots.push_back({64 + r, 20, 70.0f + 24.0f * static_cast<float>(r)});
    }
    // The match figures: the header slot 85 and seven rows 86..92, 20 apart.
    std::vector<ItemPart> figureSlots = {{85, 20, 38}};
    for (int32_t r = 0; r < 7; ++r) {
        figureSlots.push_back({86 + r, 20, 62.0f + 20.0f * static_cast<float>(r)});
    }
    // The rankings: the header slot 72 (also the ranking selector's cursor), six rows 78..83,
    // 24 apart, the scroll bar 73 and the arrows 74.
    std::vector<ItemPart> rankingSlots = {{72, 20, 44}, {73, 464, 70}, {74, 464, 66}};
    for (int32_t r = 0; r < 6; ++r) {
        rankingSlots.push_back({78 + r, 20, 70.0f + 24.0f * static_cast<float>(r)});
    }
    // The report carriers: the income report at part 1, the supporter report at 3 and the five
    // ratings at 5..8 and 4.
    std::vector<QlvItemDesc> layout = {quad("result_list", 41, 0, 0, 0xFFFFFFFFu, slots),
                                       quad("rating_list", 57, 0, 0, 0xFFFFFFFFu, ratingSlots),
                                       quad("figures_list", 84, 0, 0, 0xFFFFFFFFu, figureSlots),
                                       quad("income_frame", 0, 0, 0, 0xFFFFFFFFu, {{1, 20, 16}}),
                                       quad("ranking_carrier", 71, 0, 0, 0xFFFFFFFFu, rankingSlots),
                                       quad("supporter_frame", 2, 0, 0, 0xFFFFFFFFu,
                                            {{3, 20, 16},
                                             {5, 30, 150},
                                             {6, 116, 150},
                                             {7, 202, 150},
                                             {8, 288, 150},
                                             {4, 374, 150}})};
    // The income rows: four captions (parts 3..10) and seven values (11..24), 22 apart.
    std::vector<ItemPart> incomeParts;
    for (int32_t r = 0; r < 4; ++r) {
        const float y = 10.0f + 22.0f * static_cast<float>(r);
        incomeParts.push_back({3 + 2 * r, 10, y});
        incomeParts.push_back({4 + 2 * r, 200, y + 18});
    }
    for (int32_t r = 0; r < 7; ++r) {
        const float y = 10.0f + 22.0f * static_cast<float>(r);
        incomeParts.push_back({11 + 2 * r, 220, y});
        incomeParts.push_back({12 + 2 * r, 430, y + 18});
    }
    // The supporter report: the four comments (28, 30, 32, 34) down the left and four figures
    // (36..43) on the right.
    std::vector<ItemPart> supporterParts;
    for (int32_t r = 0; r < 4; ++r) {
        const float y = 10.0f + 24.0f * static_cast<float>(r);
        supporterParts.push_back({28 + 2 * r, 10, 10.0f + 28.0f * static_cast<float>(r)});
        supporterParts.push_back({36 + 2 * r, 240, y});
        supporterParts.push_back({37 + 2 * r, 430, y + 18});
    }
    std::vector<QlvItemDesc> parts = {
        scorePanel(105, {107, 108}),
        scorePanel(109, {111, 112, 113, 114}),
        scorePanel(115, {118, 119}),
        scorePanel(120, range(123, 134)),
        scorePanel(209, range(212, 221)),
        quad("digit_large", 135, 12, 20, 0xFFFFFFFFu, {}, range(136, 145)),
        quad("digit_small", 147, 8, 12, 0xFFFFFFFFu, {}, range(148, 157)),
        quad("digit_aggregate", 159, 8, 12, 0xFFFFFFFFu, {}, range(160, 169)),
        quad("place", 222, 24, 16, 0xFF404040u, {{225, 2, 2}, {226, 12, 2}}),
        quad("place_digit", 49, 8, 12, 0xFFFFFFFFu, {}, range(50, 59)),
        quad("event_row", 93, 420, 26, kGameAfterRowColour,
             {{95, 4, 4},
              {96, 400, 4},
              {97, 190, 4},
              {98, 230, 20},
              {99, 24, 4},
              {100, 180, 20},
              {101, 240, 4},
              {102, 390, 20},
              {103, 164, 4},
              {104, 236, 4}}),
        quad("side0", 61, 12, 12, 0xFF2060C0u),
        quad("side1", 63, 12, 12, 0xFFC04020u),
        quad("goal", 79, 12, 12, 0xFFFFFFFFu),
        quad("card", 81, 10, 12, 0xFFE0E020u, {}, {82, 83}),
        quad("change", 341, 12, 12, 0xFF20C040u, {}, {342, 343}),
        quad("rating_header", 228, 420, 24, kGameAfterScoreColour,
             {{235, 4, 4},
              {236, 200, 20},
              {238, 220, 4},
              {239, 280, 20},
              {240, 290, 4},
              {241, 350, 20},
              {242, 360, 4},
              {243, 416, 20}}),
        quad("rating_row", 244, 420, 22, kGameAfterRowColour,
             {{246, 2, 4},
              {247, 24, 4},
              {248, 180, 20},
              {249, 190, 4},
              {250, 240, 20},
              {251, 250, 4}}),
        quad("rating_bar", 350, 6, 160, 0xFF606060u, {{62, 0, 0}, {63, 0, 160}}),
        keepTextColour(quad("figures_header", 318, 420, 22, kGameAfterScoreColour,
                            {{327, 4, 4}, {328, 200, 20}, {329, 220, 4}, {330, 416, 20}})),
        keepTextColour(quad("figures_row", 333, 420, 18, kGameAfterListRowColour,
                            {{337, 4, 2},
                             {338, 200, 16},
                             {335, 220, 2},
                             {336, 300, 16},
                             {339, 320, 2},
                             {340, 416, 16}})),
        keepTextColour(quad("ranking_header", 279, 420, 22, kGameAfterScoreColour,
                            {{284, 4, 4},
                             {285, 40, 20},
                             {286, 64, 4},
                             {287, 200, 20},
                             {288, 204, 4},
                             {289, 340, 20},
                             {290, 344, 4},
                             {291, 416, 20}})),
        // A ranking row: the rank's strip 295 takes the row's colour (the own club's stands out).
        keepTextColour(quad("ranking_row", 292, 420, 22, kGameAfterListRowColour,
                            {{295, 0, 0, 0xFFFFFFFFu, 4, 22},
                             {294, 8, 5},
                             {296, 20, 4},
                             {297, 40, 20},
                             {304, 44, 4},
                             {298, 64, 4},
                             {299, 200, 20},
                             {300, 204, 4},
                             {301, 340, 20},
                             {305, 320, 3},
                             {302, 344, 4},
                             {303, 416, 20}})),
        quad("ranking_trend", 345, 8, 12, 0xFFFFFFFFu, {}, {346, 347, 348}),
        quad("ranking_bar", 352, 6, 140, 0xFF606060u, {{76, 0, 0}, {77, 0, 140}}),
        quad("bar", 65, 6, 140, 0xFF606060u, {{47, 0, 0}, {48, 0, 140}}),
        quad("bar_knob", 77, 6, 20, 0xFFFFFFFFu),
        quad("arrows", 67, 10, 150, 0xFFFFFFFFu, {{46, 0, 0}}),
        quad("arrow", 72, 10, 6, 0xFFFFFFFFu),
        quad("mvp", 312, 200, 40, kGameAfterScoreColour,
             {{314, 4, 4}, {315, 196, 20}, {316, 4, 22}, {317, 196, 38}}),
        quad("frame_parts", 255, 480, 24, kGameAfterScoreColour),
        selectStrip("page_select", 171, 178, 4, 182),
        quad("page_cursor", 227, 96, 24, kGameAfterScoreColour, {{179, 0, 0}}),
        selectStrip("ranking_select", 262, 269, 3, 272),
        quad("ranking_cursor", 278, 96, 24, kGameAfterScoreColour, {{269, 0, 0}}),
        reportPanel("income", 0, 170, incomeParts),
        reportPanel("supporter", 25, 130, supporterParts),
        quad("rating", 89, 80, 40, kGameAfterRatingColour, {{361, 4, 4}, {362, 40, 4}}),
        quad("rating_overall", 91, 80, 40, kGameAfterRatingColour, {{363, 4, 4}, {364, 40, 4}}),
    };
    return namedLayoutPack({{"game_after_layout", layout}, {"game_after_parts", parts}});
}

Bytes conditionIconPack() {
    std::vector<QlvItemDesc> items;
    const int32_t lines[4] = {0, 9, 18, 27};
    for (int32_t line : lines) {
        items.push_back(quad("condition" + std::to_string(line), line, 12, 12, 0xFF80C080u, {},
                             idRange(line + 1, line + 7)));
    }
    return namedLayoutPack({{"condition_icon_S", items}});
}

Bytes articleTextFile() {
    std::vector<std::vector<int32_t>> entries(16, range(0, 99));
    // The champion page's lines: the margin lines, the tactic lines from their bases and the
    // closing lines.
    entries[10] = range(0, 599);
    // The club pair page: the result classes of club A, 120 + those of club B.
    entries[6] = range(0, 299);
    // The profiles (7 the outlook, 9 the player, 13 the foreign player, 14 the manager) and the
    // competition reports (15, 17 the national squad, 18 the national tournament).
    for (size_t n : {7u, 9u, 13u, 14u, 15u}) {
        entries[n] = range(0, 599);
    }
    // The column: the grade and record lines, the table lines 1000..1006.
    entries.push_back(range(0, 299));
    for (int32_t id = 1000; id <= 1006; ++id) {
        entries[16].push_back(id);
    }
    entries.push_back(range(0, 599));
    entries.push_back(range(0, 599));
    return labelMessagePack(423, entries);
}

Bytes infoPack() {
    // A page with the body panel's place at its top-left corner.
    auto page = [](const std::string& name, int32_t id, std::vector<ItemPart> p, int32_t body) {
        p.push_back({body, 0, 0});
        return quad(name, id, 440, 240, kInfoPageColour, p);
    };
    // The body panels: style 0 (item 81, rows from part 83) and 1 (item 128, rows from part 130),
    // rows 8 apart from (16, 70), the up and down arrows' places at the right.
    auto body = [](const std::string& name, int32_t id, int32_t first, int32_t up) {
        std::vector<ItemPart> p = {{up, 424, 70}, {up + 1, 424, 214}};
        for (int32_t r = 0; r < 19; ++r) {
            const float y = 70.0f + 8.0f * static_cast<float>(r);
            p.push_back({first + 2 * r, 16, y});
            p.push_back({first + 1 + 2 * r, 420, y + 8});
        }
        return quad(name, id, 0, 0, 0xFFFFFFFFu, p);
    };
    std::vector<QlvItemDesc> layout = {
        quad("info", 0, 0, 0, 0xFFFFFFFFu, {{1, 16, 16}, {2, 16, 16}, {3, 16, 16}, {4, 16, 16}}),
        quad("info_wide", 5, 0, 0, 0xFFFFFFFFu, {{6, 16, 16}, {7, 16, 16}})};
    std::vector<QlvItemDesc> parts = {
        body("body", 81, 83, 125),
        body("body_wide", 128, 130, 172),
        quad("arrow_up", 6, 8, 6, 0xFF2060C0u),
        quad("arrow_up_wide", 7, 8, 6, 0xFF2060C0u),
        quad("arrow_down", 4, 8, 6, 0xFF2060C0u),
        page("match", 21,
             {{23, 16, 4},
              {24, 420, 24},
              {26, 16, 30},
              {27, 180, 46},
              {28, 260, 30},
              {29, 420, 46},
              {32, 190, 30},
              {33, 240, 30},
              {34, 200, 50},
              {35, 226, 50},
              {30, 60, 40},
              {31, 340, 40}},
             25),
        page("club_pair", 56,
             {{58, 16, 4},
              {59, 420, 24},
              {61, 16, 30},
              {62, 180, 46},
              {63, 260, 30},
              {64, 420, 46},
              {65, 60, 40},
              {66, 340, 40}},
             60),
        page("champion", 36, {{38, 16, 4}, {39, 420, 24}, {41, 16, 30}, {42, 420, 46}}, 40),
        page("column", 44, {{46, 16, 4}, {47, 420, 24}}, 48),
        page("profile", 8,
             {{10, 16, 4},
              {11, 420, 24},
              {13, 360, 150},
              {14, 300, 30},
              {15, 16, 30},
              {16, 40, 30},
              {17, 200, 46},
              {18, 220, 30},
              {19, 420, 46}},
             12),
        page("competition", 49, {{51, 16, 4}, {52, 300, 24}, {54, 350, 4}, {55, 350, 150}}, 53),
        quad("outlook_photo", 175, 64, 64, 0xFF406080u),
        quad("national_side", 177, 48, 32, 0xFF2040A0u, {}, {178, 179}),
        quad("score_digit", 70, 10, 14, 0xFF202020u, {}, range(71, 80)),
        quad("result_mark", 67, 12, 12, 0xFFC02020u, {}, {68, 69}),
    };
    std::vector<NamedLayout> all = {{"info_layout", layout}, {"info_parts", parts}};
    for (NamedLayout& l : magazineLayouts()) {
        all.push_back(std::move(l));
    }
    return namedLayoutPack(all);
}

Bytes gameBeforePack() {
    std::vector<QlvItemDesc> layout = {quad("preview", 0, 0, 0, 0xFFFFFFFFu, {{1, 10, 20}})};
    std::vector<QlvItemDesc> parts = {
        previewPanel("cup", 0, kGameBeforeCupColour, 2, 5, 7, 11, 4),
        previewPanel("league", 13, kGameBeforeLeagueColour, 15, 17, 19, 23, -1),
        quad("mark", 25, 16, 16, 0xFFE0C040u, {}, {27}),
    };
    return namedLayoutPack({{"game_before_layout", layout}, {"game_before_parts", parts}});
}

Bytes gameOptionPack() {
    // The frame's parts: the background 1, the choice marks 2..4, the rows 5..11 down the left,
    // the off and on markers 27 + 2i and 28 + 2i beside row i, the choice cursor 41.
    std::vector<ItemPart> p = {{1, 0, 0}, {2, 40, 20}, {3, 160, 20}, {4, 280, 20}, {41, 40, 44}};
    for (int32_t i = 0; i < 7; ++i) {
        const float y = 60.0f + 22.0f * static_cast<float>(i);
        p.push_back({5 + i, 40, y});
        p.push_back({27 + 2 * i, 300, y});
        p.push_back({28 + 2 * i, 250, y});
    }
    std::vector<QlvItemDesc> layout = {quad("frame", 0, 400, 230, 0xFFFFFFFFu, p)};
    std::vector<QlvItemDesc> parts = {
        quad("background", 0, 400, 230, kGameOptionBackColour),
        quad("preset_mark", 42, 100, 20, 0xFF4080C0u),
        quad("custom_mark", 43, 100, 20, 0xFFC08040u),
        quad("row", 44, 180, 18, kGameOptionRowColour),
        quad("off", 45, 40, 18, kGameOptionOffColour),
        quad("on", 46, 40, 18, kGameOptionOnColour),
        quad("choice_cursor", 47, 100, 4, 0xFFFFFF00u),
    };
    // The option menu: the carrier 0 with the panel's place 5; the panel 73 with the rows 75..77
    // (level 1, level 2, OK) 30 apart, the two level texts' boxes 78..81 and the two values' places
    // 82 and 83; the row 44, and the value 64 whose animations 65..71 show the levels 1-7.
    std::vector<QlvItemDesc> menuLayout = {quad("carrier", 0, 0, 0, 0xFFFFFFFFu, {{5, 140, 60}})};
    std::vector<ItemPart> panel;
    for (int32_t i = 0; i < 3; ++i) {
        panel.push_back({75 + i, 10, 10.0f + 30.0f * static_cast<float>(i)});
    }
    for (int32_t j = 0; j < 2; ++j) {
        const float y = 14.0f + 30.0f * static_cast<float>(j);
        panel.push_back({78 + 2 * j, 16, y});
        panel.push_back({79 + 2 * j, 120, y + 18});
        panel.push_back({82 + j, 140, y});
    }
    std::vector<QlvItemDesc> menuParts = {
        quad("panel", 73, 200, 100, kGameOptionBackColour, panel),
        quad("row", 44, 180, 26, kGameOptionRowColour),
        quad("value", 64, 40, 18, kGameOptionOnColour, {}, range(65, 71)),
    };
    return namedLayoutPack({{"game_option_layout", layout},
                            {"game_option_parts", parts},
                            {"option_menu_layout", menuLayout},
                            {"option_menu_parts", menuParts}});
}

namespace {

// A two-column match menu: the cells and their label pairs down the panel.
QlvItemDesc matchMenuItem(const std::string& name, int32_t id, int32_t firstCell, int32_t count,
                          int32_t firstLabel) {
    std::vector<ItemPart> p;
    for (int32_t i = 0; i < count; ++i) {
        const float x = 20.0f + 110.0f * static_cast<float>(i % 2);
        const float y = 20.0f + 30.0f * static_cast<float>(i / 2);
        p.push_back({firstCell + i, x, y});
        p.push_back({firstLabel + 2 * i, x + 4, y + 4});
        p.push_back({firstLabel + 2 * i + 1, x + 100, y + 24});
    }
    // At the lower right, clear of the board and the banners.
    QlvItemDesc item = quad(name, id, 240, 140, 0xFF203040u, p);
    item.parts[0].x = 240;
    item.parts[0].y = 132;
    return item;
}

// The state animations and the extra ones, each one frame long.
std::vector<int32_t> withAnims(std::vector<int32_t> extra) {
    std::vector<int32_t> ids = stateAnims();
    ids.insert(ids.end(), extra.begin(), extra.end());
    return ids;
}

// The arrow's press (86) runs three frames.
QlvItemDesc hudArrow() {
    QlvItemDesc arrow = quad("hud_arrow", 83, 12, 8, 0xFFC0C0C0u, {}, withAnims({84, 85, 86}));
    for (QlvAnimDesc& a : arrow.anims) {
        a.endFrame = a.id == 86 ? 6 : a.endFrame;
    }
    return arrow;
}

// An item whose "DefaultAnim" runs the given number of frames.
QlvItemDesc defaultAnimItem(const std::string& name, int32_t id, int16_t w, int16_t h,
                            uint32_t colour, uint16_t frames,
                            const std::vector<ItemPart>& parts = {}) {
    QlvItemDesc item =
        colouredItem(name, id, w, h, colour, parts, stateAnims(), kTicks, {"DefaultAnim"});
    for (QlvAnimDesc& a : item.anims) {
        a.endFrame = a.name == "DefaultAnim" ? static_cast<uint16_t>(frames * kTicks) : a.endFrame;
    }
    return item;
}

// A side's player panel (461 side 0 at the lower left, 517 side 1 at the lower right) with its
// five text boxes from part first + 2k to first + 2k + 1; "DefaultAnim" runs three seconds.
QlvItemDesc playerPanelItem(int32_t id, int32_t first, float x, uint32_t colour) {
    std::vector<ItemPart> p;
    for (int32_t k = 0; k < 5; ++k) {
        const float y = 4.0f + 14.0f * static_cast<float>(k);
        p.push_back({first + 2 * k, 6, y});
        p.push_back({first + 2 * k + 1, 154, y + 12});
    }
    QlvItemDesc item = keepTextColour(defaultAnimItem("player_panel", id, 160, 74, colour, 90, p));
    item.parts[0].x = x;
    item.parts[0].y = 156;
    return item;
}

// The role choice: five role cells 315..319 in two columns with their text pairs 320..329, the
// players' rows 360 and 361 with their names 311..314, the team name 333..334, the more-pairs
// marker's place 331 and the emblem's 332; at the lower right, where the match menus sit.
QlvItemDesc roleChoiceItem() {
    std::vector<ItemPart> p = {{311, 20, 14}, {312, 120, 26}, {313, 130, 14},  {314, 230, 26},
                               {333, 20, 2},  {334, 120, 12}, {331, 220, 120}, {332, 4, 2},
                               {360, 4, 12},  {361, 114, 12}};
    for (int32_t j = 0; j < 5; ++j) {
        const float x = 20.0f + 110.0f * static_cast<float>(j % 2);
        const float y = 40.0f + 26.0f * static_cast<float>(j / 2);
        p.push_back({315 + j, x, y});
        p.push_back({320 + 2 * j, x + 4, y + 4});
        p.push_back({321 + 2 * j, x + 100, y + 22});
    }
    QlvItemDesc item = quad("role_choice", 304, 240, 130, 0xFF302040u, p);
    item.parts[0].x = 240;
    item.parts[0].y = 136;
    return item;
}

// A substitution list's panel: n rows from (x, 40) 14 apart at the parts first..first + n - 1.
QlvItemDesc pickListItem(const std::string& name, int32_t id, int32_t firstPart, int32_t rows,
                         float x, uint32_t colour) {
    std::vector<ItemPart> p;
    for (int32_t i = 0; i < rows; ++i) {
        p.push_back({firstPart + i, x + 4, 40.0f + 14.0f * static_cast<float>(i)});
    }
    return quad(name, id, 140, 14 * rows + 8, colour, p);
}

// A side's team badge at the lower left, its picture part in the middle.
QlvItemDesc badgeItem(const std::string& name, int32_t id, int32_t picturePart, float x,
                      uint32_t colour) {
    QlvItemDesc item = quad(name, id, 30, 20, colour, {{picturePart, 7, 2, 0xFFFFFFFFu, 16, 16}});
    item.parts[0].x = x;
    item.parts[0].y = 246;
    return item;
}

// The substitution card at the upper right, above the lists: the remaining count's picture 284,
// the emblem's place 285, the name 286..287, both charts' anchor 288 (289 the second chart's
// slot) and the places of position codes 0-12 (parts 290..302) as a small pitch, the keeper
// at the bottom.
QlvItemDesc substitutionCardItem() {
    std::vector<ItemPart> p = {{284, 150, 4, 0xFFFFFFFFu, 12, 12},
                               {285, 4, 4},
                               {286, 20, 4},
                               {287, 140, 16},
                               {288, 40, 50},
                               {289, 40, 50}};
    // Position code -> its place (x across, y down the small pitch).
    const float places[13][2] = {{110, 80}, {90, 66},  {130, 66}, {110, 60}, {84, 48},
                                 {136, 48}, {110, 44}, {90, 30},  {130, 30}, {110, 26},
                                 {96, 12},  {124, 12}, {110, 8}};
    const int32_t parts[13] = {302, 299, 301, 300, 296, 298, 297, 293, 295, 294, 290, 292, 291};
    for (int32_t code = 0; code < 13; ++code) {
        p.push_back({parts[code], places[code][0], places[code][1] + 10});
    }
    QlvItemDesc item = quad("substitution_card", 280, 170, 100, 0xFF202830u, p);
    item.parts[0].x = 300;
    item.parts[0].y = 2;
    return item;
}

std::vector<QlvItemDesc> gameLayoutItems() {
    // The head-up display's panel: rows 60..64 from (300, 60) 16 apart, the arrows 66 and 67,
    // the scroll bar's ends 68 and 69.
    std::vector<ItemPart> panel;
    for (int32_t i = 0; i < 5; ++i) {
        panel.push_back({60 + i, 300, 60.0f + 16.0f * static_cast<float>(i)});
    }
    panel.insert(panel.end(), {{66, 460, 56}, {67, 460, 140}, {68, 470, 60}, {69, 470, 140}});
    const std::vector<ItemPart> board = {{12, 4, 30}, {13, 100, 30}, {16, 20, 8},
                                         {17, 92, 8}, {20, 48, 8},   {21, 48, 22}};
    return {
        quad("game", 0, 64, 32, 0xFF304050u),
        matchMenuItem("menu7", 252, 257, 7, 264),
        matchMenuItem("menu5", 234, 237, 5, 242),
        quad("menu_cell", 278, 100, 24, 0xFF607080u),
        quad("board", 5, 120, 40, 0xFF202020u, board, withAnims({6, 7})),
        quad("board_frame", 14, 120, 40, 0xFF404040u, board),
        quad("score", 25, 12, 16, 0xFFFFFFFFu),
        quad("clock_digit", 27, 8, 12, 0xFFFFFFFFu),
        quad("speed_lamps", 28, 24, 6, 0xFF40C040u),
        // The ball marker (its animation four frames), its shadow, the user-mark indicators.
        defaultAnimItem("ball", 38, 6, 6, 0xFFFFFFFFu, 4),
        quad("ball_shadow", 22, 8, 4, 0xFF606060u),
        defaultAnimItem("user_mark_0", 445, 8, 6, 0xFFE0E040u, 8),
        defaultAnimItem("user_mark_1", 447, 8, 6, 0xFFE0E040u, 8),
        playerPanelItem(461, 464, 10, 0xFF203060u),
        playerPanelItem(517, 520, 310, 0xFF602020u),
        quad("banner_1", 573, 200, 24, 0xFF803030u, {}, withAnims({575})),
        quad("banner_0", 583, 200, 24, 0xFF303080u, {}, withAnims({585})),
        quad("hud_panel", 58, 180, 100, 0xFF101820u, panel),
        // A row: its text from part 72 (74 after an icon) to 73, its minute from 186 to 187.
        keepTextColour(quad("hud_row", 70, 160, 14, 0xFF283040u,
                            {{72, 20, 1},
                             {73, 124, 13},
                             {74, 30, 1},
                             {75, 0, 0},
                             {76, 4, 2},
                             {186, 126, 1},
                             {187, 158, 13}})),
        quad("hud_row_plain", 184, 160, 14, 0xFF303030u),
        quad("hud_row_marking", 188, 160, 14, 0xFF306030u),
        quad("hud_row_marked", 192, 160, 14, 0xFF603030u),
        hudArrow(),
        quad("hud_bar", 90, 6, 12, 0xFFA0A0A0u),
        quad("hud_position", 406, 12, 12, 0xFF8080C0u),
        roleChoiceItem(),
        quad("role_cell", 339, 100, 22, 0xFF605070u),
        quad("role_row", 392, 100, 10, 0xFF504060u, {{393, 88, 0}}),
        quad("role_mark", 421, 8, 8, 0xFFE0A040u),
        quad("role_mark_cell", 410, 8, 8, 0xFF40A0E0u, {{412, 0, 0}}),
        quad("more_pairs", 413, 10, 10, 0xFFE0E0E0u),
        pickListItem("starter_list", 367, 369, 11, 20, 0xFF203828u),
        pickListItem("bench_list", 358, 360, 7, 180, 0xFF382820u),
        // A list row: the player's name from part 388 to 389, the cannot-leave sign at its right.
        quad("list_row", 384, 130, 12, 0xFF304838u, {{388, 16, 1}, {389, 120, 11}}),
        quad("list_row_cannot_leave", 424, 8, 8, 0xFFE04080u),
        quad("starter_cursor", 346, 130, 12, 0xFF40A060u),
        quad("bench_cursor", 349, 130, 12, 0xFFA06040u),
        quad("starter_pick", 355, 8, 8, 0xFFE04040u),
        quad("bench_pick", 352, 8, 8, 0xFF40E040u),
        quad("substitution_panel", 380, 140, 40, 0xFF283848u, {{382, 340, 200}, {383, 400, 200}}),
        quad("confirm_button", 342, 50, 20, 0xFF60A0E0u),
        quad("back_button", 344, 50, 20, 0xFFE0A060u),
        substitutionCardItem(),
        quad("card_position", 416, 8, 8, 0xFFE0E040u),
        colouredItem("card_level", 418, 6, 6, 0xFF40C0E0u, {}, stateAnims(), kTicks,
                     {"DefaultAnim"}),
        badgeItem("badge_0", 174, 178, 4, 0xFF3050C0u),
        badgeItem("badge_1", 179, 183, 40, 0xFFC05030u),
    };
}

std::vector<QlvItemDesc> game2LayoutItems() {
    return {
        quad("popup_a", 0, 200, 40, 0xFFC0A040u),
        quad("popup_c", 11, 200, 40, 0xFF40A0C0u, {}, withAnims({12, 13})),
        quad("popup_b", 17, 200, 40, 0xFFA040C0u, {}, withAnims({18})),
        quad("goal_mark_1", 24, 12, 12, 0xFFE0E040u, {}, withAnims({25, 26})),
        quad("goal_mark_2", 29, 12, 12, 0xFF40E0E0u, {}, withAnims({30, 31})),
        quad("popup_frame", 34, 220, 50, 0xFF202020u, {}, withAnims({35, 36})),
        quad("event_icon", 37, 12, 12, 0xFFE08040u, {}, withAnims({38, 39, 40, 41, 42})),
    };
}

std::vector<QlvItemDesc> gamePlayerLayoutItems() {
    // The markers' own animations (a frame each) and the engine's icons (1-3 at a kick-off,
    // 5 possession, 12 a free kick's taker; four frames each).
    const std::vector<int32_t> markers = withAnims({1, 2, 3, 4, 5, 12, 14, 15, 16, 17, 27});
    auto marker = [&](const std::string& name, int32_t id, uint32_t colour) {
        QlvItemDesc item = quad(name, id, 16, 8, colour, {}, markers);
        for (QlvAnimDesc& a : item.anims) {
            const bool icon = (a.id >= 1 && a.id <= 3) || a.id == 5 || a.id == 12;
            a.endFrame = icon ? static_cast<uint16_t>(4 * kTicks) : a.endFrame;
        }
        return item;
    };
    return {
        marker("marker", 0, 0xFF40C040u),
        marker("marker_first", 26, 0xFFC0C040u),
        quad("plate", 32, 10, 8, 0xFFFFFFFFu, {{39, 0, 0}, {40, 5, 0}, {41, 2, 0}},
             withAnims({33, 34, 35, 36})),
        quad("decoration", 42, 4, 4, 0xFF808080u),
        quad("highlight", 54, 20, 10, 0xFFFFFF80u, {{56, 0, 0}, {57, 20, 10}}),
    };
}

std::vector<QlvItemDesc> timeGaugeItems() {
    std::vector<int32_t> digits;
    for (int32_t d = 10; d <= 19; ++d) {
        digits.push_back(d);
    }
    return {
        quad("label", 0, 60, 20, 0xFF202040u,
             {{2, 0, 24}, {3, 4, 4}, {4, 16, 4}, {5, 28, 4}, {6, 10, 4}, {7, 22, 4}, {8, 16, 4}}),
        quad("digit", 9, 10, 12, 0xFFFFFFFFu, {}, withAnims(digits)),
        quad("gauge", 22, 60, 4, 0xFF40C0C0u),
    };
}

}  // namespace

Bytes matchWipePack() {
    // The wipe runs four frames, a blue screen over the pitch.
    QlvItemDesc wipe = quad("game_wipe", 0, 480, 272, 0xFF2050A0u);
    for (QlvAnimDesc& a : wipe.anims) {
        a.endFrame = 8;
    }
    return namedLayoutPack({{"wipe", {wipe}}});
}

namespace {}  // namespace

Bytes matchLayoutPack(const std::vector<std::string>& without) {
    const char* names[] = {"game",
                           "game2",
                           "game_player",
                           "game_skill",
                           "game_eff",
                           "time_gauge_parts",
                           "time_gauge_layout",
                           "cutin",
                           "game_circle_parts",
                           "game_circle_layout"};
    std::vector<NamedLayout> layouts;
    uint32_t colour = 0xFF304050u;
    for (const char* name : names) {
        bool left = false;
        for (const std::string& w : without) {
            left = left || w == name;
        }
        if (left) {
        } else if (std::string(name) == "game") {
            layouts.push_back({name, gameLayoutItems()});
        } else if (std::string(name) == "game2") {
            layouts.push_back({name, game2LayoutItems()});
        } else if (std::string(name) == "game_player") {
            layouts.push_back({name, gamePlayerLayoutItems()});
        } else if (std::string(name) == "time_gauge_parts") {
            layouts.push_back({name, timeGaugeItems()});
        } else if (std::string(name) == "cutin") {
            // The first object's rectangle 5..6, anchor 2 and colour part 3, three frames; the
            // second is 7, one frame.
            QlvItemDesc first =
                quad(name, 0, 480, 60, 0xFFFFFFFFu,
                     {{2, 240, 30}, {3, 0, 0, 0xFFFFFFFFu, 480, 60}, {5, 0, 4}, {6, 480, 64}});
            for (QlvAnimDesc& a : first.anims) {
                a.endFrame = 6;
            }
            layouts.push_back({name, {first, quad("cutin_name", 7, 200, 20, colour)}});
        } else if (std::string(name) == "game_circle_layout") {
            layouts.push_back({name, {quad(name, 0, 64, 64, colour, {{1, 400, 200}})}});
        } else {
            layouts.push_back({name, {quad(name, 0, 64, 32, colour)}});
        }
        colour += 0x00101010u;
    }
    return namedLayoutPack(layouts);
}

namespace {

std::vector<int32_t> hudEventTextIds() {
    std::vector<int32_t> ids;
    for (int32_t type = 0; type < 128; ++type) {
        int32_t variants = 3;
        if (type == 0 || type == 15 || type == 19 || type == 21 || type == 22 ||
            (type >= 25 && type <= 27) || (type >= 46 && type <= 53) || type == 104) {
            variants = 1;
        } else if (type == 23 || (type >= 28 && type <= 37)) {
            variants = 5;
        }
        for (int32_t v = 0; v < variants; ++v) {
            ids.push_back(100 * type + v);
        }
    }
    return ids;
}

}  // namespace

Bytes hudEventTextTable() {
    return labelMessageTable(424, 0, hudEventTextIds());
}

Bytes matchMessagePack() {
    std::vector<std::vector<int32_t>> entries(9, range(0, 99));
    entries[0] = hudEventTextIds();
    entries[3] = range(0, 299);  // the effect and team instruction texts
    return labelMessagePack(424, entries);
}

}  // namespace stdfix
