#include "tools/stdfixtures/FigureFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace stdfix {

const int kFigureMirrorPairs[8][2] = {{5, 9},   {6, 10},  {7, 11},  {8, 12},
                                      {13, 17}, {14, 18}, {15, 19}, {16, 20}};

namespace {

// A mesh of the subobject over a new vertex list of the object.
void AddMesh(ModelObjectDesc* d, ModelSubObjectDesc* sub, const ModelVertexListDesc& v,
             uint32_t flags = 0) {
    ModelMeshDesc mesh;
    mesh.flags = flags;
    mesh.vertexList = static_cast<uint32_t>(d->vertexLists.size());
    sub->meshes.push_back(mesh);
    d->vertexLists.push_back(v);
}

constexpr int kParent[kFigureBones] = {-1, 0,  1, 2,  3,  2,  5, 6,  7,  2,  9,
                                       10, 11, 0, 13, 14, 15, 0, 17, 18, 19, 12};
// Joint offsets from the parent joint (x, y); z is 0 throughout.
constexpr float kOffset[kFigureBones][2] = {
    {0, -0.1f},  {0, 0.3f},       {0, 0.3f},       {0, 0.15f},  {0, 0.15f},     {0.2f, 0},
    {0.25f, 0},  {0.25f, 0},      {0.1f, 0},       {-0.2f, 0},  {-0.25f, 0},    {-0.25f, 0},
    {-0.1f, 0},  {0.12f, -0.05f}, {0, -0.35f},     {0, -0.35f}, {0.08f, -0.1f}, {-0.12f, -0.05f},
    {0, -0.35f}, {0, -0.35f},     {-0.08f, -0.1f}, {-0.1f, 0}};

struct Joint {
    float x, y;
};
struct Corner {
    float x, y, z;
};

Joint RestJoint(int bone) {
    Joint j{0, 0};
    for (int b = bone; b >= 0; b = kParent[b]) {
        j.x += kOffset[b][0];
        j.y += kOffset[b][1];
    }
    return j;
}

void Colour(int bone, float rgba[4]) {
    const bool left = (bone >= 5 && bone <= 8) || (bone >= 13 && bone <= 16);
    const bool right = (bone >= 9 && bone <= 12) || (bone >= 17 && bone <= 20);
    const float c[4] = {bone == 21 ? 0.3f
                        : left     ? 0.9f
                        : right    ? 0.25f
                                   : 0.9f,
                        bone == 21 ? 0.85f
                        : left     ? 0.3f
                        : right    ? 0.45f
                                   : 0.8f,
                        bone == 21 ? 0.4f
                        : left     ? 0.25f
                        : right    ? 0.95f
                                   : 0.4f,
                        1.0f};
    std::memcpy(rgba, c, sizeof c);
}

// One flat quad (strip order) with its two bones: corners 0-1 follow bone a fully, corners 2-3
// by `farWeight` (the rest to bone b).
struct Piece {
    Corner corner[4];
    float normal[3];
    uint32_t a, b;
    float farWeight;
    float colour[4];
};

// Two quads crossed along the segment from `from` to `to`, `h` to either side: one facing the
// viewer, one across it, so a limb turned out of the picture plane stays visible. Corners 0-1
// follow bone a, 2-3 bone b by `farWeight`.
void AddSegment(std::vector<Piece>* out, Joint from, Joint to, float h, uint32_t a, uint32_t b,
                float farWeight, int colourBone) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float nx = -dy / len * h, ny = dx / len * h;
    const float ux = -dy / len, uy = dx / len;
    Piece p{{{from.x + nx, from.y + ny, 0},
             {from.x - nx, from.y - ny, 0},
             {to.x + nx, to.y + ny, 0},
             {to.x - nx, to.y - ny, 0}},
            {0, 0, 1},
            a,
            b,
            farWeight,
            {}};
    Colour(colourBone, p.colour);
    out->push_back(p);
    p = {{{from.x, from.y, h}, {from.x, from.y, -h}, {to.x, to.y, h}, {to.x, to.y, -h}},
         {ux, uy, 0},
         a,
         b,
         farWeight,
         {}};
    Colour(colourBone, p.colour);
    out->push_back(p);
}

