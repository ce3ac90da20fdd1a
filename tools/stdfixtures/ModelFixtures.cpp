#include "tools/stdfixtures/ModelFixtures.h"

#include <cstring>

namespace stdfix {

uint32_t modelChunkBodyOffset(const ModelImageDesc& desc, size_t index) {
    uint32_t at = 0;
    for (size_t i = 0; i < index; ++i) {
        at += 12 + static_cast<uint32_t>((desc.chunks[i].body.size() + 3) & ~size_t{3});
    }
    return at + 12;
}

Bytes modelImage(const ModelImageDesc& desc) {
    constexpr uint32_t kRegion = 32;
    Bytes b(kRegion, 0);
    std::memcpy(b.data(), "WUIF", 4);
    int32_t count =
        desc.chunkCount >= 0 ? desc.chunkCount : static_cast<int32_t>(desc.chunks.size());
    putU32(b, 8, static_cast<uint32_t>(count));
    putU32(b, 12, kRegion);
    std::vector<uint32_t> relocs;
    for (size_t i = 0; i < desc.chunks.size(); ++i) {
        const ModelChunk& c = desc.chunks[i];
        uint32_t bodyAt = modelChunkBodyOffset(desc, i);
        Bytes body = c.body;
        while (body.size() % 4 != 0) {
            body.push_back(0);
        }
        for (uint32_t p : c.pointers) {
            uint32_t v = getU32(body, p);
            putU32(body, p, v != 0 ? v + bodyAt : 0);
            relocs.push_back(bodyAt + p);
        }
        size_t at = b.size();
        b.resize(at + 12);
        std::memcpy(b.data() + at, c.magic.data(), 4);
        putU32(b, at + 4, static_cast<uint32_t>(body.size()) + 4);
        putU32(b, at + 8, bodyAt + c.root);
        b.insert(b.end(), body.begin(), body.end());
    }
    putU32(b, 20, static_cast<uint32_t>(b.size()));
    appendU32(b, 0);
    appendU32(b, 0);
    appendU32(b, static_cast<uint32_t>(relocs.size()));
    appendU32(b, 0);
    for (uint32_t r : relocs) {
        appendU32(b, r);
    }
    return b;
}

}  // namespace stdfix
