/*
 * Checks the top bar, which shows the funds, a counter, the month, the week and a mode, and can
 * open a payment panel. The fixture zeroes the funds in the shared simulation state, then creates
 * and starts the bar, and the tests step it frame by frame. A change of funds is shown at once or
 * counted towards its target over several frames, and the payment panel holds that count back
 * until it has appeared. Status 3 means the bar is busy and 4 that it has settled; closing goes
 * through 5 to 6.
 */
#include "standard/ui/TopBar.h"

#include <vector>

#include "standard/sim/sim_state.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"

namespace {

// Digit places hold 0 to 9 for a figure, so 10 is free to mean an empty place; 11 is the minus
// sign.
constexpr int32_t B = 10;  // blank digit

class TopBarTest : public ResidentScreenTest {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        // The bar takes its start figure from this shared state, and SetFunds writes back to it,
        // so it is cleared before each bar is created.
        sim_state().own.funds = 0;
        HeapScope scope(heap_);
        bar_ = new TopBar(nullptr, 2, heap_);
        bar_->Create();
        Start(*bar_);
    }
    void TearDown() override {
        {
            HeapScope scope(heap_);
            bar_->Destroy();
            delete bar_;
        }
        ResidentScreenTest::TearDown();
    }
    // Index 0 is the units place, so expected digits read backwards: 40506 is 6, 0, 5, 0, 4 and
    // then blanks.
    std::vector<int32_t> Funds() const {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < 8; ++i) {
            v.push_back(bar_->GetFundsDigit(i));
        }
        return v;
    }
    std::vector<int32_t> Payment() const {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < 8; ++i) {
            v.push_back(bar_->GetPaymentDigit(i));
        }
        return v;
    }
    // Frames until the status is reached; the number of frames, -1 past `limit`.
    int32_t Until(int32_t status, int32_t limit = 60) {
        // A frame runs before the first look at the status, so the answer is at least 1 even if
        // the status already held.
        for (int32_t n = 1; n <= limit; ++n) {
            Frame(*bar_);
            if (bar_->GetStatus() == status) {
                return n;
            }
        }
        return -1;
    }
    TopBar* bar_ = nullptr;
};

TEST_F(TopBarTest, CountsToAThousandByOneHundredAndOneAFrame) {
    EXPECT_EQ(bar_->GetStatus(), 3);
    EXPECT_EQ(Until(4), 1);  // the start figure is shown at once
    EXPECT_EQ(Funds(), (std::vector<int32_t>{0, B, B, B, B, B, B, B}));
    EXPECT_EQ(bar_->SetFunds(1000, 1, 0), 0);
    // The step is 1000 / 10 + 1 = 101. Nine steps reach 909 and the tenth would make 1010, so it
    // stops at the target.
    const int32_t expected[10] = {101, 202, 303, 404, 505, 606, 707, 808, 909, 1000};
    for (int32_t n = 0; n < 10; ++n) {
        Frame(*bar_);
        ASSERT_EQ(bar_->GetShownFunds(), expected[n]) << n;
        ASSERT_EQ(bar_->GetStatus(), 3) << n;
        ASSERT_EQ(bar_->GetDirection(), 1) << n;
    }
    EXPECT_EQ(Funds(), (std::vector<int32_t>{0, 0, 0, 1, B, B, B, B}));
    // The bar is still in status 3 on the frame that reaches the target; it settles within the
    // next few frames.
    EXPECT_GT(Until(4, 5), 0);
    EXPECT_EQ(bar_->IsSettled(), 1);
    EXPECT_EQ(bar_->GetShownFunds(), 1000);

    // Down again: 1000 / 10 - 1 a frame.
    bar_->SetFunds(0, 1, 0);
    Frame(*bar_);
    EXPECT_EQ(bar_->GetShownFunds(), 1000 - 101);
    EXPECT_EQ(bar_->GetDirection(), 2);
}

TEST_F(TopBarTest, FundsAreClampedStoredAndShown) {
    struct Case {
        int32_t amount, stored;
        std::vector<int32_t> digits;
    };
    // A negative amount keeps its minus in the highest place with blanks between, so -1234 is 4,
    // 3, 2, 1, three blanks and 11.
    const Case cases[] = {
        {123456789, 99999999, {9, 9, 9, 9, 9, 9, 9, 9}},
        {40506, 40506, {6, 0, 5, 0, 4, B, B, B}},
        {-1234, -1234, {4, 3, 2, 1, B, B, B, 11}},
        {0, 0, {0, B, B, B, B, B, B, B}},
    };
    for (const Case& c : cases) {
        bar_->SetFunds(c.amount, 0, 0);
        EXPECT_EQ(bar_->GetShownFunds(), c.stored) << c.amount;
        EXPECT_EQ(sim_state().own.funds, c.stored) << c.amount;
        EXPECT_EQ(Funds(), c.digits) << c.amount;
    }
    bar_->SetFunds(99999990, 0, 0);
    // The sum 100000090 would need nine digits, so AddFunds is held to the same upper limit as
    // SetFunds.
    bar_->AddFunds(100, 0, 0);
    EXPECT_EQ(bar_->GetShownFunds(), 99999999);
}