// Two crossed squares of half size `h` round a leaf joint, wholly on bone a.
void AddBlock(std::vector<Piece>* out, Joint at, float h, uint32_t a, int colourBone) {
    Piece p{{{at.x - h, at.y - h, 0},
             {at.x + h, at.y - h, 0},
             {at.x - h, at.y + h, 0},
             {at.x + h, at.y + h, 0}},
            {0, 0, 1},
            a,
            a,
            1.0f,
            {}};
    Colour(colourBone, p.colour);
    out->push_back(p);
    p = {{{at.x, at.y - h, -h}, {at.x, at.y - h, h}, {at.x, at.y + h, -h}, {at.x, at.y + h, h}},
         {1, 0, 0},
         a,
         a,
         1.0f,
         {}};
    Colour(colourBone, p.colour);
    out->push_back(p);
}

std::vector<Piece> Pieces(const FigureDesc& d) {
    std::vector<Piece> out;
    for (int owner = 0; owner < kFigureBones; ++owner) {
        const Joint from = RestJoint(owner);
        bool leaf = true;
        for (int c = 0; c < kFigureBones; ++c) {
            if (kParent[c] != owner) {
                continue;
            }
            leaf = false;
            // The segment to a child joint moves with its owner and bends at the child.
            const Joint to = RestJoint(c);
            const float h = owner <= 2 && (c <= 3) ? d.torsoHalfWidth : d.limbHalfWidth;
            AddSegment(&out, from, to, h, static_cast<uint32_t>(owner), static_cast<uint32_t>(c),
                       0.5f, c);
        }
        if (leaf) {
            AddBlock(&out, from, owner == 4 ? d.headHalf : d.limbHalfWidth * 1.3f,
                     static_cast<uint32_t>(owner), owner);
        }
    }
    return out;
}

// Pieces packed in order into batches whose distinct bones number at most 8.
std::vector<std::vector<size_t>> Pack(const std::vector<Piece>& pieces,
                                      std::vector<std::vector<uint32_t>>* bones) {
    std::vector<std::vector<size_t>> batches;
    bones->clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::vector<uint32_t> next = bones->empty() ? std::vector<uint32_t>{} : bones->back();
        for (uint32_t bone : {pieces[i].a, pieces[i].b}) {
            if (std::find(next.begin(), next.end(), bone) == next.end()) {
                next.push_back(bone);
            }
        }
        if (batches.empty() || next.size() > 8) {
            batches.emplace_back();
            bones->emplace_back();
            next = {pieces[i].a};
            if (pieces[i].b != pieces[i].a) {
                next.push_back(pieces[i].b);
            }
        }
        batches.back().push_back(i);
        bones->back() = next;
    }
    return batches;
}

void PutF(Bytes& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    appendU32(b, u);
}

// The pieces as the object's one skinned pass-1 subobject: a streamed mesh per batch of at most
// 8 bones, each one strip (repeated vertices join its pieces), positions times `scale` and raised
// by `lift`.
void SetSkinnedPieces(ModelObjectDesc* d, const std::vector<Piece>& pieces, float scale,
                      float lift) {
    std::vector<std::vector<uint32_t>> bones;
    ModelSubObjectDesc sub;
    sub.flags = 0x201;  // pass 1, skinned
    for (const std::vector<size_t>& batch : Pack(pieces, &bones)) {
        ModelVertexListDesc v;
        v.type = 0x10000;
        Bytes elements, colours;
        std::vector<uint16_t> strip;
        uint16_t n = 0;
        for (size_t p : batch) {
            const Piece& piece = pieces[p];
            for (int k = 0; k < 4; ++k) {
                const Corner& c = piece.corner[k];
                for (float f : {c.x * scale, c.y * scale + lift, c.z * scale, piece.normal[0],
                                piece.normal[1], piece.normal[2]}) {
                    PutF(elements, f);
                }
                appendU32(elements, piece.a);
                appendU32(elements, piece.b);
                PutF(elements, k < 2 ? 1.0f : piece.farWeight);
                for (float f : piece.colour) {
                    PutF(colours, f);
                }
            }
            // One strip for the batch: repeated vertices join the pieces without area.
            if (n > 0) {
                strip.push_back(strip.back());
                strip.push_back(n);
            }
            for (uint16_t k = 0; k < 4; ++k) {
                strip.push_back(static_cast<uint16_t>(n + k));
            }
            n = static_cast<uint16_t>(n + 4);
        }
        v.slots[0] = {0x403, n, elements};
        v.slots[1] = {8, n, colours};
        v.streamMask = 3;
        v.attributeCount = 2;
        v.strips = {static_cast<uint16_t>(strip.size())};
        for (uint16_t i : strip) {
            v.indices.push_back(i);
            v.indices.push_back(i);
        }
        AddMesh(d, &sub, v);
    }
    d->subobjects = {sub};
}

}  // namespace

