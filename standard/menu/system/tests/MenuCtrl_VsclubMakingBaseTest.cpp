#include "standard/menu/system/tests/VsclubMakingTestSupport.h"
// (kept apart)
#include "standard/menu/system/MenuCtrl_VsclubMakingBase.h"

#include "standard/menu/system/MenuCtrl_SaveLoad.h"
#include "standard/sys/TextureImage.h"

namespace {

using vsclubtest::Player;
using vsclubtest::TalksOpened;

class VsclubMakingBaseTest : public vsclubtest::VsclubTest<MenuCtrl_VsclubMakingBase> {
  protected:
    // The club being made: club 12 named "VS", its emblem word, two squad members.
    void MakeClub(int32_t emblem, bool editPlayer = true) {
        VersusSideImage& image = *mission_->GetSideImage();
        std::memset(&image, 0, sizeof image);
        image.squad.club_id = 12;
        image.club_record.club_id = emblem;
        image.club_record.country_id = 7;
        image.club_name[0] = 'V';
        image.club_name[1] = 'S';
        image.squad.members[0].player_id = 101;
        image.squad.members[1].player_id = editPlayer ? 0xfffe : 102;
        image.edit_player.age = 31;
        image.emblem[0] = 3;
    }
    MenuCtrl_VsclubMakingBase* Make() {
        CHeap* heap = OpenStepSlot("VSCLUB_MAKING_BASE", 512 * 1024);
        return MakeStep("MenuCtrl_VsclubMakingBase", heap);
    }
    // Frames until the step reaches its last state (15) or leaves; the state then (-1 gone).
    // A built-in emblem's picture is given to its texture once asked for (no disc here).
    int32_t RunStep(MenuCtrl_VsclubMakingBase* ctrl) {
        for (int n = 0; n < 900; ++n) {
            if (Gone()) {
                return -1;
            }
            FeedFaceFile();
            TeamEmblemTextureS& texture = ctrl->EmblemTexture();
            if (ctrl->GetState() == 8 && ctrl->BuiltInEmblem() && texture.ready == 0 &&
                TextureImageKind(texture.block) == 0x8C00u) {
                std::memset(TextureImageIndexPixels(texture.block), 5, 32 * 32);
                texture.ready = 1;
            }
            if (ctrl->GetState() == 15) {
                return 15;
            }
            Frame();
        }
        return ctrl->GetState();
    }
};

// A club record word of 0 or 37 builds the emblem from the design, 1..36 takes the built-in
// emblem of that club. Either way the club is installed as the own club, the edit player's
// record copied (only when the squad has one), the 50 records of the file (two of them players)
// reach the mission's pool with their state word cleared, and the talk screen that leads to the
// player step follows.
TEST_F(VsclubMakingBaseTest, InstallsTheClubAndKeepsTheFileInThePool) {
    struct Case {
        int32_t emblem;
        bool builtIn;
        bool editPlayer = true;
    };
    RunGuest([&] {
        SavePlayers({{0, Player(0xfffe)}, {7, Player(2200)}});
        for (const Case c :
             {Case{0, false}, Case{37, false}, Case{1, true}, Case{36, true, false}}) {
            SCOPED_TRACE(c.emblem);
            sim_state_clear();
            TalksOpened().clear();
            MakeClub(c.emblem, c.editPlayer);
            sim_state().own.edit_player.age = 55;
            MenuCtrl_VsclubMakingBase* ctrl = Make();
            ASSERT_NE(ctrl, nullptr);
            const int32_t state = RunStep(ctrl);
            EXPECT_EQ(state, 15);
            EXPECT_EQ(ctrl->BuiltInEmblem(), c.builtIn);
            const SeasonState& s = sim_state();
            EXPECT_EQ(s.own.squad.club_id, 12);
            EXPECT_EQ(s.own.club_record.club_id, c.emblem);
            EXPECT_EQ(s.own.club_record.country_id, 7);
            EXPECT_EQ(s.own.club_name[0], 'V');
            EXPECT_EQ(s.own.club_name[1], 'S');
            // A squad without an edit player leaves the season's edit-player record alone.
            EXPECT_EQ(s.own.edit_player.age, c.editPlayer ? 31 : 55);
            // Fewer than 50 valid records still give 50 pointers.
            int32_t pointers = 0;
            for (int32_t i = 0; i < 50; ++i) {
                EditPlayerPackage* p = ctrl->PoolPointers()[i];
                pointers += p != nullptr ? 1 : 0;
            }
            EXPECT_EQ(pointers, 50);
            uint8_t* slots[50];
            mission_->GetEditPlayerSlots(slots);
            auto* first = reinterpret_cast<EditPlayerPackage*>(slots[0]);
            auto* eighth = reinterpret_cast<EditPlayerPackage*>(slots[7]);
            EXPECT_EQ(first->member.player_id, 0xfffe);
            EXPECT_EQ(eighth->member.player_id, 2200);
            EXPECT_EQ(eighth->member.flags, 0u);
            EXPECT_EQ(reinterpret_cast<EditPlayerPackage*>(slots[1])->member.player_id, 0);
            for (int n = 0; n < 60 && !Gone(); ++n) {
                Frame();
            }
            EXPECT_EQ(TalksOpened(), std::vector<std::string>{"MenuCtrl_EvVsclubMakingToRequest2"});
            gTaskManager->DeleteTask(1, 0);
            menu_ = nullptr;
            Frame();
        }
    });
}

// A damaged club image is a load error: a club id outside 1..237 or a squad place holding
// neither nothing nor a valid player id. The step pops itself with nothing of the own club
// changed and no talk screen opened; so does a missing versus-player file.
TEST_F(VsclubMakingBaseTest, ABadImageOrAMissingFileInstallsNothing) {
    struct Case {
        const char* what;
        int32_t clubId;
        int32_t playerId;
        bool file;
        int32_t fault;
    };
    RunGuest([&] {
        const Case cases[] = {
            {"club id 0", 0, 101, true, MenuCtrl_VsclubMakingBase::kBadImage},
            {"club id 238", 238, 101, true, MenuCtrl_VsclubMakingBase::kBadImage},
            {"player id 14320", 12, 14320, true, MenuCtrl_VsclubMakingBase::kBadImage},
            {"player id -5", 12, -5, true, MenuCtrl_VsclubMakingBase::kBadImage},
            {"player id 0xfffc", 12, 0xfffc, true, MenuCtrl_VsclubMakingBase::kBadImage},
            {"no versus-player file", 12, 101, false, MenuCtrl_VsclubMakingBase::kReadError},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (c.file && !std::filesystem::exists(stick_ / "PSP")) {
                SavePlayers({{0, Player(2200)}});
            }
            if (!c.file) {
                std::filesystem::remove_all(stick_ / "PSP");
            }
            sim_state_clear();
            sim_state().extra_club_flag = 1;
            sim_state().own.squad.club_id = 40;
            sim_state().own.club_name[0] = 'O';
            TalksOpened().clear();
            MakeClub(1);
            mission_->GetSideImage()->squad.club_id = c.clubId;
            mission_->GetSideImage()->squad.members[3].player_id = c.playerId;
            MenuCtrl_VsclubMakingBase* ctrl = Make();
            ASSERT_NE(ctrl, nullptr);
            int32_t fault = -1;
            for (int n = 0; n < 900 && !Gone(); ++n) {
                fault = ctrl->GetFault();
                Frame();
            }
            EXPECT_TRUE(Gone());
            EXPECT_EQ(fault, c.fault);
            EXPECT_EQ(menu_->Top(), -1);  // the chain has ended
            const SeasonState& s = sim_state();
            EXPECT_EQ(s.extra_club_flag, 1);
            EXPECT_EQ(s.own.squad.club_id, 40);
            EXPECT_EQ(s.own.club_name[0], 'O');
            EXPECT_TRUE(TalksOpened().empty());
            uint8_t* slots[50];
            mission_->GetEditPlayerSlots(slots);
            EXPECT_EQ(reinterpret_cast<EditPlayerPackage*>(slots[0])->member.player_id, 0);
            gTaskManager->DeleteTask(1, 0);
            menu_ = nullptr;
            Frame();
        }
    });
}

}  // namespace
