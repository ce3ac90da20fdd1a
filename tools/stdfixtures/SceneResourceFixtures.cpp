#include "tools/stdfixtures/SceneResourceFixtures.h"

#include <cstring>

#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/ModelFixtures.h"
#include "tools/stdfixtures/SceneFixtures.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace stdfix {

Bytes sceneCueList(const std::vector<SceneCue>& cues, int32_t count) {
    Bytes b(4 + 12 * cues.size(), 0);
    putU32(b, 0,
           static_cast<uint32_t>(count == kCueCountOfEntries ? static_cast<int32_t>(cues.size())
                                                             : count));
    for (size_t i = 0; i < cues.size(); ++i) {
        b[4 + 12 * i] = cues[i].kind;
        putU32(b, 8 + 12 * i, static_cast<uint32_t>(cues[i].value));
        putU32(b, 12 + 12 * i, static_cast<uint32_t>(cues[i].extra));
    }
    return b;
}

Bytes sceneMember(const Bytes& cues, const Bytes& image) {
    return alignedPack({cues, image});
}

namespace {

SceneArchive archiveOf(const std::vector<Bytes>& members) {
    const AppearanceArchive a = appearanceArchiveOf(448, members);
    SceneArchive out;
    out.file = a.file;
    const std::vector<uint32_t> words = {static_cast<uint32_t>(a.offsets.size()),
                                         static_cast<uint32_t>(a.file.size()), 16u, 1u};
    for (uint32_t w : words) {
        appendU32(out.directory, w);
    }
    for (uint32_t o : a.offsets) {
        appendU32(out.directory, o);
    }
    return out;
}

}  // namespace

SceneArchive sceneArchive(const std::vector<Bytes>& scenes, const std::vector<Bytes>& more) {
    std::vector<Bytes> members = {alignedPack({})};
    members.insert(members.end(), scenes.begin(), scenes.end());
    members.insert(members.end(), more.begin(), more.end());
    SceneArchive out = archiveOf(members);
    for (size_t i = 0; i < scenes.size(); ++i) {
        out.numbers.push_back(static_cast<int32_t>(i));
    }
    return out;
}

SceneArchive sampleSceneArchive() {
    // A shot on goal. Script points are relative to the request's grid origin: for the sample
    // placement's anchor cell (column 2, row 5), unmirrored, x' = 121.6 + x and
    // z' = -36.6 - z, so the points below stand the play before the +x goal (the scene
    // mirrors them with its placement). Node 0 counts the scene's frames to the placement's
    // end; node 1 keeps the ball at the striker's feet until the kick at script frame 36,
    // then shoots it into the goal at (545, 12, 0) within 14 frames.
    SceneDesc scene;
    scene.object = {
        sceneScript(ScriptKind::Object, "ID 1 FRAMEINIT FRAMEADD END"),
        sceneScript(ScriptKind::Object,
                    "ID 1 BALLINIT BALLWAITSET 36.0 BALLWAIT BALLP2P 0x0000FFFF 278.4 0.825 "
                    "-66.6 423.4 12.0 -36.6 14.0 0 0.0 0.25 0x00000000 0x01000000 1 BALLMOVE "
                    "END"),
    };
    // The cast: the striker (actor 0) and two of the acting side (3 and the first of group 1)
    // run their strides of common motion 0 (60 script frames each over 30), the others stand
    // at ease in motion 1 (120 script frames over 90).
    auto stride = [](const char* id, const char* at, int strides) {
        std::string s = std::string("ID ") + id + " PLAYERINIT";
        for (int i = 0; i < strides; ++i) {
            s += std::string(" PLAYERMOTION ") + at + " 0 0.0 60.0 30.0 0 WAITPLAYERMOTION";
        }
        return s + " PLAYERMOTION " + at + " 1 0.0 120.0 90.0 0 WAITPLAYERMOTION END";
    };
    auto idle = [](const char* id, const char* at) {
        return std::string("ID ") + id + " PLAYERINIT PLAYERMOTION " + at +
               " 1 0.0 120.0 90.0 0 WAITPLAYERMOTION END";
    };
    const std::string kPlaced[] = {
        stride("0x00000000", "273.4 -76.6 90.0", 2), idle("0x00000001", "178.4 -156.6 90.0"),
        idle("0x00000002", "218.4 53.4 60.0"),       stride("0x00000003", "128.4 -56.6 120.0", 3),
        idle("0x00000004", "78.4 3.4 90.0"),         stride("0x00010000", "348.4 -16.6 270.0", 3),
        idle("0x00010001", "308.4 -116.6 240.0"),
    };
    for (const std::string& text : kPlaced) {
        scene.object.push_back(sceneScript(ScriptKind::Object, text));
    }
    // Each node runs its own object stream. Node 0's first human channel takes the camera as
    // the ball is struck: from behind the striker (360, 30, 110; key points convert with the
    // opposite signs) it follows the ball into the net for 50 frames; every other channel ends.
    scene.nodes.resize(scene.object.size());
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        scene.nodes[i].object = static_cast<int32_t>(i);
    }
    scene.human = {sceneScript(ScriptKind::Human, "END"),
                   sceneScript(ScriptKind::Human,
                               "WAIT 35 CAMERAINITINFO_BALL 50 -238.4 30.0 146.5 1.0 -238.4 30.0 "
                               "146.5 1.0 100 SETCAMERA_GAZE CAMERAEND END")};
    scene.nodes[0].human[0] = 1;
    SceneImageDesc image;
    image.scenes = {scene};
    // The playback window: frames 10 to 80.
    const Bytes cues = sceneCueList({{0, 10, 0}, {1, 80, 0}});
    return sceneArchive({sceneMember(cues, sceneImage(image))}, {gzip(sampleOverridePack())});
}

