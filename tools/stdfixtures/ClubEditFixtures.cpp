#include "tools/stdfixtures/ClubEditFixtures.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 8;
constexpr uint32_t kPanel = 0xFF283C58u;
constexpr uint32_t kBox = 0xFF405870u;
constexpr uint32_t kRow = 0xFF506878u;
constexpr uint32_t kGlass = 0x50405870u;
constexpr uint32_t kText = 0xFFFFFFFFu;
constexpr uint32_t kCursor = 0xC0FFE040u;
constexpr uint32_t kTab = 0xFF7088A0u;
constexpr uint32_t kSea = 0xFF1C3050u;
constexpr uint32_t kLand = 0xFF4C8048u;

std::vector<int32_t> BaseAnims() {
    return {0x10001, 0x10002, 0x10003, 0x10004, 0x10005};
}

QlvItemDesc Item(int32_t id, int16_t w, int16_t h, uint32_t colour,
                 const std::vector<NamedPart>& parts, std::vector<int32_t> anims = BaseAnims(),
                 const std::vector<std::string>& named = {}) {
    QlvItemDesc item =
        partsItem("item" + std::to_string(id), id, w, h, parts, anims, kTicks, named);
    item.parts[0].colour = colour;
    return item;
}

// An item whose text shows white on a plate of the colour: the root is white and carries no
// picture, its first part (id 1000 + 100 + id) the plate of w x h.
QlvItemDesc TextItem(int32_t id, int16_t w, int16_t h, uint32_t colour,
                     std::vector<NamedPart> parts) {
    parts.insert(parts.begin(), NamedPart{1100 + id, 0, 0, "", colour});
    QlvItemDesc item = Item(id, w, h, kText, parts);
    item.parts[0].picture = 0xFFFF;
    item.parts[1].picture = 0;
    return item;
}

// An item whose first part (the first of `parts`) carries its w x h plate of the colour.
QlvItemDesc PlateItem(int32_t id, int16_t w, int16_t h, uint32_t colour,
                      std::vector<NamedPart> parts, std::vector<int32_t> anims = BaseAnims()) {
    parts[0].colour = colour;
    QlvItemDesc item = Item(id, w, h, kText, parts, std::move(anims));
    item.parts[0].picture = 0xFFFF;
    item.parts[1].picture = 0;
    return item;
}

// The place of prefecture p (1..47) on the map: a band from the north-east down to the
// south-west, wider than the screen so that a region change pans it.
void PrefecturePlace(int32_t p, float* x, float* y) {
    const int32_t k = p - 1;
    *x = 620.0f - 13.0f * static_cast<float>(k) + 18.0f * static_cast<float>(k % 3);
    *y = 30.0f + 9.0f * static_cast<float>(k) + 14.0f * static_cast<float>(k % 2);
}

// The cell item of each prefecture (1..47, in order) on the map layout.
constexpr int32_t kCellItems[47] = {2,  3,  5,  4,  7,  6,  8,  13, 14, 15, 12, 10, 11, 16, 17, 19,
                                    9,  22, 23, 25, 21, 18, 20, 24, 26, 29, 30, 31, 27, 28, 33, 35,
                                    32, 34, 36, 37, 38, 40, 39, 41, 42, 43, 45, 44, 46, 47, 48};
constexpr int32_t kRegionFirst[7] = {1, 8, 15, 24, 31, 40, 48};

}  // namespace

