/*
 * Checks which squad members the contract list and the trade list offer, and what choosing or
 * cancelling does. A table of cases is written over the first squad slots by Edit, which is handed
 * to each run, and the lists' entries are then matched back to their cases by player id. The
 * contract list opens a further controller, replaced here by one that records its parameter block;
 * the trade list writes its answer through a pointer. The tests find rows by searching, so they
 * don't depend on the order in which a list sorts the squad.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuCtrlStandIn.h"
#include "standard/menu/player/MenuCtrl_JinjiPlayerList.h"
#include "standard/menu/player/MenuCtrl_TradePlayerList.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuScreen.h"

namespace {

// Squad slots 0..4 as the lists judge them.
struct MemberCase {
    int32_t age;
    int32_t yearsLeft;
    uint32_t flags;
    int32_t contract;  // unavailable in PLAYERLIST
    int32_t trade;     // the trade list's reason (0 available)
};
// Entry i belongs to squad slot i. The two judgements are independent: 0x1000 stops a contract
// talk but not a trade. Flags can refuse a talk despite room, as 45 - 2 - 41 = 2 in the fifth
// entry shows. That entry also ranks the reasons: 0x8000 alone gives 2, as in the last one, but
// together with 0x20000 the answer is 3.
const MemberCase kMembers[] = {
    {44, 1, 0, 1, 0},       // 45 - 1 - 44: no room
    {30, 2, 0x1000, 1, 0},  // a new negotiation blocked
    {25, 2, 0x2000, 1, 5},  // leaving
    {28, 2, 0, 0, 0},       // room 3
    {41, 2, 0x20000 | 0x8000, 1, 3},
    {22, 1, 0x10000, 1, 4},
    {24, 3, 0x8000, 1, 2},
};

// The blocks the contract talk was opened with (a stand-in that closes at once).
std::vector<std::vector<uint8_t>> gTalks;

class PersonnelLists : public playertest::PlayerMenuTest {
  protected:
    // The recording controller has to be registered after the clear, which would remove it. gTalks
    // is global, so it is emptied here or talks of an earlier test would be counted.
    void SetUp() override {
        playertest::WritePlayerMenuDisc();
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
        gTalks.clear();
        RegisterMenuController(
            "MenuCtrl_EvTransfer",
            [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
                return new MenuCtrlStandIn(owner, heap, "MenuCtrl_EvTransfer");
            },
            [](MenuCtrl* ctrl, const void* block, uint32_t size) {
                const auto* b = static_cast<const uint8_t*>(block);
                // Copies the bytes, so the test can read the block after the caller's memory has
                // gone.
                gTalks.emplace_back(b, b + size);
                static_cast<MenuCtrlStandIn*>(ctrl)->Setup(block, size);
            });
    }
    static void Edit() {
        SquadRecord& squad = sim_state().own.squad;
        for (size_t i = 0; i < std::size(kMembers); ++i) {
            SquadMember& m = squad.members[i];
            m.age = static_cast<uint8_t>(kMembers[i].age);
            m.contract_years_left = static_cast<uint8_t>(kMembers[i].yearsLeft);
            m.flags = kMembers[i].flags;
        }
    }
    // Relies on PlayerIds() being in slot order, as Edit writes by slot. Null means a player
    // without a case, whom the tests expect to be available in both lists.
    static const MemberCase* CaseOf(int32_t player) {
        for (size_t i = 0; i < std::size(kMembers); ++i) {
            if (playertest::PlayerIds()[i] == player) {
                return &kMembers[i];
            }
        }
        return nullptr;
    }
    // Compares addresses, so the case wanted must be an element of kMembers itself and not a copy.
    // Gives -1 when no row shows that player.
    static int32_t RowOf(const MenuCtrl_PlayerList& c, const MemberCase* want) {
        for (int32_t i = 0; i < c.EntryCount(); ++i) {
            if (CaseOf(c.Entry(i).member.player_id) == want) {
                return i;
            }
        }
        return -1;
    }
    // The help window, where there is one, must be ready as well as the list before the next key
    // is pressed.
    static bool Waits(const MenuCtrl_PlayerList& c) {
        MenuScreen* s = c.GetScreen(c.Handle(MenuCtrl_PlayerList::kList));
        MenuScreen* h = c.GetHelpWindow();
        return c.GetState() == 2 && s != nullptr && s->GetStatus() == 3 &&
               (h == nullptr || h->GetStatus() == 3);
    }
    static bool MenuGone() { return gTaskManager->GetTask(1) == nullptr; }
    // Counts from the top, so the cursor must still be on row 0; a row of 0 or less presses
    // nothing.
    void MoveTo(int32_t row) {
        for (int32_t i = 0; i < row; ++i) {
            Press({"DOWN"});
        }
    }
};

// PLAYERLIST: a member may talk while no negotiation is blocked and his contract has room; a
// talkable row opens the contract talk for him, an unavailable one is refused.
TEST_F(PersonnelLists, TheContractListOpensTheTalkForATalkablePlayer) {
    Run<MenuCtrl_JinjiPlayerList>(
        "MenuCtrl_JinjiPlayerList", "PLAYERLIST", 3950592u, nullptr, 0,
        [&](MenuCtrl_JinjiPlayerList& c) {
            ASSERT_TRUE(Until([&] { return Waits(c); }));
            EXPECT_EQ(Message(c), 1000);
            for (int32_t i = 0; i < c.EntryCount(); ++i) {
                const MemberCase* k = CaseOf(c.Entry(i).member.player_id);
                EXPECT_EQ(c.Entry(i).unavailable, k != nullptr ? k->contract : 0) << i;
            }
            const int32_t refused = RowOf(c, &kMembers[0]);
            ASSERT_GE(refused, 0);
            MoveTo(refused);
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return Waits(c); }));
            // The refusal is proved by the list waiting again with no block recorded.
            EXPECT_TRUE(gTalks.empty());
            const int32_t talk = RowOf(c, &kMembers[3]);
            ASSERT_GE(talk, 0);
            // Walks from the refused row in whichever direction the other one lies: from row 5 to
            // row 2 it presses UP three times.
            for (int32_t i = refused; i != talk; i += talk > refused ? 1 : -1) {
                Press({talk > refused ? "DOWN" : "UP"});
            }
            ASSERT_EQ(c.GetScreenCursor(c.Handle(MenuCtrl_PlayerList::kList)), talk);
            Press({"CIRCLE"}, [&] { return !gTalks.empty(); });
            ASSERT_EQ(gTalks.size(), 1u);
            int32_t block[3] = {};
            // The size is checked before the copy, which reads three 32-bit words from the
            // recorded bytes.
            ASSERT_EQ(gTalks[0].size(), sizeof block);
            std::memcpy(block, gTalks[0].data(), sizeof block);
            EXPECT_EQ(block[0], 1);
            EXPECT_EQ(block[1], playertest::PlayerIds()[3]);
            EXPECT_EQ(block[2], 0);
            // The recording controller closes at once, so the list must come back and wait for
            // keys again.
            ASSERT_TRUE(Until([&] { return Waits(c); }));
        },
        Edit);
}

// TRADEPLAYERLIST: the row message gives why a member cannot be given; a row gives its player,
// cancel leaves the result word unchanged.
TEST_F(PersonnelLists, TheTradeListAnswersThePlayerOrNothing) {
    for (const bool cancel : {true, false}) {
        int32_t result = -1;
        int32_t* out = &result;
        // The parameter block is itself a pointer: the list receives the address of out and
        // through it reaches result.
        Run<MenuCtrl_TradePlayerList>(
            "MenuCtrl_TradePlayerList", "TRADEPLAYERLIST", 2097152u, &out, sizeof out,
            [&](MenuCtrl_TradePlayerList& c) {
                ASSERT_TRUE(Until([&] { return Waits(c); }));
                for (int32_t i = 0; i < c.EntryCount(); ++i) {
                    const MemberCase* k = CaseOf(c.Entry(i).member.player_id);
                    const int32_t reason = k != nullptr ? k->trade : 0;
                    EXPECT_EQ(c.Entry(i).unavailable, reason != 0 ? 1 : 0) << i;
                    EXPECT_EQ(c.Reason(c.Entry(i)), reason) << i;
                }
                // The cursor starts on row 0, so the message belongs to the first entry: 16000
                // plus its reason, 16000 itself for an available member.
                EXPECT_EQ(Message(c), 16000 + c.Reason(c.Entry(0)));
                if (cancel) {
                    Press({"CROSS"}, MenuGone);
                    EXPECT_TRUE(Until(MenuGone));
                    EXPECT_EQ(result, -1);
                    // Leaves only the body; the loop goes on to the run that chooses a player.
                    return;
                }
                const int32_t row = RowOf(c, &kMembers[3]);
                MoveTo(row);
                // Waits for the message to follow the cursor; 16000 means reason 0, so the row can
                // be chosen.
                ASSERT_TRUE(Until([&] { return Message(c) == 16000; }));
                Press({"CIRCLE"}, MenuGone);
                EXPECT_TRUE(Until(MenuGone));
                EXPECT_EQ(result, playertest::PlayerIds()[3]);
            },
            Edit);
        SetUp();
    }
}

}  // namespace