Bytes sceneTextureImage(uint8_t fill) {
    return textureImage(16, 16, 3, 0x8000, fill);
}

Bytes overridePack(const std::vector<int16_t>& indexes, const std::vector<Bytes>& images,
                   int32_t count) {
    Bytes list(4 + 2 * indexes.size(), 0);
    putU32(list, 0,
           static_cast<uint32_t>(count == kCueCountOfEntries ? static_cast<int32_t>(indexes.size())
                                                             : count));
    for (size_t i = 0; i < indexes.size(); ++i) {
        putU16(list, 4 + 2 * i, static_cast<uint16_t>(indexes[i]));
    }
    return alignedPack({list, alignedPack(images)});
}

Bytes sampleOverridePack() {
    std::vector<Bytes> images;
    for (uint8_t f = 201; f <= 205; ++f) {
        images.push_back(sceneTextureImage(f));
    }
    return overridePack({3, 1141, 1142, -1, 7}, images);
}

Bytes scenePack(const Bytes& scnb, const std::vector<Bytes>& images) {
    return alignedPack({scnb, alignedPack(images)});
}

SceneGraphicFiles sceneGraphicFiles(const SceneArchive& scenes,
                                    const std::vector<int16_t>& memberTable,
                                    const std::vector<Bytes>& scenePacks) {
    SceneGraphicFiles out;
    std::vector<Bytes> base;
    for (uint8_t f = 1; f <= 29; ++f) {
        base.push_back(sceneTextureImage(f));
    }
    std::vector<Bytes> packs;
    for (const Bytes& p : scenePacks) {
        packs.push_back(gzip(p));
    }
    const SceneArchive images = archiveOf(packs);
    out.images = images.file;
    out.imageDirectory = images.directory;
    Bytes members(2 * memberTable.size(), 0);
    for (size_t i = 0; i < memberTable.size(); ++i) {
        putU16(members, 2 * i, static_cast<uint16_t>(memberTable[i]));
    }
    out.textures = alignedPack({alignedPack(base), scenes.directory, members, images.directory});
    return out;
}

SceneGraphicFiles sampleSceneGraphicFiles() {
    return sceneGraphicFiles(
        sampleSceneArchive(), {2},
        {scenePack(scnbBinary(ScnbDesc{}), {sceneTextureImage(101), sceneTextureImage(102)})});
}

Bytes sceneTableFile(int32_t frames) {
    PlacementDesc p;
    p.frames = frames;
    // A 3 x 3 cell grid: five roles of the acting side about the ball and two of the other
    // side (half cells {x0, y0, x1, y1}).
    p.kind = 1;
    p.width = 3;
    p.height = 3;
    p.x1 = 2;
    p.y1 = 2;
    p.side0 = {{1, 1, 1, 1}, {2, 2, 2, 2}, {1, 3, 1, 3}, {3, 2, 3, 2}, {2, 4, 2, 4}};
    p.side1 = {{4, 3, 4, 3}, {2, 5, 2, 5}};
    return alignedPack({sceneRowTable({{1, 0, 0}}), placementTable({p})});
}

