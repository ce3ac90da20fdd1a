#include "tools/stdfixtures/ScoutPackFixtures.h"

#include <cstdio>
#include <string>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;

std::vector<int32_t> ids(int32_t first, int32_t last) {
    std::vector<int32_t> v;
    for (int32_t i = first; i <= last; ++i) {
        v.push_back(i);
    }
    return v;
}

// The open, idle and cursor looks every item takes (0x10000..0x10010).
std::vector<int32_t> states() {
    return ids(0x10000, 0x10010);
}

std::vector<int32_t> with(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// colouredItem with names on some of its parts (part index i + 1 carries parts[i]).
QlvItemDesc namedItem(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                      const std::vector<std::pair<ItemPart, std::string>>& parts,
                      const std::vector<int32_t>& anims,
                      const std::vector<std::string>& namedAnims = {}) {
    std::vector<ItemPart> plain;
    for (const auto& p : parts) {
        plain.push_back(p.first);
    }
    QlvItemDesc item = colouredItem(name, id, w, h, colour, plain, anims, kTicks, namedAnims);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].second.empty()) {
            item.parts[i + 1].name = parts[i].second;
        }
    }
    return item;
}

// The parts every page shares, numbered from the page's photo part `b`: b photo, b + 1 radar
// anchor, b + 2 position icon, b + 3/4 name, b + 5/6 age, b + 7 emblem, b + 8/9 club, b + 10
// flag, b + 11/12 nation, b + 13..16 the four position levels.
std::vector<std::pair<ItemPart, std::string>> pageParts(int32_t b) {
    auto at = [](int32_t id, float x, float y) {
        return std::pair<ItemPart, std::string>{{id, x, y}, ""};
    };
    std::vector<std::pair<ItemPart, std::string>> p = {
        at(b, 8, 8),         at(b + 1, 400, 44), at(b + 2, 80, 8),    at(b + 3, 104, 8),
        at(b + 4, 220, 8),   at(b + 5, 80, 30),  at(b + 6, 140, 30),  at(b + 7, 228, 8),
        at(b + 8, 264, 8),   at(b + 9, 430, 8),  at(b + 10, 228, 44), at(b + 11, 264, 44),
        at(b + 12, 430, 44),
    };
    for (int32_t k = 0; k < 4; ++k) {
        p.push_back(at(b + 13 + k, 8.0f + 20.0f * static_cast<float>(k), 80));
    }
    return p;
}

std::vector<QlvItemDesc> mainLayout() {
    // The carrier: the pages ride on its parts 1..3, the tabs on 4, the panel variants on 5
    // and 6; animations 1..6 are the card's looks of the pages, the tabs and the panels.
    std::vector<ItemPart> carrier = {{1, 20, 50},  {2, 20, 50}, {3, 20, 50},
                                     {4, 140, 30}, {5, 20, 40}, {6, 260, 40}};
    std::vector<QlvItemDesc> items = {
        colouredItem("card", 0, 0, 0, 0xFFFFFFFFu, carrier, with(ids(1, 6), states()), kTicks),
        // The region panel: sub-part 16, text 17..18; the feature panel: 20, text 21..22.
        colouredItem("region_panel", 15, 120, 20, 0xFF305070u,
                     {{16, 2, 2}, {17, 22, 4}, {18, 116, 4}}, states(), kTicks),
        colouredItem("feature_panel", 19, 200, 20, 0xFF503070u,
                     {{20, 2, 2}, {21, 22, 4}, {22, 196, 4}}, states(), kTicks),
    };
    return items;
}

