/*
 * Draws a model's meshes by sending each material's state to the GE and then its primitive lists
 * as triangle strips. drawMeshes picks the list function from the draw mode and hands it a mesh's
 * material lists. The full list function sends colours, fog and texture and goes through the
 * primitive function, while the reduced one sets culling and texture and draws indexed strips
 * itself. Hooks, draw mode and the last material id are file-wide state, so hooks and mode have to
 * be set before the draw that should see them.
 */
#include "tarn/sv/model/SvMaterialDraw.h"

#include "platform/ge/Gu.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvStateCache.h"
#include "tarn/sv/SvTexImageBind.h"
#include "tarn/sv/model/SvModelData.h"

namespace {

const SvDrawHooks kDefaultHooks = {};
// Points at a table of null entries rather than at null, so the draw loops test single entries
// without first testing the table.
const SvDrawHooks* g_hooks = &kDefaultHooks;
// An id of 0 matches nothing, because SvDrawMaterialList leaves id 0 out of its comparison;
// storing 0 therefore empties the cache.
uint32_t g_lastMaterial = 0;
int g_repeats = 0;
int g_drawMode = 1;

// Bits of the override flags. A set bit makes the matching override field win over the value
// stored in the material or its layer.
constexpr uint32_t kForcedPass = 0x1, kBlendPreset = 0x2, kLightingC = 0x4, kCullE = 0x10,
                   kEnvMapF = 0x20, kFilterH = 0x80;

void copy4(float* out, const float* in) {
    for (int k = 0; k < 4; ++k)
        out[k] = in[k];
}

// A colour with its replace, multiply and add overrides: `bit` is the replace bit, the
// multiply and add bits lie 4 and 8 bits above it; `second` picks the vector's second colour.
void overridden(float* out, const float* material, const SvOverrides& o, uint32_t bit, int vector,
                int second) {
    // The order is replace, multiply, add, so a replaced colour is still scaled and offset. For
    // bit 0x00080000, vector 1 and the second colour, replace reads colours[1][4..7], multiply
    // tests 0x00800000 and reads colours[3][4..7], and add tests 0x08000000 and reads
    // colours[5][4..7].
    const int at = second ? 4 : 0;
    copy4(out, (o.flags & bit) ? &o.colours[vector][at] : material);
    if (o.flags & (bit << 4))
        for (int k = 0; k < 4; ++k)
            out[k] *= o.colours[vector + 2][at + k];
    if (o.flags & (bit << 8))
        for (int k = 0; k < 4; ++k)
            out[k] += o.colours[vector + 4][at + k];
}

void materialState(SvDevice* d, const SvMaterial* m, const SvMaterialDrawSource* src) {
    const SvOverrides& o = SvGetOverrides();
    float a[4], b[4], c[4];
    overridden(a, m->colourA, o, 0x00010000u, 0, 0);
    overridden(b, m->colourB, o, 0x00040000u, 1, 0);
    overridden(c, m->colourC, o, 0x00080000u, 1, 1);
    // With the lighting override set, a value of 0 selects lit and any other value unlit; without
    // it bit 0 of the material decides.
    const int lit = (o.flags & kLightingC) ? o.c == 0 : int(m->flags & 1u);
    // The light colours scale the result of the overrides, not the stored colours. Ambient light
    // has three components, so b[3] keeps its value. An unlit material drops colour A, with its
    // overrides, in favour of white.
    if (lit) {
        for (int k = 0; k < 4; ++k)
            a[k] *= src->globalColour[k];
        for (int k = 0; k < 3; ++k)
            b[k] *= src->ambientLight[k];
    } else
        a[0] = a[1] = a[2] = a[3] = 1.0f;
    SvDeviceSetDiffuse(d, a);
    SvDeviceSetEmissive(d, m->colourD);
    SvDeviceSetAmbient(d, b);
    SvDeviceSetSpecular(d, c);
    SvDeviceApplyMaterial(d, lit);
    // Unlit materials show their vertex colours; the GE's lighting stays on for everything else.
    if (lit)
        sceGuEnable(GU_LIGHTING);
    else
        sceGuDisable(GU_LIGHTING);
    if (o.flags & kBlendPreset)
        SvDeviceSetBlendPreset(d, o.b);
    else
        SvDeviceSetBlendFunc(d, m->blendOp, m->blendSrc, m->blendDst);
    // The device takes the material itself as the culling argument; null stands for a cull mode of
    // 0.
    const int cull = (o.flags & kCullE) ? o.e : m->cull;
    SvDeviceSetCull(d, cull ? m : nullptr);
}

void textureState(SvDevice* d, const SvMaterial* m, const SvMaterialDrawSource* src) {
    // SvDataPtr can answer null for a layer outside guest memory, which ends in the same
    // untextured state as a material with no layers.
    const SvMaterialLayer* layer = m->layerCount ? SvDataPtr(m->layers[0]) : nullptr;
    if (!SvGetOverrideD(1) || !layer) {
        sceGuDisable(GU_TEXTURE_2D);
        SvDeviceSetTextureStage(d, 0, nullptr, nullptr);
        return;
    }
    // The device has one texture stage: the first layer binds it, later layers have none.
    const SvOverrides& o = SvGetOverrides();
    const int t = layer->texture;
    // Without a table of its own the source draws with the current texture list (the item's
    // texture object bound before its meshes).
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    if (src->images) {
        // The index is signed and comes from model data, so both ends are tested. The clut lookup
        // relies on the same test: a non-null image proves that t is in range.
        image = t >= 0 && t < src->textureCount ? src->images[t] : nullptr;
        clut = image && src->cluts ? src->cluts[t] : nullptr;
    } else {
        image = SvTextureListGetImage(t);
        clut = image ? SvTextureListGetClut(t) : nullptr;
    }
    if (!image) {
        // A texture index outside the bound list draws the material without a texture.
        sceGuDisable(GU_TEXTURE_2D);
        SvDeviceSetTextureStage(d, 0, nullptr, nullptr);
        return;
    }
    sceGuEnable(GU_TEXTURE_2D);
    SvDeviceSetTextureStage(d, 0, image, clut);
    sceGuTexFunc(GU_TFX_MODULATE, SvTexImageColourComponent(image));
    const int filter = (o.flags & kFilterH) ? o.h : layer->filter;
    uint16_t mag, min;
    SvTexFilterFromPreset(filter, &mag, &min);
    sceGuTexFilter(min, mag);
    sceGuTexWrap(layer->wrapU ? GU_CLAMP : GU_REPEAT, layer->wrapV ? GU_CLAMP : GU_REPEAT);
    // GE state persists from one material to the next, so the off case is sent explicitly;
    // otherwise a layer without the bit would inherit dithering.
    if (layer->flags & 0x40u)
        sceGuEnable(GU_DITHER);
    else
        sceGuDisable(GU_DITHER);
    // An exponent of 3 gives a scale of 8. The mask keeps the shift at 15 or less, so the largest
    // scale is 32768.
    const float scale = (layer->flags & 0x20u) ? float(1u << (layer->scaleExponent & 15u)) : 1.0f;
    sceGuTexScale(scale, scale);
    const bool envMap = (o.flags & kEnvMapF) ? o.f == 1 : (layer->flags & 0x8u) != 0;
    // The mask folds the slot number into the four scroll slots: slot 5 reads slot 1.
    const int slot = layer->scrollSlot & 3;
    float u = 0.0f, v = 0.0f;
    // Just the translation row of the layer's matrix is used. An unreadable matrix counts as none,
    // and the offset is sent even when it is zero, which clears the previous material's offset.
    const SvMatrix* tm = (layer->flags & 1u) ? SvDataPtr(layer->matrix) : nullptr;
    if (tm) {
        u = tm->m[3][0] + (envMap ? src->scroll[slot][0] : 0.0f);
        v = tm->m[3][1] + (envMap ? src->scroll[slot][1] : 0.0f);
    } else if (envMap) {
        u = src->scroll[slot][0];
        v = src->scroll[slot][1];
    }
    sceGuTexOffset(u, v);
}

}  // namespace

