/*
 * Checks a visibility file in place, turns its records into guest addresses, and answers cell,
 * node, key and range queries on it. SvPvs runs SvPvsHandle::Load on its container, and the
 * queries then follow the stored addresses without checking them again, so Load must have
 * succeeded first. FindCell gives the view cell of a point for the two test functions, while node
 * keys and target ranges are looked up on the handle itself. Points arrive as x, height, z and are
 * reordered to the grid's x, z, height first.
 */
#include "tarn/sv/object/SvPvs.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr uint32_t kVersionMin = 16;
constexpr uint32_t kTableOffset = 96;
constexpr int32_t kCountMax = 1 << 16;

// [begin, end) of guest addresses a table may use.
struct Span {
    uint64_t begin, end;
    // n is compared with the room left after at, so at + n is never formed and cannot wrap. An
    // empty range at end itself is accepted.
    bool holds(uint64_t at, uint64_t n) const { return at >= begin && at <= end && n <= end - at; }
};

uint8_t* bytes(SvChunkHeader* c) {
    return reinterpret_cast<uint8_t*>(c);
}

Span spanOf(SvChunkHeader* c) {
    const uint64_t at = guest::toGuest(c);
    return {at, at + SvChunkExtent(c)};
}

// Each count is capped at 65536 before the product is taken, so the product stays within 2^48 and
// fits 64 bits. Its own cap is 1048576 cells, which 128 x 128 x 64 just reaches.
bool countsOk(const int32_t count[3]) {
    return count[0] > 0 && count[1] > 0 && count[2] > 0 && count[0] <= kCountMax &&
           count[1] <= kCountMax && count[2] <= kCountMax &&
           int64_t(count[0]) * count[1] * count[2] <= kCountMax * 16;
}

// Grid index of one axis: truncated toward zero, one less below zero.
int32_t axisIndex(float g, float centre, float size, int32_t count) {
    // With 4 cells of size 10 around centre 0 the grid runs from -20 to 20, and g = 5 gives (5 +
    // 20) / 10 = 2.5, cell 2.
    const float q = (g - centre + size * float(count) * 0.5f) / size;
    if (!(q >= -1e9f))
        return q > 0.0f ? INT32_MAX : -1;  // NaN counts as below
    if (q >= 1e9f)
        return INT32_MAX;
    const int32_t i = static_cast<int32_t>(q);
    // The cast turns -0.5 into 0, which would put a point just outside the grid in cell 0; the
    // extra step makes it -1.
    return q < 0.0f ? i - 1 : i;
}

bool setBit(uint32_t setAddress, uint32_t bit) {
    const auto* set = guest::toHost<SvPvsSet>(setAddress);
    // Bit 70 is bit 6 of word 2, so a set of two words answers false for it.
    if (bit / 32 >= set->wordCount)
        return false;  // beyond what the file holds
    const auto* words = guest::toHost<uint32_t>(set->words);
    return (words[bit / 32] >> (bit % 32)) & 1;
}

// The target cells from lo to hi (grid axis order), clipped to the grid, that `take` accepts.
template <class Take>
int32_t listCells(const SvPvsTableHeader* t, const int32_t lo[3], const int32_t hi[3],
                  SvPvsTargetRecord* out, int32_t capacity, Take take) {
    int32_t a[3], b[3];
    for (int k = 0; k < 3; ++k) {
        // One-sided clipping is enough: a lo past the grid or a hi of -1 leaves a greater than b,
        // and the loops list nothing.
        a[k] = lo[k] < 0 ? 0 : lo[k];
        b[k] = hi[k] >= t->targetCount[k] ? t->targetCount[k] - 1 : hi[k];
    }
    int32_t n = 0;
    for (int32_t iy = a[2]; iy <= b[2]; ++iy)
        for (int32_t iz = a[1]; iz <= b[1]; ++iz)
            for (int32_t ix = a[0]; ix <= b[0]; ++ix) {
                const int32_t idx[3] = {ix, iz, iy};
                if (!take(idx))
                    continue;
                // Counting goes on once out is full, so a caller can pass null to learn the size
                // and then call again.
                if (out && n < capacity)
                    out[n] = {ix, iz, iy, 0};
                ++n;
            }
    return n;
}

}  // namespace

