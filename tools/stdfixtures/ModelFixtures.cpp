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

ModelChunk modelObjectChunk(const ModelObjectDesc& d) {
    ModelChunk c;
    c.magic = "WUOB";
    Bytes& b = c.body;
    auto reserve = [&b](size_t n) {
        while (b.size() % 16 != 0) {
            b.push_back(0);
        }
        size_t at = b.size();
        b.resize(at + n, 0);
        return static_cast<uint32_t>(at);
    };
    auto pointer = [&b, &c](size_t at, uint32_t target) {
        putU32(b, at, target);
        c.pointers.push_back(static_cast<uint32_t>(at));
    };
    // Leave body offset 0 unused so that a pointer to the object is never 0.
    b.resize(16, 0);
    uint32_t object = reserve(88);
    c.root = object;
    uint32_t nm = static_cast<uint32_t>(d.materials.size());
    uint32_t nv = static_cast<uint32_t>(d.vertexLists.size());
    uint32_t ns = static_cast<uint32_t>(d.subobjects.size());
    uint32_t materialTable = reserve(8 * nm);
    uint32_t vertexTable = reserve(8 * nv);
    uint32_t primTable = reserve(8 * nv);
    uint32_t subobjects = reserve(20 * ns);
    putU32(b, object + 0x10, nm);
    pointer(object + 0x14, materialTable);
    putU32(b, object + 0x18, nv);
    pointer(object + 0x1C, vertexTable);
    putU32(b, object + 0x20, nv);
    pointer(object + 0x24, primTable);
    putU32(b, object + 0x34, d.paletteCount);
    putU32(b, object + 0x38, ns);
    pointer(object + 0x3C, subobjects);
    putU32(b, object + 0x44, d.objectFlags);
    for (uint32_t i = 0; i < nm; ++i) {
        const ModelMaterialDesc& m = d.materials[i];
        uint32_t at = reserve(0xCC);
        putU32(b, materialTable + 8 * i, m.animated ? 0x80000001u : 1u);
        pointer(materialTable + 8 * i + 4, at);
        putU32(b, at, m.flags);
        putU32(b, at + 8, m.layerFlags);
        putU32(b, at + 0x0C, 0x55000000u | m.ambient);
        putU32(b, at + 0x10, 0x56000000u | m.diffuse);
        putU32(b, at + 0x14, 0x57000000u | m.specular);
        putU32(b, at + 0x18, 0x58000000u | m.alpha);
        putU32(b, at + 0x20, 0x5B000000u);
        // The colour list runs on into the texture-state list, which returns.
        putU32(b, at + 0x3C + 64, 0x4A000000u);
        putU32(b, at + 0x3C + 68, 0x4B000000u);
        putU32(b, at + 0x3C + 72, 0x0B000000u);
        putU32(b, at + 0xBC, static_cast<uint32_t>(m.textureIndex));
        uint32_t factor;
        std::memcpy(&factor, &m.alphaFactor, 4);
        putU32(b, at + 0xC0, factor);
        if (m.animated) {
            uint32_t anim = reserve(44);
            pointer(at + 0xC8, anim);
            putU32(b, anim, m.flags);
            putU32(b, anim + 4, static_cast<uint32_t>(m.textureIndex));
            putU32(b, anim + 8, factor);
            putU32(b, anim + 12, 0x55000000u | m.ambient);
            putU32(b, anim + 16, 0x56000000u | m.diffuse);
            putU32(b, anim + 20, 0x57000000u | m.specular);
            putU32(b, anim + 24, 0x58000000u | m.alpha);
            putU32(b, anim + 28, 0x5B000000u);
            putU32(b, anim + 32, 0x4A000000u);
            putU32(b, anim + 36, 0x4B000000u);
            putU32(b, anim + 40, 0x0B000000u);
        }
    }
    for (uint32_t i = 0; i < nv; ++i) {
        const ModelVertexListDesc& v = d.vertexLists[i];
        uint32_t at = reserve(0x38);
        putU32(b, vertexTable + 8 * i, v.type);
        pointer(vertexTable + 8 * i + 4, at);
        putU32(b, primTable + 8 * i, 1);
        putU32(b, at, v.flags | 0x10);
        putU32(b, at + 4, v.vertexType);
        b[at + 0x0D] = static_cast<uint8_t>(v.stride);
        putU16(b, at + 0x0E, static_cast<uint16_t>(v.strips.size()));
        uint32_t strips = reserve(2 * v.strips.size() + 2);
        for (size_t k = 0; k < v.strips.size(); ++k) {
            putU16(b, strips + 2 * k, v.strips[k]);
        }
        pointer(at + 0x10, strips);
        uint32_t data = reserve(v.vertices.size());
        std::memcpy(b.data() + data, v.vertices.data(), v.vertices.size());
        pointer(at + 0x14, data);
        if (!v.palette.empty()) {
            uint32_t pal = reserve(4 * v.palette.size());
            for (size_t k = 0; k < v.palette.size(); ++k) {
                putU32(b, pal + 4 * k, v.palette[k]);
            }
            pointer(at + 0x18, pal);
            putU32(b, at + 0x1C, static_cast<uint32_t>(v.palette.size()));
        }
        for (int k = 0; k < 3; ++k) {
            uint32_t f;
            std::memcpy(&f, &v.scale[k], 4);
            putU32(b, at + 0x2C + 4 * k, f);
        }
    }
    for (uint32_t i = 0; i < ns; ++i) {
        const ModelSubObjectDesc& so = d.subobjects[i];
        uint32_t meshes = reserve(36 * so.meshes.size());
        putU32(b, subobjects + 20 * i, so.flags);
        putU32(b, subobjects + 20 * i + 4, static_cast<uint32_t>(so.meshes.size()));
        pointer(subobjects + 20 * i + 8, meshes);
        for (size_t k = 0; k < so.meshes.size(); ++k) {
            const ModelMeshDesc& m = so.meshes[k];
            size_t at = meshes + 36 * k;
            putU32(b, at + 0x10, m.node);
            putU32(b, at + 0x14, m.matrix);
            putU32(b, at + 0x18, m.material);
            putU32(b, at + 0x1C, m.vertexList);
        }
    }
    return c;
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
