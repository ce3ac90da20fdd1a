/*
 * Turns tagged chunks into the records the model code works on: lights, models with up to four
 * levels of detail, shape targets and morph motions. A child iterator walks each container,
 * ownData hands out a chunk's own bytes once their size and alignment hold, and the loaders report
 * an error and return 0 when something does not fit. Light data is copied, but model, shape and
 * morph records keep pointers into their chunks, which must therefore outlive them. Bind checks
 * the records that drawing will reach, and its streams are given back through ReleaseStreams or
 * Unbind.
 */
#include "tarn/sv/model/SvModelData.h"

#include <cmath>
#include <cstring>
#include <new>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvGeScreen.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/model/SvModelDraw.h"

namespace {

constexpr int kErrAllocation = 2;
constexpr int kErrModel = 11;
constexpr int kErrLight = 17;
constexpr int kErrLocalMemory = 25;
constexpr int kErrShape = 76;
constexpr int kErrMorph = 79;
constexpr int kErrMorphTarget = 81;

// The children of a chunk, walked inside its data area up to "EOFC"; a header that does not
// fit ends the walk (broken() tells).
class Children {
  public:
    explicit Children(SvChunkHeader* c) {
        if (!c || !SvChunkHeaderSane(c)) {
            broken_ = true;
            return;
        }
        // The data area is the outer bound for all children; next() measures each child against
        // end_.
        uint8_t* data = reinterpret_cast<uint8_t*>(c) + c->dataOffset;
        end_ = data + c->size;
        // Version 0 has no own-data size, so its children start at the data itself. In later
        // versions they follow the own data: size 96 with ownSize 32 leaves 64 bytes of children.
        // Equal sizes mean no children.
        if (SvChunkVersion(c) == 0)
            pos_ = c->size ? data : end_;
        else
            pos_ = c->ownSize < c->size ? data + c->ownSize : end_;
    }
    SvChunkHeader* next() {
        // Fewer than 16 bytes cannot hold a header. This is a normal end, not a broken list, so an
        // area without "EOFC" is accepted.
        if (!pos_ || end_ - pos_ < 16)
            return nullptr;
        // Header fields are read as 32-bit words in place, so a preceding chunk of uneven length
        // makes the rest unreadable.
        if (reinterpret_cast<uintptr_t>(pos_) % 4 != 0) {
            broken_ = true;
            return nullptr;
        }
        if (std::memcmp(pos_, "EOFC", 4) == 0)
            return nullptr;
        auto* c = reinterpret_cast<SvChunkHeader*>(pos_);
        const uint32_t minHeader = SvChunkVersion(c) ? kSvChunkHeaderSizeV1 : kSvChunkHeaderSizeV0;
        // The tests run in this order because ownSize may be read only once the longer header is
        // known to fit. The 64-bit sum cannot wrap, and the minimum header size makes every step
        // move forward, so the walk ends.
        if (c->dataOffset < minHeader ||
            uint64_t(c->dataOffset) + c->size > uint64_t(end_ - pos_) ||
            (SvChunkVersion(c) && c->ownSize > c->size)) {
            broken_ = true;
            return nullptr;
        }
        // pos_ moves on success alone; after an end or a broken header, further calls answer null
        // again.
        pos_ += uint64_t(c->dataOffset) + c->size;
        return c;
    }
    bool broken() const { return broken_; }

  private:
    uint8_t* pos_ = nullptr;
    uint8_t* end_ = nullptr;
    bool broken_ = false;
};

SvChunkHeader* firstChildTagged(SvChunkHeader* parent, const char* tag) {
    // Looks at direct children; a tag nested deeper is not found.
    Children list(parent);
    while (SvChunkHeader* c = list.next())
        if (SvChunkIsTag(c, tag))
            return c;
    return nullptr;
}

// The own data of a resolved chunk when it holds at least `bytes`.
uint8_t* ownData(SvChunkHeader* c, uint32_t bytes) {
    // Resolving comes before the size and pointer are read. A request for 0 bytes accepts a chunk
    // of any size.
    SvResolveChunk(c);
    if (SvChunkOwnDataSize(c) < bytes)
        return nullptr;
    uint8_t* p = SvChunkOwnData(c);
    // Callers cast the result to structures with 32-bit members, hence the alignment test.
    return p && reinterpret_cast<uintptr_t>(p) % 4 == 0 ? p : nullptr;
}

uint32_t headerWordOf(SvChunkHeader* hmdl) {
    SvChunkHeader* svmd = firstChildTagged(hmdl, "SVMD");
    SvChunkHeader* svms = svmd ? firstChildTagged(svmd, "SVMS") : nullptr;
    if (!svms || SvChunkOwnDataSize(svms) < 4)
        return 0;
    uint32_t w;
    std::memcpy(&w, SvChunkOwnData(svms), 4);
    // The chunk is not resolved on this path, so a word still in the other byte order is swapped
    // in the local copy and the chunk stays untouched.
    if (svms->flags & kSvChunkEndianPending)
        w = __builtin_bswap32(w);
    return w;
}

// The header word of the first "SVMS", or 0 with "Bad model data." for a chunk that is no
// "HMDL".
uint32_t checkedHeaderWord(SvChunkHeader* chunk, bool typeBits) {
    if (!chunk || !SvChunkHeaderSane(chunk) || !SvChunkIsTag(chunk, "HMDL")) {
        SvReportError(3, kErrModel);
        return 0;
    }
    // The data type and subtype are read from chunks whose low four flag bits are 7; the
    // single-bit queries pass false and accept the others as well.
    if (typeBits && (chunk->flags & 0xF) != 7) {
        SvReportError(3, kErrModel);
        return 0;
    }
    return headerWordOf(chunk);
}

int countSvmd(SvChunkHeader* c) {
    Children list(c);
    int n = 0;
    while (SvChunkHeader* k = list.next())
        if (SvChunkIsTag(k, "SVMD"))
            ++n;
    return n;
}

int kindOfHeader(uint32_t word) {
    // The kind sits in the top four bits: a word of 0x20000000 gives kind 4, while 0 and 1 both
    // give kind 1 and anything from 5 up gives 0.
    switch (word >> 28) {
        case 0:
        case 1:
            return 1;
        case 2:
            return 4;
        case 3:
            return 3;
        case 4:
            return 2;
        default:
            return 0;
    }
}

const SvMeshStructure* firstMeshOfType1(const SvModelData* r) {
    // Reports the error itself, so the getters built on it merely turn null into their own empty
    // answer.
    if (!r || r->dataType != 1) {
        SvReportError(3, kErrModel);
        return nullptr;
    }
    return SvModelData::Mesh(r, 0);
}

uint32_t copyToLocal(uint32_t source, uint32_t bytes, bool* failed) {
    SvDevice* d = SvGetDevice();
    // Without a device the block is 0, which takes the same error path as a failed allocation.
    const uint32_t block = d ? SvDeviceAllocFrameMemory(d, bytes) : 0;
    if (!block || !guest::isValid(source, bytes)) {
        SvReportError(3, kErrLocalMemory);
        // A block allocated for a source outside guest memory has to go back here, as the caller
        // receives 0 and could not free it.
        if (block)
            SvDeviceFreeFrameMemory(d, block);
        *failed = true;
        return 0;
    }
    std::memcpy(guest::toHost(block), guest::toHost(source), bytes);
    return block;
}

}  // namespace