int SvPvsHandle::Load(SvChunkHeader* file) {
    // Cleared first and set again only at the end, so after any failure the queries see no table
    // and no keys.
    table = nullptr;
    keys = nullptr;
    if (!file || !guest::contains(file, sizeof(SvChunkHeader)) || !SvChunkHeaderSane(file) ||
        !SvChunkIsTag(file, "QZPV") || !guest::contains(file, SvChunkExtent(file)))
        return 0;
    const Span outer = spanOf(file);
    // The cell table is the first child: at the data area (version 0) or after the own data.
    uint64_t inner = guest::toGuest(file) + file->dataOffset;
    if (SvChunkVersion(file) == 0) {
        if (file->size == 0)
            return 0;
    } else {
        if (!(file->ownSize < file->size))
            return 0;
        inner += file->ownSize;
    }
    if (!outer.holds(inner, kTableOffset))
        return 0;
    auto* cells = guest::toHost<SvChunkHeader>(static_cast<uint32_t>(inner));
    if (!SvChunkHeaderSane(cells) || !SvChunkIsTag(cells, "QZPC") ||
        cells->dataOffset != kTableOffset || !outer.holds(inner, SvChunkExtent(cells)) ||
        SvChunkOwnDataSize(cells) == 0)
        return 0;
    const Span tableSpan = spanOf(cells);
    uint32_t keyFlag;
    std::memcpy(&keyFlag, bytes(cells) + 36, 4);
    SvPvsKeyTable* keyTable = nullptr;
    if (keyFlag & 0xF) {
        SvResolveChunk(cells);
        const uint64_t next = inner + SvChunkExtent(cells);
        if (!outer.holds(next, 16))
            return 0;
        auto* kt = guest::toHost<SvChunkHeader>(static_cast<uint32_t>(next));
        if (!SvChunkIsTag(kt, "QZPT") || !outer.holds(next, SvChunkExtent(kt)) ||
            !SvChunkHeaderSane(kt))
            return 0;
        SvResolveChunk(kt);
        uint8_t* data = SvChunkOwnData(kt);
        if (!data || (guest::toGuest(data) & 3) || SvChunkOwnDataSize(kt) < sizeof(SvPvsKeyTable))
            return 0;
        // Every bucket and chain entry lies in the key table's chunk; chains end.
        const Span keySpan = spanOf(kt);
        keyTable = reinterpret_cast<SvPvsKeyTable*>(data);
        if (keyTable->bucketCount &&
            (!keySpan.holds(keyTable->buckets, uint64_t(keyTable->bucketCount) * 4) ||
             (keyTable->buckets & 3)))
            return 0;
        // Entries are 16 bytes, so a 160-byte chunk allows 10 steps and an 11th is refused, which
        // stops a chain that links back to itself. The loop body checks e before its next is read,
        // so no link is followed out of the chunk.
        const uint64_t entryMax = (keySpan.end - keySpan.begin) / sizeof(SvPvsKeyEntry);
        const auto* buckets =
            keyTable->bucketCount ? guest::toHost<uint32_t>(keyTable->buckets) : nullptr;
        for (uint32_t b = 0; b < keyTable->bucketCount; ++b) {
            uint64_t steps = 0;
            for (uint32_t e = buckets[b]; e; e = guest::toHost<SvPvsKeyEntry>(e)->next)
                if (!keySpan.holds(e, sizeof(SvPvsKeyEntry)) || (e & 3) || ++steps > entryMax)
                    return 0;
        }
    }
    if (SvChunkExtent(cells) < kTableOffset + sizeof(SvPvsTableHeader))
        return 0;
    auto* t = reinterpret_cast<SvPvsTableHeader*>(bytes(cells) + kTableOffset);
    if (t->version < kVersionMin) {
        std::fputs("Pvs file version is too old.\n", stderr);
        return 0;
    }
    // Written as !(size > 0) so that NaN fails too; axisIndex divides by these sizes.
    if (!countsOk(t->viewCount) || !countsOk(t->targetCount) || !(t->viewSize[0] > 0.0f) ||
        !(t->viewSize[1] > 0.0f) || !(t->viewSize[2] > 0.0f) || !(t->targetSize[0] > 0.0f) ||
        !(t->targetSize[1] > 0.0f) || !(t->targetSize[2] > 0.0f))
        return 0;
    // Attach the records: one stream after the cell array, in cell order.
    const uint64_t first = guest::toGuest(t) + sizeof(SvPvsTableHeader);
    const uint64_t n = uint64_t(t->viewCount[0]) * t->viewCount[1] * t->viewCount[2];
    if (!tableSpan.holds(first, n * sizeof(SvPvsCell)))
        return 0;
    auto* cell = guest::toHost<SvPvsCell>(static_cast<uint32_t>(first));
    // Checked whole before anything is written.
    for (int pass = 0; pass < 2; ++pass) {
        // Both passes walk the same path: for each cell its node set, then its target header and
        // that target's set, skipping what the cell marks absent with 0. Pass 0 only tests ranges
        // and sends addresses to scratch; pass 1 stores them. Nothing stored changes a wordCount
        // or makes a present record absent, so cursor moves identically.
        uint64_t cursor = first + n * sizeof(SvPvsCell);
        for (uint64_t i = 0; i < n; ++i) {
            // A set is a 16-byte header followed by its words: with a wordCount of 3, cursor moves
            // on by 16 + 12 = 28 bytes. The header must fit before wordCount is read from it.
            auto set = [&](uint32_t* slot) {
                if (!tableSpan.holds(cursor, sizeof(SvPvsSet)))
                    return false;
                auto* s = guest::toHost<SvPvsSet>(static_cast<uint32_t>(cursor));
                *slot = static_cast<uint32_t>(cursor);
                cursor += sizeof(SvPvsSet);
                if (!tableSpan.holds(cursor, uint64_t(s->wordCount) * 4))
                    return false;
                if (pass)
                    s->words = static_cast<uint32_t>(cursor);
                cursor += uint64_t(s->wordCount) * 4;
                return true;
            };
            uint32_t scratch;
            if (cell[i].nodeSet && !set(pass ? &cell[i].nodeSet : &scratch))
                return 0;
            if (cell[i].target) {
                if (!tableSpan.holds(cursor, sizeof(SvPvsTarget)))
                    return 0;
                auto* target = guest::toHost<SvPvsTarget>(static_cast<uint32_t>(cursor));
                if (pass)
                    cell[i].target = static_cast<uint32_t>(cursor);
                cursor += sizeof(SvPvsTarget);
                if (!set(pass ? &target->set : &scratch))
                    return 0;
            }
        }
    }
    t->cells = static_cast<uint32_t>(first);
    table = t;
    keys = keyTable;
    return 1;
}

