/*
 * Encodes a tree of named containers and values into compact bytes followed by a string table.
 * element works from the leaves up, because a container's header holds offsets that depend on the
 * size of its encoded members and children. Names, keys and texts go through one shared Strings
 * object, which hands out indices during the encoding, so hslData can write the table only after
 * the whole tree is done.
 */
#include "tools/tarnfixtures/HslBuilder.h"

#include <map>

namespace tarnfix {

namespace {

// Gives equal strings the same index, numbered by first use; list_ keeps that order and index_
// finds repeats.
class Strings {
  public:
    int32_t index(const std::string& s) {
        auto it = index_.find(s);
        if (it != index_.end())
            return it->second;
        const auto i = int32_t(list_.size());
        list_.push_back(s);
        index_.emplace(s, i);
        return i;
    }
    Bytes table() const {
        Bytes t;
        appendU32(t, uint32_t(list_.size()));
        // Offsets count from the table's start, past the count and the offset words: "ab" and "c"
        // get 12 and 15.
        uint32_t at = 4 + 4 * uint32_t(list_.size());
        for (const std::string& s : list_) {
            appendU32(t, at);
            at += uint32_t(s.size() + 1);
        }
        for (const std::string& s : list_) {
            t.insert(t.end(), s.begin(), s.end());
            t.push_back(0);
        }
        return t;
    }

  private:
    std::vector<std::string> list_;
    std::map<std::string, int32_t> index_;
};

// Bytes needed for a signed value: 127 fits in one, 128 and -129 need two. The result never
// exceeds 4.
int fewest(int64_t v) {
    if (v >= -0x80 && v < 0x80)
        return 1;
    if (v >= -0x8000 && v < 0x8000)
        return 2;
    if (v >= -0x800000 && v < 0x800000)
        return 3;
    return 4;
}

// Low byte first. A width smaller than the value needs drops its upper bytes.
void putNumber(Bytes& b, int32_t v, int width) {
    for (int i = 0; i < width; ++i)
        b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// Text becomes a string index unless rawIndex asks for the plain number; type 3 stores 0, which
// still takes a byte.
int32_t rawOf(const HslValueDesc& v, Strings& s) {
    if (v.type == 2 && !v.rawIndex)
        return s.index(v.text);
    return v.type == 3 ? 0 : v.number;
}

Bytes element(const HslNodeDesc& n, Strings& s) {
    Bytes out;
    if (n.kind == HslNodeDesc::kRaw)
        return n.raw;
    if (n.kind == HslNodeDesc::kValue) {
        const int32_t raw = rawOf(n.value, s);
        const int w = n.value.width ? n.value.width : fewest(raw);
        // The tag byte carries the width less one and the type: string index 0 in one byte gives
        // 0x82, then 0x00.
        out.push_back(uint8_t(0x80 | (w - 1) << 2 | (n.value.type & 3)));
        putNumber(out, raw, w);
        return out;
    }
    // The order of these calls sets the string numbers: the container's name, then keys and texts
    // of its members, then its children.
    const int32_t name = s.index(n.name);
    Bytes members;
    for (const HslMemberDesc& m : n.members) {
        const int32_t key = s.index(m.key);
        const int32_t raw = rawOf(m.value, s);
        const int kw = fewest(key);
        const int vw = m.value.width ? m.value.width : fewest(raw);
        members.push_back(uint8_t(0x40 | (kw - 1) << 4 | (vw - 1) << 2 | (m.value.type & 3)));
        putNumber(members, key, kw);
        putNumber(members, raw, vw);
    }
    Bytes children;
    for (const HslNodeDesc& c : n.children) {
        const Bytes b = element(c, s);
        children.insert(children.end(), b.begin(), b.end());
    }
    const int nw = fewest(name);
    // Offset widths depend on the header's own length: take the first pair that holds both.
    for (int cw = 1; cw <= 4; ++cw) {
        for (int ew = 1; ew <= 4; ++ew) {
            // Offsets count from the container's first byte: first is where the children begin,
            // last is just past the end marker. An empty container with name index 0 becomes 00 00
            // 04 05 C1.
            const int64_t header = 1 + nw + cw + ew;
            const int64_t first = header + int64_t(members.size());
            const int64_t endAt = first + int64_t(children.size());
            const int64_t back = endAt;
            const int bw = fewest(back);
            const int64_t last = endAt + 1 + (n.endBackReference ? bw : 0);
            // A pair is refused while an offset needs more bytes than it offers. Since fewest
            // returns at most 4, widths of 4 and 4 are accepted at the latest.
            if (fewest(first) > cw || fewest(last) > ew)
                continue;
            out.push_back(uint8_t((nw - 1) << 4 | (cw - 1) << 2 | (ew - 1)));
            putNumber(out, name, nw);
            putNumber(out, int32_t(first), cw);
            putNumber(out, int32_t(last), ew);
            out.insert(out.end(), members.begin(), members.end());
            out.insert(out.end(), children.begin(), children.end());
            if (n.endBackReference) {
                // The back reference is the distance from the container's start to this end
                // marker.
                out.push_back(uint8_t(0xC0 | (bw - 1) << 2));
                putNumber(out, int32_t(back), bw);
            } else {
                out.push_back(0xC1);
            }
            return out;
        }
    }
    return out;
}

}  // namespace

HslNodeDesc hslContainer(std::string name, std::vector<HslMemberDesc> members,
                         std::vector<HslNodeDesc> children) {
    HslNodeDesc n;
    n.name = std::move(name);
    n.members = std::move(members);
    n.children = std::move(children);
    return n;
}

HslNodeDesc hslValue(HslValueDesc value) {
    HslNodeDesc n;
    n.kind = HslNodeDesc::kValue;
    n.value = std::move(value);
    return n;
}

// Width 0 leaves the choice to element, which takes the fewest bytes that hold the number.
HslValueDesc hslInt(int32_t v, int width) {
    HslValueDesc d;
    d.number = v;
    d.width = width;
    return d;
}

HslValueDesc hslText(std::string text) {
    HslValueDesc d;
    d.type = 2;
    d.text = std::move(text);
    return d;
}

Bytes hslData(const HslNodeDesc& root) {
    Strings s;
    const Bytes tree = element(root, s);
    Bytes own;
    uint32_t tableAt = 4 + uint32_t(tree.size());
    // Aligns the table to 4 bytes from the start of the data, with zeros between: a tree of 5
    // bytes ends at 9, so the table starts at 12.
    tableAt = (tableAt + 3) & ~3u;
    appendU32(own, tableAt);
    own.insert(own.end(), tree.begin(), tree.end());
    own.resize(tableAt, 0);
    const Bytes table = s.table();
    own.insert(own.end(), table.begin(), table.end());
    return own;
}

Chunk hslChunk(const HslNodeDesc& root) {
    Chunk c;
    c.tag = "GHSL";
    c.own = hslData(root);
    return c;
}

}  // namespace tarnfix
