/*
 * Checks the resource server from naming and sharing through loading to failure and release. The
 * fixture starts a server in a process tree and keeps it in s; a test writes small files, creates
 * and enables resources, then steps frames, because loading advances only as frames run. Status
 * reads 2 for created or released, 4 for enabled and waiting, 3 for loaded, 5 for a release due in
 * the next frame, 1 for failed and 0 for an unknown id. Captured log text shows which path the
 * server took where the status alone cannot.
 */
#include "tarn/framework/ResourceServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tarn/framework/BindedResource.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdDataResource.h"
#include "tarn/framework/tests/BindedTestSupport.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/YqTag.h"
#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ResourceBuilder.h"

using namespace tarnfix;

namespace {

// Gives a minimal collision image, one sphere chunk and one box chunk, that the server can build
// into an object. Tests that need a successful load use it as file content, package part or
// resident entry.
Bytes wall() {
    return build(mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 2), mclBox("MPMR", 0, 0, 0, 0, 1, 1, 1)}));
}

// Walks the file server's list of file objects and gives 0 when there is no file server. Tests use
// it to see that a load, finished or broken off, left no file open.
int openFiles() {
    int n = 0;
    for (YqFileObject* f = g_pYqFsServer ? g_pYqFsServer->FirstFile() : nullptr; f;
         f = f->NextFile())
        ++n;
    return n;
}

class ResourceServerTest : public BindedTestBase {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        // A fatal assertion inside startServer returns only from startServer; the wrapper makes
        // SetUp stop as well, before s is read.
        ASSERT_NO_FATAL_FAILURE(startServer());
        // Resource directories are stored with root+ in front, so that name has to lead to a
        // device before anything can load from it.
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        s = ResourceServer::GetInstance();
        ASSERT_EQ(static_cast<Task*>(s), process_);
    }
    void TearDown() override {
        // The server stops while the rest of the fixture still stands, and the palette system is
        // taken down only after both.
        stopServer();
        CollisionTest::TearDown();
        if (clutSystem_)
            SvClutSystem::Destroy();
    }
    // Frames until the resource is loaded or failed; its status.
    int32_t settle(uint64_t id, int frames = 60) {
        // The status is read before the first frame, so a resource that is already loaded or
        // failed costs none. When the limit runs out, the status of that moment is returned and
        // the caller's comparison fails instead of the loop running on.
        int32_t st = s->GetResourceStatus(id);
        for (int i = 0; i < frames && st != 3 && st != 1; ++i) {
            frame();
            st = s->GetResourceStatus(id);
        }
        return st;
    }
    ResourceServer* s = nullptr;
    // Set by a test that has created the palette system, so that TearDown destroys it.
    bool clutSystem_ = false;
};

TEST_F(ResourceServerTest, IdsStartAtOneAndAreNeverReused) {
    EXPECT_EQ(*s->TagWord(), YqMakeTag("SRSV"));
    const uint64_t a = s->CreateResource(12, "tst+", "a.bin");
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(s->GetResourceStatus(a), 2);
    EXPECT_EQ(s->DestroyResource(a), 1);
    EXPECT_EQ(s->FindResource(a), nullptr);
    // The first resource is gone and the name is the same, yet the counter moves on to 2, so an
    // old id cannot come to mean a new resource.
    const uint64_t b = s->CreateResource(12, "tst+", "a.bin");
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(s->GetResourceType(b), 12);
    EXPECT_EQ(s->GetResourceCount(), 1);
    // Each call with the dead id returns 0 and logs one line under its own name. None of them may
    // reach b, although b was made from the same name.
    const std::string log = capture([&] {
        EXPECT_EQ(s->GetResourceStatus(a), 0);
        EXPECT_EQ(s->EnableResource(a), 0);
        EXPECT_EQ(s->DestroyResource(a), 0);
    });
    EXPECT_EQ(count(log, "RCSV: GetResourceStatus: Invalid resource ID."), 1);
    EXPECT_EQ(count(log, "RCSV: EnableResource: Invalid resource ID."), 1);
    EXPECT_EQ(count(log, "RCSV: DestroyResource: Invalid resource ID."), 1);
    s->DestroyResource(b);
}