void SvSetDrawHooks(const SvDrawHooks* hooks) {
    // The pointer is kept, not the table's contents, so the caller's table has to stay alive until
    // it is replaced here.
    g_hooks = hooks ? hooks : &kDefaultHooks;
}

const SvDrawHooks* SvGetDrawHooks() {
    return g_hooks;
}

void SvResetMaterialCache() {
    // drawMeshes calls this for each model, so a model does not rely on state that an earlier one
    // left on the GE.
    g_lastMaterial = 0;
    g_repeats = 0;
}

int SvGetMaterialRepeatCount() {
    return g_repeats;
}

namespace {

// The list's palette pairs: the first pair's matrix as the world matrix when the context has
// no bone matrices (`world`), else each pair's matrix into its bone slot when the list loads
// its own pairs.
void loadPairs(SvDevice* d, const SvPrimList* list, const SvMaterialDrawSource* src, bool world) {
    // Without pairs or a palette the matrix that drawMeshes set for the mesh stays in effect.
    if (list->pairCount <= 0 || !src->palette)
        return;
    const int16_t* pairs = SvDataPtr(list->pairs, uint64_t(list->pairCount) * 2);
    for (int p = 0; pairs && p < list->pairCount; ++p) {
        const int index = pairs[2 * p], slot = pairs[2 * p + 1];
        // Skipping a bad index instead of stopping lets the world case fall through to the first
        // usable pair.
        if (index < 0 || index >= src->paletteCount)
            continue;
        if (world) {
            SvDeviceSetModelMatrix(d, src->palette[index]);
            break;
        }
        if (!list->pairsPerList)
            break;
        // There are eight bone slots; a pair that names another slot is ignored.
        if (slot >= 0 && slot < 8)
            SvDeviceSetBoneMatrix(d, slot, src->palette[index]);
    }
}

// Draw mode 5: texturing off, nothing drawn.
int primListTextureOff(const SvPrimList*, const SvMaterialDrawSource*) {
    sceGuDisable(GU_TEXTURE_2D);
    return 0;
}

}  // namespace