std::vector<std::vector<uint32_t>> skinnedFigureBatches(const FigureDesc& desc) {
    std::vector<std::vector<uint32_t>> bones;
    Pack(Pieces(desc), &bones);
    return bones;
}

namespace {

// A streamed pass-1 object of `bones` palette matrices and one untextured lit material.
ModelObjectDesc SkinnedObject(int bones) {
    ModelObjectDesc d;
    d.objectFlags = 0x10001;
    d.paletteCount = static_cast<uint32_t>(bones);
    ModelMaterialDesc m;
    m.flags = 0x10000;  // untextured, lit
    d.materials = {m};
    return d;
}

// Bone i of a skinned figure: its slot, its parent and its joint offset (x, y) scaled, the root
// raised by the lift.
ModelBoneDesc SkinnedBone(int i, int slot, int parent, const float offset[2],
                          const FigureDesc& desc) {
    ModelBoneDesc bone;
    bone.paletteSlot = static_cast<int16_t>(slot);
    bone.parent = static_cast<int16_t>(parent);
    bone.translation[0] = offset[0] * desc.scale;
    bone.translation[1] = offset[1] * desc.scale + (i == 0 ? desc.lift : 0.0f);
    return bone;
}

}  // namespace

ModelObjectDesc skinnedFigure(const FigureDesc& desc) {
    ModelObjectDesc d = SkinnedObject(kFigureBones);
    for (int i = 0; i < kFigureBones; ++i) {
        ModelBoneDesc bone = SkinnedBone(i, i, kParent[i], kOffset[i], desc);
        // The offset matrix takes model-space vertices to the bone's rest space.
        const Joint j = RestJoint(i);
        bone.offset[12] = -j.x * desc.scale;
        bone.offset[13] = -(j.y * desc.scale + desc.lift);
        d.bones.push_back(bone);
    }
    SetSkinnedPieces(&d, Pieces(desc), desc.scale, desc.lift);
    return d;
}

namespace {

// The event body's skeleton: hips 0, spine 1, chest 2, the neck chain 4-6 (neck, its top, the
// head's joint) on the chest, the arms 3, 8, 11 (left) and 7, 9, 10 (right) from the chest, the
// legs 12-15 (left) and 16-19 (right) from the hips.
constexpr int kEventParent[kEventBodyBones] = {-1, 0, 1, 2,  2,  4,  5, 2,  3,  7,
                                               9,  8, 0, 12, 13, 14, 0, 16, 17, 18};
// Joint offsets from the parent joint (x, y); left is +x.
constexpr float kEventOffset[kEventBodyBones][2] = {
    {0, -0.1f},     {0, 0.3f},        {0, 0.3f},       {0.2f, 0},   {0, 0.1f},
    {0, 0.05f},     {0, 0.1f},        {-0.2f, 0},      {0.25f, 0},  {-0.25f, 0},
    {-0.25f, 0},    {0.25f, 0},       {0.12f, -0.05f}, {0, -0.35f}, {0, -0.35f},
    {0.08f, -0.1f}, {-0.12f, -0.05f}, {0, -0.35f},     {0, -0.35f}, {-0.08f, -0.1f}};

// The bone of `skinnedFigure` on the same side, whose colour the bone takes.
int EventColourBone(int bone) {
    const bool left = bone == 3 || bone == 8 || bone == 11 || (bone >= 12 && bone <= 15);
    const bool right = bone == 7 || bone == 9 || bone == 10 || bone >= 16;
    return left ? 5 : (right ? 9 : 1);
}

}  // namespace