// ---- Light record ----

void SvLightData::Clear(SvLightData* r) {
    std::memset(r, 0, sizeof *r);
}

int SvLightData::Copy(SvLightData* dst, const SvLightData* src) {
    // A null source clears the destination; the answer is 1 in both cases.
    if (src)
        std::memcpy(dst, src, sizeof *dst);
    else
        Clear(dst);
    return 1;
}

int SvLightData::Load(SvLightData* r, SvChunkHeader* chunk) {
    // Clearing first means a failed load leaves an all-zero record, not the previous light.
    Clear(r);
    SvChunkHeader* svli = nullptr;
    if (chunk && SvChunkHeaderSane(chunk) && SvChunkIsTag(chunk, "HLIT")) {
        Children list(chunk);
        svli = list.next();
    }
    const uint8_t* own = svli && SvChunkIsTag(svli, "SVLI") ? ownData(svli, sizeof *r) : nullptr;
    if (!own) {
        SvReportError(3, kErrLight);
        return 0;
    }
    std::memcpy(r, own, sizeof *r);
    // Kind 1 is type 3 of GetType. Its vector is stored negated, as SetDirection does: (1, 2, 3)
    // becomes (-1, -2, -3) with w 1. The ranges from the chunk are replaced by fixed values.
    if ((r->kind & 0xFF) == 1) {
        r->vector = {-r->vector.x, -r->vector.y, -r->vector.z, 1.0f};
        r->nearSq = r->farSq = r->nearRange = 0.0f;
        r->farRange = 1.0f;
    }
    return 1;
}

int SvLightData::GetType(const SvLightData* r) {
    // The type is in the low byte of kind; a byte not listed gives 0.
    switch (r->kind & 0xFF) {
        case 5:
            return 1;
        case 6:
            return 2;
        case 1:
            return 3;
        case 2:
            return 4;
        case 18:
            return 5;
        default:
            return 0;
    }
}

void SvLightData::SetType(SvLightData* r, int type) {
    // Indexed by type, the inverse of GetType: type 3 writes kind 1, type 5 writes 18. Types
    // outside 1 to 5 write 0, and the upper 24 bits of kind are kept.
    static const uint8_t kinds[6] = {0, 5, 6, 1, 2, 18};
    const uint32_t kind = type >= 1 && type <= 5 ? kinds[type] : 0;
    r->kind = (r->kind & ~0xFFu) | kind;
}

void SvLightData::SetPosition(SvLightData* r, const SvVector* v) {
    // Position and direction share one vector, so the later of the two setters wins.
    r->vector = {v->x, v->y, v->z, 1.0f};
}

void SvLightData::SetDirection(SvLightData* r, const SvVector* v) {
    r->vector = {-v->x, -v->y, -v->z, 1.0f};
}

void SvLightData::SetColorA(SvLightData* r, const float* c) {
    // The caller must supply four floats.
    std::memcpy(r->colourA, c, 16);
}

void SvLightData::SetColorB(SvLightData* r, const float* c) {
    std::memcpy(r->colourB, c, 16);
}

void SvLightData::SetRange(SvLightData* r, float nearRange, float farRange) {
    r->nearRange = nearRange;
    r->farRange = farRange;
    // The squares are stored beside the ranges and have to change with them: ranges 2 and 10 store
    // 4 and 100.
    r->nearSq = nearRange * nearRange;
    r->farSq = farRange * farRange;
}

// ---- Model data ----

const SvMeshStructure* SvModelData::Mesh(const SvModelData* r, int lod) {
    // A level between lodCount and 3 passes this test but gives null, because Bind starts from a
    // cleared record.
    if (!r || lod < 0 || lod >= 4)
        return nullptr;
    return r->mesh[lod];
}

const SvNodeRecord* SvModelData::Nodes(const SvMeshStructure* m) {
    // Like the accessors after it, answers null for a null level as well as for an array outside
    // guest memory, so one test covers both.
    return m ? SvDataPtr(m->nodes, m->nodeCount) : nullptr;
}