std::vector<NamedLayout> clubEditLayouts() {
    // The base menu: frame 3, colour 4, the text places 5..8, the emblem 9, the preview anchor
    // 10 and the spots 11 (name part 1), 12 (name part 2), 13 (town), 14 (combined name),
    // 15 (decide), 16 (emblem) and 17 (kit).
    const std::vector<NamedPart> base = {{3, 8, 14},    {4, 330, 20},  {5, 24, 28},   {6, 176, 28},
                                         {7, 24, 74},   {8, 24, 120},  {9, 336, 60},  {10, 404, 20},
                                         {11, 20, 24},  {12, 172, 24}, {13, 20, 70},  {14, 20, 116},
                                         {15, 20, 162}, {16, 330, 54}, {17, 404, 110}};
    // The name edit list: mode 21, tab bar 22, tabs 23..27, footer 28, rows 29..34 (left)
    // and 35..40 (right), the description 41, arrows 42, 43 and the scroll bar 45, 46.
    std::vector<NamedPart> list = {{21, 184, 22}, {22, 184, 62},  {28, 184, 240}, {41, 184, 206},
                                   {42, 466, 70}, {43, 466, 196}, {45, 470, 84},  {46, 470, 84}};
    for (int32_t k = 0; k < 5; ++k) {
        list.push_back({23 + k, 184.0f + 58.0f * static_cast<float>(k), 42});
    }
    for (int32_t i = 0; i < 6; ++i) {
        const float y = 70.0f + 22.0f * static_cast<float>(i);
        list.push_back({29 + i, 184, y});
        list.push_back({35 + i, 326, y});
    }
    QlvItemDesc colour = Item(51, 60, 20, 0xFFFFFFFFu, {{52, 0, 0}});
    colour.parts[1].picture = 0;
    return {{"layout",
             {Item(0, 12, 24, kCursor, {{1, 0, 0, "pos_club_edit_base"}}),
              Item(2, 12, 20, kCursor, {{3, 0, 0, "pos_club_name_edit_base"}})}},
            {"parts",
             {Item(0, 0, 0, kPanel, base),
              Item(18, 0, 0, kPanel, list),
              Item(47, 300, 236, kPanel, {}, {0x10001, 0x10002, 0x10003, 48, 49}),
              colour,
              Item(55, 144, 24, kGlass, {{56, 0, 0}}),
              Item(59, 296, 24, kGlass, {{60, 0, 0}}),
              Item(63, 64, 64, kGlass, {{64, 0, 0}}),
              Item(67, 64, 64, kBox, {{68, 0, 0}}),
              Item(71, 286, 4, kTab, {}, {0x10000}, {"L_move", "R_move"}),
              Item(75, 8, 8, kTab, {}),
              Item(80, 4, 110, kBox, {}),
              Item(82, 4, 16, kTab, {}),
              Item(84, 54, 18, kTab, {{85, 4, 2}, {86, 50, 16}}),
              TextItem(96, 136, 20, kRow, {{98, 14, 2}, {99, 134, 18}, {100, 0, 0}}),
              Item(101, 12, 20, kCursor, {}),
              TextItem(105, 286, 22, kBox, {{106, 6, 3}, {107, 282, 19}}),
              TextItem(108, 286, 30, kBox, {{109, 6, 4}}),
              Item(111, 120, 16, kTab, {}, {0x10001, 0x10002, 0x10003, 112, 113}),
              Item(120, 0, 0, kText, {{121, 16, 4}, {122, 140, 20}}),
              Item(123, 0, 0, kText, {{124, 16, 4}, {125, 292, 20}})}}};
}

void addClubEditLayouts(std::vector<NamedLayout>& layouts) {
    for (NamedLayout& mine : clubEditLayouts()) {
        for (NamedLayout& l : layouts) {
            if (l.first != mine.first) {
                continue;
            }
            for (QlvItemDesc& item : mine.second) {
                bool taken = false;
                for (const QlvItemDesc& other : l.second) {
                    taken = taken || other.id == item.id;
                }
                if (!taken) {
                    l.second.push_back(std::move(item));
                }
            }
        }
    }
}

