/*
 * Turns a BhvDesc into a 32-byte header followed by one data block. The data goes through a Writer
 * that applies the chosen byte order, while the header words go through putU32 and keep the same
 * order either way. Six counts open the data, then come states, auxiliary records, graphs, sets
 * and conditions, each record followed directly by its own entries or tracks, so the write order
 * is the layout.
 */
#include "tools/tarnfixtures/BhvBuilder.h"

#include <cstring>

namespace tarnfix {

namespace {

struct Writer {
    Bytes b;
    bool big;
    // Reversing relies on a little-endian host: the int16 0x0102 sits in memory as 02 01 and comes
    // out as 01 02 when `big` is set.
    void put(const void* v, size_t n) {
        const auto* p = static_cast<const uint8_t*>(v);
        for (size_t i = 0; i < n; ++i)
            b.push_back(big ? p[n - 1 - i] : p[i]);
    }
    void s16(int16_t v) { put(&v, 2); }
    void u32(uint32_t v) { put(&v, 4); }
    void f32(float v) { put(&v, 4); }
    void byte(uint8_t v) { b.push_back(v); }
};

void track(Writer& w, const BhvTrackDesc& t) {
    w.s16(t.id);
    w.s16(int16_t(t.keys.size()));
    w.s16(t.target);
    w.s16(t.repeat);
    w.f32(t.start);
    w.f32(t.speed);
    w.f32(t.leadIn);
    w.f32(t.tail);
    w.byte(t.kind);
    w.byte(t.enabled);
    // Two zero bytes bring the fixed part of a track to 28 bytes, so the keys start on a word
    // boundary.
    w.byte(0);
    w.byte(0);
    for (const BhvKey& k : t.keys) {
        w.f32(k.time);
        w.f32(k.value);
    }
}

}  // namespace

Bytes bhv(const BhvDesc& d) {
    Writer w{{}, d.otherOrder};
    uint32_t tracks = 0;
    for (const auto& g : d.graphs)
        tracks += uint32_t(g.tracks.size());
    for (const auto& s : d.sets)
        tracks += uint32_t(s.tracks.size());
    w.u32(uint32_t(d.states.size()));
    w.u32(d.auxRecords);
    w.u32(uint32_t(d.graphs.size()));
    w.u32(uint32_t(d.sets.size()));
    w.u32(uint32_t(d.conditions.size()));
    // The delta lets the stored count disagree with the tracks really written: 3 tracks and a
    // delta of -1 store 2.
    w.u32(uint32_t(int32_t(tracks) + d.trackCountDelta));
    for (const auto& s : d.states) {
        w.s16(s.id);
        w.s16(int16_t(s.entries.size()));
        w.s16(int16_t(s.refs.size()));
        w.byte(0);
        w.byte(0);
        for (const auto& e : s.entries) {
            w.s16(e.number);
            w.s16(e.condition);
            w.s16(e.kind);
            w.s16(e.target);
        }
        for (int16_t r : s.refs)
            w.s16(r);
    }
    for (uint32_t i = 0; i < d.auxRecords; ++i)
        for (int k = 0; k < 4; ++k)
            w.s16(0);
    for (const auto& g : d.graphs) {
        w.s16(g.fromKind);
        w.s16(g.fromId);
        w.s16(g.toKind);
        w.s16(g.toId);
        w.u32(g.flags);
        w.f32(g.length);
        w.f32(g.synch);
        w.u32(uint32_t(g.tracks.size()));
        for (const auto& t : g.tracks)
            track(w, t);
    }
    for (const auto& s : d.sets) {
        w.s16(s.id);
        w.s16(s.mode);
        w.u32(uint32_t(s.tracks.size()));
        for (const auto& t : s.tracks)
            track(w, t);
    }
    for (const auto& c : d.conditions) {
        w.s16(c.id);
        w.s16(c.kind);
        w.u32(uint32_t(c.threshold));
    }
    Bytes out(kBhvDataOffset, 0);
    std::memcpy(out.data(), "BBHV", 4);
    const uint32_t flags = (d.otherOrder ? 0x08000000u : 0u) | d.extraFlags;
    const uint32_t size = uint32_t(w.b.size());
    // The whole flags word is compared, so the byte order bit alone (0x08000000) keeps the size at
    // +4, while extraFlags of 0x10000000 moves it to +20 and leaves +4 zero.
    putU32(out, 4, flags >= 0x10000000u ? 0u : size);
    putU32(out, 8, kBhvDataOffset);
    putU32(out, 12, flags);
    putU32(out, 20, flags >= 0x10000000u ? size : 0u);
    out.insert(out.end(), w.b.begin(), w.b.end());
    return out;
}

}  // namespace tarnfix
