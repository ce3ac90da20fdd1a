/*
 * Loads bound resources from files written into the test's own folder and checks what the loaders
 * make of sound, short, damaged and missing data. A binding chunk says how many objects to expect,
 * its path with the extension changed names the model file, and the loader turns that file's items
 * into containers. Some tests step whole frames through runUntil(), others call LoadEntry() or
 * step a QzLoadBuffer by hand to see single answers, and two go through ResourceServer and
 * BmLoading. File reads and loader tasks advance only while frame() or YqFsUpdate() is being
 * called, so each wait is a loop with a frame limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/io/Io.h"
#include "tarn/framework/BindedResource.h"
#include "tarn/framework/BindedResourceLoader.h"
#include "tarn/framework/BmLoading.h"
#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/KdMcl.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/BindedTestSupport.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ResourceBuilder.h"

namespace fs = std::filesystem;
using namespace tarnfix;

namespace {

// Two collision records, a sphere and a box, which is why the tests below expect GetRecordCount()
// to be 2.
Chunk wallChunk() {
    return mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 2), mclBox("MPMR", 0, 0, 0, 0, 1, 1, 1)});
}

Bytes wall() {
    return build(wallChunk());
}

// Needs a short stem, since snprintf cuts the name at 31 characters. The stem "WALL" with 3 gives
// WALL3.ccl.
std::string itemName(const char* stem, int i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%d.ccl", stem, i);
    return name;
}

}  // namespace

class BindedResourceTest : public BindedTestBase {
  protected:
    // A failed ASSERT inside startServer() only leaves that function, so the wrapper is needed to
    // stop SetUp() as well. Without it the test could run on with no task tree.
    void SetUp() override {
        CollisionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_EQ(ResourceServer::GetInstance()->GetTask(), process_);
    }
    // Runs against the order of SetUp(): the server, the task tree and the file server go while
    // the collision base is still up.
    void TearDown() override {
        stopServer();
        CollisionTest::TearDown();
    }
    // A bound resource over a binding of `count` objects for `path`.
    BindedResource* bind(uint32_t count, const char* path) {
        // One binding is held at a time. A second call frees the buffer of the first, so release
        // the earlier resource before binding again.
        binding_ = std::make_unique<GuestBuffer>(build(bindingChunk(count)));
        return new BindedResource(binding_->as<SvChunkHeader>(), "tst+", path);
    }

    std::unique_ptr<GuestBuffer> binding_;
};

// The cut is made at the last dot, so map/wall.v2.bnd keeps its .v2. A name without a dot, or with
// nothing before it, fails in the constructor before any frame has run, yet the resource still has
// a loader whose step can be read.
TEST_F(BindedResourceTest, ModelFileNameReplacesTheLastExtension) {
    struct Case {
        const char* path;
        const char* file;  // null: the binding fails
    } cases[] = {{"map/wall.v2.bnd", "map/wall.v2.MMF"},
                 {"wall.bnd", "wall.MMF"},
                 {"noext", nullptr},
                 {".bnd", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        BindedResource* r = bind(1, c.path);
        ASSERT_NE(r->GetLoader(), nullptr);
        if (c.file) {
            EXPECT_STREQ(r->GetLoader()->GetPath(), c.file);
            EXPECT_FALSE(r->IsFailed());
        } else {
            EXPECT_TRUE(r->IsFailed());
            EXPECT_EQ(r->GetLoader()->GetStep(), -1);
        }
        r->Release();
        system_->Cleanup();
    }
}

TEST_F(BindedResourceTest, LoaderReadsEveryBoundObject) {
    // Ten items are more than the eight that one run takes, so the load has to carry on in a later
    // run.
    std::vector<MmfItem> items;
    for (int i = 0; i < 10; ++i)
        items.push_back({itemName("WALL", i), kRcsvTypeCollision, 0, wall()});
    write("walls.MMF", mmfFile(items));
    BindedResource* r = bind(10, "walls.bnd");
    ASSERT_TRUE(runUntil(r));
    // runUntil() also returns true for a failed resource, so the ready flag needs its own check.
    // The loader's step is printed to show where a failed load stopped.
    ASSERT_TRUE(r->flags & KdContainer::kReady) << r->GetLoader()->GetStep();
    ASSERT_EQ(r->GetObjectCount(), 10);
    // Index 9 is the last of ten and index 10 gives null. The object fetched here is paired with
    // the Release() below.
    KdContainer* o = r->GetObject(9);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(std::string(o->tag, 4), "CNCL");
    auto* c = static_cast<KdContainerCollision*>(o);
    EXPECT_EQ(c->GetMcl()->GetRecordCount(), 2);
    EXPECT_EQ(r->GetObject(10), nullptr);
    o->Release();
    // The work buffer must have been given back once the resource is ready.
    EXPECT_EQ(r->GetLoader()->GetWorkSize(), 0u);
    r->Release();
    system_->Cleanup();

    // A file with fewer objects than the binding names fails it.
    BindedResource* more = bind(11, "walls.bnd");
    ASSERT_TRUE(runUntil(more));
    EXPECT_TRUE(more->IsFailed());
    more->Release();
    // A missing file fails it too.
    BindedResource* gone = bind(1, "gone.bnd");
    ASSERT_TRUE(runUntil(gone));
    EXPECT_TRUE(gone->IsFailed());
    gone->Release();
}

// Calls the loader by hand to see each answer. Calls one to seven give 1, the eighth gives 2 to
// end the run although its object is made, the ninth gives 1 and fills the binding of nine, and
// the tenth gives 0 without raising the made count.
TEST_F(BindedResourceTest, EntriesStopAfterEightPerRunAndNeverOverrun) {
    BindedResource* r = bind(9, "x.bnd");
    BindedResourceLoader* loader = r->GetLoader();
    GuestBuffer data(wall());
    QzLoadItem item{0, data.data(), "A.CCL", 0, kRcsvTypeCollision, uint32_t(data.size())};
    std::vector<int> results;
    for (int i = 0; i < 10; ++i) {
        // Starts a new entry before each load. An entry that is still in progress must go on
        // without this call, as the test of answer three shows.
        loader->BeginEntry();
        results.push_back(loader->LoadEntry(&item, nullptr));
    }
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 1, 0}));
    EXPECT_EQ(loader->GetMadeCount(), 9);
    QzLoadItem bad{0, data.data(), "A.CCL", 0, 99, uint32_t(data.size())};
    loader->BeginEntry();
    std::string log = capture([&] { EXPECT_EQ(loader->LoadEntry(&bad, nullptr), 0); });
    EXPECT_NE(log.find("BindedResource: Load FAILED.\n"), std::string::npos);
    r->Release();
    system_->Cleanup();
}

// An MLX that cannot be read must leave no trace in the made list: after one good and one bad
// image the count is still 1, and slot 0 holds the good one.
TEST_F(BindedResourceTest, MlxEntriesAreStoredOnceReadyAndNeverWhenFailed) {
    BindedResource* r = bind(2, "x.bnd");
    BindedResourceLoader* loader = r->GetLoader();
    const struct {
        const char* what;
        Bytes image;
        int result;
    } cases[] = {
        {"an MLX of one chunk", build(mlxFile({wallChunk()}), false), 1},
        {"an archive that is no MLX", build(mlxArchive(mlxHeader("XXXX", {0}), {}), false), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GuestBuffer data(c.image);
        QzLoadItem item{0, data.data(), "SET.MLX", 0, kRcsvTypeMlx, uint32_t(c.image.size())};
        loader->BeginEntry();
        std::string log = capture([&] { EXPECT_EQ(loader->LoadEntry(&item, nullptr), c.result); });
        // The failure line must be logged exactly when the answer is 0, so a stray message on
        // success fails the test too.
        EXPECT_EQ(log.find("BindedResource: Load FAILED.\n") != std::string::npos, c.result == 0);
    }
    ASSERT_EQ(loader->GetMadeCount(), 1);
    EXPECT_EQ(std::string(loader->GetMade(0)->tag, 4), "SCMX");
    EXPECT_TRUE(loader->GetMade(0)->flags & KdContainer::kReady);
    r->Release();
    system_->Cleanup();
}

TEST_F(BindedResourceTest, MlxEntryAnswersThreeUntilItsMlxIsReady) {
    // 40 screens take 40 read steps and the file one more: more than the 9 MLX steps of one
    // call (4 read steps each) allow.
    std::vector<int32_t> words(19, -1);
    // Word i of the header lies at byte 4 * i, so words[13] is the field at +52. Words not set
    // here keep -1.
    words[0] = 0;
    words[6] = 0;   // +24 embedded files
    words[7] = 2;   // +28 level
    words[13] = 0;  // +52 screens
    std::vector<Chunk> screens(40, hscr(30, -1, -1000, 240, 136, 1, 1, 0));
    const Bytes image =
        build(mlxArchive(mlxHeader("MLX0", words), {screens, {wallChunk()}}), false);
    BindedResource* r = bind(2, "x.bnd");
    BindedResourceLoader* loader = r->GetLoader();
    GuestBuffer data(image);
    QzLoadItem item{0, data.data(), "SET.MLX", 0, kRcsvTypeMlx, uint32_t(image.size())};
    loader->BeginEntry();
    // The first call can take 9 * 4 = 36 of the 41 read steps, so it answers 3 and the unfinished
    // MLX is not yet counted as made.
    EXPECT_EQ(loader->LoadEntry(&item, nullptr), 3);
    EXPECT_EQ(loader->GetMadeCount(), 0);
    // Same item and no BeginEntry() between: this call resumes the MLX begun above, and the 5 read
    // steps left fit into it.
    EXPECT_EQ(loader->LoadEntry(&item, nullptr), 1);
    ASSERT_EQ(loader->GetMadeCount(), 1);
    auto* mlx = static_cast<KdMlxResource*>(loader->GetMade(0));
    EXPECT_TRUE(mlx->flags & KdContainer::kReady);
    EXPECT_NE(mlx->GetCollision(0), nullptr);
    r->Release();
    system_->Cleanup();
}

TEST_F(BindedResourceTest, WorkBufferWaitsWhileTheWorkHeapIsLow) {
    write("one.MMF", mmfFile({{"W.ccl", kRcsvTypeCollision, 0, wall()}}));
    // Leave less than the 64 KB reserve free in the work heap.
    std::vector<void*> held;
    // Drains the heap until a 16 KB request fails, so what remains has no free piece of that size.
    while (void* p = BmGameHeapsAlloc(16 * 1024))
        held.push_back(p);
    // Three blocks are handed back next, and at least one must stay held for the heap to be short.
    ASSERT_GE(held.size(), 4u);
    // Gives back 3 * 16 = 48 KB, enough to leave some memory free but still under the 64 KB
    // reserve.
    for (int i = 0; i < 3; ++i) {
        BmGameHeapsFree(held.back());
        held.pop_back();
    }
    // The precondition of the test: with a positive size here the loader would have no reason to
    // wait.
    ASSERT_LE(BindedResourceLoader::WorkBufferSize(), 0);
    BindedResource* r = bind(1, "one.bnd");
    for (int i = 0; i < 5; ++i)
        frame();
    // Five frames on, the loader is still waiting at step 1. Low memory is a delay, not a failure,
    // so neither flag may be set.
    EXPECT_EQ(r->GetLoader()->GetStep(), 1);
    EXPECT_FALSE(r->flags & (KdContainer::kReady | KdContainer::kFailed));
    // With the memory back, the same loader must finish without being restarted.
    for (void* p : held)
        BmGameHeapsFree(p);
    ASSERT_TRUE(runUntil(r));
    EXPECT_TRUE(r->flags & KdContainer::kReady);
    r->Release();
}

// The resources and containers here are locals that end with the scope, so none of them is
// released by hand. Each buffer is declared before the object built over it and therefore outlives
// it.
TEST_F(BindedResourceTest, DamagedBindingsAndContainersStayFailed) {
    Chunk big = bindingChunk(5000);
    GuestBuffer b1(build(big));
    BindedResource r1(b1.as<SvChunkHeader>(), "tst+", "a.bnd");
    // The refusal comes from the constructor, and no loader is made that could go on to read a
    // file.
    EXPECT_TRUE(r1.IsFailed());
    EXPECT_EQ(r1.GetLoader(), nullptr);
    // An inner chunk that runs past the binding's body.
    Chunk torn = bindingChunk(1);
    putU32(torn.own, 4, 4096);
    GuestBuffer b2(build(torn));
    BindedResource r2(b2.as<SvChunkHeader>(), "tst+", "a.bnd");
    EXPECT_TRUE(r2.IsFailed());
    EXPECT_EQ(r2.GetTable(), nullptr);

    // A container whose chunk is not well formed fails and makes nothing.
    Bytes broken = wall();
    putU32(broken, 8, 8);  // header length below the header size
    GuestBuffer b3(broken);
    KdContainerCollision c(b3.as<SvChunkHeader>());
    // Failed and ready exclude each other, and a refused chunk leaves neither a copy nor shapes
    // behind.
    EXPECT_TRUE(c.IsFailed());
    EXPECT_FALSE(c.IsReady());
    EXPECT_EQ(c.GetMcl(), nullptr);
    EXPECT_EQ(c.container, nullptr);
    // A null chunk is a different case from a damaged one: there is nothing to build, so the
    // container is ready at once.
    KdContainerChunk empty(nullptr);
    EXPECT_TRUE(empty.IsReady());
}

TEST_F(BindedResourceTest, ContainersOwnACopyAndLiveUntilTheManagersPass) {
    // Counts are compared with this starting value because other objects may already be
    // registered.
    const int32_t before = SvObjectManager::GetObjectCount();
    Bytes bytes = wall();
    GuestBuffer data(bytes);
    KdContainer* o = ResourceServer::CreateObject(kRcsvTypeCollision, "ccl", data.data(),
                                                  uint32_t(bytes.size()), 0);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->IsReady());
    EXPECT_EQ(SvObjectManager::GetObjectCount(), before + 1);
    // The data type is the low four bits of byte 12 of the chunk.
    EXPECT_EQ(o->GetDataType(), uint32_t(bytes[12] & 0xF));
    // The loaded data is read over: the container's copy and the shapes in it stay.
    std::fill(data.data(), data.data() + bytes.size(), 0xEE);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(o->container), 4), "CCOL");
    EXPECT_EQ(static_cast<KdContainerCollision*>(o)->GetMcl()->GetRecordCount(), 2);
    // Adds a second reference to the one from CreateObject(), hence the two Release() calls.
    EXPECT_EQ(o->AddRef(), o);
    o->Release();
    o->Release();
    // The last Release() only queues the object. It is destroyed in the manager's Update(), after
    // which both counts drop back.
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 1);
    SvObjectManager::Update();
    EXPECT_EQ(SvObjectManager::GetObjectCount(), before);
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 0);
}

TEST_F(BindedResourceTest, ServerMakesContainersFromFiles) {
    write("wall.ccl", wall());
    write("walls.bnd", build(bindingChunk(2)));
    // An MLX file, alone and as an entry of a model file.
    const Bytes set = build(mlxFile({wallChunk(), wallChunk()}), false);
    write("set.mlx", set);
    write("walls.MMF",
          mmfFile({{"W.ccl", kRcsvTypeCollision, 0, wall()}, {"SET.mlx", kRcsvTypeMlx, 0, set}}));
    // The names given to the server below carry no device, unlike the tst+ that bind() passes, so
    // root+ is assigned before any resource is created.
    ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
    ResourceServer* s = ResourceServer::GetInstance();
    const uint64_t col = s->CreateResource(kRcsvTypeCollision, "", "wall.ccl");
    const uint64_t bound = s->CreateResource(kRcsvTypeBoundModel, "", "walls.bnd");
    const uint64_t mlx = s->CreateResource(kRcsvTypeMlx, "", "set.mlx");
    ASSERT_NE(col, 0u);
    ASSERT_NE(bound, 0u);
    ASSERT_NE(mlx, 0u);
    // The name is kept in upper case, whatever case the file was asked for in.
    EXPECT_STREQ(s->GetResourceExtName(col), "WALL.CCL");
    s->EnableResource(col);
    s->EnableResource(bound);
    s->EnableResource(mlx);
    int32_t a = 0, b = 0, m = 0;
    std::vector<int32_t> mlxStates;
    // Waits until all three have reached status 3, for at most 60 frames, and notes the MLX status
    // of each frame for the check on its order.
    for (int i = 0; i < 60 && (a != 3 || b != 3 || m != 3); ++i) {
        frame();
        a = s->GetResourceStatus(col);
        b = s->GetResourceStatus(bound);
        m = s->GetResourceStatus(mlx);
        mlxStates.push_back(m);
    }
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(m, 3);
    // The MLX is stepped once per frame after its read: it stays enabling for a few frames.
    const auto ready = std::find(mlxStates.begin(), mlxStates.end(), 3);
    // At least three polls must come before the first 3, and the one just before it must read 4,
    // the enabling state.
    ASSERT_GE(ready - mlxStates.begin(), 3);
    EXPECT_EQ(*(ready - 1), 4);
    ASSERT_NE(s->GetObject(col), nullptr);
    EXPECT_EQ(std::string(s->GetObject(col)->tag, 4), "CNCL");
    auto* r = static_cast<BindedResource*>(s->GetObject(bound));
    // walls.bnd leads to walls.MMF, whose second item is the MLX. Object 1 is therefore an MLX
    // container, and its collision 1 is the second of the two wall chunks in the set.
    ASSERT_EQ(r->GetObjectCount(), 2);
    KdContainer* inner = r->GetObject(1);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(std::string(inner->tag, 4), "SCMX");
    ASSERT_NE(static_cast<KdMlxResource*>(inner)->GetCollision(1), nullptr);
    inner->Release();
    auto* alone = static_cast<KdMlxResource*>(s->GetObject(mlx));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetCollision(0)->GetMcl()->GetRecordCount(), 2);
    // Only these two are destroyed by hand; the collision resource is still held when TearDown()
    // destroys the server.
    EXPECT_EQ(s->DestroyResource(mlx), 1);
    EXPECT_EQ(s->DestroyResource(bound), 1);
}

TEST_F(BindedResourceTest, SmallLoadBufferRefillsBetweenItems) {
    std::vector<MmfItem> items;
    for (int i = 0; i < 6; ++i)
        items.push_back({itemName("W", i), kRcsvTypeCollision, 0, wall()});
    write("six.MMF", mmfFile(items));
    BindedResource* r = bind(6, "six.bnd");
    BindedResourceLoader* loader = r->GetLoader();
    GuestBuffer work(1024);
    {
        // The loader serves here only as the receiver of the items. YqFsUpdate() is called instead
        // of frame(), which would also run the loader's own task on the same file. The inner scope
        // ends the buffers before the loader they point to is released.
        QzLoadBuffer buffer(loader);
        ASSERT_EQ(buffer.Open("tst+", "six.MMF", work.data(), 1024, 256), 1);
        int32_t state = QzLoadBuffer::kBusy;
        for (int i = 0; i < 200 && state == QzLoadBuffer::kBusy; ++i) {
            YqFsUpdate();
            state = buffer.Step();
        }
        EXPECT_EQ(state, QzLoadBuffer::kDone);
        EXPECT_EQ(loader->GetMadeCount(), 6);
        // A buffer smaller than one item cannot load it.
        QzLoadBuffer tiny(loader);
        // 128 bytes are enough to open the file but not to hold an item, so the failure shows up
        // while stepping and must not leave the buffer busy for good. With 63 bytes, Open() itself
        // answers 0.
        ASSERT_EQ(tiny.Open("tst+", "six.MMF", work.data(), 128, 64), 1);
        for (int i = 0; i < 50 && tiny.GetState() == QzLoadBuffer::kBusy; ++i) {
            YqFsUpdate();
            tiny.Step();
        }
        EXPECT_EQ(tiny.GetState(), QzLoadBuffer::kFailed);
        EXPECT_EQ(QzLoadBuffer(loader).Open("tst+", "six.MMF", work.data(), 63, 0), 0);
    }
    r->Release();
    system_->Cleanup();
}

namespace {
// The service lambdas below capture nothing, so they report through these globals. The address of
// g_spriteToken serves as a non-null handle.
uint64_t g_spriteFor = 0;
int g_spriteDraws = 0;
int g_spriteToken = 0;
}  // namespace

TEST_F(BindedResourceTest, LoadingScreenWaitsForItsMlxContainer) {
    std::vector<int32_t> words(19, -1);
    words[0] = 0;
    words[6] = 0;   // +24 embedded files
    words[7] = 2;   // +28 level
    words[13] = 0;  // +52 screens
    std::vector<Chunk> screens(12, hscr(30, -1, -1000, 240, 136, 1, 1, 0));
    fs::create_directories(root_ / "data/resource/system");
    ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
    const struct {
        const char* what;
        bool present;
    } cases[] = {{"with its container", true}, {"without it", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file left by the first case, or the second would still find its container.
        fs::remove(root_ / "data/resource/system/tnif_loading.mlx");
        if (c.present)
            write("data/resource/system/tnif_loading.mlx",
                  build(mlxArchive(mlxHeader("MLX0", words), {screens, {wallChunk()}}), false));
        // Cleared for each case, so that a zero afterwards means the start service was not called
        // in this one.
        g_spriteFor = 0;
        BmLoadingUseResourceServer(
            [](uint64_t id, float* start, float* end) -> void* {
                g_spriteFor = id;
                *start = 0.0f;
                *end = 10.0f;
                return &g_spriteToken;
            },
            [](void*, float, float) { ++g_spriteDraws; }, [](void*) {});
        auto* l = new BmLoading(root, 0, 0);
        ASSERT_EQ(g_pBmLoading, l);
        ResourceServer* s = ResourceServer::GetInstance();
        int frames = 0;
        bool loadingSeen = false;
        while (!(l->GetStatus() & (Task::kStatusReady | Task::kStatusError)) && frames < 60) {
            frame();
            // Remembers whether loading was seen in any frame, since the state is back to 0 by the
            // time the loop ends.
            loadingSeen = loadingSeen || s->IsLoading();
            ++frames;
        }
        EXPECT_TRUE(loadingSeen);
        EXPECT_EQ(s->IsLoading(), 0);
        if (c.present) {
            ASSERT_NE(l->GetStatus() & Task::kStatusReady, 0u);
            // Open, read and the 12 screens at one MLX step per poll: not on the first frames.
            EXPECT_GT(frames, 4);
            // The id passed to the start service must lead to a container that is already ready.
            ASSERT_NE(g_spriteFor, 0u);
            KdContainer* mlx = s->GetObject(g_spriteFor);
            ASSERT_NE(mlx, nullptr);
            EXPECT_EQ(std::string(mlx->tag, 4), "SCMX");
            EXPECT_TRUE(mlx->flags & KdContainer::kReady);
            EXPECT_STREQ(s->GetResourceExtName(g_spriteFor), "TNIF_LOADING.MLX");
        } else {
            // A missing file must end in the error status, not in an endless wait, and without the
            // start service being called.
            EXPECT_NE(l->GetStatus() & Task::kStatusError, 0u);
            EXPECT_EQ(g_spriteFor, 0u);
        }
        l->Kill();
        // Kill() is followed by the Cleanup() pass, after which the global pointer must be clear
        // for the next screen.
        system_->Cleanup();
        EXPECT_EQ(g_pBmLoading, nullptr);
    }
    // Drops the services so that no later test reaches the lambdas set here.
    BmLoadingSetServices(nullptr);
}
