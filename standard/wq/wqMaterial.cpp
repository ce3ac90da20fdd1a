/*
 * Turns material records in guest memory into GE commands for culling, lighting, fog, colours and
 * textures, with global overrides laid on top. For a draw, wqApplyMaterial runs first: it emits
 * state and colours and fills gCache, from which wqBindFirstLayer and wqBindSecondLayer then bind
 * the textures. The override setters only store values, which wqApplyOverrides merges in when the
 * render flags ask for them. The cache holds a pointer to the caller's draw state, so that state
 * must stay alive until the cache is reset or filled again.
 */
#include "standard/wq/wqMaterial.h"

#include <bit>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"

namespace {

struct ColourOverride {
    int32_t mode = 0;
    float rgb[3] = {0, 0, 0};
};
ColourOverride gAmbient, gDiffuse;
struct {
    int32_t mode = 0;
    float value = 0;
} gAlpha;
struct {
    int32_t mode = 0;
    float u = 0, v = 0;
} gOffset[2];
int32_t gBlendMode = 0;

// Maps x from -1..1 to 0..1 and y likewise but flipped, so y of 1 lands at 0; the last column
// holds the 0.5 offsets.
const WqMatrix kEnvMatrix = {{0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 1, 1}};

void Cmd(uint32_t c, uint32_t a) {
    if (WqGeSink* sink = wqGetGeSink()) {
        sink->Command(static_cast<uint8_t>(c), a & 0xFFFFFF);
    }
}

// Splits a ready-made word: 0x1D000001 is command 0x1D with argument 1.
void Word(uint32_t w) {
    Cmd(w >> 24, w);
}

// Mode 1 replaces, 2 adds, 3 multiplies and anything else keeps the base. The result is not
// clamped; colour callers pass it through Byte, texture offsets are used as they come.
float Apply(int32_t mode, float base, float value) {
    switch (mode) {
        case 1:
            return value;
        case 2:
            return base + value;
        case 3:
            return base * value;
        default:
            return base;
    }
}

uint32_t Byte(float v) {
    if (!(v > 0.0f)) {
        return 0;
    }
    return v >= 1.0f ? 255 : static_cast<uint32_t>(v * 255.0f);
}

// Works on the three low bytes; the top byte, a command number in list words, is dropped. A
// channel of 128 with 0.25 added becomes 0.752 and is written as 191.
uint32_t Colour(uint32_t word, const ColourOverride& o) {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        float base = static_cast<float>((word >> (8 * c)) & 0xFF) / 255.0f;
        out |= Byte(Apply(o.mode, base, o.rgb[c])) << (8 * c);
    }
    return out;
}

// Reverses the packing of a float into a command word; the lost low 8 bits come back as zero.
float GeToFloat(uint32_t word) {
    return std::bit_cast<float>((word & 0xFFFFFF) << 8);
}

}  // namespace

void wqSetAmbientOverride(int32_t mode, float r, float g, float b) {
    gAmbient = {mode, {r, g, b}};
}

void wqSetAlphaOverride(int32_t mode, float a) {
    gAlpha.mode = mode;
    gAlpha.value = a;
}

void wqSetDiffuseOverride(int32_t mode, float r, float g, float b) {
    gDiffuse = {mode, {r, g, b}};
}

void wqSetTextureOffsetOverride(int layer, int32_t mode, float u, float v) {
    // Layers count from 1; other numbers are ignored.
    if (layer == 1 || layer == 2) {
        gOffset[layer - 1] = {mode, u, v};
    }
}

void wqSetBlendOverrideMode(int32_t mode) {
    gBlendMode = mode;
}

