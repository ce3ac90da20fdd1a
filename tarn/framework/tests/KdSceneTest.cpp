/*
 * Builds small packages in memory and checks what the scene code makes of them: node hooks,
 * resources, entities, static model placement and visibility. A test describes nodes and tables,
 * the fixture turns them into package bytes and a scene, and Build then runs the hooks and creates
 * the resources and entities. Hook calls are noted in one shared list, so both their order and
 * their pass can be compared. The package bytes must outlive the scene that was made from them, so
 * the fixture keeps them until tear-down and a test destroys its own scenes before it ends.
 */
#include "tarn/framework/KdScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdEntityStatic.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/tests/BindedTestSupport.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/layers/QzLink.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tarn/yq/YqTag.h"
#include "tools/tarnfixtures/PvsBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"

using namespace tarnfix;
namespace fs = std::filesystem;

namespace {

// Filled by the hooks through record() in the order they run, and emptied in SetUp. The hooks are
// plain function pointers without captures, so the log has to be a global.
std::vector<std::string> g_calls;

// Notes one hook call as "what name pass". The current pass is a mask, and counting its trailing
// zeros gives the bit number: 0x80000000 becomes 31 and 0x20 becomes 5. The count is undefined for
// a zero mask, so call this only from a hook while a pass runs.
void record(KdScene* scene, QzPackageItem* item, const char* what) {
    g_calls.push_back(std::string(what) + " " + scene->GetItemTypeName(item) + " " +
                      std::to_string(__builtin_ctz(scene->GetCurrentPass())));
}

class KdSceneTest : public BindedTestBase {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        // An ASSERT inside a helper returns from that helper only; the wrapper makes SetUp stop as
        // well when the server did not start.
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        SvScratchInit(scratch_.data(), uint32_t(scratch_.size()));
        scenes_ = new SceneServer(root);
        rs = ResourceServer::GetInstance();
        g_calls.clear();
    }
    void TearDown() override {
        // A test that ran to its end has destroyed its scenes by now, so nothing of theirs still
        // points into these buffers.
        files_.clear();
        stopServer();
        SvScratchReset();
        CollisionTest::TearDown();
    }
    // Makes a scene over a freshly built package and hangs its entities under the root task. The
    // scene gets a pointer into the buffer, and the buffers sit behind unique_ptr so that a second
    // call, which may grow the vector, does not move the earlier ones.
    KdScene* scene(const std::vector<QzeRecord>& records, const QzeScene& tables = {}) {
        const Bytes bytes = buildQze(records, tables);
        files_.push_back(std::make_unique<GuestBuffer>(bytes));
        KdScene* s = SceneServer::CreateScene(files_.back()->data(), uint32_t(bytes.size()));
        EXPECT_NE(s, nullptr);
        s->SetEntityParent(root);
        return s;
    }
    // Puts a file where a scene looks for it by default: the folder matches the resource root
    // "./data/resource/qz" that a new scene reports. Call it before Build.
    void writeResource(const std::string& name, const Bytes& bytes) {
        fs::create_directories(root_ / "data/resource/qz");
        write("data/resource/qz/" + name, bytes);
    }
    // Handed to SvScratchInit in SetUp as a raw pointer and size, so it must not be resized before
    // SvScratchReset in TearDown.
    std::vector<uint8_t> scratch_ = std::vector<uint8_t>(64 * 1024);
    std::vector<std::unique_ptr<GuestBuffer>> files_;
    SceneServer* scenes_ = nullptr;
    ResourceServer* rs = nullptr;
};

