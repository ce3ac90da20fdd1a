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

// Unlit, unfogged cubes on the level's nodes, textured by texture 0.
tarnfix::LodSpec blocks(const std::vector<std::array<float, 4>>& cubes) {
    tarnfix::LodSpec l;
    l.nodes.resize(cubes.size());
    for (size_t i = 0; i < cubes.size(); ++i) {
        l.nodes[i].id = uint32_t(0x100 + i);
        l.nodes[i].parent = i == 0 ? -1 : 0;
        for (int k = 0; k < 3; ++k)
            l.nodes[i].t[k] = cubes[i][k];
        tarnfix::addCubeMesh(l, i, cubes[i][3], 0xFFFFFFFFu, 0);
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

}  // namespace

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
        {dir, "tv_palette_m.mlx", tarnfix::build(tarnfix::mlxFile({})), false},
        {dir, "tv_01.pac", colourPack(kHullColour), false},
        {dir, "tv_tr02.pac", colourPack(kTurretColour), false},
    };
}
