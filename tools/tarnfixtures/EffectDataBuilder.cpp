/*
 * Lays out effect and resource files in one growing buffer, where every reference is an offset
 * from the start of the file. A record is reserved first, its fields are filled in, and its lists
 * then append their arrays and child records behind it, down from effect to entity, element, layer
 * and node. Writer notes where each pointer word lies along the way. finish() must come last: it
 * turns those positions into the "POF0" table and stores the final size.
 */
#include "tools/tarnfixtures/EffectDataBuilder.h"

#include <algorithm>
#include <cstring>

namespace tarnfix {

namespace {

uint32_t bitsOf(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

// A file image being laid out: value words in the chosen order, pointer words (file offsets)
// little-endian and listed for the POF0 chunk.
class Writer {
  public:
    explicit Writer(bool big) : big_(big) {}

    // Rounds up to whole words and zero-fills, so reserve(5) adds 8 bytes and later offsets stay
    // divisible by 4. Callers keep the returned offset rather than an address, since the next
    // reserve may move the buffer.
    uint32_t reserve(uint32_t bytes) {
        const uint32_t at = uint32_t(b_.size());
        b_.resize(b_.size() + ((bytes + 3) & ~3u), 0);
        return at;
    }
    // Swaps when `big` is set, so 0x11223344 is stored as 11 22 33 44 instead of 44 33 22 11.
    void value(uint32_t at, uint32_t v) {
        if (big_)
            v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
        putU32(b_, at, v);
    }
    void valueF(uint32_t at, float f) { value(at, bitsOf(f)); }
    void raw(uint32_t at, uint32_t v) { putU32(b_, at, v); }
    // Pointer words skip the swap even in a big-endian file. Recording the slot here is what gets
    // it into the table, so a reference written with raw() or value() is not listed.
    void pointer(uint32_t at, uint32_t target) {
        putU32(b_, at, target);
        pointers_.push_back(at);
    }
    // A count word and a pointer to an array of pointers, one per item, each set by `make`.
    template <class T, class Fn>
    void list(uint32_t at, const std::vector<T>& items, Fn make) {
        // An empty list stores count 0 and leaves its pointer word zero and unlisted.
        value(at, uint32_t(items.size()));
        if (items.empty())
            return;
        const uint32_t array = reserve(uint32_t(4 * items.size()));
        pointer(at + 4, array);
        // The array is reserved whole beforehand because `make` appends records of its own, which
        // would otherwise land between the array's words.
        for (size_t i = 0; i < items.size(); ++i)
            pointer(array + uint32_t(4 * i), make(items[i]));
    }
    void cells(uint32_t at, const std::vector<FxCell>& cells) {
        value(at, uint32_t(cells.size()));
        if (cells.empty())
            return;
        const uint32_t c = reserve(uint32_t(8 * cells.size()));
        pointer(at + 4, c);
        for (size_t i = 0; i < cells.size(); ++i) {
            const uint32_t cell = c + uint32_t(8 * i);
            value(cell, cells[i].kind);
            // Kind 4 holds a pointer to a further count and pointer pair, filled by recursion;
            // other kinds store their value in place.
            if (cells[i].kind == 4) {
                const uint32_t nested = reserve(8);
                pointer(cell + 4, nested);
                this->cells(nested, cells[i].nested);
            } else
                value(cell + 4, cells[i].value);
        }
    }
    Bytes finish(uint32_t pofSlot) {
        // The POF0 chunk: 16-byte header, then the length word and the codes.
        std::sort(pointers_.begin(), pointers_.end());
        // The positions are sorted by now, as stepCodes requires. They are collected out of order,
        // because list() runs `make`, which records the inner pointers, before it records the slot
        // that points to the item.
        std::vector<uint32_t> words;
        for (uint32_t p : pointers_)
            words.push_back(p / 4);
        Bytes codes = stepCodes(words);
        // The padding counts towards the length: 5 code bytes become 8, and both length words hold
        // 12.
        while (codes.size() % 4)
            codes.push_back(0);
        const uint32_t at = reserve(16 + 4 + uint32_t(codes.size()));
        std::memcpy(&b_[at], "POF0", 4);
        raw(at + 4, 4 + uint32_t(codes.size()));
        raw(at + 8, 16);
        raw(at + 16, 4 + uint32_t(codes.size()));
        if (!codes.empty())
            std::memcpy(&b_[at + 20], codes.data(), codes.size());
        // Follows the file's byte order and is missing from the table, whose codes are already
        // built.
        value(pofSlot, at);
        // The image as one chunk: 32-byte header, data to the end of the file.
        raw(4, uint32_t(b_.size()) - 32);
        return b_;
    }
    Bytes& bytes() { return b_; }

  private:
    Bytes b_;
    std::vector<uint32_t> pointers_;
    bool big_;
};

uint32_t node(Writer& w, const FxNode& n) {
    const uint32_t at = w.reserve(28);
    w.value(at, n.flags);
    w.value(at + 4, uint32_t(n.type));
    w.valueF(at + 12, n.start);
    w.valueF(at + 16, n.end);
    w.cells(at + 20, n.cells);
    return at;
}

uint32_t layer(Writer& w, const FxLayer& l) {
    const uint32_t at = w.reserve(24);
    w.value(at + 4, uint32_t(l.id));
    w.value(at + 8, uint32_t(l.nodeIndex));
    // Single bytes need no swap, so they are written directly. bytes() is called afresh each time,
    // as a held reference into the data would not survive a reserve.
    w.bytes()[at + 12] = l.mode;
    w.bytes()[at + 13] = l.keepRotation;
    w.bytes()[at + 14] = l.byName;
    w.list(at + 16, l.nodes, [&](const FxNode& n) { return node(w, n); });
    return at;
}

uint32_t element(Writer& w, const FxElement& e) {
    const uint32_t at = w.reserve(224);
    w.value(at, e.flags);
    w.value(at + 4, uint32_t(e.id));
    w.valueF(at + 8, e.lifetimeMin);
    w.valueF(at + 12, e.lifetimeMax);
    w.valueF(at + 16, e.start);
    w.valueF(at + 24, e.interval);
    w.valueF(at + 28, e.duration);
    w.valueF(at + 32, e.chance);
    w.value(at + 36, uint32_t(e.count));
    w.value(at + 40, uint32_t(e.countRange));
    w.valueF(at + 44, e.nearDistance);
    w.valueF(at + 48, e.farDistance);
    w.value(at + 84, uint32_t(e.textureWord));
    w.value(at + 88, uint32_t(e.attrWord2));
    w.value(at + 92, uint32_t(e.nodeIndex));
    w.value(at + 96, uint32_t(e.attachSpawn));
    w.value(at + 100, uint32_t(e.drawVariant));
    w.valueF(at + 108, e.width);
    w.valueF(at + 112, e.height);
    w.value(at + 116, uint32_t(e.angle));
    w.value(at + 124, e.attrWord);
    w.value(at + 140, uint32_t(e.kind));
    w.bytes()[at + 153] = e.parentNode;
    w.bytes()[at + 154] = e.parentNodeByName;
    w.bytes()[at + 155] = e.parentNodeAlone;
    // Seven 8-byte list heads fill +160 to +215, right up to the layer list at +216; further lists
    // are ignored so that they cannot overwrite it.
    for (size_t j = 0; j < e.lists.size() && j < 7; ++j)
        w.list(at + 160 + uint32_t(8 * j), e.lists[j], [&](int32_t index) {
            // The second list of a kind 6 element gets records of two words, the second staying
            // zero.
            const uint32_t r = w.reserve(e.kind == 6 && j == 1 ? 8 : 4);
            w.value(r, uint32_t(index));
            return r;
        });
    w.list(at + 216, e.layers, [&](const FxLayer& l) { return layer(w, l); });
    return at;
}

uint32_t entity(Writer& w, const FxEntity& e) {
    const uint32_t at = w.reserve(72);
    w.value(at, e.flags);
    w.value(at + 4, uint32_t(e.group));
    w.valueF(at + 8, e.viewRadius);
    w.valueF(at + 12, e.distanceLimit);
    w.valueF(at + 16, e.startDelay);
    w.valueF(at + 20, e.lifetime);
    w.value(at + 24, uint32_t(e.attachSlot));
    w.value(at + 28, uint32_t(e.attachNode));
    w.bytes()[at + 56] = e.spriteBlend;
    w.bytes()[at + 57] = e.attachMode;
    w.value(at + 60, uint32_t(e.spriteWord));
    w.bytes()[at + 59] = e.keepRotation;
    w.list(at + 40, e.links, [&](const FxLink& l) {
        const uint32_t r = w.reserve(12);
        w.value(r, l.flags);
        w.value(r + 4, uint32_t(l.keepRotation));
        w.value(r + 8, uint32_t(l.target));
        return r;
    });
    w.list(at + 64, e.elements, [&](const FxElement& el) { return element(w, el); });
    return at;
}

void header(Writer& w, const char* tag, uint32_t count, uint32_t entries, uint32_t version,
            bool big) {
    // Must be the first reservation, because the writes below assume offset 0. The entry table is
    // included: two effects with entries at 48 take 64 bytes, so the first effect chunk starts at
    // 64.
    w.reserve(entries + 8 * count);
    std::memcpy(w.bytes().data(), tag, 4);
    w.raw(8, 32);
    w.raw(12, big ? 0x08000000u : 0u);
    w.value(32, version);
    w.value(36, count);
}

}  // namespace

FxCell fxFloat(float f) {
    // Keeps the float's bit pattern, which Writer then swaps like any other word.
    return {0, bitsOf(f), {}};
}

FxCell fxInt(int32_t v) {
    return {0, uint32_t(v), {}};
}

FxCell fxList(std::vector<FxCell> cells) {
    return {4, 0, std::move(cells)};
}

Bytes buildNativeData(const std::vector<FxEffect>& effects, bool big, uint32_t version) {
    Writer w(big);
    header(w, "FRDA", uint32_t(effects.size()), 48, version, big);
    for (size_t i = 0; i < effects.size(); ++i) {
        const FxEffect& e = effects[i];
        const uint32_t entry = 48 + uint32_t(8 * i);
        // The effect's chunk: a 32-byte header, then the definition.
        const uint32_t chunk = w.reserve(32 + 48);
        std::memcpy(&w.bytes()[chunk], "FRFX", 4);
        // Covers only the 48-byte definition; the arrays and records reached from it are appended
        // after the chunk.
        w.raw(chunk + 4, 48);
        w.raw(chunk + 8, 32);
        const uint32_t d = chunk + 32;
        w.value(d + 4, e.flags);
        w.valueF(d + 12, e.timeUnit);
        w.valueF(d + 16, e.viewRadius);
        w.valueF(d + 20, e.distanceLimit);
        w.valueF(d + 24, e.startDelay);
        w.valueF(d + 28, e.endTime);
        w.list(d + 32, e.events, [&](const FxEvent& ev) {
            const uint32_t r = w.reserve(12);
            w.valueF(r, ev.time);
            w.value(r + 4, uint32_t(ev.a));
            w.value(r + 8, uint32_t(ev.b));
            return r;
        });
        w.list(d + 40, e.entities, [&](const FxEntity& en) { return entity(w, en); });
        // The entry points at the chunk's header, 32 bytes before the definition.
        w.pointer(entry, chunk);
        w.value(entry + 4, e.number);
    }
    return w.finish(40);
}

Bytes buildResourceData(const std::vector<FxResource>& resources, bool big) {
    Writer w(big);
    header(w, "FRRS", uint32_t(resources.size()), 44, kFxVersion, big);
    for (size_t i = 0; i < resources.size(); ++i) {
        const uint32_t entry = 44 + uint32_t(8 * i);
        w.value(entry + 4, resources[i].id);
        // A resource without data keeps its id, and its pointer word stays zero and out of the
        // table.
        if (resources[i].chunk.empty())
            continue;
        // Graphics chunks sit 16-byte aligned.
        while (w.bytes().size() % 16)
            w.reserve(4);
        // Reservations are whole words, so the loop above reaches a multiple of 16 within three
        // steps. The chunk is copied byte for byte, whatever `big` says.
        const uint32_t at = w.reserve(uint32_t(resources[i].chunk.size()));
        std::memcpy(&w.bytes()[at], resources[i].chunk.data(), resources[i].chunk.size());
        w.pointer(entry, at);
    }
    return w.finish(40);
}

}  // namespace tarnfix
