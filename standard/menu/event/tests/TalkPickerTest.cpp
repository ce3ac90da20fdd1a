// The talk-topic picker run as the child of a negotiation: tabs, refused options and the
// answer words.
#include <gtest/gtest.h>

#include "standard/app/TaskBase.h"
#include "standard/menu/event/TalkPicker.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/ui/MenuScreen.h"

namespace {

// A parent that runs the picker once started, with the start values of the test.
class PickerHost : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void CreateScreens() override {
        AllocChildren(1);
        picker = CreateChild<MenuCtrl_EvTransferSub>();
    }
    int32_t Update() override {
        if (!started_) {
            started_ = AreResourcesLoaded();
            return started_ ? 1 : 0;
        }
        return 2;
    }
    void Run(const TalkPickerStart& start) {
        picker->SetStartValues(start);
        RunChild(0, 0);
    }
    MenuCtrl_EvTransferSub* picker = nullptr;

  private:
    bool started_ = false;
};

class TalkPicker : public EventTest {
  protected:
    void Files() {
        std::vector<stdfix::MessageDesc> info = {{206, stdfix::u16("Pick a topic"), {}, {}},
                                                 {500, stdfix::u16("Already said"), {}, {}}};
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 313, stdfix::messageTable(info)));
    }
    static TalkOptionList* List(PickerHost* host, int32_t c) {
        return dynamic_cast<TalkOptionList*>(host->GetScreen(host->picker->ListHandle(c)));
    }
};

TEST_F(TalkPicker, UsedOptionsAreRefusedAndOnlyADecisionAnswers) {
    Files();
    Run([&](AppSystem&) {
        PickerHost* host = nullptr;
        PushMenu<PickerHost>(host, "EV_TRANSFER", 2048 * 1024, 2);
        ASSERT_NE(host, nullptr);
        ASSERT_NE(host->picker, nullptr);
        int32_t category = -7, option = -7;
        TalkPickerStart start;
        start.mode = 0;
        start.disabled[0] = 1;
        for (int32_t o = 0; o < 4; ++o) {
            start.used[3][o] = 1;  // category 3: every option used
        }
        start.used[1][1] = 1;
        start.category = &category;
        start.option = &option;
        host->Run(start);
        MenuCtrl_EvTransferSub* p = host->picker;
        ASSERT_TRUE(Until([&] { return p->State() == MenuCtrl_EvTransferSub::kChoosing; }));
        // The first enabled tab is current; the disabled one is grey.
        EXPECT_EQ(p->CurrentCategory(), 1);
        auto* tabs = dynamic_cast<TalkTabs*>(p->GetScreen(p->TabsHandle(0)));
        ASSERT_NE(tabs, nullptr);
        EXPECT_TRUE(tabs->TabDisabled(0));
        EXPECT_EQ(tabs->TabColour(0), 0x808080FFu);
        EXPECT_EQ(tabs->TabColour(1), 0xFFFFFFFFu);
        // The lists: texts 1000 + 100c + o, four rows in the contract talk, used rows marked.
        ASSERT_NE(List(host, 1), nullptr);
        EXPECT_EQ(List(host, 1)->Rows(), 4);
        EXPECT_EQ(List(host, 1)->RowMessage(2), 1102);
        EXPECT_EQ(List(host, 3)->RowMessage(0), 1300);
        EXPECT_EQ(List(host, 1)->RowAlternate(1), 1);
        EXPECT_EQ(List(host, 1)->RowAlternate(0), 0);
        EXPECT_EQ(List(host, 1)->RowMark(0), 120);  // no hint
        ASSERT_TRUE(Until([&] { return host->IsScreenStatus(p->ListHandle(1), 3); }));
        EXPECT_TRUE(host->TestScreenFlags(p->ListHandle(2), 1));
        EXPECT_FALSE(host->TestScreenFlags(p->ListHandle(1), 1));

        // A used option is refused: the picker stays, the words are untouched.
        Press({"DOWN"});
        Press({"CIRCLE"});
        for (int32_t i = 0; i < 30; ++i) {
            Press({});
        }
        EXPECT_EQ(p->State(), MenuCtrl_EvTransferSub::kChoosing);
        EXPECT_EQ(category, -7);
        EXPECT_EQ(option, -7);

        // Switching tabs shows another list and changes no word.
        Press({"R"});
        ASSERT_TRUE(Until([&] { return p->CurrentCategory() == 2; }));
        EXPECT_TRUE(host->TestScreenFlags(p->ListHandle(1), 1));
        EXPECT_FALSE(host->TestScreenFlags(p->ListHandle(2), 1));
        EXPECT_EQ(category, -7);
        // Category 3 is shown though every option is used, and gives none.
        Press({"R"});
        ASSERT_TRUE(Until([&] { return p->CurrentCategory() == 3; }));
        Press({"CIRCLE"});
        for (int32_t i = 0; i < 30; ++i) {
            Press({});
        }
        EXPECT_EQ(category, -7);
        Press({"L"});
        ASSERT_TRUE(Until([&] { return p->CurrentCategory() == 2; }));
        ASSERT_TRUE(Until([&] { return host->IsScreenStatus(p->ListHandle(2), 3); }));
        Press({"DOWN"});
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return p->IsIdle() != 0; }, 120));
        EXPECT_EQ(category, 2);
        EXPECT_EQ(option, 1);
    });
}

