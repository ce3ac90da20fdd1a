// A match-sized frame of the 3D library on its hot path: 23 prepared objects of 20 items with
// 20-matrix palettes (the fast routine) and 40 skinned streamed objects expanded into list
// memory. "x_30fps" is how many such frames fit in one 30 Hz frame; "list_bytes" is the list
// the frame writes. The second benchmark runs that list on the software GE.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/ge/bench/GeBenchScreen.h"
#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/human3d/ModelFile.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqTexture.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace {

using stdfix::Bytes;

// The regions are laid out by hand and must not overlap. The list ends at offset 0x00700000, below
// the models at 0x00800000, and the models and the display objects have 2 MiB each before the next
// region starts. Raising the object counts or the list size means checking these gaps again.
constexpr uint32_t kList = guest::kUserBase + 0x00100000;
constexpr uint32_t kListSize = 0x00600000;
constexpr uint32_t kModels = guest::kUserBase + 0x00800000;
constexpr uint32_t kDls = guest::kUserBase + 0x00A00000;
constexpr uint32_t kTable = guest::kUserBase + 0x00C00000;
constexpr uint32_t kTexture = guest::kUserBase + 0x00C10000;
constexpr int kPrepared = 23, kItems = 20, kStreamed = 40;

// Appends the bit pattern of the float, so that vertex data can be built in the same byte buffer
// as integer words.
void PutFloat(Bytes& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    stdfix::appendU32(b, u);
}

// Copies a model image to the guest address in `*at` and returns the object found inside that
// copy. The pointer stays good only while those bytes are left alone, so `*at` moves past the
// image, rounded up to 64 bytes: a 100-byte image advances it by 128.
const WqObject* Load(const stdfix::ModelObjectDesc& d, uint32_t* at) {
    stdfix::ModelImageDesc image;
    image.chunks = {stdfix::modelObjectChunk(d)};
    Bytes bytes = stdfix::modelImage(image);
    void* host = guest::toHost(*at);
    std::memcpy(host, bytes.data(), bytes.size());
    *at += (static_cast<uint32_t>(bytes.size()) + 63) & ~63u;
    const void* root = nullptr;
    ModelFile::FindObject(&root, host, static_cast<uint32_t>(bytes.size()));
    return static_cast<const WqObject*>(root);
}

// 20 rigid meshes, each a strip of 24 textured, lit vertices under its own node matrix.
stdfix::ModelObjectDesc PreparedModel() {
    stdfix::ModelObjectDesc d;
    d.objectFlags = 1;
    d.paletteCount = kItems;
    d.materials = {stdfix::ModelMaterialDesc{}};
    stdfix::ModelVertexListDesc v;
    // Float texture coordinates, normals and positions: 2 + 3 + 3 floats are 32 bytes, which is
    // the stride below.
    v.vertexType = 3 | 3 << 5 | 3 << 7;
    v.stride = 32;
    v.strips = {24};
    for (int i = 0; i < 24; ++i) {
        // Successive vertices zigzag between y = 0 and y = 0.1 and step x by 0.05 after each pair:
        // (0, 0), (0, 0.1), (0.05, 0), up to (0.55, 0.1). As a strip this is a flat band of 22
        // triangles.
        const float x = static_cast<float>(i / 2) * 0.05f, y = static_cast<float>(i % 2) * 0.1f;
        // The order is fixed by the GE vertex layout: u and v, the normal (0, 0, 1), then the
        // position, shifted left by 0.3.
        for (float f : {x, y, 0.0f, 0.0f, 1.0f, x - 0.3f, y, 0.0f}) {
            PutFloat(v.vertices, f);
        }
    }
    d.vertexLists = {v};
    stdfix::ModelSubObjectDesc s;
    s.flags = 0x101;
    for (int i = 0; i < kItems; ++i) {
        stdfix::ModelMeshDesc m;
        // A different node and matrix for each mesh, so that no two neighbouring meshes can share
        // a matrix. The palette count above has to cover the highest index, 19.
        m.node = static_cast<uint32_t>(i);
        m.matrix = static_cast<uint32_t>(i);
        s.meshes.push_back(m);
    }
    d.subobjects = {s};
    return d;
}

