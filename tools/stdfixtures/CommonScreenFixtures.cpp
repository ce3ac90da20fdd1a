#include "tools/stdfixtures/CommonScreenFixtures.h"

#include "tools/stdfixtures/ReportFixtures.h"

#include <set>

#include "tools/stdfixtures/ConstructionFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/PersonnelMenuFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;

// The looks of the cursor controls: 0x10000 and the cursor states 0x10001..0x10010.
std::vector<int32_t> stateAnims() {
    return idRange(0x10000, 0x10010);
}

}  // namespace

QlvItemDesc colouredItem(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                         const std::vector<ItemPart>& parts, const std::vector<int32_t>& anims,
                         uint16_t ticks, const std::vector<std::string>& named) {
    std::vector<NamedPart> at;
    for (const ItemPart& part : parts) {
        at.push_back({part.id, part.x, part.y, "", part.colour});
    }
    QlvItemDesc item = partsItem(name, id, w, h, at, anims, ticks);
    item.parts[0].colour = colour;
    // Parts with a picture of their own take the next pictures, after the root's.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].w > 0) {
            QlvPictureDesc d;
            d.width = parts[i].w;
            d.height = parts[i].h;
            d.patterns = {{0, 0, 0, 0, 1, 1}};
            item.pictureList.push_back(d);
            item.parts[i + 1].picture = static_cast<uint16_t>(item.pictureList.size() - 1);
        }
    }
    for (size_t n = 0; n < named.size(); ++n) {
        item.anims.push_back({{}, named[n], 0x20000 + static_cast<int32_t>(n), ticks});
    }
    return item;
}