int SvPvsHandle::FindCell(SvPvsCell** cell, int32_t* ix, int32_t* iy, int32_t* iz,
                          const float point[3]) const {
    if (cell)
        *cell = nullptr;
    // With no table the three indices are left unwritten.
    if (!table)
        return 0;
    const float g[3] = {point[0], point[2], point[1]};
    int32_t idx[3];
    for (int k = 0; k < 3; ++k)
        idx[k] = axisIndex(g[k], table->viewCentre[k], table->viewSize[k], table->viewCount[k]);
    // The indices are handed out before the range test, so a point outside the grid still yields
    // them, with a null cell and a return of 0.
    if (ix)
        *ix = idx[0];
    if (iy)
        *iy = idx[2];
    if (iz)
        *iz = idx[1];
    for (int k = 0; k < 3; ++k)
        if (idx[k] < 0 || idx[k] >= table->viewCount[k])
            return 0;
    // x runs fastest, then z, then height: with counts 4, 3, 2 and idx 1, 2, 1 the cell is 1 + 4 *
    // (2 + 3 * 1) = 21.
    if (cell)
        *cell = guest::toHost<SvPvsCell>(table->cells) + idx[0] +
                table->viewCount[0] * (idx[1] + table->viewCount[1] * idx[2]);
    return 1;
}

// Without a cell or a node set the node counts as visible; with a set, a node past its last word
// counts as not visible.
int SvPvsTestNode(SvPvsCell* const* cell, uint32_t node) {
    if (!cell || !*cell || !(*cell)->nodeSet)
        return 1;
    return setBit((*cell)->nodeSet, node) ? 1 : 0;
}

int SvPvsTestTargetCell(SvPvsCell* const* cell, int32_t ix, int32_t iy, int32_t iz) {
    if (!cell || !*cell || !(*cell)->target)
        return 1;
    const auto* target = guest::toHost<SvPvsTarget>((*cell)->target);
    if (ix < 0 || iy < 0 || iz < 0)
        return 0;
    // Row and layer lengths come from the target record, not the table header. The sum is 64 bits
    // wide so that a bit past UINT32_MAX is refused instead of being cut to a lower one.
    const uint64_t bit =
        uint64_t(ix) + uint64_t(target->countX) * (uint64_t(iz) + uint64_t(target->countZ) * iy);
    return bit <= UINT32_MAX && setBit(target->set, static_cast<uint32_t>(bit)) ? 1 : 0;
}