// A player-sized skinned stream: 200 elements with normals and four weights over 8 bones,
// 10 strips of 40 vertices with texture coordinates.
stdfix::ModelObjectDesc StreamedModel() {
    stdfix::ModelVertexListDesc v;
    v.type = 0x10000;
    Bytes elements, uvs;
    for (int e = 0; e < 200; ++e) {
        // 200 steps of 0.0314 make about one full turn, while y climbs from -0.9 to 0.891, so the
        // elements wind up a tube of radius 0.2. The normal is the unit vector pointing outwards
        // from its axis.
        const float a = static_cast<float>(e) * 0.0314f;
        for (float f : {0.2f * std::cos(a), static_cast<float>(e) * 0.009f - 0.9f,
                        0.2f * std::sin(a), std::cos(a), 0.0f, std::sin(a)}) {
            PutFloat(elements, f);
        }
        for (int p = 0; p < 4; ++p) {
            // Each run of 25 elements starts at its own bone and takes the next three, wrapping at
            // 8: element 199 uses bones 7, 0, 1 and 2. The weights 0.7 + 3 x 0.1 add up to 1, so
            // blending does not scale the mesh.
            stdfix::appendU32(elements, static_cast<uint32_t>((e / 25 + p) % 8));
            PutFloat(elements, p == 0 ? 0.7f : 0.1f);
        }
        PutFloat(uvs, static_cast<float>(e % 20) / 20.0f);
        PutFloat(uvs, static_cast<float>(e / 20) / 10.0f);
    }
    v.slots[0] = {0x1003, 200, elements};
    v.slots[1] = {0x20, 200, uvs};
    // Bits 0 and 1 stand for the two slots filled above, and the attribute count has to agree with
    // them.
    v.streamMask = 3;
    v.attributeCount = 2;
    for (int s = 0; s < 10; ++s) {
        v.strips.push_back(40);
        for (int i = 0; i < 40; ++i) {
            // Even vertices come from row s of 20 elements and odd ones from the row after it:
            // strip 0 runs 0, 20, 1, 21 and so on. The modulo closes the last strip, where s = 9
            // and i = 1 give 200, back onto element 0.
            const auto e = static_cast<uint16_t>((s * 20 + i / 2 + (i % 2) * 20) % 200);
            // Pushed twice because each vertex carries one index per attribute, and positions and
            // texture coordinates are numbered alike here.
            v.indices.push_back(e);
            v.indices.push_back(e);
        }
    }
    stdfix::ModelObjectDesc d;
    d.objectFlags = 0x10001;
    d.paletteCount = 8;
    d.materials = {stdfix::ModelMaterialDesc{}};
    d.vertexLists = {v};
    stdfix::ModelSubObjectDesc s;
    s.flags = 0x201;
    s.meshes = {stdfix::ModelMeshDesc{}};
    d.subobjects = {s};
    return d;
}

// Everything a frame needs again on each pass. The matrices are handed to the draws by pointer,
// and the palette buffer is registered with the library, so a scene has to stay in place while
// frames are written.
struct Scene {
    GuGeSink sink;
    WqDlObject* prepared[kPrepared];
    WqDlObject* streamed[kStreamed];
    WqMatrix nodes[kPrepared][kItems];
    WqMatrix bones[kStreamed][8];
    WqMatrix palette[32];
};

