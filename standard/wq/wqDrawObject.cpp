/*
 * Turns a model object into prepared display-list items and draws them through the GE sink.
 * Building walks the model twice, first to count meshes per pass and then to write a header
 * followed by the items, each carrying its own small command sub-lists. While items are built,
 * header flags record whether one of them needs special state, and these flags later choose
 * between a short emit path and a full one. Drawing scales the caller's matrices into the
 * registered matrix buffer, sends the shared state, then calls the sub-lists of the selected
 * passes. A matrix buffer must therefore be registered before a draw, and the texture table must
 * be current when items are built, because its command addresses are written into them.
 */
#include "standard/wq/wqDrawObject.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqMaterial.h"
#include "standard/wq/wqStream.h"
#include "standard/wq/wqTexture.h"

namespace {

// A pass bit's position here is also its index in WqDlObject::lists, so the order must match
// between building and drawing.
constexpr uint32_t kPasses[3] = {1, 2, 4};
constexpr uint32_t kReturn = 0x0B000000;
// Maps x and y from -1..1 to 0..1 with y flipped: x = -1 gives -0.5 + 0.5 = 0, x = 1 gives 1, and
// y = 1 gives 0. The third axis is dropped.
const WqMatrix kEnvMatrix = {{0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 1, 1}};
const WqMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Flags of the draw in progress. Preamble stores them, and Ambient and EmitItems read them instead
// of taking a parameter.
uint32_t gRenderFlags = 0;
// Stands in for a palette entry when wqSetEnvTextureMatrix is called without a palette.
WqMatrix gModelMatrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// There is no zero test here, so callers check optional addresses before converting them.
template <class T>
const T* At(uint32_t address) {
    return guest::toHost<const T>(address);
}

// Copies the bytes out, so the record needs no particular type or alignment on the host.
uint32_t RecordWord(uint32_t record, uint32_t offset) {
    uint32_t v;
    std::memcpy(&v, guest::toHost<const uint8_t>(record) + offset, 4);
    return v;
}

// Without a sink the command is dropped. The mask keeps an oversized argument out of the command
// byte.
void Cmd(uint32_t c, uint32_t a) {
    if (WqGeSink* sink = wqGetGeSink()) {
        sink->Command(static_cast<uint8_t>(c), a & 0xFFFFFF);
    }
}

// The top byte is the command; Cmd masks it off the argument, so the whole word can be passed on.
void Word(uint32_t w) {
    Cmd(w >> 24, w);
}

// Words of one item's sub-list area.
struct Writer {
    WqDlItem* item;
    // Next free word, and so also the number written so far. Put makes no bounds test: the longest
    // item (not streamed, two layers, both environment mapped) takes 7 + 6 + 7 + 4 = 24 words, and
    // area must hold whatever is added to that.
    uint32_t n = 0;
    void Put(uint32_t w) { item->area[n++] = w; }
    // An address needs two words, with the bits above 24 going first: 0x08812340 becomes
    // 0x10080000 and then 0x0A812340.
    void Call(uint32_t address) {
        Put(0x10000000u | ((address >> 8) & 0x0F0000));
        Put(0x0A000000u | (address & 0xFFFFFF));
    }
    // Sub-lists are called by guest address, so a word's position in the area has to be
    // translated.
    uint32_t Address(uint32_t at) const { return guest::toGuest(&item->area[at]); }
};

// The low three bits must equal one pass exactly. A value of 4 gives list 2, while 0 or 3 gives
// false, leaves *list untouched and keeps the meshes out of the object. Counting and building both
// rely on this test, so their totals agree.
bool PassOf(uint32_t flags, int* list) {
    for (int i = 0; i < 3; ++i) {
        if ((flags & 7) == kPasses[i]) {
            *list = i;
            return true;
        }
    }
    return false;
}

// The commands of a table's texture; 0 when the table has no such entry (the model's index
// is file data).
uint32_t TextureList(const WqTextureTable* table, int32_t index) {
    if (table == nullptr || table->entries == 0 || index < 0 || index >= table->count) {
        return 0;
    }
    return guest::toGuest(wqTextureTableEntry(table, index)->commands);
}

// What one item is built from.
struct ItemSource {
    // Palette index used when the item has no bones.
    int32_t matrix;
    // Index into the hidden list; a negative node can't be hidden.
    int32_t node;
    const WqTableEntry* material;
    const WqTableEntry* vertexList;
    const WqTableEntry* primList;  // streamed items
};

// Does the stream decoding once at build time and keeps the result in the item, so that a draw has
// only the vertices left to expand.
void StreamWords(WqDlStreamedItem* out, const ItemSource& src) {
    WqDlItem* item = &out->item;
    WqDlStreamWords& w = out->stream;
    const auto* streams = At<WqVertexStreams>(src.vertexList->record);
    // Returning here leaves the stream words zero from BuildItem's memset. totalVertices is then
    // 0, so FillStreamed yields no arrays and nothing is drawn.
    if (src.primList == nullptr || src.primList->type != kWqStreamStripsType ||
        src.primList->record == 0) {
        return;
    }
    const auto* strips = At<WqStreamStrips>(src.primList->record);
    WqStreamState state;
    wqInitStreamState(&state);
    uint32_t vertexType = 0;
    wqDecodeStreams(&state, &vertexType, strips, streams);
    // Slots without a bone keep -1; readers stop at paletteCount and never use them.
    int32_t bones[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t boneCount = 0;
    // Without weights boneCount stays 0, and Matrices then loads the item's single matrix. The
    // vertex type is passed by address, so it is stored in the item only after this step.
    if (state.weights2 != 0 || state.weights4 != 0) {
        wqCollectStreamBones(&boneCount, bones, &state, &vertexType, streams);
    }
    uint32_t size = 0;
    wqStreamVertexSize(&state, &size, boneCount);
    item->paletteCount = boneCount;
    for (int j = 0; j < 8; ++j) {
        item->palette[j] = bones[j];
    }
    w.vertexType = vertexType;
    w.stripCount = strips->stripCount;
    w.attributeCount = strips->attributeCount;
    w.vertexSize = size;
    const uint16_t* lengths = At<uint16_t>(strips->lengths);
    // The strips are drawn as one array, so their lengths are summed: 5 and 4 give 9 vertices.
    for (int32_t k = 0; k < strips->stripCount; ++k) {
        w.totalVertices += lengths[k];
    }
    w.boneCount = boneCount;
    w.lengths = strips->lengths;
    w.indices = strips->indices;
    // A second vertex array is worth building only if both texture streams exist; otherwise the
    // second layer draws the first array again.
    w.second = state.texture2 != 0 && state.texture != 0 ? 1 : 0;
    // The state is stored as raw bytes and copied back by wqFillStreamedVertices, so both sizes
    // must stay equal.
    static_assert(sizeof state == sizeof w.streams);
    std::memcpy(w.streams, &state, sizeof state);
}

// Writes one item and its sub-lists, and adjusts the object's flags for any special state the item
// needs. Item flags are settled before the sub-lists are written, because sub-list A depends on
// them.
void BuildItem(WqDlObject* dl, WqDlItem* item, const ItemSource& src, bool streamed) {
    // Zero counts and addresses mean "absent" to the draw code, above all countC for the second
    // layer, so the whole item is cleared first.
    std::memset(item, 0, streamed ? sizeof(WqDlStreamedItem) : sizeof(WqDlItem));
    item->matrix = src.matrix;
    item->node = src.node;
    const WqTableEntry& me = *src.material;
    const WqTableEntry& ve = *src.vertexList;
    const WqVertexList* vl = At<WqVertexList>(ve.record);
    if (streamed) {
        StreamWords(reinterpret_cast<WqDlStreamedItem*>(item), src);
    } else {
        // An item has eight palette slots; a list of 10 keeps its first 8.
        item->paletteCount = vl->paletteCount > 8 ? 8 : vl->paletteCount;
        for (int32_t j = 0; j < item->paletteCount; ++j) {
            item->palette[j] = static_cast<int32_t>(At<uint32_t>(vl->palette)[j]);
        }
    }
    // The top bit marks animation and is masked off before the comparison, so 0x80000002 is both
    // two-layer and animated.
    bool dual = (me.type & 0x7FFFFFFF) == 2;
    uint32_t m = me.record;
    uint32_t mflags = RecordWord(m, 0);
    uint32_t layer = RecordWord(m, 8);
    uint32_t colourList = m + (dual ? kWqDualColourList : kWqMaterialColourList);
    int32_t texture =
        static_cast<int32_t>(RecordWord(m, dual ? kWqDualTextureIndex : kWqMaterialTextureIndex));
    // Kept beside the sub-list because Ambient sends this colour again for unlit items.
    item->diffuse = RecordWord(colourList, 4) & 0xFFFFFF;
    // Here and below, an item that needs special state clears a bit that wqBuildDlObject set,
    // which rules out the short path for the whole object.
    if (layer & 0x100) {
        item->flags |= kWqItemEnvFirst;
        dl->flags &= ~0x800u;
    }
    // This bit works the other way round: it starts clear, and one animated item sets it.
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
        // Tells End to send the kept ambient again, since Ambient replaces it for unlit items.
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
    // Material bit 0x10000 leaves the texture out, as a missing table or an index out of range
    // does. The same bit suppresses the second layer below.
    const uint32_t textureList = (mflags & 0x10000) != 0 ? 0 : TextureList(table, texture);
    if (textureList == 0) {
        w.Put(0x1E000000);
    } else {
        w.Call(textureList);
        if (item->flags & kWqItemEnvFirst) {
            w.Put(0xC0000201);
            w.Put(0xC1000100);
        } else {
            w.Put(0xC0000000);
        }
    }
    // Streamed items have no sub-list B, so the word that B would start with goes at the end of A.
    if (streamed) {
        const auto* sw = &reinterpret_cast<WqDlStreamedItem*>(item)->stream;
        w.Put((sw->vertexType & 0x1C) != 0 ? 0x53000007 : 0x53000000);
    }
    w.Put(kReturn);
    // Sub-list A starts at the first word of the area, so draws call the area itself and no
    // separate address is stored.
    item->countA = w.n;
    // Sub-list B: geometry, the first strip of the vertex list (streamed items make theirs
    // at draw time).
    uint32_t first = 0;
    if (!streamed) {
        // A vertex list without strips gives a count of 0 here instead of reading the strip array.
        first = vl->stripCount > 0 ? At<uint16_t>(vl->strips)[0] : 0;
        uint32_t b = w.n;
        w.Put((vl->vertexType & 0x1C) != 0 ? 0x53000007 : 0x53000000);
        w.Put(0x12000000u | (vl->vertexType & 0xFFFFFF));
        w.Put(0x10000000u | ((vl->vertices >> 8) & 0x0F0000));
        w.Put(0x01000000u | (vl->vertices & 0xFFFFFF));
        // The vertex count fills the low 16 bits: a strip of 20 vertices gives 0x04040014. It
        // follows the vertex type and address it depends on.
        w.Put(0x04000000u | 4u << 16 | (first & 0xFFFF));
        w.Put(kReturn);
        item->countB = w.n - b;
        item->listB = w.Address(b);
    }
    // Sub-lists C and D: the second texture layer of a two-layer material.
    const uint32_t secondList =
        dual && (mflags & 0x10000) == 0
            ? TextureList(table, static_cast<int32_t>(RecordWord(m, kWqDualSecondTextureIndex)))
            : 0;
    // countC stays 0 when this block is skipped, and the draw code takes that as "one layer".
    if (secondList != 0) {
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
        w.Call(secondList);
        w.Put(kReturn);
        item->countC = w.n - c;
        item->listC = w.Address(c);
        if (!streamed) {
            uint32_t d = w.n;
            // With flag 4 the second layer has its own vertices right behind the first strip:
            // stride 24 and 20 vertices put them 480 bytes further on. Without it the same
            // vertices are drawn again.
            uint32_t vertices = vl->vertices + ((vl->flags & 4) ? vl->stride * first : 0);
            w.Put(0x10000000u | ((vertices >> 8) & 0x0F0000));
            w.Put(0x01000000u | (vertices & 0xFFFFFF));
            w.Put(0x04000000u | 4u << 16 | (first & 0xFFFF));
            w.Put(kReturn);
            item->countD = w.n - d;
            item->listD = w.Address(d);
        }
    }
    // The GE reads memory rather than the CPU cache, so this must follow the last word written.
    wqWritebackRange(item->area, sizeof item->area);
}

// Visits a node before its children and loops over siblings, so recursion grows with the depth of
// the tree and not with its width. The counting and building walks therefore see the same order.
template <class F>
void WalkTree(uint32_t node, const F& f) {
    while (node != 0) {
        const WqTreeNode* n = At<WqTreeNode>(node);
        f(n);
        if (n->child != 0) {
            WalkTree(n->child, f);
        }
        node = n->sibling;
    }
}

// The first entry of the node array is the root. An empty object gives 0, which WalkTree treats as
// no tree.
uint32_t TreeRoot(const WqObject* o) {
    if (o->nodes == 0 || o->nodeCount <= 0) {
        return 0;
    }
    return At<uint32_t>(o->nodes)[0];
}

// Sends a value for each of four lights, so enables left by an earlier item or draw can't linger.
void LightEnables(bool off) {
    for (int i = 0; i < 4; ++i) {
        uint32_t on = off ? 0 : (wqGetLight(i)->enable != 0 ? 1 : 0);
        Cmd(0x18 + static_cast<uint32_t>(i), on);
    }
}

// Sets the state a whole draw starts from. EmitFast sends no such state per item, so its items
// depend on this alone.
void Preamble(uint32_t flags) {
    gRenderFlags = flags;
    Word(0x50000001);
    wqSetCulling(flags);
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
        wqAssertionReport("wqdrawdlobjpsp");
        return false;
    }
    // A count equal to the capacity is refused too: a buffer of 32 serves at most 31 matrices.
    // Single and instanced draws pass through the same test although they fill just slot 0.
    if (dl->paletteCount < 0 || static_cast<uint32_t>(dl->paletteCount) >= capacity) {
        wqReportError("MatrixPaletteBuffer Size Error.\n");
        wqReportError("Assertion failed.\n");
        wqAssertionReport("wqdrawdlobjpsp");
        return false;
    }
    return true;
}

// Only bit 0 of a node's word hides it; no list means that everything is visible.
bool Hidden(const uint32_t* hidden, int32_t node) {
    return hidden != nullptr && node >= 0 && (hidden[node] & 1) != 0;
}

void Matrices(WqGeSink* sink, const WqDlItem& item, const WqMatrix* palette) {
    if (item.paletteCount > 0) {
        // Bone matrices come from the palette with the node transform already in them, so matrix 2
        // must add nothing.
        sink->LoadMatrix(2, kIdentity);
        for (int32_t j = 0; j < item.paletteCount; ++j) {
            // Slot j takes the palette entry named by the item: palette {5, 9} puts entry 5 in
            // slot 0 and entry 9 in slot 1.
            sink->BoneMatrix(static_cast<uint32_t>(j), palette[item.palette[j]]);
        }
    } else {
        sink->LoadMatrix(2, palette[item.matrix]);
    }
}

// Unlit items get their own colour as ambient. Other items send the kept ambient again, which
// undoes what an unlit item before them left behind.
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

// Short path for objects in which no item needs its own culling, lighting, fog, environment or
// animation state.
void EmitFast(WqGeSink* sink, const WqDlList& list, const WqMatrix* palette, const uint32_t* hidden,
              bool single) {
    const WqDlItem* items = At<WqDlItem>(list.items);
    for (int32_t i = 0; i < list.count; ++i) {
        const WqDlItem& item = items[i];
        if (Hidden(hidden, item.node)) {
            continue;
        }
        // In a single-matrix draw the caller has already loaded the matrix, for this path and the
        // full one.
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

// Streamed items are larger, so the list must be indexed by the type it was built with or the
// second item would be read from the middle of the first.
const WqDlItem& ItemAt(const WqDlList& list, int32_t i, bool streamed) {
    if (streamed) {
        return At<WqDlStreamedItem>(list.items)[i].item;
    }
    return At<WqDlItem>(list.items)[i];
}

// The streamed item's geometry: its strips expanded into list memory as one triangle strip.
struct StreamArrays {
    const void* first = nullptr;
    const void* second = nullptr;
};

// Valid for streamed items only: the cast relies on the item being embedded at the start of a
// WqDlStreamedItem.
StreamArrays FillStreamed(WqGeSink* sink, const WqDlItem& item) {
    const auto& s = reinterpret_cast<const WqDlStreamedItem&>(item);
    StreamArrays a;
    // The product is taken in 64 bits because 200,000,000 vertices of 32 bytes would wrap in 32.
    // Zero or too large a size returns null arrays, which DrawStreamed skips.
    const uint64_t wide = static_cast<uint64_t>(s.stream.totalVertices) * s.stream.vertexSize;
    if (wide == 0 || wide > 0x7FFFFFFF) {
        return a;
    }
    const auto bytes = static_cast<uint32_t>(wide);
    void* first = sink->AllocListMemory(bytes);
    void* second =
        s.stream.second != 0 && item.countC != 0 ? sink->AllocListMemory(bytes) : nullptr;
    if (first == nullptr) {
        return a;
    }
    wqFillStreamedVertices(&s, first, second);
    wqWritebackRange(first, bytes);
    wqWritebackRange(second, bytes);
    a.first = first;
    // Without a second array, whether not needed or not allocated, the second layer reuses the
    // first one's vertices.
    a.second = second != nullptr ? second : first;
    return a;
}

void DrawStreamed(WqGeSink* sink, const WqDlItem& item, const void* vertices) {
    const auto& s = reinterpret_cast<const WqDlStreamedItem&>(item);
    if (vertices != nullptr) {
        sink->DrawArray(kWqPrimTriangleStrip, s.stream.vertexType,
                        static_cast<int>(s.stream.totalVertices), vertices);
    }
}

// Full path: sends each visible item's state, then draws its one or two layers. State is set for
// every item because the previous one may have changed it.
void EmitItems(WqGeSink* sink, const WqDlList& list, const WqMatrix* palette,
               const uint32_t* hidden, bool single, bool streamed) {
    // Remembers whether the last layer used the environment matrix, so the identity is put back
    // once and not for each plain item.
    bool lastEnv = false;
    for (int32_t i = 0; i < list.count; ++i) {
        const WqDlItem& item = ItemAt(list, i, streamed);
        if (Hidden(hidden, item.node)) {
            continue;
        }
        // Items choose their own culling only when neither 0x20 nor 0x40 is set; otherwise the
        // setting from the preamble holds for the whole draw.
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
        // An unfogged item turns fog off, so a later item has to turn it on again if a fog mode is
        // set.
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
                // A single draw fills only palette slot 0, whatever matrix the item names. Items
                // with bones have no one matrix to use and ask for the base matrix alone.
                wqSetEnvTextureMatrix(palette, single ? 0 : item.matrix, item.paletteCount > 0);
            } else if (lastEnv) {
                wqSetEnvBaseMatrix(&kIdentity);
            }
            lastEnv = on;
        };
        env((item.flags & kWqItemEnvFirst) != 0);
        sink->CallList(guest::toGuest(item.area));
        const uint32_t* anim = item.anim != 0 ? At<uint32_t>(item.anim) : nullptr;
        bool dual = item.countC != 0;
        // Animated values must come after sub-list A, which holds the static colours and texture,
        // and before the geometry that uses them.
        if ((item.flags & kWqItemAnimated) && anim != nullptr) {
            // One layer: texture 1, factor 2, words 3-9; two layers: 1, 3, words 5-11.
            float factor;
            std::memcpy(&factor, &anim[dual ? 3 : 2], 4);
            const uint32_t* words = &anim[dual ? 5 : 3];
            wqApplyAnimatedColours(words, static_cast<int32_t>(anim[1]),
                                   (item.flags & kWqItemEnvFirst) ? 0x100 : 0, factor,
                                   words[3] & 0xFF);
        }
        // Comes after the colours of A and of the animation, so its values are the last ones sent
        // before the geometry.
        Ambient(item);
        StreamArrays arrays;
        if (streamed) {
            arrays = FillStreamed(sink, item);
            DrawStreamed(sink, item, arrays.first);
        } else {
            sink->CallList(item.listB);
        }
        if (dual) {
            env((item.flags & kWqItemEnvSecond) != 0);
            sink->CallList(item.listC);
            if ((item.flags & kWqItemAnimated) && anim != nullptr) {
                float factor;
                std::memcpy(&factor, &anim[4], 4);
                // The second layer takes texture 2, factor 4 and words 13 to 19. Alpha is the low
                // byte of the fourth of those words, as for the first layer.
                wqApplyAnimatedColours(&anim[13], static_cast<int32_t>(anim[2]),
                                       (item.flags & kWqItemEnvSecond) ? 0x100 : 0, factor,
                                       anim[16] & 0xFF);
            }
            Ambient(item);
            if (streamed) {
                DrawStreamed(sink, item, arrays.second);
            } else {
                sink->CallList(item.listD);
            }
        }
    }
}

// Steps shared by every prepared draw: the pass test, preamble and palette checks. Returns the
// palette buffer, or null when nothing is to be drawn.
WqMatrix* Begin(const WqDlObject* dl, uint32_t mask, uint32_t flags) {
    // The mask 0x80000000 selects every pass. Otherwise mask and object must share a bit: mask 2
    // on an object with passes 5 draws nothing, and no state is sent.
    if (mask != 0x80000000u && (mask & dl->flags & 7) == 0) {
        return nullptr;
    }
    if (wqGetGeSink() == nullptr) {
        return nullptr;
    }
    Preamble(flags);
    if (!PaletteReady(dl)) {
        return nullptr;
    }
    return wqRegisteredMatrixBuffer(nullptr);
}

void EmitLists(WqGeSink* sink, const WqDlObject* dl, const WqMatrix* palette,
               const uint32_t* hidden, uint32_t mask, bool single) {
    bool streamed = (dl->flags & 0x80000000u) != 0;
    // All four of the 0x1E00 bits must have survived the build; a single item that cleared one
    // sends the whole object down the full path.
    bool fast = !streamed && (dl->flags & 0x1E00) == 0x1E00 && (dl->flags & 0x2000) == 0;
    for (int l = 0; l < 3; ++l) {
        bool selected = mask == 0x80000000u || (mask & kPasses[l]) != 0;
        // The pass bits come from the object's own flags, so a list with items is still skipped if
        // the object lacks its bit.
        if (!selected || (dl->flags & kPasses[l]) == 0 || dl->lists[l].count == 0) {
            continue;
        }
        if (fast) {
            EmitFast(sink, dl->lists[l], palette, hidden, single);
        } else {
            EmitItems(sink, dl->lists[l], palette, hidden, single, streamed);
        }
    }
}

void End(WqGeSink* sink, const WqDlObject* dl, int stallUpdate) {
    if (dl->flags & 0x4000) {
        wqEmitKeptAmbient();
    }
    // Only the value 1 updates the stall address; any other leaves that to the caller.
    if (stallUpdate == 1) {
        sink->UpdateStall();
    }
}

void Draw(const WqDlObject* dl, const WqMatrix* matrices, const uint32_t* hidden, uint32_t mask,
          uint32_t flags, int stallUpdate, bool single) {
    if (matrices == nullptr) {
        return;
    }
    WqMatrix* palette = Begin(dl, mask, flags);
    if (palette == nullptr) {
        return;
    }
    WqGeSink* sink = wqGetGeSink();
    // In a single draw matrices points at one matrix, so reading paletteCount of them would run
    // past it.
    int32_t count = single ? 1 : dl->paletteCount;
    for (int32_t i = 0; i < count; ++i) {
        wqMatScale(&palette[i], &matrices[i], dl->scale[0], dl->scale[1], dl->scale[2]);
    }
    if (single) {
        sink->LoadMatrix(2, palette[0]);
    }
    EmitLists(sink, dl, palette, hidden, mask, single);
    End(sink, dl, stallUpdate);
}

// Draws the object once per matrix, with one preamble before and one closing step after all
// instances. Each instance reuses palette slot 0.
void DrawInstances(const WqDlObject* dl, const void* matrices, const uint32_t* const* hiddenLists,
                   uint32_t mask, uint32_t flags, int32_t count, bool contiguous, int stallUpdate) {
    if (matrices == nullptr || count < 1) {
        return;
    }
    WqMatrix* palette = Begin(dl, mask, flags);
    if (palette == nullptr) {
        return;
    }
    WqGeSink* sink = wqGetGeSink();
    for (int32_t i = 0; i < count; ++i) {
        const WqMatrix* m = contiguous ? static_cast<const WqMatrix*>(matrices) + i
                                       : static_cast<const WqMatrix* const*>(matrices)[i];
        // The index still advances past a null entry, so hiddenLists stays paired with the
        // matrices.
        if (m == nullptr) {
            continue;
        }
        wqMatScale(&palette[0], m, dl->scale[0], dl->scale[1], dl->scale[2]);
        sink->LoadMatrix(2, palette[0]);
        EmitLists(sink, dl, palette, hiddenLists != nullptr ? hiddenLists[i] : nullptr, mask, true);
    }
    End(sink, dl, stallUpdate);
}

}  // namespace

