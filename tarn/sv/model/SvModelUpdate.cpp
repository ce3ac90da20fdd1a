/*
 * Turns a model's node data into what a draw pass needs: view-space node matrices, a skin palette
 * and flags, all inside one work buffer. SvModelWorkLayout must have set the header's offsets
 * before SvModelUpdateMatrices runs. That function works in a fixed order, matrices with
 * billboards first, then palette, links, followers and culling, because later steps read the
 * results of earlier ones. The cull offset is file-level state used by mode 2 tests, while the
 * update itself tests in mode 0.
 */
#include "tarn/sv/model/SvModelUpdate.h"

#include <cmath>

#include "tarn/sv/model/SvFacing.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

uint32_t align16(uint32_t v) {
    return (v + 15u) & ~15u;
}

// The orthonormal inverse: rotation transposed, translation moved back.
void orthoInverse(SvMatrix* out, const SvMatrix* m) {
    // Built in a local so that out and m may be the same matrix. Transposing inverts the rotation
    // only while the matrix carries no scale.
    SvMatrix r;
    SvMtxIdentity(&r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m->m[j][i];
    for (int j = 0; j < 3; ++j)
        r.m[3][j] = -(m->m[3][0] * r.m[0][j] + m->m[3][1] * r.m[1][j] + m->m[3][2] * r.m[2][j]);
    *out = r;
}

}  // namespace

void SvModelWorkLayout(SvModelWorkHeader* h, int nodeCount, int extraCount) {
    const auto count = uint32_t(nodeCount + extraCount);
    h->count = int32_t(count);
    h->palette = 16;
    // For three nodes the palette starts at 16, the matrices at 3 * 64 + 16 = 208 and the flags at
    // 3 * 128 + 16 = 400.
    h->matrices = count * 64 + 16;
    h->flags = count * 128 + 16;
}

uint32_t SvModelWorkSize(int nodeCount, int extraCount) {
    // The flags area covers every node the update loops run over, extra nodes included.
    const auto count = uint32_t(nodeCount + extraCount);
    // The shift leaves the low bits clear, so | 16 adds the header: three nodes take 400 bytes
    // plus 6 bytes of flags rounded up to 16, 416 in all.
    return ((count << 7) | 16u) + align16(count * 2);
}

SvMatrix* SvModelWorkPalette(SvModelWorkHeader* h) {
    return reinterpret_cast<SvMatrix*>(reinterpret_cast<uint8_t*>(h) + h->palette);
}
SvMatrix* SvModelWorkMatrices(SvModelWorkHeader* h) {
    return reinterpret_cast<SvMatrix*>(reinterpret_cast<uint8_t*>(h) + h->matrices);
}
uint16_t* SvModelWorkFlags(SvModelWorkHeader* h) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(h) + h->flags);
}

float SvBillboardFaceEye(SvMatrix* dst, const SvMatrix* src) {
    return SvMtxAimAxisNegZ(dst, src);
}

float SvBillboardAboutX(SvMatrix* dst, const SvMatrix* src) {
    // The Y axis onto (0, -z, y): the turn of the aim about the node's Y axis.
    return SvMtxAimAxisY(dst, src);
}

float SvBillboardAboutY(SvMatrix* dst, const SvMatrix* src) {
    return SvMtxAimAxisX(dst, src);
}

void SvBillboardBoth(SvMatrix* dst, const SvMatrix* src) {
    SvBillboardFaceEye(dst, src);
    SvBillboardAboutX(dst, dst);
}

void SvBillboardHeadingY(SvMatrix* dst, const SvMatrix* nodeMatrix, const SvMatrix* root) {
    const SvVector forward = {0, 0, -1, 1};
    SvVector v;
    SvMtxTransformVector(&v, root, &forward);
    // An unturned root keeps forward at (0, 0, -1), and atan2(0, 1) gives no turn. A non-finite
    // angle becomes 0 below, because converting it to an integer is undefined.
    const float units = std::atan2(v.x, -v.z) * kSvUnitsPerRadian;
    SvMatrix turned;
    SvMtxRotateY(&turned, nodeMatrix, std::isfinite(units) ? int32_t(units) : 0);
    SvMtxMultiply(dst, &turned, root);
}