std::vector<NamedLayout> commonScreenLayouts() {
    const std::vector<int32_t> panel = {0x10001, 0x10002, 0x10003};
    std::vector<QlvItemDesc> help = {
        colouredItem("help", 0, 200, 24, 0xFF404040u, {{2, 8, 4}, {3, 104, 4}}, panel, kTicks)};
    const int32_t hintItems[27] = {0,  3,  6,  9,  57, 69, 75, 81, 15, 18, 21, 24, 27, 30,
                                   33, 36, 39, 42, 45, 48, 51, 54, 63, 66, 60, 72, 78};
    std::vector<QlvItemDesc> hints;
    for (int32_t item : hintItems) {
        hints.push_back(colouredItem("hint_" + std::to_string(item), item, 64, 16, 0xFFE0E0E0u, {},
                                     panel, kTicks));
    }
    // The list screen on item 1, the popup list on item 11.
    std::vector<ItemPart> listParts = {{1, 0, 0}};
    for (int32_t r = 2; r <= 10; ++r) {
        listParts.push_back({r, 0, 20.0f * static_cast<float>(r - 1)});
    }
    std::vector<ItemPart> popupParts = {{12, 0, 0}};
    for (int32_t r = 13; r <= 18; ++r) {
        popupParts.push_back({r, 0, 16.0f * static_cast<float>(r - 12)});
    }
    popupParts.push_back({104, 0, 16.0f * 7});
    const std::vector<int32_t> states = stateAnims();
    std::vector<QlvItemDesc> menuLayout = {
        colouredItem("cmn_menu", 1, 0, 0, 0xFFFFFFFFu, listParts, states, kTicks),
        colouredItem("cmn_menu_popup", 11, 0, 0, 0xFFFFFFFFu, popupParts, states, kTicks)};
    std::vector<QlvItemDesc> menuParts = {
        colouredItem("header", 0, 160, 20, 0xFF303030u, {{2, 4, 2}, {3, 156, 18}}, states, kTicks),
        colouredItem("row_1", 4, 160, 18, 0xFF505050u, {{6, 0, 0}, {7, 4, 2}, {8, 156, 16}}, states,
                     kTicks),
        colouredItem("row_0", 10, 160, 18, 0xFF606060u, {{12, 0, 0}, {13, 4, 2}, {14, 156, 16}},
                     states, kTicks),
        colouredItem("popup_header", 16, 96, 16, 0xFF303030u, {}, states, kTicks),
        colouredItem("popup_entry", 17, 96, 16, 0xFF505050u, {{19, 0, 0}, {20, 4, 2}, {21, 92, 14}},
                     states, kTicks),
        colouredItem("popup_footer", 22, 96, 8, 0xFF303030u, {}, states, kTicks)};
    // The header, rows and popup entries draw their texts in white, not in their panels' colour.
    for (QlvItemDesc& it : menuParts) {
        it.parts[0].inherit = kKeepAllButColour;
    }
    for (QlvItemDesc& it : constructionMenuLayoutItems()) {
        menuLayout.push_back(std::move(it));
    }
    for (QlvItemDesc& it : constructionMenuPartItems()) {
        menuParts.push_back(std::move(it));
    }
    std::vector<QlvItemDesc> menu02Layout = {
        colouredItem("cmn_menu_02", 1, 0, 0, 0xFFFFFFFFu, listParts, states, kTicks)};
    std::vector<QlvItemDesc> menu02Parts = {
        colouredItem("header", 0, 160, 20, 0xFF303030u, {{2, 4, 2}, {3, 156, 18}}, states, kTicks),
        colouredItem("row_1", 4, 160, 18, 0xFF505050u, {{6, 4, 2}, {7, 156, 16}}, states, kTicks),
        colouredItem("row_0", 8, 160, 18, 0xFF606060u, {{10, 4, 2}, {11, 156, 16}}, states,
                     kTicks)};
    for (QlvItemDesc& it : menu02Parts) {
        it.parts[0].inherit = kKeepAllButColour;
    }
    // The small frame also plays the rest schedule's home (107) and away (108) frames.
    std::vector<int32_t> homeAway = states;
    homeAway.push_back(107);
    homeAway.push_back(108);
    std::vector<QlvItemDesc> emblemForm = {
        colouredItem("team_emblem_l", 0, 64, 64, 0xFFFFFFFFu, {}, states, kTicks),
        colouredItem("team_emblem", 2, 24, 24, 0xFFFFFFFFu, {}, states, kTicks),
        colouredItem("team_emblem_m", 4, 0, 0, 0xFFFFFFFFu, {{1, 0, 0, 0xFFFFFFFFu, 32, 32}},
                     homeAway, kTicks, {"dafault"})};
    return {
        {"help_layout", help},
        {"help_parts", hints},
        {"cmn_menu_layout", menuLayout},
        {"cmn_menu_parts", menuParts},
        {"cmn_menu_02_layout", menu02Layout},
        {"cmn_menu_02_parts", menu02Parts},
        {"team_emblem_form", emblemForm},
    };
}

std::vector<QlvItemDesc> commonScreenCursorItems() {
    const std::vector<int32_t> states = stateAnims();
    std::vector<QlvItemDesc> items = {
        colouredItem("menu_cursor", 1, 160, 18, 0x80FFFF00u, {}, states, kTicks),
        colouredItem("popup_cursor", 5, 96, 16, 0x80FFFF00u, {}, states, kTicks),
        colouredItem("team_cursor", 21, 200, 24, 0x80FFFF00u, {}, states, kTicks)};
    for (QlvItemDesc& it : constructionCursorItems()) {
        items.push_back(std::move(it));
    }
    // The promotion plan menu's row cursor.
    items.push_back(
        colouredItem("select_board_cursor", 7, 160, 18, 0x80FFFF00u, {}, states, kTicks));
    return items;
}