void wqBindLayerTexture(const WqTexture* texture, int32_t textureIndex, uint32_t layerFlags,
                        uint32_t, float alphaFactor, float alpha) {
    if (texture != nullptr) {
        wqBindTexture(texture);
    } else {
        wqBindTextureIndex(nullptr, textureIndex);
    }
    // This flag takes texture coordinates through the texture matrix, hence the base matrix set
    // with it. The other branch must write the plain mode, or a mode left by an earlier layer
    // would persist.
    if (layerFlags & 0x100) {
        Word(0xC0000201);
        Word(0xC1000100);
        wqSetEnvBaseMatrix(&kEnvMatrix);
    } else {
        Word(0xC0000200);
        Word(0xC1000100);
    }
    // The layer's factor scales the material alpha: 0.5 with full alpha sends 127.
    Cmd(0x58, static_cast<uint32_t>(alphaFactor * alpha * 255.0f));
}

// Must run after the material's own lists and texture binding, because it writes the same
// registers again and the last write counts.
void wqApplyOverrides(const WqOverrideSource& s) {
    uint32_t f = s.renderFlags;
    if (f & 0x100000) {
        uint32_t c = Colour(s.colours[1], gDiffuse);
        Cmd(0x56, c);
        // An unlit draw shows its diffuse colour through the material ambient register, so a
        // diffuse override has to go there too. For the same reason the ambient override below is
        // skipped when unlit.
        if (s.unlitAmbient) {
            Cmd(0x55, c);
        }
    }
    if ((f & 0x200000) && !s.unlitAmbient) {
        Cmd(0x55, Colour(s.colours[0], gAmbient));
    }
    if (f & 0x800000) {
        float base = static_cast<float>(s.colours[3] & 0xFF) / 255.0f;
        float a = base;
        switch (gAlpha.mode) {
            case 1:
                a = gAlpha.value;
                // A replaced alpha loses the factor that wqBindLayerTexture had applied, so it is
                // multiplied in again, except when texturing is off. The two tests match those in
                // BindLayer. A value of 0.5 with factor 0.5 sends 63.
                if ((f & 0x800) == 0 && (s.materialFlags & 0x10000) == 0) {
                    a *= s.alphaFactor;
                }
                break;
            case 2:
                a = base + gAlpha.value;
                break;
            case 3:
                a = base * gAlpha.value;
                break;
            default:
                break;
        }
        Cmd(0x58, Byte(a));
        // The scene's ambient alpha is overwritten as well, until the kept ambient words are
        // emitted again.
        Cmd(0x5D, Byte(a));
    }
    if (f & 0x400) {
        Word(0x57000000);
    }
    if ((f & 0x10000000) && s.offsets != nullptr) {
        const auto& o = gOffset[s.layer == 2 ? 1 : 0];
        // With no active mode the material's own offset words are sent again, so an offset
        // overridden by an earlier draw does not linger.
        if (o.mode >= 1 && o.mode <= 3) {
            float u = Apply(o.mode, GeToFloat(s.offsets[0]), o.u);
            float v = Apply(o.mode, GeToFloat(s.offsets[1]), o.v);
            Cmd(0x4A, std::bit_cast<uint32_t>(u) >> 8);
            Cmd(0x4B, std::bit_cast<uint32_t>(v) >> 8);
        } else {
            Word(s.offsets[0]);
            Word(s.offsets[1]);
        }
    }
    if (f & 0x2000000) {
        Word(0x21000001);
        // An unlisted mode leaves blending on with whatever function and fixed colours earlier
        // commands set.
        switch (gBlendMode) {
            case 0:
                Word(0xDF000032);
                Word(0xE0000000);
                Word(0xE1000000);
                break;
            case 1:
                Word(0xDF0000AA);
                Word(0xE0FFFFFF);
                Word(0xE1FFFFFF);
                break;
            case 2:
                Word(0xDF0002AA);
                Word(0xE0FFFFFF);
                Word(0xE1FFFFFF);
                break;
            default:
                break;
        }
    }
    // Comes last so that it replaces the mapping mode and base matrix chosen while the layer was
    // bound.
    if (f & 0x1000000) {
        Word(0xC0000301);  // texture matrix, projection by normals, light sources 0 and 1
        Word(0xC1000100);
        WqMatrix identity;
        wqMatIdentity(&identity);
        wqSetEnvBaseMatrix(&identity);
    }
}

