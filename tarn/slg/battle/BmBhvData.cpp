/*
 * Turns a behaviour image into linked nodes in stages that share one record layout. FixupBhvChunk
 * has Walk check the whole image, then walk it again to swap fields in place; ReadBhvData checks
 * once more, cuts one memory block into node arrays and links them into the unit's lists. An image
 * in the other byte order has to go through the fixup first, because the reader takes fields as
 * they lie. The linking loops test no bounds themselves and rely on Walk having passed.
 */
#include <cstring>
#include <new>

#include "tarn/slg/battle/BmBhv.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/yq/YqLog.h"

// memcpy avoids misaligned loads. A state with no entries and one ref takes 10 bytes, so the
// record after it can start at offset 34, where a direct 4-byte load would be misaligned.
int16_t BhvS16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
int32_t BhvS32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
float BhvF32(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}
void BhvSetS16(uint8_t* p, int16_t v) {
    std::memcpy(p, &v, 2);
}

namespace {

uint32_t rd32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

struct ChunkView {
    uint8_t* data = nullptr;
    size_t size = 0;
    uint32_t flags = 0;
    bool bhv = false;
};

// The chunk's data within the image (null without data or past the image).
ChunkView viewChunk(uint8_t* chunk, size_t length) {
    ChunkView v;
    if (!chunk || length < kBhvChunkHeaderSize)
        return v;
    v.flags = rd32(chunk + 12);
    v.bhv = std::memcmp(chunk, "BBHV", 4) == 0;
    // The flags are compared as a whole number, so any of the top four bits moves the size field
    // to offset 20. Header fields are read in host order whatever the data's order is.
    const uint32_t size = rd32(chunk + (v.flags >= 0x10000000u ? 20 : 4));
    const uint32_t offset = rd32(chunk + 8);
    // Testing the offset first keeps length - offset from wrapping, and subtracting avoids an
    // offset + size sum that could overflow 32 bits.
    if (size == 0 || offset > length || size > length - offset)
        return v;
    v.data = chunk + offset;
    v.size = size;
    return v;
}

// One walk over the records: checks that every record lies inside the data and that the
// tracks fit T; with `convert`, turns every field to the host order on the way.
class Walk {
  public:
    Walk(uint8_t* d, size_t n, bool swap, bool convert)
        : d_(d), n_(n), swap_(swap), conv_(convert) {}

    bool Run() {
        if (n_ < 24)
            return false;
        uint32_t h[6];
        for (uint32_t i = 0; i < 6; ++i)
            h[i] = u32(4 * i);
        const uint32_t s = h[0], r = h[1], g = h[2], m = h[3], c = h[4];
        tracksLeft_ = h[5];
        // Every track record has at least 28 bytes: a larger T cannot be in the data.
        if (r != 0 || tracksLeft_ > n_ / 28)
            return false;
        // The state, graph, set and condition counts need no such cap: each record must find at
        // least 8 bytes left, so an excessive count fails once the data runs out.
        at_ = 24;
        for (uint32_t i = 0; i < s; ++i) {
            if (!need(8))
                return false;
            u16(at_);
            const int32_t e = int16_t(u16(at_ + 2));
            const int32_t k = int16_t(u16(at_ + 4));
            // Negative counts are rejected before the casts to size_t would make them huge. With e
            // = 2 and k = 3 the record takes 8 + 16 + 6 = 30 bytes, and the loop below visits 4 *
            // 2 + 3 = 11 halfwords.
            if (e < 0 || k < 0 || !need(8 + 8 * size_t(e) + 2 * size_t(k)))
                return false;
            for (int32_t j = 0; j < 4 * e + k; ++j)
                u16(at_ + 8 + 2 * size_t(j));
            at_ += 8 + 8 * size_t(e) + 2 * size_t(k);
        }
        for (uint32_t i = 0; i < g; ++i) {
            if (!need(24))
                return false;
            for (int j = 0; j < 4; ++j)
                u16(at_ + 2 * size_t(j));
            u32(at_ + 8);
            u32(at_ + 12);
            u32(at_ + 16);
            // Only the low half of the word counts. ReadBhvData masks it the same way; if the two
            // differed, its cursor would leave the path checked here.
            const uint32_t k = u32(at_ + 20) & 0xFFFFu;
            at_ += 24;
            if (!tracks(k))
                return false;
        }
        for (uint32_t i = 0; i < m; ++i) {
            if (!need(8))
                return false;
            u16(at_);
            u16(at_ + 2);
            const uint32_t k = u32(at_ + 4) & 0xFFFFu;
            at_ += 8;
            if (!tracks(k))
                return false;
        }
        for (uint32_t i = 0; i < c; ++i) {
            if (!need(8))
                return false;
            u16(at_);
            u16(at_ + 2);
            u32(at_ + 4);
            at_ += 8;
        }
        return true;
    }

