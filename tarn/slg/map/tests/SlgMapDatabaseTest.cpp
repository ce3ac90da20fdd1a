// The map database file: its chunk head and version, records read back to back in file order,
// and a record that does not fit the image.
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tools/tarnfixtures/MapDbBuilder.h"

namespace {

using tarnfix::Bytes;

// Each test gets a fresh map server and a cleared error code. The images come from the fixture
// builder, and some tests change single bytes in them before loading.
class SlgMapDatabaseTest : public testing::Test {
  protected:
    // The last error code outlives a load, so it must be cleared for a later 0 to mean that
    // nothing was reported.
    void SetUp() override {
        ErrorDialogClear();
        server_ = SlgMapDataServer::Create();
    }
    void TearDown() override { SlgMapDataServer::Destroy(); }
    // The payload is filled with the low byte of the instance id, so a payload read from the wrong
    // offset shows up as another record's value.
    static tarnfix::MapDbRecord record(int32_t instanceId, int8_t area, size_t payload) {
        tarnfix::MapDbRecord r;
        r.instanceId = instanceId;
        r.area = area;
        r.position[0] = 1.5f;
        r.position[2] = -4.0f;
        r.rotation[1] = 16384;
        r.payload.assign(payload, uint8_t(instanceId));
        return r;
    }
    SlgMapDataServer* server_ = nullptr;
};

TEST_F(SlgMapDatabaseTest, RecordsAreReadBackToBackInFileOrder) {
    tarnfix::MapDb db;
    db.instanceIdBase = 4000;
    // The payload sizes differ on purpose. With a 64-byte header the records take 96, 64 and 208
    // bytes, so a reader that steps by a fixed size, or trips over an empty payload, misses the
    // third.
    db.records = {record(7, 2, 32), record(9, 0, 0), record(11, 4, 144)};
    const Bytes image = tarnfix::mapDatabase(db);
    ASSERT_TRUE(server_->LoadDatabase(image.data(), uint32_t(image.size())));
    EXPECT_EQ(ErrorDialogLastCode(), 0);
    ASSERT_EQ(server_->GetCount(), 3);
    EXPECT_EQ(server_->GetNextInstanceId(), 4000);
    const int32_t ids[] = {7, 9, 11};
    const int8_t areas[] = {2, 0, 4};
    const uint32_t payloads[] = {32, 0, 144};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const SlgMapDataObject* o = server_->GetObject(i);
        EXPECT_EQ(o->instanceId, ids[i]);
        EXPECT_EQ(o->area, areas[i]);
        EXPECT_EQ(o->GetPayloadSize(), payloads[i]);
        // A record without payload gives a null pointer, not a pointer to zero bytes.
        EXPECT_EQ(o->GetPayload() == nullptr, payloads[i] == 0);
        if (o->GetPayload()) {
            // Checking the last byte shows that the payload was taken to its full length.
            EXPECT_EQ(o->GetPayload()[payloads[i] - 1], uint8_t(ids[i]));
        }
        // No game tables: the type record is missing and the kind unknown.
        EXPECT_EQ(o->kind, -1);
        float p[3];
        int32_t r[3];
        o->GetPosition(p);
        o->GetRotation(r);
        EXPECT_EQ(p[0], 1.5f);
        EXPECT_EQ(p[2], -4.0f);
        EXPECT_EQ(r[1], 16384);
    }
    EXPECT_EQ(server_->Find(9), server_->GetObject(1));
}

TEST_F(SlgMapDatabaseTest, TheHeadDecidesWhetherTheImageIsRead) {
    tarnfix::MapDb db;
    db.records = {record(5, 0, 16)};
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        bool read;
        int32_t code;
    };
    // Offsets in the image: the magic at 0, the flags' top byte at 15, the version at 24 and the
    // revision at 25 (the data block follows the 24-byte head).
    const Case cases[] = {
        {"magic", 0, 'X', false, 6030},
        {"version", 24, 5, false, 6032},
        {"revision", 25, 1, true, 6033},
        {"data size taken from the extended head (0 there)", 15, 0x10, false, 6030},
    };
    // The server is rebuilt in each pass, because the revision case does load its record and would
    // spoil the counts of the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlgMapDataServer::Destroy();
        server_ = SlgMapDataServer::Create();
        ErrorDialogClear();
        Bytes image = tarnfix::mapDatabase(db);
        image[c.at] = c.value;
        // A differing revision is reported with 6033 but the image is still read. A wrong magic or
        // version, or a data size of 0, stops the load before any object exists.
        EXPECT_EQ(server_->LoadDatabase(image.data(), uint32_t(image.size())), c.read);
        EXPECT_EQ(ErrorDialogLastCode(), c.code);
        EXPECT_EQ(server_->GetCount(), c.read ? 1 : 0);
    }
    EXPECT_FALSE(server_->LoadDatabase(nullptr, 0));
}

