#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "standard/app/SceneManager.h"
#include "standard/app/TaskDLData.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanServices.h"
#include "standard/menu/player/EditPlayerRecords.h"
#include "standard/menu/player/MenuCtrl_PlayerListEdit.h"
#include "standard/menu/player/PlayerCardCtrl.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_personnel_lists.h"
#include "tools/versussave/VersusSave.h"

namespace {

namespace fs = std::filesystem;

// An edited player of the saved list: an edit-player id, a name of its own, a position of the
// index's line, nationality 3.
EditPlayerPackage Saved(int32_t i, int32_t id = 0xffff) {
    EditPlayerPackage p =
        versussave::playerRecord(id, u"Edit " + std::u16string(1, u'A' + i % 26), 20 + i % 10);
    p.member.position = (i * 5) % 13;
    p.record.position = p.member.position;
    p.record.country_id = 3;
    for (uint32_t k = 0; k < sizeof p.photo; ++k) {
        p.photo[k] = static_cast<uint8_t>(i + k);
    }
    p.record.face_settings[30] = static_cast<uint8_t>(static_cast<int8_t>(-7));
    return p;
}

class PlayerListEdit : public playertest::PlayerMenuTest {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->Frame();
        }
    }
    // The saved list written to the stick through the game's own save task, then the disc.
    void Prepare(const std::vector<EditPlayerPackage>& saved) {
        const fs::path stick = fs::path(TEST_TMP_ROOT) / "stick";
        if (!saved.empty()) {
            int32_t error = 0;
            ASSERT_TRUE(versussave::writeEditPlayers(stick.string(), saved, &error)) << error;
        }
        playertest::WritePlayerMenuDisc();
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            if (id == 172) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
        if (fs::exists(stick)) {
            fs::copy(stick, AppRoot() / "ms",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
    }
    // The list with `downloaded` packages in the download task, until it shows (or leaves).
    void RunList(const std::vector<EditPlayerPackage>& downloaded,
                 const std::function<void(MenuCtrl_PlayerListEdit&)>& body,
                 const std::function<void()>& before = {}) {
        Run<MenuCtrl_PlayerListEdit>(
            "MenuCtrl_PlayerListEdit", "PLAYERLIST_EDIT", 3950592u, nullptr, 0,
            [&](MenuCtrl_PlayerListEdit& c) {
                ASSERT_TRUE(Until([&] { return c.GetState() == 11 || c.GetState() >= 25; }, 3000))
                    << c.GetState();
                body(c);
            },
            [&] {
                // The save-data screen runs the utility in its draw, in scene slot 6.
                gSceneManager->CreateScene(6);
                auto* task = static_cast<TaskDLData*>(gTaskManager->CreateTask(22, 0, nullptr));
                ASSERT_NE(task, nullptr);
                task->SetPlayers(
                    reinterpret_cast<const uint8_t*>(downloaded.data()),
                    static_cast<uint32_t>(downloaded.size() * sizeof(EditPlayerPackage)),
                    static_cast<int32_t>(downloaded.size()));
                if (before) {
                    before();
                }
            });
    }
};

// 50 saved and 50 downloaded players fill the list's 100 rows, saved first.
TEST_F(PlayerListEdit, FiftySavedAndFiftyDownloaded) {
    std::vector<EditPlayerPackage> saved;
    std::vector<EditPlayerPackage> downloaded;
    for (int32_t i = 0; i < 50; ++i) {
        saved.push_back(Saved(i));
        downloaded.push_back(Saved(i, 55535));
    }
    Prepare(saved);
    RunList(downloaded, [&](MenuCtrl_PlayerListEdit& c) {
        ASSERT_EQ(c.GetState(), 11);
        EXPECT_EQ(c.SavedCount(), 50);
        EXPECT_EQ(c.DownloadedCount(), 50);
        auto* list = static_cast<EditPlayerListScreen*>(
            c.GetScreen(c.Handle(MenuCtrl_PlayerListEdit::kList)));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->RowCount(), 100);
        EXPECT_EQ(list->Row(0).playerId, 0xffff);
        EXPECT_EQ(list->Row(99).playerId, 55535);
        EXPECT_EQ(list->FooterItem(), 13);
        // The row under the cursor, as saved, byte for byte.
        ASSERT_EQ(c.ShownRow(), 0);
        EXPECT_EQ(std::memcmp(c.Display(), &saved[0], sizeof(EditPlayerSaveRecord)), 0);
        EXPECT_EQ(c.MessageId(), 1500);
    });
}

