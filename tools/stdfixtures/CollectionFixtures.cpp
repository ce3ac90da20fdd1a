#include "tools/stdfixtures/CollectionFixtures.h"

#include <string>

#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;
constexpr uint32_t kText = 0xFF102030u;

std::vector<int32_t> states() {
    return idRange(0x10000, 0x10010);
}

// An animation of `id` that paints the item's root in `colour`.
void paint(QlvItemDesc& item, int32_t id, uint32_t colour) {
    QlvAnimDesc a{{}, "", id, kTicks};
    a.tracks = {{0, {{5, 2, {{0, 0, colour}}}}}};
    item.anims.push_back(a);
}

uint32_t shade(int32_t n) {
    static constexpr uint32_t kColours[6] = {0xFFE04040u, 0xFFE0A020u, 0xFF40B040u,
                                             0xFF4080E0u, 0xFF9050D0u, 0xFF30B0B0u};
    return kColours[((n % 6) + 6) % 6];
}

std::vector<NamedLayout> characterLayouts() {
    // The grid: four columns of 108 x 40 cells.
    std::vector<ItemPart> grid;
    for (int32_t i = 0; i < 16; ++i) {
        grid.push_back({1 + i, 12.0f + 116 * static_cast<float>(i % 4),
                        26.0f + 42 * static_cast<float>(i / 4)});
    }
    std::vector<QlvItemDesc> parts = {
        colouredItem("chara_grid", 0, 0, 0, 0xFFFFFFFFu, grid, states(), kTicks)};
    for (int32_t i = 0; i < 15; ++i) {
        QlvItemDesc cell = colouredItem("chara_cell", 18 + 6 * i, 108, 40, 0xFFD0D4DCu,
                                        {{22 + 6 * i, 0, 0}}, states(), kTicks);
        paint(cell, 19 + 6 * i, shade(i));
        paint(cell, 20 + 6 * i, 0xFF505560u);
        parts.push_back(cell);
    }
    parts.push_back(colouredItem("chara_cursor", 145, 108, 40, 0x80FFE040u, {}, states(), kTicks));
    parts.push_back(colouredItem("chara_card", 108, 300, 210, 0xFFF0F0F4u,
                                 {{119, 6, 6},
                                  {110, 6, 108},
                                  {111, 110, 80, kText},
                                  {113, 110, 10, kText},
                                  {114, 290, 28},
                                  {115, 110, 34, kText},
                                  {116, 290, 46},
                                  {117, 110, 52, kText},
                                  {118, 290, 70}},
                                 states(), kTicks));
    QlvItemDesc group = colouredItem("chara_group", 120, 96, 24, 0xFFFFFFFFu, {}, states(), kTicks);
    for (int32_t g = 0; g < 5; ++g) {
        paint(group, 121 + g, shade(g + 2));
    }
    parts.push_back(group);
    QlvItemDesc face = colouredItem("chara_face", 127, 96, 96, 0xFFFFFFFFu, {}, states(), kTicks);
    for (int32_t c = 0; c < 15; ++c) {
        paint(face, 128 + c, shade(c));
    }
    parts.push_back(face);
    const std::vector<QlvItemDesc> layout = {colouredItem(
        "chara_base", 0, 0, 0, 0xFFFFFFFFu, {{1, 0, 0}, {2, 90, 40}}, states(), kTicks)};
    return {{"chara_colle_layout", layout}, {"chara_colle_parts", parts}};
}

std::vector<NamedLayout> seriesLayouts() {
    // Places 1..17 down three columns of six 150 x 32 panels.
    std::vector<ItemPart> grid;
    for (int32_t p = 1; p <= 17; ++p) {
        grid.push_back({p, 6.0f + 158 * static_cast<float>((p - 1) / 6),
                        24.0f + 34 * static_cast<float>((p - 1) % 6)});
    }
    std::vector<QlvItemDesc> parts = {
        colouredItem("eve_grid", 0, 0, 0, 0xFFFFFFFFu, grid, states(), kTicks)};
    std::vector<ItemPart> panel = {{25, 0, 0}, {39, 3, 3}};
    for (int32_t k = 0; k < 7; ++k) {
        panel.push_back({26 + k, 40.0f + 15 * static_cast<float>(k), 14});
    }
    for (int32_t k = 0; k < 6; ++k) {
        panel.push_back({33 + k, 47.0f + 15 * static_cast<float>(k), 14});
    }
    QlvItemDesc p = colouredItem("eve_panel", 19, 150, 32, 0xFFFFFFFFu, panel, states(), kTicks);
    static constexpr uint32_t kStateColours[4] = {0xFFF0E8B0u, 0xFFC8E0F0u, 0xFFD0D4DCu,
                                                  0xFF707480u};
    for (int32_t s = 0; s < 4; ++s) {
        paint(p, 20 + s, kStateColours[s]);
    }
    parts.push_back(p);
    QlvItemDesc icon = colouredItem("eve_step", 40, 12, 12, 0xFFFFFFFFu, {}, states(), kTicks);
    paint(icon, 23, 0xFF404040u);
    paint(icon, 41, 0xFF40B040u);
    paint(icon, 42, 0xFF404040u);
    paint(icon, 43, 0xFFE0A020u);
    parts.push_back(icon);
    QlvItemDesc picture =
        colouredItem("eve_picture", 45, 26, 26, 0xFFFFFFFFu, {}, states(), kTicks);
    paint(picture, 23, 0xFF808080u);
    for (int32_t i = 0; i < 17; ++i) {
        paint(picture, 46 + i, shade(i));
    }
    parts.push_back(picture);
    parts.push_back(colouredItem("eve_cursor", 68, 150, 32, 0x80FFE040u, {}, states(), kTicks));
    const std::vector<QlvItemDesc> layout = {
        colouredItem("eve_base", 0, 0, 0, 0xFFFFFFFFu, {{1, 0, 0}}, states(), kTicks)};
    return {{"eve_colle_layout", layout}, {"eve_colle_parts", parts}};
}

}  // namespace

std::vector<NamedLayout> collectionLayouts() {
    std::vector<NamedLayout> all = characterLayouts();
    for (NamedLayout& l : seriesLayouts()) {
        all.push_back(std::move(l));
    }
    return all;
}

Bytes seriesHelpFile() {
    std::vector<MessageDesc> messages;
    for (int32_t i = 0; i < 18; ++i) {
        for (int32_t s = 0; s <= 7; ++s) {
            messages.push_back({10 * (i + 1) + s,
                                u16("Series " + std::to_string(i) + ", step " + std::to_string(s)),
                                {},
                                {}});
        }
    }
    return messageTable(messages);
}

Bytes seriesTitleFile() {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 18; ++i) {
        ids.push_back(i);
    }
    return labelMessageTable(389, 0, ids);
}

std::vector<int32_t> characterCardIds() {
    return {10, 11, 12, 13, 14, 15, 20, 21, 30, 31, 40, 41, 42, 90, 91};
}

Bytes characterCardFile() {
    const std::vector<int32_t> ids = characterCardIds();
    return labelMessagePack(416, {ids, ids, ids, ids});
}

std::vector<std::pair<int32_t, Bytes>> collectionFiles() {
    return {{388, seriesHelpFile()}, {389, seriesTitleFile()}, {416, characterCardFile()}};
}

}  // namespace stdfix
