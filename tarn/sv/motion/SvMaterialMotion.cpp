/*
 * Lays out writable copies of a model's materials, layers and layer matrices in one block, then
 * writes a motion's channel sets into those copies. SvMaterialMotionWorkSize and
 * SvMaterialMotionBindWork both count through countAll, and size and layout have to change
 * together. Binding stores the copies by list, then mesh, then entry, and records the first
 * position of each mesh, to which evaluation adds the entry number. SvMaterialMotionCheck has to
 * accept the tracks first, because SvMaterialMotionEval follows their indices without testing them
 * against the chunk.
 */
#include "tarn/sv/motion/SvMaterialMotion.h"

#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/model/SvModelData.h"

namespace {

uint32_t align16(uint32_t v) {
    return (v + 15u) & ~15u;
}

const SvMaterialEntry* entriesOf(const SvMeshRecord& m, int k) {
    return m.listCount[k] ? SvDataPtr(m.lists[k], m.listCount[k]) : nullptr;
}

// Materials and layers of the three lists of every mesh.
void countAll(const SvMeshRecord* meshes, int n, int (&materials)[3], int (&layers)[3]) {
    for (int k = 0; k < 3; ++k) {
        materials[k] = layers[k] = 0;
        for (int i = 0; i < n; ++i) {
            const SvMaterialEntry* e = entriesOf(meshes[i], k);
            for (int p = 0; e && p < meshes[i].listCount[k]; ++p) {
                // An entry without a material still counts, since binding gives it a place in the
                // entry and material arrays; it just adds no layers. The cap of eight layers has
                // to match the one in SvMaterialMotionBindWork.
                ++materials[k];
                if (const SvMaterial* m = SvDataPtr(e[p].material))
                    layers[k] += m->layerCount < 8 ? m->layerCount : 8;
            }
        }
    }
}

struct MeshTrack {
    int16_t counts[3];
    uint16_t reserved[5];
    guest::GuestPtr<const int16_t> lists[3];
    uint32_t reserved2;
};
static_assert(sizeof(MeshTrack) == 32);

struct MaterialTrack {
    uint32_t reserved;
    int16_t set;
    uint8_t reserved2[5];
    int8_t layerCount;
    guest::GuestPtr<const int16_t> layers;
    uint32_t reserved3[4];
};
static_assert(sizeof(MaterialTrack) == 32 && offsetof(MaterialTrack, layerCount) == 11);

struct LayerTrack {
    uint32_t flags;
    int16_t set;
    uint16_t reserved;
    int16_t matrixSet;
    uint16_t reserved2[3];
};
static_assert(sizeof(LayerTrack) == 16);

class Inside {
  public:
    explicit Inside(const SvChunkHeader* chunk)
        : lo_(guest::toGuest(chunk)), hi_(lo_ + SvChunkExtent(chunk)) {}
    template <class T>
    bool has(uint32_t base, int64_t index) const {
        // The address is worked out in 64 bits so that a large index cannot wrap. Testing the
        // alignment of the base is enough, as the size of a type is a multiple of its alignment.
        const uint64_t at = uint64_t(base) + uint64_t(index) * sizeof(T);
        return index >= 0 && base % alignof(T) == 0 && at >= lo_ && at + sizeof(T) <= hi_;
    }

  private:
    uint64_t lo_, hi_;
};

// The set evaluated into a record of `words` floats, its pointer words [from, to) kept.
void evalKeeping(void* record, int words, const SvChannelSet* set, float t, float end, int from,
                 int to) {
    // SvEvalChannelSet writes any slot its mask names, so it runs on a copy and the pointer words
    // are left out when copying back. Starting from the record's own words keeps the slots the
    // mask leaves clear. The array bounds `words` at 40, the larger of the two sizes used below.
    float work[40];
    std::memcpy(work, record, size_t(words) * 4);
    SvEvalChannelSet(work, set, t, end, words);
    for (int w = 0; w < words; ++w)
        if (w < from || w >= to)
            std::memcpy(static_cast<uint8_t*>(record) + 4 * w, &work[w], 4);
}

}  // namespace