namespace {

struct CullOffset {
    SvVector offset{0, 0, 0, 0};
    SvMatrix matrix;
    bool set = false;
};
CullOffset g_cullOffset;

}  // namespace

// Both values are copied and stay in force until the next call.
void SvSetCullOffset(const SvVector* offset, const SvMatrix* matrix) {
    g_cullOffset.set = offset != nullptr;
    g_cullOffset.offset = offset ? *offset : SvVector{0, 0, 0, 0};
    if (matrix)
        g_cullOffset.matrix = *matrix;
    else
        SvMtxIdentity(&g_cullOffset.matrix);
}

int SvNodeCullTest(const SvMatrix* node, const SvVector* points, int count, int mode, float far) {
    if (count <= 0 || !points)
        return 1;
    SvMatrix m;
    SvMtxMultiply(&m, node, &SvGetProjection3D());
    float lo[3] = {100000.0f, 100000.0f, 100000.0f}, hi[3] = {-100000.0f, -100000.0f, -100000.0f};
    auto cover = [&](const SvVector& point) {
        SvVector p;
        SvMtxProjectPoint(&p, &m, &point);
        const float v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = v[k] < lo[k] ? v[k] : lo[k];
            hi[k] = v[k] > hi[k] ? v[k] : hi[k];
        }
    };
    for (int i = 0; i < count; ++i)
        cover(points[i]);
    // Mode 2: the points shifted by the library's offset (through its matrix) count too.
    if (mode == 2 && g_cullOffset.set) {
        SvVector shift;
        SvMtxTransformVector(&shift, &g_cullOffset.matrix, &g_cullOffset.offset);
        for (int i = 0; i < count; ++i)
            cover({points[i].x + shift.x, points[i].y + shift.y, points[i].z + shift.z, 1.0f});
    }
    // Ranges are compared, not single points: a node spanning x from -3 to 3 is kept although
    // neither end lies in [-1, 1].
    return hi[2] >= 0.0f && lo[2] <= far && hi[0] >= -1.0f && lo[0] <= 1.0f && hi[1] >= -1.0f &&
           lo[1] <= 1.0f;
}

int SvNodeIsVisible(const SvNodeRecord* record, const SvMatrix* node, int mode, float far) {
    if (!record)
        return 1;
    const int count = record->vectorCount <= 8 ? record->vectorCount : 8;
    const SvVector* points = count ? SvDataPtr(record->vectors, uint64_t(count)) : nullptr;
    return SvNodeCullTest(node, points, points ? count : 0, mode, far);
}

int SvNodeIsVisibleIn(const SvNodeRecord* record, const SvMatrix* nodes, int index, int count,
                      int mode, float far) {
    if (!record || !nodes || index < 0 || index >= count)
        return 1;
    if (SvNodeIsVisible(record, &nodes[index], mode, far))
        return 1;
    // The node's points through each listed node's matrix: the first that reaches the view.
    int listed = 0;
    const int16_t* list = SvModelData::NodeList(record, &listed);
    for (int k = 0; k < listed; ++k)
        if (list[k] >= 0 && list[k] < count && SvNodeIsVisible(record, &nodes[list[k]], mode, far))
            return 1;
    return 0;
}