TEST_F(KdSceneTest, ServerDefaultSceneAndRoots) {
    EXPECT_EQ(SceneServer::GetInstance(), scenes_);
    EXPECT_EQ(*scenes_->TagWord(), YqMakeTag("SSCN"));
    EXPECT_NE(scenes_->GetStatus() & Task::kStatusReady, 0u);
    ASSERT_NE(scenes_->GetDefaultScene(), nullptr);
    EXPECT_EQ(KdScene::GetCurrent(), scenes_->GetDefaultScene());
    EXPECT_STREQ(KdScene::GetPackageRoot(0), "./data/qz");
    EXPECT_STREQ(KdScene::GetPackageRoot(1), "./test/mission/qz");
    // Two roots exist, 0 and 1; an index past either end gives null.
    EXPECT_EQ(KdScene::GetPackageRoot(2), nullptr);
    EXPECT_EQ(KdScene::GetPackageRoot(-1), nullptr);
    KdScene* s = scene({QzeRecordBuilder("A", 4)});
    EXPECT_STREQ(s->GetResourceRoot(), "./data/resource/qz");
    s->SetResourceRoot(1);
    EXPECT_STREQ(s->GetResourceRoot(), "./test/mission/resource/qz");
    // The default scene heads the list and a new scene is linked behind it. Destroying the new one
    // must unlink it again.
    EXPECT_EQ(scenes_->GetFirstScene(), scenes_->GetDefaultScene());
    EXPECT_EQ(scenes_->GetDefaultScene()->nextScene, s);
    SceneServer::DestroyScene(s);
    EXPECT_EQ(scenes_->GetDefaultScene()->nextScene, nullptr);
    // A file that is no package: the error bit, still listed.
    const Bytes junk(64, 7);
    GuestBuffer b(junk);
    KdScene* bad = SceneServer::CreateScene(b.data(), 64);
    EXPECT_NE(bad->GetStatus() & KdScene::kStatusError, 0u);
    EXPECT_EQ(scenes_->GetDefaultScene()->nextScene, bad);
    // Nothing is asserted about this call: the test needs Build and DestroyScene to return for a
    // scene that carries the error bit.
    bad->Build();
    SceneServer::DestroyScene(bad);
}

// Passes run from bit 31 down to bit 0, and in each pass the nodes are taken in package order. A
// row's first value is the mask of passes it serves, and a row with a null name ends the table.
TEST_F(KdSceneTest, NodeHooksRunByPassAndName) {
    static const KdSceneTypeRow older[] = {
        {0xFFFFFFFFu, "Shadowed", [](KdScene* s, QzPackageItem* i) { record(s, i, "older"); },
         nullptr},
        {0x1u, "Plain", [](KdScene* s, QzPackageItem* i) { record(s, i, "older"); }, nullptr},
        {0, nullptr, nullptr, nullptr}};
    // The mask 0x80000001 has bits 31 and 0 set, so "Two" is created twice, in the first pass and
    // in the last.
    static const KdSceneTypeRow newer[] = {
        {0x80000001u, "Two", [](KdScene* s, QzPackageItem* i) { record(s, i, "create"); },
         [](KdScene* s, QzPackageItem* i) { record(s, i, "destroy"); }},
        // Matches without the pass bit: the search ends here, the older table is not asked.
        {0x20u, "Shadowed", [](KdScene* s, QzPackageItem* i) { record(s, i, "newer"); }, nullptr},
        {0, nullptr, nullptr, nullptr}};
    KdScene* s = scene({QzeRecordBuilder("Two:suffix", 4), QzeRecordBuilder("TwoX", 4),
                        QzeRecordBuilder("Shadowed", 4), QzeRecordBuilder("Plain", 4)});
    ASSERT_EQ(s->AddHookTable(older), 1);
    // The table added last is asked first. That is why "Shadowed" runs once, in pass 5 of the
    // newer table, although its older row has all 32 bits set. "Plain" has no newer row and falls
    // through to the older table.
    ASSERT_EQ(s->AddHookTable(newer), 1);
    s->Build();
    s->Build();  // once only
    EXPECT_TRUE(s->IsBound());
    // "TwoX" is absent because a row name must match up to the end or a colon, which "Two:suffix"
    // does. In pass 0 "Two:suffix" comes before "Plain" because it is the earlier node.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"create Two:suffix 31", "newer Shadowed 5",
                                                 "create Two:suffix 0", "older Plain 0"}));
    g_calls.clear();
    SceneServer::DestroyScene(s);
    // Destroy hooks run in the reverse order of passes, 0 before 31, so what was made last goes
    // first. The other rows have a null destroy hook and add nothing.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"destroy Two:suffix 0", "destroy Two:suffix 31"}));
    // Both names are compared only up to their colon, so different suffixes still match, while a
    // longer or shorter stem does not.
    EXPECT_TRUE(KdScene::NamesMatch("name", "name:suffix"));
    EXPECT_TRUE(KdScene::NamesMatch("name:a", "name:b"));
    EXPECT_FALSE(KdScene::NamesMatch("name", "nameX"));
    EXPECT_FALSE(KdScene::NamesMatch("name", "nam"));
}

