#include "tarn/sv/model/SvModelDraw.h"

#include "platform/ge/Gu.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

int g_lastNodes = 0;

void colourOf(uint32_t abgr, float* out) {
    for (int c = 0; c < 4; ++c)
        out[c] = float((abgr >> (8 * c)) & 0xFF) / 255.0f;
}

// Directional lights of the enabled GE slots 2-10 on the device's four lights; the main slot's
// first colour is the ambient colour.
void sendLights(SvDevice* d, const float* material) {
    int h = 0;
    for (int slot = 2; slot <= 10 && h < 4; ++slot) {
        const SvGeLightData* l = SvGeGetLight(slot);
        if (!SvGeLightIsEnabled(slot) || !l || l->direction[3] != 0.0f)
            continue;
        SvLightRecord rec{};
        for (int c = 0; c < 3; ++c)
            rec.direction[c] = l->direction[c];
        for (int c = 0; c < 4; ++c) {
            rec.diffuse[c] = l->colourA[c];
            rec.specular[c] = 0.0f;
        }
        SvDeviceSetLight(d, h++, 3, &rec);
    }
    for (; h < 4; ++h)
        SvDeviceSetLight(d, h, 0, nullptr);
    float ambient[3] = {0, 0, 0};
    if (SvGeLightIsEnabled(1))
        for (int c = 0; c < 3; ++c)
            ambient[c] = SvGeGetLight(1)->colourA[c] * material[c];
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
        sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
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
        sendLights(d, material);
        SvMatrix world;
        if (in->nodeMatrices && int32_t(i) < in->nodeCount)
            SvMtxMultiply(&world, &in->nodeMatrices[i], in->view);
        else
            world = *in->view;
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

int SvModelDrawGetLastNodeCount() {
    return g_lastNodes;
}
