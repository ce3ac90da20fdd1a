#pragma once
// The sample battle map's area 0 (map 1, variant "a"): the ground package
// "tmap_ground_01a_01.qze" with a flat ground of 120 x 120 units ("EnMapGroundHightfield": its
// model, texture and the two height fields of its collision), two pieces of static scenery
// ("EnMapStatic": a rock and a house, each with a collision model whose visibility sphere sets
// its cells) and the area's visibility file; the set
// package "tmap_set_01a_01_01.qze" holds no entity. Files by path under the archive root. Tool
// module; it may use tools/tarnfixtures.
#include <string>
#include <utility>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct SampleMapScenery {
    const char* name;
    float position[3];  // its centre stands this high over the ground
    float halfSize;
};
// The rock at x = -40 and the house at x = 40, both at z = 20.
extern const SampleMapScenery kSampleMapScenery[2];
// The house where it blocks sight: twice as large (24 units a side, over the soldiers' eyes).
extern const SampleMapScenery kSightBlockingHouse;
// The sky globe about the area ("EnMapSkyGlobe", a box seen from inside), the water
// ("EnMapWater", a box whose top lies 0.1 over the ground at z = -25) and the watermill
// ("EnMapWatermill", a house of 8 units with one wheel on its +x side, in front of the house).
extern const SampleMapScenery kSampleMapSky;
extern const SampleMapScenery kSampleMapWater;
extern const SampleMapScenery kSampleMapMill;
// The sandbag wall ("EnMapSandbag", entity 8) of the sample map's wall data object (instance
// 106) beside the stronghold: a block of sand half in the ground, broken a heap half its size.
extern const SampleMapScenery kSampleMapWall;
constexpr uint32_t kSampleMapWallEntity = 8;
// The stronghold ("EnMapStronghold", entity 10) of the sample map's stronghold object (instance
// 103): its post, its flag of either side with the flag's morph, and its occupation zone.
extern const SampleMapScenery kSampleMapStronghold;
constexpr uint32_t kSampleMapStrongholdEntity = 10;
// The grass ("EnMapGrass", a pale green box of 4 units a side and 8 high whose top sways 6 units
// along x) beside the mill.
extern const SampleMapScenery kSampleMapGrass;
// The visibility file's two view cells split the world at x = 0 (out to 600 units either side):
// the left one sees both target cells of the ground, the right one only its own, so the rock is
// hidden from a camera right of x = 0.
constexpr float kSampleMapHalfSize = 60.0f;

// The scenery's boxes are "MPCM" shapes, which stop movement but not sight; with
// `houseBlocksSight` the house is kSightBlockingHouse and its box an "MPCR" shape, which the
// visibility rays test too.
// With `scenery` the area also has kSampleMapSky, kSampleMapWater, kSampleMapMill and
// kSampleMapGrass, the stronghold kSampleMapStronghold (linked when the map's record names entity
// kSampleMapStrongholdEntity), a sky plane ("EnMapSkyPlane") with only a cloud layer: a strip 90
// pixels high over the top of the screen, fading downward and scrolling, and the sandbag wall
// kSampleMapWall, which links to the map's wall when its record names entity kSampleMapWallEntity
// (their fifteen files more make the area load a little longer).
std::vector<std::pair<std::string, Bytes>> sampleMapAreaFiles(bool houseBlocksSight = false,
                                                              bool scenery = false);

}  // namespace tarnfix
