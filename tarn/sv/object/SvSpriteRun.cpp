/*
 * Adds sprites as packets to a primitive record, either a command's own or the open batch's, and
 * feeds loose vertices to the batch. Both sprite routes meet in addRecords, which adds the quads
 * and then points the new packets at texture list entry 0. A command takes its settings and adds
 * between init and finish, and draws only once finished. A vertex run keeps its state in g_run, so
 * there is one run at a time and its adds need a begin first.
 */
#include "tarn/sv/object/SvSpriteRun.h"

#include "tarn/sv/object/SvPrimBatch.h"

namespace {

// Packets added after `from` (the record's last packet before the add) draw with the texture
// bound as list entry 0: the batch and the command bind their one image there.
void bindToFirstEntry(SvPrimRecord* r, SvDrawPacket* from) {
    for (SvDrawPacket* p = from ? from->next : r->first; p; p = p->next)
        p->texture = 0;
}

int addRecords(SvPrimRecord* r, const SvSpriteRecord* records, int count, const SvMatrix* m,
               bool rotated) {
    if (!r || !records || count <= 0)
        return 0;
    // Read before the add, which can move last; null means the record was empty, so the rebinding
    // starts at its first packet.
    SvDrawPacket* last = r->last;
    const int n = rotated ? SvPrimRecord::AddBillboards(r, records, count, m)
                          : SvPrimRecord::AddBillboardsQuick(r, records, count, m);
    bindToFirstEntry(r, last);
    return n;
}

struct VertexRun {
    int open = 0;
    int per = 0;
    int count = 0;  // vertices in the current area
};
VertexRun g_run;

}  // namespace

void SvSpriteCmdInit(SvSpriteCmd* cmd, int kind, int drawIndex) {
    if (!cmd)
        return;
    SvPrimRecord::Init(&cmd->prim, kind, uint32_t(drawIndex));
    cmd->drawIndex = drawIndex;
    cmd->count = 0;
    cmd->finished = 0;
}

void SvSpriteCmdSetBlend(SvSpriteCmd* cmd, int mode) {
    if (cmd)
        SvPrimRecord::SetBlendMode(&cmd->prim, mode);
}

void SvSpriteCmdSetFilter(SvSpriteCmd* cmd, int mode) {
    if (cmd)
        SvPrimRecord::SetTextureFilter(&cmd->prim, mode);
}

void SvSpriteCmdSetWrap(SvSpriteCmd* cmd, int mode) {
    if (cmd)
        SvPrimRecord::SetTextureWrap(&cmd->prim, mode);
}

void SvSpriteCmdSetDither(SvSpriteCmd* cmd, int on) {
    if (cmd)
        SvPrimRecord::SetDither(&cmd->prim, on ? 1 : 0);
}

int SvSpriteCmdAddRotated(SvSpriteCmd* cmd, const SvSpriteRecord* records, int count,
                          const SvMatrix* matrix) {
    if (!cmd || cmd->finished)
        return 0;
    const int n = addRecords(&cmd->prim, records, count, matrix, true);
    cmd->count += n;
    return n;
}

int SvSpriteCmdAdd(SvSpriteCmd* cmd, const SvSpriteRecord* records, int count,
                   const SvMatrix* matrix) {
    if (!cmd || cmd->finished)
        return 0;
    const int n = addRecords(&cmd->prim, records, count, matrix, false);
    cmd->count += n;
    return n;
}

void SvSpriteCmdFinish(SvSpriteCmd* cmd) {
    if (!cmd)
        return;
    SvPrimRecord::Terminate(&cmd->prim);
    cmd->finished = 1;
}

void SvPrimBatchDraw(SvSpriteCmd* cmd, const SvMatrix* matrix) {
    // An unfinished or empty command is skipped without an error.
    if (cmd && cmd->finished && cmd->prim.first)
        SvPrimRecord::Execute(&cmd->prim, matrix);
}

int SvSpriteRunBegin() {
    // Opens nothing: a sprite run has no state of its own, so this only tells whether a batch is
    // open.
    return SvPrimBatchGetPacket() ? 1 : 0;
}

int SvSpriteRunAdd(const SvSpriteRecord* records, int count, const SvMatrix* matrix) {
    SvBatchPacket* p = SvPrimBatchGetPacket();
    return p ? addRecords(&p->prim, records, count, matrix, false) : 0;
}

int SvSpriteRunAddRotated(const SvSpriteRecord* records, int count, const SvMatrix* matrix) {
    SvBatchPacket* p = SvPrimBatchGetPacket();
    return p ? addRecords(&p->prim, records, count, matrix, true) : 0;
}

int SvSpriteRunFinish() {
    return SvPrimBatchGetPacket() ? 1 : 0;
}

int SvVertexRunBegin(int per) {
    // Cleared before the checks, so a refused begin leaves no run open and later adds return 0.
    g_run = {};
    if (per <= 0 || per > kSvVertexRunLimit || !SvPrimBatchBeginVertices(per))
        return 0;
    g_run.open = 1;
    g_run.per = per;
    return 1;
}

int SvVertexRunAdd(uint32_t colour, const SvMatrix* matrix, float x, float y, float z, float u,
                   float v) {
    if (!g_run.open)
        return 0;
    // The area ends at a primitive's boundary: the next primitive starts a new area.
    const int limit = kSvVertexRunLimit - kSvVertexRunLimit % g_run.per;
    // With 4 vertices a primitive the limit is 2730 - 2730 % 4 = 2728, so the area closes after
    // 682 whole primitives; with 3 it is the full 2730.
    if (g_run.count == limit) {
        SvPrimBatchEndVertices();
        g_run.count = 0;
        if (!SvPrimBatchBeginVertices(g_run.per)) {
            // With no new area the run is closed, so adds return 0 until the next successful
            // begin.
            g_run = {};
            return 0;
        }
    }
    const int ok = matrix ? SvPrimBatchVertexTransformed(colour, matrix, x, y, z, u, v)
                          : SvPrimBatchVertex(colour, x, y, z, u, v);
    if (ok)
        ++g_run.count;
    return ok;
}

int SvVertexRunFinish() {
    if (!g_run.open)
        return 0;
    g_run = {};
    return SvPrimBatchEndVertices();
}
