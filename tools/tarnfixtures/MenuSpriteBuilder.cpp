#include "tools/tarnfixtures/MenuSpriteBuilder.h"

#include "tools/tarnfixtures/GimBuilder.h"

namespace tarnfix {

uint32_t menuNodeCode(const std::string& code) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4 && i < code.size(); ++i)
        v |= uint32_t(uint8_t(code[i])) << (8 * i);
    return v;
}

SpriteDesc menuSprite(const MenuSpriteDesc& desc) {
    SpriteDesc d;
    for (int s = 0; s < desc.scenes; ++s) {
        SpriteSceneDesc sc;
        for (const MenuNode& m : desc.nodes) {
            SpriteNodeDesc2 n;
            n.id = menuNodeCode(m.code);
            n.width = m.width;
            n.height = m.height;
            n.tx = m.x;
            n.ty = m.y;
            n.colour = m.colour;
            // An anchor (no size) has no cell: it places and tints, it draws nothing.
            if (m.width > 0 && m.height > 0)
                n.cells = {SpriteCellDesc{}};
            n.sx = m.sx;
            n.sy = m.sy;
            // Translate (and scale when scaled); alpha blending.
            n.flags = 0x80 | (m.sx != 1 || m.sy != 1 ? 0x20u : 0u) | (3u << 16);
            sc.nodes.push_back(n);
        }
        for (int k = 0; k < desc.motions; ++k) {
            SpriteMotionDesc mo;
            mo.start = 0;
            mo.end = float(size_t(k) < desc.lengths.size() ? desc.lengths[size_t(k)] : desc.length);
            sc.motions.push_back(mo);
        }
        d.scenes.push_back(sc);
    }
    return d;
}

Bytes menuSpriteFile(const MenuSpriteDesc& desc) {
    return build(sprite(menuSprite(desc)));
}

Bytes menuTextureFile(uint32_t colour) {
    return build(solidTexture(colour));
}