int SvModelUpdateMatrices(SvModelWorkHeader* work, const SvModelNodeSet* set, const SvMatrix* root,
                          int cull, float far) {
    if (!work || !set)
        return 1;
    // The smaller count keeps the loops inside both the work buffer and the set's arrays.
    const int count = work->count < set->nodeCount + set->extraCount
                          ? work->count
                          : set->nodeCount + set->extraCount;
    SvMatrix* nodes = SvModelWorkMatrices(work);
    uint16_t* flags = SvModelWorkFlags(work);
    SvMatrix identity;
    SvMtxIdentity(&identity);
    if (!root)
        root = &identity;
    // Flags are copied afresh on each update, so a cull bit from the last frame does not linger.
    for (int i = 0; i < count; ++i)
        flags[i] = set->nodeFlags ? set->nodeFlags[i] : 0;
    for (int i = 0; i < count; ++i) {
        const SvMatrix* model = set->matrices ? &set->matrices[i] : &identity;
        SvMtxMultiply(&nodes[i], model, root);
        const uint16_t f = flags[i];
        // kSvNodeFaceBoth overrides the single turns below: 0x0080 alone turns both ways, while
        // 0x00A0 takes the heading form, which gets the model matrix because it applies root
        // itself.
        if (f & kSvNodeFaceBoth) {
            if (f & kSvNodeFaceAboutX)
                SvBillboardHeadingY(&nodes[i], model, root);
            else
                SvBillboardBoth(&nodes[i], &nodes[i]);
            continue;
        }
        if (f & kSvNodeFaceAboutY)
            SvBillboardAboutY(&nodes[i], &nodes[i]);
        if (f & kSvNodeFaceAboutX)
            SvBillboardAboutX(&nodes[i], &nodes[i]);
        if (f & kSvNodeFaceEye)
            SvBillboardFaceEye(&nodes[i], &nodes[i]);
    }
    // Links and followers also depend on this condition, so an instance without skin leaves its
    // following nodes at their plain matrices.
    if (!(set->flags & kSvNodeSetNoSkin) && set->records) {
        SvMatrix* palette = SvModelWorkPalette(work);
        for (int i = 0; i < count; ++i) {
            if (!(set->records[i].flags & kSvNodeOwnPalette))
                continue;
            // The node matrix already includes root and any billboard turn, so skinned vertices
            // follow both. Without bind matrices the entry is the inverse of the node matrix.
            if (set->bindInverse)
                SvMtxMultiply(&palette[i], &set->bindInverse[i], &nodes[i]);
            else
                orthoInverse(&palette[i], &nodes[i]);
        }
        // Linked entries: palette[target] = palette[source] x (link x node i).
        for (int i = 0; i < count; ++i) {
            int n = 0;
            const SvNodeLink* links = SvModelData::Links(&set->records[i], &n);
            for (int k = 0; k < n; ++k) {
                const SvNodeLink& l = links[k];
                if (l.source < 0 || l.source >= count || l.target < 0 || l.target >= count)
                    continue;
                SvMatrix t;
                SvMtxMultiply(&t, &l.matrix, &nodes[i]);
                // The source entry must be filled already, by the own-palette loop or by a link
                // handled earlier in this one.
                SvMtxMultiply(&palette[l.target], &palette[l.source], &t);
            }
        }
        // Followers: node[d] = node[c] x palette[d], c the listing node.
        for (int c = 0; c < count; ++c) {
            int n = 0;
            const int16_t* list = SvModelData::NodeList(&set->records[c], &n);
            // Listing nodes go in rising order, so a chain works when parents come first: node 1
            // places 4, then node 4 places 6 from its new matrix.
            for (int k = 0; k < n; ++k)
                if (list[k] >= 0 && list[k] < count)
                    SvMtxMultiply(&nodes[list[k]], &nodes[c], &palette[list[k]]);
        }
    }
    // Runs last because followers may just have moved, and a node's visibility can depend on the
    // matrices of the nodes it lists.
    if (cull && set->records)
        for (int i = 0; i < count; ++i) {
            // Both outcomes write the bit: flags 0xE000 become 0xE100 when culled, and a visible
            // node loses the bit even if the model's flags had it.
            if (SvNodeIsVisibleIn(&set->records[i], nodes, i, count, 0, far))
                flags[i] = uint16_t(flags[i] & ~kSvNodeCulled);
            else
                flags[i] = uint16_t(flags[i] | kSvNodeCulled);
        }
    return 1;
}
