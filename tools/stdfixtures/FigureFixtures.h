#pragma once
// Builder of a skinned 22-bone figure: an index-form skeleton (hips 0, spine 1-2, neck 3,
// head 4, left arm 5-8, right arm 9-12, left leg 13-16, right leg 17-20, a prop 21 in the right
// hand; palette slot = node index, offset matrices undo the rest positions) and streamed meshes of
// crossed quads skinned with two-bone weights, packed into batches of at most 8 bones each (the
// GE's bone matrices).
#include <cstdint>
#include <vector>

#include "tools/stdfixtures/ModelFixtures.h"

namespace stdfix {

constexpr int kFigureBones = 22;
// Left/right node pairs, left first.
extern const int kFigureMirrorPairs[8][2];

struct FigureDesc {
    float limbHalfWidth = 0.035f;
    float torsoHalfWidth = 0.08f;
    float headHalf = 0.09f;
    // Model space: every position times `scale`, then raised by `lift`.
    float scale = 1.0f;
    float lift = 0.0f;
};
// Object flags 0x10001 (streamed, pass 1), one skinned pass-1 subobject of one mesh per batch,
// one untextured lit material coloured by the vertices: torso yellow, left side red, right side
// blue, prop green. Each batch is one strip; its pieces are joined by repeated vertices.
ModelObjectDesc skinnedFigure(const FigureDesc& desc = {});
// The bones each batch of `skinnedFigure` names, in its vertex list order.
std::vector<std::vector<uint32_t>> skinnedFigureBatches(const FigureDesc& desc = {});

// The event body (file 34's body models): a skinned 20-bone figure facing +z (its left +x) in the
// proportions of `skinnedFigure`, without a head of its own: the appearance's head rides on it.
// Hips 0, spine 1, chest 2, the neck 4, its top 5 and the head's joint 6 (nothing drawn above the
// neck's top), the left arm 3, 8, 11 and the right arm 7, 9, 10 (hand) from the chest, the legs
// 12-15 and 16-19 from the hips. The chest's matrix is palette slot 0, the hips' slot 2, every
// other node's slot its index. Every piece rides its bone wholly, in the bone's frame (identity
// offset matrices), so each palette matrix is its node's world matrix. Material and colours as
// `skinnedFigure`'s.
constexpr int kEventBodyBones = 20;
constexpr int kEventNeckTopNode = 5;
constexpr int kEventHeadNode = 6;
constexpr int kEventHandNode = 10;
ModelObjectDesc eventBodyFigure(const FigureDesc& desc = {});
int eventBodyPaletteSlot(int node);

// A tree-form 22-node figure for the human figure's levels of detail: node 0 above node 1 (the
// root at (0, 1, 0)), nodes 2-21 under the root at rest; one rigid mesh group on the root, a
// strip of quads for the torso (yellow), the head (light), the left arm and leg (red) and the
// right arm and leg (blue), `width` times as wide as the full figure. Vertex colours, unlit.
ModelObjectDesc treeFigure(float width);

// A tree-form 22-node figure with limb frames of the game's kind: the root 1 (at (0, 1, 0) under
// node 0) carries the waist 2, the chest 3 and the pelvis 10, each a quarter turn about y from
// the root, so that below them left and right lie along their local x (left +x); the neck and
// head 11-13 and the arms 4-6 / 7-9 hang from the chest, the legs 14-17 / 18-21 from the pelvis.
// Each right joint's rest translation is its left twin's with x negated. Palette slots: nodes
// 1-12 take 0-11, nodes 14-21 take 12-19; nodes 0 and 13 have none. Body as `treeFigure` (1.0).
ModelObjectDesc limbFrameFigure();
// The palette slot of a node of `limbFrameFigure` (-1: none).
int limbFramePaletteSlot(int node);

// The sample player's skeleton (file 58): the limb-frame figure at the game's scale (its rest
// translations `kSamplePlayerScale` times as long: about 16 units tall, a unit 10 cm), without a
// body of its own, every node a mesh node (flags 0x80000002) on which the part grafted onto it
// draws. The joints hung from the chest and the pelvis (the arms, the neck, the legs) turn back
// a quarter, their rest translations given in the turned frame, so that the limbs, the neck and
// the head lie in the root's frame and the figure faces +z (its left +x). Palette slots as the
// limb-frame figure's, but the chest takes 9 (the head's carrier) and the pelvis 2.
constexpr float kSamplePlayerScale = 9.0f;
ModelObjectDesc samplePlayerSkeleton();
int samplePlayerPaletteSlot(int node);
// The skeleton's rest pose, node by node: translation and rotation quaternion (x, y, z, w).
struct SampleNodePose {
    float translation[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};
};
std::vector<SampleNodePose> samplePlayerRestPoses();
// The part chunk of file 58's model entry `entry`, grafted onto the skeleton for the match
// figure's part slots: a tree object of one node (the node it is grafted on) whose meshes are
// boxes round the bones they follow, textured by entry 0 of the slot's table (unlit, both
// sides; sizes in the limb-frame figure's units times `kSamplePlayerScale`): the belly (entries
// 2-25, on the waist), the shirt (48, 67, 89, 116; the chest), the
// shorts (61-63, 102-104, 123-125; the pelvis and the thighs' tops), the neck (35, 84, 113),
// the socks (64, 105, 126; the shins), the knees (65, 106, 127), the sleeves (arm part A), the
// forearms (arm part B), the bare hands (26, 75, 109) and the boots (the four-way sub-parts);
// any other entry gives an object without nodes.
ModelObjectDesc samplePlayerPart(uint32_t entry);

// The face maker's head:// The face maker's head: a shape of `nodes` plain nodes (node 0 the root,
// every other node under it at `nodeAt` times its index along y), whose meshes' vertex lists hold
// the skinning records: a mesh of flags 0x400 over 24-byte records {x, y, z, matrix a, matrix b,
// weight of a}, any other over 56-byte records {x, y, z, three words, four {matrix, weight}}.
struct HeadInfluence {
    float position[3];
    int32_t matrix[4];
    float weight[4];
};
struct HeadShapeMesh {
    bool twoMatrix = true;
    std::vector<HeadInfluence> records;
};
ModelObjectDesc headShape(int nodes, float nodeAt, const std::vector<HeadShapeMesh>& meshes);
// The head model the shape skins: one mesh per count, each a strip of that many vertices of a
// colour and a float position (stride 16), every position (9, 9, 9).
ModelObjectDesc headModel(const std::vector<uint16_t>& counts);

// The sample face file's head (file 32, entries 0 and 1), at the sample player's scale: an
// eight-sided band of two rings around y in two meshes, the back half first and then the front
// half (+z), each a strip of 10 vertices (upper and lower alternating); the upper ring at y 0.9
// on the brow node 12 and the lower at y -0.9 on the jaw node 18, each with weight 0.7 and the
// rest on the root node 0, in a shape of 30 nodes all at the origin. The model wears the face
// picture: columns 0-84 round the front half, the rest round the back.
ModelObjectDesc sampleHeadShape();
ModelObjectDesc sampleHeadModel();

}  // namespace stdfix
