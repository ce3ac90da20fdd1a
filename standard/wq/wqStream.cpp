/*
 * Draws meshes whose attributes lie in separate guest-memory streams, joined by groups of 16-bit
 * indices. Each draw first decodes the streams into addresses, strides, a GE vertex type and a
 * vertex size, then builds interleaved vertices strip by strip in display-list memory and sends
 * them. The normals and edges displays share the decoding and the matrix loading, but write just
 * weights and positions. Weighted meshes depend on one list of up to eight distinct bones, whose
 * order must be the same for the vertex weights and for the bone matrices.
 */
#include "standard/wq/wqStream.h"

#include <cmath>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqMaterial.h"

namespace {

const WqMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

void Cmd(uint32_t c, uint32_t a) {
    if (WqGeSink* sink = wqGetGeSink()) {
        sink->Command(static_cast<uint8_t>(c), a & 0xFFFFFF);
    }
}

// Copies byte by byte, so the guest address needs no alignment.
template <class T>
T Read(uint32_t address) {
    T v;
    std::memcpy(&v, guest::toHost<const uint8_t>(address), sizeof v);
    return v;
}

float Float(uint32_t address) {
    return Read<float>(address);
}

void Put(uint8_t*& out, float v) {
    std::memcpy(out, &v, 4);
    out += 4;
}

// `indices` is the index group of one vertex and `at` says which entry of it belongs to this
// stream. With base 0x1000, stride 12 and index 5 the element is at 0x103C.
uint32_t Element(uint32_t base, uint8_t stride, const uint16_t* indices, uint8_t at) {
    return base + static_cast<uint32_t>(stride) * indices[at];
}

// Everything one streamed mesh draw needs, decoded once.
struct Decoded {
    WqStreamState s;
    uint32_t vertexType = 0;
    uint32_t size = 0;
    int32_t boneCount = 0;
    int32_t bones[8];
    const WqStreamStrips* strips = nullptr;
    bool weights() const { return s.weights2 != 0 || s.weights4 != 0; }
};

// The steps build on each other: the bone search needs the weight address and stride from the
// stream decoding, and the vertex size needs the bone count. The state is cleared first because a
// zero address means that the attribute is absent.
Decoded Decode(const WqVertexStreams* streams, const WqStreamStrips* strips) {
    Decoded d;
    d.strips = strips;
    wqInitStreamState(&d.s);
    wqDecodeStreams(&d.s, &d.vertexType, strips, streams);
    for (int32_t& b : d.bones) {
        b = -1;
    }
    if (d.weights()) {
        wqCollectStreamBones(&d.boneCount, d.bones, &d.s, &d.vertexType, streams);
    }
    wqStreamVertexSize(&d.s, &d.size, d.boneCount);
    return d;
}

// Without matrices the ones already loaded stay in force.
void LoadMatrices(WqGeSink* sink, const Decoded& d, const WqMatrix* matrices, int32_t matrixIndex) {
    if (matrices == nullptr) {
        return;
    }
    if (d.weights()) {
        // For a weighted mesh the bone matrices do the whole placing, so the world matrix must not
        // move the vertices a second time.
        sink->LoadMatrix(2, kIdentity);
        for (int32_t i = 0; i < d.boneCount; ++i) {
            // Bone slot i gets the matrix of the bone whose weight is written i-th in each vertex.
            sink->BoneMatrix(static_cast<uint32_t>(i), matrices[d.bones[i]]);
        }
    } else {
        sink->LoadMatrix(2, matrices[matrixIndex]);
    }
}

// Writes one weight for each bone in the mesh's list, not for each influence of the vertex,
// because all vertices of a GE array have the same layout. Weights lie inside the position
// element, hence the position's stride and index.
uint8_t* WriteWeights(uint8_t* out, const WqStreamState* s, const uint16_t* g, const int32_t* bones,
                      int32_t boneCount) {
    if (s->weights4 != 0) {
        const uint32_t at = Element(s->weights4, s->positionStride, g, s->positionIndex);
        for (int32_t j = 0; j < boneCount; ++j) {
            float w = 0.0f;
            for (uint32_t p = 0; p < 4; ++p) {
                // The first pair that names the bone supplies its weight; a bone that no pair
                // names gets 0.
                if (Read<int32_t>(at + 8 * p) == bones[j]) {
                    w = Float(at + 8 * p + 4);
                    break;
                }
            }
            Put(out, w);
        }
    } else if (s->weights2 != 0) {
        const uint32_t at = Element(s->weights2, s->positionStride, g, s->positionIndex);
        const int32_t a = Read<int32_t>(at), b = Read<int32_t>(at + 4);
        const float w = Float(at + 8);
        for (int32_t j = 0; j < boneCount; ++j) {
            // The element stores one weight and the second bone takes the rest. With the list 4,
            // 7, 9 and a vertex holding bones 7 and 4 with weight 0.75, the output is 0.25, 0.75,
            // 0.
            Put(out, a == bones[j] ? w : (b == bones[j] ? 1.0f - w : 0.0f));
        }
    }
    return out;
}

// Weights, then the position (moved along the normalised normal by `normalLength`), of one
// strip vertex: the vertices of the normals and edges displays.
uint8_t* LineVertex(uint8_t* out, const Decoded& d, const uint16_t* group, float normalLength) {
    const WqStreamState& s = d.s;
    uint8_t* p = WriteWeights(out, &s, group, d.bones, d.boneCount);
    uint32_t pos = Element(s.position, s.positionStride, group, s.positionIndex);
    float v[3] = {Float(pos), Float(pos + 4), Float(pos + 8)};
    if (normalLength != 0.0f) {
        uint32_t n = Element(s.normal, s.normalStride, group, s.normalIndex);
        float nv[3] = {Float(n), Float(n + 4), Float(n + 8)};
        float len2 = nv[0] * nv[0] + nv[1] * nv[1] + nv[2] * nv[2];
        // A zero-length normal leaves the point where it is instead of dividing by zero.
        float inv = len2 > 0.0f ? 1.0f / std::sqrt(len2) : 0.0f;
        for (int k = 0; k < 3; ++k) {
            v[k] += normalLength * nv[k] * inv;
        }
    }
    for (float c : v) {
        Put(p, c);
    }
    return p;
}

// 0x180 is a float position and 0x600 adds float weights. The bone count bits are carried over
// from the mesh, so three bones give 0x8780.
uint32_t LineVertexType(const Decoded& d) {
    if (d.weights()) {
        return 0x780u | (d.vertexType & 0x1C000u);
    }
    return 0x180u;
}

// Has to match what LineVertex writes: 12 bytes of position plus 4 for each bone, so 24 with three
// bones.
uint32_t LineVertexSize(const Decoded& d) {
    return 12 + 4 * static_cast<uint32_t>(d.weights() ? d.boneCount : 0);
}

const WqVertexStreams* StreamsOf(const WqTableEntry* vertexList) {
    return guest::toHost<const WqVertexStreams>(vertexList->record);
}

// Gives null for a list of another type or without a record, and the public draw functions then
// draw nothing.
const WqStreamStrips* StripsOf(const WqTableEntry* primList) {
    if (primList == nullptr || primList->type != kWqStreamStripsType || primList->record == 0) {
        return nullptr;
    }
    return guest::toHost<const WqStreamStrips>(primList->record);
}

// Material binding is repeated for each strip, because the second layer's pass replaces the first
// layer's state before the next strip begins.
void DrawStreamStrips(const WqVertexStreams* streams, const WqStreamStrips* strips,
                      const WqMatrix* matrices, int32_t matrixIndex, uint32_t renderFlags,
                      uint32_t meshFlags) {
    WqGeSink* sink = wqGetGeSink();
    if (sink == nullptr) {
        return;
    }
    Decoded d = Decode(streams, strips);
    WqStreamArrays arrays;
    wqResolveStreams(&arrays, &d.s);
    // With a colour stream the vertex colour replaces the ambient, diffuse and specular material
    // colours (bits 0 to 2); otherwise the material's own colours stay.
    Cmd(0x53, d.s.colour != 0 ? 7 : 0);
    LoadMatrices(sink, d, matrices, matrixIndex);
    const uint16_t* lengths = guest::toHost<const uint16_t>(strips->lengths);
    const uint16_t* group = guest::toHost<const uint16_t>(strips->indices);
    const WqDrawState* ds = wqGetDrawState();
    const bool skinned = (meshFlags & 0x200) != 0;
    for (int32_t k = 0; k < strips->stripCount; ++k) {
        const uint32_t n = lengths[k];
        // Normal rendering needs all of the bits in 0x7300 clear. Two debug values of 0x7000 set
        // their own colours, and any other combination draws with the state already in force.
        if ((renderFlags & 0x7300) == 0) {
            wqBindFirstLayer();
            if (wqMaterialLayerFlags(1) & 0x100) {
                wqSetEnvTextureMatrix(matrices, matrixIndex, skinned);
            }
        } else if ((renderFlags & 0x7000) == 0x6000) {
            wqSetDebugFormatColor(ds->vertexListEntry);
        } else if ((renderFlags & 0x7000) == 0x3000) {
            wqSetDebugDrawState();
            wqSetDebugColor3(k, ds->material, ds->subObject);
        }
        auto* first = static_cast<uint8_t*>(sink->AllocListMemory(n * d.size));
        // When the list memory runs out, this strip and the rest of the mesh are left undrawn.
        if (first == nullptr) {
            return;
        }
        uint8_t* out = first;
        for (uint32_t v = 0; v < n; ++v) {
            out = wqFillStreamArraysVertex(out, &arrays, group + v * strips->attributeCount,
                                           d.bones, d.boneCount, false);
        }
        // The GE reads main memory and not the CPU cache, so the new vertices have to be written
        // back before it draws them.
        sink->WritebackRange(first, n * d.size);
        sink->DrawArray(kWqPrimTriangleStrip, d.vertexType, static_cast<int>(n), first);
        if (wqMaterialTwoLayer()) {
            wqBindSecondLayer();
            if (wqMaterialLayerFlags(2) & 0x100) {
                wqSetEnvTextureMatrix(matrices, matrixIndex, skinned);
            }
            const uint8_t* vertices = first;
            // The GE may not have read the first array yet, so the second layer's coordinates go
            // into a copy; writing them in place could change the first pass. Without a second
            // coordinate set, both passes share one array.
            if (d.s.texture2 != 0 && d.s.texture != 0) {
                auto* second = static_cast<uint8_t*>(sink->AllocListMemory(n * d.size));
                if (second == nullptr) {
                    return;
                }
                std::memcpy(second, first, n * d.size);
                // Texture coordinates come straight after the weights: byte 12 of the vertex with
                // three bones, byte 0 with none.
                const uint32_t uvAt = 4 * static_cast<uint32_t>(d.weights() ? d.boneCount : 0);
                for (uint32_t v = 0; v < n; ++v) {
                    const uint16_t* g = group + v * strips->attributeCount;
                    uint32_t t2 = Element(d.s.texture2, d.s.texture2Stride, g, d.s.texture2Index);
                    std::memcpy(second + v * d.size + uvAt, guest::toHost<const uint8_t>(t2), 8);
                }
                sink->WritebackRange(second, n * d.size);
                vertices = second;
            }
            sink->DrawArray(kWqPrimTriangleStrip, d.vertexType, static_cast<int>(n), vertices);
        }
        // Strips lie back to back in the index array, so a strip of 5 vertices with 3 attributes
        // moves on by 15 indices.
        group += n * static_cast<uint32_t>(strips->attributeCount);
    }
}

// Draws, strip by strip, the line vertices `emit` writes for each strip of at least `minLength`
// vertices: `count` gives how many from the strip's length. Streams without normals draw nothing.
template <typename Count, typename Emit>
void DrawStreamLines(const WqVertexStreams* streams, const WqStreamStrips* strips,
                     const WqMatrix* matrices, int32_t matrixIndex, int prim, uint32_t minLength,
                     Count count, Emit emit) {
    WqGeSink* sink = wqGetGeSink();
    if (sink == nullptr) {
        return;
    }
    Decoded d = Decode(streams, strips);
    if (d.s.normal == 0) {
        return;
    }
    LoadMatrices(sink, d, matrices, matrixIndex);
    const uint16_t* lengths = guest::toHost<const uint16_t>(strips->lengths);
    const uint16_t* group = guest::toHost<const uint16_t>(strips->indices);
    const uint32_t size = LineVertexSize(d);
    for (int32_t k = 0; k < strips->stripCount; ++k) {
        const uint32_t n = lengths[k];
        if (n >= minLength) {
            const uint32_t vertices = count(n);
            auto* out = static_cast<uint8_t*>(sink->AllocListMemory(vertices * size));
            if (out == nullptr) {
                return;
            }
            const auto at = [&](uint32_t v) { return group + v * strips->attributeCount; };
            // `emit` has to write exactly the number of vertices `count` gave, since the block and
            // the draw are sized by it.
            emit(out, d, n, at);
            sink->WritebackRange(out, vertices * size);
            sink->DrawArray(prim, LineVertexType(d), static_cast<int>(vertices), out);
        }
        // Strips that are too short to draw still have to be stepped over, or the later ones would
        // read the wrong indices.
        group += n * static_cast<uint32_t>(strips->attributeCount);
    }
}

// Primitive 1 is separate lines. Each strip vertex gives a pair, the point itself and the point
// one unit along its normal, so 5 vertices make 10 line vertices.
void DrawStreamNormalLines(const WqVertexStreams* streams, const WqStreamStrips* strips,
                           const WqMatrix* matrices, int32_t matrixIndex) {
    DrawStreamLines(
        streams, strips, matrices, matrixIndex, 1, 0, [](uint32_t n) { return 2 * n; },
        [](uint8_t* p, const Decoded& d, uint32_t n, const auto& at) {
            for (uint32_t v = 0; v < n; ++v) {
                p = LineVertex(p, d, at(v), 0.0f);
                p = LineVertex(p, d, at(v), 1.0f);
            }
        });
}

// Primitive 2 is a line strip, and the order of the points covers each edge once. Four vertices
// are sent as 1, 0, 2, 1, 3, 2, which draws the five edges of both triangles. The minimum length
// of 2 also keeps 2 * (n - 1) from wrapping on an empty strip.
void DrawStreamStripEdges(const WqVertexStreams* streams, const WqStreamStrips* strips,
                          const WqMatrix* matrices, int32_t matrixIndex) {
    DrawStreamLines(
        streams, strips, matrices, matrixIndex, 2, 2, [](uint32_t n) { return 2 * (n - 1); },
        [](uint8_t* p, const Decoded& d, uint32_t n, const auto& at) {
            p = LineVertex(p, d, at(1), 0.0f);
            p = LineVertex(p, d, at(0), 0.0f);
            for (uint32_t v = 2; v < n; ++v) {
                p = LineVertex(p, d, at(v), 0.0f);
                p = LineVertex(p, d, at(v - 1), 0.0f);
            }
        });
}

}  // namespace

