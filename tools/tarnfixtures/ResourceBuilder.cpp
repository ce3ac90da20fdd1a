/*
 * Assembles bound resources as trees of `Chunk` values and turns them into bytes through `build`.
 * The two binding functions serialise an inner table chunk first and store the result as the outer
 * chunk's own data, so the table isn't listed among its children. The two file functions instead
 * hang one child per item under a parent and return finished bytes.
 */
#include "tools/tarnfixtures/ResourceBuilder.h"

#include <algorithm>
#include <cstring>

#include "tarn/sv/SvChunk.h"

namespace tarnfix {

namespace {
void pad16(Bytes& b) {
    while (b.size() % 16)
        b.push_back(0);
}
}  // namespace

Chunk bindingChunk(uint32_t boundCount) {
    Chunk table;
    table.tag = "BTBL";
    table.extraFlags = 2u << kSvChunkColorShift;
    table.own.assign(16, 0);
    putU32(table.own, 12, boundCount);
    Chunk c;
    c.tag = "BIND";
    c.extraFlags = 2u << kSvChunkColorShift;
    c.own = build(table, false);
    return c;
}

Chunk textureBindingChunk(const std::vector<std::vector<uint32_t>>& entries) {
    Chunk table;
    table.tag = "BTXT";
    table.extraFlags = 2u << kSvChunkColorShift;
    const uint32_t entriesAt = 12;
    Bytes own(entriesAt + 16 * entries.size(), 0);
    putU32(own, 4, uint32_t(entries.size()));
    std::vector<uint32_t> pointers;
    if (!entries.empty()) {
        // Pointer words count from the chunk's start, header included, while `own` begins after
        // the header; hence `kHeaderSize` in both the target and the noted position.
        putU32(own, 8, kHeaderSize + entriesAt);
        pointers.push_back(kHeaderSize + 8);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t e = entriesAt + 16 * i;
        putU32(own, e, uint32_t(entries[i].size()));
        // An entry without ids keeps a zero pointer, which must stay out of the pointer list.
        if (entries[i].empty())
            continue;
        // The list starts at the current end of `own`, so this must precede the appends. With
        // entries of 2 and 1 ids the lists start at 44 and 52 in `own`.
        putU32(own, e + 4, kHeaderSize + uint32_t(own.size()));
        pointers.push_back(kHeaderSize + uint32_t(e) + 4);
        for (uint32_t id : entries[i])
            appendU32(own, id);
    }
    table.own = own;
    table.children = {pof0Chunk(pointers)};
    Chunk c;
    c.tag = "BIND";
    c.extraFlags = 2u << kSvChunkColorShift;
    c.own = build(table, false);
    return c;
}

Bytes htfFile(const std::vector<HtfItem>& items) {
    Chunk file;
    file.tag = "HTFF";
    for (const HtfItem& it : items) {
        Chunk item;
        item.tag = "HTFI";
        appendU32(item.own, it.id);
        appendU32(item.own, 0);
        item.children = {it.texture};
        file.children.push_back(item);
    }
    return build(file);
}

Bytes mmfFile(const std::vector<MmfItem>& items) {
    Chunk bank;
    bank.tag = "QZMB";
    for (const MmfItem& it : items) {
        Chunk item;
        item.tag = "QZMI";
        // Header, name and its terminator sized at once (GCC's bounds check misreads a
        // range insert into a vector that must grow).
        Bytes own(20 + it.name.size() + 1, 0);
        std::copy(it.name.begin(), it.name.end(), own.begin() + 20);
        pad16(own);
        // Word 0 is the offset of the data, so it is taken after padding and before the data is
        // added: "WALL.CCL" needs 29 bytes, giving 32.
        putU32(own, 0, uint32_t(own.size()));
        putU32(own, 4, 20);
        putU32(own, 12, it.kind);
        putU32(own, 16, it.flags);
        own.insert(own.end(), it.data.begin(), it.data.end());
        pad16(own);
        item.own = own;
        bank.children.push_back(item);
    }
    Chunk file;
    file.tag = "QZMF";
    file.children = {bank};
    return build(file);
}

}  // namespace tarnfix