TEST_F(SlgMapDatabaseTest, AnyOverrunOrAZeroSizeRefusesTheWholeLoad) {
    tarnfix::MapDb db;
    db.records = {record(1, 0, 16), record(2, 0, 16)};
    // The second record's header starts after the head (24 + 16) and the first record (80).
    const size_t second = 24 + 16 + 64 + 16;
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // Each case changes one byte of a size field. Where the low byte is replaced, the sizes in
    // this small image fit in that byte, so writing 0 really makes the data size 0.
    const Case cases[] = {
        {"the second payload claims 4096 bytes", second + 5, 0x10},
        {"the record area claims more than the block", 29, 0x10},
        {"the record area ends inside the second header", 28, 16 + 64 + 16 + 32},
        {"a data size of 0", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlgMapDataServer::Destroy();
        server_ = SlgMapDataServer::Create();
        ErrorDialogClear();
        Bytes image = tarnfix::mapDatabase(db);
        image[c.at] = c.value;
        EXPECT_FALSE(server_->LoadDatabase(image.data(), uint32_t(image.size())));
        EXPECT_EQ(ErrorDialogLastCode(), 6030);
        // In the first and third case the first record is intact, yet it is not kept either: a
        // load takes all records or none.
        EXPECT_EQ(server_->GetCount(), 0);
        EXPECT_EQ(server_->Find(1), nullptr);
        EXPECT_EQ(server_->GetNextInstanceId(), 257);
    }
    // A record area of length 0 loads nothing but takes the id base.
    db.records.clear();
    db.instanceIdBase = 900;
    const Bytes empty = tarnfix::mapDatabase(db);
    ASSERT_TRUE(server_->LoadDatabase(empty.data(), uint32_t(empty.size())));
    EXPECT_EQ(server_->GetCount(), 0);
    EXPECT_EQ(server_->GetNextInstanceId(), 900);
}

TEST_F(SlgMapDatabaseTest, ArraysKeepFileOrderAndListsRunNewestFirst) {
    tarnfix::MapDb db;
    // A, B, C in area 1, then D in area 7 (no area) and a disabled E in area 1.
    db.records = {record(10, 1, 0), record(11, 1, 0), record(12, 1, 0), record(13, 7, 0),
                  record(14, 1, 0)};
    db.records[4].stateFlags = 0x2000;
    const Bytes image = tarnfix::mapDatabase(db);
    ASSERT_TRUE(server_->LoadDatabase(image.data(), uint32_t(image.size())));
    // The last argument asks for disabled objects too. With it the index runs through the array,
    // oldest first; without it the index follows the list, newest first, and skips disabled
    // objects.
    EXPECT_EQ(server_->GetObjectByIndex(0, -1, -1, true)->instanceId, 10);
    // The list runs E (disabled, skipped), D, C, ...
    EXPECT_EQ(server_->GetObjectByIndex(0, -1, -1, false)->instanceId, 13);
    EXPECT_EQ(server_->GetObjectByIndex(0, 1, -1, false)->instanceId, 12);
    EXPECT_EQ(server_->GetObjectByIndex(0, 1, -1, true)->instanceId, 10);
    // Area 1 holds A, B, C and E, so index 4 is one past its end, just as index 5 is for the five
    // objects in total.
    EXPECT_EQ(server_->GetObjectByIndex(4, 1, -1, true), nullptr);
    EXPECT_EQ(server_->GetObjectByIndex(5, -1, -1, true), nullptr);
    // D: found by id and in all-area walks, in no area.
    EXPECT_NE(server_->FindObject(13, false), nullptr);
    EXPECT_EQ(server_->CountObjects(-1, -1, true), 5);
    EXPECT_EQ(server_->CountObjects(-1, -1, false), 4);
    int32_t inAreas = 0;
    for (int32_t a = 0; a < 5; ++a)
        inAreas += server_->CountObjects(a, -1, true);
    // Five objects less D, whose area 7 lies outside the areas 0 to 4.
    EXPECT_EQ(inAreas, 4);
    EXPECT_EQ(server_->CountObjects(1, -1, false), 3);
    // E: only when disabled objects are asked for.
    EXPECT_EQ(server_->FindObject(14, false), nullptr);
    EXPECT_NE(server_->FindObject(14, true), nullptr);
    // With no payloads each object counts as its 64-byte header: 5 x 64 = 320 in total and 4 x 64
    // = 256 in area 1. The disabled E is included.
    EXPECT_EQ(server_->GetTotalBytes(-1), 5u * 64u);
    EXPECT_EQ(server_->GetTotalBytes(1), 4u * 64u);
    // Moving C to area 3 refiles it; purging destroys the disabled E.
    ASSERT_TRUE(server_->MoveObjectToArea(12, 3));
    EXPECT_EQ(server_->GetObjectByIndex(0, 3, -1, true)->instanceId, 12);
    // A, B and E are left in area 1. The move also writes the new area into the stored record, at
    // byte 17, so record and filing agree.
    EXPECT_EQ(server_->CountObjects(1, -1, true), 3);
    EXPECT_EQ(server_->FindObject(12, false)->record[17], 3);
    EXPECT_TRUE(server_->PurgeDisabledObjects());
    EXPECT_EQ(server_->FindObject(14, true), nullptr);
    EXPECT_EQ(server_->CountObjects(-1, -1, true), 4);
    // Destroying an id that is already gone fails without harm to the rest, and id 0 names no
    // object.
    EXPECT_FALSE(server_->DestroyObject(14));
    EXPECT_FALSE(server_->DestroyObject(0));
    EXPECT_EQ(server_->FindObject(0, true), nullptr);
}

TEST_F(SlgMapDatabaseTest, ArraysGrowByTheirSteps) {
    // 33 objects go to area 2 and 32 to area 7, which has no array of its own. 65 and 33 are each
    // one past a full array, so both must grow once more, to 96 = 3 x 32 and 48 = 3 x 16.
    for (int32_t i = 1; i <= 65; ++i)
        ASSERT_NE(server_->CreateObject(i, -1, 0, 1, i <= 33 ? 2 : 7, 0), nullptr);
    EXPECT_EQ(server_->GetArrayCapacity(-1), 96);
    EXPECT_EQ(server_->GetArrayCapacity(2), 48);
    EXPECT_EQ(server_->GetArrayCapacity(0), 0);
    for (int32_t i = 1; i <= 65; ++i)
        ASSERT_EQ(server_->GetObjectByIndex(i - 1, -1, -1, true)->instanceId, i);
    EXPECT_EQ(server_->GetObjectByIndex(32, 2, -1, true)->instanceId, 33);
    // Removal keeps the order; shrinking rounds each count up to four.
    ASSERT_TRUE(server_->DestroyObject(1));
    // The objects behind the removed one move up: index 0 of area 2 now holds 2, and index 63 of
    // the whole array holds 65.
    EXPECT_EQ(server_->GetObjectByIndex(0, 2, -1, true)->instanceId, 2);
    server_->ShrinkToFit();
    // 64 and 32 objects remain, both multiples of four already, so the arrays shrink to exactly
    // their counts.
    EXPECT_EQ(server_->GetArrayCapacity(-1), 64);
    EXPECT_EQ(server_->GetArrayCapacity(2), 32);
    EXPECT_EQ(server_->GetObjectByIndex(63, -1, -1, true)->instanceId, 65);
    EXPECT_EQ(server_->Find(65)->instanceId, 65);
}

TEST_F(SlgMapDatabaseTest, ObjectsWithoutATypeHaveKindMinusOneAndNoTypeFlags) {
    // No game tables: map-object ids -1 and 3 both name no type.
    for (int32_t typeId : {-1, 3}) {
        SCOPED_TRACE(typeId);
        SlgMapDataObject* o = server_->CreateObject(500 + typeId, typeId, 9, 21, 1, 20);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetKind(), -1);
        EXPECT_EQ(o->flags, 0);
        // The 20 bytes asked for are rounded up to the next multiple of 16.
        EXPECT_EQ(o->GetPayloadSize(), 32u);
        EXPECT_EQ(o->GetStrongholdOwnerSide(), -1);
        // On the second pass object 499 from the first pass has the same entity pair and area, and
        // the search must still return the newer object 503.
        EXPECT_EQ(server_->FindObjectByEntity(9, 21, 1, true), o);
    }
    EXPECT_EQ(server_->CreateObject(0, -1, 0, 1, 0, 0), nullptr);
    EXPECT_EQ(server_->FindObjectByEntity(0, 1, 1, true), nullptr);
    // The same pair exists, but only in area 1; a search in area 5 does not fall back to other
    // areas.
    EXPECT_EQ(server_->FindObjectByEntity(9, 21, 5, true), nullptr);
}

