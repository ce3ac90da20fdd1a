// The unit detail screen drawn through the GE over fixture sprite sets of the common model,
// written as a PNG screenshot and checked by its frame hash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/menu/tests/BmIfMenuScreenSupport.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

using namespace menutest;

namespace {

class BmIfUnitDetailScreenTest : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        SvLinkSpriteObjects();
        std::vector<tarnfix::SpriteDesc> sets(11,
                                              tarnfix::menuSprite(tarnfix::menuLayoutSprite("")));
        // Small plates with anchors for the header (set 2), the basic data (3) and equipment (6).
        for (int32_t set : {2, 3, 6})
            sets[size_t(set)] = tarnfix::menuSprite(tarnfix::menuLayoutSprite("mission_tabs"));
        writeFile(root_, "data/resource/if/mlx", "if_mlx_common.mlx",
                  tarnfix::spritesMlx(sets, "common"));
        IfSetTextSource(&kTexts);
        BmGameInfoInstall();
        ASSERT_EQ(BmGameInfoInit(), 1);
        manager_ = new DetailManager(top_, 0);
        IfServer::GetInstance()->LoadResources(1, 3);
    }
    void TearDown() override {
        IfSetTextSource(nullptr);
        MenuScreenTest::TearDown();
        packages_.release();
        BmGameInfoTerm();
    }
    BmIfUnitDetail* screen() {
        IfParts* root = manager_->FindChildById(50);
        return root ? dynamic_cast<BmIfUnitDetail*>(root->GetOwner()) : nullptr;
    }
    DetailManager* manager_ = nullptr;
    MenuPackages packages_;
};

TEST_F(BmIfUnitDetailScreenTest, ASoldierOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(packages_.load(soldierRecords(3)));
    BmMember* soldier = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
    ASSERT_NE(soldier, nullptr);
    IfMessage open(14);
    open.arg = 50;
    manager_->OnMessage(nullptr, &open);
    for (int i = 0; i < 30 && !(screen() && screen()->GetStep() == 6); ++i)
        step();
    ASSERT_NE(screen(), nullptr);
    IfMessage subject(118);
    subject.words[4].i = 41;
    subject.words[12].i = soldier->GetMemberId();
    manager_->OnMessage(nullptr, &subject);
    for (int i = 0; i < 30 && !screen()->GetRoot()->HasFlag(kIfActive); ++i)
        step();
    ASSERT_TRUE(screen()->GetRoot()->HasFlag(kIfActive));
    step();
    // The frame, the header plate with its level label, the tab and the basic data and equipment
    // pages over the fixture sets (no font here: no texts).
    const uint64_t hash = draw(manager_, "unit_detail");
    EXPECT_GT(lit(), 20000);
    EXPECT_EQ(hash, 12128040111945987351u);
}

}  // namespace