uint32_t SvMaterialMotionWorkSize(const SvMeshRecord* meshes, int n) {
    int materials[3], layers[3];
    countAll(meshes, n, materials, layers);
    // Three 16-bit indices a mesh, rounded up to 16, plus the 64-byte work header: 5 meshes need
    // 30, rounded to 32, so 96 bytes. Each material then pays for an entry and a material copy,
    // each layer for a layer copy and a matrix.
    uint32_t size = align16(uint32_t(n) * 6u) + 64u;
    for (int k = 0; k < 3; ++k)
        size += uint32_t(materials[k]) * 192u + uint32_t(layers[k]) * 128u;
    return size;
}

int SvMaterialMotionBindWork(SvMaterialMotionWork* w, const SvMeshRecord* meshes, int n) {
    int materials[3], layers[3];
    countAll(meshes, n, materials, layers);
    const int totalMaterials = materials[0] + materials[1] + materials[2];
    const int totalLayers = layers[0] + layers[1] + layers[2];
    auto* base = reinterpret_cast<uint8_t*>(w);
    *w = SvMaterialMotionWork{};
    w->materials = totalMaterials;
    w->layers = totalLayers;
    // The block holds the header, the three index arrays end to end, then entries, materials,
    // layers and matrices. With 5 meshes the index arrays start at 64, 74 and 84, and the entries
    // at 96.
    uint8_t* at = base + 64;
    for (int k = 0; k < 3; ++k)
        w->index[k] = guest::GuestPtr<int16_t>(reinterpret_cast<int16_t*>(at + 2 * n * k));
    at += align16(uint32_t(n) * 6u);
    auto* entries = reinterpret_cast<SvMaterialEntry*>(at);
    auto* copies = reinterpret_cast<SvMaterial*>(entries + totalMaterials);
    auto* layerCopies = reinterpret_cast<SvMaterialLayer*>(copies + totalMaterials);
    auto* matrices = reinterpret_cast<SvMatrix*>(layerCopies + totalLayers);
    w->entries = guest::GuestPtr<SvMaterialEntry>(entries);
    w->materialCopies = guest::GuestPtr<SvMaterial>(copies);
    w->layerCopies = guest::GuestPtr<SvMaterialLayer>(layerCopies);
    w->matrices = guest::GuestPtr<SvMatrix>(matrices);
    int material = 0, layer = 0;
    for (int k = 0; k < 3; ++k) {
        // Where a list begins is also where the one before it ends; evaluation uses this to bound
        // the last mesh of a list.
        w->firstMaterial[k] = material;
        w->firstLayer[k] = layer;
        for (int i = 0; i < n; ++i) {
            // Written even for a mesh with an empty list. Its value then equals the next mesh's,
            // which makes the range between them empty.
            w->index[k].get()[i] = int16_t(material);
            const SvMaterialEntry* e = entriesOf(meshes[i], k);
            for (int p = 0; e && p < meshes[i].listCount[k]; ++p, ++material) {
                entries[material] = e[p];
                const SvMaterial* m = SvDataPtr(e[p].material);
                if (!m) {
                    // The entry keeps its place so that later positions still match the source
                    // lists. Its material copy is passed over, and no layer is used up, just as
                    // countAll counted it.
                    entries[material].material = nullptr;
                    continue;
                }
                // This copy still holds the model's own layer pointers; the loop below replaces
                // them one by one with pointers to the layer copies.
                copies[material] = *m;
                entries[material].material = guest::GuestPtr<const SvMaterial>(&copies[material]);
                const int count = m->layerCount < 8 ? m->layerCount : 8;
                for (int l = 0; l < count; ++l, ++layer) {
                    const SvMaterialLayer* src = SvDataPtr(m->layers[l]);
                    if (src)
                        layerCopies[layer] = *src;
                    else
                        layerCopies[layer] = SvMaterialLayer{};
                    // Each counted layer gets a matrix of its own, the identity where the model
                    // has none, so that evaluation has somewhere to write without touching the
                    // model.
                    const SvMatrix* mtx = src ? SvDataPtr(src->matrix) : nullptr;
                    if (mtx)
                        matrices[layer] = *mtx;
                    else
                        SvMtxIdentity(&matrices[layer]);
                    layerCopies[layer].matrix = guest::GuestPtr<const SvMatrix>(&matrices[layer]);
                    copies[material].layers[l] =
                        guest::GuestPtr<const SvMaterialLayer>(&layerCopies[layer]);
                }
            }
        }
    }
    return 1;
}

