#pragma once
// Builders of the match scene's 3D files: the goal, whose net mesh the goal net simulates, and
// the effect models of file 57.
#include <cstdint>
#include <string>

#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace stdfix {

// The net's 128 positions behind the goal line at x = -527: the back at x = -545 (13 across z
// from -37 to 37, 5 up y from 0 to 24), the sides at z = -37 and +37 and the top at y = 24,
// each 6 deep in x. The goal model draws them as the net's faces, back, sides, top, in one
// triangle strip: each pair of a face's rows in turn, column by column, joined to the next pair
// by repeating the pair's last vertex and the next one's first; in a checker of white and grey
// (unlit, both sides, vertex coloured, second pass). A position listed again lies 0.05 higher.
// Records of 24 bytes (texture coordinates, colour, position at byte 12); one node boxing the
// net.
struct GoalNetPositions {
    float p[128][3];
};
GoalNetPositions goalNetPositions();
// `extra` further distinct positions (far off the net) follow in a strip of their own, the last
// `dropped` positions of the layout are left out, and the first is listed `repeats` more times
// in a last strip.
struct GoalModelDesc {
    int extra = 0;
    int dropped = 0;
    int repeats = 0;
};
ModelImageDesc goalModel(const GoalModelDesc& desc = {});

// A coloured quad of a stadium model: standing on `centre` (its lower edge's middle), turned
// `turn` radians about y from the x axis, or lying flat (then `height` is its depth).
struct StadiumQuad {
    float centre[3] = {0, 0, 0};
    float turn = 0.0f;
    float halfWidth = 1.0f;
    float height = 2.0f;
    bool flat = false;
    uint32_t colour = 0xFFC0C0C0u;  // 0xAABBGGRR
    uint32_t passFlags = 0x102;     // the sub-object's: rigid, pass 2
};
// A small stadium model: the quad (unlit, vertex coloured, both sides, drawn in the second pass)
// under `nodes` index-form nodes (palette slot = index, nodes 1-20 in two rows of ten, x = 60 +
// 48 n, z = 390 and 420, under node 0), bounding radius 1, node 0's box 2,400 x 800 x 2,400 round
// the whole ground. With 21 nodes it serves as a supporter placement model (nodes 1-20 the
// places).
ModelChunk stadiumPartChunk(int nodes, const StadiumQuad& quad = {});

// File 57: for effects 0-2 a model file with a one-node object (bounding radius 1), one with a
// node motion of 20, 30 and 40 frames and one with a "WUMA" material motion; then two 16 x 16
// direct-colour texture images (entries 9 and 10).
Bytes matchEffectFile();

// The stadium archives with the program's directory of each (count, size, 16, 1, the member
// offsets, then one Adler-32 per member), laid out like the appearance archives:
// - 28 ("STADIUM_DATA"): 24 members, each a pack of {the model set, the colour pack}. The model
//   set is a resource-set pack of 31 parts (part i a stand quad on a ring around the pitch, in
//   a colour of the member's ring of hues; part 2 is instead the goal model (`goalModel`), which
//   the stadium draws as the net of both goals, parts 3 and 4 the supporter models, a red and a
//   blue quad 16 x 28, and parts 20-22 the supporter placements of 21 nodes; parts 0-5 also
//   carry a motion of 10 + i frames, the set's motions 0-5) and 57 textures (texture t a 4 x 4
//   image filled with member + t), model i using texture i mod 57. The colour pack holds 106 32-bit
//   palettes (`stadiumColourEntry`): the crowd palettes 0-7 and 78-91 of 256 colours, the colour
//   images 8-77 of 32 and the small palettes 92-105 of 16.
// - 60 ("PITCH_DATA"): 15 members, each a pack of two model sets of one part (a green pitch
//   quad on the ground, 1,060 x 700) and 3 textures.
// - 50 (the fixed board set): 4 boards; 51 (boards by sponsor id): 292 boards; board k is a
//   1,584-byte image whose pixels hold k mod 251 + 1.
Bytes stadiumColourEntry(int member, int entry);
const std::vector<int32_t>& stadiumArchiveIds();
AppearanceArchive stadiumArchive(int32_t fileId);
// The C++ source of the directories in id order (kStadiumArchiveTables).
std::string stadiumTablesSource();

}  // namespace stdfix
