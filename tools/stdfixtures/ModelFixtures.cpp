/*
 * Turns readable descriptions into byte images of models, motions, textures and palettes.
 * modelObjectChunk and motionChunk each return a chunk whose pointer words hold offsets inside its
 * own body, with a list of where those words sit. modelImage joins such chunks, rebases the
 * pointers to the whole region and writes their places into the relocation table.
 * texturedQuadsObject only fills a description, which must still go through modelObjectChunk.
 * Texture files and palettes need no relocation and come out complete.
 */
#include "tools/stdfixtures/ModelFixtures.h"

#include <cstring>

namespace stdfix {

// Every earlier chunk takes 12 header bytes and its body rounded up to 4, and the chunk's own
// header comes last. With bodies of 5 and 8 bytes, chunk 0's body is at 12 and chunk 1's at 12 + 8
// + 12 = 32. The rounding must match the padding in modelImage, or the rebased pointers miss their
// records.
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
    // A count given in the description goes into the header as it is, while the loop below still
    // writes the chunks really present, so the two can be made to differ.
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
        // Moves each pointer from body to region offsets: with the body at 32, a stored 16 becomes
        // 48. A zero stays zero but its place is still listed, so a pointer to body offset 0
        // cannot be expressed.
        for (uint32_t p : c.pointers) {
            uint32_t v = getU32(body, p);
            putU32(body, p, v != 0 ? v + bodyAt : 0);
            relocs.push_back(bodyAt + p);
        }
        size_t at = b.size();
        b.resize(at + 12);
        std::memcpy(b.data() + at, c.magic.data(), 4);
        // The size word counts the root word as well as the padded body, so a body of 88 bytes
        // gives 92. The next chunk therefore starts 8 + size bytes after this one.
        putU32(b, at + 4, static_cast<uint32_t>(body.size()) + 4);
        putU32(b, at + 8, bodyAt + c.root);
        b.insert(b.end(), body.begin(), body.end());
    }
    // This word can only be filled in once all chunks are written. It is an offset from the start
    // of the file, unlike the entries of the table, which count from the region at 32.
    putU32(b, 20, static_cast<uint32_t>(b.size()));
    appendU32(b, 0);
    appendU32(b, 0);
    // The count is the third word of the table's 16-byte head; the entries follow in the order the
    // chunks listed their pointers.
    appendU32(b, static_cast<uint32_t>(relocs.size()));
    appendU32(b, 0);
    for (uint32_t r : relocs) {
        appendU32(b, r);
    }
    return b;
}