// Without the flag the key is the file name alone, whatever its letter case: directories a, b and
// c all lead to one resource and each request adds a reference. With the flag at 1 the directory
// joins the key, so fa and fb differ, while asking again for flag.hmd in a gives fa.
TEST_F(ResourceServerTest, SharingByNameWithAndWithoutTheDirectoryFlag) {
    const uint64_t a = s->CreateResource(1, "a", "model.hmd");
    const uint64_t b = s->CreateResource(1, "b", "model.hmd");
    EXPECT_EQ(a, b);
    EXPECT_EQ(s->FindResource(a)->refCount, 2);
    // Another type of the same file still shares (the key does not hold the type).
    EXPECT_EQ(s->CreateResource(3, "c", "MODEL.HMD"), a);
    const uint64_t fa = s->CreateResource(1, "a", "flag.hmd", 1);
    const uint64_t fb = s->CreateResource(1, "b", "flag.hmd", 1);
    EXPECT_NE(fa, fb);
    EXPECT_EQ(s->FindResource(fa)->refCount, 1);
    EXPECT_EQ(s->CreateResource(1, "a", "flag.hmd", 1), fa);
    // The stored path joins root+, the root directory (a single dot by default) and the directory
    // in capitals. The extension is kept apart, in capitals and without its dot.
    EXPECT_STREQ(s->FindResource(fa)->directory, "root+/./A");
    EXPECT_STREQ(s->FindResource(fa)->extension, "HMD");
    // One destroy answers each create: a was handed out three times, fa twice and fb once. The
    // peak of 3 counts distinct resources, not the six references.
    for (uint64_t id : {a, a, a, fa, fa, fb})
        EXPECT_EQ(s->DestroyResource(id), 1);
    EXPECT_EQ(s->GetResourceCount(), 0);
    EXPECT_EQ(s->GetPeakCount(), 3);
}