const uint16_t* SvModelData::NodeFlags(const SvMeshStructure* m) {
    return m ? SvDataPtr(m->nodeFlags, m->nodeCount) : nullptr;
}

const SvJointPose* SvModelData::RestPoses(const SvMeshStructure* m) {
    return m ? SvDataPtr(m->restPoses, m->nodeCount) : nullptr;
}

const SvMeshRecord* SvModelData::Meshes(const SvMeshStructure* m) {
    return m && m->meshCount ? SvDataPtr(m->meshes, m->meshCount) : nullptr;
}

const SvNodeLink* SvModelData::Links(const SvNodeRecord* n, int* count) {
    // Flag, count and pointer must all agree. The count is set to 0 whenever the answer is null,
    // so a caller may loop on the count alone.
    const SvNodeLink* links = n && (n->flags & kSvNodeLinked) && n->linkCount
                                  ? SvDataPtr(n->links, n->linkCount)
                                  : nullptr;
    *count = links ? n->linkCount : 0;
    return links;
}

const int16_t* SvModelData::NodeList(const SvNodeRecord* n, int* count) {
    const int16_t* list = n && (n->flags & kSvNodeListed) && n->nodeListCount
                              ? SvDataPtr(n->nodeList, n->nodeListCount)
                              : nullptr;
    *count = list ? n->nodeListCount : 0;
    return list;
}

namespace {

// Linked palette entries and node lists lie in guest memory and name nodes of the level.
bool nodeListsSound(const SvMeshStructure* m) {
    const SvNodeRecord* nodes = SvModelData::Nodes(m);
    // The sign is tested before the cast, which would turn -1 into a large unsigned number.
    const auto inside = [m](int i) { return i >= 0 && uint32_t(i) < m->nodeCount; };
    for (uint32_t i = 0; nodes && i < m->nodeCount; ++i) {
        const SvNodeRecord& n = nodes[i];
        int count = 0;
        const SvNodeLink* links = SvModelData::Links(&n, &count);
        // Links answers null both for no list and for an unreadable one; a list that is declared
        // and not empty tells the second case apart.
        if ((n.flags & kSvNodeLinked) && n.linkCount && !links)
            return false;
        for (int k = 0; k < count; ++k)
            if (!inside(links[k].source) || !inside(links[k].target))
                return false;
        const int16_t* list = SvModelData::NodeList(&n, &count);
        if ((n.flags & kSvNodeListed) && n.nodeListCount && !list)
            return false;
        for (int k = 0; k < count; ++k)
            if (!inside(list[k]))
                return false;
    }
    return true;
}

// Every record a mesh's material lists reach lies in guest memory, each primitive list's
// vertices inside the level's vertex count and its palette pairs inside the node count.
bool meshesSound(const SvMeshStructure* m, uint32_t vertexCount, uint32_t* passFlags) {
    // Index data is not looked at here; SvDrawMaterialListSimple tests each index as it draws.
    if (!m->meshCount)
        return true;
    const SvMeshRecord* meshes = SvModelData::Meshes(m);
    // Drawing uses the mesh index to read node flags and node matrices, so there may not be more
    // meshes than nodes.
    if (!meshes || m->meshCount > m->nodeCount)
        return false;
    // List k of a mesh belongs to draw pass k; one non-empty list is enough to mark the model as
    // having that pass.
    static constexpr uint32_t kPassFlag[3] = {kSvModelOpaque, kSvModelAlpha, kSvModelBlend};
    for (uint32_t i = 0; i < m->meshCount; ++i)
        for (int k = 0; k < 3; ++k) {
            const uint16_t n = meshes[i].listCount[k];
            if (!n)
                continue;
            *passFlags |= kPassFlag[k];
            const SvMaterialEntry* entries = SvDataPtr(meshes[i].lists[k], n);
            if (!entries)
                return false;
            for (uint16_t e = 0; e < n; ++e) {
                const SvMaterial* mat = SvDataPtr(entries[e].material);
                // A material has room for eight layer pointers, so a larger count would make the
                // loop below read past them.
                if (!mat || mat->layerCount > 8)
                    return false;
                for (int l = 0; l < mat->layerCount; ++l)
                    if (!SvDataPtr(mat->layers[l]))
                        return false;
                const uint16_t pc = entries[e].primCount;
                const SvPrimList* prims = pc ? SvDataPtr(entries[e].prims, pc) : nullptr;
                if (pc && !prims)
                    return false;
                for (uint16_t q = 0; q < pc; ++q) {
                    const SvPrimList& pl = prims[q];
                    // Taken in 64 bits because the first vertex is a full 32-bit value. First
                    // vertex 40 with 10 vertices needs a level of at least 50.
                    if (uint64_t(pl.firstVertex) + pl.vertexCount > vertexCount)
                        return false;
                    if (pl.pairCount < 0)
                        return false;
                    const int16_t* pairs =
                        pl.pairCount ? SvDataPtr(pl.pairs, uint64_t(pl.pairCount) * 2) : nullptr;
                    if (pl.pairCount && !pairs)
                        return false;
                    // Each pair is a palette index followed by a bone slot. The index must be
                    // below the node count and the slot between 0 and 7.
                    for (int16_t p = 0; p < pl.pairCount; ++p)
                        if (pairs[2 * p] < 0 || uint32_t(pairs[2 * p]) >= m->nodeCount ||
                            pairs[2 * p + 1] < 0 || pairs[2 * p + 1] >= 8)
                            return false;
                }
            }
        }
    return true;
}

}  // namespace