void wqInitStreamState(WqStreamState* state) {
    std::memset(state, 0, sizeof *state);
}

// Takes the used slots from the lowest mask bit up and gives them consecutive places in the index
// group: mask 0xB means slots 0, 1 and 3 at places 0, 1 and 2. `vertexType` is added to, not set,
// so it must start at 0.
void wqDecodeStreams(WqStreamState* s, uint32_t* vertexType, const WqStreamStrips* strips,
                     const WqVertexStreams* streams) {
    uint32_t mask = strips->mask & 0xF;
    for (int32_t i = 0; i < strips->attributeCount && mask != 0; ++i) {
        const int slot = __builtin_ctz(mask);
        mask &= mask - 1;
        const WqStreamSlot& d = streams->slot[slot];
        const uint32_t e = d.elements;
        const auto at = static_cast<uint8_t>(i);
        // Slot 0 interleaves the position with an optional normal and weights, all reached through
        // one index.
        if (slot == 0) {
            uint8_t size;
            bool normal = false, two = false, four = false;
            // An element is 12 bytes of position, 12 more for a normal (bit 0x2), then 12 for two
            // bones and one weight (0x400) or 32 for four pairs of bone and weight (0x1000). Type
            // 0x1003 is therefore 12 + 12 + 32 = 56 bytes.
            switch (d.type) {
                case 1:
                    size = 12;
                    break;
                case 3:
                    size = 24, normal = true;
                    break;
                case 0x401:
                    size = 24, two = true;
                    break;
                case 0x403:
                    size = 36, normal = true, two = true;
                    break;
                case 0x1001:
                    size = 44, four = true;
                    break;
                case 0x1003:
                    size = 56, normal = true, four = true;
                    break;
                default:
                    // An unknown type is skipped, but its place in the index group still counts.
                    continue;
            }
            s->position = e;
            s->positionStride = size;
            s->positionIndex = at;
            *vertexType |= 0x180;
            if (normal) {
                s->normal = e + 12;
                s->normalStride = size;
                s->normalIndex = at;
                *vertexType |= 0x60;
            }
            if (two) {
                s->weights2 = e + (normal ? 24 : 12);
                *vertexType |= 0x600;
            }
            if (four) {
                s->weights4 = e + (normal ? 24 : 12);
                *vertexType |= 0x600;
            }
            continue;
        }
        switch (d.type) {
            case 2:
                // Slots are decoded in rising order, so a separate normal stream replaces the
                // normal found in slot 0.
                if (slot == 1) {
                    s->normal = e, s->normalStride = 12, s->normalIndex = at;
                    *vertexType |= 0x60;
                }
                break;
            case 8:
                if (slot <= 2) {
                    // The source colour is four floats, hence 16 bytes, while type bits 0x1C
                    // announce the packed 32-bit colour that the fill step writes.
                    s->colour = e, s->colourStride = 16, s->colourIndex = at;
                    *vertexType |= 0x1C;
                }
                break;
            case 0x20:
                s->texture = e, s->textureStride = 8, s->textureIndex = at;
                *vertexType |= 0x3;
                break;
            case 0x40:
                // No vertex type bits are set, because a GE vertex has room for one coordinate
                // pair; the second set is swapped in for the second layer.
                if (slot >= 2) {
                    s->texture2 = e, s->texture2Stride = 8, s->texture2Index = at;
                }
                break;
            case 0x60:
                s->texture = e, s->textureStride = 16, s->textureIndex = at;
                // Both coordinate sets share an element of 16 bytes, the second one 8 bytes in.
                s->texture2 = e + 8, s->texture2Stride = 16, s->texture2Index = at;
                *vertexType |= 0x3;
                break;
            default:
                break;
        }
    }
}

