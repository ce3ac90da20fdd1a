/*
 * Builds the chronicle photos' binary data: pose records, an archive of number textures and the
 * ball's model with its texture. A pose starts as a PoseDesc from one of the sample functions,
 * poseRecord writes it at fixed offsets, and nenpyouDataFile packs the records in the order given.
 * The other two builders stand alone and share only the pack and texture helpers.
 */
#include "tools/stdfixtures/NenpyouFixtures.h"

#include <cstring>

namespace stdfix {

namespace {

void putF(Bytes& b, size_t at, float v) {
    putU32(b, at, floatBits(v));
}

}  // namespace

Bytes poseRecord(const PoseDesc& pose) {
    // The zero fill matters, since bytes 0..15 and everything from byte 384 on are not written
    // below. The camera image takes 64 bytes, 16..79, and so ends just where the lights begin.
    Bytes b(kPoseRecordBytes, 0);
    const size_t c = kPoseCameraAt;
    putU32(b, c, 0xDEADBEEFu);  // the image's first word is never read
    for (size_t k = 0; k < 4; ++k) {
        putF(b, c + 4 + 4 * k, pose.eye[k]);
        putF(b, c + 20 + 4 * k, pose.target[k]);
    }
    putU32(b, c + 36, static_cast<uint32_t>(pose.fov));
    putU32(b, c + 40, static_cast<uint32_t>(pose.roll));
    putF(b, c + 44, pose.nearDistance);
    putF(b, c + 48, pose.farDistance);
    putF(b, c + 52, pose.aspect);
    putF(b, c + 56, pose.offsetX);
    putF(b, c + 60, pose.offsetY);
    for (size_t i = 0; i < 4; ++i) {
        const PoseLightDesc& l = pose.lights[i];
        // Light 3 starts at 80 + 3 * 76 = 308. The fields fill 72 of the 76 bytes, and the last
        // four stay zero.
        const size_t at = kPoseLightsAt + kPoseLightBytes * i;
        putU32(b, at, 0xDEADBEEFu);
        putU32(b, at + 4, static_cast<uint32_t>(l.type));
        putU32(b, at + 8, static_cast<uint32_t>(l.components));
        for (size_t k = 0; k < 3; ++k) {
            putF(b, at + 12 + 4 * k, l.direction[k]);
            putF(b, at + 24 + 4 * k, l.ambient[k]);
            putF(b, at + 36 + 4 * k, l.diffuse[k]);
            putF(b, at + 48 + 4 * k, l.specular[k]);
        }
        putF(b, at + 60, l.alpha);
        putF(b, at + 64, l.intensity);
        putU32(b, at + 68, static_cast<uint32_t>(l.enabled));
    }
    return b;
}

// Pose 3, for example, has eye {30, 60, 297, 1}, target {0, 43, 0, 1}, fov 8003, roll 300 and far
// distance 1503. Lights 0 and 1 are on, 2 and 3 off.
PoseDesc samplePose(int32_t n) {
    PoseDesc p;
    const float f = static_cast<float>(n);
    p.eye[0] = 10 * f;
    p.eye[2] = 300 - f;
    p.target[1] = 40 + f;
    p.fov = 8000 + n;
    p.roll = n * 100;
    p.farDistance = 1500 + f;
    for (int32_t i = 0; i < 4; ++i) {
        PoseLightDesc& l = p.lights[i];
        const float g = static_cast<float>(i);
        l.direction[0] = 0.1f * g;
        l.ambient[0] = 0.1f + 0.01f * f;
        l.ambient[1] = 0.2f + 0.1f * g;
        l.ambient[2] = 0.3f;
        l.diffuse[2] = 0.5f + 0.1f * g;
        l.intensity = 1 + g;
        l.enabled = i < 2 ? 1 : 0;
    }
    return p;
}

PoseDesc nenpyouSamplePose(int32_t n) {
    PoseDesc p = samplePose(n);
    // For n of 0 or more the eye's x runs through -2..2 and repeats every five photos; fov, roll,
    // far distance and lights still come from samplePose and tell such photos apart.
    const float f = static_cast<float>(n % 5) - 2.0f;
    const float eye[4] = {f, 3.0f, 14.6f, 1.0f};
    const float target[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(p.eye, eye, sizeof eye);
    std::memcpy(p.target, target, sizeof target);
    return p;
}

Bytes nenpyouDataFile(const std::vector<PoseDesc>& poses) {
    std::vector<PackEntry> entries;
    for (const PoseDesc& p : poses) {
        entries.push_back({"", poseRecord(p)});
    }
    return buildPack(entries, false, 16);
}

ImageArchive numberArchive() {
    ImageArchive a;
    a.stride = kNumberEntryBytes;
    for (uint32_t e = 0; e < kNumberEntries; ++e) {
        std::vector<PackEntry> textures;
        for (uint32_t n = 0; n < kNumberTextures; ++n) {
            Bytes t = textureImage(32, 32, 3, 0x8C00, static_cast<uint8_t>(1 + n % 255));
            for (uint32_t i = 0; i < 256; ++i) {
                putU32(t, 32 + 4 * i, 0xFF000000u | e << 16 | i);
            }
            t.resize(2096, 0);
            textures.push_back({"", t});
        }
        Bytes entry = buildPack(textures, false, 16);
        // The textures take 100 * 2096 = 209600 bytes, which leaves 432 for the pack's own data.
        // resize would cut the tail of a larger pack without notice.
        entry.resize(kNumberEntryBytes, 0);
        // The offset is read before the entry is appended, so entry 2 gets 420064. The checksum
        // covers the padded entry, zeros included.
        a.offsets.push_back(static_cast<uint32_t>(a.file.size()));
        a.adler.push_back(adler32(entry));
        a.file.insert(a.file.end(), entry.begin(), entry.end());
    }
    return a;
}

Bytes nenpyouBallFile() {
    ModelVertexListDesc quad;
    quad.vertexType = 3 | 3 << 5 | 3 << 7;
    quad.stride = 32;
    quad.strips = {4};
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& c : corners) {
        // Eight floats make the stride of 32: u, v, the normal (0, 0, 1), then x, y, z. Corner
        // (-1, 1) gets the texture coordinates (0, 1).
        for (float f : {(c[0] + 1) / 2, (c[1] + 1) / 2, 0.0f, 0.0f, 1.0f, c[0], c[1], 0.0f}) {
            appendU32(quad.vertices, floatBits(f));
        }
    }
    ModelObjectDesc ball;
    ModelMaterialDesc skin;
    skin.flags = 0x20003;  // textured by entry 0 of its set, unlit, both sides
    ball.materials = {skin};
    ball.vertexLists = {quad};
    ModelSubObjectDesc sub;
    sub.meshes = {ModelMeshDesc{}};
    ball.subobjects = {sub};
    ModelImageDesc image;
    image.chunks = {modelObjectChunk(ball)};
    Bytes texture = textureImage(8, 8, 3, 0x8C00, 1);
    for (uint32_t i = 0; i < 256; ++i) {
        // The or keeps bit 7 of the second byte set, so colours i and i + 128 are equal. Every
        // pixel is 1 and shows 0xFF0081FF.
        putU32(texture, 32 + 4 * i, 0xFF0080FFu | i << 8);
    }
    return buildPack({{"", modelImage(image)}, {"", texture}}, false, 16);
}

}  // namespace stdfix