  private:
    // The subtraction cannot wrap, since at_ moves only over bytes that a check has already
    // covered.
    bool need(size_t bytes) const { return bytes <= n_ - at_; }
    // tracksLeft_ is one budget for graphs and motion sets together. More records than T fail,
    // which keeps bindTracks inside the node array sized from T; fewer are accepted.
    bool tracks(uint32_t k) {
        for (uint32_t t = 0; t < k; ++t) {
            if (tracksLeft_ == 0 || !need(28))
                return false;
            --tracksLeft_;
            u16(at_);
            const int32_t keys = int16_t(u16(at_ + 2));
            u16(at_ + 4);
            u16(at_ + 6);
            // The four words end at byte 24. Kind and Enabled follow as single bytes, which have
            // no byte order to convert.
            for (int j = 0; j < 4; ++j)
                u32(at_ + 8 + 4 * size_t(j));
            if (keys < 0 || !need(28 + 8 * size_t(keys)))
                return false;
            for (int32_t j = 0; j < 2 * keys; ++j)
                u32(at_ + 28 + 4 * size_t(j));
            at_ += 28 + 8 * size_t(keys);
        }
        return true;
    }
    // The swapped value is returned even when it is not written back, so the checking walk sees
    // true counts and leaves the image alone. A converting walk must read each field just once, as
    // a second read would swap it back.
    uint16_t u16(size_t at) {
        uint16_t v;
        std::memcpy(&v, d_ + at, 2);
        if (swap_) {
            v = uint16_t((v >> 8) | (v << 8));
            if (conv_)
                std::memcpy(d_ + at, &v, 2);
        }
        return v;
    }
    uint32_t u32(size_t at) {
        uint32_t v;
        std::memcpy(&v, d_ + at, 4);
        if (swap_) {
            v = __builtin_bswap32(v);
            if (conv_)
                std::memcpy(d_ + at, &v, 4);
        }
        return v;
    }

    uint8_t* d_;
    size_t n_;
    bool swap_, conv_;
    size_t at_ = 0;
    uint32_t tracksLeft_ = 0;
};

void refuse(const char* what) {
    YqPrintError("[Bhv] error: %s\n", what);
}

}  // namespace

uint8_t* FixupBhvChunk(uint8_t* chunk, size_t length) {
    ChunkView v = viewChunk(chunk, length);
    if (!v.data)
        return nullptr;
    if (!v.bhv || (v.flags & kBhvFlagConverted))
        return v.data;
    const bool swap = (v.flags & kBhvFlagOtherOrder) != 0;
    if (!Walk(v.data, v.size, swap, false).Run()) {
        refuse("Behavior data does not fit its chunk.");
        return nullptr;
    }
    Walk(v.data, v.size, swap, true).Run();
    // The other-order bit stays set, so this flag alone tells a converted image from one still to
    // be swapped. It is written last, after the fields are done.
    const uint32_t flags = v.flags | kBhvFlagConverted;
    std::memcpy(chunk + 12, &flags, 4);
    return v.data;
}

namespace {

constexpr size_t kAlign = alignof(std::max_align_t);
constexpr size_t roundUp(size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}

// Value-initialises n nodes at the cursor and advances it by the rounded size, so the next array
// starts aligned. These advances must add up to the total ReadBhvData allocates.
template <class T>
T* place(uint8_t* block, size_t& at, uint32_t n) {
    T* first = reinterpret_cast<T*>(block + at);
    for (uint32_t i = 0; i < n; ++i)
        new (first + i) T();
    at += roundUp(sizeof(T) * n);
    return first;
}

// A float of the file truncated toward zero into s16; out of range values saturate (NaN: 0).
int16_t truncS16(float v) {
    if (!(v == v))
        return 0;
    // The range is tested before the cast because converting an out-of-range float to an integer
    // is undefined. 10.9 gives 10 and -0.5 gives 0.
    if (v <= -32768.0f)
        return -32768;
    if (v >= 32767.0f)
        return 32767;
    return int16_t(v);
}

// Track records from `at` on: each takes the next track node, or gives its keys to the listed
// track of its id.
uint8_t* bindTracks(uint8_t* at, uint32_t k, CBmBhvTrackList* list, CBmBhvTrackNode* nodes,
                    uint32_t& used) {
    for (uint32_t t = 0; t < k; ++t) {
        const int32_t keys = BhvS16(at + 2);
        // A repeated id replaces only the keys; target, start and speed still come from the first
        // record. Ids 0, 1, 0 use two nodes, and the first ends with the third record's keys.
        if (CBmBhvTrackNode* listed = list->Find(BhvS16(at))) {
            listed->keys = at + 28;
            listed->keyCount = keys;
        } else {
            CBmBhvTrackNode* node = nodes + used++;
            node->record = at;
            node->keys = at + 28;
            node->keyCount = keys;
            list->Append(node);
        }
        at += 28 + 8 * size_t(keys);
    }
    return at;
}

}  // namespace