// With a null output the builder stops after counting and returns the number of bytes the block
// needs.
uint32_t wqDlObjectSize(const WqObject* object) {
    return wqBuildDlObject(nullptr, object, nullptr);
}

// Returns the block size in bytes, or 0 for a null object. The out block must hold at least the
// size returned for the same object, because items are written without further checks.
uint32_t wqBuildDlObject(WqDlObject* out, const WqObject* o, const void* textureTable) {
    if (o == nullptr) {
        return 0;
    }
    const bool streamed = (o->flags & 0x10000) != 0;
    const bool tree = (o->flags & 0x80000) != 0;
    int32_t counts[3] = {0, 0, 0};
    const WqSubObject* subs = At<WqSubObject>(o->subObjects);
    const uint32_t root = tree ? TreeRoot(o) : 0;
    if (tree) {
        WalkTree(root, [&](const WqTreeNode* n) {
            // This leaves the callback and not the walk, so children of a node without groups are
            // still counted.
            if ((n->flags & 2) == 0) {
                return;
            }
            const WqMeshGroup* groups = At<WqMeshGroup>(n->groups);
            for (int32_t g = 0; g < n->groupCount; ++g) {
                int list;
                if (PassOf(groups[g].flags, &list)) {
                    counts[list] += groups[g].meshCount;
                }
            }
        });
    } else {
        for (int32_t s = 0; s < o->subObjectCount; ++s) {
            int list;
            if (PassOf(subs[s].flags, &list)) {
                counts[list] += subs[s].meshCount;
            }
        }
    }
    const uint32_t itemSize = streamed ? sizeof(WqDlStreamedItem) : sizeof(WqDlItem);
    const uint32_t size =
        sizeof(WqDlObject) + itemSize * static_cast<uint32_t>(counts[0] + counts[1] + counts[2]);
    // Leaves before the texture table is touched, so asking for the size changes no shared state.
    if (out == nullptr) {
        return size;
    }
    if (textureTable != nullptr) {
        wqSetTextureTable(static_cast<const WqTextureTable*>(textureTable));
    }
    const WqTextureTable* defaultTable = wqGetTextureTable();
    std::memset(out, 0, sizeof *out);
    out->flags = o->flags & 7;
    out->scale[0] = out->scale[1] = out->scale[2] = 1.0f;
    // The vertex list that gives the scale.
    const WqTableEntry* scaleList = nullptr;
    // One vertex list supplies the scale for the whole object. In this case it is the first one of
    // the first node that qualifies.
    if (o->flags & 0x20000) {
        const uint32_t* nodes = o->nodes != 0 ? At<uint32_t>(o->nodes) : nullptr;
        for (int32_t i = 0; nodes != nullptr && i < o->nodeCount; ++i) {
            const WqTreeNode* n = nodes[i] != 0 ? At<WqTreeNode>(nodes[i]) : nullptr;
            if (n != nullptr && (n->flags & 2) != 0 && n->passMask != 0 && n->vertexLists != 0) {
                scaleList = At<WqTableEntry>(n->vertexLists);
                break;
            }
        }
    } else if (o->vertexListCount > 0 && o->vertexLists != 0) {
        scaleList = At<WqTableEntry>(o->vertexLists);
    }
    // Streamed objects keep a scale of 1.
    if (scaleList != nullptr && !streamed) {
        const WqVertexList* vl = At<WqVertexList>(scaleList->record);
        const uint32_t t = scaleList->type;
        // These types carry one factor for all three axes; the second group carries three separate
        // ones.
        if (t == 1 || t == 2 || t == 4 || t == 8) {
            out->scale[0] = out->scale[1] = out->scale[2] = vl->scale[0];
        } else if (t == 0x400 || t == 0x800 || t == 0x1000 || t == 0x2000) {
            std::memcpy(out->scale, vl->scale, sizeof out->scale);
        }
    }
    // Draws apply the scale whether or not this bit is set.
    if (out->scale[0] != 1.0f || out->scale[1] != 1.0f || out->scale[2] != 1.0f) {
        out->flags |= 0x100;
    }
    if (streamed) {
        out->flags |= 0x80000000u;
    }
    out->paletteCount = o->paletteCount;
    // Starts by assuming that no item needs special state; BuildItem clears bits as it finds
    // exceptions. One item without culling clears 0x1000 and leaves 0x0E00. This must therefore
    // precede the building loops.
    out->flags |= 0x1E00;
    auto* base = reinterpret_cast<uint8_t*>(out + 1);
    uint8_t* next[3];
    // The lists lie end to end behind the header: counts of 3, 2 and 4 start them at items 0, 3
    // and 5. The offset is advanced before l, so it adds the list just placed.
    for (int l = 0, at = 0; l < 3; at += counts[l], ++l) {
        out->lists[l].count = counts[l];
        next[l] = base + itemSize * static_cast<uint32_t>(at);
        out->lists[l].items = guest::toGuest(next[l]);
    }
    auto build = [&](int list, const ItemSource& src) {
        BuildItem(out, reinterpret_cast<WqDlItem*>(next[list]), src, streamed);
        next[list] += itemSize;
    };
    if (tree) {
        WalkTree(root, [&](const WqTreeNode* n) {
            if ((n->flags & 2) == 0) {
                return;
            }
            // BuildItem looks textures up in the current table, so it is switched for each node. A
            // node without its own gets the default, not the table of the node before it.
            wqSetTextureTable(n->textureTable != 0 ? At<WqTextureTable>(n->textureTable)
                                                   : defaultTable);
            const WqMeshGroup* groups = At<WqMeshGroup>(n->groups);
            for (int32_t g = 0; g < n->groupCount; ++g) {
                int list;
                if (!PassOf(groups[g].flags, &list)) {
                    continue;
                }
                const WqTreeMesh* meshes = At<WqTreeMesh>(groups[g].meshes);
                for (int32_t k = 0; k < groups[g].meshCount; ++k) {
                    const WqTreeMesh& m = meshes[k];
                    build(list,
                          {m.matrix, n->index, &At<WqTableEntry>(n->materials)[groups[g].material],
                           &At<WqTableEntry>(n->vertexLists)[m.vertexList],
                           n->primLists != 0 ? &At<WqTableEntry>(n->primLists)[m.primList]
                                             : nullptr});
                }
            }
        });
        // Puts back the table that was current before the walk, since the last node may have left
        // its own.
        wqSetTextureTable(defaultTable);
    } else {
        for (int32_t s = 0; s < o->subObjectCount; ++s) {
            int list;
            if (!PassOf(subs[s].flags, &list)) {
                continue;
            }
            const WqMesh* meshes = At<WqMesh>(subs[s].meshes);
            for (int32_t k = 0; k < subs[s].meshCount; ++k) {
                const WqMesh& m = meshes[k];
                build(list,
                      {m.matrix, m.node, &At<WqTableEntry>(o->materials)[m.material],
                       &At<WqTableEntry>(o->vertexLists)[m.vertexList],
                       o->primLists != 0 ? &At<WqTableEntry>(o->primLists)[m.primList] : nullptr});
            }
        }
    }
    return size;
}