std::vector<QlvItemDesc> partsLayout() {
    const std::vector<int32_t> look = states();
    std::vector<QlvItemDesc> items;
    // The tab frame and the tab grid with its three cells.
    items.push_back(colouredItem("tab_frame", 0, 56, 12, 0x80FFFFFFu, {}, look, kTicks));
    items.push_back(colouredItem("tab_grid", 101, 188, 18, 0xFF404040u,
                                 {{105, 4, 3, 0xFF808080u, 56, 12},
                                  {106, 66, 3, 0xFFA08080u, 56, 12},
                                  {107, 128, 3, 0xFFC08080u, 56, 12}},
                                 look, kTicks, {"L_move", "R_move"}));
    // Profile: labels 29..30, 33..34, texts 31..32, 35..36, region panel slots 25..28.
    {
        auto p = pageParts(8);
        const float rows[4] = {110, 132, 154, 176};
        for (int32_t k = 0; k < 4; ++k) {
            p.push_back({{25 + k, 240, rows[k]}, ""});
        }
        const std::pair<int32_t, std::pair<float, float>> text[8] = {
            {29, {8, 110}}, {30, {60, 110}}, {31, {64, 110}}, {32, {200, 110}},
            {33, {8, 132}}, {34, {60, 132}}, {35, {64, 132}}, {36, {200, 132}}};
        for (const auto& [id, xy] : text) {
            p.push_back({{id, xy.first, xy.second}, ""});
        }
        items.push_back(namedItem("profile", 5, 440, 200, 0xFF283850u, p, look));
    }
    // Regions: the pages' parts from 40 and one named slot for each of regions 1..14.
    {
        static const char* const kRegions[15] = {
            "NONE",           "japan",          "eastern_asia",  "western_asia", "england",
            "france",         "germany",        "italia",        "spain",        "nederland",
            "western_europe", "eastern_europe", "south_america", "africa",       "north_america"};
        auto p = pageParts(40);
        for (int32_t r = 1; r <= 14; ++r) {
            const float x = 120.0f + 44.0f * static_cast<float>((r - 1) % 7);
            const float y = 110.0f + 40.0f * static_cast<float>((r - 1) / 7);
            p.push_back({{120 + r, x, y}, std::string("pos_") + kRegions[r]});
        }
        items.push_back(namedItem("regions", 37, 440, 200, 0xFF284838u, p, look));
        // The region marks, each named by its region, showing levels "lv0".."lv3".
        for (int32_t r = 1; r <= 14; ++r) {
            items.push_back(colouredItem(kRegions[r], 300 + r, 36, 30,
                                         0xFF000000u | static_cast<uint32_t>(0x101010 * r), {},
                                         look, kTicks, {"lv0", "lv1", "lv2", "lv3"}));
        }
    }
    // Features: the pages' parts from 76 and the named slots of the eight feature panels.
    {
        auto p = pageParts(76);
        for (int32_t k = 0; k < 8; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "pos_scout_feature_%02d", static_cast<int>(k));
            const float x = 8.0f + 212.0f * static_cast<float>(k % 2);
            const float y = 104.0f + 22.0f * static_cast<float>(k / 2);
            p.push_back({{160 + k, x, y}, name});
        }
        items.push_back(namedItem("features", 73, 440, 200, 0xFF383828u, p, look));
    }
    // Marks: position level, profile region level, feature category.
    items.push_back(colouredItem(
        "position_level", 178, 16, 16, 0xFFE0C040u, {}, look, kTicks,
        {"position_lv_d", "position_lv_c", "position_lv_b", "position_lv_a", "position_lv_s"}));
    items.push_back(colouredItem("region_level", 185, 16, 12, 0xFF40C0E0u, {}, look, kTicks,
                                 {"level_0", "level_1", "level_2", "level_3"}));
    items.push_back(colouredItem("feature_category", 191, 16, 16, 0xFFC060C0u, {},
                                 with(ids(192, 196), look), kTicks));
    // The staff panel: photo 201, radar 202, position icon 203, name 204..205.
    items.push_back(colouredItem(
        "panel", 198, 200, 90, 0xFF304050u,
        {{201, 4, 4}, {202, 150, 50}, {203, 72, 4}, {204, 72, 24}, {205, 196, 24}}, look, kTicks));
    return items;
}

}  // namespace

Bytes scoutDetailPack() {
    return namedLayoutPack({{"layout", mainLayout()}, {"parts", partsLayout()}});
}

Bytes scoutFeatureTable() {
    std::vector<MessageDesc> messages;
    for (int32_t id = 1; id <= 29; ++id) {
        messages.push_back({id, u16("Feature " + std::to_string(id)), {}, {}});
    }
    return messageTable(messages);
}

Bytes scoutDetailSet() {
    // Members are found by their file name.
    return buildPack({{"SCOUT_FEATURE.txb", scoutFeatureTable()}}, true, 16);
}

std::vector<std::pair<int32_t, Bytes>> scoutCardFiles() {
    return {{239, scoutDetailPack()}, {286, scoutDetailSet()}, {393, scoutFeatureTable()}};
}

}  // namespace stdfix
