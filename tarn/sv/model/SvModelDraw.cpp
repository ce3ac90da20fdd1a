#include "tarn/sv/model/SvModelDraw.h"

#include <cmath>

#include "platform/ge/Gu.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGeScreen.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvTexImageBind.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/model/SvModelUpdate.h"
#include "tarn/sv/model/SvMorphWeights.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

int g_lastNodes = 0;
int g_pass = 0x7FFFFFFF;
float g_range[11][2] = {};

void colourOf(uint32_t abgr, float* out) {
    for (int c = 0; c < 4; ++c)
        out[c] = float((abgr >> (8 * c)) & 0xFF) / 255.0f;
}

// Lights of the enabled GE slots 2-10 on the device's four lights, as seen from a node at
// `origin` (view space): a positional light without a range is a GE point light at its
// position; one with a range shines from its position towards the node, scaled by its range
// (and is left out beyond it). Returns the main slot's colour (black when it is off) in
// `main`: the ambient colour.
void sendSlotLights(SvDevice* d, const SvVector& origin, float* main) {
    int h = 0;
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
    for (; h < 4; ++h)
        SvDeviceSetLight(d, h, 0, nullptr);
    main[0] = main[1] = main[2] = 0.0f;
    if (SvGeLightIsEnabled(1)) {
        const SvGeLightData light = SvGeGetLight(1);
        for (int c = 0; c < 3; ++c)
            main[c] = light.colourA[c];
    }
}

void sendLights(SvDevice* d, const float* material, const SvVector& origin) {
    float main[3];
    sendSlotLights(d, origin, main);
    const float ambient[3] = {main[0] * material[0], main[1] * material[1], main[2] * material[2]};
    SvDeviceSetAmbient(d, ambient);
}

bool inPass(const SvNodeRecord& n, int pass) {
    if (!n.opaqueCount && !n.alphaCount && !n.blendCount)
        return pass == 0;
    return (pass == 0 && n.opaqueCount) || (pass == 1 && n.alphaCount) ||
           (pass == 2 && n.blendCount);
}

}  // namespace

int SvModelDrawNormal(const SvModelDrawInput* in) {
    g_lastNodes = 0;
    SvDevice* d = SvGetDevice();
    const SvModelData* m = in ? in->model : nullptr;
    if (!d || !m || in->lod < 0 || in->lod >= m->lodCount || in->lod >= 4)
        return 0;
    const SvMeshStructure* mesh = m->mesh[in->lod];
    const SvStreamRecord& st = m->stream[in->lod];
    const SvNodeRecord* nodes = SvModelData::Nodes(mesh);
    const SvGeometryDescriptor* desc = mesh ? SvDataPtr(mesh->descriptor) : nullptr;
    if (!nodes || !desc || !st.vertexData || !st.indexData || !m->format[in->lod])
        return 0;
    SvDeviceSetVertexFormat(d, m->format[in->lod]);
    SvDeviceSetCull(d, nullptr);
    const bool textured = in->image && (d->vertexType & 3u) != 0;
    if (textured) {
        SvDeviceSetTextureStage(d, 0, in->image, in->clut);
        sceGuTexFunc(GU_TFX_MODULATE, SvTexImageColourComponent(in->image));
        sceGuTexOffset(in->scrollU, in->scrollV);
        sceGuEnable(GU_TEXTURE_2D);
    } else {
        sceGuDisable(GU_TEXTURE_2D);
    }
    const float emissive[4] = {0, 0, 0, 1}, none[4] = {0, 0, 0, 1};
    SvDeviceSetEmissive(d, emissive);
    SvDeviceSetSpecular(d, none);
    const auto* indices = guest::toHost<const uint16_t>(st.indexData);
    const void* vertices = guest::toHost(st.vertexData);
    for (uint32_t i = 0; i < mesh->nodeCount; ++i) {
        const SvNodeRecord& n = nodes[i];
        if (!n.indexCount || !inPass(n, in->pass))
            continue;
        // The strip must lie inside the index data, and its indices inside the vertices.
        if (uint64_t(n.indexStart) + n.indexCount > desc->indexCount)
            continue;
        bool inside = true;
        for (uint32_t k = 0; k < n.indexCount && inside; ++k)
            inside = indices[n.indexStart + k] < desc->vertexCount;
        if (!inside)
            continue;
        float material[4];
        colourOf(n.colour ? n.colour : 0xFFFFFFFFu, material);
        if (in->colour)
            for (int c = 0; c < 4; ++c)
                material[c] *= in->colour[c];
        SvDeviceSetDiffuse(d, material);
        SvMatrix world;
        if (in->nodeMatrices && int32_t(i) < in->nodeCount)
            SvMtxMultiply(&world, &in->nodeMatrices[i], in->view);
        else
            world = *in->view;
        const SvVector origin{world.m[3][0], world.m[3][1], world.m[3][2], 1.0f};
        sendLights(d, material, origin);
        SvDeviceSetModelMatrix(d, world);
        SvDeviceApplyMaterial(d, 1);
        sceGuDrawArray(GU_TRIANGLE_STRIP, int(d->vertexType) | GU_INDEX_16BIT, int(n.indexCount),
                       indices + n.indexStart, vertices);
        ++g_lastNodes;
    }
    if (textured)
        sceGuTexOffset(0.0f, 0.0f);
    return 1;
}

int SvModelDrawOther(const SvModelDrawInput*) {
    g_lastNodes = 0;
    return 1;
}

void SvModelDrawSetSlotRange(int slot, float nearSq, float farSq) {
    if (slot >= 1 && slot <= 10) {
        g_range[slot][0] = nearSq;
        g_range[slot][1] = farSq;
    }
}

int SvModelDrawGetLastNodeCount() {
    return g_lastNodes;
}

namespace {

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
    set.matrices = nodeMatrices && count >= n ? nodeMatrices : nullptr;
    set.bindInverse = bindInverse && bindCount >= n ? bindInverse : nullptr;
    return SvModelUpdateMatrices(work, &set, root, cull, -SvGeGetProjection().farClip);
}

namespace {

int drawPass(const SvModelDrawItem* item, int pass, bool plain) {
    SvDevice* d = SvGetDevice();
    const SvMeshStructure* mesh = item ? levelMesh(item->model, item->lod) : nullptr;
    const SvMeshRecord* meshes = SvModelData::Meshes(mesh);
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
    if (morphed)
        d->vertexType &= ~uint32_t(GU_VERTICES(8));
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