TEST_F(ResourceServerTest, DlNamesLiveUnderTheDlcFolder) {
    // The accepted names have DL, two hexadecimal digits and an underscore, in either letter case.
    // Their first four characters name the folder, so dl0a_map.pac goes to root+DLC/DL0A and the
    // requested directory is ignored. The other three each break the pattern once: G is no
    // hexadecimal digit, dl0a ends before the underscore, and DL0A-x has a dash in its place.
    const struct {
        const char* file;
        const char* stored;
        const char* directory;
        int32_t dlc;
    } cases[] = {
        {"dl0a_map.pac", "DL0A_MAP.PAC", "root+DLC/DL0A", 1},
        {"DL9F_x", "DL9F_X", "root+DLC/DL9F", 1},
        {"DL0G_x", "DL0G_X", "root+/./DATA", 0},
        {"dl0a", "DL0A", "root+/./DATA", 0},
        {"DL0A-x", "DL0A-X", "root+/./DATA", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const uint64_t id = s->CreateResource(12, "data", c.file);
        const RcsvUnit* u = s->FindResource(id);
        ASSERT_NE(u, nullptr);
        EXPECT_STREQ(s->GetResourceExtName(id), c.stored);
        EXPECT_STREQ(u->directory, c.directory);
        EXPECT_EQ(u->dlc, c.dlc);
        s->DestroyResource(id);
    }
}

TEST_F(ResourceServerTest, RootDirectoryAndItsTrailingSeparator) {
    EXPECT_STREQ(s->GetRootDir(), ".");
    // The trailing slash is dropped when the root is stored, so the joined path below has a single
    // separator between game and DATA.
    EXPECT_EQ(s->SetRootDir("game/"), 1);
    EXPECT_STREQ(s->GetRootDir(), "game");
    const uint64_t id = s->CreateResource(12, "data/qz", "x.qze");
    EXPECT_STREQ(s->FindResource(id)->directory, "root+/game/DATA/QZ");
    // A directory that names a device is the path itself.
    const uint64_t dev = s->CreateResource(12, "tst+sub", "x.qze", 1);
    EXPECT_STREQ(s->FindResource(dev)->directory, "TST+SUB");
    s->DestroyResource(id);
    s->DestroyResource(dev);
}

TEST_F(ResourceServerTest, EnablesAndDisablesCountAndTheLastDisableReleases) {
    write("wall.ccl", wall());
    const uint64_t id = s->CreateResource(kRcsvTypeCollision, "tst+", "wall.ccl");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s->EnableResource(id), 1);
    // Enabling just queues the load, so there is no object to get until frames have run.
    EXPECT_EQ(s->GetResourceStatus(id), 4);
    EXPECT_EQ(s->GetResource(id), nullptr);
    ASSERT_EQ(settle(id), 3);
    SvObject* o = s->GetResource(id);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(std::string(o->tag, 4), "CNCL");
    EXPECT_EQ(s->IsLoading(), 0);
    // Three enables need three disables. After two the object survives even a frame; the third
    // moves the status to 5, and the object goes in the frame after that.
    EXPECT_EQ(s->DisableResource(id), 1);
    EXPECT_EQ(s->DisableResource(id), 1);
    frame();
    EXPECT_EQ(s->GetResourceStatus(id), 3);
    EXPECT_EQ(s->DisableResource(id), 1);
    EXPECT_EQ(s->GetResourceStatus(id), 5);
    // A release still to be carried out counts as loading, so a caller waiting for IsLoading to
    // reach 0 waits for it too.
    EXPECT_EQ(s->IsLoading(), 1);
    frame();
    EXPECT_EQ(s->GetResourceStatus(id), 2);
    EXPECT_EQ(s->FindResource(id)->object, nullptr);
    EXPECT_EQ(o->refCount, 0);
    // Enabled again, it loads again.
    EXPECT_EQ(s->EnableResource(id), 1);
    EXPECT_EQ(settle(id), 3);
    // Destroying the last reference releases the object at once, whatever the enable count.
    o = s->GetResource(id);
    ASSERT_NE(o, nullptr);
    // The one reference is the server's own: GetResource hands out the pointer without adding
    // another.
    EXPECT_EQ(o->refCount, 1);
    EXPECT_EQ(s->DestroyResource(id), 1);
    EXPECT_EQ(o->refCount, 0);
}

TEST_F(ResourceServerTest, TwoEnabledInOneFrameLoadOneAfterTheOther) {
    write("a.ccl", wall());
    write("b.ccl", wall());
    const uint64_t a = s->CreateResource(kRcsvTypeCollision, "tst+", "a.ccl");
    const uint64_t b = s->CreateResource(kRcsvTypeCollision, "tst+", "b.ccl");
    s->EnableResource(a);
    s->EnableResource(b);
    std::vector<std::pair<int32_t, int32_t>> states;
    for (int i = 0; i < 40 && (s->GetResourceStatus(a) != 3 || s->GetResourceStatus(b) != 3); ++i) {
        frame();
        // There is a single load slot. Free slots plus holders must come to 1 after every frame; a
        // smaller sum would mean a lost slot, a larger one a slot given back twice.
        const int holders = s->FindResource(a)->loadSlotHeld + s->FindResource(b)->loadSlotHeld;
        EXPECT_LE(holders, 1);
        EXPECT_EQ(s->GetFreeLoadSlots() + holders, 1);
        states.push_back({s->GetResourceStatus(a), s->GetResourceStatus(b)});
    }
    ASSERT_EQ(s->GetResourceStatus(a), 3);
    ASSERT_EQ(s->GetResourceStatus(b), 3);
    // The first to finish did so while the other still waited.
    bool oneBeforeTheOther = false;
    // Either order passes. The test asks only for one recorded frame in which one resource is at 3
    // while the other is still at 4.
    for (auto [x, y] : states)
        oneBeforeTheOther = oneBeforeTheOther || (x == 3 && y == 4) || (x == 4 && y == 3);
    EXPECT_TRUE(oneBeforeTheOther);
    EXPECT_EQ(s->GetFreeLoadSlots(), 1);
    s->DestroyResource(a);
    s->DestroyResource(b);
}

