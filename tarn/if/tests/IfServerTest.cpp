/*
 * Tests what the interface server keeps for its users: cached parts, manager slots, counted
 * resource loads, textures by name and the armies' buffers. In the 512-slot cache a product owns a
 * run of slots, its root first and then one per id, and the root's id is the start of the run.
 * When a root is reaped, the run behind it moves down to close the gap. A product that does not
 * fit stays uncached, and its parts are found by walking its tree. Errors are logged, so tests
 * capture the log and count the lines.
 */
#include <cstring>
#include <vector>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/yq/YqHeap.h"

using namespace iftest;

namespace {

class IfServerTest : public IfTest {};

TEST_F(IfServerTest, ProductBlocksMoveDownWhenAProductGoes) {
    // The number is the highest id, not a count. Ids 0 to 4 plus the root take six slots, 0 to 5,
    // so b's root starts at 6 and b's id n sits at 6 + 1 + n, which puts id 6 at 13.
    auto* a = new RecordingProduct(top_, nullptr, 4);
    auto* b = new RecordingProduct(top_, nullptr, 6);
    ASSERT_EQ(a->GetRoot()->GetId(), 0);
    ASSERT_EQ(b->GetRoot()->GetId(), 6);  // a's block: its root and ids 0..4
    auto* a4 = new IfParts(4, a, 13);
    auto* b0 = new IfParts(0, b, 13);
    auto* b6 = new IfParts(6, b, 13);
    EXPECT_EQ(server_->GetCache(5), a4);  // a's top id stays inside its block
    EXPECT_EQ(server_->GetCache(7), b0);
    EXPECT_EQ(server_->GetCache(13), b6);
    a4->Attach(a->GetRoot(), 0, 0);
    b0->Attach(b->GetRoot(), 0, 0);
    b6->Attach(b->GetRoot(), 0, 0);

    // The flag alone deletes nothing; the root goes when phase 1 runs.
    a->GetRoot()->SetFlag(kIfReleased);
    system_->RunPhase1();  // the server reaps in its phase-1 step
    EXPECT_EQ(a->GetRoot(), nullptr);
    EXPECT_EQ(a->count(13), 1);  // told of its root's deletion, and ends itself
    EXPECT_TRUE(a->IsKilled());
    ASSERT_NE(b->GetRoot(), nullptr);
    // b moves down by a's six slots: its root from 6 to 0, b0 from 7 to 1, b6 from 13 to 7. The
    // root's id has to change with the move, as it marks where the run starts.
    EXPECT_EQ(b->GetRoot()->GetId(), 0);
    EXPECT_EQ(server_->GetCache(0), b->GetRoot());
    EXPECT_EQ(b->GetParts(0), b0);  // at 1 + id now
    EXPECT_EQ(b->GetParts(6), b6);
    EXPECT_EQ(server_->GetCache(1), b0);
    EXPECT_EQ(server_->GetCache(7), b6);
    server_->ClearCache();
    // The walk reaches b6 because it was attached to b's root above; the cache does not depend on
    // that, but this fallback does.
    EXPECT_EQ(b->GetParts(6), b6);  // an emptied slot falls back to the walk
    server_->SetCache(0, b->GetRoot());
    server_->SetCache(1, b0);
    server_->SetCache(7, b6);
    for (int slot = 8; slot < 512; ++slot)
        EXPECT_EQ(server_->GetCache(slot), nullptr) << slot;
    frame();  // the task framework deletes the killed product
}

TEST_F(IfServerTest, RootsThatCannotBeCachedAreUncached) {
    std::string log;
    RecordingProduct* big = nullptr;
    RecordingProduct* over = nullptr;
    RecordingProduct* none = nullptr;
    // Three products but one log line: only the second asks for slots it cannot get. The third,
    // with a highest id of 0, gets no run and causes no error.
    log = capture([&] {
        // Ids 0 to 505 and the root fill 507 slots and leave five. A highest id of 4 needs six,
        // while 3 needs exactly five.
        big = new RecordingProduct(top_, nullptr, 505);  // slots 0..506
        over = new RecordingProduct(top_, nullptr, 4);   // would need 507..512
        none = new RecordingProduct(top_, nullptr, 0);
    });
    EXPECT_EQ(big->GetRoot()->GetId(), 0);
    EXPECT_EQ(over->GetRoot()->GetId(), -1);
    EXPECT_EQ(none->GetRoot()->GetId(), -1);
    EXPECT_EQ(count(log, "IfServer: Parts Cash No Memory."), 1);
    // Parts of an uncached product are found by walking its tree.
    auto* p = new IfParts(2, over, 13);
    p->Attach(over->GetRoot(), 0, 0);
    EXPECT_EQ(p->CacheSlot(), -1);
    EXPECT_EQ(over->GetParts(2), p);
    for (int slot = 507; slot < 512; ++slot)
        EXPECT_EQ(server_->GetCache(slot), nullptr);
    // Exactly up to slot 511 fits.
    auto* last = new RecordingProduct(top_, nullptr, 3);  // 507..511
    EXPECT_EQ(last->GetRoot()->GetId(), 507);
    // 507 + 1 + 3 = 511, the last slot of the table.
    auto* top = new IfParts(3, last, 13);
    EXPECT_EQ(server_->GetCache(511), top);
}

TEST_F(IfServerTest, ACacheSlotBreakingTheBlockRuleIsAnError) {
    auto* stray = new IfParts(0, nullptr, 13);
    // Slot 0 now holds a part that is no product's root. Making a product then logs the error and
    // leaves the new root uncached, with id -1.
    server_->SetCache(0, stray);
    std::string log;
    RecordingProduct* p = nullptr;
    log = capture([&] { p = new RecordingProduct(top_, nullptr, 2); });
    EXPECT_EQ(count(log, "IfServer: Parts Cash Error."), 1);
    EXPECT_EQ(p->GetRoot()->GetId(), -1);
    // Emptied before the delete, so the table keeps no pointer to a part that is gone.
    server_->SetCache(0, nullptr);
    delete stray;
}

TEST_F(IfServerTest, ManagerSlots) {
    // The manager is in its slot as soon as it is built and leaves it when deleted, without a call
    // from the test.
    auto* m = new TestManager(top_, 1);
    EXPECT_EQ(server_->GetManager(1), m);
    EXPECT_EQ(server_->GetFirstManager(), m);
    EXPECT_EQ(server_->RegisterManager(m, 1), 0);  // taken
    // The caller must match the manager in the slot, so null cannot free m's slot.
    EXPECT_EQ(server_->UnregisterManager(nullptr, 1), 0);
    EXPECT_EQ(server_->RegisterManager(m, 4), 0);
    delete m;
    EXPECT_EQ(server_->GetManager(1), nullptr);
}

TEST_F(IfServerTest, ResourceSlotsCountTheirLoads) {
    server_->LoadResources(7, -1);
    const uint64_t id = server_->GetTextureId(7);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(server_->GetTextureId(6), 0u);  // end -1: exactly one slot
    EXPECT_EQ(server_->GetTextureId(8), 0u);
    // Slot 7 now has two loads and slot 8 one. Each release takes one off, and the resource is
    // dropped when none is left, so loads and releases have to pair up.
    server_->LoadResources(7, 8);
    EXPECT_EQ(server_->GetResourceRefs(7), 2);
    server_->ReleaseResources(7, -1);
    EXPECT_EQ(server_->GetTextureId(7), id);  // still loaded
    EXPECT_NE(ResourceServer::GetInstance()->FindResource(id), nullptr);
    server_->ReleaseResources(7, -1);
    EXPECT_EQ(server_->GetTextureId(7), 0u);
    EXPECT_EQ(ResourceServer::GetInstance()->FindResource(id), nullptr);
    // Several slots at once; rows of the same file are slots of their own.
    server_->LoadResources(62, 65);
    EXPECT_NE(server_->GetTextureId(62), 0u);
    EXPECT_NE(server_->GetTextureId(64), 0u);
    server_->ReleaseResources(62, 65);
    for (int s = 62; s < 65; ++s)
        EXPECT_EQ(server_->GetTextureId(s), 0u);
}

TEST_F(IfServerTest, TheFixedResourceTable) {
    struct Case {
        int slot;
        const char* directory;
        const char* name;
        int32_t type;
    };
    const Case cases[] = {
        {0, "data/resource/if/mlx", "if_mlx_text.mlx", 8},
        {1, "data/resource/if/common", "tnif_in_out.hsp", 19},
        {10, "data/resource/if/acd", "if_res_acd_menu.ifd", 12},
        {20, "data/resource/event/data", "nc217a_04.ncp", 12},
        {31, "data/resource/if/acd", "tnif_album_p.hmd", 1},
        {33, "data/resource/if/acd", "tnif_album_p1.hmt", 3},
        {67, "data/resource/if/common/", "tnif_num_1420.htx", 2},
        {65, "data/resource/if/end_battle/", "tnif_result.hsp", 19},
        {81, "data/resource/if/acd", "tnif_heikyo04.htx", 2},
        {92, "data/resource/if/acd", "tnGaB11_0700.hmt", 3},
        {106, "data/resource/if/acd", "dev_tree.bin", 12},
        {132, "data/resource/if/battle_record/medal", "if_mlx_medal_group01.mlx", 8},
        {151, "data/resource/if/face", "tnif_ba_face_group.htx", 2},
        {169, "data/resource/if/advertise", "tnif_exmenu01.htx", 2},
    };
    for (const Case& c : cases) {
        const IfServer::ResourceRow* row = IfServer::GetResourceRow(c.slot);
        ASSERT_NE(row, nullptr) << c.slot;
        EXPECT_STREQ(row->directory, c.directory) << c.slot;
        EXPECT_STREQ(row->name, c.name) << c.slot;
        EXPECT_EQ(row->type, c.type) << c.slot;
    }
    // The table ends at slot 169; the first number past it gives null.
    EXPECT_EQ(IfServer::GetResourceRow(170), nullptr);
    // Map rows are formats completed at load time.
    server_->LoadMissionMap(7);
    EXPECT_STREQ(server_->GetResourceName(49), "if_mlx_mi_map07.mlx");
    // The arguments are the map, the area counted from 0 and whether the small version is meant.
    // Area 1 is written 02 in the name. Small maps have slots of their own, while the large map of
    // area 2 goes to 50 + 2 = 52.
    server_->LoadAreaMap(7, 1, 1);
    EXPECT_STREQ(server_->GetResourceName(56), "tnif_ba_map07_02a_s.htx");
    EXPECT_NE(server_->GetTextureId(56), 0u);
    server_->LoadAreaMap(7, 2, 0);
    EXPECT_STREQ(server_->GetResourceName(52), "tnif_ba_map07_03a.htx");
    EXPECT_STREQ(IfServer::GetResourceRow(52)->directory, "data/resource/if/slg/op_map");
    // 1 releases the small maps only, so the large one in slot 52 stays loaded.
    server_->ReleaseAreaMaps(1);
    EXPECT_EQ(server_->GetTextureId(56), 0u);
    EXPECT_NE(server_->GetTextureId(52), 0u);
}

TEST_F(IfServerTest, TexturesLoadedByNameAreListedOnce) {
    const uint64_t a = server_->LoadTexture("data/resource/if/face", "tnif_ba_face0001.htx");
    ASSERT_NE(a, 0u);
    // A name already listed returns its id and adds neither an entry nor a reference, so one
    // release is enough.
    EXPECT_EQ(server_->LoadTexture("data/resource/if/face", "tnif_ba_face0001.htx"), a);
    EXPECT_EQ(server_->GetLoadedTextureCount(), 1);
    EXPECT_EQ(ResourceServer::GetInstance()->FindResource(a)->refCount, 1);
    EXPECT_EQ(server_->GetLoadedTexture(0), nullptr);
    char name[32];
    // 127 more names beside the face fill the list at 128; the next one gets id 0 and a log line.
    for (int i = 1; i < 128; ++i) {
        std::snprintf(name, sizeof(name), "t%03d.htx", i);
        ASSERT_NE(server_->LoadTexture("d", name), 0u);
    }
    std::string log = capture([&] { EXPECT_EQ(server_->LoadTexture("d", "more.htx"), 0u); });
    EXPECT_EQ(count(log, "IfServer: Texture Load Error."), 1);
    server_->ReleaseLoadedTextures();
    EXPECT_EQ(server_->GetLoadedTextureCount(), 0);
    EXPECT_EQ(ResourceServer::GetInstance()->FindResource(a), nullptr);
}

TEST_F(IfServerTest, ArmyDataIsCopiedIntoTheForcesBuffer) {
    std::vector<uint8_t> data(7872);
    // Neighbouring bytes differ, so a copy shifted by one would not compare equal.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    // Without storage nothing is copied.
    std::string log = capture([&] { server_->SetArmyData(1, data.data(), 1, 2); });
    EXPECT_EQ(count(log, "SetArmyData"), 1);
    EXPECT_EQ(server_->IsArmyPresent(1), 0);

    // Records and buffers pass to the server with SetArmyStorage, so the test must not free them
    // itself.
    auto* records = new BmArmyInfo[4];
    uint8_t* buffers[4];
    for (uint8_t*& b : buffers)
        b = static_cast<uint8_t*>(YqAlloc(7872 + 16));
    // The 16 bytes beyond the army data are a margin: a copy running too far would overwrite the
    // 0xEE.
    for (uint8_t* b : buffers)
        std::memset(b, 0xEE, 7872 + 16);
    server_->SetArmyStorage(records, buffers);
    // Forces run from 0 to 3, so 4 and -1 are ignored and mark no army as present.
    server_->SetArmyData(4, data.data(), 1, 2);  // no such force
    server_->SetArmyData(-1, data.data(), 1, 2);
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(server_->IsArmyPresent(f), 0);
    // Record 2 is bound to the server's buffer, not to data, so the caller's bytes need not
    // outlive the call.
    server_->SetArmyData(2, data.data(), 1.5f, 2.5f);
    EXPECT_EQ(server_->IsArmyPresent(2), 1);
    EXPECT_EQ(std::memcmp(buffers[2], data.data(), 7872), 0);
    EXPECT_EQ(buffers[2][7872], 0xEE);  // exactly 7872 bytes
    EXPECT_EQ(records[2].GetBoundArmyBase(), 2048);
    EXPECT_EQ(records[2].GetBoundArmyData(), buffers[2]);
    EXPECT_FLOAT_EQ(records[2].GetBoundArmyValue(1), 2.5f);
    EXPECT_EQ(records[1].GetBoundArmyData(), nullptr);
    // The server frees the storage when it ends (the leak check of the run sees it).
}

TEST_F(IfServerTest, ServerRootIsNamedAndShown) {
    // With id -1 the server's own root takes no cache slot, which leaves slot 0 to the first
    // product.
    IfParts* root = server_->GetServerRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "if_server");
    EXPECT_EQ(root->GetKind(), 2);
    EXPECT_EQ(root->GetId(), -1);
    EXPECT_FALSE(root->HasFlag(kIfHidden));
    // With a server already there, GetOrCreate returns it instead of making a second one.
    EXPECT_EQ(IfServer::GetOrCreate(top_), server_);
}

}  // namespace