int SvModelData::Bind(SvModelData* r, SvChunkHeader* structure, SvChunkHeader* geometry,
                      uint32_t options) {
    // Every later early return leaves the fields not yet filled at zero or null.
    std::memset(r, 0, sizeof *r);
    r->words[2] = 1;
    if (!structure || !SvChunkHeaderSane(structure) || !SvChunkIsTag(structure, "HMDL")) {
        SvReportError(3, kErrModel);
        return 0;
    }
    // Any other nibble leaves dataType at 0; the levels are still read, but the type test further
    // down then ends the bind with 0.
    if ((structure->flags & 0xF) == 7) {
        const uint32_t w = headerWordOf(structure);
        // A header word ending in 0x21 gives data type 1 and subtype 2.
        r->dataType = int16_t(w & 0xF);
        r->subType = uint16_t((w >> 4) & 0xF);
    } else {
        SvReportError(3, kErrModel);
    }
    const uint32_t nibble = structure->flags & 0xF;
    if (nibble >= 4 && nibble <= 7)
        r->flags |= nibble & 7;
    if (geometry) {
        // Structure and geometry may come from two chunks, whose levels are then paired by
        // position, so both need the same number of "SVMD" children.
        if (!SvChunkHeaderSane(geometry) || countSvmd(structure) != countSvmd(geometry)) {
            SvReportError(3, kErrModel);
            return 0;
        }
    } else {
        geometry = structure;
    }
    Children sList(structure), gList(geometry);
    int lods = 0;
    // The two walks advance together; the first child that is not an "SVMD" in either ends the
    // levels, and a fifth level is ignored.
    while (lods < 4) {
        SvChunkHeader* s = sList.next();
        SvChunkHeader* g = gList.next();
        if (!s || !g || !SvChunkIsTag(s, "SVMD") || !SvChunkIsTag(g, "SVMD"))
            break;
        SvChunkHeader* svms = firstChildTagged(s, "SVMS");
        if (!svms) {
            SvReportError(3, kErrModel);
            return 0;
        }
        // Geometry may be missing at this point. The stream checks below reject that as soon as
        // the descriptor counts any index or vertex.
        SvChunkHeader* svmg = firstChildTagged(g, "SVMG");
        auto* mesh = reinterpret_cast<SvMeshStructure*>(ownData(svms, sizeof(SvMeshStructure)));
        uint8_t* block = svmg ? ownData(svmg, 4) : nullptr;
        // The record is used in place, so mesh points into the structure chunk. The limit is 65536
        // nodes.
        if (!mesh || mesh->nodeCount > 0x10000u) {
            SvReportError(3, kErrModel);
            return 0;
        }
        r->mesh[lods] = mesh;
        r->geometry[lods] = block;
        if (const auto* desc = SvDataPtr(mesh->descriptor))
            r->format[lods] = SvVertexFormatFind(desc->declaration);
        // These flags come from the counts in the nodes; meshesSound later adds those found in the
        // material lists.
        if (const SvNodeRecord* nodes = Nodes(mesh))
            for (uint32_t i = 0; i < mesh->nodeCount; ++i) {
                if (nodes[i].opaqueCount)
                    r->flags |= kSvModelOpaque;
                if (nodes[i].alphaCount)
                    r->flags |= kSvModelAlpha;
                if (nodes[i].blendCount)
                    r->flags |= kSvModelBlend;
            }
        ++lods;
    }
    if (lods == 0) {
        SvReportError(3, kErrModel);
        return 0;
    }
    r->lodCount = int16_t(lods);
    r->currentMesh = r->mesh[0];
    r->currentStream = &r->stream[0];
    r->draw = SvModelDrawPass;
    // Depths are negative in front of the view, so the limits fall: a scaled depth of -100 lies
    // beyond -50 but not -200 and selects level 1. The fourth value is not compared by the
    // selection.
    if (lods > 1) {
        r->flags |= kSvModelMultiLod;
        r->lodDistance[0] = -50.0f;
        r->lodDistance[1] = -200.0f;
        r->lodDistance[2] = -500.0f;
        r->lodDistance[3] = 0.0f;
    }
    const bool local = (options & 2) != 0;
    // Set before any copy is made, so that ReleaseStreams can free the copies already held if a
    // later level fails.
    if (local)
        r->flags |= kSvModelLocalCopy;
    if (r->dataType != 1) {
        SvReportError(3, kErrModel);
        return 0;
    }
    for (int i = 0; i < lods; ++i) {
        const SvMeshStructure* m = r->mesh[i];
        const SvGeometryDescriptor* d = SvDataPtr(m->descriptor);
        uint32_t passFlags = 0;
        // Nothing below uses a level until its descriptor, material lists and node lists have
        // passed.
        if (m->descriptorType != 1 || !d || !meshesSound(m, d->vertexCount, &passFlags) ||
            !nodeListsSound(m)) {
            SvReportError(3, kErrModel);
            return 0;
        }
        r->flags |= passFlags;
        SvStreamRecord& st = r->stream[i];
        st.declaration = d->declaration;
        const uint8_t* block = r->geometry[i];
        const uint32_t base = block ? guest::toGuest(block) : 0;
        // Offsets in the descriptor count from the start of the geometry block. Without a block
        // the addresses stay 0.
        st.indexSource = base ? base + d->indexOffset : 0;
        st.vertexSource = base ? base + d->vertexOffset : 0;
        // Products are formed in 64 bits, and the limit of 0x01000000 bytes per array (16 MiB)
        // makes the later casts to 32 bits exact.
        const uint64_t indexBytes = uint64_t(d->indexCount) * 2;
        const uint64_t vertexBytes = uint64_t(d->vertexCount) * d->stride;
        // Index and vertex data must lie in guest memory before anything reads them.
        if ((d->indexCount && (!base || indexBytes > 0x01000000u ||
                               !guest::isValid(st.indexSource, uint32_t(indexBytes)))) ||
            (d->vertexCount && (!base || vertexBytes > 0x01000000u ||
                                !guest::isValid(st.vertexSource, uint32_t(vertexBytes))))) {
            SvReportError(3, kErrModel);
            return 0;
        }
        bool failed = false;
        // Either a frame-memory copy that the record owns or the address inside the geometry
        // chunk, which then has to stay in memory while the model is bound.
        if (d->indexCount > 0)
            st.indexData =
                local ? copyToLocal(st.indexSource, uint32_t(indexBytes), &failed) : st.indexSource;
        if (failed)
            return 0;
        if (d->vertexCount > 0) {
            st.vertexData = local ? copyToLocal(st.vertexSource, uint32_t(vertexBytes), &failed)
                                  : st.vertexSource;
            st.stride = d->stride;
        }
        if (failed)
            return 0;
    }
    // Clearing the block pointers does not affect the streams, which hold their own addresses.
    if (options & 1)
        r->flags |= kSvModelKeepSource;
    else
        for (auto& g : r->geometry)
            g = nullptr;
    return 1;
}

