/*
 * Answers height, normal, attribute and segment queries on a grid of one-byte height samples. Each
 * cell is two triangles, and a bit per cell tells which diagonal divides it; height lookup,
 * attribute lookup and segment test choose their triangles by that bit. The constructor checks the
 * header before it binds anything, and SetAttributeData can then add maps with a cell size of
 * their own. IntersectSegment works relative to the origin, walks the cells under the segment and
 * leaves the triangle tests to testCell.
 */
#include "tarn/framework/KdHeightField.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqLog.h"

namespace {

// One tolerance for several measures: lengths, fractions of a cell, determinants and the parameter
// along a segment.
constexpr float kEpsilon = 0.0001f;
constexpr int32_t kErrCellDataSize = 7001;
// These bits lie above the 16 that hold the format number and are consulted for formats over 4.
constexpr uint32_t kAttributeMapBit = 1u << 16;
constexpr uint32_t kNibbleMapBit = 1u << 19;

// memcpy allows any alignment; the caller must have checked that four bytes exist at this offset.
float real(const uint8_t* data, uint32_t at) {
    float v;
    std::memcpy(&v, data + at, 4);
    return v;
}

}  // namespace

// Keeps pointers into data, which must stay alive as long as the field is used. status_ is cleared
// only on the last line, so every early return leaves it at its initial value.
KdHeightField::KdHeightField(const uint8_t* data, uint32_t size) {
    // The last header value starts at 72 and takes 4 bytes, hence 76.
    if (!data || size < 76)
        return;
    const uint32_t samples = SvLoadU32(data, 36), split = SvLoadU32(data, 40);
    const int32_t nx = static_cast<int32_t>(SvLoadU32(data, 64));
    const int32_t nz = static_cast<int32_t>(SvLoadU32(data, 68));
    const float scale = real(data, 44), cell = real(data, 72);
    // The test on cell is negated so that a NaN fails it too. The limit of 4096 bounds a grid at
    // 16777216 points, well within 32-bit indices.
    if (nx < 2 || nz < 2 || nx > 4096 || nz > 4096 || !(cell > 0.0f) || !std::isfinite(cell) ||
        !std::isfinite(scale))
        return;
    const uint64_t points = uint64_t(nx) * uint64_t(nz);
    // One bit per cell, rounded up to bytes: 5 x 5 points need 25 sample bytes and (16 + 7) / 8 =
    // 2 split bytes. The sums in the next test are 64-bit, so large offsets cannot wrap.
    const uint64_t bits = (uint64_t(nx - 1) * uint64_t(nz - 1) + 7) / 8;
    if (samples + points > size || split + bits > size)
        return;
    const float ox = real(data, 48), oy = real(data, 52), oz = real(data, 56);
    const float ex = cell * float(nx - 1), ez = cell * float(nz - 1);
    if (!std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(oz) || !std::isfinite(ex) ||
        !std::isfinite(ez))
        return;
    samples_ = data + samples;
    split_ = data + split;
    heightSplit_ = {split_, static_cast<uint32_t>(bits)};
    scale_ = scale;
    cell_ = cell;
    nx_ = nx;
    nz_ = nz;
    SvVec4Set(&origin_, ox, oy, oz, 1.0f);
    SvVec4Set(&extent_, ex, scale * 255.0f, ez, 0.0f);
    status_ = 0;
}

KdHeightField::~KdHeightField() {
    std::memcpy(tag_, "DEAD", 4);
}

// Bits run along x first, with nx_ - 1 cells to a row: with 5 points to a row, cell (2, 1) is bit
// 2 + 1 * 4 = 6.
int KdHeightField::splitBit(int32_t i, int32_t j) const {
    return heightSplit_.at(static_cast<uint32_t>(i + j * (nx_ - 1)));
}

void KdHeightField::clearAttributes() {
    attributes_ = map_ = nibbles_ = nullptr;
    mapSplit_ = nibbleSplit_ = {};
    width_ = rows_ = 0;
    attributeCellX_ = attributeCellZ_ = 0.0f;
}

