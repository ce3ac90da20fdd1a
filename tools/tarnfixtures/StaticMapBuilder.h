#pragma once
// A small test map of the sample disc: a package of two static boxes standing on a height field,
// each its own "*StaticModel" entity culled by the map's visibility file, with the box model, the
// visibility file and the height data as the package's resources.
// Tool module; it may use tools/tarnfixtures.
#include <string>
#include <utility>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct StaticBoxMap {
    // Box placements (x, z); their y is the ground height there.
    float boxes[2][2] = {{-6.0f, 0.0f}, {6.0f, 0.0f}};
    // The view cells along x: x below 0 sees both boxes, x from 0 to 20 only the first.
    float viewMin = -20.0f, viewMax = 20.0f;
};

// Ground height of the map's height field at (x, z): a slope rising along x.
float staticBoxGround(float x, float z);
// Files by path under the archive root: "data/qz/test_static_boxes.qze" and its resources
// under "data/resource/qz/".
std::vector<std::pair<std::string, Bytes>> staticBoxMapFiles();

}  // namespace tarnfix