int eventBodyPaletteSlot(int node) {
    return node == 2 ? 0 : (node == 0 ? 2 : node);
}

ModelObjectDesc eventBodyFigure(const FigureDesc& desc) {
    ModelObjectDesc d = SkinnedObject(kEventBodyBones);
    for (int i = 0; i < kEventBodyBones; ++i) {
        d.bones.push_back(
            SkinnedBone(i, eventBodyPaletteSlot(i), kEventParent[i], kEventOffset[i], desc));
    }
    // Every piece rides its owner wholly, in the owner's frame (identity offset matrices), so
    // each palette matrix is its node's world matrix.
    std::vector<Piece> pieces;
    for (int owner = 0; owner < kEventBodyBones; ++owner) {
        const auto slot = static_cast<uint32_t>(eventBodyPaletteSlot(owner));
        bool leaf = true;
        for (int c = 0; c < kEventBodyBones; ++c) {
            if (kEventParent[c] != owner) {
                continue;
            }
            leaf = false;
            // The head is the appearance's: nothing above the top of the neck.
            if (c == kEventHeadNode) {
                continue;
            }
            const float h = owner <= 1 || c == 4 ? desc.torsoHalfWidth : desc.limbHalfWidth;
            AddSegment(&pieces, {0, 0}, {kEventOffset[c][0], kEventOffset[c][1]}, h, slot, slot,
                       1.0f, EventColourBone(owner));
        }
        if (leaf && owner != kEventHeadNode) {
            AddBlock(&pieces, {0, 0}, desc.limbHalfWidth * 1.3f, slot, EventColourBone(owner));
        }
    }
    SetSkinnedPieces(&d, pieces, desc.scale, 0.0f);
    return d;
}

namespace {

// The tree figures' body: one strip of vertex-coloured, unlit quads (torso, head, left arm and
// leg, right arm and leg), `w` times as wide as the full figure, drawn on node 1's mesh group.
ModelObjectDesc TreeBody(float w) {
    struct Quad {
        float x0, y0, x1, y1;
        uint32_t colour;  // 0xAABBGGRR
    };
    const Quad quads[] = {
        {-0.2f * w, -0.1f, 0.2f * w, 0.5f, 0xFF30D0E0u},
        {-0.1f * w, 0.55f, 0.1f * w, 0.8f, 0xFFA0C0F0u},
        {0.22f * w, -0.05f, 0.34f * w, 0.45f, 0xFF3040E0u},
        {-0.34f * w, -0.05f, -0.22f * w, 0.45f, 0xFFE05030u},
        {0.03f * w, -1.0f, 0.17f * w, -0.12f, 0xFF3040E0u},
        {-0.17f * w, -1.0f, -0.03f * w, -0.12f, 0xFFE05030u},
    };
    ModelVertexListDesc v;
    v.vertexType = 7u << 2 | 3u << 7;
    v.stride = 16;
    v.sizes[2] = 4;
    v.sizes[4] = 12;
    auto vertex = [&v](float x, float y, uint32_t colour) {
        appendU32(v.vertices, colour);
        appendF32(v.vertices, x);
        appendF32(v.vertices, y);
        appendF32(v.vertices, 0.0f);
    };
    uint16_t count = 0;
    float lastX = 0, lastY = 0;
    uint32_t lastColour = 0;
    for (const Quad& q : quads) {
        if (count > 0) {
            // Degenerate joins keep the quads one strip.
            vertex(lastX, lastY, lastColour);
            vertex(q.x0, q.y0, q.colour);
            count += 2;
        }
        vertex(q.x0, q.y0, q.colour);
        vertex(q.x0, q.y1, q.colour);
        vertex(q.x1, q.y0, q.colour);
        vertex(q.x1, q.y1, q.colour);
        count += 4;
        lastX = q.x1;
        lastY = q.y1;
        lastColour = q.colour;
    }
    v.strips = {count};
    ModelObjectDesc d;
    d.objectFlags = 0x80001;  // a tree object, pass 1
    d.paletteCount = 20;
    ModelMaterialDesc m;
    m.flags = 0x10002;  // untextured, unlit
    d.materials = {m};
    d.vertexLists = {v};
    return d;
}

ModelMeshGroupDesc TreeBodyGroup() {
    ModelMeshGroupDesc g;
    g.flags = 0x101;
    ModelTreeMeshDesc mesh;
    mesh.flags = 0x100;
    mesh.matrix = 1;
    g.meshes = {mesh};
    return g;
}

// Parents of the limb-frame figure: the root 1 under node 0; 2 (waist), 3 (chest) and 10
// (pelvis) under the root; neck and head 11-13 and both arms (4-6 left, 7-9 right) under the
// chest; both legs (14-17 left, 18-21 right) under the pelvis.
constexpr int kLimbParent[22] = {-1, 0,  1,  1,  3,  4,  5,  3,  7,  8,  1,
                                 3,  11, 12, 10, 14, 15, 16, 10, 18, 19, 20};
// Rest translations in the parent's frame. Below the chest and the pelvis, left is +x and
// right -x, each right joint the left one with x negated; the neck chain lies at x = 0.
constexpr float kLimbOffset[22][3] = {{0, 0, 0},
                                      {0, 1.0f, 0},
                                      {0.02f, -0.05f, 0.04f},
                                      {0.03f, 0.25f, 0},
                                      {0.2f, 0.25f, 0.01f},
                                      {0.05f, -0.25f, 0.02f},
                                      {0, -0.22f, 0.03f},
                                      {-0.2f, 0.25f, 0.01f},
                                      {-0.05f, -0.25f, 0.02f},
                                      {0, -0.22f, 0.03f},
                                      {-0.02f, -0.1f, 0},
                                      {0, 0.3f, 0.02f},
                                      {0, 0.12f, 0.01f},
                                      {0, 0.1f, 0},
                                      {0.1f, -0.05f, 0},
                                      {0.01f, -0.4f, 0.02f},
                                      {0, -0.4f, -0.02f},
                                      {0.02f, -0.05f, 0.1f},
                                      {-0.1f, -0.05f, 0},
                                      {-0.01f, -0.4f, 0.02f},
                                      {0, -0.4f, -0.02f},
                                      {-0.02f, -0.05f, 0.1f}};

}  // namespace