// Builds the list of distinct bones in the order they are first met. It goes through all elements
// of slot 0, whether or not a strip uses them, so the list holds for the whole mesh.
void wqCollectStreamBones(int32_t* count, int32_t bones[8], const WqStreamState* s,
                          uint32_t* vertexType, const WqVertexStreams* streams) {
    for (int j = 0; j < 8; ++j) {
        bones[j] = -1;
    }
    *count = 0;
    const bool four = s->weights4 != 0;
    const uint32_t base = four ? s->weights4 : s->weights2;
    if (base == 0) {
        return;
    }
    const auto take = [&](int32_t bone) {
        for (int j = 0; j < 8; ++j) {
            // The list fills from the front, so the first -1 means that the bone is new and this
            // is its place.
            if (bones[j] == -1) {
                bones[j] = bone;
                ++*count;
                return;
            }
            if (bones[j] == bone) {
                return;
            }
        }
    };
    const uint32_t elements = streams->slot[0].count;
    for (uint32_t e = 0; e < elements; ++e) {
        const uint32_t at = base + e * s->positionStride;
        if (four) {
            for (uint32_t p = 0; p < 4; ++p) {
                take(Read<int32_t>(at + 8 * p));
            }
        } else {
            take(Read<int32_t>(at));
            take(Read<int32_t>(at + 4));
        }
        // The list is full at eight bones, so looking further could add nothing.
        if (*count > 7) {
            break;
        }
    }
    if (*count >= 2) {
        *vertexType |= static_cast<uint32_t>(*count - 1) * 0x4000u;
    }
}

