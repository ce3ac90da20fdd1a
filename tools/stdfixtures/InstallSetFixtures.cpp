#include "tools/stdfixtures/InstallSetFixtures.h"

#include "tools/stdfixtures/EventScriptFixtures.h"

#include <cmath>
#include <cstring>
#include <string>

#include "standard/sys/ids/FileIdTable.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/EventPeopleFixtures.h"
#include "tools/stdfixtures/FigureFixtures.h"
#include "tools/stdfixtures/ModelFixtures.h"
#include "tools/stdfixtures/NenpyouFixtures.h"
#include "tools/stdfixtures/SceneResourceFixtures.h"
#include "tools/stdfixtures/StadiumFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

Bytes padded16(Bytes b) {
    while (b.size() % 16 != 0) {
        b.push_back(0);
    }
    return b;
}

// An entry pack without names, every entry starting on 16 bytes.
Bytes entryPack(const std::vector<Bytes>& entries) {
    return alignedPack(entries);
}

// An archive: its members laid end to end at 16 bytes (the directory is the program's).
Bytes archive(const std::vector<Bytes>& members) {
    Bytes out;
    for (const Bytes& m : members) {
        const Bytes p = padded16(m);
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// 32-bit direct colour and 8-bit indexed (256 colours of 32 bits) texture images.
Bytes direct(uint16_t w, uint16_t h, uint8_t fill = 0x40) {
    return textureImage(w, h, 3, 0x8000, fill);
}
Bytes indexed(uint16_t w, uint16_t h, uint8_t fill = 1) {
    return textureImage(w, h, 3, 0x8C00, fill);
}
std::vector<Bytes> indexedSet(size_t count, uint16_t w, uint16_t h) {
    std::vector<Bytes> out;
    for (size_t i = 0; i < count; ++i) {
        out.push_back(indexed(w, h, static_cast<uint8_t>(1 + i % 254)));
    }
    return out;
}

// A model image without chunks: header and an empty relocation table.
Bytes emptyModel() {
    return modelImage(ModelImageDesc{});
}

Bytes padTo(Bytes b, uint32_t size) {
    b.resize(size, 0);
    return b;
}

// File 22: eight packs of images and the layer palette template.
Bytes emblemPartsFile() {
    return entryPack({
        entryPack(indexedSet(30, 64, 64)),
        entryPack(indexedSet(31, 64, 64)),
        entryPack(indexedSet(120, 64, 64)),
        entryPack(indexedSet(101, 32, 32)),
        entryPack({paletteChunk(3, 48, 22)}),
        entryPack(indexedSet(30, 64, 64)),
        entryPack(indexedSet(21, 64, 64)),
        entryPack(indexedSet(21, 64, 32)),
    });
}

// File 55: 60 shirt textures of 65584 bytes, 60 shorts of 5424 and 20 socks of 2096.
Bytes uniformEditOnlyFile() {
    std::vector<Bytes> entries;
    std::vector<uint32_t> sizes;
    for (int i = 0; i < 60; ++i) {
        entries.push_back(direct(128, 128));
        sizes.push_back(65584);
    }
    for (int i = 0; i < 60; ++i) {
        entries.push_back(direct(32, 32));
        sizes.push_back(5424);
    }
    for (int i = 0; i < 20; ++i) {
        entries.push_back(direct(16, 16));
        sizes.push_back(2096);
    }
    return fixedEntryFile(entries, sizes);
}

void putFloats(Bytes& b, std::initializer_list<float> values) {
    for (float f : values) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        appendU32(b, u);
    }
}

// Trophy n: two crossed textured quads (a cup's outline seen from any side), a little wider
// and taller with n, centred on the origin: texture coordinates, normal and position as floats.
Bytes trophyModel(int n) {
    // Model 11, the ending photo's, is at the photo's scale (its placement shrinks it 50 times):
    // about 8 units tall and 4 wide beside the player, standing on its origin.
    const float size = n == 11 ? 100.0f : 1.0f;
    const float w = (0.5f + 0.02f * static_cast<float>(n)) * size * (n == 11 ? 1.4f : 1.0f);
    const float h = (1.2f + 0.05f * static_cast<float>(n)) * size * (n == 11 ? 1.15f : 1.0f);
    const float base = n == 11 ? h : 0.0f;
    ModelVertexListDesc v;
    v.vertexType = 3 | 3 << 5 | 3 << 7;
    v.stride = 32;
    v.strips = {4, 4};
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int plane = 0; plane < 2; ++plane) {
        for (const auto& c : corners) {
            const float x = plane == 0 ? c[0] * w : 0.0f;
            const float z = plane == 0 ? 0.0f : c[0] * w;
            putFloats(v.vertices, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f, plane == 0 ? 0.0f : 1.0f,
                                   0.3f, plane == 0 ? 1.0f : 0.0f, x, c[1] * h + base, z});
        }
    }
    ModelObjectDesc d;
    ModelMaterialDesc m;
    m.ambient = 0x404040;
    m.diffuse = 0xE0E0E0;
    d.materials = {m};
    d.vertexLists = {v};
    ModelSubObjectDesc sub;
    sub.flags = 0x101;
    sub.meshes = {ModelMeshDesc{}};
    d.subobjects = {sub};
    if (n == 11) {
        // Unlit, so that the photo's scene lights leave its texture's colour as it is.
        d.materials[0].flags = 0x20003;
        // The ending photo poses this one through its skeleton: a root bone with palette slot 0.
        ModelBoneDesc root;
        root.paletteSlot = 0;
        d.bones = {root};
    }
    ModelImageDesc image;
    image.chunks = {modelObjectChunk(d)};
    return modelImage(image);
}

