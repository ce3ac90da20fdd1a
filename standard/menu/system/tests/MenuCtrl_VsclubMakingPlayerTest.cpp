#include "standard/menu/system/tests/VsclubMakingTestSupport.h"
// (kept apart)
#include "standard/menu/system/MenuCtrl_VsclubMakingPlayer.h"

#include "standard/menu/system/VersusPlayerListScreen.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

using vsclubtest::Player;
using vsclubtest::TalksOpened;
using State = MenuCtrl_VsclubMakingPlayer;

constexpr uint32_t kDown = 1u << kPadDown;
constexpr uint32_t kUp = 1u << kPadUp;
constexpr uint32_t kRight = 1u << kPadRight;

class VsclubMakingPlayerTest : public vsclubtest::VsclubTest<MenuCtrl_VsclubMakingPlayer> {
  protected:
    // The club being made (squad ids in order) and the pool (records in order).
    void MakeClub(const std::vector<int32_t>& squad, const std::vector<int32_t>& pool) {
        VersusSideImage& image = *mission_->GetSideImage();
        std::memset(&image, 0, sizeof image);
        image.squad.club_id = 12;
        for (size_t i = 0; i < squad.size(); ++i) {
            image.squad.members[i].player_id = squad[i];
            image.squad.members[i].shirt_number = static_cast<uint8_t>(i + 1);
        }
        image.edit_player.age = 30;
        std::vector<EditPlayerPackage> records(50);
        std::memset(records.data(), 0, records.size() * sizeof records[0]);
        for (size_t i = 0; i < pool.size(); ++i) {
            records[i] = Player(pool[i]);
            records[i].record.age = static_cast<uint8_t>(40 + i);
        }
        const uint8_t* sources[50];
        for (int32_t i = 0; i < 50; ++i) {
            sources[i] = reinterpret_cast<const uint8_t*>(&records[i]);
        }
        mission_->SetEditPlayerSlots(sources);
    }
    MenuCtrl_VsclubMakingPlayer* Make() {
        CHeap* heap = OpenStepSlot("VSCLUB_MAKING_PLAYER", 2560 * 1024);
        Enter<QlvPack>(heap, stdfix::kVsclubPlayerListPack, stdfix::vsclubPlayerListPack());
        Enter<QlvPack>(heap, 260, stdfix::trialMenuPack(260));
        return MakeStep("MenuCtrl_VsclubMakingPlayer", heap);
    }
    // On the list of the state: the cursor moved down to the row, and the row decided.
    void Decide(int32_t state, int32_t row) {
        const int32_t handle = state == State::kSquad ? ctrl_->SquadHandle() : ctrl_->PoolHandle();
        ASSERT_TRUE(UntilOpen(state, handle)) << "state " << ctrl_->GetState();
        for (int32_t i = 0; i < row; ++i) {
            Press(kDown);
        }
        Press(kEnterBit);
        for (int n = 0; n < 10; ++n) {
            Frame();
        }
    }
    int32_t SquadId(int32_t row) const { return ctrl_->Squad()->RowMember(row)->player_id; }
};

// The exchange check, with a squad of {101, 0xfffe, 55534, 102} and a pool of {0xfffd, 101,
// 55533, 3000}: a second edit player of a kind is refused (100, 110), a pool player already in
// the squad too (201); replacing the squad's edit player with another one, or a player with
// himself, is allowed. A refused pick leaves the first pick marked.
TEST_F(VsclubMakingPlayerTest, ExchangesAreCheckedBeforeThePlayersChangePlaces) {
    struct Case {
        const char* what;
        int32_t squadRow, poolRow;
        int32_t notice;   // -1: allowed
        int32_t squadId;  // the squad row's id afterwards
    };
    const Case cases[] = {
        {"second edit player", 0, 0, 100, 101},
        {"edit player replaced by another", 1, 0, -1, 0xfffd},
        {"second edit player with face", 3, 2, 110, 102},
        {"pool player already in the squad", 3, 1, 201, 102},
        {"the same player", 0, 1, -1, 101},
        {"a free player", 3, 3, -1, 3000},
    };
    RunGuest([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            MakeClub({101, 0xfffe, 55534, 102}, {0xfffd, 101, 55533, 3000});
            MenuCtrl_VsclubMakingPlayer* ctrl = Make();
            ASSERT_NE(ctrl, nullptr);
            Decide(State::kSquad, c.squadRow);
            EXPECT_EQ(ctrl->GetState(), State::kPool);
            EXPECT_TRUE(ctrl->Squad()->HasMarker());
            Decide(State::kPool, c.poolRow);
            EXPECT_EQ(ctrl->LastNotice(), c.notice);
            EXPECT_EQ(SquadId(c.squadRow), c.squadId);
            if (c.notice >= 0) {
                EXPECT_EQ(ctrl->GetState(), State::kPool);
                EXPECT_TRUE(ctrl->Squad()->HasMarker());
                EXPECT_EQ(ctrl->Pool()->RowCount(), 4);
            } else {
                EXPECT_EQ(ctrl->GetState(), State::kSquad);
                EXPECT_FALSE(ctrl->Squad()->HasMarker());
            }
            gTaskManager->DeleteTask(1, 0);
            menu_ = nullptr;
            Frame();
        }
    });
}