// Adds to `size`, which must therefore start at 0, and has to agree with the fields
// wqFillStreamArraysVertex writes. Three bones with texture, normal and position take 12 + 8 + 12
// + 12 = 44 bytes.
void wqStreamVertexSize(const WqStreamState* s, uint32_t* size, int32_t boneCount) {
    if (s->weights2 != 0 || s->weights4 != 0) {
        *size += 4 * static_cast<uint32_t>(boneCount);
    }
    if (s->texture != 0) {
        *size += 8;
    }
    if (s->colour != 0) {
        *size += 4;
    }
    if (s->normal != 0) {
        *size += 12;
    }
    if (s->position != 0) {
        *size += 12;
    }
}

// Translates the guest addresses once per mesh instead of once per vertex. Absent streams stay
// null, which is what the fill step tests.
void wqResolveStreams(WqStreamArrays* out, const WqStreamState* s) {
    const auto host = [](uint32_t address) {
        return address != 0 ? guest::toHost<const uint8_t>(address) : nullptr;
    };
    out->position = host(s->position);
    out->normal = host(s->normal);
    out->colour = host(s->colour);
    out->texture = host(s->texture);
    out->texture2 = host(s->texture2);
    out->weights2 = host(s->weights2);
    out->weights4 = host(s->weights4);
    out->state = *s;
}

