// The offer panels' values and the texts their refresh builds.
#include <gtest/gtest.h>

#include <string>

#include "standard/menu/event/NegotiationPanels.h"

namespace {

std::u16string TextOf(const NegotiationPanel& p, int32_t box) {
    const char16_t* t = p.Text(box);
    return t != nullptr ? std::u16string(t) : std::u16string(u"<null>");
}

// A negative value is an empty text; the contract panel's fee is 3000 until changed.
TEST(NegotiationPanels, ContractOfferTexts) {
    ContractOfferPanel p(nullptr, 0, nullptr);
    EXPECT_EQ(p.Value(ContractOfferPanel::kFee), 3000);
    for (const int32_t v : {ContractOfferPanel::kYears, ContractOfferPanel::kSalary,
                            ContractOfferPanel::kTotalSalary, ContractOfferPanel::kTotal}) {
        EXPECT_EQ(p.Value(v), -1);
    }
    p.Refresh();
    EXPECT_EQ(TextOf(p, 0), u"");
    EXPECT_EQ(TextOf(p, 1), u"");
    EXPECT_EQ(TextOf(p, 2).substr(0, 4), u"3000");
    p.SetValue(ContractOfferPanel::kYears, 3);
    p.SetValue(ContractOfferPanel::kSalary, 0);
    p.SetValue(ContractOfferPanel::kTotal, -5);
    p.Refresh();
    EXPECT_EQ(TextOf(p, 0).substr(0, 1), u"3");
    EXPECT_NE(TextOf(p, 1), u"");  // 0 shows the "none" word
    EXPECT_EQ(TextOf(p, 4), u"");
}

// The fee panel: counts and fees, the trade player's name only for a valid id, the second-talk
// line only with its flag and its text file.
TEST(NegotiationPanels, FeeOfferTexts) {
    FeeOfferPanel p(nullptr, 0, nullptr);
    const int32_t initial[7] = {3, 1000, 1000, 2, 1000, 0, 0};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(p.Value(i), initial[i]) << i;
    }
    p.Refresh();
    EXPECT_EQ(TextOf(p, 0).substr(0, 1), u"3");
    EXPECT_EQ(TextOf(p, 1).substr(0, 4), u"1000");
    EXPECT_EQ(TextOf(p, 2), u"");
    EXPECT_EQ(TextOf(p, 3), u"");
    EXPECT_EQ(TextOf(p, 5).substr(0, 1), u"2");
    p.SetValue(FeeOfferPanel::kTradePlayer, 14320);  // not a player id
    p.SetValue(FeeOfferPanel::kSecondTalk, 1);       // no text file loaded
    p.SetValue(FeeOfferPanel::kFeePerInstalment, -1);
    p.Refresh();
    EXPECT_EQ(TextOf(p, 2), u"");
    EXPECT_EQ(TextOf(p, 3), u"");
    EXPECT_EQ(TextOf(p, 4), u"");
    EXPECT_EQ(TextOf(p, 7), u"<null>");
}

}  // namespace

#include "standard/app/TaskBase.h"
#include "standard/menu/event/tests/EventTestSupport.h"

namespace {

// A controller holding the conference tabs and the contract offer panel.
class PanelHost : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void CreateScreens() override {
        AllocScreenHandles(3);
        tabs = Owner()->AddNode<ConferenceTabs>(Heap());
        AddScreenHandle(tabs);
        contract = Owner()->AddNode<ContractOfferPanel>(Heap());
        AddScreenHandle(contract);
        kinds = Owner()->AddNode<RankingKindSelector>(Heap());
        AddScreenHandle(kinds);
    }
    void Start() override {
        SetScreenInput(tabs, GetPadState());
        StartScreens();
        SetScreenFlags(kinds, 1);
    }
    void Open() override { OpenScreen(tabs); }
    int32_t Update() override {
        if (!started_) {
            started_ = AreResourcesLoaded() && AreScreensStatus(1);
            return started_ ? 1 : 0;
        }
        return 2;
    }
    int32_t tabs = -1;
    int32_t contract = -1;
    int32_t kinds = -1;

  private:
    bool started_ = false;
};

class NegotiationScreens : public EventTest {};

// The tabs move with L and R and answer the tab; a started contract panel shows its texts.
TEST_F(NegotiationScreens, TabsAnswerTheTabAndPanelsShowTheirTexts) {
    for (const auto& [id, data] : stdfix::talkPanelPacks()) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, id, data));
    }
    Run([&](AppSystem&) {
        PanelHost* host = nullptr;
        PushMenu<PanelHost>(host, "EV_TRANSFER", 1024 * 1024, 2);
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(Until([&] { return host->IsScreenStatus(host->tabs, 3); }));
        EXPECT_EQ(host->GetScreenCursor(host->tabs), 0);
        Press({"RIGHT"});  // the tabs move with the shoulder buttons only
        EXPECT_EQ(host->GetScreenCursor(host->tabs), 0);
        Press({"R"});
        EXPECT_EQ(host->GetScreenCursor(host->tabs), 1);
        Press({"CIRCLE"}, [&] { return host->GetScreenDecision(host->tabs) >= 0; });
        EXPECT_EQ(host->GetScreenDecision(host->tabs), 1);
        auto* panel = dynamic_cast<ContractOfferPanel*>(host->GetScreen(host->contract));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(TextOf(*panel, 2).substr(0, 4), u"3000");
        EXPECT_EQ(TextOf(*panel, 0), u"");

        // The ranking kinds answer their row.
        host->SetScreenFlags(host->tabs, 1);
        host->SetScreenInput(host->kinds, host->GetPadState());
        host->ClearScreenFlags(host->kinds, 1);
        host->OpenScreen(host->kinds);
        ASSERT_TRUE(Until([&] { return host->IsScreenStatus(host->kinds, 3); }));
        Press({"R"});
        Press({"R"});
        EXPECT_EQ(host->GetScreenCursor(host->kinds), 2);
        Press({"CIRCLE"}, [&] { return host->GetScreenDecision(host->kinds) >= 0; });
        EXPECT_EQ(host->GetScreenDecision(host->kinds), 2);
    });
}

}  // namespace