TEST_F(KdSceneTest, ATableAddedByAHookServesTheLaterPasses) {
    static const KdSceneTypeRow late[] = {
        {0x3u, "Plain", [](KdScene* s, QzPackageItem* i) { record(s, i, "late"); }, nullptr},
        {0, nullptr, nullptr, nullptr}};
    static const KdSceneTypeRow first[] = {
        {0x80000000u, "Two",
         [](KdScene* s, QzPackageItem* i) {
             record(s, i, "create");
             // Adds a table while Build is walking the nodes, so the walk must look rows up afresh
             // and not from a list taken at its start.
             s->AddHookTable(late);
         },
         nullptr},
        {0x1u, "Plain", [](KdScene* s, QzPackageItem* i) { record(s, i, "older"); }, nullptr},
        {0, nullptr, nullptr, nullptr}};
    // "Plain" stands before "Two" here, so in pass 31 it is looked up while only the first table
    // exists. A result remembered from that lookup would wrongly give "older Plain 0".
    KdScene* s = scene({QzeRecordBuilder("Plain", 4), QzeRecordBuilder("Two", 4)});
    ASSERT_EQ(s->AddHookTable(first), 1);
    s->Build();
    // Pass 31 finds "Plain" in the first table (not its pass) before "Two" adds the newer
    // table, which answers for "Plain" from then on.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"create Two 31", "late Plain 1", "late Plain 0"}));
    SceneServer::DestroyScene(s);
}

TEST_F(KdSceneTest, ATableAddedByAHookServesTheLaterItemsOfTheSamePass) {
    static const KdSceneTypeRow late[] = {
        {0x3u, "Plain", [](KdScene* s, QzPackageItem* i) { record(s, i, "late"); }, nullptr},
        {0, nullptr, nullptr, nullptr}};
    static const KdSceneTypeRow first[] = {
        {0x2u, "Two",
         [](KdScene* s, QzPackageItem* i) {
             record(s, i, "create");
             s->AddHookTable(late);
         },
         nullptr},
        {0x1u, "Plain", [](KdScene* s, QzPackageItem* i) { record(s, i, "older"); }, nullptr},
        {0, nullptr, nullptr, nullptr}};
    // The order is turned round: "Two" adds the table in pass 1 and "Plain" follows in that same
    // pass. If the tables were fixed at the start of each pass, "late Plain 1" would be missing
    // from the log.
    KdScene* s = scene({QzeRecordBuilder("Two", 4), QzeRecordBuilder("Plain", 4)});
    ASSERT_EQ(s->AddHookTable(first), 1);
    s->Build();
    // "Plain" was met in the passes before; in pass 1 it comes after "Two" added the newer table.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"create Two 1", "late Plain 1", "late Plain 0"}));
    SceneServer::DestroyScene(s);
}

