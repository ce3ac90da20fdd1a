#include "tools/tarnfixtures/MapAreaBuilder.h"

#include <cstring>

#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/PvsBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"

namespace tarnfix {

const SampleMapScenery kSampleMapScenery[2] = {{"rock", {-40.0f, 3.0f, 20.0f}, 3.0f},
                                               {"house", {40.0f, 6.0f, 20.0f}, 6.0f}};

const SampleMapScenery kSightBlockingHouse = {"house", {40.0f, 12.0f, 20.0f}, 12.0f};

const SampleMapScenery kSampleMapSky = {"sky", {0.0f, 0.0f, 0.0f}, 400.0f};
const SampleMapScenery kSampleMapWater = {"water", {0.0f, -9.9f, -25.0f}, 10.0f};
const SampleMapScenery kSampleMapMill = {"mill", {25.0f, 4.0f, -15.0f}, 4.0f};
const SampleMapScenery kSampleMapWall = {"sandbag", {8.0f, 0.0f, 40.0f}, 2.0f};
const SampleMapScenery kSampleMapStronghold = {"stronghold", {0.0f, 0.0f, 40.0f}, 2.0f};
const SampleMapScenery kSampleMapGrass = {"grass", {8.0f, 4.0f, -15.0f}, 4.0f};

namespace {

constexpr int kGrid = 12;  // ground cells a side
constexpr float kCell = 2.0f * kSampleMapHalfSize / kGrid;

// A vertex of format 0x81000100: uv, colour, normal, position.
void appendVertex(Bytes& out, float u, float v, uint32_t colour, float x, float z) {
    const float uv[2] = {u, v};
    const float tail[6] = {0.0f, 1.0f, 0.0f, x, 0.0f, z};
    const size_t at = out.size();
    out.resize(at + 36);
    std::memcpy(out.data() + at, uv, 8);
    std::memcpy(out.data() + at + 8, &colour, 4);
    std::memcpy(out.data() + at + 12, tail, 24);
}

// The ground: one strip over the grid, rows joined by degenerate triangles, unlit, its texture
// repeated once a cell; the vertex colours darken it towards the far side.
Bytes groundModel() {
    LodSpec lod;
    lod.nodes.resize(1);
    lod.radius = 0.0f;
    uint16_t count = 0;
    const auto vertex = [&](int i, int j) {
        const float x = -kSampleMapHalfSize + kCell * float(i);
        const float z = -kSampleMapHalfSize + kCell * float(j);
        const uint32_t shade = uint32_t(255 - 6 * (kGrid - j));
        appendVertex(lod.vertices, float(i), float(j),
                     0xFF000000u | shade << 16 | shade << 8 | shade, x, z);
        lod.indices.push_back(count++);
    };
    for (int j = 0; j < kGrid; ++j) {
        if (j > 0)
            vertex(0, j + 1);  // degenerate join from the previous row
        for (int i = 0; i <= kGrid; ++i) {
            vertex(i, j + 1);
            vertex(i, j);
        }
        if (j + 1 < kGrid)
            vertex(kGrid, j);
    }
    MaterialSpec m;
    m.flags = 2;
    m.blendSrc = 2;
    m.blendDst = 1;
    m.layers.push_back(LayerSpec{});
    lod.materials.push_back(m);
    PrimSpec strip;
    strip.vertexCount = count;
    strip.indexCount = count;
    EntrySpec e;
    e.prims.push_back(strip);
    MeshSpec mesh;
    mesh.lists[0].push_back(e);
    lod.meshes.push_back(mesh);
    return build(hmdl({lod}));
}

// A square texture of format 3, texel by texel, row by row.
template <class Texel>
Bytes squareTexture(int size, Texel texel) {
    GimImage g;
    g.format = 3;
    g.width = g.height = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            g.texels.push_back(texel(x, y));
    return build(htex({htsf(gim(g))}));
}

// A texture of two greens in a 2 x 2 check.
Bytes groundTexture() {
    return squareTexture(
        16, [](int x, int y) { return ((x < 8) != (y < 8)) ? 0xFF3C7A46u : 0xFF4E9458u; });
}

Bytes plainTexture(uint32_t colour) {
    return squareTexture(8, [colour](int, int) { return colour; });
}

// White puffs on a clear ground: each half of the texture a solid block and a clear one.
Bytes cloudTexture() {
    return squareTexture(
        8, [](int x, int y) { return (x + y / 4 * 2) % 8 < 3 ? 0xFFFFFFFFu : 0x00FFFFFFu; });
}

Bytes boxModel(float half, uint32_t colour) {
    LodSpec lod;
    lod.nodes.resize(1);
    addCubeMesh(lod, 0, half, colour, 0);
    lod.materials[0].flags = 2;  // unlit
    lod.radius = half * 1.8f;
    return build(hmdl({lod}));
}

// Node 0's bounding sphere, a blocking box of `kind` and two visibility spheres (lower and
// upper half) that give the cells; both lie in one target cell.
Bytes boxCollision(float half, const char* kind) {
    return build(mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 1.8f * half),
                           mclBox(kind, 0, 0, 0, 0, half, half, half),
                           mclSphere("MPDC", 0, 0, -0.5f * half, 0, half),
                           mclSphere("MPDC", 0, 0, 0.5f * half, 0, half)}));
}