ModelObjectDesc treeFigure(float width) {
    ModelObjectDesc d = TreeBody(width);
    for (int i = 0; i < 22; ++i) {
        ModelTreeNodeDesc n;
        n.posable = true;
        n.index = static_cast<int16_t>(i);
        n.paletteSlot = static_cast<int16_t>(i < 20 ? i : -1);
        n.flags = i == 1 ? 0x80000002u : 0u;
        n.parent = i == 0 ? -1 : (i == 1 ? 0 : 1);
        if (i == 0) {
            n.child = 1;
        } else if (i == 1) {
            n.child = 2;
            n.translation[1] = 1.0f;
        } else {
            n.sibling = i + 1 < 22 ? i + 1 : -1;
        }
        if (i == 1) {
            n.groups = {TreeBodyGroup()};
        }
        d.nodes.push_back(n);
    }
    return d;
}

int limbFramePaletteSlot(int node) {
    return node == 0 || node == 13 ? -1 : (node < 13 ? node - 1 : node - 2);
}

ModelObjectDesc limbFrameFigure() {
    ModelObjectDesc d = TreeBody(1.0f);
    for (int i = 0; i < 22; ++i) {
        ModelTreeNodeDesc n;
        n.posable = true;
        n.index = static_cast<int16_t>(i);
        n.paletteSlot = static_cast<int16_t>(limbFramePaletteSlot(i));
        n.flags = i == 1 ? 0x80000002u : 0u;
        n.parent = kLimbParent[i];
        for (int k = 0; k < 3; ++k) {
            n.translation[k] = kLimbOffset[i][k];
        }
        if (i == 2 || i == 3 || i == 10) {
            n.angles[1] = 16384;  // a quarter turn about y
        }
        // First child and next sibling, in node order.
        for (int c = 0; c < 22 && n.child < 0; ++c) {
            if (kLimbParent[c] == i) {
                n.child = c;
            }
        }
        for (int s = i + 1; s < 22 && i > 0 && n.sibling < 0; ++s) {
            if (kLimbParent[s] == kLimbParent[i]) {
                n.sibling = s;
            }
        }
        if (i == 1) {
            n.groups = {TreeBodyGroup()};
        }
        d.nodes.push_back(n);
    }
    return d;
}

