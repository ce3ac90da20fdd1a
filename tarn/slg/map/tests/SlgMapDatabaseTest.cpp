// The map database file: its chunk head and version, records read back to back in file order,
// and a record that does not fit the image.
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tools/tarnfixtures/MapDbBuilder.h"

namespace {

using tarnfix::Bytes;

class SlgMapDatabaseTest : public testing::Test {
  protected:
    void SetUp() override {
        ErrorDialogClear();
        server_ = SlgMapDataServer::Create();
    }
    void TearDown() override { SlgMapDataServer::Destroy(); }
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
        EXPECT_EQ(o->GetPayload() == nullptr, payloads[i] == 0);
        if (o->GetPayload()) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlgMapDataServer::Destroy();
        server_ = SlgMapDataServer::Create();
        ErrorDialogClear();
        Bytes image = tarnfix::mapDatabase(db);
        image[c.at] = c.value;
        EXPECT_EQ(server_->LoadDatabase(image.data(), uint32_t(image.size())), c.read);
        EXPECT_EQ(ErrorDialogLastCode(), c.code);
        EXPECT_EQ(server_->GetCount(), c.read ? 1 : 0);
    }
    EXPECT_FALSE(server_->LoadDatabase(nullptr, 0));
}

TEST_F(SlgMapDatabaseTest, ARecordPastTheImageEndsTheWalk) {
    tarnfix::MapDb db;
    db.records = {record(1, 0, 16), record(2, 0, 16)};
    Bytes image = tarnfix::mapDatabase(db);
    // The second record's payload length (at its header offset 4) claims 4096 bytes.
    const size_t second = 24 + 16 + 64 + 16;
    image[second + 4] = 0x00;
    image[second + 5] = 0x10;
    ASSERT_TRUE(server_->LoadDatabase(image.data(), uint32_t(image.size())));
    EXPECT_EQ(server_->GetCount(), 1);
    // A record area longer than the data block is cut at the block.
    db.records = {record(3, 0, 16)};
    image = tarnfix::mapDatabase(db);
    image[28] = 0xFF;
    image[29] = 0xFF;
    ASSERT_TRUE(server_->LoadDatabase(image.data(), uint32_t(image.size())));
    EXPECT_EQ(server_->GetCount(), 2);
    EXPECT_NE(server_->Find(3), nullptr);
}

}  // namespace
