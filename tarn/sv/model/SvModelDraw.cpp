/*
 * Prepares and draws one level of a model instance. SvModelItemWorkSize gives the size of a work
 * buffer, SvModelUpdateItem fills it with node matrices, flags and skin palette, and the draw
 * passes then read it, so an update has to come before the first pass. A pass gathers streams,
 * palette, fog, scroll and lights into one source record for the material draw. Light ranges and
 * the current pass are file-level state, so a pass uses whatever ranges were set last.
 */
#include "tarn/sv/model/SvModelDraw.h"

#include <cmath>

#include "platform/ge/Gu.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGeScreen.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/model/SvModelUpdate.h"
#include "tarn/sv/model/SvMorphWeights.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

int g_pass = 0x7FFFFFFF;
// Indexed by slot number, so entry 0 goes unused; an entry holds {near squared, far squared}, and
// a far of 0 means no range.
float g_range[11][2] = {};

// Lights of the enabled GE slots 2-10 on the device's four lights, as seen from an item at
// `origin` (view space): a positional light without a range is a GE point light at its
// position; one with a range shines from its position towards the item, scaled by its range
// (and is left out beyond it). Returns the main slot's colour (black when it is off) in
// `main`: the ambient colour.
void sendSlotLights(SvDevice* d, const SvVector& origin, float* main) {
    int h = 0;
    // h moves on only when a light is sent, so disabled or out-of-range slots do not use up one of
    // the four device lights; lower slots win when more than four qualify.
    for (int slot = 2; slot <= 10 && h < 4; ++slot) {
        if (!SvGeLightIsEnabled(slot))
            continue;
        const SvGeLightData light = SvGeGetLight(slot);
        const SvGeLightData* l = &light;
        SvLightRecord rec{};
        float scale = 1.0f;
        int type = 3;
        if (l->direction[3] != 0.0f && g_range[slot][1] <= 0.0f) {
            type = 4;
            for (int c = 0; c < 3; ++c)
                rec.direction[c] = l->direction[c];
        } else if (l->direction[3] != 0.0f) {
            const float v[3] = {l->direction[0] - origin.x, l->direction[1] - origin.y,
                                l->direction[2] - origin.z};
            const float d2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
            const float nearSq = g_range[slot][0], farSq = g_range[slot][1];
            if (farSq > 0.0f && d2 >= farSq)
                continue;
            // With near 2 and far 6 the entry is {4, 36}: a light 4 away has d2 = 16 and scale 4 /
            // 16 = 0.25, one 1 away keeps scale 1, and one 6 away was dropped above.
            if (farSq > 0.0f && d2 > 0.0f && nearSq < d2)
                scale = nearSq / d2;
            const float len = std::sqrt(d2);
            for (int c = 0; c < 3; ++c)
                rec.direction[c] = len > 0.0f ? v[c] / len : 0.0f;
        } else {
            for (int c = 0; c < 3; ++c)
                rec.direction[c] = l->direction[c];
        }
        for (int c = 0; c < 4; ++c) {
            rec.diffuse[c] = c < 3 ? l->colourA[c] * scale : l->colourA[c];
            rec.specular[c] = 0.0f;
        }
        SvDeviceSetLight(d, h++, type, &rec);
    }
    // The remaining lights are overwritten too, or those of the item drawn before could still
    // shine on this one.
    for (; h < 4; ++h)
        SvDeviceSetLight(d, h, 0, nullptr);
    main[0] = main[1] = main[2] = 0.0f;
    if (SvGeLightIsEnabled(1)) {
        const SvGeLightData light = SvGeGetLight(1);
        for (int c = 0; c < 3; ++c)
            main[c] = light.colourA[c];
    }
}

}  // namespace

// The range stays until the next call for the slot, so reusing a slot for a light without a range
// needs a 0, 0 call. Slots outside 1-10 are ignored.
void SvModelDrawSetSlotRange(int slot, float nearSq, float farSq) {
    if (slot >= 1 && slot <= 10) {
        g_range[slot][0] = nearSq;
        g_range[slot][1] = farSq;
    }
}

namespace {

// Gives null for a missing model or a level outside 0 to lodCount - 1; callers test it before they
// index the model's per-level arrays with lod.
const SvMeshStructure* levelMesh(const SvModelData* m, int lod) {
    return m && lod >= 0 && lod < m->lodCount ? SvModelData::Mesh(m, lod) : nullptr;
}

}  // namespace

int SvModelHasMeshes(const SvModelData* model, int lod) {
    return SvModelData::Meshes(levelMesh(model, lod)) ? 1 : 0;
}

uint32_t SvModelItemWorkSize(const SvModelData* model, int lod) {
    const SvMeshStructure* mesh = levelMesh(model, lod);
    return mesh && mesh->nodeCount ? SvModelWorkSize(int(mesh->nodeCount)) : 0;
}

int SvModelIsSkinned(const SvModelData* model, int lod) {
    const SvMeshStructure* mesh = levelMesh(model, lod);
    return mesh && model->format[lod] && model->format[lod]->skinning ? 1 : 0;
}