// The capacity must exceed the largest paletteCount to be drawn, as PaletteReady refuses an equal
// count.
void wqSetMatrixPaletteBuffer(WqMatrix* buffer, uint32_t capacity) {
    wqRegisterMatrixBuffer(buffer, capacity);
}

// Takes one matrix per palette entry, so matrices must hold paletteCount of them.
void wqDrawDlObject(const WqDlObject* dl, const WqMatrix* matrices, const uint32_t* hidden,
                    uint32_t mask, uint32_t flags, int stallUpdate) {
    Draw(dl, matrices, hidden, mask, flags, stallUpdate, false);
}

// One matrix serves all items; their own matrix indices and bones are ignored.
void wqDrawDlObjectSingle(const WqDlObject* dl, const WqMatrix* matrix, const uint32_t* hidden,
                          uint32_t mask, uint32_t flags, int stallUpdate) {
    Draw(dl, matrix, hidden, mask, flags, stallUpdate, true);
}

void wqDrawDlObjectInstances(const WqDlObject* dl, const void* matrices,
                             const uint32_t* const* hiddenLists, uint32_t mask, uint32_t flags,
                             int32_t count, int contiguous, int stallUpdate) {
    DrawInstances(dl, matrices, hiddenLists, mask, flags, count, contiguous != 0, stallUpdate);
}

