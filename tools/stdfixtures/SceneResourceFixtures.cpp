#include "tools/stdfixtures/SceneResourceFixtures.h"

#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/SceneFixtures.h"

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

SceneArchive sceneArchive(const std::vector<Bytes>& scenes) {
    std::vector<Bytes> members = {alignedPack({})};
    members.insert(members.end(), scenes.begin(), scenes.end());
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
    for (size_t i = 0; i < scenes.size(); ++i) {
        out.numbers.push_back(static_cast<int32_t>(i));
    }
    return out;
}

SceneArchive sampleSceneArchive() {
    SceneDesc scene;
    scene.object = {sceneScript(ScriptKind::Object, "ID 1 WAIT 90 END")};
    scene.nodes.resize(1);
    SceneImageDesc image;
    image.scenes = {scene};
    const Bytes cues = sceneCueList({{0, 10, 0}, {1, 80, 0}});
    return sceneArchive({sceneMember(cues, sceneImage(image))});
}

Bytes sceneTableFile() {
    PlacementDesc p;
    p.frames = 30;
    return alignedPack({sceneRowTable({{1, 0, 0}}), placementTable({p})});
}

}  // namespace stdfix
