/*
 * Collects vertices in packets and draws them later. SvPrimBatchBegin takes a draw entry from the
 * current environment and hangs a record on it, SvPrimBatchSetKind starts the first packet, and
 * the add functions fill the current packet. A change of kind or texture closes that packet and
 * chains a new one behind it. SvPrimBatchEnd marks the record done, and SvPrimBatchDrawStep then
 * walks the chain when the entry is drawn. The state of the open batch is shared by all these
 * functions, so only one batch can be open at a time.
 */
#include "tarn/sv/object/SvPrimBatch.h"

#include <cstring>

#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

// The pointers lead to the draw entry and to frame memory; nothing here frees them, and clearing
// the state only lets go of them.
struct BatchState {
    int open = 0;
    SvBatchRecord* record = nullptr;
    SvBatchPacket* packet = nullptr;
    SvDrawEntry* entry = nullptr;
};
BatchState g_batch;

// Does nothing before the first packet, so callers need not check for one.
void finishPacket() {
    if (g_batch.packet)
        SvPrimRecord::Terminate(&g_batch.packet->prim);
}

// A new packet of `kind` with the texture and modes of the previous packet or the record.
SvBatchPacket* startPacket(int kind) {
    SvBatchRecord* r = g_batch.record;
    auto* p = static_cast<SvBatchPacket*>(SvFrameAlloc(sizeof(SvBatchPacket)));
    if (!p)
        return nullptr;
    // The previous packet comes first because the record's texture is set only while no packet
    // exists; a later change of texture is found in the packets alone.
    const SvBatchPacket* prev = g_batch.packet;
    SvPrimRecord::Init(&p->prim, kind, uint32_t(r->pass));
    p->next = nullptr;
    p->kind = kind;
    p->image = prev ? prev->image : r->image;
    p->clut = prev ? prev->clut : r->clut;
    p->owner = prev ? prev->owner : r->owner;
    SvPrimRecord::SetBlendMode(&p->prim, prev ? prev->prim.blend : r->blend);
    SvPrimRecord::SetTextureFilter(&p->prim, prev ? prev->prim.filter : r->filter);
    SvPrimRecord::SetTextureWrap(&p->prim, prev ? prev->prim.wrap : r->wrap);
    SvPrimRecord::SetDither(&p->prim, prev ? prev->prim.dither : r->dither);
    // The first packet becomes the head of the record's chain, which the draw step follows; later
    // ones are linked behind the current one.
    if (prev)
        g_batch.packet->next = p;
    else
        r->first = p;
    g_batch.packet = p;
    return p;
}

// Without a packet the texture waits in the record for the first one. After that, a different
// image or palette starts a new packet of the same kind: setting A, then a kind, then B gives two
// packets, and setting B again adds none.
int setTexture(const SvTexImage* image, const SvClutImage* clut, const void* owner) {
    if (!g_batch.open)
        return 0;
    SvBatchPacket* p = g_batch.packet;
    if (!p) {
        g_batch.record->image = image;
        g_batch.record->clut = clut;
        g_batch.record->owner = owner;
        return 1;
    }
    if (p->image == image && p->clut == clut)
        return 1;
    finishPacket();
    SvBatchPacket* q = startPacket(p->kind);
    if (!q)
        return 0;
    q->image = image;
    q->clut = clut;
    q->owner = owner;
    return 1;
}

// Null until a kind has been set, so the functions that add vertices give 0 between Begin and the
// first SetKind.
SvPrimRecord* current() {
    return g_batch.open && g_batch.packet ? &g_batch.packet->prim : nullptr;
}

}  // namespace

void SvPrimBatchInit() {
    g_batch = {};
}

int SvPrimBatchIsOpen() {
    return g_batch.open;
}

SvBatchPacket* SvPrimBatchGetPacket() {
    return g_batch.open ? g_batch.packet : nullptr;
}

const SvBatchRecord* SvPrimBatchGetRecord() {
    return g_batch.open ? g_batch.record : nullptr;
}

