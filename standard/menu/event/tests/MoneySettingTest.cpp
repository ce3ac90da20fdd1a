// The digit-wheel screen with the common pack's layouts: opening, stepping, moving the
// selection, the arrows at the ends of the range, the decision, the close and the status.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "standard/menu/event/MoneySetting.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"

namespace {

class MoneySettingTest : public ResidentScreenTest {
  protected:
    // One frame with the buttons pressed (a first press also repeats).
    void Hit(MenuScreen& s, std::initializer_list<int32_t> buttons) {
        pad_.pressed = pad_.held = pad_.repeat = 0;
        pad_.consumed = 0;
        for (int32_t b : buttons) {
            pad_.pressed |= 1u << b;
            pad_.held |= 1u << b;
            pad_.repeat |= 1u << b;
        }
        s.Tick();
        s.Draw(6);
    }
    void Idle(MenuScreen& s, int n) {
        for (int k = 0; k < n; ++k) {
            Hit(s, {});
        }
    }
    template <class T>
    T* Opened() {
        T* s = Make<T>();
        Start(*s);
        EXPECT_EQ(s->Phase(), MoneySetting::kOpening);
        EXPECT_EQ(s->GetStatus(), 3);  // opening, editing and deciding all read 3
        Idle(*s, 10);
        EXPECT_EQ(s->Phase(), MoneySetting::kEditing);
        EXPECT_EQ(s->GetStatus(), 3);
        EXPECT_EQ(s->GetCursor(), 0);
        return s;
    }
};

TEST_F(MoneySettingTest, WheelsStepMoveAndDecide) {
    MoneySettingSalary* s = Opened<MoneySettingSalary>();
    EXPECT_EQ(s->GetValue(), 1);  // the default value in the default range 1..100
    ASSERT_NE(s->TitleFont(), nullptr);
    EXPECT_EQ(std::u16string(s->TitleFont()->GetText()), SysMsgTable4Text(48));
    s->SetRange(48, 200);
    EXPECT_EQ(s->GetValue(), 48);
    Hit(*s, {kPadUp});
    EXPECT_EQ(s->GetValue(), 49);
    Idle(*s, 6);
    EXPECT_EQ(s->Wheel(0).Shown(), 9);  // shown once the roll has ended
    // Two wheels to the left: the hundreds; 149 + 100 is held to 200.
    Hit(*s, {kPadLeft});
    Hit(*s, {kPadLeft});
    EXPECT_EQ(s->GetCursor(), 2);
    Hit(*s, {kPadUp});
    EXPECT_EQ(s->GetValue(), 149);
    Hit(*s, {kPadUp});
    EXPECT_EQ(s->GetValue(), 200);
    EXPECT_TRUE(s->IsAtMaximum());
    Idle(*s, 6);
    EXPECT_FALSE(s->Wheel(0).ArrowOpaque(true));  // every up arrow clear at the maximum
    EXPECT_FALSE(s->Wheel(5).ArrowOpaque(true));
    EXPECT_TRUE(s->Wheel(0).ArrowOpaque(false));
    // Not past the last wheel.
    for (int n = 0; n < 6; ++n) {
        Hit(*s, {kPadLeft});
    }
    EXPECT_EQ(s->GetCursor(), 5);
    for (int n = 0; n < 8; ++n) {
        Hit(*s, {kPadRight});
    }
    EXPECT_EQ(s->GetCursor(), 0);
    Hit(*s, {kPadDown});
    EXPECT_EQ(s->GetValue(), 199);
    // Enter decides: no wheel selected, the value is the decision once the close has run.
    Hit(*s, {pad_.enter});
    EXPECT_EQ(s->GetCursor(), -1);
    EXPECT_EQ(s->GetDecidedIndex(), 199);
    EXPECT_EQ(s->Phase(), MoneySetting::kDeciding);
    EXPECT_EQ(s->GetStatus(), 3);
    Idle(*s, 10);
    EXPECT_EQ(s->GetStatus(), 4);
    // Reset asks again from the units.
    s->ResetDecision();
    EXPECT_EQ(s->GetDecidedIndex(), -1);
    EXPECT_EQ(s->GetStatus(), 3);
    Idle(*s, 10);
    EXPECT_EQ(s->GetCursor(), 0);
    // A close on request: status 5, then 6.
    s->Close();
    EXPECT_EQ(s->GetStatus(), 5);
    Idle(*s, 10);
    EXPECT_EQ(s->GetStatus(), 6);
    Free(s);
}

TEST_F(MoneySettingTest, YearsWheelAndTheSixWheelCap) {
    MoneySettingYears* years = Opened<MoneySettingYears>();
    years->SetRange(1, 3);
    std::vector<int32_t> shown;
    for (int n = 0; n < 3; ++n) {
        Hit(*years, {kPadUp});
        shown.push_back(years->GetDigit(0));
    }
    for (int n = 0; n < 3; ++n) {
        Hit(*years, {kPadDown});
        shown.push_back(years->GetDigit(0));
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 3, 3, 2, 1, 1}));
    Idle(*years, 1);
    EXPECT_TRUE(years->IsAtMinimum());
    EXPECT_FALSE(years->Wheel(0).ArrowOpaque(false));  // down clear at the minimum
    EXPECT_TRUE(years->Wheel(0).ArrowOpaque(true));
    Free(years);

    MoneySettingFee* fee = Opened<MoneySettingFee>();
    fee->SetRange(0, 3000000);
    fee->SetValue(3000000);
    EXPECT_EQ(fee->GetValue(), 999999);
    Free(fee);
}

}  // namespace