// Triangle opens the player card beside the list: while it shows a card page the list's cursor
// moves it to the next row's edit player; its cancel gives the list back.
TEST_F(PlayerListEdit, CardFollowsTheCursor) {
    std::vector<EditPlayerPackage> saved = {Saved(0), Saved(1), Saved(2)};
    Prepare(saved);
    RunList({}, [&](MenuCtrl_PlayerListEdit& c) {
        ASSERT_EQ(c.GetState(), 11);
        Frames(20);
        Press({"TRIANGLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 15; }, 60)) << c.GetState();
        auto* card = dynamic_cast<PlayerCardCtrl*>(c.GetChild(0));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(Until([&] { return card->GetState() == 2; }, 120)) << card->GetState();
        EXPECT_EQ(c.ShownRow(), 0);
        Frames(4);
        Press({"DOWN"});
        ASSERT_TRUE(Until([&] { return c.ShownRow() == 1; }, 30)) << c.ShownRow();
        EXPECT_EQ(std::memcmp(c.Display(), &saved[1], sizeof(EditPlayerSaveRecord)), 0);
        EXPECT_EQ(c.GetState(), 15);
        Frames(4);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 11; }, 120)) << c.GetState();
        EXPECT_EQ(c.GetActiveChild(), nullptr);
        // The list takes its decisions again: the row under the cursor is confirmed.
        Frames(20);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 19; }, 60)) << c.GetState();
    });
}

// A forged list: an empty place is skipped quietly, a bad nationality is refused (a bad
// position the save file's own check already brings into range), an unended name is cut; a
// downloaded package with a bad position is refused. A confirmed player with a negotiation
// target held asks 32, and yes offers him: his member image and the contract request.
TEST_F(PlayerListEdit, ForgedRecordsAndTaking) {
    std::vector<EditPlayerPackage> saved = {Saved(0), Saved(1, 0), Saved(2), Saved(3), Saved(4)};
    saved[2].member.position = 14;
    saved[3].record.country_id = 126;
    for (uint16_t& u : saved[4].record.name) {
        u = u'Z';
    }
    std::vector<EditPlayerPackage> downloaded = {Saved(5, 55535), Saved(6, 55535)};
    downloaded[0].member.position = 14;
    Prepare(saved);
    RunList(
        downloaded,
        [&](MenuCtrl_PlayerListEdit& c) {
            ASSERT_EQ(c.GetState(), 11);
            EXPECT_EQ(c.SavedCount(), 3);
            EXPECT_EQ(c.DownloadedCount(), 1);
            auto* list = static_cast<EditPlayerListScreen*>(
                c.GetScreen(c.Handle(MenuCtrl_PlayerListEdit::kList)));
            ASSERT_EQ(list->RowCount(), 4);
            EXPECT_LE(c.Record(1)->member.position, 12);
            EXPECT_EQ(std::u16string(list->Row(2).name), std::u16string(17, u'Z'));
            // The face bytes and the index fields come back in range.
            EXPECT_EQ(static_cast<int8_t>(c.Record(0)->record.face_settings[30]), -7);
            Frames(20);
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 19; }, 60)) << c.GetState();
            EXPECT_EQ(c.PromptMessage(), 32);
            Frames(20);
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return c.GetState() >= 22; }, 120)) << c.GetState();
            EXPECT_EQ(sim_state().own.edit_player.player_id, 0xffff);
            EXPECT_EQ(sim_state().edit_member.player_id, 0xffff);
            EXPECT_EQ(sim_request(1).player_id, 0xffff);
            EXPECT_EQ(sim_request(1).source, 64);
            EXPECT_EQ(sim_request(1).mode, 2);
            // The taken player's face, rebuilt, gives slot 0 of the face manager both its model
            // and its texture.
            ASSERT_TRUE(Until([&] { return c.GetState() >= 25; }, 700)) << c.GetState();
            ASSERT_NE(gEditFaceManager, nullptr);
            EXPECT_NE(gEditFaceManager->GetFaceImage(0), nullptr);
            EXPECT_NE(gEditFaceManager->GetFaceTexture(0), nullptr);
        },
        [&] {
            PersonnelRequest target{};
            target.player_id = playertest::PlayerIds()[0];
            target.club_id = 9;
            target.mode = 1;
            ASSERT_TRUE(sim_set_negotiation_b(target, 0));
        });
}

