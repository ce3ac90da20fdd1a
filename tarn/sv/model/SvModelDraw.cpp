#include "tarn/sv/model/SvModelDraw.h"

#include <cmath>

#include "platform/ge/Gu.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvTexImageBind.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

int g_lastNodes = 0;
float g_range[11][2] = {};

void colourOf(uint32_t abgr, float* out) {
    for (int c = 0; c < 4; ++c)
        out[c] = float((abgr >> (8 * c)) & 0xFF) / 255.0f;
}

// Lights of the enabled GE slots 2-10 on the device's four lights, as seen from a node at
// `origin` (view space): a positional light shines from its position towards the node, scaled
// by its range. The main slot's first colour is the ambient colour.
void sendLights(SvDevice* d, const float* material, const SvVector& origin) {
    int h = 0;
    for (int slot = 2; slot <= 10 && h < 4; ++slot) {
        if (!SvGeLightIsEnabled(slot))
            continue;
        const SvGeLightData light = SvGeGetLight(slot);
        const SvGeLightData* l = &light;
        SvLightRecord rec{};
        float scale = 1.0f;
        if (l->direction[3] != 0.0f) {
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
        SvDeviceSetLight(d, h++, 3, &rec);
    }
    for (; h < 4; ++h)
        SvDeviceSetLight(d, h, 0, nullptr);
    float ambient[3] = {0, 0, 0};
    if (SvGeLightIsEnabled(1)) {
        const SvGeLightData main = SvGeGetLight(1);
        for (int c = 0; c < 3; ++c)
            ambient[c] = main.colourA[c] * material[c];
    }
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
