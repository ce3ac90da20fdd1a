#pragma once
// Builders of the match scene resources: cue lists, scene members (a pack of the scene's cue
// list and its scene data image), the scene archive (file 448) with its directory and number
// table, and the scene table (file 84).
#include <climits>
#include <cstdint>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

struct SceneCue {
    uint8_t kind = 0;
    int32_t value = 0;
    int32_t extra = 0;
};
constexpr int32_t kCueCountOfEntries = INT32_MIN;
// A 32-bit count (the entries' number unless another count is given), then 12-byte entries
// {kind, three zero bytes, value, extra}.
Bytes sceneCueList(const std::vector<SceneCue>& cues, int32_t count = kCueCountOfEntries);
// A scene member: a pack of {cue list, scene data image}.
Bytes sceneMember(const Bytes& cues, const Bytes& image);

struct SceneArchive {
    Bytes file;                    // member 0 an empty pack, then the scenes, 16-byte aligned
    Bytes directory;               // the pack header of the members, offsets inline
    std::vector<int32_t> numbers;  // scene n is member numbers[n] + 1 (base 0)
};
SceneArchive sceneArchive(const std::vector<Bytes>& scenes);
// The sample scene archive: one goal scene of a single node whose channels wait and end.
SceneArchive sampleSceneArchive();
// File 84: a pack of {game-AI data (a row table of one row), command data (one placement)}.
Bytes sceneTableFile();

}  // namespace stdfix