TEST_F(ResourceServerTest, BoundResourcesTakeTheirParentsPart) {
    write("walls.bnd", build(bindingChunk(2)));
    write("walls.MMF",
          mmfFile({{"W0.ccl", kRcsvTypeCollision, 0, wall()}, {"W1.ccl", 6, 0, wall()}}));
    const uint64_t parent = s->CreateResource(kRcsvTypeBoundModel, "tst+", "walls.bnd");
    // A part names its parent by id and its place in the parent's package by the last argument.
    // Index 1 is the second entry of walls.MMF; index 9 lies past its two entries, so beyond has
    // to fail even though the parent loads.
    const uint64_t part = s->CreateResource(6, "tst+", "w1.ccl", 0, uint32_t(parent), 0, 1);
    const uint64_t beyond = s->CreateResource(6, "tst+", "w9.ccl", 0, uint32_t(parent), 0, 9);
    s->EnableResource(part);
    s->EnableResource(beyond);
    // The part waits for its parent.
    frame();
    frame();
    // Enabling a part does not enable its parent, so frames alone cannot move the part on from 4.
    EXPECT_EQ(s->GetResourceStatus(part), 4);
    s->EnableResource(parent);
    std::string log = capture([&] {
        ASSERT_EQ(settle(parent), 3);
        ASSERT_EQ(settle(part), 3);
        ASSERT_EQ(settle(beyond), 1);
    });
    EXPECT_EQ(count(log, "RCSV: [W1.CCL] Enable binded resource.\n"), 1);
    // The test writes no w1.ccl of its own, so an object here can only have come out of the
    // parent's package.
    SvObject* o = s->GetResource(part);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(std::string(o->tag, 4), "CNCL");
    EXPECT_EQ(s->FindResource(beyond)->errorCode, 1);
    for (uint64_t id : {part, beyond, parent})
        s->DestroyResource(id);
}

TEST_F(ResourceServerTest, BoundResourcesOfAFailedOrMissingParentFail) {
    const uint64_t parent = s->CreateResource(kRcsvTypeBoundModel, "tst+", "none.bnd");
    const uint64_t part = s->CreateResource(6, "tst+", "p.ccl", 0, uint32_t(parent), 0, 0);
    // Ids count up from 1 and this test creates three resources, so 77 names none of them.
    const uint64_t orphan = s->CreateResource(6, "tst+", "o.ccl", 0, 77, 0, 0);
    s->EnableResource(parent);
    s->EnableResource(part);
    s->EnableResource(orphan);
    const std::string log = capture([&] {
        // The parent has to fail before its part can, so several frames pass before the states are
        // read.
        for (int i = 0; i < 10; ++i)
            frame();
    });
    EXPECT_EQ(s->GetResourceStatus(parent), 1);
    EXPECT_EQ(s->GetResourceStatus(part), 1);
    EXPECT_EQ(s->GetResourceStatus(orphan), 1);
    EXPECT_NE(s->FindResource(part)->statusWord & RcsvUnit::kFailed, 0u);
    // Neither part read a file; the orphan says so once.
    EXPECT_EQ(count(log, "[P.CCL] File open failed"), 0);
    EXPECT_EQ(count(log, "[O.CCL] File open failed"), 0);
    EXPECT_EQ(count(log, "RCSV: [O.CCL] Parent resource does not exist."), 1);
    // Looking up the absent parent must not add the general message about invalid ids to the
    // specific one.
    EXPECT_EQ(count(log, "Invalid resource ID"), 0);
    for (uint64_t id : {part, orphan, parent})
        s->DestroyResource(id);
}

