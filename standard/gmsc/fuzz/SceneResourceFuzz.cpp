// Scene resource data from untrusted bytes: cue lists, archive directories, the image slots'
// packs with their override lists, camera key tables, a scene member's header as the
// controller reads it into a scene record, and an event scene's object items. Whatever the bytes,
// nothing is read outside them and every count stays inside what they hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/ByteOrder.h"
#include "standard/core/MemoryManager.h"
#include "standard/gmsc/GmscSceneResource.h"
#include "standard/gmsc/SceneDrawables.h"
#include "standard/gmsc/SceneProp.h"
#include "standard/gmsc/gmmsg.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/gmsc/gmsc_pack.h"
#include "standard/gmsc/lib_camera.h"
#include "standard/sys/DataPack.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/SceneResourceFixtures.h"

namespace {

// Feeds one input to one group of scene resource readers: the first byte modulo 6 picks the group
// and the remaining bytes are its whole buffer. The check functions call the readers and compare
// what comes back with the buffer's size, and a result that could not have come from those bytes
// prints a message and aborts. fuzzSeeds builds its starting inputs with the same leading byte, so
// its numbers and the switch in LLVMFuzzerTestOneInput have to change together. Only the cue check
// sets up the platform and a heap, once per process.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "SceneResourceFuzz: %s\n", what);
    std::abort();
}

// The mode goes in front because LLVMFuzzerTestOneInput strips exactly one byte before it calls a
// check.
std::vector<uint8_t> Tagged(uint8_t mode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out = {mode};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

void FuzzCues(const uint8_t* data, uint32_t size) {
    for (int32_t kind = 0; kind < 4; ++kind) {
        // The starts include a negative one and values on both sides of 32, the highest camera cue
        // index accepted further down.
        for (int32_t start : {-1, 0, 5, 31, 32, 40}) {
            FindCue(data, size, kind, start);
        }
    }
    int32_t first = 0;
    int32_t last = 0;
    GetCueRange(data, size, &first, &last);
    // A last of -1 is accepted as a result of its own; otherwise last must be at least 1, so 0
    // fails.
    if (first < 0 || (last < 1 && last != -1)) {
        Fail("a cue range out of its bounds");
    }
    // The list's camera cues applied to a camera that plays, up to a late frame.
    static bool memory = [] {
        // The initialiser of the static runs on the first input only, so later inputs share this
        // heap and the instance heap stays pushed.
        host::resetPlatform();
        GetMemoryManager().Init();
        MemPushHeap(MemRootHeap(kHeapInstance));
        return true;
    }();
    (void)memory;
    GmscCamera* camera = gmsc_camera_create();
    if (camera == nullptr) {
        return;
    }
    const float point[3] = {0.0f, 0.0f, 0.0f};
    const float distance = 100.0f;
    GmscCameraArg args[7] = {};
    // The arguments hold addresses of locals, which stay in scope until the camera is destroyed at
    // the end of the function.
    args[0].point = point;
    args[1].point = &distance;
    gmsc_camera_set_mode(camera, GMSC_CAMERA_CHASE, -1, args, 0);
    GmscPlayRecord record{};
    // Starting below 0 makes the first step responsible for bringing the index into range; the
    // same index then carries on through the later frames.
    int32_t index = -3;
    for (float frame : {0.0f, 100.0f, 1e9f}) {
        record.SetFloat(gmsc_play::kFrame, frame);
        StepSceneCameraCues(camera, &record, data, size, &index);
        // A list is a 4-byte head and 12 bytes a cue: in 40 bytes an index of 3 fits exactly (4 +
        // 36) and 4 fails. Index 0 always passes.
        if (index < 0 || index > 32 ||
            (size >= 4 && 4 + 12 * static_cast<uint32_t>(index) > size && index != 0)) {
            Fail("a camera cue index past the list");
        }
        gmsc_camera_update(camera, 0);
    }
    gmsc_camera_destroy(camera);
}

void FuzzDirectory(const uint8_t* data, uint32_t size) {
    const uint32_t count = size >= 4 ? LeU32(data, 0) : 0;
    // The members are 64-bit so that a count of 0xFFFFFFFF, or a count of 0 less 1, does not wrap.
    for (int64_t m : {int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{count} - 1, int64_t{count}}) {
        const int64_t n = GmscArchiveMemberSize(data, size, m);
        // A negative size is a refusal and needs no check. A size is allowed only when the whole
        // directory fits: 3 members need 16 + 12 = 28 bytes.
        if (n >= 0 && (m < 0 || m >= count || 16 + 4 * static_cast<uint64_t>(count) > size)) {
            Fail("a member size read outside the directory");
        }
    }
}

void FuzzSlotPack(const uint8_t* data, uint32_t size) {
    if (!DataPack::Check(data, size)) {
        return;
    }
    uint32_t listSize = 0;
    uint32_t setSize = 0;
    const uint8_t* list = GmscPackEntry(data, 0, &listSize);
    const uint8_t* set = GmscPackEntry(data, 1, &setSize);
    if ((list != nullptr && list + listSize > data + size) ||
        (set != nullptr && set + setSize > data + size)) {
        Fail("an entry runs past the pack");
    }
    const int32_t n = GmscOverrideCount(list, listSize);
    // An override takes 2 bytes after a 4-byte head, so 3 of them need a list of 10 bytes.
    if (n < 0 || (n > 0 && 4 + 2 * static_cast<uint64_t>(n) > listSize)) {
        Fail("an override count past its list");
    }
    int32_t sum = 0;
    for (int32_t j = 0; j < n; ++j) {
        // The sum is not used; adding it up reads each counted override, and with a count of 0 a
        // null list is left alone.
        sum += LeI16(list, 4 + 2 * j);
    }
    (void)sum;
}

void FuzzKeys(const uint8_t* data, uint32_t size) {
    MotionCameraBlend m;
    m.Start(data, size);
    float v[3];
    // The times run from before the start to far past an ordinary table; no value is checked, only
    // that the reads stay in bounds.
    for (float t : {-5.0f, 0.0f, 7.5f, 100.0f, 40000.0f}) {
        m.SetTime(t);
        m.Eye(v);
        m.Target(v);
        m.Fov();
        m.Roll();
    }
}

void FuzzSceneHeader(const uint8_t* data, uint32_t size) {
    if (!DataPack::Check(data, size)) {
        return;
    }
    uint32_t cueBytes = 0;
    uint32_t cutBytes = 0;
    const uint8_t* cues = GmscPackEntry(data, 0, &cueBytes);
    const uint8_t* cuts = GmscPackEntry(data, 2, &cutBytes);
    int32_t record[196] = {};
    int32_t entry[86] = {};
    entry[5] = entry[6] = -1;
    gmsc_read_scene_header(record, entry, cues, cueBytes, cuts, cutBytes);
    // Each cut is 4 bytes, so the most allowed, 34, needs 136 bytes of list.
    if (record[60] < 0 || record[60] > 34 || 4 * static_cast<uint64_t>(record[60]) > cutBytes) {
        Fail("a cut list count past its list or its record");
    }
    if (record[5] < 0) {
        Fail("a playback window before the scene");
    }
}

}  // namespace