// An open batch has to be ended before the next Begin, because only SvPrimBatchEnd sets done and
// the draw step skips a record without it.
int SvPrimBatchBegin(int pass) {
    SvEnv* env = SvGetCurrentEnv();
    if (!env)
        return 0;
    SvDrawEntry* e = SvEnv::AllocDrawEntry(env, 7, 2);
    if (!e)
        return 0;
    auto* r = static_cast<SvBatchRecord*>(SvFrameAlloc(sizeof(SvBatchRecord)));
    if (!r)
        return 0;  // the entry stays without a draw step
    // Leaves done at 0 and the chain empty, so the entry draws nothing until the batch is ended.
    std::memset(r, 0, sizeof *r);
    r->attr = SvEnv::CaptureAttr(env);
    r->lights = SvEnv::CaptureLightSet(env);
    // The environment's current modes are the starting values; the batch's own setters change the
    // record, not the environment.
    r->filter = r->attr->filterMode;
    r->blend = r->attr->blendMode;
    r->wrap = r->attr->wrapMode;
    // Dither is bit 7 of the attribute flags: 0x80 gives 1, 0x7F gives 0.
    r->dither = (r->attr->flags >> 7) & 1;
    r->pass = pass;
    e->step = SvPrimBatchDrawStep;
    e->data = r;
    SvDrawEntry::AddPass(e, pass);
    g_batch.open = 1;
    g_batch.record = r;
    g_batch.packet = nullptr;
    g_batch.entry = e;
    return 1;
}

int SvPrimBatchAddEntryFlags(uint32_t bits) {
    if (!g_batch.open || !g_batch.entry)
        return 0;
    g_batch.entry->flags |= bits;
    return 1;
}

// Starts a new packet even when the kind is the same as before; texture and modes carry over.
int SvPrimBatchSetKind(int kind) {
    if (!g_batch.open)
        return 0;
    finishPacket();
    return startPacket(kind) ? 1 : 0;
}

int SvPrimBatchSetTexture(const SvTexImage* image, const SvClutImage* clut) {
    return setTexture(image, clut, nullptr);
}

int SvPrimBatchSetTextureSurface(const SvObject* s) {
    const SvTexImage* image;
    const SvClutImage* clut;
    // When the lookup fails, the batch keeps the texture it had.
    if (!SvTextureLookup(s, 0, &image, &clut))
        return 0;
    return setTexture(image, clut, s);
}

int SvPrimBatchSetTextureFilter(int mode) {
    if (!g_batch.open)
        return 0;
    // Stored in the record for the first packet and for the getter, and in the current packet
    // because that has its own copy. Blend, wrap and dither are handled the same way.
    g_batch.record->filter = mode;
    if (g_batch.packet)
        SvPrimRecord::SetTextureFilter(&g_batch.packet->prim, mode);
    return 1;
}

int SvPrimBatchGetTextureFilter() {
    return g_batch.open ? g_batch.record->filter : 0;
}

int SvPrimBatchSetBlendMode(int mode) {
    if (!g_batch.open)
        return 0;
    g_batch.record->blend = mode;
    if (g_batch.packet)
        SvPrimRecord::SetBlendMode(&g_batch.packet->prim, mode);
    return 1;
}

int SvPrimBatchSetTextureWrap(int mode) {
    if (!g_batch.open)
        return 0;
    g_batch.record->wrap = mode;
    if (g_batch.packet)
        SvPrimRecord::SetTextureWrap(&g_batch.packet->prim, mode);
    return 1;
}

int SvPrimBatchSetDither(int on) {
    if (!g_batch.open)
        return 0;
    g_batch.record->dither = on ? 1 : 0;
    if (g_batch.packet)
        SvPrimRecord::SetDither(&g_batch.packet->prim, on ? 1 : 0);
    return 1;
}

int SvPrimBatchAddTexturedVertices(const SvTexturedVertex* v, int count, int per,
                                   const SvMatrix* m) {
    SvPrimRecord* r = current();
    // The 1 tells only that a packet was there to take the call; the add itself reports nothing
    // back. The other add functions built this way do the same.
    return r ? (SvPrimRecord::AddTextured(r, v, count, per, m), 1) : 0;
}

int SvPrimBatchAddVertices(const SvColouredVertex* v, int count, int per, const SvMatrix* m) {
    SvPrimRecord* r = current();
    return r ? (SvPrimRecord::AddColoured(r, v, count, per, m), 1) : 0;
}

int SvPrimBatchAddLitVertices(const SvLitVertex* v, int count, int per, const SvMatrix* m) {
    SvPrimRecord* r = current();
    return r ? (SvPrimRecord::AddLit(r, v, count, per, m), 1) : 0;
}

int SvPrimBatchAddBillboards(const SvBillboard* b, int count, const SvMatrix* m) {
    SvPrimRecord* r = current();
    return r ? (SvPrimRecord::AddBillboards(r, b, count, m), 1) : 0;
}