TEST_F(TopBarTest, CounterMonthWeekAndModeAreClamped) {
    struct Counter {
        int32_t n;
        int32_t digits[3];  // units, tens, hundreds
        int32_t barAnim;
    };
    // The counter shows n + 1: 8 shows 9, and 9 shows 10. The bar animation follows the width,
    // with 0x10001 for one digit, 1 for two and 2 for three. At 999 and 5000 a single 0 is shown
    // with the widest bar.
    const Counter counters[] = {
        {0, {1, B, B}, 0x10001}, {8, {9, B, B}, 0x10001}, {9, {0, 1, B}, 1},    {98, {9, 9, B}, 1},
        {99, {0, 0, 1}, 2},      {999, {0, B, B}, 2},     {5000, {0, B, B}, 2},
    };
    for (const Counter& c : counters) {
        bar_->SetCounter(c.n);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(bar_->GetCounterDigit(i), c.digits[i]) << c.n << " " << i;
        }
        EXPECT_EQ(bar_->GetBarAnimation(), c.barAnim) << c.n;
    }
    // The animation is 30 plus the month, held at 41 from month 11 on. Weeks work the same way
    // from 24, held at 27.
    const int32_t months[][2] = {{0, 30}, {5, 35}, {11, 41}, {20, 41}};
    for (const auto& m : months) {
        bar_->SetMonth(m[0]);
        EXPECT_EQ(bar_->GetMonthAnimation(), m[1]) << m[0];
    }
    const int32_t weeks[][2] = {{0, 24}, {3, 27}, {7, 27}};
    for (const auto& w : weeks) {
        bar_->SetWeek(w[0]);
        EXPECT_EQ(bar_->GetWeekAnimation(), w[1]) << w[0];
    }
    bar_->SetDate(0, 1, 2, 1);
    EXPECT_EQ(bar_->GetModeAnimation(), 45);
    // Unlike month and week, a mode out of range is ignored and not moved to the nearest valid
    // one.
    bar_->SetMode(2);  // no such mode: unchanged
    EXPECT_EQ(bar_->GetModeAnimation(), 45);
    bar_->SetMode(0);
    EXPECT_EQ(bar_->GetModeAnimation(), 44);
}

TEST_F(TopBarTest, PaymentPanelShowsTheChangeThenCountsAndLeaves) {
    ASSERT_EQ(Until(4), 1);
    EXPECT_EQ(bar_->SetFunds(0, 1, 1), 0);  // unchanged: no panel
    EXPECT_EQ(bar_->GetPaymentState(), TopBar::kPayIdle);

    // The panel shows the size of the change without a sign, so -250 fills the places with 0, 5, 2
    // and no 11.
    EXPECT_EQ(bar_->SetFunds(-250, 1, 1), 1);
    EXPECT_EQ(bar_->GetPaymentState(), TopBar::kPayStart);
    EXPECT_EQ(Payment(), (std::vector<int32_t>{0, 5, 2, B, B, B, B, B}));
    Frame(*bar_);
    EXPECT_EQ(bar_->GetPaymentState(), TopBar::kPayAppearing);
    EXPECT_EQ(bar_->GetShownFunds(), 0);  // no count before the panel is shown
    int32_t n = 0;
    // The limit of 40 frames keeps a panel that fails to appear from hanging the test; the state
    // check after the loop then fails.
    while (bar_->GetPaymentState() == TopBar::kPayAppearing && n < 40) {
        Frame(*bar_);
        ++n;
        ASSERT_EQ(bar_->GetStatus(), 3);
    }
    EXPECT_EQ(bar_->GetPaymentState(), TopBar::kPayShown);
    EXPECT_EQ(bar_->GetShownFunds(), 0);
    Frame(*bar_);
    EXPECT_EQ(bar_->GetShownFunds(), -26);                                 // -250 / 10 - 1
    EXPECT_EQ(Payment(), (std::vector<int32_t>{0, 5, 2, B, B, B, B, B}));  // before the step
    Frame(*bar_);
    // The panel trails the funds by one step: 250 - 26 = 224, while the funds themselves have
    // already moved on.
    EXPECT_EQ(Payment(), (std::vector<int32_t>{4, 2, 2, B, B, B, B, B}));  // 224 to go
    // At 26 a frame, 250 takes ten steps, the last cut short at the target; the remaining frames
    // let the panel leave.
    for (n = 0; n < 60 && bar_->GetPaymentState() != TopBar::kPayGone; ++n) {
        Frame(*bar_);
    }
    EXPECT_EQ(bar_->GetPaymentState(), TopBar::kPayGone);
    EXPECT_EQ(bar_->GetShownFunds(), -250);
    EXPECT_EQ(bar_->GetStatus(), 4);
}

TEST_F(TopBarTest, CloseAndOpenRunTheBarAnimations) {
    ASSERT_EQ(Until(4), 1);
    bar_->Close();
    EXPECT_EQ(bar_->GetStatus(), 5);
    EXPECT_EQ(bar_->GetBarAnimation(), 0x10003);
    // Closing takes two frames, and so does the reopening that ResetDecision starts below.
    EXPECT_EQ(Until(6, 4), 2);
    bar_->ResetDecision();
    EXPECT_EQ(bar_->GetStatus(), 2);
    EXPECT_EQ(bar_->GetBarAnimation(), 0x10002);
    EXPECT_EQ(Until(3, 4), 2);
    EXPECT_EQ(bar_->GetBarAnimation(), 0x10001);
}

}  // namespace
