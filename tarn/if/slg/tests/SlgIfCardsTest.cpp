/*
 * Opens the mission card (screen 34) and the game-complete picture (screen 42) from files written
 * into a test folder, then checks their parts, numbers, timing and way of closing. The fixture
 * lends its own record and detail buffers to the shared game info in SetUp and takes them out
 * again in TearDown. A test sets the mission's state first, calls cardFiles if the card is meant
 * to load, and then openCard, which runs frames until the card takes input or has failed. A
 * derived fixture replaces the common model with one that has real digit textures, to check how
 * glyphs are cut.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/slg/SlgIfGameComplete.h"
#include "tarn/if/slg/SlgIfMissionConfirm.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tools/tarnfixtures/BattleHudBuilder.h"
#include "tools/tarnfixtures/MenuSpriteBuilder.h"

using namespace slgiftest;

namespace {

// A sprite file of 16 scenes of 7 motions of 4 frames, whose nodes are the card's anchors.
tarnfix::Bytes cardSprite() {
    tarnfix::MenuSpriteDesc d;
    for (const char* code : {"CAAA", "ABA0", "BBA0", "FBA0", "CBA0", "DBAA", "EBAA", "AEA0"})
        d.nodes.push_back({code, 10.0f, 10.0f, 8, 8});
    // Adds 14 line anchors ten units apart, from "AAA0" at y 0 to "NAA0" at y 130; only the first
    // letter changes.
    for (int line = 0; line < 14; ++line) {
        std::string code = "AAA0";
        code[0] = char('A' + line);
        d.nodes.push_back({code, 0.0f, float(10 * line), 8, 8});
    }
    return tarnfix::menuSpriteFile(d);
}

class SlgIfCardsTest : public ScreenTest {
  protected:
    void beforeManager(const std::filesystem::path& root) override {
        // Kept because cardFiles and the picture test write more files later, from inside the
        // tests.
        root_path_ = root;
        // The window frame (slot 1) and the common model with the numbers' texture (slot 2).
        write(root / "data/resource/if/common/tnif_in_out.hsp", cardSprite());
        write(root / "data/resource/if/mlx/if_mlx_common.mlx",
              tarnfix::spriteMlx(chipSpriteDesc(2, 2), "common"));
    }
    void SetUp() override {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        // Mission 1: kind `kind_`, type 2, number 7; its detail record on map 2.
        std::memset(record_, 0, sizeof record_);
        std::memset(detail_, 0, sizeof detail_);
        BmGameInfo* gi = BmGetGameInfo();
        ASSERT_NE(gi, nullptr);
        slg_->SetMissionId(1);
        mission_ = &gi->missions[1];
        // The missions table is shared, so its own record pointer is saved here and put back in
        // TearDown. Otherwise it would point into a destroyed fixture.
        saved_ = mission_->record;
        mission_->record = record_;
        BmBattleInfo* info = BmGetBattleInfo();
        info->missionEntry = mission_;
        info->detailedInfo = detail_;
        // This byte is the value that part 19 of the card shows.
        record_[6] = 7;
        record_[7] = 2;
        // An entry of -1 is an unused place. Two victory entries and one defeat entry are
        // therefore the 2 and 1 lines that the card reports.
        setConditions({0, 3, -1, -1, -1}, {0, -1, -1, -1, -1});
        texts()[704050001u] = "Rout them";
        texts()[704050003u] = "Hold the bridge";
        texts()[704060001u] = "Lose them all";
        texts()[704170007u] = "Victory";
        texts()[704170008u] = "Defeat";
    }
    void TearDown() override {
        // SetUp can stop early on a failure, so neither the battle info nor mission_ is taken for
        // granted here.
        if (BmBattleInfo* info = BmGetBattleInfo()) {
            info->missionEntry = nullptr;
            info->detailedInfo = nullptr;
        }
        if (mission_)
            mission_->record = saved_;
        ScreenTest::TearDown();
    }
    // The kind fills the first four bytes of the record. It is copied bytewise, since record_ is a
    // plain byte array, and leaves bytes 6 and 7 alone.
    void setKind(int32_t kind) { std::memcpy(record_, &kind, 4); }
    // Both lists must have at least five entries, because the loop reads that many without looking
    // at their size. Victory goes to bytes 252 to 271 of the detail record, defeat to 352 to 371.
    void setConditions(std::vector<int32_t> victory, std::vector<int32_t> defeat) {
        for (int i = 0; i < 5; ++i) {
            std::memcpy(detail_ + 252 + 4 * i, &victory[size_t(i)], 4);
            std::memcpy(detail_ + 352 + 4 * i, &defeat[size_t(i)], 4);
        }
    }
    // Not part of SetUp, so that a test can leave these files out and get the failed card.
    void cardFiles() {
        // The sample disc's card anchors.
        write(root_path_ / "data/resource/if/slg/tnif_mi_confirmation.hsp",
              tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite("tnif_mi_confirmation.hsp")));
        write(root_path_ / "data/resource/if/slg/tnif_mi_confirmation.htx",
              tarnfix::menuTextureFile(0xFF406080u));
        write(root_path_ / "data/resource/if/common/tnif_num_1016.htx",
              tarnfix::menuTextureFile(0xFFFFFFFFu));
    }
    SlgIfMissionConfirm* openCard() {
        // Forgets messages from an earlier card, so posted() answers for this opening alone.
        manager_->posted.clear();
        manager_->OpenScreen(34);
        // Until it failed, or its window has opened and it takes the input.
        for (int i = 0; i < 60; ++i) {
            // Fetched again each frame, as a failed card may close itself and be gone after the
            // next one.
            auto* c = screen<SlgIfMissionConfirm>(34);
            IfParts* window = c ? c->GetParts(0) : nullptr;
            if (!c || c->HasFailed() ||
                (c->GetRoot()->HasFlag(kIfActive) && window && window->GetState() == 0 &&
                 !window->HasFlag(kIfClosed)))
                return c;
            frame();
        }
        return screen<SlgIfMissionConfirm>(34);
    }
    // The ids of the part's children in order.
    static std::vector<int32_t> childIds(IfParts* p) {
        std::vector<int32_t> ids;
        // Walks the raw child list and skips cells that are empty or whose node is not a part.
        for (const IfNodeList::Cell* c = p->GetChildren().GetHead(); c; c = c->next)
            if (IfParts* q = c->item ? c->item->AsParts() : nullptr)
                ids.push_back(q->GetId());
        return ids;
    }
    bool posted(int32_t id) const {
        for (int32_t p : manager_->posted)
            if (p == id)
                return true;
        return false;
    }

    std::filesystem::path root_path_;
    BmMissionEntry* mission_ = nullptr;
    const uint8_t* saved_ = nullptr;
    // Both buffers are lent to the game info by pointer, so they are members and live until
    // TearDown has removed those pointers.
    uint8_t record_[72] = {};
    uint8_t detail_[456] = {};
};

TEST_F(SlgIfCardsTest, TheConditionListsStartAtPartNineOrShiftByOneInANetworkBattle) {
    cardFiles();
    struct Case {
        int32_t kind;
        std::vector<int32_t> ids;
        int32_t victory, defeat;
    } const cases[] = {
        // Name, map, area, type, the two numbers, the victory heading; the lines.
        {0, {2, 3, 4, 5, 6, 7, 18, 8, 19, 16, 9, 10, 17, 11}, 2, 1},
        {4, {2, 3, 4, 5, 6, 7, 18, 8, 19, 16, 9, 10, 11, 17, 11, 12}, 2, 1},
    };
    // Both kinds report 2 victory and 1 defeat lines, yet kind 4 has one more part behind 16 and
    // one more behind 17. Id 11 then occurs twice, which is why the children are compared in order
    // and not looked up by id.
    for (const Case& c : cases) {
        setKind(c.kind);
        SlgIfMissionConfirm* card = openCard();
        ASSERT_NE(card, nullptr) << c.kind;
        EXPECT_EQ(card->IsNetworkBattle(), c.kind == 4 ? 1 : 0);
        IfParts* body = card->GetParts(1);
        ASSERT_NE(body, nullptr) << c.kind;
        EXPECT_EQ(childIds(body), c.ids) << c.kind;
        EXPECT_EQ(card->GetVictoryLines(), c.victory);
        EXPECT_EQ(card->GetDefeatLines(), c.defeat);
        EXPECT_EQ(dynamic_cast<IfPartsNumber*>(card->GetParts(19))->GetValue(), 7);
        manager_->CloseScreen(34);
        frames(3);
        // The old card must be gone before the next round, or openCard would find it and return it
        // as the new one.
        ASSERT_EQ(manager_->FindChildById(34), nullptr);
    }
}

// The common model as on the sample disc: the mission map's 7 x 10 digits (texture 0) and the
// cards' 8 x 12 digits (texture 1), beside a chunk that keeps its objects by index.
class SlgIfCardNumbersTest : public SlgIfCardsTest {
  protected:
    void beforeManager(const std::filesystem::path& root) override {
        // The base writes the same model path first, so this call has to come before the write
        // below that replaces it.
        SlgIfCardsTest::beforeManager(root);
        write(root / "data/resource/if/mlx/if_mlx_common.mlx",
              modelWithFiles({{0, tarnfix::digitTexture(7, 10, true)},
                              {1, tarnfix::digitTexture(8, 12, true)},
                              {2, layoutChunk("main -1\n")}},
                             {chipSpriteDesc(2, 2)}, "common"));
    }
};

TEST_F(SlgIfCardNumbersTest, TheNumbersCutTheCommonModelsEightByTwelveDigits) {
    cardFiles();
    SlgIfMissionConfirm* card = openCard();
    ASSERT_NE(card, nullptr);
    // Number 19 shows the mission's number 7 in two places: the one glyph, 8 texels of the
    // 256-texel strip from texel 56 on, 12 of its 16 rows.
    auto* number = dynamic_cast<IfPartsGlyphNumber*>(card->GetParts(19));
    ASSERT_NE(number, nullptr);
    ASSERT_EQ(number->GetValue(), 7);
    const SvTexturedVertex* v = number->GetVertices();
    ASSERT_NE(v, nullptr);
    int glyphs = 0;
    for (int32_t q = 0; q < number->GetQuadCount(); ++q) {
        const SvTexturedVertex* quad = v + 4 * q;
        // Each quad has four vertices. Equal u on the first two means no width, so that place
        // draws nothing; of the two places for the value 7, one is left empty.
        if (quad[1].u == quad[0].u)
            continue;
        ++glyphs;
        EXPECT_FLOAT_EQ(quad[0].u, 56.0f / 256.0f);
        EXPECT_FLOAT_EQ(quad[1].u, 64.0f / 256.0f);
        EXPECT_FLOAT_EQ(quad[2].v, 12.0f / 16.0f);
    }
    EXPECT_EQ(glyphs, 1);
}

TEST_F(SlgIfCardsTest, TheOpposingGaugeShowsItsLevelOrTheFullMark) {
    cardFiles();
    setKind(4);
    // The level is the gauge divided by 20 and the frame is the remainder: 99 gives level 4 and
    // frame 19, 45 gives 2 and 5. At 100 the level is 5 with frame 0, and the full mark (part 25)
    // stands in place of the level number (part 24).
    struct Case {
        int32_t gauge;
        bool full;
        int32_t level;
        float frame;
    } const cases[] = {{100, true, 5, 0.0f}, {99, false, 4, 19.0f}, {45, false, 2, 5.0f}};
    for (const Case& c : cases) {
        // Set before the card opens, and each case closes its card and opens a new one with the
        // new gauge.
        slg_->influenceGauges[1] = c.gauge;
        SlgIfMissionConfirm* card = openCard();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetParts(25) != nullptr, c.full) << c.gauge;
        auto* number = dynamic_cast<IfPartsNumber*>(card->GetParts(24));
        EXPECT_EQ(number != nullptr, !c.full) << c.gauge;
        if (number) {
            EXPECT_EQ(number->GetValue(), c.level) << c.gauge;
        }
        EXPECT_EQ(card->GetParts(21)->GetStateMotion(0), c.level) << c.gauge;
        EXPECT_FLOAT_EQ(card->GetParts(22)->GetAnimationFrame(), c.frame) << c.gauge;
        manager_->CloseScreen(34);
        frames(3);
    }
}

TEST_F(SlgIfCardsTest, OnlyTheTwoFaceButtonsCloseTheCardWhichHandsBackToTheTopMenu) {
    cardFiles();
    SlgIfMissionConfirm* card = openCard();
    ASSERT_NE(card, nullptr);
    // openCard can also return after its frame limit, so the test first makes sure that the card
    // is taking input.
    ASSERT_TRUE(card->GetRoot()->HasFlag(kIfActive));
    for (uint32_t other : {kBmIfPadUp, kBmIfPadSquare, kBmIfPadL, kBmIfPadStart, 0u})
        EXPECT_EQ(card->HandleInput(other), 0) << other;
    frames(3);
    EXPECT_NE(manager_->FindChildById(34), nullptr);
    EXPECT_EQ(card->HandleInput(kBmIfPadCancel), 1);
    // The window closes, then 26, 16 and 104 for the top menu.
    for (int i = 0; i < 20 && manager_->FindChildById(34); ++i)
        frame();
    EXPECT_EQ(manager_->FindChildById(34), nullptr);
    EXPECT_TRUE(posted(104));
}

TEST_F(SlgIfCardsTest, AFailedFileStillHandsBackToTheTopMenu) {
    // No card files on the disc.
    SlgIfMissionConfirm* card = openCard();
    ASSERT_NE(card, nullptr);
    // openCard returns as soon as the failure is seen, while the card object still exists; it then
    // goes away without a button press.
    EXPECT_TRUE(card->HasFailed());
    for (int i = 0; i < 20 && manager_->FindChildById(34); ++i)
        frame();
    EXPECT_EQ(manager_->FindChildById(34), nullptr);
    EXPECT_TRUE(posted(104));
}

TEST_F(SlgIfCardsTest, TheCompletePictureHoldsItsTimeNoButtonClosesItAndItEndsItself) {
    write(root_path_ / "data/resource/if/slg/tnif_ba_gamecomp.hsp", cardSprite());
    write(root_path_ / "data/resource/if/slg/tnif_ba_gamecomp.htx",
          tarnfix::menuTextureFile(0xFFFFFFFFu));
    ASSERT_EQ(SlgInterfaceManager::OpenGameComplete(), 1);
    EXPECT_EQ(SlgInterfaceManager::IsGameCompleteOpen(), 1);
    SlgIfGameComplete* g = nullptr;
    // The wait ends when part 0 exists and its timer is running, which marks the start of the
    // hold. The screen is fetched after each frame, so `g` is current when the condition is
    // tested.
    for (int i = 0; i < 40 && !(g && g->GetParts(0) && g->GetParts(0)->HasFlag(kIfTimer)); ++i) {
        frame();
        g = screen<SlgIfGameComplete>(42);
    }
    ASSERT_NE(g, nullptr);
    IfParts* picture = g->GetParts(0);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->HasFlag(kIfTimer));
    EXPECT_FLOAT_EQ(picture->GetTimer(), 180.0f);
    // Held 180 ticks, buttons or not.
    for (int i = 0; i < 178; ++i) {
        IfMessage press(1);
        EXPECT_EQ(g->OnMessage(nullptr, &press), 0);
        frame();
    }
    EXPECT_EQ(picture->GetState(), 0);
    EXPECT_TRUE(picture->HasFlag(kIfTimer));
    EXPECT_NE(manager_->FindChildById(42), nullptr);
    // The last ticks and the closing have to fit into these 30 frames, with no further press sent.
    for (int i = 0; i < 30 && SlgInterfaceManager::IsGameCompleteOpen(); ++i)
        frame();
    EXPECT_EQ(manager_->FindChildById(42), nullptr);
    EXPECT_EQ(SlgInterfaceManager::IsGameCompleteOpen(), 0);
}

TEST_F(SlgIfCardsTest, AMissingCompletePictureEndsTheScreenAndClearsItsBit) {
    ASSERT_EQ(SlgInterfaceManager::OpenGameComplete(), 1);
    EXPECT_EQ(SlgInterfaceManager::IsGameCompleteOpen(), 1);
    // Without the picture's files there is nothing to hold, so the screen has to end by itself
    // well before the 180 ticks. The bit set on opening must be cleared on this path too.
    for (int i = 0; i < 20 && SlgInterfaceManager::IsGameCompleteOpen(); ++i)
        frame();
    EXPECT_EQ(manager_->FindChildById(42), nullptr);
    EXPECT_EQ(SlgInterfaceManager::IsGameCompleteOpen(), 0);
}

}  // namespace