TEST_F(ResourceServerTest, FilesThatCannotBeServedFailTheResource) {
    write("empty.bin", {});
    // These bytes form no chunk that can be built, so the file opens and reads normally and the
    // failure comes at the build step.
    write("junk.ccl", Bytes(64, 0x5A));
    const struct {
        const char* what;
        int32_t type;
        const char* directory;
        const char* file;
        // 0 means that no dialog was raised. Bad paths, missing files and empty files fail
        // quietly; only the failing build reports a code, 12.
        int32_t dialogCode;
    } cases[] = {
        {"a name leaving the root", 12, "tst+", "../x.bin", 0},
        {"a directory leaving the root", 12, "../up", "x.bin", 0},
        {"a missing file", 12, "tst+", "none.bin", 0},
        {"an empty file", 12, "tst+", "empty.bin", 0},
        {"a build that keeps failing", 6, "tst+", "junk.ccl", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last code is kept outside the resource, so without this a code from earlier could be
        // taken for this case's.
        ErrorDialogClear();
        const uint64_t id = s->CreateResource(c.type, c.directory, c.file);
        // Even a path that climbs out of the root gets an id and can be enabled. The refusal shows
        // only later, as status 1.
        ASSERT_NE(id, 0u);
        EXPECT_EQ(s->EnableResource(id), 1);
        // The limit is raised from 60 to 100 frames to leave room for the build that keeps
        // failing.
        EXPECT_EQ(settle(id, 100), 1);
        const RcsvUnit* u = s->FindResource(id);
        EXPECT_EQ(u->errorCode, 1);
        // A failed load must leave nothing behind: no busy flag, no object, no load slot taken and
        // no open file. A slot kept here would block every later load, since there is only one.
        EXPECT_EQ(u->statusWord & RcsvUnit::kBusy, 0u);
        EXPECT_EQ(s->GetResource(id), nullptr);
        EXPECT_EQ(ErrorDialogLastCode(), c.dialogCode);
        EXPECT_EQ(s->GetFreeLoadSlots(), 1);
        EXPECT_EQ(openFiles(), 0);
        s->DestroyResource(id);
    }
}

TEST_F(ResourceServerTest, DestroyInMidLoadClosesTheFile) {
    write("wall.ccl", wall());
    const uint64_t id = s->CreateResource(kRcsvTypeCollision, "tst+", "wall.ccl");
    s->EnableResource(id);
    // One frame is enough to open the file but not to finish the load, which is the moment this
    // test needs.
    frame();
    ASSERT_NE(s->FindResource(id)->file, nullptr);
    EXPECT_EQ(openFiles(), 1);
    EXPECT_EQ(s->DestroyResource(id), 1);
    EXPECT_EQ(openFiles(), 0);
    EXPECT_EQ(s->GetFreeLoadSlots(), 1);
    // Runs the server once more after the destroy, so that anything left of the broken-off load
    // would be met here.
    frame();
}

TEST_F(ResourceServerTest, ResidentPacksServeBeforeFiles) {
    const Bytes image = wall();
    RcsvResidentEntry entry = {"WALL.CCL", uint32_t(image.size()), nullptr, image.data()};
    RcsvResidentPack pack = {"pack0", nullptr, 1, {}, {}};
    // The server works with this very pack, as the later change of enabled shows. Pack, entry and
    // image are locals, so the pack has to be removed before the test returns.
    RcsvResidentAdd(&pack, &entry);
    // The bucket is the sum of the character values modulo 31: 65 + 66 = 131, which gives 7.
    EXPECT_EQ(RcsvResidentBucket("AB"), uint32_t(('A' + 'B') % 31));
    // Characters are added as signed values. 0xF0 counts as -16, which wraps to 4294967280 in 32
    // bits and gives bucket 19; taken as 240 it would give 23.
    EXPECT_EQ(RcsvResidentBucket("\xF0"), uint32_t((0x100000000ull - 16) % 31));
    s->AddResidentPack(&pack);
    const uint64_t id = s->CreateResource(kRcsvTypeCollision, "tst+", "wall.ccl");
    s->EnableResource(id);
    const std::string log = capture([&] { EXPECT_EQ(settle(id), 3); });
    EXPECT_EQ(count(log, "[pack0] Get WALL.CCL (" + std::to_string(image.size()) + ")\n"), 1);
    EXPECT_EQ(openFiles(), 0);
    // A disabled pack is passed over.
    pack.enabled = 0;
    // The flag keeps this request from sharing the wall.ccl that is already loaded. With the pack
    // out of play the server turns to files, and the test has written none, so the load fails.
    const uint64_t other = s->CreateResource(kRcsvTypeCollision, "tst+other", "wall.ccl", 1);
    s->EnableResource(other);
    EXPECT_EQ(settle(other), 1);
    s->RemoveResidentPack(&pack);
    EXPECT_EQ(s->GetResidentPacks(), nullptr);
    s->DestroyResource(id);
    s->DestroyResource(other);
}

TEST_F(ResourceServerTest, HeldEnablesStayUntilReleased) {
    write("wall.ccl", wall());
    const uint64_t id = s->CreateResource(kRcsvTypeCollision, "tst+", "wall.ccl");
    // An enable made while the hold is on marks the resource with the group, here 2. Switching the
    // hold off again leaves that mark in place, so held still reads 1 after the load.
    s->SetHold(1, 2);
    s->EnableResource(id);
    s->SetHold(0, 0);
    ASSERT_EQ(settle(id), 3);
    EXPECT_EQ(s->FindResource(id)->held, 1);
    s->DisableResource(id);
    // The only enable has been taken back, yet the mark keeps the object loaded through this
    // frame.
    frame();
    EXPECT_EQ(s->GetResourceStatus(id), 3);
    s->ReleaseHeld(3);  // a later group: still held
    EXPECT_EQ(s->GetResourceStatus(id), 3);
    s->ReleaseHeld(2);
    // Once the mark is gone the release takes the same way as after a last disable: 5 now, 2 after
    // the next frame.
    EXPECT_EQ(s->GetResourceStatus(id), 5);
    frame();
    EXPECT_EQ(s->GetResourceStatus(id), 2);
    s->DestroyResource(id);
}

TEST_F(ResourceServerTest, DataResourcesKeepTheImage) {
    write("pkg.qze", Bytes{1, 2, 3, 4, 5});
    const uint64_t id = s->CreateResource(12, "tst+", "pkg.qze");
    s->EnableResource(id);
    ASSERT_EQ(settle(id), 3);
    SvObject* o = s->GetResource(id);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(std::string(o->tag, 4), "SCBN");
    ASSERT_EQ(s->GetDataSize(id), 5u);
    EXPECT_EQ(static_cast<uint8_t*>(s->GetData(id))[4], 5);
    // The unit's own data pointer is null after the load; the bytes are reached through the
    // object, by way of GetData.
    EXPECT_EQ(s->FindResource(id)->data, nullptr);
    // A type without an object is loaded at once.
    const uint64_t none = s->CreateResource(4, "tst+", "nothing");
    s->EnableResource(none);
    frame();
    EXPECT_EQ(s->GetResourceStatus(none), 3);
    EXPECT_EQ(s->GetResource(none), nullptr);
    s->DestroyResource(id);
    s->DestroyResource(none);
}

// The hooks are lambdas without captures, so what they record has to live outside the test body.
// The test clears both lists before it installs the hooks.
std::vector<std::pair<uint64_t, int32_t>> g_created;
std::vector<uint64_t> g_destroyed;

TEST_F(ResourceServerTest, HooksStaticRegistrationsAndLeaks) {
    g_created.clear();
    g_destroyed.clear();
    s->SetCreateHook([](uint64_t id, int32_t type) { g_created.push_back({id, type}); });
    s->SetDestroyHook([](uint64_t id) { g_destroyed.push_back(id); });
    const uint64_t a = s->CreateResource(9, "tst+", "a.frd");
    // A shared create only adds a reference and does not run the create hook again. In the same
    // way the destroy hook stays silent until the second destroy takes the last reference.
    EXPECT_EQ(s->CreateResource(9, "tst+", "a.frd"), a);
    s->DestroyResource(a);
    EXPECT_TRUE(g_destroyed.empty());
    s->DestroyResource(a);
    EXPECT_EQ(g_created, (std::vector<std::pair<uint64_t, int32_t>>{{a, 9}}));
    EXPECT_EQ(g_destroyed, std::vector<uint64_t>{a});
    s->SetCreateHook(nullptr);
    s->SetDestroyHook(nullptr);
    // A static registration gets its resource from the next server and gives it back at its end.
    ResourceServer::Destroy();
    KdBoundResource reg(12, "tst+", "static.bin");
    auto* next = static_cast<ResourceServer*>(RcsvProcessCreate(root, "ResourceServer", 0, 0));
    ASSERT_EQ(ResourceServer::GetInstance(), next);
    // A new server counts from 1 again, and the registration is served while the server is being
    // created, before the test asks for anything.
    EXPECT_EQ(reg.record.id, 1u);
    EXPECT_EQ(next->GetResourceStatus(1), 2);
    // The test never destroys this resource, so it is the leak that the server reports as it ends.
    next->CreateResource(12, "tst+", "leaked.bin");
    const std::string log = capture([] { ResourceServer::Destroy(); });
    EXPECT_EQ(reg.record.id, 0u);
    EXPECT_EQ(count(log, "RCSV: Detect Resource leak!"), 1);
    EXPECT_EQ(ResourceServer::GetInstance(), nullptr);
    // Puts a server back in place for the stopServer call in TearDown.
    ASSERT_NE(RcsvProcessCreate(root, "ResourceServer", 0, 0), nullptr);
}

}  // namespace