MenuSpriteDesc menuLayoutSprite(const std::string& file) {
    MenuSpriteDesc d;
    // Anchors are empty white nodes: the parts attached there take the node's colour.
    auto node = [&](const char* code, float x, float y, int16_t w, int16_t h, uint32_t colour) {
        d.nodes.push_back({code, x, y, w, h, w == 0 ? 0xFFFFFFFFu : colour});
    };
    if (file == "tnif_in_out.hsp") {
        // The frames: a full-screen panel with its anchors; closing takes longer than opening.
        d.lengths = {4, 4, 12};
        node("AAAA", 0, 0, 0, 0, 0);
        node("BAAA", 40, 24, 400, 224, 0x60202020u);
        node("HAAA", 0, 0, 0, 0, 0);
        node("CAAA", 0, 0, 0, 0, 0);
        node("FRAM", 20, 12, 440, 248, 0xC0603010u);
    } else if (file == "tnif_nc_position.hsp") {
        // The banner frames: portrait anchors "AAAA".. (the second one half as wide and twice
        // as high) and name anchors "AAA4".. per frame, and the plate.
        node("AAAA", 8, 8, 0, 0, 0);
        d.nodes.push_back({"BAAA", 8, 8, 0, 0, 0xFFFFFFFFu, 0.5f, 2.0f});
        node("AAA4", 8, 56, 0, 0, 0);
        node("BAA4", 8, 56, 0, 0, 0);
        node("PLAT", 0, 0, 120, 72, 0xC0302018u);
    } else if (file == "tnif_option.hsp") {
        node("AAAA", 0, 0, 0, 0, 0);
        node("AHA4", 8, 2, 0, 0, 0);
        node("BHA4", 8, 2, 0, 0, 0);
        for (int i = 0; i < 7; ++i) {
            const std::string row = std::string(1, char('A' + i)) + "BAA";
            const std::string row1 = std::string(1, char('A' + i)) + "CAA";
            node(row.c_str(), 20, 40.0f + 28.0f * float(i), 0, 0, 0);
            node(row1.c_str(), 20, 40.0f + 28.0f * float(i), 0, 0, 0);
        }
        for (int j = 0; j < 3; ++j) {
            const std::string c = std::string(1, char('A' + j)) + "GAA";
            node(c.c_str(), 200.0f + 70.0f * float(j), 0, 0, 0, 0);
        }
        node("AFAA", 10, 0, 0, 0, 0);
        node("ADA4", 4, 4, 0, 0, 0);
        node("AEA4", 4, 4, 0, 0, 0);
        node("BODY", 0, 0, 180, 22, 0xA0304080u);
    } else if (file == "tnif_ac_parts.hsp" || file == "tnif_ac_key_help.hsp") {
        node("AAAA", 0, 0, 0, 0, 0);
        node("AZC4", 16, 8, 0, 0, 0);
        node("BZC4", 16, 30, 0, 0, 0);
        node("AAA0", 12, 236, 0, 0, 0);
        node("AFA0", 12, 200, 0, 0, 0);
        node("ADCA", 380, 10, 0, 0, 0);
        node("BDCA", 380, 26, 0, 0, 0);
        node("CAAA", 0, 250, 0, 0, 0);
        for (int i = 0; i < 5; ++i) {
            const std::string c = std::string(1, char('A' + i)) + "BAA";
            node(c.c_str(), 20.0f + 90.0f * float(i), 0, 0, 0, 0);
        }
        node("BAR0", 0, 0, 200, 20, 0xC0204060u);
    } else if (file == "tnif_exmenu01.hsp") {
        // The contents screen: tabs, panels, the three pages' row anchors and the cells.
        for (const char* c : {"AAAA", "BAAA", "CAAA", "GAAA", "ABA1", "ACA0", "BEA0", "AGA0",
                              "AIAA", "BIAA", "BJA1"})
            node(c, 0, 0, 0, 0, 0);
        for (int i = 0; i < 8; ++i) {
            node((std::string(1, char('A' + i)) + "DAA").c_str(), 40, 40.0f + 24.0f * float(i), 0,
                 0, 0);
            node((std::string(1, char('A' + i)) + "FAA").c_str(), 40, 40.0f + 24.0f * float(i), 0,
                 0, 0);
            node((std::string(1, char('A' + i)) + "HAA").c_str(), 40, 40.0f + 60.0f * float(i), 0,
                 0, 0);
        }
        node("BODY", 0, 0, 160, 20, 0xA0406080u);
    } else if (file == "placement_row") {
        // The placement lists' row: anchors of the mark, class icon, name, rank and state icons,
        // side bar, area number, highlight and vehicle mark.
        node("ABAA", 0, 0, 0, 0, 0);
        node("BBAA", 16, 9, 0, 0, 0);
        node("CBA0", 8, 2, 0, 0, 0);
        node("DBAA", 166, 3, 0, 0, 0);
        node("GBAA", 140, 2, 0, 0, 0);
        node("HBAA", 170, 3, 0, 0, 0);
        node("IBAA", 0, 0, 0, 0, 0);
        node("JBAA", 154, 4, 0, 0, 0);
    } else if (file == "mission_tabs") {
        // The mission information's tab bar, tabs, header and overview rows: anchors and one
        // small plate that every part over this set shows at its own place.
        for (int i = 0; i < 3; ++i)
            node((std::string(1, char('A' + i)) + "MAA").c_str(), 24.0f + 96.0f * float(i), 8, 0, 0,
                 0);
        node("ANA1", 8, 4, 0, 0, 0);
        const char* header[] = {"ABA0", "BBA0", "CBA0", "FBA0"};
        for (int i = 0; i < 4; ++i)
            node(header[i], 24, 40.0f + 16.0f * float(i), 0, 0, 0);
        node("DBAA", 300, 40, 0, 0, 0);
        node("EBAA", 300, 56, 0, 0, 0);
        node("AEAA", 340, 40, 0, 0, 0);
        node("AFAA", 340, 64, 0, 0, 0);
        for (int i = 0; i < 7; ++i) {
            node((std::string(1, char('A' + i)) + "HAA").c_str(), 24, 112.0f + 16.0f * float(i), 0,
                 0, 0);
            node((std::string(1, char('A' + i)) + "IAA").c_str(), 200, 112.0f + 16.0f * float(i), 0,
                 0, 0);
        }
        for (const char* c : {"AAAA", "AAA0", "BAA0", "CAA0", "AJA0", "AKA0", "BKAA", "ALAA"})
            node(c, 0, 0, 0, 0, 0);
        node("BODY", 0, 0, 88, 18, 0xC0406090u);
    } else if (file == "mission_detail") {
        // The detail page: the text box's text and the picture below it in a panel.
        node("AAAA", 0, 0, 0, 0, 0);
        node("AIA0", 16, 12, 0, 0, 0);
        node("AHAA", 16, 120, 0, 0, 0);
        node("ABBB", 380, 8, 0, 0, 0);
        node("BBBB", 380, 160, 0, 0, 0);
        node("BODY", 0, 0, 400, 176, 0x80182838u);
    } else if (file == "mission_conditions") {
        // The conditions page: one line anchor per line.
        node("AAAA", 0, 0, 0, 0, 0);
        for (int i = 0; i < 12; ++i)
            node((std::string(1, char('A' + i)) + "AA0").c_str(), 16, 8.0f + 14.0f * float(i), 0, 0,
                 0);
        node("BODY", 0, 0, 400, 176, 0x80183828u);
    } else if (file == "if_mlx_operation_tr.mlx") {
        // The operation guide: a panel with the pad's outline.
        node("PANL", 40, 24, 400, 224, 0xE0403018u);
        node("PADL", 90, 100, 120, 72, 0xFFC0C0C0u);
        node("PADR", 270, 100, 120, 72, 0xFFC0C0C0u);
    } else if (file == "tnif_result.hsp") {
        // The score sheet: the rank badge, the name lines and three columns of number anchors
        // "BBAA".."WBAA", a row every 22 pixels.
        node("SHEE", 20, 10, 440, 252, 0xF0E8E0D0u);
        node("BAAA", 380, 16, 60, 40, 0xFF3050C0u);
        node("ABA1", 40, 18, 0, 0, 0);
        node("XBA0", 40, 40, 0, 0, 0);
        for (int k = 0; k < 22; ++k) {
            const std::string c = std::string(1, char('B' + k)) + "BAA";
            node(c.c_str(), 150.0f + 110.0f * float(k % 3), 70.0f + 22.0f * float(k / 3), 0, 0, 0);
        }
    } else if (file == "tnif_mi_confirmation.hsp") {
        // The mission card: anchors only (the window frame under it draws the panel): the card
        // "CAAA", the name, map, area and type lines, the two numbers, the gauge's digits
        // "AEA0" and the condition lines "AAA0".."NAA0", one every 12 pixels.
        node("CAAA", 60, 36, 0, 0, 0);
        node("ABA0", 16, 12, 0, 0, 0);
        node("BBA0", 16, 30, 0, 0, 0);
        node("FBA0", 16, 48, 0, 0, 0);
        node("CBA0", 16, 66, 0, 0, 0);
        node("DBAA", 300, 30, 0, 0, 0);
        node("EBAA", 300, 48, 0, 0, 0);
        node("AEA0", 300, 66, 0, 0, 0);
        for (int line = 0; line < 14; ++line) {
            const std::string c = std::string(1, char('A' + line)) + "AA0";
            node(c.c_str(), 16.0f, 88.0f + 12.0f * float(line), 0, 0, 0);
        }
    } else {
        node("AAAA", 0, 0, 0, 0, 0);
        node("FULL", 0, 0, 480, 272, 0xFF101830u);
    }
    return d;
}

}  // namespace tarnfix
