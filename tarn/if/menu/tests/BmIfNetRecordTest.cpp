/*
 * Checks the network record panel, product 49: how it rates two players' levels against each
 * other, what it shows from message 105 and where its class names come from. The fixture swaps in
 * a manager that can build the panel. The tests open it and step until it reaches step 6, since
 * its parts are read only from then on.
 */
#include <cstring>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"

using namespace menutest;

namespace {

// The battle manager's factory for the record panel (mode 1, requester 7).
class RecordManager : public iftest::TestManager {
  public:
    using TestManager::TestManager;
    // A request made while the panel already exists goes on to the base manager, so this factory
    // does not build a second one beside it.
    IfController* CreateProduct(int32_t productId, IfParts* sender) override {
        if (productId == BmIfNetRecord::kProductId && !FindChildById(productId))
            return new BmIfNetRecord(this, 1, 7);
        return TestManager::CreateProduct(productId, sender);
    }
};

class BmIfNetRecordTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        if (HasFatalFailure())
            return;
        // The manager from the base SetUp goes first, and its successor must be in place before a
        // test calls open(49).
        delete manager_;
        manager_ = new RecordManager(top_, 0);
    }
    BmIfNetRecord* record() { return product<BmIfNetRecord>(49); }
};

TEST_F(BmIfNetRecordTest, MarksTellWhoIsAheadAndByHowMuch) {
    // The mark depends on the difference: 2 for equal levels, 1 or 3 for a lead of 10, 0 or 4 from
    // 11 on. So 12 against 2 gives 1 and 20 against 9 gives 0; the higher marks mean the client is
    // ahead.
    const struct {
        int32_t server, client, mark;
    } cases[] = {{5, 5, 2}, {20, 9, 0}, {9, 20, 4}, {12, 2, 1}, {2, 12, 3}, {1, 99, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(BmIfNetRecord::CompareMark(c.server, c.client), c.mark)
            << c.server << " " << c.client;
}

TEST_F(BmIfNetRecordTest, TheRecordOfMessage105IsShownAndItsNamesCutToSix) {
    open(49);
    BmIfNetRecordData data = {{5, 20, 9, 12, 2}, 31, {5, 9, 20, 2, 12}, 4, {}, {}};
    std::memcpy(data.serverName, "SEVENCH", 8);
    std::memcpy(data.clientName, "ABCDEFGHIJKLMNOP", 16);  // no terminator in the field
    IfMessage m(105);
    m.value.i = 9;
    // The message carries only the address of the data, which stays alive until the test ends.
    m.At(48).p = &data;
    ASSERT_NE(record(), nullptr);
    record()->OnMessage(nullptr, &m);  // as the battle manager hands it on
    EXPECT_STREQ(record()->GetServerName(), "SEVENC");
    EXPECT_STREQ(record()->GetClientName(), "ABCDEF");
    // The names can be read right after the message, but the parts have to wait for step 6; the
    // limit of 40 frames keeps a stuck panel from hanging the test.
    for (int i = 0; i < 40 && record()->GetStep() != 6; ++i)
        step();
    ASSERT_EQ(record()->GetStep(), 6);
    // Levels pair up by index: 5 and 5 give 2, 20 and 9 give 0, and 2 and 12 give 3.
    const int32_t marks[] = {2, 0, 4, 1, 3};
    for (int32_t i = 0; i < 5; ++i) {
        IfParts* mark = BmIfPart(record(), 43 + i);
        ASSERT_NE(mark, nullptr) << i;
        EXPECT_EQ(mark->GetStateMotion(0), marks[i]) << i;
        EXPECT_EQ(BmIfPart(record(), 19 + i)->GetUserValue(), data.serverLevels[i]);
    }
    EXPECT_EQ(BmIfPart(record(), 5)->GetUserValue(), 31);
    EXPECT_EQ(BmIfPart(record(), 6)->GetUserValue(), 4);
    // Closed, it reports the requester's value.
    send(24, 49);
    step(4);
    EXPECT_EQ(record(), nullptr);
}

TEST_F(BmIfNetRecordTest, TheClassRowsShowTheNamesOfTheJobs) {
    ASSERT_NE(BmGameInfo::Create(), nullptr);
    // Five job records of country 0 whose word 2 names their text: job 1's is empty, job 3
    // has no text, job 4 no record.
    tarnfix::GuestBuffer memory(256);
    // The buffer holds five 32-byte records and then five 16-byte texts from offset 160, 240 of
    // its 256 bytes. Job 2's record is at 64 and its text at 192.
    const char* names[] = {"Scout", "", "Lancer", nullptr, nullptr};
    for (int32_t i = 0; i < 5; ++i) {
        uint8_t* record = memory.data() + 32 * i;
        uint8_t* text = memory.data() + 160 + 16 * i;
        uint32_t address = 0;
        if (names[i]) {
            std::strcpy(reinterpret_cast<char*>(text), names[i]);
            // The record stores a guest address, not a host pointer, so the text's offset is added
            // to the buffer's guest address. Without a name the address stays 0.
            address = memory.address() + uint32_t(text - memory.data());
        }
        std::memcpy(record + 8, &address, 4);
        if (i < 4)
            BmGetJob(0, i)->record = record;
    }
    EXPECT_STREQ(BmIfNetRecord::ClassName(0), "Scout");
    EXPECT_EQ(BmIfNetRecord::ClassName(1), nullptr);
    open(49);
    for (int i = 0; i < 40 && !(record() && record()->GetStep() == 6); ++i)
        step();
    ASSERT_NE(record(), nullptr);
    ASSERT_EQ(record()->GetStep(), 6);
    // An empty text, a missing text and a missing record all look the same on the panel: no name.
    const char* shown[] = {"Scout", nullptr, "Lancer", nullptr, nullptr};
    for (int32_t i = 0; i < 5; ++i) {
        IfParts* row = BmIfPart(record(), 13 + i);
        ASSERT_NE(row, nullptr) << i;
        // Stays null when the row has no child at node "ACA0", so a missing part and a part
        // without text both pass as no name.
        const char* name = nullptr;
        for (const IfNodeList::Cell* c = row->GetChildren().GetHead(); c; c = c->next)
            if (IfParts* p = c->item ? c->item->AsParts() : nullptr;
                p && p->GetLocatorKey() == BmIfNode("ACA0"))
                name = BmIfPartText(p);
        if (shown[i])
            EXPECT_STREQ(name, shown[i]) << i;
        else
            EXPECT_EQ(name, nullptr) << i;
    }
    // The job records point into `memory`, which ends with this test, so the pointers are cleared
    // before the game information is destroyed.
    for (int32_t i = 0; i < 5; ++i)
        BmGetJob(0, i)->record = nullptr;
    BmGameInfoDestroy();
}

TEST_F(BmIfNetRecordTest, NoMemberIsActiveWithoutAMatch) {
    for (int32_t member : {-1, 0, 3, 4})
        EXPECT_FALSE(BmNetIsMemberActive(member)) << member;
}

}  // namespace
