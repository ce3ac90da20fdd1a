#include <array>

#include "tools/tarndisc/TarnDiscVehicle.h"

#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

// 0xAABBGGRR.
constexpr uint32_t kHullColour = 0xFF3C7850u;
constexpr uint32_t kTurretColour = 0xFF2C5038u;
// The models' own texture 1, shown only when a pack is missing.
constexpr uint32_t kBareColour = 0xFF808080u;

tarnfix::Chunk texture(uint32_t colour) {
    tarnfix::GimImage g;
    g.format = 3;
    g.width = g.height = 16;
    g.texels.assign(256, colour);
    return tarnfix::htex({tarnfix::htsf(tarnfix::gim(g))});
}

// A 16 x 16 surface of 4-bit texels, all index `index`, in a grey palette of its own (shown
// only while no palette slot of the model holds one).
tarnfix::Chunk indexedSurface(uint32_t index) {
    tarnfix::GimImage g;
    g.format = 4;
    g.width = g.height = 16;
    g.texels.assign(256, index);
    g.palette = true;
    g.entries.assign(16, kBareColour);
    return tarnfix::htsf(tarnfix::gim(g));
}

// A palette of 16 colours whose entries 1 and 2 are `a` and `b` (the rest black).
tarnfix::Chunk palette(uint32_t a, uint32_t b) {
    std::vector<uint32_t> entries(16, 0xFF000000u);
    entries[1] = a;
    entries[2] = b;
    return tarnfix::hcsf(tarnfix::gimPalette(3, entries));
}

// Unlit, unfogged cubes on the level's nodes, textured by texture 0 (or the cube's own
// texture entry, the fifth value, when given).
tarnfix::LodSpec blocks(const std::vector<std::array<float, 4>>& cubes,
                        const std::vector<int16_t>& textures = {}) {
    tarnfix::LodSpec l;
    l.nodes.resize(cubes.size());
    for (size_t i = 0; i < cubes.size(); ++i) {
        l.nodes[i].id = uint32_t(0x100 + i);
        l.nodes[i].parent = i == 0 ? -1 : 0;
        for (int k = 0; k < 3; ++k)
            l.nodes[i].t[k] = cubes[i][k];
        tarnfix::addCubeMesh(l, i, cubes[i][3], 0xFFFFFFFFu, i < textures.size() ? textures[i] : 0);
    }
    for (tarnfix::MaterialSpec& m : l.materials)
        m.flags = 2;
    l.radius = 24.0f;
    return l;
}

kitbuild::Bytes model(const tarnfix::LodSpec& lod) {
    return tarnfix::build(tarnfix::mlxFile({tarnfix::hmdl({lod}), texture(kBareColour)}));
}

// A colour pack: one root chunk whose chain holds the texture at position 0.
kitbuild::Bytes colourPack(uint32_t colour) {
    tarnfix::Chunk root{"PACK", {}, {texture(colour)}};
    return tarnfix::build(root, false);
}

// Hit-point palettes 0..4 (entry 1): full and dim green, which the blink alternates at full hit
// points, then red and amber for falling and rising hit points; mix palettes 5 and 6 (entry 2):
// sand and rust.
kitbuild::Bytes paletteFile() {
    return tarnfix::build(tarnfix::mlxFile({
        palette(0xFF206020u, 0),
        palette(0xFF40E040u, 0),
        palette(0xFF2020E0u, 0),
        palette(0xFF2080E0u, 0),
        palette(0xFF20C0C0u, 0),
        palette(0, 0xFF60A0C0u),
        palette(0, 0xFF203080u),
    }));
}

}  // namespace

kitbuild::Bytes sampleBattleVehicleModel() {
    // Texture entries: 0 the hull's colour, 1 the hit-point palette's, 2 the mixed palette's.
    // A hull block, the turret on its top and the gun reaching forward from the turret.
    const tarnfix::LodSpec lod = blocks(
        {{0.0f, 6.0f, 0.0f, 6.0f}, {0.0f, 3.5f, 0.0f, 3.5f}, {0.0f, 3.5f, 7.5f, 1.5f}}, {0, 1, 2});
    const tarnfix::Chunk surfaces =
        tarnfix::htex({texture(kHullColour).children.at(0), indexedSurface(1), indexedSurface(2)});
    return tarnfix::build(tarnfix::mlxFile({tarnfix::hmdl({lod}), surfaces}));
}

std::vector<kitbuild::CpkFile> sampleVehicleParts() {
    const char* dir = "data/resource/vehicle";
    // The hull: a block 24 long on two track blocks; the turret: a block on the hull's top
    // with the gun reaching forward.
    const tarnfix::LodSpec hull = blocks({{0.0f, 6.0f, 0.0f, 6.0f},
                                          {-7.0f, -2.0f, 0.0f, 3.0f},
                                          {7.0f, -2.0f, 0.0f, 3.0f},
                                          {0.0f, 0.0f, 7.0f, 5.0f},
                                          {0.0f, 0.0f, -7.0f, 5.0f}});
    const tarnfix::LodSpec turret =
        blocks({{0.0f, 9.5f, 0.0f, 3.5f}, {0.0f, 0.0f, 6.0f, 1.2f}, {0.0f, 0.0f, 9.0f, 1.2f}});
    return {
        {dir, "tv_01_m.mlx", model(hull), false},
        {dir, "tv_tr02_m.mlx", model(turret), false},
        {dir, "tv_palette_m.mlx", paletteFile(), false},
        {dir, "tv_01.pac", colourPack(kHullColour), false},
        {dir, "tv_tr02.pac", colourPack(kTurretColour), false},
    };
}