Bytes japanMapPack() {
    // "layout" item 0: the root, the map (part 1, picture 0) and under it the 47 cells (a dot,
    // picture 1) and the six region focus parts 56..61 at the middle of their prefectures.
    QlvItemDesc map;
    map.name = "item0";
    map.id = 0;
    QlvPartDesc root{1, 0, 0xFFFF, 1000, 0, 0};
    root.name = "root";
    map.parts.push_back(root);
    QlvPartDesc land{2, 0, 0, 1, 0, 0};
    land.colour = kLand;
    map.parts.push_back(land);
    std::vector<QlvPartDesc> children;
    for (int32_t p = 1; p <= 47; ++p) {
        float x = 0;
        float y = 0;
        PrefecturePlace(p, &x, &y);
        QlvPartDesc cell{0, 0, 1, kCellItems[p - 1], x, y};
        cell.colour = 0xFFF0F0E0u;
        children.push_back(cell);
    }
    for (int32_t r = 0; r < 6; ++r) {
        float sx = 0;
        float sy = 0;
        const int32_t n = kRegionFirst[r + 1] - kRegionFirst[r];
        for (int32_t p = kRegionFirst[r]; p < kRegionFirst[r + 1]; ++p) {
            float x = 0;
            float y = 0;
            PrefecturePlace(p, &x, &y);
            sx += x;
            sy += y;
        }
        children.push_back(
            {0, 0, 0xFFFF, 56 + r, sx / static_cast<float>(n), sy / static_cast<float>(n)});
    }
    for (size_t i = 0; i < children.size(); ++i) {
        children[i].sibling = static_cast<uint16_t>(i + 1 < children.size() ? i + 3 : 0);
        map.parts.push_back(children[i]);
    }
    QlvPictureDesc sea;
    sea.width = 700;
    sea.height = 520;
    sea.patterns = {{0, 0, 0, 0, 1, 1}};
    QlvPictureDesc dot;
    dot.width = 8;
    dot.height = 8;
    dot.patterns = {{0, 0, 0, 0, 1, 1}};
    map.pictureList = {sea, dot};
    for (int32_t a : BaseAnims()) {
        map.anims.push_back({{}, "", a, kTicks});
    }
    // "parts" item 0: the region part with its six highlight places 2..7 (the first
    // prefecture of each region); items 8, 10, .., 18 the highlights.
    std::vector<NamedPart> places;
    std::vector<QlvItemDesc> parts;
    for (int32_t r = 0; r < 6; ++r) {
        float x = 0;
        float y = 0;
        PrefecturePlace(kRegionFirst[r + 1] - 1, &x, &y);
        float x0 = 0;
        float y0 = 0;
        PrefecturePlace(kRegionFirst[r], &x0, &y0);
        places.push_back({2 + r, x - 8, y0 - 8});
        const int16_t w = static_cast<int16_t>(x0 - x + 40);
        const int16_t h = static_cast<int16_t>(y - y0 + 40);
        parts.push_back(Item(8 + 2 * r, w, h, 0x60FFD040u, {}));
    }
    parts.insert(parts.begin(), Item(0, 0, 0, kSea, places));
    return namedLayoutPack({{"layout", {map}}, {"parts", parts}});
}