void SvSetDrawMode(int mode) {
    g_drawMode = mode;
}

int SvGetDrawMode() {
    return g_drawMode;
}

SvMaterialListFn SvGetMaterialDrawFn() {
    // drawMeshes asks once per model, so a mode change made by a hook reaches this choice with the
    // next model.
    return g_drawMode == 1 ? SvDrawMaterialList : SvDrawMaterialListSimple;
}

SvPrimListFn SvGetPrimListDrawFn() {
    // SvDrawMaterialList asks again for each entry, after beforeMaterial has run, so a mode set by
    // that hook already applies to the entry's primitives.
    if (g_drawMode == 0 || g_drawMode == 1)
        return SvDrawPrimList;
    return g_drawMode == 5 ? primListTextureOff : nullptr;
}

int SvDrawPrimList(const SvPrimList* list, const SvMaterialDrawSource* src) {
    SvDevice* d = SvGetDevice();
    if (!d || !list || !src)
        return 0;
    loadPairs(d, list, src, !src->skinned);
    // Two flips cancel: a flipped list in a mirrored model is drawn with the normal front face.
    SvDeviceSetCullFlip(d, (list->flip & 1) ^ (src->mirror ? 1 : 0));
    const uint32_t count = list->vertexCount;
    // The sum is taken in 64 bits so that a large first vertex cannot wrap past the test. First
    // vertex 90 with count 20 in a buffer of 100 vertices ends at 110 and draws nothing.
    if (!count || !src->vertices || uint64_t(list->firstVertex) + count > src->vertexCount)
        return 0;
    sceGuDrawArray(GU_TRIANGLE_STRIP, int(d->vertexType), int(count), nullptr,
                   src->vertices + size_t(list->firstVertex) * src->stride);
    return int(count);
}

int SvDrawMaterialList(const SvMaterialEntry* entries, int count, const SvMaterialDrawSource* src) {
    SvDevice* d = SvGetDevice();
    if (!d || !entries || !src)
        return 0;
    const SvDrawHooks* h = g_hooks;
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        const SvMaterial* m = SvDataPtr(entries[i].material);
        if (!m)
            continue;
        // Fog is set before the cache test because the repeat branch sends no state at all.
        if (!(m->flags & 2u) && src->fog)
            sceGuEnable(GU_FOG);
        else
            sceGuDisable(GU_FOG);
        const bool draw = !h->beforeMaterial || h->beforeMaterial(h->materialUser, m);
        if (draw) {
            // Equal ids have to mean equal state, since the comparison looks at neither the
            // material's contents nor the overrides.
            if (m->id != 0 && m->id == g_lastMaterial) {
                ++g_repeats;
            } else {
                g_lastMaterial = m->id;
                materialState(d, m, src);
                textureState(d, m, src);
            }
            const SvPrimList* prims = SvDataPtr(entries[i].prims, entries[i].primCount);
            const SvPrimListFn draw = SvGetPrimListDrawFn();
            for (int p = 0; prims && draw && p < entries[i].primCount; ++p)
                drawn += draw(&prims[p], src);
        }
        // Runs even when beforeMaterial refused the entry, unlike afterModel, which is not reached
        // when beforeModel refuses.
        if (h->afterMaterial)
            h->afterMaterial(h->materialUser, m);
    }
    return drawn;
}