// Takes pointers to matrices; a null pointer skips that instance.
void wqDrawDlObjectInstanceList(const WqDlObject* dl, const WqMatrix* const* matrices,
                                const uint32_t* const* hiddenLists, uint32_t mask, uint32_t flags,
                                int32_t count, int stallUpdate) {
    DrawInstances(dl, matrices, hiddenLists, mask, flags, count, false, stallUpdate);
}

// Keeps a copy, so the caller's matrix may change or go away afterwards. The pointer must not be
// null.
void wqSetModelMatrix(const WqMatrix* matrix) {
    gModelMatrix = *matrix;
}

void wqSetEnvTextureMatrix(const WqMatrix* palette, int32_t index, int baseOnly) {
    WqGeSink* sink = wqGetGeSink();
    if (sink == nullptr) {
        return;
    }
    if (baseOnly) {
        sink->LoadMatrix(3, wqEnvBaseMatrix);
        return;
    }
    WqMatrix r = palette != nullptr ? palette[index] : gModelMatrix;
    // Environment mapping depends on direction alone, so translation is removed here and scale by
    // the normalizing below: an axis (2, 0, 0) becomes (1, 0, 0). The copy r leaves the palette
    // entry unchanged.
    r.m[12] = r.m[13] = r.m[14] = 0.0f;
    r.m[15] = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        wqMatNormalizeAxis(&r, axis);
    }
    WqMatrix t;
    wqMatMultiply(&t, &wqEnvBaseMatrix, &r);
    sink->LoadMatrix(3, t);
}

