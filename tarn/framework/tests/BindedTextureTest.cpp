/*
 * Checks textures bound by id: a binding chunk holds lists of ids, the loader reads the texture
 * file named after the binding, and CreateTextureList() joins the loaded textures of one list into
 * a new texture. The fixture sets up the texture system on a heap of its own before the resource
 * server starts, and takes both down in the opposite order. Failures are told apart by when they
 * appear: a bad table or path in the constructor, a bad file only once frames have run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/io/Io.h"
#include "tarn/framework/BindedTexture.h"
#include "tarn/framework/BindedTextureLoader.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/BindedTestSupport.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/ResourceBuilder.h"

namespace fs = std::filesystem;
using namespace tarnfix;

namespace {

// A 4 x 4 image has 16 texels, all of one colour. The same surface is repeated, and each one
// becomes an entry of the loaded texture, so two surfaces give a count of 2.
Chunk texture(uint32_t colour, int surfaces = 1) {
    GimImage g;
    g.format = 3;
    g.width = 4;
    g.height = 4;
    g.texels.assign(16, colour);
    std::vector<Chunk> list(size_t(surfaces), htsf(gim(g)));
    return htex(list);
}

// Byte offsets in a built texture binding: outer header, inner header, then the table.
constexpr size_t kTable = 64;

}  // namespace

class BindedTextureTest : public BindedTestBase {
  protected:
    // The texture system has to be there before the server starts, as the loaders run by the
    // server's frames make textures. The heap is built in place in heapStorage_ over the memory of
    // textureArea_.
    void SetUp() override {
        CollisionTest::SetUp();
        YqInstallGraphicsHooks();
        SvTextureSystemPreStart();
        textureArea_ = std::make_unique<GuestBuffer>(size_t(1) << 20);
        ASSERT_EQ(SvTextureSystemCreate(new (heapStorage_) YqHeap(
                      textureArea_->data(), uint32_t(textureArea_->size()), 64)),
                  1);
        ASSERT_NO_FATAL_FAILURE(startServer());
    }
    void TearDown() override {
        stopServer();
        // Released objects are only queued, and a test may end right after a Release(). This pass
        // destroys them while the texture system and its heap still exist.
        SvObjectManager::Update();
        SvTextureSystemDestroy();
        // Placement new made the heap, so its destructor must be called by hand. textureArea_ is a
        // member and lives on past this point.
        reinterpret_cast<YqHeap*>(heapStorage_)->~YqHeap();
        CollisionTest::TearDown();
    }
    BindedTexture* bind(const Bytes& binding, const char* path) {
        // Every binding is kept until the fixture ends, so several resources may be alive at once
        // and one waiting to be destroyed keeps its chunk.
        bindings_.push_back(std::make_unique<GuestBuffer>(binding));
        return new BindedTexture(bindings_.back()->as<SvChunkHeader>(), "tst+", path);
    }

    std::unique_ptr<GuestBuffer> textureArea_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    std::vector<std::unique_ptr<GuestBuffer>> bindings_;
};

TEST_F(BindedTextureTest, TextureListsOfLoadedTexturesById) {
    write("sky.v2.HTF", htfFile({{10, texture(0xFF0000FFu)},
                                 {20, texture(0xFF00FF00u, 2)},
                                 {30, texture(0xFFFF0000u)}}));
    BindedTexture* r = bind(build(textureBindingChunk({{10, 30}, {20}, {99}, {}})), "sky.v2.btx");
    ASSERT_NE(r->GetLoader(), nullptr);
    EXPECT_STREQ(r->GetLoader()->GetPath(), "sky.v2.HTF");
    ASSERT_TRUE(runUntil(r));
    ASSERT_TRUE(r->flags & KdContainer::kReady) << r->GetLoader()->GetStep();
    EXPECT_EQ(std::string(r->tag, 4), "CBTX");
    EXPECT_EQ(r->GetLoader()->GetStep(), 3);
    EXPECT_EQ(r->GetLoader()->GetWorkSize(), 0u);
    // The task's own status word, not the file's state.
    EXPECT_EQ(static_cast<const Task*>(r->GetLoader())->GetStatus(), Task::kStatusReady);
    EXPECT_EQ(r->GetEntryCount(), 4);
    const struct {
        int32_t entry;
        // Entry 0 joins ids 10 and 30 with one surface each, and entry 1 takes both surfaces of id
        // 20. Id 99 is not in the file and entry 3 lists no ids, so neither makes a texture.
        // Entries 4 and -1 lie outside the table.
        int32_t count;  // entries of the made texture; 0: none made
    } cases[] = {{0, 2}, {1, 2}, {2, 0}, {3, 0}, {4, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        SvTexture* t = r->CreateTextureList(c.entry);
        EXPECT_EQ(t ? t->count : 0, c.count);
        if (t) {
            EXPECT_EQ(std::string(t->tag, 4), "HTEX");
            t->Release();
        }
    }
    // Entry 0's texture shares the loaded units: ids 10 then 30.
    SvTexture* t = r->CreateTextureList(0);
    ASSERT_NE(t, nullptr);
    // Equal pointers show that the list refers to the loaded units and does not copy them.
    EXPECT_EQ(t->units[0], r->GetLoader()->GetTextures().Find(10)->units[0]);
    EXPECT_EQ(t->units[1], r->GetLoader()->GetTextures().Find(30)->units[0]);
    r->Release();
    system_->Cleanup();
    // The list made before stays usable after the resource has gone.
    EXPECT_NE(t->images[1], nullptr);
    t->Release();
}

TEST_F(BindedTextureTest, FailuresOfPathFileAndAbort) {
    write("bad.HTF", build(texture(1)));  // a texture chunk, not a texture file
    Bytes torn = htfFile({{1, texture(1)}});
    // Only this one word is changed; the rest of the file stays as built.
    putU32(torn, 36, 0x10000);  // the item runs past the file
    write("torn.HTF", torn);
    const struct {
        const char* path;
        bool failedAtOnce;
    } cases[] = {{"noext", true},
                 {".btx", true},
                 {"gone.btx", false},
                 {"bad.btx", false},
                 {"torn.btx", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        BindedTexture* r = bind(build(textureBindingChunk({{1}})), c.path);
        ASSERT_NE(r->GetLoader(), nullptr);
        // The two unusable paths fail in the constructor. The three file cases must not have
        // failed yet, since no frame has run.
        EXPECT_EQ(r->IsFailed(), c.failedAtOnce);
        // For a resource that has already failed this returns after a single frame, so all five
        // cases share the same checks.
        ASSERT_TRUE(runUntil(r));
        EXPECT_TRUE(r->IsFailed());
        EXPECT_EQ(r->GetLoader()->GetStep(), BindedTextureLoader::kStepFailed);
        EXPECT_EQ(r->CreateTextureList(0), nullptr);
        r->Release();
        system_->Cleanup();
    }
    // An abort request fails the loader at its next step.
    write("ok.HTF", htfFile({{1, texture(1)}}));
    BindedTexture* r = bind(build(textureBindingChunk({{1}})), "ok.btx");
    // Abort() only leaves a request. The single frame below is enough for the loader to act on it,
    // before the sound file can make the resource ready.
    r->GetLoader()->Abort();
    frame();
    EXPECT_TRUE(r->IsFailed());
    EXPECT_EQ(r->GetLoader()->GetStep(), BindedTextureLoader::kStepFailed);
    EXPECT_EQ(static_cast<const Task*>(r->GetLoader())->GetStatus(), Task::kStatusError);
    r->Release();
}

// One word of a sound binding is damaged in each case. Counted from the table, +4 is the entry
// count, +8 the place of the entries, +12 the id count of the first entry and +16 the place of its
// ids.
TEST_F(BindedTextureTest, TablesOutsideTheBindingAreRefused) {
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"entry count too large", kTable + 4, 5000},
        {"entries past the table", kTable + 8, 0x1000},
        {"ids past the table", kTable + 16, 0x2000},
        {"too many ids", kTable + 12, 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = build(textureBindingChunk({{7, 8}}));
        putU32(b, c.at, c.value);
        BindedTexture* r = bind(b, "a.btx");
        // No frame is run: the constructor itself must refuse the table, keep no pointer to it and
        // make no loader.
        EXPECT_TRUE(r->IsFailed());
        EXPECT_EQ(r->GetLoader(), nullptr);
        EXPECT_EQ(r->GetTable(), nullptr);
        r->Release();
    }
    // The sound table reads back as built.
    BindedTexture* r = bind(build(textureBindingChunk({{7, 8}})), "a.btx");
    // Without this control the cases above would also pass if every binding were refused.
    ASSERT_NE(r->GetTable(), nullptr);
    EXPECT_EQ(r->GetTable()->count, 1u);
    r->Release();
}

TEST_F(BindedTextureTest, ServerMakesBoundTexturesFromFiles) {
    write("sky.btx", build(textureBindingChunk({{5}})));
    write("sky.HTF", htfFile({{5, texture(0xFFFFFFFFu)}}));
    ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
    ResourceServer* s = ResourceServer::GetInstance();
    const uint64_t id = s->CreateResource(kRcsvTypeBoundTexture, "", "sky.btx");
    ASSERT_NE(id, 0u);
    s->EnableResource(id);
    int32_t status = 0;
    // Status 1 ends the wait early as well, and the check for 3 then fails without running all 60
    // frames.
    for (int i = 0; i < 60 && status != 3 && status != 1; ++i) {
        frame();
        status = s->GetResourceStatus(id);
    }
    EXPECT_EQ(status, 3);
    auto* r = static_cast<BindedTexture*>(s->GetObject(id));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r->tag, 4), "CBTX");
    // The list is a texture of its own with its own Release(), apart from the resource that the
    // server destroys below.
    SvTexture* t = r->CreateTextureList(0);
    ASSERT_NE(t, nullptr);
    t->Release();
    EXPECT_EQ(s->DestroyResource(id), 1);
}