// A second run in the fee talk: its own tabs, three options per category with the fee texts,
// the tabs reset when nothing is disabled, and the words written afresh.
TEST_F(TalkPicker, ASecondRunTakesItsModesTabsAndTexts) {
    Files();
    Run([&](AppSystem&) {
        PickerHost* host = nullptr;
        PushMenu<PickerHost>(host, "EV_TRANSFER", 2048 * 1024, 2);
        ASSERT_NE(host, nullptr);
        MenuCtrl_EvTransferSub* p = host->picker;
        int32_t category = -7, option = -7;
        TalkPickerStart start;
        start.category = &category;
        start.option = &option;
        start.disabled[0] = start.disabled[1] = 1;
        host->Run(start);
        ASSERT_TRUE(Until([&] { return p->State() == MenuCtrl_EvTransferSub::kChoosing; }));
        EXPECT_EQ(p->CurrentCategory(), 2);
        ASSERT_TRUE(Until([&] { return host->IsScreenStatus(p->ListHandle(2), 3); }));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return p->IsIdle() != 0; }, 120));
        EXPECT_EQ(category, 2);
        EXPECT_EQ(option, 0);

        TalkPickerStart fee;
        fee.mode = 1;
        fee.used[0][0] = 1;
        fee.category = &category;
        fee.option = &option;
        host->Run(fee);
        ASSERT_TRUE(Until([&] { return p->State() == MenuCtrl_EvTransferSub::kChoosing; }));
        EXPECT_EQ(p->CurrentCategory(), 0);
        EXPECT_FALSE(host->TestScreenFlags(p->TabsHandle(1), 1));
        EXPECT_TRUE(host->TestScreenFlags(p->TabsHandle(0), 1));
        auto* tabs = dynamic_cast<TalkTabs*>(p->GetScreen(p->TabsHandle(1)));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->TabColour(0), 0xFFFFFFFFu);
        EXPECT_EQ(List(host, 0)->Rows(), 3);
        EXPECT_EQ(List(host, 0)->RowMessage(2), 2002);
        EXPECT_EQ(List(host, 3)->RowMessage(1), 2301);
        EXPECT_EQ(List(host, 0)->RowAlternate(0), 1);
        ASSERT_TRUE(Until([&] { return host->IsScreenStatus(p->ListHandle(0), 3); }));
        Press({"CIRCLE"});  // option 0 is used
        for (int32_t i = 0; i < 30; ++i) {
            Press({});
        }
        EXPECT_EQ(p->State(), MenuCtrl_EvTransferSub::kChoosing);
        EXPECT_EQ(category, 2);
        Press({"DOWN"});
        Press({"DOWN"});
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return p->IsIdle() != 0; }, 120));
        EXPECT_EQ(category, 0);
        EXPECT_EQ(option, 2);
    });
}

}  // namespace