// File 30: a resource set of 18 trophy models and 29 textures, model n using texture n.
Bytes trophyFile() {
    ResourceSetDesc desc;
    for (int n = 0; n < 18; ++n) {
        desc.models.push_back(trophyModel(n));
    }
    for (int i = 0; i < 29; ++i) {
        desc.textures.push_back(direct(8, 8, static_cast<uint8_t>(0x80 + 4 * i)));
    }
    for (uint16_t m = 0; m < 18; ++m) {
        desc.modelTextures.push_back({m});
    }
    return resourceSetPack(desc);
}

// The smallest valid container: an entry pack of no entries.
Bytes emptyPack() {
    return entryPack({});
}

Bytes messageFile(const char* name) {
    return messageTable({{1, u16(name), {}, {}}});
}

}  // namespace

// File 33: one 1600-byte scene block for each photo kind 0-13 (13 is the last scene of a
// first-division club): the chronicle pose's camera and lights, then the person (drawn except
// in kind 6, texture variants kind % 4 and kind % 6, a placement 40 units in front of the
// camera and the rest pose), and the ball (drawn in the even kinds and in the last scenes' kinds
// 9 and 13, at his feet).
Bytes endingDataFile() {
    std::vector<PackEntry> entries;
    for (int32_t n = 0; n < 14; ++n) {
        PoseDesc pose = samplePose(n);
        if (n == 9) {
            // The trophy's photo: the camera looks at the trophy's stand (5.74 units along z,
            // where its placement puts it) from 40 units away, the player left of it.
            const float eye[4] = {-3.0f, 9.0f, 45.74f, 1.0f};
            const float target[4] = {-3.0f, 6.0f, 5.74f, 1.0f};
            std::memcpy(pose.eye, eye, sizeof eye);
            std::memcpy(pose.target, target, sizeof target);
            pose.roll = 0;
        }
        Bytes scene = poseRecord(pose);
        putU32(scene, 388, n == 6 ? 0 : 1);
        putU32(scene, 392, static_cast<uint32_t>(n % 4));
        putU32(scene, 396, static_cast<uint32_t>(n % 6));
        // The person 40 units along the camera's view, its middle (8 up) on the view's line;
        // the ball at his right foot.
        float at[3];
        float length = 0.0f;
        for (int k = 0; k < 3; ++k) {
            at[k] = pose.target[k] - pose.eye[k];
            length += at[k] * at[k];
        }
        length = std::sqrt(length);
        for (int k = 0; k < 3; ++k) {
            at[k] = pose.eye[k] + 40.0f * at[k] / length;
        }
        if (n == 9) {
            // Beside the trophy, standing on the ground its stand lies on.
            at[0] -= 4.0f;
            at[1] += 2.0f;
        }
        const float person[16] = {1,     0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, at[0], at[1] - 8.0f,
                                  at[2], 1};
        const float ball[16] = {
            1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, at[0] - 3.0f, at[1] - 7.0f, at[2] + 2.0f, 1};
        for (uint32_t i = 0; i < 16; ++i) {
            putU32(scene, 400 + 4 * i, floatBits(person[i]));
            putU32(scene, 1536 + 4 * i, floatBits(ball[i]));
        }
        // The person stands in the sample player's rest pose.
        const std::vector<SampleNodePose> rest = samplePlayerRestPoses();
        for (uint32_t node = 0; node < 22; ++node) {
            const uint32_t at = 464 + 48 * node;
            for (uint32_t k = 0; k < 3; ++k) {
                putU32(scene, at + 4 * k, floatBits(rest[node].translation[k]));
                putU32(scene, at + 32 + 4 * k, floatBits(1.0f));  // scale
            }
            putU32(scene, at + 12, floatBits(1.0f));
            for (uint32_t k = 0; k < 4; ++k) {
                putU32(scene, at + 16 + 4 * k, floatBits(rest[node].rotation[k]));
            }
        }
        putU32(scene, 1520, n % 2 == 0 || n == 9 || n == 13 ? 1 : 0);
        entries.push_back({"", scene});
    }
    return buildPack(entries, false, 16);
}