void FuzzPropItems(const uint8_t* data, uint32_t size) {
    GmscPropItem item;
    int32_t n = 0;
    // The loop ends at the first refused index, which makes n the number of items accepted; 55
    // bytes must give 2, as the last 7 are no whole item.
    while (GmscReadPropItem(data, size, n, &item) != 0) {
        ++n;
    }
    if (static_cast<uint32_t>(n) != size / 24 || GmscReadPropItem(data, size, -1, &item) != 0) {
        Fail("object items read past their bytes");
    }
}

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    seeds.push_back(Tagged(0, stdfix::sceneCueList({{0, 10, 0}, {1, 80, 0}, {2, 5, 1}})));
    seeds.push_back(Tagged(0, stdfix::sceneCueList({{1, 3, 0}}, 40)));
    const stdfix::SceneArchive archive = stdfix::sampleSceneArchive();
    seeds.push_back(Tagged(1, archive.directory));
    seeds.push_back(Tagged(2, stdfix::sampleOverridePack()));
    seeds.push_back(Tagged(2, stdfix::overridePack({5, 6}, {stdfix::sceneTextureImage(1)}, 900)));
    seeds.push_back(
        Tagged(3, stdfix::cameraKeyTable({{0, 0, 1, 2, 3, 30, 0}, {10, 1, 4, 5, 6, 40, 10}},
                                         {{0, 0, 7, 8, 9}})));
    // Read as little-endian words these are 3, 0x11000000, 0x22000000 and 0; they go in as entry
    // 2, where FuzzSceneHeader looks for cuts.
    std::vector<uint8_t> cuts(4 * 4, 0);
    cuts[0] = 3;
    cuts[7] = 0x11;
    cuts[11] = 0x22;
    seeds.push_back(Tagged(4, stdfix::alignedPack({stdfix::sceneCueList({{0, 4, 0}, {4, 9, 0}}),
                                                   stdfix::Bytes(8, 0), cuts})));
    seeds.push_back(Tagged(5, stdfix::Bytes(2 * 24 + 7, 0x41)));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no mode byte, and the upper limit is 1 MiB.
    if (size < 1 || size > 0x100000) {
        return 0;
    }
    // An exact copy, so a read past the bytes is caught.
    std::vector<uint8_t> body(data + 1, data + size);
    const auto bytes = static_cast<uint32_t>(body.size());
    // With only a mode byte the readers get a null pointer and a size of 0.
    const uint8_t* p = body.empty() ? nullptr : body.data();
    switch (data[0] % 6) {
        case 0:
            FuzzCues(p, bytes);
            break;
        case 1:
            FuzzDirectory(p, bytes);
            break;
        case 2:
            FuzzSlotPack(p, bytes);
            break;
        case 3:
            FuzzKeys(p, bytes);
            break;
        case 4:
            FuzzSceneHeader(p, bytes);
            break;
        default:
            FuzzPropItems(p, bytes);
            break;
    }
    return 0;
}
