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
// The scenes after an empty member 0, then `more` members (numbers cover the scenes only).
SceneArchive sceneArchive(const std::vector<Bytes>& scenes, const std::vector<Bytes>& more = {});
// The sample scene archive: one scene (member 1), a shot on goal: a node that counts its
// frames, one that plays the ball into the goal and seven that each place one actor; then the
// sample override pack, gzip-wrapped (member 2).
SceneArchive sampleSceneArchive();

// A 16 x 16 direct-colour texture image of one fill.
Bytes sceneTextureImage(uint8_t fill);
// A texture override pack: {a count then int16 table indexes, a pack of texture images}.
Bytes overridePack(const std::vector<int16_t>& indexes, const std::vector<Bytes>& images,
                   int32_t count = kCueCountOfEntries);
// The sample override pack: indexes {3, 1141, 1142, -1, 7} over five images of fills 201..205.
Bytes sampleOverridePack();
// A scene pack: {"SCNB" scene binary, a pack of texture images}.
Bytes scenePack(const Bytes& scnb, const std::vector<Bytes>& images);

struct SceneGraphicFiles {
    Bytes textures;  // file 86
    Bytes images;    // file 87
    Bytes imageDirectory;
};
// File 86: {29 base textures of fills 1..29, the directory of the scene archive, the member
// table (image index i is archive member table[i]), the directory of file 87}; file 87: the
// scene packs, each gzip-wrapped.
SceneGraphicFiles sceneGraphicFiles(const SceneArchive& scenes,
                                    const std::vector<int16_t>& memberTable,
                                    const std::vector<Bytes>& scenePacks);
// Over the sample scene archive: the member table {2}; file 87 one scene pack with a "SCNB"
// binary and two textures of fills 101, 102.
SceneGraphicFiles sampleSceneGraphicFiles();
// File 84: a pack of {game-AI data (a row table of one row), command data (one placement of
// kind 1: `frames` long, a 3 x 3 grid, five roles of the acting side and two of the other)}.
// The sample disc's is the length of the sample scene's shot on goal.
constexpr int32_t kSampleSceneFrames = 90;
Bytes sceneTableFile(int32_t frames = 30);
// File 85, the scene's stadium resources: a resource-set pack of resource record 0, the ball (a
// white square 1.65 across, both sides, standing on its centre), and record 1, its ground
// shadow (a dark flat square 1.8 across), each using one of two 4 x 4 textures; its motion
// table holds the scene humans' common motions by id: 0 the stride and 1, 25 and 28 the idle
// stand of `sceneHumanMotion`; the other ids below 29 name none.
constexpr uint32_t kSceneBallColour = 0xFFF0F0F0u;    // 0xAABBGGRR
constexpr uint32_t kSceneShadowColour = 0xFF202020u;  // 0xAABBGGRR
Bytes sceneBallModelSet();
// A looping node motion of the sample player's skeleton (file 58), as a model image: id 0 a
// running stride over frames 0-30 (thighs 14 and 18 swing +-4000 about x, in turn, the upper
// arms 4 and 7 against them, +-3000, the knees 15 and 19 bend up to 5000 as their leg swings
// back); id 1 standing at ease over frames 0-60 (the arms sway +-600, in turn). Other ids give
// an empty motion of 30 frames.
constexpr int32_t kSceneCommonMotions = 29;
constexpr float kSceneStrideFrames = 30.0f;
constexpr float kSceneIdleFrames = 60.0f;
Bytes sceneHumanMotion(int32_t id);

// A camera key table: eye-key count and target-key count (int16), the eye keys (20 bytes:
// time, cut flag int16, x, y, z floats, field of view, roll int16), then the target keys (16
// bytes: time, cut flag int16, x, y, z floats).
struct CameraEyeKey {
    int16_t time = 0;
    int16_t cut = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int16_t fov = 0;
    int16_t roll = 0;
};
struct CameraTargetKey {
    int16_t time = 0;
    int16_t cut = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
Bytes cameraKeyTable(const std::vector<CameraEyeKey>& eyes,
                     const std::vector<CameraTargetKey>& targets);

}  // namespace stdfix
