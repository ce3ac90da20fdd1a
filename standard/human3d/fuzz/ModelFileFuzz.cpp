// Model file images from untrusted bytes: whatever they hold, the finders read and write only
// inside the image, and a relocated image relocates the same way again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/human3d/ModelFile.h"
#include "standard/wq/wqNode.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/ModelFixtures.h"

// Each input is placed between guard areas of guest memory and passed to the finders in turn, all
// working on the same image, which the first call may relocate in place. An object search is
// repeated to show that relocation is stable, and a motion that is found is also sampled. The
// guards are compared last, so they cover every earlier call. One seed holds an object and a part,
// the other a motion.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    stdfix::ModelChunk object;
    object.magic = "WUOB";
    object.body = stdfix::Bytes(16, 0);
    stdfix::putU32(object.body, 4, 8);
    // Lists the word at body offset 4 as a pointer; it was set to 8 above, inside the 16-byte
    // body.
    object.pointers = {4};
    stdfix::ModelChunk end;
    end.magic = "WEND";
    end.body = stdfix::Bytes(4, 0);
    stdfix::ModelChunk part = object;
    part.magic = "WUNT";
    stdfix::ModelImageDesc d;
    d.chunks = {object, part, end};
    stdfix::MotionDesc motion;
    stdfix::MotionTrackDesc track;
    track.kind = 0x3800 | 0x10;
    track.keyType = 2 | 0x20000;
    for (int16_t v : {0, 1, 2, 3, 10, 4, 5, 6}) {
        stdfix::appendI16(track.keys, v);
    }
    motion.tracks = {track};
    stdfix::ModelImageDesc m;
    m.chunks = {stdfix::motionChunk(motion), end};
    return {stdfix::modelImage(d), stdfix::modelImage(m)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        host::resetPlatform();
        ready = true;
    }
    if (size > 0x10000) {
        return 0;
    }
    // The image sits at the end of a guarded guest window so that a read past it is seen.
    constexpr uint32_t kWindow = guest::kUserBase + 0x100000;
    uint8_t* window = guest::toHost<uint8_t>(kWindow);
    std::memset(window, 0xA5, 0x30000);
    uint8_t* image = window + 0x10000;
    if (size != 0) {
        std::memcpy(image, data, size);
    }
    uint32_t n = static_cast<uint32_t>(size);
    const void* root = nullptr;
    int found = ModelFile::FindObject(&root, image, n);
    // A root may be null, but otherwise must lie from image up to, not including, image + n.
    if (root != nullptr && (root < image || root >= image + n)) {
        std::fprintf(stderr, "ModelFileFuzz: root outside the image\n");
        std::abort();
    }
    // Taken after the first search, so the comparison is between the relocated image and the
    // result of relocating it again, not with the raw input.
    std::vector<uint8_t> once(image, image + n);
    const void* again = nullptr;
    if (ModelFile::FindObject(&again, image, n) != found || again != root ||
        (n != 0 && std::memcmp(once.data(), image, n) != 0)) {
        std::fprintf(stderr, "ModelFileFuzz: second relocation changed the image\n");
        std::abort();
    }
    ModelFile::FindMotion(&root, image, n);
    if (root != nullptr) {
        // A motion that is found samples inside the image: 4 nodes, at a few times.
        auto* set = guest::toHost<WqNodeSet>(kWindow + 0x31000);
        // The node set and its nodes lie above the 0x30000 patterned bytes, so filling them leaves
        // the guards untouched.
        std::memset(set, 0, sizeof *set);
        set->nodeCount = 4;
        set->nodes = kWindow + 0x31100;
        std::memset(guest::toHost(set->nodes), 0, 4 * sizeof(WqNode));
        WqPose poses[4];
        const auto* motion = static_cast<const WqMotion*>(root);
        // The times cover one before the start, the start itself, one between whole frames and one
        // far along.
        for (float t : {-3.0f, 0.0f, 2.5f, 1000.0f}) {
            wqMotionSampleAll(poses, set, motion, t);
        }
    }
    ModelFile::FindWuntRecord(&root, image, n);
    ModelFile::FindWumeRecord(&root, image, n);
    // The upper guard begins right after the n image bytes, so an overrun of a single byte is
    // seen.
    for (uint32_t i = 0; i < 0x10000; ++i) {
        if (window[i] != 0xA5 || image[n + i] != 0xA5) {
            std::fprintf(stderr, "ModelFileFuzz: write outside the image\n");
            std::abort();
        }
    }
    return 0;
}
