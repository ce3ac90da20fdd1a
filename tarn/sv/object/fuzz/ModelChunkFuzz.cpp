// Model, light, shape-target, morph-motion, node-motion and the other motion chunks over
// arbitrary bytes: every loader must refuse bad data cleanly, and what loads must pose,
// evaluate and build its node matrices reading only what it was given.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/model/SvModelDraw.h"
#include "tarn/sv/model/SvModelUpdate.h"
#include "tarn/sv/motion/SvCameraData.h"
#include "tarn/sv/motion/SvMotionChunk.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvMorph.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/fuzz/ObjectFuzzHeap.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/MotionBuilder.h"

using namespace tarnfix;

namespace {

// Largest input taken, 262144 bytes; both guest buffers have 4096 bytes more, so a copy of any
// accepted input fits.
constexpr size_t kCapacity = 1u << 18;

// State shared by all inputs. Members are built in declaration order, base before the buffers, and
// the constructor body runs with scratch already at full size.
struct World {
    ObjectFuzzHeap base{size_t(8u << 20)};
    GuestBuffer input{kCapacity + 4096};
    GuestBuffer copy{kCapacity + 4096};
    std::vector<uint8_t> scratch = std::vector<uint8_t>(256 * 1024);
    World() {
        SvVertexFormatsInit();
        SvScratchInit(scratch.data(), uint32_t(scratch.size()));
    }
};

// Built on the first input that passes the size check and kept from then on, so set-up is paid for
// once.
World& world() {
    static World w;
    return w;
}

MotionSpec turn() {
    MotionSpec m;
    m.channels = {poseChannel({{0.0f, {0, 0, 0, 0, 0, 0, 1}}, {30.0f, {1, 2, 3, 0, 1, 0, 1}}}),
                  poseChannel({{0.0f, {0, 1, 0, 0, 0, 0, 1}}}, 0xC802)};
    m.ids = {id16(2, 7)};
    return m;
}

}  // namespace

// Whole chunks for the fuzzer to start from, since random bytes would seldom pass the tree check.
// Models and motions come in more than one form, so mutations also begin near the mesh and weight
// data.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    LodSpec two = twoBoneBox();
    two.ids = {id16(2, 7)};
    // The mesh form: two nodes, each mesh a list entry whose primitive list names palette
    // pairs.
    LodSpec meshed = meshSquare(1);
    meshed.nodes.resize(2);
    meshed.nodes[0].recordFlags = meshed.nodes[1].recordFlags = 0x20000000;
    meshed.nodes[1].vectors = {{-1, -1, 0, 1}, {1, 1, 0, 1}};
    meshed.meshes[0].lists[0][0].prims[0].pairs = {{0, 0}, {1, 1}};
    // Copied once the pairs are in place, so the second mesh names both of them too.
    meshed.meshes.push_back(meshed.meshes[0]);
    MotionSpec weighted = turn();
    weighted.flags |= 1u << 30;
    weighted.weightMasks = {3};
    ChannelSpec w;
    w.mask = 0xC000000000000000ull;
    w.bases = {0.5f, 0.25f};
    weighted.weightRecords = {w};
    const Id16 a = id16(0, 0x41);
    MaterialMotionSpec material;
    material.meshes = {{{{0, -1}, {1}, {}}}};
    material.materialTracks = {{0, {0}}, {-1, {-1, 0}}};
    material.layerTracks = {{0x1C000000u, 0, 0}};
    material.materialSets = {{constant(20, 0.5f)}};
    material.layerSets = {{constant(1, 2.0f)}};
    material.matrixSets = {{constant(0, 0.5f), constant(5, 1.0f), constant(8, 2.0f)}};
    return {
        build(hmmt(material), false),
        build(hmdl({two, twoBoneBox()}), false),
        build(hmdl({meshed}), false),
        build(hmot(turn()), false),
        build(hmot(weighted), false),
        build(hlit(1, {0, -1, 0, 0}, {1, 4, 1, 2}, {1, 1, 1, 1}, {0, 0, 0, 1}), false),
        build(hshp(0x81000100, &a), false),
        build(hmrp({hshp(0x81000100, &a)}, {a}, 60.0f, {{{0, 10, 20}, {0, 0.5f, 1}}}), false),
        build(motionChunk("HLMT", "SVLM", 20,
                          {constant(0, 1), curved(4, 0, {1, 0, {5, 9}, {0, 1, -2}, {}}),
                           curved(5, 1, {3, 6, {}, {}, {64, -64, 12}})}),
              false),
        build(motionChunk("HCMT", "SVCM", 8,
                          {curved(2, 10, {2, 10, {}, {}, {0, 1024, 2048}}), constant(19, 3)}),
              false),
    };
}

