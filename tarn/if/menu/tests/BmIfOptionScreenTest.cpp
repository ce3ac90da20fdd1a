// The option screen drawn through the GE over the menus' fixture sprite sets and textures,
// written as a PNG screenshot and checked by its frame hash.
#include <gtest/gtest.h>

#include <string>

#include "tarn/if/menu/tests/BmIfMenuScreenSupport.h"

namespace {

class BmIfOptionScreenTest : public menutest::MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        manager_ = new iftest::TestManager(top_, 0);
    }
    uint64_t draw(const std::string& name) { return MenuScreenTest::draw(manager_, name); }
    iftest::TestManager* manager_ = nullptr;
};

TEST_F(BmIfOptionScreenTest, TheFirstPageOnTheScreen) {
    IfMessage m(14);
    m.arg = 8;
    manager_->OnMessage(nullptr, &m);
    BmIfOption* option = nullptr;
    for (int i = 0; i < 80; ++i) {
        step();
        IfParts* root = manager_->FindChildById(8);
        option = root ? dynamic_cast<BmIfOption*>(root->GetOwner()) : nullptr;
        if (option && option->GetRow() == 2 && option->GetRoot()->HasFlag(kIfActive))
            break;
    }
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(option->GetRoot()->HasFlag(kIfActive));
    manager_->GetRoot()->ClearFlag(kIfHidden);  // the manager's owner shows it
    const uint64_t hash = draw("option_page0");
    EXPECT_GT(lit(), 1000);
    // The in-and-out frame, the tab bar, the six rows of page 0 (three with their choices)
    // and the cursor on row 2 over the fixture sprite sets.
    EXPECT_EQ(hash, 307792396318206178u);
}

}  // namespace