TEST_F(KdSceneTest, ResourcesAreCreatedAndBoundIntoThePackage) {
    QzeScene t;
    t.sceneResource = 0;
    t.resources = {
        {12, "set.bnd"},                    // 0: the scene-level resource
        {6, "wall.ccl", 0x100, 0, 1},       // 1: part 1 of resource 0
        {6, "none.ccl", 0x100, 0, -1},      // 2: sub-index -1: nothing
        {6, "scene.ccl", 0x200, 0, -1, 2},  // 3: part 2 of the scene-level resource
        {22, "skipped.btx"},                // 4: left out of the general pass
        {12, "plain.bin"},                  // 5
        {6, "orphan.ccl", 0x100, 4, 0},     // 6: a part of a resource left out: nothing
    };
    // Each slot names a node, a byte offset in its record and a resource index. Offset 0 gets
    // resource 5; offset 8 has index -1 and ends up as zero.
    t.slots = {{0, 0, 5}, {0, 8, -1}};
    KdScene* s = scene({QzeRecordBuilder("Slots", 16)}, t);
    ASSERT_EQ(s->GetObjectRecordCount(), 7u);
    const std::string log = capture([&] { s->Build(); });
    EXPECT_EQ(count(log, "[KdScene] orphan.ccl: its parent resource does not exist."), 1);
    // Build writes each resource's id back into its object record, and 0 means that none was
    // created.
    uint64_t ids[7];
    for (uint32_t i = 0; i < 7; ++i)
        ids[i] = QzPackage::GetHandle(s->GetObjectRecord(i));
    EXPECT_NE(ids[0], 0u);
    EXPECT_EQ(ids[2], 0u);
    EXPECT_EQ(ids[4], 0u);
    EXPECT_EQ(ids[6], 0u);
    const RcsvUnit* part = rs->FindResource(ids[1]);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->ParentId(), ids[0]);
    EXPECT_EQ(part->subIndex, 1);
    // The directory is the scene's resource root in upper case behind the "root+/./" prefix.
    EXPECT_STREQ(part->directory, "root+/././DATA/RESOURCE/QZ");
    EXPECT_EQ(rs->FindResource(ids[3])->ParentId(), ids[0]);
    EXPECT_EQ(rs->FindResource(ids[3])->subIndex, 2);
    EXPECT_EQ(rs->FindResource(ids[5])->ParentId(), 0u);
    // Seven records less the three without an id (2, 4 and 6) leave four resources.
    EXPECT_EQ(rs->GetResourceCount(), 4);
    // The reference slots hold the ids now.
    const auto* slots = static_cast<const uint32_t*>(s->GetRecord(s->GetItem(0), 16));
    // An id takes 64 bits, low word first, so each slot fills two words of the 16-byte record.
    EXPECT_EQ((uint64_t(slots[1]) << 32) | slots[0], ids[5]);
    EXPECT_EQ(slots[2], 0u);
    EXPECT_EQ(slots[3], 0u);
    // Enabling by index and the scene-level resource; destroying the scene releases all.
    EXPECT_EQ(s->EnableResource(5), 1);
    // Enabling again also reports 1 but must not count twice: the scene holds one enable per
    // resource, as the next check shows.
    EXPECT_EQ(s->EnableResource(5), 1);
    EXPECT_EQ(rs->FindResource(ids[5])->enableCount, 1);
    EXPECT_EQ(s->EnableResource(6), 0);  // no resource
    EXPECT_EQ(s->EnableResource(7), 0);  // out of range
    EXPECT_EQ(s->EnableSceneResource(), 1);
    EXPECT_EQ(rs->FindResource(ids[0])->enableCount, 1);
    SceneServer::DestroyScene(s);
    EXPECT_EQ(rs->GetResourceCount(), 0);
}

TEST_F(KdSceneTest, EntitiesOfRecordsAndStaticModelsWithoutATable) {
    QzeScene t;
    // An entity record holds its id, its type and, as the third value, the id of its parent
    // record: 9 hangs under 7. The unknown type of record 8 is logged and skipped, which leaves
    // two links and does not stop the records after it.
    t.entities = {
        {7, {{"*StaticModel", {}}}}, {8, {{"EnNoSuchType", {}}}}, {9, {{"*StaticModel", {}}}, 7}};
    KdScene* s = scene({QzeRecordBuilder("A", 4)}, t);
    const std::string log = capture([&] { s->Build(); });
    EXPECT_NE(log.find("未登録のEntityがある: EnNoSuchType"), std::string::npos);
    EXPECT_EQ(s->GetLinkCount(), 2);
    // Building a scene must not leave it as the current one.
    EXPECT_EQ(KdScene::GetCurrent(), scenes_->GetDefaultScene());
    auto* a = dynamic_cast<KdEntityStatic*>(s->FindLink(7));
    auto* b = dynamic_cast<KdEntityStatic*>(s->FindLink(9));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(*a->TagWord(), YqMakeTag("ESTA"));
    EXPECT_EQ(a->GetParent(), root);
    EXPECT_EQ(b->GetParent(), a);  // under its parent record's entity
    EXPECT_STREQ(b->GetTypeName(), "*StaticModel");
    // Build only creates the entities; they need one frame of updates before they report ready.
    EXPECT_EQ(s->AreEntitiesReady(), 0);
    frame();
    // Without a "KdEntityStatic" table: ready at once, no models, drawn.
    EXPECT_EQ(s->AreEntitiesReady(), 1);
    EXPECT_EQ(a->GetStep(), 5);
    EXPECT_EQ(a->GetPlacementCount(), 0);
    EXPECT_EQ(a->GetModelObject(0), nullptr);
    EXPECT_EQ(a->GetFlags() & Task::kSkipDraw, 0u);
    SceneServer::DestroyScene(s);
    // DestroyScene marks the entity as killed and leaves it readable for now, so look at the flags
    // before Cleanup runs.
    EXPECT_NE(a->GetFlags() & Task::kKilled, 0u);
    system_->Cleanup();
}