int samplePlayerPaletteSlot(int node) {
    // Matrix 9 carries the head: the chest's, from which the neck hangs.
    return node == 3 ? 9 : (node == 10 ? 2 : limbFramePaletteSlot(node));
}

namespace {

// A quarter turn about y (65536 a turn) takes (x, y, z) to (z, y, -x); its inverse (x, y, z)
// to (-z, y, x).
bool TurnedNode(int node) {
    return node == 2 || node == 3 || node == 10;
}

}  // namespace

ModelObjectDesc samplePlayerSkeleton() {
    ModelObjectDesc d = limbFrameFigure();
    d.materials.clear();
    d.vertexLists.clear();
    for (ModelTreeNodeDesc& n : d.nodes) {
        n.flags = 0x80000002u;
        n.groups.clear();
        n.paletteSlot = static_cast<int16_t>(samplePlayerPaletteSlot(n.index));
        // The joints hung from a turned node turn back, their offsets given in its frame, so
        // that every limb, the neck and the head lie in the root's frame: the figure faces +z.
        if (n.parent >= 0 && TurnedNode(n.parent)) {
            const float x = n.translation[0], z = n.translation[2];
            n.translation[0] = -z;
            n.translation[2] = x;
            n.angles[1] = -16384;
        }
        for (float& t : n.translation) {
            t *= kSamplePlayerScale;
        }
    }
    return d;
}

std::vector<SampleNodePose> samplePlayerRestPoses() {
    const ModelObjectDesc d = samplePlayerSkeleton();
    std::vector<SampleNodePose> out;
    for (const ModelTreeNodeDesc& n : d.nodes) {
        SampleNodePose p;
        for (int k = 0; k < 3; ++k) {
            p.translation[k] = n.translation[k];
        }
        const float half = 3.1415927f * static_cast<float>(n.angles[1]) / 65536.0f;
        p.rotation[1] = std::sin(half);
        p.rotation[3] = std::cos(half);
        out.push_back(p);
    }
    return out;
}

namespace {

// A box on one bone of the limb-frame figure, in the bone's frame: from `top` down to `bottom`
// along y, `half` to each side in x and z.
struct PartBox {
    int node;
    float top, bottom, half;
};

// The boxes of a part slot's chunk and the node it is grafted on.
struct PartShape {
    int carrier;
    std::vector<PartBox> boxes;
};

PartShape SamplePartShape(uint32_t e) {
    auto in = [e](std::initializer_list<uint32_t> entries) {
        for (uint32_t k : entries) {
            if (k == e) {
                return true;
            }
        }
        return false;
    };
    if (e >= 2 && e <= 25) {  // the body: the belly, under the shirt
        return {2, {{2, 0.2f, -0.06f, 0.13f}}};
    }
    if (in({48, 67, 89, 116})) {  // the shirt
        return {3, {{3, 0.3f, -0.06f, 0.15f}}};
    }
    if (in({61, 62, 63, 102, 103, 104, 123, 124, 125})) {  // the shorts and the thighs' tops
        return {10,
                {{10, 0.08f, -0.1f, 0.15f}, {14, 0.0f, -0.2f, 0.065f}, {18, 0.0f, -0.2f, 0.065f}}};
    }
    if (in({35, 84, 113})) {  // the neck
        return {11, {{11, 0.14f, -0.02f, 0.045f}}};
    }
    if (in({64, 105, 126})) {  // the socks
        return {15, {{15, 0.0f, -0.4f, 0.05f}, {19, 0.0f, -0.4f, 0.05f}}};
    }
    if (in({65, 106, 127})) {  // the skin of the knees
        return {14, {{14, -0.2f, -0.4f, 0.055f}, {18, -0.2f, -0.4f, 0.055f}}};
    }
    if (in({49, 50, 52, 53, 68, 69, 71, 72, 90, 91, 93, 94, 117, 118, 120, 121})) {
        return {4, {{4, 0.02f, -0.25f, 0.05f}, {7, 0.02f, -0.25f, 0.05f}}};  // the sleeves
    }
    if (in({51, 54, 70, 73, 92, 95, 119, 122})) {  // the forearms
        return {5, {{5, 0.0f, -0.22f, 0.04f}, {8, 0.0f, -0.22f, 0.04f}}};
    }
    if (in({26, 75, 109})) {  // the bare hands
        return {6, {{6, 0.0f, -0.09f, 0.035f}, {9, 0.0f, -0.09f, 0.035f}}};
    }
    if (in({31, 33, 36, 38, 40, 42, 80, 82, 85, 87, 111, 114})) {  // the boots
        return {16, {{16, 0.02f, -0.07f, 0.05f}, {20, 0.02f, -0.07f, 0.05f}}};
    }
    return {-1, {}};
}

}  // namespace