Bytes kitEditPack() {
    // "layout" item 0: the tab cursor; item 3: the option icons, rows 13..4 (five a line, two
    // lines) under the preview.
    std::vector<NamedPart> icons;
    for (int32_t r = 0; r < 10; ++r) {
        icons.push_back({13 - r, 24.0f + 46.0f * static_cast<float>(r % 5),
                         96.0f + 46.0f * static_cast<float>(r / 5)});
    }
    // "parts" item 1: the page tabs (cells 13..18, 25..27; frames 7..12, 20..22) and the
    // cursor's priority part 2; item 32 the icon row (cursor place 34, icon places 35..39),
    // item 42 its cursor, item 79 the tab's page plate (animations 80..85).
    std::vector<NamedPart> tabs = {{2, 0, 0}};
    for (int32_t i = 0; i < 6; ++i) {
        const float x = 24.0f + 38.0f * static_cast<float>(i);
        tabs.push_back({13 + i, x, 70});
        tabs.push_back({7 + i, x, 70});
    }
    for (int32_t i = 0; i < 3; ++i) {
        const float x = 24.0f + 76.0f * static_cast<float>(i);
        tabs.push_back({25 + i, x, 70});
        tabs.push_back({20 + i, x, 70});
    }
    std::vector<int32_t> pageAnims = BaseAnims();
    for (int32_t a = 80; a < 86; ++a) {
        pageAnims.push_back(a);
    }
    // "icon": the icon part of each element, one animation per option number.
    struct IconPart {
        int32_t item, first, options;
        uint32_t colour;
    };
    constexpr IconPart kParts[9] = {
        {0, 2, 60, 0xFFE04040u},    {149, 151, 25, 0xFF40A0E0u}, {126, 128, 20, 0xFF40C060u},
        {63, 65, 60, 0xFFE0E0E0u},  {177, 178, 7, 0xFFE0A040u},  {186, 187, 4, 0xFFA060E0u},
        {192, 193, 3, 0xFF60E0C0u}, {197, 199, 20, 0xFFF0F040u}, {220, 221, 2, 0xFF808080u},
    };
    std::vector<QlvItemDesc> iconItems;
    for (const IconPart& ip : kParts) {
        std::vector<int32_t> anims = BaseAnims();
        for (int32_t n = ip.first; n < ip.first + ip.options; ++n) {
            anims.push_back(n);
        }
        iconItems.push_back(Item(ip.item, 34, 34, ip.colour, {}, anims));
    }
    // The views around the preview: "layout" item 14 places the side panels (15) and the top
    // menu's home and away kits (16, 17). "parts" item 49 is the side panel (its sliding plate
    // 50 and the slots 52..54 for items 59, 63 and 57), item 44 the panel of the single view
    // (plate 45, corners 47 and 48), item 67 one kit of the top menu (label slot 70 for item
    // 75, corners 71 and 72).
    auto withAnims = [](std::initializer_list<int32_t> extra) {
        std::vector<int32_t> anims = BaseAnims();
        anims.insert(anims.end(), extra);
        return anims;
    };
    const QlvItemDesc place = Item(14, 0, 0, kGlass, {{15, 240, 18}, {16, 236, 30}, {17, 356, 30}});
    const std::vector<QlvItemDesc> views = {
        PlateItem(49, 118, 172, kGlass, {{50, 0, 0}, {52, 6, 8}, {53, 6, 34}, {54, 6, 148}}),
        Item(59, 106, 20, kBox, {}, withAnims({60, 61})),
        Item(63, 106, 20, kTab, {}, withAnims({64, 65})),
        Item(57, 106, 16, kRow, {}, BaseAnims(), {"stay"}),
        PlateItem(44, 118, 172, kGlass, {{45, 122, 0}, {47, 126, 6}, {48, 236, 166}}),
        // The side view's corners 71 and 72 (the view is moved 20 down from their middle): 20
        // beyond the plate's top and bottom, so that the mannequin's head stays inside.
        PlateItem(67, 112, 150, kGlass, {{68, 0, 0}, {70, 6, 126}, {71, 6, -14}, {72, 106, 140}}),
        Item(75, 100, 18, kTab, {}, withAnims({76, 77})),
    };
    std::vector<QlvItemDesc> partsItems = {
        Item(1, 0, 0, kGlass, tabs), Item(30, 34, 18, kTab, {}),
        Item(32, 42, 42, kRow,
             {{34, 0, 0}, {35, 4, 4}, {36, 4, 4}, {37, 4, 4}, {38, 4, 4}, {39, 4, 4}}),
        Item(42, 42, 42, kCursor, {}), Item(79, 34, 18, kTab, {}, pageAnims)};
    partsItems.insert(partsItems.end(), views.begin(), views.end());
    return namedLayoutPack(
        {{"layout", {Item(0, 36, 22, kCursor, {}), Item(3, 0, 0, kGlass, icons), place}},
         {"parts", partsItems},
         {"icon", iconItems}});
}

Bytes secretarySelectPack() {
    // "layout" item 0: the tabs' cursor frame, and the carrier whose part 1 places the profile.
    // "parts" item 0: the profile, its pictures at parts 2..4 (items 21, 28 and 35, animation
    // 22 + 7i + the secretary's table) and its eight texts between parts 2i + 5 and 2i + 6.
    std::vector<NamedPart> profile = {{1, 0, 0}};
    for (int32_t i = 0; i < 3; ++i) {
        profile.push_back({2 + i, 8, 6.0f + 44.0f * static_cast<float>(i)});
    }
    for (int32_t i = 0; i < 8; ++i) {
        const float y = 8.0f + 16.0f * static_cast<float>(i);
        profile.push_back({2 * i + 5, 64, y});
        profile.push_back({2 * i + 6, 300, y + 14});
    }
    std::vector<QlvItemDesc> parts = {PlateItem(0, 312, 142, kPanel, profile),
                                      Item(43, 0, 0, kGlass, {{2, 0, 0}, {46, 200, 24}})};
    constexpr uint32_t kPictures[3] = {0xFFE08080u, 0xFF80C0E0u, 0xFFE0C060u};
    for (int32_t i = 0; i < 3; ++i) {
        std::vector<int32_t> anims = BaseAnims();
        for (int32_t m = 0; m < 6; ++m) {
            anims.push_back(22 + 7 * i + m);
        }
        parts.push_back(Item(21 + 7 * i, 40, 40, kPictures[i], {}, anims));
    }
    return namedLayoutPack(
        {{"layout", {Item(0, 40, 22, kCursor, {{1, 150, 52}})}}, {"parts", parts}});
}

Bytes secretaryProfileText() {
    std::vector<std::vector<int32_t>> tables(6);
    for (auto& t : tables) {
        t = idRange(0, 7);
    }
    return labelMessagePack(429, tables);
}

}  // namespace stdfix