TEST_F(KdSceneTest, QuaternionAndEulerPlacementsMatch) {
    // A turn by 90 degrees has the quaternion sin 45 on its axis and cos 45 in w, both sqrt(0.5),
    // or about 0.7071. The order is x, y, z, w, and turning by -90 negates the axis part.
    const float s = std::sqrt(0.5f);
    const struct {
        float euler[3];
        float quat[4];
    } cases[] = {
        {{0, 90, 0}, {0, s, 0, s}},
        {{90, 0, 0}, {s, 0, 0, s}},
        {{0, 0, -90}, {0, 0, -s, s}},
        {{0, 0, 0}, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        KdStaticPlacement e{}, q{};
        for (KdStaticPlacement* p : {&e, &q}) {
            p->position[0] = 3, p->position[1] = -2, p->position[2] = 5;
            // The three scales differ, so a scale put on the wrong axis shows up in the row length
            // checked below.
            p->scale[0] = 2, p->scale[1] = 1, p->scale[2] = 0.5f;
        }
        for (int k = 0; k < 3; ++k)
            e.rotation[k] = c.euler[k];
        for (int k = 0; k < 4; ++k)
            q.rotation[k] = c.quat[k];
        // Bit 31 makes PlacementMatrix read the rotation as a quaternion; without it, as in e, the
        // first three values are Euler angles in degrees.
        q.flags = 0x80000000u;
        SvMatrix me, mq;
        KdEntityStatic::PlacementMatrix(&e, &me);
        KdEntityStatic::PlacementMatrix(&q, &mq);
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(me.m[r][k], mq.m[r][k], 1e-3f) << r << "," << k;
        // Translation in row 3, scale on rows 0-2.
        EXPECT_FLOAT_EQ(me.m[3][0], 3.0f);
        EXPECT_FLOAT_EQ(me.m[3][2], 5.0f);
        // Row 0 must keep length 2, the x scale, under each rotation. Scaling after the rotation
        // would fail: with 90 degrees about y, row 0 would take the z scale and have length 0.5.
        EXPECT_NEAR(
            std::sqrt(me.m[0][0] * me.m[0][0] + me.m[0][1] * me.m[0][1] + me.m[0][2] * me.m[0][2]),
            2.0f, 1e-4f);
    }
}

// A 2 x 2 x 2 view grid of 10-unit cells around the origin over four nodes.
PvsFile grid() {
    PvsFile f;
    f.viewCount[0] = f.viewCount[1] = f.viewCount[2] = 2;
    f.nodeCount = 4;
    // One entry per view cell, 2 * 2 * 2 = 8. Only cell 0 is filled in; its mask 0x5 is binary
    // 0101, one bit per node.
    f.cells.resize(8);
    f.cells[0] = {true, {0x5}, false, {}};  // nodes 0 and 2
    return f;
}

TEST_F(KdSceneTest, VisibilityFromTheViewCell) {
    writeResource("map.pvs", pvsFile(grid()));
    QzeScene t;
    t.resources = {{20, "map.pvs"}};
    t.slots = {{0, 0, 0}};
    // The last value is the node index that ties an entity to a bit of the cell's mask: entity 10
    // + i follows node i.
    for (uint32_t i = 0; i < 4; ++i)
        t.entities.push_back({10 + i, {{"*StaticModel", {}}}, 0, 3, i});
    t.entities.push_back({20, {{"*StaticModel", {}}}});  // not culled
    KdScene* s = scene({QzeRecordBuilder("MapPvs", 8)}, t);
    s->Build();
    // The grid spans -10 to 10 on each axis, so -5 falls in index 0 on all three and 50 lies
    // outside.
    SvVector inside = {-5, -5, -5, 1}, outside = {50, 0, 0, 1};
    // Without the visibility resource every link is visible.
    s->UpdateVisibility(&inside);
    EXPECT_EQ(s->GetVisibleCount(), 5);
    // Build has to come first, because it writes the resource id into the slot that is read here.
    s->SetPvsRecord(s->GetRecord(s->GetItem(0), 8));
    ASSERT_NE(s->GetPvsId(), 0u);
    ASSERT_EQ(s->EnablePvs(), 1);
    // The file arrives over several frames; wait for its handle, but at most 10 frames so that a
    // failed load ends the test.
    for (int i = 0; i < 10 && !s->GetPvsHandle(); ++i)
        frame();
    ASSERT_NE(s->GetPvsHandle(), nullptr);
    s->UpdateVisibility(&inside);
    EXPECT_EQ(s->GetCellFound(), 1);
    int32_t cell[3];
    s->GetCellIndex(cell);
    EXPECT_EQ(cell[0], 0);
    // With the file in use the two counts cover the four culled entities only: nodes 0 and 2 are
    // visible, 1 and 3 hidden. Entity 20 stays visible without being counted.
    EXPECT_EQ(s->GetVisibleCount(), 2);
    EXPECT_EQ(s->GetHiddenCount(), 2);
    const int expected[4] = {1, 0, 1, 0};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(s->FindLink(10 + i)->visible, expected[i]) << i;
    EXPECT_EQ(s->FindLink(20)->visible, 1);
    // Outside the grid no cell is found, so nothing may stay hidden: all links turn visible again
    // and the count is back to 5.
    s->UpdateVisibility(&outside);
    EXPECT_EQ(s->GetCellFound(), 0);
    EXPECT_EQ(s->GetVisibleCount(), 5);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(s->FindLink(10 + i)->visible, 1);
    SceneServer::DestroyScene(s);
    system_->Cleanup();
}

TEST_F(KdSceneTest, NodeIndicesBeyondTheFileAreReportedOnce) {
    writeResource("map.pvs", pvsFile(grid()));
    QzeScene t;
    t.resources = {{20, "map.pvs"}};
    t.slots = {{0, 0, 0}};
    // The file has four nodes, so indices run from 0 to 3. Entity 10 uses the valid node 1, entity
    // 11 the first invalid one, 4.
    t.entities = {{10, {{"*StaticModel", {}}}, 0, 3, 1}, {11, {{"*StaticModel", {}}}, 0, 3, 4}};
    KdScene* s = scene({QzeRecordBuilder("MapPvs", 8)}, t);
    s->Build();
    s->SetPvsRecord(s->GetRecord(s->GetItem(0), 8));
    s->EnablePvs();
    for (int i = 0; i < 10 && !s->GetPvsHandle(); ++i)
        frame();
    ASSERT_NE(s->GetPvsHandle(), nullptr);
    ErrorDialogClear();
    // Set by hand to tell an update that stops at the error from one that makes everything
    // visible: only the first leaves this 0.
    s->FindLink(10)->visible = 0;
    SvVector inside = {-5, -5, -5, 1};
    s->UpdateVisibility(&inside);
    EXPECT_EQ(ErrorDialogLastCode(), 9001);
    EXPECT_EQ(s->FindLink(10)->visible, 0);  // unchanged
    ErrorDialogClear();
    s->UpdateVisibility(&inside);
    EXPECT_EQ(ErrorDialogLastCode(), 0);
    // Node 1 is not in the mask 0x5 of this cell, so a file still in use would have hidden the
    // entity.
    EXPECT_EQ(s->FindLink(10)->visible, 1);  // the file no longer culls
    SceneServer::DestroyScene(s);
    system_->Cleanup();
}

}  // namespace
