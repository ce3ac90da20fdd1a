// The negotiation event on the real menu task: its phases by kind, the conclusion and what it
// books, refusals, the bulk renewal, the fee panel's decisions and its commands and conditions.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/event/MenuCtrl_EvTransfer.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_agreement.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_state.h"

using stdfix::EventScriptDesc;
using stdfix::evMessage;
using stdfix::evOp;

namespace {

constexpr int32_t kPlayer = 150;
constexpr int32_t kTradePlayer = 151;

// A script that runs the controller commands in order, then ends; with `line` it first shows
// message 100.
EventScriptDesc Commands(uint32_t id, const std::vector<uint8_t>& commands, bool line = false) {
    EventScriptDesc s;
    s.id = id;
    if (line) {
        s.stream.push_back(evOp(1, 0));
        s.messages = {evMessage(0, 100)};
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        s.stream.push_back(evOp(4, static_cast<uint32_t>(i)));
        s.commands.push_back({commands[i], 0, 0, 0});
    }
    s.stream.push_back(evOp(0));
    return s;
}

// The trade player list as the fee talk opens it: it writes its player through the block's
// pointer and closes.
int32_t gTradeChoice = kTradePlayer;
class TradeList : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Setup(const void* block, uint32_t size) {
        int32_t* out = nullptr;
        if (block != nullptr && size == sizeof out) {
            std::memcpy(&out, block, sizeof out);
        }
        if (out != nullptr) {
            *out = gTradeChoice;
        }
    }
    int32_t Update() override {
        if (TaskMenu* menu = static_cast<TaskMenu*>(Owner())) {
            menu->PopScreen();
        }
        return 3;
    }
};

class Transfer : public EventTest {
  protected:
    void Write(const std::vector<EventScriptDesc>& scripts) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 74, stdfix::eventScriptImage(scripts)));
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 316, TestMessages()));
    }
    MenuCtrl_EvTransfer* OpenKind(int32_t kind, int32_t player, int32_t club) {
        const int32_t block[3] = {kind, player, club};
        return Open<MenuCtrl_EvTransfer>("MenuCtrl_EvTransfer", "EV_TRANSFER", block, sizeof block);
    }
    // Request `which` of a pool player, raised this week with the state word's flags.
    static void Raise(int32_t which, int32_t mode, int32_t amount, int32_t second,
                      int32_t flags = 0) {
        PersonnelRequest r{};
        r.player_id = kPlayer;
        r.club_id = 12;
        r.source = 2;
        r.age = 25;
        r.mode = mode;
        r.amounts[0] = amount;
        r.amounts[1] = second;
        sim_request(which) = r;
        (which == 0 ? sim_state().own.personnel_state_a : sim_state().own.personnel_state_b) =
            1 | flags;
    }
    static int32_t Agreements() {
        AgreementEntry list[kSimAgreementSlots];
        return sim_agreements_copy(list);
    }
    static void ClearLists() {
        std::memset(sim_agreement_list(), 0, sizeof(AgreementEntry) * kSimAgreementSlots);
        std::memset(sim_watch_list(), 0, sizeof(WatchEntry) * kSimWatchSlots);
        std::memset(sim_instalment_plans(), 0, sizeof(InstalmentPlan) * kSimInstalmentPlans);
        sim_request(0) = {};
        sim_request(1) = {};
        sim_state().own.personnel_state_a = 0;
        sim_state().own.personnel_state_b = 0;
    }
};

// A concluded contract request (paid in instalments) writes one 44-byte contract record and
// books the first third of the fee once with the salaries; the maximum salary comes from the
// funds less that third.
TEST_F(Transfer, AConcludedContractSignsOnceAndBooksTheFirstThird) {
    Write({Commands(3, {}), Commands(1, {0, 11})});
    Run([&](AppSystem&) {
        ClearLists();
        sim_state().own.funds = 100000;
        Raise(1, 2, 9000, 1);
        MenuCtrl_EvTransfer* ev = OpenKind(0, 0, 0);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->SubState() == 12; }, 600));
        const MenuCtrl_EvTransfer::ContractTalk t = ev->Contract();
        EXPECT_EQ(t.feeInvolved, 0);
        EXPECT_EQ(t.fee, 9000);
        EXPECT_EQ(t.feeNow, 3000);
        EXPECT_EQ(t.maxSalary, (100000 - 3000) / std::max(t.offeredYears, 1) / 10 * 10);
        EXPECT_LE(t.offeredSalary, t.maxSalary);
        const int32_t totalSalary = t.offeredYears * t.offeredSalary;
        ASSERT_TRUE(Until([&] { return Gone(); }, 600));
        EXPECT_EQ(sim_state().own.funds, 100000 - 3000 - totalSalary);
        ASSERT_EQ(Agreements(), 1);
        const AgreementEntry& e = sim_agreement_list()[0];
        EXPECT_EQ(e.player_id, kPlayer);
        EXPECT_EQ(e.source, 2);
        EXPECT_EQ(e.source_club, 12);
        EXPECT_EQ(e.age, 25);
        EXPECT_EQ(e.years, t.offeredYears);
        EXPECT_EQ(e.salary, t.offeredSalary);
        EXPECT_EQ(e.loan, 0);
        EXPECT_EQ(e.region_knowledge, 1);  // contract only: no fee talk
        EXPECT_EQ(e.fee, 9000);
        EXPECT_EQ(sim_request(1).player_id, 0);
        EXPECT_EQ(sim_state().own.personnel_state_b, 0);
    });
}