Bytes namedLayoutPack(const std::vector<NamedLayout>& layouts) {
    // Every entry padded to 16 bytes, so that the texture images start where the GE reads them.
    auto padded = [](Bytes b, uint8_t fill) {
        while (b.size() % 16 != 0) {
            b.push_back(fill);
        }
        return b;
    };
    std::vector<PackEntry> entries;
    std::vector<PackEntry> textures;
    std::vector<DataListLine> lines;
    for (const auto& [name, items] : layouts) {
        const std::string texture = name + "_tex";
        entries.push_back({name + ".qlv", padded(qlvLayout(items, {texture}), 0)});
        lines.push_back({"QLV", name, name + ".qlv"});
        Bytes image = textureImage(16, 16, 3, 0x8000);
        for (size_t i = 32; i < image.size(); i += 4) {
            putU32(image, i, 0xFFFFFFFFu);
        }
        textures.push_back({texture, padded(image, 0)});
    }
    entries.insert(entries.end(), textures.begin(), textures.end());
    // Lines without fields end the list: the padding is never read as one.
    entries.insert(entries.begin(),
                   PackEntry{"data.list", padded(bytesOf(dataListText(lines)), '\n')});
    return buildPack(entries, true, 16);
}

std::vector<QlvItemDesc> yesNoLayoutItems(const std::string& name,
                                          const std::vector<std::string>& named) {
    std::vector<QlvItemDesc> layout = {colouredItem(name, 0, 0, 0, 0xFFFFFFFFu,
                                                    {{1, 0, 0, kYesNoPanelColour, 240, 96},
                                                     {2, 24, 56},
                                                     {3, 136, 56},
                                                     {4, 16, 12, kYesNoTextColour},
                                                     {5, 224, 40}},
                                                    stateAnims(), kTicks, named)};
    // The panel's place on the screen: the root's base position.
    layout[0].parts[0].x = 120;
    layout[0].parts[0].y = 88;
    return layout;
}

std::vector<QlvItemDesc> yesNoPartItems() {
    return {colouredItem("yes", 2, 80, 24, kYesCellColour, {}, stateAnims(), kTicks),
            colouredItem("no", 3, 80, 24, kNoCellColour, {}, stateAnims(), kTicks)};
}