namespace {

constexpr uint32_t kNoRecord = 0xFFFFFFFFu;

struct MaterialCache {
    // Wider than the 32-bit flag word so that -1 equals no real flags and forces the state out
    // after a reset.
    int64_t flags = -1;
    uint32_t record = kNoRecord;
    // Record whose first layer was bound last; wqBindFirstLayer compares it with the current
    // record to avoid binding again.
    uint32_t bound = kNoRecord;
    uint32_t entryType = 0;
    const WqDrawState* state = nullptr;
    int twoLayer = 0;
    uint32_t layerFlags[2] = {512, 512};
    int unlit = 0;
};
MaterialCache gCache;
WqDrawState gDrawState;

uint32_t MaterialWord(uint32_t record, uint32_t offset) {
    uint32_t v;
    std::memcpy(&v, guest::toHost<const uint8_t>(record) + offset, 4);
    return v;
}

float MaterialFloat(uint32_t record, uint32_t offset) {
    return std::bit_cast<float>(MaterialWord(record, offset));
}

const uint32_t* Words(uint32_t address) {
    return guest::toHost<const uint32_t>(address);
}

void CallSubList(uint32_t address) {
    if (WqGeSink* sink = wqGetGeSink()) {
        sink->CallList(address);
        // The stall address moves after the call words are written, so the GE can reach them.
        sink->UpdateStall();
    }
}

void Inline(const uint32_t* words, int n) {
    for (int i = 0; i < n; ++i) {
        Word(words[i]);
    }
}

// Touches only the enable switches; colours and positions from the last wqUploadLights stay valid,
// so lights can come back without a new upload.
void LightEnables(bool off) {
    for (int i = 0; i < 4; ++i) {
        Cmd(0x18 + static_cast<uint32_t>(i), off ? 0 : (wqGetLight(i)->enable != 0 ? 1 : 0));
    }
}

// The render flags decide first; only when both bits are clear does material bit 0 choose between
// no culling and the default side.
void CullingByFlags(uint32_t renderFlags, uint32_t materialFlags) {
    switch (renderFlags & 0x60) {
        case 0x60:
            Word(0x9B000000);
            Word(0x1D000001);
            break;
        case 0x40:
            Word(0x9B000001);
            Word(0x1D000001);
            break;
        case 0x20:
            Word(0x1D000000);
            break;
        default:
            if (materialFlags & 1) {
                Word(0x1D000000);
            } else {
                Word(0x9B000000);
                Word(0x1D000001);
            }
            break;
    }
}

void SetMaterialFlagsState(const WqDrawState* state, uint32_t flags) {
    uint32_t rf = state->renderFlags;
    CullingByFlags(rf, flags);
    LightEnables((rf & 0x80) != 0 || (flags & 2) != 0);
    // Lighting stays on for unlit draws too. With the four lights off, the colour comes from the
    // ambient terms that EmitMaterialColours writes.
    Word(0x17000001);
    Cmd(0x1E, (rf & 0x10000) != 0 ? 0 : 1);
    if (flags & 4) {
        Word(0x1F000000);
    } else {
        wqApplyFog(wqGetFogMode() != 0);
    }
    // Only the material flags form the key. A draw that changes just the render flags needs a
    // cache reset to have this state emitted.
    gCache.flags = flags;
}

// The animation block's words of a layer: seven colour words (ambient, diffuse, specular,
// alpha, specular power, offset U, offset V).
const uint32_t* AnimLayerWords(uint32_t anim, bool dual, int layer) {
    // The block starts with the flags, then one texture index and one factor per layer: three
    // words for a single layer, five for two. The second layer's words start eight after the
    // first's.
    const uint32_t* a = Words(anim);
    if (!dual) {
        return a + 3;
    }
    return layer == 2 ? a + 13 : a + 5;
}

void EmitMaterialColours(uint32_t colourList, const WqDrawState* state, uint32_t flags,
                         uint32_t anim, bool dual) {
    uint32_t diffuse = Words(colourList)[1];
    if (anim != 0) {
        // A zero word in the block means no animated diffuse, and the record's colour stays.
        uint32_t w = AnimLayerWords(anim, dual, 1)[1];
        if (w != 0) {
            diffuse = w;
        }
    }
    CallSubList(colourList);
    if ((state->renderFlags & 0x80) == 0 && (flags & 2) == 0) {
        wqEmitKeptAmbient();
        gCache.unlit = 0;
    } else {
        // White scene ambient and zero emission make the result equal the material ambient, which
        // receives the diffuse colour. The unlit mark tells wqApplyOverrides about this.
        Word(0x5CFFFFFF);
        Word(0x54000000);
        Cmd(0x55, diffuse);
        gCache.unlit = 1;
    }
    // Sent after the record's colour list so that the animated values win.
    if (anim != 0) {
        Inline(AnimLayerWords(anim, dual, 1), 7);
    }
}

// After a reset no caller state is cached, and the library's own draw state answers instead.
uint32_t RenderFlags() {
    return gCache.state != nullptr ? gCache.state->renderFlags : gDrawState.renderFlags;
}

bool Animated() {
    return (gCache.entryType & kWqMaterialAnimated) != 0;
}

// Gives a guest address, or 0 for a material that is not animated. The field lies further back in
// a two-layer record.
uint32_t AnimBlock() {
    if (!Animated()) {
        return 0;
    }
    return MaterialWord(gCache.record, gCache.twoLayer ? 0x158 : 0xC8);
}

// Binds one layer of the cached material: its texture-state list, the block's words, the
// texture and the overrides.
void BindLayer(int layer) {
    uint32_t rec = gCache.record;
    bool dual = gCache.twoLayer != 0;
    uint32_t anim = AnimBlock();
    const uint32_t* block = anim != 0 ? Words(anim) : nullptr;
    // An animation block supplies its own flags, texture index and factor, and the record's are
    // then not read.
    uint32_t flags = block != nullptr ? block[0] : MaterialWord(rec, 0);
    uint32_t colourList = rec + (dual ? 0x10 : 0x0C);
    uint32_t list, texObject, texIndexAt, factorAt;
    int blockIndex, blockFactor;
    if (!dual) {
        list = rec + 0x3C;
        texObject = MaterialWord(rec, 0xC4);
        texIndexAt = 0xBC;
        factorAt = 0xC0;
        blockIndex = 1;
        blockFactor = 2;
    } else if (layer == 1) {
        list = rec + 0x40;
        texObject = MaterialWord(rec, 0x150);
        texIndexAt = 0x140;
        factorAt = 0x148;
        blockIndex = 1;
        blockFactor = 3;
    } else {
        list = rec + 0xC0;
        texObject = MaterialWord(rec, 0x154);
        texIndexAt = 0x144;
        factorAt = 0x14C;
        blockIndex = 2;
        blockFactor = 4;
    }
    // The order sets the precedence: the record's texture list, then the animated words, then the
    // texture with its alpha, and last the overrides.
    CallSubList(list);
    const uint32_t* layerWords = block != nullptr ? AnimLayerWords(anim, dual, layer) : nullptr;
    if (layerWords != nullptr) {
        Inline(layerWords, 7);
    }
    int32_t texIndex =
        static_cast<int32_t>(block != nullptr ? block[blockIndex] : MaterialWord(rec, texIndexAt));
    float factor =
        block != nullptr ? std::bit_cast<float>(block[blockFactor]) : MaterialFloat(rec, factorAt);
    uint32_t rf = RenderFlags();
    const uint32_t* colours = Words(colourList);
    // Either flag turns texture mapping off, and no texture is bound.
    if ((rf & 0x800) != 0 || (flags & 0x10000) != 0) {
        Word(0x1E000000);
    } else {
        const auto* tex = texObject != 0 ? guest::toHost<const WqTexture>(texObject) : nullptr;
        wqBindLayerTexture(tex, texIndex, gCache.layerFlags[layer - 1], flags, factor,
                           static_cast<float>(colours[3] & 0xFF) / 255.0f);
    }
    if (rf & 0x13F00000u) {
        // Without animation the two offset words are words 16 and 17 of the texture list; for a
        // single layer that is byte 0x7C of the record.
        const uint32_t* offsets = layerWords != nullptr ? layerWords + 5 : Words(list) + 16;
        WqOverrideSource source{
            layer,   rf,     flags,       layerWords != nullptr ? layerWords : colours,
            offsets, factor, gCache.unlit};
        wqApplyOverrides(source);
    }
}

}  // namespace