Bytes sceneBallModelSet() {
    StadiumQuad ball;
    ball.centre[1] = -0.825f;
    ball.halfWidth = 0.825f;
    ball.height = 1.65f;
    ball.colour = kSceneBallColour;
    ball.passFlags = 0x101;  // the ball draws in the first pass, its shadow in the second
    StadiumQuad shadow;
    shadow.flat = true;
    shadow.halfWidth = 0.9f;
    shadow.height = 1.8f;
    shadow.colour = kSceneShadowColour;
    ResourceSetDesc d;
    for (const StadiumQuad& q : {ball, shadow}) {
        ModelImageDesc m;
        m.chunks = {stadiumPartChunk(1, q)};
        d.modelTextures.push_back({static_cast<uint16_t>(d.models.size())});
        d.models.push_back(modelImage(m));
        d.textures.push_back(
            textureImage(4, 4, 3, 0x8000, static_cast<uint8_t>(0x60 + d.models.size())));
    }
    // The common motions follow the textures (pack entries 5 on), each its own entry: ids 0
    // and 1, and the idle motions 25 (the other side's goalkeeper) and 28 (everyone else) of
    // the scenes' background people; the ids between name no motion.
    for (int32_t id = 0; id < kSceneCommonMotions; ++id) {
        const bool given = id <= 1 || id == 25 || id == 28;
        const auto entry =
            static_cast<uint32_t>(1 + d.models.size() + d.textures.size() + d.entries.size());
        d.motions.push_back({given ? entry : 0u, given ? 1u : 0u});
        if (given) {
            d.entries.push_back(sceneHumanMotion(id == 0 ? 0 : 1));
        }
    }
    return resourceSetPack(d);
}

namespace {

// An x-angle track of one node, linear keys {frame, angle}, looping over 0..length.
MotionTrackDesc angleTrack(int32_t node, float length,
                           std::initializer_list<std::pair<float, int32_t>> keys) {
    MotionTrackDesc t;
    t.kind = 0x800;
    t.keyType = 2 | 0x40000;
    t.target = node;
    t.loopStart = 0.0f;
    t.loopEnd = length;
    for (auto [frame, angle] : keys) {
        appendF32(t.keys, frame);
        appendU32(t.keys, static_cast<uint32_t>(angle));
    }
    return t;
}

}  // namespace

Bytes sceneHumanMotion(int32_t id) {
    MotionDesc m;
    m.flags = 0x1 | 0x40000;
    m.start = 0.0f;
    m.end = id == 1 ? kSceneIdleFrames : kSceneStrideFrames;
    const float n = m.end;
    if (id == 0) {
        // Tracks sorted by node.
        m.tracks = {
            angleTrack(4, n, {{0, 3000}, {15, -3000}, {30, 3000}}),
            angleTrack(7, n, {{0, -3000}, {15, 3000}, {30, -3000}}),
            angleTrack(14, n, {{0, -4000}, {15, 4000}, {30, -4000}}),
            angleTrack(15, n, {{0, 0}, {7.5f, 0}, {15, 5000}, {22.5f, 2000}, {30, 0}}),
            angleTrack(18, n, {{0, 4000}, {15, -4000}, {30, 4000}}),
            angleTrack(19, n, {{0, 5000}, {7.5f, 2000}, {15, 0}, {22.5f, 0}, {30, 5000}}),
        };
    } else if (id == 1) {
        m.tracks = {
            angleTrack(4, n, {{0, 600}, {30, -600}, {60, 600}}),
            angleTrack(7, n, {{0, -600}, {30, 600}, {60, -600}}),
        };
    }
    ModelImageDesc d;
    d.chunks.push_back(motionChunk(m));
    return modelImage(d);
}

namespace {

void putFloat(Bytes& b, size_t at, float f) {
    std::memcpy(&b[at], &f, 4);
}

}  // namespace

Bytes cameraKeyTable(const std::vector<CameraEyeKey>& eyes,
                     const std::vector<CameraTargetKey>& targets) {
    Bytes b(4 + 20 * eyes.size() + 16 * targets.size(), 0);
    putU16(b, 0, static_cast<uint16_t>(eyes.size()));
    putU16(b, 2, static_cast<uint16_t>(targets.size()));
    size_t at = 4;
    for (const CameraEyeKey& e : eyes) {
        putU16(b, at, static_cast<uint16_t>(e.time));
        putU16(b, at + 2, static_cast<uint16_t>(e.cut));
        putFloat(b, at + 4, e.x);
        putFloat(b, at + 8, e.y);
        putFloat(b, at + 12, e.z);
        putU16(b, at + 16, static_cast<uint16_t>(e.fov));
        putU16(b, at + 18, static_cast<uint16_t>(e.roll));
        at += 20;
    }
    for (const CameraTargetKey& t : targets) {
        putU16(b, at, static_cast<uint16_t>(t.time));
        putU16(b, at + 2, static_cast<uint16_t>(t.cut));
        putFloat(b, at + 4, t.x);
        putFloat(b, at + 8, t.y);
        putFloat(b, at + 12, t.z);
        at += 16;
    }
    return b;
}

}  // namespace stdfix
