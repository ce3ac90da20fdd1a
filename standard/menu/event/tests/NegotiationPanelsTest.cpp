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
#include "standard/menu/event/NegotiationMeter.h"
#include "standard/menu/event/tests/EventTestSupport.h"

namespace {

// A controller that runs once its screens are loaded and ready.
class ReadyHost : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    int32_t Update() override {
        if (!started_) {
            started_ = AreResourcesLoaded() && AreScreensStatus(1);
            return started_ ? 1 : 0;
        }
        return 2;
    }

  private:
    bool started_ = false;
};

// A controller holding the conference tabs and the contract offer panel.
class PanelHost : public ReadyHost {
  public:
    using ReadyHost::ReadyHost;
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
    int32_t tabs = -1;
    int32_t contract = -1;
    int32_t kinds = -1;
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

// A controller holding the negotiation meter.
class MeterHost : public ReadyHost {
  public:
    using ReadyHost::ReadyHost;
    void CreateScreens() override {
        AllocScreenHandles(1);
        meter = Owner()->AddNode<NegotiationMeter>(Heap());
        AddScreenHandle(meter);
    }
    void Start() override { StartScreens(); }
    void Open() override { OpenScreen(meter); }
    int32_t meter = -1;
};

// The meter opens, then fills its percentage segment by one a frame: the bar stops at 100 even
// with a bonus of 15 and the meter answers -1 until 10 frames after it has settled; the
// segments lie on the bar's 200 units from its start, the marker at the active segment's end;
// closing reads 5, then 6.
TEST_F(NegotiationScreens, MeterFillsToOneHundredAndDecidesOnceSettled) {
    // The sample disc's pack 198.
    Run([&](AppSystem&) {
        MeterHost* host = nullptr;
        PushMenu<MeterHost>(host, "EV_TRANSFER", 1024 * 1024, 2);
        ASSERT_NE(host, nullptr);
        auto* m = dynamic_cast<NegotiationMeter*>(host->GetScreen(host->meter));
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(Until([&] { return m->State().GetPhase() == NegotiationMeterState::kIdle; }));
        EXPECT_EQ(m->GetStatus(), 3);
        EXPECT_EQ(m->GetDecidedIndex(), -1);
        NegotiationMeterState::Turn t;
        t.lastTurn = 1;
        t.turn = 2;
        t.values[0] = 100;
        t.values[2] = 15;
        m->SetValues(t, false);
        m->TakeOverTurn();
        m->AnimateSegment(0);
        int32_t frames = 0;
        while (m->GetDecidedIndex() < 0 && frames < 200) {
            app_->Frame();
            ++frames;
            if (frames == 50) {
                EXPECT_EQ(m->State().Shown().values[0], 50);
                EXPECT_EQ(m->PlayedAnimation(2), 18);
                EXPECT_EQ(m->PlayedAnimation(5), 30);
                EXPECT_FLOAT_EQ(m->Segment(0).scale, 50 * 200 / 100.0f * 0.125f);
            }
        }
        EXPECT_EQ(frames, 110);  // 100 rising, then 10 settling
        EXPECT_EQ(m->State().Shown().values[0], 100);
        EXPECT_EQ(m->PlayedAnimation(0), 11);  // turn 2
        EXPECT_EQ(m->PlayedAnimation(1), 16);  // the last turn
        EXPECT_EQ(m->PlayedAnimation(2), 65537);
        EXPECT_FLOAT_EQ(m->BarStart(), 20.0f);
        EXPECT_FLOAT_EQ(m->BarWidth(), 200.0f);
        EXPECT_FLOAT_EQ(m->Segment(0).value, 20.0f);
        EXPECT_FLOAT_EQ(m->Segment(0).scale, 25.0f);
        EXPECT_FLOAT_EQ(m->Segment(1).value, 220.0f);
        EXPECT_FLOAT_EQ(m->MarkerX(), 220.0f);
        // The bonus finds the bar full: nothing moves, and it decides after its 10 frames.
        m->AnimateSegment(2);
        EXPECT_EQ(m->GetDecidedIndex(), -1);
        for (int32_t n = 0; n < 30 && m->GetDecidedIndex() < 0; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(m->GetDecidedIndex(), 0);
        EXPECT_EQ(m->State().ShownSum(), 100);
        EXPECT_FLOAT_EQ(m->MarkerX(), 220.0f);
        host->CloseScreen(host->meter);
        EXPECT_EQ(m->GetStatus(), 5);
        ASSERT_TRUE(Until([&] { return m->GetStatus() == 6; }));
        // Opened again: the opening, then idle with its values kept.
        host->OpenScreen(host->meter);
        EXPECT_EQ(m->State().GetPhase(), NegotiationMeterState::kOpening);
        ASSERT_TRUE(Until([&] { return m->State().GetPhase() == NegotiationMeterState::kIdle; }));
        EXPECT_EQ(m->State().Shown().values[0], 100);
        EXPECT_EQ(m->GetDecidedIndex(), -1);
    });
}

}  // namespace