WqDrawState* wqGetDrawState() {
    return &gDrawState;
}

bool wqIsSpecialMode(uint32_t renderFlags) {
    // The two bits of 0x300 are compared as one field: 0x100 is special, 0x300 is not unless a bit
    // of 0x7000 is also set.
    return (renderFlags & 0x300) == 0x100 || (renderFlags & 0x7000) != 0;
}

// The unlit mark is not reset here; the next ordinary material sets it while its colours are
// emitted.
void wqResetMaterialCache() {
    gCache.flags = -1;
    gCache.bound = kNoRecord;
    gCache.twoLayer = 0;
    gCache.layerFlags[0] = gCache.layerFlags[1] = 512;
    gCache.record = kNoRecord;
    gCache.entryType = 0;
    gCache.state = nullptr;
}

// Returns 0 only for a material with flag 8, before anything of it is emitted or cached. Special
// modes and unknown entry types return 1. In the ordinary path the entry must not be null.
int wqApplyMaterial(WqDrawState* state) {
    if (state->lastMaterial == -1 || state->resetCache != 0) {
        wqResetMaterialCache();
    }
    if (wqIsSpecialMode(state->renderFlags)) {
        wqSetupSpecialMode(state);
        return 1;
    }
    const WqTableEntry* entry = state->materialEntry;
    uint32_t type = entry->type & ~kWqMaterialAnimated;
    if (type != 1 && type != 2) {
        return 1;
    }
    bool dual = type == 2;
    uint32_t rec = entry->record;
    uint32_t flags = MaterialWord(rec, 0);
    if (flags & 8) {
        return 0;
    }
    // Culling, lights and fog are repeated only when the material flags change, while the colours
    // below go out on every call.
    if (gCache.flags != static_cast<int64_t>(flags)) {
        SetMaterialFlagsState(state, flags);
    }
    uint32_t anim = 0;
    if (entry->type & kWqMaterialAnimated) {
        anim = MaterialWord(rec, dual ? 0x158 : 0xC8);
    }
    EmitMaterialColours(rec + (dual ? 0x10 : 0x0C), state, flags, anim, dual);
    // The record is replaced but the bound mark is not, which lets wqBindFirstLayer see whether
    // the texture changed.
    gCache.record = rec;
    gCache.entryType = entry->type;
    gCache.state = state;
    gCache.layerFlags[0] = MaterialWord(rec, 8);
    gCache.layerFlags[1] = dual ? MaterialWord(rec, 0x0C) : 512;
    gCache.twoLayer = dual ? 1 : 0;
    return 1;
}

