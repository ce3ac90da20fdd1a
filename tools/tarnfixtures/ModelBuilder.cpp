/*
 * Serialises models, motions, lights and morphs from plain descriptions into nested chunks. Each
 * builder allocates fixed-size records in a Blob, writes fields at byte offsets, links records
 * with pointers, and wraps the finished Blob in its outer chunk. Node motions, light motions and
 * the "HMAM" motions share writeChannels, so a change to the channel record reaches all three. The
 * mesh helpers work one step earlier: they only fill a LodSpec, which svmd or hmdl then turns into
 * bytes. Records are held as offsets throughout, since later allocations make the Blob grow.
 */
#include "tools/tarnfixtures/ModelBuilder.h"

#include <algorithm>
#include <cstring>

namespace tarnfix {

namespace {

void pad16(Bytes& b) {
    while (b.size() % 16)
        b.push_back(0);
}

Chunk withChildren(const char* tag, std::vector<Chunk> children, uint32_t flags = 0) {
    Chunk c;
    c.tag = tag;
    c.children = std::move(children);
    c.extraFlags = flags;
    return c;
}

// Channel records (16 bytes each) and their base values and curves.
void writeChannels(Blob& b, size_t records, const std::vector<ChannelSpec>& channels) {
    // The 16-byte records must already be allocated by the caller; only the base values and curves
    // are allocated here, behind them. A record holds the mask's low word, its high word, the
    // curve table and the bases, in that order. The channel's flags are not written: hmot stores
    // them in an array of its own, while hlmt and hmam leave them out.
    for (size_t i = 0; i < channels.size(); ++i) {
        const ChannelSpec& ch = channels[i];
        const size_t rec = records + i * 16;
        b.u32(rec, uint32_t(ch.mask));
        b.u32(rec + 4, uint32_t(ch.mask >> 32));
        if (!ch.bases.empty()) {
            const size_t bases = b.alloc(ch.bases.size() * 4, 4);
            for (size_t k = 0; k < ch.bases.size(); ++k)
                b.f32(bases + 4 * k, ch.bases[k]);
            b.ptr(rec + 12, bases);
        }
        if (!ch.curves.empty()) {
            const size_t table = b.alloc(ch.curves.size() * 4, 4);
            // A channel may have curves without keys. Such a curve keeps its place in the table
            // but gets no pointer, so the curves after it stay at their own index.
            for (size_t k = 0; k < ch.curves.size(); ++k)
                if (!ch.curves[k].keys.empty())
                    b.ptr(table + 4 * k, writeCurve(b, keyedCurve(ch.curves[k].keys)));
            b.ptr(rec + 8, table);
        }
    }
}

void putColour(Blob& b, size_t at, const float* c) {
    for (int k = 0; k < 4; ++k)
        b.f32(at + 4 * size_t(k), c[k]);
}

// Materials with their layers, then per mesh its three lists of entries and primitive lists.
void writeMeshes(Blob& b, size_t mesh, const LodSpec& lod) {
    // Without meshes nothing is written, not even the materials, and the mesh count and pointer in
    // the header are left alone.
    if (lod.meshes.empty())
        return;
    std::vector<size_t> materials;
    for (const MaterialSpec& m : lod.materials) {
        const size_t at = b.alloc(160);
        b.u32(at, m.flags);
        b.data[at + 12] = uint8_t(m.layers.size());
        b.data[at + 13] = m.blendSrc;
        b.data[at + 14] = m.blendDst;
        b.data[at + 15] = m.cull;
        // The colours do not lie in the order of their names: b, d, a, c follow one another from
        // byte 48.
        putColour(b, at + 48, m.b);
        putColour(b, at + 64, m.d);
        putColour(b, at + 80, m.a);
        putColour(b, at + 96, m.c);
        b.data[at + 152] = m.blendOp;
        b.u32(at + 156, m.id);
        // A material has room for eight layer pointers, bytes 16 to 47; a ninth would overwrite
        // the first colour at byte 48.
        for (size_t l = 0; l < m.layers.size() && l < 8; ++l) {
            const LayerSpec& s = m.layers[l];
            const size_t la = b.alloc(64);
            b.u32(la, s.flags);
            b.u16(la + 4, uint16_t(s.texture));
            b.u16(la + 6, s.scrollSlot);
            b.data[la + 13] = s.filter;
            b.data[la + 14] = s.wrapU;
            b.data[la + 15] = s.wrapV;
            b.data[la + 33] = s.scaleExponent;
            b.u32(la + 36, uint32_t(s.stage));
            // Only a full matrix of 16 values is written; with any other size the layer gets no
            // matrix pointer.
            if (s.matrix.size() == 16) {
                const size_t mt = b.alloc(64);
                for (size_t k = 0; k < 16; ++k)
                    b.f32(mt + 4 * k, s.matrix[k]);
                b.ptr(la + 40, mt);
            }
            b.ptr(at + 16 + 4 * l, la);
        }
        // Offsets are kept in the order of lod.materials, so that entries can name a material by
        // index and several entries can share one record.
        materials.push_back(at);
    }
    const size_t records = b.alloc(96 * lod.meshes.size());
    b.u32(mesh + 32, uint32_t(lod.meshes.size()));
    b.ptr(mesh + 36, records);
    for (size_t i = 0; i < lod.meshes.size(); ++i)
        for (size_t k = 0; k < 3; ++k) {
            const std::vector<EntrySpec>& list = lod.meshes[i].lists[k];
            const size_t rec = records + 96 * i;
            // The three lists of a mesh have their counts side by side at 34, 36 and 38 and their
            // pointers at 44, 48 and 52. For mesh 1, list 2 that is records + 96 + 38 and records
            // + 96 + 52. An empty list stores its zero count and no pointer.
            b.u16(rec + 34 + 2 * k, uint16_t(list.size()));
            if (list.empty())
                continue;
            const size_t entries = b.alloc(32 * list.size());
            b.ptr(rec + 44 + 4 * k, entries);
            for (size_t e = 0; e < list.size(); ++e) {
                const EntrySpec& es = list[e];
                const size_t ea = entries + 32 * e;
                // An index outside the material list, such as -1, leaves the entry without a
                // material pointer; its primitives are still written.
                if (es.material >= 0 && size_t(es.material) < materials.size())
                    b.ptr(ea + 8, materials[size_t(es.material)]);
                b.u16(ea + 14, uint16_t(es.prims.size()));
                if (es.prims.empty())
                    continue;
                const size_t prims = b.alloc(32 * es.prims.size());
                b.ptr(ea + 16, prims);
                for (size_t q = 0; q < es.prims.size(); ++q) {
                    const PrimSpec& ps = es.prims[q];
                    const size_t pa = prims + 32 * q;
                    b.u16(pa, uint16_t(ps.pairs.size()));
                    b.u16(pa + 2, ps.pairsPerList);
                    b.u16(pa + 6, ps.vertexCount);
                    b.u16(pa + 8, ps.indexCount);
                    b.u32(pa + 20, ps.firstIndex);
                    b.u16(pa + 10, ps.flip);
                    b.u32(pa + 24, ps.firstVertex);
                    if (ps.pairs.empty())
                        continue;
                    const size_t pairs = b.alloc(4 * ps.pairs.size(), 4);
                    for (size_t j = 0; j < ps.pairs.size(); ++j) {
                        b.u16(pairs + 4 * j, uint16_t(ps.pairs[j].first));
                        b.u16(pairs + 4 * j + 2, uint16_t(ps.pairs[j].second));
                    }
                    b.ptr(pa + 12, pairs);
                }
            }
        }
}

}  // namespace

Id16 id16(uint16_t count, uint32_t tag) {
    Id16 id{};
    // Bytes 0 and 1 hold the count, low byte first, and bytes 4 to 7 the tag; the other ten stay
    // zero, so ids built from equal arguments are equal in all 16 bytes.
    id[0] = uint8_t(count);
    id[1] = uint8_t(count >> 8);
    std::memcpy(id.data() + 4, &tag, 4);
    return id;
}

// Writes one level of detail as up to two chunks: "SVMS" with the records and "SVMG" with the raw
// indices and vertices. Either can be left out. The descriptor in the first describes the layout
// of the second, so both must be built from the same LodSpec.
Chunk svmd(const LodSpec& lod, bool structure, bool geometry) {
    std::vector<Chunk> kids;
    const size_t n = lod.nodes.size();
    if (structure) {
        Blob b;
        const size_t mesh = b.alloc(100);
        b.u32(mesh, lod.header);
        b.u32(mesh + 4, uint32_t(n));
        b.u32(mesh + 8, uint32_t(lod.ids.size()));
        b.f32(mesh + 16, lod.radius);
        b.u16(mesh + 78, uint16_t(lod.level));
        b.u32(mesh + 92, lod.descriptorType);
        const size_t nodes = b.alloc(96 * n);
        const size_t flags = b.alloc(2 * n + 2);
        const size_t rest = b.alloc(48 * n);
        const size_t desc = b.alloc(24);
        if (n) {
            b.ptr(mesh + 20, nodes);
            b.ptr(mesh + 24, flags);
            b.ptr(mesh + 28, rest);
        }
        b.ptr(mesh + 96, desc);
        if (!lod.ids.empty()) {
            const size_t ids = b.alloc(16 * lod.ids.size());
            for (size_t i = 0; i < lod.ids.size(); ++i)
                std::memcpy(b.data.data() + ids + 16 * i, lod.ids[i].data(), 16);
            b.ptr(mesh + 12, ids);
        }
        const uint32_t vertexBytes = uint32_t(lod.vertices.size());
        const uint32_t indexBytes = uint32_t(lod.indices.size() * 2);
        b.u32(desc, lod.declaration);
        b.u32(desc + 4, lod.stride);
        b.u32(desc + 8, 0);  // indices first in the geometry block
        b.u32(desc + 12, uint32_t(lod.indices.size()));
        // Vertices start at the next multiple of 16 after the indices, which must match the pad16
        // call in the geometry part below. One cube of addCubeMesh has 34 indices, 68 bytes, so
        // its vertices start at 80.
        b.u32(desc + 16, (indexBytes + 15) & ~15u);
        // A stride of 0 gives a vertex count of 0 instead of a division by zero.
        b.u32(desc + 20, lod.stride ? vertexBytes / lod.stride : 0);
        for (size_t i = 0; i < n; ++i) {
            const NodeSpec& s = lod.nodes[i];
            const size_t r = nodes + 96 * i;
            b.u32(r, s.recordFlags);
            b.u16(r + 4, uint16_t(i));
            b.u16(r + 6, uint16_t(int16_t(s.parent)));
            // First child and next sibling from the parent indices.
            for (size_t k = 0; k < n; ++k)
                if (lod.nodes[k].parent == int(i)) {
                    b.ptr(r + 20, nodes + 96 * k);
                    break;
                }
            for (size_t k = i + 1; k < n; ++k)
                if (lod.nodes[k].parent == s.parent) {
                    b.ptr(r + 24, nodes + 96 * k);
                    break;
                }
            if (!s.vectors.empty()) {
                const size_t v = b.alloc(16 * s.vectors.size());
                for (size_t k = 0; k < s.vectors.size(); ++k)
                    for (int c = 0; c < 4; ++c)
                        b.f32(v + 16 * k + 4 * size_t(c), s.vectors[k][size_t(c)]);
                b.ptr(r + 28, v);
                b.u16(r + 32, uint16_t(s.vectors.size()));
            }
            b.u16(r + 34, s.counts[0]);
            b.u16(r + 36, s.counts[1]);
            b.u16(r + 38, s.counts[2]);
            b.u32(r + 64, s.hookValue);
            b.u32(r + 68, s.id);
            b.u32(r + 80, s.attachKey);
            // Links and node lists each set a top bit of the record flags, so the caller need not
            // set these bits. The final value is known only after both blocks and is then written
            // over the one stored at the start of the loop.
            uint32_t recordFlags = s.recordFlags;
            if (!s.links.empty()) {
                const size_t l = b.alloc(80 * s.links.size());
                for (size_t k = 0; k < s.links.size(); ++k) {
                    for (size_t c = 0; c < 16; ++c)
                        b.f32(l + 80 * k + 4 * c, s.links[k].matrix[c]);
                    b.u16(l + 80 * k + 64, uint16_t(s.links[k].source));
                    b.u16(l + 80 * k + 66, uint16_t(s.links[k].target));
                }
                b.ptr(r + 84, l);
                b.u16(r + 92, uint16_t(s.links.size()));
                recordFlags |= 0x80000000u;
            }
            if (!s.nodeList.empty()) {
                const size_t l = b.alloc(2 * s.nodeList.size());
                for (size_t k = 0; k < s.nodeList.size(); ++k)
                    b.u16(l + 2 * k, uint16_t(s.nodeList[k]));
                b.ptr(r + 88, l);
                b.u16(r + 94, uint16_t(s.nodeList.size()));
                recordFlags |= 0x40000000u;
            }
            b.u32(r, recordFlags);
            b.u16(flags + 2 * i, s.flags);
            const size_t p = rest + 48 * i;
            // Translation, rotation and scale take four floats each, which fills the 48 bytes;
            // translation and scale have three values and are completed with a 1.
            const float pose[12] = {s.t[0], s.t[1], s.t[2], 1,      s.r[0], s.r[1],
                                    s.r[2], s.r[3], s.s[0], s.s[1], s.s[2], 1};
            for (int k = 0; k < 12; ++k)
                b.f32(p + 4 * size_t(k), pose[k]);
        }
        writeMeshes(b, mesh, lod);
        kids.push_back(b.chunk("SVMS"));
    }
    if (geometry) {
        Chunk g;
        g.tag = "SVMG";
        for (uint16_t i : lod.indices) {
            g.own.push_back(uint8_t(i));
            g.own.push_back(uint8_t(i >> 8));
        }
        pad16(g.own);
        g.own.insert(g.own.end(), lod.vertices.begin(), lod.vertices.end());
        pad16(g.own);
        kids.push_back(g);
    }
    return withChildren("SVMD", kids);
}

Chunk hmdl(const std::vector<LodSpec>& lods, uint32_t nibble, bool structure, bool geometry) {
    std::vector<Chunk> kids;
    for (const LodSpec& l : lods)
        kids.push_back(svmd(l, structure, geometry));
    // Only the low four bits of the value reach the chunk flags; higher bits are dropped.
    return withChildren("HMDL", kids, nibble & 0xF);
}

void appendLitVertex(Bytes& out, float x, float y, float z, float nx, float ny, float nz,
                     uint32_t colour) {
    // The vertex takes 36 bytes: two zero floats, the colour at 8, the normal at 12 and the
    // position at 24. The normal is stored before the position although the arguments come the
    // other way round.
    const float head[2] = {0.0f, 0.0f};
    const float tail[6] = {nx, ny, nz, x, y, z};
    const size_t at = out.size();
    out.resize(at + 36);
    std::memcpy(out.data() + at, head, 8);
    std::memcpy(out.data() + at + 8, &colour, 4);
    std::memcpy(out.data() + at + 12, tail, 24);
}

LodSpec meshSquare(int16_t texture) {
    LodSpec lod;
    lod.nodes.resize(1);
    lod.radius = 3.0f;
    // The corners are in triangle strip order, so four vertices make the two triangles. No indices
    // are added, which puts the vertices at offset 0 of the geometry block.
    const float xy[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& p : xy)
        appendLitVertex(lod.vertices, p[0], p[1], 0, 0, 0, 1);
    MaterialSpec m;
    m.flags = 0;  // unlit: the vertex colour times the texture
    m.blendSrc = 2;
    m.blendDst = 1;
    LayerSpec layer;
    layer.texture = texture;
    m.layers.push_back(layer);
    lod.materials.push_back(m);
    MeshSpec mesh;
    EntrySpec e;
    PrimSpec quad;
    quad.vertexCount = 4;
    e.prims.push_back(quad);
    mesh.lists[0].push_back(e);
    lod.meshes.push_back(mesh);
    return lod;
}

void appendSkinVertex(Bytes& out, float w0, float w1, float u, float v, float x, float y, float z,
                      float nx, float ny, float nz, uint32_t colour) {
    // This layout takes 44 bytes: two weights, u and v, the colour at 16, the normal at 20 and the
    // position at 32. It must not be mixed with 36-byte vertices in one LodSpec, as that has a
    // single stride.
    const float head[4] = {w0, w1, u, v};
    const float tail[6] = {nx, ny, nz, x, y, z};
    const size_t at = out.size();
    out.resize(at + 44);
    std::memcpy(out.data() + at, head, 16);
    std::memcpy(out.data() + at + 16, &colour, 4);
    std::memcpy(out.data() + at + 20, tail, 24);
}

// Appends a cube of half size h as one indexed strip with a material of its own, in the mesh
// numbered like the node. Neither the node nor the radius is set here; the caller does that, as
// twoBoneBox shows. Calling it again for the same node adds a further entry to that mesh.
void addCubeMesh(LodSpec& lod, size_t node, float h, uint32_t colour, int16_t texture) {
    // Faces as (normal, two in-plane axes).
    const float faces[6][9] = {{0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0},
                               {1, 0, 0, 0, 0, -1, 0, 1, 0}, {-1, 0, 0, 0, 0, 1, 0, 1, 0},
                               {0, 1, 0, 1, 0, 0, 0, 0, -1}, {0, -1, 0, 1, 0, 0, 0, 0, 1}};
    // The division relies on all vertices already present having the 36-byte layout of
    // appendLitVertex.
    const uint32_t first = uint32_t(lod.vertices.size() / 36);
    const uint32_t firstIndex = uint32_t(lod.indices.size());
    uint16_t count = 0;
    const auto vertex = [&](const float* n, float u, float v) {
        // A corner is the normal plus u and v times the two axes, scaled by h. On the first face,
        // u = -1, v = 1 and h = 0.5 give (-0.5, 0.5, 0.5).
        const float x = (n[0] + u * n[3] + v * n[6]) * h;
        const float y = (n[1] + u * n[4] + v * n[7]) * h;
        const float z = (n[2] + u * n[5] + v * n[8]) * h;
        appendLitVertex(lod.vertices, x, y, z, n[0], n[1], n[2]);
        // Indices count from the strip's own first vertex, so they start at 0 again for each cube;
        // firstVertex supplies the distance. The second cube of twoBoneBox has firstVertex 34 and
        // indices 0 to 33.
        lod.indices.push_back(count++);
    };
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    // The joins repeat the last corner of a face and the first of the next, so the strip crosses
    // over in triangles without area. Face f then starts at vertex 6 * f, an even place, and keeps
    // the same winding as the others. Altogether 6 * 4 corners and 10 joins make 34 vertices.
    for (int f = 0; f < 6; ++f) {
        if (f > 0)
            vertex(faces[f], -1, -1);  // degenerate join from the previous face
        for (const auto& c : corners)
            vertex(faces[f], c[0], c[1]);
        if (f < 5)
            vertex(faces[f], 1, 1);
    }
    MaterialSpec m;
    // The lowest byte is the first component: 0xFF3050C0 becomes about 0.75, 0.31, 0.19 and 1.
    for (int k = 0; k < 4; ++k)
        m.a[k] = m.b[k] = float((colour >> (8 * k)) & 0xFFu) / 255.0f;
    m.blendSrc = 2;  // one, zero: opaque
    m.blendDst = 1;
    if (texture >= 0) {
        LayerSpec layer;
        layer.texture = texture;
        m.layers.push_back(layer);
    }
    lod.materials.push_back(m);
    PrimSpec strip;
    strip.firstVertex = first;
    strip.vertexCount = count;
    strip.firstIndex = firstIndex;
    strip.indexCount = count;
    EntrySpec e;
    e.material = int(lod.materials.size()) - 1;
    e.prims.push_back(strip);
    // Meshes are found by node index, so nodes before this one that have no cube get empty meshes.
    if (lod.meshes.size() <= node)
        lod.meshes.resize(node + 1);
    lod.meshes[node].lists[0].push_back(e);
}

LodSpec rootedNodes(uint32_t rootId, const std::vector<uint32_t>& ids) {
    LodSpec lod;
    NodeSpec root;
    root.id = rootId;
    lod.nodes.push_back(root);
    // The ids become nodes 1, 2 and so on in the given order, all direct children of the root.
    for (uint32_t id : ids) {
        NodeSpec n;
        n.parent = 0;
        n.id = id;
        lod.nodes.push_back(n);
    }
    return lod;
}

LodSpec twoBoneBox(uint32_t colour0, uint32_t colour1, int16_t texture) {
    LodSpec l;
    l.nodes.resize(2);
    l.nodes[1].parent = 0;
    // Raised by 1.5, the small box spans y = 1 to 2 and stands right on the large one. Its
    // farthest corner is about 2.12 from the origin, inside the radius of 3.
    l.nodes[1].t[1] = 1.5f;
    addCubeMesh(l, 0, 1.0f, colour0, texture);
    addCubeMesh(l, 1, 0.5f, colour1, texture);
    l.radius = 3.0f;
    return l;
}

Chunk hmot(const MotionSpec& m) {
    Blob b;
    const size_t head = b.alloc(48);
    const size_t n = m.channels.size();
    b.u32(head, m.flags);
    b.u32(head + 4, uint32_t(n));
    b.f32(head + 8, m.value);
    b.f32(head + 12, m.length);
    b.f32(head + 16, m.rateA);
    b.f32(head + 20, m.rateB);
    const size_t records = b.alloc(16 * n);
    const size_t flags = b.alloc(2 * n + 2);
    if (n) {
        b.ptr(head + 24, records);
        b.ptr(head + 28, flags);
    }
    for (size_t i = 0; i < n; ++i)
        b.u16(flags + 2 * i, m.channels[i].flags);
    if (!m.ids.empty()) {
        const size_t ids = b.alloc(16 * m.ids.size());
        for (size_t i = 0; i < m.ids.size(); ++i)
            std::memcpy(b.data.data() + ids + 16 * i, m.ids[i].data(), 16);
        b.u32(head + 32, uint32_t(m.ids.size()));
        b.ptr(head + 36, ids);
    }
    if (!m.weightMasks.empty()) {
        const size_t masks = b.alloc(4 * m.weightMasks.size());
        for (size_t i = 0; i < m.weightMasks.size(); ++i)
            b.u32(masks + 4 * i, m.weightMasks[i]);
        b.ptr(head + 40, masks);
    }
    // Zero can stand for "no weight records" because the header is allocated first, so a real
    // block never has offset 0. Both record blocks are allocated before any channel data, which
    // keeps each one contiguous.
    size_t weights = 0;
    if (!m.weightRecords.empty()) {
        weights = b.alloc(16 * m.weightRecords.size());
        b.ptr(head + 44, weights);
    }
    writeChannels(b, records, m.channels);
    if (weights)
        writeChannels(b, weights, m.weightRecords);
    Chunk svmo = b.chunk("SVMO");
    return withChildren("HMOT", {svmo});
}

ChannelSpec poseChannel(const std::vector<std::pair<float, std::array<float, 7>>>& keys,
                        uint16_t flags) {
    ChannelSpec ch;
    // The mask has seven bits set, bit 60 being left out, to match the seven bases and seven
    // curves.
    ch.mask = 0xEF00000000000000ull;  // bits 63-61 translation, 59-56 rotation
    ch.flags = flags;
    ch.bases.assign(7, 0.0f);
    ch.curves.resize(7);
    // Turns whole poses into one curve per component. The key {10, {0, 1.5, 0, 0, 0, 0, 1}} adds
    // (10, 1.5) to curve 1 and (10, 1) to curve 6. Without keys the curves stay empty and only the
    // zero bases are written.
    for (const auto& [frame, v] : keys)
        for (size_t c = 0; c < 7; ++c)
            ch.curves[c].keys.push_back({frame, v[c]});
    return ch;
}

Chunk hlit(uint32_t kind, const std::array<float, 4>& vector, const std::array<float, 4>& ranges,
           const std::array<float, 4>& colourA, const std::array<float, 4>& colourB) {
    Blob b;
    const size_t at = b.alloc(80);
    b.u32(at, kind);
    for (int i = 0; i < 4; ++i) {
        b.f32(at + 16 + 4 * size_t(i), vector[size_t(i)]);
        b.f32(at + 32 + 4 * size_t(i), ranges[size_t(i)]);
        b.f32(at + 48 + 4 * size_t(i), colourA[size_t(i)]);
        b.f32(at + 64 + 4 * size_t(i), colourB[size_t(i)]);
    }
    return withChildren("HLIT", {b.chunk("SVLI")});
}

Chunk hlmt(const ChannelSpec& channel, float end) {
    Blob b;
    const size_t head = b.alloc(24);
    // This block is the single 16-byte channel record, reached through the pointer at byte 20. In
    // hmam the record lies inside the header instead, at byte 16.
    const size_t set = b.alloc(16);
    b.f32(head + 8, end);
    b.ptr(head + 20, set);
    writeChannels(b, set, {channel});
    return withChildren("HLMT", {b.chunk("SVLM")});
}

Chunk hmam(const ChannelSpec& channel, uint32_t kind, float end) {
    Blob b;
    const size_t head = b.alloc(32);
    b.u32(head, kind);
    b.f32(head + 4, end);
    // The channel record fills the second half of the 32-byte header, so the header cannot be made
    // smaller.
    writeChannels(b, head + 16, {channel});
    return withChildren("HMAM", {b.chunk("SVMA")});
}

Chunk hshp(uint32_t declaration, const Id16* id, const Bytes* geometry) {
    Blob ss;
    ss.u32(ss.alloc(16), declaration);
    Chunk svss = ss.chunk("SVSS");
    Chunk svsg;
    svsg.tag = "SVSG";
    if (geometry)
        svsg.own = *geometry;
    else
        svsg.own.assign(16, 0);
    // Bit 16 of the flags goes together with the 16 id bytes in the chunk's own data; both depend
    // on the same test and must stay in step.
    Chunk svsh = withChildren("SVSH", {svss, svsg}, id ? (1u << 16) : 0);
    if (id)
        svsh.own.assign(id->begin(), id->end());  // placed right after the 32-byte header
    return withChildren("HSHP", {svsh});
}

// Builds two branches: "SVML" with the shapes followed by the slot ids, and "SVMM" with the
// channels' timing and values. The shapes are copied into a new list, so the caller's stays
// unchanged.
Chunk hmrp(const std::vector<Chunk>& shapes, const std::vector<Id16>& slots, float length,
           const std::vector<MorphChannelSpec>& channels, float base, float rate) {
    Blob h;
    const size_t head = h.alloc(12);
    h.u32(head + 4, uint32_t(slots.size()));
    const size_t ids = h.alloc(16 * slots.size() + 16);
    for (size_t i = 0; i < slots.size(); ++i)
        std::memcpy(h.data.data() + ids + 16 * i, slots[i].data(), 16);
    h.ptr(head + 8, ids);
    std::vector<Chunk> list = shapes;
    list.push_back(h.chunk("SVMH"));
    Blob m;
    const size_t info = m.alloc(28);
    m.u32(info + 4, uint32_t(channels.size()));
    m.f32(info + 12, length);
    m.f32(info + 16, base);
    m.f32(info + 20, rate);
    const size_t recs = m.alloc(16 * channels.size() + 16);
    m.ptr(info + 24, recs);
    for (size_t i = 0; i < channels.size(); ++i) {
        const MorphChannelSpec& c = channels[i];
        // The extra four bytes, here and for the values, give an empty channel real storage for
        // its pointers to refer to.
        const size_t frames = m.alloc(4 * c.frames.size() + 4, 4);
        for (size_t k = 0; k < c.frames.size(); ++k)
            m.u32(frames + 4 * k, uint32_t(c.frames[k]));
        const size_t values = m.alloc(4 * c.values.size() + 4, 4);
        for (size_t k = 0; k < c.values.size(); ++k)
            m.f32(values + 4 * k, c.values[k]);
        m.ptr(recs + 16 * i + 4, frames);
        m.ptr(recs + 16 * i + 8, values);
        // Frames and values are used in pairs, so the shorter list sets the count: three frames
        // with two values store 2.
        m.u32(recs + 16 * i + 12, uint32_t(std::min(c.frames.size(), c.values.size())));
    }
    Chunk svmm = withChildren("SVMM", {m.chunk("SVMI")});
    return withChildren("HMRP", {withChildren("SVML", list), svmm});
}

}  // namespace tarnfix
