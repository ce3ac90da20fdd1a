#include "tools/tarndisc/TarnDiscCommon.h"

#include <string>
#include <vector>

#include "tools/tarnfixtures/BattleHudBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MenuSpriteBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace {

// A set of `scenes` scenes of the same nodes, each with one still motion.
tarnfix::SpriteDesc set(int scenes, const std::vector<tarnfix::MenuNode>& nodes) {
    tarnfix::MenuSpriteDesc d;
    d.scenes = scenes;
    d.motions = 1;
    d.nodes = nodes;
    return tarnfix::menuSprite(d);
}

// The header plate's anchors: face, name, job, class, class icon, level, the status icons and
// the value.
tarnfix::SpriteDesc headerSet() {
    return set(3, {{"DAAA", 4, 4},
                   {"AAA0", 40, 4},
                   {"BAA0", 40, 18},
                   {"CAA2", 40, 32},
                   {"EAAA", 150, 4},
                   {"JAAA", 150, 20},
                   {"FAAA", 170, 4},
                   {"GAAA", 186, 4},
                   {"HAAA", 202, 4},
                   {"KAAA", 150, 36},
                   {"PLAT", 0, 0, 220, 44, 0xC0302820u}});
}

// A page's rows: the list's slots down the page, the rows' label, value, icon and text anchors,
// in as many scenes as the page's parts show.
tarnfix::SpriteDesc pageSet(int scenes) {
    std::vector<tarnfix::MenuNode> nodes;
    const char* slots[] = {"AAAA", "BAAA", "CAAA", "DAAA", "EAAA", "FAAA", "GAAA", "HAAA"};
    for (int i = 0; i < 8; ++i)
        nodes.push_back({slots[i], 0, float(16 * i)});
    struct Anchor {
        const char* code;
        float x;
    };
    static constexpr Anchor kRow[] = {{"ABAA", 2},   {"ABA0", 20},  {"ACA0", 20},  {"BBA0", 40},
                                      {"BDA0", 20},  {"DCA0", 40},  {"CCAA", 2},   {"BBA2", 120},
                                      {"BCA2", 120}, {"CBA2", 150}, {"BBBA", 190}, {"ABBB", 190}};
    for (const Anchor& a : kRow)
        nodes.push_back({a.code, a.x, 2});
    nodes.push_back({"ROWS", 0, 0, 200, 14, 0xA0203040u});
    return set(scenes, nodes);
}

}  // namespace

kitbuild::Bytes commonModelMlx() {
    std::vector<tarnfix::SpriteDesc> sets;
    sets.push_back(set(1, {{"ICON", 0, 0, 16, 16, 0xFFC0C0C0u}}));
    sets.push_back(set(1, {{"AAAA", 0, 0}}));
    sets.push_back(headerSet());
    // Sets 3-10: the scenes their pages' rows, plates and marks use.
    for (int scenes : {3, 2, 2, 9, 1, 4, 6, 3})
        sets.push_back(pageSet(scenes));
    const std::vector<tarnfix::SheetImage> images = {
        {"if_common", tarnfix::whiteImage()}, {"if_common_num", tarnfix::digitStrip(8, 12, true)}};
    // Sprite set 1 draws from the digits, the others from the white image.
    const std::vector<uint32_t> imageOf = {0, 1};
    const std::vector<tarnfix::Chunk> files = {
        tarnfix::digitTexture(7, 10, true), tarnfix::digitTexture(8, 12, true),
        tarnfix::hcsf(tarnfix::gimPalette(3, std::vector<uint32_t>(16, 0xFFFFFFFFu)))};
    return tarnfix::spriteSheetMlx(sets, images, imageOf, files);
}
