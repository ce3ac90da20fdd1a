// CLUT files and surfaces, camera, camera-motion, screen and screen-motion chunks over arbitrary
// bytes: every object must refuse bad data cleanly and read only what it was given.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/SvScreenMotion.h"
#include "tarn/sv/object/fuzz/ObjectFuzzHeap.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/ScreenMotionBuilder.h"

using namespace tarnfix;

namespace {

// Longest input taken, 262144 bytes. The input buffer is 4096 bytes larger, so a copy of any
// length up to this limit fits.
constexpr size_t kCapacity = 1u << 18;

// Members are built in declaration order, so the default heap and the object manager in `base` are
// up before the constructor body creates the CLUT system.
struct World {
    ObjectFuzzHeap base{size_t(8u << 20)};
    GuestBuffer input{kCapacity + 4096};
    World() {
        SvClutSystem::ClearInstance();
        SvClutSystem::Create(nullptr);
    }
};

// Built on the first call and kept for the process, so every input runs on the same heap and
// managers and has to give back what it made.
World& world() {
    static World w;
    return w;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {
        build(hclt({hcsf(gimPalette(3, std::vector<uint32_t>(16, 7))),
                    hcsf(gimPalette(1, std::vector<uint32_t>(256, 9)))}),
              false),
        build(hcsf(gimPalette(3, std::vector<uint32_t>(16, 1))), false),
        build(hcam({0, 0, 5, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0.5f, 1, 0, 0, 0, 0}), false),
        build(hcmt(0xFFF0000000000000ull, {1, 2, 3, 1, 4, 5, 6, 1, 0, 1, 0, 1}), false),
        build(hscr(1, -1, -100, 240, 136, 1, 1, 0), false),
        build(hscm(10, {curved(1, 0.5f, {1, 0, {}, {0, 1, 2}, {}}),
                        curved(4, 3.0f, {2, 8, {4, 9}, {}, {256, -512, 77}}), constant(8, 1)}),
              false),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Comes before the copy and the tree check: the upper bound keeps the memcpy inside the
    // buffer, the lower one guarantees a whole version 0 header to read.
    if (size > kCapacity || size < kSvChunkHeaderSizeV0)
        return 0;
    World& w = world();
    uint8_t* base = w.input.data();
    std::memcpy(base, data, size);
    auto* c = reinterpret_cast<SvChunkHeader*>(base);
    // The tree check that loaders run before anything reads the chunk.
    if (!SvChunkCheckTree(c, size))
        return 0;
    std::vector<SvObject*> made;
    // One chunk goes to every loader whatever its tag, so a camera file also tests how the CLUT
    // and screen loaders turn down a foreign kind.
    made.push_back(new SvClut(c));
    made.push_back(new SvClutSurface(c));
    made.push_back(new SvCamera(c));
    auto* motion = new SvCameraMotion(c);
    made.push_back(motion);
    auto* cam = new SvCamera;
    made.push_back(cam);
    // Runs even when the motion failed to load; a failed motion has to be turned away by the call
    // itself.
    cam->ApplyMotion(motion);
    cam->ApplyMotionRelative(motion);
    auto* screen = new SvScreen(c);
    made.push_back(screen);
    auto* screenMotion = new SvScreenMotion(c);
    made.push_back(screenMotion);
    // Against a motion that ends at frame 10, as in the last seed, these are the start, a point
    // between whole frames and a time far past the end. 0x1F sets all five low flag bits.
    for (float t : {0.0f, 3.5f, 1000.0f}) {
        screenMotion->SetFrame(t);
        screen->ApplyMotion(screenMotion, 0x1F);
    }
    for (SvObject* o : made)
        o->Release();
    // Release only queues an object. CLUT units outlive the first update after it, so a second one
    // is needed to free them before the next input.
    SvObjectManager::Update();
    SvObjectManager::Update();
    return 0;
}