int ReadBhvData(CBmBhvMotUnit* unit, uint8_t* chunk, size_t length) {
    if (!unit)
        return 0;
    // The old behaviour is dropped before the new image is checked, so a refusal does not bring it
    // back.
    unit->ReleaseSlots();
    unit->ClearData();
    ChunkView v = viewChunk(chunk, length);
    // Byte order alone refuses only an image marked as other order and not yet converted; one in
    // host order passes without the converted flag.
    if (!v.data || (v.bhv && (v.flags & kBhvFlagOtherOrder) && !(v.flags & kBhvFlagConverted)) ||
        !Walk(v.data, v.size, false, false).Run()) {
        refuse("Behavior data is refused.");
        return 0;
    }
    uint8_t* d = v.data;
    const uint32_t s = rd32(d), g = rd32(d + 8), m = rd32(d + 12), c = rd32(d + 16),
                   t = rd32(d + 20);
    // One block cut into the state, motion set, graph and track nodes.
    const size_t bytes = roundUp(sizeof(CBmBhvState) * s) + roundUp(sizeof(CBmBhvMotionSet) * m) +
                         roundUp(sizeof(CBmBhvGraph) * g) + roundUp(sizeof(CBmBhvTrackNode) * t);
    unit->nodeBlock = static_cast<uint8_t*>(::operator new(bytes ? bytes : 1));
    size_t at = 0;
    unit->stateNodes = place<CBmBhvState>(unit->nodeBlock, at, s);
    unit->setNodes = place<CBmBhvMotionSet>(unit->nodeBlock, at, m);
    unit->graphNodes = place<CBmBhvGraph>(unit->nodeBlock, at, g);
    unit->trackNodes = place<CBmBhvTrackNode>(unit->nodeBlock, at, t);
    unit->stateNodeCount = s;

    uint8_t* r = d + 24;
    for (uint32_t i = 0; i < s; ++i) {
        CBmBhvState* st = unit->stateNodes + i;
        const int16_t e = BhvS16(r + 2), k = BhvS16(r + 4);
        st->owner = unit;
        st->id = BhvS16(r);
        st->transitions.owner = unit;
        st->transitions.count = e;
        st->transitions.entries = r + 8;
        for (int16_t j = 0; j < e; ++j)
            if (BhvS16(r + 8 + 8 * j + 2) != -1)
                st->transitions.hasConditions = 1;
        st->refCount = k;
        st->refs = r + 8 + 8 * size_t(e);
        // Prepending reverses the file order: records 0, 1, 2 are listed as 2, 1, 0. States with
        // equal ids are not merged, unlike graphs and sets.
        st->next = unit->states;
        unit->states = st;
        ++unit->stateCount;
        r += 8 + 8 * size_t(e) + 2 * size_t(k);
    }
    uint32_t tracksUsed = 0, graphsUsed = 0, setsUsed = 0;
    for (uint32_t i = 0; i < g; ++i) {
        const int16_t fk = BhvS16(r), fi = BhvS16(r + 2), tk = BhvS16(r + 4), ti = BhvS16(r + 6);
        CBmBhvGraph* graph = unit->FindGraph(fk, fi, tk, ti);
        // A later record with the same four keys only adds or replaces tracks; flags, length and
        // synch stay those of the first.
        if (!graph) {
            graph = unit->graphNodes + graphsUsed++;
            graph->fromKind = fk;
            graph->fromId = fi;
            graph->toKind = tk;
            graph->toId = ti;
            graph->flags = uint8_t(rd32(r + 8));
            graph->length = truncS16(BhvF32(r + 12));
            graph->synch = truncS16(BhvF32(r + 16));
            graph->next = unit->graphs;
            unit->graphs = graph;
            ++unit->graphCount;
        }
        const uint32_t k = rd32(r + 20) & 0xFFFFu;
        r = bindTracks(r + 24, k, &graph->tracks, unit->trackNodes, tracksUsed);
    }
    for (uint32_t i = 0; i < m; ++i) {
        const int16_t id = BhvS16(r);
        CBmBhvMotionSet* set = unit->FindSet(id);
        if (!set) {
            set = unit->setNodes + setsUsed++;
            set->id = id;
            set->next = unit->sets;
            unit->sets = set;
            ++unit->setCount;
        }
        // Set outside the branch above, so the last record of a repeated id decides the mode.
        set->mode = BhvS16(r + 2);
        const uint32_t k = rd32(r + 4) & 0xFFFFu;
        r = bindTracks(r + 8, k, &set->tracks, unit->trackNodes, tracksUsed);
    }
    // The cursor now stands behind the last motion set, where the condition records begin. Without
    // a manager or group they stay unbound and the read still succeeds.
    if (CBmBhvConditionGroup* group =
            unit->manager ? unit->manager->conditions.GetGroup(unit->conditionGroup) : nullptr) {
        group->count = int16_t(c);
        group->records = r;
    }
    return 1;
}