// Old attributes are dropped first and new ones bound only after the last check, so a refused
// chunk leaves the field with heights but no attributes.
int KdHeightField::SetAttributeData(SvChunkHeader* chunk) {
    clearAttributes();
    if (!chunk || !SvChunkHeaderSane(chunk))
        return 0;
    const uint8_t* data = SvChunkOwnData(chunk);
    const uint32_t size = SvChunkOwnDataSize(chunk);
    if (!data || size < 32)
        return 0;
    if (SvLoadU32(data, 4) != 4) {
        ErrorDialogPrintf(kErrCellDataSize, "[KdHeightField] cell_data_size Error.");
        return 0;
    }
    const uint32_t word = SvLoadU32(data, 0), format = word & 0xFFFF;
    const uint32_t w = SvLoadU32(data, 8), rows = SvLoadU32(data, 12);
    const float cx = real(data, 16), cz = real(data, 20);
    const uint32_t a = SvLoadU32(data, 24), b = SvLoadU32(data, 28);
    auto refuse = [] {
        YqLogWrite("[KdHeightField] attribute data does not fit its chunk.\n", 1);
        return 0;
    };
    if (w == 0 || rows == 0 || w > 0x10000 || rows > 0x10000 || !(cx > 0.0f) || !(cz > 0.0f) ||
        !std::isfinite(cx) || !std::isfinite(cz))
        return refuse();
    // w and rows may both be 65536, and that product needs more than 32 bits.
    const uint64_t entries = uint64_t(w) * rows;
    // A bit array holds rows x (w / 8) bytes; the bits are read up to entry w x rows, so that
    // much must lie in the data. The map after it starts on the next 16-byte boundary.
    const uint64_t arrayBytes = uint64_t(rows) * (w / 8);
    const uint64_t readBytes = (entries + 7) / 8;
    // The order matters: only when at <= size does size - at not wrap.
    auto fits = [&](uint64_t at, uint64_t n) { return at <= size && n <= size - at; };
    // With w = 12, rows = 4 and at = 32, the array counts 4 * 1 = 4 bytes, 6 bytes must be
    // readable, and the map starts at 32 + 4 + 15 = 51 rounded down to 48.
    auto bitsAt = [&](uint32_t at, BitArray* out, uint64_t* mapAt) {
        if (!fits(at, readBytes))
            return false;
        *out = {data + at, static_cast<uint32_t>(readBytes)};
        *mapAt = (uint64_t(at) + arrayBytes + 15) & ~uint64_t(15);
        return true;
    };
    uint64_t mapAt = 0, nibbleAt = 0;
    BitArray mapSplit, nibbleSplit;
    bool haveMap = false, haveNibbles = false;
    // Formats up to 3 reuse the height field's split bits for the map. Format 4 brings split bits
    // for both map and nibbles, and higher formats say with the two flag bits which of them are
    // present.
    if (format <= 2) {
        mapAt = 32, mapSplit = heightSplit_, haveMap = true;
    } else if (format == 3) {
        mapAt = a, mapSplit = heightSplit_, haveMap = true;
        if (!bitsAt(b, &nibbleSplit, &nibbleAt))
            return refuse();
        haveNibbles = true;
    } else {
        const bool four = format == 4;
        if (four || (word & kAttributeMapBit)) {
            if (!bitsAt(a, &mapSplit, &mapAt))
                return refuse();
            haveMap = true;
        }
        if (four || (word & kNibbleMapBit)) {
            if (!bitsAt(b, &nibbleSplit, &nibbleAt))
                return refuse();
            haveNibbles = true;
        }
    }
    // An entry takes 4 bytes in the map and 1 among the nibbles. As size is a 32-bit value,
    // passing this test also keeps k * 4 in the lookups within 32 bits.
    if ((haveMap && !fits(mapAt, entries * 4)) || (haveNibbles && !fits(nibbleAt, entries)))
        return refuse();
    attributes_ = data;
    if (haveMap)
        map_ = data + mapAt, mapSplit_ = mapSplit;
    if (haveNibbles)
        nibbles_ = data + nibbleAt, nibbleSplit_ = nibbleSplit;
    width_ = w;
    rows_ = rows;
    attributeCellX_ = cx;
    attributeCellZ_ = cz;
    return 1;
}

