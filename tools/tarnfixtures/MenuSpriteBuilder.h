#pragma once
// Sprite sets and textures of the front-end menus for tests and the sample disc: every scene
// holds the same named nodes (a four-character code whose first character is the low byte),
// each a coloured rectangle, and the same motions, each a few frames long, so that every state
// of a menu part ends. Tool module; it may use tools/tarnfixtures.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace tarnfix {

struct MenuNode {
    std::string code;  // four characters
    float x = 0, y = 0;
    int16_t width = 0, height = 0;
    uint32_t colour = 0xFFFFFFFFu;
    float sx = 1, sy = 1;  // the node's scale
};

// The 32-bit code of a four-character node name (the first character in the low byte).
uint32_t menuNodeCode(const std::string& code);

struct MenuSpriteDesc {
    int scenes = 16;
    int motions = 7;
    uint16_t length = 4;            // frames of every motion
    std::vector<uint16_t> lengths;  // the frames of the first motions, when given
    std::vector<MenuNode> nodes;
};

SpriteDesc menuSprite(const MenuSpriteDesc& desc);
// The sprite file (an "HSPR" chunk image).
Bytes menuSpriteFile(const MenuSpriteDesc& desc);
// A texture file of one solid surface.
Bytes menuTextureFile(uint32_t colour);

// The sprite sets of the menus' layout files, by file name ("tnif_in_out.hsp",
// "tnif_option.hsp", "tnif_ac_parts.hsp", "tnif_ac_key_help.hsp" ...) and of the briefing
// model's sets ("mission_tabs", "mission_detail", "mission_conditions", "placement_row"):
// the nodes their parts are attached at. Other names give a set of one full-screen node.
MenuSpriteDesc menuLayoutSprite(const std::string& file);

}  // namespace tarnfix