int SvPrimBatchAddSprites(const SvBillboard* b, int count, const SvMatrix* m) {
    SvPrimRecord* r = current();
    return r ? (SvPrimRecord::AddBillboardsQuick(r, b, count, m), 1) : 0;
}

// Only checks that a packet is open; neither this nor the matching end call changes any state.
int SvPrimBatchBeginSpriteList() {
    return current() ? 1 : 0;
}

int SvPrimBatchAddRotatedSprites(const SvBillboard* b, int count, const SvMatrix* m) {
    return SvPrimBatchAddBillboards(b, count, m);
}

int SvPrimBatchEndSpriteList() {
    return current() ? 1 : 0;
}

int SvPrimBatchAddVertexBuffer(SvVertexBuffer* buffer, int first, int count, int per,
                               const SvMatrix* m) {
    SvPrimRecord* r = current();
    if (!r || !buffer)
        return 0;
    uint8_t* data = buffer->record ? buffer->record->geData : nullptr;
    // The sum is made in 64 bits after negative values are refused. With 100 vertices in the
    // buffer, first 90 and count 10 pass, while count 11 is refused.
    if (!data || first < 0 || count < 0 || uint64_t(first) + uint64_t(count) > buffer->count)
        return 0;
    SvPrimRecord::AddFromBuffer(r, data, int(buffer->stride), first, count, per, m);
    return 1;
}

int SvPrimBatchBeginVertices(int per) {
    SvPrimRecord* r = current();
    return r ? SvPrimImmediate::Begin(r, per) : 0;
}

int SvPrimBatchVertex(uint32_t colour, float x, float y, float z, float u, float v) {
    // Only the open batch is checked and no packet is passed on, so SvPrimBatchBeginVertices,
    // which does pass one, has to come first. The quad calls follow the same order.
    return g_batch.open ? SvPrimImmediate::AddVertex(colour, x, y, z, u, v) : 0;
}

int SvPrimBatchVertexTransformed(uint32_t colour, const SvMatrix* m, float x, float y, float z,
                                 float u, float v) {
    return g_batch.open ? SvPrimImmediate::AddVertexTransformed(colour, m, x, y, z, u, v) : 0;
}

int SvPrimBatchEndVertices() {
    return g_batch.open ? SvPrimImmediate::End() : 0;
}

int SvPrimBatchBeginQuads() {
    SvPrimRecord* r = current();
    return r ? SvPrimImmediate::BeginQuads(r) : 0;
}

int SvPrimBatchQuadVertex(const SvLitVertex& v) {
    return g_batch.open ? SvPrimImmediate::AddQuadVertex(v) : 0;
}

int SvPrimBatchEndQuads() {
    return g_batch.open ? SvPrimImmediate::EndQuads() : 0;
}

// Gives 1 even when no batch is open. The record itself lives on through the draw entry's data
// pointer.
int SvPrimBatchEnd() {
    if (g_batch.open) {
        finishPacket();
        g_batch.record->done = 1;
    }
    g_batch = {};
    return 1;
}

int SvPrimBatchDrawStep(SvDrawEntry* entry, SvEnv* env, int) {
    auto* r = static_cast<SvBatchRecord*>(entry->data);
    // A batch that was never ended is skipped without an error.
    if (!r || !r->done)
        return 1;
    // Draws with the attributes and lights captured at Begin.
    SvEnv::Apply2DAttr(env, r->attr);
    if (r->lights)
        SvEnv::ApplyLightSet(env, r->lights, 1023);
    // Binding is tracked for this batch alone, so its first packet with an image always binds.
    const SvTexImage* boundImage = nullptr;
    const SvClutImage* boundClut = nullptr;
    for (SvBatchPacket* p = r->first; p; p = p->next) {
        // Packets with textures A, A, B bind at the first and the third. A packet without an image
        // binds nothing.
        if (p->image && (p->image != boundImage || p->clut != boundClut)) {
            const SvTexturePair pair{p->image, p->clut};
            SvTextureListSet(&pair, 1);
            boundImage = p->image;
            boundClut = p->clut;
        }
        SvPrimRecord::SetTexture(&p->prim, 0);
        // A packet can be empty, for example when the kind or texture changed twice with no
        // vertices between.
        if (p->prim.first)
            SvPrimRecord::Execute(&p->prim, &entry->view);
    }
    return 1;
}