std::vector<std::pair<std::string, Bytes>> commonScreenPackLayouts(int32_t fileId,
                                                                   const std::string& texture) {
    const std::vector<int32_t> states = stateAnims();
    switch (fileId) {
        case 138:
            return {
                {"layout", qlvLayout(yesNoLayoutItems("yes_no", {"L_move", "R_move"}), {texture})},
                {"parts", qlvLayout(yesNoPartItems(), {texture})}};
        case 172:
            return {{"loading", qlvLayout({colouredItem("loading", 0, 64, 16, 0xFFFFFFFFu, {},
                                                        {0x10000}, kTicks)},
                                          {texture})}};
        case 199: {
            std::vector<ItemPart> list = {{1, 40, 8}, {2, 40, 230}};
            for (int32_t r = 3; r <= 8; ++r) {
                list.push_back({r, 40, 8 + 28.0f * static_cast<float>(r - 2)});
            }
            for (int32_t p : {9, 10, 11, 12, 13}) {
                list.push_back({p, 300, 40.0f + 20.0f * static_cast<float>(p - 9)});
            }
            std::vector<QlvItemDesc> parts = {
                colouredItem("team_header", 0, 200, 24, 0xFF303030u,
                             {{1, 4, 2}, {2, 196, 22}, {3, 396, 44}}, states, kTicks),
                // The flag rows: the flag 12, the text 13..14, the cursor 15.
                colouredItem("flag_row", 10, 200, 26, 0xFF505050u,
                             {{12, 4, 2}, {13, 40, 4}, {14, 196, 24}, {15, 0, 0}}, states, kTicks),
                colouredItem("team_row", 4, 200, 26, 0xFF505050u,
                             {{6, 4, 1}, {7, 32, 4}, {8, 196, 24}, {9, 0, 0}}, states, kTicks),
                // The area rows: the icon 18, the text 19..20, the cursor 21.
                colouredItem("area_row", 16, 200, 26, 0xFF505050u,
                             {{18, 4, 1}, {19, 40, 4}, {20, 196, 24}, {21, 0, 0}}, states, kTicks),
                colouredItem("team_foot", 22, 200, 8, 0xFF303030u, {}, states, kTicks),
                colouredItem("team_end", 24, 200, 4, 0xFF303030u, {}, states, kTicks),
                colouredItem("team_arrow", 26, 8, 8, 0xFFFFFFFFu, {}, states, kTicks),
                colouredItem("team_knob", 30, 8, 8, 0xFFFFFFFFu, {}, states, kTicks),
                colouredItem("team_bar", 32, 8, 120, 0xFF808080u, {}, states, kTicks)};
            return {
                {"team_layout",
                 qlvLayout({colouredItem("team_list", 0, 0, 0, 0xFFFFFFFFu, list, states, kTicks)},
                           {texture})},
                {"team_parts", qlvLayout(parts, {texture})},
                {"region_icon", qlvLayout({colouredItem("region_icon", 0, 32, 24, 0xFFFFFFFFu, {},
                                                        {0x10000}, kTicks)},
                                          {texture})}};
        }
        case 259: {
            // The area map: "layout" item 0 the map (its areas' points 1..8, dots on the right
            // half, beside the area list), item 9 the overlay (each area's frame corners and
            // markers, parts 10..41, around its point); "parts" the highlight 0 (animations 1..14),
            // the frame 15 (corners 23..29) and the markers 20 and 21.
            auto point = [](int32_t area, float& x, float& y) {
                x = 262.0f + 26.0f * static_cast<float>(area);
                y = 30.0f + 20.0f * static_cast<float>(area % 4);
            };
            std::vector<ItemPart> points;
            for (int32_t p = 1; p <= 8; ++p) {
                float x = 0, y = 0;
                point(p - 1, x, y);
                points.push_back({p, x, y, 0xFF80A0C0u, 6, 6});
            }
            const float around[4][2] = {{-12, -8}, {12, 8}, {-6, 14}, {6, 14}};
            std::vector<ItemPart> overlay;
            for (int32_t p = 10; p <= 41; ++p) {
                float x = 0, y = 0;
                point((p - 10) / 4, x, y);
                overlay.push_back({p, x + around[(p - 10) % 4][0], y + around[(p - 10) % 4][1]});
            }
            std::vector<ItemPart> corners;
            for (int32_t p = 23; p <= 29; ++p) {
                corners.push_back({p, 0, 0, 0xFFFFFF00u, 4, 4});
            }
            std::vector<int32_t> highlight = idRange(1, 14);
            std::vector<int32_t> marker = {65540, 65542};
            return {
                {"layout",
                 qlvLayout(
                     {colouredItem("area_map", 0, 0, 0, 0xFFFFFFFFu, points, states, kTicks),
                      colouredItem("area_overlay", 9, 0, 0, 0xFFFFFFFFu, overlay, states, kTicks)},
                     {texture})},
                {"parts",
                 qlvLayout(
                     {colouredItem("area_highlight", 0, 20, 12, 0xC0FFFF80u, {}, highlight, kTicks),
                      colouredItem("area_frame", 15, 0, 0, 0xFFFFFFFFu, corners, marker, kTicks),
                      colouredItem("area_marker_a", 20, 8, 8, 0xFFFF4040u, {}, marker, kTicks),
                      colouredItem("area_marker_b", 21, 8, 8, 0xFF40FF40u, {}, marker, kTicks)},
                     {texture})}};
        }
        default:
            return {};
    }
}