// Confirmed at the done button, the step writes the squad into the club image (newcomers
// giving way on shirt numbers) and the season data, frees the pool once and opens the talk
// screen that leads to the manager step.
TEST_F(VsclubMakingPlayerTest, YesAtTheDoneButtonCommitsTheSquad) {
    RunGuest([&] {
        MakeClub({101, 102}, {3000, 0xfffd});
        MenuCtrl_VsclubMakingPlayer* ctrl = Make();
        ASSERT_NE(ctrl, nullptr);
        Decide(State::kSquad, 1);
        Decide(State::kPool, 0);
        ASSERT_EQ(SquadId(1), 3000);
        ASSERT_TRUE(UntilOpen(State::kSquad, ctrl->SquadHandle()));
        Press(kCancelBit);
        ASSERT_TRUE(UntilOpen(State::kButton, ctrl->DoneHandle()));
        Press(kEnterBit);
        ASSERT_TRUE(UntilOpen(State::kPrompt, ctrl->PromptHandle()));
        Press(kEnterBit);  // yes
        for (int n = 0; n < 200 && !Gone(); ++n) {
            Frame();
        }
        const VersusSideImage& image = *mission_->GetSideImage();
        EXPECT_EQ(image.squad.members[0].player_id, 101);
        EXPECT_EQ(image.squad.members[0].shirt_number, 1);
        EXPECT_EQ(image.squad.members[1].player_id, 3000);
        EXPECT_EQ(image.squad.members[1].shirt_number, 2);
        EXPECT_EQ(image.squad.members[2].player_id, 0);
        EXPECT_EQ(sim_state().own.squad.members[1].player_id, 3000);
        uint8_t* slots[50];
        mission_->GetEditPlayerSlots(slots);
        EXPECT_EQ(slots[0], nullptr);  // the pool is freed
        EXPECT_EQ(TalksOpened(), std::vector<std::string>{"MenuCtrl_EvVsclubMakingToManager"});
    });
}

// The done button's history: after the no answer it still holds the button's own entry, so
// the first up stays on the button and the second returns to the list; however often the
// prompt is refused, the history holds at most 10 entries.
TEST_F(VsclubMakingPlayerTest, TheDoneButtonHistoryIsCappedAtTen) {
    RunGuest([&] {
        MakeClub({101, 102}, {3000});
        MenuCtrl_VsclubMakingPlayer* ctrl = Make();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_TRUE(UntilOpen(State::kSquad, ctrl->SquadHandle()));
        Press(kCancelBit);
        auto refuse = [&] {
            ASSERT_TRUE(UntilOpen(State::kButton, ctrl->DoneHandle()));
            Press(kEnterBit);
            ASSERT_TRUE(UntilOpen(State::kPrompt, ctrl->PromptHandle()));
            Press(kRight);
            Press(kEnterBit);  // no
            ASSERT_TRUE(UntilOpen(State::kButton, ctrl->DoneHandle()));
        };
        refuse();
        EXPECT_EQ(ctrl->HistoryDepth(), 2);
        EXPECT_EQ(ctrl->HistoryAt(0), State::kSquad);
        EXPECT_EQ(ctrl->HistoryAt(1), State::kButton);
        Press(kUp);
        EXPECT_EQ(ctrl->GetState(), State::kButton);
        ASSERT_TRUE(UntilOpen(State::kButton, ctrl->DoneHandle()));
        Press(kUp);
        EXPECT_EQ(ctrl->GetState(), State::kSquad);
        ASSERT_TRUE(UntilOpen(State::kSquad, ctrl->SquadHandle()));
        Press(kCancelBit);
        for (int i = 0; i < 12; ++i) {
            refuse();
            EXPECT_LE(ctrl->HistoryDepth(), 10);
        }
        EXPECT_EQ(ctrl->HistoryDepth(), 10);
    });
}

// With no versus players the step goes straight to the empty-pool mode: notice 4011, only the
// done button and the prompt work, and the squad is committed as it was.
TEST_F(VsclubMakingPlayerTest, AnEmptyPoolLeavesOnlyTheDoneButton) {
    RunGuest([&] {
        MakeClub({101, 102}, {});
        MenuCtrl_VsclubMakingPlayer* ctrl = Make();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_TRUE(UntilOpen(State::kEmptyPoolWait, ctrl->DoneHandle()));
        EXPECT_TRUE(ctrl->EmptyPoolMode());
        EXPECT_EQ(ctrl->LastNotice(), 4011);
        EXPECT_EQ(ctrl->Pool()->RowCount(), 0);
        EXPECT_FALSE(ctrl->Pool()->HasPlayers());
        Press(kEnterBit);
        ASSERT_TRUE(UntilOpen(State::kPrompt, ctrl->PromptHandle()));
        Press(kEnterBit);
        for (int n = 0; n < 200 && !Gone(); ++n) {
            Frame();
        }
        EXPECT_EQ(mission_->GetSideImage()->squad.members[1].player_id, 102);
        EXPECT_EQ(TalksOpened(), std::vector<std::string>{"MenuCtrl_EvVsclubMakingToManager"});
    });
}

}  // namespace