TEST_F(SlgMapDatabaseTest, ASecondServerReplacesTheFirst) {
    // Constructing a server makes it the current instance at once. Deleting the older one
    // afterwards must not clear that pointer, or later lookups would find no server.
    auto* second = new SlgMapDataServer();
    EXPECT_EQ(SlgMapDataServer::GetInstance(), second);
    delete server_;
    EXPECT_EQ(SlgMapDataServer::GetInstance(), second);
    // Keeps server_ off the deleted object; TearDown then destroys the second server as the
    // current instance.
    server_ = second;
}

}  // namespace

namespace {

TEST_F(SlgMapDatabaseTest, TheSampleMissionHoldsItsPointsAStrongholdAndScenery) {
    const tarnfix::Bytes image = tarnfix::sampleMissionMap();
    ASSERT_TRUE(server_->LoadDatabase(image.data(), uint32_t(image.size())));
    EXPECT_EQ(server_->CountObjects(0, -1, false), 7);
    // The same count for area 0 and for all areas shows that no object lies outside area 0.
    EXPECT_EQ(server_->CountObjects(-1, -1, false), 7);
    const SlgMapDataObject* stronghold = server_->FindObjectByTarget(1, 0, nullptr, false);
    ASSERT_NE(stronghold, nullptr);
    EXPECT_EQ(stronghold->instanceId, 103);
    ASSERT_EQ(stronghold->GetPayloadSize(), 32u);
    int32_t id = 0;
    std::memcpy(&id, stronghold->GetPayload() + 4, 4);
    EXPECT_EQ(id, 1);
    // The payload is unsigned, so the byte must be cast back to a signed one to compare with -1;
    // uncast it would read 255.
    EXPECT_EQ(static_cast<int8_t>(stronghold->GetPayload()[28]), -1);
    for (int32_t scenery : {104, 105})
        EXPECT_EQ(server_->FindObject(scenery, false)->GetPayloadSize(), 16u);
    // The sandbag wall stands beside the stronghold, intact.
    const SlgMapDataObject* wall = server_->FindObject(106, false);
    ASSERT_NE(wall, nullptr);
    float p[3];
    wall->GetPosition(p);
    EXPECT_EQ(p[0], 8.0f);
    EXPECT_EQ(p[2], 40.0f);
    // Bit 0x8000 of the flags being clear is what the test takes as intact.
    EXPECT_EQ(wall->flags & 0x8000, 0);
    EXPECT_EQ(wall->GetPayloadSize(), 16u);
    // The computer's soldier's placement point: arms kind 16 for influence 1, fixed, and unit
    // script 1 in its AI block.
    const SlgMapDataObject* enemy = server_->FindObject(107, false);
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(enemy->GetPayloadSize(), 144u);
    const uint8_t* q = enemy->GetPayload();
    // The kind is a 32-bit value at offset 4, copied out to avoid an unaligned read. The
    // influence, the fixed mark and the script number are single bytes at 124, 125 and 136, inside
    // the 144 bytes checked above.
    std::memcpy(&id, q + 4, 4);
    EXPECT_EQ(id, 16);
    EXPECT_EQ(q[124], 1);
    EXPECT_EQ(q[125], 1);
    EXPECT_EQ(q[136], 1);
}

}  // namespace
