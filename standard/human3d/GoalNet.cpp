/*
 * Simulates a goal net as a grid of point masses joined by springs, writing the result straight
 * into the vertices of a loaded goal model. Build merges coinciding mesh positions into net
 * vertices, sorts them, lays them out on four faces and links each to its neighbours. Step
 * advances the net once; Push adds the ball's velocity as force, advances the net itself and makes
 * the next Step pass. Until Build has succeeded source_ is null, and Step, Push and Reset return
 * at once. The vertices keep pointers into the model image, so it must stay in place while the net
 * is used.
 */
#include "standard/human3d/GoalNet.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/human3d/ModelFile.h"
#include "standard/sim/sim_lineup.h"
#include "standard/wq/wqDrawObject.h"

namespace {

constexpr float kGoalLine = 527.0f;
constexpr float kSpring = 0.02f;
constexpr float kDamping = 0.94f;
constexpr float kMaxSpeed = 1.2f;
constexpr float kMaxReach = 8.0f;
// A mesh vertex takes 24 bytes with its position in the last 12, so the position of vertex 2
// starts at byte 2 * 24 + 12 = 60.
constexpr uint32_t kRecordBytes = 24;
constexpr uint32_t kPositionAt = 12;

struct FaceShape {
    uint8_t cols;
    uint8_t rows;
    float cellW;
    float cellH;
};
// The order is back, side at z = -37, side at z = 37, top, and OnFace, GetCellAcross and Push rely
// on it. Twelve gaps between 13 columns cover the 74 units from z = -37 to 37, and four gaps of 6
// reach the top at 24.
constexpr FaceShape kFaces[4] = {
    {13, 5, 74.0f / 12.0f, 6.0f},
    {5, 4, 6.0f, 6.0f},
    {5, 4, 6.0f, 6.0f},
    {13, 4, 74.0f / 12.0f, 6.0f},
};

// A vertex on an edge passes the test for both faces that meet there, and the links across edges
// depend on this sharing.
bool OnFace(int32_t f, const float* p) {
    switch (f) {
        case 0:
            return std::fabs(p[0] + 545.0f) < 3.0f;
        case 1:
            return std::fabs(p[2] + 37.0f) < 3.0f;
        case 2:
            return std::fabs(p[2] - 37.0f) < 3.0f;
        default:
            return std::fabs(p[1] - 24.0f) < 3.0f;
    }
}

// The indexes are places in the sorted vertex array, so they mean nothing before the sort and must
// be worked out again if CompareRest or the mesh changes. Of 128 vertices 43 are held: 13 at the
// start, 22 at the end and the 8 listed.
bool IsFixed(int32_t i) {
    if (i <= 12 || i >= 106) {
        return true;
    }
    switch (i) {
        case 52:
        case 64:
        case 65:
        case 73:
        case 85:
        case 86:
        case 87:
        case 94:
            return true;
        default:
            return false;
    }
}

// x, then y, then z; coordinates within 3.0 of each other count as equal. Not a strict weak
// order, so the records are sorted with a stable insertion sort.
int CompareRest(const void* a, const void* b) {
    const float* ra = static_cast<const GoalNetVertex*>(a)->rest;
    const float* rb = static_cast<const GoalNetVertex*>(b)->rest;
    for (int k = 0; k < 3; ++k) {
        const float d = ra[k] - rb[k];
        if (std::fabs(d) >= 3.0f) {
            return d < 0.0f ? -1 : 1;
        }
    }
    return 0;
}

float Length(const float* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

int32_t Clamp(int32_t v, int32_t hi) {
    return v < 0 ? 0 : (v > hi ? hi : v);
}

// Converting a float that does not fit in an int32_t is undefined, so large values stop at a
// million either way. NaN fails the range test too and gives -1000000, which Clamp then turns into
// 0.
int32_t Trunc(float v) {
    if (!(v > -1e6f && v < 1e6f)) {
        return v > 0.0f ? 1000000 : -1000000;
    }
    return static_cast<int32_t>(v);
}

}  // namespace

// After Build the faces and neighbours point into vertex_ itself, so a plain copy of the object
// would still refer to the vertices of the original.
GoalNet::GoalNet() {
    std::memset(vertex_, 0, sizeof vertex_);
    std::memset(face_, 0, sizeof face_);
}

void GoalNet::Clear() {
    std::memset(vertex_, 0, sizeof vertex_);
}

void GoalNet::Refuse(const char* what) {
    // Only the first complaint of an object is printed. Build does not clear the flag, so a second
    // Build stays quiet after an earlier message.
    if (!refused_) {
        refused_ = true;
        std::fprintf(stderr, "goal net: %s\n", what);
    }
}

void GoalNet::Build(void* image, uint32_t size) {
    // With source_ cleared first, every early return below leaves the net switched off.
    source_ = nullptr;
    Clear();
    std::memset(face_, 0, sizeof face_);
    vertexCount_ = 0;
    skipNextStep_ = 0;
    const void* found = nullptr;
    if (image == nullptr || ModelFile::FindObject(&found, image, size) == 0 || found == nullptr) {
        Refuse("the goal model holds no object; no net is built");
        return;
    }
    const uint32_t base = guest::toGuest(image);
    auto inImage = [base, size](uint32_t addr, uint64_t bytes) {
        // The length is compared with what is left after addr, so no sum can wrap. In an image of
        // 100 bytes, 12 bytes at offset 90 fail because only 10 remain.
        return addr >= base && addr - base <= size && bytes <= size - (addr - base);
    };
    // Records are read by copy: a model from outside need not keep them aligned.
    WqObject object;
    WqTableEntry entry;
    WqVertexList list;
    if (!inImage(guest::toGuest(found), sizeof object)) {
        Refuse("the goal model has no net mesh; no net is built");
        return;
    }
    std::memcpy(&object, found, sizeof object);
    if (object.vertexListCount < 1 || !inImage(object.vertexLists, sizeof entry)) {
        Refuse("the goal model has no net mesh; no net is built");
        return;
    }
    std::memcpy(&entry, guest::toHost(object.vertexLists), sizeof entry);
    if (!inImage(entry.record, sizeof list)) {
        Refuse("the goal model's net mesh leaves its image; no net is built");
        return;
    }
    std::memcpy(&list, guest::toHost(entry.record), sizeof list);
    uint64_t meshCount = 0;
    if (list.stripCount > 0) {
        if (!inImage(list.strips, 2ull * list.stripCount)) {
            Refuse("the goal model's net mesh leaves its image; no net is built");
            return;
        }
        const auto* lengths = guest::toHost<const uint8_t>(list.strips);
        for (uint32_t k = 0; k < list.stripCount; ++k) {
            uint16_t n;
            std::memcpy(&n, lengths + 2 * k, 2);
            // The strip lengths add up to the number of mesh vertices: strips of 4 and 6 need 10
            // records, or 240 bytes. The 64-bit total keeps that product from overflowing.
            meshCount += n;
        }
    }
    // Unlike the headers, the positions are used in place through float pointers, so the list has
    // to be aligned to four bytes.
    if ((list.vertices & 3u) != 0 || !inImage(list.vertices, meshCount * kRecordBytes)) {
        Refuse("the goal model's net mesh leaves its image; no net is built");
        return;
    }
    auto* records = guest::toHost<uint8_t>(list.vertices);

    // Merge the mesh positions that coincide within 0.1 into net vertices.
    for (uint64_t m = 0; m < meshCount; ++m) {
        auto* p = reinterpret_cast<float*>(records + m * kRecordBytes + kPositionAt);
        GoalNetVertex* match = nullptr;
        for (int32_t i = 0; i < vertexCount_ && match == nullptr; ++i) {
            // A position is compared only with the first one collected for each vertex, and the
            // first vertex within reach takes it.
            const float* q = vertex_[i].ref[0];
            if (std::fabs(q[0] - p[0]) < 0.1f && std::fabs(q[1] - p[1]) < 0.1f &&
                std::fabs(q[2] - p[2]) < 0.1f) {
                match = &vertex_[i];
            }
        }
        if (match != nullptr) {
            // Nine references fit. A tenth takes the place of the ninth, so the index never goes
            // past 8.
            if (match->refCount > 8) {
                Refuse("a goal mesh position occurs more than 9 times");
                match->refCount = 8;
            }
            match->ref[match->refCount++] = p;
        } else if (vertexCount_ < kVertices) {
            GoalNetVertex& v = vertex_[vertexCount_++];
            v.ref[0] = p;
            v.refCount = 1;
        } else {
            Refuse("the goal mesh has more than 128 positions; the rest stay still");
        }
    }
    if (vertexCount_ < kVertices) {
        Refuse("the goal mesh has fewer than 128 positions; no net is built");
        Clear();
        vertexCount_ = 0;
        return;
    }
    // The rest shape is the mesh as it stands at this moment, so it should not be in a deformed
    // state when Build is called.
    for (GoalNetVertex& v : vertex_) {
        std::memcpy(v.rest, v.ref[0], sizeof v.rest);
    }
    // Sorting moves whole records, so it has to come before any pointer to a vertex is stored in a
    // face or as a neighbour.
    sim_sort_small(vertex_, kVertices, static_cast<int>(sizeof(GoalNetVertex)), CompareRest);
    for (int32_t i = 0; i < kVertices; ++i) {
        vertex_[i].fixed = IsFixed(i) ? 1 : 0;
    }

    for (int32_t f = 0; f < 4; ++f) {
        GoalNetFace& face = face_[f];
        const FaceShape& shape = kFaces[f];
        face.cols = shape.cols;
        face.rows = shape.rows;
        face.cellW = shape.cellW;
        face.cellH = shape.cellH;
        const int32_t cells = shape.cols * shape.rows;
        for (GoalNetVertex& v : vertex_) {
            if (!OnFace(f, v.rest)) {
                continue;
            }
            if (face.count >= cells) {
                Refuse("a goal net face has more vertices than cells; the rest are left out");
                continue;
            }
            // Vertices arrive in sorted order, which fills a face row by row. On the back x is
            // equal throughout, so y picks the row and z the column: column 2 of row 1 is cell 2 +
            // 13 = 15.
            face.cell[face.count++] = &v;
        }
    }
    // Linking waits until all four faces are filled, because a step over an edge reads cells of
    // another face. A vertex shared by two faces is linked twice, and the links of the later face
    // stay.
    for (int32_t f = 0; f < 4; ++f) {
        const GoalNetFace& face = face_[f];
        if (face.count == 0) {
            continue;
        }
        for (int32_t r = 0; r < face.rows; ++r) {
            for (int32_t c = 0; c < face.cols; ++c) {
                int32_t at = c + r * face.cols;
                // When a face has fewer vertices than cells, the cells beyond them stand for its
                // last vertex, so v is never null here.
                at = at >= face.count ? face.count - 1 : at;
                GoalNetVertex* v = face.cell[at];
                constexpr int32_t kDc[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
                constexpr int32_t kDr[8] = {0, 0, -1, 1, -1, -1, 1, 1};
                for (int32_t k = 0; k < 8; ++k) {
                    v->neighbour[k] = GetCellAcross(f, c + kDc[k], r + kDr[k]);
                }
            }
        }
    }
    for (GoalNetVertex& v : vertex_) {
        for (int32_t k = 0; k < 8; ++k) {
            if (v.neighbour[k] != nullptr) {
                const float d[3] = {v.neighbour[k]->rest[0] - v.rest[0],
                                    v.neighbour[k]->rest[1] - v.rest[1],
                                    v.neighbour[k]->rest[2] - v.rest[2]};
                v.restLength[k] = Length(d);
            }
        }
    }
    source_ = image;
    Reset();
}

GoalNetVertex* GoalNet::GetCell(int32_t f, int32_t c, int32_t r) const {
    if (f < 0 || f > 3) {
        return nullptr;
    }
    const GoalNetFace& face = face_[f];
    if (c < 0 || c >= face.cols || r < 0 || r >= face.rows) {
        return nullptr;
    }
    // This can still be null inside the grid, when the face received fewer vertices than it has
    // cells.
    return face.cell[c + r * face.cols];
}

// Edge vertices belong to both faces, so a step over an edge lands one line inside the next face,
// at index 1 or at the last but one. From column 0, row 2 of the back, a step left gives column 2,
// row 1 of face 1. Steps below the ground or out of the goal mouth give null.
GoalNetVertex* GoalNet::GetCellAcross(int32_t f, int32_t c, int32_t r) const {
    if (f < 0 || f > 3) {
        return nullptr;
    }
    const int32_t cols = face_[f].cols;
    const int32_t rows = face_[f].rows;
    // Inside the face its own cell; outside, the first test that holds decides: column before,
    // column past, row before, row past.
    if (c >= 0 && c < cols && r >= 0 && r < rows) {
        return GetCell(f, c, r);
    }
    switch (f) {
        case 0:
            if (c < 0) {
                return GetCell(1, r, 1);
            }
            if (c >= cols) {
                return GetCell(2, r, 1);
            }
            return r < 0 ? nullptr : GetCell(3, c, 1);
        case 1:
            if (c < 0) {
                return nullptr;
            }
            if (c >= cols) {
                return GetCell(3, 1, r);
            }
            return r < 0 ? GetCell(0, 1, c) : nullptr;
        case 2:
            if (c < 0) {
                return nullptr;
            }
            if (c >= cols) {
                return GetCell(3, face_[3].cols - 2, r);
            }
            return r < 0 ? GetCell(0, face_[0].cols - 2, c) : nullptr;
        default:
            if (c < 0) {
                return GetCell(1, face_[1].cols - 2, r);
            }
            if (c >= cols) {
                return GetCell(2, face_[2].cols - 2, r);
            }
            return r < 0 ? GetCell(0, c, face_[0].rows - 2) : nullptr;
    }
}

void GoalNet::Reset() {
    if (source_ == nullptr) {
        return;
    }
    for (GoalNetVertex& v : vertex_) {
        for (int32_t k = 0; k < v.refCount; ++k) {
            // The rest position goes back to every mesh copy, not just the first, so strips that
            // share a point stay joined.
            std::memcpy(v.ref[k], v.rest, sizeof v.rest);
        }
        std::memset(v.velocity, 0, sizeof v.velocity);
        std::memset(v.force, 0, sizeof v.force);
    }
}

// Vertices move in place one after another, so a later one already sees the new positions of its
// earlier neighbours. The force gathered since the last step is used up and cleared here.
void GoalNet::StepVertex(GoalNetVertex& v) {
    if (v.fixed != 0) {
        return;
    }
    float* p = v.ref[0];
    for (int32_t k = 0; k < 8; ++k) {
        const GoalNetVertex* n = v.neighbour[k];
        // Held neighbours exert no pull; the return towards the rest position further down is what
        // ties a vertex to its place.
        if (n == nullptr || n->fixed != 0) {
            continue;
        }
        const float d[3] = {n->ref[0][0] - p[0], n->ref[0][1] - p[1], n->ref[0][2] - p[2]};
        const float len = Length(d);
        const float stretch = len - v.restLength[k];
        // Springs pull but never push: a link shorter than at rest gives no force. A rest length
        // is not negative, so len exceeds 0.001 here and the division cannot meet zero.
        if (stretch > 0.001f) {
            const float s = stretch * kSpring / len;
            for (int a = 0; a < 3; ++a) {
                v.force[a] += d[a] * s;
            }
        }
        if (p[1] > v.rest[1]) {
            // This small downward force sits inside the neighbour loop, so it is added once for
            // each free neighbour, up to 0.008 in a step.
            v.force[1] -= 0.001f;
        }
    }
    for (int a = 0; a < 3; ++a) {
        v.velocity[a] = v.force[a] + v.velocity[a] * kDamping;
    }
    const float speed = Length(v.velocity);
    if (speed > kMaxSpeed) {
        for (float& c : v.velocity) {
            // Scaling all three parts keeps the direction: at a speed of 2.4 each part is halved.
            c *= kMaxSpeed / speed;
        }
    }
    for (int a = 0; a < 3; ++a) {
        const float back = v.rest[a] - p[a];
        // The two terms leave 9 percent of the way back to rest, so an offset of 1 adds 0.09. This
        // comes after the speed limit, so the final velocity can exceed kMaxSpeed.
        v.velocity[a] += back + back * -0.91f;
        v.force[a] = 0.0f;
        p[a] += v.velocity[a];
    }
    const float off[3] = {p[0] - v.rest[0], p[1] - v.rest[1], p[2] - v.rest[2]};
    const float dist = Length(off);
    if (dist > kMaxReach) {
        for (int a = 0; a < 3; ++a) {
            // A vertex that has strayed further than 8 units is set back along the same line: an
            // offset of 10 along x becomes 8.
            p[a] = v.rest[a] + off[a] * kMaxReach / dist;
        }
    }
    // The first reference is the working position; the others are copies that must follow it or
    // the mesh would tear between strips.
    for (int32_t k = 1; k < v.refCount; ++k) {
        std::memcpy(v.ref[k], p, 3 * sizeof(float));
    }
}

void GoalNet::StepAll() {
    for (GoalNetVertex& v : vertex_) {
        StepVertex(v);
    }
}

void GoalNet::Step() {
    if (source_ == nullptr) {
        return;
    }
    // Push has already moved the net for this round, so one Step is dropped to keep it from
    // advancing twice.
    if (skipNextStep_ == 1) {
        skipNextStep_ = 0;
        return;
    }
    StepAll();
}

void GoalNet::Push(float before[3], float after[3], const float ballPos[3], const float ballVel[3],
                   int32_t face) {
    // Without a net, before and after are left unwritten, so the caller has to give them usable
    // values.
    if (source_ == nullptr) {
        return;
    }
    float b[3] = {ballPos[0], ballPos[1], ballPos[2]};
    float v[3] = {ballVel[0], ballVel[1], ballVel[2]};
    // One net serves both goals. For a ball at positive x, position and velocity are turned half
    // round about the vertical axis, and the two results are turned back at the end.
    const bool mirrored = b[0] > 0.0f;
    if (mirrored) {
        b[0] = -b[0];
        b[2] = -b[2];
        v[0] = -v[0];
        v[2] = -v[2];
    }
    b[0] += kGoalLine;
    GoalNetVertex* cand[4] = {nullptr, nullptr, nullptr, nullptr};
    if (face >= 0 && face <= 3) {
        const GoalNetFace& f = face_[face];
        float u = 0.0f;
        float w = 0.0f;
        if (face == 0) {
            u = (b[2] + 37.0f) / f.cellW;
            w = b[1] / f.cellH;
        } else if (face == 3) {
            u = (b[2] + 37.0f) / f.cellW;
            w = (b[0] + 18.0f) / f.cellH;
        } else {
            u = b[1] / f.cellW;
            w = (b[0] + 18.0f) / f.cellH;
        }
        // The ball's cell is the lower corner of four. On the top face a ball at x = -540, z = -10
        // gives u = 27 / 6.17, or 4, and w = 5 / 6, or 0. The corners are then columns 4 and 5 of
        // rows 0 and 1; past the last column or row GetCell gives null.
        const int32_t i = Clamp(Trunc(u), f.cols - 1);
        const int32_t j = Clamp(Trunc(w), f.rows - 1);
        cand[0] = GetCell(face, i, j);
        cand[1] = GetCell(face, i + 1, j);
        cand[2] = GetCell(face, i, j + 1);
        cand[3] = GetCell(face, i + 1, j + 1);
    }
    float dist[4] = {0, 0, 0, 0};
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k) {
        if (cand[k] != nullptr && cand[k]->fixed == 0) {
            const float* p = cand[k]->ref[0];
            const float d[3] = {p[0] - b[0], p[1] - b[1], p[2] - b[2]};
            dist[k] = Length(d);
            sum += dist[k];
        }
    }
    // The sum stays 0 when no corner can move, and this test then avoids dividing by it.
    if (sum > 0.0f) {
        for (int k = 0; k < 4; ++k) {
            if (cand[k] != nullptr && cand[k]->fixed == 0) {
                // Four free corners at equal distance each take 0.75 * 2.5 = 1.875 times the
                // ball's velocity. A single free corner takes none, because its distance is the
                // whole sum.
                const float s = (sum - dist[k]) * 2.5f / sum;
                for (int a = 0; a < 3; ++a) {
                    cand[k]->force[a] += v[a] * s;
                }
            }
        }
    }
    // Held corners count in the mean as well. If no corner was found, the result is zero.
    auto average = [&cand](float out[3]) {
        out[0] = out[1] = out[2] = 0.0f;
        int n = 0;
        for (const GoalNetVertex* c : cand) {
            if (c != nullptr) {
                for (int a = 0; a < 3; ++a) {
                    out[a] += c->ref[0][a];
                }
                ++n;
            }
        }
        if (n > 0) {
            for (int a = 0; a < 3; ++a) {
                out[a] /= static_cast<float>(n);
            }
        }
    };
    // Adding force has not moved anything yet, so this is still the net before the ball's push;
    // the second mean follows the step.
    average(before);
    StepAll();
    skipNextStep_ = 1;
    average(after);
    if (mirrored) {
        before[0] = -before[0];
        before[2] = -before[2];
        after[0] = -after[0];
        after[2] = -after[2];
    }
}
