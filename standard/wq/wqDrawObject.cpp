#include "standard/wq/wqDrawObject.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqTexture.h"

namespace {

constexpr uint32_t kPasses[3] = {1, 2, 4};
constexpr uint32_t kReturn = 0x0B000000;
const WqMatrix kEnvMatrix = {{0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 1, 1}};
const WqMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

uint32_t gRenderFlags = 0;

template <class T>
const T* At(uint32_t address) {
    return guest::toHost<const T>(address);
}

uint32_t RecordWord(uint32_t record, uint32_t offset) {
    uint32_t v;
    std::memcpy(&v, guest::toHost<const uint8_t>(record) + offset, 4);
    return v;
}

void Cmd(uint32_t c, uint32_t a) {
    if (WqGeSink* sink = wqGetGeSink()) {
        sink->Command(static_cast<uint8_t>(c), a & 0xFFFFFF);
    }
}

void Word(uint32_t w) {
    Cmd(w >> 24, w);
}

// Words of one item's sub-list area.
struct Writer {
    WqDlItem* item;
    uint32_t n = 0;
    void Put(uint32_t w) { item->area[n++] = w; }
    void Call(uint32_t address) {
        Put(0x10000000u | ((address >> 8) & 0x0F0000));
        Put(0x0A000000u | (address & 0xFFFFFF));
    }
    uint32_t Address(uint32_t at) const { return guest::toGuest(&item->area[at]); }
};

bool PassOf(uint32_t flags, int* list) {
    for (int i = 0; i < 3; ++i) {
        if ((flags & 7) == kPasses[i]) {
            *list = i;
            return true;
        }
    }
    return false;
}

uint32_t TextureList(const WqTextureTable* table, int32_t index) {
    return guest::toGuest(wqTextureTableEntry(table, index)->commands);
}

void BuildItem(WqDlObject* dl, WqDlItem* item, const WqObject* o, const WqMesh& mesh) {
    std::memset(item, 0, sizeof *item);
    item->matrix = mesh.matrix;
    item->node = mesh.node;
    const WqTableEntry& me = At<WqTableEntry>(o->materials)[mesh.material];
    const WqTableEntry& ve = At<WqTableEntry>(o->vertexLists)[mesh.vertexList];
    const WqVertexList* vl = At<WqVertexList>(ve.record);
    item->paletteCount = vl->paletteCount > 8 ? 8 : vl->paletteCount;
    for (int32_t j = 0; j < item->paletteCount; ++j) {
        item->palette[j] = static_cast<int32_t>(At<uint32_t>(vl->palette)[j]);
    }
    bool dual = (me.type & 0x7FFFFFFF) == 2;
    uint32_t m = me.record;
    uint32_t mflags = RecordWord(m, 0);
    uint32_t layer = RecordWord(m, 8);
    uint32_t colourList = m + (dual ? kWqDualColourList : kWqMaterialColourList);
    int32_t texture =
        static_cast<int32_t>(RecordWord(m, dual ? kWqDualTextureIndex : kWqMaterialTextureIndex));
    item->diffuse = RecordWord(colourList, 4) & 0xFFFFFF;
    if (layer & 0x100) {
        item->flags |= kWqItemEnvFirst;
        dl->flags &= ~0x800u;
    }
    if (me.type & 0x80000000u) {
        item->flags |= kWqItemAnimated;
        item->anim = RecordWord(m, dual ? kWqDualAnim : kWqMaterialAnim);
        dl->flags |= 0x2000;
    }
    if (mflags & 1) {
        item->flags |= kWqItemNoCull;
        dl->flags &= ~0x1000u;
    }
    if (mflags & 2) {
        item->flags |= kWqItemUnlit;
        dl->flags &= ~0x400u;
        dl->flags |= 0x4000;
    }
    if (mflags & 4) {
        item->flags |= kWqItemUnfogged;
        dl->flags &= ~0x200u;
    }
    const WqTextureTable* table = wqGetTextureTable();
    Writer w{item};
    // Sub-list A: material, then texture.
    w.Call(colourList);
    if ((mflags & 0x10000) != 0 || table == nullptr) {
        w.Put(0x1E000000);
    } else {
        w.Call(TextureList(table, texture));
        if (item->flags & kWqItemEnvFirst) {
            w.Put(0xC0000201);
            w.Put(0xC1000100);
        } else {
            w.Put(0xC0000000);
        }
    }
    w.Put(kReturn);
    item->countA = w.n;
    // Sub-list B: geometry, the first strip of the vertex list.
    uint32_t first = vl->stripCount > 0 ? At<uint16_t>(vl->strips)[0] : 0;
    uint32_t b = w.n;
    w.Put((vl->vertexType & 0x1C) != 0 ? 0x53000007 : 0x53000000);
    w.Put(0x12000000u | (vl->vertexType & 0xFFFFFF));
    w.Put(0x10000000u | ((vl->vertices >> 8) & 0x0F0000));
    w.Put(0x01000000u | (vl->vertices & 0xFFFFFF));
    w.Put(0x04000000u | 4u << 16 | (first & 0xFFFF));
    w.Put(kReturn);
    item->countB = w.n - b;
    item->listB = w.Address(b);
    // Sub-lists C and D: the second texture layer of a two-layer material.
    if (dual && (mflags & 0x10000) == 0 && table != nullptr) {
        uint32_t c = w.n;
        w.Call(m + kWqDualSecondList);
        if (RecordWord(m, 0x0C) & 0x100) {
            item->flags |= kWqItemEnvSecond;
            dl->flags &= ~0x800u;
            w.Put(0xC0000201);
            w.Put(0xC1000100);
        } else {
            w.Put(0xC0000000);
        }
        w.Call(TextureList(table, static_cast<int32_t>(RecordWord(m, kWqDualSecondTextureIndex))));
        w.Put(kReturn);
        item->countC = w.n - c;
        item->listC = w.Address(c);
        uint32_t d = w.n;
        uint32_t vertices = vl->vertices + ((vl->flags & 4) ? vl->stride * first : 0);
        w.Put(0x10000000u | ((vertices >> 8) & 0x0F0000));
        w.Put(0x01000000u | (vertices & 0xFFFFFF));
        w.Put(0x04000000u | 4u << 16 | (first & 0xFFFF));
        w.Put(kReturn);
        item->countD = w.n - d;
        item->listD = w.Address(d);
    }
}

void Culling(uint32_t flags) {
    switch (flags & 0x60) {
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

void LightEnables(bool off) {
    for (int i = 0; i < 4; ++i) {
        uint32_t on = off ? 0 : (wqGetLight(i)->enable != 0 ? 1 : 0);
        Cmd(0x18 + static_cast<uint32_t>(i), on);
    }
}

void Preamble(uint32_t flags) {
    gRenderFlags = flags;
    Word(0x50000001);
    Culling(flags);
    Word(0x17000001);
    LightEnables((flags & 0x80) != 0);
    wqApplyFog(wqGetFogMode() != 0);
}

bool PaletteReady(const WqDlObject* dl) {
    uint32_t capacity = 0;
    WqMatrix* buffer = wqRegisteredMatrixBuffer(&capacity);
    if (buffer == nullptr) {
        wqReportError("MatrixPaletteBuffer NULL Error.\n");
        wqReportError("Assertion failed.\n");
        return false;
    }
    if (dl->paletteCount < 0 || static_cast<uint32_t>(dl->paletteCount) >= capacity) {
        wqReportError("MatrixPaletteBuffer Size Error.\n");
        wqReportError("Assertion failed.\n");
        return false;
    }
    return true;
}

bool Hidden(const uint32_t* hidden, int32_t node) {
    return hidden != nullptr && node >= 0 && (hidden[node] & 1) != 0;
}

void Matrices(WqGeSink* sink, const WqDlItem& item, const WqMatrix* palette) {
    if (item.paletteCount > 0) {
        sink->LoadMatrix(2, kIdentity);
        for (int32_t j = 0; j < item.paletteCount; ++j) {
            sink->BoneMatrix(static_cast<uint32_t>(j), palette[item.palette[j]]);
        }
    } else {
        sink->LoadMatrix(2, palette[item.matrix]);
    }
}

void SetEnvTextureMatrix(WqGeSink* sink, const WqMatrix& m, bool baseOnly) {
    if (baseOnly) {
        sink->LoadMatrix(3, wqEnvBaseMatrix);
        return;
    }
    WqMatrix r = m;
    r.m[12] = r.m[13] = r.m[14] = 0.0f;
    r.m[15] = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        wqMatNormalizeAxis(&r, axis);
    }
    WqMatrix t;
    wqMatMultiply(&t, &wqEnvBaseMatrix, &r);
    sink->LoadMatrix(3, t);
}

void AnimatedColours(const uint32_t* words, int32_t texture, bool env, float factor,
                     uint32_t alpha) {
    for (int i = 0; i < 7; ++i) {
        Word(words[i]);
    }
    wqBindTextureIndex(nullptr, texture);
    Word(env ? 0xC0000201 : 0xC0000200);
    Word(0xC1000100);
    if (env) {
        wqSetEnvBaseMatrix(&kEnvMatrix);
    }
    Cmd(0x58, static_cast<uint32_t>(factor * (static_cast<float>(alpha) / 255.0f) * 255.0f));
}

void Ambient(const WqDlItem& item) {
    if (gRenderFlags & 0x80) {
        return;
    }
    if (item.flags & kWqItemUnlit) {
        Word(0x5CFFFFFF);
        Word(0x54000000);
        Cmd(0x55, item.diffuse);
    } else {
        wqEmitKeptAmbient();
    }
}

void EmitFast(WqGeSink* sink, const WqDlList& list, const WqMatrix* palette, const uint32_t* hidden,
              bool single) {
    const WqDlItem* items = At<WqDlItem>(list.items);
    for (int32_t i = 0; i < list.count; ++i) {
        const WqDlItem& item = items[i];
        if (Hidden(hidden, item.node)) {
            continue;
        }
        if (!single) {
            Matrices(sink, item, palette);
        }
        sink->CallList(guest::toGuest(item.area));
        sink->CallList(item.listB);
        if (item.countC != 0) {
            sink->CallList(item.listC);
            sink->CallList(item.listD);
        }
    }
}

void EmitItems(WqGeSink* sink, const WqDlList& list, const WqMatrix* palette,
               const uint32_t* hidden, bool single) {
    const WqDlItem* items = At<WqDlItem>(list.items);
    bool lastEnv = false;
    for (int32_t i = 0; i < list.count; ++i) {
        const WqDlItem& item = items[i];
        if (Hidden(hidden, item.node)) {
            continue;
        }
        if ((gRenderFlags & 0x60) == 0) {
            if (item.flags & kWqItemNoCull) {
                Word(0x1D000000);
            } else {
                Word(0x9B000000);
                Word(0x1D000001);
            }
        }
        if ((gRenderFlags & 0x80) == 0) {
            Word(0x17000001);
            LightEnables((item.flags & kWqItemUnlit) != 0);
        }
        if (item.flags & kWqItemUnfogged) {
            wqApplyFog(0);
        } else if (wqGetFogMode() != 0) {
            wqApplyFog(1);
        }
        if (!single) {
            Matrices(sink, item, palette);
        }
        auto env = [&](bool on) {
            if (on) {
                wqSetEnvBaseMatrix(&kEnvMatrix);
                SetEnvTextureMatrix(sink, single ? palette[0] : palette[item.matrix],
                                    item.paletteCount > 0);
            } else if (lastEnv) {
                wqSetEnvBaseMatrix(&kIdentity);
            }
            lastEnv = on;
        };
        env((item.flags & kWqItemEnvFirst) != 0);
        sink->CallList(guest::toGuest(item.area));
        const uint32_t* anim = item.anim != 0 ? At<uint32_t>(item.anim) : nullptr;
        float factor;
        if ((item.flags & kWqItemAnimated) && anim != nullptr) {
            std::memcpy(&factor, &anim[2], 4);
            AnimatedColours(&anim[3], static_cast<int32_t>(anim[1]),
                            (item.flags & kWqItemEnvFirst) != 0, factor, anim[6] & 0xFF);
        }
        Ambient(item);
        sink->CallList(item.listB);
        if (item.countC != 0) {
            env((item.flags & kWqItemEnvSecond) != 0);
            sink->CallList(item.listC);
            if ((item.flags & kWqItemAnimated) && anim != nullptr) {
                std::memcpy(&factor, &anim[4], 4);
                AnimatedColours(&anim[13], static_cast<int32_t>(anim[2]),
                                (item.flags & kWqItemEnvSecond) != 0, factor, anim[16] & 0xFF);
            }
            Ambient(item);
            sink->CallList(item.listD);
        }
    }
}

void Draw(const WqDlObject* dl, const WqMatrix* matrices, const uint32_t* hidden, uint32_t mask,
          uint32_t flags, int stallUpdate, bool single) {
    if (mask != 0x80000000u && (mask & dl->flags & 7) == 0) {
        return;
    }
    WqGeSink* sink = wqGetGeSink();
    if (sink == nullptr || matrices == nullptr) {
        return;
    }
    if (dl->flags & 0x80000000u) {
        wqReportError("wqDrawDlObject: streamed objects are not drawn by this library\n");
        return;
    }
    Preamble(flags);
    if (!PaletteReady(dl)) {
        return;
    }
    uint32_t capacity = 0;
    WqMatrix* palette = wqRegisteredMatrixBuffer(&capacity);
    int32_t count = single ? 1 : dl->paletteCount;
    for (int32_t i = 0; i < count; ++i) {
        wqMatScale(&palette[i], &matrices[i], dl->scale[0], dl->scale[1], dl->scale[2]);
    }
    if (single) {
        sink->LoadMatrix(2, palette[0]);
    }
    bool fast = (dl->flags & 0x1E00) == 0x1E00 && (dl->flags & 0x2000) == 0;
    for (int l = 0; l < 3; ++l) {
        bool selected = mask == 0x80000000u || (mask & kPasses[l]) != 0;
        if (!selected || (dl->flags & kPasses[l]) == 0 || dl->lists[l].count == 0) {
            continue;
        }
        if (fast) {
            EmitFast(sink, dl->lists[l], palette, hidden, single);
        } else {
            EmitItems(sink, dl->lists[l], palette, hidden, single);
        }
    }
    if (dl->flags & 0x4000) {
        wqEmitKeptAmbient();
    }
    if (stallUpdate == 1) {
        sink->UpdateStall();
    }
}

}  // namespace

uint32_t wqDlObjectSize(const WqObject* object) {
    return wqBuildDlObject(nullptr, object, nullptr);
}

uint32_t wqBuildDlObject(WqDlObject* out, const WqObject* o, const void* textureTable) {
    if (o == nullptr) {
        return 0;
    }
    bool streamed = (o->flags & 0x10000) != 0;
    bool tree = (o->flags & 0x80000) != 0;
    int32_t counts[3] = {0, 0, 0};
    const WqSubObject* subs = At<WqSubObject>(o->subObjects);
    if (tree) {
        wqReportError("wqBuildDlObject: tree objects are not prepared by this library\n");
        return 0;
    }
    for (int32_t s = 0; s < o->subObjectCount; ++s) {
        int list;
        if (PassOf(subs[s].flags, &list)) {
            counts[list] += subs[s].meshCount;
        }
    }
    uint32_t itemSize = streamed ? 316 : 180;
    uint32_t size = 64 + itemSize * static_cast<uint32_t>(counts[0] + counts[1] + counts[2]);
    if (out == nullptr) {
        return size;
    }
    if (streamed) {
        wqReportError("wqBuildDlObject: streamed objects are not prepared by this library\n");
        return 0;
    }
    if (textureTable != nullptr) {
        wqSetTextureTable(static_cast<const WqTextureTable*>(textureTable));
    }
    std::memset(out, 0, sizeof *out);
    out->flags = o->flags & 7;
    out->scale[0] = out->scale[1] = out->scale[2] = 1.0f;
    if (o->vertexListCount > 0) {
        const WqTableEntry& ve = At<WqTableEntry>(o->vertexLists)[0];
        const WqVertexList* vl = At<WqVertexList>(ve.record);
        if (ve.type <= 8) {
            out->scale[0] = out->scale[1] = out->scale[2] = vl->scale[0];
        } else if (ve.type >= 0x400 && ve.type <= 0x2000) {
            std::memcpy(out->scale, vl->scale, sizeof out->scale);
        }
    }
    if (out->scale[0] != 1.0f || out->scale[1] != 1.0f || out->scale[2] != 1.0f) {
        out->flags |= 0x100;
    }
    out->paletteCount = o->paletteCount;
    out->flags |= 0x1E00;
    auto* items = reinterpret_cast<WqDlItem*>(out + 1);
    int32_t next[3];
    for (int l = 0, at = 0; l < 3; at += counts[l], ++l) {
        out->lists[l].count = counts[l];
        out->lists[l].items = guest::toGuest(items + at);
        next[l] = at;
    }
    for (int32_t s = 0; s < o->subObjectCount; ++s) {
        int list;
        if (!PassOf(subs[s].flags, &list)) {
            continue;
        }
        const WqMesh* meshes = At<WqMesh>(subs[s].meshes);
        for (int32_t k = 0; k < subs[s].meshCount; ++k) {
            BuildItem(out, &items[next[list]++], o, meshes[k]);
        }
    }
    return size;
}

void wqSetMatrixPaletteBuffer(WqMatrix* buffer, uint32_t capacity) {
    wqRegisterMatrixBuffer(buffer, capacity);
}

void wqDrawDlObject(const WqDlObject* dl, const WqMatrix* matrices, const uint32_t* hidden,
                    uint32_t mask, uint32_t flags, int stallUpdate) {
    Draw(dl, matrices, hidden, mask, flags, stallUpdate, false);
}

void wqDrawDlObjectSingle(const WqDlObject* dl, const WqMatrix* matrix, const uint32_t* hidden,
                          uint32_t mask, uint32_t flags, int stallUpdate) {
    Draw(dl, matrix, hidden, mask, flags, stallUpdate, true);
}
