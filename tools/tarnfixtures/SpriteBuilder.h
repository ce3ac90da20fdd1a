#pragma once
// Builder of whole "HSPR" sprite chunks for tests and the sample disc: scenes of nodes (id,
// parent, size, origin, cells, default values and flags), their draw order, the draw settings
// and motions whose tracks animate the node values by channel. Tool module; it may use
// tools/tarnfixtures.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"

namespace tarnfix {

struct SpriteCellDesc {
    uint32_t texture = 0;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

// One key: kind, start frame and end frame, and its words (value, slope / end value, in
// tangent) in the channel's key form.
struct SpriteKeyDesc {
    uint16_t kind = 1;
    uint16_t start = 0;
    uint16_t end = 0;
    uint32_t a = 0, b = 0, c = 0;
};
SpriteKeyDesc floatKey(uint16_t kind, uint16_t start, uint16_t end, float value, float slope = 0,
                       float in = 0);
SpriteKeyDesc wordKey(uint16_t kind, uint16_t start, uint16_t end, uint32_t value,
                      uint32_t endValue = 0);

// A track of a channel (0-18): keys, or the constant when there are none.
struct SpriteTrackDesc {
    int channel = 0;
    bool loop = false;
    uint32_t constant = 0;
    std::vector<SpriteKeyDesc> keys;
};
uint32_t floatBits(float f);

struct SpriteNodeDesc2 {
    uint32_t id = 0;
    int32_t parent = -1;  // -1: the node itself (a top node)
    int16_t width = 0, height = 0, originX = 0, originY = 0;
    std::vector<SpriteCellDesc> cells;
    // Default values.
    float tx = 0, ty = 0, rotation = 0, sx = 1, sy = 1;
    uint32_t colour = 0xFFFFFFFFu;
    int16_t cell = 0, nextCell = 0;
    uint32_t corners[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    int32_t values[3] = {0, 0, 0};  // bit 0 of the third marks the node
    int16_t hidden = 0;
    uint32_t flags = 0x300E0;  // translate, rotate and scale; blend code 3 (alpha)
};

struct SpriteMotionNodeDesc {
    uint32_t flagBits = 0;  // mask bits 4-7
    std::vector<SpriteTrackDesc> tracks;
};
struct SpriteMotionDesc {
    float start = 0, end = 0;
    std::vector<SpriteMotionNodeDesc> nodes;  // fewer than the scene's nodes animate the first
};

struct SpriteSceneDesc {
    std::vector<SpriteNodeDesc2> nodes;
    std::vector<int16_t> order;  // empty: node order
    std::vector<SpriteMotionDesc> motions;
};

struct SpriteDesc {
    std::vector<SpriteSceneDesc> scenes;
    uint32_t drawFlags = 0;
    uint32_t wrap = 0, blend = 3, filter = 3, dither = 0;
};

Chunk sprite(const SpriteDesc& desc);

// The loading screen's sprite of the sample disc: six dots near the bottom right corner whose
// brightness runs along them in a 64-frame loop (scene 0, motion 0), cells of texture entry 0.
SpriteDesc loadingSprite();
// Its MLX file ("data/resource/system/tnif_loading.mlx"): a level-3 "MLX0" set holding that
// sprite and its texture (one group over one white image).
Bytes loadingSpriteMlx();
// One white 4 x 4 image, so the nodes keep their own colours.
GimImage whiteImage();
// A level-3 "MLX0" set of one sprite over one white image, its texture group named `group`.
Bytes spriteMlx(const SpriteDesc& desc, const std::string& group);
// The same with several sprites, sprite i with texture group i (all over the one image).
// With `files`, the model also holds those embedded files (its chunk containers 0, 1, ...).
Bytes spritesMlx(const std::vector<SpriteDesc>& descs, const std::string& group,
                 const std::vector<Chunk>& files = {});
// A sheet whose sprites draw from images of their own: texture group i binds image imageOf[i]
// of `images` (each image named by its binding), and sprite i draws from group i; the sprites
// past the groups draw from group 0 (a texture index past the model's textures takes its first).
struct SheetImage {
    std::string name;
    GimImage image;
};
Bytes spriteSheetMlx(const std::vector<SpriteDesc>& descs, const std::vector<SheetImage>& images,
                     const std::vector<uint32_t>& imageOf, const std::vector<Chunk>& files = {});

// The battle sprite model ("data/resource/if/mlx/if_mlx_slg.mlx") of our sample disc, thirteen
// sprites of plain rectangles:
// - sprite 0, scene 9: a unit's body gauge, a dark plate with a green bar whose width follows
//   the frame (0..100 percent) of motion 0;
// - sprite 4, scene 7: the plate behind the command point gauge;
// - sprite 12: the command point gauge along the top left: scene 0 the side emblem, scene 1
//   the turn plate, scenes 2-4 the three layers of a cell, scene 5 the plate whose nodes
//   "AAAA".."TAAA" place the 20 cells;
// - sprite 10: the button guide: scene 0 the button icon (17 motions, one colour each; node
//   "AAA0" places the label), scene 1 the right-hand bar (nodes "AAAA".."EAAA" place items
//   5..9) and scene 4 the left-hand bar (nodes "ADAA".."EDAA" place items 0..4) along the
//   bottom of the screen, scene 2 the item frame (node "CAAA" places the icon; motions 0 rest,
//   1 opening, 2 closing);
// - sprite 13: the phase banner: scene 0 the own phase, scene 1 the opponent's, two 30-frame
//   motions each;
// - the others a scene of one hidden node.
Bytes battleSpriteMlx(const std::vector<Chunk>& files = {});
// The sample mission map's model (sprite 0: the areas' boxes and the strongholds' icons).
Bytes missionMapMlx();

}  // namespace tarnfix