Bytes flatHeights() {
    const std::vector<uint8_t> samples((kGrid + 1) * (kGrid + 1), 0);
    return heightData(kGrid + 1, kGrid + 1, kCell, 0.1f, -kSampleMapHalfSize, 0.0f,
                      -kSampleMapHalfSize, samples);
}

Bytes flatAttributes() {
    HeightAttributes a;
    a.format = 0;
    a.width = a.rows = kGrid;
    a.cellX = a.cellZ = kCell;
    // Both triangles of every cell: walkable (bit 0) and drivable (bit 1).
    a.map.assign(kGrid * kGrid, 0x00030003u);
    return build(heightAttributeChunk(a));
}

Bytes visibility() {
    PvsFile pvs;
    for (int k = 1; k < 3; ++k) {
        pvs.viewSize[k] = 20.0f * kSampleMapHalfSize;
        pvs.targetSize[k] = 4.0f * kSampleMapHalfSize;
    }
    // View cells reach out to where the cameras stand; target cells cover the ground.
    pvs.viewCount[0] = pvs.targetCount[0] = 2;
    pvs.viewSize[0] = 10.0f * kSampleMapHalfSize;
    pvs.targetSize[0] = kSampleMapHalfSize;
    pvs.cells = {{false, {}, true, {0x3}}, {false, {}, true, {0x2}}};
    return pvsFile(pvs);
}

// A mill house with one wheel (node id 0x8001000) on its side, turning about x.
Bytes millModel() {
    LodSpec lod;
    lod.nodes.resize(2);
    lod.nodes[1].parent = 0;
    lod.nodes[1].id = 0x8001000;
    lod.nodes[1].t[0] = 6.0f;
    // The wheel: a paddle, thin along x and z and long along y, so that its turn shows.
    lod.nodes[1].s[0] = 0.4f;
    lod.nodes[1].s[1] = 2.5f;
    lod.nodes[1].s[2] = 0.4f;
    addCubeMesh(lod, 0, 4.0f, 0xFFFFFFFFu, 0);
    addCubeMesh(lod, 1, 2.0f, 0xFFFFFFFFu, 0);
    for (MaterialSpec& m : lod.materials)
        m.flags = 2;
    lod.radius = 12.0f;
    return build(hmdl({lod}));
}