void wqBindFirstLayer() {
    if (gCache.record == kNoRecord) {
        return;
    }
    // Two-layer materials always bind again, because binding the second layer has replaced the
    // first one's texture.
    if (!gCache.twoLayer && gCache.bound == gCache.record) {
        if (RenderFlags() & 0x13F00000u) {
            // Same texture, but the overrides are per draw.
            uint32_t rec = gCache.record;
            uint32_t anim = AnimBlock();
            const uint32_t* layerWords = anim != 0 ? AnimLayerWords(anim, false, 1) : nullptr;
            const uint32_t* colours = Words(rec + 0x0C);
            WqOverrideSource source{
                1,
                RenderFlags(),
                anim != 0 ? Words(anim)[0] : MaterialWord(rec, 0),
                layerWords != nullptr ? layerWords : colours,
                layerWords != nullptr ? layerWords + 5 : Words(rec + 0x3C) + 16,
                anim != 0 ? std::bit_cast<float>(Words(anim)[2]) : MaterialFloat(rec, 0xC0),
                gCache.unlit};
            wqApplyOverrides(source);
        }
        return;
    }
    BindLayer(1);
    gCache.bound = gCache.record;
}

void wqBindSecondLayer() {
    if (gCache.record == kNoRecord || !gCache.twoLayer) {
        return;
    }
    BindLayer(2);
}