std::vector<NamedLayout> playerCardCommonLayouts() {
    const std::vector<int32_t> loop = {0x10000};
    std::vector<QlvItemDesc> conditions;
    for (int32_t item : {0, 9, 17, 18, 27, 34, 51}) {
        conditions.push_back(colouredItem("condition_" + std::to_string(item), item, 16, 16,
                                          0xFFFFFFFFu, {}, idRange(1, 66), kTicks));
    }
    return {
        {"man_photo", {colouredItem("man_photo", 0, 64, 64, 0xFFFFFFFFu, {}, loop, kTicks)}},
        {"condition_icon", conditions},
        {"playstyle_icon", {colouredItem("playstyle", 0, 24, 24, 0xFFFFFFFFu, {}, loop, kTicks)}},
        {"country_flag", {colouredItem("country_flag", 0, 32, 21, 0xFFFFFFFFu, {}, loop, kTicks)}},
    };
}

Bytes playerCardPack() {
    const std::vector<int32_t> states = stateAnims();
    auto card = [&](const std::string& name, int32_t root, std::vector<int32_t> extra) {
        std::vector<ItemPart> parts;
        for (int32_t id = root + 3; id <= root + 9; ++id) {
            parts.push_back({id, 8.0f * static_cast<float>(id - root), 4});
        }
        for (int32_t id : extra) {
            parts.push_back({id, 8.0f * static_cast<float>(id - root), 40});
        }
        return colouredItem(name, root, 200, 120, 0xFF404040u, parts, states, kTicks);
    };
    std::vector<int32_t> flagParts = idRange(220, 240);
    std::vector<int32_t> styleParts = idRange(249, 266);
    std::vector<QlvItemDesc> parts = {
        card("flag_card", 210, flagParts),
        card("style_card", 239, styleParts),
        card("plain_card", 270, {}),
        card("growth_card", 280, {290, 291, 293, 295, 297, 299, 300}),
        colouredItem("digit", 171, 8, 12, 0xFFFFFFFFu, {}, idRange(172, 181), kTicks),
        colouredItem("aptitude", 183, 8, 8, 0xFFFFFFFFu, {}, idRange(184, 186), kTicks),
        colouredItem("hint_start", 302, 60, 12, 0xFF8080FFu, {}, states, kTicks),
        colouredItem("hint_start_select", 301, 120, 12, 0xFF80FF80u, {}, states, kTicks),
    };
    // The four card pages: every part of a page's range laid out in rows of ten, on light
    // panels; the parts that carry texts are dark, so that the texts show.
    const struct {
        const char* name;
        int32_t item, first, last;
        uint32_t colour;
    } pages[] = {{"card_comment", 0, 3, 42, 0xFFC8D0E0u},
                 {"card_record", 43, 44, 94, 0xFFC8E0D0u},
                 {"card_style", 95, 96, 141, 0xFFE0C8D0u},
                 {"card_trait", 142, 143, 169, 0xFFE0E0C8u}};
    const std::set<int32_t> textParts = {
        7,   8,   9,   10,  12,  13,  15,  16,  17,  18,  19,  20,  21,  25,  50,
        51,  52,  53,  55,  56,  58,  59,  60,  61,  62,  63,  102, 103, 104, 105,
        107, 108, 110, 111, 112, 113, 114, 115, 117, 118, 126, 127, 130, 131, 134,
        135, 138, 139, 149, 150, 151, 152, 154, 155, 157, 158, 159, 160, 161, 162};
    for (const auto& page : pages) {
        std::vector<ItemPart> pageParts;
        for (int32_t id = page.first; id <= page.last; ++id) {
            const int32_t n = id - page.first;
            const bool text = textParts.count(id) != 0 || (id >= 64 && id <= 87);
            pageParts.push_back({id, 4.0f + 20.0f * static_cast<float>(n % 10),
                                 4.0f + 20.0f * (n / 10), text ? 0xFF181818u : 0xFFFFFFFFu});
        }
        parts.push_back(
            colouredItem(page.name, page.item, 220, 110, page.colour, pageParts, states, kTicks));
    }
    std::vector<int32_t> rankAnims = states;
    for (int32_t a = 1; a <= 6; ++a) {
        rankAnims.push_back(a);
    }
    std::vector<int32_t> traitAnims = states;
    traitAnims.push_back(207);
    parts.push_back(colouredItem("tab_frame", 196, 40, 12, 0xFFFFFF00u, {}, states, kTicks));
    parts.push_back(
        colouredItem("record_mark", 197, 8, 8, 0xFFFFD000u, {}, idRange(198, 199), kTicks));
    parts.push_back(colouredItem("style_rank", 200, 8, 8, 0xFFFFFFFFu, {}, rankAnims, kTicks));
    parts.push_back(colouredItem("skill_panel", 12, 60, 12, 0xFFE0E0E0u,
                                 {{13, 2, 2}, {14, 12, 2, 0xFF181818u}, {15, 58, 10, 0xFF181818u}},
                                 states, kTicks));
    parts.push_back(colouredItem("skill_mark", 204, 8, 8, 0xFFC0C0FFu, {}, states, kTicks));
    parts.push_back(colouredItem("trait_panel", 16, 60, 12, 0xFFE0E0E0u,
                                 {{17, 2, 2}, {18, 12, 2, 0xFF181818u}, {19, 58, 10, 0xFF181818u}},
                                 states, kTicks));
    parts.push_back(colouredItem("trait_mark", 206, 8, 8, 0xFFFFC0C0u, {}, traitAnims, kTicks));
    // Layout item 0 carries the pages (parts 1..4), the tab cells (192..195), the cards of the
    // lists (6, 7, 9) and the hint anchor (10).
    std::vector<ItemPart> carrier = {{1, 250, 40}, {2, 250, 40}, {3, 250, 40}, {4, 250, 40},
                                     {6, 240, 40}, {7, 240, 60}, {9, 240, 80}, {10, 240, 250}};
    for (int32_t c = 0; c < 4; ++c) {
        carrier.push_back({192 + c, 250.0f + 50.0f * static_cast<float>(c), 24});
    }
    std::vector<QlvItemDesc> layout = {colouredItem("card_layout", 0, 0, 0, 0xFFFFFFFFu, carrier,
                                                    states, kTicks, {"L_move", "R_move"})};
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

Bytes policyGraphPack() {
    const std::vector<int32_t> states = stateAnims();
    std::vector<int32_t> markerAnims = states;
    for (int32_t a = 18; a <= 21; ++a) {
        markerAnims.push_back(a);
    }
    // The pitch: 155 x 155 with the zone corners 11 and 12 spanning 124 from 15.5, the marker
    // and ring anchors 13 and 15 at its corner.
    const std::vector<QlvItemDesc> parts = {
        colouredItem(
            "pitch", 0, 155, 155, 0xFF2A7A3Au,
            {{11, 15.5f, 15.5f, 0xFFFFFFFFu}, {12, 139.5f, 139.5f}, {13, 0, 0}, {15, 0, 0}}, states,
            kTicks),
        colouredItem("marker", 17, 12, 12, 0xFFE0E0E0u, {{23, 1, 3}, {24, 6, 3}, {25, 4, 3}},
                     markerAnims, kTicks),
        colouredItem("ring", 26, 16, 16, 0xFFFFFF00u, {}, states, kTicks),
        colouredItem("digit", 29, 4, 6, 0xFF000000u, {}, idRange(30, 39), kTicks),
    };
    const std::vector<QlvItemDesc> layout = {
        colouredItem("board_layout", 0, 0, 0, 0xFFFFFFFFu, {{1, 300, 40}}, states, kTicks)};
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

Bytes personnelTextTable() {
    std::vector<int32_t> ids = {1000, 10400};
    for (int32_t r = 0; r < 7; ++r) {
        ids.push_back(10 + r);
        ids.push_back(10000 + r);
    }
    for (int32_t e = 0; e < 3; ++e) {
        ids.push_back(100 + e);
    }
    ids.push_back(400);
    ids.push_back(401);
    // The transfer menus: willingness and status lines, the lists' guides, the release
    // reasons and notices.
    for (int32_t id : {210,  211,  212,  213,  214,  215,  220,  230,  231,  240,   1001, 1200,
                       1210, 1211, 1212, 1213, 1214, 1215, 1300, 1301, 1302, 11200, 11900}) {
        ids.push_back(id);
    }
    // The youth menu and the study transfer.
    for (int32_t id : personnelMenuTextIds()) {
        ids.push_back(id);
    }
    // The staff changes' guides and their notice of too little money; the area and club
    // choices' lines.
    for (int32_t id : {410, 420, 10010, 500, 600}) {
        ids.push_back(id);
    }
    // The list-up's tab and row lines.
    for (int32_t id : {900, 901, 902, 911, 912, 913, 914, 915}) {
        ids.push_back(id);
    }
    return labelMessageTable(337, 0, ids);
}

std::vector<SampleLine> yearEndSequenceLines() {
    constexpr uint8_t kSum = 61;  // the sum due
    std::vector<SampleLine> lines = {
        // The renewal list's help and its question when talks are still waiting.
        {800, "Choose a player to talk about his new contract.", 0},
        {810, "Some players still wait for their talk. Leave?", 0},
        // The staff renewals: the secretary's talk, the list's help, a refused cancel.
        {500, "The manager's contract runs out. Renew it or find another?", 0},
        {501, "Choose the manager for next season.", 0},
        {510, "We cannot start a season without a manager.", 0},
        {600, "The scout's contract runs out. Renew it or find another?", 0},
        {601, "Choose the scout for next season.", 0},
        {610, "We cannot start a season without a scout.", 0},
        // The loan payment report.
        {900, "This year's loan payment of @ has been made.", kSum},
        // The secretary selection: the choice's help.
        {700, "Choose a secretary for next season.", 0}};
    // Her lines, one for each secretary (710..755): the greeting, the offer when others are
    // free, the farewell of the one replaced, staying on when chosen again, staying on when
    // nobody else is free.
    static const char* const kLines[5][6] = {
        {"Another season is over. Thank you, boss.", "That was a long season, boss.",
         "The season is done. Well played, boss.", "So ends another year, boss.",
         "We made it through the season, boss.", "One more season behind us, boss."},
        {"Other secretaries are free. Want to meet them?", "You may choose another secretary.",
         "Someone else could take my desk. Look?", "Would you like a new secretary?",
         "There are others who could do my work.", "Shall I show you the other secretaries?"},
        {"It was a pleasure to work for you. Goodbye.", "I will miss this club. Take care.",
         "Thank you for everything. Farewell.", "Good luck next season. Goodbye.",
         "I hope we meet again one day. Goodbye.", "Look after the club for me. Farewell."},
        {"Thank you for keeping me on. Let's begin.", "Then I stay. Another year together!",
         "I am glad you chose me again.", "Back to work, then. Thank you.",
         "I will do my best again this year.", "So I stay on. I won't let you down."},
        {"I will stay on as your secretary.", "Nobody else is free, so I stay on.",
         "It looks like I'm still your secretary.", "I stay with the club another year.",
         "I keep my desk for next season.", "Another year with you, then."}};
    for (int32_t k = 0; k < 5; ++k) {
        for (int32_t s = 0; s < 6; ++s) {
            lines.push_back({710 + 10 * k + s, kLines[k][s], 0});
        }
    }
    for (const std::vector<SampleLine>& part : {annualReportLines(), yearEndTalkLines()}) {
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

Bytes renewalTextTable() {
    const std::vector<SampleLine> lines = yearEndSequenceLines();
    std::vector<int32_t> ids;
    for (const SampleLine& l : lines) {
        ids.push_back(l.id);
    }
    return labelMessageTable(441, 0, ids, lines);
}

}  // namespace stdfix