// Sends seven ready-made command words, then binds the animated texture and sends the mapping
// words and the alpha.
void wqApplyAnimatedColours(const uint32_t* words, int32_t textureIndex, uint32_t envFlags,
                            float alphaFactor, uint32_t alpha) {
    for (int i = 0; i < 7; ++i) {
        Word(words[i]);
    }
    wqBindTextureIndex(nullptr, textureIndex);
    const bool env = (envFlags & 0x100) != 0;
    Word(env ? 0xC0000201 : 0xC0000200);
    Word(0xC1000100);
    if (env) {
        wqSetEnvBaseMatrix(&kEnvMatrix);
    }
    // Sent after the seven words so that it has the last say on alpha. The result is truncated:
    // factor 0.5 with alpha 255 gives 127.5, sent as 127.
    Cmd(0x58, static_cast<uint32_t>(alphaFactor * (static_cast<float>(alpha) / 255.0f) * 255.0f));
}

// Expands indexed streams into plain vertices. Each output needs room for totalVertices times
// vertexSize bytes; second may be null when one array is enough.
void wqFillStreamedVertices(const WqDlStreamedItem* item, void* out, void* second) {
    const WqDlStreamWords& w = item->stream;
    WqStreamState state;
    std::memcpy(&state, w.streams, sizeof state);
    WqStreamArrays arrays;
    wqResolveStreams(&arrays, &state);
    const uint16_t* lengths = At<uint16_t>(w.lengths);
    const uint16_t* group = At<uint16_t>(w.indices);
    auto* a = static_cast<uint8_t*>(out);
    auto* b = static_cast<uint8_t*>(second);
    for (int32_t k = 0; k < w.stripCount; ++k) {
        for (uint32_t v = 0; v < lengths[k]; ++v) {
            // The fill call returns the next write position, so strips follow each other without
            // gaps.
            a = wqFillStreamArraysVertex(a, &arrays, group, item->item.palette, w.boneCount, false);
            if (b != nullptr) {
                b = wqFillStreamArraysVertex(b, &arrays, group, item->item.palette, w.boneCount,
                                             true);
            }
            // One index group holds attributeCount indices and serves both arrays, so it moves on
            // after both are written. With 3 attributes, the fifth vertex starts at index 12.
            group += w.attributeCount;
        }
    }
}
