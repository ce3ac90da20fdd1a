// The versus set-up menus' own pieces: the peer's name read from its hello data, the received
// rules kept in range, and the peer list laid out by the peer count.
#include <cstring>
#include <string>
#include <vector>

#include "standard/app/TaskMenu.h"
#include "standard/menu/system/MenuCtrl_NetContinue.h"
#include "standard/menu/system/NetLobbyScreens.h"
#include "standard/menu/system/NetPeerName.h"
#include "standard/menu/system/NetRegulationScreens.h"
#include "standard/menu/system/tests/SystemScreenTestSupport.h"
#include "tools/stdfixtures/VersusSetupFixtures.h"

namespace {

std::vector<uint8_t> Hello(const std::u16string& units) {
    std::vector<uint8_t> h(128, 0);
    for (size_t i = 0; i < units.size() && 2 * i + 1 < h.size(); ++i) {
        h[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
        h[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    return h;
}

TEST(NetPeerName, ReadsAtMostTheHelloDataAndShowsSixteenCleanCharacters) {
    struct Case {
        std::u16string hello;
        std::u16string shown;
    };
    const std::u16string full(64, u'a');  // no terminator in the 128 bytes
    const Case cases[] = {
        {u"Taro", u"Taro"},
        {u"", u""},
        {full, std::u16string(16, u'a')},
        {u"ABCDEFGHIJKLMNOPQRSTUVWX", u"ABCDEFGHIJKLMNOP"},
        {u"Ta\u0007r\u001Bo\u0085\u007F!", u"Taro!"},
        {u"\u5C71\u7530\u3000\u592A\u90CE", u"\u5C71\u7530\u3000\u592A\u90CE"},
        // Control characters do not count towards the sixteen.
        {std::u16string(70, u'\n') + u"late", u""},
        {std::u16string(60, u'\t') + u"abcd", u"abcd"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> hello = Hello(c.hello);
        char16_t out[kNetPeerNameChars + 2];
        std::memset(out, 0x55, sizeof out);
        const int32_t n = NetPeerName(hello.data(), out);
        EXPECT_EQ(std::u16string(out), c.shown);
        EXPECT_EQ(n, static_cast<int32_t>(c.shown.size()));
        EXPECT_EQ(out[n], 0);
        EXPECT_EQ(out[kNetPeerNameChars + 1], 0x5555);  // nothing past the 17 units
    }
    char16_t out[kNetPeerNameChars + 1];
    EXPECT_EQ(NetPeerName(nullptr, out), 0);
    EXPECT_EQ(out[0], 0);
}

TEST(NetClampRules, ReceivedRulesStayInTheirRanges) {
    struct Case {
        int32_t in[4];
        int32_t out[4];
        int32_t changed;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        {{3, 1, 1, 2}, {3, 1, 1, 2}, 0},
        {{4, 2, 2, 3}, {3, 1, 1, 2}, 4},
        {{-1, -5, 7, 1}, {0, 0, 1, 1}, 3},
        {{INT32_MIN, INT32_MAX, 0, -2147483647}, {0, 1, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        int32_t v[4];
        std::memcpy(v, c.in, sizeof v);
        EXPECT_EQ(NetClampRules(v), c.changed);
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i], c.out[i]) << i;
        }
    }
}

TEST(NetContinueChoice, AReceivedChoiceStaysAmongTheFourRows) {
    const int32_t cases[][2] = {{0, 0}, {1, 1},  {2, 2},         {3, 3},
                                {4, 3}, {-1, 0}, {INT32_MAX, 3}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MenuCtrl_NetContinue::ReceivedChoice(c[0]), c[1]) << c[0];
    }
}

class NetLobbyPeerListTest : public SystemScreenTest {
  protected:
    void SetUp() override {
        SystemScreenTest::SetUp();
        BindMenuTaskRows();  // the screens take their packs from the owner's registry
        RegisterPack(stdfix::kVersusSetupPack, stdfix::versusSetupPack());
    }
};

// The title sits at place 9 for one or two peers, 8 for three or four, 7 for five or more; five
// rows show, sixteen peers at most are listed.
TEST_F(NetLobbyPeerListTest, PeerCountPlacesTheListAndSixteenAreListed) {
    auto* list = AddScreen<NetLobbyPeerList>();
    Start(*list);
    std::vector<AdhocPeerRecord> peers(20);
    for (size_t i = 0; i < peers.size(); ++i) {
        peers[i].id = static_cast<int32_t>(i);
        const std::vector<uint8_t> h = Hello(u"Peer" + std::u16string(1, u'A' + i));
        std::memcpy(peers[i].hello, h.data(), 128);
    }
    struct Case {
        int32_t count, frame, listed;
    };
    for (const Case& c : {Case{1, 9, 1}, Case{2, 9, 2}, Case{3, 8, 3}, Case{4, 8, 4}, Case{5, 7, 5},
                          Case{16, 7, 16}, Case{17, 7, 16}}) {
        list->SetPeers(peers.data(), c.count);
        EXPECT_EQ(list->FramePosition(), c.frame) << c.count;
        EXPECT_EQ(list->PeerCount(), c.listed) << c.count;
        EXPECT_EQ(list->control.GetEntryCount(), c.listed) << c.count;
        EXPECT_EQ(std::u16string(list->RowName(c.listed - 1)),
                  u"Peer" + std::u16string(1, u'A' + (c.listed - 1)));
        for (int f = 0; f < 3; ++f) {
            Frame(*list);
        }
    }
    // Fewer peers than before: the rows past them are blank.
    list->SetPeers(peers.data(), 2);
    EXPECT_EQ(std::u16string(list->RowName(2)), u"");
    // Down past the last peer does not leave the two rows.
    for (int f = 0; f < 10; ++f) {
        Frame(*list);
    }
    Frame(*list, 1u << kPadDown);
    Frame(*list);
    Frame(*list, 1u << kPadDown);
    EXPECT_GE(list->control.GetCursor(), 0);
    EXPECT_LT(list->control.GetCursor(), 2);
}

}  // namespace