TEST_F(ResourceServerTest, PalettesBecomeClutSurfacesAndPaletteSetsStayImages) {
    // Palette surfaces depend on this system, so it has to exist before the first of them loads.
    ASSERT_EQ(SvClutSystem::Create(nullptr), 1);
    const std::vector<uint32_t> colours(16, 0xFF0000FFu);
    const Chunk one = hcsf(gimPalette(3, colours));
    write("one.hcs", build(one));
    write("set.hcl", build(hclt({one, hcsf(gimPalette(3, colours))})));
    // Holds a palette set but is requested below as type 26, a single palette, so the file reads
    // well and the resource still fails.
    write("bad.hcs", build(hclt({one})));
    struct Case {
        int32_t type;
        const char* file;
        int32_t status;
    };
    for (const Case& c : {Case{26, "one.hcs", 3}, Case{27, "set.hcl", 3}, Case{26, "bad.hcs", 1}}) {
        SCOPED_TRACE(c.file);
        const uint64_t id = s->CreateResource(c.type, "tst+", c.file);
        s->EnableResource(id);
        ASSERT_EQ(settle(id), c.status);
        if (c.status == 3 && c.type == 26) {
            // The cast gives null for an object of another class, so this checks the class that
            // was built and not just that something was loaded.
            auto* surface = dynamic_cast<SvClutSurface*>(s->GetResource(id));
            ASSERT_NE(surface, nullptr);
            ASSERT_NE(surface->unit, nullptr);
            EXPECT_EQ(surface->unit->count, 16u);
        } else if (c.status == 3) {
            // The set's image stays whole for its readers.
            ASSERT_NE(s->GetData(id), nullptr);
            EXPECT_EQ(std::memcmp(s->GetData(id), "HCLT", 4), 0);
        }
        s->DestroyResource(id);
    }
    // The palette memory goes after the objects (TearDown).
    clutSystem_ = true;
}