int SvModelUpdateItem(SvModelWorkHeader* work, const SvModelData* model, int lod,
                      const SvMatrix* nodeMatrices, int count, const SvMatrix* bindInverse,
                      int bindCount, const SvMatrix* root, int cull) {
    const SvMeshStructure* mesh = levelMesh(model, lod);
    if (!work || !mesh || !mesh->nodeCount)
        return 0;
    const int n = int(mesh->nodeCount);
    SvModelWorkLayout(work, n, 0);
    SvModelNodeSet set{};
    set.nodeCount = n;
    set.flags = SvModelIsSkinned(model, lod) ? 0u : kSvNodeSetNoSkin;
    set.nodeFlags = SvModelData::NodeFlags(mesh);
    set.records = SvModelData::Nodes(mesh);
    // A short array is dropped whole, since the update reads n entries: 10 matrices for a 12-node
    // level leave every model matrix at the identity.
    set.matrices = nodeMatrices && count >= n ? nodeMatrices : nullptr;
    set.bindInverse = bindInverse && bindCount >= n ? bindInverse : nullptr;
    return SvModelUpdateMatrices(work, &set, root, cull, -SvGeGetProjection().farClip);
}

namespace {

int drawPass(const SvModelDrawItem* item, int pass, bool plain) {
    SvDevice* d = SvGetDevice();
    const SvMeshStructure* mesh = item ? levelMesh(item->model, item->lod) : nullptr;
    const SvMeshRecord* meshes = SvModelData::Meshes(mesh);
    // The checks here and below come before any state is changed, so a refused item leaves the
    // pass, hooks and vertex format as they were.
    if (!d || !meshes || !item->work || item->work->count < int(mesh->meshCount))
        return 0;
    const SvModelData* m = item->model;
    const SvStreamRecord& st = m->stream[item->lod];
    const SvGeometryDescriptor* desc = SvDataPtr(mesh->descriptor);
    if (!desc || !m->format[item->lod])
        return 0;
    g_pass = pass;
    SvDeviceSetVertexFormat(d, m->format[item->lod]);
    SvMaterialDrawSource src{};
    src.vertices = st.vertexData ? guest::toHost<const uint8_t>(st.vertexData) : nullptr;
    src.vertexCount = st.vertexData ? desc->vertexCount : 0;
    src.indices = st.indexData ? guest::toHost<const uint16_t>(st.indexData) : nullptr;
    src.indexCount = st.indexData ? desc->indexCount : 0;
    src.stride = st.stride;
    // A morph vertex is the base record plus up to seven targets, hence 2 to 8 records. With a
    // stride of 24 and three records the stride becomes 72, while the vertex count stays the same.
    const bool morphed =
        item->morphVertices && item->morphCount > 1 && item->morphCount <= 8 && src.vertices;
    if (morphed) {
        src.vertices = item->morphVertices;
        src.stride = st.stride * uint32_t(item->morphCount);
        d->vertexType |= uint32_t(GU_VERTICES(item->morphCount));
        SvMorphApplyWeights(item->morph);
    }
    src.palette = SvModelWorkPalette(item->work);
    src.paletteCount = item->work->count;
    for (int c = 0; c < 4; ++c)
        src.globalColour[c] = item->globalColour[c];
    // Fog where the environment's render state has it on (or the item asks for it).
    src.fog = item->fog || SvGetRenderState().fogEnable;
    src.skinned = m->format[item->lod]->skinning;
    for (int k = 0; k < 4; ++k) {
        src.scroll[k][0] = item->scroll[k][0];
        src.scroll[k][1] = item->scroll[k][1];
    }
    // The lights of the GE slots as seen from the item's origin; the main slot's colour lights
    // every material's ambient colour.
    const SvMatrix* nodes = SvModelWorkMatrices(item->work);
    // Row 3 of a matrix is its translation, so node 0's position in view space stands for the
    // whole item when lights are ranged.
    const SvVector origin{nodes[0].m[3][0], nodes[0].m[3][1], nodes[0].m[3][2], 1.0f};
    sendSlotLights(d, origin, src.ambientLight);
    SvMeshDraw draw{};
    draw.meshes = meshes;
    draw.meshCount = int32_t(mesh->meshCount);
    draw.nodeFlags = SvModelWorkFlags(item->work);
    draw.nodeMatrices = SvModelWorkMatrices(item->work);
    draw.palette = src.palette;
    draw.overrideLists = item->overrideLists;
    SvSetDrawHooks(item->hooks);
    SvSetDrawMode(item->drawMode);
    const int drawn =
        plain ? SvModelDrawMeshesPlain(&draw, &src, pass) : SvModelDrawMeshes(&draw, &src, pass);
    // GU_VERTICES(8) has all three bits of the count field set, so it clears whatever count was
    // added above and the next item is not drawn as morphed.
    if (morphed)
        d->vertexType &= ~uint32_t(GU_VERTICES(8));
    // Texture offset, fog, hooks and draw mode outlive the call, so they are reset here; fog goes
    // back to the render state, dropping the item's own request.
    sceGuTexOffset(0.0f, 0.0f);
    if (SvGetRenderState().fogEnable)
        sceGuEnable(GU_FOG);
    else
        sceGuDisable(GU_FOG);
    SvSetDrawHooks(nullptr);
    SvSetDrawMode(1);
    g_pass = 0x7FFFFFFF;
    return drawn;
}

}  // namespace

int SvModelDrawPass(const SvModelDrawItem* item, int pass) {
    return drawPass(item, pass, false);
}

int SvModelDrawPassPlain(const SvModelDrawItem* item, int pass) {
    return drawPass(item, pass, true);
}

int SvGetCurrentDrawPass() {
    return g_pass;
}