const SvMaterialEntry* SvMaterialMotionEntries(const SvMaterialMotionWork* w, int k, int mesh) {
    if (!w || k < 0 || k > 2 || mesh < 0)
        return nullptr;
    // The work does not store its mesh count, so the caller keeps `mesh` below the count used at
    // binding. A mesh with an empty list gets the position where the next entries start, so reads
    // have to be bounded by the mesh's own list count.
    const int first = w->index[k].get()[mesh];
    return first >= 0 && first < w->materials ? &w->entries.get()[first] : nullptr;
}

int SvMaterialMotionCheck(const SvMaterialMotionTracks* d, const SvChunkHeader* chunk) {
    if (!d || !chunk || d->meshCount < 0)
        return 0;
    const Inside in(chunk);
    // A negative index stands for no set and passes. Otherwise the record must lie inside the
    // chunk before the set it holds is checked.
    auto setOk = [&](const guest::GuestPtr<const SvChannelSet>& sets, int index) {
        return index < 0 || (in.has<SvChannelSet>(sets.address(), index) &&
                             SvChannelSetCheckAt(sets.address() + 16u * uint32_t(index), chunk, 0));
    };
    for (int r = 0; r < d->meshCount; ++r) {
        // At each level the record or index is tested before it is read: mesh track, list entry,
        // material track, layer index, layer track. Moving a read above its test would let a bad
        // index reach outside the chunk.
        if (!in.has<MeshTrack>(d->meshes.address(), r))
            return 0;
        const auto& mt = reinterpret_cast<const MeshTrack*>(d->meshes.get())[r];
        for (int k = 0; k < 3; ++k) {
            if (mt.counts[k] < 0)
                return 0;
            for (int p = 0; p < mt.counts[k]; ++p) {
                if (!in.has<int16_t>(mt.lists[k].address(), p))
                    return 0;
                const int ti = mt.lists[k].get()[p];
                if (ti < 0)
                    continue;
                if (!in.has<MaterialTrack>(d->materialTracks.address(), ti))
                    return 0;
                const auto& track =
                    reinterpret_cast<const MaterialTrack*>(d->materialTracks.get())[ti];
                if (!setOk(d->materialSets, track.set) || track.layerCount < 0)
                    return 0;
                for (int l = 0; l < track.layerCount; ++l) {
                    if (!in.has<int16_t>(track.layers.address(), l))
                        return 0;
                    const int li = track.layers.get()[l];
                    if (li < 0)
                        continue;
                    if (!in.has<LayerTrack>(d->layerTracks.address(), li))
                        return 0;
                    const auto& lt = reinterpret_cast<const LayerTrack*>(d->layerTracks.get())[li];
                    if (!setOk(d->layerSets, lt.set) || !setOk(d->matrixSets, lt.matrixSet))
                        return 0;
                }
            }
        }
    }
    return 1;
}

