/*
 * Lays out motion data as little-endian records in a growing Blob and wraps the result in tagged
 * chunks. Space is reserved with alloc, fields are written at the offsets it returns, and ptr
 * stores a link while noting where that link lies. Fixed-size records and tables are allocated
 * before the variable data they point to, so their strides stay intact as the Blob grows.
 * Blob::chunk comes last, turning the bytes and the noted pointer positions into the finished
 * chunk.
 */
#include "tools/tarnfixtures/MotionBuilder.h"

#include <algorithm>
#include <cstring>

namespace tarnfix {

namespace {

void pad16(Bytes& b) {
    while (b.size() % 16)
        b.push_back(0);
}

// Copies the bit pattern through memcpy, since reading a float through an integer pointer would
// break the aliasing rules.
uint32_t bits(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

}  // namespace

// Returns an offset rather than an address, because a later alloc may move the storage. New bytes
// are zero, so fields nobody writes read as 0; align must not be 0.
size_t Blob::alloc(size_t bytes, size_t align) {
    while (data.size() % align)
        data.push_back(0);
    const size_t at = data.size();
    data.resize(at + bytes);
    return at;
}
void Blob::u32(size_t at, uint32_t v) {
    putU32(data, at, v);
}
void Blob::u16(size_t at, uint16_t v) {
    data[at] = uint8_t(v);
    data[at + 1] = uint8_t(v >> 8);
}
void Blob::f32(size_t at, float v) {
    putU32(data, at, bits(v));
}
// Both numbers count from the start of the chunk header, hence kHeaderSize on each, while the
// arguments are offsets into data.
void Blob::ptr(size_t word, size_t target) {
    putU32(data, word, uint32_t(kHeaderSize + target));
    words.push_back(uint32_t(kHeaderSize + word));
}
Chunk Blob::chunk(const char* tag) {
    Chunk c;
    c.tag = tag;
    c.own = data;
    pad16(c.own);
    if (!words.empty()) {
        // The list follows the order of the ptr calls, which jumps back and forth between tables,
        // so it is sorted by position first.
        std::sort(words.begin(), words.end());
        Chunk pof = pof0Chunk(words);
        pad16(pof.own);
        c.children.push_back(pof);
    }
    return c;
}

CurveDesc keyedCurve(const std::vector<std::pair<float, float>>& keys) {
    // Value k sits at time times[k - 1], value 0 at time 0.
    CurveDesc c;
    if (keys.empty())
        return c;
    // A first key after frame 0 is held back to the start: keys (5, 2) and (10, 4) give times 5,
    // 10 and values 2, 2, 4.
    if (keys.front().first > 0.0f) {
        c.values.push_back(keys.front().second);
        c.times.push_back(uint16_t(keys.front().first));
    }
    c.values.push_back(keys.front().second);
    for (size_t i = 1; i < keys.size(); ++i) {
        c.times.push_back(uint16_t(keys[i].first));
        c.values.push_back(keys[i].second);
    }
    if (c.times.empty())
        c.times.push_back(0);  // one value: held everywhere
    // Keeps one more value than times. Only a lone key at frame 0 gets here with equal sizes: time
    // 0 and value v become values v, v.
    if (c.values.size() == c.times.size())
        c.values.push_back(c.values.back());
    return c;
}

size_t writeCurve(Blob& b, const CurveDesc& k) {
    const size_t curve = b.alloc(16, 4);
    b.data[curve + 1] = uint8_t(k.kind);
    b.data[curve + 2] = uint8_t(k.fraction);
    const size_t count = k.kind == 1 ? k.values.size() : k.raw.size();
    // With times present the count is theirs, one below the number of values for a curve from
    // keyedCurve; without times it is the number of values.
    b.u32(curve + 4, uint32_t(k.times.empty() ? count : k.times.size()));
    if (!k.times.empty()) {
        const size_t times = b.alloc(2 * k.times.size(), 4);
        b.ptr(curve + 8, times);
        for (size_t t = 0; t < k.times.size(); ++t)
            b.u16(times + 2 * t, k.times[t]);
    }
    const size_t width = k.kind == 2 ? 2 : k.kind == 3 ? 1 : 4;
    const size_t values = b.alloc(width * count, 4);
    b.ptr(curve + 12, values);
    for (size_t v = 0; v < count; ++v) {
        const uint32_t word = k.kind == 1 ? bits(k.values[v]) : uint32_t(k.raw[v]);
        for (size_t byte = 0; byte < width; ++byte)
            b.data[values + width * v + byte] = uint8_t(word >> (8 * byte));
    }
    return curve;
}

// Slot 0 is bit 63 of the mask, and the low word is stored first: slots 0 and 2 give words 0 and
// 0xA0000000. Bases and curve pointers follow list order, so channels should come in ascending
// slot order without repeats, with slots from 0 to 63.
void writeChannelSet(Blob& b, size_t record, const std::vector<ChannelDesc>& channels) {
    uint64_t mask = 0;
    for (const ChannelDesc& c : channels)
        mask |= uint64_t(1) << (63 - c.slot);
    b.u32(record, uint32_t(mask));
    b.u32(record + 4, uint32_t(mask >> 32));
    const bool anyCurve =
        std::any_of(channels.begin(), channels.end(), [](const ChannelDesc& c) { return c.curve; });
    const size_t curves = anyCurve ? b.alloc(4 * channels.size(), 4) : 0;
    const size_t bases = b.alloc(4 * channels.size(), 4);
    if (anyCurve)
        b.ptr(record + 8, curves);
    b.ptr(record + 12, bases);
    for (size_t i = 0; i < channels.size(); ++i) {
        const ChannelDesc& c = channels[i];
        b.f32(bases + 4 * i, c.base);
        // The pointer word stays zero and is not listed for relocation, but the entry still takes
        // its place so that index i matches the base.
        if (!c.curve)
            continue;
        b.ptr(curves + 4 * i, writeCurve(b, c.keys));
    }
}

Chunk motionChunk(const char* outer, const char* inner, float end,
                  const std::vector<ChannelDesc>& channels) {
    Blob b;
    const size_t head = b.alloc(24);
    const size_t set = b.alloc(16);
    b.f32(head + 8, end);
    b.ptr(head + 20, set);
    writeChannelSet(b, set, channels);
    Chunk c;
    c.tag = outer;
    c.children = {b.chunk(inner)};
    return c;
}

Chunk hmmt(const MaterialMotionSpec& m) {
    Blob b;
    const size_t head = b.alloc(80);
    b.f32(head + 20, m.end);
    b.u16(head + 32, uint16_t(m.meshes.size()));
    // The extra 16 bytes give even an empty table a target of its own inside the data, as its
    // pointer is written regardless.
    const size_t meshes = b.alloc(32 * m.meshes.size() + 16);
    const size_t tracks = b.alloc(32 * m.materialTracks.size() + 16);
    const size_t layers = b.alloc(16 * m.layerTracks.size() + 16);
    b.ptr(head + 48, meshes);
    b.ptr(head + 52, tracks);
    b.ptr(head + 56, layers);
    auto indices = [&](const std::vector<int16_t>& list) {
        const size_t at = b.alloc(2 * list.size() + 4, 4);
        for (size_t i = 0; i < list.size(); ++i)
            b.u16(at + 2 * i, uint16_t(list[i]));
        return at;
    };
    for (size_t r = 0; r < m.meshes.size(); ++r)
        for (size_t k = 0; k < 3; ++k) {
            b.u16(meshes + 32 * r + 2 * k, uint16_t(m.meshes[r][k].size()));
            if (!m.meshes[r][k].empty())
                b.ptr(meshes + 32 * r + 16 + 4 * k, indices(m.meshes[r][k]));
        }
    for (size_t t = 0; t < m.materialTracks.size(); ++t) {
        const MaterialTrackSpec& mt = m.materialTracks[t];
        // Narrowing through int16_t keeps negative indices in two's complement, so -1 is stored as
        // 0xFFFF.
        b.u16(tracks + 32 * t + 4, uint16_t(int16_t(mt.set)));
        b.data[tracks + 32 * t + 11] = uint8_t(mt.layerTracks.size());
        if (!mt.layerTracks.empty())
            b.ptr(tracks + 32 * t + 12, indices(mt.layerTracks));
    }
    for (size_t l = 0; l < m.layerTracks.size(); ++l) {
        b.u32(layers + 16 * l, m.layerTracks[l].flags);
        b.u16(layers + 16 * l + 4, uint16_t(int16_t(m.layerTracks[l].set)));
        b.u16(layers + 16 * l + 8, uint16_t(int16_t(m.layerTracks[l].matrixSet)));
    }
    const std::vector<std::vector<ChannelDesc>>* sets[3] = {&m.materialSets, &m.layerSets,
                                                            &m.matrixSets};
    for (size_t s = 0; s < 3; ++s) {
        if (sets[s]->empty())
            continue;
        // The whole table is reserved before any set is written, because writeChannelSet appends
        // bases and curves that would otherwise land between the 16-byte records.
        const size_t table = b.alloc(16 * sets[s]->size());
        b.ptr(head + 64 + 4 * s, table);
        for (size_t i = 0; i < sets[s]->size(); ++i)
            writeChannelSet(b, table + 16 * i, (*sets[s])[i]);
    }
    Chunk c;
    c.tag = "HMMT";
    c.children = {b.chunk("SVMA")};
    return c;
}

}  // namespace tarnfix