int SvPvsHandle::LookupNodeKey(uint32_t* node, uint32_t keyLow, uint32_t keyHigh) const {
    if (!keys || !keys->bucketCount)
        return 0;
    // With keyHigh 1, keyLow 5 and 7 buckets the key is 4294967301 and its bucket is 2. The walk
    // ends because Load has checked each chain.
    const uint64_t key = (uint64_t(keyHigh) << 32) | keyLow;
    const auto* buckets = guest::toHost<uint32_t>(keys->buckets);
    for (uint32_t e = buckets[key % keys->bucketCount]; e;) {
        const auto* entry = guest::toHost<SvPvsKeyEntry>(e);
        if (entry->keyLow == keyLow && entry->keyHigh == keyHigh) {
            if (node)
                *node = entry->node;
            return 1;
        }
        e = entry->next;
    }
    return 0;
}

int32_t SvPvsHandle::QuerySphere(const float sphere[5], SvPvsTargetRecord* out,
                                 int32_t capacity) const {
    if (!table)
        return 0;
    const SvPvsTableHeader* t = table;
    const float c[3] = {sphere[0], sphere[2], sphere[1]};
    const float r = sphere[4];
    int32_t lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = axisIndex(c[k] - r, t->targetCentre[k], t->targetSize[k], t->targetCount[k]);
        hi[k] = axisIndex(c[k] + r, t->targetCentre[k], t->targetSize[k], t->targetCount[k]);
    }
    return listCells(t, lo, hi, out, capacity, [&](const int32_t idx[3]) {
        for (int k = 0; k < 3; ++k) {
            const float size = t->targetSize[k];
            const float centre = t->targetCentre[k] + (float(idx[k]) + 0.5f) * size -
                                 size * float(t->targetCount[k]) * 0.5f;
            // Each axis is tested alone against the cell's half width, so it is the cube around
            // the sphere that is compared with the cell. Touching counts, and a NaN distance
            // rejects the cell.
            const float d = c[k] - centre, h = size * 0.5f;
            if (!(d - r <= h) || !(d + r >= -h))
                return false;
        }
        return true;
    });
}

int32_t SvPvsHandle::QueryBox(const float box[9], SvPvsTargetRecord* out, int32_t capacity) const {
    if (!table)
        return 0;
    const SvPvsTableHeader* t = table;
    const float m = box[8];
    const float p[3] = {box[0], box[2], box[1]}, q[3] = {box[4], box[6], box[5]};
    int32_t lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        // The corners may come in either order, and the margin widens both ends: 5 and -5 with
        // margin 2 give -7 to 7.
        const float a = std::fmin(p[k] - m, q[k] - m), b = std::fmax(p[k] + m, q[k] + m);
        lo[k] = axisIndex(a, t->targetCentre[k], t->targetSize[k], t->targetCount[k]);
        hi[k] = axisIndex(b, t->targetCentre[k], t->targetSize[k], t->targetCount[k]);
    }
    return listCells(t, lo, hi, out, capacity, [](const int32_t*) { return true; });
}

SvPvs::SvPvs(SvChunkHeader* chunk) : SvObject(chunk) {
    SetTag("PVSC");
    if (IsFailed())
        return;
    countdown = 0;
    if (container && handle.Load(container)) {
        valid = 1;
        flags |= kSvObjectCreated;
    } else {
        flags |= kSvObjectFailed;
    }
}

SvPvs::~SvPvs() {
    valid = 0;
}

// Load has written addresses of this data into the data itself, and table and keys point into it,
// so a move would leave them all stale. A call with either address null does nothing.
void SvPvs::AfterMove(void* oldAddress, void* newAddress) {
    if (oldAddress && newAddress)
        YqErrorTrap();
}

int SvPvs::ValidateNodes(const uint32_t* nodes, int32_t count) {
    if (validated)
        return 1;
    // Set before the checks, so a call with no list or no table also uses up the one check. Later
    // calls return 1 whatever the first found; the lasting result is in valid.
    validated = 1;
    if (!nodes || !handle.table)
        return 1;
    for (int32_t i = 0; i < count; ++i)
        if (nodes[i] >= handle.GetNodeCount()) {
            valid = 0;
            return 0;
        }
    return 1;
}