int SvMaterialMotionEval(SvMaterialMotionWork* w, int meshCount, const SvMaterialMotionTracks* d,
                         float t) {
    if (!w || !d)
        return 0;
    // The motion and the instance may differ in mesh count; the smaller one keeps both the tracks
    // and the index arrays in range.
    const int meshes = d->meshCount < meshCount ? d->meshCount : meshCount;
    const auto* tracks = reinterpret_cast<const MeshTrack*>(d->meshes.get());
    for (int r = 0; r < meshes; ++r)
        for (int k = 0; k < 3; ++k)
            for (int p = 0; p < tracks[r].counts[k]; ++p) {
                const int ti = tracks[r].lists[k].get()[p];
                // With a first index of 7, entry 2 lands on slot 9. If the next mesh starts at 9,
                // that entry is beyond this mesh and is skipped below instead of changing its
                // neighbour's material.
                const int slot = w->index[k].get()[r] + p;
                // The next mesh's first index ends this mesh's entries.
                const int end = r + 1 < meshCount ? w->index[k].get()[r + 1]
                                : k < 2           ? w->firstMaterial[k + 1]
                                                  : w->materials;
                if (ti < 0 || slot >= end || slot >= w->materials)
                    continue;
                SvMaterial* m = &w->materialCopies.get()[slot];
                const auto& mt =
                    reinterpret_cast<const MaterialTrack*>(d->materialTracks.get())[ti];
                // Words 4 to 11 are the eight layer pointers set at binding; they have to survive
                // a channel set that names those slots. For a layer below, word 10 is kept in the
                // same way.
                if (mt.set >= 0)
                    evalKeeping(m, 40, &d->materialSets.get()[mt.set], t, d->end, 4, 12);
                for (int l = 0; l < mt.layerCount && l < m->layerCount && l < 8; ++l) {
                    const int li = mt.layers.get()[l];
                    auto* layer = const_cast<SvMaterialLayer*>(SvDataPtr(m->layers[l]));
                    if (li < 0 || !layer)
                        continue;
                    const auto& lt = reinterpret_cast<const LayerTrack*>(d->layerTracks.get())[li];
                    if (lt.set >= 0)
                        evalKeeping(layer, 16, &d->layerSets.get()[lt.set], t, d->end, 10, 11);
                    // The mask joins the scale, rotate and translate bits tested below. With none
                    // of them set, the matrix stays as it was.
                    if (lt.matrixSet < 0 || !(lt.flags & 0x1c000000u))
                        continue;
                    // Neutral start, since the channel set leaves unnamed slots alone: no
                    // translation, the identity quaternion and unit scale.
                    float pose[12] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1};
                    SvEvalChannelSet(pose, &d->matrixSets.get()[lt.matrixSet], t, d->end, 12);
                    auto* mtx = const_cast<SvMatrix*>(SvDataPtr(layer->matrix));
                    if (!mtx)
                        continue;
                    // Rebuilt from the identity at each evaluation, so that transforms do not pile
                    // up from one call to the next.
                    SvMtxIdentity(mtx);
                    if (lt.flags & 0x04000000u)
                        for (int c = 0; c < 4; ++c) {
                            // The matrix is still the identity here, so scaling its first three
                            // rows changes just their diagonal terms.
                            mtx->m[0][c] *= pose[8];
                            mtx->m[1][c] *= pose[9];
                            mtx->m[2][c] *= pose[10];
                        }
                    if (lt.flags & 0x08000000u) {
                        SvQuat q;
                        // This bit says that slots 4 to 7 hold a quaternion; without it slots 4 to
                        // 6 are angles in radians.
                        if (lt.flags & 0x02000000u) {
                            q = {pose[4], pose[5], pose[6], pose[7]};
                        } else {
                            const SvVector e = {pose[4], pose[5], pose[6], 1};
                            SvQuatFromRadXYZ(&q, &e);
                        }
                        SvMtxRotateQuat(mtx, mtx, &q);
                    }
                    if (lt.flags & 0x10000000u) {
                        const SvVector tr = {pose[0], pose[1], pose[2], 1};
                        SvMtxTranslateInPlace(mtx, &tr);
                    }
                    layer->flags |= 1u;
                }
            }
    return 0;
}
