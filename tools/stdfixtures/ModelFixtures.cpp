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

namespace {

void Chunk(Bytes& b, const char* magic, const Bytes& body) {
    size_t at = b.size();
    b.resize(at + 8);
    std::memcpy(b.data() + at, magic, 4);
    putU32(b, at + 4, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
}

}  // namespace

Bytes textureFile(const TextureFileDesc& desc) {
    Bytes b;
    if (desc.gbix) {
        Bytes g(8);
        putU32(g, 0, desc.globalIndex[0]);
        putU32(g, 4, desc.globalIndex[1]);
        Chunk(b, "GBIX", g);
    }
    for (const std::string& m : desc.before) {
        Chunk(b, m.c_str(), Bytes(4, 0));
    }
    Bytes body(8);
    putU16(body, 0, desc.format);
    putU16(body, 4, desc.width);
    putU16(body, 6, desc.height);
    if (!desc.pixels.empty()) {
        body.insert(body.end(), desc.pixels.begin(), desc.pixels.end());
    } else {
        for (uint32_t i = 0; i < desc.imageBytes; ++i) {
            body.push_back(static_cast<uint8_t>(i * 7 + desc.seed));
        }
    }
    Chunk(b, "UVRT", body);
    return b;
}

Bytes paletteChunk(uint8_t format, uint16_t count, uint8_t seed) {
    uint32_t entry = format == 3 ? 4 : 2;
    Bytes b(16 + count * entry);
    std::memcpy(b.data(), "UVPL", 4);
    putU32(b, 4, static_cast<uint32_t>(b.size()) - 8);
    putU16(b, 8, format);
    putU16(b, 14, count);
    for (size_t i = 16; i < b.size(); ++i) {
        b[i] = static_cast<uint8_t>(i * 13 + seed);
    }
    return b;
}

}  // namespace stdfix
