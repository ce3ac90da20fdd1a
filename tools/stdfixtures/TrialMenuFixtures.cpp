#include "tools/stdfixtures/TrialMenuFixtures.h"

#include <string>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/ConstructionFixtures.h"
#include "tools/stdfixtures/PromotionFixtures.h"
#include "tools/stdfixtures/TacticsFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"
#include "tools/stdfixtures/TrainingFixtures.h"

namespace stdfix {

namespace {

// The text followed by the number in decimal.
std::u16string numbered(const char16_t* text, int32_t n) {
    std::u16string out = text;
    for (char c : std::to_string(n)) {
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

struct QuadPartLayout {
    int32_t id;
    float x, y;
    int16_t w = 0, h = 0;  // a quad of its own when w > 0
    uint32_t colour = 0xFFFFFFFFu;
    const char* name = "";
};

struct QuadItemLayout {
    int32_t id;
    int16_t w, h;  // the root's quad
    uint32_t colour;
    std::vector<QuadPartLayout> parts;
    float x = 0, y = 0;
};

// The root carries the item's quad; the parts follow it as its children, each with its own quad
// when it has a size. Animations: the cursor states 0x10001..0x10010, "L_move" and "R_move".
QlvItemDesc quadItem(const QuadItemLayout& layout) {
    QlvItemDesc item;
    item.name = "item" + std::to_string(layout.id);
    item.id = layout.id;
    QlvPictureDesc root;
    root.width = layout.w;
    root.height = layout.h;
    root.patterns = {{0, 0, 0, 0, 1, 1}};
    item.pictureList.push_back(root);
    QlvPartDesc r{static_cast<uint16_t>(layout.parts.empty() ? 0 : 1),
                  0,
                  0,
                  1000 + layout.id,
                  layout.x,
                  layout.y};
    r.name = "root";
    r.colour = layout.colour;
    item.parts.push_back(r);
    for (size_t i = 0; i < layout.parts.size(); ++i) {
        const QuadPartLayout& s = layout.parts[i];
        uint16_t picture = 0xFFFF;
        if (s.w > 0) {
            QlvPictureDesc p;
            p.width = s.w;
            p.height = s.h;
            // Ten entries, so that a part whose picture is driven (the progress item) still
            // finds one.
            for (uint32_t n = 0; n < 10; ++n) {
                p.patterns.push_back({n, 0, 0, 0, 1, 1});
            }
            picture = static_cast<uint16_t>(item.pictureList.size());
            item.pictureList.push_back(p);
        }
        QlvPartDesc p{0,       static_cast<uint16_t>(i + 1 < layout.parts.size() ? i + 2 : 0),
                      picture, s.id,
                      s.x,     s.y};
        p.name = s.name;
        p.colour = s.colour;
        item.parts.push_back(p);
    }
    for (int32_t n = 1; n <= 16; ++n) {
        item.anims.push_back({{}, "", 0x10000 + n, kTrialMenuAnimTicks});
    }
    item.anims.push_back({{}, "L_move", 0x20001, kTrialMenuAnimTicks});
    item.anims.push_back({{}, "R_move", 0x20002, kTrialMenuAnimTicks});
    return item;
}

// Text parts of list rows: dark, over the light rows they sit on.
constexpr uint32_t kRowTextColour = 0xFF102030u;

// Items 0..n-1 of a layout: those given, the others small grey quads.
std::vector<QlvItemDesc> itemList(int32_t n, const std::vector<QuadItemLayout>& given) {
    std::vector<QlvItemDesc> items;
    for (int32_t id = 0; id < n; ++id) {
        QuadItemLayout layout{id, 8, 8, 0xFF808080u, {}};
        for (const QuadItemLayout& g : given) {
            if (g.id == id) {
                layout = g;
            }
        }
        items.push_back(quadItem(layout));
    }
    return items;
}

// Two buttons side by side on a 200 x 64 panel.
QuadItemLayout buttonPanel(int32_t id, int32_t first, int32_t second, uint32_t colour) {
    return {id,
            200,
            64,
            colour,
            {{first, 20, 20, 70, 28, 0xFF20C020u}, {second, 110, 20, 70, 28, 0xFFC02020u}},
            0,
            0};
}

Bytes pack137() {
    // Items 0 and 2: the in-game dialog's two message panels.
    const std::vector<QuadItemLayout> parts = {{0, 280, 40, 0xFFE0E0F0u, {}, 100, 116},
                                               {2, 280, 40, 0xFFF0D070u, {}, 100, 116},
                                               buttonPanel(4, 6, 7, 0xFF303080u),
                                               buttonPanel(8, 10, 11, 0xFF803030u)};
    const std::vector<QuadItemLayout> layout = {
        {0, 480, 272, 0x00000000u, {{3, 140, 104}, {4, 140, 150}}}};
    return namedLayoutPack({{"layout", itemList(1, layout)}, {"parts", itemList(12, parts)}});
}

Bytes pack139() {
    std::vector<QuadItemLayout> parts = {buttonPanel(0, 2, 3, 0xFF2060A0u),
                                         buttonPanel(4, 6, 7, 0xFFA06020u),
                                         buttonPanel(8, 10, 11, 0xFF60A020u)};
    parts.push_back({12, 320, 120, 0xFF204080u, {{1, 40, 80, 240, 24, 0xFFE0E0E0u}}, 0, 0});
    const std::vector<QuadItemLayout> layout = {
        {0, 480, 272, 0xFF101828u, {{1, 80, 76}, {2, 140, 104}, {3, 140, 104}}}};
    return namedLayoutPack({{"layout", itemList(1, layout)}, {"parts", itemList(13, parts)}});
}

Bytes pack196() {
    QuadItemLayout main{0,
                        360,
                        96,
                        0xFF205020u,
                        {{2, 160, 30, 0, 0},
                         {3, 180, 30, 0, 0},
                         {4, 160, 30, 0, 0},
                         {5, 140, 30, 0, 0},
                         {7, 20, 24, 48, 48, 0xFFE0C040u, "item"}},
                        0,
                        0};
    std::vector<QlvItemDesc> parts = itemList(7, {main, {6, 16, 32, 0xFFFFFFFFu, {}}});
    // The digit item: animation 7 + d shows digit d in its own colour.
    for (int32_t d = 0; d < 10; ++d) {
        QlvAnimDesc a{{}, "", 7 + d, kTrialMenuAnimTicks};
        a.tracks = {{0, {{5, 2, {{0, 0, trialDigitColour(d)}}}}}};
        parts[6].anims.push_back(a);
    }
    const std::vector<QuadItemLayout> layout = {{0, 480, 272, 0xFF102010u, {{1, 60, 88}}}};
    return namedLayoutPack({{"layout", itemList(1, layout)}, {"parts", parts}});
}

Bytes pack260() {
    // The notice's text takes the panel's colour times its part's: a light panel and a dark
    // part, so that it reads.
    constexpr uint32_t kNoticePanelColour = 0xFFE0D0F0u;
    constexpr uint32_t kNoticeTextColour = 0xFF301030u;
    // The notice (item 6 of "parts" on item 2 of "layout") and the yes/no prompt (the panel,
    // item 0 of "layout" at (120, 88), with its cell parts 2 and 3 and text parts 4 and 5; the
    // cells, items 2 "yes" and 3 "no" of "parts").
    const std::vector<QuadItemLayout> parts = {
        {2, 80, 24, kYesCellColour, {}, 0, 0},
        {3, 80, 24, kNoCellColour, {}, 0, 0},
        {6,
         400,
         80,
         kNoticePanelColour,
         {{8, 16, 28, 0, 0, kNoticeTextColour}, {9, 384, 52, 0, 0}},
         0,
         0},
        // The two-line wait view of the versus lobby: item 10 on part 4 of "layout" item 2,
        // its lines between parts 12-13 and 14-15.
        {10,
         400,
         96,
         kNoticePanelColour,
         {{12, 16, 24, 0, 0, kNoticeTextColour},
          {13, 384, 44, 0, 0},
          {14, 16, 56, 0, 0, kNoticeTextColour},
          {15, 384, 76, 0, 0}},
         0,
         0}};
    const std::vector<QuadItemLayout> layout = {
        {0,
         240,
         96,
         kYesNoPanelColour,
         {{2, 24, 56}, {3, 136, 56}, {4, 16, 12, 0, 0, kYesNoTextColour}, {5, 224, 40}},
         120,
         88},
        {2, 480, 272, 0xFF180818u, {{3, 40, 96}, {4, 40, 88}}}};
    return namedLayoutPack({{"layout", itemList(3, layout)}, {"parts", itemList(11, parts)}});
}

// The two logos: items 0 and 2 of "parts" on parts 1 and 2 of "layout" item 0.
Bytes pack227() {
    const std::vector<QuadItemLayout> parts = {{0, 240, 80, 0xFFC04020u, {}, 0, 0},
                                               {2, 240, 80, 0xFF2040C0u, {}, 0, 0}};
    const std::vector<QuadItemLayout> layout = {
        {0, 480, 272, 0xFF000000u, {{1, 120, 96}, {2, 120, 96}}}};
    return namedLayoutPack({{"layout", itemList(1, layout)}, {"parts", itemList(3, parts)}});
}

// A menu panel of w x h with its entry parts in a row.
QuadItemLayout entryPanel(int32_t id, const std::vector<int32_t>& entries, uint32_t colour) {
    QuadItemLayout layout{id, static_cast<int16_t>(20 + 64 * entries.size()), 48, colour, {}, 0, 0};
    float x = 10;
    for (int32_t e : entries) {
        layout.parts.push_back({e, x, 10, 56, 28, 0xFFD0D0D0u});
        x += 64;
    }
    return layout;
}

// The title: "logo_layout"/"logo_parts" (logo item 0 on part 1, overlay item 2 on part 2) and
// "menu_layout"/"menu_parts" (press-start item 0 on part 1; the title menu, item 2 with entries
// at parts 4, 5, 7, 9, 11 and fixed parts 6, 8, 10, on part 2; the new-game menu, item 15 with
// cells 19, 20 and frames 17, 18, on part 3; state items 12, 13, 21, 22, 23).
Bytes pack226() {
    const std::vector<QuadItemLayout> logoLayout = {
        {0, 480, 272, 0xFF081020u, {{1, 120, 30}, {2, 120, 30}}}};
    const std::vector<QuadItemLayout> logoParts = {{0, 240, 90, 0xFFE0A020u, {}, 0, 0},
                                                   {2, 240, 20, 0xFFFFFFFFu, {}, 0, 0}};
    const std::vector<QuadItemLayout> menuLayout = {
        {0, 8, 8, 0x00000000u, {{1, 160, 200}, {2, 60, 180}, {3, 160, 180}}}};
    QuadItemLayout title = entryPanel(2, {4, 5, 7, 9, 11}, 0xFF304060u);
    for (int32_t fixed : {6, 8, 10}) {
        title.parts.push_back({fixed, 0, 40, 8, 4, 0xFF000000u});
    }
    QuadItemLayout newGame = entryPanel(15, {19, 20}, 0xFF306040u);
    newGame.parts.push_back({17, 10, 10});
    newGame.parts.push_back({18, 74, 10});
    const std::vector<QuadItemLayout> menuParts = {
        {0, 160, 24, 0xFFC0C0C0u, {}, 0, 0}, title, newGame};
    return namedLayoutPack({{"logo_layout", itemList(1, logoLayout)},
                            {"logo_parts", itemList(3, logoParts)},
                            {"menu_layout", itemList(1, menuLayout)},
                            {"menu_parts", itemList(24, menuParts)}});
}

// The network menus: item 0 (cells 3, 4) on part 1 and item 7 (cells 9, 10) on part 2 of
// "layout" item 0; state items 5 and 11.
Bytes pack221() {
    const std::vector<QuadItemLayout> layout = {
        {0, 8, 8, 0x00000000u, {{1, 100, 120}, {2, 260, 120}}}};
    const std::vector<QuadItemLayout> parts = {entryPanel(0, {3, 4}, 0xFF603030u),
                                               entryPanel(7, {9, 10}, 0xFF306030u)};
    return namedLayoutPack({{"layout", itemList(1, layout)}, {"parts", itemList(12, parts)}});
}

// The new-game options: "start_option_layout" item 0 (the panel on its part 1) and
// "start_option_parts" item 0 with the cursor places 2..6, the value places 7..14 (two a row)
// and the label boxes 15..22; the cursor item 23 and the value items 24..29.
Bytes pack249() {
    // Parts take the colour of what they sit on times their own: a light screen and panel, and
    // dark label parts, so that the rows' texts read.
    const std::vector<QuadItemLayout> layout = {{0, 480, 272, 0xFFC8D4E0u, {{1, 60, 40}}}};
    QuadItemLayout panel{0, 360, 200, 0xFFF0F4F8u, {}, 0, 0};
    for (int32_t r = 0; r < 5; ++r) {
        panel.parts.push_back({2 + r, 8, 12.0f + 36 * r, 0, 0});
    }
    for (int32_t r = 0; r < 4; ++r) {
        panel.parts.push_back({7 + 2 * r, 200, 12.0f + 36 * r, 0, 0});
        panel.parts.push_back({8 + 2 * r, 280, 12.0f + 36 * r, 0, 0});
    }
    for (int32_t r = 0; r < 4; ++r) {
        panel.parts.push_back({15 + 2 * r, 24, 12.0f + 36 * r, 0, 0, kRowTextColour});
        panel.parts.push_back({16 + 2 * r, 184, 36.0f + 36 * r, 0, 0});
    }
    std::vector<QuadItemLayout> parts = {panel, {23, 352, 28, 0x80FFFF00u, {}, 0, 0}};
    for (int32_t id = 24; id <= 29; ++id) {
        parts.push_back(
            {id, 64, 24, 0xFF40C040u + static_cast<uint32_t>(id - 24) * 0x200000u, {}, 0, 0});
    }
    return namedLayoutPack({{"start_option_layout", itemList(1, layout)},
                            {"start_option_parts", itemList(30, parts)}});
}

// The club set-up menu: "layout" item 0 (the panel on its part 1) and "parts" item 0 with the
// five entries at parts 2..6; state item 7.
Bytes pack157() {
    const std::vector<QuadItemLayout> layout = {{0, 8, 8, 0x00000000u, {{1, 60, 120}}}};
    const std::vector<QuadItemLayout> parts = {entryPanel(0, {2, 3, 4, 5, 6}, 0xFF405030u)};
    return namedLayoutPack({{"layout", itemList(1, layout)}, {"parts", itemList(8, parts)}});
}

// The club choices: "team_layout" item 0 (the tabs on part 1, the lists on part 2) and
// "team_parts": item 0 the two tabs (cells 4 and 5), item 6 the list with its 20 row places
// 8..27 in two rows of ten, item 45 a club entry (emblem part 47, cursor part 48).
Bytes pack248() {
    // The map's anchors: item 6 of "team_layout", the cursor point 7 at (240, 136), the club
    // spots 8..43 at (10 p, 5 p) and the regions 44..62 at (300 + p, 100).
    QuadItemLayout anchors{6, 0, 0, 0x00000000u, {{7, 240, 136, 0, 0}}, 0, 0};
    for (int32_t p = 8; p <= 62; ++p) {
        const float x = p < 44 ? 10.0f * static_cast<float>(p) : 300.0f + static_cast<float>(p);
        const float y = p < 44 ? 5.0f * static_cast<float>(p) : 100.0f;
        anchors.parts.push_back({p, x, y, 0, 0});
    }
    const std::vector<QuadItemLayout> layout = {
        {0,
         8,
         8,
         0x00000000u,
         {{1, 40, 20}, {2, 40, 80}, {3, 40, 190}, {4, 300, 190}, {5, 40, 170}}},
        anchors};
    QuadItemLayout list{6, 400, 100, 0xFF203040u, {}, 0, 0};
    for (int32_t i = 0; i < 20; ++i) {
        list.parts.push_back({8 + i, 10.0f + 38 * (i % 10), 10.0f + 44 * (i / 10), 0, 0});
    }
    const std::vector<QuadItemLayout> parts = {
        entryPanel(0, {4, 5}, 0xFF402020u),
        list,
        {45, 32, 32, 0xFFC0C0C0u, {{47, 4, 4, 24, 24, 0xFF4060A0u}, {48, 0, 0}}, 0, 0},
        // The map layer (480 x 272) and the panels: strength (chart at part 30), name (33-34),
        // data (37-38, 39-40, 41-42).
        {43, 480, 272, 0xFF203020u, {}, 0, 0},
        {28, 64, 64, 0xFF304050u, {{30, 32, 32, 0, 0}}, 0, 0},
        {31, 200, 16, 0xFF503040u, {{33, 4, 0, 0, 0}, {34, 196, 16, 0, 0}}, 0, 0},
        {35,
         240,
         48,
         0xFF405030u,
         {{37, 4, 0, 0, 0},
          {38, 236, 16, 0, 0},
          {39, 4, 16, 0, 0},
          {40, 236, 32, 0, 0},
          {41, 4, 32, 0, 0},
          {42, 236, 48, 0, 0}},
         0,
         0}};
    // The contract summary: "contract_layout" item 0 (the panel on part 1) and "contract_parts"
    // item 0 with the salary box 12-13, the four line counts 2-3 .. 8-9 and their sum 10-11.
    const std::vector<QuadItemLayout> contractLayout = {{0, 8, 8, 0x00000000u, {{1, 300, 180}}}};
    QuadItemLayout summary{0, 160, 80, 0xFF304030u, {}, 0, 0};
    for (int32_t b = 0; b < 6; ++b) {
        const int32_t first = b < 5 ? 2 + 2 * b : 12;
        const float y = 4.0f + 12 * static_cast<float>(b);
        summary.parts.push_back({first, 4, y, 0, 0});
        summary.parts.push_back({first + 1, 156, y + 10, 0, 0});
    }
    return namedLayoutPack({{"team_layout", itemList(7, layout)},
                            {"team_parts", itemList(46, parts)},
                            {"contract_layout", itemList(1, contractLayout)},
                            {"contract_parts", itemList(1, {summary})}});
}

void playerTableItems(std::vector<QlvItemDesc>* layoutItems, std::vector<QlvItemDesc>* partItems) {
    // The player table: "list_layout" item 0 (header part 1, rows 2..12, the footer after the
    // last row) and "list_parts": headers 0 and 2, the odd row 4 and the even row 19 with their
    // cursor, icon and five text parts, the footer 62.
    QuadItemLayout table{0, 440, 250, 0xFFE8ECF0u, {{1, 10, 4, 0, 0}}, 20, 10};
    for (int32_t r = 0; r <= 11; ++r) {
        table.parts.push_back({2 + r, 10, 22.0f + 18 * static_cast<float>(r), 0, 0});
    }
    // The scroll bar (14, its track 17..18) and the arrows (15, 16) right of the rows.
    table.parts.push_back({14, 424, 22, 0, 0});
    table.parts.push_back({15, 424, 14, 0, 0});
    table.parts.push_back({16, 424, 224, 0, 0});
    table.parts.push_back({17, 424, 22, 0, 0});
    table.parts.push_back({18, 424, 216, 0, 0});
    // The four-column list's bar (19, its track 22..23) and arrows (20, 21).
    table.parts.push_back({19, 424, 22, 0, 0});
    table.parts.push_back({20, 424, 14, 0, 0});
    table.parts.push_back({21, 424, 224, 0, 0});
    table.parts.push_back({22, 424, 22, 0, 0});
    table.parts.push_back({23, 424, 216, 0, 0});
    // The second part of a row carries its cursor, by name.
    auto row = [](int32_t id, int32_t first, uint32_t colour) {
        QuadItemLayout q{id, 420, 16, colour, {}, 0, 0};
        for (int32_t k = 0; k < 15; ++k) {
            // Even parts are the texts' top-left corners and give their colour.
            q.parts.push_back(
                {first + k, 4.0f + 28 * static_cast<float>(k), k % 2 == 0 ? 1.0f : 15.0f, 0, 0,
                 k % 2 == 0 ? kRowTextColour : 0xFFFFFFFFu, k == 1 ? "pos_list_cursor_long" : ""});
        }
        return q;
    };
    const std::vector<QuadItemLayout> listParts = {{0, 420, 16, 0xFFB8C0C8u, {}, 0, 0},
                                                   {2, 420, 16, 0xFFB8C8C0u, {}, 0, 0},
                                                   row(4, 5, 0xFFD0D8E0u),
                                                   row(19, 20, 0xFFF8F8F8u),
                                                   {62, 420, 8, 0xFFB8C0C8u, {}, 0, 0},
                                                   {64, 8, 6, 0xFFC0C0C0u, {}, 0, 0},
                                                   {69, 8, 190, 0xFF303030u, {}, 0, 0},
                                                   {73, 8, 20, 0xFFE0E0E0u, {}, 0, 0},
                                                   // The four-column list: header 90, the odd
                                                   // row 92 and the even row 102, footer 112.
                                                   {90, 420, 16, 0xFFB8C0C8u, {}, 0, 0},
                                                   row(92, 93, 0xFFD0D8E0u),
                                                   row(102, 103, 0xFFF8F8F8u),
                                                   {112, 420, 8, 0xFFB8C0C8u, {}, 0, 0}};
    // The offer popups: "list_layout" item 29 with the rows 30..32 and "list_parts" items 75,
    // 80 and 85, each with its cursor part (77, 82, 87) and its text between the next two.
    QuadItemLayout popup{29, 160, 70, 0xFF304860u, {}, 0, 0};
    for (int32_t r = 0; r < 3; ++r) {
        popup.parts.push_back({30 + r, 4, 4.0f + 22 * static_cast<float>(r), 0, 0});
    }
    std::vector<QuadItemLayout> parts = listParts;
    for (int32_t first : {75, 80, 85}) {
        parts.push_back({first,
                         152,
                         20,
                         0xFFE8E0C8u,
                         {{first + 2, 0, 0, 0, 0, 0xFFFFFFFFu, "list_menu_cursol"},
                          {first + 3, 6, 2, 0, 0, kRowTextColour},
                          {first + 4, 146, 18, 0, 0}},
                         0,
                         0});
    }
    // The list-up: header 34, the odd row 36 (its cursor part 37, offer mark 39, icon 40 and
    // the name, age, club and value boxes 41..48) and the even row 49 (50, 52, 53, 54..61).
    auto listUpRow = [](int32_t id, int32_t cursor, int32_t mark, uint32_t colour) {
        QuadItemLayout q{id, 420, 16, colour, {}, 0, 0};
        q.parts.push_back({cursor, 0, 0, 0, 0, 0xFFFFFFFFu, "pos_list_cursor_long"});
        q.parts.push_back({mark, 4, 4, 0, 0});
        q.parts.push_back({mark + 1, 16, 2, 0, 0});
        const float x[4] = {34, 178, 214, 326};
        const float w[4] = {140, 32, 108, 90};
        for (int32_t k = 0; k < 4; ++k) {
            q.parts.push_back({mark + 2 + 2 * k, x[k], 1, 0, 0, kRowTextColour});
            q.parts.push_back({mark + 3 + 2 * k, x[k] + w[k], 15, 0, 0});
        }
        return q;
    };
    parts.push_back({34, 420, 16, 0xFFB8C0C8u, {}, 0, 0});
    parts.push_back(listUpRow(36, 37, 39, 0xFFD0D8E0u));
    parts.push_back(listUpRow(49, 50, 52, 0xFFF8F8F8u));
    // The offer mark 114 and the tab bar 120 with its tabs 124..126 and their frame 127.
    parts.push_back({114, 8, 8, 0xFFE08020u, {}, 0, 0});
    parts.push_back({120,
                     300,
                     20,
                     0xFF304050u,
                     {{124, 0, 1, 96, 18, 0xFF8090A0u},
                      {125, 100, 1, 96, 18, 0xFF8090A0u},
                      {126, 200, 1, 96, 18, 0xFF8090A0u}},
                     90,
                     20});
    parts.push_back({127, 96, 18, 0x80FFFFFFu, {}, 0, 0});
    *layoutItems = itemList(30, {table, popup});
    *partItems = itemList(128, parts);
    // The offer mark's looks by offer state.
    for (int32_t look : {115, 116, 117}) {
        (*partItems)[114].anims.push_back({{}, "", look, kTrialMenuAnimTicks});
    }
    // The construction item list's items.
    for (QlvItemDesc& it : constructionListLayoutItems()) {
        layoutItems->push_back(std::move(it));
    }
    for (QlvItemDesc& it : constructionListPartItems()) {
        partItems->push_back(std::move(it));
    }
    // The training kind lists' items.
    for (QlvItemDesc& it : trainingKindListLayoutItems()) {
        layoutItems->push_back(std::move(it));
    }
    for (QlvItemDesc& it : trainingKindListPartItems()) {
        partItems->push_back(std::move(it));
    }
    // The tactics priority lists' items.
    for (QlvItemDesc& it : priorityListLayoutItems()) {
        layoutItems->push_back(std::move(it));
    }
    for (QlvItemDesc& it : priorityListPartItems()) {
        partItems->push_back(std::move(it));
    }
    // The competition statistics list: header 224, the odd row 226 and the even row 244, each
    // with its cursor, icon, name and six value boxes (a pair of parts each).
    auto statsRow = [](int32_t id, int32_t first, uint32_t colour) {
        QuadItemLayout q{id, 420, 16, colour, {}, 0, 0};
        q.parts.push_back({first, 0, 0, 0, 0, 0xFFFFFFFFu, "pos_list_cursor_long"});
        q.parts.push_back({first + 1, 4, 2, 0, 0});
        for (int32_t k = 0; k < 7; ++k) {
            const float x = k == 0 ? 24.0f : 120.0f + 48.0f * static_cast<float>(k - 1);
            const float w = k == 0 ? 92.0f : 44.0f;
            q.parts.push_back({first + 2 + 2 * k, x, 1, 0, 0, kRowTextColour});
            q.parts.push_back({first + 3 + 2 * k, x + w, 15, 0, 0});
        }
        return q;
    };
    for (const QuadItemLayout& q :
         {QuadItemLayout{224, 420, 16, 0xFFB8C0C8u, {}, 0, 0}, statsRow(226, 228, 0xFFD0D8E0u),
          statsRow(244, 246, 0xFFF8F8F8u)}) {
        partItems->push_back(quadItem(q));
    }
}

// The offer list of pack 201: "list_layout" item 0 (header part 1, rows 2..12) and "list_parts":
// the header 0, the odd row 2 and the even row 14 with their cursor, icon and four text boxes,
// the footer 88; and the rookie candidate and result lists of the same pack.
void offerListItems(std::vector<QlvItemDesc>* layoutItems, std::vector<QlvItemDesc>* partItems) {
    QuadItemLayout table{0, 440, 100, 0xFFE8ECF0u, {{1, 10, 4, 0, 0}}, 20, 30};
    for (int32_t r = 0; r <= 11; ++r) {
        table.parts.push_back({2 + r, 10, 22.0f + 18 * static_cast<float>(r), 0, 0});
    }
    auto row = [](int32_t id, int32_t first, uint32_t colour) {
        QuadItemLayout q{id, 420, 16, colour, {}, 0, 0};
        // Icon, then name (wide), age, club and fee boxes.
        static constexpr float kX[11] = {4, 24, 130, 150, 180, 200, 300, 320, 400, 330, 416};
        q.parts.push_back({first, 0, 0, 0, 0, 0xFFFFFFFFu, "pos_list_cursor_long"});
        for (int32_t k = 0; k < 9; ++k) {
            q.parts.push_back({first + 1 + k, kX[k], k % 2 == 1 ? 1.0f : 15.0f, 0, 0,
                               k % 2 == 1 ? kRowTextColour : 0xFFFFFFFFu});
        }
        return q;
    };
    const std::vector<QuadItemLayout> listParts = {{0, 420, 16, 0xFFB8C0C8u, {}, 0, 0},
                                                   row(2, 4, 0xFFD0D8E0u),
                                                   row(14, 16, 0xFFF8F8F8u),
                                                   {88, 420, 8, 0xFFB8C0C8u, {}, 0, 0}};
    // The rookie candidate list: item 84 (header place 85, rows 86..92, the footer's 93, the
    // bar's 94 and the arrows' 95); the result list shares item 0 (bar 19, arrows 20).
    table.parts.push_back({19, 432, 22, 0, 0});
    table.parts.push_back({20, 432, 12, 0, 0});
    QuadItemLayout rookies{84, 440, 150, 0xFFE8ECF0u, {{85, 10, 4, 0, 0}}, 20, 60};
    for (int32_t r = 0; r <= 7; ++r) {
        rookies.parts.push_back({86 + r, 10, 22.0f + 18 * static_cast<float>(r), 0, 0});
    }
    rookies.parts.push_back({94, 432, 22, 0, 0});
    rookies.parts.push_back({95, 432, 12, 0, 0});
    // A rookie row: cursor, icon, three text pairs and the mark; a result row has no mark.
    auto rookieRow = [](int32_t id, int32_t first, uint32_t colour, bool mark) {
        QuadItemLayout q{id, 420, 16, colour, {}, 0, 0};
        q.parts.push_back({first, 0, 0, 0, 0, 0xFFFFFFFFu, "pos_list_cursor_long"});
        q.parts.push_back({first + 1, 4, 2, 0, 0});
        static constexpr float kX[6] = {24, 200, 230, 280, 300, 410};
        for (int32_t k = 0; k < 6; ++k) {
            q.parts.push_back({first + 2 + k, kX[k], k % 2 == 0 ? 1.0f : 15.0f, 0, 0,
                               k % 2 == 0 ? kRowTextColour : 0xFFFFFFFFu});
        }
        if (mark) {
            q.parts.push_back({first + 8, 404, 3, 0, 0});
        }
        return q;
    };
    const std::vector<QuadItemLayout> rookieParts = {
        {114, 420, 16, 0xFFB8C0C8u, {}, 0, 0},
        rookieRow(116, 118, 0xFFD0D8E0u, true),
        rookieRow(127, 129, 0xFFF8F8F8u, true),
        {138, 6, 120, 0xFF808890u, {{97, 0, 0, 0, 0}, {98, 0, 120, 0, 0}}, 0, 0},
        {140, 10, 10, 0xFFE02020u, {}, 0, 0},
        {141, 420, 16, 0xFFB8C0C8u, {}, 0, 0},
        rookieRow(143, 145, 0xFFD0D8E0u, false),
        rookieRow(153, 155, 0xFFF8F8F8u, false),
        {163, 420, 8, 0xFFB8C0C8u, {}, 0, 0},
        {90, 6, 190, 0xFF808890u, {{22, 0, 0, 0, 0}, {23, 0, 190, 0, 0}}, 0, 0},
        {92, 10, 6, 0xFFE0E0E0u, {}, 0, 0},
        {97, 6, 20, 0xFFF0F0F0u, {}, 0, 0},
    };
    std::vector<QuadItemLayout> allParts = listParts;
    allParts.insert(allParts.end(), rookieParts.begin(), rookieParts.end());
    *layoutItems = itemList(85, {table, rookies});
    *partItems = itemList(164, allParts);
    // The promotion picker's list and its category tabs.
    (*layoutItems)[65] = promotionListLayoutItem();
    for (QlvItemDesc& it : promotionListPartItems()) {
        partItems->push_back(std::move(it));
    }
}

// The staff candidate list: "layout" item 0 (the list on part 1) and "parts": item 0 the list
// with its eight row places 2..9, item 10 a candidate row (name between parts 11 and 12, cost
// between 13 and 14).
Bytes pack200() {
    const std::vector<QuadItemLayout> layout = {{0, 8, 8, 0x00000000u, {{1, 40, 30}}}};
    QuadItemLayout list{0, 300, 220, 0xFFE8E4F0u, {}, 0, 0};
    for (int32_t r = 0; r < 8; ++r) {
        list.parts.push_back({2 + r, 10, 10.0f + 26 * r, 0, 0});
    }
    const std::vector<QuadItemLayout> parts = {list,
                                               {10,
                                                280,
                                                24,
                                                0xFFD0D0E8u,
                                                {{11, 4, 2, 0, 0, kRowTextColour},
                                                 {12, 180, 22, 0, 0},
                                                 {13, 184, 2, 0, 0, kRowTextColour},
                                                 {14, 276, 22, 0, 0}},
                                                0,
                                                0}};
    std::vector<QlvItemDesc> tableLayout;
    std::vector<QlvItemDesc> tableParts;
    playerTableItems(&tableLayout, &tableParts);
    return namedLayoutPack({{"layout", itemList(1, layout)},
                            {"parts", itemList(11, parts)},
                            {"list_layout", tableLayout},
                            {"list_parts", tableParts}});
}

}  // namespace

std::vector<std::pair<std::string, Bytes>> playerTableLayouts(const std::string& texture) {
    std::vector<QlvItemDesc> layout;
    std::vector<QlvItemDesc> parts;
    playerTableItems(&layout, &parts);
    return {{"list_layout", qlvLayout(layout, {texture})},
            {"list_parts", qlvLayout(parts, {texture})}};
}

std::vector<std::pair<std::string, Bytes>> offerListLayouts(const std::string& texture) {
    std::vector<QlvItemDesc> layout;
    std::vector<QlvItemDesc> parts;
    offerListItems(&layout, &parts);
    return {{"list_layout", qlvLayout(layout, {texture})},
            {"list_parts", qlvLayout(parts, {texture})}};
}

uint32_t trialDigitColour(int32_t digit) {
    return 0xFF000000u | static_cast<uint32_t>(25 * digit) << 16 |
           static_cast<uint32_t>(255 - 20 * digit) << 8 | 0x40u;
}

Bytes trialMenuPack(int32_t fileId) {
    switch (fileId) {
        case 137:
            return pack137();
        case 139:
            return pack139();
        case 196:
            return pack196();
        case 260:
            return pack260();
        case 227:
            return pack227();
        case 226:
            return pack226();
        case 221:
            return pack221();
        case 249:
            return pack249();
        case 157:
            return pack157();
        case 248:
            return pack248();
        case 200:
            return pack200();
        default:
            return {};
    }
}

Bytes startInformationTable() {
    return messageTable({{5002, u"Installation complete.", {}, {}},
                         {5003, u"You may now leave through the HOME menu.", {}, {}},
                         {100, u"Choose the club's manager.", {}, {}},
                         {110, u"Hire this person?", {}, {}},
                         {200, u"Choose the club's scout.", {}, {}},
                         {4010, u"How the matches are shown.", {}, {}},
                         {4011, u"How much the game helps.", {}, {}},
                         {4012, u"The other clubs' ages.", {}, {}},
                         {4013, u"Who is in the free-agent pool.", {}, {}},
                         {4014, u"Begin with these options.", {}, {}},
                         {20, u"Choose the club to take over.", {}, {}},
                         {2008, u"Choose the rival club.", {}, {}},
                         {50, u"Choose the players to sign.", {}, {}},
                         {51, u"Finish the signing.", {}, {}},
                         {53, u"Sign or release the player.", {}, {}},
                         {10000, u"The budget does not cover it.", {}, {}},
                         {10100, u"Sign at least 8 players.", {}, {}},
                         {10110, u"Sign at most 23 players.", {}, {}},
                         {6000, u"The game data are installed.", {}, {}}});
}

Bytes clubEditTextPack() {
    std::vector<PackEntry> entries;
    // Tables 1, 2 and 7: the club name edit's name words.
    const std::vector<MessageDesc> names[3] = {
        {{1, u"North", {}, {}}, {2, u"Harbour", {}, {}}},
        {{1, u"United", {}, {}}, {2, u"Rovers", {}, {}}},
        {{1, u"FC", {}, {}}, {2, u"Athletic", {}, {}}},
    };
    for (int32_t n = 0; n < 9; ++n) {
        std::vector<MessageDesc> messages;
        if (n == 1 || n == 2 || n == 7) {
            messages = names[n == 7 ? 2 : n - 1];
        }
        if (n == 0) {
            // The club editor's six regions.
            for (int32_t r = 1; r <= 6; ++r) {
                messages.push_back({r, numbered(u"Region ", r), {}, {}});
            }
        } else if (n == 1 || n == 2 || n == 3) {
            // The sample towns' two name forms and list texts; every third town's second form
            // is its first.
            for (int32_t t = 3; t <= 60; ++t) {
                const bool port = n == 2 && t % 3 != 0;
                messages.push_back(
                    {t, numbered(n == 3 ? u"Town " : (port ? u"Port" : u"Town"), t), {}, {}});
            }
            if (n == 3) {
                messages.push_back({1, u"Town 1", {}, {}});
                messages.push_back({2, u"Town 2", {}, {}});
            }
        } else if (n == 6) {
            // The club editor's lists and combined-name menu.
            const std::pair<int32_t, const char16_t*> rows[] = {
                {300, u"Region"},        {301, u"Prefecture"}, {302, u"Town"},
                {303, u"Type nickname"}, {304, u"Word list"},  {305, u"Random"},
                {306, u"Candidates"},    {307, u"Done"},       {309, u"Club name"}};
            for (const auto& [id, text] : rows) {
                messages.push_back({id, text, {}, {}});
            }
            // The kit designer's menus and palette titles.
            const std::pair<int32_t, const char16_t*> kit[] = {
                {100, u"Shirt"},         {101, u"Shorts"},
                {102, u"Socks"},         {103, u"Number"},
                {104, u"Collar"},        {105, u"Design"},
                {106, u"Body"},          {107, u"Sleeve"},
                {108, u"Trim"},          {109, u"Shorts trim"},
                {110, u"Number style"},  {113, u"Colour 1"},
                {114, u"Colour 2"},      {115, u"Colour 3"},
                {116, u"Number colour"}, {117, u"Number edge"},
                {118, u"Number shadow"}, {119, u"Home kit"},
                {120, u"Away kit"},      {121, u"Copy the home kit"},
                {200, u"One side"},      {201, u"Both sides"}};
            for (const auto& [id, text] : kit) {
                messages.push_back({id, text, {}, {}});
            }
        } else if (n == 7 || n == 8) {
            // The 140 nickname words and their descriptions (9999: a typed nickname).
            static const char16_t* const kWords[20] = {
                u"Stars",  u"Kings",  u"Waves",  u"Storm",   u"Falcons", u"Wolves", u"Tigers",
                u"Comets", u"Rivers", u"Giants", u"Eagles",  u"Lions",   u"Hawks",  u"Sharks",
                u"Bears",  u"Flames", u"Arrows", u"Knights", u"Dragons", u"Titans"};
            for (int32_t w = 0; w < 140; ++w) {
                if (n == 7 && (w == 1 || w == 2)) {
                    continue;
                }
                std::u16string text = n == 8 ? u"About " : u"";
                text += kWords[w % 20];
                if (w >= 20) {
                    text += static_cast<char16_t>(u'0' + w / 20);
                }
                messages.push_back({w, text, {}, {}});
            }
            if (n == 8) {
                messages.push_back({9999, u"A nickname of your own.", {}, {}});
            }
        }
        if (n == 5) {
            messages = {
                {2255, u"Decide the club.", {}, {}},
                {2266, u"Found the club as it is?", {}, {}},
                {2600, u"Set the game options again.", {}, {}},
                {2601, u"Edit the club.", {}, {}},
                {2602, u"Choose the manager again.", {}, {}},
                {2603, u"Choose the rival club again.", {}, {}},
                {2604, u"Finish the set-up.", {}, {}},
            };
            // The emblem designer's guides (100..223) and questions (230..232).
            for (const auto& [first, last] : {std::pair{100, 103},
                                              {110, 114},
                                              {120, 125},
                                              {130, 135},
                                              {140, 142},
                                              {150, 152},
                                              {160, 162},
                                              {170, 172},
                                              {200, 223}}) {
                for (int32_t id = first; id <= last; ++id) {
                    messages.push_back({id, u"Design the club emblem.", {}, {}});
                }
            }
            messages.push_back({230, u"Use this emblem?", {}, {}});
            messages.push_back({231, u"Finish the emblem?", {}, {}});
            messages.push_back({232, u"Replace the emblem?", {}, {}});
            // The club editor's guides and notices.
            const std::pair<int32_t, const char16_t*> club[] = {
                {2205, u"Give the club a name."},
                {2207, u"Choose the home town."},
                {2208, u"Give the club a nickname."},
                {2209, u"This cannot be changed now."},
                {2250, u"Enter the club's name."},
                {2251, u"Choose the home town."},
                {2252, u"Make the club's combined name."},
                {2253, u"Design the emblem."},
                {2254, u"Design the kits."},
                {2255, u"Decide the club."},
                {2256, u"The name is full."},
                {2258, u"Choose a region."},
                {2259, u"Choose a prefecture."},
                {2262, u"Pick a nickname."},
                {2263, u"Pick the combined name."},
                {2300, u"Type a nickname."},
                {2301, u"Pick a nickname from the list."},
                {2302, u"A random nickname."},
                {2303, u"Pick from the candidates."},
                {2304, u"Back to the club."},
                {2500, u"A small town."},
                {2501, u"A quiet town."},
                {2502, u"A lively town."},
                {2503, u"A big town."},
                {2504, u"A great city."},
                {2550, u"A club already plays here."}};
            for (const auto& [id, text] : club) {
                messages.push_back({id, text, {}, {}});
            }
            // The kit designer's guides (2000..2098) and questions (2200, 2203, 2204).
            for (const auto& [first, last] : {std::pair{2000, 2003},
                                              {2010, 2014},
                                              {2020, 2025},
                                              {2030, 2037},
                                              {2040, 2044},
                                              {2050, 2052},
                                              {2060, 2063},
                                              {2070, 2080},
                                              {2090, 2098}}) {
                for (int32_t id = first; id <= last; ++id) {
                    messages.push_back({id, u"Design the club's kits.", {}, {}});
                }
            }
            messages.push_back({2200, u"Finish the kits?", {}, {}});
            messages.push_back({2203, u"Discard the kits?", {}, {}});
            messages.push_back({2204, u"Copy the home kit onto the away kit?", {}, {}});
        }
        if (messages.empty()) {
            messages = {{0, u"-", {}, {}}};
        }
        entries.push_back({"", messageTable(messages)});
    }
    return buildPack(entries, false, 4);
}

Bytes clubStandingTable() {
    std::vector<MessageDesc> messages;
    for (int32_t club = 1; club <= 36; ++club) {
        std::u16string text = u"Standing of club ";
        for (char c : std::to_string(club)) {
            text.push_back(static_cast<char16_t>(c));
        }
        messages.push_back({club, text, {}, {}});
    }
    return messageTable(messages);
}

std::vector<std::pair<int32_t, Bytes>> trialMenuFiles() {
    std::vector<std::pair<int32_t, Bytes>> files;
    for (int32_t id : {137, 139, 157, 196, 200, 221, 226, 227, 248, 249, 260}) {
        files.emplace_back(id, trialMenuPack(id));
    }
    files.emplace_back(397, clubStandingTable());
    files.emplace_back(398, startInformationTable());
    files.emplace_back(417, clubEditTextPack());
    return files;
}

std::vector<std::pair<std::string, Bytes>> trialProgramFiles() {
    auto pattern = [](size_t size, uint32_t seed) {
        Bytes b(size);
        uint32_t x = seed;
        for (size_t i = 0; i < size; ++i) {
            x = x * 1103515245u + 12345u;
            b[i] = static_cast<uint8_t>(x >> 24);
        }
        return b;
    };
    return {{"EBOOT.PBP", pattern(6815744, 1)}, {"DOCUMENT.DAT", pattern(40000, 2)}};
}

}  // namespace stdfix
