/*
 * Assembles the map package in memory and returns it with its three resource files, each paired
 * with its archive path. The ground is one height row repeated along z, and staticBoxGround
 * computes the same slope directly, so the boxes rest on the height data without reading it back.
 * Resource names in the scene must match the file names returned at the end.
 */
#include "tools/tarnfixtures/StaticMapBuilder.h"

#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/PvsBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"

namespace tarnfix {

namespace {

// 5 x 5 samples of 10 units from (-20, 0, -20); sample s stands for s x 0.1 units.
constexpr int kSamples = 5;
constexpr float kCell = 10.0f, kScale = 0.1f, kOrigin = -20.0f;

uint8_t sampleAt(int i) {
    return uint8_t(i * 10);  // heights 0, 1, 2, 3, 4 along x
}

}  // namespace

// Sample values rise by 10 per column, hence the factor 10 before the scale. Box x = -6 gives 14 /
// 10 * 10 * 0.1 = 1.4, and x = 6 gives 2.6. Nothing clamps x to the sampled range.
float staticBoxGround(float x, float) {
    return (x - kOrigin) / kCell * 10.0f * kScale;
}

std::vector<std::pair<std::string, Bytes>> staticBoxMapFiles() {
    const StaticBoxMap map;
    std::vector<uint8_t> samples;
    for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i)
            samples.push_back(sampleAt(i));
    const Bytes ground =
        heightData(kSamples, kSamples, kCell, kScale, kOrigin, 0.0f, kOrigin, samples);
    // A box of half size 3 in white.
    LodSpec box;
    box.nodes.resize(1);
    addCubeMesh(box, 0, 3.0f, 0xFFFFFFFFu);
    box.radius = 6.0f;
    // Two view cells along x over both boxes' nodes.
    PvsFile pvs;
    pvs.viewCount[0] = 2;
    pvs.viewCentre[0] = 0.5f * (map.viewMin + map.viewMax);
    pvs.viewCentre[1] = 40.0f;  // z
    pvs.viewSize[0] = 0.5f * (map.viewMax - map.viewMin);
    pvs.viewSize[1] = pvs.viewSize[2] = 100.0f;
    pvs.nodeCount = 2;
    // One mask per cell, bit n for node n: 0x3 shows both boxes, 0x1 only box 0.
    pvs.cells = {{true, {0x3}, false, {}}, {true, {0x1}, false, {}}};

    std::vector<QzeRecord> records = {QzeRecordBuilder("QzParameterPvs", 8)};
    QzeScene t;
    t.resources = {{1, "test_box.hmd"}, {20, "test_boxes.pvs"}, {12, "test_ground.hgt"}};
    t.slots = {{0, 0, 1}};
    for (uint32_t b = 0; b < 2; ++b) {
        const float x = map.boxes[b][0], z = map.boxes[b][1];
        const std::vector<QzePlacement> one = {
            {{x, staticBoxGround(x, z) + 3.0f, z}, {0, 0, 0, 1}, true, {1, 1, 1}, 127, 0}};
        // Taken before the push, so it is the new table's own position: 1 for the first box and 2
        // for the second, after the visibility record at 0. The slots and the entity both refer to
        // it.
        const auto index = uint32_t(records.size());
        records.push_back(staticModelTable(one));
        for (const QzeSlot& s : staticModelSlots(index, one))
            t.slots.push_back(s);
        t.entities.push_back({b + 1, {{"KdEntityStatic", {index}}, {"*StaticModel", {}}}, 0, 3, b});
    }
    return {{"data/qz/test_static_boxes.qze", buildQze(records, t)},
            {"data/resource/qz/test_box.hmd", build(hmdl({box}))},
            {"data/resource/qz/test_boxes.pvs", pvsFile(pvs)},
            {"data/resource/qz/test_ground.hgt", ground}};
}

}  // namespace tarnfix