int SvModelData::GetDataType(SvChunkHeader* chunk) {
    // Reads the chunk directly, so it can be asked before a model is bound. A rejected chunk gives
    // 0, the same as a stored 0.
    return int(checkedHeaderWord(chunk, true) & 0xF);
}

int SvModelData::GetSubType(SvChunkHeader* chunk) {
    return int((checkedHeaderWord(chunk, true) >> 4) & 0xF);
}

int SvModelData::GetCopyGeometryBit(SvChunkHeader* chunk) {
    return int((checkedHeaderWord(chunk, false) >> 11) & 1);
}

int SvModelData::GetKeepWholeBit(SvChunkHeader* chunk) {
    return int((checkedHeaderWord(chunk, false) >> 12) & 1);
}

int SvModelData::GetKind(const SvModelData* r) {
    const SvMeshStructure* m = Mesh(r, 0);
    return m ? kindOfHeader(m->header) : 0;
}

int SvModelData::GetNodeCount(const SvModelData* r) {
    const SvMeshStructure* m = firstMeshOfType1(r);
    return m ? int(m->nodeCount) : 0;
}

float SvModelData::GetValue16(const SvModelData* r) {
    const SvMeshStructure* m = firstMeshOfType1(r);
    return m ? m->radius : 0.0f;
}

int SvModelData::FindNode(const SvModelData* r, uint32_t id) {
    // The first node with the id wins. An empty or wrong model gives -1, since the null node array
    // ends the loop before m is read.
    const SvMeshStructure* m = firstMeshOfType1(r);
    const SvNodeRecord* n = Nodes(m);
    for (uint32_t i = 0; n && i < m->nodeCount; ++i)
        if (n[i].id == id)
            return int(i);
    return -1;
}

uint32_t SvModelData::GetNodeId(const SvModelData* r, int index) {
    const SvMeshStructure* m = firstMeshOfType1(r);
    const SvNodeRecord* n = Nodes(m);
    // Answers 0 for an index outside the model, so 0 does not prove that a node exists.
    return n && index >= 0 && uint32_t(index) < m->nodeCount ? n[index].id : 0;
}

int SvModelData::FindNodeByValue80(const SvModelData* r, uint32_t value) {
    const SvMeshStructure* m = firstMeshOfType1(r);
    const SvNodeRecord* n = Nodes(m);
    for (uint32_t i = 0; n && i < m->nodeCount; ++i)
        if (n[i].attachKey == value)
            return int(i);
    return -1;
}

int SvModelData::SelectLodByDepthFocal(const SvModelData* r, float depth, float focal) {
    // Depth is rescaled to a focal length of 443.54, so a longer lens keeps finer levels for
    // longer: at twice that focal length a depth of -80 counts as -40 and stays at level 0 with
    // the default limits. The focal length must not be 0.
    const float scaled = depth * (443.54f / focal);
    int n = 0;
    while (n < 3 && scaled < r->lodDistance[n])
        ++n;
    // The answer is not limited to the model's own levels; SetLod ignores an index it does not
    // have.
    return n;
}

int SvModelData::SelectLodByDepth(const SvModelData* r, float depth) {
    return SelectLodByDepthFocal(r, depth, SvProjection::GetFocalLength(&SvGeGetProjection()));
}

int SvModelData::SelectLodByLevel(const SvModelData* r, int level) {
    // Takes the last level before the first whose value exceeds the request, so the values must
    // ascend. With 0, 2 and 5, a request of 3 gives index 1, 9 gives index 2, and -1 gives index
    // 0.
    for (int i = 0; i < r->lodCount && i < 4; ++i)
        if (r->mesh[i] && r->mesh[i]->level > level)
            return i > 0 ? i - 1 : 0;
    return r->lodCount > 0 ? r->lodCount - 1 : 0;
}

void SvModelData::SetLod(SvModelData* r, int index) {
    // A bad index leaves the current level as it is. Mesh, stream and index must change together,
    // since drawing one level's lists with another's vertices would break the ranges checked by
    // Bind.
    if (index < 0 || index >= r->lodCount || index >= 4)
        return;
    r->currentMesh = r->mesh[index];
    r->currentStream = &r->stream[index];
    r->currentLod = int16_t(index);
}

void SvModelData::SetLodDistance(SvModelData* r, int index, float value) {
    // Models with a single level keep their distances at 0.
    if ((r->flags & kSvModelMultiLod) && index >= 0 && index < 4)
        r->lodDistance[index] = value;
}

