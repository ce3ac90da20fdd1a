#include "tools/stdfixtures/StadiumFixtures.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "tools/stdfixtures/AppearanceFixtures.h"

namespace stdfix {

GoalNetPositions goalNetPositions() {
    GoalNetPositions out{};
    int n = 0;
    auto put = [&out, &n](float x, float y, float z) {
        out.p[n][0] = x;
        out.p[n][1] = y;
        out.p[n][2] = z;
        ++n;
    };
    const float cellZ = 74.0f / 12.0f;
    for (int row = 0; row < 4; ++row) {
        const float x = -545.0f + 6.0f * static_cast<float>(row);
        for (int y = 0; y < 5; ++y) {
            for (int z = 0; z < 13; ++z) {
                const bool side = z == 0 || z == 12;
                // The back takes every position; the depth rows only the sides and the top.
                if (row == 0 || side || y == 4) {
                    put(x, 6.0f * static_cast<float>(y), -37.0f + cellZ * static_cast<float>(z));
                }
            }
        }
    }
    return out;
}

ModelImageDesc goalModel(const GoalModelDesc& desc) {
    const GoalNetPositions net = goalNetPositions();
    ModelObjectDesc d;
    d.objectFlags = 3;  // passes 1 and 2: its sub-object draws in the second
    ModelMaterialDesc material;
    material.flags = 0x10003;  // untextured, unlit, both sides: coloured by the vertices
    d.materials = {material};
    ModelVertexListDesc v;
    v.vertexType = 3u | 7u << 2 | 3u << 7;
    v.stride = 24;
    v.sizes[1] = 8;
    v.sizes[2] = 4;
    v.sizes[4] = 12;
    std::vector<std::array<float, 3>> seen;
    auto dropped = [&net, &desc](const float* p) {
        for (int i = 128 - desc.dropped; i < 128; ++i) {
            if (std::memcmp(net.p[i], p, 12) == 0) {
                return true;
            }
        }
        return false;
    };
    uint16_t strip = 0;
    auto record = [&](const float* p, uint32_t colour) {
        if (dropped(p)) {
            return;
        }
        std::array<float, 3> q = {p[0], p[1], p[2]};
        bool again = false;
        for (const auto& s : seen) {
            again = again || s == q;
        }
        if (again) {
            q[1] += 0.05f;
        } else {
            seen.push_back(q);
        }
        const size_t at = v.vertices.size();
        v.vertices.resize(at + 24, 0);
        putU32(v.vertices, at + 8, colour);
        std::memcpy(v.vertices.data() + at + 12, q.data(), 12);
        ++strip;
    };
    auto endStrip = [&v, &strip] {
        if (strip > 0) {
            v.strips.push_back(strip);
        }
        strip = 0;
    };
    // Face f's cell (c, r) as a position, by the net's face layout.
    const float cellZ = 74.0f / 12.0f;
    auto at = [cellZ](int f, int c, int r, float* p) {
        const float zc = -37.0f + cellZ * static_cast<float>(c);
        const float depth = -545.0f + 6.0f * static_cast<float>(r);
        const float pos[4][3] = {{-545.0f, 6.0f * static_cast<float>(r), zc},
                                 {depth, 6.0f * static_cast<float>(c), -37.0f},
                                 {depth, 6.0f * static_cast<float>(c), -37.0f + cellZ * 12.0f},
                                 {depth, 24.0f, zc}};
        std::memcpy(p, pos[f], 12);
    };
    const int cols[4] = {13, 5, 5, 13};
    const int rows[4] = {5, 4, 4, 4};
    // The faces' row pairs one strip, joined by repeating the last vertex of a pair and the
    // first of the next: a prebuilt draw list draws the first strip of a list only.
    float last[3] = {0, 0, 0};
    uint32_t lastColour = 0;
    for (int f = 0; f < 4; ++f) {
        for (int r = 0; r + 1 < rows[f]; ++r) {
            for (int c = 0; c < cols[f]; ++c) {
                for (int k = 0; k < 2; ++k) {
                    const int row = r + k;
                    float p[3];
                    at(f, c, row, p);
                    // A checker of white and grey meshes, so the net's give shows.
                    const uint32_t colour = (c + row) % 2 == 0 ? 0xFFFFFFFFu : 0xFF808080u;
                    if (strip > 0 && c == 0 && k == 0) {
                        record(last, lastColour);
                        record(p, colour);
                    }
                    record(p, colour);
                    std::memcpy(last, p, 12);
                    lastColour = colour;
                }
            }
        }
    }
    endStrip();
    for (int k = 0; k < desc.extra; ++k) {
        const float far[3] = {-600.0f, 100.0f + 10.0f * static_cast<float>(k), 0.0f};
        record(far, 0xFFFFFFFFu);
    }
    endStrip();
    for (int k = 0; k < desc.repeats; ++k) {
        record(net.p[0], 0xFFFFFFFFu);
    }
    endStrip();
    d.vertexLists = {v};
    ModelSubObjectDesc sub;
    sub.flags = 0x102;
    sub.meshes = {ModelMeshDesc{}};
    d.subobjects = {sub};
    ModelBoneDesc bone;
    bone.paletteSlot = 0;
    bone.parent = -1;
    bone.boundCentre[0] = -536.0f;
    bone.boundCentre[1] = 12.0f;
    bone.boxHalf[0] = 12.0f;
    bone.boxHalf[1] = 14.0f;
    bone.boxHalf[2] = 40.0f;
    d.bones = {bone};
    ModelImageDesc image;
    image.chunks = {modelObjectChunk(d)};
    return image;
}

ModelChunk stadiumPartChunk(int nodes, const StadiumQuad& quad) {
    ModelObjectDesc d;
    d.objectFlags = 3;  // passes 1 and 2: its sub-object draws in the second
    ModelMaterialDesc material;
    material.flags = 0x10002;  // untextured, unlit: coloured by the vertices
    d.materials = {material};
    ModelVertexListDesc v;
    v.vertexType = 7u << 2 | 3u << 7;
    v.stride = 16;
    v.sizes[2] = 4;
    v.sizes[4] = 12;
    const float c = std::cos(quad.turn);
    const float sn = std::sin(quad.turn);
    auto vertex = [&](float u, float w) {
        // u across the quad, w up it (or along it when it lies flat).
        const float x = u * c;
        const float z = -u * sn;
        const float dx = quad.flat ? w * sn : 0.0f;
        const float dz = quad.flat ? w * c : 0.0f;
        appendU32(v.vertices, quad.colour);
        appendF32(v.vertices, quad.centre[0] + x + dx);
        appendF32(v.vertices, quad.centre[1] + (quad.flat ? 0.0f : w));
        appendF32(v.vertices, quad.centre[2] + z + dz);
    };
    // Both windings, joined by repeated vertices, so either side faces the camera.
    const float h = quad.halfWidth;
    const float lo = quad.flat ? -quad.height / 2 : 0.0f;
    const float hi = quad.flat ? quad.height / 2 : quad.height;
    vertex(-h, lo);
    vertex(-h, hi);
    vertex(h, lo);
    vertex(h, hi);
    vertex(h, hi);
    vertex(-h, lo);
    vertex(-h, lo);
    vertex(h, lo);
    vertex(-h, hi);
    vertex(h, hi);
    v.strips = {10};
    d.vertexLists = {v};
    ModelSubObjectDesc sub;
    sub.flags = quad.passFlags;
    sub.meshes = {ModelMeshDesc{}};
    d.subobjects = {sub};
    for (int k = 0; k < nodes; ++k) {
        ModelBoneDesc bone;
        bone.paletteSlot = static_cast<int16_t>(k);
        bone.parent = static_cast<int16_t>(k == 0 ? -1 : 0);
        if (k > 0) {
            // Two rows of ten between the near touch line and the stand.
            bone.translation[0] = 60.0f + 48.0f * static_cast<float>((k - 1) % 10);
            bone.translation[2] = 390.0f + 30.0f * static_cast<float>((k - 1) / 10);
        }
        if (k == 0) {
            // A box round the whole ground and its stands: the part is never culled.
            bone.boxHalf[0] = bone.boxHalf[2] = 1200.0f;
            bone.boxHalf[1] = 400.0f;
        }
        d.bones.push_back(bone);
    }
    ModelChunk object = modelObjectChunk(d);
    // The object's bounding radius (the node set's fourth word).
    const float radius = 1.0f;
    uint32_t bits;
    std::memcpy(&bits, &radius, 4);
    putU32(object.body, object.root + 12, bits);
    return object;
}

Bytes matchEffectFile() {
    std::vector<Bytes> entries;
    for (int i = 0; i < 3; ++i) {
        const ModelChunk object = stadiumPartChunk(1);
        ModelImageDesc model;
        model.chunks = {object};
        entries.push_back(modelImage(model));
        MotionDesc node;
        node.end = 20.0f + 10.0f * static_cast<float>(i);
        ModelImageDesc motion;
        motion.chunks = {motionChunk(node)};
        entries.push_back(modelImage(motion));
        MotionDesc material;
        material.magic = "WUMA";
        material.flags = 0x10 | 0x20000;
        ModelImageDesc third;
        third.chunks = {motionChunk(material)};
        entries.push_back(modelImage(third));
    }
    entries.push_back(textureImage(16, 16, 3, 0x8000, 0x40));
    entries.push_back(textureImage(16, 16, 3, 0x8000, 0x80));
    return alignedPack(entries);
}

namespace {

// Colour i of a ring of hues, opaque (0xAABBGGRR), brighter or darker by `shade` (0-255).
uint32_t RingColour(int i, int count, uint8_t shade) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    auto channel = [&](float phase) {
        const float f = 0.5f + 0.4f * std::cos(a + phase);
        return static_cast<uint32_t>(f * static_cast<float>(128 + shade / 2));
    };
    return 0xFF000000u | channel(4.1887902f) << 16 | channel(2.0943951f) << 8 | channel(0.0f);
}

// Part i of a stadium's model set: a stand of the ring around the pitch (centre 0, pitch
// 1,060 x 700), facing the middle; a set of one part is the pitch, a green quad on the ground.
StadiumQuad StadiumSetQuad(int i, int parts, uint8_t seed) {
    StadiumQuad q;
    if (parts == 31 && (i == 3 || i == 4)) {
        // The two supporter models: a figure-sized quad facing the pitch, red or blue.
        q.halfWidth = 8.0f;
        q.height = 28.0f;
        q.colour = i == 3 ? 0xFF2020E0u : 0xFFE04020u;
        q.passFlags = 0x101;
        return q;
    }
    if (parts == 1) {
        // Pitch member m = 5 x roof kind + pattern holds sets 2m and 2m + 1: the first the
        // pitch in its pattern's green, the second (drawn for a club with the ground flag) a
        // lighter band across the middle.
        static constexpr uint32_t kPatternGreens[5] = {0xFF287028u, 0xFF308030u, 0xFF2C9048u,
                                                       0xFF507830u, 0xFF389828u};
        q.flat = true;
        q.halfWidth = 530.0f;
        if (seed % 2 == 0) {
            q.height = 700.0f;
            q.colour = kPatternGreens[(seed / 2) % 5];
        } else {
            q.centre[1] = 0.5f;
            q.height = 240.0f;
            q.colour = 0xFF40A040u;
        }
        return q;
    }
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(parts);
    q.centre[0] = 700.0f * std::cos(a);
    q.centre[2] = 520.0f * std::sin(a);
    q.turn = a + 1.5707963f;
    q.halfWidth = 80.0f;
    q.height = 60.0f + 4.0f * static_cast<float>(i % 5);
    q.colour = RingColour(i + seed, parts, seed);
    return q;
}

// The set part the stadium draws as the goals' nets, at both ends.
constexpr int kGoalNetPart = 2;

Bytes stadiumModelSet(int parts, int textures, int motions, uint8_t seed) {
    ResourceSetDesc d;
    for (int i = 0; i < parts; ++i) {
        ModelImageDesc m;
        if (parts == 31 && i == kGoalNetPart) {
            m = goalModel();
        } else {
            // Parts 20-22 are the supporter placements of the three crowd sizes.
            const int nodes = parts == 31 && i >= 20 && i <= 22 ? 21 : 1;
            m.chunks = {stadiumPartChunk(nodes, StadiumSetQuad(i, parts, seed))};
        }
        if (i < motions) {
            MotionDesc motion;
            motion.end = 10.0f + static_cast<float>(i);
            m.chunks.push_back(motionChunk(motion));
        }
        d.models.push_back(modelImage(m));
        d.modelTextures.push_back({static_cast<uint16_t>(i % textures)});
    }
    for (int t = 0; t < textures; ++t) {
        d.textures.push_back(textureImage(4, 4, 3, 0x8000, static_cast<uint8_t>(seed + t)));
    }
    for (int i = 0; i < motions; ++i) {
        d.motions.push_back({static_cast<uint32_t>(1 + i), 1});  // node motions
    }
    return resourceSetPack(d);
}

}  // namespace