namespace {

// Here the size word covers the body alone, without the extra 4 of a model chunk, and nothing is
// padded. `magic` must hold at least four characters.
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
    // The image data follows 8 bytes of format, width and height; the bytes at 2 and 3 stay zero.
    Bytes body(8);
    putU16(body, 0, desc.format);
    putU16(body, 4, desc.width);
    putU16(body, 6, desc.height);
    // Given pixels replace the pattern entirely, so `imageBytes` and `seed` then have no effect.
    // In the pattern the cast wraps the value: byte 37 with seed 0 is 259, stored as 3.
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

// The body grows while it is being filled, so records are remembered by offset; a raw pointer into
// it would dangle after the next reserve. The object record and its tables come first, and the
// records they point to are appended behind them as each entry is written.
ModelChunk modelObjectChunk(const ModelObjectDesc& d) {
    ModelChunk c;
    c.magic = "WUOB";
    Bytes& b = c.body;
    // Starts each record on a 16-byte boundary and returns its offset. The object at 16 takes 88
    // bytes and ends at 104, so the next record starts at 112. A request for 0 bytes returns the
    // offset that the following record will get too.
    auto reserve = [&b](size_t n) {
        while (b.size() % 16 != 0) {
            b.push_back(0);
        }
        size_t at = b.size();
        b.resize(at + n, 0);
        return static_cast<uint32_t>(at);
    };
    // Both halves belong together: a target written without its place in `pointers` would never be
    // rebased by modelImage.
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
    // The primitive table has one entry per vertex list and is filled in step with the vertex
    // table, which is why `nv` is written for both.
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
        // The float's bits are copied unchanged, as the record is written word by word.
        uint32_t factor;
        std::memcpy(&factor, &m.alphaFactor, 4);
        if (m.dual) {
            uint32_t at = reserve(0x15C);
            putU32(b, materialTable + 8 * i, m.animated ? 0x80000002u : 2u);
            pointer(materialTable + 8 * i + 4, at);
            putU32(b, at, m.flags);
            putU32(b, at + 8, m.layerFlags);
            putU32(b, at + 0x0C, m.secondLayerFlags);
            // The top byte is the GE command and the low 24 bits are its argument, so diffuse
            // 0xC0C0C0 becomes 0x56C0C0C0. A colour with bits above the 24th would change the
            // command itself.
            putU32(b, at + 0x10, 0x55000000u | m.ambient);
            putU32(b, at + 0x14, 0x56000000u | m.diffuse);
            putU32(b, at + 0x18, 0x57000000u | m.specular);
            putU32(b, at + 0x1C, 0x58000000u | m.alpha);
            putU32(b, at + 0x24, 0x5B000000u);
            // One texture-state list for each layer, at 0x40 and 0xC0, each closed by its own
            // return word 72 bytes in.
            for (uint32_t list : {0x40u, 0xC0u}) {
                putU32(b, at + list + 64, 0x4A000000u);
                putU32(b, at + list + 68, 0x4B000000u);
                putU32(b, at + list + 72, 0x0B000000u);
            }
            putU32(b, at + 0x140, static_cast<uint32_t>(m.textureIndex));
            putU32(b, at + 0x144, static_cast<uint32_t>(m.secondTextureIndex));
            putU32(b, at + 0x148, factor);
            putU32(b, at + 0x14C, factor);
            continue;
        }
        uint32_t at = reserve(0xCC);
        // The low bits give the number of layers and the top bit marks an animated material.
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
        putU32(b, at + 0xC0, factor);
        // The additional record repeats flags, texture, factor and colours. Its commands run
        // without a gap from byte 12 to the return at 40, so the list needs no words from the main
        // record.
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
    // The spare element leaves a zero after the last value and gives even an empty list 2 bytes of
    // its own, so its offset is not shared with the next record.
    auto u16s = [&](const std::vector<uint16_t>& v) {
        uint32_t at = reserve(2 * v.size() + 2);
        for (size_t k = 0; k < v.size(); ++k) {
            putU16(b, at + 2 * k, v[k]);
        }
        return at;
    };
    for (uint32_t i = 0; i < nv; ++i) {
        const ModelVertexListDesc& v = d.vertexLists[i];
        putU32(b, vertexTable + 8 * i, v.type);
        if (v.type == 0x10000) {
            uint32_t at = reserve(64);
            pointer(vertexTable + 8 * i + 4, at);
            // Each slot takes 16 bytes: type, count, an unused word and the pointer. The count is
            // the caller's and is not derived from the element bytes; a slot without elements
            // keeps a null pointer and gets no relocation entry.
            for (int k = 0; k < 4; ++k) {
                const auto& slot = v.slots[k];
                putU32(b, at + 16 * k, slot.type);
                putU32(b, at + 16 * k + 4, slot.count);
                if (!slot.elements.empty()) {
                    uint32_t e = reserve(slot.elements.size());
                    std::memcpy(b.data() + e, slot.elements.data(), slot.elements.size());
                    pointer(at + 16 * k + 12, e);
                }
            }
            // The strip record holds the number of strips and points to two separate 16-bit lists,
            // the strip lengths and the index groups.
            uint32_t strips = reserve(20);
            putU32(b, primTable + 8 * i, v.stripsType);
            pointer(primTable + 8 * i + 4, strips);
            putU32(b, strips, v.streamMask);
            putU32(b, strips + 4, v.attributeCount);
            putU32(b, strips + 8, static_cast<uint32_t>(v.strips.size()));
            uint32_t lengths = u16s(v.strips);
            pointer(strips + 12, lengths);
            uint32_t groups = u16s(v.indices);
            pointer(strips + 16, groups);
            continue;
        }
        uint32_t at = reserve(0x38);
        pointer(vertexTable + 8 * i + 4, at);
        putU32(b, primTable + 8 * i, 1);
        // Without indices the primitive entry keeps type 1 and a null pointer, so the vertices are
        // taken as they stand in the strips.
        if (!v.indices.empty()) {
            uint32_t prim = reserve(8);
            pointer(primTable + 8 * i + 4, prim);
            uint32_t idx = u16s(v.indices);
            pointer(prim + 4, idx);
        }
        putU32(b, at, v.flags | 0x10);
        putU32(b, at + 4, v.vertexType);
        // Five one-byte sizes fill 0x08 to 0x0C and the stride follows at 0x0D. The stride is cut
        // to one byte, so it must stay below 256.
        std::memcpy(b.data() + at + 0x08, v.sizes, 5);
        b[at + 0x0D] = static_cast<uint8_t>(v.stride);
        putU16(b, at + 0x0E, static_cast<uint16_t>(v.strips.size()));
        uint32_t strips = u16s(v.strips);
        pointer(at + 0x10, strips);
        uint32_t data = reserve(v.vertices.size());
        std::memcpy(b.data() + data, v.vertices.data(), v.vertices.size());
        pointer(at + 0x14, data);
        // An unskinned list leaves both the palette pointer and its count at zero.
        if (!v.palette.empty()) {
            uint32_t pal = reserve(4 * v.palette.size());
            for (size_t k = 0; k < v.palette.size(); ++k) {
                putU32(b, pal + 4 * k, v.palette[k]);
            }
            pointer(at + 0x18, pal);
            putU32(b, at + 0x1C, static_cast<uint32_t>(v.palette.size()));
        }
        putU32(b, at + 0x20, v.secondOffset);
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
        // The vertex list number goes in twice. Entry i of the vertex table and entry i of the
        // primitive table describe the same list, so one number serves for both.
        for (size_t k = 0; k < so.meshes.size(); ++k) {
            const ModelMeshDesc& m = so.meshes[k];
            size_t at = meshes + 36 * k;
            putU32(b, at, m.flags);
            putU32(b, at + 0x10, m.node);
            putU32(b, at + 0x14, m.matrix);
            putU32(b, at + 0x18, m.material);
            putU32(b, at + 0x1C, m.vertexList);
            putU32(b, at + 0x20, m.vertexList);
        }
    }
    // Bones are written only when there are no tree nodes, because both forms use the same count
    // and list words at 0x28 and 0x30. The bounding sphere goes into the object's first 16 bytes
    // in this form only.
    if (d.nodes.empty() && !d.bones.empty()) {
        for (int k = 0; k < 3; ++k) {
            putU32(b, object + 4 * static_cast<size_t>(k), floatBits(d.boundCentre[k]));
        }
        putU32(b, object + 12, floatBits(d.boundRadius));
        const uint32_t count = static_cast<uint32_t>(d.bones.size());
        const uint32_t list = reserve(144 * count);
        putU32(b, object + 0x28, count);
        pointer(object + 0x30, list);
        std::vector<int16_t> child(count, -1), sibling(count, -1);
        // Walking backwards and putting each bone at the head of its parent's chain leaves the
        // children in rising order. With bones 1, 2 and 3 under bone 0, the child of 0 ends as 1,
        // and the siblings run 1, 2, 3. The loop stops before bone 0, and a bone whose parent is
        // out of range joins no chain.
        for (uint32_t i = count; i-- > 1;) {
            const int16_t parent = d.bones[i].parent;
            if (parent >= 0 && static_cast<uint32_t>(parent) < count) {
                sibling[i] = child[static_cast<size_t>(parent)];
                child[static_cast<size_t>(parent)] = static_cast<int16_t>(i);
            }
        }
        auto putF32 = [&b](size_t at, float f) {
            uint32_t u;
            std::memcpy(&u, &f, 4);
            putU32(b, at, u);
        };
        // Links are 16-bit indices here, not pointers, so they need no relocation, and -1 is
        // stored as 0xFFFF. The bytes not written, such as the angles at 24 to 35, keep the zeros
        // from reserve.
        for (uint32_t i = 0; i < count; ++i) {
            const ModelBoneDesc& n = d.bones[i];
            const size_t r = list + 144 * i;
            putU32(b, r, n.flags);
            putU16(b, r + 4, static_cast<uint16_t>(n.paletteSlot));
            putU16(b, r + 6, static_cast<uint16_t>(n.parent));
            putU16(b, r + 8, static_cast<uint16_t>(child[i]));
            putU16(b, r + 10, static_cast<uint16_t>(sibling[i]));
            for (int k = 0; k < 3; ++k) {
                putF32(r + 12 + 4 * k, n.translation[k]);
                putF32(r + 36 + 4 * k, 1.0f);
            }
            for (int k = 0; k < 16; ++k) {
                putF32(r + 48 + 4 * k, n.offset[k]);
            }
            for (int k = 0; k < 3; ++k) {
                putF32(r + 112 + 4 * k, n.boundCentre[k]);
                putF32(r + 132 + 4 * k, n.boxHalf[k]);
            }
        }
    }
    uint32_t nn = static_cast<uint32_t>(d.nodes.size());
    if (nn > 0) {
        uint32_t list = reserve(4 * nn);
        putU32(b, object + 0x28, nn);
        pointer(object + 0x30, list);
        // All node records are reserved before any is filled, because a child, sibling or parent
        // may come later in the list and its offset must already be known.
        std::vector<uint32_t> at(nn);
        for (uint32_t i = 0; i < nn; ++i) {
            at[i] = reserve(0xCC);
            pointer(list + 4 * i, at[i]);
        }
        for (uint32_t i = 0; i < nn; ++i) {
            const ModelTreeNodeDesc& n = d.nodes[i];
            uint32_t r = at[i];
            putU32(b, r, n.flags);
            putU16(b, r + 0x0A, static_cast<uint16_t>(n.index));
            // A negative index means no link and leaves the word null. Any other value must be
            // below the number of nodes, as it is used directly to look up the offset.
            if (n.child >= 0) {
                pointer(r + 0x10, at[static_cast<size_t>(n.child)]);
            }
            if (n.sibling >= 0) {
                pointer(r + 0x14, at[static_cast<size_t>(n.sibling)]);
            }
            if (n.posable) {
                auto putFloat = [&b](size_t where, float f) {
                    uint32_t u;
                    std::memcpy(&u, &f, 4);
                    putU32(b, where, u);
                };
                putU16(b, r + 0x08, static_cast<uint16_t>(n.paletteSlot));
                if (n.parent >= 0) {
                    pointer(r + 0x0C, at[static_cast<size_t>(n.parent)]);
                }
                // The matrix diagonal lies 20 bytes apart, four floats and one more: k = 1 writes
                // at 0x54, the sixth element. The fourth diagonal element, at byte 60, is set
                // after the loop.
                for (int k = 0; k < 3; ++k) {
                    putFloat(r + 0x18 + 4 * k, n.translation[k]);
                    putU32(b, r + 0x24 + 4 * k, static_cast<uint32_t>(n.angles[k]));
                    putFloat(r + 0x30 + 4 * k, 1.0f);
                    putFloat(r + 0x40 + 20 * k, 1.0f);  // offset matrix diagonal
                }
                putFloat(r + 0x40 + 60, 1.0f);
            }
            putU32(b, r + 0x9C, n.passMask);
            // Every node points to the same three tables, so the material and vertex list numbers
            // in its groups count through the whole object.
            pointer(r + 0xA4, materialTable);
            pointer(r + 0xAC, vertexTable);
            pointer(r + 0xB4, primTable);
            uint32_t ng = static_cast<uint32_t>(n.groups.size());
            putU32(b, r + 0xB8, ng);
            uint32_t groups = reserve(32 * ng);
            pointer(r + 0xBC, groups);
            // The group records lie together, while each group's meshes are reserved inside the
            // loop and end up behind them.
            for (uint32_t g = 0; g < ng; ++g) {
                const ModelMeshGroupDesc& gd = n.groups[g];
                uint32_t meshes = reserve(32 * gd.meshes.size());
                putU32(b, groups + 32 * g, gd.flags);
                putU32(b, groups + 32 * g + 4, gd.material);
                putU32(b, groups + 32 * g + 12, static_cast<uint32_t>(gd.meshes.size()));
                pointer(groups + 32 * g + 16, meshes);
                for (size_t k = 0; k < gd.meshes.size(); ++k) {
                    putU32(b, meshes + 32 * k, gd.meshes[k].flags);
                    putU32(b, meshes + 32 * k + 4, gd.meshes[k].matrix);
                    putU32(b, meshes + 32 * k + 8, gd.meshes[k].vertexList);
                    putU32(b, meshes + 32 * k + 12, gd.meshes[k].vertexList);
                }
            }
        }
    }
    return c;
}

// Output is written strictly in sequence while the loops choose the source byte. With 32 bytes a
// row and 8 rows, output byte 16 comes from linear byte 32, the second row of the first block, and
// output byte 128 from linear byte 16, the start of the second block. `linear` must hold at least
// `rowBytes` * `rows` bytes.
Bytes swizzled(const Bytes& linear, uint32_t rowBytes, uint32_t rows) {
    Bytes out(linear.size(), 0);
    size_t at = 0;
    for (uint32_t by = 0; by < rows; by += 8) {
        for (uint32_t bx = 0; bx < rowBytes; bx += 16) {
            for (uint32_t y = by; y < by + 8 && y < rows; ++y) {
                for (uint32_t x = bx; x < bx + 16; ++x) {
                    out[at++] = linear[static_cast<size_t>(y) * rowBytes + x];
                }
            }
        }
    }
    return out;
}

// Format 3 takes 4 bytes an entry and every other format 2. The size word leaves out the first 8
// bytes: 256 entries in format 3 make 1040 bytes and a size of 1032. The pattern counts from the
// chunk's start, so the first colour byte is 208 + `seed`, cut to a byte.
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

void appendF32(Bytes& b, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    appendU32(b, u);
}

// Going through the unsigned type keeps the sign from spreading in the shift: -2 is written as FE
// FF.
void appendI16(Bytes& b, int16_t v) {
    b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
    b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
}

// The motion record lies at body offset 0, so the root keeps its default of 0. Its 24 bytes are
// followed by 40 for each track and then by the keys.
ModelChunk motionChunk(const MotionDesc& desc) {
    ModelChunk c;
    c.magic = desc.magic;
    Bytes& b = c.body;
    const uint32_t tracksAt = 24;
    appendU32(b, desc.flags);
    appendF32(b, desc.start);
    appendF32(b, desc.end);
    appendU32(
        b, static_cast<uint32_t>(desc.trackCount >= 0 ? desc.trackCount
                                                      : static_cast<int32_t>(desc.tracks.size())));
    appendU32(b, desc.tracks.empty() ? 0 : tracksAt);
    appendU32(b, 0);
    if (!desc.tracks.empty()) {
        // The track pointer is the record's fifth word, at byte 16; it is listed only if there are
        // tracks to point to.
        c.pointers.push_back(16);
    }
    // Key offsets are worked out before any key is written. Two tracks with 6 and 8 key bytes have
    // their keys at 24 + 80 = 104 and at 112. The rounding below must agree with the padding in
    // the last loop.
    uint32_t keysAt = tracksAt + 40 * static_cast<uint32_t>(desc.tracks.size());
    for (size_t i = 0; i < desc.tracks.size(); ++i) {
        const MotionTrackDesc& t = desc.tracks[i];
        appendU32(b, t.kind);
        appendU32(b, t.keyType);
        appendU32(b, static_cast<uint32_t>(t.target));
        appendF32(b, t.first);
        appendF32(b, t.last);
        appendF32(b, t.loopStart);
        appendF32(b, t.loopEnd);
        // The division drops an incomplete last key: 20 bytes with a stride of 8 count as 2. The
        // stride must not be 0 unless `keyCount` is given.
        const int32_t count =
            t.keyCount >= 0 ? t.keyCount : static_cast<int32_t>(t.keys.size() / t.keyStride);
        appendU32(b, static_cast<uint32_t>(count));
        appendU32(b, 0);
        appendU32(b, t.keys.empty() ? 0 : keysAt);
        if (!t.keys.empty()) {
            c.pointers.push_back(tracksAt + 40 * static_cast<uint32_t>(i) + 36);
        }
        keysAt += (static_cast<uint32_t>(t.keys.size()) + 3u) & ~3u;
    }
    for (const MotionTrackDesc& t : desc.tracks) {
        b.insert(b.end(), t.keys.begin(), t.keys.end());
        while (b.size() % 4 != 0) {
            b.push_back(0);
        }
    }
    return c;
}

ModelObjectDesc texturedQuadsObject(int n, float halfWidth) {
    ModelObjectDesc d;
    ModelSubObjectDesc s;
    s.flags = 0x101;
    // Quads are a full width plus 0.2 apart, and the row is centred on x = 0. For n = 3 and a half
    // width of 0.5 the step is 1.2 and the centres are -1.2, 0 and 1.2.
    const float step = 2.0f * halfWidth + 0.2f;
    for (int q = 0; q < n; ++q) {
        ModelMaterialDesc m;
        m.flags = 0x20002;  // textured, unlit
        m.textureIndex = q;
        d.materials.push_back(m);
        ModelVertexListDesc v;
        // Asks for float texture coordinates, normal and position: 2 + 3 + 3 floats make the
        // 32-byte stride, and `values` below must keep that order.
        v.vertexType = 3 | 3 << 5 | 3 << 7;
        v.stride = 32;
        v.strips = {4};
        const float cx = (static_cast<float>(q) - static_cast<float>(n - 1) / 2.0f) * step;
        // The corners go in zigzag order, left pair then right pair, so that one strip of four
        // vertices covers the quad with two triangles.
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (const auto& c : corners) {
            // The second texture coordinate is turned over: the upper corners, y = 1, get 0 and
            // the lower ones 1, so the image's first row lies at the top.
            const float values[8] = {(c[0] + 1) / 2,        (1 - c[1]) / 2, 0, 0, 1,
                                     cx + c[0] * halfWidth, c[1] * 0.5f,    0};
            for (float f : values) {
                uint32_t u;
                std::memcpy(&u, &f, 4);
                appendU32(v.vertices, u);
            }
        }
        d.vertexLists.push_back(v);
        s.meshes.push_back(ModelMeshDesc{0, 0, static_cast<uint32_t>(q), static_cast<uint32_t>(q)});
    }
    d.subobjects = {s};
    return d;
}

}  // namespace stdfix