// Finds the attribute cell under a world position and which of its triangles holds the point.
// Returns 0 outside, with index and first unwritten; the last column and row count as outside.
int KdHeightField::attributeCell(float x, float z, uint32_t* index, int* first,
                                 const BitArray& split) const {
    const float lx = x - origin_.x, lz = z - origin_.z;
    if (!(lx >= 0.0f) || !(lz >= 0.0f))
        return 0;
    const float c = std::floor(lx / attributeCellX_), r = std::floor(lz / attributeCellZ_);
    if (!(c < float(width_ - 1)) || !(r < float(rows_ - 1)))
        return 0;
    const uint32_t ci = static_cast<uint32_t>(c), ri = static_cast<uint32_t>(r);
    // For (fx, fz) = (0.5, 0.25) a set bit gives 0.75 < 1, the first triangle; a clear bit gives
    // 0.25 / 0.5 = 0.5, the second. fx is tested before the division so that it is never a zero
    // divisor.
    const float fx = lx / attributeCellX_ - c, fz = lz / attributeCellZ_ - r;
    *index = ci + ri * width_;
    *first = split.at(*index) ? fx + fz < 1.0f : (fx < kEpsilon || fz / fx > 1.0f);
    return 1;
}

int32_t KdHeightField::GetCellAttribute(float x, float z) const {
    uint32_t k;
    int first;
    if (!map_ || !attributeCell(x, z, &k, &first, mapSplit_))
        return 0;
    // The first triangle owns the high half: an entry of 0x00050002 gives 5 there and 2 in the
    // second triangle.
    const uint32_t entry = SvLoadU32(map_, k * 4);
    return static_cast<int32_t>(first ? entry >> 16 : entry & 0xFFFF);
}

// No answer is -1, since 0 is a possible nibble. The first triangle owns the high four bits.
int32_t KdHeightField::GetCellNibble(float x, float z) const {
    uint32_t k;
    int first;
    if (!nibbles_ || !attributeCell(x, z, &k, &first, nibbleSplit_))
        return -1;
    return first ? nibbles_[k] >> 4 : nibbles_[k] & 0xF;
}

// A failed field or a position outside returns 0 and leaves normal unwritten, so a caller that
// must tell this from a real height of 0 has to test the bounds itself.
float KdHeightField::GetHeight(float x, float z, SvVector* normal, int32_t* flags) const {
    if (flags)
        *flags = 0;
    if (IsFailed())
        return 0.0f;
    const float lx = x - origin_.x, lz = z - origin_.z;
    if (!(lx >= 0.0f) || !(lz >= 0.0f))
        return 0.0f;
    // Compared as floats before the cast, because converting a value too large for int32_t is
    // undefined.
    const float fx = std::floor(lx / cell_), fz = std::floor(lz / cell_);
    if (!(fx < float(nx_ - 1)) || !(fz < float(nz_ - 1)))
        return 0.0f;
    const int32_t i = static_cast<int32_t>(fx), j = static_cast<int32_t>(fz);
    const float e = lx / cell_ - float(i), d = lz / cell_ - float(j);
    const float h00 = sample(i, j), h10 = sample(i + 1, j), h01 = sample(i, j + 1),
                h11 = sample(i + 1, j + 1);
    const float c = cell_, s = scale_;
    float h;
    SvVector n;
    int first;
    // A set bit divides the cell from h10 to h01, a clear one from h00 to h11. For h00 = 10, h10 =
    // 20, h01 = 30, h11 = 80 at e = 0.25, d = 0.5, the set bit gives 10 + 2.5 + 10 = 22.5 and the
    // clear bit 30 - 10 + 12.5 = 32.5.
    if (splitBit(i, j)) {
        first = e + d < 1.0f;
        if (first) {
            h = h00 + (h10 - h00) * e + (h01 - h00) * d;
            // In all four branches the normal is scaled by the cell's area, which makes y equal c
            // * c; it is not of unit length.
            n = {(h00 - h10) * c * s, c * c, -(h01 - h00) * c * s, 0.0f};
        } else {
            h = h11 + (h01 - h11) * (1.0f - e) + (h10 - h11) * (1.0f - d);
            n = {(h01 - h11) * c * s, c * c, (h10 - h11) * c * s, 0.0f};
        }
    } else if (e < kEpsilon || d / e > 1.0f) {
        first = 1;
        h = e < kEpsilon ? h00 + (h01 - h00) * d : h01 + (h00 - h01) * (1.0f - d) + (h11 - h01) * e;
        n = {-(h11 - h01) * c * s, c * c, (h00 - h01) * c * s, 0.0f};
    } else {
        first = 0;
        h = h10 + (h00 - h10) * (1.0f - e) + (h11 - h10) * d;
        n = {(h00 - h10) * c * s, c * c, -(h11 - h10) * c * s, 0.0f};
    }
    if (normal)
        *normal = n;
    // Without a map the attribute cell sizes may be 0, so map_ is tested before they are used as
    // divisors.
    if (flags && map_) {
        const float col = std::floor(lx / attributeCellX_), row = std::floor(lz / attributeCellZ_);
        if (col < float(width_) && row < float(rows_)) {
            const uint32_t k = static_cast<uint32_t>(col) + static_cast<uint32_t>(row) * width_;
            const uint32_t entry = SvLoadU32(map_, k * 4);
            *flags = static_cast<int32_t>(first ? entry >> 16 : entry & 0xFFFF);
        }
    }
    return h * s + origin_.y;
}