int SvModelData::GetParentIndex(const SvModelData* r, int lod, int node) {
    const SvMeshStructure* m = Mesh(r, lod);
    const SvNodeRecord* n = Nodes(m);
    // Bad input answers 0, which cannot be told from a node whose parent is node 0.
    if (!n || node < 0 || uint32_t(node) >= m->nodeCount)
        return 0;
    return n[node].parent;
}

int SvModelData::IsAncestor(const SvModelData* r, int lod, int ancestor, int node) {
    const SvMeshStructure* m = Mesh(r, lod);
    // A cyclic parent chain ends after as many steps as there are nodes.
    for (uint32_t steps = 0; m && steps <= m->nodeCount; ++steps) {
        // Compared before the first step, so a node counts as its own ancestor. The walk ends at a
        // parent of 0 or less without comparing it, so node 0 answers 1 just for itself.
        if (node == ancestor)
            return 1;
        node = GetParentIndex(r, lod, node);
        if (node <= 0)
            return 0;
    }
    return 0;
}

int SvModelData::GetRestPose(SvJointPose* out, const SvModelData* r, int node) {
    const SvMeshStructure* m = Mesh(r, 0);
    const SvJointPose* rest = RestPoses(m);
    const uint16_t* flags = NodeFlags(m);
    // Falls back to the identity pose: no translation, no rotation, scale 1. The return value is 1
    // either way, so callers cannot tell the fallback from stored data.
    if (!rest || node < 0 || uint32_t(node) >= m->nodeCount) {
        *out = {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};
        return 1;
    }
    *out = rest[node];
    // Flag 0x1000 leaves the stored rotation as it is; without flags every rotation is normalised.
    if (!flags || !(flags[node] & 0x1000))
        SvQuatNormalize(&out->r, &out->r);
    return 1;
}

void SvModelData::ReleaseStreams(SvModelData* r) {
    if (r->dataType != 1) {
        SvReportError(3, kErrModel);
        return;
    }
    SvDevice* d = SvGetDevice();
    for (SvStreamRecord& s : r->stream) {
        // Addresses are freed only when Bind copied the data; otherwise they point into the
        // geometry chunk, which the record does not own.
        if ((r->flags & kSvModelLocalCopy) && d) {
            if (s.vertexData)
                SvDeviceFreeFrameMemory(d, s.vertexData);
            if (s.indexData)
                SvDeviceFreeFrameMemory(d, s.indexData);
        }
        // Zeroed for all four streams, so a second call frees nothing twice.
        s.vertexData = s.indexData = 0;
    }
}

void SvModelData::Unbind(SvModelData* r) {
    // Has to come before dataType is cleared, because ReleaseStreams refuses any type but 1.
    ReleaseStreams(r);
    r->dataType = 0;
    r->subType = 0;
    r->currentStream = nullptr;
}

uint32_t SvModelData::CopySize(SvChunkHeader* chunk) {
    if (!chunk || !SvChunkHeaderSane(chunk) || !SvChunkIsTag(chunk, "HMDL") ||
        SvChunkVersion(chunk) != 1) {
        SvReportError(3, kErrModel);
        return 0;
    }
    // Allows 32 bytes for each end chunk CopyStructure writes: two for the whole copy and one per
    // "SVMD". With header offsets of 32 and one "SVMS" of 1000 bytes the result is 32 + 64 + 32 +
    // 32 + 1000 = 1160.
    uint64_t size = uint64_t(chunk->dataOffset) + 64;
    Children list(chunk);
    while (SvChunkHeader* svmd = list.next()) {
        if (!SvChunkIsTag(svmd, "SVMD"))
            continue;
        size += uint64_t(svmd->dataOffset) + 32;
        Children inner(svmd);
        while (SvChunkHeader* c = inner.next())
            if (SvChunkIsTag(c, "SVMS"))
                size += SvChunkExtent(c);
    }
    // The sum is kept in 64 bits, and anything above 0x7FFFFFFF is answered with 0, as for a bad
    // chunk.
    return size > 0x7FFFFFFFu ? 0 : uint32_t(size);
}

uint32_t SvModelData::CopyStructure(void* dst, SvChunkHeader* chunk) {
    // Serves as the check of the chunk here; the caller must already have provided that many bytes
    // at dst.
    if (!CopySize(chunk))
        return 0;
    auto* out = static_cast<uint8_t*>(dst);
    // Writes an end chunk marked with its depth and returns its length: depth 2 closes an "SVMD",
    // 1 the "HMDL", 0 the whole copy.
    auto endChunk = [](uint8_t* at, uint8_t depth) {
        auto* e = reinterpret_cast<SvChunkHeader*>(at);
        SvChunkInitEnd(e);
        e->reserved16 = depth;
        return uint32_t(SvChunkExtent(e));
    };
    uint8_t* p = out;
    // Copies just the header; own data and children other than "SVMD" are left out, so the sizes
    // have to be rewritten at the end.
    std::memcpy(p, chunk, chunk->dataOffset);
    auto* hmdl = reinterpret_cast<SvChunkHeader*>(p);
    p += chunk->dataOffset;
    Children list(chunk);
    while (SvChunkHeader* svmd = list.next()) {
        if (!SvChunkIsTag(svmd, "SVMD"))
            continue;
        std::memcpy(p, svmd, svmd->dataOffset);
        auto* copy = reinterpret_cast<SvChunkHeader*>(p);
        uint8_t* start = p + svmd->dataOffset;
        p = start;
        Children inner(svmd);
        // Only "SVMS" children are carried over, whole; geometry is dropped, so binding the copy
        // needs the geometry chunk passed separately if the model has any vertices or indices.
        while (SvChunkHeader* c = inner.next())
            if (SvChunkIsTag(c, "SVMS")) {
                std::memcpy(p, c, size_t(SvChunkExtent(c)));
                p += SvChunkExtent(c);
            }
        p += endChunk(p, 2);
        // With no own data, a walk over the copy starts right behind the header. The size includes
        // the end chunk just written.
        copy->ownSize = 0;
        copy->size = uint32_t(p - start);
    }
    p += endChunk(p, 1);
    hmdl->ownSize = 0;
    // Counts the depth 1 end chunk but not the depth 0 one, which lies behind the "HMDL".
    hmdl->size = uint32_t(p - (out + chunk->dataOffset));
    p += endChunk(p, 0);
    return uint32_t(p - out);
}