namespace {

template <bool Hooked>
int drawMeshes(const SvMeshDraw* model, const SvMaterialDrawSource* src, int pass) {
    // Hooked removes just the model and mesh hooks; SvDrawMaterialList reads the hook table
    // itself, so material hooks apply to both variants.
    SvDevice* d = SvGetDevice();
    if (!d || !model || !src)
        return 0;
    const SvDrawHooks* h = g_hooks;
    if (Hooked && h->beforeModel &&
        !h->beforeModel(h->modelUser, model->nodeFlags, model->nodeMatrices, model->palette))
        return 0;
    SvResetMaterialCache();
    const SvOverrides& o = SvGetOverrides();
    const int forced = (o.flags & kForcedPass) ? o.a : kSvRenderModeNone;
    const SvMaterialListFn list = SvGetMaterialDrawFn();
    SvMatrix identity;
    SvMtxIdentity(&identity);
    int drawn = 0;
    for (int i = 0; i < model->meshCount; ++i) {
        if (Hooked && h->beforeMesh && !h->beforeMesh(h->meshUser, i))
            continue;
        // The mesh index also selects the node flags and node matrix, which is why binding a model
        // rejects more meshes than nodes.
        const uint16_t f = model->nodeFlags ? model->nodeFlags[i] : 0;
        if (f & (0x0004 | 0x0100))
            continue;
        // For a skinned source the palette matrices in the bone slots do the placing, so the world
        // matrix must be neutral. For others loadPairs may still replace this matrix per primitive
        // list.
        const SvMatrix* world =
            src->skinned || !model->nodeMatrices ? &identity : &model->nodeMatrices[i];
        SvDeviceSetModelMatrix(d, *world);
        const SvMeshRecord& mesh = model->meshes[i];
        for (int k = 0; k < 3; ++k) {
            // Without a forced pass, list k is drawn in pass k. With pass 1 forced, passes 0 and 2
            // draw nothing and pass 1 draws lists 0, 1 and 2 in turn.
            if (forced == int(kSvRenderModeNone) ? k != pass : pass != forced)
                continue;
            // The table is flat, three entries a mesh: mesh 2, list 1 is entry 7.
            const SvMaterialEntry* own =
                model->overrideLists ? model->overrideLists[i * 3 + k] : nullptr;
            const SvMaterialEntry* entries =
                own ? own : SvDataPtr(mesh.lists[k], mesh.listCount[k]);
            drawn += list(entries, entries ? mesh.listCount[k] : 0, src);
        }
        if (Hooked && h->afterMesh)
            h->afterMesh(h->meshUser, i);
    }
    // An unlit last material would otherwise leave lighting off for whatever is drawn next.
    sceGuEnable(GU_LIGHTING);
    if (Hooked && h->afterModel)
        h->afterModel(h->modelUser);
    return drawn;
}

}  // namespace

int SvModelDrawMeshes(const SvMeshDraw* model, const SvMaterialDrawSource* src, int pass) {
    return drawMeshes<true>(model, src, pass);
}

int SvModelDrawMeshesPlain(const SvMeshDraw* model, const SvMaterialDrawSource* src, int pass) {
    return drawMeshes<false>(model, src, pass);
}

int SvDrawMaterialListSimple(const SvMaterialEntry* entries, int count,
                             const SvMaterialDrawSource* src) {
    SvDevice* d = SvGetDevice();
    if (!d || !entries || !src)
        return 0;
    // Colours, blending, fog, hooks and the repeat cache play no part in this path; culling and
    // texture are sent for each entry.
    const SvOverrides& o = SvGetOverrides();
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        const SvMaterial* m = SvDataPtr(entries[i].material);
        if (!m)
            continue;
        const int cull = (o.flags & kCullE) ? o.e : m->cull;
        SvDeviceSetCull(d, cull ? m : nullptr);
        textureState(d, m, src);
        const SvPrimList* prims = SvDataPtr(entries[i].prims, entries[i].primCount);
        for (int p = 0; prims && p < entries[i].primCount; ++p) {
            const SvPrimList& l = prims[p];
            // Passing false means a pair never replaces the world matrix here; pairs go to the
            // bone slots, and just for lists that load their own.
            loadPairs(d, &l, src, false);
            const uint32_t n = l.indexCount;
            if (!n || !src->indices || !src->vertices ||
                uint64_t(l.firstIndex) + n > src->indexCount)
                continue;
            // Every index names a vertex of the buffer from the list's first vertex on.
            const uint16_t* idx = src->indices + l.firstIndex;
            // Indices count from firstVertex, as the vertex pointer below is advanced by it. With
            // first vertex 100 and 300 vertices in the buffer, index 199 is the last accepted; one
            // index beyond it drops the whole strip.
            bool inside = l.firstVertex <= src->vertexCount;
            for (uint32_t k = 0; k < n && inside; ++k)
                inside = uint64_t(l.firstVertex) + idx[k] < src->vertexCount;
            if (!inside)
                continue;
            sceGuDrawArray(GU_TRIANGLE_STRIP, int(d->vertexType) | GU_INDEX_16BIT, int(n), idx,
                           src->vertices + size_t(l.firstVertex) * src->stride);
            drawn += int(n);
        }
    }
    return drawn;
}