// Writes one vertex in the GE's fixed order of weights, texture, colour, normal, position, and
// returns the place for the next one. `bones` must be the list whose matrices were loaded, or the
// weights would go to the wrong bones.
uint8_t* wqFillStreamArraysVertex(uint8_t* out, const WqStreamArrays* a, const uint16_t* g,
                                  const int32_t* bones, int32_t boneCount, bool second) {
    const WqStreamState& s = a->state;
    const auto element = [g](const uint8_t* base, uint8_t stride, uint8_t at) {
        return base + static_cast<size_t>(stride) * g[at];
    };
    if (a->weights4 != nullptr) {
        const uint8_t* e = element(a->weights4, s.positionStride, s.positionIndex);
        int32_t pairBones[4];
        float pairWeights[4];
        for (int p = 0; p < 4; ++p) {
            std::memcpy(&pairBones[p], e + 8 * p, 4);
            std::memcpy(&pairWeights[p], e + 8 * p + 4, 4);
        }
        for (int32_t j = 0; j < boneCount; ++j) {
            float w = 0.0f;
            for (int p = 0; p < 4; ++p) {
                if (pairBones[p] == bones[j]) {
                    w = pairWeights[p];
                    break;
                }
            }
            Put(out, w);
        }
    } else if (a->weights2 != nullptr) {
        const uint8_t* e = element(a->weights2, s.positionStride, s.positionIndex);
        int32_t ab[2];
        float w;
        std::memcpy(ab, e, 8);
        std::memcpy(&w, e + 8, 4);
        for (int32_t j = 0; j < boneCount; ++j) {
            Put(out, ab[0] == bones[j] ? w : (ab[1] == bones[j] ? 1.0f - w : 0.0f));
        }
    }
    if (a->texture != nullptr) {
        // The second set is used on request and when present; otherwise the first one stands in,
        // so the vertex size does not change.
        const uint8_t* t = second && a->texture2 != nullptr
                               ? element(a->texture2, s.texture2Stride, s.texture2Index)
                               : element(a->texture, s.textureStride, s.textureIndex);
        std::memcpy(out, t, 8);
        out += 8;
    }
    if (a->colour != nullptr) {
        float c[4];
        std::memcpy(c, element(a->colour, s.colourStride, s.colourIndex), 16);
        const uint32_t word = wqColourWord(c[0], c[1], c[2], c[3]);
        std::memcpy(out, &word, 4);
        out += 4;
    }
    if (a->normal != nullptr) {
        std::memcpy(out, element(a->normal, s.normalStride, s.normalIndex), 12);
        out += 12;
    }
    if (a->position != nullptr) {
        std::memcpy(out, element(a->position, s.positionStride, s.positionIndex), 12);
        out += 12;
    }
    return out;
}