// File 38: three texture images end to end, 4656, 3120 and 3120 bytes.
Bytes humanPhotoFile() {
    return fixedEntryFile({direct(34, 34), direct(16, 16), direct(16, 16, 0x80)},
                          {4656, 3120, 3120});
}

Bytes fixedEntryFile(const std::vector<Bytes>& entries, const std::vector<uint32_t>& sizes) {
    if (entries.size() != sizes.size()) {
        return {};
    }
    Bytes out;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].size() > sizes[i]) {
            return {};
        }
        const Bytes e = padTo(entries[i], sizes[i]);
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

std::vector<std::pair<int32_t, Bytes>> installSetFiles() {
    std::vector<std::pair<int32_t, Bytes>> files;
    auto add = [&files](int32_t id, Bytes data) { files.emplace_back(id, std::move(data)); };

    // 2D: the emblem parts and presets, the test images.
    add(22, emblemPartsFile());
    add(23, entryPack(indexedSet(20, 64, 64)));
    for (int32_t id = 24; id <= 27; ++id) {
        add(id, direct(16, 16, static_cast<uint8_t>(id)));
    }

    // 3D: the stadium model sets and colour packs, the test model, the trophies, the face
    // files, the appearance archives and the uniforms.
    add(28, stadiumArchive(28).file);
    add(29, emptyModel());
    add(30, trophyFile());
    add(31, eventArchive(31).file);
    add(32, editFaceFile());
    add(33, endingDataFile());
    add(34, eventArchive(34).file);
    for (int32_t id : appearanceArchiveIds()) {
        add(id, appearanceArchive(id).file);
    }
    add(38, humanPhotoFile());
    add(42, nenpyouBallFile());
    add(48, entryPack(indexedSet(20, 32, 32)));
    add(49, entryPack(indexedSet(20, 32, 32)));
    // Sponsor boards: one 1584-byte board image each.
    add(50, stadiumArchive(50).file);
    add(51, stadiumArchive(51).file);
    add(55, uniformEditOnlyFile());
    // Three effects (model, motion, third chunk) and two textures.
    add(57, matchEffectFile());
    // The model pack and the palette pack.
    add(58, playerModelData());
    add(60, stadiumArchive(60).file);

    // Files no reader gives an inner format: conversion tables, the match palette archive,
    // the motion list, the system font file, the scene packs and the layer data.
    for (int32_t id : {61, 62, 83}) {
        add(id, emptyPack());
    }
    add(63, archive({emptyPack()}));
    add(64, gzip(emptyPack()));
    add(447, bytesOf("layer1\n"));
    // The scene table and the scene archive.
    add(84, sceneTableFile(kSampleSceneFrames));
    add(85, sceneBallModelSet());
    add(448, sampleSceneArchive().file);
    add(86, sampleSceneGraphicFiles().textures);
    add(87, sampleSceneGraphicFiles().images);

    // The event scripts and their message files.
    for (auto& [id, data] : sampleEventFiles()) {
        add(id, std::move(data));
    }

    // The message files and the text packs: one message each, the file's name.
    for (int32_t id = 302; id <= 445; ++id) {
        const FileIdRecord& r = FileIdGet(id);
        const std::string ext = FileIdExtension(r.extension);
        if (id >= 306 && id <= 323) {
            continue;  // the event messages, above
        }
        if (ext == "txb") {
            add(id, messageFile(r.name));
        } else if (ext == "arch") {
            add(id, entryPack({messageFile(r.name)}));
        }
    }
    return files;
}

namespace {

// An 8-bit face piece whose index pixels come from `at` (x, y); index 0 is see-through.
template <typename F>
Bytes facePiece(uint16_t w, uint16_t h, F at) {
    Bytes b = textureImage(w, h, 3, 0x8C00, 0);
    Bytes linear(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            linear[static_cast<size_t>(y) * w + x] = at(x, y);
        }
    }
    const Bytes pixels = swizzled(linear, w, h);
    std::copy(pixels.begin(), pixels.end(), b.end() - static_cast<int64_t>(pixels.size()));
    return b;
}