// A box of half size `half` scaled by the node, unlit, whose vertices on the positive side of axis
// `from` move `shift` units along axis `to` and back once a second (a morph motion of one shape;
// 30 frames at rate 1 over base 1).
Bytes swayingBox(NodeSpec node, float half, float radius, int from, int to, float shift,
                 Bytes* motion) {
    LodSpec lod;
    lod.nodes = {node};
    addCubeMesh(lod, 0, half, 0xFFFFFFFFu, 0);
    lod.materials[0].flags = 2;  // unlit
    lod.radius = radius;
    // Lit vertices of 36 bytes, the position at 24.
    Bytes offsets(lod.vertices.size(), 0);
    for (size_t v = 0; v + 36 <= lod.vertices.size(); v += 36) {
        float at;
        std::memcpy(&at, lod.vertices.data() + v + 24 + 4 * size_t(from), 4);
        const float d = at > 0.0f ? shift : 0.0f;
        std::memcpy(offsets.data() + v + 24 + 4 * size_t(to), &d, 4);
    }
    const Id16 slot = id16(0, 0x67);
    *motion = build(hmrp({hshp(0x81000100, &slot, &offsets)}, {slot}, 60.0f,
                         {{{0, 30, 60}, {0.0f, 1.0f, 0.0f}}}, 1.0f, 1.0f));
    return build(hmdl({lod}));
}

// A tuft of grass: a tall box whose top sways 6 units along x.
Bytes grassModel(Bytes* motion) {
    NodeSpec node;
    node.s[1] = 2.0f;
    return swayingBox(node, kSampleMapGrass.halfSize * 0.5f, 6.0f, 1, 0, 6.0f, motion);
}

// A stronghold's flag: a thin cloth 10 wide and 6 high, 12 over the ground, whose free (+x) edge
// swings 3 units along z.
Bytes flagModel(Bytes* motion) {
    NodeSpec node;
    node.t[1] = 12.0f;
    node.s[0] = 5.0f;
    node.s[1] = 3.0f;
    node.s[2] = 0.3f;
    return swayingBox(node, 1.0f, 20.0f, 0, 2, 3.0f, motion);
}

QzeRecord baseRecord() {
    return QzeRecordBuilder("SlgMapEntityBase", 12).i32(0, 0).i32(4, 0).i32(8, 1);
}

}  // namespace