// Writes only the normal of out, which may be null.
float KdHeightField::GetHeight(KdCollisionGroundHit* out, int32_t* flags, float x, float z) const {
    return GetHeight(x, z, out ? &out->normal : nullptr, flags);
}

// Segment a-b (local coordinates) against the two triangles of cell (i, j): the parameter of
// the hit along a-b.
int KdHeightField::testCell(int32_t i, int32_t j, const SvVector& a, const SvVector& b, float* t,
                            SvVector* normal) const {
    auto corner = [&](int32_t ci, int32_t cj) {
        return SvVector{float(ci) * cell_, sample(ci, cj) * scale_, float(cj) * cell_, 1.0f};
    };
    const SvVector h00 = corner(i, j), h10 = corner(i + 1, j), h01 = corner(i, j + 1),
                   h11 = corner(i + 1, j + 1);
    // Quick rejection: a segment wholly above or below all four corners cannot hit either
    // triangle.
    const float lo = std::fmin(a.y, b.y), hi = std::fmax(a.y, b.y);
    const float cmin = std::fmin(std::fmin(h00.y, h10.y), std::fmin(h01.y, h11.y));
    const float cmax = std::fmax(std::fmax(h00.y, h10.y), std::fmax(h01.y, h11.y));
    if (cmax < lo || cmin > hi)
        return 0;
    const SvVector* tris[2][3];
    if (splitBit(i, j)) {
        tris[0][0] = &h00, tris[0][1] = &h01, tris[0][2] = &h10;
        tris[1][0] = &h11, tris[1][1] = &h10, tris[1][2] = &h01;
    } else {
        tris[0][0] = &h00, tris[0][1] = &h01, tris[0][2] = &h11;
        tris[1][0] = &h00, tris[1][1] = &h11, tris[1][2] = &h10;
    }
    const SvVector dir{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
    int found = 0;
    // Solves for the weights u and v of the hit within the triangle and for its parameter k, 0 at
    // a and 1 at b. A hit needs u and v not negative, u + v at most 1 and k in 0..1; of two hits
    // the nearer is kept. t and normal are written only on a hit.
    for (const auto& tri : tris) {
        const SvVector e1{tri[1]->x - tri[0]->x, tri[1]->y - tri[0]->y, tri[1]->z - tri[0]->z, 0};
        const SvVector e2{tri[2]->x - tri[0]->x, tri[2]->y - tri[0]->y, tri[2]->z - tri[0]->z, 0};
        SvVector p, q;
        SvVec3Cross(&p, &dir, &e2);
        const float det = SvVec3Dot(&e1, &p);
        // Near zero the segment runs parallel to the triangle, and the divisions below would give
        // useless values.
        if (std::fabs(det) < kEpsilon)
            continue;
        const SvVector s{a.x - tri[0]->x, a.y - tri[0]->y, a.z - tri[0]->z, 0.0f};
        const float u = SvVec3Dot(&s, &p) / det;
        if (u < 0.0f || u > 1.0f)
            continue;
        SvVec3Cross(&q, &s, &e1);
        const float v = SvVec3Dot(&dir, &q) / det;
        if (v < 0.0f || u + v > 1.0f)
            continue;
        const float k = SvVec3Dot(&e2, &q) / det;
        if (k < 0.0f || k > 1.0f || (found && k >= *t))
            continue;
        SvVector n;
        SvVec3Cross(&n, &e1, &e2);
        // Turned upwards because the next test reads a positive product with dir as leaving the
        // ground.
        if (n.y < 0.0f)
            SvVec3Negate(&n, &n);
        // A segment that starts on the ground and leaves it upwards is not stopped by it.
        if (k < kEpsilon && SvVec3Dot(&n, &dir) > 0.0f)
            continue;
        *t = k;
        *normal = n;
        found = 1;
    }
    return found;
}

// Offsets below 0 give cell 0 and offsets past the end the last cell. The results number the 64
// bits of touched, so kGridCells must not exceed 8.
int32_t KdHeightField::GridIndex(float offset) {
    const float f = std::floor(offset / kGridCellSize);
    return f >= float(kGridCells - 1) ? kGridCells - 1 : f >= 0.0f ? static_cast<int32_t>(f) : 0;
}

int KdHeightField::IntersectSegment(const SvVector* from, const SvVector* to,
                                    KdCollisionRayHit* hit, uint32_t touched[2]) const {
    if (IsFailed() || !hit)
        return 0;
    if (touched)
        touched[0] = touched[1] = 0;
    const SvVector a{from->x - origin_.x, from->y - origin_.y, from->z - origin_.z, 1.0f};
    const SvVector b{to->x - origin_.x, to->y - origin_.y, to->z - origin_.z, 1.0f};
    if (std::fabs(b.x - a.x) < kEpsilon && std::fabs(b.z - a.z) < kEpsilon) {
        // Straight up or down: the ground under the point, when it lies between the two ends.
        if (!(a.x >= 0.0f) || !(a.z >= 0.0f) || !(a.x < extent_.x) || !(a.z < extent_.z))
            return 0;
        // Marked before the height test, so a segment that misses the ground still reports its
        // cell.
        if (touched) {
            const int32_t k = GridIndex(a.x) + GridIndex(a.z) * kGridCells;
            touched[k / 32] |= 1u << (k % 32);
        }
        SvVector n;
        int32_t flags;
        // The bounds test above has to come first: outside, GetHeight returns 0, which could pass
        // for ground between the two ends.
        const float h = GetHeight(from->x, from->z, &n, &flags);
        if (h < std::fmin(from->y, to->y) || h > std::fmax(from->y, to->y))
            return 0;
        SvVec4Set(&hit->point, from->x, h, from->z, 1.0f);
        hit->normal = n;
        hit->attribute = flags;
        return 1;
    }
    const float minX = std::fmax(std::fmin(a.x, b.x), 0.0f);
    // Stopping just short of the far edge keeps a segment that ends on it in the last cell instead
    // of one past it.
    const float maxX = std::fmin(std::fmax(a.x, b.x), extent_.x - kEpsilon);
    const float minZ = std::fmax(std::fmin(a.z, b.z), 0.0f);
    const float maxZ = std::fmin(std::fmax(a.z, b.z), extent_.z - kEpsilon);
    if (minX > maxX || minZ > maxZ)
        return 0;
    const int32_t i0 = static_cast<int32_t>(minX / cell_), i1 = static_cast<int32_t>(maxX / cell_);
    const int32_t j0 = static_cast<int32_t>(minZ / cell_), j1 = static_cast<int32_t>(maxZ / cell_);
    // Any value above 1 means no hit, as testCell returns parameters in 0..1.
    float best = 2.0f;
    SvVector bestNormal{0.0f, 1.0f, 0.0f, 0.0f};
    const float dx = b.x - a.x, dz = b.z - a.z;
    // Column by column, only the rows the projected segment passes in that column.
    for (int32_t i = i0; i <= i1 && i < nx_ - 1; ++i) {
        int32_t r0 = j0, r1 = j1;
        if (std::fabs(dx) >= kEpsilon) {
            // Rows for this column, with one to spare on each side for rounding. With cell_ = 1
            // and a segment from (0.5, 0.5) to (2.5, 1.5) in x and z, column 1 covers z from 0.75
            // to 1.25; rows -1..2 are then cut to the segment's own 0..1.
            const float xa = std::fmax(float(i) * cell_, minX);
            const float xb = std::fmin(float(i + 1) * cell_, maxX);
            const float za = a.z + dz * ((xa - a.x) / dx), zb = a.z + dz * ((xb - a.x) / dx);
            const float lo = std::fmax(std::fmin(za, zb), minZ),
                        hi = std::fmin(std::fmax(za, zb), maxZ);
            if (!(lo <= hi))
                continue;
            r0 = std::max(j0, static_cast<int32_t>(lo / cell_) - 1);
            r1 = std::min(j1, static_cast<int32_t>(hi / cell_) + 1);
        }
        for (int32_t j = r0; j <= r1 && j < nz_ - 1; ++j) {
            const float x0 = float(i) * cell_, x1 = x0 + cell_, z0 = float(j) * cell_,
                        z1 = z0 + cell_;
            float tl = 0.0f, th = 1.0f;
            // Narrows the shared interval tl..th, so the x call followed by the z call leaves the
            // piece of the segment over this cell. In the same example cell (1, 0) gets 0.25..0.75
            // from x and 0.25..0.5 after z. An axis with almost no movement only needs its start
            // between the bounds.
            auto clip = [&](float o, float dd, float lo, float hi) {
                if (std::fabs(dd) < kEpsilon)
                    return o >= lo - kEpsilon && o <= hi + kEpsilon;
                float t1 = (lo - o) / dd, t2 = (hi - o) / dd;
                if (t1 > t2)
                    std::swap(t1, t2);
                tl = std::fmax(tl, t1);
                th = std::fmin(th, t2);
                return tl <= th;
            };
            if (!clip(a.x, dx, x0, x1) || !clip(a.z, dz, z0, z1))
                continue;
            if (touched) {
                // The grid cells under this cell's piece of the segment.
                const float xa = a.x + dx * tl, xb = a.x + dx * th;
                const float za = a.z + dz * tl, zb = a.z + dz * th;
                const int32_t c0 = GridIndex(std::fmin(xa, xb)), c1 = GridIndex(std::fmax(xa, xb));
                const int32_t q0 = GridIndex(std::fmin(za, zb)), q1 = GridIndex(std::fmax(za, zb));
                for (int32_t q = q0; q <= q1; ++q)
                    for (int32_t c = c0; c <= c1; ++c) {
                        const int32_t k = c + q * kGridCells;
                        touched[k / 32] |= 1u << (k % 32);
                    }
            }
            float t;
            SvVector n;
            // The search does not stop at the first hit: columns go by rising x, so a segment
            // running towards lower x meets its far cells first.
            if (testCell(i, j, a, b, &t, &n) && t < best) {
                best = t;
                bestNormal = n;
            }
        }
    }
    if (best > 1.0f)
        return 0;
    // Interpolated between the world ends, so the origin need not be added back.
    SvVec4Set(&hit->point, from->x + (to->x - from->x) * best, from->y + (to->y - from->y) * best,
              from->z + (to->z - from->z) * best, 1.0f);
    hit->normal = bestNormal;
    // Stays 0 when no map is bound or the point lies outside the map's cells.
    hit->attribute = GetCellAttribute(hit->point.x, hit->point.z);
    return 1;
}

int KdHeightField::TestRay(const SvVector* start, const SvVector* end, KdCollisionRayHit* hit,
                           uint32_t cells[2]) const {
    return IntersectSegment(start, end, hit, cells);
}