ModelObjectDesc samplePlayerPart(uint32_t entry) {
    const PartShape shape = SamplePartShape(entry);
    ModelObjectDesc d;
    if (shape.carrier < 0) {
        return d;
    }
    d.objectFlags = 0x80001;  // a tree object, pass 1
    d.paletteCount = 20;
    ModelMaterialDesc m;
    m.flags = 0x20003;  // textured by entry 0 of the slot's table, unlit, both sides
    d.materials = {m};
    ModelMeshGroupDesc group;
    group.flags = 0x101;
    for (const PartBox& b : shape.boxes) {
        ModelVertexListDesc v;
        v.vertexType = 3u | 3u << 7;
        v.stride = 20;
        v.sizes[1] = 8;
        v.sizes[4] = 12;
        // Round the four sides in one strip, the texture wrapped once round.
        const float h = b.half * kSamplePlayerScale;
        const float corners[5][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
        for (int k = 0; k < 5; ++k) {
            for (int up = 0; up < 2; ++up) {
                appendF32(v.vertices, 0.25f * static_cast<float>(k));
                appendF32(v.vertices, up != 0 ? 0.0f : 1.0f);
                appendF32(v.vertices, corners[k][0]);
                appendF32(v.vertices, (up != 0 ? b.top : b.bottom) * kSamplePlayerScale);
                appendF32(v.vertices, corners[k][1]);
            }
        }
        v.strips = {10};
        ModelTreeMeshDesc mesh;
        mesh.flags = 0x100;
        mesh.matrix = static_cast<uint32_t>(samplePlayerPaletteSlot(b.node));
        mesh.vertexList = static_cast<uint32_t>(d.vertexLists.size());
        group.meshes.push_back(mesh);
        d.vertexLists.push_back(v);
    }
    ModelTreeNodeDesc n;
    n.flags = 0x80000002u;
    n.index = static_cast<int16_t>(shape.carrier);
    n.groups = {group};
    d.nodes = {n};
    return d;
}

ModelObjectDesc headShape(int nodes, float nodeAt, const std::vector<HeadShapeMesh>& meshes) {
    ModelObjectDesc d;
    for (int i = 0; i < nodes; ++i) {
        ModelBoneDesc b;
        b.parent = static_cast<int16_t>(i == 0 ? -1 : 0);
        b.translation[1] = nodeAt * static_cast<float>(i);
        d.bones.push_back(b);
    }
    d.materials = {ModelMaterialDesc{}};
    ModelSubObjectDesc sub;
    for (const HeadShapeMesh& m : meshes) {
        ModelVertexListDesc v;
        v.stride = m.twoMatrix ? 24 : 56;
        v.strips = {static_cast<uint16_t>(m.records.size())};
        for (const HeadInfluence& r : m.records) {
            for (float f : r.position) {
                appendF32(v.vertices, f);
            }
            if (m.twoMatrix) {
                appendU32(v.vertices, static_cast<uint32_t>(r.matrix[0]));
                appendU32(v.vertices, static_cast<uint32_t>(r.matrix[1]));
                appendF32(v.vertices, r.weight[0]);
            } else {
                v.vertices.resize(v.vertices.size() + 12, 0);
                for (int k = 0; k < 4; ++k) {
                    appendU32(v.vertices, static_cast<uint32_t>(r.matrix[k]));
                    appendF32(v.vertices, r.weight[k]);
                }
            }
        }
        AddMesh(&d, &sub, v, m.twoMatrix ? 0x400u : 0u);
    }
    d.subobjects = {sub};
    return d;
}

ModelObjectDesc headModel(const std::vector<uint16_t>& counts) {
    ModelObjectDesc d;
    d.materials = {ModelMaterialDesc{}};
    ModelSubObjectDesc sub;
    for (uint16_t n : counts) {
        ModelVertexListDesc v;
        v.vertexType = 7u << 2 | 3u << 7;
        v.stride = 16;
        v.sizes[2] = 4;
        v.sizes[4] = 12;
        v.strips = {n};
        for (uint16_t i = 0; i < n; ++i) {
            appendU32(v.vertices, 0xFFFFFFFFu);
            for (int k = 0; k < 3; ++k) {
                appendF32(v.vertices, 9.0f);
            }
        }
        AddMesh(&d, &sub, v);
    }
    d.subobjects = {sub};
    return d;
}

namespace {

// One half of the band: a strip of ring vertices alternating upper and lower (its outside
// turned to the viewer), the front half (+z) k = 0..4, the back half k = 4..8 of the eight
// sides.
std::vector<HeadInfluence> SampleHeadHalf(bool front) {
    std::vector<HeadInfluence> half;
    const float s = kSamplePlayerScale;
    for (int k = front ? 0 : 4; k <= (front ? 4 : 8); ++k) {
        const float a = 6.2831855f * static_cast<float>(k % 8) / 8.0f;
        const float x = 0.09f * s * std::cos(a), z = 0.1f * s * std::sin(a);
        half.push_back({{x, 0.1f * s, z}, {12, 0, 0, 0}, {0.7f, 0, 0, 0}});
        half.push_back({{x, -0.1f * s, z}, {18, 0, 0, 0}, {0.7f, 0, 0, 0}});
    }
    return half;
}

}  // namespace

ModelObjectDesc sampleHeadShape() {
    HeadShapeMesh back, front;
    back.records = SampleHeadHalf(false);
    front.records = SampleHeadHalf(true);
    return headShape(30, 0.0f, {back, front});
}

ModelObjectDesc sampleHeadModel() {
    ModelObjectDesc d = headModel({10, 10});
    // A chain of eight nodes: the band rides on node 6 (palette slot 0), the head's turn node;
    // node 4 stands the head at the body view's eye height (a figure's neck poses replace it).
    for (int i = 0; i < 8; ++i) {
        ModelBoneDesc b;
        b.parent = static_cast<int16_t>(i - 1);
        b.paletteSlot = static_cast<int16_t>(i == 6 ? 0 : -1);
        b.translation[1] = i == 4 ? 16.5f : 0.0f;
        d.bones.push_back(b);
    }
    // The face picture wraps once round the band, unlit and seen from both sides: its columns
    // 0-84 (the face, centred on 42) over the front half, the rest over the back, which draws
    // first. Float texture coordinates, a white colour and the position.
    d.materials[0].flags = 0x20003;
    for (int m = 0; m < 2; ++m) {
        ModelVertexListDesc& v = d.vertexLists[static_cast<size_t>(m)];
        v.vertexType = 3u | 7u << 2 | 3u << 7;
        v.stride = 24;
        v.sizes[1] = 8;
        v.vertices.clear();
        const std::vector<HeadInfluence> half = SampleHeadHalf(m == 1);
        for (size_t i = 0; i < half.size(); ++i) {
            const int k = static_cast<int>(i / 2) + (m == 1 ? 0 : 4);
            const int column = k <= 4 ? 21 * k : 84 + 11 * (k - 4);
            appendF32(v.vertices, static_cast<float>(column) / 128.0f);
            appendF32(v.vertices, i % 2 == 0 ? 0.0f : 1.0f);
            appendU32(v.vertices, 0xFFFFFFFFu);
            for (float f : half[i].position) {
                appendF32(v.vertices, f);
            }
        }
    }
    return d;
}

}  // namespace stdfix