Scene* SetUpScene() {
    host::resetPlatform();
    sceGuInit();
    // Static because the library keeps using the palette buffer after this function returns. Both
    // benchmarks share this one scene, and each set-up fills it anew.
    static Scene scene;
    wqInitLights();
    wqSetLightEnable(0, 1);
    wqSetMatrixPaletteBuffer(scene.palette, 32);
    stdfix::TextureFileDesc t;
    t.format = 0x8003;
    t.width = t.height = 64;
    t.imageBytes = 64 * 64 * 4;
    Bytes file = stdfix::textureFile(t);
    std::memcpy(guest::toHost(kTexture), file.data(), file.size());
    WqTextureTable* table = nullptr;
    wqInitTextureTable(&table, 1, guest::toHost(kTable));
    wqCreateTexture(wqTextureTableEntry(table, 0), guest::toHost(kTexture),
                    static_cast<uint32_t>(file.size()), 1, 1, 0, 0);
    uint32_t models = kModels, dls = kDls;
    const WqObject* prepared = Load(PreparedModel(), &models);
    const WqObject* streamed = Load(StreamedModel(), &models);
    for (int i = 0; i < kPrepared; ++i) {
        scene.prepared[i] = guest::toHost<WqDlObject>(dls);
        // Every drawn object gets its own display object, although all 23 are built from one
        // loaded model. The build returns the bytes it used, and rounding up to 64 gives the start
        // of the next one.
        dls += (wqBuildDlObject(scene.prepared[i], prepared, table) + 63) & ~63u;
        for (int n = 0; n < kItems; ++n) {
            // Objects stand in rows of six and at three depths: object 8 has x = -0.5 and z = -10,
            // one unit lower than the first row.
            wqMatTranslation(&scene.nodes[i][n], static_cast<float>(i % 6) - 2.5f,
                             static_cast<float>(n) * 0.1f - 1.0f - static_cast<float>(i / 6),
                             -8.0f - static_cast<float>(i % 3));
        }
    }
    for (int i = 0; i < kStreamed; ++i) {
        scene.streamed[i] = guest::toHost<WqDlObject>(dls);
        dls += (wqBuildDlObject(scene.streamed[i], streamed, table) + 63) & ~63u;
        for (int b = 0; b < 8; ++b) {
            WqMatrix r;
            wqMatRotationY(&r, b * 2000 + i * 300);
            WqMatrix t;
            wqMatTranslation(&t, static_cast<float>(i % 10) - 4.5f,
                             static_cast<float>(i / 10) * 0.8f - 1.2f, -10.0f);
            // The eight bones of a player share one translation and differ in rotation, so that
            // the skinning has different matrices to blend.
            wqMatMultiply(&scene.bones[i][b], &t, &r);
        }
    }
    return &scene;
}

// Writes the frame's list; returns its bytes.
uint32_t WriteFrame(Scene& s) {
    // The sink must be in place before the first library call, since the wq draws reach the list
    // through it. It is taken away again at the end, so that later calls cannot write into a
    // finished list.
    wqSetGeSink(&s.sink);
    sceGuStart(GU_SEND, guest::toHost(kList), static_cast<int>(kListSize));
    gebench::clearedDepthScreen(0xFF204020);
    WqMatrix p, identity;
    wqMatPerspective(&p, 10923, 480.0f / 272.0f, 1.0f, 100.0f);
    wqMatIdentity(&identity);
    // Projection, view and lights go into the list ahead of the draws, because the GE applies
    // state in list order.
    s.sink.LoadMatrix(0, p);
    s.sink.LoadMatrix(1, identity);
    wqUploadLights();
    for (int i = 0; i < kPrepared; ++i) {
        wqDrawDlObject(s.prepared[i], s.nodes[i], nullptr, 5, 0, 0);
    }
    for (int i = 0; i < kStreamed; ++i) {
        wqDrawDlObject(s.streamed[i], s.bones[i], nullptr, 5, 0, 0);
    }
    sceGuFinish();
    // Read after the finish call, so that the closing words of the list are counted too.
    const uint32_t bytes = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(sceGuGetListPointer()) -
                                                 static_cast<uint8_t*>(guest::toHost(kList)));
    wqSetGeSink(nullptr);
    return bytes;
}

void BM_MatchFrameLists(benchmark::State& state) {
    Scene* s = SetUpScene();
    uint32_t bytes = 0;
    for (auto _ : state) {
        // Each pass overwrites the same list from its start, so the memory in use does not grow
        // with the iteration count.
        bytes = WriteFrame(*s);
        benchmark::ClobberMemory();
    }
    state.counters["list_bytes"] = bytes;
    // The rate divides by elapsed time: 600 frames written in one second give 600 / 30 = 20 frames
    // per 30 Hz frame. With real time selected below, that is wall-clock time.
    state.counters["x_30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFrameLists)->UseRealTime();

void BM_MatchFrameOnTheGe(benchmark::State& state) {
    Scene* s = SetUpScene();
    ge::setRasterThreads(0);
    // Written once, outside the timed loop, so that only the execution of the list is measured.
    const uint32_t bytes = WriteFrame(*s);
    for (auto _ : state) {
        benchmark::DoNotOptimize(host::geExecuteList(kList));
    }
    state.counters["list_bytes"] = bytes;
    state.counters["x_30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFrameOnTheGe)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