// A refused contract request closes into the cool-down list and writes nothing; a loan asks
// for one year.
TEST_F(Transfer, ARefusedRequestWritesNothingAndALoanAsksOneYear) {
    Write({Commands(12, {}), Commands(3, {}), Commands(1, {0, 13})});
    Run([&](AppSystem&) {
        ClearLists();
        sim_state().own.funds = 50000;
        Raise(1, 2, 0, 0, kSimRequestAnswerNeeded | kSimRequestRefused);
        MenuCtrl_EvTransfer* ev = OpenKind(0, 0, 0);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return Gone(); }, 600));
        EXPECT_EQ(Agreements(), 0);
        EXPECT_EQ(sim_state().own.funds, 50000);
        EXPECT_EQ(sim_state().own.personnel_state_b & kSimRequestStateMask, 3);
        EXPECT_EQ(sim_request(1).player_id, 0);

        // A loan: one year asked, and command 13 ends it without a contract.
        ClearLists();
        Raise(1, 1, 0, 0);
        ev = OpenKind(0, 0, 0);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->SubState() == 11; }, 600));
        EXPECT_EQ(ev->Contract().askedYears, 1);
        EXPECT_EQ(ev->Contract().loan, 1);
        ASSERT_TRUE(Until([&] { return Gone(); }, 600));
        EXPECT_EQ(Agreements(), 0);
        EXPECT_EQ(sim_state().own.funds, 50000);
    });
}

// The bulk renewal with nobody to renew shows script 7 and renews nothing.
TEST_F(Transfer, TheBulkRenewalWithAnEmptyListRenewsNothing) {
    Write({Commands(7, {41}, true)});
    Run([&](AppSystem&) {
        ClearLists();
        sim_state().own.funds = 50000;
        SquadRecord& squad = sim_state().own.squad;
        for (SquadMember& m : squad.members) {
            m.contract_years_left = 3;
        }
        const SquadRecord before = squad;
        MenuCtrl_EvTransfer* ev = OpenKind(3, -1, 0);
        ASSERT_NE(ev, nullptr);
        Acknowledge(ev);
        EXPECT_EQ(ev->LastMessageId(), 100);
        EXPECT_EQ(ev->RenewalTotal(), 0);
        ASSERT_TRUE(Until([&] { return Gone(); }, 600));
        EXPECT_EQ(sim_state().own.funds, 50000);
        EXPECT_EQ(std::memcmp(&before, &squad, sizeof before), 0);
    });
}

// Commands without an entry (and 3, 8, 43) go on; a condition without an entry is false,
// condition 0 true.
TEST_F(Transfer, UnknownCommandsGoOnAndUnknownConditionsAreFalse) {
    Write({Commands(10, {}, true)});
    Run([&](AppSystem&) {
        ClearLists();
        sim_state().own.funds = 50000;
        const int32_t player = sim_state().own.squad.members[0].player_id;
        MenuCtrl_EvTransfer* ev = OpenKind(1, player, 0);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == MenuCtrl_EventBase::kMessage; }));
        EXPECT_EQ(ev->Phase(), 6);
        for (const uint8_t c : {3, 8, 43, 50, 99, 255}) {
            const uint8_t record[4] = {c, 0, 0, 0};
            EXPECT_FALSE(ev->RunCommand(record)) << int(c);
            EXPECT_EQ(ev->State(), MenuCtrl_EventBase::kMessage) << int(c);
        }
        const uint8_t always[4] = {0, 0, 0, 0};
        EXPECT_TRUE(ev->TestCondition(always));
        for (const uint8_t c : {1, 2, 4, 7, 99, 255}) {
            const uint8_t record[4] = {c, 0, 0, 0};
            EXPECT_FALSE(ev->TestCondition(record)) << int(c);
        }
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return Gone(); }, 600));
    });
}