uint32_t SvModelData::GetMorphWorkSize(const SvModelData* r) {
    const SvMeshStructure* m = r ? r->currentMesh : nullptr;
    const uint32_t n = m ? m->nodeCount : 0;
    // Eight table bytes a node, rounded up to 16 so that the blocks keep that alignment, then 128
    // bytes a node. Three nodes need 32 + 384 = 416 bytes.
    return ((n * 8 + 15) & ~15u) + n * 128;
}

void SvModelData::FillMorphWork(void* work, const SvModelData* r) {
    const SvMeshStructure* m = r ? r->currentMesh : nullptr;
    const SvNodeRecord* nodes = Nodes(m);
    if (!work || !nodes)
        return;
    const uint32_t n = m->nodeCount;
    auto* table = static_cast<uint32_t*>(work);
    // Must use the same rounding as GetMorphWorkSize, or the last block would run past the buffer.
    uint8_t* blocks = static_cast<uint8_t*>(work) + ((n * 8 + 15) & ~15u);
    for (uint32_t i = 0; i < n; ++i) {
        // A block of 128 bytes holds eight vectors of 16 bytes, so further vectors of the node are
        // dropped.
        const uint32_t count = nodes[i].vectorCount > 8 ? 8 : nodes[i].vectorCount;
        uint8_t* block = blocks + size_t(i) * 128;
        table[2 * i] = count;
        // The table stores guest addresses, so a work buffer outside guest memory gets 0 here
        // although its blocks are filled.
        table[2 * i + 1] = guest::contains(block) ? guest::toGuest(block) : 0;
        std::memset(block, 0, 128);
        if (const SvVector* v = SvDataPtr(nodes[i].vectors, count))
            std::memcpy(block, v, count * 16u);
    }
}

// ---- Shape targets ----

void SvShapeTarget::Clear(SvShapeTarget* t) {
    std::memset(t, 0, sizeof *t);
}

int SvShapeTarget::Load(SvShapeTarget* t, SvChunkHeader* chunk) {
    Clear(t);
    SvChunkHeader *svsh = nullptr, *svss = nullptr, *svsg = nullptr;
    if (chunk && SvChunkHeaderSane(chunk) && SvChunkIsTag(chunk, "HSHP")) {
        Children a(chunk);
        svsh = a.next();
    }
    if (svsh && SvChunkIsTag(svsh, "SVSH")) {
        // The order of the children is fixed: "SVSS" first, then "SVSG".
        Children b(svsh);
        svss = b.next();
        svsg = svss ? b.next() : nullptr;
    }
    if (!svss || !svsg || !SvChunkIsTag(svss, "SVSS") || !SvChunkIsTag(svsg, "SVSG")) {
        SvReportError(3, kErrShape);
        return 0;
    }
    // Four bytes are the least GetFormat needs. Geometry may be empty or unreadable; its size is
    // then 0 and the load still succeeds.
    t->structure = ownData(svss, 4);
    t->geometry = ownData(svsg, 0);
    t->geometryBytes = t->geometry ? SvChunkOwnDataSize(svsg) : 0;
    if (!t->structure) {
        Clear(t);
        SvReportError(3, kErrShape);
        return 0;
    }
    // When the flag is set, 16 bytes follow the 32-byte header, hence the minimum of 48.
    // BindTarget compares them with the slot ids.
    if ((svsh->flags & (1u << 16)) && SvChunkExtent(svsh) >= 48)
        t->extra = reinterpret_cast<uint8_t*>(svsh) + 32;
    return 1;
}

uint32_t SvShapeTarget::GetFormat(const SvShapeTarget* t) {
    uint32_t w = 0;
    if (t && t->structure)
        std::memcpy(&w, t->structure, 4);
    return w;
}

// ---- Morph state ----

// ---- Morph motion data ----

void SvMorphMotionData::Clear(SvMorphMotionData* r) {
    std::memset(r, 0, sizeof *r);
}

