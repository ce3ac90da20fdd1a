#pragma once
// The per-frame update of a model instance before its draw passes: the work buffer (skin
// palette, node matrices, node flags), the node world matrices with the billboard nodes turned
// towards the eye, the skin palette, and the culling of nodes by their bounding points.
// Module of tarn_psp's graphics library (tarn/sv/model); it may use tarn/sv, tarn/sv/system.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/model/SvModelData.h"

// Work buffer header: {count, skin palette, node matrices, node flags} (offsets from the
// header), the node count plus the extra node count.
struct SvModelWorkHeader {
    int32_t count;
    uint32_t palette;
    uint32_t matrices;
    uint32_t flags;
};
static_assert(sizeof(SvModelWorkHeader) == 16);

// Node flag bits read and written here.
constexpr uint16_t kSvNodeFaceEye = 0x0010, kSvNodeFaceAboutX = 0x0020, kSvNodeFaceAboutY = 0x0040,
                   kSvNodeFaceBoth = 0x0080, kSvNodeCulled = 0x0100, kSvNodeHidden = 0x0004;
// Node set flag: the instance has no skin palette.
constexpr uint32_t kSvNodeSetNoSkin = 0x4000;
// Node record bit: the node has a skin palette entry of its own.
constexpr uint32_t kSvNodeOwnPalette = 0x20000000;

void SvModelWorkLayout(SvModelWorkHeader* header, int nodeCount, int extraCount);
// Header, palette and matrices (64 bytes a node each) and the 16-bit flags of every node,
// extra nodes included, rounded up to 16.
uint32_t SvModelWorkSize(int nodeCount, int extraCount = 0);
SvMatrix* SvModelWorkPalette(SvModelWorkHeader* header);
SvMatrix* SvModelWorkMatrices(SvModelWorkHeader* header);
uint16_t* SvModelWorkFlags(SvModelWorkHeader* header);

// One instance's node data for the update (all arrays of nodeCount + extraCount entries).
struct SvModelNodeSet {
    int32_t nodeCount;
    int32_t extraCount;
    uint32_t flags;               // kSvNodeSetNoSkin
    const uint16_t* nodeFlags;    // the model's node flags
    const SvNodeRecord* records;  // flags word, bounding points
    const SvMatrix* matrices;     // node matrices in model space
    // Inverse bind matrices (model space) of the skinned nodes, or null: a skinned node's
    // palette entry is its inverse bind matrix followed by its node matrix, so that vertices
    // stored in the bind pose follow the node into view space.
    const SvMatrix* bindInverse = nullptr;
};

// Node matrix = model matrix x root (model to view), billboards turned, skin palette built
// (own entries, then the linked entries of bit-31 nodes, then the followers of bit-30 nodes
// placed), and with `cull` each node flagged 0x100 whose bounding points fall outside the view
// (far: the positive far distance). Returns 1.
int SvModelUpdateMatrices(SvModelWorkHeader* work, const SvModelNodeSet* set, const SvMatrix* root,
                          int cull, float far);

// Billboards in view space (the eye at the origin), turning about the node's own position.
float SvBillboardFaceEye(SvMatrix* dst, const SvMatrix* src);
float SvBillboardAboutX(SvMatrix* dst, const SvMatrix* src);
float SvBillboardAboutY(SvMatrix* dst, const SvMatrix* src);
void SvBillboardBoth(SvMatrix* dst, const SvMatrix* src);
// The model-space node matrix turned about Y by the root's heading, then the root.
void SvBillboardHeadingY(SvMatrix* dst, const SvMatrix* nodeMatrix, const SvMatrix* root);

// 1 when the points through the node's view matrix and the current 3D projection reach into
// the view (max z >= 0, min z <= far, x and y ranges meeting [-1, 1]); no points: visible.
// In mode 2 the points shifted by the cull offset count as well.
int SvNodeCullTest(const SvMatrix* node, const SvVector* points, int count, int mode, float far);
// The library's cull offset of mode 2: a shift in node space, `offset` through the 3x3 part of
// `matrix` (null: the identity); a null offset removes it.
void SvSetCullOffset(const SvVector* offset, const SvMatrix* matrix);
// The record's own bounding points (at most 8, in guest memory).
int SvNodeIsVisible(const SvNodeRecord* record, const SvMatrix* node, int mode, float far);
// Node `index` of `nodes` (`count` of them); when its own matrix fails, a node with a node list
// (bit 30) is visible through the first listed node's matrix that passes.
int SvNodeIsVisibleIn(const SvNodeRecord* record, const SvMatrix* nodes, int index, int count,
                      int mode, float far);