// Copies the input, checks its tree, tries the loaders on it and then exercises what loaded. Every
// path returns 0; a failure shows as a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The lower bound makes sure a whole version 0 header is there before the bytes are treated as
    // a chunk.
    if (size > kCapacity || size < kSvChunkHeaderSizeV0)
        return 0;
    World& w = world();
    uint8_t* base = w.input.data();
    // Loaders write into the chunk when they fix it up, and a fuzz target must not change its
    // input.
    std::memcpy(base, data, size);
    auto* c = reinterpret_cast<SvChunkHeader*>(base);
    // The tree check that loaders run before anything reads the chunk.
    if (!SvChunkCheckTree(c, size))
        return 0;
    auto* model = new SvModel(c, 0);
    auto* motion = new SvMotion(c);
    auto* light = new SvLight(c, 5);
    auto* morphMotion = new SvMorphMotion(c);
    {
        // Plain records load from a fresh copy (the objects above fixed up their own).
        std::memcpy(w.copy.data(), data, size);
        auto* again = reinterpret_cast<SvChunkHeader*>(w.copy.data());
        SvShapeTarget shape;
        SvShapeTarget::Load(&shape, again);
        SvLightData l;
        SvLightData::Load(&l, again);
    }
    // The motion chunk loaders, each on a fresh copy: what loads evaluates past its ends.
    auto fresh = [&]() {
        // Each call writes over the same buffer, so whatever an earlier loader handed back must be
        // finished with before the next call.
        std::memcpy(w.copy.data(), data, size);
        return reinterpret_cast<SvChunkHeader*>(w.copy.data());
    };
    {
        const SvMotionHeader* m = nullptr;
        SvLightData l{};
        if (SvLightMotionLoad(&m, fresh()))
            for (float t : {-3.0f, 0.0f, 7.5f, 70000.0f}) {
                // Time -3 is evaluated as kind 1 and the other times as kind 4, so one chunk meets
                // both kinds.
                l.kind = t < 0 ? 1 : 4;
                SvLightMotionEval(&l, m, t);
            }
        SvCameraData cam;
        if (SvCameraMotionLoad(&m, fresh()))
            for (float t : {-3.0f, 0.0f, 7.5f, 70000.0f})
                SvCameraMotionEval(&cam, m, t);
        float screen[kSvScreenRecordWords];
        if (SvScreenMotionLoad(&m, fresh()))
            for (float t : {0.0f, 70000.0f})
                SvScreenMotionEval(screen, m, t);
        if (SvCameraDataLoad(&cam, fresh())) {
            SvMatrix v;
            SvCameraDataBuildView(&v, &cam);
        }
        SvMotionRef ref;
        SvMotionLoad(&ref, fresh());
        SvMaterialMotionLoad(&ref, fresh());
    }
    std::vector<SvObject*> made = {model, motion, light, morphMotion};
    if (model->IsCreated()) {
        auto* o = new SvModelObject(model);
        made.push_back(o);
        if (motion->IsCreated()) {
            o->SetMotion(motion);
            // The same motion serves as base and overlay, so an overlay at half weight needs no
            // second chunk.
            o->overlayMotion = motion;
            o->overlayWeight = 0.5f;
        }
        // Against keys at 0 and 30, as turn makes, these are the first key, a point between the
        // two, one past the last and one before the first.
        for (float f : {0.0f, 12.5f, 31.0f, -4.0f}) {
            o->SetFrame(f);
            SvMatrix m;
            for (int i = 0; i < o->GetNodeCount() && i < 64; ++i)
                o->CopyNodeMatrix(&m, i);
            // Reaches the last node even where the cap of 64 cut the loop short: with 200 nodes
            // the loop ends at 63 and this asks for 199.
            o->ComputeNodeMatrix(&m, o->GetNodeCount() - 1);
        }
        if (motion->IsCreated()) {
            o->SetMotion(nullptr);
            o->SetMotion(motion);
            o->SetBlendWeight(0.5f);
            o->overlayNode = 1;
            SvMatrix m;
            o->CopyNodeMatrix(&m, 0);
        }
        // A level with mesh records updates its instance work from the data alone.
        if (SvModelHasMeshes(&model->data, 0)) {
            std::vector<uint8_t> block(SvModelItemWorkSize(&model->data, 0) + 16);
            // Rounds the address up to a multiple of 16: one ending in 8 moves on by 8 bytes. At
            // most 15 bytes are skipped, so the 16 extra ones keep the full work size inside the
            // block.
            auto* work = reinterpret_cast<SvModelWorkHeader*>(
                (reinterpret_cast<uintptr_t>(block.data()) + 15) & ~uintptr_t(15));
            SvMatrix root;
            SvMtxIdentity(&root);
            root.m[3][2] = -10.0f;
            SvModelUpdateItem(work, &model->data, 0, nullptr, 0, model->BindInverse(),
                              model->nodeCount, &root, 1);
        }
        auto* morph = new SvMorph(model, 4);
        made.push_back(morph);
        // Against the seed's keys at 0, 10 and 20, -10 lies before the first, 15.5 between two and
        // 70 past the last.
        if (morph->IsCreated() && morphMotion->IsCreated())
            for (float f : {-10.0f, 0.0f, 15.5f, 70.0f})
                morphMotion->Evaluate(morph, f);
        // The list is deleted front to back, so the model goes before this object, which must not
        // still hold it by then.
        o->SetModel(nullptr);
    }
    if (motion->IsCreated()) {
        SvJointPose key;
        SvMatrix m;
        // For the two channels turn builds, indexes 0 and 1 exist, so -1 and 2 ask just outside
        // both ends.
        for (int t = -1; t < 3; ++t) {
            motion->GetNodeKeyAt(&key, t, 3.0f);
            motion->GetNodeMatrixAt(&m, t, 3.0f);
        }
    }
    for (SvObject* o : made)
        delete o;
    // Runs after the deletes, so the manager updates with this input's objects gone and before the
    // next input arrives.
    SvObjectManager::Update();
    return 0;
}
