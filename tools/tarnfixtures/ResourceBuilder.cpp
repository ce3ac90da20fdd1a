#include "tools/tarnfixtures/ResourceBuilder.h"

#include <cstring>

#include "tarn/sv/SvChunk.h"

namespace tarnfix {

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

Bytes mmfFile(const std::vector<MmfItem>& items) {
    Chunk bank;
    bank.tag = "QZMB";
    for (const MmfItem& it : items) {
        Chunk item;
        item.tag = "QZMI";
        // Five words, the name with its terminator, padding to 16.
        Bytes own((20 + it.name.size() + 1 + 15) / 16 * 16, 0);
        for (size_t k = 0; k < it.name.size(); ++k)
            own[20 + k] = uint8_t(it.name[k]);
        putU32(own, 0, uint32_t(own.size()));
        putU32(own, 4, 20);
        putU32(own, 12, it.kind);
        putU32(own, 16, it.flags);
        const size_t at = own.size();
        own.resize((at + it.data.size() + 15) / 16 * 16, 0);
        for (size_t k = 0; k < it.data.size(); ++k)
            own[at + k] = it.data[k];
        item.own = own;
        bank.children.push_back(item);
    }
    Chunk file;
    file.tag = "QZMF";
    file.children = {bank};
    return build(file);
}

Chunk effectDataChunk(const std::vector<EffectRecord>& effects) {
    Chunk c;
    c.tag = "FRDA";
    c.extraFlags = 2u << kSvChunkColorShift;
    appendU32(c.own, uint32_t(effects.size()));
    for (const EffectRecord& e : effects) {
        uint32_t length;
        std::memcpy(&length, &e.length, 4);
        appendU32(c.own, e.parameter);
        appendU32(c.own, length);
        appendU32(c.own, e.kind);
        appendU32(c.own, 0);
    }
    return c;
}

}  // namespace tarnfix