// Works without a material, so clear bits mean the default side, the same as 0x60.
void wqSetCulling(uint32_t renderFlags) {
    switch (renderFlags & 0x60) {
        case 0x40:
            Word(0x9B000001);
            Word(0x1D000001);
            break;
        case 0x20:
            Word(0x1D000000);
            break;
        default:
            Word(0x9B000000);
            Word(0x1D000001);
            break;
    }
}

void wqSetupSpecialMode(const WqDrawState* state) {
    uint32_t rf = state->renderFlags;
    // Texture mapping goes off first; the special modes draw in flat debug or white colours.
    Word(0x1E000000);
    wqSetDebugDrawState();
    if (rf & 0x7000) {
        wqSetCulling(rf);
        // The three bits act as a number: 0x2000 selects case 2. Values 3 and 7 choose no colour
        // of their own.
        switch ((rf >> 12) & 7) {
            case 1:
                wqSetMaterialColourWord(0xFFFFFFFF);
                break;
            case 2: {
                const WqTableEntry* e = state->materialEntry;
                uint32_t type = e != nullptr ? e->type & ~kWqMaterialAnimated : 0;
                if (type == 1) {
                    uint32_t flags = MaterialWord(e->record, 0);
                    if (flags == 0x10000) {
                        wqSetDebugPaletteColor(0);
                    } else if (flags == 0x20000) {
                        wqSetDebugPaletteColor(1);
                    }
                } else if (type == 2) {
                    wqSetDebugPaletteColor(2);
                } else {
                    wqSetDebugPaletteColor(0);
                }
                break;
            }
            case 4:
                wqSetDebugColor2(state->mesh, state->subObject);
                break;
            case 5:
                wqSetDebugColor1(state->material);
                break;
            case 6:
                wqSetDebugFormatColor(state->vertexListEntry);
                break;
            default:
                break;
        }
    }
    // Placed last, so white replaces a debug colour when both fields are set.
    if ((rf & 0x300) == 0x100) {
        wqSetMaterialColourWord(0xFFFFFFFF);
    }
}

int wqMotionHasTarget(int32_t index, const void* motion) {
    if (motion == nullptr) {
        return 0;
    }
    const auto* m = static_cast<const uint32_t*>(motion);
    int32_t count = static_cast<int32_t>(m[3]);
    if (count <= 0 || m[4] == 0) {
        return 0;
    }
    // Tracks are ten words each with the target in word 2, so track 3 is checked at word 32. The
    // search ends at the first match.
    const uint32_t* tracks = Words(m[4]);
    for (int32_t i = 0; i < count; ++i) {
        if (static_cast<int32_t>(tracks[10 * i + 2]) == index) {
            return 1;
        }
    }
    return 0;
}

int wqMaterialTwoLayer() {
    return gCache.twoLayer;
}

uint32_t wqMaterialLayerFlags(int layer) {
    return gCache.layerFlags[layer == 2 ? 1 : 0];
}

int wqMaterialUnlitAmbient() {
    return gCache.unlit;
}

// Makes wqBindSecondLayer do nothing until another material is applied, while the cached record
// and flags survive.
void wqClearMaterialDrawWords() {
    gCache.unlit = 0;
    gCache.twoLayer = 0;
}