// Record checks by field, and the bounds of the buffers the lists are read from.
TEST(EditPlayerRecords, ChecksAndBounds) {
    std::vector<uint8_t> image(50 * sizeof(EditPlayerSaveRecord), 0);
    auto* r = reinterpret_cast<EditPlayerSaveRecord*>(image.data());
    const struct {
        int32_t id, position, nation;
        EditRecordCheck want;
    } cases[] = {{0xffff, 0, 0, kEditRecordOk},
                 {0xffff, 12, 125, kEditRecordOk},
                 {0, 3, 3, kEditRecordEmpty},
                 {20000, 3, 3, kEditRecordEmpty},
                 {0xffff, 13, 3, kEditRecordBadPosition},
                 {0xffff, -1, 3, kEditRecordBadPosition},
                 {0xffff, 3, 126, kEditRecordBadNationality},
                 {0xffff, 3, -1, kEditRecordBadNationality}};
    for (const auto& k : cases) {
        std::memset(static_cast<void*>(r), 0, sizeof *r);
        r->member.player_id = k.id;
        r->member.position = k.position;
        r->record.position = k.position;
        r->record.country_id = k.nation;
        EXPECT_EQ(CheckEditPlayerRecord(*r), k.want)
            << k.id << " " << k.position << " " << k.nation;
    }
    // Face bytes outside their ranges read 0; the extension link is 60.
    std::memset(static_cast<void*>(r), 0, sizeof *r);
    r->member.player_id = 0xffff;
    r->record.face_settings[9] = 9;
    r->record.face_settings[13] = 4;
    r->record.face_settings[14] = static_cast<uint8_t>(static_cast<int8_t>(-15));
    r->record.face_settings[40] = 21;
    ASSERT_EQ(CheckEditPlayerRecord(*r), kEditRecordOk);
    EXPECT_EQ(r->record.face_settings[9], 0);
    EXPECT_EQ(r->record.face_settings[13], 0);
    EXPECT_EQ(static_cast<int8_t>(r->record.face_settings[14]), -15);
    EXPECT_EQ(r->record.face_settings[40], 0);
    EXPECT_EQ(r->record.extension_offset, 60);
    // A download count larger than its buffer reads what the buffer holds, at most 50.
    std::vector<uint8_t> packages(3 * sizeof(EditPlayerPackage), 0);
    for (int32_t i = 0; i < 3; ++i) {
        reinterpret_cast<EditPlayerPackage*>(packages.data())[i].member.player_id = 55535;
    }
    EditPlayerSaveRecord* out[50];
    EXPECT_EQ(CollectDownloadedEditPlayers(packages.data(), static_cast<uint32_t>(packages.size()),
                                           7, out),
              3);
    EXPECT_EQ(CollectDownloadedEditPlayers(packages.data(), 2 * 64192 + 100, 3, out), 2);
    EXPECT_EQ(CollectDownloadedEditPlayers(nullptr, 0, 3, out), 0);
    EXPECT_EQ(CollectSavedEditPlayers(image.data(), 18112 * 2, out), 1);
}

}  // namespace
