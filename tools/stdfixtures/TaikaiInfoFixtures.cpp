/*
 * Builds a pack of two layouts, one whose items only carry places and one with the pictures and
 * text parts that go on them. quad makes a coloured item, panel puts a background under its parts
 * and colours the texts, pairs lays out text boxes by their corners, and bracketMain computes the
 * places of a knockout tree. The ids are literals and often run on without a gap from one item to
 * the next, so raising a count or moving a start can run into the following block.
 */
#include "tools/stdfixtures/TaikaiInfoFixtures.h"

#include <string>

#include "tools/stdfixtures/CommonScreenFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = kTaikaiInfoAnimTicks;

std::vector<int32_t> stateAnims() {
    std::vector<int32_t> ids;
    for (int32_t id = 0x10000; id <= 0x10010; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// Both ends are included. A first above last gives an empty list, which quad would replace with
// the state animations.
std::vector<int32_t> range(int32_t first, int32_t last) {
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// Text box pairs from `first`, `step` pixels apart along x.
void pairs(std::vector<ItemPart>& parts, int32_t first, int32_t count, float x, float y, float step,
           float w = 24) {
    // A box takes two consecutive ids, its top left corner and the corner w to the right and 14
    // down. The call with first 97, x 20, step 140 and w 100 puts 97 at (20, 4), 98 at (120, 18)
    // and 99 at (160, 4).
    for (int32_t k = 0; k < count; ++k) {
        const float at = x + step * static_cast<float>(k);
        parts.push_back({first + 2 * k, at, y});
        parts.push_back({first + 2 * k + 1, at + w, y + 14});
    }
}

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kDarkText = 0xFF202020u;
// The background part of a panel: drawn under the panel's texts, which take their own colour.
constexpr int32_t kBackgroundPart = 999;
// Parts that keep (nearly) white instead of a panel's text colour.
constexpr uint32_t kDigitPart = 0xFFFEFEFEu;

QlvItemDesc quad(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                 const std::vector<ItemPart>& parts = {}, std::vector<int32_t> anims = {}) {
    // A given list replaces the state animations instead of adding to them: "mark" plays 88, 89
    // and 90 and none of 0x10000..0x10010.
    if (anims.empty()) {
        anims = stateAnims();
    }
    return colouredItem(name, id, w, h, colour, parts, anims, kTicks);
}

// A panel: a white root without picture, its background quad first, then its parts (texts in
// `text` colour), all `top` pixels down (the group rows sit below the header that shares their
// slot).
QlvItemDesc panel(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t background,
                  uint32_t text, std::vector<ItemPart> parts, float top = 0) {
    for (ItemPart& p : parts) {
        // Only parts with no width and exactly kWhite count as text. A part with its own size or
        // colour keeps it, which is why kDigitPart is one step off white: pure white would turn
        // dark on the row panels.
        if (p.w == 0 && p.colour == kWhite) {
            p.colour = text;
        }
        p.y += top;
    }
    // Inserted after the loop because it already has top as its y; going through the loop would
    // shift it twice. Being first in the list puts it before the texts it lies under.
    parts.insert(parts.begin(), ItemPart{kBackgroundPart, 0, top, background, w, h});
    return quad(name, id, 0, 0, kWhite, parts);
}

std::vector<QlvItemDesc> layoutItems() {
    std::vector<QlvItemDesc> items;
    items.push_back(quad("tab_carrier", 0, 0, 0, 0xFFFFFFFFu, {{1, 0, 0}, {24, 160, 4}}));
    {
        std::vector<ItemPart> p = {{3, 8, 36},    {4, 464, 60}, {5, 464, 56},
                                   {6, 464, 230}, {7, 464, 60}, {8, 464, 220}};
        // Rows 9..14 lie at y = 60..210. The 30 pixel step leaves 2 pixels between the 28 pixel
        // table rows.
        for (int32_t r = 0; r < 6; ++r) {
            p.push_back({9 + r, 8, 60.0f + 30.0f * static_cast<float>(r)});
        }
        items.push_back(quad("table_list", 2, 0, 0, 0xFFFFFFFFu, p));
    }
    {
        std::vector<ItemPart> p = {{16, 8, 36},    {17, 464, 60}, {18, 464, 56},
                                   {19, 464, 230}, {20, 464, 60}, {21, 464, 220}};
        // The 46 pixel step leaves 4 pixels between the 42 pixel fixture rows, with row 25 at y =
        // 202.
        for (int32_t r = 0; r < 4; ++r) {
            p.push_back({22 + r, 8, 64.0f + 46.0f * static_cast<float>(r)});
        }
        items.push_back(quad("fixtures_list", 15, 0, 0, 0xFFFFFFFFu, p));
    }
    items.push_back(quad("group_list", 26, 0, 0, 0xFFFFFFFFu, {{27, 8, 36}, {28, 464, 56}}));
    return items;
}

// A bracket main: its slot attach parts down the left and right edges, each slot's first path
// segment beside it, and per round the three segments of each tie (first club, winner, second
// club) stepping in towards the middle, the final's two segments at the centre.
QlvItemDesc bracketMain(int32_t id, int32_t firstSlot, int32_t slots, int32_t firstSegment,
                        const std::vector<int32_t>& bases, int32_t final0, int32_t logo) {
    // The competition logo at the top centre; the half picture of a 32-club draw below the
    // final.
    std::vector<ItemPart> p = {{logo, 224, 8}};
    if (id == 176) {
        p.push_back({258, 216, 200});
    }
    // Half of the slots go down each side, spread over 200 pixels: 4 slots give 2 a side and a
    // step of 100, so the rows are at y = 46 and 146. slots must be a power of two, at least 4,
    // for the halving below to come out even.
    const int32_t perSide = slots / 2;
    const float step = 200.0f / static_cast<float>(perSide);
    auto rowY = [&](float row) { return 46.0f + step * row; };
    for (int32_t i = 0; i < slots; ++i) {
        const bool right = i >= perSide;
        const int32_t row = right ? i - perSide : i;
        // A slot panel is 104 x 12, so 6 pixels up centres it on its row. On the left it covers x
        // = 8..112 with the segment at 114; on the right it starts at 360 with the segment at 358.
        p.push_back({firstSlot + i, right ? 360.0f : 8.0f, rowY(static_cast<float>(row)) - 6});
        p.push_back({firstSegment + i, right ? 358.0f : 114.0f, rowY(static_cast<float>(row))});
    }
    int32_t ties = slots / 2;
    float span = 1;
    // Each base must be the previous one plus three times that round's ties: with 8 slots, 281 + 3
    // * 4 = 293 and 293 + 3 * 2 = 299, the final's first id. The bases must end at the round with
    // two ties, since a single tie cannot be split between the sides.
    for (size_t r = 0; r < bases.size(); ++r) {
        const float x = 130.0f + 20.0f * static_cast<float>(r);
        for (int32_t t = 0; t < ties; ++t) {
            const bool right = t >= ties / 2;
            // A tie covers 2 * span rows, counted from the top of its own side. The winner's
            // segment lies at the middle of them: in the second round, span = 2, the first tie
            // covers rows 0..3 and its three segments lie at rows 0, 1.5 and 2.
            const float first = 2 * span * static_cast<float>(right ? t - ties / 2 : t);
            const float px = right ? 480.0f - x : x;
            p.push_back({bases[r] + 3 * t, px, rowY(first)});
            p.push_back({bases[r] + 3 * t + 1, px, rowY(first + span - 0.5f)});
            p.push_back({bases[r] + 3 * t + 2, px, rowY(first + span)});
        }
        ties /= 2;
        span *= 2;
    }
    p.push_back({final0, 230, 140});
    p.push_back({final0 + 1, 250, 140});
    return quad("bracket" + std::to_string(id), id, 0, 0, 0xFFFFFFFFu, p);
}

std::vector<QlvItemDesc> partsItems() {
    std::vector<QlvItemDesc> items;
    // Scroll bar and arrows.
    items.push_back(quad("bar", 2, 6, 160, 0xFF606060u));
    items.push_back(quad("bar_knob", 14, 6, 20, 0xFFFFFFFFu));
    items.push_back(quad("arrow_up", 4, 10, 6, 0xFFFFFFFFu));
    items.push_back(quad("arrow_down", 9, 10, 6, 0xFFFFFFFFu));
    {
        std::vector<ItemPart> p = {{23, 0, 0, 0xFF5070A0u, 80, 22},
                                   {24, 84, 0, 0xFF5070A0u, 80, 22}};
        // Parts 25 and 26 span (4, 4) to (76, 18), inside the first 80 x 22 tab with 4 pixels on
        // every side. The step of 84 equals the distance between the tabs, so the second box sits
        // the same way in its own tab.
        pairs(p, 25, 2, 4, 4, 84, 72);
        items.push_back(quad("tab_strip", 16, 0, 0, 0xFFFFFFFFu, p));
    }
    items.push_back(quad("tab_cursor", 36, 80, 22, 0x80FFE040u));
    // The article strip in the tab strip's place: its title box 34..35.
    items.push_back(
        quad("article_strip", 29, 448, 24, kTaikaiArticleColour, {{34, 8, 4}, {35, 440, 20}}));
    {
        std::vector<ItemPart> p;
        // Ten pairs use up 42..61, right up to table_row at 62. The row's own ten pairs take
        // 67..86, just before "mark" at 87.
        pairs(p, 42, 10, 0, 4, 44);
        items.push_back(panel("table_header", 37, 448, 20, kTaikaiHeaderColour, kWhite, p));
    }
    {
        std::vector<ItemPart> p = {{64, 2, 4}, {65, 20, 4}, {66, 40, 0}};
        pairs(p, 67, 10, 40, 6, 40);
        items.push_back(panel("table_row", 62, 448, 28, kTaikaiRowColour, kDarkText, p));
    }
    items.push_back(quad("mark", 87, 12, 12, 0xFFE08040u, {}, {88, 89, 90}));
    {
        std::vector<ItemPart> p;
        pairs(p, 97, 3, 20, 4, 140, 100);
        items.push_back(panel("fixtures_header", 92, 448, 20, kTaikaiHeaderColour, kWhite, p));
    }
    {
        std::vector<ItemPart> p = {
            {105, 4, 4}, {106, 420, 4}, {107, 30, 0}, {124, 260, 0}, {110, 200, 8}};
        // 108 and 109 are the corners of a 150 x 14 box left of the score frame, 125 and 126 those
        // of an equal box right of it.
        p.push_back({108, 30, 12});
        p.push_back({109, 180, 26});
        p.push_back({125, 260, 12});
        p.push_back({126, 410, 26});
        // The digits' parts keep their own colour (white) over the dark score frame.
        for (int32_t id = 111; id <= 123; ++id) {
            p.push_back({id, 204.0f + 2.0f * static_cast<float>(id - 111), 10, kDigitPart});
        }
        for (int32_t id = 127; id <= 139; ++id) {
            p.push_back({id, 230.0f + 2.0f * static_cast<float>(id - 127), 10, kDigitPart});
        }
        items.push_back(panel("fixtures_row", 103, 448, 42, kTaikaiRowColour, kDarkText, p));
    }
    for (int32_t id : {140, 142, 144, 146, 149}) {
        items.push_back(quad("score" + std::to_string(id), id, 48, 20, 0xFF203040u));
    }
    items.push_back(quad("digit_large", 152, 10, 16, 0xFFFFFFFFu, {}, range(153, 162)));
    items.push_back(quad("digit_small", 164, 6, 10, 0xFFFFFFFFu, {}, range(165, 174)));
    {
        std::vector<ItemPart> p = {{364, 4, 4}};
        pairs(p, 369, 10, 40, 4, 40);
        items.push_back(panel("group_header", 363, 448, 20, kTaikaiHeaderColour, kWhite, p));
    }
    {
        std::vector<ItemPart> p = {{484, 4, 4}};
        pairs(p, 489, 3, 40, 4, 140, 100);
        items.push_back(
            panel("group_fixtures_header", 483, 448, 20, kTaikaiHeaderColour, kWhite, p));
    }
    {
        // Two ties a group, 40 pixels apart: emblems, name colour parts and names, the score
        // frame and the digit parts.
        std::vector<ItemPart> p;
        for (int32_t k = 0; k < 2; ++k) {
            const float y = 4.0f + 40.0f * static_cast<float>(k);
            // The parts from 501 on repeat 29 ids later for the second tie, so 501 becomes 530,
            // while the emblems 497..500 step by two.
            const int32_t d = 29 * k;
            p.push_back({497 + 2 * k, 4, y});
            p.push_back({498 + 2 * k, 420, y});
            p.push_back({501 + d, 30, y});
            p.push_back({502 + d, 30, y + 8});
            p.push_back({503 + d, 180, y + 22});
            p.push_back({504 + d, 200, y + 8});
            p.push_back({505 + d, 204, y + 10, kDigitPart});
            p.push_back({506 + d, 214, y + 10, kDigitPart});
            p.push_back({516 + d, 260, y});
            p.push_back({517 + d, 260, y + 8});
            p.push_back({518 + d, 410, y + 22});
            // From left to right the digit parts are 505, 506, 520 and 519, so the right pair runs
            // against the order of its ids.
            p.push_back({519 + d, 234, y + 10, kDigitPart});
            p.push_back({520 + d, 224, y + 10, kDigitPart});
        }
        items.push_back(
            panel("group_fixtures_row", 495, 448, 84, kTaikaiRowColour, kDarkText, p, 22));
    }
    items.push_back(quad("group_label", 560, 30, 14, 0xFFFFFFFFu, {}, range(561, 564)));
    {
        std::vector<ItemPart> p;
        for (int32_t k = 0; k < 4; ++k) {
            const float y = 4.0f + 34.0f * static_cast<float>(k);
            // Each club's row uses 23 ids, 391..413 for the first and 414..436 for the second; the
            // fourth ends at 482, right before group_fixtures_header at 483. The top of 22 passed
            // to panel clears the 20 pixel header by 2 pixels.
            const int32_t at = 23 * k;
            p.push_back({391 + at, 40, y});
            for (int32_t id = 392 + at; id <= 413 + at; ++id) {
                if (id != 391 + at) {
                    p.push_back({id, 40.0f + 18.0f * static_cast<float>(id - 392 - at), y});
                }
            }
        }
        items.push_back(panel("group_row", 389, 448, 140, kTaikaiRowColour, kDarkText, p, 22));
    }
    items.push_back(quad("group_arrow_up", 566, 10, 6, 0xFFFFFFFFu));
    items.push_back(quad("group_arrow_down", 571, 10, 6, 0xFFFFFFFFu));
    // The three trees are for 4, 8 and 16 slots. In each the logo id is the item id plus five and
    // the slots start one later; the 16 slot tree also gets part 258, directly after its final's
    // 256 and 257.
    items.push_back(bracketMain(301, 307, 4, 311, {315}, 321, 306));
    items.push_back(bracketMain(259, 265, 8, 273, {281, 293}, 299, 264));
    items.push_back(bracketMain(176, 182, 16, 198, {214, 238, 250}, 256, 181));
    items.push_back(quad("bracket_half", 576, 48, 16, 0xFF40A040u, {}, {577, 578}));
    // Slot panels by kind: panel, label, highlight slot, two name parts, emblem.
    const int32_t panels[4] = {323, 329, 335, 341};
    // Each kind owns six ids, the panel b and its parts b + 1..b + 5. The name parts b + 3 and b +
    // 4 are the corners of an 84 x 12 box, and the emblem starts 10 pixels above the panel's top
    // edge.
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t b = panels[k];
        items.push_back(panel(
            "slot" + std::to_string(k), b, 104, 12, 0xFFE8E8E8u, kDarkText,
            {{b + 1, 0, 0}, {b + 2, 2, 0}, {b + 3, 16, 0}, {b + 4, 100, 12}, {b + 5, 84, -10}}));
    }
    // Highlights 347 and 351 play two animations, such as 348 and 349, while 355 and 359 play
    // three; 360..362 end just before group_header at 363.
    for (int32_t id : {347, 351, 355, 359}) {
        items.push_back(quad("highlight" + std::to_string(id), id, 6, 12, 0xFFFFC020u, {},
                             range(id + 1, id + 2 + (id == 355 || id == 359 ? 1 : 0))));
    }
    return items;
}

}  // namespace

Bytes taikaiInfoPack() {
    return namedLayoutPack(
        {{"taikai_info_layout", layoutItems()}, {"taikai_info_parts", partsItems()}});
}

}  // namespace stdfix