Bytes stadiumColourEntry(int member, int entry) {
    const uint16_t count = entry >= 92 ? 16 : (entry >= 8 && entry < 78 ? 32 : 256);
    return colourPalette(3, count, static_cast<uint8_t>(member + entry));
}

const std::vector<int32_t>& stadiumArchiveIds() {
    static const std::vector<int32_t> ids = {28, 60, 50, 51};
    return ids;
}

AppearanceArchive stadiumArchive(int32_t fileId) {
    std::vector<Bytes> members;
    if (fileId == 28) {
        for (int m = 0; m < 24; ++m) {
            std::vector<Bytes> colours;
            for (int e = 0; e < 106; ++e) {
                colours.push_back(stadiumColourEntry(m, e));
            }
            members.push_back(alignedPack(
                {stadiumModelSet(31, 57, 6, static_cast<uint8_t>(m)), alignedPack(colours)}));
        }
    } else if (fileId == 60) {
        for (int m = 0; m < 15; ++m) {
            members.push_back(
                alignedPack({stadiumModelSet(1, 3, 0, static_cast<uint8_t>(2 * m)),
                             stadiumModelSet(1, 3, 0, static_cast<uint8_t>(2 * m + 1))}));
        }
    } else if (fileId == 50 || fileId == 51) {
        const int n = fileId == 50 ? 4 : 292;
        for (int k = 0; k < n; ++k) {
            Bytes board = textureImage(32, 16, 3, 0x8C00, static_cast<uint8_t>(k % 251 + 1));
            board.resize(1584, 0);
            members.push_back(board);
        }
    }
    return appearanceArchiveOf(fileId, members);
}

std::string stadiumTablesSource() {
    return archiveTablesSource("--stadium-tables", "kStadiumArchiveTable", stadiumArchiveIds(),
                               stadiumArchive);
}

}  // namespace stdfix