int SvMorphMotionData::Load(SvMorphMotionData* r, SvChunkHeader* chunk) {
    Clear(r);
    // Shared exit for malformed data: reports, frees what was allocated so far and leaves the
    // record cleared.
    auto bad = [r]() {
        SvReportError(3, kErrMorph);
        Release(r);
        return 0;
    };
    if (!chunk || !SvChunkHeaderSane(chunk) || !SvChunkIsTag(chunk, "HMRP"))
        return bad();
    Children list(chunk);
    while (SvChunkHeader* c = list.next()) {
        if (SvChunkIsTag(c, "SVML")) {
            // A second "SVML" would leak the first one's arrays. Testing slots as well catches a
            // first list that held no shapes.
            if (r->targets || r->slots)
                return bad();
            int count = 0;
            Children shapes(c);
            while (SvChunkHeader* k = shapes.next()) {
                if (SvChunkIsTag(k, "HSHP"))
                    ++count;
                else if (SvChunkIsTag(k, "SVMH"))
                    r->header = reinterpret_cast<const SvMorphHeader*>(ownData(k, 12));
                else
                    return bad();
            }
            // A list cut short by a bad header is refused instead of being taken as a shorter one.
            if (shapes.broken() || !r->header || r->header->slotCount > 0x10000u)
                return bad();
            if (count > 0) {
                r->targets = new (std::nothrow) SvShapeTarget[size_t(count)];
                if (!r->targets) {
                    SvReportError(3, kErrAllocation);
                    Release(r);
                    return 0;
                }
                r->targetCount = count;
                // new leaves the elements uninitialised, so they are cleared before any of them is
                // loaded.
                for (int i = 0; i < count; ++i)
                    SvShapeTarget::Clear(&r->targets[i]);
                // The first walk counted the shapes to size the array; this second one fills it in
                // the same order.
                Children again(c);
                int i = 0;
                // SvShapeTarget::Load has already reported its own error, so the record is
                // released directly without a second report through bad().
                while (SvChunkHeader* k = again.next())
                    if (SvChunkIsTag(k, "HSHP") && !SvShapeTarget::Load(&r->targets[i++], k)) {
                        Release(r);
                        return 0;
                    }
            }
            const uint32_t slots = r->header->slotCount;
            // At least one element is allocated, so a non-null slots pointer also marks a list
            // with no slots as loaded.
            r->slots = new (std::nothrow) SvShapeTarget*[slots ? slots : 1];
            if (!r->slots) {
                SvReportError(3, kErrAllocation);
                Release(r);
                return 0;
            }
            for (uint32_t i = 0; i < slots; ++i)
                r->slots[i] = nullptr;
        } else if (SvChunkIsTag(c, "SVMM")) {
            Children inner(c);
            SvChunkHeader* svmi = inner.next();
            if (!svmi || !SvChunkIsTag(svmi, "SVMI"))
                return bad();
            r->info = reinterpret_cast<const SvMorphInfo*>(ownData(svmi, sizeof(SvMorphInfo)));
            if (!r->info)
                return bad();
        } else {
            return bad();
        }
    }
    // Both parts are required, but they may come in either order.
    if (list.broken() || !r->header || !r->info)
        return bad();
    // Done once all parts have been read. A target that matches no slot is reported by BindTarget
    // but does not fail the load.
    for (int i = 0; i < r->targetCount; ++i)
        BindTarget(r, &r->targets[i]);
    return 1;
}

void SvMorphMotionData::Release(SvMorphMotionData* r) {
    // Also works on a half-loaded record, since deleting null does nothing. Targets own no memory;
    // they point into the chunk.
    for (int i = 0; r->targets && i < r->targetCount; ++i)
        SvShapeTarget::Clear(&r->targets[i]);
    delete[] r->targets;
    delete[] r->slots;
    Clear(r);
}

int SvMorphMotionData::BindTarget(SvMorphMotionData* r, SvShapeTarget* target) {
    const uint32_t slots = r && r->header ? r->header->slotCount : 0;
    const uint8_t* ids = slots ? SvDataPtr(r->header->slotIds, uint64_t(slots) * 16) : nullptr;
    if (ids && target && target->extra && r->slots)
        for (uint32_t i = 0; i < slots; ++i)
            if (std::memcmp(ids + size_t(i) * 16, target->extra, 16) == 0) {
                r->slots[i] = target;
                return 1;
            }
    SvReportError(1, kErrMorphTarget);
    return 0;
}

int SvMorphMotionData::Evaluate(SvMorphState* morph, const SvMorphMotionData* r, float frame) {
    if (!morph)
        return 0;
    const SvMorphInfo* info = r ? r->info : nullptr;
    const float length = info ? info->length : 0.0f;
    const uint32_t channels = info ? info->channelCount : 0;
    const SvMorphChannel* ch = channels ? SvDataPtr(info->channels, channels) : nullptr;
    int i = 0;
    // An unusable length or frame skips the channels, and the last loop then sets every weight to
    // 0.
    if (ch && length > 0.0f && std::isfinite(length) && std::isfinite(frame)) {
        // Wraps in both directions: with length 30, frame 65 becomes 5 and frame -5 becomes 25.
        if (frame < 0.0f || frame >= length)
            frame -= std::floor(frame / length) * length;
        // Rounding can put a tiny negative frame exactly on the length after the wrap; that is
        // frame 0 again.
        if (frame >= length || frame < 0.0f)
            frame = 0.0f;
        const int32_t k0 = int32_t(frame);
        for (; uint32_t(i) < channels && i < morph->count; ++i) {
            const uint32_t n = ch[i].keyCount;
            const int32_t* keys = SvDataPtr(ch[i].keyFrames, n);
            const float* values = SvDataPtr(ch[i].keyValues, n);
            float w = 0.0f;
            if (keys && values && n > 0) {
                // Finds the first key after the frame, which needs ascending keys; comparing with
                // the truncated frame suffices because keys are whole numbers. For keys 0, 10, 20
                // with values 0, 1, 0, frame 12.5 stops at k = 2 and gives 1 - 1 * 2.5 / 10 =
                // 0.75.
                uint32_t k = 1;
                while (k < n && keys[k] <= k0)
                    ++k;
                // Past the last key its value is held; a channel with a single key also ends up
                // here.
                if (k >= n) {
                    w = values[n - 1];
                } else {
                    // Two keys on the same frame would divide by zero, so the earlier value is
                    // used.
                    const float span = float(keys[k] - keys[k - 1]);
                    w = span > 0.0f ? values[k - 1] + (values[k] - values[k - 1]) *
                                                          (frame - float(keys[k - 1])) / span
                                    : values[k - 1];
                }
            }
            // Channel i drives weight i; a channel without readable keys sets 0.
            SvMorphSetWeight(morph, i, w);
        }
    }
    // Continues from where the channels ended, so weights left by another motion are cleared.
    for (; i < morph->count; ++i)
        SvMorphSetWeight(morph, i, 0.0f);
    return 1;
}