// Resolves the streams again on each call, so a loop over many vertices does better to resolve
// once and call the array form.
uint8_t* wqFillStreamVertex(uint8_t* out, const WqStreamState* s, const uint16_t* g,
                            const int32_t* bones, int32_t boneCount, bool second) {
    WqStreamArrays a;
    wqResolveStreams(&a, s);
    return wqFillStreamArraysVertex(out, &a, g, bones, boneCount, second);
}

void wqDrawStreamedMesh(int32_t matrixIndex, uint32_t meshFlags, const WqMatrix* matrices,
                        const WqTableEntry* vertexList, const WqTableEntry* primList,
                        uint32_t renderFlags) {
    if (const WqStreamStrips* strips = StripsOf(primList)) {
        DrawStreamStrips(StreamsOf(vertexList), strips, matrices, matrixIndex, renderFlags,
                         meshFlags);
    }
}

// Neither of the flag arguments is read here or in wqDrawStreamedEdges: both displays look the
// same whatever the mesh and render flags are.
void wqDrawStreamedNormals(int32_t matrixIndex, uint32_t, const WqMatrix* matrices,
                           const WqTableEntry* vertexList, const WqTableEntry* primList, uint32_t) {
    if (const WqStreamStrips* strips = StripsOf(primList)) {
        DrawStreamNormalLines(StreamsOf(vertexList), strips, matrices, matrixIndex);
    }
}

void wqDrawStreamedEdges(int32_t matrixIndex, uint32_t, const WqMatrix* matrices,
                         const WqTableEntry* vertexList, const WqTableEntry* primList, uint32_t) {
    if (const WqStreamStrips* strips = StripsOf(primList)) {
        DrawStreamStripEdges(StreamsOf(vertexList), strips, matrices, matrixIndex);
    }
}