std::vector<std::pair<std::string, Bytes>> sampleMapAreaFiles(bool houseBlocksSight, bool scenery) {
    const std::string res = "data/resource/qz/";
    QzeScene scene;
    scene.resources = {{1, "tmap_ground_01a.hmd"},
                       {2, "tmap_ground_01a.htx"},
                       {12, "tmap_ground_01a_a.hgt"},
                       {12, "tmap_ground_01a_b.hgt"},
                       {20, "tmap_ground_01a_01.pvs"}};
    std::vector<QzeRecord> records = {QzeRecordBuilder("QzParameterPvs", 8)};
    scene.slots = {{0, 0, 4}};
    // The ground, entity 1.
    records.push_back(baseRecord());
    records.push_back(QzeRecordBuilder("EnMapGroundHightfield", 112));
    for (const auto& [offset, resource] : {std::pair{64u, 0}, {72u, 1}, {96u, 2}, {104u, 3}})
        scene.slots.push_back({2, offset, resource});
    scene.entities.push_back({1,
                              {{"SlgMapEntityBase", {1}},
                               {"EnMapGroundHightfield", {2}},
                               {"EnMapGroundHightfield", {}}}});
    std::vector<std::pair<std::string, Bytes>> files;
    // The scenery, entities 2 and 3, each with its model, texture and collision.
    for (uint32_t k = 0; k < 2; ++k) {
        const SampleMapScenery& s =
            k == 1 && houseBlocksSight ? kSightBlockingHouse : kSampleMapScenery[k];
        const int32_t first = int32_t(scene.resources.size());
        const std::string stem = std::string("tmap_") + s.name;
        scene.resources.push_back({1, stem + ".hmd"});
        scene.resources.push_back({2, stem + ".htx"});
        scene.resources.push_back({6, stem + ".ccl"});
        files.push_back({res + stem + ".hmd", boxModel(s.halfSize, 0xFFFFFFFFu)});
        files.push_back({res + stem + ".htx", plainTexture(k == 0 ? 0xFF707880u : 0xFF3050B0u)});
        files.push_back({res + stem + ".ccl",
                         boxCollision(s.halfSize, k == 1 && houseBlocksSight ? "MPCR" : "MPCM")});
        const auto base = uint32_t(records.size());
        records.push_back(baseRecord());
        records.push_back(QzeRecordBuilder("EnMapStatic", 120)
                              .f32(16, s.position[0])
                              .f32(20, s.position[1])
                              .f32(24, s.position[2])
                              .f32(28, 1.0f)
                              .f32(36, k == 0 ? 30.0f : 0.0f));
        for (uint32_t slot = 0; slot < 3; ++slot)
            scene.slots.push_back(
                {base + 1, 64 + 8 * (slot == 2 ? 4 : slot), first + int32_t(slot)});
        scene.entities.push_back(
            {2 + k,
             {{"SlgMapEntityBase", {base}}, {"EnMapStatic", {base + 1}}, {"EnMapStatic", {}}}});
    }
    if (scenery) {
        // The sky globe (entity 4) around the area, scrolling; the water (entity 5) south of the
        // scenery, its top just over the ground; the watermill (entity 6) between rock and house.
        const auto add = [&](const std::string& stem, Bytes model, uint32_t colour) {
            const int32_t first = int32_t(scene.resources.size());
            scene.resources.push_back({1, stem + ".hmd"});
            scene.resources.push_back({2, stem + ".htx"});
            files.push_back({res + stem + ".hmd", std::move(model)});
            files.push_back({res + stem + ".htx", plainTexture(colour)});
            return first;
        };
        const auto placed = [](const char* name, uint32_t size, const SampleMapScenery& at) {
            return QzeRecordBuilder(name, size)
                .f32(16, at.position[0])
                .f32(20, at.position[1])
                .f32(24, at.position[2])
                .f32(28, 1.0f);
        };
        {
            const int32_t first =
                add("tmap_sky_01a", boxModel(kSampleMapSky.halfSize, 0xFFE0B070u), 0xFFE0B070u);
            const auto base = uint32_t(records.size());
            records.push_back(baseRecord());
            records.push_back(
                placed("EnMapSkyGlobe", 104, kSampleMapSky).f32(96, 40.0f).f32(100, 20.0f));
            scene.slots.push_back({base + 1, 64, first});
            scene.slots.push_back({base + 1, 72, first + 1});
            scene.entities.push_back({4,
                                      {{"SlgMapEntityBase", {base}},
                                       {"EnMapSkyGlobe", {base + 1}},
                                       {"EnMapSkyGlobe", {}}}});
        }
        {
            const int32_t first =
                add("tmap_water_01a", boxModel(kSampleMapWater.halfSize, 0xFFB06020u), 0xFFB06020u);
            const auto base = uint32_t(records.size());
            records.push_back(baseRecord());
            records.push_back(placed("EnMapStatic", 120, kSampleMapWater));
            records.push_back(QzeRecordBuilder("EnMapWater", 32).f32(0, 50.0f).f32(4, 20.0f));
            scene.slots.push_back({base + 1, 64, first});
            scene.slots.push_back({base + 1, 72, first + 1});
            scene.entities.push_back({5,
                                      {{"SlgMapEntityBase", {base}},
                                       {"EnMapStatic", {base + 1}},
                                       {"EnMapWater", {base + 2}},
                                       {"EnMapWater", {}}}});
        }
        {
            const int32_t first = add("tmap_mill_01a", millModel(), 0xFF30609Au);
            const auto base = uint32_t(records.size());
            records.push_back(baseRecord());
            records.push_back(placed("EnMapStatic", 120, kSampleMapMill));
            // Wheel 0 turns once in 120 frame-time units (two seconds); the others are absent.
            QzeRecordBuilder periods("EnMapWatermill", 64);
            for (uint32_t w = 0; w < 16; ++w)
                periods.f32(4 * w, w == 0 ? 120.0f : 1.0f);
            records.push_back(periods);
            scene.slots.push_back({base + 1, 64, first});
            scene.slots.push_back({base + 1, 72, first + 1});
            scene.entities.push_back({6,
                                      {{"SlgMapEntityBase", {base}},
                                       {"EnMapStatic", {base + 1}},
                                       {"EnMapWatermill", {base + 2}},
                                       {"EnMapWatermill", {}}}});
        }
        {
            // The sky plane (entity 7): a cloud layer only, a white strip over the top of the
            // screen, fading downward and scrolling.
            const int32_t first = int32_t(scene.resources.size());
            scene.resources.push_back({2, "tmap_cloud_01a.htx"});
            files.push_back({res + "tmap_cloud_01a.htx", cloudTexture()});
            const auto base = uint32_t(records.size());
            records.push_back(baseRecord());
            records.push_back(QzeRecordBuilder("EnMapSkyPlane", 80)
                                  .f32(40, 2.0f)
                                  .f32(44, 1.0f)
                                  .f32(48, 100.0f)
                                  .f32(52, 0.0f)
                                  .f32(56, 90.0f)
                                  .i32(60, int32_t(0xC0FFFFFFu))
                                  .i32(64, 0x00FFFFFF)
                                  .f32(68, 30.0f)
                                  .f32(72, 30.0f));
            scene.slots.push_back({base + 1, 8, first});
            scene.entities.push_back({7,
                                      {{"SlgMapEntityBase", {base}},
                                       {"EnMapSkyPlane", {base + 1}},
                                       {"EnMapSkyPlane", {}}}});
        }
        {
            // The sandbag wall (entity 8) of the map's data object beside the stronghold: an
            // intact block of sand and a low broken heap, each with its collision.
            const int32_t first = int32_t(scene.resources.size());
            const std::string stem = "tmap_sandbag_01a";
            scene.resources.push_back({1, stem + ".hmd"});
            scene.resources.push_back({2, stem + ".htx"});
            scene.resources.push_back({6, stem + ".ccl"});
            scene.resources.push_back({1, stem + "_b.hmd"});
            scene.resources.push_back({6, stem + "_b.ccl"});
            files.push_back({res + stem + ".hmd", boxModel(kSampleMapWall.halfSize, 0xFFFFFFFFu)});
            files.push_back({res + stem + ".htx", plainTexture(0xFF5890B8u)});
            files.push_back({res + stem + ".ccl", boxCollision(kSampleMapWall.halfSize, "MPCM")});
            files.push_back(
                {res + stem + "_b.hmd", boxModel(kSampleMapWall.halfSize / 2.0f, 0xFFFFFFFFu)});
            files.push_back(
                {res + stem + "_b.ccl", boxCollision(kSampleMapWall.halfSize / 2.0f, "MPCM")});
            const auto base = uint32_t(records.size());
            records.push_back(baseRecord());
            records.push_back(placed("SlgMapObjectBreakable", 112, kSampleMapWall));
            records.push_back(QzeRecordBuilder("EnMapSandbag", 16));
            records.push_back(QzeRecordBuilder("EnMapSandbag", 8).i32(0, 0).i32(4, -1));
            scene.slots.push_back({base + 1, 64, first});
            scene.slots.push_back({base + 1, 72, first + 1});
            scene.slots.push_back({base + 1, 96, first + 2});
            scene.slots.push_back({base + 2, 0, first + 3});
            scene.slots.push_back({base + 2, 8, first + 4});
            scene.entities.push_back({kSampleMapWallEntity,
                                      {{"SlgMapEntityBase", {base}},
                                       {"SlgMapObjectBreakable", {base + 1}},
                                       {"EnMapSandbag", {base + 2, base + 3}},
                                       {"EnMapSandbag", {}}}});
        }
        {
            // The stronghold (entity kSampleMapStrongholdEntity) of the map's object 103: a grey
            // post while nobody holds it, else the flag, blue for side 0 and red for side 1,
            // waving; its occupation zone a sphere of radius 10 (attribute 1000).
            const int32_t first = int32_t(scene.resources.size());
            MclShape zone = mclSphere("MPDC", 0, 0, 0, 0, 10.0f);
            zone.attributes[1] = 1000;
            Bytes motion;
            Bytes flag = flagModel(&motion);
            const std::string stem = "tmap_stronghold_01a";
            // Post, its texture, flag, its motion, side 0's and side 1's cloths, the zone.
            const std::pair<int32_t, std::pair<const char*, Bytes>> parts[] = {
                {1, {"_n.hmd", boxModel(1.0f, 0xFFFFFFFFu)}},
                {2, {"_n.htx", plainTexture(0xFF909090u)}},
                {1, {".hmd", std::move(flag)}},
                {15, {".hmr", std::move(motion)}},
                {2, {"_a.htx", plainTexture(0xFFE04020u)}},
                {2, {"_b.htx", plainTexture(0xFF2020E0u)}},
                {6, {".ccl", build(mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 12.0f), zone}))}},
            };
            for (const auto& [type, file] : parts) {
                scene.resources.push_back({type, stem + file.first});
                files.push_back({res + stem + file.first, file.second});
            }
            const auto base = uint32_t(records.size());
            records.push_back(baseRecord());
            records.push_back(
                placed("EnMapStronghold", 224, kSampleMapStronghold).i32(208, 1).i32(212, -1));
            const uint32_t offsets[] = {64, 72, 120, 128, 136, 168, 192};
            for (uint32_t k = 0; k < 7; ++k)
                scene.slots.push_back({base + 1, offsets[k], first + int32_t(k)});
            scene.entities.push_back({kSampleMapStrongholdEntity,
                                      {{"SlgMapEntityBase", {base}},
                                       {"EnMapStronghold", {base + 1}},
                                       {"EnMapStronghold", {}}}});
        }
    }
    if (scenery) {
        // The grass (entity 9) beside the mill, swaying.
        const int32_t first = int32_t(scene.resources.size());
        scene.resources.push_back({1, "tmap_grass_01a.hmd"});
        scene.resources.push_back({2, "tmap_grass_01a.htx"});
        scene.resources.push_back({15, "tmap_grass_01a.hmr"});
        Bytes motion;
        files.push_back({res + "tmap_grass_01a.hmd", grassModel(&motion)});
        files.push_back({res + "tmap_grass_01a.htx", plainTexture(0xFFA0FFA0u)});
        files.push_back({res + "tmap_grass_01a.hmr", std::move(motion)});
        const auto base = uint32_t(records.size());
        records.push_back(baseRecord());
        records.push_back(QzeRecordBuilder("EnMapGrass", 112)
                              .f32(16, kSampleMapGrass.position[0])
                              .f32(20, kSampleMapGrass.position[1])
                              .f32(24, kSampleMapGrass.position[2])
                              .f32(28, 1.0f));
        for (uint32_t slot = 0; slot < 3; ++slot)
            scene.slots.push_back(
                {base + 1, 64 + (slot == 2 ? 32 : 8 * slot), first + int32_t(slot)});
        scene.entities.push_back(
            {9, {{"SlgMapEntityBase", {base}}, {"EnMapGrass", {base + 1}}, {"EnMapGrass", {}}}});
    }
    files.push_back({"data/qz/tmap_ground_01a_01.qze", buildQze(records, scene)});
    files.push_back({"data/qz/tmap_set_01a_01_01.qze", buildQze({}, QzeScene{})});
    files.push_back({res + "tmap_ground_01a.hmd", groundModel()});
    files.push_back({res + "tmap_ground_01a.htx", groundTexture()});
    files.push_back({res + "tmap_ground_01a_a.hgt", flatHeights()});
    files.push_back({res + "tmap_ground_01a_b.hgt", flatAttributes()});
    files.push_back({res + "tmap_ground_01a_01.pvs", visibility()});
    return files;
}

}  // namespace tarnfix