// A 16-colour palette, entry 0 clear, then `colours` (0xAABBGGRR) and black.
Bytes facePalette(std::initializer_list<uint32_t> colours) {
    Bytes b = paletteChunk(3, 16, 0);
    std::fill(b.begin() + 16, b.end(), 0);
    uint32_t at = 20;
    for (uint32_t c : colours) {
        putU32(b, at, c);
        at += 4;
    }
    for (; at < b.size(); at += 4) {
        putU32(b, at, 0xFF000000u);
    }
    return b;
}

bool inOval(int x, int y, int cx, int cy, int rx, int ry) {
    const int dx = x - cx, dy = y - cy;
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

}  // namespace

Bytes editFaceFile() {
    auto model = [](const ModelObjectDesc& d) {
        ModelImageDesc image;
        image.chunks = {modelObjectChunk(d)};
        return modelImage(image);
    };
    std::vector<Bytes> e = {model(sampleHeadShape()), model(sampleHeadModel())};
    auto clear = [&e](size_t n, uint16_t w, uint16_t h) {
        for (size_t i = 0; i < n; ++i) {
            e.push_back(facePiece(w, h, [](int, int) { return uint8_t{0}; }));
        }
    };
    auto palettes = [&e](size_t n, std::initializer_list<uint32_t> colours) {
        for (size_t i = 0; i < n; ++i) {
            e.push_back(facePalette(colours));
        }
    };
    // The face faces x 42 of the picture; each choice of a piece is a little larger than the
    // one before it. Skin palettes: 1 skin, 2 shade, 3 lips, 4 dark, 5 white.
    clear(3, 32, 32);               // 2-4: corner images
    palettes(12, {});               // 5-16
    clear(1, 32, 32);               // 17: the fixed image
    palettes(1, {});                // 18
    for (int i = 0; i < 20; ++i) {  // 19-38: the brows, right then left
        e.push_back(facePiece(32, 32, [i](int x, int y) {
            return uint8_t{y >= 8 && y < 10 + i % 10 / 4 && x >= 6 && x < 26 ? uint8_t{1}
                                                                             : uint8_t{0}};
        }));
    }
    clear(10, 128, 32);             // 39-48: part E
    clear(10, 64, 32);              // 49-58: part D
    for (int i = 0; i < 10; ++i) {  // 59-68: the mouth
        e.push_back(facePiece(32, 32, [i](int x, int y) {
            return uint8_t{inOval(x, y, 16, 12, 6 + i % 5, 2 + i % 3) ? uint8_t{3} : uint8_t{0}};
        }));
    }
    for (int i = 0; i < 10; ++i) {  // 69-78: the nose
        e.push_back(facePiece(32, 64, [i](int x, int y) {
            return uint8_t{inOval(x, y, 16, 34, 2 + i % 3, 10) ? uint8_t{2} : uint8_t{0}};
        }));
    }
    for (int i = 0; i < 10; ++i) {  // 79-88: the eyes
        e.push_back(facePiece(64, 32, [i](int x, int y) {
            const int cx = x < 32 ? 16 : 48, r = 5 + i % 4;
            if (inOval(x, y, cx, 16, 2, 2 + i % 2)) {
                return uint8_t{4};
            }
            return uint8_t{inOval(x, y, cx, 16, r, r / 2 + 1) ? uint8_t{5} : uint8_t{0}};
        }));
    }
    for (int i = 0; i < 10; ++i) {  // 89-98: the base faces, skin with a shaded outline
        e.push_back(facePiece(128, 128, [i](int x, int y) {
            return uint8_t{inOval(x, y, 42, 60, 34 + i, 50) ? uint8_t{1} : uint8_t{2}};
        }));
    }
    // 99-112: the piece colours (black to grey, browns, reds); 113-120: the skin tones.
    for (uint32_t c : {0xFF101010u, 0xFF202840u, 0xFF304060u, 0xFF405880u, 0xFF2060A0u, 0xFF1040C0u,
                       0xFF2020A0u, 0xFF808080u, 0xFFC0C0C0u, 0xFF203020u, 0xFF604020u, 0xFF802040u,
                       0xFF404040u, 0xFF60A0E0u}) {
        e.push_back(facePalette({c}));
    }
    for (uint32_t skin : {0xFFB0C8F0u, 0xFFA0B8E8u, 0xFF90A8D8u, 0xFF7890C8u, 0xFF6078B0u,
                          0xFF486090u, 0xFF384870u, 0xFF283850u}) {
        const uint32_t shade = (skin >> 1 & 0x7F7F7F) | 0xFF000000u;
        e.push_back(facePalette({skin, shade, 0xFF4050B0u, 0xFF201810u, 0xFFF0F0F0u}));
    }
    return entryPack(e);
}

}  // namespace stdfix