// The fee panel: a trade player chosen on the list and withdrawn by the prompt leaves the fee
// offer unchanged; a decision other than 0 or 1 presents the offer.
TEST_F(Transfer, FeePanelWithdrawsATradePlayerAndPresentsTheOffer) {
    RegisterMenuController<TradeList>("MenuCtrl_TradePlayerList");
    Write({Commands(4, {}), Commands(2, {14, 15, 16, 17, 21})});
    Run([&](AppSystem&) {
        ClearLists();
        sim_state().own.funds = 80000;
        sim_state().own.squad.members[1].player_id = kTradePlayer;
        Raise(0, 2, 5000, 0);
        MenuCtrl_EvTransfer* ev = OpenKind(0, 0, 0);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->SubState() == 13; }, 600));
        const int32_t panel = ev->Handle(MenuCtrl_EvTransfer::kFeePanel);
        const int32_t offered = ev->Fee().offeredFee;
        EXPECT_EQ(offered, std::min(ev->Fee().askingFee, ev->Fee().maxFee));
        EXPECT_EQ(ev->Gauge().target, ev->Fee().askingFee);

        // Entry 1: the trade player list, then back on the panel with its player.
        ASSERT_TRUE(Until([&] { return ev->IsScreenStatus(panel, 3); }));
        ev->SetScreenCursor(panel, 1);
        Press({"CIRCLE"}, [&] { return ev->Fee().tradePlayer == kTradePlayer; });
        ASSERT_TRUE(Until([&] { return ev->Fee().tradePlayer == kTradePlayer; }));
        ASSERT_TRUE(Until([&] { return ev->SubState() == 13; }));
        // Entry 1 again: withdrawn by yes.
        ASSERT_TRUE(Until([&] { return ev->IsScreenStatus(panel, 3); }));
        ev->SetScreenCursor(panel, 1);
        Press({"CIRCLE"}, [&] { return ev->SubState() == 17; });
        ASSERT_TRUE(Until([&] { return ev->SubState() == 17; }));
        const int32_t prompt = ev->Handle(MenuCtrl_EvTransfer::kYesNo);
        ASSERT_TRUE(Until([&] { return ev->IsScreenStatus(prompt, 3); }));
        Press({"CIRCLE"}, [&] { return ev->SubState() == 13; });
        ASSERT_TRUE(Until([&] { return ev->SubState() == 13; }));
        EXPECT_EQ(ev->Fee().tradePlayer, -1);
        EXPECT_EQ(ev->Fee().offeredFee, offered);

        // Entry 2 presents the offer: the gauge takes it and the offer is the new minimum.
        ASSERT_TRUE(Until([&] { return ev->IsScreenStatus(panel, 3); }));
        ev->SetScreenCursor(panel, 2);
        Press({"CIRCLE"}, [&] { return ev->SubState() == 23; });
        ASSERT_TRUE(Until([&] { return ev->SubState() != 13; }));
        EXPECT_EQ(ev->Gauge().offered, offered);
        EXPECT_EQ(ev->Fee().minFee, offered);
        ASSERT_TRUE(Until([&] { return Gone(); }, 900));
        EXPECT_EQ(Agreements(), 0);
    });
}

// Mended: a contract of 0 years (a player of 45) divides the maximum salary by one year; the
// fee talk's agreement test takes its own turn and club, so a refused fee talk lowers the
// selling club's relation, not club 0's.
TEST_F(Transfer, ZeroYearsAndTheFeeTalksOwnClub) {
    Write({Commands(3, {}), Commands(1, {0, 13}), Commands(4, {}), Commands(2, {14})});
    Run([&](AppSystem&) {
        ClearLists();
        sim_state().own.funds = 12345;
        Raise(1, 2, 0, 0);
        sim_request(1).source = 128;
        sim_request(1).age = 45;
        MenuCtrl_EvTransfer* ev = OpenKind(0, 0, 0);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->SubState() == 11; }, 600));
        EXPECT_EQ(ev->Contract().offeredYears, 0);
        EXPECT_EQ(ev->Contract().maxSalary, 12340);
        ASSERT_TRUE(Until([&] { return Gone(); }, 600));

        ClearLists();
        sim_club_relation_add(12, 255);
        ASSERT_EQ(sim_club_relation_state(12), 3);
        Raise(0, 2, 5000, 0);
        ev = OpenKind(0, 0, 0);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return Gone(); }, 600));
        EXPECT_EQ(sim_club_relation_state(12), 0);
    });
}

}  // namespace
